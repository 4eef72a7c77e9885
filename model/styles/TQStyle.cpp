/*
 * Keeps what all style kinds have in common and looks up what differs between them in one table
 * indexed by TQStyleKind. Decoding depends on shared state: a caller installs a context for a
 * kind, decoders pass each finished style to matchInContext, and the caller installs null
 * afterwards. Collecting related styles is mutually recursive: a style adds itself, then its
 * content hook forwards values to TQAddRelatedStylesOfObjectToStyleSet, which comes back to
 * styles, holders and containers. The walk over an attributed string feeds the same function.
 */
#include "model/styles/TQStyle.h"

#include "model/styles/StylesTr.h"
#include "model/styles/TQParagraphStyle.h"

#include "model/styles/TQStyleContext.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/TQSpecialStrings.h"
#include "base/TQValueTypes.h"
#include "base/xml/TQXMLNSStringBuilder.h"

#include "platform/foundation/AttributedString.h"

#include <algorithm>

namespace kavrit {

namespace {

// Holds pointers to namespace-scope strings, so the class-side accessors can hand out references
// that stay valid for the whole run without copying.
struct KindEntry {
    const QString* className;
    const QString* idFormat;
    const QString* pooledTag;
    const QString* pooledPrefix;
};

const QString kCharacterClass = QStringLiteral("TQCharacterStyle");
const QString kParagraphClass = QStringLiteral("TQParagraphStyle");
const QString kListClass = QStringLiteral("TQListStyle");
const QString kSectionClass = QStringLiteral("TQSectionStyle");
const QString kPageClass = QStringLiteral("TQPageStyle");
const QString kNoteClass = QStringLiteral("TQNoteStyle");
const QString kIndexClass = QStringLiteral("TQIndexStyle");

const KindEntry& kindEntry(TQStyleKind kind) {
    // Rows must stay in the numeric order of TQStyleKind, because the kind's value is the index:
    // Page is 4 and picks the fifth row. The index is not checked, so a new kind needs its row
    // here as well as a higher kTQStyleKindCount.
    static const KindEntry entries[kTQStyleKindCount] = {
        {&kCharacterClass, &kTQCharacterStyleIDFormat, &kTQCharacterStylePooledTag, &kTQCharacterStylePooledPrefix},
        {&kParagraphClass, &kTQParagraphStyleIDFormat, &kTQParagraphStylePooledTag, &kTQParagraphStylePooledPrefix},
        {&kListClass, &kTQListStyleIDFormat, &kTQListStylePooledTag, &kTQListStylePooledPrefix},
        {&kSectionClass, &kTQSectionStyleIDFormat, &kTQSectionStylePooledTag, &kTQSectionStylePooledPrefix},
        {&kPageClass, &kTQPageStyleIDFormat, &kTQPageStylePooledTag, &kTQPageStylePooledPrefix},
        {&kNoteClass, &kTQNoteStyleIDFormat, &kTQNoteStylePooledTag, &kTQNoteStylePooledPrefix},
        {&kIndexClass, &kTQIndexStyleIDFormat, &kTQIndexStylePooledTag, &kTQIndexStylePooledPrefix},
    };
    return entries[static_cast<int>(kind)];
}

// One installed context per kind. Decoding installs, decodes and removes on one thread, so each
// thread keeps its own: a decode on a worker thread never sees the main thread's contexts.
thread_local Ref<TQStyleContext> installedContexts[kTQStyleKindCount];

}  // namespace

// Takes both strings as given. The kind is not yet known here, since styleKind() is pure virtual
// in this class, so a generated ID has to be passed in.
TQStyle::TQStyle(const QString& name, const QString& styleID) : name_(name), styleID_(styleID) {}

TQStyle::~TQStyle() = default;

void TQStyle::startModification() {
    // A nested start leaves the flag alone; clearing it there would lose a change already made in
    // the outer bracket.
    if (modificationLevel_ == 0 && startClearsRenderingChange()) renderingChanged_ = false;
    ++modificationLevel_;
}

bool TQStyle::endModification() {
    // The level before closing tells which bracket this is. After start, start and a change, the
    // first end sees 2 and answers false with the flag kept; the second sees 1 and answers true.
    const std::int64_t before = modificationLevel_--;
    if (before == 1) {
        const bool changed = renderingChanged_;
        renderingChanged_ = false;
        return changed;
    }
    if (modificationLevel_ < 0) TQLog_imp(1, QStringLiteral("Ilegal modification nesting!"));
    return false;
}

// Content is left out, so styles that differ only in content share a hash. Styles that are equal
// only when IDs are ignored usually hash differently, and a rename or new ID changes the hash.
std::size_t TQStyle::deepHash() const { return TQHashCombine(qHash(name_), qHash(styleID_)); }

// Content is not compared, so a match does not mean the two styles look the same.
bool TQStyle::hasMatchingNameAndIDToStyle(const TQStyle& other) const {
    if (&other == this) return true;
    return name_ == other.name_ && styleID_ == other.styleID_;
}

void TQStyle::setStyleName(const QString& name) {
    if (name_ != name) name_ = name;
}

void TQStyle::setStyleID(const QString& styleID) {
    if (styleID_ != styleID) styleID_ = styleID;
}

QString TQStyle::displayName() const {
    // The kind is tested too, so a style of another kind that bears the same name is shown
    // unchanged.
    if (styleKind() == TQStyleKind::Paragraph && name_ == TQParagraphStyle::kSystemParagraphStyleName)
        return StylesTr::tr("Default Paragraph Style");
    return name_;
}

QString TQStyle::uiName(const TQStyleSet* styleSet) const {
    // A null set counts as not holding the style and gives the marked form.
    if (styleSet && styleSet->containsStyle(*this)) return displayName();
    return TQFormat(QStringLiteral("%1 %2"), blackDiamondString(), displayName());
}

void TQStyle::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    styleSet.addStyle(Ref<TQStyle>(const_cast<TQStyle*>(this)));
    // Runs even when the set already held this style, so styles its content has come to refer to
    // since then are still added.
    addRelatedStylesOfContentToStyleSet(styleSet);
}

void TQStyle::addRelatedStylesOfContentToStyleSet(TQStyleSet&) const {}

void TQStyle::reloadInternalsWithEnvironment(TQStyleEnvironment&) {}

void TQStyle::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodePooledObjectReferenceForType(ObjectRef(this), pooledObjectTagForKind(styleKind()));
}

void TQStyle::encodeNameAndIDWithTQXMLCoder(TQXMLEncoder& coder) const {
    // Writes the stored name, not displayName(), so the archive does not depend on the interface
    // language.
    coder.encodeStringWithTag(name_, kTQStyleXMLNameTag);
    coder.encodeStringWithTag(styleID_, kTQStyleXMLUniqueIDTag);
}

QString TQStyle::description() const {
    return TQFormat(QStringLiteral("%1 Name:%2, ID:%3"), Object::description(), name_, styleID_);
}

QString TQStyle::generateUniqueStyleIDForKind(TQStyleKind kind) {
    // The prefix does not always identify the kind of object: section styles and style sets both
    // use "TQSS-%1".
    return generateUUIDWithFormat(styleIDFormatForKind(kind));
}

const QString& TQStyle::styleIDFormatForKind(TQStyleKind kind) { return *kindEntry(kind).idFormat; }
const QString& TQStyle::pooledObjectTagForKind(TQStyleKind kind) { return *kindEntry(kind).pooledTag; }
const QString& TQStyle::pooledObjectPrefixForKind(TQStyleKind kind) { return *kindEntry(kind).pooledPrefix; }
const QString& TQStyle::classNameForKind(TQStyleKind kind) { return *kindEntry(kind).className; }

void TQStyle::setStyleContextOverrideForKind(TQStyleKind kind, TQStyleContext* context) {
    Ref<TQStyleContext>& slot = installedContexts[static_cast<int>(kind)];
    // Only installing over an installed context is reported; passing null to clear the slot is the
    // normal end of a decode and stays silent.
    if (context && slot) {
        if (kind == TQStyleKind::Index)
            TQLog_imp(1, QStringLiteral("%1 called during an active context"),
                      QStringLiteral("+[TQIndexStyle setStyleContextOverride:]"));
        else
            TQLog_imp(1, QStringLiteral("%1: setStyleContextOverride called during an active context"),
                      classNameForKind(kind));
    }
    slot = Ref<TQStyleContext>(context);
}

TQStyleContext* TQStyle::styleContextOverrideForKind(TQStyleKind kind) {
    // The pointer is borrowed from the slot; a caller that may outlast the installation must take
    // its own Ref.
    return installedContexts[static_cast<int>(kind)].get();
}

Ref<TQStyle> TQStyle::matchInContext(const Ref<TQStyle>& decoded) {
    if (!decoded) return nullptr;
    // Held for the call: the context may remove itself while matching.
    Ref<TQStyleContext> context = installedContexts[static_cast<int>(decoded->styleKind())];
    if (!context) return decoded;
    // A null answer means the context has registered the decoded style, so that one is handed on.
    if (Ref<TQStyle> existing = context->matchStyleAndRegisterInContext(decoded)) return existing;
    return decoded;
}

Ref<TQXMLObjectBuilding> TQStyle::styleReferenceXMLBuilder() { return TQXMLPooledObjectReferenceBuilder::builder(); }

void TQAddRelatedStylesOfObjectToStyleSet(const Object* object, TQStyleSet& styleSet) {
    if (!object) return;
    // The first matching case wins, so a style that were also a TQStyleHolding would be treated as
    // a style. Containers recurse, so an array of dictionaries of styles is reached; dictionary
    // keys are not visited.
    if (auto style = dynamic_cast<const TQStyle*>(object)) {
        style->addRelatedStylesToStyleSet(styleSet);
    } else if (auto holding = dynamic_cast<const TQStyleHolding*>(object)) {
        holding->addRelatedStylesToStyleSet(styleSet);
    } else if (auto dictionary = dynamic_cast<const Dictionary*>(object)) {
        for (const auto& entry : dictionary->entries())
            TQAddRelatedStylesOfObjectToStyleSet(entry.second.get(), styleSet);
    } else if (auto array = dynamic_cast<const Array*>(object)) {
        for (const auto& item : array->items()) TQAddRelatedStylesOfObjectToStyleSet(item.get(), styleSet);
    }
}

void addRelatedStylesToStyleSetDoPagesAndSections(const AttributedString& s, TQStyleSet* styleSet,
                                                  bool doPagesAndSections) {
    if (doPagesAndSections)
        TQLog_imp(1, QStringLiteral("addRelatedStylesToStyleSet: doPagesAndSections not supported yet"));
    if (!styleSet) return;
    // Dereferences the set, so it must come after the null check. Absent attributes can be passed
    // straight in, because null is ignored.
    const auto add = [styleSet](const Object* value) { TQAddRelatedStylesOfObjectToStyleSet(value, *styleSet); };
    const std::uint64_t length = s.length();
    std::uint64_t pos = 0;
    while (pos < length) {
        Range run;
        const auto attributes = s.attributesAtIndexLongestEffectiveRangeInRange(pos, &run, Range{pos, length - pos});
        std::uint64_t next = run.end();
        add(attributes->rawObjectForKey(kCharacterStyleKey));
        add(attributes->rawObjectForKey(xml_paragraph_style));
        // A list style counts only where a list level is present, whatever the level's value.
        if (attributes->containsKey(kListLevel)) {
            add(attributes->rawObjectForKey(kListStyleKey));
            for (const QString& key : allListLevelOverrideKeys()) add(attributes->rawObjectForKey(key));
        }
        // One inline object is taken per run, in this order of precedence: a run with both a
        // hyperlink and a note adds the hyperlink alone. Citation, hyperlink and autotitle also
        // move the walk to the end of their own range: if the run ends at 5 but the citation at 9,
        // the walk resumes at 9. Tables and notes keep the run's end.
        if (const Object* citation = attributes->rawObjectForKey(kInlineExternalCitationKey)) {
            add(citation);
            next = getCitationRangeAtOffset(s, pos).end();
        } else if (const Object* hyperlink = attributes->rawObjectForKey(kHyperlinkKey)) {
            add(hyperlink);
            next = getHyperlinkRangeAtOffset(s, pos).end();
        } else if (const Object* autotitle = attributes->rawObjectForKey(kInlineAutotitleKey)) {
            add(autotitle);
            next = getAutotitleRangeAtOffset(s, pos).end();
        } else if (const Object* table = attributes->rawObjectForKey(kInlineTableKey)) {
            add(table);
        } else if (const Object* note = attributes->rawObjectForKey(kInlineNoteKey)) {
            add(note);
        }
        // Guarantees progress: if a range ended at or before pos, say both are 7, the walk still
        // moves to 8 instead of looping forever.
        pos = std::max(next, pos + 1);
    }
}

}  // namespace kavrit

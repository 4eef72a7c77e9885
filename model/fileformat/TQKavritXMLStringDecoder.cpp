/*
 * Turns the XML of a text container into one attributed string while the parser streams it, then
 * hands it to a container class or returns it bare. A stack of states follows the open elements;
 * starts build attribute dictionaries from pooled references and XML values, and text is appended
 * with the run's attributes overlaid by those of the open levels. Appended text waits in a pending
 * buffer, so code that edits or reads the string must flush first. Tables, custom inlines,
 * floating elements and other inline elements go to child readers, whose objects become text or
 * attributes when their element ends. Section and page range ends add no character but replace the
 * last one.
 */
#include "model/fileformat/TQKavritXMLStringDecoder.h"

#include "model/fileformat/TQKavritXMLContentKinds.h"
#include "model/fileformat/TQKavritXMLOverrideCollection.h"
#include "model/fileformat/TQXMLMappings.h"

#include "model/strings/TQContentModelServices.h"

#include "model/content/TQInlineElement.h"

#include "model/styles/TQPageStyle.h"
#include "model/styles/TQStyle.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQModelCharacterSetAdditions.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "model/styles/TQListLevel.h"

#include "base/Log.h"
#include "base/TQStringValues.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLDummyTagBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <QHash>

#include <utility>
#include <vector>

namespace kavrit {

namespace {

const QString kStyleAttribute = QStringLiteral("style");
const QString kOverAttribute = QStringLiteral("over");
const QString kAttributesChangeAttribute = QStringLiteral("attributes-change");
const QString kAnnotationAttribute = QStringLiteral("annotation");
const QString kIllegalCharacterText = QStringLiteral("[### error - illegal character ###]");

// The characters the stand-alone tags stand for.
const QHash<QString, char16_t>& plainInlineMapping() {
    // Elements listed here need no attributes and no child reader: startInRun appends the one
    // character and passes over the element. Those whose effect depends on an attribute, such as
    // document-variable, or that only change the paragraph's terminator, such as page-break, are
    // handled there by name.
    static const QHash<QString, char16_t> mapping = {
        {QStringLiteral("dir-break-space"), TQDirectionBreakSpaceCharacter},
        {QStringLiteral("line-break"), 0x2028},
        {QStringLiteral("soft-hyphen"), 0x00AD},
        {QStringLiteral("page-number"), TQPageNumberCharacter},
        {QStringLiteral("total-number-of-pages"), TQTotalPagesCharacter},
        {QStringLiteral("tab"), 0x0009},
        {QStringLiteral("selection-anchor"), TQSelectionAnchorCharacter},
        {QStringLiteral("selection-end"), TQSelectionEndCharacter},
        {QStringLiteral("selection-insertion-point"), TQSelectionInsertionPointCharacter},
    };
    return mapping;
}

// A null object or one that is no style fails the cast and gives false, so the kind tests built on
// this need no null check of their own.
bool isStyleOfKind(const Object* object, TQStyleKind kind) {
    const auto* style = dynamic_cast<const TQStyle*>(object);
    return style && style->styleKind() == kind;
}

// Absent and empty differ here: nullopt means no dictionary or no string under the name, while an
// attribute that is present but empty counts as given. resolve draws the line elsewhere and treats
// an empty reference as absent.
std::optional<QString> attributeText(const Dictionary* attributes, const QString& name) {
    const auto* s = attributes ? attributes->valueForKey<String>(name) : nullptr;
    if (!s) return std::nullopt;
    return s->string();
}

ObjectRef enumRef(const Object* value) { return ObjectRef(value); }

// Text of a hostile file never puts a pooled kind where another belongs.
using KindTest = bool (*)(const Object*);
// Used for the change references (attributes-change, insertion, deletion): whatever the pool holds
// under them is accepted, so those entries carry no promise about their class.
bool anyObject(const Object*) { return true; }
bool isDictionary(const Object* o) { return objectCast<const Dictionary>(o) != nullptr; }
bool isTextLanguage(const Object* o) { return objectCast<const TQTextLanguage>(o) != nullptr; }
bool isAnnotation(const Object* o) { return dynamic_cast<const TQAnnotation*>(o) != nullptr; }
bool isCharacterStyle(const Object* o) { return isStyleOfKind(o, TQStyleKind::Character); }
bool isParagraphStyle(const Object* o) { return isStyleOfKind(o, TQStyleKind::Paragraph); }
bool isListStyle(const Object* o) { return isStyleOfKind(o, TQStyleKind::List); }
bool isSectionStyle(const Object* o) { return isStyleOfKind(o, TQStyleKind::Section); }
bool isPageStyle(const Object* o) { return isStyleOfKind(o, TQStyleKind::Page); }

}  // namespace

// ---- The reader of one container element --------------------------------------------------------

class TQKavritXMLStringDecoder::Reader final : public TQXMLElementReader, public TQKavritXMLTextDecoder {
public:
    Reader(Ref<const TQKavritXMLStringDecoder> builder, Ref<const Dictionary> attributes, TQXMLParser& parser)
        : builder_(std::move(builder)), containerAttributes_(std::move(attributes)), context_(parser.context()) {
        flags_ = builder_->flags_;
        // An absent attribute leaves the builder's bit alone; a present one decides it both ways.
        // With the pages bit set and do-pages-and-sections reading as false the bit is cleared,
        // and with the bit clear a true value sets it.
        auto narrow = [this](const QString& name, std::uint32_t bit) {
            if (const std::optional<QString> value = attributeText(containerAttributes_.get(), name))
                flags_ = tqxml_boolValue(*value) ? (flags_ | bit) : (flags_ & ~bit);
        };
        narrow(QStringLiteral("do-pages-and-sections"), kTQXMLStringCodingPagesAndSections);
        narrow(QStringLiteral("do-paragrahs-and-lists"), kTQXMLStringCodingParagraphsAndLists);
    }

    // ---- Parser events ----
    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;
    bool parserFoundCharacters(TQXMLParser& parser, const QString& string) override;

    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;

    // ---- TQKavritXMLTextDecoder ----
    Ref<const AttributedString> contentsText() const override { return string_; }
    QString nonSpanText() const override { return nonSpanText_; }
    std::uint32_t flags() const override { return flags_; }
    // This reader holds text and nothing by key, so keyed lookups answer false, null, zero or the
    // caller's default. A container class has to take its values from the text, the container's
    // attributes or references.
    bool containsValueForKey(const QString&) const override { return false; }
    ObjectRef decodeObjectForKey(const QString&) const override { return nullptr; }
    ObjectRef decodeObjectForKeyDefaultObject(const QString&, ObjectRef defaultObject) const override {
        return defaultObject;
    }
    bool decodeBoolForKey(const QString&) const override { return false; }
    std::int32_t decodeIntegerForKey(const QString&) const override { return 0; }
    float decodeFloatForKey(const QString&) const override { return 0; }
    // Reads string_ without the pending runs. makeObject flushes before it passes this reader to
    // the container class, so the class sees the whole text; a call during parsing would miss what
    // is still pending.
    std::optional<QString> contentsString() const override { return string_->string(); }
    ObjectRef contentsAttributedString() const override { return string_; }
    ObjectRef decodePooledObjectForReference(const QString& reference) override {
        return context_ ? context_->getPooledObjectForReference(reference) : nullptr;
    }
    Ref<const Dictionary> decodeBinaryObjectForReference(const QString& reference) override {
        return context_ ? context_->getBinaryObjectForReference(reference) : nullptr;
    }
    // Without a context the version is 0, which startPageRange takes as older than 16, so page
    // overrides are then converted.
    std::uint64_t archiveFormatVersion() const override { return context_ ? context_->archiveFormatVersion() : 0; }
    bool wantsUniqueObjects() const override { return context_ && context_->wantsUniqueObjects(); }
    DecodeBudget* decodeBudget() const override { return context_ ? context_->decodeBudget() : nullptr; }

private:
    // The stack holds one entry for each element open inside the container. A start that returns
    // true has pushed exactly one and an end pops one, so a new branch in the start methods must
    // keep that balance. kOutside means directly inside the container element.
    enum State : std::int32_t {
        kOutside = 0,
        kInPageRange = 1,
        kInFloatingElements = 2,
        kInSection = 3,
        kInList = 4,
        kInParagraph = 5,
        kInRun = 6,
        kInTable = 7,
        kInCustomInline = 8,
        kInInline = 9,
        // An element passed over: the state stays that of the element around it.
        kPassedOver = -1,
    };

    // With both bits set, page ranges hold sections and sections hold paragraphs and lists. With
    // pages alone sections hold runs directly, with paragraphs alone the container holds
    // paragraphs and lists, and with neither it holds runs.
    bool pages() const { return flags_ & kTQXMLStringCodingPagesAndSections; }
    bool paragraphs() const { return flags_ & kTQXMLStringCodingParagraphsAndLists; }
    // Makes the style attribute required on page ranges, sections, lists, paragraphs and runs.
    // With the no-references flag it may be absent, but one that is present is still resolved and
    // checked.
    bool styles() const { return !(flags_ & kTQXMLStringCodingNoStyleReferences); }
    // Looks through passed-over entries: inside a tab element in a run the stack ends in kInRun,
    // kPassedOver and this gives kInRun, so characters and elements nested there are treated as
    // the run's own.
    State state() const {
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
            if (*it != kPassedOver) return *it;
        return kOutside;
    }
    // The text read so far, the pending runs included.
    std::uint64_t length() const { return string_->length() + std::uint64_t(pendingText_.size()); }
    // Appended runs wait to go into the string in one edit, made before the string is read or
    // changed otherwise (a section's or page range's end, an annotation, the object made): an edit
    // of a string of many runs costs a share of them, and the text grows by a few large pieces.
    void appendPending(QStringView text, Ref<const Dictionary> attributes);
    void flushPending();

    // Resolves the reference in the attribute into out; false stops the parse (a required one
    // missing, one that names nothing, or an object of another kind).
    bool resolve(const Dictionary* attributes, const QString& name, bool required, KindTest isOfKind, ObjectRef& out);
    // Sets the reference's object under the key.
    bool setReference(Dictionary& into, const Dictionary* attributes, const QString& name, const QString& key,
                      bool required, KindTest isOfKind);
    // Merges the "over" collection's entries of the keys.
    bool mergeOverrides(Dictionary& into, const Dictionary* attributes, const TQAttributeKeyGroup& keys,
                        const TQPageStyle* convertingPageStyle = nullptr);

    // What an element start made from its XML attributes, kept for the last start of one kind:
    // the page ranges, sections, paragraphs and runs of a text mostly repeat theirs, which then
    // make one dictionary (never changed once made) again without being looked through.
    struct LastStart {
        // Holding the XML dictionary keeps it alive, so the quick pointer test in repeats cannot
        // match a new dictionary at a reused address. It is null after a start without attributes,
        // and the next start is then built anew.
        Ref<const Dictionary> xml;
        Ref<const Dictionary> made;
        // Part of the comparison because startParagraph reads list-level only inside a list: the
        // same XML attributes can make different dictionaries inside and outside one.
        bool inList = false;
        bool repeats(const Dictionary* a, bool list) const {
            return a && xml && list == inList && (a == xml.get() || a->isEqual(*xml));
        }
        void keep(const Dictionary* a, Ref<const Dictionary> attributes, bool list) {
            xml = Ref<const Dictionary>(a);
            made = std::move(attributes);
            inList = list;
        }
    };

    // The attributes of the open paragraph, list, section and page range go into each run as it
    // is appended, each over the ones before it in that order: a run is made once, never again
    // for each element that ends around it.
    struct OpenLevels {
        // A level that is not open is null. Comparing levels detects a change because a changed
        // level arrives as a new dictionary: startList makes a fresh one, and floating elements go
        // into a copy.
        Ref<const Dictionary> paragraph, list, section, pageRange;
        bool operator==(const OpenLevels& o) const {
            return paragraph == o.paragraph && list == o.list && section == o.section && pageRange == o.pageRange;
        }
    };
    OpenLevels openLevels() const;
    // The open levels' attributes as one dictionary (null when none is open or all are empty).
    const Ref<const Dictionary>& levelAttributes();
    // The run's attributes with the open levels' over them, shared when the context shares.
    Ref<const Dictionary> withLevels(const Ref<const Dictionary>& run);
    // A start whose XML attributes repeat the last one's of its kind: the dictionary made then
    // becomes the attributes and the state is entered.
    bool startedAsLast(const LastStart& last, const Dictionary* a, bool list, Ref<const Dictionary>& attributes,
                       State state);
    // A start whose dictionary was made: it becomes the attributes, is kept for the next start
    // of its kind, and the state is entered.
    void started(LastStart& last, const Dictionary* a, bool list, Ref<Dictionary> made,
                 Ref<const Dictionary>& attributes, State state);

    // A false return from these start methods comes from a reference that failed and stops the
    // parse. The state is pushed only once the attributes are complete.
    bool startPageRange(const Dictionary* attributes);
    bool startSection(const Dictionary* attributes);
    bool startList(const Dictionary* attributes);
    bool startParagraph(const Dictionary* attributes);
    bool startRun(const Dictionary* attributes);
    bool startInRun(TQXMLParser& parser, const QString& name, const Ref<const Dictionary>& attributes);
    void attachChild(TQXMLParser& parser, const Ref<TQXMLObjectBuilding>& builder,
                     const Ref<const Dictionary>& attributes, State state, QString name = {});
    void endPageRange();
    void endSection();
    void endList();
    void endParagraph();
    bool endChild(State state);

    // Appends characters with the run attributes (and more entries when given).
    void appendWithRunAttributes(const QString& characters, const Dictionary* extra = nullptr);
    void replaceLastCharacter(char16_t c);
    void applyAnnotation(const ObjectRef& annotation, Range range);
    void packHiddenInsertionsDeletions();

    Ref<const TQKavritXMLStringDecoder> builder_;
    Ref<const Dictionary> containerAttributes_;
    TQKavritObjectBuildingParserContext* context_;
    std::uint32_t flags_ = 0;
    std::vector<State> stack_;
    // These flags, not the stack, tell openLevels which levels overlay a run; each is raised by
    // its level's start and lowered by its end.
    bool inList_ = false;
    bool inParagraph_ = false;
    bool inSection_ = false;
    bool inPageRange_ = false;
    // The page range's attributes changed (its floating elements) after text was appended in it.
    bool pageRangeChanged_ = false;

    Ref<AttributedString> string_ = AttributedString::make();
    // The lengths in pendingRuns_ add up to the size of pendingText_; appendPending and
    // flushPending change the two together to keep it so.
    QString pendingText_;
    std::vector<AttributedStringRunArray::Run> pendingRuns_;
    QString nonSpanText_;
    // The same dictionary may also sit in lastPageRange_ for the next repeated start, so it is
    // held as const and a change needs a copy, as endChild makes for floating elements.
    Ref<const Dictionary> pageRangeAttributes_ = Dictionary::make();
    std::uint64_t pageRangeStart_ = 0;
    Ref<const Dictionary> sectionAttributes_ = Dictionary::make();
    std::uint64_t sectionStart_ = 0;
    Ref<Dictionary> listAttributes_ = Dictionary::make();
    std::uint64_t listStart_ = 0;
    Ref<const Dictionary> paragraphAttributes_ = Dictionary::make();
    std::uint64_t paragraphStart_ = 0;
    LastStart lastPageRange_, lastSection_, lastParagraph_, lastRun_;
    // levelAttributes' dictionary and the levels it was made of.
    OpenLevels madeLevels_;
    Ref<const Dictionary> levelAttributes_;
    // The last run given withLevels without extra entries, and what it made.
    Ref<const Dictionary> lastRunFrom_, lastRunMade_;
    OpenLevels lastRunLevels_;
    char16_t paragraphTerminator_ = 0x000D;
    // The attributes of the open (or last) run.
    Ref<const Dictionary> spanAttributes_ = AttributedString::emptyAttributes();

    std::unique_ptr<TQXMLElementReader> child_;
    QString childName_;
    // Annotations whose start marker was read but not yet their end marker, each with the text
    // length at its start. One still open when the container ends is not applied.
    std::vector<std::pair<ObjectRef, std::uint64_t>> annotations_;
    // Raised when a run carries a hidden insertion or deletion and kept for the whole text; while
    // it is false, makeObject skips the packing walk.
    bool hasHiddenInsertionsDeletions_ = false;
};

bool TQKavritXMLStringDecoder::Reader::resolve(const Dictionary* attributes, const QString& name, bool required,
                                               KindTest isOfKind, ObjectRef& out) {
    const QString reference = attributes ? attributes->stringForKey(name) : QString();
    // A missing attribute and an empty one are treated alike. An optional one succeeds with out
    // left untouched, so callers test the object before using it; a required one is logged and
    // stops the parse.
    if (reference.isEmpty()) {
        if (required) TQLog_imp(1, QStringLiteral("TQKavritXMLStringDecoder: missing \"%1\" reference"), name);
        return !required;
    }
    ObjectRef object = context_ ? context_->getPooledObjectForReference(reference) : ObjectRef();
    // The context has stopped the parse with "Pooled object not found".
    if (!object) return false;
    if (!isOfKind(object.get())) {
        TQLog_imp(1, QStringLiteral("TQKavritXMLStringDecoder: \"%1\" refers to %2, an object of another kind"), name,
                  reference);
        return false;
    }
    out = std::move(object);
    return true;
}

bool TQKavritXMLStringDecoder::Reader::setReference(Dictionary& into, const Dictionary* attributes, const QString& name,
                                                    const QString& key, bool required, KindTest isOfKind) {
    ObjectRef object;
    if (!resolve(attributes, name, required, isOfKind, object)) return false;
    // An optional reference that is absent adds no key, so a later lookup finds nothing rather
    // than a null entry.
    if (object) into.setObjectForKey(std::move(object), key);
    return true;
}

bool TQKavritXMLStringDecoder::Reader::mergeOverrides(Dictionary& into, const Dictionary* attributes,
                                                      const TQAttributeKeyGroup& keys,
                                                      const TQPageStyle* convertingPageStyle) {
    ObjectRef object;
    if (!resolve(attributes, kOverAttribute, false, isDictionary, object)) return false;
    if (!object) return true;
    Ref<const Dictionary> overrides = refCast<const Dictionary>(object);
    // Conversion comes first so that the loop below picks its keys from the converted entries.
    if (convertingPageStyle) overrides = convertingPageStyle->convertOverridesFromPre29(*overrides);
    // An entry replaces what the start already set under the same key, so the place of this call
    // in a start method decides which value wins. Keys outside the group are left out: a
    // collection made for another kind of element brings in no foreign keys.
    for (const Dictionary::Entry* entry : TQKavritXMLEntriesInGroupOrder(*overrides, keys))
        into.setObjectForKey(entry->second, entry->first);
    return true;
}

// ---- Element starts -----------------------------------------------------------------------------

bool TQKavritXMLStringDecoder::Reader::parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                                                       const Ref<const Dictionary>& attributes) {
    const Dictionary* a = attributes.get();
    // What a name means depends on the innermost element that is not passed over. A name not
    // expected there leaves the switch and is passed over without stopping the parse.
    switch (state()) {
    case kOutside:
        if (pages()) {
            if (name == QLatin1String("page-range")) return startPageRange(a);
        } else if (paragraphs()) {
            if (name == QLatin1String("p")) return startParagraph(a);
            if (name == QLatin1String("list")) return startList(a);
        } else if (name == QLatin1String("c")) {
            return startRun(a);
        }
        break;
    case kInPageRange:
        if (name == QLatin1String("section")) return startSection(a);
        if (name == QLatin1String("floating-elements")) {
            Ref<TQXMLObjectBuilding> floating = TQKavritXMLContentKinds::floatingElementsBuilder();
            // Where no builder is registered the null builder takes the element, so its contents
            // are not read as part of the page range.
            attachChild(parser, floating ? floating : TQXMLNullBuilder::builder(), attributes, kInFloatingElements);
            return true;
        }
        break;
    case kInSection:
        if (paragraphs()) {
            if (name == QLatin1String("p")) return startParagraph(a);
            if (name == QLatin1String("list")) return startList(a);
        } else if (name == QLatin1String("c")) {
            // Sections written without paragraphs hold their runs directly.
            return startRun(a);
        }
        break;
    case kInList:
        if (name == QLatin1String("p")) return startParagraph(a);
        break;
    case kInParagraph:
        if (name == QLatin1String("c")) return startRun(a);
        break;
    case kInRun: return startInRun(parser, name, attributes);
    default: break;
    }
    // An ignored element needs an entry too, because its end pops one; without it that end would
    // close the paragraph or run around it.
    stack_.push_back(kPassedOver);
    return true;
}

bool TQKavritXMLStringDecoder::Reader::startedAsLast(const LastStart& last, const Dictionary* a, bool list,
                                                     Ref<const Dictionary>& attributes, State state) {
    // False means "build it anew", not failure. Callers set the start position and the open flag
    // beforehand, because a repeated start still opens a new range in the text.
    if (!last.repeats(a, list)) return false;
    attributes = last.made;
    stack_.push_back(state);
    return true;
}

void TQKavritXMLStringDecoder::Reader::started(LastStart& last, const Dictionary* a, bool list, Ref<Dictionary> made,
                                               Ref<const Dictionary>& attributes, State state) {
    // made is copied into the current attributes before it is moved into the cache. Both then
    // refer to one dictionary, which must not be changed from here on.
    attributes = made;
    last.keep(a, std::move(made), list);
    stack_.push_back(state);
}

bool TQKavritXMLStringDecoder::Reader::startPageRange(const Dictionary* a) {
    pageRangeStart_ = length();
    inPageRange_ = true;
    // Cleared for each page range, repeated starts included, so that floating elements of the one
    // before do not make endPageRange rewrite this one's text.
    pageRangeChanged_ = false;
    if (startedAsLast(lastPageRange_, a, false, pageRangeAttributes_, kInPageRange)) return true;
    auto made = Dictionary::make();
    Dictionary& d = *made;
    if (!setReference(d, a, kStyleAttribute, kPageStyleKey, styles(), isPageStyle)) return false;
    if (const auto startOn = attributeText(a, QStringLiteral("page-range-start-on")))
        d.setObjectForKey(enumRef(TQPageRangeStartOn::instanceWithXMLValue(*startOn)), kPageRangeStartOn);
    // One attribute gives two entries, the number and the switch that numbering restarts: start-at
    // 5 sets an origin of 5 and turns the restart on. Without the attribute neither key is set.
    if (const auto startAt = attributeText(a, QStringLiteral("start-at"))) {
        d.setObjectForKey(Number::withInt(TQStringIntegerValue(*startAt)), kPageNumberingRestartOrigin);
        d.setObjectForKey(enumRef(TQBool::yes()), kPageNumberingRestartOn);
    }
    // Page overrides of archives before format 16 are converted first.
    Ref<const TQPageStyle> converting;
    // The style entered above takes part in the conversion, so this must follow its setReference.
    // Format 15 is converted with the page range's style, or the default page style if it has
    // none; format 16 passes null and the overrides are taken as they are.
    if (archiveFormatVersion() < 16) {
        converting = refCast<const TQPageStyle>(d.objectForKey(kPageStyleKey));
        if (!converting) converting = TQPageStyle::defaultPageStyle();
    }
    if (!mergeOverrides(d, a, allPageOverrideKeys(), converting.get())) return false;
    if (!setReference(d, a, kAttributesChangeAttribute, kPageAttributesChange, false, anyObject)) return false;
    started(lastPageRange_, a, false, std::move(made), pageRangeAttributes_, kInPageRange);
    return true;
}

bool TQKavritXMLStringDecoder::Reader::startSection(const Dictionary* a) {
    sectionStart_ = length();
    inSection_ = true;
    if (startedAsLast(lastSection_, a, false, sectionAttributes_, kInSection)) return true;
    auto made = Dictionary::make();
    Dictionary& d = *made;
    if (!setReference(d, a, kStyleAttribute, kSectionStyleKey, styles(), isSectionStyle)) return false;
    // Column order is entered for a section even when the attribute is absent, as left to right,
    // while start-on and tag are entered only when given. Overrides are merged last and win over
    // all of these where keys meet.
    const auto order = attributeText(a, QStringLiteral("column-order"));
    d.setObjectForKey(enumRef(order ? TQColumnOrder::instanceWithXMLValue(*order) : TQColumnOrder::leftToRight()),
                      kColumnOrderKey);
    if (const auto startOn = attributeText(a, QStringLiteral("section-start-on")))
        d.setObjectForKey(enumRef(TQSectionStartOn::instanceWithXMLValue(*startOn)), kSectionStartOnKey);
    if (const auto tag = attributeText(a, QStringLiteral("section-tag")))
        d.setObjectForKey(String::with(*tag), kSectionTagKey);
    if (!setReference(d, a, kAttributesChangeAttribute, kSectionAttributesChange, false, anyObject)) return false;
    if (!mergeOverrides(d, a, allSectionOverrideKeys())) return false;
    started(lastSection_, a, false, std::move(made), sectionAttributes_, kInSection);
    return true;
}

bool TQKavritXMLStringDecoder::Reader::startList(const Dictionary* a) {
    listStart_ = length();
    // Lists are not cached like the other levels. A new dictionary is made instead of emptying the
    // old one, since madeLevels_ and lastRunLevels_ may still hold the old one for comparison.
    listAttributes_ = Dictionary::make();
    Dictionary& d = *listAttributes_;
    if (!setReference(d, a, kStyleAttribute, kListStyleKey, styles(), isListStyle)) return false;
    if (!mergeOverrides(d, a, allListLevelOverrideKeys())) return false;
    // The mapping turns each start-at key into its XML attribute name; keys whose attribute is
    // absent stay unset.
    const TQXMLTagMappings& startAt = list_startAt_internalToXMLMapping();
    for (const QString& key : allListStartAtKeys())
        if (const auto value = attributeText(a, startAt.value(key)))
            d.setObjectForKey(Number::withInt(TQStringIntegerValue(*value)), key);
    if (!setReference(d, a, kAttributesChangeAttribute, kListAttributesChange, false, anyObject)) return false;
    // Raised once the attributes are complete. From here startParagraph reads list-level and
    // openLevels includes the list's entries.
    inList_ = true;
    stack_.push_back(kInList);
    return true;
}

bool TQKavritXMLStringDecoder::Reader::startParagraph(const Dictionary* a) {
    paragraphStart_ = length();
    paragraphTerminator_ = 0x000D;
    inParagraph_ = true;
    if (startedAsLast(lastParagraph_, a, inList_, paragraphAttributes_, kInParagraph)) return true;
    auto made = Dictionary::make();
    Dictionary& d = *made;
    // c-indent and c-margin count only beside c-level. With c-level 2 and c-indent 18 the
    // paragraph gets a level of 2 and an indent of 18; with c-indent alone it gets neither.
    if (const auto level = attributeText(a, QStringLiteral("c-level"))) {
        d.setObjectForKey(Number::withInt(TQStringIntegerValue(*level)), xml_continuation_level);
        if (const auto indent = attributeText(a, QStringLiteral("c-indent")))
            d.setObjectForKey(TQFloat::floatWithNumber(TQStringFloatValue(*indent)), xml_continuation_indent);
        if (const auto margin = attributeText(a, QStringLiteral("c-margin")))
            d.setObjectForKey(TQFloat::floatWithNumber(TQStringFloatValue(*margin)), xml_continuation_margin);
    }
    if (!setReference(d, a, kStyleAttribute, xml_paragraph_style, styles(), isParagraphStyle)) return false;
    const auto direction = attributeText(a, QStringLiteral("dir"));
    d.setObjectForKey(enumRef(direction ? TQParagraphDirection::instanceWithXMLValue(*direction)
                                        : TQParagraphDirection::leftToRight()),
                      xml_direction);
    if (!mergeOverrides(d, a, allParagraphOverrideKeys())) return false;
    // A list-level outside a list is ignored. Inside one it is entered after the overrides, so it
    // wins over an override of the same key.
    if (inList_)
        if (const auto level = attributeText(a, QStringLiteral("list-level")))
            d.setObjectForKey(enumRef(TQListLevel::instanceWithXMLValue(*level)), kListLevel);
    if (!setReference(d, a, kAttributesChangeAttribute, kParagraphAttributesChange, false, anyObject)) return false;
    started(lastParagraph_, a, inList_, std::move(made), paragraphAttributes_, kInParagraph);
    return true;
}

bool TQKavritXMLStringDecoder::Reader::startRun(const Dictionary* a) {
    // A repeated start skips the check for hidden insertions and deletions below. Nothing is lost
    // by that: the first such start raised hasHiddenInsertionsDeletions_, and it is not lowered
    // again.
    if (startedAsLast(lastRun_, a, false, spanAttributes_, kInRun)) return true;
    auto d = Dictionary::make();
    if (!setReference(*d, a, kStyleAttribute, kCharacterStyleKey, styles(), isCharacterStyle)) return false;
    // A given var is used as read and an absent one becomes the variation of value 0. With the
    // as-stored flag an absent one stays absent, so it can be told from one that was written.
    if (const auto variation = attributeText(a, QStringLiteral("var")))
        d->setObjectForKey(enumRef(TQCharacterStyleVariation::instanceWithXMLValue(*variation)),
                           kCharacterStyleVariationKey);
    else if (!(flags_ & kTQXMLStringCodingVariationAsStored))
        d->setObjectForKey(enumRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0)),
                           kCharacterStyleVariationKey);
    if (!setReference(*d, a, QStringLiteral("lang"), kTextLanguageKey, false, isTextLanguage)) return false;
    if (const auto marker = attributeText(a, QStringLiteral("marker")))
        d->setObjectForKey(enumRef(TQMarkerType::instanceWithXMLValue(*marker)), kMarkerKey);
    if (!setReference(*d, a, kAttributesChangeAttribute, kCharacterAttributesChange, false, anyObject)) return false;
    if (!setReference(*d, a, QStringLiteral("insertion"), kCharacterInsertionKey, false, anyObject)) return false;
    if (!setReference(*d, a, QStringLiteral("deletion"), kCharacterDeletionKey, false, anyObject)) return false;
    if (const auto tracked = TQKavritXMLContentKinds::trackedChanges()) {
        for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey})
            if (const Object* record = d->rawObjectForKey(key); record && tracked->isHidden(*record))
                hasHiddenInsertionsDeletions_ = true;
    }
    if (!mergeOverrides(*d, a, allCharacterOverrideKeys())) return false;
    started(lastRun_, a, false, std::move(d), spanAttributes_, kInRun);
    return true;
}

void TQKavritXMLStringDecoder::Reader::attachChild(TQXMLParser& parser, const Ref<TQXMLObjectBuilding>& builder,
                                                   const Ref<const Dictionary>& attributes, State state, QString name) {
    // The push below is the element's one stack entry, so startInRun returns right after this call
    // instead of falling through to its passed-over push, which would leave an entry too many.
    child_ = builder->attachToParserAttributes(parser, attributes);
    childName_ = std::move(name);
    stack_.push_back(state);
}

bool TQKavritXMLStringDecoder::Reader::startInRun(TQXMLParser& parser, const QString& name,
                                                  const Ref<const Dictionary>& attributes) {
    const auto& plain = plainInlineMapping();
    if (const auto it = plain.constFind(name); it != plain.cend()) {
        const char16_t c = *it;
        const QString character{QChar(c)};
        // This is a range test, so the three selection characters must lie between the anchor and
        // the insertion point in value, and no other character of the table may fall among them.
        if (c >= TQSelectionAnchorCharacter && c <= TQSelectionInsertionPointCharacter) {
            // Only what is made from a tag is a sentinel.
            const Dictionary mark{{kSelectionSentinelKey, ObjectRef(TQBool::yes())}};
            appendWithRunAttributes(character, &mark);
        } else {
            appendWithRunAttributes(character);
        }
    } else if (name == QLatin1String("document-variable")) {
        const auto index = attributeText(attributes.get(), QStringLiteral("index"));
        // A missing index reads as 0 and is out of range, as is one above
        // kTQDocumentVariableCount: no character is appended and the parse goes on.
        const std::int64_t n = index ? TQStringIntegerValue(*index) : 0;
        if (n >= 1 && n <= kTQDocumentVariableCount)
            appendWithRunAttributes(QString(QChar(TQDocumentVariableCharacter(static_cast<int>(n)))));
    } else if (name == QLatin1String("column-break")) {
        // The tag adds no character where it stands. A paragraph "ab" with a column-break in its
        // run ends as "ab" and the column break character in place of the carriage return, so it
        // still has one terminator. Of several such tags the last one wins, and the next paragraph
        // starts with the carriage return again.
        paragraphTerminator_ = TQColumnBreakCharacter;
    } else if (name == QLatin1String("page-break")) {
        paragraphTerminator_ = 0x000C;
    } else if (name == QLatin1String("table")) {
        Ref<TQXMLObjectBuilding> table = TQKavritXMLTableBuilder::builder();
        attachChild(parser, table ? table : TQXMLNullBuilder::builder(), attributes, kInTable);
        return true;
    } else if (name == QLatin1String("custom-inline")) {
        attachChild(parser, TQKavritXMLCustomInlineBuilder::builder(), attributes, kInCustomInline);
        return true;
    } else if (name == QLatin1String("annotation-start-marker") || name == QLatin1String("annotation-end-marker")) {
        ObjectRef annotation;
        if (!resolve(attributes.get(), kAnnotationAttribute, true, isAnnotation, annotation)) return false;
        if (name == QLatin1String("annotation-start-marker")) {
            // length() counts pending text, so the position is right without a flush.
            annotations_.emplace_back(std::move(annotation), length());
        } else {
            for (auto it = annotations_.begin(); it != annotations_.end(); ++it) {
                // Start and end are paired by object identity, so both references must give the
                // same pooled object. A start at 4 and an end at 9 cover Range{4, 5}. An end
                // without a start changes nothing.
                if (it->first.get() != annotation.get()) continue;
                applyAnnotation(annotation, Range{it->second, length() - it->second});
                annotations_.erase(it);
                break;
            }
        }
    } else if (TQKavritXMLInlineElementNamed(name)) {
        // The name is handed on only for a registered kind; an empty name later tells endChild to
        // drop the result.
        const std::optional<TQKavritXMLInlineKind> kind = TQKavritXMLContentKinds::inlineKind(name);
        // An element without a registered builder is passed over whole.
        attachChild(parser, kind ? kind->builder : Ref<TQXMLObjectBuilding>(TQXMLNullBuilder::builder()), attributes,
                    kInInline, kind ? name : QString());
        return true;
    }
    stack_.push_back(kPassedOver);
    return true;
}

// ---- Element ends -------------------------------------------------------------------------------

bool TQKavritXMLStringDecoder::Reader::parserDidEndElement(TQXMLParser&, const QString&) {
    if (stack_.empty()) return true;
    // The end of a run needs no step of its own. spanAttributes_ stays as it was, because
    // endParagraph gives the terminator the attributes of the last run.
    const State ended = stack_.back();
    stack_.pop_back();
    switch (ended) {
    case kInPageRange: endPageRange(); break;
    case kInSection: endSection(); break;
    case kInList: endList(); break;
    case kInParagraph: endParagraph(); break;
    case kInFloatingElements:
    case kInTable:
    case kInCustomInline:
    case kInInline: return endChild(ended);
    default: break;
    }
    return true;
}

void TQKavritXMLStringDecoder::Reader::appendPending(QStringView text, Ref<const Dictionary> attributes) {
    if (text.isEmpty()) return;
    pendingText_ += text;
    // Text under the same dictionary as the last pending run lengthens that run: "ab" and then "c"
    // make a single run of 3. This works because appendWithRunAttributes hands out one dictionary
    // while run and levels are unchanged.
    if (!pendingRuns_.empty() && pendingRuns_.back().attributes == attributes)
        pendingRuns_.back().length += std::uint64_t(text.size());
    else
        pendingRuns_.push_back({std::move(attributes), std::uint64_t(text.size())});
}

void TQKavritXMLStringDecoder::Reader::flushPending() {
    if (pendingText_.isEmpty()) return;
    string_->appendRuns(pendingText_, std::move(pendingRuns_));
    pendingText_.clear();
    // A moved-from vector has no promised contents, so it is cleared before it is used again.
    pendingRuns_.clear();
}

void TQKavritXMLStringDecoder::Reader::replaceLastCharacter(char16_t c) {
    // The last character may still be pending, and the edit below works on string_ by position, so
    // the flush comes first. In an empty text there is nothing to replace and none is added.
    flushPending();
    if (length() == 0) return;
    string_->replaceCharactersInRangeWithString(Range{length() - 1, 1}, QString(QChar(c)));
}

void TQKavritXMLStringDecoder::Reader::endPageRange() {
    // The text appended before the attributes changed takes them now; the page range's come
    // last, over all the others, as they went in.
    flushPending();
    // Runs appended before the floating elements arrived carry the older dictionary. A page range
    // whose floating elements come ahead of its text needs no rewrite and skips this.
    if (pageRangeChanged_ && length() > pageRangeStart_)
        string_->addAttributesRange(*pageRangeAttributes_, Range{pageRangeStart_, length() - pageRangeStart_});
    inPageRange_ = false;
    // A lone paragraph "Hi" in a section of a page range first reads as "Hi" and a carriage
    // return. endSection turns the return into the section break and this line turns that into the
    // page style break, so the text stays 3 characters long and the widest level's break remains.
    replaceLastCharacter(TQPageStyleBreakCharacter);
}

void TQKavritXMLStringDecoder::Reader::endSection() {
    inSection_ = false;
    replaceLastCharacter(TQSectionBreakCharacter);
}

// Puts nothing into the text: a list acts only through the attributes its paragraphs' runs were
// appended with.
void TQKavritXMLStringDecoder::Reader::endList() { inList_ = false; }

void TQKavritXMLStringDecoder::Reader::endParagraph() {
    // Appended while inParagraph_ is still true; with the flag lowered first the terminator would
    // lack the paragraph's attributes. A paragraph without runs gives it the attributes of the run
    // read before.
    appendWithRunAttributes(QString(QChar(paragraphTerminator_)));
    inParagraph_ = false;
}

TQKavritXMLStringDecoder::Reader::OpenLevels TQKavritXMLStringDecoder::Reader::openLevels() const {
    // A closed level is given as null even though its member still holds the old attributes.
    return {
        .paragraph = inParagraph_ ? paragraphAttributes_ : nullptr,
        .list = inList_ ? Ref<const Dictionary>(listAttributes_) : nullptr,
        .section = inSection_ ? sectionAttributes_ : nullptr,
        .pageRange = inPageRange_ ? pageRangeAttributes_ : nullptr,
    };
}

const Ref<const Dictionary>& TQKavritXMLStringDecoder::Reader::levelAttributes() {
    OpenLevels levels = openLevels();
    // Before any level has opened both sides are all null, and the null levelAttributes_ returned
    // means there is nothing to overlay.
    if (levels == madeLevels_) return levelAttributes_;
    Ref<Dictionary> merged;
    for (const Dictionary* level :
         {levels.paragraph.get(), levels.list.get(), levels.section.get(), levels.pageRange.get()}) {
        // Empty levels are passed by, so merged stays null when no level has anything to add and
        // withLevels can return the run's own dictionary.
        if (!level || level->isEmpty()) continue;
        if (!merged) merged = Dictionary::make();
        merged->addEntriesFromDictionary(*level);
    }
    madeLevels_ = std::move(levels);
    levelAttributes_ = std::move(merged);
    return levelAttributes_;
}

Ref<const Dictionary> TQKavritXMLStringDecoder::Reader::withLevels(const Ref<const Dictionary>& run) {
    const Ref<const Dictionary>& levels = levelAttributes();
    if (!levels) return run;
    // The run's dictionary may be kept in lastRun_ and serve later runs under other levels, so the
    // levels go into a copy.
    auto made = makeRef<Dictionary>(*run);
    made->addEntriesFromDictionary(*levels);
    Ref<const Dictionary> result = std::move(made);
    // Shared only once the merge is complete: the dictionary that comes back may be in use by
    // other runs and must not change afterwards.
    if (AttributesSharing* sharing = context_ ? context_->sharedAttributes() : nullptr)
        result = sharing->share(std::move(result));
    return result;
}

bool TQKavritXMLStringDecoder::Reader::endChild(State state) {
    // Moved out first, so that the members are free for the next child on each of the paths below.
    const std::unique_ptr<TQXMLElementReader> child = std::move(child_);
    const QString name = std::move(childName_);
    ObjectRef object = child ? child->makeObject(context_) : ObjectRef();
    if (!object) return true;
    switch (state) {
    case kInFloatingElements:
        if (objectCast<const TQFloatingElementsContainer>(object.get())) {
            // The page range's own copy: the one made is kept for the next page range.
            auto attributes = makeRef<Dictionary>(*pageRangeAttributes_);
            attributes->setObjectForKey(std::move(object), kFloatingElementsKey);
            pageRangeAttributes_ = attributes;
            // If the page range has no text yet, its later runs pick up the new dictionary by
            // themselves, and only earlier text needs the rewrite in endPageRange.
            if (length() > pageRangeStart_) pageRangeChanged_ = true;
        }
        break;
    case kInTable:
        if (const auto* tables = objectCast<const Array>(object.get())) {
            // One character per table: an element whose 3 row groups gave 3 tables appends 3 table
            // characters, each with its own table under kInlineTableKey.
            for (const ObjectRef& table : *tables) {
                const Dictionary key{{kInlineTableKey, table}};
                appendWithRunAttributes(QString(QChar(TQTableCharacter)), &key);
            }
        }
        break;
    case kInCustomInline: {
        const Dictionary key{{kCustomInlineKey, object}};
        appendWithRunAttributes(QString(QChar(TQCustomInlineCharacter)), &key);
        break;
    }
    case kInInline: {
        if (name.isEmpty()) break;
        // The note has been read in full by its child reader and is dropped only here, so its
        // contents do not end up in the surrounding text.
        if (name == QLatin1String("note") && (flags_ & kTQXMLStringCodingDropNotes)) break;
        const std::optional<TQKavritXMLInlineKind> kind = TQKavritXMLContentKinds::inlineKind(name);
        // The adapted object takes the place of the one read; a null result or an object that
        // provides no string fails the cast below, and nothing is appended.
        if (kind && kind->adaptToRunAttributes) object = kind->adaptToRunAttributes(object, *spanAttributes_);
        const auto* provider = dynamic_cast<const TQModelStringProviding*>(object.get());
        if (!provider) break;
        if (const Ref<AttributedString> run = provider->modelString(*spanAttributes_)) {
            TQKeepTrackedChangesOfReadRun(*run, *spanAttributes_);
            // The provider was given the run's attributes alone, and this path does not go through
            // withLevels, so the open levels' entries are laid over its string here.
            if (const Ref<const Dictionary>& levels = levelAttributes(); levels && run->length() > 0) {
                if (AttributesSharing* sharing = context_ ? context_->sharedAttributes() : nullptr)
                    run->addAttributesRange(*levels, Range{0, run->length()}, *sharing);
                else
                    run->addAttributesRange(*levels, Range{0, run->length()});
            }
            // The views point into run's own string. appendPending copies their characters at
            // once, so they need not outlive run. Going part by part keeps attribute changes
            // inside the provided string.
            const QString& characters = run->string();
            run->enumerateAttributesInRange(
                Range{0, run->length()}, [&](const Ref<const Dictionary>& attributes, Range part, bool&) {
                    appendPending(QStringView(characters).mid(qsizetype(part.location), qsizetype(part.length)),
                                  attributes);
                });
        }
        break;
    }
    default: break;
    }
    return true;
}

// ---- Text ---------------------------------------------------------------------------------------

bool TQKavritXMLStringDecoder::Reader::parserFoundCharacters(TQXMLParser&, const QString& string) {
    // Text outside a run has no run attributes to take, so it is gathered apart and does not enter
    // the string.
    if (state() != kInRun) {
        nonSpanText_ += string;
        return true;
    }
    // Placeholders whose objects carry text never come from character data.
    const TQCharacterSet& illegal = diggingPlacesCharacterSetWithDiggingPlaceType(TQDiggingPlaceAll);
    QString filtered;
    bool changed = false;
    for (qsizetype i = 0; i < string.size(); ++i) {
        const QChar c = string.at(i);
        if (illegal.contains(c)) {
            TQLog_imp(1, QStringLiteral("%1 encontered illegal character (%2)"),
                      QStringLiteral("TQKavritXMLStringDecoder parser:foundCharacters:"),
                      QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
            // The copy is started at the first illegal character. For "ab", an illegal one and
            // "c", filtered begins as "ab" at index 2, then gets the error text and "c". Without
            // an illegal character the string is appended as it came.
            if (!changed) filtered = string.left(i);
            changed = true;
            filtered += kIllegalCharacterText;
        } else if (changed) {
            filtered += c;
        }
    }
    appendWithRunAttributes(changed ? filtered : string);
    return true;
}

void TQKavritXMLStringDecoder::Reader::appendWithRunAttributes(const QString& characters, const Dictionary* extra) {
    if (characters.isEmpty()) return;
    if (!extra) {
        OpenLevels levels = openLevels();
        // The kept dictionary is stale when the run or the levels differ, or when none was made
        // yet. While it holds, text that the parser delivers in pieces gets the same dictionary,
        // which lets appendPending join it into one run.
        if (lastRunFrom_ != spanAttributes_ || !(lastRunLevels_ == levels) || !lastRunMade_) {
            lastRunMade_ = withLevels(spanAttributes_);
            lastRunFrom_ = spanAttributes_;
            lastRunLevels_ = std::move(levels);
        }
        appendPending(characters, lastRunMade_);
        return;
    }
    // The extra entries belong to these characters alone, so they go into a copy and the result is
    // not kept for the next call. The levels are laid over them as well.
    auto attributes = makeRef<Dictionary>(*spanAttributes_);
    attributes->addEntriesFromDictionary(*extra);
    appendPending(characters, withLevels(attributes));
}

void TQKavritXMLStringDecoder::Reader::applyAnnotation(const ObjectRef& annotation, Range range) {
    if (range.length == 0) return;
    // The range was measured with length(), which includes pending text, so string_ must catch up
    // before it is walked by position.
    flushPending();
    std::vector<std::pair<Range, ObjectRef>> runs;
    string_->enumerateAttributeInRange(kAnnotationsKey, range, [&](const ObjectRef& value, Range run, bool&) {
        // Each run gets a new set, because the present one may be shared with runs outside the
        // range. With one annotation on positions 2 to 6, applying a second to 4 to 8 gives both
        // on 4 to 6 and the second alone on 6 to 8.
        auto set = Set::make();
        if (const auto* present = objectCast<const Set>(value.get()))
            for (const ObjectRef& member : *present) set->addObject(member);
        set->addObject(annotation);
        runs.emplace_back(run, set);
    });
    // Set after the walk, since changing attributes during it would alter the very runs being
    // enumerated.
    for (auto& [run, set] : runs) string_->addAttributeValueRange(kAnnotationsKey, std::move(set), run);
}

void TQKavritXMLStringDecoder::Reader::packHiddenInsertionsDeletions() {
    const auto tracked = TQKavritXMLContentKinds::trackedChanges();
    if (!tracked) return;
    // The value follows the structure being read, not the text: 1 with paragraphs, 6 with pages, 7
    // with both and 0 with neither.
    std::uint32_t breaks = 0;
    if (paragraphs()) breaks |= 1;
    if (pages()) breaks |= 6;
    std::uint64_t offset = 0;
    while (offset < length()) {
        Range run;
        const Ref<const Dictionary> attributes = string_->attributesAtIndex(offset, &run);
        const QString* key = nullptr;
        // Deletion is tried first, so text under both a hidden deletion and a hidden insertion is
        // handled by its deletion.
        for (const QString* candidate : {&kCharacterDeletionKey, &kCharacterInsertionKey}) {
            const Object* record = attributes->rawObjectForKey(*candidate);
            if (record && tracked->isHidden(*record)) {
                key = candidate;
                break;
            }
        }
        if (!key) {
            offset = run.location + run.length;
            continue;
        }
        Range packed;
        // The range follows this one key, so it spans runs that differ in other attributes, such
        // as style, and they are packed together. It does not begin before offset, which keeps
        // text already walked out of it.
        string_->attributeAtIndexLongestEffectiveRangeInRange(*key, offset, &packed, Range{offset, length() - offset});
        // Packing edits string_ in place, so the old length is taken first. For a range at 5 of
        // length 4 that shrinks to one character the walk goes on at 6; with the length unchanged
        // it goes on at 9. Offset has to grow either way, or the loop would not end.
        const std::uint64_t before = length();
        tracked->packInsertionDeletionAtRange(*string_, packed, *key, breaks);
        // Go on after the packed character (or after the range when nothing was packed).
        offset = length() < before ? packed.location + 1 : packed.location + packed.length;
    }
}

ObjectRef TQKavritXMLStringDecoder::Reader::makeObject(TQKavritObjectBuildingParserContext* context) {
    // A context given here replaces the one taken from the parser; null leaves the parser's in
    // place.
    if (context) context_ = context;
    flushPending();
    // Packing walks string_ by index, so it needs the pending runs in place. It comes before the
    // end-of-text character is put in, which therefore takes no part in it.
    if (hasHiddenInsertionsDeletions_) packHiddenInsertionsDeletions();
    if (flags_ & kTQXMLStringCodingTerminateWithEOT) {
        // With paragraphs the last terminator becomes the end of text: "Hi" and a carriage return
        // stay 3 characters long. Without paragraphs, or with an empty text, there is no
        // terminator to replace, so the character is appended and "Hi" grows from 2 to 3.
        if (length() > 0 && paragraphs())
            replaceLastCharacter(TQEndOfTextCharacter);
        else
            string_->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter)), spanAttributes_));
        // The text has at least one character by now, so the index cannot go below 0. Whatever the
        // end-of-text character took over from the last character or run, it carries no tracked
        // insertion or deletion.
        string_->removeAttributesRange({kCharacterInsertionKey, kCharacterDeletionKey}, Range{length() - 1, 1});
    }
    string_->releaseSpareRoom();
    // With no container class the attributed string is itself the result; otherwise the class
    // reads text and attributes through this reader as its decoder.
    if (!builder_->containerClass_) return string_;
    return builder_->containerClass_(*this, containerAttributes_);
}

// ---- The builder --------------------------------------------------------------------------------

TQKavritXMLStringDecoder::TQKavritXMLStringDecoder(ContainerClass containerClass, std::uint32_t flags)
    : containerClass_(std::move(containerClass)), flags_(flags) {}

Ref<TQKavritXMLStringDecoder> TQKavritXMLStringDecoder::decoderWithFlags(std::uint32_t flags) {
    return makeRef<TQKavritXMLStringDecoder>(nullptr, flags);
}

Ref<TQKavritXMLStringDecoder> TQKavritXMLStringDecoder::decoderWithContainerClassFlags(ContainerClass containerClass,
                                                                                       std::uint32_t flags) {
    return makeRef<TQKavritXMLStringDecoder>(std::move(containerClass), flags);
}

// What changes during a parse lives in the new reader, so one decoder can serve many elements. The
// reader's reference keeps the decoder alive while the element is being read.
std::unique_ptr<TQXMLElementReader>
TQKavritXMLStringDecoder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const {
    return attach(parser, std::make_unique<Reader>(Ref<const TQKavritXMLStringDecoder>(this), attributes, parser));
}

// ---- Tables -------------------------------------------------------------------------------------

namespace {

const QString kIdentificationTag = QStringLiteral("identification");
const QString kDirectionTag = QStringLiteral("direction");
const QString kLeadingSpaceTag = QStringLiteral("leading-space");
const QString kLeadingBleedTag = QStringLiteral("leading-bleed");
const QString kTrailingBleedTag = QStringLiteral("trailing-bleed");
const QString kColumnWidthsTag = QStringLiteral("column-widths");
const QString kRowsTag = QStringLiteral("rows");
const QString kRowHeightsTag = QStringLiteral("row-heights");
const QString kCellsTag = QStringLiteral("cells");

// Both number classes are accepted because the table's builder reads spaces and bleeds as plain
// numbers but widths and heights as TQFloat. Null or another class gives 0.
double numberOf(const Object* value) {
    if (const auto* n = objectCast<const Number>(value)) return n->doubleValue();
    if (const auto* f = objectCast<const TQFloat>(value)) return f->number();
    return 0;
}

// A member that is no number adds a 0 instead of being left out, so each width or height keeps its
// index. A value that is no array gives an empty list.
std::vector<double> numbersOf(const Object* value) {
    std::vector<double> out;
    if (const auto* array = objectCast<const Array>(value))
        for (const ObjectRef& member : *array) out.push_back(numberOf(member.get()));
    return out;
}

}  // namespace

// Acts only in makeObject: the inner reader's dictionary holds the values common to the table and
// an array of row groups, and a group becomes a table of its own that knows the one made before
// it.
class TQKavritXMLTableBuilder::Reader final : public TQXMLElementReader {
public:
    Reader(std::unique_ptr<TQXMLElementReader> dictionary, std::shared_ptr<const TQKavritXMLTableKind> kind)
        : dictionary_(std::move(dictionary)), kind_(std::move(kind)) {}

    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override {
        const ObjectRef read = dictionary_->makeObject(context);
        const auto* table = objectCast<const Dictionary>(read.get());
        const auto* groups = table ? table->valueForKey<Array>(kRowsTag) : nullptr;
        // Without row groups there is no table, and the null makes endChild append nothing.
        if (!groups || groups->count() == 0) return nullptr;
        TQKavritXMLTableKind::RowGroup common;
        common.identification = static_cast<std::int64_t>(numberOf(table->rawObjectForKey(kIdentificationTag)));
        // Pasted tables are new tables.
        if (context && context->wantsUniqueObjects()) common.identification = kind_->uniqueIdentification();
        if (const auto* direction = table->valueForKey<TQParagraphDirection>(kDirectionTag))
            common.isRTL = direction->isRTL();
        common.leadingSpace = numberOf(table->rawObjectForKey(kLeadingSpaceTag));
        common.leadingBleed = numberOf(table->rawObjectForKey(kLeadingBleedTag));
        common.trailingBleed = numberOf(table->rawObjectForKey(kTrailingBleedTag));
        common.columnWidths = numbersOf(table->rawObjectForKey(kColumnWidthsTag));
        auto tables = Array::make();
        const Object* previous = nullptr;
        for (const ObjectRef& member : *groups) {
            const auto* group = objectCast<const Dictionary>(member.get());
            if (!group) continue;
            // Each group starts from a copy of the common values, so heights and cells of one
            // group do not carry over to a later group that lacks them.
            TQKavritXMLTableKind::RowGroup rows = common;
            rows.rowHeights = numbersOf(group->rawObjectForKey(kRowHeightsTag));
            if (const auto* cells = group->valueForKey<Array>(kCellsTag)) rows.cells = cells->items();
            rows.previous = previous;
            if (ObjectRef made = kind_->tableWithRowGroup(rows)) {
                // The raw pointer stays valid because the array keeps the object. A group that
                // gives no table leaves it unchanged: if the second of three fails, the third gets
                // the first as its previous.
                previous = made.get();
                tables->addObject(std::move(made));
            }
        }
        return tables;
    }

private:
    std::unique_ptr<TQXMLElementReader> dictionary_;
    std::shared_ptr<const TQKavritXMLTableKind> kind_;
};

Ref<TQKavritXMLTableBuilder> TQKavritXMLTableBuilder::builder() {
    const auto kind = TQKavritXMLContentKinds::tableKind();
    // With no table kind registered there is no builder, and startInRun falls back to the null
    // builder. No builder is kept between calls, so each call uses the kind registered at that
    // moment.
    if (!kind) return nullptr;
    auto builder = makeRef<TQKavritXMLTableBuilder>();
    const Ref<TQXMLObjectBuilding> number = TQXMLNSNumberBuilder::builder();
    const Ref<TQXMLObjectBuilding> tqfloat = TQFloat::xmlBuilder();
    // Describes the nesting that makeObject unpacks: rows holds row-group elements, and each of
    // these holds row-heights with row-height entries and cells with cell entries. The tag
    // constants are also the keys of the dictionaries read, so both places must use the same ones.
    const Ref<TQXMLObjectBuilding> rowGroup = TQXMLDictionaryBuilder::builderWithElementBuilders({
        {kRowHeightsTag,
         TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(tqfloat, QStringLiteral("row-height"))},
        {kCellsTag,
         TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(kind->cellXMLBuilder(), QStringLiteral("cell"))},
    });
    builder->dictionaryBuilder_ = TQXMLDictionaryBuilder::builderWithElementBuilders({
        {kIdentificationTag, number},
        {kDirectionTag, TQParagraphDirection::xmlBuilder()},
        {kLeadingSpaceTag, number},
        {kLeadingBleedTag, number},
        {kTrailingBleedTag, number},
        {kColumnWidthsTag,
         TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(tqfloat, QStringLiteral("column-width"))},
        {kRowsTag, TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(rowGroup, QStringLiteral("row-group"))},
    });
    return builder;
}

std::unique_ptr<TQXMLElementReader>
TQKavritXMLTableBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const {
    // The dictionary's reader takes the element's events; this one only turns its result into tables.
    std::unique_ptr<TQXMLElementReader> dictionary = dictionaryBuilder_->attachToParserAttributes(parser, attributes);
    return std::make_unique<Reader>(std::move(dictionary), TQKavritXMLContentKinds::tableKind());
}

// ---- Custom inlines -----------------------------------------------------------------------------

class TQKavritXMLCustomInlineBuilder::Reader final : public TQXMLElementReader {
public:
    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override {
        // Only the first child element counts. The depth goes up even for an ignored element,
        // because its end brings it down again. With an unknown first element, one nested in it is
        // stopped by the depth and a later sibling by seenFirst_.
        if (depth_++ > 0 || seenFirst_) return true;
        seenFirst_ = true;
        // Outside input never chooses a class: only a registered name is read.
        if (const std::optional<TQKavritXMLCustomInlineKind> kind = TQKavritXMLContentKinds::customInline(name)) {
            inner_ = kind->builder->attachToParserAttributes(parser, attributes);
            // The end of this element is answered by the inner_ branch of parserDidEndElement,
            // which does not count, so the step counted above is taken back.
            depth_ = 0;
        } else {
            TQLog_imp(1, QStringLiteral("TQKavritXMLCustomInlineBuilder: no custom inline kind \"%1\""), name);
        }
        return true;
    }
    bool parserDidEndElement(TQXMLParser& parser, const QString&) override {
        if (inner_) {
            // inner_ is emptied in the same step that makes the object, so later ends go to the
            // depth count instead of making it again.
            object_ = std::exchange(inner_, nullptr)->makeObject(parser.context());
            return true;
        }
        if (depth_ > 0) --depth_;
        return true;
    }
    // Null when the element was empty, its first child had an unregistered name, or the kind's
    // reader made nothing; endChild then appends no character.
    ObjectRef makeObject(TQKavritObjectBuildingParserContext*) override { return object_; }

private:
    std::unique_ptr<TQXMLElementReader> inner_;
    ObjectRef object_;
    std::size_t depth_ = 0;
    bool seenFirst_ = false;
};

// One shared builder is enough, since the state of a read lives in the Reader made for each
// element.
Ref<TQKavritXMLCustomInlineBuilder> TQKavritXMLCustomInlineBuilder::builder() {
    static const Ref<TQKavritXMLCustomInlineBuilder> shared = makeRef<TQKavritXMLCustomInlineBuilder>();
    return shared;
}

std::unique_ptr<TQXMLElementReader>
TQKavritXMLCustomInlineBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>&) const {
    // The attributes of the custom-inline element itself are not used; the kind's builder gets
    // those of the first child.
    return attach(parser, std::make_unique<Reader>());
}

}  // namespace kavrit

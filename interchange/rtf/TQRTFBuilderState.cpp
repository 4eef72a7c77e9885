/*
 * Gathers the text of RTF groups and turns recorded formatting into model attributes when text is
 * about to take it. Setters store a raw value and clear its resolved flag; resolvedAttributes
 * derives what is stale and sharedResolvedAttributes exchanges the result for a pooled dictionary.
 * The attribute dictionary is copied before an edit while anything else holds it, so published
 * runs keep their formatting. The text output queues characters and runs, and text() must be
 * called to merge them before indexes are used. Copied states share the caches and the list of
 * added tabs.
 */
#include "interchange/rtf/TQRTFBuilderState.h"

#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQTab.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iterator>

namespace kavrit {

namespace {

// Seconds from 1970 to the reference date, 1 January 2001 UTC.
constexpr double kReferenceDateUnixSeconds = 978307200.0;

// Dividing by 1000.0 keeps the milliseconds: a clock reading of 978307201500 ms gives 1.5.
double currentTimeStamp() {
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kReferenceDateUnixSeconds;
}

// RTF alignment (0 left, 1 centre, 2 right, 3 justified, 4 natural) to the model's, by direction.
int modelAlignment(std::int32_t rtfAlignment, bool rtl) {
    switch (rtfAlignment) {
    case 0: return rtl ? 2 : 0;
    case 1: return 1;
    case 2: return rtl ? 0 : 2;
    case 3: return 3;
    // Natural is 0 in both directions while RTF left is 2 under rtl, so the model's 0 and 2 follow
    // the paragraph's direction and are not fixed sides.
    case 4: return 0;
    // No model alignment: resolvedAttributes then leaves the alignment attribute as it is.
    default: return -1;
    }
}

// The font with bold and italic applied by the font kind; a family that is not installed keeps
// them as the generic face ("Bold", "Italic", "Bold Italic").
Ref<const TQCharacterFont> applyTraits(const Ref<const TQCharacterFont>& font, bool bold, bool italic) {
    // With no trait wanted the font is not even looked at; a generic font keeps its face whatever
    // the traits are.
    if ((!bold && !italic) || font->isGenericFont()) return font;
    Ref<const TQCharacterFont> converted = font;
    if (bold) converted = converted->convertMakeBold(true);
    // Italic is applied to the bold result so that the traits add up; the check covers a bold
    // conversion that gave no font.
    if (italic && converted) converted = converted->convertMakeItalic(true);
    const QString generic =
        converted && converted->face() ? TQCharacterFont::faceNameToGenericFaceName(*converted->face()) : QString();
    // A conversion counts only if its generic face names each trait asked for. With bold and
    // italic wanted, a result whose generic face is "Bold" fails here and the face "Bold Italic"
    // of the family is requested instead. An empty generic name fails too, as at least one trait
    // is wanted at this point.
    if (converted && (!bold || generic.contains(u"Bold")) && (!italic || generic.contains(u"Italic"))) return converted;
    const QString face = bold && italic ? QStringLiteral("Bold Italic")
                         : bold         ? QStringLiteral("Bold")
                                        : QStringLiteral("Italic");
    return TQCharacterFont::characterFontWithFamilyFace(font->family(), face);
}

}  // namespace

// ---- TQRTFTextOutput

void TQRTFTextOutput::flush() {
    // Whenever characters are pending there is also a run for them, which front() below relies on.
    if (pending_.isEmpty()) return;
    // appendCharacters opens a run without attributes only when the list is empty, so the first
    // run is the one to complete. It must be completed before the append, while the last character
    // of text_ is still the one that it continues.
    if (!pendingRuns_.front().attributes)
        pendingRuns_.front().attributes =
            text_->length() > 0 ? text_->attributesAtIndex(text_->length() - 1) : AttributedString::emptyAttributes();
    text_->appendRuns(pending_, std::move(pendingRuns_));
    // The runs were moved from, so clearing gives the vector a known empty state for the next
    // appends.
    pending_.clear();
    pendingRuns_.clear();
}

AttributedString::Attributes TQRTFTextOutput::lastAttributes() const {
    // A last run without attributes is also the first one and continues text_, so the answer then
    // comes from there.
    if (!pendingRuns_.empty() && pendingRuns_.back().attributes) return pendingRuns_.back().attributes;
    return text_->length() > 0 ? text_->attributesAtIndex(text_->length() - 1) : AttributedString::emptyAttributes();
}

// Reached for a character that may begin a paragraph and for each break, since the inline
// followParagraph returns early for the rest. Callers run it before the character is stored, so
// that lastAttributes still describes the preceding one.
void TQRTFTextOutput::followParagraphStart(char16_t c, const AttributedString::Attributes* attributes) {
    if (inNotePrefix_) {
        // The prefix ends before the first character after the first mark that is not a space.
        if (!noteMarkSeen_) {
            // For a note that begins with "1", the mark, a space and "A", the first three return
            // from this block, and "A" goes on to begin the paragraph. A break before the mark
            // belongs to the prefix and ends nothing.
            noteMarkSeen_ = c == TQNoteCharacter;
            return;
        }
        if (TQUDBIsWhitespace(c)) return;
        inNotePrefix_ = false;
    }
    // A break that is a paragraph's first character lands here as well, so an empty paragraph
    // records no tab stops.
    if (isParagraphBreak(c)) {
        endParagraph();
        return;
    }
    // A note's marks may be removed (see above): the paragraph begins after them.
    if (noteMarkSeen_ && c == TQNoteCharacter) return;
    // Set for an unknown paragraph too, so that its remaining characters take the inline early
    // return. Its tabs stay null because its real first character was written before this output
    // followed it.
    paragraphStarted_ = true;
    if (paragraphUnknown_) return;
    // Null attributes mean that the character continues the text, so it takes those of the
    // character before it.
    const AttributedString::Attributes first = attributes ? *attributes : lastAttributes();
    paragraphTabs_ = first ? Ref<const TQTabGroup>(first->valueForKey<TQTabGroup>(xml_tab_stops)) : nullptr;
}

void TQRTFTextOutput::appendCharacterWithAttributes(char16_t c, AttributedString::Attributes attributes) {
    // Must come before the move below, since it reads the attributes.
    followParagraph(c, &attributes);
    pending_.append(QChar(c));
    pendingRuns_.push_back({std::move(attributes), 1});
}

void TQRTFTextOutput::appendAttributedString(const AttributedString& string) {
    const QString& characters = string.string();
    pending_.append(characters);
    string.enumerateAttributesInRange(
        Range{0, string.length()}, [&](const AttributedString::Attributes& attributes, Range run, bool&) {
            // Each character is followed because breaks inside the string start new paragraphs:
            // after "a", a break and "b", the tab stops held are those of "b".
            for (std::uint64_t i = run.location; i < run.location + run.length; ++i)
                followParagraph(characters.at(static_cast<qsizetype>(i)).unicode(), &attributes);
            pendingRuns_.push_back({attributes, run.length});
        });
}

AttributedString& TQRTFTextOutput::text() {
    // Without the flush the string would lack the pending characters, although length() already
    // counts them. Characters appended later reach the returned string at the next flush.
    flush();
    return *text_;
}

void TQRTFTextOutput::replaceCharacter(std::uint64_t index, char16_t c) {
    // Flushing first makes an index below length() valid even for a character that was still
    // pending.
    AttributedString& all = text();
    all.replaceCharactersInRangeWithString(Range{index, 1}, QString(QChar(c)));
    // A break made of the last character ends the paragraph being followed; one before it leaves
    // the characters after it as they were written.
    if (index + 1 == all.length() && isParagraphBreak(c)) endParagraph();
}

// ---- TQRTFIBuilderState

TQRTFIBuilderState::TQRTFIBuilderState(Ref<Object> output, std::int32_t outputType, std::int32_t currEncoding,
                                       const Dictionary& attributes)
    : output_(std::move(output)), outputType_(outputType), currEncoding_(currEncoding),
      attributes_(makeRef<Dictionary>(attributes)) {}

Ref<TQRTFIBuilderState> TQRTFIBuilderState::copyForGroup() const {
    // The copy takes references: output, attributes, added tabs and caches are the same objects in
    // both states until one of them replaces its own.
    auto copy = makeRef<TQRTFIBuilderState>(*this);
    copy->attributesChangedFlag_ = true;
    return copy;
}

Dictionary& TQRTFIBuilderState::editedAttributes() {
    // A count above one means that another state, the pool or sharedAttributes_ holds the
    // dictionary. The count is read before sharedAttributes_ is dropped, so a dictionary handed
    // out for runs is copied and not edited in place.
    if (attributes_->retainCount() > 1) attributes_ = makeRef<Dictionary>(*attributes_);
    sharedAttributes_ = nullptr;
    // The edit may replace the tab stops, so the next resolution has to look at them again.
    paragraphTabsHeld_ = nullptr;
    return *attributes_;
}

Ref<const TQCharacterFont> TQRTFIBuilderState::fontWithTraits() {
    // A missing key creates an empty entry, recognised by its null font. Turning bold on, off and
    // on again thus converts the font once. unresolvedFont_ must be set by now, which
    // resolvedAttributes sees to before calling.
    auto& [font, result] = caches_->fontTraits[ParseCaches::FontTraitsKey{unresolvedFont_.get(), bold_, italic_}];
    if (!font) {
        font = unresolvedFont_;
        result = applyTraits(unresolvedFont_, bold_, italic_);
    }
    return result;
}

void TQRTFIBuilderState::setOutputType(Ref<Object> output, std::int32_t type) {
    if (type < 0 || type >= kTQRTFOutputTypeCount) {
        TQLog_imp(1, QStringLiteral("unknown destination %1"), type);
        type = kTQRTFOutputSkipped;
    }
    // The output object is stored even when its type was replaced by skipped.
    output_ = std::move(output);
    outputType_ = type;
    attributesChangedFlag_ = true;
}

void TQRTFIBuilderState::setTableState(std::int32_t state) {
    tableState_ = state;
    attributesChangedFlag_ = true;
}

void TQRTFIBuilderState::takeTableStateFrom(const TQRTFIBuilderState& closed) {
    // The changed flag is raised only when the state differs, so an ordinary nested group does not
    // force a new run by its closing.
    if (tableState_ != closed.tableState_) setTableState(closed.tableState_);
    // Rows and cells begun inside a nested group would vanish with its state; taking the
    // references lets the enclosing group go on with the same table.
    tableRows_ = closed.tableRows_;
    tableRowCells_ = closed.tableRowCells_;
    tableRowCellAttributes_ = closed.tableRowCellAttributes_;
    tableCell_ = closed.tableCell_;
    tableIsRTL_ = closed.tableIsRTL_;
    tableRowLeftEdge_ = closed.tableRowLeftEdge_;
    whichCellBorder_ = closed.whichCellBorder_;
    borderWidth_ = closed.borderWidth_;
    borderColor_ = closed.borderColor_;
    borders_ = closed.borders_;
}

void TQRTFIBuilderState::clearTable() {
    // The side, width and colour of a border being defined, the table's direction and its left
    // edge keep their values.
    setTableState(0);
    tableRows_ = nullptr;
    tableRowCells_ = nullptr;
    tableRowCellAttributes_ = nullptr;
    tableCell_ = nullptr;
    borders_ = nullptr;
}

void TQRTFIBuilderState::setTableCell(Ref<TQRTFTextOutput> cell) {
    tableCell_ = std::move(cell);
    attributesChangedFlag_ = true;
}

void TQRTFIBuilderState::resolveCurrentBorder() {
    if (whichCellBorder_ != 0) {
        if (!borders_) borders_ = Dictionary::make();
        // The side number in decimal is the key, so side 3 is stored under "3" and a second
        // definition of it replaces the first. A border without a colour is black.
        borders_->setObjectForKey(TQCellBorder::cellBorderWithBorderTypeWidthColor(
                                      1, borderWidth_, borderColor_ ? borderColor_ : TQColorValue::blackColor()),
                                  QString::number(whichCellBorder_));
    }
    // Reset even when no side was chosen, so a width or colour given without one does not leak
    // into the next border.
    whichCellBorder_ = 0;
    borderColor_ = nullptr;
    borderWidth_ = 1.0;
}

void TQRTFIBuilderState::setUnresolvedFont(Ref<const TQCharacterFont> font, std::int32_t encoding) {
    // Fonts of other character sets may map to one font: the encoding is the one named last.
    currEncoding_ = encoding;
    // Keeping the held object for an equal font leaves the resolved font valid and its cache key
    // unchanged. A null font is not asked for equality.
    if (font.get() == unresolvedFont_.get() || (font && font->isEqualToCharacterFont(unresolvedFont_.get()))) return;
    // A null font that replaces a held one makes hasFont false, and the next resolution falls back
    // to the default font.
    unresolvedFont_ = std::move(font);
    fontResolved_ = false;
}

void TQRTFIBuilderState::setBold(bool bold) {
    // Repeating the current value leaves the flag alone, which avoids a needless edit, and perhaps
    // a copy, of the attributes.
    if (bold == bold_) return;
    bold_ = bold;
    fontResolved_ = false;
}

void TQRTFIBuilderState::setItalic(bool italic) {
    if (italic == italic_) return;
    italic_ = italic;
    fontResolved_ = false;
}

void TQRTFIBuilderState::setTracking(std::int64_t twips) {
    if (twips == tracking_) return;
    tracking_ = twips;
    trackingResolved_ = false;
}

void TQRTFIBuilderState::setAttributes(const Dictionary& attributes) {
    // Passing the state's own dictionary changes nothing, the flags included.
    if (&attributes == attributes_.get()) return;
    attributes_ = makeRef<Dictionary>(attributes);
    sharedAttributes_ = nullptr;
    paragraphTabsHeld_ = nullptr;
    // The new set need not hold this state's font, so it is written again at the next resolution.
    fontResolved_ = false;
    attributesChangedFlag_ = true;
}

void TQRTFIBuilderState::setAttributeForKey(ObjectRef value, const QString& key) {
    editedAttributes().setObjectForKey(std::move(value), key);
    attributesChangedFlag_ = true;
}

void TQRTFIBuilderState::setAttributeForKeyIfNotSetOrEqualTo(ObjectRef value, const QString& key, const Object& other) {
    const Object* held = attributes_->rawObjectForKey(key);
    // An explicit choice survives: if other is a default value, a held value that differs from it
    // is kept.
    if (!held || held == &other || held->isEqual(other)) setAttributeForKey(std::move(value), key);
}

void TQRTFIBuilderState::removeAllAttributesWithKeys(const std::vector<QString>& keys) {
    editedAttributes().removeObjectsForKeys(keys);
    attributesChangedFlag_ = true;
}

void TQRTFIBuilderState::addAttributesFromDictionary(const Dictionary& attributes) {
    editedAttributes().addEntriesFromDictionary(attributes);
    attributesChangedFlag_ = true;
}

void TQRTFIBuilderState::setDirection(std::int32_t direction) {
    unresolvedParDirection_ = direction;
    // Direction and alignment share one flag because the mapping needs both: switching to
    // right-to-left alone turns a stored RTF alignment 0 from model 0 into 2.
    alignmentResolved_ = false;
}

void TQRTFIBuilderState::setAlignment(std::int32_t alignment) {
    unresolvedParAlignment_ = alignment;
    alignmentResolved_ = false;
}

void TQRTFIBuilderState::limitStartIndent(double& start, double& indent) {
    // Both values move by the same amount, so the distance between them is kept: start 10 and
    // indent -15 become 25 and 0.
    const double smaller = std::min(start, indent);
    if (smaller < 0) {
        start -= smaller;
        indent -= smaller;
    }
}

void TQRTFIBuilderState::storeMargins(double start, double end, double indent) {
    setAttributeForKey(TQParagraphMargins::marginsWithStartEndIndent(start, end, indent), xml_margins);
}

void TQRTFIBuilderState::setStartMargin(double start) {
    const auto* margins = attributes_->valueForKey<TQParagraphMargins>(xml_margins);
    if (!margins) return;
    // The indent is an absolute position, so it moves with the start: start 20 and indent 10
    // become 50 and 40 when the start is set to 50.
    double indent = margins->indent() - margins->start() + start;
    limitStartIndent(start, indent);
    storeMargins(start, margins->end(), indent);
}

void TQRTFIBuilderState::setIndent(double firstLineOffset) {
    const auto* margins = attributes_->valueForKey<TQParagraphMargins>(xml_margins);
    if (!margins) return;
    double start = margins->start();
    // With start 36 an offset of -18 gives indent 18. With start 10 it gives -8, and the limit
    // then raises the pair to start 18 and indent 0.
    double indent = firstLineOffset + start;
    limitStartIndent(start, indent);
    storeMargins(start, margins->end(), indent);
}

void TQRTFIBuilderState::setEndMargin(double end) {
    const auto* margins = attributes_->valueForKey<TQParagraphMargins>(xml_margins);
    if (!margins) return;
    storeMargins(margins->start(), end, margins->indent());
}

void TQRTFIBuilderState::resetTabs() {
    // Drops this state's reference only; states that share the list keep their tabs.
    addedTabs_.reset();
    tabIdentificationSeed_ = 0;
    tabsResolved_ = false;
}

void TQRTFIBuilderState::sortAddedTabs(AddedTabs& tabs) {
    if (tabs.pending.empty()) return;
    // A new group is made and the old one is left unaltered, so attributes that already hold it
    // keep their tab stops.
    tabs.sorted = makeRef<TQTabGroup>(TQMutableTabGroup::sortedAfterAdding(
        tabs.sorted ? tabs.sorted->array() : TQTabGroup::Tabs{}, std::move(tabs.pending)));
    tabs.pending.clear();
    caches_->tabsInGroupsMade += tabs.sorted->count();
}

void TQRTFIBuilderState::addTab(std::int32_t type, std::int32_t leaderType, double position) {
    if (!addedTabs_) {
        addedTabs_ = std::make_shared<AddedTabs>();
    } else if (addedTabs_.use_count() > 1) {
        // Sorted before the copy, for the states still sharing the list and for this one.
        sortAddedTabs(*addedTabs_);
        // The copy shares the sorted group and has an empty pending list, so the tab added below
        // stays unknown to the states that shared the old list.
        addedTabs_ = std::make_shared<AddedTabs>(*addedTabs_);
    }
    const char16_t alignment = type == 6 ? TQTab::defaultAlignmentCharacter() : u'.';
    // Raised before use, so the first tab after a reset is number 1.
    ++tabIdentificationSeed_;
    addedTabs_->pending.push_back(makeRef<TQTab>(TQTabType::tabTypeWithValue(type), position, alignment,
                                                 TQTabLeaderType::tabLeaderTypeWithValue(leaderType),
                                                 tabIdentificationSeed_));
    tabsResolved_ = false;
}

const Ref<const TQTabGroup>& TQRTFIBuilderState::ownTabGroup() {
    TabGroupInputs& inputs = tabGroupInputs_;
    // Kept until resolvedAttributes replaces the inputs after a change of tabs.
    if (inputs.group) return inputs.group;
    Ref<const TQTabGroup> sorted;
    if (addedTabs_) {
        sortAddedTabs(*addedTabs_);
        sorted = addedTabs_->sorted;
    }
    // The group is sorted by position, so its last tab is the furthest one.
    double last = sorted && sorted->count() > 0 ? sorted->array().back()->position() : 0.0;
    double end = 0;
    if (inputs.hasMargins) {
        last = std::max(last, inputs.marginStart);
        end = inputs.marginEnd;
    }
    // The spacing is positive (setDefaultTabSpacing); the frame and a budget bound the count.
    const double spacing = defaultTabSpacing_;
    const double limit = inputs.frameWidth - end;
    // The group is tested first because an unused slot has none. Two null sorted lists match,
    // which lets paragraphs with default tabs alone share a group. The seed takes part because the
    // default tabs are numbered from it.
    for (const ResolvedTabs& entry : caches_->resolvedTabs)
        if (entry.group && entry.sorted == sorted && entry.spacing == spacing && entry.limit == limit &&
            entry.last == last && entry.identificationSeed == tabIdentificationSeed_)
            return inputs.group = entry.group;
    // Each default tab lies after every added one; they go on numbering from the state's seed.
    TQTabGroup::Tabs defaults;
    int budget = kTQRTFMaximumDefaultTabs;
    std::uint64_t identification = tabIdentificationSeed_;
    // With spacing 36, limit 150, last 50 and seed 2, position 36 is passed over and 72, 108 and
    // 144 become tabs 3, 4 and 5. The budget counts steps, including those passed over, so the
    // loop ends even with a tiny spacing.
    for (double p = spacing; p < limit && budget > 0; p += spacing, --budget)
        if (p > last)
            defaults.push_back(makeRef<TQTab>(TQTabType::regularTab(), p, u'.',
                                              TQTabLeaderType::tabLeaderTypeWithValue(0), ++identification));
    Ref<const TQTabGroup> group = sorted;
    // Without default tabs the sorted group itself is used; without any tabs an empty group is
    // made, so the result is not null.
    if (!group || !defaults.empty()) {
        TQTabGroup::Tabs tabs;
        if (sorted) {
            tabs.reserve(sorted->count() + defaults.size());
            tabs = sorted->array();
        }
        // Appending keeps the order, since the default tabs ascend and lie beyond the last added
        // one.
        tabs.insert(tabs.end(), std::make_move_iterator(defaults.begin()), std::make_move_iterator(defaults.end()));
        group = makeRef<TQTabGroup>(std::move(tabs));
        caches_->tabsInGroupsMade += group->count();
    }
    caches_->resolvedTabs[caches_->nextResolvedTabs] = {sorted, spacing, limit, last, tabIdentificationSeed_, group};
    // The slots are used in a ring, so a ninth group overwrites the oldest.
    caches_->nextResolvedTabs = (caches_->nextResolvedTabs + 1) % ParseCaches::kResolvedTabsCount;
    return inputs.group = std::move(group);
}

void TQRTFIBuilderState::setLineSpacingNumber(std::int32_t twips) {
    lineSpacingNumber_ = twips == 1 ? 0 : twips;
    // Setting the number clears the multiple, so the multiple takes effect only when it is set
    // after the number.
    lineSpacingMult_ = 0;
    lineSpacingResolved_ = false;
}

void TQRTFIBuilderState::setLineSpacingMult(std::int32_t mult) {
    lineSpacingMult_ = mult;
    lineSpacingResolved_ = false;
}

void TQRTFIBuilderState::setDefaultTabSpacing(double points) {
    // Zero or negative spacing would make the default tab loop endless.
    defaultTabSpacing_ = points > 0 ? points : 36.0;
    tabsResolved_ = false;
}

void TQRTFIBuilderState::setRevision(const QString& key, std::int32_t type, const Ref<const TQChangeAuthor>* author,
                                     const double* timeStamp, const Ref<const TQChangeAuthor>& defaultAuthor) {
    // Author and time arrive in separate calls, in either order, and a null argument means "keep
    // what is held". If the author comes first, the record starts with the current time, and the
    // later time stamp replaces that while the author stays.
    const auto* held = attributes_->valueForKey<TQCharacterInsertionDeletion>(key);
    Ref<const TQCharacterInsertionDeletion> record;
    if (held)
        record =
            makeRef<TQCharacterInsertionDeletion>(held->type(), held->isReplace(), author ? *author : held->author(),
                                                  timeStamp ? *timeStamp : held->timeStamp());
    else
        record = makeRef<TQCharacterInsertionDeletion>(static_cast<TQCharacterInsertionDeletionType>(type), false,
                                                       author ? *author : defaultAuthor,
                                                       timeStamp ? *timeStamp : currentTimeStamp());
    setAttributeForKey(record, key);
}

void TQRTFIBuilderState::setInsertionAuthor(const Ref<const TQChangeAuthor>& author) {
    // The null default author is never read, because an author is given.
    setRevision(kCharacterInsertionKey, TQCharacterInsertion, &author, nullptr, nullptr);
}

void TQRTFIBuilderState::setInsertionTimeStamp(double timeStamp, const Ref<const TQChangeAuthor>& defaultAuthor) {
    setRevision(kCharacterInsertionKey, TQCharacterInsertion, nullptr, &timeStamp, defaultAuthor);
}

void TQRTFIBuilderState::setDeletionAuthor(const Ref<const TQChangeAuthor>& author) {
    setRevision(kCharacterDeletionKey, TQCharacterDeletion, &author, nullptr, nullptr);
}

void TQRTFIBuilderState::setDeletionTimeStamp(double timeStamp, const Ref<const TQChangeAuthor>& defaultAuthor) {
    setRevision(kCharacterDeletionKey, TQCharacterDeletion, nullptr, &timeStamp, defaultAuthor);
}

const Ref<Dictionary>& TQRTFIBuilderState::resolvedAttributes(const Ref<const TQCharacterFont>& defaultFont,
                                                              std::int32_t defaultEncoding, double frameWidth,
                                                              const TQTabGroup* paragraphTabs) {
    // The default becomes the state's own font, so hasFont is true from here on and groups copied
    // later inherit it together with the default encoding.
    if (!unresolvedFont_) {
        if (defaultFont) {
            unresolvedFont_ = defaultFont;
        } else {
            TQLog_imp(1, QStringLiteral("TQRTFIBuilderState:resolvedAttributes: defualt font is nil"));
            if (!caches_->fallbackFont)
                caches_->fallbackFont = TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("Helvetica Neue"),
                                                                                     QStringLiteral("Regular"));
            unresolvedFont_ = caches_->fallbackFont;
        }
        currEncoding_ = defaultEncoding;
        fontResolved_ = false;
        attributesChangedFlag_ = true;
    }
    if (!fontResolved_) {
        editedAttributes().setObjectForKey(fontWithTraits(), kCharacterMainFontKey);
        fontResolved_ = true;
        attributesChangedFlag_ = true;
    }
    if (!trackingResolved_) {
        if (tracking_ == 0) {
            // The test avoids copying a shared dictionary merely to remove a key that it does not
            // hold.
            if (attributes_->containsKey(kCharacterTrackingKey))
                editedAttributes().removeObjectForKey(kCharacterTrackingKey);
        } else {
            // Without a size in the group chain, the default character style's 12 points.
            double size = attributes_->doubleForKey(kCharacterMainSizeKey, 12.0);
            // Written as a negation so that a size that is not a number is replaced as well.
            if (!(size > 0)) size = 12.0;
            // The integer division counts whole points: 45 twips are 2 points, which at size 12
            // gives 167 thousandths of the size.
            const double points = static_cast<double>(tracking_ / 20);
            editedAttributes().setObjectForKey(Number::withInt(std::llround(points / size * 1000.0)),
                                               kCharacterTrackingKey);
        }
        trackingResolved_ = true;
        attributesChangedFlag_ = true;
    }
    if (!alignmentResolved_) {
        const bool rtl = unresolvedParDirection_ == 1;
        editedAttributes().setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithValue(rtl ? 1 : 0)),
                                           xml_direction);
        const int alignment = modelAlignment(unresolvedParAlignment_, rtl);
        if (alignment >= 0)
            editedAttributes().setObjectForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(alignment)),
                                               xml_alignment);
        alignmentResolved_ = true;
        attributesChangedFlag_ = true;
    }
    if (!tabsResolved_) {
        // Fresh inputs also drop the group made from the old ones. No group is built here, since
        // text inside a paragraph already begun may never need it.
        tabGroupInputs_ = {.frameWidth = frameWidth};
        if (const auto* margins = attributes_->valueForKey<TQParagraphMargins>(xml_margins)) {
            tabGroupInputs_.hasMargins = true;
            tabGroupInputs_.marginStart = std::max(margins->start(), margins->indent());
            tabGroupInputs_.marginEnd = margins->end();
        }
        tabsResolved_ = true;
        ownTabsHeld_ = false;
        attributesChangedFlag_ = true;
    }
    if (paragraphTabs) {
        // Asked for every character of a paragraph: the attributes are looked at again only after a change.
        if (paragraphTabs != paragraphTabsHeld_) {
            if (attributes_->rawObjectForKey(xml_tab_stops) != paragraphTabs) {
                editedAttributes().setObjectForKey(Ref<const TQTabGroup>(paragraphTabs), xml_tab_stops);
                attributesChangedFlag_ = true;
            }
            paragraphTabsHeld_ = paragraphTabs;
        }
        // When the paragraph uses another group, this is false, and the first text outside the
        // paragraph puts the state's own tabs back.
        ownTabsHeld_ = paragraphTabs == tabGroupInputs_.group.get();
    } else if (!ownTabsHeld_) {
        editedAttributes().setObjectForKey(ownTabGroup(), xml_tab_stops);
        ownTabsHeld_ = true;
        attributesChangedFlag_ = true;
    }
    if (!lineSpacingResolved_) {
        Ref<const TQLineSpacing> spacing;
        // Without a multiple, 240 twips become 12.0 points and 0 becomes the factor 1.0. With one,
        // the number is in 240ths of a line: 360 gives 1.5, and anything below 120 is raised to
        // 0.5.
        if (lineSpacingMult_ == 0)
            spacing = lineSpacingNumber_ != 0 ? makeRef<TQLineSpacing>(1, lineSpacingNumber_ / 20.0)
                                              : makeRef<TQLineSpacing>(0, 1.0);
        else
            spacing = makeRef<TQLineSpacing>(0, std::max(0.5, lineSpacingNumber_ / 240.0));
        editedAttributes().setObjectForKey(spacing, xml_line_spacing);
        lineSpacingResolved_ = true;
        attributesChangedFlag_ = true;
    }
    return attributes_;
}

const AttributedString::Attributes&
TQRTFIBuilderState::sharedResolvedAttributes(const Ref<const TQCharacterFont>& defaultFont,
                                             std::int32_t defaultEncoding, double frameWidth, AttributesSharing& pool,
                                             const TQTabGroup* paragraphTabs) {
    resolvedAttributes(defaultFont, defaultEncoding, frameWidth, paragraphTabs);
    // The pool may keep attributes_ itself: the next edit then works on a copy.
    if (!sharedAttributes_) sharedAttributes_ = pool.share(Ref<const Dictionary>(attributes_));
    return sharedAttributes_;
}

void TQRTFIBuilderState::terminateCurrentOutputAsAttributedString(const Ref<const TQCharacterFont>& defaultFont,
                                                                  std::int32_t defaultEncoding, double frameWidth,
                                                                  bool removeTerminatingParagraphBreak) {
    auto* output = objectCast<TQRTFTextOutput>(output_.get());
    // Other kinds of output, such as plain text, are left as they are.
    if (!output) return;
    AttributedString& text = output->text();
    const QString eot(QChar(char16_t{3}));
    // An empty text has no run to take attributes from, so the end character brings the resolved
    // ones.
    if (text.length() == 0) {
        text.appendAttributedString(
            AttributedString(eot, resolvedAttributes(defaultFont, defaultEncoding, frameWidth)));
    } else if (removeTerminatingParagraphBreak && text.string().back() == QChar(u'\r')) {
        // The break is overwritten, so the length stays the same; in the branch below the text
        // grows by one character.
        text.replaceCharactersInRangeWithString(Range{text.length() - 1, 1}, eot);
    } else {
        text.replaceCharactersInRangeWithString(Range{text.length(), 0}, eot);
    }
}

// ---- The date-time word

double TQRTFDateFromDateTime(std::uint32_t dateTime) {
    // Minute, hour, day, month and year are unpacked from the low bits upwards: low bits of 926
    // give minute 30 (926 & 63) and hour 14 (926 >> 6). The weekday in the top three bits is not
    // read, as mktime works it out from the date.
    std::tm parts{};
    parts.tm_min = static_cast<int>(dateTime & 0x3F);
    parts.tm_hour = static_cast<int>((dateTime >> 6) & 0x1F);
    parts.tm_mday = static_cast<int>((dateTime >> 11) & 0x1F);
    parts.tm_mon = static_cast<int>((dateTime >> 16) & 0xF) - 1;
    parts.tm_year = static_cast<int>((dateTime >> 20) & 0x1FF);
    // Lets mktime decide whether daylight saving time applies.
    parts.tm_isdst = -1;
    // A month or day of 0 is normalised by the calendar (day 0 is the last of the month before).
    const std::time_t t = std::mktime(&parts);
    return static_cast<double>(t) - kReferenceDateUnixSeconds;
}

std::uint32_t TQRTFDateTimeFromDate(double timeStamp) {
    // The word holds the local minutes of the years 1900 to 2411; a time outside is the nearest it holds.
    std::tm first{};
    // Day 1 has to be set, because day 0 would mean the last day of the month before; the zeros
    // left elsewhere stand for January 1900 at midnight.
    first.tm_mday = 1;
    first.tm_isdst = -1;
    std::tm last{};
    // 511 is the largest year that nine bits hold.
    last.tm_year = 511;
    last.tm_mon = 11;
    last.tm_mday = 31;
    last.tm_hour = 23;
    last.tm_min = 59;
    last.tm_isdst = -1;
    const auto earliest = static_cast<double>(std::mktime(&first));
    const auto latest = static_cast<double>(std::mktime(&last));
    // Rounding down also holds for times before 1970, where a cast would round towards zero. A
    // time that is not a number would pass through the clamp and has no defined integer value, so
    // it becomes 0.
    const double seconds = std::isnan(timeStamp) ? 0.0 : std::floor(timeStamp + kReferenceDateUnixSeconds);
    // Clamped before the cast, since converting a double outside the range of time_t is undefined;
    // infinities end at the nearest limit.
    const auto t = static_cast<std::time_t>(std::clamp(seconds, earliest, latest));
    std::tm parts{};
    localtime_r(&t, &parts);
    // Seconds are dropped, and tm_mon counts from 0, hence the added 1. The fields are unsigned
    // before they are shifted, so the weekday can reach bit 31.
    return (static_cast<std::uint32_t>(parts.tm_min) & 0x3F) | (static_cast<std::uint32_t>(parts.tm_hour) & 0x1F) << 6 |
           (static_cast<std::uint32_t>(parts.tm_mday) & 0x1F) << 11 |
           (static_cast<std::uint32_t>(parts.tm_mon + 1) & 0xF) << 16 |
           (static_cast<std::uint32_t>(parts.tm_year) % 512) << 20 |
           (static_cast<std::uint32_t>(parts.tm_wday) & 0x7) << 29;
}

}  // namespace kavrit

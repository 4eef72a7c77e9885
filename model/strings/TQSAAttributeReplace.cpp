/*
 * Walks an attributed string and the texts nested in it, either gathering the attribute
 * combinations in use as replace items or writing the replacements found for them into the string.
 * Both directions recurse through a lambda called inner, which handles a nested text without
 * progress reports and without its floating text boxes, so those two belong to the outermost text.
 * Replacing looks items up by the same extraction functions that collecting used, so the two sides
 * must stay in step. Replacing edits attributes while the walk goes on, and therefore relies on
 * character offsets staying as they are. ReplaceCall carries the settings that all levels of one
 * replacement share.
 */
#include "model/strings/TQSAAttributeReplace.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQOverrideCleanup.h"
#include "model/strings/TQSADeepAttributeApplication.h"
#include "model/strings/TQSATrackChanges.h"
#include "model/strings/TQSegmentNavigation.h"
#include "model/strings/TQStringBoundaries.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <algorithm>
#include <functional>

namespace kavrit {

namespace {

// Reports a phase, with an update every kTQProgressRunInterval steps.
class Phase {
public:
    // The constructor announces the phase and the destructor ends it, so it is also closed when
    // the walk leaves early. A null notifier makes the object silent, which the recursive calls
    // for nested texts use.
    Phase(TQOperationProgressNotifier* notifier, const char* name, std::uint64_t length)
        : notifier_(notifier), length_(length) {
        if (notifier_) notifier_->phaseDidStart(TQEnumLocalizedString(name));
    }
    ~Phase() {
        if (notifier_) notifier_->phaseDidFinish();
    }
    // A copy would report the end of the same phase a second time.
    Phase(const Phase&) = delete;
    Phase& operator=(const Phase&) = delete;
    void step(std::uint64_t offset) {
        if (!notifier_ || ++steps_ < kTQProgressRunInterval) return;
        steps_ = 0;
        // The offset becomes a percentage: 50 in a text of 200 gives 25. A length of zero counts
        // as done and is kept out of the division.
        notifier_->updatePhaseProgress(length_ ? 100.0 * double(offset) / double(length_) : 100.0);
    }

private:
    TQOperationProgressNotifier* notifier_;
    std::uint64_t length_;
    int steps_ = 0;
};

bool isEmpty(const Ref<const Dictionary>& d) { return !d || d->isEmpty(); }

// Each page range of the text: its range.
void forEachPageRange(const AttributedString& s, const std::function<void(Range)>& fn) {
    // An empty range at the offset is widened to the page range around it. The max moves the walk
    // on by at least one character whatever the widened range is. The function called may change
    // attributes, as replaceFloatingTextBoxes does, because the next offset comes from the range
    // found before the call.
    for (std::uint64_t offset = 0; offset < s.length();) {
        const Range pageRange = extendRangeToPageStyleRangeBounderies(s, Range{offset, 0});
        fn(pageRange);
        offset = std::max(pageRange.end(), offset + 1);
    }
}

Ref<const TQFloatingElementsContainer> floatingElementsAt(const AttributedString& s, std::uint64_t offset) {
    if (offset >= s.length()) return nullptr;
    return refCast<const TQFloatingElementsContainer>(s.attributeAtIndex(kFloatingElementsKey, offset));
}

// ---- Collecting

using Collect = std::function<void(const AttributedString&)>;

void collectFloatingTextBoxes(const AttributedString& s, const Collect& collect) {
    // The container is read at the first character of the page range and taken to stand for all of
    // it.
    forEachPageRange(s, [&](Range pageRange) {
        const auto container = floatingElementsAt(s, pageRange.location);
        if (!container) return;
        for (const Ref<const TQFloatingElement>& element : container->allTextBoxes())
            if (const auto box = refCast<const TQTextBox>(element->graphicObject()))
                if (box->text()) collect(*box->text());
    });
}

void collectItems(const AttributedString& s, TQAttributeReplaceItemArray& array, const Ref<const TQStyleSet>& styleSet,
                  TQOperationProgressNotifier* progress, bool digInFloatingTextBoxes, bool character) {
    // One walk serves both kinds: the character flag picks the phase name, the extraction, and
    // whether citations, hyperlinks, autotitles and references are entered. Items from a nested
    // text are added before the item of the run that holds it; floating text boxes come last.
    Phase phase(progress, character ? "Collecting character styles..." : "Collecting paragraph styles...", s.length());
    const Collect inner = [&](const AttributedString& text) {
        collectItems(text, array, styleSet, nullptr, false, character);
    };
    const Range whole{0, s.length()};
    for (std::uint64_t offset = 0; offset < s.length();) {
        Range run;
        const AttributedString::Attributes attributes =
            s.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, whole);
        phase.step(offset);
        const Dictionary& a = *attributes;
        std::uint64_t end = run.end();
        if (const auto* table = a.valueForKey<TQTable>(kInlineTableKey)) {
            for (const Ref<const TQTableCell>& cell : table->cells())
                if (cell && cell->contents()) inner(*cell->contents());
        } else if (const auto* note = a.valueForKey<TQNote>(kInlineNoteKey)) {
            if (note->text()) inner(*note->text());
        } else if (const auto* box = a.valueForKey<TQTextBox>(kInlineElementObjectKey)) {
            if (box->text()) inner(*box->text());
        } else if (character) {
            if (const auto* citation = a.valueForKey<TQExternalCitation>(kInlineExternalCitationKey)) {
                const Ref<const AttributedString> rendered = citation->renderedString();
                // A rendered string of a single character is not entered. replaceCharacters makes
                // the same test, so both sides cover the same strings.
                if (rendered && rendered->length() > 1) inner(*rendered);
                // Other attributes can split a citation into several runs. Going on from the end
                // of its extent enters the rendered string just once: for a run over 8 to 10 in a
                // citation over 8 to 14, end becomes 14. The three branches below do the same.
                end = std::max(end, getCitationRangeAtOffset(s, offset).end());
            } else if (const auto* hyperlink = a.valueForKey<TQHyperlink>(kHyperlinkKey)) {
                if (hyperlink->displayText() && hyperlink->displayText()->length() > 0)
                    inner(*hyperlink->displayText());
                end = std::max(end, getHyperlinkRangeAtOffset(s, offset).end());
            } else if (const auto* autotitle = a.valueForKey<TQAutotitle>(kInlineAutotitleKey)) {
                if (autotitle->attributedTitle()) inner(*autotitle->attributedTitle());
                end = std::max(end, getAutotitleRangeAtOffset(s, offset).end());
            } else if (const auto* reference = a.valueForKey<TQReference>(kInlineReferenceKey)) {
                if (reference->format())
                    for (const Ref<const AttributedString>& component : reference->format()->styledComponants())
                        if (component) inner(*component);
                end = std::max(end, getReferenceRangeAtOffset(s, offset).end());
            }
        }
        // The step is the attribute run for paragraph attributes too, so a paragraph split into
        // three runs hands in its attributes three times.
        if (character)
            array.addAttributeReplaceItem(
                makeRef<TQCharacterAttributeReplaceItem>(dictionaryByExtractingCharacterAttributes(a), styleSet));
        else
            array.addAttributeReplaceItem(
                makeRef<TQParagraphAttributeReplaceItem>(dictionaryByExtractingParagraphAttributes(a), styleSet));
        offset = std::max(end, offset + 1);
    }
    if (digInFloatingTextBoxes) collectFloatingTextBoxes(s, inner);
}

// ---- Replacing

struct ReplaceCall {
    // Items and author are references, so they must outlive the replacement. The entry points
    // build this struct as a temporary argument, which lasts until the outermost walk returns, and
    // the nested calls pass on the same one.
    const TQAttributeReplaceItemArray& items;
    bool firstPass;
    const Ref<const TQChangeAuthor>& changeAuthor;
    double timeStamp;
};

using Replace = std::function<void(AttributedString&)>;

// A replaced copy of an inline's text.
Ref<AttributedString> replacedCopy(const AttributedString& text, const Replace& replace) {
    // The edit goes into the copy, so the inline object that the text came from keeps its old
    // text.
    const auto copy = makeRef<AttributedString>(text);
    replace(*copy);
    return copy;
}

// The table part at the offset, copied over it first on the first pass; its cells replaced.
void replaceInTable(AttributedString& s, Range run, const ReplaceCall& call, const Replace& replace) {
    auto table = refCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, run.location));
    if (!table) return;
    if (call.firstPass) {
        const Ref<TQTable> copy = table->copy();
        s.addAttributeValueRange(kInlineTableKey, copy, run);
        // From here on the cells of the copy are edited. Staying with the old table would write
        // into the part that other strings may still hold, and the copy placed in the string would
        // remain unchanged.
        table = copy;
    }
    for (const Ref<const TQTableCell>& cell : table->cells())
        if (cell && cell->contents()) replace(*cell->willChangeContents());
}

void replaceInNote(AttributedString& s, Range run, const ReplaceCall& call, const Replace& replace) {
    auto note = refCast<const TQNote>(s.attributeAtIndex(kInlineNoteKey, run.location));
    if (!note || !note->text()) return;
    if (call.firstPass) {
        // The new note keeps the stream of the old one. As with tables, note must point to it
        // before the replacement below, so that the edit reaches the object the string now holds.
        const Ref<TQNote> copy = TQNote::noteWithTextStream(*note->text(), Ref<TQNoteStream>(note->stream()));
        s.addAttributeValueRange(kInlineNoteKey, copy, run);
        note = copy;
    }
    replace(*note->text());
}

void replaceInTextBox(AttributedString& s, std::uint64_t offset, const Replace& replace) {
    const auto box = refCast<const TQTextBox>(s.attributeAtIndex(kInlineElementObjectKey, offset));
    if (!box || !box->text()) return;
    // There is no first pass test here, since every pass builds a new box around a replaced text
    // and sets it on the single placeholder character.
    s.addAttributeValueRange(kInlineElementObjectKey, box->textBoxByReplacingText(*replacedCopy(*box->text(), replace)),
                             Range{offset, 1});
}

void replaceFloatingTextBoxes(AttributedString& s, const Replace& replace) {
    forEachPageRange(s, [&](Range pageRange) {
        const auto container = floatingElementsAt(s, pageRange.location);
        if (!container) return;
        bool changed = false;
        // The container is rebuilt from this list alone, so elements without text go in unchanged
        // and in their old order; one left out would vanish from the page. When no element holds a
        // text, the old container stays.
        TQFloatingElementArray mapped;
        for (const Ref<const TQFloatingElement>& element : container->allElements()) {
            const auto box = refCast<const TQTextBox>(element->graphicObject());
            if (box && box->text()) {
                mapped.push_back(element->floatingElementByReplacingGraphicObject(
                    box->textBoxByReplacingText(*replacedCopy(*box->text(), replace))));
                changed = true;
            } else {
                mapped.push_back(element);
            }
        }
        if (changed)
            s.addAttributeValueRange(kFloatingElementsKey, TQFloatingElementsContainer::withAllElements(mapped),
                                     pageRange);
    });
}

void replaceCharacters(AttributedString& s, const ReplaceCall& call, bool digInFloatingTextBoxes,
                       TQOperationProgressNotifier* progress) {
    Phase phase(progress, "Replacing character styles...", s.length());
    const Replace inner = [&](AttributedString& text) { replaceCharacters(text, call, false, nullptr); };
    for (std::uint64_t offset = 0; offset < s.length();) {
        Range run;
        // A copy, because the edits below alter the string's attributes. The inline pointers taken
        // from it stay valid while their replacements are stored, and track changes gets the
        // attributes from before the edit.
        const Dictionary attributes(
            *s.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, Range{0, s.length()}));
        phase.step(offset);
        // A null or empty result leaves the attributes of the run alone, but the texts nested in
        // it are still gone through.
        const Ref<const Dictionary> replacement =
            call.items.findReplacmentForSourceAttributes(*dictionaryByExtractingCharacterAttributes(attributes));
        if (attributes.containsKey(kInlineTableKey)) {
            replaceInTable(s, run, call, inner);
        } else if (attributes.containsKey(kInlineNoteKey)) {
            replaceInNote(s, run, call, inner);
        } else if (const auto* citation = attributes.valueForKey<TQExternalCitation>(kInlineExternalCitationKey)) {
            const Range extent = getCitationRangeAtOffset(s, offset);
            const Ref<const AttributedString> rendered = citation->renderedString();
            if (rendered && rendered->length() > 1)
                if (const auto changed = citation->citationBySettingNewRenderedString(replacedCopy(*rendered, inner)))
                    s.addAttributeValueRange(kInlineExternalCitationKey, changed, extent);
            // Widens the run to the whole citation, so that the replacement below covers it evenly
            // and the next turn starts behind it. A run over 8 to 10 in a citation over 8 to 14
            // becomes location 8, length 6. Without this, the turn at 10 would look up the already
            // replaced rendered string again, and a chain of items from A to B and B to C could
            // end in C.
            run = Range{run.location, std::max(run.end(), extent.end()) - run.location};
        } else if (const auto* hyperlink = attributes.valueForKey<TQHyperlink>(kHyperlinkKey)) {
            const Range extent = getHyperlinkRangeAtOffset(s, offset);
            if (hyperlink->displayText() && hyperlink->displayText()->length() > 0)
                s.addAttributeValueRange(
                    kHyperlinkKey,
                    hyperlink->hyperlinkBySettingDisplayText(*replacedCopy(*hyperlink->displayText(), inner)), extent);
            run = Range{run.location, std::max(run.end(), extent.end()) - run.location};
        } else if (const auto* autotitle = attributes.valueForKey<TQAutotitle>(kInlineAutotitleKey)) {
            const Range extent = getAutotitleRangeAtOffset(s, offset);
            // The old model string length is handed back, since only attributes of the title
            // change and its placeholders in the string keep their number. If no new autotitle
            // comes back, the old one stays.
            if (autotitle->attributedTitle() && autotitle->attributedTitle()->length() > 0)
                if (const auto changed = autotitle->autotitleByReplacingAttributedTitleModelStringLength(
                        replacedCopy(*autotitle->attributedTitle(), inner), autotitle->modelStringLength()))
                    s.addAttributeValueRange(kInlineAutotitleKey, changed, extent);
            run = Range{run.location, std::max(run.end(), extent.end()) - run.location};
        } else if (const auto* reference = attributes.valueForKey<TQReference>(kInlineReferenceKey)) {
            const Range extent = getReferenceRangeAtOffset(s, offset);
            if (reference->format()) {
                // Components are exchanged in a list of its own, so the format in use is not
                // touched. Null components keep their places, which keeps the order the new format
                // is built from.
                std::vector<Ref<const AttributedString>> components = reference->format()->styledComponants();
                if (!components.empty()) {
                    for (Ref<const AttributedString>& component : components)
                        if (component) component = replacedCopy(*component, inner);
                    s.addAttributeValueRange(kInlineReferenceKey,
                                             reference->referenceWithNewFormat(
                                                 reference->format()->formatWithNewStyledComponants(components)),
                                             extent);
                }
            }
            run = Range{run.location, std::max(run.end(), extent.end()) - run.location};
        } else if (attributes.valueForKey<TQTextBox>(kInlineElementObjectKey)) {
            replaceInTextBox(s, run.location, inner);
        }
        // The order matters. Track changes sees the old attributes and its result decides whether
        // the run may change at all. Overrides are removed before the replacement is added: adding
        // alone would leave old overrides that the replacement does not name, and removing
        // afterwards could take away those it brings.
        if (!isEmpty(replacement) &&
            doCharacterTrackChangesInRange(s, run, attributes, call.changeAuthor, call.timeStamp)) {
            removeCharacterOverridesInRange(s, run);
            s.addAttributesRange(*replacement, run);
        }
        offset = std::max(run.end(), offset + 1);
    }
    if (digInFloatingTextBoxes) replaceFloatingTextBoxes(s, inner);
}

Ref<const TQCharacterStyle> associatedCharacterStyleOf(const Dictionary& replacement) {
    const auto* style = replacement.valueForKey<TQParagraphStyle>(xml_paragraph_style);
    if (!style) return nullptr;
    // The property is wrapped in a TQOptional. A missing style, a missing wrapper or a wrapper
    // without a character style all give null, and the caller then applies nothing.
    const auto* optional =
        dynamic_cast<const TQOptional*>(style->attributeForKey(xml_x_associated_character_style).get());
    return optional ? refCast<const TQCharacterStyle>(optional->object()) : nullptr;
}

void replaceParagraphs(AttributedString& s, const ReplaceCall& call, bool digInFloatingTextBoxes,
                       TQOperationProgressNotifier* progress) {
    Phase phase(progress, "Replacing paragraph styles...", s.length());
    const Replace inner = [&](AttributedString& text) { replaceParagraphs(text, call, false, nullptr); };
    constexpr std::uint32_t kPlaces = TQDiggingPlaceTable | TQDiggingPlaceNote | TQDiggingPlaceGraphicObject;
    // The next table, note or graphic placeholder. It only moves forward alongside the paragraph
    // loop, so one scan serves all paragraphs.
    std::uint64_t place = searchForNextDigginingPlace(s, kPlaces, 0, false);
    for (std::uint64_t offset = 0; offset < s.length();) {
        // Keeps the paragraph at least one character long and within the text. At offset 20 in a
        // text of 30, a found end of 26 is taken as it is, 20 would become 21, and 35 would become
        // 30.
        const std::uint64_t end = std::min(s.length(), std::max(findParagraphEnd(s, offset), offset + 1));
        const Range paragraph{offset, end - offset};
        phase.step(offset);
        // The attributes at the first character speak for the whole paragraph.
        const Dictionary attributes(*s.attributesAtIndex(offset));
        const Ref<const Dictionary> replacement =
            call.items.findReplacmentForSourceAttributes(*dictionaryByExtractingParagraphAttributes(attributes));
        if (!isEmpty(replacement) &&
            doParagraphTrackChangesInRange(s, paragraph, attributes, call.changeAuthor, call.timeStamp)) {
            removeParagraphOverridesInRange(s, paragraph);
            s.addAttributesRange(*replacement, paragraph);
            // Comes after the paragraph attributes are in place. Tables are left out because the
            // paragraphs in their cells get their own lookup in the loop below.
            if (const Ref<const TQCharacterStyle> style = associatedCharacterStyleOf(*replacement))
                deepApplyCharacterStyle(s, style, paragraph, false,
                                        {.digInTables = false,
                                         .autotitleFlow = nullptr,
                                         .changeAuthor = call.changeAuthor,
                                         .timeStamp = call.timeStamp});
        }
        // Runs even when the paragraph itself was left alone, since its nested texts have
        // replacements of their own. Placeholders from the paragraph's end on wait for a later
        // turn.
        while (place != kNotFound && place < end) {
            switch (s.unitAtIndex(place)) {
            case TQTableCharacter: replaceInTable(s, Range{place, 1}, call, inner); break;
            case TQNoteCharacter: replaceInNote(s, Range{place, 1}, call, inner); break;
            case TQGraphicObjectCharacter: replaceInTextBox(s, place, inner); break;
            default: break;
            }
            // The search starts only within the text. After the last character place becomes
            // kNotFound, which ends this loop and skips it for the remaining paragraphs.
            place = place + 1 < s.length() ? searchForNextDigginingPlace(s, kPlaces, place + 1, false) : kNotFound;
        }
        offset = end;
    }
    if (digInFloatingTextBoxes) replaceFloatingTextBoxes(s, inner);
}

}  // namespace

void addCharacterAttributeItemsToArrayStyleSetProgressIndicatorDigInFloatingTextBoxes(
    const AttributedString& s, TQAttributeReplaceItemArray& array, const Ref<const TQStyleSet>& styleSet,
    TQOperationProgressNotifier* progress, bool digInFloatingTextBoxes) {
    collectItems(s, array, styleSet, progress, digInFloatingTextBoxes, true);
}

void addParagraphAttributeItemsToArrayStyleSetProgressIndicatorDigInFloatingTextBoxes(
    const AttributedString& s, TQAttributeReplaceItemArray& array, const Ref<const TQStyleSet>& styleSet,
    TQOperationProgressNotifier* progress, bool digInFloatingTextBoxes) {
    collectItems(s, array, styleSet, progress, digInFloatingTextBoxes, false);
}

// Pass firstPass as false only when the table parts and notes of the string are its own already,
// as after an earlier pass; otherwise their texts change in every string that shares them.
void replaceCharacterStylesFirstPassDigInFloatingTextBoxesProgressIndicatorChangeAuthorTimeStamp(
    AttributedString& s, const TQAttributeReplaceItemArray& items, bool firstPass, bool digInFloatingTextBoxes,
    TQOperationProgressNotifier* progress, const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    replaceCharacters(s, {items, firstPass, changeAuthor, timeStamp}, digInFloatingTextBoxes, progress);
}

void replaceParagraphStylesFirstPassDigInFloatingTextBoxesProgressIndicatorChangeAuthorTimeStamp(
    AttributedString& s, const TQAttributeReplaceItemArray& items, bool firstPass, bool digInFloatingTextBoxes,
    TQOperationProgressNotifier* progress, const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    replaceParagraphs(s, {items, firstPass, changeAuthor, timeStamp}, digInFloatingTextBoxes, progress);
}

}  // namespace kavrit

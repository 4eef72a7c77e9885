// Index records in the text: the references of a record for the index pane, the removal of
// records no document index uses, the ghost inlines of a range and the RTF note preference.

#include "controller/TQDocumentIndexRecords.h"

#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "index/TQIndexDocumentMarkMap.h"
#include "index/TQIndexGenerator.h"

#include "model/strings/TQDocumentWalk.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQTextLocationEditing.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQSoup.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/TQSpecialStrings.h"
#include "base/TQTriggersDisabled.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"

#include <QSet>

#include <algorithm>

namespace kavrit {

// Finds, pages and edits the index marks in a document's text, each of which names its record by
// key. Page lookups compare main text offsets with the model's planned pages, so their answers are
// as current as those pages. Collecting unused records gathers the keys that the indexes refer to
// and then hands the rest to the mark removal before their storage goes. Inserting an index runs
// from a map of locators to a generated string and into the main text, then maps again to see
// whether the insertion changed the locators.
TQDocumentIndexRecords::TQDocumentIndexRecords(TQKavritDocumentModel& model) : model_(model) {}

// A binary search, so the planned pages must be in ascending order of logical offset. With pages
// starting at 0, 100 and 250, offset 100 finds the page at 250 as the first one beyond it and
// steps back to index 1.
std::uint64_t TQDocumentIndexRecords::plannedPageIndexForOffset(std::uint64_t offset) const {
    // The last page whose text starts at or before the offset.
    const auto after =
        std::upper_bound(model_.plannedPages().begin(), model_.plannedPages().end(), offset,
                         [](std::uint64_t o, const Ref<TQPlannedPage>& page) { return o < page->logicalOffset(); });
    // With no pages, or an offset before the first page's start, there is nothing to step back to
    // and the result is 0. Without this test the unsigned subtraction would wrap around.
    return after == model_.plannedPages().begin() ? 0 : std::uint64_t(after - model_.plannedPages().begin()) - 1;
}

// Walks the inlines reached from the whole main text and keeps the marks whose record ID equals
// the record's key. How the page is found depends on the part that holds the mark: repeated or
// floating parts ask the mark map, while body text and notes are reduced to a main text offset for
// plannedPageIndexForOffset.
std::vector<TQIndexRecordReference>
TQDocumentIndexRecords::indexRecordReferencesForIndexRecord(const TQIndexRecord& record) const {
    std::vector<TQIndexRecordReference> references;
    const Ref<const AttributedString> mainText = model_.textWrapper().text();
    const auto whole = TQDocumentTextRange::plainRange({0, mainText->length()});
    const TQIndexDocumentMarkMap pages(mainText, model_.plannedPages());
    processInlinesInRange(mainText, *whole, [&](const TQWalkedInline& found) {
        if (found.type != TQInlineLocationType::IndexMark) return;
        const auto* mark = objectCast<const TQIndexMark>(found.object.get());
        if (!mark || mark->recordID() != record.soupKey()) return;
        TQIndexRecordReference reference;
        reference.location = found.location;
        reference.type = mark->type();
        reference.scope = mark->scope();
        reference.scopeSize = mark->scopeSize();
        const TQDocumentPart& part = *found.segment->documentPart();
        if (part.isHooterType() || part.type() == kDP_FloatingElement) {
            // A header's, footer's or floating text box's text: the page its part is shown on, as
            // the index's locators take it.
            reference.pageIndex = pages.pageIndexForLocation(*found.location).value_or(0);
        } else {
            Ref<const TQDocumentTextRange> anchor = reference.location;
            // An offset within a note's own text can't be compared with the page starts, so the
            // anchor is replaced by the note's place in the main column. The hint stored in the
            // part is tried first, and the search through the text is the fallback.
            if (part.type() == kDP_Note) {
                TQTextLocation hint = part.noteTextLocationHint();
                // Note parts made from a note alone have no hint: the note is looked up in the text.
                if (TQTextLocationNotFound(hint)) hint = findNoteTextLocationWithDocumentPart(*mainText, part);
                // With neither a hint nor a match in the text there is no page to give, so this
                // raises instead of reporting a wrong one.
                if (TQTextLocationNotFound(hint))
                    TQRaise(kInternalInconsistencyException,
                            QStringLiteral("note document part doesn't have mdl hint"));
                anchor = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(TQDocumentPart::mainColumnPart(),
                                                                                     TQTextLocationRangeMake(0, hint));
            }
            // The page search needs an offset in the main text itself. Stepping out of the inline
            // and then out of the table cell gives that, so a mark in a table is paged by where
            // the table stands in the text.
            anchor = anchor->locationBySteppingOutOfInline()->locationBySteppingOutOfTableCell();
            reference.pageIndex = plannedPageIndexForOffset(anchor->rootOffset());
        }
        // Before the first flow there are no planned pages and the index is 0, which is out of
        // range here. The reference is still returned, with an empty page number string.
        if (reference.pageIndex < model_.plannedPages().size())
            reference.pageNumberString =
                model_.plannedPages()[std::size_t(reference.pageIndex)]->pageModel()->getPageNumberString();
        references.push_back(std::move(reference));
    });
    // The sort has to be stable: marks on the same page keep the order in which the walk met them.
    std::stable_sort(references.begin(), references.end(),
                     [](const auto& a, const auto& b) { return a.pageIndex < b.pageIndex; });
    return references;
}

// Works from the references outward: used keys first, then links between records, then marks in
// the text, then the storage. Does nothing when the model has no soup or when every record is in
// use.
void TQDocumentIndexRecords::garbageCollectDocumentIndexes() {
    std::vector<QString> referred;
    for (const Ref<const TQIndex>& index : model_.textModel().documentIndexes())
        index->collectReferredRecordIDs(referred);
    const QSet<QString> used(referred.begin(), referred.end());
    const Ref<TQSoup>& soup = model_.textModel().soup();
    if (!soup) return;
    std::vector<QString> unused;
    std::vector<Ref<const TQIndexRecord>> records;
    for (const Ref<TQSoupStorageObject>& storage : soup->allStorage()) {
        if (storage->modelClass() != &TQIndexRecord::modelClass()) continue;
        // The key is taken from the storage, before the record is loaded, so an unused record
        // whose object can't be had is still deleted. The list of records holds the used ones too,
        // because they may refer to records that are about to go.
        if (!used.contains(storage->soupKey())) unused.push_back(storage->soupKey());
        if (const auto record = refCast<const TQIndexRecord>(soup->modelObjectForKey(storage->soupKey())))
            records.push_back(record);
    }
    if (unused.empty()) return;
    const QSet<QString> gone(unused.begin(), unused.end());
    // Links and marks are cleared while the records still exist. Deleting the storage first would
    // leave keys in other records and in the text that lead nowhere.
    for (const Ref<const TQIndexRecord>& record : records) record->clearNonStructureReferencesToRecordIDs(gone);
    clearIndexRecordReferencesForIndexRecordsWithIDs(gone);
    for (const QString& key : unused) soup->deleteStorageForKey(key);
}

// Searches forward one mark at a time and fetches the text again for each search, since a removal
// changes it. Every pass must either remove a mark or move past it, or the loop would not end.
void TQDocumentIndexRecords::clearIndexRecordReferencesForIndexRecordsWithIDs(const QSet<QString>& recordIDs) {
    const Ref<const AttributedString> mainText = model_.textWrapper().text();
    std::optional<TQModificationScope<TQString>> modification;
    TQTextLocationAccessCache cache = TQTextLocationAccessCacheInit();
    Ref<const TQDocumentTextRange> from = TQDocumentTextRange::zeroRange();
    while (const Ref<const TQDocumentTextRange> found =
               findNextIndexMarkStartingAt(model_.textWrapper().text(), *from)) {
        const auto* mark =
            objectCast<const TQIndexMark>(inlineAtDocumentTextRange(model_.textWrapper().text(), *found).get());
        if (!mark || !recordIDs.contains(mark->recordID())) {
            from = found->endLocation();
            continue;
        }
        // The scope on the main text is opened at the first mark to be removed and then held to
        // the end of the loop. A call that finds no such mark opens none.
        if (!modification) modification.emplace(model_.textWrapper());
        // The location found lies inside the inline. Stepping out and setting the length to 1
        // gives the single character that stands for the mark in the enclosing text, which is what
        // gets deleted.
        const Ref<const TQDocumentTextRange> at =
            found->locationBySteppingOutOfInline()->locationBySettingRangeLength(1);
        // The part's own string model, so that the removal is undone with the rest of the change.
        const TQMultipartEditor::PartTextWrapper part =
            model_.editor().textWrapperForDocumentPart(*at->documentPart(), true);
        const Ref<TQString> s =
            part.wrapper ? editableTQStringEnclosingTextLocation(*part.wrapper, at->location(), &cache) : nullptr;
        if (!s) {
            TQLog_imp(1, QStringLiteral("clearIndexRecordReferences: no text for %1"),
                      at->documentPart()->description());
            from = found->endLocation();
            continue;
        }
        {
            const TQModificationScope inner(*s);
            s->removeCharactersInRange({at->fineOffset(), 1}, TQRemovalOptions{});
        }
        // The removal went through the part's string, so the editor is told separately that the
        // element became one character shorter.
        model_.editor().elementLengthChangedAtTextLocationRangeDelta(*at, -1);
        // Resumes at the place of the removed character, not after it. With marks at offsets 5 and
        // 6, removing the first moves the second to 5, and resuming at 6 would miss it.
        from = at->locationBySettingRangeLength(0);
    }
}

std::vector<Ref<const TQDocumentTextRange>>
TQDocumentIndexRecords::ghostInlineLocationsForDocumentTextRange(const TQDocumentTextRange& range) {
    std::vector<Ref<const TQDocumentTextRange>> ghosts;
    const Ref<const AttributedString> mainText = model_.textWrapper().text();
    const bool storyPointsShown = model_.expandStoryPointsInlineForMultipartEditor(model_.editor());
    processSegmentsInRange(mainText, range, true, [&](const TQDocumentTextRange& segment) {
        const TQInlineLocationType type = segment.inlineType();
        const bool ghost =
            type == TQInlineLocationType::IndexMark || (type == TQInlineLocationType::StoryPoint && !storyPointsShown);
        // Segments without an inline object behind them are left out. A copy is stored, so the
        // result doesn't depend on the segment handed to the callback.
        if (ghost && inlineAtDocumentTextRange(mainText, segment)) ghosts.push_back(segment.copy());
    });
    return ghosts;
}

// The first stream whose position is 0 or 1 decides, and streams with other values are passed
// over: positions 2, 1, 0 give true. No container, or no deciding stream, gives false.
bool TQDocumentIndexRecords::preferFootnotesBelowTextForRTFExport() const {
    const Ref<TQNoteStreamContainer>& container = model_.textModel().noteStreamContainer();
    if (!container) return false;
    for (const Ref<TQNoteStream>& stream : container->streams()) {
        if (stream->notePosition() == 0) return false;
        if (stream->notePosition() == 1) return true;
    }
    return false;
}

// ---- Inserting an index

TQIndexLocatorsMap TQDocumentIndexRecords::indexLocatorsMap() const {
    return TQIndexDocumentMarkMap(model_.textWrapper().text(), model_.plannedPages()).buildMap();
}

Ref<AttributedString> TQDocumentIndexRecords::generateIndexString(const TQIndex& index,
                                                                  const TQIndexLocatorsMap& locators,
                                                                  const Dictionary& baseAttributes,
                                                                  bool prefixWithSectionBreak,
                                                                  bool suffixWithSectionBreak) const {
    // Null when the base attributes hold no direction, and the generator is then given the null.
    const auto* direction = objectCast<const TQParagraphDirection>(baseAttributes.rawObjectForKey(xml_direction));
    TQIndexGenerator generator(Ref<const TQIndex>(&index), locators, direction);
    const Ref<AttributedString> body = generator.generateIndex();
    auto result = makeRef<AttributedString>();
    if (prefixWithSectionBreak) {
        // The inline attributes are stripped from a copy, since the caller uses the same base
        // attributes again when the index is generated a second time.
        auto plain = makeRef<Dictionary>(baseAttributes);
        removeInlineAttributes(*plain, true);
        result->appendAttributedString(AttributedString(sectionBreakString(), Ref<const Dictionary>(plain)));
    }
    result->appendAttributedString(*body);
    // The closing break takes the attributes of the index's last character, where the opening one
    // takes the base attributes.
    if (suffixWithSectionBreak)
        result->appendAttributedString(
            AttributedString(sectionBreakString(), body->attributesAtIndex(body->length() - 1)));
    return result;
}

// Leaves the document unchanged unless the caret is an empty selection at a plain location in the
// main flow. The index is generated from the locators as they stand before it is inserted, and a
// second time only if the insertion changed them.
void TQDocumentIndexRecords::insertIndexForDocumentIndex(const TQIndex& index) {
    const Ref<const TQDocumentTextRange> current = model_.editor().currentDocumentTextRange();
    if (!current || !model_.editor().isEditingMainFlow() || current->length() != 0 ||
        !TQTextLocationIsPlainLocation(current->location()))
        return;
    TQString& main = model_.textWrapper();
    const std::uint64_t caret = current->rootOffset();
    // No opening break when the caret is at offset 0 or 1 or directly after a section break, where
    // it would only add an empty section.
    const bool prefix = caret >= 2 && !TQUDB_IsSectionBreak(main.getCharacterAtIndex(caret - 1));
    // In a text of length 10, a caret at 8 gets a closing break unless character 8 is one already,
    // and a caret at 9 or 10 gets none.
    const bool suffix = caret + 1 < main.length() && !TQUDB_IsSectionBreak(main.getCharacterAtIndex(caret));
    // A caret at the very end has no character of its own, so the last one's attributes are used.
    // They are copied before the insertion changes the text.
    const auto base = makeRef<Dictionary>(*main.attributesAtIndex(std::min<std::uint64_t>(caret, main.length() - 1)));
    const TQInsertionOptions insertion{.respectRangingAttributes = true,
                                       .virtualBreakSpec = 2,
                                       .changeAuthor = model_.trackChanges().changeAuthor(),
                                       .autotitleSetup = model_.autotitleSetup()};
    const TQIndexLocatorsMap locators = indexLocatorsMap();
    const Ref<AttributedString> text = generateIndexString(index, locators, *base, prefix, suffix);
    main.insertAttributedCharactersOffset(*text, caret, insertion);
    const TQIndexLocatorsMap after = indexLocatorsMap();
    if (after == locators) return;
    // The index moved marks to other pages: the index again with their new pages.
    const Ref<AttributedString> again = generateIndexString(index, after, *base, prefix, suffix);
    // One scope spans both steps, so removing the first index and inserting the second count as a
    // single modification.
    const TQModificationScope modification(model_.textModel());
    // Relies on the first insertion having added exactly the length of the generated text at the
    // caret. With that text gone the surroundings are as before, so the earlier choice of section
    // breaks still holds for the second one.
    main.removeCharactersInRange({caret, text->length()}, TQRemovalOptions{.isReplace = true});
    main.insertAttributedCharactersOffset(*again, caret, insertion);
}

}  // namespace kavrit

// The quick index's answers: strings matched to index records (the remembered associations first),
// records made after asking about a same-named one, marks at the selection and at every match, and
// the find that moves on from its last match.

#include "app/window/TQDocumentReviewCommands.h"
#include "base/TQTriggersDisabled.h"

#include "app/window/TQKavritDocument.h"

#include "controller/TQDocumentFind.h"
#include "controller/TQDocumentIndexRecords.h"

#include "editing/TQTextEditor.h"

#include "find/TQRegex.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/ScopeGuard.h"

#include "find/TQAttributedSearch.h"

#include <vector>

namespace kavrit {

namespace {

// The record's name without its end-of-text character.
QString recordName(const TQIndexRecord& record) {
    const Ref<const AttributedString> name = record.name();
    QString plain = name ? name->string() : QString();
    if (plain.endsWith(QChar(TQEndOfTextCharacter))) plain.chop(1);
    return plain;
}

// The first record of the document indexes, depth first, that the test accepts.
Ref<const TQIndexRecord> firstRecord(const TQKavritDocumentModel& model,
                                     const std::function<bool(const TQIndexRecord&)>& accept) {
    // Setting stop ends the walk of one index; the check of found after each walk ends the outer
    // loop. Indexes are tried in the text model's order, and null comes back when the test accepts
    // no record.
    Ref<const TQIndexRecord> found;
    for (const Ref<const TQIndex>& index : model.textModel().documentIndexes()) {
        index->walkStructureWithIndent(-1, [&](std::int64_t, const TQIndexRecordContainer& container, bool* stop) {
            const auto* record = dynamic_cast<const TQIndexRecord*>(&container);
            if (record && accept(*record)) {
                found = Ref<const TQIndexRecord>(record);
                *stop = true;
            }
        });
        if (found) break;
    }
    return found;
}

// The quick index searches the main text and the notes.
TQDocumentFind::FindRequest indexFindRequest(const TQRegex& regex, std::uint16_t options) {
    return {.regex = Ref<const TQRegex>(&regex),
            .options = options,
            .location = std::uint16_t(kTQMatchLocationMainText | kTQMatchLocationNotes)};
}

// The caret at the range's start.
Ref<const TQDocumentTextRange> startOf(const TQDocumentTextRange& range) {
    return range.locationBySettingFineRange(Range{range.fineRange().location, 0});
}

// Answers two questions at once: the result says whether the character carries a mark for this
// record, and isMark whether it carries an index mark at all, which tells the caller whether to
// keep walking.
bool isIndexMarkFor(const AttributedString& s, std::uint64_t offset, const QString& recordID, bool* isMark) {
    const auto* mark = s.attributesAtIndex(offset)->valueForKey<TQIndexMark>(kInlineIndexMarkKey);
    *isMark = mark != nullptr;
    return mark && mark->recordID() == recordID;
}

}  // namespace

// Looks through the unbroken run of index marks that touches the location's offset, first
// backwards, then forwards, and stops at the first character without a mark. With marks for
// records A and B at offsets 4 and 5 and a word at 6, asking about A at 6 checks 5 (a mark, but
// B's), then 4, and answers true. A null location, an empty ID or a missing text gives false.
bool TQDocumentReviewCommands::documentLocationIsMarkedForIndexRecordID(const TQDocumentTextRange* location,
                                                                        const QString& recordID) const {
    if (!location || recordID.isEmpty()) return false;
    const Ref<const AttributedString> s = model().documentAccessor().attributedStringAtLocation(*location);
    if (!s) return false;
    const std::uint64_t at = location->fineOffset();
    bool isMark = false;
    for (std::uint64_t offset = at; offset > 0; --offset) {
        if (isIndexMarkFor(*s, offset - 1, recordID, &isMark)) return true;
        if (!isMark) break;
    }
    // The character at the offset itself belongs to this walk; the backward one began with the
    // character before it.
    for (std::uint64_t offset = at; offset < s->length(); ++offset) {
        if (isIndexMarkFor(*s, offset, recordID, &isMark)) return true;
        if (!isMark) break;
    }
    return false;
}

void TQDocumentReviewCommands::associateStringWithIndexRecordID(const QString& string, const QString& recordID) {
    if (string.isEmpty()) return;
    // Keys are in lower case because matchingIndexRecordForString lowers its string before the
    // lookup. A later association for the same string replaces the earlier one.
    association_.insert(string.toLower(), recordID);
}

// Replaces the whole association and keeps the pairs whose record ID has a storage object in the
// soup; without a soup the result is empty. Keys go in unchanged, so they must already be in lower
// case to be found, as those from associateStringWithIndexRecordID are.
void TQDocumentReviewCommands::setStringToIndexMarkAssociation(const QHash<QString, QString>& association) {
    association_.clear();
    const Ref<TQSoup>& soup = model().textModel().soup();
    for (auto it = association.begin(); it != association.end(); ++it)
        if (soup && soup->storageObjectForKey(it.value())) association_.insert(it.key(), it.value());
}

// Entries whose value is not a string are dropped here, and setStringToIndexMarkAssociation then
// drops those whose record is gone. When the model has no saved dictionary, an empty association
// is set, which clears what was remembered.
void TQDocumentReviewCommands::takeStringToIndexMarkAssociationFromModel() {
    QHash<QString, QString> association;
    if (const auto* saved =
            objectCast<const Dictionary>(model().indexRecords().stringToIndexRecordAssociationDictionary().get()))
        for (const auto& [key, value] : *saved)
            if (const auto* id = objectCast<const String>(value.get())) association.insert(key, id->string());
    setStringToIndexMarkAssociation(association);
}

void TQDocumentReviewCommands::storeStringToIndexMarkAssociationInModel() const {
    if (association_.isEmpty()) return;
    Dictionary saved;
    for (auto it = association_.begin(); it != association_.end(); ++it)
        saved.setObjectForKey(String::with(it.value()), it.key());
    model().indexRecords().setStringToIndexRecordAssociationDictionary(&saved);
}

// A remembered association wins over a record of the same name. An ID that no longer leads to an
// index record is no failure: the search goes on by name through the indexes, ignoring case, and
// returns null if that finds nothing either.
Ref<const TQIndexRecord> TQDocumentReviewCommands::matchingIndexRecordForString(const QString& string) const {
    const QString lower = string.toLower();
    if (const auto it = association_.find(lower); it != association_.end()) {
        const Ref<TQSoup>& soup = model().textModel().soup();
        if (soup) {
            const Ref<const TQSoupModelObject> object = soup->modelObjectForKey(it.value());
            if (const auto* record = dynamic_cast<const TQIndexRecord*>(object.get()))
                return Ref<const TQIndexRecord>(record);
        }
    }
    return firstRecord(model(), [&](const TQIndexRecord& record) {
        return recordName(record).compare(string, Qt::CaseInsensitive) == 0;
    });
}

// Can return a record that already exists: if one has this name, case aside, and the user declines
// a duplicate, that record is the answer. The question shows the existing record's own spelling.
// Without a record creator the result is null, so callers must be ready for that.
Ref<const TQIndexRecord> TQDocumentReviewCommands::createNewIndexRecordWithName(const QString& name) {
    const Ref<const TQIndexRecord> existing = firstRecord(model(), [&](const TQIndexRecord& record) {
        return recordName(record).compare(name, Qt::CaseInsensitive) == 0;
    });
    if (existing && !panels_->confirmCreateDuplicateRecord(recordName(*existing), window())) return existing;
    return recordCreator_ ? recordCreator_(name) : nullptr;
}

// Builds a mark that holds just the record's soup key. Where editing is off, no editor has the
// events or no mark can go, it returns silently, while insertIndexMark beeps when it refuses.
void TQDocumentReviewCommands::insertIndexMarkForIndexRecord(const TQIndexRecord& record) {
    TQKavritDocumentModel& model = this->model();
    TQTextEditor* editor = model.editor().currentEventResponderEditor();
    if (!document_.editingEnabled() || !editor || !model.editor().canInsertIndexMark()) return;
    editor->insertIndexMarkAtSelection(
        *makeRef<TQIndexMark>(record.soupKey(), std::nullopt, nullptr, nullptr, 0, std::nullopt, std::nullopt));
}

void TQDocumentReviewCommands::jumpToIndexRecordReferenceAtLocation(const TQDocumentTextRange& location) {
    model().selectDocumentTextRange(&location, kTQScrollAlways, false);
}

// Puts the mark ahead of the selected text and selects the same text again. The mark takes one
// character: a selection at 20 of length 5 is collapsed to 20, the mark goes in there, and the
// selection returns at 21 with length 5.
void TQDocumentReviewCommands::insertIndexMark(const TQIndexMark& mark) {
    TQKavritDocumentModel& model = this->model();
    const Ref<const TQDocumentTextRange> range = model.currentDocumentTextRange();
    TQTextEditor* editor = model.editor().currentEventResponderEditor();
    // A refusal, which includes a place already marked for this record, beeps and leaves both text
    // and selection as they were.
    if (!range || !editor || documentLocationIsMarkedForIndexRecordID(range.get(), mark.recordID()) ||
        !model.editor().canInsertIndexMark())
        return panels_->beep();
    // Compared before the insertion shifts the text. If the selection was the last find, the
    // remembered location moves along with it below, so that findRegexForQuickIndex still
    // recognises it and goes on behind the match.
    const bool wasLastFind = lastIndexFindLocation_ && range->isEqualToDocumentTextRange(lastIndexFindLocation_.get());
    const Range fine = range->fineRange();
    model.selectDocumentTextRange(range->locationBySettingFineRange(Range{fine.location, 0}).get(), kTQScrollNone,
                                  false);
    if (TQTextEditor* now = model.editor().currentEventResponderEditor()) now->insertIndexMarkAtSelection(mark);
    const Ref<const TQDocumentTextRange> moved =
        range->locationBySettingFineRange(Range{fine.location + 1, fine.length});
    model.selectDocumentTextRange(moved.get(), kTQScrollWhenHidden, false);
    if (wasLastFind) lastIndexFindLocation_ = moved;
}

Ref<const TQDocumentTextRange> TQDocumentReviewCommands::findForIndex(const TQRegex& regex, std::uint16_t options,
                                                                      const TQDocumentTextRange& start) const {
    return model().find().findRegex(indexFindRequest(regex, options), start, false);
}

// Repeating a search walks through the document. While the selection is still where the last
// search left it, a found match is continued from its end, and a failed search starts again at the
// beginning, so the call after a failure wraps round. If the selection has moved or the expression
// is another, the search starts from the current selection.
bool TQDocumentReviewCommands::findRegexForQuickIndex(const TQRegex& regex, std::uint16_t options) {
    TQKavritDocumentModel& model = this->model();
    Ref<const TQDocumentTextRange> start = model.currentDocumentTextRange();
    if (!start) start = TQDocumentTextRange::zeroRange();
    if (lastIndexFindExpression_ && lastIndexFindExpression_->isEqual(regex) && lastIndexFindLocation_ &&
        start->isEqualToDocumentTextRange(lastIndexFindLocation_.get()))
        start = lastIndexFindSuccess_ ? lastIndexFindLocation_->endLocation() : TQDocumentTextRange::zeroRange();
    const Ref<const TQDocumentTextRange> match = findForIndex(regex, options, *start);
    // Holds a reference to the caller's regex beyond this call, so the next search can be compared
    // with it.
    lastIndexFindExpression_ = Ref<const TQRegex>(&regex);
    if (match) {
        lastIndexFindLocation_ = match;
        lastIndexFindSuccess_ = true;
        model.selectDocumentTextRange(match.get(), kTQScrollWhenHidden, false);
        return true;
    }
    // The failure is remembered together with the selection as it stands, since the next call
    // compares its start with this location to decide whether to wrap.
    lastIndexFindLocation_ = model.currentDocumentTextRange();
    lastIndexFindSuccess_ = false;
    panels_->beep();
    return false;
}

void TQDocumentReviewCommands::insertIndexMarkForAllOccurrences(const TQIndexMark& mark, const TQRegex& regex,
                                                                std::uint16_t options) {
    TQKavritDocumentModel& model = this->model();
    Ref<TQDocumentTextRange> lastMarked;
    {  // The text flows once, after the last mark, not after each: before the last mark is shown.
        const TQTriggersDisabled flowOnce(model);
        // The matches of the document as it is, and where their marks go: before each match not
        // marked for the record yet, up to the first match where no mark can go.
        const std::vector<Ref<const TQDocumentTextRange>> matches =
            model.find().findAllRegex(indexFindRequest(regex, options), *TQDocumentTextRange::zeroRange());
        std::vector<Ref<const TQDocumentTextRange>> places;
        std::size_t last = 0;
        for (std::size_t i = 0; i < matches.size(); ++i) {
            if (documentLocationIsMarkedForIndexRecordID(matches[i].get(), mark.recordID())) continue;
            Ref<const TQDocumentTextRange> place = startOf(*matches[i]);
            // Whether a mark can go in is asked of the current selection, so each place has to be
            // selected before it can be tested.
            model.selectDocumentTextRange(place.get(), kTQScrollNone, false);
            if (!model.editor().currentEventResponderEditor() || !model.editor().canInsertIndexMark()) break;
            places.push_back(std::move(place));
            last = i;
        }
        // Leaves the whole method, so lastMarked is set wherever the code below uses it.
        if (places.empty()) return;
        // The copies made in document order, inserted from the last place to the first, so that
        // each place still to come is where it was found.
        std::vector<Ref<const TQIndexMark>> copies;
        copies.reserve(places.size());
        for (std::size_t i = 0; i < places.size(); ++i) copies.push_back(mark.indexMarkByMakingUnique());
        for (std::size_t i = places.size(); i-- > 0;) {
            model.selectDocumentTextRange(places[i].get(), kTQScrollNone, false);
            if (TQTextEditor* editor = model.editor().currentEventResponderEditor())
                editor->insertIndexMarkAtSelection(*copies[i]);
        }
        // The last match marked, moved by its own mark and then by each mark before it.
        const Range fine = matches[last]->fineRange();
        lastMarked = matches[last]->locationBySettingFineRange(Range{fine.location + 1, fine.length})->copy();
        // The last place is left out, as the line above already counts its own mark. For matches
        // of length 4 at 10, 30 and 50, all marked, the last one starts at 51 here; the marks at
        // 30 and 10 add one each, so 53 with length 4 is selected at the end.
        for (std::size_t i = places.size() - 1; i-- > 0;)
            lastMarked->elementLengthChangedAtTextLocationRangeDelta(*places[i], 1);
    }
    model.selectDocumentTextRange(lastMarked.get(), kTQScrollWhenHidden, false);
}

}  // namespace kavrit

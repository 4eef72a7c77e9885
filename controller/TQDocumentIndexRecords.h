#pragma once
// The index records in the text of one document, a component of its document model: the marks of
// a record with their pages, the records no document index refers to collected away, marks
// removed, the ghost inlines of a range (index marks, and story points while they are not shown
// inline), the page numbers of every record's marks, an index generated and inserted at the
// caret (made again when it moved marks to other pages), and the index pane's association of
// strings with records that is saved with the document.
//
// Usage:
//   TQDocumentIndexRecords& records = model.indexRecords();
//   records.insertIndexForDocumentIndex(*index);
//
// Main thread only.

#include "index/TQIndexLocator.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Object.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class Dictionary;
class TQDocumentTextRange;
class TQIndex;
class TQIndexMarkScope;
class TQIndexMarkType;
class TQIndexRecord;
class TQKavritDocumentModel;

// One index mark of a record: where it is, what it says and the page it is on.
struct TQIndexRecordReference {
    Ref<const TQDocumentTextRange> location;
    const TQIndexMarkType* type = nullptr;
    const TQIndexMarkScope* scope = nullptr;
    std::uint64_t scopeSize = 0;
    std::uint64_t pageIndex = 0;
    QString pageNumberString;
};

class TQDocumentIndexRecords {
public:
    explicit TQDocumentIndexRecords(TQKavritDocumentModel& model);
    TQDocumentIndexRecords(const TQDocumentIndexRecords&) = delete;
    TQDocumentIndexRecords& operator=(const TQDocumentIndexRecords&) = delete;

    // The record's marks by page, ties in text order; a mark in a note counts at its note's
    // place.
    std::vector<TQIndexRecordReference> indexRecordReferencesForIndexRecord(const TQIndexRecord& record) const;
    // Deletes the records no document index refers to, with their marks.
    void garbageCollectDocumentIndexes();
    // Removes the marks of the records from every text of the document, untracked, through each
    // part's string model (its undo with it).
    void clearIndexRecordReferencesForIndexRecordsWithIDs(const QSet<QString>& recordIDs);
    // Index marks, and story points while they are not shown inline.
    std::vector<Ref<const TQDocumentTextRange>>
    ghostInlineLocationsForDocumentTextRange(const TQDocumentTextRange& range);
    // The first note stream placed at the bottom of the column (no) or below the text (yes).
    bool preferFootnotesBelowTextForRTFExport() const;
    // The page locators of every record's marks in the last flow's pages.
    TQIndexLocatorsMap indexLocatorsMap() const;
    // The index generated with the locators in the base attributes' direction, with a section
    // break before (under the base attributes less the inline ones) and after it when asked.
    Ref<AttributedString> generateIndexString(const TQIndex& index, const TQIndexLocatorsMap& locators,
                                              const Dictionary& baseAttributes, bool prefixWithSectionBreak,
                                              bool suffixWithSectionBreak) const;
    // At a caret of the main text outside tables and inlines, the index in a section of its own;
    // made again when it moved marks to other pages.
    void insertIndexForDocumentIndex(const TQIndex& index);
    // The index pane's association of strings with records (a Dictionary of Strings), saved with
    // the document; set as a copy.
    const Ref<const Object>& stringToIndexRecordAssociationDictionary() const {
        return stringToIndexRecordAssociation_;
    }
    void setStringToIndexRecordAssociationDictionary(const Dictionary* association) {
        stringToIndexRecordAssociation_ = association ? Ref<const Object>(makeRef<Dictionary>(*association)) : nullptr;
    }
    // The planned page whose text holds the main text's offset (0 before the first flow).
    std::uint64_t plannedPageIndexForOffset(std::uint64_t offset) const;

private:
    TQKavritDocumentModel& model_;
    Ref<const Object> stringToIndexRecordAssociation_;
};

}  // namespace kavrit

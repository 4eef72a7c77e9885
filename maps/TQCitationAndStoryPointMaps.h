#pragma once
// The citation map and the story point map of one flow: every citation and every story point the
// pass after layout meets, as plain records kept in document order (a record in a note stands at
// its note's place in the main text, after what the main text has there, and notes' records by
// their place in the note). The walk reports in document order, so each record lands at the end
// after one comparison. The document compares a flow's maps with the previous flow's (the live
// bibliography, story-point changes); the story tools ask which record first names a story
// character or location and which of them is earliest in story time (cached per element).
//
// Two main-text records at one location (an inconsistent walk) are logged and both kept in walk
// order; a cell notice outside a table is logged and taken. A record inside a text box stands at a
// text-box location: the box's place, the offset in the box's text inside it (a floating box's
// place is where its page range starts). A map is filled by the one thread
// that runs the pass, then read; its lookup caches are guarded, so reading threads may share it.

#include "layout/TQPostRenderingMaps.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQStoryPoint.h"

#include "model/vocabulary/TQTextLocation.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <mutex>
#include <vector>

namespace kavrit {

struct TQCitationMapRecord {
    Ref<const TQExternalCitation> citation;
    // In a note: where the note sits in the main text.
    TQTextLocation textLocation{};
    // In a note: the record's place in the note's text; all zeros outside notes.
    TQTextLocation noteTextLocation{};
    bool inNote = false;
};

struct TQStoryPointMapRecord {
    Ref<const TQStoryPoint> storyPoint;
    // The marker value of the story point's run.
    std::int32_t marker = 0;
    TQTextLocation textLocation{};
    TQTextLocation noteTextLocation{};
    bool inNote = false;
};

// Document order: -1, 0 or 1 (0 for two main-text records at one location, which is logged).
int TQCitationMapRecordsCompare(const TQCitationMapRecord& a, const TQCitationMapRecord& b);
int TQStoryPointMapRecordsCompare(const TQStoryPointMapRecord& a, const TQStoryPointMapRecord& b);

// The records and the walk's position, shared by both maps.
template <class Record>
class TQWalkRecordMap {
public:
    static constexpr std::size_t kInitialCapacity = 16;

    TQWalkRecordMap() { records_.reserve(kInitialCapacity); }

    void enterNoteAtTextLocation(TQTextLocation location) {
        inNote_ = true;
        noteTextLocation_ = location;
    }
    void exitNote() {
        inNote_ = false;
        noteTextLocation_ = TQTextLocationMakePlain(std::uint64_t(kNotFound));
    }
    void enterTableAtOffset(std::uint64_t offset) { textLocation_ = TQTextLocationMakeTableCell(offset, 0, 0); }
    void enterCellAtIndex(std::uint64_t index, const char* who);
    void exitTable() { textLocation_ = TQTextLocationMakePlain(0); }
    // The box's location at the offset in the text walked; the records inside it land at
    // text-box locations. A nested box is logged and the outer one kept.
    void enterTextBoxAtOffset(std::uint64_t offset, const char* who);
    void exitTextBox(const char* who);
    // A floating element's records stand where its page range starts, at text-box locations.
    void enterFloatingElementAtPageRangeStart(std::uint64_t pageRangeStart);
    void exitFloatingElement();

    // Files the record in document order, searching from where the last one went.
    void insertRecord(Record record);
    const std::vector<Record>& records() const { return records_; }
    std::uint64_t recordCount() const { return records_.size(); }

protected:
    // The record's locations at the offset of the text walked now.
    void place(Record& record, std::uint64_t offset) const;

    std::vector<Record> records_;
    std::uint64_t insertionLocation_ = 0;
    bool inNote_ = false;
    TQTextLocation noteTextLocation_ = TQTextLocationMakePlain(std::uint64_t(kNotFound));
    TQTextLocation textLocation_ = TQTextLocationMakePlain(0);
    std::uint64_t textBoxDepth_ = 0;
    TQTextLocation outsideTextBox_ = TQTextLocationMakePlain(0);
    bool inFloatingElement_ = false;
};

class TQCitationMap final : public Object, public TQWalkRecordMap<TQCitationMapRecord>, public TQCitationMapRecording {
public:
    void addCitation(const TQExternalCitation* citation, std::uint64_t offset) override;
    void enterNoteAtTextLocation(TQTextLocation location) override {
        TQWalkRecordMap::enterNoteAtTextLocation(location);
    }
    void exitNote() override { TQWalkRecordMap::exitNote(); }
    void enterTableAtOffset(std::uint64_t offset) override { TQWalkRecordMap::enterTableAtOffset(offset); }
    void enterCellAtIndex(std::uint64_t index) override {
        TQWalkRecordMap::enterCellAtIndex(index, "TQCitationMap - entering cell while not in table");
    }
    void exitTable() override { TQWalkRecordMap::exitTable(); }
    void enterTextBoxAtOffset(std::uint64_t offset) override {
        TQWalkRecordMap::enterTextBoxAtOffset(offset, "TQCitationMap - entering text box while in text box");
    }
    void exitTextBox() override { TQWalkRecordMap::exitTextBox("TQCitationMap - leaving text box while not in one"); }
    void enterFloatingElement(const TQDocumentPart& part) override;
    void exitFloatingElement() override { TQWalkRecordMap::exitFloatingElement(); }

    // The citations in record order.
    std::vector<Ref<const TQExternalCitation>> citations() const;
    bool hasUnverifiedCitations() const;
    // The same count, and at each index the same citation or two with equal temporary texts
    // (a missing text equals nothing). False for null.
    bool hasSameCitationsAsOtherMap(const TQCitationMap* other) const;

    QString className() const override { return QStringLiteral("TQCitationMap"); }
};

class TQStoryPointMap final : public Object,
                              public TQWalkRecordMap<TQStoryPointMapRecord>,
                              public TQStoryPointMapRecording {
public:
    enum ElementType : std::int32_t { kStoryCharacter = 0, kStoryLocation = 1 };

    void addStoryPoint(const TQStoryPoint* storyPoint, const TQMarkerType* marker, std::uint64_t offset) override;
    void enterNoteAtTextLocation(TQTextLocation location) override {
        TQWalkRecordMap::enterNoteAtTextLocation(location);
    }
    void exitNote() override { TQWalkRecordMap::exitNote(); }
    void enterTableAtOffset(std::uint64_t offset) override { TQWalkRecordMap::enterTableAtOffset(offset); }
    void enterCellAtIndex(std::uint64_t index) override {
        TQWalkRecordMap::enterCellAtIndex(index, "entering cell while not in table");
    }
    void exitTable() override { TQWalkRecordMap::exitTable(); }
    void enterTextBoxAtOffset(std::uint64_t offset) override {
        TQWalkRecordMap::enterTextBoxAtOffset(offset, "entering text box while in text box");
    }
    void exitTextBox() override { TQWalkRecordMap::exitTextBox("leaving text box while not in one"); }
    void enterFloatingElement(const TQDocumentPart& part) override;
    void exitFloatingElement() override { TQWalkRecordMap::exitFloatingElement(); }

    // The same count, and at each index equal markers and the same or equal story points. False
    // for null.
    bool hasSameStoryPointsAsMap(const TQStoryPointMap* other) const;
    // The index of the first record whose story point lists the element (a story character for
    // type 0, a location for any other), kNotFound when none.
    std::uint64_t firstStoryPointIndexForStoryPointWithElement(const QString& element, std::int32_t type) const;
    // Of those records, the one with the smallest story time (the earlier record on a tie).
    std::uint64_t earliestStoryPointIndexForStoryPointWithElement(const QString& element, std::int32_t type) const;

    QString className() const override { return QStringLiteral("TQStoryPointMap"); }

private:
    bool lists(const TQStoryPointMapRecord& record, const QString& element, std::int32_t type) const;

    mutable std::mutex cacheMutex_;
    mutable QHash<QString, std::uint64_t> firstCharacter_, firstLocation_, earliestCharacter_, earliestLocation_;
};

}  // namespace kavrit

#pragma once
// The document's commands of long documents, one group of the document's command table:
// navigation, sorting and track changes (TQDocumentNavigationCommands.cpp), the track-changes
// switch (TQDocumentTrackChangesCommands.cpp), spelling (TQDocumentSpellingCommands.cpp), markers
// and citations (TQDocumentMarkerCommands.cpp), autotitle levels, the table of contents and notes
// (TQDocumentAutotitleCommands.cpp) and the index answers of the quick index
// (TQDocumentIndexAnswers.cpp).
//
// Every command has its own enabling test (the can... members), which the menu validation calls;
// a command performed while its test fails does nothing. The dialogs go through
// TQDocumentReviewPanels so that tests answer them. Main thread only.

#include "app/services/TQCommands.h"

#include "editing/TQSorting.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Object.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace kavrit {

class TQChangeAuthor;
class TQDocumentAutotitles;
class TQDocumentMarkingsClient;
class TQDocumentAutotitlePaletteClient;
class TQDocumentReferencePaletteClient;
class TQDocumentCommands;
class TQDocumentPart;
class TQDocumentTextRange;
class TQExternalCitation;
class TQIndexMark;
class TQIndexRecord;
class TQKavritDocument;
class TQKavritDocumentModel;
class TQMarkerType;
class TQNoteStream;
class TQRegex;
class TQSpellChecker;
class TQTextEditor;

// What the spelling panel's buttons do: Find Next, Change (to the word chosen or typed) and Ignore
// (the word shown).
struct TQSpellingPanelActions {
    std::function<void()> findNext;
    std::function<void(const QString& word)> change;
    std::function<void(const QString& word)> ignore;
};

// The dialogs and signals of these commands; tests replace the whole set.
class TQDocumentReviewPanels {
public:
    virtual ~TQDocumentReviewPanels() = default;
    // The go-to-page number prompt; -1 when cancelled.
    virtual double runGotoPagePanel(double initialNumber, QWidget* window);
    // The sort dialog with the starting options; none when cancelled.
    virtual std::optional<TQSortingOptions> runSortDialog(const TQSortingOptions& options, bool forTable,
                                                          QWidget* window);
    // The exit sheet of track changes: 1000 accept all, 1001 reject all, anything else cancel.
    virtual int runTrackChangesExitSheet(QWidget* window);
    // The spelling panel shows the word (empty: none) and the checker's guesses; its buttons act
    // on the document that showed it last.
    virtual void updateSpellingPanel(const QString& word, const QStringList& guesses,
                                     const TQSpellingPanelActions& actions, QWidget* window);
    // The spell-as-you-type mode (0 off, 1 at word ends, 2 at paragraph ends) and its setting.
    virtual std::int32_t spellAsYouTypeMode();
    virtual void setSpellAsYouTypeMode(std::int32_t mode);
    // An informational alert with one OK button.
    virtual void alert(const QString& title, const QString& message, QWidget* window);
    // "Record Already Exists": true for "Create".
    virtual bool confirmCreateDuplicateRecord(const QString& existingName, QWidget* window);
    // The opening and closing delimiters of Convert Text to Citations; none when cancelled.
    virtual std::optional<std::pair<QString, QString>> runTextToCitationsDialog(QWidget* window);
    virtual void beep();
};

class TQDocumentReviewCommands final {
public:
    TQDocumentReviewCommands(TQKavritDocument& document, TQDocumentCommands& table);
    ~TQDocumentReviewCommands();
    TQDocumentReviewCommands(const TQDocumentReviewCommands&) = delete;
    TQDocumentReviewCommands& operator=(const TQDocumentReviewCommands&) = delete;

    // Null: the stand-in dialogs.
    void setPanels(std::unique_ptr<TQDocumentReviewPanels> panels);
    TQDocumentReviewPanels& panels() const { return *panels_; }

    // ---- Navigation and sorting (TQDocumentNavigationCommands.cpp)
    bool canGotoPage() const;
    void gotoPage();
    // kNotFound before the first Go to Page.
    std::uint64_t lastGoToPage() const { return lastGoToPage_; }
    // The editor that sorts the selection: null when none can.
    TQTextEditor* sortingEditor() const;
    bool canSort() const { return sortingEditor() != nullptr; }
    void sort(bool ascending);
    void advancedSort();
    bool canRepeatLastSort() const;
    void repeatLastSort();

    // ---- Track changes (TQDocumentNavigationCommands.cpp)
    bool canPauseTrackingChanges() const;
    // 1 becomes 2 and 2 becomes 1; 0 stays.
    void pauseTrackingChanges();
    bool canVisitChanges() const;
    // Selects the next (previous) revision of the author (any for null), wrapping once through the
    // main text; false, the selection left, when there is none.
    bool jumpToNextRevisionOfAuthor(const TQChangeAuthor* author, bool forward);
    // Of the model's visible change author.
    bool nextChange(bool forward);
    bool canAcceptOrRejectChange() const;
    // The revision at the start of the selection.
    void acceptOrRejectChange(bool accept);

    // ---- The track-changes switch (TQDocumentTrackChangesCommands.cpp)
    bool canSwitchTrackChanges() const;
    // On at once (showing changes); off only without tracked changes, else through the exit sheet.
    void trackChangesButton();
    void exitTrackChangesSheetEnded(int returnCode);

    // ---- Spelling (TQDocumentSpellingCommands.cpp)
    bool canCheckSpelling() const;
    void checkSpellingInSelection();
    void checkSpellingInDocument();
    // Find Next: the next misspelled word in document order over the main text and its notes.
    void checkSpelling();
    void setFoundMisspelledWord(TQTextLocationRange range, Ref<const TQDocumentPart> part);
    // Replaces the word last found when it is still selected; else beeps.
    void correctSpelling(const QString& word);
    void ignoreSpelling(const QString& word);
    // The document's checker (TQKavritDocument::spellChecker).
    TQSpellChecker& spellChecker();
    void setSpellChecker(std::unique_ptr<TQSpellChecker> checker);
    TQTextLocationRange lastMisspelledWordRange() const { return lastMisspelled_; }
    const Ref<const TQDocumentPart>& lastMisspelledWordPart() const { return lastMisspelledPart_; }
    bool lastSpellingScanFailed() const { return lastScanFailed_; }

    // ---- Markers and citations (TQDocumentMarkerCommands.cpp)
    // Selects the next run marked with the type (any marker for null), wrapping once; beeps when
    // there is none.
    void findMarkedTextOfType(const TQMarkerType* type, bool backward);
    // Selects the next citation whose temporary text holds the string, wrapping once; else beeps.
    void findNextCitation(const QString& string);
    // The individual citations of the citation map, each once, sorted; kept until refreshed.
    const QStringList& usedCitations();
    void refreshUsedCitationsList() { usedCitations_.reset(); }
    // The marker types at the selection, and the marker given to it.
    std::vector<ObjectRef> selectedMarkings() const;
    void applyMarker(const TQMarkerType* marker);
    bool canInsertCitations() const;
    // At the selection, with the prefix before it and the suffix after it; nothing without a
    // citation (the citation panel is the bibliography's).
    void insertExternalCitation(const TQExternalCitation* citation, bool allowMergeWithGroup, const QString& prefix,
                                const QString& suffix);
    // The selection as plain text.
    QString getSelectionAsString() const;
    // While a bibliography scan runs (nested begin and end pairs); the conversions wait and
    // unscanDocument beeps meanwhile.
    void startBlockForBibliographyScan() { ++scanBlockNesting_; }
    void stopBlockingForBibliographyScan() { scanBlockNesting_ = std::max<std::int64_t>(0, scanBlockNesting_ - 1); }
    bool bibliographyScanBlocks() const { return scanBlockNesting_ > 0; }
    // Removes the live bibliography's section (the end-of-text character kept) as one step of
    // undo and clears the bibliography format name.
    void unscanDocument();
    // The text between the delimiters the dialog gives made citations, in the text, its notes and
    // its table cells, as one step of undo; beeps while a scan runs or when nothing was converted.
    void convertTextToCitations();

    // ---- Autotitle levels, the table of contents and notes (TQDocumentAutotitleCommands.cpp)
    // Types: 1 increase, 2 decrease, 3 plain paragraph, 4 toggle, 5 a given level, 6 an indent
    // level.
    void applyAutotitleLevelManipulation(std::int32_t type, std::int32_t level = -1);
    // Bit 0: the paragraph at the selection is right to left; bit 1: the selection lies in that
    // paragraph and it is a continuation paragraph; bit 2: it overrides the continuation indent or
    // margin too.
    std::uint32_t autoindentStatus() const;
    // The continuation indent and margin the paragraph at the selection overrides become its
    // flow's in the setup, and the paragraph loses its overrides; overrides equal to the flow's
    // change nothing.
    void applyContinuationOverridesOnSetup();
    // The paragraph at the selection loses its continuation indent and margin.
    void removeContinuationOverrides();
    bool canInsertTOC() const;
    // A note can go at the selection, or the selection is inside a note.
    bool canInsertNotes() const;
    // A new note of the stream at the selection; in a note, the note moves to the stream; else a
    // beep.
    void insertNoteForStream(const Ref<TQNoteStream>& stream);
    // The note streams sheet over the window (TQDocumentNoteStreams.cpp): its session applied in
    // one step on OK, after asking where the notes of deleted streams go; nothing on Cancel.
    void editNoteStreams();
    void insertTOC();
    // The insert-autotitle menu's client and the setup sheet (TQDocumentAutotitleCommands.h).
    TQDocumentAutotitles& autotitles() const { return *autotitles_; }
    // The markings palette's client (TQDocumentMarkingsClient.h), made on first use.
    TQDocumentMarkingsClient& markingsClient();
    // The autotitle and cross-reference palettes' clients (TQDocumentPaletteClients.h), made on
    // first use.
    TQDocumentAutotitlePaletteClient& autotitlePaletteClient();
    TQDocumentReferencePaletteClient& referencePaletteClient();

    // ---- The quick index (TQDocumentIndexAnswers.cpp)
    // The index pane's new record of a name; unbound, none is made.
    using RecordCreator = std::function<Ref<const TQIndexRecord>(const QString& name)>;
    void setRecordCreator(RecordCreator creator) { recordCreator_ = std::move(creator); }
    // Whether an index mark of the record sits in the run of adjacent marks touching the place.
    bool documentLocationIsMarkedForIndexRecordID(const TQDocumentTextRange* location, const QString& recordID) const;
    void associateStringWithIndexRecordID(const QString& string, const QString& recordID);
    // Keeps the entries whose record still exists.
    void setStringToIndexMarkAssociation(const QHash<QString, QString>& association);
    const QHash<QString, QString>& stringToIndexMarkAssociation() const { return association_; }
    // The associations saved with the document: taken from the model when the commands are made and
    // when it loads, handed back before it is archived when there are any.
    void takeStringToIndexMarkAssociationFromModel();
    void storeStringToIndexMarkAssociationInModel() const;
    Ref<const TQIndexRecord> matchingIndexRecordForString(const QString& string) const;
    // The last quick-index find: where it ended and whether it matched.
    const Ref<const TQDocumentTextRange>& lastIndexFindLocation() const { return lastIndexFindLocation_; }
    bool lastIndexFindSuccess() const { return lastIndexFindSuccess_; }
    // Asks first when a record of the name exists; "Don't Create" answers that one.
    Ref<const TQIndexRecord> createNewIndexRecordWithName(const QString& name);
    // The index pane's: a regular word mark of the record at the selection, while editing is
    // enabled and a mark may go there.
    void insertIndexMarkForIndexRecord(const TQIndexRecord& record);
    // A mark of the record's references selected, centred.
    void jumpToIndexRecordReferenceAtLocation(const TQDocumentTextRange& location);
    // At the selection, unless the place is marked for the record already (a beep).
    void insertIndexMark(const TQIndexMark& mark);
    // Selects the next match of the main text and notes; a repeated failing find starts at the top.
    bool findRegexForQuickIndex(const TQRegex& regex, std::uint16_t options);
    // Every match not yet marked for the mark's record.
    void insertIndexMarkForAllOccurrences(const TQIndexMark& mark, const TQRegex& regex, std::uint16_t options);

private:
    void registerNavigationCommands();
    void registerTrackChangesCommands();
    void registerSpellingCommands();
    void registerAutotitleCommands();
    void registerBibliographyCommands();
    void registerMarkerCommands();
    TQSpellingPanelActions spellingPanelActions();
    // The command, performed only while its test holds.
    void add(TQCommandId command, std::function<void()> perform, std::function<bool()> test,
             std::function<TQCommandValidation()> look = {});
    TQKavritDocumentModel& model() const;
    bool hasCurrentEditor() const;
    QWidget* window() const;
    void rememberFailedScan(bool failed, TQTextLocationRange selection, Ref<const TQDocumentPart> part);
    Ref<const TQDocumentTextRange> findForIndex(const TQRegex& regex, std::uint16_t options,
                                                const TQDocumentTextRange& start) const;

    TQKavritDocument& document_;
    std::unique_ptr<TQDocumentReviewPanels> panels_;
    std::uint64_t lastGoToPage_;

    TQTextLocationRange lastMisspelled_;
    Ref<const TQDocumentPart> lastMisspelledPart_;
    bool lastScanFailed_ = false;
    TQTextLocationRange lastFailedSelection_;
    Ref<const TQDocumentPart> lastFailedPart_;

    std::optional<QStringList> usedCitations_;
    std::int64_t scanBlockNesting_ = 0;

    RecordCreator recordCreator_;
    QHash<QString, QString> association_;
    Ref<const TQRegex> lastIndexFindExpression_;
    Ref<const TQDocumentTextRange> lastIndexFindLocation_;
    bool lastIndexFindSuccess_ = false;
    // The table the commands are in; its sender is the menu item's.
    TQDocumentCommands& table_;
    std::unique_ptr<TQDocumentAutotitles> autotitles_;
    std::unique_ptr<TQDocumentMarkingsClient> markingsClient_;
    std::unique_ptr<TQDocumentAutotitlePaletteClient> autotitlePaletteClient_;
    std::unique_ptr<TQDocumentReferencePaletteClient> referencePaletteClient_;
    // What the spelling panel's buttons hold: expires with the commands.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace kavrit

#pragma once
// Track changes of one document, a component of its document model: the mode (off, on, paused)
// and the display mode, both undoable, the display rewriting the text with undo when what it
// hides changes; leaving track changes by accepting or rejecting every revision; the change
// authors (the current one made on first need from the owner's default name and colour, a colour
// no author has); the revision marks and annotation locations the annotations pane shows,
// accepts and rejects. It is the multipart editor's track-changes information.
//
// Usage:
//   TQDocumentTrackChanges& tracking = model.trackChanges();
//   tracking.setTrackChangesMode(1);
//   tracking.acceptAnnotationLocation(location);
//
// Main thread only.

#include "editing/TQTextEditorOwner.h"

#include "model/strings/TQTrackChangesLocations.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQAuthorColor;
class TQKavritDocumentModel;

class TQDocumentTrackChanges final : public TQTrackChangesInfoProvider {
public:
    explicit TQDocumentTrackChanges(TQKavritDocumentModel& model);
    ~TQDocumentTrackChanges() override;
    TQDocumentTrackChanges(const TQDocumentTrackChanges&) = delete;
    TQDocumentTrackChanges& operator=(const TQDocumentTrackChanges&) = delete;

    // 0 off, 1 on (edits carry the current author), 2 paused. Undoable; an equal mode does nothing.
    std::int32_t trackChangesMode() const { return trackChangesMode_; }
    void setTrackChangesMode(std::int32_t mode);
    // Null after track changes were left.
    const TQTrackChangesDisplayMode* displayMode() const { return trackChangesDisplayMode_; }
    // Rewrites the text with undo when what the mode hides changes; the same mode only refreshes.
    void setTrackChangesDisplayMode(const TQTrackChangesDisplayMode* mode);
    // Before an edit: while tracking with insertions hidden the display switches to show changes
    // and the answer is false.
    bool ensureCorrectTrackChangesMode();
    // Every revision accepted (or rejected), then tracking off and no display mode.
    void exitTrackChangesByAcceptingOrRejectingAllRevisions(bool accept);
    bool containsTrackedChanges() const;
    const std::vector<Ref<const TQChangeAuthor>>& changeAuthors() const { return changeAuthors_; }
    // The author of the owner's default name, added on first need with a colour no author has.
    Ref<const TQChangeAuthor> currentChangeAuthor() const;
    Ref<const TQChangeAuthor> changeAuthorForID(std::uint64_t authorID) const;
    // With resolve the current author is made first.
    const std::vector<Ref<const TQChangeAuthor>>& changeAuthorsList(bool resolve) const;
    // Null: every author shows its markup, else only that one.
    void setMarkupVisibleForAuthor(const TQChangeAuthor* author);
    void makeAllChangeAuthorsVisible();
    // The only author whose markup shows; null for none or several.
    Ref<const TQChangeAuthor> visibleChangeAuthor() const;
    bool changeAuthorColorIsUsed(const TQAuthorColor* color) const;
    // The owner's default author name or colour changed: the current author takes them.
    void adjustToNewAuthorNameOrColorDefault();
    // Comments carry the author in every mode.
    Ref<const TQChangeAuthor> annotationsAuthor() const override { return currentChangeAuthor(); }
    // The authors while changes are tracked or paused, else empty.
    std::vector<Ref<const TQChangeAuthor>> trackChangesAuthorTable() const override;
    // The author's colour while the display shows markup (changes, final with markup) and the
    // author's markup is visible; else black and false. color may be null.
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) const override;
    // While tracking, the author of the owner's default name, added on first need.
    Ref<const TQChangeAuthor> changeAuthor() const override;
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override { return trackChangesDisplayMode_; }
    // Plain locations only (else NSInternalInconsistencyException); empty for a floating element.
    TQRevisionMarkRangeArray revisionMarksRangesForDocumentTextRange(const TQDocumentTextRange& range);
    // Plain locations and text boxes of floating elements; empty for a header or footer the page
    // does not show.
    TQAnnotationLocationArray collectAnnotationLocationsForDocumentTextRange(const TQDocumentTextRange& range);
    void acceptAnnotationLocation(const TQAnnotationLocation& location);
    void rejectAnnotationLocation(const TQAnnotationLocation& location);
    // The selection moved out of tracked insertions (or deletions) it is in.
    void ensureSelectionForTrackChangesOperation(bool exitInsertions);
    // The selection moved out of a range about to go: out of a note or a header whose anchor it
    // holds, or to its start.
    void ensureSelectionForRemovalOfRange(const TQDocumentTextRange& range);
    // Accepts or rejects the revision at a plain location.
    void decideRevision(const TQAnnotationLocation& location, bool accept);
    bool fakeUserOn() const { return fakeUserOn_; }
    void setFakeUserOn(bool on) { fakeUserOn_ = on; }
    // A loaded document's mode, authors and display mode (null: changes shown); the current
    // author is found again on first need. Nothing to undo.
    void takeLoadedState(std::int32_t mode, std::vector<Ref<const TQChangeAuthor>> authors,
                         const TQTrackChangesDisplayMode* displayMode);

private:
    // Undoable, reporting the change.
    void setTrackChangesDisplayModeField(const TQTrackChangesDisplayMode* mode);

    TQKavritDocumentModel& model_;
    std::int32_t trackChangesMode_ = 0;
    mutable std::vector<Ref<const TQChangeAuthor>> changeAuthors_;
    mutable Ref<const TQChangeAuthor> currentChangeAuthor_;
    const TQTrackChangesDisplayMode* trackChangesDisplayMode_ = nullptr;
    bool fakeUserOn_ = false;
};

}  // namespace kavrit

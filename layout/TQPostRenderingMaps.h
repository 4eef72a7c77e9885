#pragma once
// What the pass after layout reports to the document maps, which sit above layout and implement
// these interfaces: where each cross-reference target, reference, bookmark and autotitle landed
// (the cross-reference map), each citation (the citation map) and each story point (the story
// point map). Offsets are in the text of the part being walked. Each glyph run's glypher reports
// what it holds itself (TQGlypher::reportToPostRenderingMaps).
//
// The walk of a note frame (the note layout's) tells the maps which note it walks: setCurrentNote
// with the note before the note's lines and with null after them (the cross-reference map), and
// enterNoteAtTextLocation with where the note sits in the main text, then exitNote (the citation
// and story point maps); offsets in between are offsets in the note's text.
//
// The text of a text box (laid out by its rendering, inline or in a table cell or note) is walked
// between enterTextBoxAtOffset, with the offset of the box's character in the text walked before,
// and exitTextBox; offsets in between are offsets in the box's text. A location cannot name a box
// inside a box: a nested notice is counted and the outer box kept. A floating text box is walked
// between enterFloatingElement, with the element's part (its page range start), and
// exitFloatingElement, its text between text box notices at offset 0. TQTextBoxPassScope sends
// the notices to every map.
//
// A map is filled by the one thread that runs the pass. The placement record a rendering keeps
// (TQXRefKimboaSlot) is guarded: drawing on other threads may read it while the pass sets it.

#include "layout/TQNoteState.h"

#include "model/strings/TQXRefMap.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <mutex>

namespace kavrit {

class TQAutotitleStrikeContainer;
class TQDocumentPart;
class TQExternalCitation;
class TQGlypher;
class TQMarkerType;
class TQNote;
class TQReferenceRendering;
class TQStoryPoint;

// Where a rendering last landed, as the cross-reference map last told it.
class TQXRefKimboaSlot {
public:
    TQXRefKimboaSlot() = default;
    explicit TQXRefKimboaSlot(Ref<const TQXRefKimboaInfo> info) : info_(std::move(info)) {}
    TQXRefKimboaSlot(const TQXRefKimboaSlot&) = delete;
    TQXRefKimboaSlot& operator=(const TQXRefKimboaSlot&) = delete;

    Ref<const TQXRefKimboaInfo> get() const {
        std::lock_guard lock(mutex_);
        return info_;
    }
    // Keeps the held record and answers false when the new one shows the same (text locations
    // ignored); otherwise holds the new one and answers true. A held null equals nothing.
    bool set(Ref<const TQXRefKimboaInfo> info) const {
        std::lock_guard lock(mutex_);
        if (info_ && info_->isEqualToKimboaInfo(info.get(), false)) return false;
        info_ = std::move(info);
        return true;
    }

private:
    mutable std::mutex mutex_;
    mutable Ref<const TQXRefKimboaInfo> info_;
};

// The cross-reference item types of targets.
enum TQXRefItemType : std::int32_t {
    kTQXRefItemReference = 1,
    kTQXRefItemVirtualTarget = 2,
    kTQXRefItemBookmark = 3,
    kTQXRefItemAutotitle = 4,
    kTQXRefItemInlineImage = 5,
    kTQXRefItemWrappableInlineImage = 6,
    kTQXRefItemFloatingElement = 7,
};

// Adopted by renderings that are cross-reference targets; a glypher that adopts it reports itself
// (kambeaInline or its own kind's report) from reportToPostRenderingMaps. The placement record is
// set by the pass after layout through a const rendering (renderings are shared and const; the
// record is state beside their value).
class TQXRefTargetRendering {
public:
    virtual ~TQXRefTargetRendering() = default;
    virtual std::int32_t xRefItemType() const = 0;
    virtual QString xRefTargetID() const = 0;
    Ref<const TQXRefKimboaInfo> kimboaInfo() const { return kimboaInfo_.get(); }
    // False when the record shows what the held one shows (TQXRefKimboaSlot::set).
    bool setKimboaInfo(Ref<const TQXRefKimboaInfo> info) const { return kimboaInfo_.set(std::move(info)); }
    // The title of an image target; null for the others.
    virtual QString imageTitle() const { return {}; }

private:
    TQXRefKimboaSlot kimboaInfo_;
};

// The note a note frame walks, as its layout last numbered and placed it.
struct TQXRefCurrentNote {
    Ref<const TQNote> note;
    // The note's symbol without its format (the number as text).
    QString noteSymbol;
    TQNoteSpec noteSpec;
    // Where the note's reference sits in the main text.
    TQTextLocation noteTextLocation = TQTextLocationMakePlain(0);
};

class TQXRefKimboaRecording {
public:
    virtual ~TQXRefKimboaRecording() = default;
    // The note whose text is walked next; null: the main text again. The base ignores it.
    virtual void setCurrentNote(const TQXRefCurrentNote*) {}
    virtual void kambeaReferenceRendering(const TQReferenceRendering& reference, std::uint64_t offset) = 0;
    virtual void kambeaBookmark(const TQGlypher& bookmark, std::uint64_t offset) = 0;
    virtual void kambeaAutotitle(const TQAutotitleStrikeContainer& autotitle, std::uint64_t offset) = 0;
    virtual void kambeaInline(const TQXRefTargetRendering& target, std::uint64_t offset) = 0;
    // A wrappable inline image placed beside the lines, at its anchor's offset.
    virtual void kambeaWrappableInline(const TQXRefTargetRendering& target, std::uint64_t offset) = 0;
    // Around the cells of a table band: what is reported between enterCellAtIndex and the next
    // notice counts in that cell of the band at the offset. The base ignores them.
    virtual void enterTableAtOffset(std::uint64_t) {}
    virtual void enterCellAtIndex(std::uint64_t) {}
    virtual void exitTable() {}
    // Around the text of a text box, and around a floating element's; the base ignores them.
    virtual void enterTextBoxAtOffset(std::uint64_t) {}
    virtual void exitTextBox() {}
    virtual void enterFloatingElement(const TQDocumentPart&) {}
    virtual void exitFloatingElement() {}
};

class TQCitationMapRecording {
public:
    virtual ~TQCitationMapRecording() = default;
    // The note whose text is walked next, by where it sits in the main text; exitNote: the main
    // text again. The base ignores them.
    virtual void enterNoteAtTextLocation(TQTextLocation) {}
    virtual void exitNote() {}
    virtual void addCitation(const TQExternalCitation* citation, std::uint64_t offset) = 0;
    // Around the cells of a table band: what is reported between enterCellAtIndex and the next
    // notice counts in that cell of the band at the offset. The base ignores them.
    virtual void enterTableAtOffset(std::uint64_t) {}
    virtual void enterCellAtIndex(std::uint64_t) {}
    virtual void exitTable() {}
    // Around the text of a text box, and around a floating element's; the base ignores them.
    virtual void enterTextBoxAtOffset(std::uint64_t) {}
    virtual void exitTextBox() {}
    virtual void enterFloatingElement(const TQDocumentPart&) {}
    virtual void exitFloatingElement() {}
};

class TQStoryPointMapRecording {
public:
    virtual ~TQStoryPointMapRecording() = default;
    // The note whose text is walked next, by where it sits in the main text; exitNote: the main
    // text again. The base ignores them.
    virtual void enterNoteAtTextLocation(TQTextLocation) {}
    virtual void exitNote() {}
    virtual void addStoryPoint(const TQStoryPoint* storyPoint, const TQMarkerType* marker, std::uint64_t offset) = 0;
    // Around the cells of a table band: what is reported between enterCellAtIndex and the next
    // notice counts in that cell of the band at the offset. The base ignores them.
    virtual void enterTableAtOffset(std::uint64_t) {}
    virtual void enterCellAtIndex(std::uint64_t) {}
    virtual void exitTable() {}
    // Around the text of a text box, and around a floating element's; the base ignores them.
    virtual void enterTextBoxAtOffset(std::uint64_t) {}
    virtual void exitTextBox() {}
    virtual void enterFloatingElement(const TQDocumentPart&) {}
    virtual void exitFloatingElement() {}
};

// Sends enterTextBoxAtOffset (or enterFloatingElement) to every map given (any may be null) and
// exitTextBox (exitFloatingElement) when it ends.
class TQTextBoxPassScope {
public:
    TQTextBoxPassScope(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                       TQStoryPointMapRecording* storyPointMap, std::uint64_t offset)
        : xrefMap_(xrefMap), citationMap_(citationMap), storyPointMap_(storyPointMap) {
        if (xrefMap_) xrefMap_->enterTextBoxAtOffset(offset);
        if (citationMap_) citationMap_->enterTextBoxAtOffset(offset);
        if (storyPointMap_) storyPointMap_->enterTextBoxAtOffset(offset);
    }
    TQTextBoxPassScope(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                       TQStoryPointMapRecording* storyPointMap, const TQDocumentPart& floatingElement)
        : xrefMap_(xrefMap), citationMap_(citationMap), storyPointMap_(storyPointMap), floating_(true) {
        if (xrefMap_) xrefMap_->enterFloatingElement(floatingElement);
        if (citationMap_) citationMap_->enterFloatingElement(floatingElement);
        if (storyPointMap_) storyPointMap_->enterFloatingElement(floatingElement);
    }
    ~TQTextBoxPassScope() {
        if (xrefMap_) floating_ ? xrefMap_->exitFloatingElement() : xrefMap_->exitTextBox();
        if (citationMap_) floating_ ? citationMap_->exitFloatingElement() : citationMap_->exitTextBox();
        if (storyPointMap_) floating_ ? storyPointMap_->exitFloatingElement() : storyPointMap_->exitTextBox();
    }
    TQTextBoxPassScope(const TQTextBoxPassScope&) = delete;
    TQTextBoxPassScope& operator=(const TQTextBoxPassScope&) = delete;

private:
    TQXRefKimboaRecording* xrefMap_;
    TQCitationMapRecording* citationMap_;
    TQStoryPointMapRecording* storyPointMap_;
    bool floating_ = false;
};

}  // namespace kavrit

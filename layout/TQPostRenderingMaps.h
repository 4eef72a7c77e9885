#pragma once
// What the pass after layout reports to the document maps, which sit above layout and implement
// these interfaces: where each cross-reference target, reference, bookmark and autotitle landed
// (the cross-reference map), each citation (the citation map) and each story point (the story
// point map). Offsets are in the text of the part being walked. The glypher kinds the pass tells
// apart are the inline renderings' interfaces below.
//
// A map is filled by the one thread that runs the pass.

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAutotitleStrikeContainer;
class TQExternalCitation;
class TQGlypher;
class TQMarkerType;
class TQNote;
class TQReferenceRendering;
class TQStoryPoint;

// Adopted by renderings that are cross-reference targets.
class TQXRefTargetRendering {
public:
    virtual ~TQXRefTargetRendering() = default;
    virtual QString xRefTargetID() const = 0;
};

// Adopted by bookmark renderings (the render tree's).
class TQBookmarkGlyphing {
public:
    virtual ~TQBookmarkGlyphing() = default;
};

class TQXRefKimboaRecording {
public:
    virtual ~TQXRefKimboaRecording() = default;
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
    // What is reported until the next call belongs to the note's text (null: the part's text again).
    virtual void setCurrentNote(const TQNote*) {}
};

class TQCitationMapRecording {
public:
    virtual ~TQCitationMapRecording() = default;
    virtual void addCitation(const TQExternalCitation* citation, std::uint64_t offset) = 0;
    // Around the cells of a table band: what is reported between enterCellAtIndex and the next
    // notice counts in that cell of the band at the offset. The base ignores them.
    virtual void enterTableAtOffset(std::uint64_t) {}
    virtual void enterCellAtIndex(std::uint64_t) {}
    virtual void exitTable() {}
    // What is reported until exitNote belongs to the text of the note referenced at the location.
    virtual void enterNoteAtTextLocation(TQTextLocation) {}
    virtual void exitNote() {}
};

class TQStoryPointMapRecording {
public:
    virtual ~TQStoryPointMapRecording() = default;
    virtual void addStoryPoint(const TQStoryPoint* storyPoint, const TQMarkerType* marker, std::uint64_t offset) = 0;
    // Around the cells of a table band: what is reported between enterCellAtIndex and the next
    // notice counts in that cell of the band at the offset. The base ignores them.
    virtual void enterTableAtOffset(std::uint64_t) {}
    virtual void enterCellAtIndex(std::uint64_t) {}
    virtual void exitTable() {}
    // What is reported until exitNote belongs to the text of the note referenced at the location.
    virtual void enterNoteAtTextLocation(TQTextLocation) {}
    virtual void exitNote() {}
};

}  // namespace kavrit

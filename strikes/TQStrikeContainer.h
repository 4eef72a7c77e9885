#pragma once
// What views and editors ask of laid-out text they reach (TQStrikeContainer): transforms between
// the text's coordinates and views, caret points and selection rectangles, hit tests and lookups
// of strikes and lines by offset, drawing and repaint. Strike boxes adopt it, and so do the
// renderings that lay out text of their own (autotitles, citations, hyperlinks, text boxes,
// annotation bubbles). Offsets are those of the container's own text; points are in its
// coordinates (origin at its lower-left corner, y up) unless a name says otherwise.
//
// Also here: the interfaces a strike box asks of the glyphers and renderings it descends into
// for deep hit tests and caret points (what kind a glypher is, inline text segments, rendered
// tables), and of the wrappable inline elements it holds. Renderings of higher layers implement
// them; a glypher that implements none is plain text to the box.
//
// Containers are built, then only read, by one thread at a time (the one that draws them).

#include "strikes/TQStrike.h"

#include "model/vocabulary/TQTextLocation.h"

#include "strikes/TQTableHitTestResult.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQStrikeBox;
class TQWrappableInlineElementRendering;

// An extra drawer called after a strike box drew its text (the drop-spot indicator of a view).
class TQStrikeContainerDrawingAttachment {
public:
    virtual ~TQStrikeContainerDrawingAttachment() = default;
    // The context is translated to the box origin.
    virtual void drawStrikeBoxAttachment(TQGraphicsContext* context) = 0;
};

// The caret point of a location with the distances below and above it.
struct TQCaretPoint {
    Point point{};
    double descent = 0;
    double ascent = 0;
};

class TQStrikeContainer {
public:
    virtual ~TQStrikeContainer() = default;

    // Marks the area of the range for redisplay in the container's view.
    virtual void refreshRenderingOfRange(Range range) const = 0;
    // The transform from the container's coordinates to its view (written through view when given).
    virtual AffineTransform fetchTransformAndView(TQRenderingView** view) const = 0;
    virtual Point transPointFromView(Point point, const TQRenderingView* view) const = 0;
    virtual Point transPointToView(Point point, const TQRenderingView* view) const = 0;
    virtual Rect transRectFromView(const Rect& rect, const TQRenderingView* view) const = 0;
    virtual Rect transRectToView(const Rect& rect, const TQRenderingView* view) const = 0;
    // A point of the container's own coordinates, adjusted for a click.
    virtual TQCharacterEdge hitTestContainerPoint(Point point) const = 0;
    // Rectangles in the container's coordinates; an empty range gives the caret at the edge.
    virtual std::vector<Rect> getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const = 0;
    virtual Point getGlyphOriginAtOffset(std::uint64_t offset) const = 0;
    // A point of the coordinates of the container above.
    virtual TQCharacterEdge hitTestContainer(Point point, bool adjustForClick) const = 0;
    virtual TQRenderingView* getView() const = 0;
    virtual std::uint64_t pageIndex() const = 0;
    virtual std::uint64_t logicalOffset() const = 0;
    virtual std::uint64_t logicalLength() const = 0;
    virtual Range logicalRange() const = 0;
    virtual Point getOrigin() const = 0;
    virtual Size getBounds() const = 0;
    virtual const TQStrike* strikeAtOffset(std::uint64_t offset) const = 0;
    // The line holding the offset; the corrections are those to subtract from the line's offset
    // and, for the first line, its length (0 and 0 unless the text starts with extra characters).
    virtual const TQStrike* lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                               std::int64_t& lengthCorrection) const = 0;
    virtual const TQWrappableInlineElementRendering* wrappableInlineForOffset(std::uint64_t offset) const = 0;
    // rect is in the coordinates of the container above.
    virtual void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                              TQRenderingDelegate* delegate) const = 0;
    // False when the location has no caret point here; caret is written only on the way to true.
    virtual bool pointForTextLocation(TQCaretPoint* caret, TQTextLocation location) const = 0;
    // Not retained.
    virtual void setDrawingAttachment(TQStrikeContainerDrawingAttachment* attachment) = 0;
};

// ---- what a strike box asks of glyphers

// The kinds of glypher a deep hit test and a caret point tell apart. A kind is the glypher's own
// answer, not inherited by a subclass that means something else.
enum class TQRenderGlypherKind {
    other,
    renderedTable,         // answers TQRenderedTableGlypher
    textBox,               // an inline text box: a graphic object rendering answering TQStrikeContainer
    bookmark,              // a bookmark's marker
    noteSymbol,            // the symbol of a note reference
    inlineTextSegment,     // answers TQInlineTextSegment
    wrappablePlaceholder,  // the zero-width placeholder of a wrappable inline element
};

class TQRenderGlypherKindSource {
public:
    virtual ~TQRenderGlypherKindSource() = default;
    virtual TQRenderGlypherKind renderGlypherKind() const = 0;
};

// The kind of a glypher; other for null and glyphers that tell none.
TQRenderGlypherKind TQRenderGlypherKindOf(const TQGlypher* glypher);
// The glypher of a glyph-run strike; null for null and other strikes.
const TQGlypher* TQStrikeGlypher(const TQStrike* strike);

// One chunk of an inline element that shows text of its own laid out inside a line (an
// autotitle, citation, hyperlink, reference, story point or live locator): the glypher of the
// chunk's strike. Its text counts from the start of the inline's text.
class TQInlineTextSegment {
public:
    enum class Kind { autotitle, citation, hyperlink, reference, storyPoint, other };
    virtual ~TQInlineTextSegment() = default;

    virtual Kind segmentKind() const = 0;
    // Where the chunk starts in the inline's text; 0 for the first chunk.
    virtual std::uint64_t offsetInModel() const = 0;
    // The chunk's characters in the inline's text.
    virtual Range logicalRange() const = 0;
    // Autotitles: the title's range in the text; location kTQStrikeMiss for none.
    virtual Range titleRange() const { return {}; }
    // Story points: shown with their text.
    virtual bool expanded() const { return true; }
    // What chunks of one inline share (the autotitle identification, the citation, the
    // hyperlink), compared by identity; null for none.
    virtual const void* inlineIdentity() const { return nullptr; }
    // The container a hit inside the chunk reports (autotitles, citations, hyperlinks); null: the
    // strike box.
    virtual const TQStrikeContainer* segmentStrikeContainer() const { return nullptr; }
    // point is relative to the chunk's glyph rectangle.
    virtual TQCharacterEdge hitTestContainer(Point point, bool adjustForClick) const = 0;
    // A plain location in the inline's text; the point relative to the chunk's glyph rectangle.
    virtual bool pointForTextLocation(TQCaretPoint* caret, TQTextLocation location) const = 0;
};

// A table band inside a line.
class TQRenderedTableGlypher {
public:
    virtual ~TQRenderedTableGlypher() = default;
    // point relative to the band's glyph rectangle; constrain: always a cell, never an edge.
    virtual TQTableHitTestResult hitTestTable(Point point, bool constrain) const = 0;
    // The laid-out cell, a strike box in the grid's coordinates; null for none.
    virtual const TQStrikeBox* cellAtIndex(std::uint64_t cellIndex) const = 0;
    // Where the grid starts, relative to the band's glyph rectangle.
    virtual Point gridOrigin() const = 0;
    // A location in a cell's text; the point relative to the band's glyph rectangle.
    virtual bool pointForTextLocationInCell(TQCaretPoint* caret, TQTextLocation location,
                                            std::uint64_t cellIndex) const = 0;
};

// ---- wrappable inline elements

// An object the text of a strike box flows around, anchored at the offset of its placeholder
// character, drawn in its frame (box coordinates).
class TQWrappableInlineElementRendering : public Object {
public:
    virtual Rect frame() const = 0;
    virtual void setFrameOrigin(Point origin) = 0;
    virtual std::uint64_t offset() const = 0;
    // The box that holds it; not retained.
    virtual void setStrikeAndRenderingContainer(TQStrikeBox* box) = 0;
    // Its rendering when that is a text box; null for an image.
    virtual const TQStrikeContainer* textBoxRendering() const = 0;
    // rect is in box coordinates.
    virtual void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                              TQRenderingDelegate* delegate) const = 0;
    virtual void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                     TQRenderingDelegate* delegate) const = 0;
    virtual void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const = 0;
    // Of its rendering.
    virtual void clearSpellingMarksRendering() const = 0;
};

}  // namespace kavrit

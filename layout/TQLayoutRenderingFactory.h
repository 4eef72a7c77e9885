#pragma once
// The renderings layout asks of the render tree above it: the band of a table laid out for a
// frame width (the glypher of a table glyph), the rendering of a wrappable inline element placed
// beside the lines, and the rendering of a floating element on its page. The render library
// installs its factory at start-up; until then (and for every element the factory does not make)
// the base answers null: a table glyph keeps its shaped glyph, a wrappable or floating element
// lays out and wraps text but draws nothing. Factories are stateless and shared by all threads.

#include "strikes/TQStrikeContainer.h"

#include "shaping/TQGlyphArray.h"
#include "shaping/TQGlypher.h"

#include "model/strings/TQXRefMap.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hook.h"

namespace kavrit {

class TQAutotitleResolver;
class TQFloatingElement;
class TQGraphicObject;
class TQLayoutProcessOwner;
class TQNoteState;
class TQNoteStreamContainer;
class TQPageInfoProvider;
class TQTable;
class TQTextVariableProvider;
class TQXReferenceResolver;
struct TQInnerTextRequest;

// What a table band is laid out with (generateRenderingForFrameWidth:noteStatus:...).
struct TQTableRenderingRequest {
    double frameWidth = 0;
    TQNoteState* noteState = nullptr;
    const TQTextVariableProvider* variableProvider = nullptr;
    const TQNoteStreamContainer* noteStreams = nullptr;
    const TQPageInfoProvider* pageInfoProvider = nullptr;
    bool firstOfTable = false;
    bool lastOfTable = false;
    // Null unless cells resolve autotitles: each cell's are asked at their place in the cell, the
    // table standing at offset in the text holding it and the cell's index its story.
    TQAutotitleResolver* autotitleResolver = nullptr;
    std::uint64_t offset = 0;
    const TQXReferenceResolver* xrefResolver = nullptr;
    bool oldStyleLineSpacing = false;
    bool expandStoryPointsInline = false;
    const TQLayoutProcessOwner* layoutOwner = nullptr;
    // Off: the rendering made is not kept in the table's or its cells' caches, so that it goes
    // with the lines that hold it (an export that lets drawn pages go).
    bool keepRendering = true;
};

class TQLayoutRenderingFactory {
public:
    virtual ~TQLayoutRenderingFactory() = default;

    // The band's rendering: a glypher whose glyph 1 is the band (its width the band's width),
    // adopting TQTableBandGlyphing and TQRenderedTableGlypher. Null: no rendering.
    virtual Ref<const TQGlypher> makeTableRendering(const TQTable& table, const TQTableRenderingRequest& request) const;
    // A text box's or picture's rendering of frameSize (bleed removed) in a wrappable element's
    // frame, anchored at the text offset; a text box's text laid out with the request when given.
    virtual Ref<TQWrappableInlineElementRendering>
    makeWrappableInlineRendering(const TQGraphicObject& object, Size frameSize, Rect frame, std::uint64_t offset,
                                 const TQInnerTextRequest* request) const;
    // The floating element's rendering at its origin (TQFloatingElementRendering); a text box's text
    // laid out with the request when given.
    virtual ObjectRef makeFloatingElementRendering(const TQFloatingElement& element,
                                                   const TQInnerTextRequest* request) const;

    // The factory in use: the installed one, else the base. The installer keeps it alive.
    static const TQLayoutRenderingFactory& factory();
    static void install(const TQLayoutRenderingFactory* factory);
    static Hook<const TQLayoutRenderingFactory*>& factoryHook();
};

// The glyph of a table character drawn by its band's rendering: the rendering kept alive by the
// glyph array and given a run of its own, glyph 1 at the band's width.
// retain off: the caller keeps the rendering alive until the line made of the glyph holds it.
TQGlyphRecord TQTableBandGlyph(TQGlyphArray* glyphs, const TQGlyphRecord& glyph, const TQGlypher& rendering,
                               bool retain = true);

}  // namespace kavrit

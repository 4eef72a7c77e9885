#include "render/TQGraphicRenderingFactories.h"

#include "render/TQInlineImageRendering.h"
#include "render/TQTableRendering.h"
#include "render/TQTextBoxRendering.h"

#include "layout/TQSimpleGlyphers.h"

#include "shaping/TQGlyphArray.h"

#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"

namespace kavrit {

namespace {

// Names layout's own instance and not the installed factory: after bindGraphicRenderingHooks the
// installed one is TQRenderInlineGlypherFactory itself, so forwarding to that would call back here
// without end.
const TQInlineGlypherFactory& layoutFactory() { return TQLayoutInlineGlypherFactory::shared(); }

}  // namespace

// ---- the wrappable placeholder

TQWrapableInlineGraphicObjectGlypherImp::TQWrapableInlineGraphicObjectGlypherImp(
    Ref<const TQGraphicObject> graphicObject, const TQFontMetrics& metrics, Ref<const TQXRefKimboaInfo> kimboaInfo,
    const TQInnerTextRequest& request)
    : graphicObject_(std::move(graphicObject)), metrics_(metrics), kimboaInfo_(std::move(kimboaInfo)),
      providers_(request.providers) {
    // The text box rendering is made while the caller's request is at hand. For every other object
    // textBox_ stays null, which the two methods below test before using it.
    if (const auto* box = objectCast<const TQTextBox>(graphicObject_.get()))
        textBox_ = makeRef<TQTextBoxRendering>(*box, &request);
}

// The offset goes through unchanged, so the box's text is reported at the placeholder's own
// position. A wrappable picture reports nothing from here.
void TQWrapableInlineGraphicObjectGlypherImp::reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap,
                                                                        TQCitationMapRecording* citationMap,
                                                                        TQStoryPointMapRecording* storyPointMap,
                                                                        std::uint64_t offset) const {
    if (textBox_) textBox_->reportToPostRenderingMaps(xrefMap, citationMap, storyPointMap, offset);
}

// Takes the flags from the text box, so a line holding the placeholder is flagged as the box asks;
// a picture adds none.
std::uint32_t TQWrapableInlineGraphicObjectGlypherImp::ownTextLineFlags() const {
    return textBox_ ? textBox_->ownTextLineFlags() : 0;
}

// Sets the x of the first count records to zero and leaves their other fields as they were.
// Tracking is ignored, since a placeholder without an advance has nothing to space out. With a
// count of 0 no record is touched.
void TQWrapableInlineGraphicObjectGlypherImp::positionGlyphs(TQGlyphRecord* records, std::uint64_t count,
                                                             std::int64_t) const {
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = 0;
}

// The out parameter is optional; when given, it is cleared so that the caller does not read a
// stale script.
std::uint32_t TQWrapableInlineGraphicObjectGlypherImp::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return 0;
}

// ---- renderings of objects

Ref<const TQGraphicObjectRendering> TQMakeGraphicObjectRendering(const TQGraphicObject& object,
                                                                 const Ref<const TQXRefKimboaInfo>& kimboaInfo,
                                                                 const TQInnerTextRequest* request) {
    // With no size given, the picture's rendering takes the picture's own frame size.
    if (const auto* image = objectCast<const TQInlineImage>(&object))
        return makeRef<TQInlineImageRendering>(*image, kimboaInfo);
    if (const auto* textBox = objectCast<const TQTextBox>(&object))
        return makeRef<TQTextBoxRendering>(*textBox, request);
    return {};
}

// The size has to reach the constructor, because a picture chooses its decoded image there from
// the frame it will fill.
Ref<const TQGraphicObjectRendering> TQMakeGraphicObjectRendering(const TQGraphicObject& object,
                                                                 const Ref<const TQXRefKimboaInfo>& kimboaInfo,
                                                                 Size frameSize, const TQInnerTextRequest* request) {
    if (const auto* image = objectCast<const TQInlineImage>(&object))
        return makeRef<TQInlineImageRendering>(*image, kimboaInfo, frameSize);
    if (const auto* textBox = objectCast<const TQTextBox>(&object))
        return makeRef<TQTextBoxRendering>(*textBox, frameSize, request);
    return {};
}

// ---- layout's rendering factory: planned wrappable and floating elements

Ref<TQWrappableInlineElementRendering>
TQTableRenderingFactory::makeWrappableInlineRendering(const TQGraphicObject& object, Size frameSize, Rect frame,
                                                      std::uint64_t offset, const TQInnerTextRequest* request) const {
    // The null argument means that the planned element carries no landing record; the placeholder
    // keeps that record and gives it out through wrappableKimboaInfo().
    Ref<const TQGraphicObjectRendering> rendering = TQMakeGraphicObjectRendering(object, nullptr, frameSize, request);
    if (!rendering) return {};
    return makeRef<TQWrappableInlineElementRenderingImp>(std::move(rendering), frame, offset);
}

ObjectRef TQTableRenderingFactory::makeFloatingElementRendering(const TQFloatingElement& element,
                                                                const TQInnerTextRequest* request) const {
    // An element may hold no object, and the call below dereferences it, so this test must come
    // first.
    if (!element.graphicObject()) return {};
    // A floating element is made at its object's own size, unlike a planned wrappable one, so only
    // its origin is handed on with it.
    Ref<const TQGraphicObjectRendering> rendering =
        TQMakeGraphicObjectRendering(*element.graphicObject(), nullptr, request);
    if (!rendering) return {};
    return makeRef<TQFloatingElementRenderingImp>(std::move(rendering), element.identification(), element.origin());
}

// ---- glyph generation's factory

const TQRenderInlineGlypherFactory& TQRenderInlineGlypherFactory::shared() {
    // Built on the first call, with initialisation that the language makes thread-safe. Its
    // address stays the same until the program exits, which the pointer given to install() relies
    // on.
    static const TQRenderInlineGlypherFactory factory;
    return factory;
}

Ref<const TQGlypher>
TQRenderInlineGlypherFactory::makeStringGlyphGlypher(const TQEffectiveCharacterAttributes& attributes,
                                                     const QString& string, std::int32_t direction,
                                                     bool drawFrameOnScreen, bool drawFrameOnPrint) const {
    return layoutFactory().makeStringGlyphGlypher(attributes, string, direction, drawFrameOnScreen, drawFrameOnPrint);
}

Ref<const TQGlypher>
TQRenderInlineGlypherFactory::makeBookmarkRendering(const TQBookmark& bookmark, const TQFontMetrics& metrics,
                                                    const TQMarkerType* marker,
                                                    const Ref<const TQXRefKimboaInfo>& kimboaInfo) const {
    return layoutFactory().makeBookmarkRendering(bookmark, metrics, marker, kimboaInfo);
}

Ref<const TQGlypher> TQRenderInlineGlypherFactory::makeIndexMarkRendering(const TQIndexMark& indexMark,
                                                                          const TQFontMetrics& metrics) const {
    return layoutFactory().makeIndexMarkRendering(indexMark, metrics);
}

Ref<const TQGlypher> TQRenderInlineGlypherFactory::makeHiddenTextGlypher(const TQFontMetrics& metrics,
                                                                         std::uint64_t authorID) const {
    return layoutFactory().makeHiddenTextGlypher(metrics, authorID);
}

// The landing record is passed on here, in contrast to the table factory's renderings, so a
// picture in a line keeps it.
Ref<const TQGlypher>
TQRenderInlineGlypherFactory::makeInlineImageRendering(const TQInlineImage& image,
                                                       const Ref<const TQXRefKimboaInfo>& kimboaInfo) const {
    return makeRef<TQInlineImageRendering>(image, kimboaInfo);
}

// The constructor takes an optional request by pointer; on this path there is always one.
Ref<const TQGlypher> TQRenderInlineGlypherFactory::makeTextBoxRendering(const TQTextBox& textBox,
                                                                        const TQInnerTextRequest& request) const {
    return makeRef<TQTextBoxRendering>(textBox, &request);
}

// The object arrives as a plain reference, and the glypher needs a Ref to keep it beyond this
// call, so one is made from its address.
Ref<const TQGlypher> TQRenderInlineGlypherFactory::makeWrappableInlineGraphicObjectGlypher(
    const TQGraphicObject& object, const TQFontMetrics& metrics, const Ref<const TQXRefKimboaInfo>& kimboaInfo,
    const TQInnerTextRequest& request) const {
    return makeRef<TQWrapableInlineGraphicObjectGlypherImp>(Ref<const TQGraphicObject>(&object), metrics, kimboaInfo,
                                                            request);
}

// Hands over a pointer to the shared instance, not a copy, so the installed object must outlive
// all glyph generation; the static in shared() does.
void bindGraphicRenderingHooks() { TQInlineGlypherFactory::install(&TQRenderInlineGlypherFactory::shared()); }

}  // namespace kavrit

#pragma once
// Where the graphic object renderings come from. Glyph generation asks TQRenderInlineGlypherFactory
// (the one installed inline glypher factory: it makes the graphic glyphers and hands every other
// request to layout's factory): a picture in a line becomes a TQInlineImageRendering with the
// landing record of its target, a text box a TQTextBoxRendering, and an object with a wrap-around
// type the zero-width placeholder TQWrapableInlineGraphicObjectGlypherImp. Layout's rendering
// factory (TQTableRenderingFactory, TQTableRendering.h) makes the renderings of planned
// wrappable elements (the object at the planned size less its bleed, in its frame) and of
// floating elements (at their origin, pictures without a landing record).
//
// bindGraphicRenderingHooks installs the glypher factory, the only binder of it (layout's factory
// is never installed alone); bindRenderHooks calls it. Factories are stateless; glyphers are
// shared by all threads (a wrappable text box's placeholder lays the box's text out once, guarded).

#include "layout/TQWrappableInlines.h"

#include "strikes/TQGraphicElementRenderings.h"
#include "strikes/TQStrikeContainer.h"

#include "shaping/TQGlyphGenerationServices.h"
#include "shaping/TQGlypher.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQGraphicObject.h"

namespace kavrit {

// The glypher of a wrappable object's placeholder character: the metrics of the font the
// character would have had (scaled with the glyph), no advance, draws nothing. For a text box it
// reports the box's text in the pass after layout (a TQTextBoxRendering of the box laid out at
// the box's own frame size with the request, as it is made), as an inline box does, and keeps the
// request's providers for the planned element's renderings, made when a page is drawn, after the
// flow (a flow's providers live as long as the document: its cross-reference resolver is the
// owner's forwarder, TQTextFlow.h).
class TQWrapableInlineGraphicObjectGlypherImp final : public TQGlypher,
                                                      public TQWrapableInlineGraphicObjectGlypher,
                                                      public TQRenderGlypherKindSource {
public:
    TQWrapableInlineGraphicObjectGlypherImp(Ref<const TQGraphicObject> graphicObject, const TQFontMetrics& metrics,
                                            Ref<const TQXRefKimboaInfo> kimboaInfo,
                                            const TQInnerTextRequest& request = {});

    const Ref<const TQGraphicObject>& graphicObject() const { return graphicObject_; }
    const Ref<const TQXRefKimboaInfo>& kimboaInfo() const { return kimboaInfo_; }
    const TQGraphicObject* wrappableGraphicObject() const override { return graphicObject_.get(); }
    Ref<const TQXRefKimboaInfo> wrappableKimboaInfo() const override { return kimboaInfo_; }
    TQTextProviders wrappableTextProviders() const override { return providers_; }

    TQFontMetrics metrics() const override { return metrics_; }
    double getGlyphWidth(std::uint16_t) const override { return 0; }
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return true; }
    TQRenderGlypherKind renderGlypherKind() const override { return TQRenderGlypherKind::wrappablePlaceholder; }
    void reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                   TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const override;
    std::uint32_t ownTextLineFlags() const override;

    QString className() const override { return QStringLiteral("TQWrapableInlineGraphicObjectGlypher"); }

private:
    Ref<const TQGraphicObject> graphicObject_;
    TQFontMetrics metrics_;
    Ref<const TQXRefKimboaInfo> kimboaInfo_;
    TQTextProviders providers_;
    // Null unless the object is a text box.
    Ref<const TQGlypher> textBox_;
};

// The rendering of a picture or a text box (its text laid out with the request when given); null
// for any other object.
Ref<const TQGraphicObjectRendering> TQMakeGraphicObjectRendering(const TQGraphicObject& object,
                                                                 const Ref<const TQXRefKimboaInfo>& kimboaInfo,
                                                                 const TQInnerTextRequest* request = nullptr);
// The same at another frame size.
Ref<const TQGraphicObjectRendering> TQMakeGraphicObjectRendering(const TQGraphicObject& object,
                                                                 const Ref<const TQXRefKimboaInfo>& kimboaInfo,
                                                                 Size frameSize,
                                                                 const TQInnerTextRequest* request = nullptr);

class TQRenderInlineGlypherFactory final : public TQInlineGlypherFactory {
public:
    static const TQRenderInlineGlypherFactory& shared();

    // ---- handed to layout's factory
    Ref<const TQGlypher> makeStringGlyphGlypher(const TQEffectiveCharacterAttributes& attributes, const QString& string,
                                                std::int32_t direction, bool drawFrameOnScreen,
                                                bool drawFrameOnPrint) const override;
    Ref<const TQGlypher> makeBookmarkRendering(const TQBookmark& bookmark, const TQFontMetrics& metrics,
                                               const TQMarkerType* marker,
                                               const Ref<const TQXRefKimboaInfo>& kimboaInfo) const override;
    Ref<const TQGlypher> makeIndexMarkRendering(const TQIndexMark& indexMark,
                                                const TQFontMetrics& metrics) const override;
    Ref<const TQGlypher> makeHiddenTextGlypher(const TQFontMetrics& metrics, std::uint64_t authorID) const override;

    // ---- graphic objects
    Ref<const TQGlypher> makeInlineImageRendering(const TQInlineImage& image,
                                                  const Ref<const TQXRefKimboaInfo>& kimboaInfo) const override;
    Ref<const TQGlypher> makeTextBoxRendering(const TQTextBox& textBox,
                                              const TQInnerTextRequest& request) const override;
    Ref<const TQGlypher> makeWrappableInlineGraphicObjectGlypher(const TQGraphicObject& object,
                                                                 const TQFontMetrics& metrics,
                                                                 const Ref<const TQXRefKimboaInfo>& kimboaInfo,
                                                                 const TQInnerTextRequest& request) const override;
};

// Installs TQRenderInlineGlypherFactory::shared() as glyph generation's glypher factory.
void bindGraphicRenderingHooks();

}  // namespace kavrit

#pragma once
// The two containers that place a graphic object rendering somewhere else than in a line: a
// floating element on its page (origin in page content coordinates, the page its floater
// container) and a wrappable inline element in the frame of its strike box (anchored at the text
// offset of its placeholder character, the box its container). Each becomes its rendering's
// rendering container, draws it at its origin (content with render option 0x4, the delegate's
// overlays behind and over it with 0x2), adds an arrow cursor zone over its frame before the
// delegate's zones, and hands PDF set-up to the rendering with scale 1 and the translation plus
// its origin. Without a container the transform is the all-zero matrix translated by the origin
// and the page index 0; drawing needs no container.
//
// Containers are not retained; they set and clear themselves. Built, then drawn and asked by one
// thread at a time.

#include "strikes/TQFloatingElementRendering.h"
#include "strikes/TQGraphicObjectRendering.h"
#include "strikes/TQRenderOptions.h"
#include "strikes/TQStrikeContainer.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQFloatingElementRenderingImp final : public TQFloatingElementRendering, public TQRenderingContainer {
public:
    TQFloatingElementRenderingImp(Ref<const TQGraphicObjectRendering> rendering, QString identification, Point origin);
    ~TQFloatingElementRenderingImp() override;

    const Ref<const TQGraphicObjectRendering>& graphicObjectRendering() const { return rendering_; }
    const QString& identification() const override { return identification_; }
    Point origin() const { return origin_; }
    // The rendering's bounds with bleed.
    Size frameSize() const { return rendering_->boundsWithBleed(); }
    Rect frame() const override { return {origin_, frameSize()}; }
    void setFloaterContainer(TQFloatingElementRenderingContainer* container) override { container_ = container; }
    TQFloatingElementRenderingContainer* floaterContainer() const { return container_; }
    const TQStrikeContainer* textBoxRendering() const override;

    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const override;
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                             TQRenderingDelegate* delegate) const override;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const override;
    void clearSpellingMarksRendering() const override { rendering_->clearSpellingMarksRendering(); }

    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    std::uint64_t pageIndex() const override { return container_ ? container_->pageIndex() : 0; }

    QString className() const override { return QStringLiteral("TQFloatingElementRendering"); }

private:
    Ref<const TQGraphicObjectRendering> rendering_;
    QString identification_;
    Point origin_;
    TQFloatingElementRenderingContainer* container_ = nullptr;
};

class TQWrappableInlineElementRenderingImp final : public TQWrappableInlineElementRendering,
                                                   public TQRenderingContainer {
public:
    // frame in the box's coordinates, its size the planned size with bleed.
    TQWrappableInlineElementRenderingImp(Ref<const TQGraphicObjectRendering> rendering, Rect frame,
                                         std::uint64_t offset);
    ~TQWrappableInlineElementRenderingImp() override;

    const Ref<const TQGraphicObjectRendering>& graphicObjectRendering() const { return rendering_; }
    Rect frame() const override { return frame_; }
    void setFrameOrigin(Point origin) override { frame_.origin = origin; }
    std::uint64_t offset() const override { return offset_; }
    void setStrikeAndRenderingContainer(TQStrikeBox* box) override;
    TQStrikeBox* strikeContainer() const { return box_; }
    const TQStrikeContainer* textBoxRendering() const override;

    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const override;
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                             TQRenderingDelegate* delegate) const override;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const override;
    void clearSpellingMarksRendering() const override { rendering_->clearSpellingMarksRendering(); }

    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    std::uint64_t pageIndex() const override;

    QString className() const override { return QStringLiteral("TQWrappableInlineElementRendering"); }

private:
    Ref<const TQGraphicObjectRendering> rendering_;
    Rect frame_;
    std::uint64_t offset_;
    TQStrikeBox* box_ = nullptr;
};

}  // namespace kavrit

#pragma once
// What a rendered page asks of the elements floating on it (an image or a text box anchored to the
// page range, placed in page coordinates): its identification (the floating element's unique ID,
// which names its document part), its frame, its drawing and passes, and, for a text box, the
// strike container of its text. The renderings of graphic objects above layout implement it;
// the page holds them back to front and is their floater container (not retained).
//
// A rendering is built, then drawn and asked by one thread at a time.

#include "strikes/TQStrikeContainer.h"

#include <QString>

namespace kavrit {

class TQFloatingElementRenderingContainer;

class TQFloatingElementRendering : public Object {
public:
    virtual const QString& identification() const = 0;
    // In page coordinates.
    virtual Rect frame() const = 0;
    // Not retained.
    virtual void setFloaterContainer(TQFloatingElementRenderingContainer* container) = 0;
    // The text box's text when the element is a text box; null for an image.
    virtual const TQStrikeContainer* textBoxRendering() const = 0;
    // rect in page coordinates.
    virtual void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                              TQRenderingDelegate* delegate) const = 0;
    virtual void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                     TQRenderingDelegate* delegate) const = 0;
    virtual void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const = 0;
    // Of its graphic object rendering.
    virtual void clearSpellingMarksRendering() const = 0;
};

}  // namespace kavrit

#pragma once
// Two small kinds of strike box. TQHooterColumn is the header or footer frame of a rendered page:
// its text is laid out as tall as it needs (unadjustedHeight), the page then gives the box the
// height it reserves (setBoxHeight); text taller than the box is clipped to it when drawn, and the
// page shows an overflow mark from the kept height. TQViewContainedStrikeBox is a frame drawn
// directly in a view (the header and footer field, the page style picture, static rich text): no
// super container, its transform goes straight to its view (not retained; may be given later).
//
// As every strike box: built, then drawn and asked by one thread at a time.

#include "strikes/TQStrikeBox.h"

namespace kavrit {

class TQHooterColumn final : public TQStrikeBox {
public:
    TQHooterColumn(const Rect& box, Ref<TQStrike> strikes, TQWrappableInlines wrappableInlines, std::uint8_t flags)
        : TQStrikeBox(box, std::move(strikes), std::move(wrappableInlines), flags), unadjustedHeight_(box.size.height) {
    }

    double unadjustedHeight() const { return unadjustedHeight_; }
    bool isFooter() const { return isFooter_; }
    void setIsFooter(bool footer) { isFooter_ = footer; }

    // Clipped to the box while the text is taller than it.
    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const override;

    QString className() const override { return QStringLiteral("TQHooterColumn"); }

private:
    double unadjustedHeight_;
    bool isFooter_ = false;
};

class TQViewContainedStrikeBox : public TQStrikeBox {
public:
    TQViewContainedStrikeBox(const Rect& box, TQRenderingView* view, Ref<TQStrike> strikes,
                             TQWrappableInlines wrappableInlines, std::uint8_t flags)
        : TQStrikeBox(box, std::move(strikes), std::move(wrappableInlines), flags), view_(view) {}

    TQRenderingView* view() const { return view_; }
    void setView(TQRenderingView* view) { view_ = view; }

    // The translation by the box origin; the view written when asked for.
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;

    QString className() const override { return QStringLiteral("TQViewContainedStrikeBox"); }

private:
    TQRenderingView* view_;
};

}  // namespace kavrit

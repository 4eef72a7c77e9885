#pragma once
// A read-only view of model text laid out by the program's own layout engine in one frame of the
// view's width less the margins, hanging from the top and growing to the text's height (at least
// the enclosing scroll area's). The text is laid out again only when it is set. Main thread only.
#include "app/services/TQView.h"

#include "platform/foundation/AttributedString.h"
#include "strikes/TQHooterColumn.h"
#include "strikes/TQStrike.h"

namespace kavrit {

class TQStaticTextView final : public TQView, public TQRenderingView {
    Q_OBJECT
public:
    explicit TQStaticTextView(QWidget* parent = nullptr);
    ~TQStaticTextView() override;

    double horizontalMargin() const { return horizontalMargin_; }
    double verticalMargin() const { return verticalMargin_; }
    // Inside a scroll area, the size of its viewport; elsewhere nothing.
    void adjustFrame();
    void setKavritAttributedString(const Ref<const AttributedString>& text);
    const Ref<const AttributedString>& attributedString() const { return text_; }
    const Ref<TQViewContainedStrikeBox>& strikeBox() const { return strikeBox_; }
    void flowText();
    void positionStrikeBox();

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

    // ---- TQRenderingView
    Point convertPointFromView(Point point, const TQRenderingView* view) const override;
    Point convertPointToView(Point point, const TQRenderingView* view) const override;
    Rect convertRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect convertRectToView(const Rect& rect, const TQRenderingView* view) const override;
    void setNeedsDisplayInRect(const Rect& rect) override;
    void addCursorRect(const Rect&, const TQCursor&) override {}

private:
    double textHeight_ = 0;
    double horizontalMargin_ = 2;
    double verticalMargin_ = 2;
    Ref<const AttributedString> text_;
    Ref<TQViewContainedStrikeBox> strikeBox_;
};

}  // namespace kavrit

#pragma once
// The preview under a format field of the setup sheet: one format of the selected flow rendered as
// an autotitle with sample numbers (every flow at its first index; the levels above the flow's at
// their second value) and the title "<title>", laid out by the program's own single-frame engine
// at the top of the bounds less 4 points left and right and 2 top and bottom. Page numbers show
// "#", variables their default values ("<author>"). The outline preview draws plain text at 13
// points and is not dimmed when disabled; the others draw at half opacity then. y up. Main thread
// only.

#include "app/services/TQView.h"

#include "maps/TQAutotitleRenderingInfo.h"

#include "strikes/TQHooterColumn.h"

#include "model/content/TQAutotitleSetup.h"

#include "shaping/TQGlyphGenerationServices.h"

namespace kavrit {

class TQAutotitleFormatPreview final : public TQView,
                                       public TQRenderingView,
                                       public TQTextVariableProvider,
                                       public TQPageInfoProvider {
    Q_OBJECT
public:
    explicit TQAutotitleFormatPreview(QWidget* parent = nullptr);
    ~TQAutotitleFormatPreview() override;

    // Renders the format of the flow at that level and index of the setup; a null format clears the
    // preview.
    void setFormat(const TQAutotitleFormat* format, TQAutotitleFlowSpec spec, const TQAutotitleSetup* setup);
    void setIsRTL(bool rtl);
    void setIsPlainText(bool plain) { plainText_ = plain; }
    void setPreviewEnabled(bool enabled);
    bool previewEnabled() const { return enabled_; }
    // The rendered text (null when cleared) and its plain characters as shown (inline strings as
    // the text they show, without the end-of-text character).
    const Ref<AttributedString>& text() const { return text_; }
    QString shownText() const;
    // The layout's strike; null for plain text or no text.
    const Ref<TQViewContainedStrikeBox>& strikeBox() const { return strikeBox_; }
    Rect getTextBounds() const;
    std::uint64_t layoutCount() const { return layoutCount_; }

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

    // ---- TQTextVariableProvider, TQPageInfoProvider
    QDateTime creationDate() const override;
    QDateTime openingDate() const override;
    QString getVariableStringWithIndex(std::uint64_t index) const override;
    QString getPageNumberString() const override { return QStringLiteral("#"); }
    QString getTotalPageNumberString() const override { return QStringLiteral("#"); }

    // ---- TQRenderingView
    Point convertPointFromView(Point point, const TQRenderingView* view) const override;
    Point convertPointToView(Point point, const TQRenderingView* view) const override;
    Rect convertRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect convertRectToView(const Rect& rect, const TQRenderingView* view) const override;
    void setNeedsDisplayInRect(const Rect& rect) override;
    void addCursorRect(const Rect&, const TQCursor&) override {}

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutText();

    TQAutotitleNumberGrid positions_{};
    TQAutotitleNumberGrid increments_{};
    Ref<AttributedString> text_;
    Ref<TQViewContainedStrikeBox> strikeBox_;
    bool rtl_ = false;
    bool enabled_ = true;
    bool plainText_ = false;
    std::uint64_t layoutCount_ = 0;
};

}  // namespace kavrit

#pragma once
// The header or footer area of the page picture. It shows the text laid out at the picture's scale
// (page numbers as "#", document variables as their placeholders), or, while the header or footer
// is off, a 30-point prompt; the area is at most a third of the content height tall, floored. The
// edge towards the body text is a border whose drag sets the height (snapped to the text's fitting
// height within 3 view points unless Shift is held; a double click fits), moved a unit step by the
// arrow keys while selected; the close button in the corner turns it off; a click released inside
// the area runs the header and footer text dialog. Every change goes to the owner; the element
// shows what comes back through setHooterOn. Main thread only.

#include "app/pagesetup/TQHooterTextEditorDialog.h"
#include "app/pagesetup/TQPageWidgetBorder.h"
#include "app/pagesetup/TQPageWidgetColorWell.h"
#include "app/pagesetup/TQPageWidgetElement.h"

#include "shaping/TQGlyphGenerationServices.h"
#include "strikes/TQHooterColumn.h"

#include <functional>
#include <memory>

namespace kavrit {

class TQPageWidgetHooter;

// What a header or footer area sends to the picture and asks of it.
class TQPageWidgetHooterOwner {
public:
    virtual ~TQPageWidgetHooterOwner() = default;
    virtual void turnOffHooter(TQPageWidgetHooter& element) = 0;
    virtual void setHooterHeight(double height, bool autoHeight, TQPageWidgetHooter& element) = 0;
    // Turns the header or footer on as well.
    virtual void setHooterText(const Ref<const AttributedString>& text, double height, bool autoHeight,
                               TQPageWidgetHooter& element) = 0;
    virtual const TQAutotitleSetup* hooterAutotitleSetup() const = 0;
    virtual const TQStyleSet* hooterStyleSet() const = 0;
    virtual const TQStyleEnvironment* hooterStyleEnvironment() const = 0;
    virtual QString hooterStyleName() const = 0;
    virtual QString hooterPageTypeString() const = 0;
};

class TQPageWidgetHooter final : public TQPageWidgetElement,
                                 public TQMouseOverTarget,
                                 public TQTextVariableProvider,
                                 public TQPageInfoProvider,
                                 public TQHooterTextEditorDialogOwner {
public:
    TQPageWidgetHooter(bool isHeader, TQPageWidgetElementOwner& owner, TQPageWidgetHooterOwner& hooterOwner);
    ~TQPageWidgetHooter() override;

    void setPageRectInView(const Rect& pageRect, Size pageSize, bool innerSideOnLeft);
    // The margins are stored limited to the page size; the laid-out text is kept while the text and
    // the margins stay the same.
    void setHooterOn(bool on, Ref<const AttributedString> text, double height, bool autoHeight,
                     const TQPageMargins& margins);

    bool isHeader() const { return isHeader_; }
    bool hooterOn() const { return hooterOn_; }
    double hooterHeight() const { return hooterHeight_; }
    bool autoHeight() const { return autoHeight_; }
    const Ref<const AttributedString>& text() const { return text_; }
    // View points a page point, (x, y).
    Point scale() const;
    // In view coordinates.
    Rect effectiveHooterRect() const;
    // The text laid out in page coordinates, made on first use; null without text.
    TQViewContainedStrikeBox* strikeBox();
    void clearStrike() { strikeBox_ = nullptr; }
    // The laid-out text's height, whole points up; 0 without text.
    double fittingHooterHeight();
    TQPageWidgetBorder& border() { return border_; }
    TQElementButton& closeButton() { return closeButton_; }
    bool pressed() const { return pressed_; }
    bool mouseOver() const { return mouseOver_; }
    void setPressed(bool pressed);
    void setMouseOver(bool over) override;
    // A border at the reference point made a height for the owner.
    void sendValueChangeOfBorder(Point referencePoint, bool maySnap);
    // Runs the text dialog and hands a saved result to the owner.
    void editHooter();

    // The dialog's run; by default its own modal run. Tests answer in its place.
    using DialogRunner = std::function<bool(TQHooterTextEditorDialog&)>;
    void setDialogRunner(DialogRunner runner) { dialogRunner_ = std::move(runner); }

    // ---- TQPageWidgetElement
    void drawInContext(TQGraphicsContext& context) override;
    double hitTest(Point point) const override;
    void trackMouse(const TQMouseEvent& event) override;
    void setupTrackingAreas() override;
    void mouseEntered(const TQHoverArea& area) override;
    void mouseExited(const TQHoverArea& area) override;
    void resetSelection() override { border_.setSelected(false); }
    bool keyDown(const TQKeyEvent& event) override;
    void addViewFeatureZones(std::vector<Ref<const TQViewFeatureZone>>& zones) const override;

    // ---- TQTextVariableProvider: the placeholders of the document variables
    QDateTime creationDate() const override;
    QDateTime openingDate() const override;
    QString getVariableStringWithIndex(std::uint64_t index) const override;
    // ---- TQPageInfoProvider
    QString getPageNumberString() const override { return QStringLiteral("#"); }
    QString getTotalPageNumberString() const override { return QStringLiteral("#"); }

    // ---- TQHooterTextEditorDialogOwner
    const TQStyleSet* styleSet() const override { return hooterOwner_.hooterStyleSet(); }
    const TQStyleEnvironment* styleEnvironment() const override { return hooterOwner_.hooterStyleEnvironment(); }
    QString styleName() const override { return hooterOwner_.hooterStyleName(); }
    QString pageTypeString() const override { return hooterOwner_.hooterPageTypeString(); }
    const TQAutotitleSetup* autotitleSetupForHooterTextEditorDialog() const override {
        return hooterOwner_.hooterAutotitleSetup();
    }

private:
    void positionElements();
    double leftMargin() const { return innerSideOnLeft_ ? margins_.innerOrLeft : margins_.outerOrRight; }
    double contentWidth() const { return pageSize_.width - margins_.innerOrLeft - margins_.outerOrRight; }
    double contentHeight() const { return pageSize_.height - margins_.top - margins_.bottom; }

    TQPageWidgetElementOwner& owner_;
    TQPageWidgetHooterOwner& hooterOwner_;
    bool isHeader_;
    Rect pageRectInView_{};
    Size pageSize_{};
    bool innerSideOnLeft_ = true;
    TQPageMargins margins_{};
    bool hooterOn_ = false;
    Ref<const AttributedString> text_;
    double hooterHeight_ = 0;
    bool autoHeight_ = false;
    TQElementButton closeButton_;
    TQPageWidgetBorder border_{true};
    Ref<TQViewContainedStrikeBox> strikeBox_;
    bool mouseOver_ = false;
    bool pressed_ = false;
    DialogRunner dialogRunner_;
};

}  // namespace kavrit

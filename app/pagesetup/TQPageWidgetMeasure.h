#pragma once
// The dimension lines beside the page picture: a measure shows up to three lengths laid end to
// end along one axis of the page (bottom margin, body height, top margin, or a side margin), each a
// bar with its value printed in its middle in the interface unit. A length is edited by dragging
// its label up or down, by typing a number while its bar is selected (Return, Enter or an arrow
// commits) or with the arrow keys. The measure keeps no length: each edit goes to its owner as a new
// pair (first, second), and the owner hands the accepted pair back. View coordinates, y up;
// lengths in points. Main thread only.

#include "app/pagesetup/TQPageWidgetElement.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kavrit {

class TQPageWidgetMeasure;

// One bar of a measure: a T-bar (end ticks joined by a line) or a plain hatched bar.
class TQMeasureBar {
public:
    TQMeasureBar(bool isT, bool horizontal, TQRGBColor patternColor, TQPageWidgetMeasure& owner);

    void setIsT(bool isT) { isT_ = isT; }
    bool isT() const { return isT_; }
    void setFrame(const Rect& frame, double scale);
    void setRange(TQFloatRange range, double value);
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    void setIsComplement(bool complement) { isComplement_ = complement; }
    bool isComplement() const { return isComplement_; }
    double value() const { return value_; }
    TQFloatRange range() const { return range_; }
    void clearTyping() { typedString_.reset(); }
    const std::optional<QString>& typedString() const { return typedString_; }

    // The typed text, else the value in the interface unit, two decimals at most, no unit.
    QString valueString() const;
    // In view coordinates.
    Rect barRect() const;
    Rect valueRect() const;
    void drawInContext(TQGraphicsContext& context) const;
    // A selected bar takes every key: those it refuses beep.
    bool keyDown(const TQKeyEvent& event);
    // Commits the typed text: a number in the interface unit to the owner; text that reads as no
    // number, or as a negative one, beeps and keeps the value.
    void flushTyping();

private:
    void refresh();

    TQPageWidgetMeasure& owner_;
    bool isT_;
    bool horizontal_;
    Rect frame_{};
    TQFloatRange range_{};
    double value_ = 0;
    double scale_ = 0;
    TQRGBColor patternColor_;
    TQFillPattern hatch_;
    bool selected_ = false;
    std::optional<QString> typedString_;
    TQMeasureUnitFormatter formatter_;
    bool isComplement_ = false;
    // The label last measured and its size: measuring lays the text out.
    mutable QString labelText_;
    mutable Size labelSize_{};
};

// The bars a measure shows.
enum class TQPageWidgetMeasureType : std::int32_t {
    StartT,          // a start T-bar
    Start,           // a plain start bar
    StartMiddle,     // start and middle
    MiddleEnd,       // middle and end
    Middle,          // the middle alone, never edited
    StartMiddleEnd,  // the middle edited keeping the body centred between the two
};

class TQPageWidgetMeasure final : public TQPageWidgetElement {
public:
    TQPageWidgetMeasure(bool horizontal, bool alignToStart, TQRGBColor patternColor, TQPageWidgetElementOwner& owner);

    void setType(TQPageWidgetMeasureType type);
    TQPageWidgetMeasureType type() const { return type_; }
    void setFrame(const Rect& frame, double pageLength);
    const Rect& frame() const { return frame_; }
    // View points a page point along the axis.
    double scale() const;
    // Above 0, effectiveLimit is the longest the start and end bars are drawn (not labelled).
    void setFirstMeasure(double first, double second, double effectiveLimit);
    // The lengths before the first bar and after the last.
    void setStartMargin(double startMargin, double endMargin);
    void setAlignToStart(bool alignToStart);
    double firstMeasure() const { return firstMeasure_; }
    double secondMeasure() const { return secondMeasure_; }

    enum Bar { startBar = 0, middleBar = 1, endBar = 2 };
    TQMeasureBar& bar(Bar which) { return bars_[which]; }
    const TQMeasureBar& bar(Bar which) const { return bars_[which]; }
    // The bars the type shows, in order.
    std::vector<TQMeasureBar*> visibleBars();
    std::vector<const TQMeasureBar*> visibleBars() const;
    TQMeasureBar* getHitBar(Point point);
    void selectBar(TQMeasureBar& bar);
    // A new length of a bar made a pair for the owner.
    void sendValueChangeOfBar(const TQMeasureBar& bar, double value);
    void refreshRendering() { owner_.refreshRenderingForMeasure(*this); }

    // ---- TQPageWidgetElement
    void drawInContext(TQGraphicsContext& context) override;
    double hitTest(Point point) const override;
    void trackMouse(const TQMouseEvent& event) override;
    void resetSelection() override;
    bool keyDown(const TQKeyEvent& event) override;

private:
    static std::span<const Bar> visibleBarsOfType(TQPageWidgetMeasureType type);
    void configureBarsToType();
    void positionBars();
    void adjustBars();

    TQPageWidgetElementOwner& owner_;
    TQPageWidgetMeasureType type_ = TQPageWidgetMeasureType::StartT;
    Rect frame_{};
    bool horizontal_;
    double pageLength_ = 0;
    double firstMeasure_ = 0;
    double secondMeasure_ = 0;
    double startMargin_ = 0;
    double endMargin_ = 0;
    double effectiveLimit_ = 0;
    bool alignToStart_;
    std::array<TQMeasureBar, 3> bars_;
};

}  // namespace kavrit

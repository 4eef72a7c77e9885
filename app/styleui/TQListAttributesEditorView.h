#pragma once
// The list levels view of the list style editor: one sample paragraph per list level, its name
// ("Level one" to "Level nine") in the owner's list style at that level, laid out by the
// single-frame layout engine in the view's character and paragraph styles and the owner's
// direction, stacked from level one at the top to level nine at the bottom (y up: level nine's
// bottom 2 points above the view's, every sample 10 points from the left edge, 12 points narrower
// than the scroll area's viewport). When the viewport is taller than the samples, the spare height
// lies below them. The selected level (0 to 8) is drawn on the selected-text colour while the view
// has the focus, on grey 0.831 otherwise; a click on a sample selects it, Up and Down step the
// selection, Tab moves the focus on. The samples are laid out again on every refresh; nothing is
// cached. Main thread only.

#include "app/services/TQView.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "strikes/TQStrike.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQParagraphDirection;
class TQViewContainedStrikeBox;

class TQListAttributesEditorViewOwner {
public:
    virtual ~TQListAttributesEditorViewOwner() = default;
    virtual const TQListStyle* listStyle() const = 0;
    virtual const TQParagraphDirection* paragraphDirection() const = 0;
    virtual const TQStyleSet* listStyleSet() const = 0;
    // The selection changed (the name is the one its callers have used all along).
    virtual void selectedLeveleChanged() = 0;
};

class TQListAttributesEditorView final : public TQView, public TQRenderingView {
    Q_OBJECT
public:
    static constexpr std::uint64_t kLevelCount = 9;
    static constexpr double kSampleX = 10;
    static constexpr double kWidthInset = 12;
    static constexpr double kEdge = 2;
    static constexpr double kUnfocusedGrey = 0.831;

    explicit TQListAttributesEditorView(QWidget* parent = nullptr);
    ~TQListAttributesEditorView() override;

    // "Level one" to "Level nine", localized, made anew on each call.
    static QStringList levelNames();

    // Not owned; the default character and paragraph styles of its set are taken.
    void setOwner(TQListAttributesEditorViewOwner* owner);

    std::uint64_t selectedLevel() const { return selectedLevel_; }
    // Nothing for a level above 8 or the selected one; else the owner hears of it once.
    void setSelectedLevel(std::uint64_t level);
    void incrementListLevel() { setSelectedLevel(selectedLevel_ + 1); }
    void decrementListLevel() { setSelectedLevel(selectedLevel_ - 1); }

    // Lays the samples out again and redraws.
    void refresh();
    const Ref<const TQCharacterStyle>& characterStyle() const { return characterStyle_; }
    void setCharacterStyle(Ref<const TQCharacterStyle> style);
    const Ref<const TQParagraphStyle>& paragraphStyle() const { return paragraphStyle_; }
    void setParagraphStyle(Ref<const TQParagraphStyle> style);
    bool isFocused() const { return isFocused_; }
    void setIsFocused(bool focused);

    // The laid-out samples, index 0 for level one; their boxes in view coordinates (y up).
    std::size_t sampleCount() const { return samples_.size(); }
    Rect sampleRect(std::size_t index) const;
    double strikeOffsets() const { return strikeOffsets_; }
    // The sample under the point (view coordinates); none in the margins or the spare height.
    std::optional<std::uint64_t> hitTestLevel(Point point) const;
    // The samples' frame as a ruler sees it, in the given widget's coordinates (y up).
    Rect containerRectInView(const QWidget& view) const;

    // ---- TQView
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    void mouseDown(const TQMouseEvent& event) override;

    // ---- TQRenderingView
    Point convertPointFromView(Point point, const TQRenderingView* view) const override;
    Point convertPointToView(Point point, const TQRenderingView* view) const override;
    Rect convertRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect convertRectToView(const Rect& rect, const TQRenderingView* view) const override;
    void setNeedsDisplayInRect(const Rect&) override { update(); }
    void addCursorRect(const Rect&, const TQCursor&) override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupStrikes();
    void positionStrikesAndAdjustFrame();
    Size enclosingContentSize() const;

    TQListAttributesEditorViewOwner* owner_ = nullptr;
    std::vector<Ref<TQViewContainedStrikeBox>> samples_;
    std::uint64_t selectedLevel_ = 0;
    Size enclosingSize_{};
    double strikeOffsets_ = 0;
    bool isFocused_ = true;
    bool laying_ = false;
    Ref<const TQCharacterStyle> characterStyle_;
    Ref<const TQParagraphStyle> paragraphStyle_;
};

}  // namespace kavrit

#pragma once
// The style preview field: one editable sample paragraph in the character and paragraph style a
// style editor is editing, laid out by the single-frame layout engine in the bounds less the
// margins and hanging from the top. The text always ends with the end-of-text character, which
// getText and the pasteboard leave out and the caret never passes. Tab moves to the next field
// unless told otherwise; F1 to F8 go up to the next responder; an input method's marked text is
// dropped when a click leaves it. The field answers for itself as the paragraph a ruler shows
// (owner and paragraph client), so a style editor's ruler can edit the sample. y up.
// Main thread only.
#include "app/services/TQParagraphAttributesUIClient.h"
#include "app/services/TQView.h"

#include "editing/TQSelection.h"

#include "model/strings/TQString.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "strikes/TQHooterColumn.h"
#include "strikes/TQStrike.h"

#include <optional>

namespace kavrit {

inline constexpr char16_t kTQPreviewEndOfText = 0x0003;

class TQKavritPreviewView final : public TQView,
                                  public TQRenderingView,
                                  public TQSelectionOwner,
                                  public TQPlainStringModel,
                                  public TQParagraphUIOwner,
                                  public TQParagraphAttributesUIClient {
    Q_OBJECT
public:
    explicit TQKavritPreviewView(QWidget* parent = nullptr);
    ~TQKavritPreviewView() override;

    QString getText() const;
    void setText(const QString& text);
    void setCharacterStyleVariation(Ref<const TQCharacterStyle> style, std::int32_t variation);
    void setParagraphStyle(Ref<TQParagraphStyle> style);
    const Ref<TQParagraphStyle>& paragraphStyle() const { return paragraphStyle_; }
    std::int32_t direction() const;
    void setDirection(std::int32_t direction);
    std::int32_t alignment() const;
    // Set on the paragraph style itself.
    void setAlignment(std::int32_t alignment);
    void setShouldTabToNextField(bool on) { shouldTabToNextField_ = on; }
    void recalcText();

    const AttributedString& text() const { return *text_; }
    TQSelection& selection() { return selection_; }
    std::optional<Range> markedRange() const { return marked_; }
    double horizontalMargin() const { return 10; }
    double verticalMargin() const { return 4; }
    Rect getTextBounds() const;

    // ---- editing
    void insertTextAtSelection(const QString& text);
    void insertNewline() { insertTextAtSelection(QString(QChar(0x000D))); }
    void insertTab();
    void deleteBackward();
    void deleteForward();
    void selectAll();
    void copy();
    void cut();
    void paste();
    void clear();

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    void mouseDown(const TQMouseEvent& event) override;

    // ---- TQRenderingView
    Point convertPointFromView(Point point, const TQRenderingView* view) const override;
    Point convertPointToView(Point point, const TQRenderingView* view) const override;
    Rect convertRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect convertRectToView(const Rect& rect, const TQRenderingView* view) const override;
    void setNeedsDisplayInRect(const Rect&) override { update(); }
    void addCursorRect(const Rect&, const TQCursor&) override {}
    // ---- TQSelectionOwner
    void selectionOwnerSelectionRangeChanged() override {}
    void selectionOwnerRefreshRenderingInRange(Range) override { update(); }
    const TQPlainStringModel* stringModelForSelection(const TQSelection&) override { return this; }
    // ---- TQPlainStringModel (the end mark included)
    QString getString() const override { return text_->string(); }
    std::uint64_t length() const override { return std::uint64_t(text_->length()); }
    char16_t getCharacterAtIndex(std::uint64_t index) const override;
    Range getWordRangeAtOffset(std::uint64_t) const override { return {0, 0}; }
    Range getParagraphRangeAtOffset(std::uint64_t) const override { return {0, length() - 1}; }
    Range extendRangeToParagraphBounderies(Range) const override { return {0, length() - 1}; }
    // An edge at the length becomes the end mark's leading edge.
    TQCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(TQCharacterEdge edge, bool) const override;
    Range getQuantizedRangeForOffsetForward(std::uint64_t offset, bool) const override { return {offset, 0}; }
    Range quantizeCharacterOffsetToRange(std::uint64_t offset) const override { return {offset, 0}; }
    QString substringWithRange(Range range) const override;
    // ---- TQParagraphUIOwner and TQParagraphAttributesUIClient, about the field itself
    TQParagraphAttributesUIClient* getParagraphAttributesEditor() override { return this; }
    TQListAttributesUIClient* getListAttributesEditor() override { return nullptr; }
    double getViewZoomPercent() override { return 100; }
    std::optional<Rect> paragraphContainerRectInView(const QWidget& view) override;
    AttributedString::Attributes paragraphAttributes() override;
    std::uint64_t getSelectedTab() override { return 0; }
    void setSelectedTab(std::uint64_t) override {}
    // The direction and the alignment; every other key is ignored.
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) override;
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void synchTextWithCurrentAttributes();
    void flowText();
    void replaceRange(Range range, const QString& string);
    void deleteRange(Range range);
    // Marked text not wholly inside the selection is dropped.
    void verifyMarkedText();
    TQCharacterEdge hitTest(Point viewPoint) const;

    Ref<const TQCharacterStyle> characterStyle_;
    std::int32_t characterStyleVariation_ = 0;
    Ref<TQParagraphStyle> paragraphStyle_;
    const Object* paragraphDirection_ = nullptr;
    Ref<AttributedString> text_;
    TQSelection selection_;
    std::optional<Range> marked_;
    Ref<TQViewContainedStrikeBox> strikeBox_;
    double textHeight_ = 0;
    bool shouldTabToNextField_ = true;
};

}  // namespace kavrit

#pragma once
// The target shown in the cross-reference dialog, in its place in the document: the paragraph of a
// bookmark (of its note for one in a note), the rendered autotitle, an image scaled down to fit the
// view (width and height less 2) keeping its proportions, or a line saying that a virtual target
// has no place. Laid out by the program's own single-frame engine only on refresh; white when there
// is nothing to show. The view grows to its text, at least the visible height, and shows its top;
// y up. TQAssignVirtualTargetPopup is the pull-down that gives an element one of the document's
// virtual targets. Main thread only.

#include "app/services/TQView.h"

#include "strikes/TQHooterColumn.h"

#include "model/content/TQInlineImage.h"
#include "model/strings/TQDocumentPart.h"

#include "shaping/TQGlyphGenerationServices.h"

#include <QToolButton>

class QMenu;
class QScrollArea;

namespace kavrit {

class TQAutotitleMap;
class TQXRefMapConcrete;

// What the preview shows; answered by the cross-reference dialog.
class TQXRefTargetPreviewDataSource {
public:
    virtual ~TQXRefTargetPreviewDataSource() = default;
    // 2 virtual target, 3 bookmark, 4 autotitle, 5-7 images; 0 nothing selected.
    virtual std::int32_t selectedTargetItemType() const = 0;
    virtual TQTextLocation targetTextLocation() const = 0;
    virtual Ref<const TQDocumentPart> targetDocumentPart() const = 0;
    virtual Ref<const AttributedString> documentString() const = 0;
    virtual const TQTextVariableProvider* variableProvider() const = 0;
    virtual TQAutotitleMap* autotitleMap() const = 0;
};

// The size an image of the natural size shows in at most the limits, proportions kept: too wide
// scales to the width, then too tall to the height; a smaller image keeps its size.
Size TQXRefPreviewImageSize(Size natural, double widthLimit, double heightLimit);

class TQXRefTargetPreview final : public TQView, public TQRenderingView {
    Q_OBJECT
public:
    explicit TQXRefTargetPreview(QWidget* parent = nullptr);
    ~TQXRefTargetPreview() override;

    // Held, not owned.
    void setDataSource(const TQXRefTargetPreviewDataSource* source) { dataSource_ = source; }
    // The scroll area the preview sits in (its visible size limits images and sets the minimum height).
    QScrollArea* scrollArea() const { return scrollArea_; }
    // Lays the preview out again and redraws.
    void refresh();
    // The preview text for the current selection; null when there is none.
    Ref<AttributedString> attributedString() const;
    // One U+FFFC showing the image scaled to the view.
    Ref<AttributedString> attributedStringForImage(const TQInlineImage& image) const;
    Rect getTextBounds() const;
    const Ref<TQViewContainedStrikeBox>& strikeBox() const { return strikeBox_; }

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

    // ---- TQRenderingView
    Point convertPointFromView(Point point, const TQRenderingView* view) const override;
    Point convertPointToView(Point point, const TQRenderingView* view) const override;
    Rect convertRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect convertRectToView(const Rect& rect, const TQRenderingView* view) const override;
    void setNeedsDisplayInRect(const Rect& rect) override;
    void addCursorRect(const Rect&, const TQCursor&) override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Size visibleSize() const;
    bool inRefresh_ = false;

    const TQXRefTargetPreviewDataSource* dataSource_ = nullptr;
    QScrollArea* scrollArea_;
    Ref<TQViewContainedStrikeBox> strikeBox_;
};

// The pull-down "Assign Virtual Target": one item a virtual target of the map, disabled when there
// is none. Choosing one sends targetChosen with its identifier.
class TQAssignVirtualTargetPopup final : public QToolButton {
    Q_OBJECT
public:
    explicit TQAssignVirtualTargetPopup(QWidget* parent = nullptr);
    void setupWithXRefMap(const TQXRefMapConcrete* map);
    // The items' identifiers in order, for the tests.
    QStringList targetIDs() const;
    void chooseTarget(const QString& targetID);

signals:
    void targetChosen(const QString& targetID);

private:
    QMenu* menu_;
};

}  // namespace kavrit

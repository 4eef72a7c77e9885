#pragma once
// The header and footer text dialog of the page picture: the strip of the page that holds the
// header or footer at 100 %, its cut side drawn as a wave, the text in a rich-text field at its
// place in the page, the field's paragraph ruler above the page (its tabs and indents written into
// the field's paragraphs) with a tab well, a height measure beside it and a draggable line on the
// box's edge towards the body text. Typing past the box grows it (auto height on); the line's drag snaps to the
// fitting height when strictly less than 3 points from it unless Shift is held; a height typed
// into the measure turns auto height off. The box shows at most a third of the content height,
// rounded, while the dialog keeps the stored height until it is changed. Save hands back the
// text (without spelling marks), the height and the flag; Cancel nothing. An application-modal
// QDialog, one for each editing. Main thread only.

#include "app/pagesetup/TQPageWidgetBorder.h"
#include "app/pagesetup/TQPageWidgetElement.h"
#include "app/pagesetup/TQPageWidgetMeasure.h"

#include "app/services/TQView.h"
#include "app/views/TQHooterViewOwner.h"
#include "app/views/TQMarginRulerView.h"

#include "platform/foundation/Hook.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

class QMenu;
class QPushButton;
class QToolButton;

namespace kavrit {

class TQAutotitleSetup;
class TQDocumentParagraphUI;
class TQStyleEnvironment;
class TQTabWell;
class TQStyleSet;

class TQHooterTextEditorDialogOwner {
public:
    virtual ~TQHooterTextEditorDialogOwner() = default;
    virtual const TQStyleSet* styleSet() const = 0;
    virtual const TQStyleEnvironment* styleEnvironment() const = 0;
    // The page style's name and the page kind's.
    virtual QString styleName() const = 0;
    virtual QString pageTypeString() const = 0;
    virtual const TQAutotitleSetup* autotitleSetupForHooterTextEditorDialog() const = 0;
};

// The insert menus of header and footer editing. What an item sends: the command and the item's
// represented object (the character, the flow). The first item is an empty title item.
using TQHooterInsertAction = std::function<void(TQCommandId command, const ObjectRef& representedObject)>;
void TQFillHooterInsertElementMenu(QMenu& menu, const TQHooterInsertAction& action);
// One item a structure flow of the setup, in level order.
void TQFillHooterInsertMentionMenu(QMenu& menu, const TQAutotitleSetup* setup, const TQHooterInsertAction& action);

class TQHooterTextEditorDialog;

// The insert-table and insert-date sheets the dialog's field runs over the dialog, and the ruler's
// populate dialog: the document window's, bound by its row. Unbound, the insert menu's Table...
// and Date... are disabled and the ruler populates nothing.
struct TQHooterInsertSheets {
    std::function<std::optional<TQHooterViewOwner::TableChoice>(QWidget* parent, bool rightToLeft)> table;
    std::function<std::optional<TQHooterViewOwner::DateChoice>(QWidget* parent)> date;
    std::function<std::optional<TQPopulateRulerChoice>(std::int32_t kind, bool rightToLeft)> populateRuler;
};
Hook<TQHooterInsertSheets>& TQHooterInsertSheetsHook();

// The dialog's rule for a dragged height: strictly under 3 points from the fitting height it
// snaps to it (auto height on) unless snapping is off; negative is 0; neither rounded nor capped.
struct TQHooterDraggedHeight {
    double height;
    bool autoHeight;
};
TQHooterDraggedHeight TQHooterTextEditorDraggedHeight(double height, double fitting, bool maySnap);

// The page strip (y up, one point a page point) with its field, line and measure.
class TQHooterTextEditorView final : public TQView, public TQHooterViewOwner, public TQPageWidgetElementOwner {
    Q_OBJECT
public:
    explicit TQHooterTextEditorView(TQHooterTextEditorDialog& dialog, QWidget* parent = nullptr);
    ~TQHooterTextEditorView() override;

    void setIsHeader(bool isHeader, Size pageSize, const TQPageMargins& margins, bool innerSideOnLeft);
    // The height is kept rounded to a whole point.
    void setHooterText(const AttributedString& text, double height, bool autoHeight);
    Ref<AttributedString> hooterText() const;
    double hooterHeight() const { return hooterHeight_; }
    bool autoHeight() const { return autoHeight_; }
    double fittingHeight() const;

    // ---- geometry (view coordinates)
    double maxHooterHeight() const;
    double effectiveHooterHeight() const { return std::min(maxHooterHeight(), hooterHeight_); }
    Rect pageRect() const;
    Rect hooterRect() const;
    Rect outerFrame() const;
    // The top of the outer frame, its full width.
    Rect rulerFrame() const;
    Rect innerFrame() const;
    static constexpr double kRulerHeight = 24;

    TQHooterView& hooterView() const;
    // The field's ruler, reading the paragraph at its selection.
    TQMarginRulerView& ruler() const { return *ruler_; }
    TQPageWidgetBorder& border() { return border_; }
    TQPageWidgetMeasure& measure() { return measure_; }
    void activate();
    void deactivate();
    // The line's height for its reference point, the rules of a drag applied.
    void dragBorderTo(Point referencePoint, bool maySnap);

    // ---- TQView
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    void mouseDown(const TQMouseEvent& event) override;

    // ---- TQHooterViewOwner
    void hooterViewAdjustUI(TQHooterView&) override;
    TQTrackingRuler* trackingRulerForHooterView(TQHooterView&) override { return ruler_; }
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView& field) override;
    void hooterViewTextDidChange(TQHooterView& field) override;
    TQAutotitleSetup* autotitleSetupForHooterView(TQHooterView& field) override;
    std::optional<TableChoice> runInsertTableSheetForHooterView(TQHooterView& field, bool rightToLeft) override;
    std::optional<DateChoice> runInsertDateSheetForHooterView(TQHooterView& field) override;
    // The hyperlink panel over the dialog.
    bool canRunHyperlinkPanelForHooterView(const TQHooterView&) override { return true; }
    Ref<const TQHyperlink> runHyperlinkPanelForHooterView(TQHooterView& field, const TQHyperlink& hyperlink,
                                                          const TQPanelTextContext& context) override;

    // ---- TQPageWidgetElementOwner (the measure's)
    TQView& pictureView() override { return *this; }
    void deselectAllButMe(TQPageWidgetElement& element) override;
    void setMargins(const TQPageMargins&) override {}
    void setBackgroundImage(Ref<const TQPageBackgroundImage>) override {}
    void setFirstMeasureValue(double first, double second, TQPageWidgetMeasure& measure) override;
    void refreshRenderingForMeasure(TQPageWidgetMeasure&) override { update(); }
    void linkToColorPanel(const QColor&) override {}
    void setHoverAreas(const TQPageWidgetElement&, std::vector<TQHoverArea>) override {}
    void setNeedsDisplay() override { update(); }
    void setNeedsDisplayInRect(const Rect&) override { update(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void resizeToFitPage();
    void positionElements();
    double margin() const { return isHeader_ ? margins_.top : margins_.bottom; }
    double leftMargin() const { return innerSideOnLeft_ ? margins_.innerOrLeft : margins_.outerOrRight; }

    TQHooterTextEditorDialog& dialog_;
    QPointer<TQHooterView> field_;
    TQMarginRulerView* ruler_ = nullptr;
    std::unique_ptr<TQDocumentParagraphUI> paragraphUI_;
    TQPageWidgetBorder border_{true};
    TQPageWidgetMeasure measure_;
    bool isHeader_ = true;
    Size pageSize_{595, 842};
    TQPageMargins margins_{};
    bool innerSideOnLeft_ = true;
    double hooterHeight_ = 0;
    bool autoHeight_ = false;
};

class TQHooterTextEditorDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TQHooterTextEditorDialog(TQHooterTextEditorDialogOwner& owner, QWidget* parent = nullptr);
    ~TQHooterTextEditorDialog() override;

    // Titled "style: page kind: Header" (or "Footer").
    void setIsHeader(bool isHeader, Size pageSize, const TQPageMargins& margins, bool innerSideOnLeft);
    void setHooterText(const AttributedString& text, double height, bool autoHeight);
    Ref<AttributedString> hooterText() const { return editor_->hooterText(); }
    double hooterHeight() const { return editor_->hooterHeight(); }
    bool autoHeight() const { return editor_->autoHeight(); }
    // The modal run: true when saved.
    bool run();

    TQHooterTextEditorView& editorView() const { return *editor_; }
    QToolButton* insertElementPopup() const { return insertElement_; }
    QToolButton* insertMentionPopup() const { return insertMention_; }
    // Its kinds land on the editor view's ruler.
    TQTabWell* tabWell() const { return tabWell_; }
    QPushButton* saveButton() const { return save_; }
    TQHooterTextEditorDialogOwner& owner() const { return owner_; }

private:
    void insert(TQCommandId command, const ObjectRef& representedObject);

    TQHooterTextEditorDialogOwner& owner_;
    TQHooterTextEditorView* editor_ = nullptr;
    QToolButton* insertElement_ = nullptr;
    QToolButton* insertMention_ = nullptr;
    TQTabWell* tabWell_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace kavrit

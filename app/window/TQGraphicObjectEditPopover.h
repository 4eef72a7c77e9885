#pragma once
// The popovers beside an image or a text box. Each edits a private copy of the object; after every
// change it shows the copy again and hands it to its owner through the apply block, so the
// document follows the popover while the user works in it. The placement control switches between
// inline and floating; the wrap controls show the buttons of the current placement. The
// completion block runs once, when the popover closes for any reason.
//
// Controls are built in code. Return in a field commits it and keeps the popover open. Main
// thread only.

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQPopover.h"

#include "model/content/TQGraphicObject.h"

#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/Hook.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace kavrit {

class TQInlineImage;
class TQTextBox;

// Answers whether an object may take a new cross-reference identifier, given the one it has.
using TQTargetIDVerifier = std::function<bool(const QString& newID, const QString& originalID)>;

// Picks one of the document's virtual targets; its identifier is empty when none is picked.
class TQVirtualTargetPopup {
public:
    virtual ~TQVirtualTargetPopup() = default;
    virtual QWidget* widget() = 0;
    virtual QString targetID() const = 0;
    // Run when the user picks a target.
    virtual void setAction(std::function<void()> action) = 0;
    virtual void setEnabled(bool enabled) = 0;
};
// Makes the image popover's virtual-target popup; until it is bound the popover shows none.
using TQVirtualTargetPopupMaker = std::function<std::unique_ptr<TQVirtualTargetPopup>()>;
Hook<TQVirtualTargetPopupMaker>& TQVirtualTargetPopupMakerHook();

// The size rule of pictures: a side below 2 points is raised to 2, keeping the proportions of the
// old (natural) size when they are constrained.
Size TQLimitNewImageSize(Size newSize, Size oldSize, bool constrainProportions);

// The controls both popovers have.
struct TQGraphicObjectPopoverControls {
    QLineEdit* width = nullptr;
    QLineEdit* height = nullptr;
    TQStrokeTypePopup* frameStrokeTypePopup = nullptr;
    QDoubleSpinBox* frameWeightCombo = nullptr;
    QPushButton* frameColor = nullptr;
    TQFillTypePopup* fillTypePopup = nullptr;
    QPushButton* fillColor = nullptr;
    QCheckBox* adjustLineToFit = nullptr;
    QLineEdit* verticalPosition = nullptr;
    QLineEdit* alphaField = nullptr;
    QSlider* alphaSlider = nullptr;
    QLineEdit* cornerRadiusField = nullptr;
    QDoubleSpinBox* cornerRadiusStepper = nullptr;
    // Button 0 inline, 1 floating.
    QButtonGroup* placementTypeRadio = nullptr;
    QCheckBox* causesWrapCheckbox = nullptr;
    QWidget* wrapAroundPane = nullptr;
    QWidget* wrapAroundFloatingPane = nullptr;
    QWidget* wrapAroundInlinePane = nullptr;
    // Floating: left, both, right, bigger, skip; inline: left, both, right, skip left, skip
    // centre, skip right. Each carries its wrap-around type as the property "wrapAroundType".
    std::vector<QAbstractButton*> floatingWrapButtons;
    std::vector<QAbstractButton*> inlineWrapButtons;
    QLineEdit* wrapAroundExtraSpaceField = nullptr;
    QDoubleSpinBox* wrapAroundExtraSpaceStepper = nullptr;
};

class TQGraphicObjectEditPopover : public QObject {
    Q_OBJECT
public:
    TQGraphicObjectEditPopover();
    ~TQGraphicObjectEditPopover() override;

    // The copy being edited; the controls change it in place.
    const Ref<TQGraphicObject>& graphicObject() const { return graphicObject_; }
    void setGraphicObject(const TQGraphicObject& object) { graphicObject_ = object.copy(); }
    const Ref<const TQDocumentTextRange>& location() const { return location_; }
    void setLocation(Ref<const TQDocumentTextRange> location) { location_ = std::move(location); }
    bool floating() const { return floating_; }
    void setFloating(bool floating) { floating_ = floating; }
    bool isAllowedToFloat() const { return isAllowedToFloat_; }
    void setIsAllowedToFloat(bool allowed) { isAllowedToFloat_ = allowed; }

    // Shows the editor at the rectangle of the view; nothing while a popover exists.
    void showInParent(QWidget* view, const QRectF& rectInParent);
    void setRectInParent(const QRectF& rect);
    // Hides the popover, which runs the completion.
    void dismiss();
    TQPopover* popover() const { return popover_.get(); }

    // The view to show, built on first use.
    virtual QWidget* editorView() = 0;
    // Sets the controls from the object.
    virtual void adjust();
    virtual void doCompletion();

    const TQGraphicObjectPopoverControls& controls() {
        editorView();
        return controls_;
    }

    // The wrap panes and buttons for a placement, type and extra space.
    void adjustWrapAroundForFloating(bool floating, const TQWrapAroundType* type, double extraSpace);

    // ---- Actions of the shared controls; each ends with didChange.
    virtual void widthAction() = 0;
    virtual void heightAction() = 0;
    void frameStrokeTypeAction();
    void frameWeightAction();
    void frameColorAction(const QColor& color);
    void fillTypeAction();
    void fillColorAction(const QColor& color);
    void adjustLineToFitAction();
    void verticalPositionAction();
    void placementTypeAction(int column);
    void causesWrapAction();
    void wrapAroundAction(QAbstractButton* button);
    void wrapAroundExtraSpaceAction(double value);
    void alphaAction(double percent);
    void cornerRadiusAction(double value);

signals:
    // The popover closed.
    void completed();
    // After every change of the copy.
    void applied(TQGraphicObjectEditPopover& popover);

protected:
    // Sets the controls again from the copy, then tells applied.
    void didChange();
    // Adds the shared controls to the grid of the view, from its row on.
    void buildSharedControls(QWidget* view, int firstRow, const QString& wrapLabel);
    // The shared controls from the object (the size fields included).
    void adjustSharedControls();
    // A length field's value in points; nothing when the text does not read.
    std::optional<double> measureValue(QLineEdit* field, bool singlePointUnit) const;
    void applyNow();

    TQGraphicObjectPopoverControls controls_;
    QPointer<QWidget> view_;

private:
    Ref<TQGraphicObject> graphicObject_;
    Ref<const TQDocumentTextRange> location_;
    bool floating_ = false;
    bool isAllowedToFloat_ = false;
    std::unique_ptr<TQPopover> popover_;
    QPointer<QWidget> separator_;
};

struct TQImagePopoverControls {
    QComboBox* fittingTypePopup = nullptr;  // item 0 "Scale", 1 "Crop"
    QLineEdit* xScale = nullptr;
    QLineEdit* yScale = nullptr;
    QPushButton* constrainProportionsButton = nullptr;  // checked while constrained
    QLineEdit* xRefTargetIDField = nullptr;
    QLabel* xRefNotUniqueCaption = nullptr;
    QPushButton* xRefSetButton = nullptr;
    QLineEdit* imageTitleField = nullptr;
    TQVirtualTargetPopup* assignVirtualTargetID = nullptr;  // null until its maker is bound
};

class TQImageEditPopover final : public TQGraphicObjectEditPopover {
    Q_OBJECT
public:
    TQImageEditPopover();
    ~TQImageEditPopover() override;

    TQInlineImage& image() const;
    // Answers identifiers typed into the cross-reference field; without one every identifier
    // stands.
    void setXrefVerifier(TQTargetIDVerifier verifier) { verifier_ = std::move(verifier); }
    bool didChangeImageTitle() const { return didChangeImageTitle_; }

    QWidget* editorView() override;
    void adjust() override;
    void doCompletion() override;
    const TQImagePopoverControls& imageControls() {
        editorView();
        return image_;
    }

    void widthAction() override;
    void heightAction() override;
    void fittingTypeAction(int item);
    void xScaleAction();
    void yScaleAction();
    void constrainProportionsAction();
    void xRefSetAction();
    void assignVirtualTargetAction();
    void imageTitleAction();

private:
    void scaleAction(bool horizontal);
    void sizeAction(bool width);
    void xRefTextChanged();

    TQImagePopoverControls image_;
    std::unique_ptr<TQVirtualTargetPopup> virtualTargets_;
    TQTargetIDVerifier verifier_;
    bool didChangeImageTitle_ = false;
};

class TQTextBoxEditPopover final : public TQGraphicObjectEditPopover {
    Q_OBJECT
public:
    TQTextBoxEditPopover();
    ~TQTextBoxEditPopover() override;

    TQTextBox& textbox() const;
    QWidget* editorView() override;
    void adjust() override;
    QLineEdit* paddingField() {
        editorView();
        return paddingField_;
    }

    void widthAction() override;
    void heightAction() override;
    void paddingAction(double value);

private:
    QLineEdit* paddingField_ = nullptr;
    QDoubleSpinBox* paddingStepper_ = nullptr;
};

}  // namespace kavrit

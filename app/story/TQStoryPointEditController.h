#pragma once
// The editor of one story point: its name, characters and locations (name fields with completion;
// a new name confirmed becomes a new record of the story), date and time, importance (a slider and
// its mark), comment, tags and the marker of its run. It reads a story point into its controls and,
// whenever a control commits, builds a new story point (with the old runtime identification) and
// marker from all of them; it never changes the document itself. The cell controller shows it as
// the expanded row of the story points list and hands every write to its owner; the popover shows
// it beside the story point in the text and completes once when it closes (the delete button
// leaves no story point). Main thread only.

#include "app/story/TQNamedElement.h"
#include "app/views/TQHooterViewOwner.h"

#include "model/content/TQStory.h"
#include "model/content/TQStoryPoint.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QSlider;

namespace kavrit {

class TQMarkerSelectorView;
class TQMarkerType;
class TQNewTableViewCellView;
class TQPopover;
class TQStoryElementView;
class TQTagSetEditor;

// The picture of a story point: the first of its tags with a picture, else the default one.
QImage TQStoryPointIcon(const TQStoryPoint& point);
QImage TQStoryPointDefaultIcon();

// Seconds since 1 January 2001 UTC and back.
QDateTime TQStoryDateForTime(double time);
double TQStoryTimeForDate(const QDateTime& date);

// The importance 0 to 10 as a row of marks.
class TQStoryImportanceIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit TQStoryImportanceIndicator(QWidget* parent = nullptr);
    std::uint64_t importance() const { return importance_; }
    void setImportance(std::uint64_t importance);
    QSize sizeHint() const override { return {110, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint64_t importance_ = 0;
};

// The fields belong to the editor's view, which may go first (a popover's window takes it).
class TQStoryPointEditController : public QObject, public TQHooterViewOwner, public TQNamedElementSetEditorOwner {
    Q_OBJECT
public:
    TQStoryPointEditController();
    ~TQStoryPointEditController() override;

    const Ref<const TQStoryPoint>& storyPoint() const { return storyPoint_; }
    void setStoryPoint(Ref<const TQStoryPoint> point) { storyPoint_ = std::move(point); }
    const TQMarkerType* marker() const { return marker_; }
    void setMarker(const TQMarkerType* marker) { marker_ = marker; }
    const Ref<const TQStory>& story() const { return story_; }
    void setStory(Ref<const TQStory> story) { story_ = std::move(story); }

    QLineEdit* nameField() const { return nameField_; }
    TQNamedElementSetEditor* charactersField() const;
    TQNamedElementSetEditor* locationsField() const;
    QDateTimeEdit* datePicker() const { return datePicker_; }
    QSlider* importanceSlider() const { return importanceSlider_; }
    TQStoryImportanceIndicator* importanceIndicator() const { return importanceIndicator_; }
    QLineEdit* commentField() const { return commentField_; }
    TQTagSetEditor* tagSetEditor() const;
    TQMarkerSelectorView* markerSelector() const { return markerSelector_; }

    // The controls from the story point, the marker (none shows as marker 0) and the story.
    virtual void readStoryPoint();
    // A new story point and marker from every control.
    virtual void writeStoryPoint();

    // ---- The rich-text fields' owner
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t) override;
    // Writes when the tag field's tags differ from the story point's.
    void hooterViewDidLoseFocus(TQHooterView& field) override;
    // Return leaves the field.
    bool hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) override;

    // ---- The name fields' owner
    void namedElementSetEditorChanged(TQNamedElementSetEditor&) override { writeStoryPoint(); }
    // A new record of the story named as the element, put in the field in its place.
    void namedElementSetEditorCreateItemForElement(TQNamedElementSetEditor& field,
                                                   const TQNamedElement& element) override;

protected:
    // The controls in a grid of the view.
    void buildEditor(QWidget* view);

private:
    TQNamedElements repertoire(bool characters) const;
    TQNamedElements elementsForKeys(const TQStoryPoint::Identifications& keys) const;

    Ref<const TQStoryPoint> storyPoint_;
    const TQMarkerType* marker_ = nullptr;
    Ref<const TQStory> story_;
    QLineEdit* nameField_ = nullptr;
    QPointer<TQNamedElementSetEditor> charactersField_;
    QPointer<TQNamedElementSetEditor> locationsField_;
    QDateTimeEdit* datePicker_ = nullptr;
    QSlider* importanceSlider_ = nullptr;
    TQStoryImportanceIndicator* importanceIndicator_ = nullptr;
    QLineEdit* commentField_ = nullptr;
    QPointer<TQTagSetEditor> tagSetEditor_;
    TQMarkerSelectorView* markerSelector_ = nullptr;
    QDateTime readDate_;
    bool reading_ = false;
};

class TQStoryPointEditCellController;

class TQStoryPointEditCellControllerOwner {
public:
    virtual ~TQStoryPointEditCellControllerOwner() = default;
    virtual void storyPointModifiedForStoryPointEditCellController(TQStoryPointEditCellController&) = 0;
    virtual void storyPointEditControllerCollapse(TQStoryPointEditCellController&) = 0;
};

class TQStoryPointEditCellController final : public TQStoryPointEditController {
    Q_OBJECT
public:
    static constexpr double kContentHeight = 439;
    // The cell height of a row with a collapse button over the editor's 439 points.
    static double rowHeight();

    TQStoryPointEditCellController(TQStoryPointEditCellControllerOwner* owner, Ref<const TQStoryPoint> point,
                                   const TQMarkerType* marker, Ref<const TQStory> story);
    ~TQStoryPointEditCellController() override;

    TQStoryPointEditCellControllerOwner* owner() const { return owner_; }
    // Made on first use; the table parents it, the controller deletes it when it goes.
    TQNewTableViewCellView* cellView();
    TQStoryElementView* storyElementView() const { return elementView_; }
    void readStoryPoint() override;
    void writeStoryPoint() override;
    void triggerCollapse();
    // The name field focused with its text selected.
    void editName();

private:
    TQStoryPointEditCellControllerOwner* owner_;
    QPointer<TQNewTableViewCellView> cellView_;
    TQStoryElementView* elementView_ = nullptr;
};

class TQStoryPointEditPopover final : public TQStoryPointEditController {
    Q_OBJECT
public:
    TQStoryPointEditPopover();
    ~TQStoryPointEditPopover() override;

    QWidget* view();
    QPushButton* deleteButton() { return view() ? deleteButton_ : nullptr; }
    bool doDelete() const { return doDelete_; }

    // Only the first call shows; the name is then selected.
    void showInParent(QWidget* parentView, const QRectF& rectInParent);
    // Closes, keeping the edits.
    void abort();
    // Closes with no story point.
    void deleteAction();
    TQPopover* popover() const { return popover_.get(); }

signals:
    // Once when the popover closes.
    void completed(TQStoryPointEditPopover& popover);

private:
    QPointer<QWidget> view_;
    QPushButton* deleteButton_ = nullptr;
    std::unique_ptr<TQPopover> popover_;
    bool doDelete_ = false;
};

}  // namespace kavrit

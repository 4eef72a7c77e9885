#pragma once
// The editor of one story character or location inside its expanded row of the characters or
// locations list: name, picture (an image well, limited to 720 x 720 points while the preference
// "limit-story-element-image-sizes" is on), importance (a slider and its marks), comment, tags and
// marker. Every control writes straight into the element (a soup record, so each change is
// undoable; equal values write nothing) and the editor reads the element again when its pane says
// it changed, except while it writes. The row's collapse button asks the owner to close the row.
// Main thread only.

#include "app/views/TQHooterViewOwner.h"

#include "model/content/TQStoryElement.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class QLineEdit;
class QSlider;

namespace kavrit {

class TQImageView;
class TQMarkerSelectorView;
class TQNewTableViewCellView;
class TQStoryElementEditController;
class TQStoryElementView;
class TQStoryImportanceIndicator;
class TQTagSetEditor;
class UserDefaults;

class TQStoryElementEditControllerOwner {
public:
    virtual ~TQStoryElementEditControllerOwner() = default;
    virtual void storyElementEditControllerCollapse(TQStoryElementEditController&) = 0;
};

// The row icon of an element: the picture of its first tag that has one, else the kind's.
QImage TQStoryElementIcon(const TQStoryElement& element, bool isCharacter);

class TQStoryElementEditController final : public QObject, public TQHooterViewOwner {
    Q_OBJECT
public:
    static constexpr double kCharacterContentHeight = 303;
    static constexpr double kLocationContentHeight = 313;
    // The image replaces this much of the layout without one, shown this much narrower than the row.
    static constexpr double kImageAllowance = 35;
    static constexpr double kImageInset = 44;
    static constexpr double kImageSizeLimit = 720;

    // The expanded row's height in a row of that width: the content and the cell's 12, the shown
    // picture scaled to the width less 44 in place of 35 points. A picture without a width or
    // height counts as none.
    static double rowHeightForStoryElement(const TQStoryElement& element, double width, bool isCharacter);

    TQStoryElementEditController(TQStoryElementEditControllerOwner* owner, Ref<const TQStoryElement> element,
                                 bool isCharacter, const UserDefaults* defaults = nullptr);
    ~TQStoryElementEditController() override;

    const Ref<const TQStoryElement>& storyElement() const { return element_; }
    bool isCharacter() const { return isCharacter_; }

    // Made on first use; the table parents it, the controller deletes it when it goes.
    TQNewTableViewCellView* cellView();
    // Every control from the element; nothing while the editor writes.
    void adjustToStoryElement();
    // Every control into the element.
    void flushEditing();
    // The name field focused with its text selected.
    void editName();
    void triggerCollapse();
    void adjustIcon();

    QLineEdit* nameField() const { return nameField_; }
    TQImageView* imageView() const { return imageView_; }
    QSlider* importanceSlider() const { return importanceSlider_; }
    TQStoryImportanceIndicator* importanceIndicator() const { return importanceIndicator_; }
    QLineEdit* commentField() const { return commentField_; }
    TQTagSetEditor* tagsField() const;
    TQMarkerSelectorView* markerSelector() const { return markerSelector_; }
    TQStoryElementView* storyElementView() const { return elementView_; }

    // An image dropped, chosen or deleted in the well.
    void imageChanged();

    // ---- The tags field's owner
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return nullptr; }
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t) override;
    void hooterViewTextDidChange(TQHooterView& field) override;
    void hooterViewDidLoseFocus(TQHooterView& field) override;
    // Return writes and leaves the field.
    bool hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) override;

private:
    void buildEditor(QWidget* view);

    TQStoryElementEditControllerOwner* owner_;
    Ref<const TQStoryElement> element_;
    bool isCharacter_;
    const UserDefaults* defaults_;
    QPointer<TQNewTableViewCellView> cellView_;
    QPointer<QWidget> editorView_;
    TQStoryElementView* elementView_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    TQImageView* imageView_ = nullptr;
    QSlider* importanceSlider_ = nullptr;
    TQStoryImportanceIndicator* importanceIndicator_ = nullptr;
    QLineEdit* commentField_ = nullptr;
    QPointer<TQTagSetEditor> tagsField_;
    TQMarkerSelectorView* markerSelector_ = nullptr;
    int blockAdjusting_ = 0;
};

}  // namespace kavrit

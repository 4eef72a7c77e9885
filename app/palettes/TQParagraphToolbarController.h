#pragma once
// The paragraph buttons of the document window's toolbar: a direction button and four alignment
// buttons (checkable QToolButtons) acting on the paragraph editor of a TQParagraphUIOwner. The
// buttons show the resolved direction and alignment of the editor's attributes: in a right-to-left
// paragraph the start alignment lights the right button and the end alignment the left one, and
// the direction and justify buttons take their right-to-left images. Each click sends one
// attribute to the editor; the owner's status refresh calls adjust afterwards.
//
// Main thread only.

#include <QPointer>
#include <QString>
#include <QToolButton>

#include <array>
#include <cstdint>

namespace kavrit {

class TQParagraphUIOwner;

class TQParagraphToolbarController final {
public:
    // The five buttons, made without parent; the toolbar takes them.
    TQParagraphToolbarController();
    ~TQParagraphToolbarController();
    TQParagraphToolbarController(const TQParagraphToolbarController&) = delete;
    TQParagraphToolbarController& operator=(const TQParagraphToolbarController&) = delete;

    // Not retained.
    void setOwner(TQParagraphUIOwner* owner) { owner_ = owner; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Reads the owner's paragraph editor: enables the buttons when it has attributes, sets the
    // direction images and checks the one alignment button (an alignment above 3 leaves them).
    void adjust();

    QToolButton* directionButton() const { return direction_; }
    QToolButton* alignLeftButton() const { return align_[0]; }
    QToolButton* alignCenterButton() const { return align_[1]; }
    QToolButton* alignRightButton() const { return align_[2]; }
    QToolButton* alignJustifyButton() const { return align_[3]; }

    // The actions.
    void direction();
    void alignLeft() { sendAlignmentToEditor(0); }
    void alignCenter() { sendAlignmentToEditor(1); }
    void alignRight() { sendAlignmentToEditor(2); }
    void alignJustify() { sendAlignmentToEditor(3); }
    // 0 left, 1 center, 2 right, 3 justify as the buttons say; in a right-to-left paragraph left
    // and right are the end and the start.
    void sendAlignmentToEditor(std::int32_t alignment);

    // The image name a button shows (normal state); the highlighted one ends in "_h".
    static QString imageNameOfButton(const QToolButton* button);

private:
    QPointer<QToolButton> direction_;
    std::array<QPointer<QToolButton>, 4> align_;
    TQParagraphUIOwner* owner_ = nullptr;
    bool enabled_ = true;
};

}  // namespace kavrit

#pragma once
// The expression editor dressed as a text field: inside a drawn field frame, in a scroll area,
// with an optional insert popup at its left edge and an optional auxiliary button at its right.
// The insert menu of a find field: an empty title item, "Group", "Ungroup", a separator, the 21
// elements from "Or" to "Anything", a separator, "Custom" with the saved expressions (submenus for
// their subfolders) and "Add Selection to Menu"; of a replace field: the title item,
// "Backreference" and "Found Expression". Choosing an element inserts it at the field's selection,
// the field taking the focus first. "Group", "Ungroup" and "Add Selection to Menu" are enabled
// only over a range. Saving asks for a name (a selected named group proposes its own), refuses
// names that are no file names with the reason and asks before replacing a saved expression; every
// find field's menu follows the saved expressions. A double click on a picture opens the panel of
// its element (TQRegexElementEditors.h).
//
// Usage: make the field, call embed() and place frameView() in the container's layout.
// Main thread only.

#include "app/findui/TQRegexEditor.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

#include <functional>
#include <optional>

class QMenu;
class QPushButton;
class QScrollArea;

namespace kavrit {

class TQFlatPopupButton;
class TQKavritFieldFrameView;
class TQRegexCustomExpressionsManager;

// The panels the field asks through; tests replace them.
class TQRegexFieldPanels {
public:
    virtual ~TQRegexFieldPanels() = default;
    // The name entered ("Save Custom Find Expression"), asked again while approve answers false;
    // none when cancelled.
    virtual std::optional<QString> askName(const QString& proposed, const std::function<bool(const QString&)>& approve,
                                           QWidget* window);
    // "Replace" chosen in the alert about an existing expression of that name.
    virtual bool confirmReplace(const QString& name, QWidget* window);
    // A name that is no file name, with the reason.
    virtual void showNameRefused(const QString& reason, QWidget* window);
    // "Can't save expression".
    virtual void showSaveFailed(const QString& reason, QWidget* window);
};

class TQKavritRegexField final : public TQRegexEditor {
    Q_OBJECT
public:
    explicit TQKavritRegexField(QWidget* parent = nullptr);
    ~TQKavritRegexField() override;

    // Wraps the field in its frame and scroll area (once); the frame takes the field's place.
    void embed();
    TQKavritFieldFrameView* frameView() const { return frame_; }
    QScrollArea* scrollView() const { return scroll_; }
    void positionAuxilaryElements();

    void setHasInsertPopup(bool on);
    bool hasPopupButton() const { return hasPopupButton_; }
    void setHasAuxiliaryButton(bool on);
    bool hasAuxiliaryButton() const { return hasAuxiliaryButton_; }
    // Its container sets its icon and what it does.
    QPushButton* auxiliaryButton();
    TQFlatPopupButton* popupButton();
    void setIsReplace(bool isReplace);
    bool isReplace() const { return isReplace_; }
    double insertPopupWidth() const { return insertPopupWidth_; }
    double auxiliaryButtonWidth() const { return auxiliaryButtonWidth_; }

    QMenu* insertMenu() const { return menu_; }
    // How many times the menu was built (one rebuild each change that needs one).
    int menuBuilds() const { return menuBuilds_; }
    // The field takes the focus, then the element goes in at its selection.
    void insertRegex(const Ref<const TQRegex>& element);
    void addSelectionToCustomMenu();
    // The store of saved expressions (the shared one unless replaced) and the panels.
    void setCustomExpressions(TQRegexCustomExpressionsManager* store);
    void setPanels(std::unique_ptr<TQRegexFieldPanels> panels);

protected:
    void selectionDidChange() override;

private:
    void setupMenu();
    void validateMenu();
    TQRegexCustomExpressionsManager& store() const;
    bool approveName(const QString& name);

    TQKavritFieldFrameView* frame_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    TQFlatPopupButton* popup_ = nullptr;
    QPushButton* auxiliary_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* group_ = nullptr;
    QAction* ungroup_ = nullptr;
    QAction* addSelection_ = nullptr;
    TQRegexCustomExpressionsManager* store_ = nullptr;
    std::unique_ptr<TQRegexFieldPanels> panels_;
    ObserverToken customExpressionsChanged_;
    double insertPopupWidth_ = 16;
    double auxiliaryButtonWidth_ = 24;
    bool hasPopupButton_ = false;
    bool hasAuxiliaryButton_ = false;
    bool isReplace_ = false;
    int menuBuilds_ = 0;
};

}  // namespace kavrit

#pragma once
// Toolbar item views and menu utilities: the window toolbar that sizes its item views for its
// size mode, finds items by identifier, reports visibility changes and keeps the user's chosen
// items (chosen in a dialog of the allowed items) under its identifier; the icon view that pops
// up a menu; the labelled separator, an always disabled heading item; and the popup that answers
// which item was chosen. Main thread only.
#include "app/services/TQInterfaceImage.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <functional>

class QListWidget;
class QMenu;

namespace kavrit {

enum class TQToolbarSizeMode { defaultSize = 0, regular = 1, small = 2 };

// Item views that take a size of their own in each size mode.
class TQNormalToolbarItemView {
public:
    virtual ~TQNormalToolbarItemView() = default;
    virtual QSize sizeForSizeMode(TQToolbarSizeMode mode) const = 0;
};

class TQNormalToolbar;

class TQNormalToolbarDelegate {
public:
    virtual ~TQNormalToolbarDelegate() = default;
    // The item of an identifier the toolbar offers (its text is its label in the dialog); null
    // for an identifier it no longer knows. The toolbar owns the action.
    virtual QAction* toolbarItemForIdentifier(TQNormalToolbar& toolbar, const QString& identifier) = 0;
    // After the visibility changed.
    virtual void toolbarWillChangeVisibilityTQ(TQNormalToolbar&, bool /*visible*/) {}
    // The name the customisation dialog gives an item; empty: the shown item's text, else the
    // identifier.
    virtual QString paletteLabelForItemIdentifier(TQNormalToolbar&, const QString& /*identifier*/) { return {}; }
};

// The identifier of a toolbar item (kept on its action).
void TQSetToolbarItemIdentifier(QAction* item, const QString& identifier);
QString TQToolbarItemIdentifier(const QAction* item);

class TQNormalToolbar : public QToolBar {
    Q_OBJECT
public:
    // The chosen items are stored in the user defaults under "TQNormalToolbar Configuration
    // IDENTIFIER".
    TQNormalToolbar(const QString& identifier, TQNormalToolbarDelegate* delegate, QWidget* parent = nullptr);

    const QString& identifier() const { return identifier_; }
    // The items the dialog offers, and those shown until the user chooses others.
    void setAllowedItemIdentifiers(QStringList identifiers) { allowed_ = std::move(identifiers); }
    const QStringList& allowedItemIdentifiers() const { return allowed_; }
    // Shows the stored items, else these.
    void setDefaultItemIdentifiers(const QStringList& identifiers);
    // Shows exactly these items, in order, and stores them.
    void setItemIdentifiers(const QStringList& identifiers);
    QStringList itemIdentifiers() const;

    QAction* toolbarItemWithIdentifier(const QString& identifier) const;
    // Sizes every item view that is a TQNormalToolbarItemView to its size in the mode (fixed: its
    // minimum and maximum); other views keep theirs.
    void setSizeMode(TQToolbarSizeMode mode);
    TQToolbarSizeMode sizeMode() const { return sizeMode_; }
    // Shows or hides the toolbar, then tells the delegate.
    void setToolbarVisible(bool visible);

    // Runs the customisation dialog modally; its choice applies when accepted.
    void runCustomizationPalette();

private:
    void showItems(const QStringList& identifiers);
    QString configurationKey() const;
    friend class TQToolbarCustomizationDialog;
    QString identifier_;
    TQNormalToolbarDelegate* delegate_;
    QStringList allowed_;
    TQToolbarSizeMode sizeMode_ = TQToolbarSizeMode::defaultSize;
};

// The dialog of the allowed items: checked ones are shown, in the list's order.
class TQToolbarCustomizationDialog : public QDialog {
    Q_OBJECT
public:
    explicit TQToolbarCustomizationDialog(TQNormalToolbar& toolbar);
    QListWidget& list() const { return *list_; }
    // Moves a row up (-1) or down (+1).
    void moveRow(int row, int by);
    QStringList chosenItemIdentifiers() const;
    void accept() override;

private:
    TQNormalToolbar& toolbar_;
    QListWidget* list_;
};

// An icon with a small popup triangle that pops its menu up when pressed; no menu, no popup.
class TQPopupMenuIconView : public QToolButton, public TQNormalToolbarItemView {
    Q_OBJECT
public:
    explicit TQPopupMenuIconView(QWidget* parent = nullptr);
    // Neither setter redraws.
    void setImage(TQInterfaceImage image) { image_ = std::move(image); }
    void setPopupMenu(QMenu* menu) { menu_ = menu; }  // not owned
    QMenu* popupMenu() const { return menu_; }
    // 37 x 32 in the regular mode, 29 x 24 in the others.
    QSize sizeForSizeMode(TQToolbarSizeMode mode) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TQInterfaceImage image_;
    QPointer<QMenu> menu_;
};

// A section heading inside a menu: never enabled, whatever validation or an action decide.
class NSLabeledSeperatorMenuItem : public QAction {
    Q_OBJECT
public:
    static NSLabeledSeperatorMenuItem* itemWithTitle(const QString& title, QObject* parent);

private:
    NSLabeledSeperatorMenuItem(const QString& title, QObject* parent);
};

class TQPopupMenuHelper {
public:
    // Pops the menu up at the point (global coordinates) with the item at the index shown as
    // selected and answers the index of the chosen item, or -1 when nothing was chosen. The
    // menu's actions are left as they are, so a chosen item also performs its own action.
    static int popupMenu(QMenu& menu, QPoint globalPoint, int selectedItemIndex);
};

}  // namespace kavrit

#pragma once
// The document toolbar "kavrit_document_toolbar": the thirty items it allows (then the separator,
// space and flexible space), the ten it shows by default, and each item made from its row: a
// button performing its command through the window, a view showing one of the window's controls
// (the wells, the alignment buttons, the direction button), or a popup of a menu (export, sort,
// notes, autotitles, breaks, Show). Items are enabled by the document's toolbar validation.
//
// The menus of notes, autotitles and breaks belong to managers above the window; they are filled
// through TQDocumentToolbarMenus (none bound: empty), each time the menu is about to show. The
// export, sort and Show menus are made once; Show goes through the window's registry.
//
// Main thread only.

#include "app/controls/TQToolbarItems.h"

#include "editing/TQCommandIds.h"

#include "platform/foundation/Hook.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace kavrit {

class TQKavritDocument;
class TQKavritDocumentWindow;

inline const QString kTQToolbarSeparatorItem = QStringLiteral("separator");
inline const QString kTQToolbarSpaceItem = QStringLiteral("space");
inline const QString kTQToolbarFlexibleSpaceItem = QStringLiteral("flexible-space");

// The menus of the managers above the window (the shell binds them once at start-up).
class TQDocumentToolbarMenus {
public:
    virtual ~TQDocumentToolbarMenus() = default;
    static Hook<TQDocumentToolbarMenus*>& hook();
    // The bound menus, else ones that add nothing.
    static TQDocumentToolbarMenus& shared();

    virtual void buildInsertNoteMenu(QMenu&, TQKavritDocument&) {}
    virtual void buildInsertAutotitleMenu(QMenu&, TQKavritDocument&) {}
    virtual void buildBreaksMenu(QMenu&, TQKavritDocument&) {}
};

enum class TQDocumentToolbarItemKind { button, view, popup };

struct TQDocumentToolbarItemSpec {
    const char* identifier;
    TQDocumentToolbarItemKind kind;
    const char* image;
    // The texts are WindowTr's, marked with QT_TRANSLATE_NOOP and translated where shown.
    const char* label;
    // Empty: the label.
    const char* paletteLabel;
    // Empty: the label; "-": none.
    const char* toolTip;
    // The command of a button.
    std::optional<TQCommandId> action;
};

class TQDocumentToolbar {
public:
    explicit TQDocumentToolbar(TQKavritDocumentWindow& window) : window_(window) {}

    static const std::vector<TQDocumentToolbarItemSpec>& itemSpecs();
    static const TQDocumentToolbarItemSpec* specForIdentifier(const QString& identifier);
    static QStringList allowedItemIdentifiers();
    static QStringList defaultItemIdentifiers();
    // The label shown in the customisation dialog.
    static QString paletteLabelForIdentifier(const QString& identifier);

    // A new item (its parent the toolbar); one outside the table has only its identifier. A popup
    // made for the customisation palette takes the regular size, one inserted the toolbar's.
    QAction* itemForIdentifier(TQNormalToolbar& toolbar, const QString& identifier, bool willBeInsertedIntoToolbar);

    enum class MenuFilling { once, firstShow, eachShow };
    // The popup's menu and, as its menu form, an item titled with its label holding a copy; each
    // filled when made (once), when it first shows, or each time it is about to show.
    void adjustMenuToolbarItem(QAction* item, const std::function<void(QMenu&)>& fill, MenuFilling filling);
    // The menu form of a popup item; null for other items.
    static QAction* menuFormRepresentation(const QAction* item);
    // The "track-changes" image by the tracking mode.
    static QString trackChangesImageName(std::int32_t trackChangesMode);
    // Every item enabled by the document's toolbar validation, the track-changes image set again.
    void validateItems(TQNormalToolbar& toolbar);

private:
    // The command of a button or menu item, through the window's chain; a beep when nothing
    // answers it.
    void performAction(TQCommandId command);
    void fillMenu(const QString& identifier, QMenu& menu);

    TQKavritDocumentWindow& window_;
    // The alignment buttons' container, made on first use; the window's child when not shown.
    QPointer<QWidget> alignment_;
};

}  // namespace kavrit

// The document view's contextual menu: what the click was on selected, then the current text
// editor's items and the document's made into a menu.

#include "app/views/TQTextDocumentView.h"

#include "controller/TQKavritDocumentModel.h"

#include "editing/multipart/TQMultipartEditor.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace kavrit {

namespace {

using Type = TQInlineLocationType;

// The inlines a menu is about as a whole.
bool isWholeMenuInline(Type type) {
    // A location whose type falls to the default, such as plain text or a table, stays the menu's
    // target as it was clicked; selectForMenu does not widen it.
    switch (type) {
    case Type::Autotitle:
    case Type::Citation:
    case Type::Hyperlink:
    case Type::CrossReference:
    case Type::Bookmark:
    case Type::IndexMark:
    case Type::StoryPoint:
    case Type::NoteReference: return true;
    default: return false;
    }
}

}  // namespace

// Fills the menu in list order and calls itself for items with subitems, so nesting follows the
// item tree to whatever depth it has.
void TQAddContextualActionItems(QMenu& menu, const std::vector<Ref<TQContextualActionItem>>& items) {
    for (const Ref<TQContextualActionItem>& item : items) {
        // Validation comes before the title, enabled flag and state are read, since it is the
        // item's chance to bring them up to date.
        item->validate();
        if (item->isSeperator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (!item->subitems().empty()) {
            QMenu* submenu = menu.addMenu(item->title());
            TQAddContextualActionItems(*submenu, item->subitems());
            action = submenu->menuAction();
        } else {
            action = menu.addAction(item->title());
            action->setEnabled(item->enabled());
            // The lambda holds its own Ref, so the item lives as long as the connection, even
            // after the caller's vector is gone. The action is also the context object, which ends
            // the connection with it.
            QObject::connect(action, &QAction::triggered, action, [item] { item->performAction(); });
        }
        // State 0 gives a plain entry; a nonzero state, 1 or -1 alike, shows as checked.
        action->setCheckable(item->state() != 0);
        action->setChecked(item->state() != 0);
    }
}

// Makes the selection fit the click before the menu is built. The result none means nothing lies
// under the point, again means a selection failed and may be retried, and selected means the menu
// can go ahead.
TQTextDocumentView::MenuSelection TQTextDocumentView::selectForMenu(Point point) {
    Ref<const TQDocumentTextRange> location = documentLocationAtPoint(point, nullptr);
    if (!location) return MenuSelection::none;
    TQMultipartEditor& editor = owner_->multipartEditor();
    Ref<const TQDocumentTextRange> current = editor.currentDocumentTextRange();
    // Both variables are captured by reference, so after the inline is selected below, the next
    // call compares the new range with the new location.
    const auto fits = [&] { return current && current->fitsWithDocumentTextRange(*location); };
    if (isWholeMenuInline(location->inlineType()) && !fits()) {
        if (const Ref<const TQDocumentTextRange> whole =
                editor.documentAccessor().rangeOfTextInlineAtLocation(*location)) {
            if (!selectDocumentTextRange(*whole)) return MenuSelection::again;
            // The inline, now selected, is what the menu is about.
            location = whole;
            current = editor.currentDocumentTextRange();
        }
    }
    if (!fits()) return selectDocumentTextRange(*location) ? MenuSelection::selected : MenuSelection::again;
    // A click inside the existing selection leaves it alone, so the menu acts on everything the
    // user had selected.
    if (current->containsLocation(*location)) return MenuSelection::selected;
    if (TQTextEditor* text = editor.currentEventResponderEditor()) {
        // A click in the same text but outside the selection is played to the editor as a double
        // click without modifiers. The release follows at once, so the editor is not left in a
        // drag.
        text->userClickedEdge(location->characterEdge(), 2, true, 0);
        text->userReleasedMouseButton();
    }
    return MenuSelection::selected;
}

std::unique_ptr<QMenu> TQTextDocumentView::menuForPoint(Point point) {
    lastMenuAttempts_ = 0;
    if (!owner_) return nullptr;
    // As with a press, a selection that keeps failing is given up after the last restart.
    MenuSelection selection = MenuSelection::again;
    // The test comes before the count is raised, so selectForMenu runs at most
    // kMaxMouseDownRestarts + 1 times.
    while (selection == MenuSelection::again && lastMenuAttempts_ <= kMaxMouseDownRestarts) {
        ++lastMenuAttempts_;
        selection = selectForMenu(point);
    }
    if (selection != MenuSelection::selected) return nullptr;
    TQTextEditor* text = currentTextEditor();
    if (!text) return nullptr;
    std::vector<Ref<TQContextualActionItem>> items;
    text->addItemsForContextualActions(items);
    // When the text editor offers nothing there is no menu, and the document is not asked for its
    // items.
    if (items.empty()) return nullptr;
    owner_->addItemsForContextualActions(items);
    auto menu = std::make_unique<QMenu>(this);
    TQAddContextualActionItems(*menu, items);
    return menu;
}

void TQTextDocumentView::contextMenuEvent(QContextMenuEvent* event) {
    const QPointF at = event->pos();
    // The menu is destroyed when this function returns, so menuPresenter_ must be finished with it
    // by then and must not keep the reference.
    const std::unique_ptr<QMenu> menu = menuForPoint(convertPointFromWidget(at));
    if (!menu) return;
    if (menuPresenter_)
        menuPresenter_(*menu, event->globalPos());
    else
        menu->exec(event->globalPos());
}

}  // namespace kavrit

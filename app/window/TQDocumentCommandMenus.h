#pragma once
// The document commands in the application's menus: the items of the Edit, Insert, Format and
// Review menus made in the command registry from their command ids, each titled and keyed by its
// command's row (TQCommandIds.h) and validated by the registry when its menu shows. Main thread
// only.

#include "app/services/TQCommands.h"

#include <QStringList>

#include <initializer_list>
#include <optional>

class QMenu;

namespace kavrit {

// The commands' items, in order (none: a separator), validated by the registry when the menu
// shows.
void addCommandMenuItems(QMenu& menu, TQCommandRegistry& registry,
                         std::initializer_list<std::optional<TQCommandId>> commands);

// The items of the menus, each validated by the registry when its menu shows.
void addDocumentFormatMenuItems(QMenu& format, TQCommandRegistry& registry);
void addDocumentInsertMenuItems(QMenu& insert, TQCommandRegistry& registry);
// Convert Text to Citations... and Unscan Document.
void addDocumentBibliographyMenuItems(QMenu& bibliography, TQCommandRegistry& registry);
// The review commands: navigation, track changes, spelling, sorting, the table of contents.
void addDocumentReviewMenuItems(QMenu& review, TQCommandRegistry& registry);
// Undo, Redo, Cut, Copy, Paste, Select All and Find..., their keys the actions' shortcuts.
void addDocumentEditMenuItems(QMenu& edit, TQCommandRegistry& registry);
// The extensions (lower case) of the image files TQCommandId::InsertFile inserts.
QStringList documentInsertableImageExtensions();

}  // namespace kavrit

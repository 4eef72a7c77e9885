#pragma once
// The document commands in the application's menus: the Format and Insert items made in the
// command registry under their selector names, and the responder that hands them to the front
// document's commands (TQDocumentCommands.h), so an item is enabled while that document answers it.
// Main thread only.

#include "app/services/TQCommands.h"

#include <QStringList>

#include <functional>

class QMenu;

namespace kavrit {

class TQKavritDocument;

// The front document; null without one.
class TQFrontDocumentResponder final : public TQCommandResponder {
public:
    explicit TQFrontDocumentResponder(std::function<TQKavritDocument*()> front) : front_(std::move(front)) {}
    bool respondsToCommand(const QString& selector) const override;
    void performCommand(const QString& selector) override;
    TQCommandValidation validateCommand(const QString& selector) override;

private:
    std::function<TQKavritDocument*()> front_;
};

// The items of the two menus, each validated by the registry when its menu shows.
void addDocumentFormatMenuItems(QMenu& format, TQCommandRegistry& registry);
void addDocumentInsertMenuItems(QMenu& insert, TQCommandRegistry& registry);
// The review commands: navigation, track changes, spelling, sorting, the table of contents.
void addDocumentReviewMenuItems(QMenu& review, TQCommandRegistry& registry);
// Undo, Redo, Cut, Copy, Paste and Select All, showing their keys (the view binds them).
void addDocumentEditMenuItems(QMenu& edit, TQCommandRegistry& registry);
// The extensions (lower case) of the image files kavritInsertFile: inserts.
QStringList documentInsertableImageExtensions();

}  // namespace kavrit

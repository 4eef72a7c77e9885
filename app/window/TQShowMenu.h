#pragma once
// The Show menu: the document view options (invisible characters, margins and frames) as
// toggles, each checked while its option is set. The application's menu sends them to the front
// window through TQFrontWindowShowResponder; the toolbar's menu goes through its window's own
// registry. Main thread only.

#include "app/services/TQCommands.h"

#include <functional>
#include <memory>

class QMenu;

namespace kavrit {

class TQKavritDocumentWindow;

// Appends the items (with their separators) to the menu, through the registry.
void buildShowMenuInMenu(QMenu& menu, TQCommandRegistry& registry);
std::unique_ptr<QMenu> makeShowMenu(TQCommandRegistry& registry);
bool isShowMenuCommand(const QString& selector);

// Answers the Show menu's commands, and only those, with the front window's view options; none
// without a front window.
class TQFrontWindowShowResponder final : public TQCommandResponder {
public:
    explicit TQFrontWindowShowResponder(std::function<TQKavritDocumentWindow*()> front) : front_(std::move(front)) {}
    bool respondsToCommand(const QString& selector) const override;
    void performCommand(const QString& selector) override;
    TQCommandValidation validateCommand(const QString& selector) override;

private:
    std::function<TQKavritDocumentWindow*()> front_;
};

}  // namespace kavrit

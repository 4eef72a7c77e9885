// The Show menu of the document view options.

#include "app/window/TQShowMenu.h"

#include "app/window/TQKavritDocumentWindow.h"

#include <QCoreApplication>
#include <QMenu>

namespace kavrit {

namespace {

struct ShowItem {
    const char* selector;  // null: a separator
    const char* title;
};

constexpr ShowItem kShowItems[] = {
    {"showSpaces:", "Spaces"},
    {"showTabs:", "Tabs"},
    {"showSoftHyphens:", "Soft Hyphens"},
    {nullptr, nullptr},
    {"showLineBreaks:", "Line Breaks"},
    {"showParagraphBreaks:", "Paragraph Breaks"},
    {"showColumnBreaks:", "Column Breaks"},
    {"showSectionBreaks:", "Section Breaks"},
    {"showPageBreaks:", "Page Breaks"},
    {"showPageStyleBreaks:", "Page Style Breaks"},
    {nullptr, nullptr},
    {"showAllHidden:", "All Invisible Characters"},
    {nullptr, nullptr},
    {"showPageMargins:", "Page Margins"},
    {"showHooterFrames:", "Header/Footer Frames"},
    {nullptr, nullptr},
    {"showInvisibleTableLines:", "Invisible Table Lines"},
    {"showCitationFrames:", "Citations"},
    {"showAutotitleFrames:", "Auto-Titles"},
    {"showReferenceFrames:", "References"},
    {"showHyperlinkFrames:", "Hyperlinks"},
};

}  // namespace

void buildShowMenuInMenu(QMenu& menu, TQCommandRegistry& registry) {
    for (const ShowItem& item : kShowItems) {
        if (!item.selector) {
            menu.addSeparator();
            continue;
        }
        menu.addAction(registry.addCommand(QString::fromLatin1(item.selector),
                                           QCoreApplication::translate("TQKavritAppController", item.title)));
    }
    registry.attachMenu(&menu);
}

std::unique_ptr<QMenu> makeShowMenu(TQCommandRegistry& registry) {
    auto menu = std::make_unique<QMenu>(QCoreApplication::translate("TQKavritAppController", "Show"));
    buildShowMenuInMenu(*menu, registry);
    return menu;
}

bool isShowMenuCommand(const QString& selector) {
    for (const ShowItem& item : kShowItems)
        if (item.selector && selector == QLatin1String(item.selector)) return true;
    return false;
}

bool TQFrontWindowShowResponder::respondsToCommand(const QString& selector) const {
    TQKavritDocumentWindow* window = front_ ? front_() : nullptr;
    return window && isShowMenuCommand(selector) && window->responderChain().targetForCommand(selector);
}

void TQFrontWindowShowResponder::performCommand(const QString& selector) {
    if (TQKavritDocumentWindow* window = front_ ? front_() : nullptr) window->responderChain().performCommand(selector);
}

TQCommandValidation TQFrontWindowShowResponder::validateCommand(const QString& selector) {
    TQKavritDocumentWindow* window = front_ ? front_() : nullptr;
    return window ? window->responderChain().validateCommand(selector) : TQCommandValidation{.enabled = false};
}

}  // namespace kavrit

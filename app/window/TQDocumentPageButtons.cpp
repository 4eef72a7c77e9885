// The bottom bar's page buttons: a screen up and down and to the first and the last page, the
// document's page-scrolling commands; usable only in the active window.

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQKavritDocumentWindow.h"
#include "app/window/WindowTr.h"

namespace kavrit {

namespace {

struct PageButton {
    const char* objectName;
    const char* toolTip;
    TQCommandId command;
};

// The order is the contract: entry i describes pageButtons_[i] both at setup and when a click is
// looked up, so the table needs an entry for each slot of that array.
constexpr PageButton kPageButtons[] = {
    {"page_up", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Previous Page"), TQCommandId::ScrollPageUp},
    {"page_down", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Next Page"), TQCommandId::ScrollPageDown},
    {"page_home", QT_TRANSLATE_NOOP("kavrit::WindowTr", "First Page"), TQCommandId::ScrollToBeginningOfDocument},
    {"page_end", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Last Page"), TQCommandId::ScrollToEndOfDocument},
};

}  // namespace

void TQKavritDocumentWindow::setUpPageButtons(QBoxLayout& bar) {
    for (std::size_t i = 0; i < pageButtons_.size(); ++i) {
        auto* button = new TQDocumentBottomBarButton;
        button->setObjectName(QString::fromLatin1(kPageButtons[i].objectName));
        button->setType(TQBottomBarButtonType::pushButton);
        // The table holds only text marked for translation; the lookup happens here, at run time.
        button->setToolTip(WindowTr::tr(kPageButtons[i].toolTip));
        button->setAccessibleName(button->toolTip());
        button->setDrawsRightEdge(false);
        // The height follows the page-goto button, which therefore has to be created first;
        // without it the buttons are 22 by 22.
        button->setFixedSize(22, pageGotoButton_ ? pageGotoButton_->height() : 22);
        button->setDelegate(this);
        // Only the starting state; setBottomBarButtonEnabled changes it afterwards.
        button->setEnabled(isActiveWindow());
        bar.addWidget(button);
        pageButtons_[i] = button;
    }
}

// Empty slots are skipped, so this may run before setUpPageButtons has filled the array.
void TQKavritDocumentWindow::setBottomBarButtonEnabled(bool enabled) {
    for (TQDocumentBottomBarButton* button : pageButtons_)
        if (button) button->setEnabled(enabled);
}

// Tells the caller whether the button is one of these four. A disabled one still returns true,
// though its command does not run.
bool TQKavritDocumentWindow::performPageButton(TQDocumentBottomBarButton* button) {
    for (std::size_t i = 0; i < pageButtons_.size(); ++i) {
        if (button != pageButtons_[i]) continue;
        if (button->isEnabled()) document_->commands().performCommand(kPageButtons[i].command);
        return true;
    }
    return false;
}

}  // namespace kavrit

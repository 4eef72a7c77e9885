// The Format and Insert menu items of the document commands.

#include "app/window/TQDocumentCommandMenus.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentValidation.h"
#include "app/window/TQKavritDocument.h"

#include "model/content/TQImageData.h"

#include <QCoreApplication>
#include <QMenu>

namespace kavrit {

namespace {

QString menuText(const char* text) { return QCoreApplication::translate("TQKavritDocument", text); }

struct MenuItem {
    const char* selector;
    const char* title;
    QKeySequence shortcut = {};
};

void addItems(QMenu& menu, TQCommandRegistry& registry, std::initializer_list<MenuItem> items) {
    for (const MenuItem& item : items) {
        if (!item.selector) {
            menu.addSeparator();
            continue;
        }
        menu.addAction(registry.addCommand(QString::fromLatin1(item.selector), menuText(item.title), item.shortcut));
    }
    registry.attachMenu(&menu);
}

}  // namespace

bool TQFrontDocumentResponder::respondsToCommand(const QString& selector) const {
    TQKavritDocument* document = front_ ? front_() : nullptr;
    return document && document->commands().respondsToCommand(selector);
}

void TQFrontDocumentResponder::performCommand(const QString& selector) {
    if (TQKavritDocument* document = front_ ? front_() : nullptr) document->commands().performCommand(selector);
}

TQCommandValidation TQFrontDocumentResponder::validateCommand(const QString& selector) {
    TQKavritDocument* document = front_ ? front_() : nullptr;
    if (!document) return {.enabled = false};
    return document->validation().validateMenuItem(
        selector, [document, &selector] { return document->commands().validateCommand(selector); });
}

void addDocumentReviewMenuItems(QMenu& review, TQCommandRegistry& registry) {
    addItems(review, registry,
             {{"gotoPage:", "Go to Page..."},
              {nullptr, nullptr},
              {"activateTrackChanges:", "&Track Changes", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
              {"pauseTrackingChanges:", "Pause Tracking Changes"},
              {"nextChange:", "Next Change"},
              {"previousChange:", "Previous Change"},
              {"acceptChange:", "Accept Change"},
              {"rejectChange:", "Reject Change"},
              {nullptr, nullptr},
              {"checkSpelling:", "Find Next Misspelling", QKeySequence(Qt::CTRL | Qt::Key_Semicolon)},
              {"showGuessPanel:", "Spelling..."},
              {"kavritCheckSpellingInSelection:", "Check Spelling in Selection"},
              {"kavritCheckSpellingInDocument:", "Check Spelling in Document"},
              {nullptr, nullptr},
              {"kavritSort_sortAscending:", "Sort Ascending"},
              {"kavritSort_sortDescending:", "Sort Descending"},
              {"kavritSort_advancedSort:", "Sort..."},
              {"kavritSort_repeatLastSort:", "Repeat Last Sort"},
              {nullptr, nullptr},
              {"kavritInsertTOC:", "Insert Table of Contents"}});
}

void addDocumentFormatMenuItems(QMenu& format, TQCommandRegistry& registry) {
    addItems(format, registry,
             {{"kavritSetDirectionLTR:", "Left to Right"},
              {"kavritSetDirectionRTL:", "Right to Left"},
              {nullptr, nullptr},
              {"savePageStyleChanges:", "Save Page Style Changes"},
              {"createNewPageStyle:", "New Page Style from Selection"},
              {"saveSectionStyleChanges:", "Save Section Style Changes"},
              {"createNewSectionStyle:", "New Section Style from Selection"},
              {"saveParagraphStyleChanges:", "Save Paragraph Style Changes"},
              {"createNewParagraphStyle:", "New Paragraph Style from Selection"},
              {"saveCharacterStyleChanges:", "Save Character Style Changes"},
              {"createNewCharacterStyle:", "New Character Style from Selection"},
              {nullptr, nullptr},
              {"kavritShowStyleReplaceSheet:", "Replace Styles..."},
              {"kavritShowDocumentSetup:", "Document Setup..."},
              {nullptr, nullptr},
              {"kavritAddAnnotation:", "Add Comment"},
              {"kavritEditComment:", "Edit Comment"},
              {"kavritDeleteComment:", "Delete Comment"},
              {"kavritDeleteAllComments:", "Delete All Comments..."},
              {"kavritGoToNextAnnotation:", "Next Comment"},
              {"kavritGoToPreviousAnnotation:", "Previous Comment"},
              {"kavritToggleAnnotationsPane:", "Comments Pane"},
              {nullptr, nullptr},
              {"bringForward:", "Bring Forward"},
              {"bringToFront:", "Bring to Front"},
              {"sendBackward:", "Send Backward"},
              {"sendToBack:", "Send to Back"}});
}

void addDocumentInsertMenuItems(QMenu& insert, TQCommandRegistry& registry) {
    addItems(insert, registry,
             {{"kavritInsertDate:", "Date..."},
              {"kavritInsertHyperlink:", "Hyperlink..."},
              {"kavritInsertBookmark:", "Bookmark"},
              {"kavritInsertStoryPoint:", "Story Point"},
              {nullptr, nullptr},
              {"kavritInsertTable:", "&Table..."},
              {"kavritTextToTable:", "Convert Text to Table"},
              {"kavritMakeSectionFromSelection:", "Section from Selection"},
              {nullptr, nullptr},
              {"kavritInsertImage:", "Image..."},
              {"kavritInsertTextBox:", "Text Box"},
              {"kavritInsertIndex:", "Index..."}});
}

QStringList documentInsertableImageExtensions() {
    QStringList extensions;
    for (const QString& extension : kavritSupportedImageExtensions()) extensions << extension.toLower();
    return extensions;
}

}  // namespace kavrit

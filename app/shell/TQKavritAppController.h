#pragma once
// The application controller: the defaults it registers (the 20 document variable names) and
// converts once (the typographer-quote options of a first launch), errors shown with the text of
// the failed operation, the templates submenu and the commands that open templates, the spelling
// mode and Help menus, and the settings shared with the thumbnailer.
//
// Main thread only.

#include "platform/foundation/Exception.h"

#include <QMenu>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace kavrit {

class TQApplicationSupportResourceManager;
class TQCharacterAttributesUIClient;
class TQKavritDocumentController;
class TQPlainTextImportPanel;
class TQRTFImportPanel;
class TQStatisticsPaletteClient;
class TQTemplateManager;
class UserDefaults;

inline const QString kTQCustomVariableNames = QStringLiteral("CustomVariableNames");
inline const QString kTQTypographerQuotesOptionsID = QStringLiteral("typographer quotes options id");
inline const QString kTQQuickViewPreviewLimit = QStringLiteral("TQQuickViewPreviewLimit");

struct TQKavritAppControllerOptions {
    // Null: the standard defaults and the shared template manager.
    UserDefaults* defaults = nullptr;
    TQTemplateManager* templates = nullptr;
    // Shows an error (the application's alert when unset).
    std::function<void(const Error&)> showError;
    // Opens a web page (QDesktopServices when unset).
    std::function<void(const QUrl&)> openInBrowser;
};

class TQKavritAppController {
public:
    TQKavritAppController(TQKavritDocumentController& documents, TQKavritAppControllerOptions options = {});
    ~TQKavritAppController();

    // The registration of "CustomVariableNames" and the one-time typographer-quote conversion.
    static void initialize(UserDefaults& defaults);
    static QStringList defaultCustomVariableNames();

    // An error without a description but with a failure reason is shown as "OPERATION REASON".
    void presentErrorForOperation(const Error& error, const QString& operation) const;
    static Error errorForOperation(const Error& error, const QString& operation);

    // "Browse" (the open-template window the document controller shows, else the default
    // template), a separator, then a submenu a template folder (the templates manager's order).
    void buildOpenTemplateSubmenu(QMenu& menu);
    void openTemplateWithID(const QString& templateID);
    // The default template, "factory:default/default" when its file is gone.
    void newFromDefault();

    // The spell-as-you-type mode (0 off, 1 per word, 2 per paragraph): set when it differs, the
    // menu's check marks following.
    void setSpellingMode(std::int32_t mode);
    // "Don't Check Spelling", "Check Spelling per Word", "Check Spelling per Paragraph".
    void buildSpellingMenu(QMenu& menu);
    void adjustSpellingMenu();
    // About, Privacy, and the maker's help, training and licence pages.
    void buildHelpMenu(QMenu& menu);
    // The page at the path of the maker's address (TQMakerWebAddress); nothing while it is empty.
    void openMakerPage(const QString& path) const;

    // The import commands: a file chosen in an open dialog opens as a new untitled document; a
    // failure is presented with the command's text. The plain-text and RTF encodings chosen are
    // in force for that import only.
    void importPlainText();
    void importRTF();
    void importDOC();
    void importOPML();
    TQPlainTextImportPanel& plainTextImportPanel();
    TQRTFImportPanel& rtfImportPanel();

    // "TQQuickViewPreviewLimit", which the thumbnailer reads from the same settings file: 10 when
    // absent or 0; stored unchanged.
    std::int64_t quickViewPreviewLimit() const;
    void setQuickViewPreviewLimit(std::int64_t limit);

    // ---- Blocking (TQPaletteBlocking.cpp), while a modal editor runs: the paragraph, page and
    // table palettes and the statistics palette lose their front clients, and the character
    // palette gets the blocker, which shows nothing and refuses every change; so do the style
    // managers (the character manager's blocker, none for the others) and the style-set manager.
    // Unblocking takes the blockers away and gives the palettes and managers back to the document
    // they showed (else the front document window) and the editor its text view holds at once,
    // whether or not that window becomes active again; others register as they gain focus. Blocks nest: only the outermost
    // unblock unblocks.
    void blockAllManagersAndPalettes();
    void unblockAllManagersAndPalettes();
    TQCharacterAttributesUIClient& dummyBlockerEditor();

private:
    TQTemplateManager& templates() const;
    UserDefaults& defaults() const;

    TQKavritDocumentController& documents_;
    TQKavritAppControllerOptions options_;
    bool observingTemplates_ = false;
    std::array<QAction*, 3> spellingItems_{};
    std::unique_ptr<TQPlainTextImportPanel> plainTextImportPanel_;
    std::unique_ptr<TQRTFImportPanel> rtfImportPanel_;
    std::unique_ptr<TQCharacterAttributesUIClient> blocker_;
    std::int64_t blockNesting_ = 0;
    // The statistics palette's client when the outermost block began: the document the palettes
    // showed. Compared, never followed.
    const TQStatisticsPaletteClient* frontBeforeBlock_ = nullptr;
};

}  // namespace kavrit

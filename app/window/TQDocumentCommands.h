#pragma once
// The document's menu commands, keyed by command id, as one responder of the chain: style sets
// and styles, format and general editing (TQDocumentStyleCommands.cpp), the Insert menu and its
// sheets (TQDocumentInsertCommands.cpp), comments (TQDocumentCommentCommands.cpp) and the style
// replace and document setup sheets (TQDocumentSheetCommands.cpp).
//
// Each command picks the editor of the document model's multipart editor (or the model) and hands
// it the value of its sender, the menu item's represented object. A command is enabled while its
// editor is there (and its own test holds); with no current editor it is disabled and does
// nothing. Modifiers follow the key table: Alt stands for Option, Ctrl for Command.
//
// The sheets are window-modal dialogs on the document view's window (on no window without a
// view); each command answers its sheet so that callers and tests can drive it. Main thread only.

#include "app/services/TQCommands.h"
#include "app/views/TQPanelTextTracking.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Object.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace kavrit {

class TQAttributeReplaceSheet;
class TQDocumentReviewCommands;
class TQDocumentSetupSheet;
class TQHyperlink;
class TQIndex;
class TQInsertDateSheet;
class TQInsertTableSheet;
class TQKavritDocument;
class TQStyleSet;
class TQTextBox;
class TQDocumentTextRange;

// While it lives the application's palettes and attribute managers are blocked (through the style
// services' blocking, which nests): around the hyperlink panel and the sort dialog.
class TQPalettesBlockedScope {
public:
    TQPalettesBlockedScope();
    ~TQPalettesBlockedScope();
    TQPalettesBlockedScope(const TQPalettesBlockedScope&) = delete;
    TQPalettesBlockedScope& operator=(const TQPalettesBlockedScope&) = delete;
};

// The sheets and panels the commands run: the match-styles sheet of the style interface, the
// hyperlink panel of the page set-up interface and the insert-index dialog of the index interface.
// Tests replace the whole set.
class TQDocumentCommandPanels {
public:
    virtual ~TQDocumentCommandPanels() = default;
    // The sheet on the window; ended with 0 for Cancel, else 1 with the matching method (0-2).
    virtual QDialog* beginMatchStylesSheet(QWidget* window, std::function<void(int returnCode, int method)> ended);
    // The edited hyperlink, its display text edited in the document's attributes and track-changes
    // rules; null when cancelled.
    virtual Ref<const TQHyperlink> runHyperlinkPanel(const TQHyperlink& hyperlink, const TQPanelTextContext& context,
                                                     QWidget* window);
    // The index the insert-index dialog chose among the document's; null when cancelled.
    virtual Ref<const TQIndex> runInsertIndexDialog(const std::vector<Ref<const TQIndex>>& indexes, QWidget* window);
    // The confirmation of deleting comments: true for the first button.
    virtual bool confirmDeleteComments(const QString& message, const QString& informative, const QString& button,
                                       QWidget* window);
    virtual void beep();
};

class TQDocumentCommands final : public TQCommandTable {
public:
    explicit TQDocumentCommands(TQKavritDocument& document);
    ~TQDocumentCommands() override;
    TQDocumentCommands(const TQDocumentCommands&) = delete;
    TQDocumentCommands& operator=(const TQDocumentCommands&) = delete;

    // Null: the stand-in dialogs.
    void setPanels(std::unique_ptr<TQDocumentCommandPanels> panels);
    TQDocumentCommandPanels& panels() const { return *panels_; }

    // The command with its sender; false when the document does not answer it.
    bool performCommandWithSender(TQCommandId command, const TQCommandSender& sender) override;
    // The sender of the command being performed.
    const TQCommandSender& sender() const { return sender_; }
    void performCommand(TQCommandId command) override;

    // ---- Style sets, styles, format and general editing (TQDocumentStyleCommands.cpp)
    bool canSetStyleSet() const;
    // Switches at once (method 3) when the text model may be forced, else through the sheet.
    void setStyleSet(Ref<TQStyleSet> styleSet);
    // Option alone turns smart application off; Command with Option, or no Option, keeps it on.
    static bool smartStyleApplication(Qt::KeyboardModifiers modifiers);
    // In a note, the caret back at its reference; in full screen, leaving it; else nothing.
    void cancel();
    // Bound by the window: whether it is in full screen, and leaving it.
    void setFullScreen(std::function<bool()> inFullScreen, std::function<void()> leave) {
        inFullScreen_ = std::move(inFullScreen);
        leaveFullScreen_ = std::move(leave);
    }

    // ---- Inserts (TQDocumentInsertCommands.cpp)
    bool canInsertDate() const;
    bool canInsertHyperlinks() const;
    bool canInsertIndex() const;
    bool canInsertTable() const;
    bool canInsertImage() const;
    bool canInsertTextBox() const;
    TQInsertDateSheet* beginInsertDate();
    TQInsertTableSheet* beginInsertTable();
    void insertHyperlink();
    // A hyperlink double-clicked: the panel over it, its display text in the attributes where the
    // selection stands; null when cancelled.
    Ref<const TQHyperlink> editHyperlink(const TQHyperlink& hyperlink);
    // Null gives the insert-index dialog's choice; beeps when no index may be inserted.
    void insertIndexForDocumentIndex(const TQIndex* index);
    void insertTextBox();
    // Each answers the range of the new box's text (null when nothing was inserted).
    Ref<const TQDocumentTextRange> insertFloatingTextBox(const TQTextBox& box);
    Ref<const TQDocumentTextRange> insertInlineTextBox(const TQTextBox& box);

    // ---- Comments (TQDocumentCommentCommands.cpp)
    bool canInsertAnnotation() const;
    void deleteAllComments();
    void editComment();
    void deleteComment();
    void toggleAnnotationsPane();

    // ---- Style replace and document setup (TQDocumentSheetCommands.cpp); the sheets live as
    // long as the document
    TQAttributeReplaceSheet* showStyleReplaceSheet();
    TQDocumentSetupSheet* showDocumentSetup();

    // ---- Navigation, track changes, spelling, markers, autotitles, the quick index
    // (TQDocumentReviewCommands.h)
    TQDocumentReviewCommands& review() const { return *review_; }

private:
    void registerStyleCommands();
    void registerInsertCommands();
    void registerCommentCommands();
    void registerSheetCommands();
    // Undo, redo, the pasteboard and Select All (TQDocumentEditCommands.cpp).
    void registerEditCommands();
    // The command, enabled while the model has a current editor and the test (if any) holds.
    void addEditorCommand(TQCommandId command, Perform perform, std::function<bool()> test = {});
    bool hasCurrentEditor() const;
    QWidget* sheetWindow() const;
    void insertDateSheetEnded(int returnCode);
    void insertTableSheetEnded(TQInsertTableSheet& sheet, int returnCode);
    void styleReplaceSheetEnded(int returnCode);
    void documentSetupSheetEnded();

    TQKavritDocument& document_;
    std::unique_ptr<TQDocumentCommandPanels> panels_;
    TQCommandSender sender_;
    std::function<bool()> inFullScreen_;
    std::function<void()> leaveFullScreen_;
    // Children of the window they show on, deleted with the commands when still there.
    QPointer<TQInsertDateSheet> dateSheet_;
    QPointer<TQAttributeReplaceSheet> replaceSheet_;
    QPointer<TQDocumentSetupSheet> setupSheet_;
    std::unique_ptr<TQDocumentReviewCommands> review_;
    // An Edit command is being handed to the view.
    bool forwardingToView_ = false;
    // What the ends of sheets hold: expires with the commands.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace kavrit

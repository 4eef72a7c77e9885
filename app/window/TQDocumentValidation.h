#pragma once
// The one place that enables, checks and titles the document's commands and toolbar items: a
// table keyed by command id (and one keyed by toolbar identifier) over the state of the document,
// its model and its editors. Validation only reads; an action the table does not hold is left to
// the responder that answers it, and so is the enabling of the rows that only set a check mark.
//
// The window's responder chain goes through it, over a TQValidatedResponder for the window's
// commands and one for the document's; the menu bar reaches that chain through the front window.
//
// Main thread only.

#include "app/services/TQCommands.h"

#include <QString>

#include <functional>

namespace kavrit {

class TQKavritDocument;

// What the rules read of the window; a document without a window reads these defaults.
class TQDocumentValidationWindow {
public:
    virtual ~TQDocumentValidationWindow() = default;
    virtual bool inFullscreenMode() const { return false; }
    // The platform's full screen, not the own full-screen mode.
    virtual bool systemFullScreen() const { return true; }
    // The side pane's selected item while the pane shows, else empty.
    virtual QString visibleSidePaneItem() const { return {}; }
    // The caret's annotation location is a revision (location type 1).
    virtual bool currentAnnotationIsRevision() const { return false; }
};

class TQDocumentValidation {
public:
    // The answering responder's own validation.
    using Generic = std::function<TQCommandValidation()>;

    explicit TQDocumentValidation(TQKavritDocument& document) : document_(document) {}
    // Not retained; null: the defaults.
    void setWindow(const TQDocumentValidationWindow* window) { window_ = window ? window : &defaultWindow_; }

    TQCommandValidation validateMenuItem(TQCommandId command, const Generic& generic) const;
    bool validateToolbarItem(const QString& identifier) const;

    // Whether the current editor could cut (a selection to act on).
    bool currentEditorCanCut() const;
    // The selection can be sorted by its editor.
    bool sortingEditorCanSort() const;

private:
    TQKavritDocument& document_;
    TQDocumentValidationWindow defaultWindow_;
    const TQDocumentValidationWindow* window_ = &defaultWindow_;
};

// Answers and performs what its inner responder does, its validation through the document's table.
class TQValidatedResponder final : public TQCommandResponder {
public:
    // The validation is asked each time (null: the inner responder's alone).
    TQValidatedResponder(TQCommandResponder& inner, std::function<const TQDocumentValidation*()> validation)
        : inner_(inner), validation_(std::move(validation)) {}
    bool respondsToCommand(TQCommandId command) const override { return inner_.respondsToCommand(command); }
    void performCommand(TQCommandId command) override { inner_.performCommand(command); }
    bool performCommandWithSender(TQCommandId command, const TQCommandSender& sender) override {
        return inner_.performCommandWithSender(command, sender);
    }
    TQCommandValidation validateCommand(TQCommandId command) override;

private:
    TQCommandResponder& inner_;
    std::function<const TQDocumentValidation*()> validation_;
};

}  // namespace kavrit

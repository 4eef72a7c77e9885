// The document view: key batching, text input with input methods, commands and caret movement.

#include "app/views/TQTextDocumentView.h"

#include "app/services/TQInputLanguageSwitch.h"
#include "app/views/TQTextInput.h"

#include "base/TQValueTypes.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/TQPasteboard.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "strikes/TQStrikeContainer.h"

#include "base/TQTriggersDisabled.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>

namespace kavrit {

namespace {

// Turns key presses, input method events and editing commands into changes of the document. A key
// passes from keyPressEvent through performKeyEquivalent or keyDown into keyEventQueue_, and
// flushEventQueue later hands the batch to interpretKeyEvents, which splits it into commands and
// runs of text. Code that acts outside the queue flushes it first, so that earlier typing lands
// before the new action. overridingCommand_ is the other shared state: keyDown sets it, and
// whichever of insertText and doCommandBySelector runs next uses it up. Commands are offered to
// the view, then to the graphic, table and text editors, and finally to owner_.
constexpr double kKeyWait = 0.01;
// Seconds, measured from the first key of the batch. Without this limit steady typing faster than
// kKeyWait would keep putting off the insertion.
constexpr double kBatchAge = 1.0;
constexpr double kRepeatingDeleteWait = 0.1;
constexpr double kRepeatingDeleteAge = 0.3;

constexpr char16_t kDirectionBreakSpace = 0xF500;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kSoftHyphen = 0x00AD;
constexpr char16_t kPageBreak = 0x000C;

// Such characters stand for keys, not text: keyDown flushes before them and interpretKeyEvents
// keeps them out of the typed string.
bool isFunctionKeyCharacter(char16_t c) { return c >= 0xF700 && c <= 0xF747; }

char16_t firstCharacter(const QString& s) { return s.isEmpty() ? 0 : s.front().unicode(); }

// The result is null when there is no shared language switch, so code that receives the language
// has to allow for that.
TQTextLanguage* currentInputLanguage() {
    TQInputLanguageSwitch* languages = TQInputLanguageSwitch::shared();
    return languages ? languages->currentInputLanguage(true) : nullptr;
}

void beep() { TQSystemBeep(); }

}  // namespace

// ---- key events

void TQTextDocumentView::keyPressEvent(QKeyEvent* event) {
    TQKeyEvent key = TQKeyEventFromQt(*event, keyClock().now());
    // A command key that performKeyEquivalent declines still goes through keyDown, where the key
    // table may have a command for it.
    if ((key.modifierFlags & kTQEventCommandMask) && performKeyEquivalent(key)) return;
    keyDown(key);
}

// Returns true when the key is used up. The language key is tried first and needs no editor; other
// shortcuts need a current text editor and neither Option nor Control held.
bool TQTextDocumentView::performKeyEquivalent(const TQKeyEvent& event) {
    if (!(event.modifierFlags & kTQEventCommandMask)) return false;
    const char16_t cap = event.keycap;
    if (TQIsInputLanguageKey(QString(QChar(cap)))) {
        // Queued keys were typed under the old language and insertText reads the language at
        // insertion time, so they must go in before the switch.
        flushEventQueue();
        TQSwitchInputLanguage(event.modifierFlags & kTQEventShiftMask);
        return true;
    }
    TQTextEditor* editor = currentTextEditor();
    if (!editor || cap == 0 || (event.modifierFlags & (kTQEventOptionMask | kTQEventControlMask))) return false;
    flushEventQueue();
    // The keycap is lowered so that the editor matches one form whatever the Shift or Caps Lock
    // state.
    return editor->performKeyEquivalent({QChar(cap).toLower(), true});
}

// Decides between running a key at once and queueing it. Replaced commands and the function keys
// run at once after a flush; the rest join the queue and wait for the timer, the age limit or
// another flush.
void TQTextDocumentView::keyDown(const TQKeyEvent& given) {
    const char16_t c = firstCharacter(given.charactersIgnoringModifiers);
    if (isFunctionKeyCharacter(c)) flushEventQueue();
    overridingCommand_.reset();
    // The character c was taken from the event as given, so the function key and delete tests
    // below do not see what the conversion changes.
    TQKeyEvent event = given;
    // While the input method has marked text, the key is left as it came, without the quote and
    // Hebrew conversions.
    if (!hasMarkedText())
        event = convertKeyEventForSpecialFeatures(event, TQTextEditor::fixHebrewQuotes(),
                                                  TQTextEditor::typographerQuotesEnabled());
    const std::uint32_t flags = event.modifierFlags;
    if (const std::optional<TQCommandId> replacing = overrideCommandForKeyEvent(event)) {
        flushEventQueue();
        // interpretKeyEvents may turn this key into a command or into text. Either way the
        // replacing command runs instead, and the reset afterwards drops it if the key produced
        // neither.
        overridingCommand_ = replacing;
        interpretKeyEvents({event});
        overridingCommand_.reset();
        return;
    }
    // Eight keys starting at F1 go to the document by zero-based index, so F1 arrives as 0 and F3
    // as 2.
    if (c >= kTQF1FunctionKey && c < kTQF1FunctionKey + 8 && given.charactersIgnoringModifiers.size() == 1) {
        flushEventQueue();
        if (owner_) owner_->functionKey(unsigned(c - kTQF1FunctionKey));
        return;
    }
    if (flags & kTQEventCommandMask) flushEventQueue();
    // After a pause the key waits only for the keys already queued behind it; in a burst, for
    // the next key.
    const bool afterPause = lastKeyTimeStamp_ < 0 || event.timestamp - lastKeyTimeStamp_ >= kKeyWait;
    lastKeyTimeStamp_ = event.timestamp;
    double wait = afterPause ? 0 : kKeyWait;
    if (!keyEventQueue_.empty()) {
        double age = kBatchAge;
        constexpr std::uint32_t kModifiers =
            kTQEventShiftMask | kTQEventControlMask | kTQEventOptionMask | kTQEventCommandMask;
        // A held delete key repeats more slowly than kKeyWait, so it gets a longer wait to let
        // repeats gather, and a shorter age so that the text still visibly shrinks. A batch begun
        // at 2.0 is flushed by the repeat stamped 2.3 or later.
        if (given.charactersIgnoringModifiers.size() == 1 && (c == 0x7F || c == kTQDeleteFunctionKey) &&
            event.isARepeat && !(flags & kModifiers)) {
            wait = std::max(wait, kRepeatingDeleteWait);
            age = kRepeatingDeleteAge;
        }
        addEventToQueue(event);
        // The event is already in the queue, so the flush includes it, and no new timer is
        // started.
        if (event.timestamp - firstEventTimeStamp_ >= age) {
            flushEventQueue();
            return;
        }
    } else {
        addEventToQueue(event);
    }
    // The next key within the wait joins the batch; none: the batch is interpreted.
    keyClock().startTimer(wait, [this] { flushEventQueue(); });
}

void TQTextDocumentView::addEventToQueue(const TQKeyEvent& event) {
    // The age counts from the first key, so the stamp is taken only when the queue goes from empty
    // to one event.
    if (keyEventQueue_.empty()) firstEventTimeStamp_ = event.timestamp;
    keyEventQueue_.push_back(event);
}

void TQTextDocumentView::flushEventQueue() {
    // The key clock may not exist yet, since a flush can come before the first key; the member is
    // tested here instead of calling keyClock().
    if (keyClock_) keyClock_->stopTimer();
    if (keyEventQueue_.empty()) return;
    // The queue is emptied before the keys are interpreted. Commands such as the breaks flush
    // again from inside this call, and they must find nothing left or the same keys would run
    // twice.
    const std::vector<TQKeyEvent> events = std::exchange(keyEventQueue_, {});
    if (!owner_) return;
    // The guard spans the whole batch, so it is still in force for the last command or insertion.
    const TQTriggersDisabled triggers(owner_->documentModel());
    interpretKeyEvents(events);
}

// Each key becomes its command or its text; consecutive text is inserted at once.
void TQTextDocumentView::interpretKeyEvents(const std::vector<TQKeyEvent>& events) {
    QString text;
    for (const TQKeyEvent& event : events) {
        if (const std::optional<TQCommandId> command = commandForKeyEvent(event)) {
            // Text gathered so far goes in before the command runs. The keys a, b, Left, c become
            // insertText("ab"), the move, then insertText("c").
            if (!text.isEmpty()) insertText(std::exchange(text, {}));
            doCommandBySelector(*command);
            continue;
        }
        // A Ctrl or Alt key no command takes types nothing (Ctrl++ when no zoom answers, Alt and a
        // letter no menu title has).
        if (event.modifierFlags & (kTQEventCommandMask | kTQEventOptionMask)) continue;
        // Control characters below 0x20, 0x7F and the function key characters are dropped, so a
        // key without a command cannot put them into the text.
        for (const QChar c : event.characters)
            if (c.unicode() >= 0x20 && c.unicode() != 0x7F && !isFunctionKeyCharacter(c.unicode())) text += c;
    }
    if (!text.isEmpty()) insertText(text);
}

// ---- text input

bool TQTextDocumentView::hasMarkedText() const {
    TQTextEditor* editor = currentTextEditor();
    return editor && editor->hasMarkedText();
}

void TQTextDocumentView::insertText(const QString& text, Range replacementRange) {
    // The override is cleared before the command runs. A replacing InsertSoftHyphen comes back
    // into insertText with the hyphen as text, and would go round without end if the override were
    // still set.
    if (overridingCommand_) {
        doCommandBySelector(*std::exchange(overridingCommand_, std::nullopt));
        return;
    }
    TQTextEditor* editor = currentTextEditor();
    if (!editor) {
        // Over selected cells the first one takes the text; with nothing to type into, a beep.
        if (!owner_ || !owner_->multipartEditor().typeStringOverSelectedCells(text, currentInputLanguage())) beep();
        return;
    }
    // kNotFound means no explicit range: the text goes to the selection. With a range the marked
    // text is ended first, and nothing is typed while editing is disabled.
    if (replacementRange.location == kNotFound) {
        editor->typeStringAtSelection(text, currentInputLanguage());
    } else if (owner_->editingEnabled()) {
        editor->unmarkText();
        editor->typeStringInRange(text, replacementRange, currentInputLanguage());
    }
}

void TQTextDocumentView::setMarkedText(const QString& text, Range selectedRange, Range replacementRange) {
    TQTextEditor* editor = currentTextEditor();
    if (!editor) return;
    // Changing the marked text can move the selection, and validateMarkedText would then end the
    // very composition being updated. A counter, not a flag, keeps nested calls covered until the
    // outermost one returns.
    ++inhibitMarkedTextValidation_;
    editor->setMarkedText(text, selectedRange, replacementRange, currentInputLanguage());
    --inhibitMarkedTextValidation_;
}

void TQTextDocumentView::unmarkText() {
    if (TQTextEditor* editor = currentTextEditor()) editor->unmarkText();
}

// Ends the composition when the marked text no longer lies wholly inside the selection. The input
// method is reset as well as the editor, so that the two do not disagree about what is being
// composed.
void TQTextDocumentView::validateMarkedText() {
    TQTextEditor* editor = currentTextEditor();
    if (inhibitMarkedTextValidation_ != 0 || !editor || !TQMarkedTextLeavesSelection(*editor)) return;
    QGuiApplication::inputMethod()->reset();
    editor->unmarkText();
}

void TQTextDocumentView::resetMarkedText() {
    TQTextEditor* editor = currentTextEditor();
    if (!editor || editor->markedRange().length == 0) return;
    QGuiApplication::inputMethod()->reset();
    editor->unmarkText();
}

void TQTextDocumentView::inputMethodEvent(QInputMethodEvent* event) {
    // Keys typed before the composition must reach the text first, or the composed characters
    // would land ahead of them.
    flushEventQueue();
    if (!owner_ || !currentTextEditor()) return;
    {
        // The inner block ends the guard's life before the event is accepted.
        const TQTriggersDisabled triggers(owner_->documentModel());
        TQViewMarkedTextTarget<TQTextDocumentView> target(*this);
        TQApplyInputMethodEvent(*event, target);
    }
    event->accept();
}

Rect TQTextDocumentView::firstRectForCharacterRange(Range range) const {
    return TQFirstRectForCharacterRange(currentTextEditor(), range, *this);
}

QVariant TQTextDocumentView::inputMethodQuery(Qt::InputMethodQuery query) const {
    TQTextEditor* editor = currentTextEditor();
    // An empty optional means the question is not about the text, and the base view answers it.
    if (std::optional<QVariant> answer = TQInputMethodQueryForEditor(editor, query, *this)) return *answer;
    return TQView::inputMethodQuery(query);
}

// ---- commands

void TQTextDocumentView::doCommandBySelector(TQCommandId given) {
    // The replacing command wins over the one given and is cleared in the same step, so it serves
    // a single command.
    const TQCommandId command = overridingCommand_ ? *std::exchange(overridingCommand_, std::nullopt) : given;
    if (performViewCommand(command)) return;
    if (performGraphicElementCommand(command)) return;
    TQTextEditor* editor = currentTextEditor();
    // Pasted cells go to the table or cell editors, which the text editor does not reach.
    if (command == TQCommandId::Paste && (editor || (owner_ && owner_->multipartEditor().isEditingTable())))
        return void(owner_->multipartEditor().pasteFromPasteboard(TQPasteboard::generalPasteboard(), false));
    if (editor && TQPerformTextEditorCommand(*editor, command)) return;
    // Over selected cells the table editor answers the clipboard's actions.
    if (!editor && owner_ && owner_->multipartEditor().performTableCommand(command)) return;
    if (owner_) owner_->doCommandBySelector(command);
}

bool TQTextDocumentView::performViewCommand(TQCommandId command) {
    if (const std::optional<TQMovementCommand> m = TQMovementCommandForCommand(command)) {
        moveSelectionEndInDirection(m->direction, m->granularity, m->extend);
        return true;
    }
    if (command == TQCommandId::MoveForward || command == TQCommandId::MoveBackward) return true;
    // Both the direction breaking space and the soft hyphen are typed like ordinary text. The line
    // separator and page break need the multipart editor's consent, with a beep when it is
    // refused. The result is true in each case, so a refused break is not passed on to the other
    // handlers.
    const auto insertBreak = [&](char16_t c) {
        flushEventQueue();
        if (c == kDirectionBreakSpace || c == kSoftHyphen) {
            insertText(QString(QChar(c)));
            return true;
        }
        TQTextEditor* editor = currentTextEditor();
        if (editor && owner_->multipartEditor().canInsertBreak(QString(QChar(c))))
            editor->insertBreak(QString(QChar(c)));
        else
            beep();
        return true;
    };
    if (command == TQCommandId::InsertDirectionBreakingSpace) return insertBreak(kDirectionBreakSpace);
    if (command == TQCommandId::InsertLineBreak) return insertBreak(kLineSeparator);
    if (command == TQCommandId::InsertSoftHyphen) return insertBreak(kSoftHyphen);
    if (command == TQCommandId::InsertPageBreak) return insertBreak(kPageBreak);
    // The comma expression makes the command count as handled even without an owner.
    if (command == TQCommandId::Undo) return owner_ ? (owner_->undo(), true) : true;
    if (command == TQCommandId::Redo) return owner_ ? (owner_->redo(), true) : true;
    // The key table's Page Up and Page Down are the keys: by slot, or by screen when reversed.
    const bool reverse = reversePageUpAndDownMethod();
    // The conditional binds tighter than the comma, so one of the two scrolls runs and the
    // function then returns true.
    if (command == TQCommandId::PageUp || command == TQCommandId::ScrollPageUp)
        return reverse ? screenUp() : actualPageUp(), true;
    if (command == TQCommandId::PageDown || command == TQCommandId::ScrollPageDown)
        return reverse ? screenDown() : actualPageDown(), true;
    if (command == TQCommandId::ScrollToBeginningOfDocument) return scrollToBeginningOfDocument(), true;
    if (command == TQCommandId::ScrollToEndOfDocument) return scrollToEndOfDocument(), true;
    return false;
}

// ---- caret movement: the multipart editor moves the selection end over the laid-out lines of the
// current part, into, between and out of its tables.

void TQTextDocumentView::moveSelectionEndInDirection(std::int32_t direction, std::int32_t granularity, bool extend) {
    if (!owner_ || !owner_->multipartEditor().movement().moveSelectionEndInDirection(direction, granularity, extend))
        beep();
}

}  // namespace kavrit

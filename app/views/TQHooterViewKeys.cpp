// The rich-text field's focus, keys, text input and commands: everything goes to the text area
// editor and its current part editor; the field decides Tab, Return and the commands it takes.

#include "app/views/TQHooterView.h"

#include "app/services/TQInputLanguageSwitch.h"
#include "app/views/TQDocumentViewGraphics.h"

#include "editing/TQAttributesEditor.h"
#include "editing/TQAttributesTargets.h"
#include "editing/TQListEditorImp.h"
#include "editing/TQPasteboardObjects.h"

#include "model/content/TQImageData.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQTable.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQTriggersDisabled.h"
#include "base/TQValueTypes.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDateTime>
#include <QHelpEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QToolTip>
#include <QUrl>

namespace kavrit {

namespace {

// Turns Qt focus, key and input method events into editing. A key press becomes a TQKeyEvent, is
// tried as a key equivalent if it has the command flag, and otherwise ends as a command or as
// typed text. Commands go to the field's own handler, then to the current editor, then to the
// owner, and beep if none takes them. The Qt event in progress and an overriding command are kept
// in members while a key is handled, so that steps further down can reach them.
bool isBareModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R: return true;
    default: return false;
    }
}

// Alt with a letter or digit and no command of the field: the window's mnemonics and menus take
// it. AltGr's characters come without Alt, so they are typed.
bool isWindowMnemonicKey(const TQKeyEvent& event) {
    // Option has to be the only one of the three held. Shift is not in the mask, so Alt+Shift with
    // a letter still counts as a mnemonic.
    if ((event.modifierFlags & (kTQEventOptionMask | kTQEventCommandMask | kTQEventControlMask)) != kTQEventOptionMask)
        return false;
    const QString& bare = event.charactersIgnoringModifiers;
    return bare.size() == 1 && bare.front().isLetterOrNumber() && !commandForKeyEvent(event);
}

constexpr char16_t kDirectionBreakSpace = 0xF500;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kSoftHyphen = 0x00AD;

// interpretKeyEvent drops the characters of this range from typed text. kDirectionBreakSpace at
// 0xF500 lies below it and is kept.
bool isFunctionKeyCharacter(char16_t c) { return c >= 0xF700 && c <= 0xF747; }

// Null when there is no shared language switch; the callers hand that null on as the typing
// language.
TQTextLanguage* currentInputLanguage() {
    TQInputLanguageSwitch* languages = TQInputLanguageSwitch::shared();
    return languages ? languages->currentInputLanguage(true) : nullptr;
}

// The commands the field carries out itself, whatever editor is current.
const std::vector<TQCommandId>& fieldCommands() {
    // performFieldCommand carries these out, while respondsToCommand and performCommandOfKey read
    // the list, so a new command belongs in both places. If two commands share a shortcut, the one
    // listed first gets it.
    static const std::vector<TQCommandId> commands = {
        TQCommandId::InsertDirectionBreakingSpace,
        TQCommandId::InsertLineBreak,
        TQCommandId::InsertSoftHyphen,
        TQCommandId::InsertNewline,
        TQCommandId::MoveForward,
        TQCommandId::MoveBackward,
        TQCommandId::Undo,
        TQCommandId::Redo,
        TQCommandId::SelectAll,
        TQCommandId::SetDirectionLTR,
        TQCommandId::SetDirectionRTL,
        TQCommandId::ListResetLevel,
        TQCommandId::ListDecrementLevel,
        TQCommandId::ListIncrementLevel,
        TQCommandId::InsertTable,
        TQCommandId::InsertImage,
        TQCommandId::InsertDate,
        TQCommandId::InsertHyperlink,
        TQCommandId::SaveParagraphStyleChanges,
        TQCommandId::CreateNewParagraphStyle,
        TQCommandId::SaveCharacterStyleChanges,
        TQCommandId::CreateNewCharacterStyle,
    };
    return commands;
}

// The commands the current part editors carry out.
const std::vector<TQCommandId>& editorCommands() {
    // Being listed does not mean that whatever is current takes the command: over selected cells
    // performCurrentEditorCommand has no branch for DeleteWordBackward or Clear and returns false.
    static const std::vector<TQCommandId> commands = {
        TQCommandId::InsertTab,
        TQCommandId::InsertBacktab,
        TQCommandId::DeleteBackward,
        TQCommandId::DeleteForward,
        TQCommandId::DeleteWordBackward,
        TQCommandId::DeleteWordForward,
        TQCommandId::Copy,
        TQCommandId::Cut,
        TQCommandId::Paste,
        TQCommandId::Delete,
        TQCommandId::Clear,
    };
    return commands;
}

}  // namespace

// ---- Focus

void TQHooterView::updateFocusPolicy() {
    // Qt reads the stored policy and attribute and does not ask again, so this must run after each
    // change of enabled_ or of what acceptsFirstResponder answers.
    setFocusPolicy(acceptsFirstResponder() ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_InputMethodEnabled, enabled_);
}

void TQHooterView::focusInEvent(QFocusEvent* event) {
    TQView::focusInEvent(event);
    // A focus policy does not stop an explicit setFocus call, so a disabled field can still arrive
    // here and has to give the focus back before it becomes first responder.
    if (!enabled_) {
        clearFocus();
        return;
    }
    becomeFirstResponder();
}

void TQHooterView::focusOutEvent(QFocusEvent* event) {
    TQView::focusOutEvent(event);
    // A window losing activation or a popup menu over it keeps the field as its focus (and its
    // selection, which the menu's commands act on): only the editor's focus goes.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        // isFirstResponder_ stays true on this path. That is how the WindowActivate branch of
        // event() and a later becomeFirstResponder know to resume and not to start the editor
        // again.
        if (TQCurrentEditor* current = editor_->currentEditor(); current && isFirstResponder_)
            current->setIsFocused(false);
        update();
        return;
    }
    resignFirstResponder();
}

bool TQHooterView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto& help = *static_cast<QHelpEvent*>(event);
        const QString text = toolTipAtPoint(convertPointFromWidget(help.pos()));
        if (text.isEmpty()) {
            QToolTip::hideText();
            // Left ignored, the event is offered by Qt to the parent widget, whose own tip may
            // apply at this point.
            event->ignore();
        } else {
            QToolTip::showText(help.globalPos(), text, this);
        }
        return true;
    }
    // The viewport to follow depends on the parent, so it is looked up again after each move to
    // another one.
    if (event->type() == QEvent::ParentChange) observeEnclosingScrollFrame();
    // Takes back the setIsFocused(false) that focusOutEvent made when the window lost activation.
    if (event->type() == QEvent::WindowActivate && isFirstResponder_)
        if (TQCurrentEditor* current = editor_->currentEditor()) current->setIsFocused(true);
    return TQView::event(event);
}

void TQHooterView::becomeFirstResponder() {
    // The focus back after the window or the field was away: the palettes are the field's again.
    if (isFirstResponder_) return registerWithManagers();
    if (TQCurrentEditor* current = editor_->currentEditor()) {
        current->startWorking();
        current->setIsFocused(true);
    }
    // The flag is set once the editor works and before the managers and the focus notice, so
    // whoever reacts to those finds a field that already is first responder.
    isFirstResponder_ = true;
    registerWithManagers();
    update();  // the focus ring
    hooterViewDidGetFocus(*this);
}

// The steps run in reverse of gaining focus. Marked text is ended while the editor still works,
// and the flag falls only after the managers and the status step. The early return keeps a second
// call from sending another lost-focus notice.
void TQHooterView::resignFirstResponder() {
    if (!isFirstResponder_) return;
    resignWithManagers();
    resetMarkedText();
    if (TQCurrentEditor* current = editor_->currentEditor()) current->stopWorking();
    triggerStatusAdjust();
    isFirstResponder_ = false;
    update();
    hooterViewDidLoseFocus(*this);
}

void TQHooterView::selectText() {
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TQHooterView::selectAll() {
    // Does nothing when no text editor is current, as when whole cells are selected.
    if (TQTextEditor* editor = editor_->currentEventResponderEditor()) editor->selectAll();
}

// ---- Keys

void TQHooterView::keyPressEvent(QKeyEvent* event) {
    // A modifier alone carries no key: it is neither typed nor a key equivalent.
    if (!enabled_ || isBareModifierKey(event->key())) return event->ignore();
    const TQKeyEvent key = TQKeyEventFromQt(*event);
    if (isWindowMnemonicKey(key)) return event->ignore();
    // insertNewline resends this event and performCommandOfKey matches it against shortcuts. The
    // outer one is put back afterwards, so a press handled inside another (say while a command
    // waits for a sheet) does not leave a pointer to an event that is gone.
    const QKeyEvent* outer = std::exchange(currentKeyEvent_, event);
    {
        // The hold ends with this block, before currentKeyEvent_ is restored, so anything that
        // runs as the triggers come back still sees this key.
        const TQTriggersDisabled triggers(*this);
        // A key with the command flag that no equivalent takes still goes to keyDown, where
        // commandForKeyEvent may know it.
        if (!(key.modifierFlags & kTQEventCommandMask) || !performKeyEquivalent(key)) keyDown(key);
    }
    currentKeyEvent_ = outer;
    // Accepted whether or not anything used the key; otherwise Qt would pass it to the parent
    // widget as well.
    event->accept();
}

bool TQHooterView::performKeyEquivalent(const TQKeyEvent& event) {
    if (!isFirstResponder_) return false;
    // The owner comes first and may take a key without the command flag too; the rest of the
    // method needs that flag.
    if (hooterViewPerformKeyEquivalent(*this, event)) return true;
    if (!(event.modifierFlags & kTQEventCommandMask)) return false;
    const char16_t cap = event.keycap;
    // Tested before Option and Control are ruled out, so the language key also works with those
    // held.
    if (TQIsInputLanguageKey(QString(QChar(cap)))) {
        TQSwitchInputLanguage(event.modifierFlags & kTQEventShiftMask);
        return true;
    }
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    // With Option or Control held as well, the key is refused here and keyPressEvent sends it on
    // to keyDown.
    if (!editor || cap == 0 || (event.modifierFlags & (kTQEventOptionMask | kTQEventControlMask))) return false;
    // Only the lowered keycap is passed and Shift is left out, so B and b ask for the same
    // equivalent.
    if (editor->performKeyEquivalent({QChar(cap).toLower(), true})) return true;
    return performCommandOfKey();
}

bool TQHooterView::performCommandOfKey() {
    // A window whose actions do not carry the field's commands (a panel's) leaves their keys
    // (Select All, Undo, Copy...) to the field: they are the field's own.
    if (!currentKeyEvent_) return false;
    // Carries the key together with its modifiers, and a shortcut has to match both.
    const QKeySequence key(currentKeyEvent_->keyCombination());
    for (const std::vector<TQCommandId>* commands : {&fieldCommands(), &editorCommands()})
        for (const TQCommandId command : *commands)
            if (TQCommandShortcuts(command).contains(key)) return doCommandBySelector(command);
    return false;
}

void TQHooterView::keyDown(const TQKeyEvent& given) {
    // An override left over from an earlier key must not replace what this one does.
    overridingCommand_.reset();
    TQKeyEvent event = given;
    // While marked text is open the event stays as typed, so the quote settings do not alter a
    // composition.
    if (!hasMarkedText())
        event = convertKeyEventForSpecialFeatures(event, TQTextEditor::fixHebrewQuotes(),
                                                  TQTextEditor::typographerQuotesEnabled());
    if (const std::optional<TQCommandId> replacing = overrideCommandForKeyEvent(event)) {
        // Consumed by whichever comes first in interpretKeyEvent. A key with a command has it
        // swapped in doCommandBySelector; a key that would type x reaches insertText, which runs
        // the override and types nothing. The reset afterwards covers a key that leads to neither.
        overridingCommand_ = replacing;
        interpretKeyEvent(event);
        overridingCommand_.reset();
        return;
    }
    const QString& bare = event.charactersIgnoringModifiers;
    const char16_t c = bare.size() == 1 ? bare.front().unicode() : 0;
    // Eight keys are taken and the offset from F1 is the value: F3 gives 2. The key is used up
    // even if there is no character target or no such variation, so it does not go on to
    // interpretKeyEvent.
    if (c >= kTQF1FunctionKey && c < kTQF1FunctionKey + 8) {
        // F1 the base variation, F2 variation b, up to F8 variation h.
        TQCharacterAttributesTarget* character = TQCharacterTargetOf(editor_->characterEditor());
        const TQCharacterStyleVariation* variation =
            TQCharacterStyleVariation::characterStyleVariationWithValue(std::int32_t(c - kTQF1FunctionKey));
        if (character && variation)
            character->setCurrentCharacterAttribute(kCharacterStyleVariationKey, ObjectRef(variation));
        return;
    }
    interpretKeyEvent(event);
}

// A command wins over text. Without one, characters below 0x20, 0x7F and function key characters
// are left out and the rest goes in with a single call: an escape followed by a inserts just a. If
// nothing remains, nothing happens and there is no beep.
void TQHooterView::interpretKeyEvent(const TQKeyEvent& event) {
    if (const std::optional<TQCommandId> command = commandForKeyEvent(event)) {
        doCommandBySelector(*command);
        return;
    }
    QString text;
    for (const QChar c : event.characters)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && !isFunctionKeyCharacter(c.unicode())) text += c;
    if (!text.isEmpty()) insertText(text);
}

// ---- Commands

bool TQHooterView::doCommandBySelector(TQCommandId given) {
    // The override is cleared before its command runs, so commands or text that follow from it are
    // not replaced a second time.
    const TQCommandId command = overridingCommand_ ? *std::exchange(overridingCommand_, std::nullopt) : given;
    // The owner is asked last in this method, but insertNewline and textEditorDoCommandBySelector
    // ask it before they act. An owner that wants to replace Return or Tab gets its chance there.
    if (performFieldCommand(command)) return true;
    if (performCurrentEditorCommand(command)) return true;
    if (hooterViewDoCommandBySelector(*this, command)) return true;
    // No editor of the field implements it.
    TQSystemBeep();
    return false;
}

// Without an owner the answer is false, which callers read as not taken.
bool TQHooterView::hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) {
    return owner_ && owner_->hooterViewDoCommandBySelector(field, command);
}

bool TQHooterView::hooterViewPerformKeyEquivalent(TQHooterView& field, const TQKeyEvent& event) {
    return owner_ && owner_->hooterViewPerformKeyEquivalent(field, event);
}

// True means that the command was taken, not that it changed something. A direction without a
// paragraph target, or a list command without a matching list editor, returns true as well, which
// ends the search in doCommandBySelector without a beep.
bool TQHooterView::performFieldCommand(TQCommandId command) {
    if (const std::optional<TQMovementCommand> m = TQMovementCommandForCommand(command)) {
        moveSelectionEndInDirection(m->direction, m->granularity, m->extend);
        return true;
    }
    // Reached only if the movement table above has no entry for them; they then count as taken and
    // nothing moves.
    if (command == TQCommandId::MoveForward || command == TQCommandId::MoveBackward) return true;
    // This and the next two type one character through insertText. doCommandBySelector has cleared
    // the override by then, so insertText types and does not run the command again.
    if (command == TQCommandId::InsertDirectionBreakingSpace)
        return insertText(QString(QChar(kDirectionBreakSpace))), true;
    if (command == TQCommandId::InsertLineBreak) return insertText(QString(QChar(kLineSeparator))), true;
    if (command == TQCommandId::InsertSoftHyphen) return insertText(QString(QChar(kSoftHyphen))), true;
    if (command == TQCommandId::InsertNewline) return insertNewline(), true;
    if (command == TQCommandId::Undo) return undo(), true;
    if (command == TQCommandId::Redo) return redo(), true;
    if (command == TQCommandId::SelectAll) return selectAll(), true;
    if (command == TQCommandId::SetDirectionLTR || command == TQCommandId::SetDirectionRTL) {
        const TQParagraphDirection* direction = command == TQCommandId::SetDirectionLTR
                                                    ? TQParagraphDirection::leftToRight()
                                                    : TQParagraphDirection::rightToLeft();
        if (TQParagraphAttributesTarget* paragraph = TQParagraphTargetOf(editor_->paragraphEditor()))
            paragraph->setCurrentParagraphAttribute(xml_direction, ObjectRef(direction));
        return true;
    }
    if (command == TQCommandId::ListResetLevel || command == TQCommandId::ListDecrementLevel ||
        command == TQCommandId::ListIncrementLevel) {
        auto* list = dynamic_cast<TQListEditorImp*>(editor_->listEditor());
        if (!list) return true;
        if (command == TQCommandId::ListResetLevel) return list->resetListLevelToLevelZero(), true;
        if (command == TQCommandId::ListDecrementLevel) return list->decrementListLevel(), true;
        if (command == TQCommandId::ListIncrementLevel) return list->incrementListLevel(), true;
        return false;
    }
    if (command == TQCommandId::InsertTable) return insertTable(), true;
    if (command == TQCommandId::InsertImage) return insertImage(), true;
    if (command == TQCommandId::InsertDate) return insertDate(), true;
    if (command == TQCommandId::InsertHyperlink) return insertHyperlink(), true;
    if (command == TQCommandId::SaveParagraphStyleChanges || command == TQCommandId::CreateNewParagraphStyle) {
        if (TQParagraphAttributesTarget* paragraph = TQParagraphTargetOf(editor_->paragraphEditor())) {
            if (command == TQCommandId::SaveParagraphStyleChanges)
                paragraph->saveParagraphStyleChanges();
            else
                paragraph->createNewParagraphStyle();
        }
        return true;
    }
    if (command == TQCommandId::SaveCharacterStyleChanges || command == TQCommandId::CreateNewCharacterStyle) {
        if (TQCharacterAttributesTarget* character = TQCharacterTargetOf(editor_->characterEditor())) {
            if (command == TQCommandId::SaveCharacterStyleChanges)
                character->saveCharacterStyleChanges();
            else
                character->createNewCharacterStyle();
        }
        return true;
    }
    return false;
}

// Tries a text editor, then a graphic object, then selected cells, and the first one present
// decides alone: if a text editor refuses the command, the other two are not asked.
bool TQHooterView::performCurrentEditorCommand(TQCommandId command) {
    if (TQTextEditor* editor = editor_->currentEventResponderEditor())
        return TQPerformTextEditorCommand(*editor, command);
    if (TQInlineElementEditor* graphic = editor_->currentGraphicObjectEditor())
        return TQPerformGraphicPasteboardCommand(*graphic, command);
    if (editor_->currentKind() == TQTextAreaEditor::Kind::Table) {
        TQTableEditorImp& table = editor_->tableEditor();
        TQPasteboard& pasteboard = TQPasteboard::generalPasteboard();
        if (command == TQCommandId::Copy) return table.copyToPasteboard(pasteboard), true;
        if (command == TQCommandId::Cut) return table.cutToPasteboard(pasteboard), true;
        if (command == TQCommandId::Paste) return table.pasteFromPasteboard(pasteboard, true), true;
        // With whole cells selected there is no caret to delete from, so both directions do the
        // same as Delete.
        if (command == TQCommandId::Delete || command == TQCommandId::DeleteBackward ||
            command == TQCommandId::DeleteForward)
            return table.deleteSelectedCellsContent(), true;
        // The editor's own answer is passed back, so a Tab it does not use can still reach the
        // owner.
        if (command == TQCommandId::InsertTab || command == TQCommandId::InsertBacktab)
            return editor_->performKeyOverSelectedCells(command);
    }
    return false;
}

// Tells whether the command is one the field knows, not whether it can run now; validateCommand
// answers that.
bool TQHooterView::respondsToCommand(TQCommandId command) const {
    const auto holds = [command](const std::vector<TQCommandId>& commands) {
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    };
    return holds(fieldCommands()) || holds(editorCommands()) || TQMovementCommandForCommand(command).has_value();
}

// The two answers are separate. For a command the field does not know, known becomes false and the
// result is still true, so a caller that passes known has to look at both.
bool TQHooterView::validateCommand(TQCommandId command, bool* known) const {
    if (known) *known = respondsToCommand(command);
    if (command == TQCommandId::Undo) return undoManager_->undoManager()->canUndo();
    if (command == TQCommandId::Redo) return undoManager_->undoManager()->canRedo();
    if (command == TQCommandId::InsertTable) return editor_->canInsertTable();
    if (command == TQCommandId::InsertImage) return editor_->canInsertImage();
    if (command == TQCommandId::InsertDate) return editor_->canInsertDate();
    // The same conditions on the owner stand in insertHyperlink, so the command is offered only
    // where it would not beep for lack of a panel.
    if (command == TQCommandId::InsertHyperlink)
        return editor_->canInsertHyperlink() && owner_ && owner_->canRunHyperlinkPanelForHooterView(*this);
    if (TQTextEditor* editor = editor_->currentEventResponderEditor()) {
        using Command = TQTextEditor::PasteboardCommand;
        if (command == TQCommandId::Copy) return editor->validatePasteboardCommand(Command::copy);
        if (command == TQCommandId::Paste) return editor->validatePasteboardCommand(Command::paste);
        // Delete shares the check for Cut. Without a text editor these commands skip the block and
        // are reported as possible.
        if (command == TQCommandId::Cut || command == TQCommandId::Delete)
            return editor->validatePasteboardCommand(Command::cut);
    }
    return true;
}

// enabled_ counts only in this overload; the other one answers for a disabled field as for an
// enabled one.
TQCommandValidation TQHooterView::validateCommand(TQCommandId command) {
    return {.enabled = enabled_ && validateCommand(command, nullptr)};
}

// The owner may take the command first. Inside a cell Tab goes to the next cell whatever
// tabMovesToNextField says; outside one it moves the focus only if that flag is set. Backtab has
// no focus move here and returns false outside a cell.
bool TQHooterView::textEditorDoCommandBySelector(TQCommandId command) {
    if (hooterViewDoCommandBySelector(*this, command)) return true;
    const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
    const bool inCell = current && current->inTableCell();
    if (command == TQCommandId::InsertTab) {
        if (inCell) return editor_->switchToNextTableCell(), true;
        if (!flags_.tabMovesToNextField) return false;
        QWidget* next = nextInFocusChain();
        // The focus chain is a ring, so the walk comes back to this field when no other visible
        // and enabled widget accepts Tab. The key then counts as taken and the focus stays.
        while (next && next != this &&
               !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        if (!next || next == this) return true;
        next->setFocus(Qt::TabFocusReason);
        // The new focus selects all of its text when it can.
        if (auto* field = qobject_cast<TQHooterView*>(next))
            field->selectAll();
        else if (next->metaObject()->indexOfMethod("selectAll()") >= 0)
            QMetaObject::invokeMethod(next, "selectAll");
        return true;
    }
    if (command == TQCommandId::InsertBacktab) return inCell ? (editor_->switchToPreviousTableCell(), true) : false;
    return false;
}

// Translates the editor's Tab and Backtab for the overload above; other commands are reported as
// not taken.
bool TQHooterView::textEditorDoCommandBySelector(TQTextEditor&, TQTextCommand command) {
    switch (command) {
    case TQTextCommand::insertTab: return textEditorDoCommandBySelector(TQCommandId::InsertTab);
    case TQTextCommand::insertBacktab: return textEditorDoCommandBySelector(TQCommandId::InsertBacktab);
    default: return false;
    }
}

void TQHooterView::insertNewline() {
    if (hooterViewDoCommandBySelector(*this, TQCommandId::InsertNewline)) return;
    // The paragraph break is a carriage return typed without a language. With cells selected the
    // key is offered to them, and a refusal beeps.
    if (flags_.allowMultipleParagraphs) {
        if (TQTextEditor* editor = editor_->currentEventResponderEditor())
            editor->typeStringAtSelection(QStringLiteral("\r"), nullptr);
        else if (!editor_->performKeyOverSelectedCells(TQCommandId::InsertNewline))
            TQSystemBeep();
        return;
    }
    // Return reaches the window, whose default button takes it.
    QWidget* target = window();
    // InsertNewline can also come from a menu, with no key to resend, and then does nothing in a
    // field of one paragraph. If the field is its own window, sending the key there would lead
    // straight back into keyPressEvent without end.
    if (!currentKeyEvent_ || !target || target == this) return;
    // A copy, so what the window does to its event leaves the one still being handled untouched.
    QKeyEvent copy(currentKeyEvent_->type(), currentKeyEvent_->key(), currentKeyEvent_->modifiers(),
                   currentKeyEvent_->text());
    QCoreApplication::sendEvent(target, &copy);
}

// ---- Moving the selection end

void TQHooterView::moveSelectionEndInDirection(std::int32_t direction, std::int32_t granularity, bool extend) {
    // As the branches below use them, granularity 0 is a character, 2 a line edge, 3 a paragraph
    // and 4 a text edge, while direction 1 is right and 4 is down. Special cases return early and
    // the general move stands last, so a new case has to come before it.
    const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
    if (!current) return TQSystemBeep();
    // In a cell the text edges, and the paragraph moves that stand for them in the key table, jump
    // to the neighbouring cell and select its text; the line edges (Home and End) stay on its line.
    if (current->inTableCell() && (granularity == 4 || (granularity == 3 && !extend))) {
        // A paragraph move that extends does not come here: inside a cell it takes the general
        // move below.
        const Ref<const TQDocumentTextRange> cell = editor_->moveLocation(*current, direction, 5, true);
        if (!cell) return TQSystemBeep();
        editor_->selectDocumentTextRange(cell.get());
        return;
    }
    if (!current->inTableCell() && granularity == 2 && extend) {
        // Extending to a line edge moves that end of the selection only.
        if (!current->isTextLocation()) return TQSystemBeep();
        // Both ends are needed even though one moves, because the new range is built from the
        // fixed end and the moved one.
        const Ref<const TQDocumentTextRange> leftEnd = editor_->selectionEndLocationForMovementInDirection(2, false);
        const Ref<const TQDocumentTextRange> rightEnd = editor_->selectionEndLocationForMovementInDirection(1, false);
        if (!leftEnd || !rightEnd) return TQSystemBeep();
        Ref<const TQDocumentTextRange> l = leftEnd->locationByIgnoringEdge();
        Ref<const TQDocumentTextRange> r = rightEnd->locationByIgnoringEdge();
        // Right, and the line's end (down), move the selection's later end.
        const bool later = direction == 1 || direction == 4;
        // A reference, so the assignment below changes l or r itself and leaves the other end
        // where it was.
        Ref<const TQDocumentTextRange>& moved = later ? r : l;
        const Ref<const TQDocumentTextRange> edge = editor_->moveLocation(*moved, direction, 2, true);
        if (!edge) return TQSystemBeep();
        moved = edge->locationByIgnoringEdge();
        // With ends 4 and 7 and the line's end at 12, r becomes 12 and the range {4, 8}. Sorting
        // the offsets matters if the moved end lands on the other side of the fixed one, because
        // the unsigned difference would wrap around.
        const std::uint64_t a = l->fineOffset(false), b = r->fineOffset(false);
        const std::uint64_t low = std::min(a, b), high = std::max(a, b);
        editor_->selectDocumentTextRange(r->locationBySettingFineRange({low, high - low}).get());
        // Records which of the two ends was moved, so that the next extension can go on from it
        // and not from the opposite end.
        editor_->markLocationAsSelectionEnd(*(later ? r : l));
        return;
    }
    // If there is no edge to collapse to, the move goes on to the general path below.
    if (!extend && granularity == 0 && !current->isTextLocation()) {
        // Selected cells collapse as a text selection does (asked for themselves: the triggers are
        // disabled around a key).
        if (const Ref<const TQDocumentTextRange> edge = editor_->collapsedCellSelectionLocation(direction)) {
            editor_->selectDocumentTextRange(edge.get());
            return;
        }
    }
    const Ref<const TQDocumentTextRange> end = editor_->selectionEndLocationForMovementInDirection(direction, extend);
    if (!end) return TQSystemBeep();
    // With 4 to 7 selected, moving right puts the caret at 7 and not at 8. Only an empty selection
    // steps over a character.
    if (!extend && granularity == 0 && current->length() > 0) {
        // A character move collapses a selection onto its end in the direction; the others go on
        // from there.
        editor_->setSelectionEndLocation(*end, false);
        return;
    }
    const Ref<const TQDocumentTextRange> moved = editor_->moveLocation(*end, direction, granularity, extend);
    if (!moved) return TQSystemBeep();
    editor_->setSelectionEndLocation(*moved, extend);
}

// ---- Menu commands

void TQHooterView::insertSpecialCharacter(const QString& characters) {
    // Types without a language, unlike insertText, and does nothing when no text editor is
    // current.
    if (TQTextEditor* editor = editor_->currentEventResponderEditor())
        editor->typeStringAtSelection(characters, nullptr);
}

void TQHooterView::insertTable() {
    if (!editor_->canInsertTable() || !owner_) return TQSystemBeep();
    // Only a proposal for the sheet; the direction in its answer is the one used.
    const bool rightToLeft = paragraphDirection_ == TQParagraphDirection::rightToLeft();
    const std::optional<TQHooterViewOwner::TableChoice> choice =
        owner_->runInsertTableSheetForHooterView(*this, rightToLeft);
    // Looked up after the sheet, and canInsertTable is asked a second time, because the selection
    // may have changed while it was open. A sheet without a choice ends here without a beep.
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!choice || !editor || !editor_->canInsertTable()) return;
    // Begun only now, so the triggers are not held back for as long as the sheet is open.
    const TQTriggersDisabled triggers(*this);
    const std::uint64_t offset = editor->insertTableAtSelection(choice->rows, choice->columns, choice->rightToLeft);
    // The offset finds the new table again. Its first cell, the single one at 0, 0, is entered so
    // that typing goes on inside the table.
    if (offset != kNotFound)
        editor_->switchToTableCell(*TQCellSpec::cellSpecWithTableOffset(offset, TQGridRect{{0, 0}, {1, 1}}));
}

void TQHooterView::insertDate() {
    if (!editor_->canInsertDate() || !owner_) return TQSystemBeep();
    const std::optional<TQHooterViewOwner::DateChoice> choice = owner_->runInsertDateSheetForHooterView(*this);
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!choice || !editor) return;
    // Types 1 and 2 stay an inline date element with its format. Type 0 becomes ordinary text of
    // the current time, which does not change later. For other values nothing is inserted.
    if (choice->dateType == 1 || choice->dateType == 2)
        editor->insertInlineElementAtSelection(*makeRef<TQInlineDate>(choice->dateType, choice->format));
    else if (choice->dateType == 0)
        editor->typeStringAtSelection(TQInlineDate::stringForDate(QDateTime::currentDateTime(), choice->format),
                                      nullptr);
}

Hook<TQHyperlinkPanelRunner>& TQHyperlinkPanelHook() {
    // Built on the first call, so code that installs a runner during start-up does not depend on
    // the order in which statics are set up.
    static Hook<TQHyperlinkPanelRunner> hook("TQHyperlinkPanelHook");
    return hook;
}

bool TQHooterViewOwner::canRunHyperlinkPanelForHooterView(const TQHooterView&) {
    // As long as no runner is installed in the hook, this keeps the hyperlink command disabled and
    // makes insertHyperlink beep.
    return static_cast<bool>(TQHyperlinkPanelHook().get());
}

// Null comes from a missing runner as well as from a panel that gives no link; insertHyperlink
// treats both the same and leaves the text as it is.
Ref<const TQHyperlink> TQHooterViewOwner::runHyperlinkPanelForHooterView(TQHooterView& field,
                                                                         const TQHyperlink& hyperlink,
                                                                         const TQPanelTextContext& context) {
    const TQHyperlinkPanelRunner& run = TQHyperlinkPanelHook().get();
    return run ? run(hyperlink, context, field.window()) : nullptr;
}

namespace {

// The selected text as an address: with a scheme and a host, or an e-mail address.
QString addressInText(const QString& text) {
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && (!url.host().isEmpty() || url.scheme() == u"mailto"))
        return url.toString();
    // Such a text has no scheme and so fails the test above; it gets one here.
    if (trimmed.startsWith(u"www.")) return QStringLiteral("http://") + trimmed;
    return {};
}

}  // namespace

void TQHooterView::insertHyperlink() {
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!editor || !editor_->canInsertHyperlink() || !owner_ || !owner_->canRunHyperlinkPanelForHooterView(*this))
        return TQSystemBeep();
    // The selection is read in two forms: the plain string gives the display text and the address
    // to offer, the attributed one gives the look.
    const QString plain = editor->getStringOfRange(editor->selectedRange());
    const Ref<const AttributedString> text = editor->getSelectionAsAttributedString();
    // Attributes come from the first character alone, and an empty selection gives an empty
    // dictionary, as there is no index 0 to read.
    const Ref<Dictionary> attributes = text && text->length() > 0
                                           ? dictionaryByExtractingCharacterAttributes(*text->attributesAtIndex(0))
                                           : Dictionary::make();
    // Rebuilt from the plain string with that one set of attributes, so a selection that starts
    // bold and goes on regular is offered as bold throughout.
    const Ref<const AttributedString> display = plain.isEmpty()
                                                    ? AttributedString::make(QString())
                                                    : AttributedString::make(plain, Ref<const Dictionary>(attributes));
    const Ref<const TQHyperlink> offered = TQHyperlink::hyperlinkWithDisplayText(*display, addressInText(plain), true);
    const TQPanelTextContext context{.surroundingAttributes = attributes,
                                     .styleEnvironment = owner_->styleEnvironmentForHooterView(*this),
                                     .trackChanges = this,
                                     .blockedChangeAuthor = TQBlockedChangeAuthorForPanel(this, nullptr)};
    const Ref<const TQHyperlink> result = owner_->runHyperlinkPanelForHooterView(*this, *offered, context);
    if (result) editor->insertInlineElementAtSelection(*result);
}

// Hands the panel's result back and changes no text itself. Null means that there is no owner or
// that the panel gave no link.
Ref<const TQHyperlink> TQHooterView::editHyperlinkForTextEditor(const TQHyperlink& hyperlink, TQTextEditor& editor) {
    if (!owner_) return nullptr;
    const TQString* model = editor.stringModel();
    const std::uint64_t at = editor.selectedRange().location;
    // Index and length are compared first because a caret at the end has no character after it:
    // with 5 characters and the caret at 5, the empty dictionary is used.
    const Ref<const Dictionary> held =
        model && at < model->length() ? model->attributedString().attributesAtIndex(at) : Dictionary::make();
    const TQPanelTextContext context{.surroundingAttributes = dictionaryByExtractingCharacterAttributes(*held),
                                     .styleEnvironment = owner_->styleEnvironmentForHooterView(*this),
                                     .trackChanges = this,
                                     .blockedChangeAuthor = TQAuthorOfInsertionHolding(held.get())};
    return owner_->runHyperlinkPanelForHooterView(*this, hyperlink, context);
}

namespace {

// Smart by default. Option alone turns it off, and Command wins over Option: no keys gives true,
// Option false, Option with Command true.
bool smartStyleApplication(std::uint32_t modifierFlags) {
    return (modifierFlags & kTQEventCommandMask) || !(modifierFlags & kTQEventOptionMask);
}

}  // namespace

void TQHooterView::applyParagraphStyle(const TQParagraphStyle* style, std::uint32_t modifierFlags) {
    if (TQParagraphAttributesTarget* paragraph = TQParagraphTargetOf(editor_->paragraphEditor()))
        paragraph->setCurrentParagraphStyle(style, smartStyleApplication(modifierFlags));
}

void TQHooterView::applyCharacterStyle(const TQCharacterStyle* style, std::uint32_t modifierFlags) {
    if (TQCharacterAttributesTarget* character = TQCharacterTargetOf(editor_->characterEditor()))
        character->setCurrentCharacterStyle(style, smartStyleApplication(modifierFlags));
}

// An empty path ends the command without a beep. The editor is checked before the file is asked
// for and looked up again in insertImageAtPath, after the choice.
void TQHooterView::insertImage() {
    if (!editor_->currentEventResponderEditor() || !owner_) return;
    const QString path = owner_->chooseImageFileForHooterView(*this);
    if (!path.isEmpty()) insertImageAtPath(path);
}

void TQHooterView::insertImageAtPath(const QString& path) {
    const Ref<const TQImageData> image = TQImageData::withFilePath(path);
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!image || !editor) return TQSystemBeep();
    // The image goes in by way of a paste from the private pasteboard, so what the user has copied
    // on the general one stays there.
    TQPasteboard& pasteboard = TQPasteboard::privatePasteboard();
    pasteboard.setDataForType(TQPasteboardArchiveOfObject(*image, QStringLiteral("image-data")),
                              kTQKavritImageDataPasteboardType);
    editor->pasteFromPasteboard(pasteboard, true);
}

// ---- Text input

bool TQHooterView::hasMarkedText() const {
    const TQTextEditor* editor = editor_->currentEventResponderEditor();
    return editor && editor->hasMarkedText();
}

// A location of kNotFound with length 0 means that no text editor is current; selectedRange
// answers the same way.
Range TQHooterView::markedRange() const {
    const TQTextEditor* editor = editor_->currentEventResponderEditor();
    return editor ? editor->markedRange() : Range{kNotFound, 0};
}

Range TQHooterView::selectedRange() const {
    const TQTextEditor* editor = editor_->currentEventResponderEditor();
    return editor ? editor->selectedRange() : Range{kNotFound, 0};
}

void TQHooterView::insertText(const QString& text, Range replacementRange) {
    // The override from keyDown takes the place of the text. It is emptied first because a command
    // such as InsertLineBreak comes back into this method to type its character.
    if (overridingCommand_) {
        doCommandBySelector(*std::exchange(overridingCommand_, std::nullopt));
        return;
    }
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!editor) {
        // Over selected cells the first one takes the text; with nothing to type into, a beep.
        if (!editor_->typeStringOverSelectedCells(text, currentInputLanguage())) TQSystemBeep();
        return;
    }
    // kNotFound as the location means that the caller named no range, so the text goes to the
    // selection.
    if (replacementRange.location == kNotFound) {
        editor->typeStringAtSelection(text, currentInputLanguage());
    } else {
        // A composition still open is ended before the given range is replaced.
        unmarkText();
        editor->typeStringInRange(text, replacementRange, currentInputLanguage());
    }
}

void TQHooterView::setMarkedText(const QString& text, Range selectedRange, Range replacementRange) {
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!editor) return;
    // Selection and marked range may disagree while the editor sets them, and validateMarkedText
    // would then end the composition just begun. A count and not a flag, so that a nested call
    // does not lift the hold too early.
    ++inhibitMarkedTextValidation_;
    editor->setMarkedText(text, selectedRange, replacementRange, currentInputLanguage());
    --inhibitMarkedTextValidation_;
}

void TQHooterView::unmarkText() {
    if (TQTextEditor* editor = editor_->currentEventResponderEditor()) editor->unmarkText();
}

void TQHooterView::validateMarkedText() {
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (inhibitMarkedTextValidation_ != 0 || !editor || !TQMarkedTextLeavesSelection(*editor)) return;
    // The input method is told before the editor drops its mark; otherwise it would go on
    // composing text that the editor no longer treats as marked.
    QGuiApplication::inputMethod()->reset();
    editor->unmarkText();
}

// Ends a composition wherever the selection stands, as resignFirstResponder needs;
// validateMarkedText does so only when the selection has left the marked text.
void TQHooterView::resetMarkedText() {
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!editor || !editor->hasMarkedText()) return;
    QGuiApplication::inputMethod()->reset();
    editor->unmarkText();
}

void TQHooterView::inputMethodEvent(QInputMethodEvent* event) {
    if (!enabled_ || !editor_->currentEventResponderEditor()) return;
    {
        // One input method event can commit text and set new marked text, so the triggers wait
        // until all of it is applied.
        const TQTriggersDisabled triggers(*this);
        TQViewMarkedTextTarget<TQHooterView> target(*this);
        TQApplyInputMethodEvent(*event, target);
    }
    event->accept();
}

Rect TQHooterView::firstRectForCharacterRange(Range range) const {
    return TQFirstRectForCharacterRange(editor_->currentEventResponderEditor(), range, *this);
}

QVariant TQHooterView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const TQTextEditor* editor = editor_->currentEventResponderEditor();
    // Answered before the editor is used, because the hint depends only on the flag and holds with
    // no text editor current.
    if (query == Qt::ImHints) return int(flags_.allowMultipleParagraphs ? Qt::ImhMultiLine : Qt::ImhNone);
    // An empty answer means that the helper does not handle the query, and the base class replies.
    if (std::optional<QVariant> answer = TQInputMethodQueryForEditor(editor, query, *this)) return *answer;
    return TQView::inputMethodQuery(query);
}

}  // namespace kavrit

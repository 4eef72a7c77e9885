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

#include "base/TQValueTypes.h"

#include <QApplication>
#include <QDateTime>
#include <QHelpEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QUrl>

namespace kavrit {

namespace {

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

constexpr char16_t kDirectionBreakSpace = 0xF500;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kSoftHyphen = 0x00AD;

bool isFunctionKeyCharacter(char16_t c) { return c >= 0xF700 && c <= 0xF747; }

TQTextLanguage* currentInputLanguage() {
    TQInputLanguageSwitch* languages = TQInputLanguageSwitch::shared();
    return languages ? languages->currentInputLanguage(true) : nullptr;
}

// The commands the field carries out itself, whatever editor is current.
const QStringList& fieldCommands() {
    static const QStringList commands = {
        QStringLiteral("insertDirectionBreakingSpace:"),
        QStringLiteral("insertLineBreak:"),
        QStringLiteral("insertSoftHyphen:"),
        QStringLiteral("insertNewline:"),
        QStringLiteral("moveForward:"),
        QStringLiteral("moveBackward:"),
        QStringLiteral("undo:"),
        QStringLiteral("redo:"),
        QStringLiteral("selectAll:"),
        QStringLiteral("kavritSetDirectionLTR:"),
        QStringLiteral("kavritSetDirectionRTL:"),
        QStringLiteral("kavritListResetLevel:"),
        QStringLiteral("kavritListDecrementLevel:"),
        QStringLiteral("kavritListIncrementLevel:"),
        QStringLiteral("kavritInsertTable:"),
        QStringLiteral("kavritInsertImage:"),
        QStringLiteral("kavritInsertDate:"),
        QStringLiteral("kavritInsertHyperlink:"),
        QStringLiteral("saveParagraphStyleChanges:"),
        QStringLiteral("createNewParagraphStyle:"),
        QStringLiteral("saveCharacterStyleChanges:"),
        QStringLiteral("createNewCharacterStyle:"),
    };
    return commands;
}

// The commands the current part editors carry out.
const QStringList& editorCommands() {
    static const QStringList commands = {
        QStringLiteral("insertTab:"),
        QStringLiteral("insertBacktab:"),
        QStringLiteral("deleteBackward:"),
        QStringLiteral("deleteForward:"),
        QStringLiteral("deleteWordBackward:"),
        QStringLiteral("deleteWordForward:"),
        QStringLiteral("copy:"),
        QStringLiteral("cut:"),
        QStringLiteral("paste:"),
        QStringLiteral("delete:"),
        QStringLiteral("clear:"),
    };
    return commands;
}

}  // namespace

// ---- Focus

void TQHooterView::updateFocusPolicy() {
    setFocusPolicy(acceptsFirstResponder() ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_InputMethodEnabled, enabled_);
}

void TQHooterView::focusInEvent(QFocusEvent* event) {
    TQView::focusInEvent(event);
    if (!enabled_) {
        clearFocus();
        return;
    }
    becomeFirstResponder();
}

void TQHooterView::focusOutEvent(QFocusEvent* event) {
    TQView::focusOutEvent(event);
    // A window losing activation keeps the field as its focus: only the editor's focus goes.
    if (event->reason() == Qt::ActiveWindowFocusReason) {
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
            event->ignore();
        } else {
            QToolTip::showText(help.globalPos(), text, this);
        }
        return true;
    }
    if (event->type() == QEvent::ParentChange) observeEnclosingScrollFrame();
    if (event->type() == QEvent::WindowActivate && isFirstResponder_)
        if (TQCurrentEditor* current = editor_->currentEditor()) current->setIsFocused(true);
    return TQView::event(event);
}

void TQHooterView::becomeFirstResponder() {
    if (isFirstResponder_) return;
    if (TQCurrentEditor* current = editor_->currentEditor()) {
        current->startWorking();
        current->setIsFocused(true);
    }
    isFirstResponder_ = true;
    update();  // the focus ring
    hooterViewDidGetFocus(*this);
}

void TQHooterView::resignFirstResponder() {
    if (!isFirstResponder_) return;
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
    if (TQTextEditor* editor = editor_->currentEventResponderEditor()) editor->selectAll();
}

// ---- Keys

void TQHooterView::keyPressEvent(QKeyEvent* event) {
    // A modifier alone carries no key: it is neither typed nor a key equivalent.
    if (!enabled_ || isBareModifierKey(event->key())) return event->ignore();
    const TQKeyEvent key = TQKeyEventFromQt(*event);
    const QKeyEvent* outer = std::exchange(currentKeyEvent_, event);
    disableTriggers();
    if (!(key.modifierFlags & kTQEventCommandMask) || !performKeyEquivalent(key)) keyDown(key);
    enableTriggers();
    currentKeyEvent_ = outer;
    event->accept();
}

bool TQHooterView::performKeyEquivalent(const TQKeyEvent& event) {
    if (!isFirstResponder_) return false;
    if (hooterViewPerformKeyEquivalent(*this, event)) return true;
    if (!(event.modifierFlags & kTQEventCommandMask)) return false;
    const char16_t cap = event.keycap;
    if (TQIsInputLanguageKey(QString(QChar(cap)))) {
        TQSwitchInputLanguage(event.modifierFlags & kTQEventShiftMask);
        return true;
    }
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!editor || cap == 0 || (event.modifierFlags & (kTQEventOptionMask | kTQEventControlMask))) return false;
    return editor->performKeyEquivalent({QChar(cap).toLower(), true});
}

void TQHooterView::keyDown(const TQKeyEvent& given) {
    overridingSelector_.clear();
    TQKeyEvent event = given;
    if (!hasMarkedText())
        event = convertKeyEventForSpecialFeatures(event, TQTextEditor::fixHebrewQuotes(),
                                                  TQTextEditor::typographerQuotesEnabled());
    if (const QString replacing = overrideSelectorForKeyEvent(event); !replacing.isEmpty()) {
        overridingSelector_ = replacing;
        interpretKeyEvent(event);
        overridingSelector_.clear();
        return;
    }
    const QString& bare = event.charactersIgnoringModifiers;
    const char16_t c = bare.size() == 1 ? bare.front().unicode() : 0;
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

void TQHooterView::interpretKeyEvent(const TQKeyEvent& event) {
    if (const QString selector = selectorForKeyEvent(event); !selector.isEmpty()) {
        doCommandBySelector(selector);
        return;
    }
    QString text;
    for (const QChar c : event.characters)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && !isFunctionKeyCharacter(c.unicode())) text += c;
    if (!text.isEmpty()) insertText(text);
}

// ---- Commands

bool TQHooterView::doCommandBySelector(const QString& given) {
    const QString selector = overridingSelector_.isEmpty() ? given : std::exchange(overridingSelector_, {});
    if (performFieldCommand(selector)) return true;
    if (performCurrentEditorCommand(selector)) return true;
    if (hooterViewDoCommandBySelector(*this, selector)) return true;
    // No editor of the field implements it.
    TQSystemBeep();
    return false;
}

bool TQHooterView::hooterViewDoCommandBySelector(TQHooterView& field, const QString& selector) {
    return owner_ && owner_->hooterViewDoCommandBySelector(field, selector);
}

bool TQHooterView::hooterViewPerformKeyEquivalent(TQHooterView& field, const TQKeyEvent& event) {
    return owner_ && owner_->hooterViewPerformKeyEquivalent(field, event);
}

bool TQHooterView::performFieldCommand(const QString& selector) {
    if (const std::optional<TQMovementCommand> m = TQMovementCommandForSelector(selector)) {
        moveSelectionEndInDirection(m->direction, m->granularity, m->extend);
        return true;
    }
    if (selector == u"moveForward:" || selector == u"moveBackward:") return true;
    if (selector == u"insertDirectionBreakingSpace:") return insertText(QString(QChar(kDirectionBreakSpace))), true;
    if (selector == u"insertLineBreak:") return insertText(QString(QChar(kLineSeparator))), true;
    if (selector == u"insertSoftHyphen:") return insertText(QString(QChar(kSoftHyphen))), true;
    if (selector == u"insertNewline:") return insertNewline(), true;
    if (selector == u"undo:") return undo(), true;
    if (selector == u"redo:") return redo(), true;
    if (selector == u"selectAll:") return selectAll(), true;
    if (selector == u"kavritSetDirectionLTR:" || selector == u"kavritSetDirectionRTL:") {
        const TQParagraphDirection* direction = selector == u"kavritSetDirectionLTR:"
                                                    ? TQParagraphDirection::leftToRight()
                                                    : TQParagraphDirection::rightToLeft();
        if (TQParagraphAttributesTarget* paragraph = TQParagraphTargetOf(editor_->paragraphEditor()))
            paragraph->setCurrentParagraphAttribute(xml_direction, ObjectRef(direction));
        return true;
    }
    if (selector.startsWith(u"kavritList")) {
        auto* list = dynamic_cast<TQListEditorImp*>(editor_->listEditor());
        if (!list) return fieldCommands().contains(selector);
        if (selector == u"kavritListResetLevel:") return list->resetListLevelToLevelZero(), true;
        if (selector == u"kavritListDecrementLevel:") return list->decrementListLevel(), true;
        if (selector == u"kavritListIncrementLevel:") return list->incrementListLevel(), true;
        return false;
    }
    if (selector == u"kavritInsertTable:") return insertTable(), true;
    if (selector == u"kavritInsertImage:") return insertImage(), true;
    if (selector == u"kavritInsertDate:") return insertDate(), true;
    if (selector == u"kavritInsertHyperlink:") return insertHyperlink(), true;
    if (selector == u"saveParagraphStyleChanges:" || selector == u"createNewParagraphStyle:") {
        if (TQParagraphAttributesTarget* paragraph = TQParagraphTargetOf(editor_->paragraphEditor())) {
            if (selector == u"saveParagraphStyleChanges:")
                paragraph->saveParagraphStyleChanges();
            else
                paragraph->createNewParagraphStyle();
        }
        return true;
    }
    if (selector == u"saveCharacterStyleChanges:" || selector == u"createNewCharacterStyle:") {
        if (TQCharacterAttributesTarget* character = TQCharacterTargetOf(editor_->characterEditor())) {
            if (selector == u"saveCharacterStyleChanges:")
                character->saveCharacterStyleChanges();
            else
                character->createNewCharacterStyle();
        }
        return true;
    }
    return false;
}

bool TQHooterView::performCurrentEditorCommand(const QString& selector) {
    if (TQTextEditor* editor = editor_->currentEventResponderEditor())
        return TQPerformTextEditorCommand(*editor, selector);
    if (TQInlineElementEditor* graphic = editor_->currentGraphicObjectEditor())
        return TQPerformGraphicPasteboardCommand(*graphic, selector);
    if (editor_->currentKind() == TQTextAreaEditor::Kind::Table) {
        TQTableEditorImp& table = editor_->tableEditor();
        TQPasteboard& pasteboard = TQPasteboard::generalPasteboard();
        if (selector == u"copy:") return table.copyToPasteboard(pasteboard), true;
        if (selector == u"cut:") return table.cutToPasteboard(pasteboard), true;
        if (selector == u"paste:") return table.pasteFromPasteboard(pasteboard, true), true;
        if (selector == u"delete:" || selector == u"deleteBackward:" || selector == u"deleteForward:")
            return table.deleteSelectedCellsContent(), true;
    }
    return false;
}

bool TQHooterView::respondsToCommand(const QString& selector) const {
    return fieldCommands().contains(selector) || editorCommands().contains(selector) ||
           TQMovementCommandForSelector(selector).has_value();
}

bool TQHooterView::validateCommand(const QString& selector, bool* known) const {
    if (known) *known = respondsToCommand(selector);
    if (selector == u"undo:") return undoManager_->undoManager()->canUndo();
    if (selector == u"redo:") return undoManager_->undoManager()->canRedo();
    if (selector == u"kavritInsertTable:") return editor_->canInsertTable();
    if (selector == u"kavritInsertImage:") return editor_->canInsertImage();
    if (selector == u"kavritInsertDate:") return editor_->canInsertDate();
    if (selector == u"kavritInsertHyperlink:") return editor_->canInsertHyperlink();
    if (TQTextEditor* editor = editor_->currentEventResponderEditor()) {
        using Command = TQTextEditor::PasteboardCommand;
        if (selector == u"copy:") return editor->validatePasteboardCommand(Command::copy);
        if (selector == u"cut:" || selector == u"delete:") return editor->validatePasteboardCommand(Command::cut);
    }
    return true;
}

TQCommandValidation TQHooterView::validateCommand(const QString& selector) {
    return {.enabled = enabled_ && validateCommand(selector, nullptr)};
}

bool TQHooterView::textEditorDoCommandBySelector(const QString& selector) {
    if (hooterViewDoCommandBySelector(*this, selector)) return true;
    const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
    const bool inCell = current && current->inTableCell();
    if (selector == u"insertTab:") {
        if (inCell) return editor_->switchToNextTableCell(), true;
        if (!flags_.tabMovesToNextField) return false;
        QWidget* next = nextInFocusChain();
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
    if (selector == u"insertBacktab:") return inCell ? (editor_->switchToPreviousTableCell(), true) : false;
    return false;
}

bool TQHooterView::textEditorDoCommandBySelector(TQTextEditor&, TQTextCommand command) {
    switch (command) {
    case TQTextCommand::insertTab: return textEditorDoCommandBySelector(QStringLiteral("insertTab:"));
    case TQTextCommand::insertBacktab: return textEditorDoCommandBySelector(QStringLiteral("insertBacktab:"));
    default: return false;
    }
}

void TQHooterView::insertNewline() {
    if (hooterViewDoCommandBySelector(*this, QStringLiteral("insertNewline:"))) return;
    if (flags_.allowMultipleParagraphs) {
        if (TQTextEditor* editor = editor_->currentEventResponderEditor())
            editor->typeStringAtSelection(QStringLiteral("\r"), nullptr);
        return;
    }
    // Return reaches the window, whose default button takes it.
    QWidget* target = window();
    if (!currentKeyEvent_ || !target || target == this) return;
    QKeyEvent copy(currentKeyEvent_->type(), currentKeyEvent_->key(), currentKeyEvent_->modifiers(),
                   currentKeyEvent_->text());
    QCoreApplication::sendEvent(target, &copy);
}

// ---- Moving the selection end

void TQHooterView::moveSelectionEndInDirection(std::int32_t direction, std::int32_t granularity, bool extend) {
    const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
    if (!current) return TQSystemBeep();
    // In a cell the text edges, and the paragraph moves that stand for them in the key table, jump
    // to the neighbouring cell and select its text.
    if (current->inTableCell() && (granularity == 4 || granularity == 2 || (granularity == 3 && !extend))) {
        const Ref<const TQDocumentTextRange> cell = editor_->moveLocation(*current, direction, 5, true);
        if (!cell) return TQSystemBeep();
        editor_->selectDocumentTextRange(cell.get());
        return;
    }
    if (!current->inTableCell() && granularity == 2 && extend) {
        // Extending to a line edge moves that end of the selection only.
        if (!current->isTextLocation()) return TQSystemBeep();
        const Ref<const TQDocumentTextRange> leftEnd = editor_->selectionEndLocationForMovementInDirection(2, false);
        const Ref<const TQDocumentTextRange> rightEnd = editor_->selectionEndLocationForMovementInDirection(1, false);
        if (!leftEnd || !rightEnd) return TQSystemBeep();
        Ref<const TQDocumentTextRange> l = leftEnd->locationByIgnoringEdge();
        Ref<const TQDocumentTextRange> r = rightEnd->locationByIgnoringEdge();
        Ref<const TQDocumentTextRange>& moved = direction == 1 ? r : l;
        const Ref<const TQDocumentTextRange> edge = editor_->moveLocation(*moved, direction, 2, true);
        if (!edge) return TQSystemBeep();
        moved = edge->locationByIgnoringEdge();
        const std::uint64_t a = l->fineOffset(false), b = r->fineOffset(false);
        const std::uint64_t low = std::min(a, b), high = std::max(a, b);
        editor_->selectDocumentTextRange(r->locationBySettingFineRange({low, high - low}).get());
        editor_->markLocationAsSelectionEnd(*(direction == 1 ? r : l));
        return;
    }
    const Ref<const TQDocumentTextRange> end = editor_->selectionEndLocationForMovementInDirection(direction, extend);
    if (!end) return TQSystemBeep();
    if (!extend && current->length() > 0) {
        // A selection collapses to its end in the direction, whatever the granularity.
        editor_->setSelectionEndLocation(*end, false);
        return;
    }
    const Ref<const TQDocumentTextRange> moved = editor_->moveLocation(*end, direction, granularity, extend);
    if (!moved) return TQSystemBeep();
    editor_->setSelectionEndLocation(*moved, extend);
}

// ---- Menu commands

void TQHooterView::insertSpecialCharacter(const QString& characters) {
    if (TQTextEditor* editor = editor_->currentEventResponderEditor())
        editor->typeStringAtSelection(characters, nullptr);
}

void TQHooterView::insertTable() {
    if (!editor_->canInsertTable() || !owner_) return TQSystemBeep();
    const bool rightToLeft = paragraphDirection_ == TQParagraphDirection::rightToLeft();
    const std::optional<TQHooterViewOwner::TableChoice> choice =
        owner_->runInsertTableSheetForHooterView(*this, rightToLeft);
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!choice || !editor || !editor_->canInsertTable()) return;
    disableTriggers();
    const std::uint64_t offset = editor->insertTableAtSelection(choice->rows, choice->columns, choice->rightToLeft);
    if (offset != kNotFound)
        editor_->switchToTableCell(*TQCellSpec::cellSpecWithTableOffset(offset, TQGridRect{{0, 0}, {1, 1}}));
    enableTriggers();
}

void TQHooterView::insertDate() {
    if (!editor_->canInsertDate() || !owner_) return TQSystemBeep();
    const std::optional<TQHooterViewOwner::DateChoice> choice = owner_->runInsertDateSheetForHooterView(*this);
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!choice || !editor) return;
    if (choice->dateType == 1 || choice->dateType == 2)
        editor->insertInlineElementAtSelection(*makeRef<TQInlineDate>(choice->dateType, choice->format));
    else if (choice->dateType == 0)
        editor->typeStringAtSelection(TQInlineDate::stringForDate(QDateTime::currentDateTime(), choice->format),
                                      nullptr);
}

namespace {

// An offered address for an empty selection.
const QString kExampleWebAddress = QStringLiteral("https://www.example.com");

// The selected text as an address: with a scheme and a host, or an e-mail address.
QString addressInText(const QString& text) {
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty() && (!url.host().isEmpty() || url.scheme() == u"mailto"))
        return url.toString();
    if (trimmed.startsWith(u"www.")) return QStringLiteral("http://") + trimmed;
    return {};
}

}  // namespace

void TQHooterView::insertHyperlink() {
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!editor || !editor_->canInsertHyperlink() || !owner_) return TQSystemBeep();
    const QString plain = editor->getStringOfRange(editor->selectedRange());
    const Ref<const AttributedString> text = editor->getSelectionAsAttributedString();
    const Ref<Dictionary> attributes = text && text->length() > 0
                                           ? dictionaryByExtractingCharacterAttributes(*text->attributesAtIndex(0))
                                           : Dictionary::make();
    const Ref<const AttributedString> display = plain.isEmpty()
                                                    ? AttributedString::make(QString())
                                                    : AttributedString::make(plain, Ref<const Dictionary>(attributes));
    const Ref<const TQHyperlink> offered = TQHyperlink::hyperlinkWithDisplayText(
        *display, plain.isEmpty() ? kExampleWebAddress : addressInText(plain), true);
    const Ref<const TQHyperlink> result = owner_->runHyperlinkPanelForHooterView(*this, *offered, *attributes);
    if (result) editor->insertInlineElementAtSelection(*result);
}

Ref<const TQHyperlink> TQHooterView::editHyperlinkForTextEditor(const TQHyperlink& hyperlink, TQTextEditor& editor) {
    if (!owner_) return nullptr;
    const TQString* model = editor.stringModel();
    const std::uint64_t at = editor.selectedRange().location;
    const Ref<Dictionary> attributes =
        model && at < model->length()
            ? dictionaryByExtractingCharacterAttributes(*model->attributedString().attributesAtIndex(at))
            : Dictionary::make();
    return owner_->runHyperlinkPanelForHooterView(*this, hyperlink, *attributes);
}

namespace {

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

void TQHooterView::insertImage() {
    if (!editor_->currentEventResponderEditor() || !owner_) return;
    const QString path = owner_->chooseImageFileForHooterView(*this);
    if (!path.isEmpty()) insertImageAtPath(path);
}

void TQHooterView::insertImageAtPath(const QString& path) {
    const Ref<const TQImageData> image = TQImageData::withFilePath(path);
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!image || !editor) return TQSystemBeep();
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

Range TQHooterView::markedRange() const {
    const TQTextEditor* editor = editor_->currentEventResponderEditor();
    return editor ? editor->markedRange() : Range{kNotFound, 0};
}

Range TQHooterView::selectedRange() const {
    const TQTextEditor* editor = editor_->currentEventResponderEditor();
    return editor ? editor->selectedRange() : Range{kNotFound, 0};
}

void TQHooterView::insertText(const QString& text, Range replacementRange) {
    if (!overridingSelector_.isEmpty()) {
        doCommandBySelector(std::exchange(overridingSelector_, {}));
        return;
    }
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!editor) return;
    if (replacementRange.location == kNotFound) {
        editor->typeStringAtSelection(text, currentInputLanguage());
    } else {
        unmarkText();
        editor->typeStringInRange(text, replacementRange, currentInputLanguage());
    }
}

void TQHooterView::setMarkedText(const QString& text, Range selectedRange, Range replacementRange) {
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!editor) return;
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
    QGuiApplication::inputMethod()->reset();
    editor->unmarkText();
}

void TQHooterView::resetMarkedText() {
    TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (!editor || !editor->hasMarkedText()) return;
    QGuiApplication::inputMethod()->reset();
    editor->unmarkText();
}

void TQHooterView::inputMethodEvent(QInputMethodEvent* event) {
    if (!enabled_ || !editor_->currentEventResponderEditor()) return;
    disableTriggers();
    TQViewMarkedTextTarget<TQHooterView> target(*this);
    TQApplyInputMethodEvent(*event, target);
    enableTriggers();
    event->accept();
}

Rect TQHooterView::firstRectForCharacterRange(Range range) const {
    return TQFirstRectForCharacterRange(editor_->currentEventResponderEditor(), range, *this);
}

QVariant TQHooterView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const TQTextEditor* editor = editor_->currentEventResponderEditor();
    if (query == Qt::ImHints) return int(flags_.allowMultipleParagraphs ? Qt::ImhMultiLine : Qt::ImhNone);
    if (std::optional<QVariant> answer = TQInputMethodQueryForEditor(editor, query, *this)) return *answer;
    return TQView::inputMethodQuery(query);
}

}  // namespace kavrit

// The document's items of the contextual menu and its three submenus.

#include "app/window/TQDocumentInplaceEditors.h"

#include "app/window/TQDocumentAutotitleCommands.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentMarkingsClient.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/WindowTr.h"

#include "app/services/TQTextLanguageManager.h"
#include "app/views/TQTextDocumentView.h"
#include "app/views/TQTextInput.h"

#include "controller/TQKavritDocumentModel.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQTextEditor.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

namespace kavrit {

namespace {

using Items = std::vector<Ref<TQContextualActionItem>>;

}  // namespace

// There are two routes. An item with a represented object goes straight to the document's command
// table with that object as sender. An item without one goes to the view, or to the document
// itself when there is no view.
void TQDocumentInplaceEditors::performContextualAction(TQCommandId action, TQContextualActionItem& item) {
    contextualSender_ = item.representedObject();
    // An item that names what it acts on (a language, a note stream) is the document's command
    // with that sender.
    if (contextualSender_)
        document_.commands().performCommandWithSender(action, {.representedObject = contextualSender_});
    else if (TQTextDocumentView* view = document_.documentView())
        view->doCommandBySelector(action);
    else
        document_.doCommandBySelector(action);
    // The sender is set only while the action runs, so no object of an earlier item is left behind
    // for later code to read.
    contextualSender_ = nullptr;
}

// An item without an action gets no answer here (nullopt), which leaves the decision to the
// caller. The remaining tests run from the most specific command to the most general, and the
// first that applies decides.
std::optional<bool> TQDocumentInplaceEditors::validateContextualActionItem(TQContextualActionItem& item) {
    if (!item.action()) return std::nullopt;
    const TQCommandId action = *item.action();
    if (action == TQCommandId::InsertNoteForStream) return document_.editingEnabled() && document_.canInsertNotes();
    // The clipboard's items, as what performs them validates them: Cut, Copy and Paste as the
    // Edit menu, the special ones as the text editor, or the table editor over selected cells.
    if (action == TQCommandId::Cut || action == TQCommandId::Copy || action == TQCommandId::Paste)
        return document_.isWhole() && document_.commands().validateCommand(action).enabled;
    TQMultipartEditor& editor = document_.documentModel().editor();
    // An engaged answer is final even when it is false; only nullopt, meaning the table editor
    // does not deal with this action, lets the text editor decide.
    if (const std::optional<bool> table = editor.validateTableCommand(action)) return *table;
    return TQValidateTextEditorSpecialPasteboardCommand(editor.currentEventResponderEditor(), action);
}

// Each stream travels as its item's represented object, which sends the choice through
// performCommandWithSender. The last item carries no object and takes the route through the view.
// Without streams the submenu is just the separator and that item.
Items TQDocumentInplaceEditors::buildNoteSubmenu() {
    Items items;
    for (const Ref<TQNoteStream>& stream : document_.getNoteStreams())
        items.push_back(TQContextualActionItem::contextualActionItem(
            stream->name(), {}, this, TQCommandId::InsertNoteForStream, ObjectRef(stream)));
    // The notes menu's items: the streams, then the sheet.
    items.push_back(TQContextualActionItem::seperatorItem());
    items.push_back(TQContextualActionItem::contextualActionItem(WindowTr::tr("Edit note attributes..."), this,
                                                                 TQCommandId::EditNoteStreams));
    return items;
}

// These items carry no represented object, so they are performed through the view, and
// validateContextualActionItem asks the table editor about them before the text editor.
Items TQDocumentInplaceEditors::buildCopySpecialSubmenu() {
    const auto item = [this](const QString& title, TQCommandId action) {
        return TQContextualActionItem::contextualActionItem(title, this, action);
    };
    return {item(WindowTr::tr("Copy Plain Text"), TQCommandId::CopyPlainText), TQContextualActionItem::seperatorItem(),
            item(WindowTr::tr("Copy Character Attributes"), TQCommandId::CopyCharacterAttributes),
            item(WindowTr::tr("Copy Paragraph Attributes"), TQCommandId::CopyParagraphAttributes),
            item(WindowTr::tr("Copy List Attributes"), TQCommandId::CopyListAttributes)};
}

// Mirrors the Copy Special submenu entry for entry; a kind added to one usually needs its partner
// in the other.
Items TQDocumentInplaceEditors::buildPasteSpecialSubmenu() {
    const auto item = [this](const QString& title, TQCommandId action) {
        return TQContextualActionItem::contextualActionItem(title, this, action);
    };
    return {item(WindowTr::tr("Paste Plain Text"), TQCommandId::PastePlainText),
            TQContextualActionItem::seperatorItem(),
            item(WindowTr::tr("Paste Character Attributes"), TQCommandId::PasteCharacterAttributes),
            item(WindowTr::tr("Paste Paragraph Attributes"), TQCommandId::PasteParagraphAttributes),
            item(WindowTr::tr("Paste List Attributes"), TQCommandId::PasteListAttributes)};
}

// A null entry in the list stands for a separator, so it must be tested before the language is
// used. For the list A, null, B with B current, the result is A unchecked, a separator and B
// checked.
Items TQDocumentInplaceEditors::buildLanguageSubmenu(const std::vector<Ref<TQTextLanguage>>& languages,
                                                     const TQTextLanguage* current) {
    Items items;
    for (const Ref<TQTextLanguage>& language : languages) {
        if (!language) {
            items.push_back(TQContextualActionItem::seperatorItem());
            continue;
        }
        Ref<TQContextualActionItem> item = TQContextualActionItem::contextualActionItem(
            language->name(), {}, this, TQCommandId::SetTextLanguage, ObjectRef(language));
        // Compared by identity, not by name: the current language has to be the very object from
        // the list. A null current language checks nothing, because null entries never get this
        // far.
        item->setState(language.get() == current ? 1 : 0);
        items.push_back(item);
    }
    return items;
}

// Appends to the items the caller passes and leaves those already there alone. The order of the
// calls is the order in the menu.
void TQDocumentInplaceEditors::addItemsForContextualActions(Items& items) {
    TQMultipartEditor& editor = document_.documentModel().editor();
    TQTextEditor* text = editor.currentEventResponderEditor();
    const auto item = [this](const QString& title, TQCommandId action) {
        return TQContextualActionItem::contextualActionItem(title, this, action);
    };
    const auto submenu = [](const QString& title, Items subitems) {
        return TQContextualActionItem::contextualActionItem(title, std::move(subitems));
    };
    if (text && text->canAddAnnotation()) {
        // The attributes may be null and are tested before the key is looked up. Edit and Delete
        // Comment are left out altogether, with their separator, unless the selection carries a
        // comment; they are not merely disabled.
        const AttributedString::Attributes attributes = text->selectionAttributes();
        if (attributes && attributes->containsKey(kAnnotationsKey)) {
            items.push_back(item(WindowTr::tr("Edit Comment"), TQCommandId::EditComment));
            items.push_back(item(WindowTr::tr("Delete Comment"), TQCommandId::DeleteComment));
            items.push_back(TQContextualActionItem::seperatorItem());
        }
    }
    // The clipboard items are added whatever the selection is; whether each is enabled is settled
    // later by validateContextualActionItem.
    items.push_back(item(WindowTr::tr("Cut"), TQCommandId::Cut));
    items.push_back(item(WindowTr::tr("Copy"), TQCommandId::Copy));
    items.push_back(submenu(WindowTr::tr("Copy Special"), buildCopySpecialSubmenu()));
    items.push_back(item(WindowTr::tr("Paste"), TQCommandId::Paste));
    items.push_back(submenu(WindowTr::tr("Paste Special"), buildPasteSpecialSubmenu()));
    // Without a text editor, as when another kind of editor is current, the menu ends after the
    // clipboard items. Everything below acts on text.
    if (!text) return;
    items.push_back(TQContextualActionItem::seperatorItem());
    // The style builders come with their managers; their submenus are empty until then.
    items.push_back(submenu(WindowTr::tr("Note"), buildNoteSubmenu()));
    items.push_back(submenu(WindowTr::tr("Auto-Title"), TQAutotitleContextualItems(document_, this)));
    items.push_back(item(WindowTr::tr("Insert table..."), TQCommandId::InsertTable));
    items.push_back(item(WindowTr::tr("Insert image..."), TQCommandId::InsertImage));
    items.push_back(item(WindowTr::tr("Insert hyperlink..."), TQCommandId::InsertHyperlink));
    items.push_back(TQContextualActionItem::seperatorItem());
    items.push_back(
        submenu(WindowTr::tr("Comment"),
                {item(WindowTr::tr("Add Comment"), TQCommandId::AddAnnotation), TQContextualActionItem::seperatorItem(),
                 item(WindowTr::tr("Previous Comment"), TQCommandId::GoToPreviousAnnotation),
                 item(WindowTr::tr("Next Comment"), TQCommandId::GoToNextAnnotation)}));
    items.push_back(TQContextualActionItem::seperatorItem());
    // Declared outside the test so that it stays null when the character editor offers no
    // attributes target; the language list is then shown with nothing checked.
    Ref<const TQTextLanguage> current;
    if (TQCharacterAttributesTarget* character = TQCharacterTargetOf(editor.characterEditor()))
        current = character->currentTextLanguage();
    items.push_back(
        submenu(WindowTr::tr("Language"),
                buildLanguageSubmenu(TQTextLanguageManager::sharedManager().fullLanguageList(), current.get())));
    items.push_back(TQContextualActionItem::seperatorItem());
    // Like the Auto-Title items, the marker items are built by a function of their own, which gets
    // this object passed in along with the document.
    items.push_back(submenu(WindowTr::tr("Marker"), TQMarkerContextualItems(document_, this)));
    items.push_back(TQContextualActionItem::seperatorItem());
    items.push_back(submenu(WindowTr::tr("Character"), {}));
    items.push_back(submenu(WindowTr::tr("Paragraph"), {}));
}

}  // namespace kavrit

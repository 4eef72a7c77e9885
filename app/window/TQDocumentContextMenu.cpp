// The document's items of the contextual menu and its three submenus.

#include "app/window/TQDocumentInplaceEditors.h"

#include "app/window/TQKavritDocument.h"

#include "app/services/TQTextLanguageManager.h"
#include "app/views/TQTextDocumentView.h"

#include "controller/TQKavritDocumentModel.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQTextEditor.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQTextLanguage.h"

namespace kavrit {

namespace {

using Items = std::vector<Ref<TQContextualActionItem>>;

}  // namespace

void TQDocumentInplaceEditors::performContextualAction(TQCommandId action, TQContextualActionItem& item) {
    contextualSender_ = item.representedObject();
    if (TQTextDocumentView* view = document_.documentView())
        view->doCommandBySelector(action);
    else
        document_.doCommandBySelector(action);
    contextualSender_ = nullptr;
}

Items TQDocumentInplaceEditors::buildCopySpecialSubmenu() {
    const auto item = [this](const char* title, TQCommandId action) {
        return TQContextualActionItem::contextualActionItem(tr(title), this, action);
    };
    return {item("Copy Plain Text", TQCommandId::CopyPlainText), TQContextualActionItem::seperatorItem(),
            item("Copy Character Attributes", TQCommandId::CopyCharacterAttributes),
            item("Copy Paragraph Attributes", TQCommandId::CopyParagraphAttributes),
            item("Copy List Attributes", TQCommandId::CopyListAttributes)};
}

Items TQDocumentInplaceEditors::buildPasteSpecialSubmenu() {
    const auto item = [this](const char* title, TQCommandId action) {
        return TQContextualActionItem::contextualActionItem(tr(title), this, action);
    };
    return {item("Paste Plain Text", TQCommandId::PastePlainText), TQContextualActionItem::seperatorItem(),
            item("Paste Character Attributes", TQCommandId::PasteCharacterAttributes),
            item("Paste Paragraph Attributes", TQCommandId::PasteParagraphAttributes),
            item("Paste List Attributes", TQCommandId::PasteListAttributes)};
}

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
        item->setState(language.get() == current ? 1 : 0);
        items.push_back(item);
    }
    return items;
}

void TQDocumentInplaceEditors::addItemsForContextualActions(Items& items) {
    TQMultipartEditor& editor = document_.documentModel().editor();
    TQTextEditor* text = editor.currentEventResponderEditor();
    const auto item = [this](const char* title, TQCommandId action) {
        return TQContextualActionItem::contextualActionItem(tr(title), this, action);
    };
    const auto submenu = [](const char* title, Items subitems) {
        return TQContextualActionItem::contextualActionItem(tr(title), std::move(subitems));
    };
    if (text && text->canAddAnnotation()) {
        const AttributedString::Attributes attributes = text->selectionAttributes();
        if (attributes && attributes->containsKey(kAnnotationsKey)) {
            items.push_back(item("Edit Comment", TQCommandId::EditComment));
            items.push_back(item("Delete Comment", TQCommandId::DeleteComment));
            items.push_back(TQContextualActionItem::seperatorItem());
        }
    }
    items.push_back(item("Cut", TQCommandId::Cut));
    items.push_back(item("Copy", TQCommandId::Copy));
    items.push_back(submenu("Copy Special", buildCopySpecialSubmenu()));
    items.push_back(item("Paste", TQCommandId::Paste));
    items.push_back(submenu("Paste Special", buildPasteSpecialSubmenu()));
    if (!text) return;
    items.push_back(TQContextualActionItem::seperatorItem());
    // The note, autotitle, marker and style builders come with their managers; their submenus
    // are empty until then.
    items.push_back(submenu("Note", {}));
    items.push_back(submenu("Auto-Title", {}));
    items.push_back(item("Insert table...", TQCommandId::InsertTable));
    items.push_back(item("Insert image...", TQCommandId::InsertImage));
    items.push_back(item("Insert hyperlink...", TQCommandId::InsertHyperlink));
    items.push_back(TQContextualActionItem::seperatorItem());
    items.push_back(
        submenu("Comment", {item("Add Comment", TQCommandId::AddAnnotation), TQContextualActionItem::seperatorItem(),
                            item("Previous Comment", TQCommandId::GoToPreviousAnnotation),
                            item("Next Comment", TQCommandId::GoToNextAnnotation)}));
    items.push_back(TQContextualActionItem::seperatorItem());
    Ref<const TQTextLanguage> current;
    if (TQCharacterAttributesTarget* character = TQCharacterTargetOf(editor.characterEditor()))
        current = character->currentTextLanguage();
    items.push_back(submenu(
        "Language", buildLanguageSubmenu(TQTextLanguageManager::sharedManager().fullLanguageList(), current.get())));
    items.push_back(TQContextualActionItem::seperatorItem());
    items.push_back(submenu("Marker", {}));
    items.push_back(TQContextualActionItem::seperatorItem());
    items.push_back(submenu("Character", {}));
    items.push_back(submenu("Paragraph", {}));
}

}  // namespace kavrit

/*
 * Builds the editor that fits a style and hands the builders to the user interface at start-up. A
 * request holds a style and its set; TQMakeStyleEditor tries one style class after another and
 * returns the matching editor, ready for runEditingSession(). TQRunNewStyleEditor takes the same
 * path for a style made a moment ago. bindStyleUIHooks has to run before the style managers can
 * open an editor through this factory.
 */
#include "app/styleui/TQStyleEditors.h"

#include "app/styleui/TQAttributesPopovers.h"
#include "app/styleui/TQCharacterStyleEditor.h"
#include "app/styleui/TQIndexStyleEditor.h"
#include "app/styleui/TQListStyleEditor.h"
#include "app/styleui/TQNoteStyleEditor.h"
#include "app/styleui/TQPageStyleEditor.h"
#include "app/styleui/TQParagraphStyleEditor.h"
#include "app/styleui/TQSectionStyleEditor.h"
#include "app/styleui/TQStyleListPalettes.h"

#include "app/palettes/TQTPaletteApplication.h"

#include "model/strings/TQEditGlobalDelegate.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/vocabulary/TQCharacterEnums.h"

namespace kavrit {

// Names the kinds for which TQMakeStyleEditor has a branch. A new editor needs both its kind here
// and its cast there, or the two give different answers for the same style.
bool TQHasStyleEditorForKind(TQStyleKind kind) {
    return kind == TQStyleKind::Character || kind == TQStyleKind::Paragraph || kind == TQStyleKind::Section ||
           kind == TQStyleKind::Page || kind == TQStyleKind::List || kind == TQStyleKind::Index ||
           kind == TQStyleKind::Note;
}

std::shared_ptr<TQStyleEditorFrame> TQMakeStyleEditor(const TQStyleEditorRequest& request) {
    if (!request.style || !request.styleSet) return nullptr;
    if (Ref<TQCharacterStyle> character = TQStyleCast<TQCharacterStyle>(ObjectRef(request.style))) {
        auto editor = std::make_shared<TQCharacterStyleEditor>(std::move(character), request.styleSet, request.owner);
        // The variation matters to character styles alone. The cast gives null both for a request
        // without a variation and for one of another class, and the editor then opens on the plain
        // style.
        if (const auto* variation = dynamic_cast<const TQCharacterStyleVariation*>(request.variation.get()))
            editor->setVariation(variation->value());
        return editor;
    }
    if (Ref<TQParagraphStyle> paragraph = TQStyleCast<TQParagraphStyle>(ObjectRef(request.style)))
        return std::make_shared<TQParagraphStyleEditor>(std::move(paragraph), request.styleSet, request.owner);
    if (Ref<TQSectionStyle> section = TQStyleCast<TQSectionStyle>(ObjectRef(request.style)))
        return std::make_shared<TQSectionStyleEditor>(std::move(section), request.styleSet, request.owner);
    if (Ref<TQListStyle> list = TQStyleCast<TQListStyle>(ObjectRef(request.style)))
        return std::make_shared<TQListStyleEditor>(std::move(list), request.styleSet, request.owner);
    if (Ref<TQPageStyle> page = TQStyleCast<TQPageStyle>(ObjectRef(request.style))) {
        auto editor = std::make_shared<TQPageStyleEditor>(std::move(page), request.styleSet, request.owner);
        // The delegate is optional: with none set, the page editor keeps the autotitle setup it
        // was constructed with.
        if (const Hook<TQEditGlobalDelegate*>& delegate = TQEditGlobalDelegateManager::delegateHook(); delegate.get())
            editor->setAutotitleSetup(delegate.get()->getDefaultAutotitleSetup(*request.styleSet));
        return editor;
    }
    if (Ref<TQNoteStyle> note = TQStyleCast<TQNoteStyle>(ObjectRef(request.style)))
        return std::make_shared<TQNoteStyleEditor>(std::move(note), request.styleSet, request.owner);
    if (Ref<TQIndexStyle> index = TQStyleCast<TQIndexStyle>(ObjectRef(request.style)))
        return std::make_shared<TQIndexStyleEditor>(
            std::move(index), request.styleSet,
            TQDocumentStyleEnvironment::styleEnvironmentWithStyleSet(request.styleSet), request.owner);
    return nullptr;
}

// The request names no owner, so the result comes back through the return value. A kind without an
// editor gives false, just as a cancelled session does. The local pointer keeps the editor alive
// until the session's event loop has returned.
bool TQRunNewStyleEditor(TQStyle& style, TQStyleSet& styleSet) {
    const std::shared_ptr<TQStyleEditorFrame> editor = TQMakeStyleEditor(
        {.style = Ref<TQStyle>(&style), .variation = nullptr, .styleSet = Ref<TQStyleSet>(&styleSet)});
    return editor && editor->runEditingSession(true);
}

// Five menu kinds get the factory. Note and index styles have editors too but no entry in this
// list, so their editors are reached by calling TQMakeStyleEditor directly.
void bindStyleUIHooks() {
    for (const TQStyleMenuKind kind : {TQStyleMenuKind::character, TQStyleMenuKind::paragraph, TQStyleMenuKind::section,
                                       TQStyleMenuKind::page, TQStyleMenuKind::list})
        TQStyleMenuManager::shared(kind).setEditorFactory(&TQMakeStyleEditor);
    TQCharacterAttributesPopoverMakerHook().bind(&TQMakeCharacterAttributesPopover);
    TQParagraphAttributesPopoverMakerHook().bind(&TQMakeParagraphAttributesPopover);
    TQSectionAttributesPopoverMakerHook().bind(&TQMakeSectionAttributesPopover);
    TQStylePaletteProviderHook().bind(&TQStyleKindTPalette::sharedPaletteWithID);
}

}  // namespace kavrit

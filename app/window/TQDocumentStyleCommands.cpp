// Style sets, applying, saving and making styles, direction, list level, text language, and the
// general editing commands.

#include "app/window/TQDocumentCommands.h"

#include "app/window/TQKavritDocument.h"

#include "app/services/TQAnalytics.h"

#include "controller/TQDocumentTrackChanges.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQListEditorImp.h"
#include "editing/TQPageEditorImp.h"
#include "editing/TQParagraphEditorImp.h"
#include "editing/TQSectionEditorImp.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "document/TQEditableTextModel.h"

#include "model/content/TQNote.h"
#include "model/strings/TQDocumentPart.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QElapsedTimer>
#include <QGuiApplication>

namespace kavrit {

namespace {

// Gives null for a null editor as well as for one of another class, so the commands below need a
// single test to do nothing in both cases.
template <class Editor>
Editor* editorOf(TQAttributesEditor* editor) {
    return dynamic_cast<Editor*>(editor);
}

}  // namespace

// False only for Alt without Control. No modifier, Control alone and Control with Alt all give
// true.
bool TQDocumentCommands::smartStyleApplication(Qt::KeyboardModifiers modifiers) {
    return modifiers.testFlag(Qt::ControlModifier) || !modifiers.testFlag(Qt::AltModifier);
}

// Used both to validate the command and again when it runs.
bool TQDocumentCommands::canSetStyleSet() const { return document_.editingEnabled(); }

// A null set is ignored. If the model lets the set be forced, it is switched at once with a fixed
// method and no question; otherwise the user picks the method in the match styles sheet and the
// switch happens in its callback.
void TQDocumentCommands::setStyleSet(Ref<TQStyleSet> styleSet) {
    if (!styleSet) return;
    TQKavritDocumentModel& model = document_.documentModel();
    if (model.textModel().canForceStyleSet()) {
        model.setStyleSet(std::move(styleSet), 3);
        return;
    }
    // The callback may run after these commands are gone, so it holds a weak pointer to their life
    // token and tests it before touching document_. It keeps its own reference to the set, which
    // is still valid here because the move above is on a branch that returns. A code of 0 leaves
    // the document unchanged.
    panels_->beginMatchStylesSheet(sheetWindow(), [this, life = std::weak_ptr(life_), styleSet](int code, int method) {
        if (life.expired() || code == 0) return;
        // What the window shows first is laid out with the switch, the rest after it.
        document_.documentModel().setStyleSet(styleSet, method, kTQFirstPagesShown);
        document_.completeFlowSoon();
    });
}

// Does one thing per call. While a note is edited, the selection goes to the start of the part
// made from the note's symbol, and full screen is left alone. Otherwise full screen is left,
// provided both callbacks are set and the first says it is on.
void TQDocumentCommands::cancel() {
    TQMultipartEditor& editor = document_.documentModel().editor();
    if (editor.isEditingNote()) {
        document_.documentModel().selectTextLocationRange(
            TQTextLocationRange{TQTextLocationMakePlain(0), 0},
            TQDocumentPart::documentPartWithNoteSymbol(editor.currentNote()), kTQScrollWhenHidden, false);
        return;
    }
    if (inFullScreen_ && inFullScreen_() && leaveFullScreen_) leaveFullScreen_();
}

void TQDocumentCommands::registerStyleCommands() {
    // The reference is taken once, at registration, and captured by most of the commands below, so
    // this editor has to outlive them. The specific editors are asked for anew on each run,
    // because they depend on the selection.
    TQMultipartEditor& editor = document_.documentModel().editor();
    // Read when the command runs, not when it is registered. Modifiers carried by the sender win;
    // the keyboard's present state is used only when the sender has none.
    const auto modifiers = [this] { return sender_.modifiers.value_or(QGuiApplication::keyboardModifiers()); };
    // The sender's object is tested by type, so one of another kind does nothing. The sender holds
    // it as const while setStyleSet takes a mutable reference; the cast hands over that same
    // object, not a copy.
    addCommand(
        TQCommandId::SetStyleSet,
        [this] {
            // The shared set of the style-set menu becomes the document's.
            if (canSetStyleSet())
                if (auto* set = dynamic_cast<const TQStyleSet*>(sender_.representedObject.get()))
                    setStyleSet(Ref<TQStyleSet>(const_cast<TQStyleSet*>(set)));
        },
        [this] { return TQCommandValidation{.enabled = canSetStyleSet()}; });

    // Applying styles: the sender's style, one use counted; the character and paragraph editors
    // through their targets, which selected table cells answer too.
    addEditorCommand(TQCommandId::SetPageStyle, [this, &editor] {
        // The use is logged inside the test, so a command that finds no page editor is not
        // counted. The sender's object is passed on without a check of its type.
        if (auto* page = editorOf<TQPageEditorImp>(editor.pageEditor())) {
            page->setCurrentPageAttribute(kPageStyleKey, sender_.representedObject);
            TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::PageStyleApply);
        }
    });
    // Works as for the page style, with the section editor and its own key and event.
    addEditorCommand(TQCommandId::SetSectionStyle, [this, &editor] {
        if (auto* section = editorOf<TQSectionEditorImp>(editor.sectionEditor())) {
            section->setCurrentSectionAttribute(kSectionStyleKey, sender_.representedObject);
            TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::SectionStyleApply);
        }
    });
    addEditorCommand(TQCommandId::SetListStyle, [this, &editor] {
        // The list editor is the current one, the same that the level commands and the list style
        // commands below use.
        if (auto* list = editorOf<TQListEditorImp>(editor.currentListEditor())) {
            list->setCurrentListStyle(refCast<const TQListStyle>(sender_.representedObject));
            TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::ListStyleApply);
        }
    });
    // A sender's object that is not a paragraph style reaches the target as null, and the use is
    // still logged. The modifiers decide whether the style is applied smartly: Alt alone turns
    // that off.
    addEditorCommand(TQCommandId::SetParagraphStyle, [this, &editor, modifiers] {
        if (TQParagraphAttributesTarget* paragraph = TQParagraphTargetOf(editor.paragraphEditor())) {
            paragraph->setCurrentParagraphStyle(dynamic_cast<const TQParagraphStyle*>(sender_.representedObject.get()),
                                                smartStyleApplication(modifiers()));
            TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::ParagraphStyleApply);
        }
    });
    // Follows the paragraph case with the character target, including the null for an object of
    // another kind and the same reading of the modifiers.
    addEditorCommand(TQCommandId::SetCharacterStyle, [this, &editor, modifiers] {
        if (TQCharacterAttributesTarget* character = TQCharacterTargetOf(editor.characterEditor())) {
            character->setCurrentCharacterStyle(dynamic_cast<const TQCharacterStyle*>(sender_.representedObject.get()),
                                                smartStyleApplication(modifiers()));
            TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::CharacterStyleApply);
        }
    });

    // Saving and making styles from the selection. Saving has something behind it only while the
    // selection overrides a style its editor may change, as the style menus' save items judge it.
    const auto onEditor = [this](TQCommandId command, auto get, auto call, std::function<bool()> test = {}) {
        // The getter and the action are captured by copy, since the locals they come from are gone
        // by the time the command runs.
        addEditorCommand(
            command,
            [get, call] {
                if (auto* editor = get()) call(*editor);
            },
            std::move(test));
    };
    // Builds a test from a getter of the plain attributes editor. It is true only if the editor
    // has a style client and that client names a style to save changes to; a null editor, a null
    // client or an empty name gives false.
    const auto savable = [](auto get) {
        return [get] {
            TQAttributesEditor* editor = get();
            TQStyleUIClient* client = editor ? editor->styleUIClient() : nullptr;
            return client && !client->styleUISaveChangesStyleName().isEmpty();
        };
    };
    // Page, section and list need one exact editor class, while paragraph and character go through
    // their target functions. The getters capture only the editor reference and return null when
    // there is nothing to act on.
    const auto page = [&editor] { return editorOf<TQPageEditorImp>(editor.pageEditor()); };
    const auto section = [&editor] { return editorOf<TQSectionEditorImp>(editor.sectionEditor()); };
    const auto paragraph = [&editor] { return TQParagraphTargetOf(editor.paragraphEditor()); };
    const auto character = [&editor] { return TQCharacterTargetOf(editor.characterEditor()); };
    // The action and the test use different getters: the action needs the concrete class, the test
    // only the base editor, which is where the style client is asked for. The section, list,
    // paragraph and character pairs below are built alike.
    onEditor(
        TQCommandId::SavePageStyleChanges, page, [](TQPageEditorImp& e) { e.savePageStyleChanges(); },
        savable([&editor] { return editor.pageEditor(); }));
    // Making a style has no such test, as it does not depend on an override being there to save.
    onEditor(TQCommandId::CreateNewPageStyle, page, [](TQPageEditorImp& e) { e.createNewPageStyle(); });
    onEditor(
        TQCommandId::SaveSectionStyleChanges, section, [](TQSectionEditorImp& e) { e.saveSectionStyleChanges(); },
        savable([&editor] { return editor.sectionEditor(); }));
    onEditor(TQCommandId::CreateNewSectionStyle, section, [](TQSectionEditorImp& e) { e.createNewSectionStyle(); });
    const auto list = [&editor] { return editorOf<TQListEditorImp>(editor.currentListEditor()); };
    onEditor(
        TQCommandId::SaveListStyleChanges, list, [](TQListEditorImp& e) { e.saveListStyleChanges(); },
        savable([&editor] { return editor.currentListEditor(); }));
    onEditor(TQCommandId::CreateNewListStyle, list, [](TQListEditorImp& e) {
        // Outside a list, a copy of the set's default list style.
        const TQStyleSet* set = e.styleUIStyleSet();
        // The default is held in a local reference, so the raw pointer passed on stays valid
        // during the call. Without a set, or if the default is not a list style, the list editor
        // receives null.
        const Ref<TQStyle> base = set ? set->getDefaultStyleOfKind(TQStyleKind::List, true) : nullptr;
        e.createNewListStyle(dynamic_cast<const TQListStyle*>(base.get()));
    });
    onEditor(
        TQCommandId::SaveParagraphStyleChanges, paragraph,
        [](TQParagraphAttributesTarget& e) { e.saveParagraphStyleChanges(); },
        savable([&editor] { return editor.paragraphEditor(); }));
    onEditor(TQCommandId::CreateNewParagraphStyle, paragraph,
             [](TQParagraphAttributesTarget& e) { e.createNewParagraphStyle(); });
    onEditor(
        TQCommandId::SaveCharacterStyleChanges, character,
        [](TQCharacterAttributesTarget& e) { e.saveCharacterStyleChanges(); },
        savable([&editor] { return editor.characterEditor(); }));
    onEditor(TQCommandId::CreateNewCharacterStyle, character,
             [](TQCharacterAttributesTarget& e) { e.createNewCharacterStyle(); });

    // Format.
    onEditor(TQCommandId::SetDirectionLTR, paragraph, [](TQParagraphAttributesTarget& e) {
        // Direction is written as an ordinary paragraph attribute, with the shared direction
        // object as its value; the command for the other direction differs only in that object.
        e.setCurrentParagraphAttribute(xml_direction, ObjectRef(TQParagraphDirection::leftToRight()));
    });
    onEditor(TQCommandId::SetDirectionRTL, paragraph, [](TQParagraphAttributesTarget& e) {
        e.setCurrentParagraphAttribute(xml_direction, ObjectRef(TQParagraphDirection::rightToLeft()));
    });
    // The three level commands do nothing when the current list editor is not of the expected
    // class, because the getter then gives null.
    onEditor(TQCommandId::IncreaseLevel, list, [](TQListEditorImp& e) { e.incrementListLevel(); });
    onEditor(TQCommandId::DecreaseLevel, list, [](TQListEditorImp& e) { e.decrementListLevel(); });
    onEditor(TQCommandId::ListResetLevel, list, [](TQListEditorImp& e) { e.resetListLevelToLevelZero(); });
    // The sender is read when the command runs, which is why this one captures this. Its object
    // goes to the target as it is, unchecked.
    onEditor(TQCommandId::SetTextLanguage, character,
             [this](TQCharacterAttributesTarget& e) { e.setCurrentTextLanguage(sender_.representedObject); });

    // General editing.
    addEditorCommand(TQCommandId::SelectAll, [&editor] {
        // Acts on the editor that answers events at that moment and does nothing without one.
        if (TQTextEditor* text = editor.currentEventResponderEditor()) text->selectAll();
    });
    // Registered as a plain command, not an editor command, and without a validation, since it
    // also has to serve leaving full screen.
    addCommand(TQCommandId::Cancel, [this] { cancel(); });
    addCommand(TQCommandId::FocusOnTextView, [this] {
        if (TQTextDocumentView* view = document_.documentView()) view->setFocus(Qt::OtherFocusReason);
    });
    // Each run flips the model's present state and the validation reads the same state for the
    // check mark, so no copy is kept here that could fall out of step.
    addCommand(
        TQCommandId::FakeUser,
        [this] {
            TQKavritDocumentModel& model = document_.documentModel();
            model.trackChanges().setFakeUserOn(!model.trackChanges().fakeUserOn());
        },
        [this] { return TQCommandValidation{.checked = document_.documentModel().trackChanges().fakeUserOn()}; });
    // The statistics a hundred times, the elapsed seconds in an alert.
    addCommand(TQCommandId::WordCountTest, [this] {
        // The time covers all the runs together, on the calling thread: a shown 0.250 means 2.5
        // milliseconds for one. The statistics start from zero in each run, and the timer is read
        // before the alert opens, so waiting for the user is not counted.
        QElapsedTimer timer;
        timer.start();
        for (int run = 0; run < 100; ++run) {
            TQGeneralStatistics statistics{};
            document_.collectDocumentStatistics(&statistics, 0);
        }
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        panels_->beep();
        document_.host().runAlert({.style = TQAlert::Style::informational,
                                   .message = QStringLiteral("wordCountTest"),
                                   .informativeText = QString::asprintf("%0.3f", seconds),
                                   .buttons = {QStringLiteral("OK")}});
    });
    addCommand(TQCommandId::SelectionRebuildTest, [this] { panels_->beep(); });
    // MiscTest and XmlTest have nothing to run: unanswered, so disabled.
}

}  // namespace kavrit

// The Edit, Insert, Format and Review menu items of the document commands.

#include "app/window/TQDocumentCommandMenus.h"

#include "app/window/WindowTr.h"

#include "model/content/TQImageData.h"

#include <QMenu>

namespace kavrit {

// Appends to whatever the menu already holds, in list order: {Undo, Redo, nullopt, Cut} gives two
// items, a separator and a third item. The actions come from the registry and QMenu does not take
// ownership of added actions, so the registry must outlive their use in the menu.
void addCommandMenuItems(QMenu& menu, TQCommandRegistry& registry,
                         std::initializer_list<std::optional<TQCommandId>> commands) {
    for (const std::optional<TQCommandId>& command : commands) {
        if (command)
            menu.addAction(registry.action(*command));
        else
            menu.addSeparator();
    }
    // Each call attaches the menu it filled, and only that one. A submenu therefore needs its own
    // call to be validated when it shows.
    registry.attachMenu(&menu);
}

void addDocumentEditMenuItems(QMenu& edit, TQCommandRegistry& registry) {
    using C = TQCommandId;
    // The list ends in a separator because the Find submenu is added right below it.
    addCommandMenuItems(edit, registry,
                        {C::Undo, C::Redo, std::nullopt, C::Cut, C::Copy, C::Paste, C::SelectAll, std::nullopt});
    // The submenu belongs to the Edit menu, which deletes it. It is filled by a separate call so
    // that the registry is attached to it as well.
    QMenu* find = edit.addMenu(WindowTr::tr("Find"));
    addCommandMenuItems(*find, registry,
                        {C::ShowFindPanel, C::FindNext, C::FindPrevious, C::UseSelectionForFind, C::ScrollToSelection,
                         std::nullopt, C::ShowFindSetWindow});
}

void addDocumentReviewMenuItems(QMenu& review, TQCommandRegistry& registry) {
    using C = TQCommandId;
    // The order of the ids is the order on screen, and an id placed on the wrong side of a nullopt
    // changes its group. The table of contents stands here, not among the Insert items.
    addCommandMenuItems(review, registry,
                        {C::GotoPage,
                         std::nullopt,
                         C::ActivateTrackChanges,
                         C::PauseTrackingChanges,
                         C::NextChange,
                         C::PreviousChange,
                         C::AcceptChange,
                         C::RejectChange,
                         std::nullopt,
                         C::CheckSpelling,
                         C::ShowGuessPanel,
                         C::CheckSpellingInSelection,
                         C::CheckSpellingInDocument,
                         std::nullopt,
                         C::SortAscending,
                         C::SortDescending,
                         C::AdvancedSort,
                         C::RepeatLastSort,
                         std::nullopt,
                         C::InsertTOC});
}

void addDocumentFormatMenuItems(QMenu& format, TQCommandRegistry& registry) {
    using C = TQCommandId;
    // Groups, from the top: writing direction, saving and creating styles, style replacement and
    // document setup, annotations, stacking order. Each style kind keeps its save command directly
    // before its create command. The four stacking commands at the end are the ones the
    // constructor of TQDocumentCommands registers in a loop.
    addCommandMenuItems(format, registry,
                        {C::SetDirectionLTR,
                         C::SetDirectionRTL,
                         std::nullopt,
                         C::SavePageStyleChanges,
                         C::CreateNewPageStyle,
                         C::SaveSectionStyleChanges,
                         C::CreateNewSectionStyle,
                         C::SaveParagraphStyleChanges,
                         C::CreateNewParagraphStyle,
                         C::SaveCharacterStyleChanges,
                         C::CreateNewCharacterStyle,
                         std::nullopt,
                         C::ShowStyleReplaceSheet,
                         C::ShowDocumentSetup,
                         std::nullopt,
                         C::AddAnnotation,
                         C::EditComment,
                         C::DeleteComment,
                         C::DeleteAllComments,
                         C::GoToNextAnnotation,
                         C::GoToPreviousAnnotation,
                         C::ToggleAnnotationsPane,
                         std::nullopt,
                         C::BringForward,
                         C::BringToFront,
                         C::SendBackward,
                         C::SendToBack});
}

void addDocumentInsertMenuItems(QMenu& insert, TQCommandRegistry& registry) {
    using C = TQCommandId;
    // Three groups: marks and references within the text, then tables and sections, then images,
    // text boxes and the index.
    addCommandMenuItems(insert, registry,
                        {C::InsertDate, C::InsertHyperlink, C::InsertBookmark, C::InsertReference, C::InsertStoryPoint,
                         C::NewIndexRecord, C::NewIndexRecordAndMark, C::QuickIndex, std::nullopt, C::InsertTable,
                         C::TextToTable, C::MakeSectionFromSelection, std::nullopt, C::InsertImage, C::InsertTextBox,
                         C::InsertIndex});
}

void addDocumentBibliographyMenuItems(QMenu& bibliography, TQCommandRegistry& registry) {
    using C = TQCommandId;
    // Covers the whole bibliography menu: the reference database, entering and converting
    // citations, verifying and scanning, synchronizing, and last the style mappings.
    addCommandMenuItems(bibliography, registry,
                        {C::SwitchToReferenceDatabase, C::FindInReferenceDatabase, std::nullopt,
                         C::EnterCitationManually, C::ConvertTextToCitations, std::nullopt, C::VerifyCitations,
                         C::ScanDocument, C::UnscanDocument, std::nullopt, C::SynchronizeDatabase, std::nullopt,
                         C::EditBibliographyStyleMappings});
}

QStringList documentInsertableImageExtensions() {
    QStringList extensions;
    // Lower case lets callers compare with a lower-cased file suffix: "JPG" comes out as "jpg".
    // Order is kept and duplicates are not removed, so a source list with both spellings would
    // give the entry twice.
    for (const QString& extension : kavritSupportedImageExtensions()) extensions << extension.toLower();
    return extensions;
}

}  // namespace kavrit

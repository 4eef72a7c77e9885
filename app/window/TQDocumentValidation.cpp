// The validation tables of the document's menu and toolbar items.

#include "app/window/TQDocumentValidation.h"

#include "app/window/WindowTr.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "controller/TQDocumentTrackChanges.h"

#include "model/strings/TQAnnotationLocation.h"

#include "editing/TQSorting.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include <QCoreApplication>
#include <QHash>

#include <vector>

namespace kavrit {

namespace {

// Decides whether the document's menu and toolbar items are enabled, checked or retitled, and
// places these decisions in front of the window's and the document's own command handlers. A
// command reaches TQValidatedResponder, which calls validateMenuItem() with a callback for the
// inner responder's answer. That method tries the refusal without text, the view toggles and the
// rule table, in this order, and falls back on the callback. Toolbar items go by identifier
// through validateToolbarItem() instead. setupValidation() has to run before commands are
// validated, because it supplies the window state that the rules read.
struct Context {
    const TQDocumentValidation& validation;
    TQKavritDocument& document;
    TQKavritDocumentModel& model;
    TQMultipartEditor& editor;
    TQDocumentCommands& commands;
    const TQDocumentValidationWindow& window;
    bool editing;

    // Full screen and normal windows keep separate options, so the same command can be checked in
    // one and not in the other.
    std::uint32_t windowOptions() const {
        return model.viewSettings().windowViewOptions(window.inFullscreenMode() ? TQWindowKind::fullScreen
                                                                                : TQWindowKind::normal);
    }
};

using Rule = TQCommandValidation (*)(const Context&, TQCommandId command);

// One rule for one or more commands. The rule receives the command as well, so that a shared rule
// can tell its commands apart.
struct Row {
    std::vector<TQCommandId> commands;
    // A plain function pointer: the lambdas in the table can capture nothing and must take what
    // they need from the Context.
    Rule rule;
    // Only the check mark or title: the answering responder decides the enabling.
    bool thenGeneric = false;
};

// Sets only this one field; the others keep the defaults of TQCommandValidation.
TQCommandValidation enabled(bool on) { return {.enabled = on}; }
TQCommandValidation checkedWhen(bool on) { return {.checked = on}; }

// The document-view toggles but ShowAllHidden, with their option bits.
const QHash<TQCommandId, std::uint32_t>& documentViewToggles() {
    // Each value is a single bit of the model's documentViewOptions(). ShowPageMargins uses the
    // highest of 32 bits, so the type must stay unsigned.
    static const QHash<TQCommandId, std::uint32_t> toggles = {
        {TQCommandId::ShowSpaces, 0x1},
        {TQCommandId::ShowTabs, 0x2},
        {TQCommandId::ShowParagraphBreaks, 0x4},
        {TQCommandId::ShowLineBreaks, 0x8},
        {TQCommandId::ShowPageBreaks, 0x10},
        {TQCommandId::ShowSoftHyphens, 0x20},
        {TQCommandId::ShowColumnBreaks, 0x40},
        {TQCommandId::ShowSectionBreaks, 0x80},
        {TQCommandId::ShowPageStyleBreaks, 0x100},
        {TQCommandId::ShowHyperlinkFrames, 0x800000},
        {TQCommandId::ShowReferenceFrames, 0x1000000},
        {TQCommandId::ShowAutotitleFrames, 0x2000000},
        {TQCommandId::ShowCitationFrames, 0x4000000},
        {TQCommandId::ShowHooterFrames, 0x10000000},
        {TQCommandId::ShowInvisibleTableLines, 0x40000000},
        {TQCommandId::ShowPageMargins, 0x80000000},
    };
    return toggles;
}

// False when no text editor answers events, for instance while a whole table or image is being
// edited.
bool hasSelection(const Context& c) {
    const TQTextEditor* text = c.editor.currentEventResponderEditor();
    return text && text->hasSelection();
}

// Bookmarks and references share the model's bookmark test. Whether editing is enabled is not part
// of it, so the rule that uses it adds that.
bool canInsertCrossReferences(const Context& c) { return c.model.canInsertBookmark(); }

const std::vector<Row>& menuRows() {
    // A command may stand in one row only: menuRowForCommand() indexes the rows by command, and a
    // later row would replace an earlier one. Rows ending in true take their enabling from the
    // responder. The vector must not change once built, because the index points into it.
    static const std::vector<Row> rows = {
        {{TQCommandId::InsertHyperlink},
         [](const Context& c, TQCommandId) { return enabled(c.commands.canInsertHyperlinks()); }},
        {{TQCommandId::InsertImage, TQCommandId::InsertFile},
         [](const Context& c, TQCommandId) { return enabled(c.commands.canInsertImage()); }},
        {{TQCommandId::InsertTable},
         [](const Context& c, TQCommandId) { return enabled(c.commands.canInsertTable()); }},
        {{TQCommandId::TextToTable},
         [](const Context& c, TQCommandId) {
             // currentEditorCanCut() serves as the test that something is selected, since there
             // must be text to convert.
             return enabled(c.commands.canInsertTable() && c.validation.currentEditorCanCut());
         }},
        {{TQCommandId::MakeSectionFromSelection},
         [](const Context& c, TQCommandId) { return enabled(c.editing && c.editor.canMakeSectionFromSelection()); }},
        {{TQCommandId::InsertTOC},
         [](const Context& c, TQCommandId) {
             // The reverse of the test above: a table of contents is refused while there is
             // something to cut, and outside the main flow.
             return enabled(c.editing && c.editor.isEditingMainFlow() && !c.validation.currentEditorCanCut());
         }},
        {{TQCommandId::Delete, TQCommandId::CheckSpellingInSelection},
         [](const Context& c, TQCommandId) { return enabled(c.validation.currentEditorCanCut()); }},
        {{TQCommandId::SetDirectionRTL, TQCommandId::SetDirectionLTR, TQCommandId::ListResetLevel,
          TQCommandId::ShowStyleReplaceSheet, TQCommandId::InsertCustomCharacter, TQCommandId::InsertBreak,
          TQCommandId::InsertSpacialCharacter},
         [](const Context& c, TQCommandId) { return enabled(c.editing); }},
        {{TQCommandId::ExportPlainText, TQCommandId::ExportRTF, TQCommandId::ExportWordFormat, TQCommandId::ExportOpml,
          TQCommandId::ExportPDF, TQCommandId::SelectAll},
         [](const Context&, TQCommandId) { return enabled(true); }},
        {{TQCommandId::InsertDate}, [](const Context& c, TQCommandId) { return enabled(c.commands.canInsertDate()); }},
        {{TQCommandId::DeleteAllComments},
         [](const Context& c, TQCommandId) {
             // A selection changes both the title and the condition. Without one, comments in the
             // document and enabled editing are enough; with one, canInsertAnnotation() must hold
             // as well.
             const bool selection = hasSelection(c);
             return TQCommandValidation{.enabled = c.model.hasAnnotations() && c.editing &&
                                                   (!selection || c.commands.canInsertAnnotation()),
                                        .title = selection ? WindowTr::tr("Delete Comments in Selection...")
                                                           : WindowTr::tr("Delete all Comments...")};
         }},
        {{TQCommandId::GoToNextAnnotation, TQCommandId::GoToPreviousAnnotation},
         [](const Context& c, TQCommandId) { return enabled(c.model.hasAnnotations()); }},
        {{TQCommandId::ShowAllHidden},
         [](const Context& c, TQCommandId) {
             // Three states from the masked bits: all of them set gives checked, only some gives
             // mixed, and none gives neither.
             const std::uint32_t bits = c.model.documentViewOptions() & kTQShowAllHiddenCharacters;
             return TQCommandValidation{.checked = bits == kTQShowAllHiddenCharacters,
                                        .mixed = bits != 0 && bits != kTQShowAllHiddenCharacters};
         }},
        {{TQCommandId::ShowParagraphRuler, TQCommandId::ShowBottomBar},
         [](const Context& c, TQCommandId command) {
             // The two commands differ only in the bit they look at, taken from the options of the
             // current kind of window.
             const std::uint32_t bit =
                 command == TQCommandId::ShowParagraphRuler ? kTQWindowShowParagraphRuler : kTQWindowShowBottomBar;
             return checkedWhen(c.windowOptions() & bit);
         }},
        {{TQCommandId::ShowToolbar},
         [](const Context& c, TQCommandId) {
             // In the window's own full screen, as opposed to the system's, the toolbar command is
             // switched off and unchecked whatever the stored option says.
             if (c.window.inFullscreenMode() && !c.window.systemFullScreen())
                 return TQCommandValidation{.enabled = false, .checked = false};
             return checkedWhen(c.windowOptions() & kTQWindowShowToolbar);
         }},
        {{TQCommandId::SwitchToKavritView},
         [](const Context& c, TQCommandId) { return checkedWhen(!c.model.viewSettings().compactViewMode); },
         true},
        {{TQCommandId::SwitchToFullScreen},
         [](const Context& c, TQCommandId) { return checkedWhen(c.window.inFullscreenMode()); },
         true},
        {{TQCommandId::SwitchToCompactView},
         [](const Context& c, TQCommandId) { return checkedWhen(c.model.viewSettings().compactViewMode); },
         true},
        {{TQCommandId::ToggleOutline, TQCommandId::ToggleIndex, TQCommandId::ToggleStory},
         [](const Context& c, TQCommandId command) {
             // Three commands share one side pane, so at most one item is visible at a time. The
             // state object reports an empty item while the pane is hidden.
             const QString item = command == TQCommandId::ToggleOutline ? kTQSidePaneOutline
                                  : command == TQCommandId::ToggleIndex ? kTQSidePaneIndex
                                                                        : kTQSidePaneStory;
             return checkedWhen(c.window.visibleSidePaneItem() == item);
         },
         true},
        {{TQCommandId::ToggleAnnotationsPane},
         [](const Context& c, TQCommandId) { return checkedWhen(c.model.viewSettings().annotationsPaneVisible); },
         true},
        {{TQCommandId::AddAnnotation},
         [](const Context& c, TQCommandId) { return enabled(c.commands.canInsertAnnotation()); }},
        {{TQCommandId::InsertBookmark, TQCommandId::InsertReference},
         [](const Context& c, TQCommandId) { return enabled(c.editing && canInsertCrossReferences(c)); }},
        {{TQCommandId::InsertStoryPoint},
         [](const Context& c, TQCommandId) { return enabled(c.model.canInsertStoryPoint()); }},
        {{TQCommandId::FakeUser},
         [](const Context& c, TQCommandId) { return checkedWhen(c.model.trackChanges().fakeUserOn()); },
         true},
        {{TQCommandId::ActivateTrackChanges},
         [](const Context& c, TQCommandId) {
             // Mode 2 (paused) still counts as active, so the title then offers to turn tracking
             // off.
             return TQCommandValidation{.enabled = c.editing,
                                        .title = c.model.trackChanges().trackChangesMode() != 0
                                                     ? WindowTr::tr("Turn Off Track Changes")
                                                     : WindowTr::tr("Activate Track Changes")};
         }},
        {{TQCommandId::PauseTrackingChanges},
         [](const Context& c, TQCommandId) {
             // Mode 0 disables the command but still shows the "Pause" title; mode 1 gives "Pause"
             // and mode 2 "Resume".
             const std::int32_t mode = c.model.trackChanges().trackChangesMode();
             return TQCommandValidation{.enabled = mode != 0 && c.editing,
                                        .title = mode == 2 ? WindowTr::tr("Resume Tracking Changes")
                                                           : WindowTr::tr("Pause Tracking Changes")};
         }},
        {{TQCommandId::NextChange, TQCommandId::PreviousChange},
         [](const Context& c, TQCommandId) { return enabled(c.model.trackChanges().trackChangesMode() != 0); }},
        {{TQCommandId::RejectChange, TQCommandId::AcceptChange},
         [](const Context& c, TQCommandId) { return enabled(c.window.currentAnnotationIsRevision() && c.editing); }},
        {{TQCommandId::RepeatLastSort},
         [](const Context& c, TQCommandId) {
             // Besides something sortable, this needs the options of an earlier sort. Until there
             // are any, the command stays disabled.
             return enabled(c.validation.sortingEditorCanSort() && TQSortingOptions::lastSortingOptions() && c.editing);
         }},
        {{TQCommandId::SortAscending, TQCommandId::SortDescending, TQCommandId::AdvancedSort},
         [](const Context& c, TQCommandId) { return enabled(c.validation.sortingEditorCanSort() && c.editing); }},
        {{TQCommandId::InsertIndex},
         [](const Context& c, TQCommandId) { return enabled(c.commands.canInsertIndex()); }},
        {{TQCommandId::BringForward, TQCommandId::BringToFront, TQCommandId::SendBackward, TQCommandId::SendToBack},
         [](const Context& c, TQCommandId command) {
             // option is empty for a command with no stacking meaning, so it is tested before it
             // is dereferenced.
             const auto option = TQMultipartEditor::stackingOptionForCommand(command);
             return enabled(c.editing && option && c.editor.canRearrangeSelectedFloatingElement(*option));
         }},
    };
    return rows;
}

// Null for a command without a row, since QHash::value() returns a default-constructed pointer for
// a missing key.
const Row* menuRowForCommand(TQCommandId command) {
    // Built once from menuRows(). The stored pointers stay valid because that vector is static and
    // const.
    static const QHash<TQCommandId, const Row*> byCommand = [] {
        QHash<TQCommandId, const Row*> hash;
        for (const Row& row : menuRows())
            for (const TQCommandId id : row.commands) hash.insert(id, &row);
        return hash;
    }();
    return byCommand.value(command);
}

}  // namespace

// The first stage that knows the command gives the answer. generic asks the wrapped responder and
// may be empty.
TQCommandValidation TQDocumentValidation::validateMenuItem(TQCommandId command, const Generic& generic) const {
    // Deferred on purpose: the responder is asked only when no row exists or the row wants its
    // answer.
    const auto genericValidation = [&generic] { return generic ? generic() : TQCommandValidation{}; };
    // Comes first, so a refused command is answered before the model or the editor is touched.
    if (document_.refusesCommandWithoutText(command)) return {.enabled = false};
    TQKavritDocumentModel& model = document_.documentModel();
    // Dereferences window_, so setWindow() must have been called with an object that is still
    // alive.
    const Context context{
        *this, document_, model, model.editor(), document_.commands(), *window_, document_.editingEnabled()};
    // With options 0x5, ShowSpaces (0x1) and ShowParagraphBreaks (0x4) are checked and ShowTabs
    // (0x2) is not. The responder is not asked about these toggles.
    if (const auto toggle = documentViewToggles().constFind(command); toggle != documentViewToggles().cend())
        return checkedWhen((model.documentViewOptions() & *toggle) == *toggle);
    const Row* row = menuRowForCommand(command);
    if (!row) return genericValidation();
    TQCommandValidation validation = row->rule(context, command);
    // The row keeps its check mark and, if it set one, its title. The enabling comes from the
    // responder, so SwitchToFullScreen can be checked and disabled at once.
    if (row->thenGeneric) {
        const TQCommandValidation answered = genericValidation();
        validation.enabled = answered.enabled;
        if (!validation.title) validation.title = answered.title;
    }
    return validation;
}

// Answers by identifier only. TQDocumentToolbar::validateItems() combines this with its own test
// that a responder exists for the button's command.
bool TQDocumentValidation::validateToolbarItem(const QString& identifier) const {
    // While the document is not whole, every item is refused before its commands or model are
    // asked.
    if (!document_.isWhole()) return false;
    TQDocumentCommands& commands = document_.commands();
    if (identifier == u"annotation") return commands.canInsertAnnotation();
    if (identifier == u"reference") return document_.documentModel().canInsertBookmark();
    if (identifier == u"insert-table") return commands.canInsertTable();
    if (identifier == u"insert-image") return commands.canInsertImage();
    if (identifier == u"insert-text-box") return commands.canInsertTextBox();
    if (identifier == u"insert-hyperlink") return commands.canInsertHyperlinks();
    if (identifier == u"date") return commands.canInsertDate();
    if (identifier == u"bookmark") return document_.documentModel().canInsertBookmark();
    if (identifier == u"paste") return commands.validateCommand(TQCommandId::Paste).enabled;
    // These items depend on nothing but whether editing is enabled. A new toolbar item that
    // changes the document needs an entry here or a branch above, or it falls through to true.
    static const QStringList editingItems = {
        QStringLiteral("tab-well"),    QStringLiteral("style-well"), QStringLiteral("find"),
        QStringLiteral("alignment"),   QStringLiteral("direction"),  QStringLiteral("track-changes"),
        QStringLiteral("full-screen"), QStringLiteral("note"),       QStringLiteral("autotitle"),
        QStringLiteral("undo"),        QStringLiteral("redo"),       QStringLiteral("sort"),
        QStringLiteral("cut"),         QStringLiteral("paste"),      QStringLiteral("break")};
    if (editingItems.contains(identifier)) return document_.editingEnabled();
    // Reached by items that work without editing, such as print, save, copy and show, and by
    // identifiers outside the table.
    return true;
}

// Asks the text editor first, and goes by the kind of the current part only when there is none.
bool TQDocumentValidation::currentEditorCanCut() const {
    TQMultipartEditor& editor = document_.documentModel().editor();
    if (TQTextEditor* text = editor.currentEventResponderEditor()) return text->canCut();
    const std::optional<TQPartEditorKind> kind = editor.currentEditorKind();
    // The kind and the editor are tested separately, as the table case below needs both.
    if (!kind || !editor.currentEditor()) return false;
    switch (*kind) {
    // A cell's text editor answered above.
    case TQPartEditorKind::TableCell:
    // Table and TableCell share this test: some cells must be selected and editing must be
    // enabled. A selected range of length 0 gives false.
    case TQPartEditorKind::Table:
        return editor.currentEditor()->selectedRange().length > 0 && document_.editingEnabled();
    // For floating elements and inlines the element itself is what would be cut, so no range is
    // needed.
    case TQPartEditorKind::FloatingElement:
    case TQPartEditorKind::WrappableInline:
    case TQPartEditorKind::Inline: return true;
    default: return false;
    }
}

// Does not ask whether editing is enabled; the sort rules in menuRows() add that.
bool TQDocumentValidation::sortingEditorCanSort() const {
    TQMultipartEditor& editor = document_.documentModel().editor();
    if (const TQTextEditor* text = editor.currentEventResponderEditor()) return text->canSort();
    // Without a text editor only a table can be sorted, and only with a selection in it. The null
    // test must precede selectedRange().
    return editor.isEditingTable() && editor.currentEditor() && editor.currentEditor()->selectedRange().length > 0;
}

// Wraps the inner responder. With no validation to ask, its answer is passed on unchanged.
TQCommandValidation TQValidatedResponder::validateCommand(TQCommandId command) {
    const TQDocumentValidation* validation = validation_ ? validation_() : nullptr;
    if (!validation) return inner_.validateCommand(command);
    // The callback lets rules fall back on the inner responder without knowing it. It calls inner_
    // directly, since calling this method again would recurse.
    return validation->validateMenuItem(command, [this, command] { return inner_.validateCommand(command); });
}

}  // namespace kavrit

// ---- The window's side

namespace kavrit {

namespace {

// Shows the window to the rules through the narrow TQDocumentValidationWindow interface. It stores
// no state, so each call reads the window as it is at that moment.
class WindowValidationState final : public TQDocumentValidationWindow {
public:
    explicit WindowValidationState(const TQKavritDocumentWindow& window) : window_(window) {}
    bool inFullscreenMode() const override { return window_.inFullscreenMode(); }
    QString visibleSidePaneItem() const override {
        // The header may still have a selected item while the pane is hidden, so visibility is
        // tested first.
        return window_.split().auxVisible() ? window_.auxHeader().selectedItemID() : QString();
    }
    bool currentAnnotationIsRevision() const override {
        // The Ref holds the location during the test. No current annotation gives false, and only
        // location type 1 counts as a revision.
        const Ref<const TQAnnotationLocation> location = window_.document().currentAnnotationLocation();
        return location && location->locationType() == 1;
    }

private:
    // A plain reference: the window owns this object through validationState_ and must outlive it.
    const TQKavritDocumentWindow& window_;
};

}  // namespace

// Needs document_ to exist already. The state and the responders are made first and only then put
// into the chain, which receives raw pointers while the window keeps the ownership.
void TQKavritDocumentWindow::setupValidation() {
    validationState_ = std::make_unique<WindowValidationState>(*this);
    // The validation keeps only the pointer, so validationState_ must stay in place while commands
    // are validated.
    document_->validation().setWindow(validationState_.get());
    // Looks the validation up at each call and is shared by both wrappers, so the window's and the
    // document's commands follow the same rules.
    const auto validation = [document = document_.get()] { return &document->validation(); };
    validatedCommands_ = std::make_unique<TQValidatedResponder>(windowCommands_, validation);
    validatedDocumentCommands_ = std::make_unique<TQValidatedResponder>(document_->commands(), validation);
    // The application's responder is fetched from the host at each use, not stored. It is not
    // wrapped, so commands answered there do not pass through the rules above.
    applicationCommands_ = std::make_unique<TQForwardingResponder>(
        [document = document_.get()] { return document->host().applicationResponder(); });
    chain_.setResponder(TQResponderChain::Link::View, validatedCommands_.get());
    chain_.setResponder(TQResponderChain::Link::Document, validatedDocumentCommands_.get());
    chain_.setResponder(TQResponderChain::Link::Application, applicationCommands_.get());
}

}  // namespace kavrit

// The validation tables of the document's menu and toolbar items.

#include "app/window/TQDocumentValidation.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "model/strings/TQAnnotationLocation.h"

#include "editing/TQSorting.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include <QCoreApplication>
#include <QHash>

#include <vector>

namespace kavrit {

namespace {

QString validationText(const char* text) { return QCoreApplication::translate("TQKavritDocument", text); }

struct Context {
    const TQDocumentValidation& validation;
    TQKavritDocument& document;
    TQKavritDocumentModel& model;
    TQMultipartEditor& editor;
    TQDocumentCommands& commands;
    const TQDocumentValidationWindow& window;
    bool editing;

    std::uint32_t windowOptions() const {
        return model.windowViewOptions(window.inFullscreenMode() ? TQWindowKind::fullScreen : TQWindowKind::normal);
    }
};

using Rule = TQCommandValidation (*)(const Context&, const QString& selector);

struct Row {
    std::vector<const char*> selectors;
    Rule rule;
    // Only the check mark or title: the answering responder decides the enabling.
    bool thenGeneric = false;
};

TQCommandValidation enabled(bool on) { return {.enabled = on}; }
TQCommandValidation checkedWhen(bool on) { return {.checked = on}; }

// The document-view toggles but "showAllHidden:", with their option bits.
const QHash<QString, std::uint32_t>& documentViewToggles() {
    static const QHash<QString, std::uint32_t> toggles = {
        {QStringLiteral("showSpaces:"), 0x1},
        {QStringLiteral("showTabs:"), 0x2},
        {QStringLiteral("showParagraphBreaks:"), 0x4},
        {QStringLiteral("showLineBreaks:"), 0x8},
        {QStringLiteral("showPageBreaks:"), 0x10},
        {QStringLiteral("showSoftHyphens:"), 0x20},
        {QStringLiteral("showColumnBreaks:"), 0x40},
        {QStringLiteral("showSectionBreaks:"), 0x80},
        {QStringLiteral("showPageStyleBreaks:"), 0x100},
        {QStringLiteral("showHyperlinkFrames:"), 0x800000},
        {QStringLiteral("showReferenceFrames:"), 0x1000000},
        {QStringLiteral("showAutotitleFrames:"), 0x2000000},
        {QStringLiteral("showCitationFrames:"), 0x4000000},
        {QStringLiteral("showHooterFrames:"), 0x10000000},
        {QStringLiteral("showInvisibleTableLines:"), 0x40000000},
        {QStringLiteral("showPageMargins:"), 0x80000000},
    };
    return toggles;
}

bool hasSelection(const Context& c) {
    const TQTextEditor* text = c.editor.currentEventResponderEditor();
    return text && text->hasSelection();
}

bool canInsertCrossReferences(const Context& c) { return c.model.canInsertBookmark(); }

const std::vector<Row>& menuRows() {
    static const std::vector<Row> rows = {
        {{"kavritInsertHyperlink:"},
         [](const Context& c, const QString&) { return enabled(c.commands.canInsertHyperlinks()); }},
        {{"kavritInsertImage:", "kavritInsertFile:"},
         [](const Context& c, const QString&) { return enabled(c.commands.canInsertImage()); }},
        {{"kavritInsertTable:"}, [](const Context& c, const QString&) { return enabled(c.commands.canInsertTable()); }},
        {{"kavritTextToTable:"},
         [](const Context& c, const QString&) {
             return enabled(c.commands.canInsertTable() && c.validation.currentEditorCanCut());
         }},
        {{"kavritMakeSectionFromSelection:"},
         [](const Context& c, const QString&) { return enabled(c.editing && c.editor.canMakeSectionFromSelection()); }},
        {{"kavritInsertTOC:"},
         [](const Context& c, const QString&) {
             return enabled(c.editing && c.editor.isEditingMainFlow() && !c.validation.currentEditorCanCut());
         }},
        {{"delete:", "kavritCheckSpellingInSelection:"},
         [](const Context& c, const QString&) { return enabled(c.validation.currentEditorCanCut()); }},
        {{"kavritSetDirectionRTL:", "kavritSetDirectionLTR:", "kavritListResetLevel:", "kavritShowStyleReplaceSheet:",
          "kavritInsertCustomCharacter:", "kavritInsertBreak:", "kavritInsertSpacialCharacter:"},
         [](const Context& c, const QString&) { return enabled(c.editing); }},
        {{"kavritExportPlainText:", "kavritExportRTF:", "kavritExportWordFormat:", "kavritExportOpml:",
          "kavritExportPDF:", "selectAll:"},
         [](const Context&, const QString&) { return enabled(true); }},
        {{"kavritInsertDate:"}, [](const Context& c, const QString&) { return enabled(c.commands.canInsertDate()); }},
        {{"kavritDeleteAllComments:"},
         [](const Context& c, const QString&) {
             const bool selection = hasSelection(c);
             return TQCommandValidation{.enabled = c.model.hasAnnotations() && c.editing &&
                                                   (!selection || c.commands.canInsertAnnotation()),
                                        .title = selection ? validationText("Delete Comments in Selection...")
                                                           : validationText("Delete all Comments...")};
         }},
        {{"kavritGoToNextAnnotation:", "kavritGoToPreviousAnnotation:"},
         [](const Context& c, const QString&) { return enabled(c.model.hasAnnotations()); }},
        {{"showAllHidden:"},
         [](const Context& c, const QString&) {
             const std::uint32_t bits = c.model.documentViewOptions() & kTQShowAllHiddenCharacters;
             return TQCommandValidation{.checked = bits == kTQShowAllHiddenCharacters,
                                        .mixed = bits != 0 && bits != kTQShowAllHiddenCharacters};
         }},
        {{"showParagraphRuler:", "showBottomBar:"},
         [](const Context& c, const QString& selector) {
             const std::uint32_t bit =
                 selector == u"showParagraphRuler:" ? kTQWindowShowParagraphRuler : kTQWindowShowBottomBar;
             return checkedWhen(c.windowOptions() & bit);
         }},
        {{"kavritShowToolbar:"},
         [](const Context& c, const QString&) {
             if (c.window.inFullscreenMode() && !c.window.systemFullScreen())
                 return TQCommandValidation{.enabled = false, .checked = false};
             return checkedWhen(c.windowOptions() & kTQWindowShowToolbar);
         }},
        {{"kavritSwitchToKavritView:"},
         [](const Context& c, const QString&) { return checkedWhen(!c.model.compactViewMode()); },
         true},
        {{"kavritSwitchToFullScreen:"},
         [](const Context& c, const QString&) { return checkedWhen(c.window.inFullscreenMode()); },
         true},
        {{"kavritSwitchToCompactView:"},
         [](const Context& c, const QString&) { return checkedWhen(c.model.compactViewMode()); },
         true},
        {{"kavritToggleOutline:", "kavritToggleIndex:", "kavritToggleStory:"},
         [](const Context& c, const QString& selector) {
             const QString item = selector == u"kavritToggleOutline:" ? kTQSidePaneOutline
                                  : selector == u"kavritToggleIndex:" ? kTQSidePaneIndex
                                                                      : kTQSidePaneStory;
             return checkedWhen(c.window.visibleSidePaneItem() == item);
         },
         true},
        {{"kavritToggleAnnotationsPane:"},
         [](const Context& c, const QString&) { return checkedWhen(c.model.annotationsPaneVisible()); },
         true},
        {{"kavritAddAnnotation:"},
         [](const Context& c, const QString&) { return enabled(c.commands.canInsertAnnotation()); }},
        {{"kavritInsertBookmark:", "kavritInsertReference:"},
         [](const Context& c, const QString&) { return enabled(c.editing && canInsertCrossReferences(c)); }},
        {{"kavritInsertStoryPoint:"},
         [](const Context& c, const QString&) { return enabled(c.model.canInsertStoryPoint()); }},
        {{"fakeUser:"}, [](const Context& c, const QString&) { return checkedWhen(c.model.fakeUserOn()); }, true},
        {{"activateTrackChanges:"},
         [](const Context& c, const QString&) {
             return TQCommandValidation{.enabled = c.editing,
                                        .title = c.model.trackChangesMode() != 0
                                                     ? validationText("Turn Off Track Changes")
                                                     : validationText("Activate Track Changes")};
         }},
        {{"pauseTrackingChanges:"},
         [](const Context& c, const QString&) {
             const std::int32_t mode = c.model.trackChangesMode();
             return TQCommandValidation{.enabled = mode != 0 && c.editing,
                                        .title = mode == 2 ? validationText("Resume Tracking Changes")
                                                           : validationText("Pause Tracking Changes")};
         }},
        {{"nextChange:", "previousChange:"},
         [](const Context& c, const QString&) { return enabled(c.model.trackChangesMode() != 0); }},
        {{"rejectChange:", "acceptChange:"},
         [](const Context& c, const QString&) { return enabled(c.window.currentAnnotationIsRevision() && c.editing); }},
        {{"kavritSort_repeatLastSort:"},
         [](const Context& c, const QString&) {
             return enabled(c.validation.sortingEditorCanSort() && TQSortingOptions::lastSortingOptions() && c.editing);
         }},
        {{"kavritSort_sortAscending:", "kavritSort_sortDescending:", "kavritSort_advancedSort:"},
         [](const Context& c, const QString&) { return enabled(c.validation.sortingEditorCanSort() && c.editing); }},
        {{"kavritInsertIndex:"}, [](const Context& c, const QString&) { return enabled(c.commands.canInsertIndex()); }},
        {{"bringForward:", "bringToFront:", "sendBackward:", "sendToBack:"},
         [](const Context& c, const QString& selector) {
             const auto option = TQMultipartEditor::stackingOptionForSelector(selector);
             return enabled(c.editing && option && c.editor.canRearrangeSelectedFloatingElement(*option));
         }},
    };
    return rows;
}

const Row* menuRowForSelector(const QString& selector) {
    static const QHash<QString, const Row*> bySelector = [] {
        QHash<QString, const Row*> hash;
        for (const Row& row : menuRows())
            for (const char* s : row.selectors) hash.insert(QString::fromLatin1(s), &row);
        return hash;
    }();
    return bySelector.value(selector);
}

}  // namespace

TQCommandValidation TQDocumentValidation::validateMenuItem(const QString& selector, const Generic& generic) const {
    const auto genericValidation = [&generic] { return generic ? generic() : TQCommandValidation{}; };
    TQKavritDocumentModel& model = document_.documentModel();
    const Context context{
        *this, document_, model, model.editor(), document_.commands(), *window_, document_.editingEnabled()};
    if (const auto toggle = documentViewToggles().constFind(selector); toggle != documentViewToggles().cend())
        return checkedWhen((model.documentViewOptions() & *toggle) == *toggle);
    const Row* row = menuRowForSelector(selector);
    if (!row) return genericValidation();
    TQCommandValidation validation = row->rule(context, selector);
    if (row->thenGeneric) {
        const TQCommandValidation answered = genericValidation();
        validation.enabled = answered.enabled;
        if (!validation.title) validation.title = answered.title;
    }
    return validation;
}

bool TQDocumentValidation::validateToolbarItem(const QString& identifier) const {
    TQDocumentCommands& commands = document_.commands();
    if (identifier == u"annotation") return commands.canInsertAnnotation();
    if (identifier == u"reference") return document_.documentModel().canInsertBookmark();
    if (identifier == u"insert-table") return commands.canInsertTable();
    if (identifier == u"insert-image") return commands.canInsertImage();
    if (identifier == u"insert-text-box") return commands.canInsertTextBox();
    if (identifier == u"insert-hyperlink") return commands.canInsertHyperlinks();
    if (identifier == u"date") return commands.canInsertDate();
    if (identifier == u"bookmark") return document_.documentModel().canInsertBookmark();
    static const QStringList editingItems = {
        QStringLiteral("tab-well"),    QStringLiteral("style-well"), QStringLiteral("find"),
        QStringLiteral("alignment"),   QStringLiteral("direction"),  QStringLiteral("track-changes"),
        QStringLiteral("full-screen"), QStringLiteral("note"),       QStringLiteral("autotitle"),
        QStringLiteral("undo"),        QStringLiteral("redo"),       QStringLiteral("sort"),
        QStringLiteral("cut"),         QStringLiteral("paste"),      QStringLiteral("break")};
    if (editingItems.contains(identifier)) return document_.editingEnabled();
    return true;
}

bool TQDocumentValidation::currentEditorCanCut() const {
    TQMultipartEditor& editor = document_.documentModel().editor();
    if (TQTextEditor* text = editor.currentEventResponderEditor()) return text->canCut();
    const std::optional<TQPartEditorKind> kind = editor.currentEditorKind();
    if (!kind || !editor.currentEditor()) return false;
    switch (*kind) {
    // A cell's text editor answered above.
    case TQPartEditorKind::TableCell:
    case TQPartEditorKind::Table:
        return editor.currentEditor()->selectedRange().length > 0 && document_.editingEnabled();
    case TQPartEditorKind::FloatingElement:
    case TQPartEditorKind::WrappableInline:
    case TQPartEditorKind::Inline: return true;
    default: return false;
    }
}

bool TQDocumentValidation::sortingEditorCanSort() const {
    TQMultipartEditor& editor = document_.documentModel().editor();
    if (const TQTextEditor* text = editor.currentEventResponderEditor()) return text->canSort();
    return editor.isEditingTable() && editor.currentEditor() && editor.currentEditor()->selectedRange().length > 0;
}

TQCommandValidation TQValidatedResponder::validateCommand(const QString& selector) {
    const TQDocumentValidation* validation = validation_ ? validation_() : nullptr;
    if (!validation) return inner_.validateCommand(selector);
    return validation->validateMenuItem(selector, [this, &selector] { return inner_.validateCommand(selector); });
}

}  // namespace kavrit

// ---- The window's side

namespace kavrit {

namespace {

class WindowValidationState final : public TQDocumentValidationWindow {
public:
    explicit WindowValidationState(const TQKavritDocumentWindow& window) : window_(window) {}
    bool inFullscreenMode() const override { return window_.inFullscreenMode(); }
    QString visibleSidePaneItem() const override {
        return window_.split().auxVisible() ? window_.auxHeader().selectedItemID() : QString();
    }
    bool currentAnnotationIsRevision() const override {
        const Ref<const TQAnnotationLocation> location = window_.document().currentAnnotationLocation();
        return location && location->locationType() == 1;
    }

private:
    const TQKavritDocumentWindow& window_;
};

}  // namespace

void TQKavritDocumentWindow::setupValidation() {
    validationState_ = std::make_unique<WindowValidationState>(*this);
    document_->validation().setWindow(validationState_.get());
    validatedCommands_ = std::make_unique<TQValidatedResponder>(
        viewCommands_, [document = document_.get()] { return &document->validation(); });
    chain_.setResponder(TQResponderChain::Link::Document, validatedCommands_.get());
}

}  // namespace kavrit

// The View menu's commands: the document view options, the window's furniture, page and compact
// view, the side pane and its items; the view kept in step with the options; the page indicator.

#include "app/window/TQKavritDocumentWindow.h"

#include "app/window/TQDocumentQuickIndexClient.h"

#include "app/window/TQDocumentZoomClient.h"
#include "app/window/WindowTr.h"

#include "app/palettes/TQTPaletteManager.h"
#include "app/views/TQMarginRulerView.h"

#include "controller/TQDocumentTrackChanges.h"

#include "document/TQEditableTextModel.h"

#include "maps/TQCitationAndStoryPointMaps.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"
#include "model/content/TQSoupModelObject.h"
#include "model/content/TQStory.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQStyle.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPageMap.h"

#include <QCoreApplication>
#include <QScrollArea>

namespace kavrit {

namespace {

struct DocumentViewCommand {
    TQCommandId command;
    // Unsigned 32 bits, as the document options use the top bit, 0x80000000. A mask must not be
    // zero: the test (options & mask) == mask would then hold for any options.
    std::uint32_t mask;
};

constexpr DocumentViewCommand kDocumentViewCommands[] = {
    {TQCommandId::ShowSpaces, 0x1},
    {TQCommandId::ShowTabs, 0x2},
    {TQCommandId::ShowParagraphBreaks, 0x4},
    {TQCommandId::ShowLineBreaks, 0x8},
    {TQCommandId::ShowPageBreaks, 0x10},
    {TQCommandId::ShowSoftHyphens, 0x20},
    {TQCommandId::ShowColumnBreaks, 0x40},
    {TQCommandId::ShowSectionBreaks, 0x80},
    {TQCommandId::ShowPageStyleBreaks, 0x100},
    {TQCommandId::ShowAllHidden, kTQShowAllHiddenCharacters},
    {TQCommandId::ShowHyperlinkFrames, 0x800000},
    {TQCommandId::ShowReferenceFrames, 0x1000000},
    {TQCommandId::ShowAutotitleFrames, 0x2000000},
    {TQCommandId::ShowCitationFrames, 0x4000000},
    {TQCommandId::ShowHooterFrames, 0x10000000},
    {TQCommandId::ShowInvisibleTableLines, 0x40000000},
    {TQCommandId::ShowPageMargins, 0x80000000},
};

// These bits belong to the window options, a separate word from the document options above, so
// masks of the two tables must not be mixed.
constexpr DocumentViewCommand kWindowViewCommands[] = {
    {TQCommandId::ShowToolbar, kTQWindowShowToolbar},
    {TQCommandId::ShowParagraphRuler, kTQWindowShowParagraphRuler},
    {TQCommandId::ShowBottomBar, kTQWindowShowBottomBar},
};

// A mask of several bits is cleared only when all of them are set; otherwise the missing ones are
// added. With mask 0x7, options 0x5 become 0x7, and a second toggle gives 0. Bits outside the mask
// keep their value.
std::uint32_t toggledBits(std::uint32_t options, std::uint32_t mask) {
    return (options & mask) == mask ? options & ~mask : options | mask;
}

}  // namespace

void TQKavritDocumentWindow::setupViewCommands() {
    // The lambdas below capture this reference, which binds them to the document's model itself
    // and not to a local. They stay valid after the method returns for as long as that model
    // lives.
    TQKavritDocumentModel& model = document_->documentModel();
    commands_ = std::make_unique<TQCommandRegistry>(chain_, this, TQCommandRegistry::Keys::none);
    setupValidation();
    // This command and the next test the same flag in opposite senses, so exactly one of them is
    // checked.
    windowCommands_.addCommand(
        TQCommandId::SwitchToKavritView, [&model] { model.setCompactViewMode(false); },
        [&model] { return TQCommandValidation{.checked = !model.viewSettings().compactViewMode}; });
    windowCommands_.addCommand(
        TQCommandId::SwitchToCompactView, [&model] { model.setCompactViewMode(true); },
        [&model] { return TQCommandValidation{.checked = model.viewSettings().compactViewMode}; });
    for (const DocumentViewCommand& c : kWindowViewCommands)
        windowCommands_.addCommand(
            c.command, [this, mask = c.mask] { toggleWindowViewOption(mask); },
            [this, &model, mask = c.mask] {
                // The mode is read at each validation, so the check mark follows the current
                // mode's options. It must be chosen as in toggleWindowViewOption, or the mark
                // would show one set while the command changes the other.
                const TQWindowKind kind = inFullscreenMode() ? TQWindowKind::fullScreen : TQWindowKind::normal;
                return TQCommandValidation{.checked = (model.viewSettings().windowViewOptions(kind) & mask) == mask};
            });
    windowCommands_.addCommand(
        TQCommandId::ToggleSidePane, [this] { toggleSidePane(); },
        [this] { return TQCommandValidation{.checked = split_->auxVisible()}; });
    for (const auto& [command, identifier] : {std::pair{TQCommandId::ToggleOutline, kTQSidePaneOutline},
                                              std::pair{TQCommandId::ToggleIndex, kTQSidePaneIndex},
                                              std::pair{TQCommandId::ToggleStory, kTQSidePaneStory}}) {
        // A copy for the lambdas to capture, so each command keeps its own identifier after the
        // loop has moved on.
        const QString item = identifier;
        windowCommands_.addCommand(
            command, [this, item] { toggleSidePaneItem(item); },
            [this, item] {
                // Visibility is tested too, so an item still selected in a hidden pane does not
                // show as checked.
                return TQCommandValidation{.checked = split_->auxVisible() && auxHeader_->selectedItemID() == item};
            });
    }
    // New index records go through the index pane, shown first.
    for (const bool mark : {false, true})
        windowCommands_.addCommand(
            mark ? TQCommandId::NewIndexRecordAndMark : TQCommandId::NewIndexRecord,
            [this, mark] {
                // toggleSidePaneItem closes the pane when its item is already showing, so it may
                // be called only when the index is not in view.
                if (!(split_->auxVisible() && auxHeader_->selectedItemID() == kTQSidePaneIndex))
                    toggleSidePaneItem(kTQSidePaneIndex);
                TQIndexPaneViewController& pane = indexPaneController();
                // The record made is marked, whatever row the pane shows selected meanwhile.
                const Ref<const TQIndexRecord> record = pane.newRecordButtonAction();
                if (mark && record) pane.insertMarkForRecord(*record);
            },
            // Where no index mark goes (a text box, a header), no record is made for one.
            [&model, mark] { return TQCommandValidation{.enabled = !mark || model.canInsertBookmark()}; });
    windowCommands_.addCommand(
        TQCommandId::QuickIndex,
        [this] {
            // The panel is shared, so this window's client is registered before the panel is
            // shown.
            TQQuickIndexPanel& panel = TQQuickIndexPanel::sharedPanel();
            panel.registerFrontClient(&quickIndexClient());
            panel.showPanel();
        },
        [] { return TQCommandValidation{}; });
    for (const DocumentViewCommand& c : kDocumentViewCommands)
        windowCommands_.addCommand(
            c.command, [this, mask = c.mask] { toggleDocumentViewOption(mask); },
            [&model, mask = c.mask] {
                return TQCommandValidation{.checked = (model.documentViewOptions() & mask) == mask};
            });

    // The side marks follow the document's indexes and story.
    const auto soupHolds = [this](const QString& key) {
        // A document without a soup holds no key, which makes the observers below ignore the
        // change.
        const Ref<TQSoup>& soup = document_->documentModel().textModel().soup();
        return soup && soup->storageObjectForKey(key);
    };
    const auto changed = [this] {
        // The cached answer has to be dropped before the sync, which asks sideMarksVisible() and
        // would otherwise pass the old value to the view.
        invalidateSideMarks();
        syncDocumentViewToViewOptions();
    };
    // The observers name no sender, so each handler compares soup keys to tell this document's
    // changes from others.
    changeObservers_.observe(
        QStringLiteral("TQIndexChanged"), nullptr, [this, soupHolds, changed](const Notification& n) {
            const auto* change = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(n.userInfo.get());
            if (!change || change->type() != 1 || !soupHolds(change->soupKey())) return;
            // Being in the soup is not enough: the index must also be one of the document's
            // indexes. Returning at the first match syncs the view once per notification.
            for (const Ref<const TQIndex>& index : document_->documentModel().textModel().documentIndexes())
                if (index->soupKey() == change->soupKey()) return changed();
        });
    changeObservers_.observe(
        QStringLiteral("TQIndexRecordChanged"), nullptr, [soupHolds, changed](const Notification& n) {
            const auto* change = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(n.userInfo.get());
            // For a record, its key being in the soup is enough; which index it belongs to is not
            // checked.
            if (change && change->type() == 1 && soupHolds(change->soupKey())) changed();
        });
    changeObservers_.observe(QStringLiteral("TQStoryChanged"), nullptr, [this, changed](const Notification& n) {
        const auto* change = TQSoupModelObjectChangeDescription::fromNotificationUserInfo(n.userInfo.get());
        const Ref<const TQStory>& story = document_->documentModel().textModel().story();
        // Matched by the story's key alone, without the type test of the two observers above.
        if (change && story && change->soupKey() == story->soupKey()) changed();
    });
}

// ---- Toggles

void TQKavritDocumentWindow::toggleDocumentViewOption(std::uint32_t mask) {
    TQKavritDocumentModel& model = document_->documentModel();
    model.setDocumentViewOptions(toggledBits(model.documentViewOptions(), mask));
}

void TQKavritDocumentWindow::toggleWindowViewOption(std::uint32_t mask) {
    TQKavritDocumentModel& model = document_->documentModel();
    // Normal and full-screen windows keep separate option sets, so a toggle in one mode leaves the
    // other as it was.
    const TQWindowKind kind = inFullscreenMode() ? TQWindowKind::fullScreen : TQWindowKind::normal;
    model.setWindowViewOptions(toggledBits(model.viewSettings().windowViewOptions(kind), mask), kind);
}

void TQKavritDocumentWindow::toggleSidePane() { split_->toggleAuxDisplay(); }

void TQKavritDocumentWindow::toggleSidePaneItem(const QString& identifier) {
    // Asking for the item on show closes the pane. Any other request leaves it open on the asked
    // item: with the index showing, a request for the story only switches items.
    if (split_->auxVisible() && auxHeader_->selectedItemID() == identifier) {
        split_->setAuxVisible(false);
        splitDidChangeAuxVisibility(split_);
    } else {
        // Read before the pane is shown, as afterwards it could no longer tell an opening from a
        // switch of items. Only an opening is reported.
        const bool wasVisible = split_->auxVisible();
        split_->setAuxVisible(true);
        // Selected before the report below, so splitDidChangeAuxVisibility runs with the new item
        // already in place.
        auxHeader_->selectItemWithID(identifier);
        if (!wasVisible) splitDidChangeAuxVisibility(split_);
    }
    // The fit comes before the sync because the sync copies the model's zoom to the view; a zoom
    // changed by the fit then reaches the view in the same pass.
    document_->triggerFitWindow();
    syncDocumentViewToViewOptions();
}

// ---- Applying the options

bool TQKavritDocumentWindow::inFullscreenMode() const { return isFullScreen(); }

void TQKavritDocumentWindow::adjustToWindowViewOptions() { adjustToWindowViewOptionsForFullScreen(inFullscreenMode()); }

// The mode comes from the caller instead of isFullScreen(), so the options of a mode can be
// applied while the window still reports the other one.
void TQKavritDocumentWindow::adjustToWindowViewOptionsForFullScreen(bool fullScreen) {
    const std::uint32_t options = document_->documentModel().viewSettings().windowViewOptions(
        fullScreen ? TQWindowKind::fullScreen : TQWindowKind::normal);
    // The platform's full-screen mode: the toolbar follows too.
    toolbar_->setToolbarVisible(options & kTQWindowShowToolbar);
    // Must follow the toolbar's own change, whose result it reads. isVisibleTo(this) tells whether
    // the toolbar would show along with the window, so the answer is right even while the window
    // itself is hidden.
    split_->setToolbarVisible(toolbar_->isVisibleTo(this));
    // The palette manager is shared by the application, so it is adjusted only for full screen.
    if (fullScreen) TQTPaletteManager::sharedManager().adjustToFullScreenToolbar(options & kTQWindowShowToolbar);
    split_->setBottomBarVisibile(options & kTQWindowShowBottomBar);
    split_->setRulerVisible(options & kTQWindowShowParagraphRuler);
}

bool TQKavritDocumentWindow::revisionMarksVisible() const {
    const TQKavritDocumentModel& model = document_->documentModel();
    // An open annotations pane hides the marks even while changes are tracked.
    return !model.viewSettings().annotationsPaneVisible && model.trackChanges().trackChangesMode() != 0;
}

bool TQKavritDocumentWindow::sideMarksVisible() {
    // The answer is kept until sideMarksValid_ is cleared, so whatever changes the story or the
    // indexes must invalidate it first, as the observers in setupViewCommands do.
    if (sideMarksValid_) return sideMarksValue_;
    const TQKavritDocumentModel& model = document_->documentModel();
    const TQTextModel& text = model.textModel();
    bool visible = false;
    // Story points count only when they are not expanded inline and the map has records. Failing
    // that, one index with a record is enough: a story expanded inline beside an index of three
    // records still gives true, while empty indexes alone give false.
    if (text.story() && !text.story()->expandStoryPointsInline() && model.storyPointsMap() &&
        model.storyPointsMap()->recordCount() != 0)
        visible = true;
    else
        visible = std::any_of(text.documentIndexes().begin(), text.documentIndexes().end(),
                              [](const Ref<const TQIndex>& index) { return !index->records().empty(); });
    sideMarksValue_ = visible;
    sideMarksValid_ = true;
    return visible;
}

// Copies one way, from the model to the view, the zoom controls and the ruler, so it can be
// repeated after any change. A value set only on the view would be overwritten by the next call.
void TQKavritDocumentWindow::syncDocumentViewToViewOptions() {
    const TQKavritDocumentModel& model = document_->documentModel();
    // The viewport's size leaves out the scroll bars, so pages are fitted to the area they can
    // really use.
    const QSize area = scroll_->viewport()->size();
    const std::int32_t spread =
        model.viewSettings().spreadMode ? model.viewSettings().spreadMode->value() : kTQSpreadModeOneUp;
    // The fitting size is 4 less than the viewport each way: 1004 by 704 gives 1000 by 700.
    view_->setViewOptions({.spreadMode = spread,
                           .nominalZoomPercent = model.viewSettings().nominalZoomPercent,
                           .compactViewMode = model.viewSettings().compactViewMode,
                           .annotationsPaneVisible = model.viewSettings().annotationsPaneVisible,
                           .revisionMarksVisible = revisionMarksVisible(),
                           .sideMarksVisible = sideMarksVisible(),
                           .fittingSize = {double(area.width() - 4), double(area.height() - 4)}});
    // The bottom bar's zoom and the Zoom menu show what the model has, however it was chosen.
    zoomButton_->setZoomPercent(model.viewSettings().nominalZoomPercent);
    // A model without a spread mode gives the button an object of value 0, as the button is handed
    // an object where the view takes a number.
    zoomButton_->setSpreadMode(model.viewSettings().spreadMode ? model.viewSettings().spreadMode
                                                               : TQSpreadMode::spreadModeWithValue(0));
    if (zoomClient_) TQZoomManager::sharedManager().adjustForClient(zoomClient_.get());
    // The pages' scale and place as now set (zoom, comments pane).
    ruler_->adjust();
}

// ---- The page indicator

void TQKavritDocumentWindow::updatePageIndicator() {
    TQKavritDocumentModel& model = document_->documentModel();
    const std::uint64_t index = view_->getVisiblePageIndex();
    const Ref<TQNewPageModel> page = model.pageMap().pageModelForPageIndex(index);
    // Without a page model for the index the text is cleared, so the button does not go on naming
    // an earlier page.
    if (!page) {
        pageStatusButton_->setStringValue(QString());
        return;
    }
    const std::uint64_t start = model.pageMap().pageRangeStartForPageIndex(index);
    const TQString& text = model.textWrapper();
    // A page may start at the very end of the text, where there is no character to read. With a
    // length of 100, a start of 100 is lowered to 99; an empty text gives 0 and avoids the
    // unsigned wrap of length minus one.
    const AttributedString::Attributes attributes =
        text.attributesAtIndex(std::min<std::uint64_t>(start, text.length() ? text.length() - 1 : 0));
    // Set by getPageStyle; it stays false when there are no attributes to look in.
    bool overrides = false;
    const ObjectRef pageStyle = attributes ? getPageStyle(*attributes, overrides) : nullptr;
    // The cast gives null for a missing style as well as for an object of another class, and the
    // name is then empty.
    const auto* style = dynamic_cast<const TQStyle*>(pageStyle.get());
    const QString name = style ? style->uiName(model.textModel().styleSet().get()) : QString();
    // The two texts differ only in the plus sign after the style's name, which marks overrides.
    const QString format = overrides ? WindowTr::tr("Page: %1+ %2 (%3 of %4)") : WindowTr::tr("Page: %1 %2 (%3 of %4)");
    // The first call fills %1 and %2 together, and each later one takes the lowest marker left, so
    // their order matters. The index counts from 0: index 2 of 10 pages, with style Body and page
    // number iii, reads "Page: Body iii (3 of 10)".
    pageStatusButton_->setStringValue(
        format.arg(name, page->getPageNumberString()).arg(index + 1).arg(view_->pageViews().size()));
}

}  // namespace kavrit

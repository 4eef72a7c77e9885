// The window's set-up: the toolbar, the split with the side pane and the document area, the bottom
// bar; the saved view settings restored; the status of the tools and wells kept in step.

#include "app/views/TQDocumentParagraphUI.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentIndexPaneOwner.h"
#include "app/window/TQDocumentQuickIndexClient.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQDocumentSheets.h"
#include "app/window/TQDocumentToolbar.h"
#include "app/window/TQKavritDocumentFrame.h"
#include "app/window/TQKavritDocumentWindow.h"
#include "app/window/TQPopulateRulerDialog.h"
#include "app/window/WindowTr.h"

#include "app/controls/TQInterfaceColors.h"

#include "app/palettes/TQParagraphToolbarController.h"
#include "app/services/TQAnalytics.h"
#include "app/styleui/TQStyleManagers.h"
#include "app/views/TQMarginRulerView.h"
#include "app/views/TQTabDrawer.h"
#include "findsets/TQFindActionManager.h"

#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "editing/multipart/TQMultipartEditor.h"
#include "model/styles/TQDocumentSetup.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQParagraphEditorImp.h"

#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace kavrit {

namespace {

constexpr int kRulerHeight = 24;
constexpr int kStripHeight = 24;
constexpr int kBottomBarHeight = 22;
constexpr int kAuxHeaderHeight = 26;

// The document area: the ruler and the track-changes strip over the scroll view and the bottom bar
// under it, each while it is a child (the split attaches and detaches them).
class DocumentArea final : public QWidget {
    Q_OBJECT
public:
    // Only the scroll view and the bar become children here. The ruler and the strip are
    // remembered but get room only once they are attached.
    DocumentArea(QWidget* scroll, QWidget* ruler, QWidget* strip, QWidget* bar)
        : scroll_(scroll), ruler_(ruler), strip_(strip), bar_(bar) {
        scroll_->setParent(this);
        bar_->setParent(this);
    }

protected:
    // Stacks the attached bands from the top, takes the bar off the bottom and gives the scroll
    // view the rest. At a height of 600 with a ruler and strip of 24 each and a bar of 22, the
    // scroll view starts at 48 and is 530 high. In an area lower than its bands it gets height 0,
    // not a negative one.
    void resizeEvent(QResizeEvent*) override {
        int top = 0, bottom = height();
        for (QWidget* band : {ruler_, strip_})
            if (band->parentWidget() == this) {
                band->setGeometry(0, top, width(), band->height());
                top += band->height();
            }
        if (bar_->parentWidget() == this) {
            bottom -= bar_->height();
            bar_->setGeometry(0, bottom, width(), bar_->height());
        }
        scroll_->setGeometry(0, top, width(), std::max(0, bottom - top));
    }

private:
    QWidget *scroll_, *ruler_, *strip_, *bar_;
};

// A pane whose children fill it (the side-pane header's content pane).
class FillingPane final : public QWidget {
    Q_OBJECT
protected:
    void resizeEvent(QResizeEvent*) override {
        for (QObject* child : children())
            if (auto* widget = qobject_cast<QWidget*>(child)) widget->setGeometry(rect());
    }
};

QColor qColor(const TQContextColor& color) { return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha); }

// Gives a bar button its common look and returns it, so that creation and set-up fit in one
// expression. Without a type the button keeps its own. The image name is a stem, completed with
// "_n" and "_h" for the two pictures. No button draws its right edge; the left edge of the next
// one separates them.
TQDocumentBottomBarButton* setUpBarButton(TQDocumentBottomBarButton* button, const char* objectName,
                                          std::optional<TQBottomBarButtonType> type, const QString& image,
                                          const QString& toolTip, bool leftEdge) {
    button->setObjectName(QString::fromLatin1(objectName));
    if (type) button->setType(*type);
    if (!image.isEmpty()) {
        const auto picture = [](const QString& name) {
            // The image may have no representation; the button then gets an empty picture.
            const QImage* pixels = TQInterfaceImage::named(name).bestRepresentation(1);
            return pixels ? *pixels : QImage();
        };
        button->setImage(picture(image + QStringLiteral("_n")), picture(image + QStringLiteral("_h")));
    }
    if (!toolTip.isEmpty()) button->setToolTip(toolTip);
    button->setDrawsRightEdge(false);
    if (!leftEdge) button->setDrawsLeftEdge(false);
    return button;
}

// The track-changes strip's document: the model's track changes, the review commands' jumps and
// the annotations pane.
class TrackChangesStripOwner final : public QObject, public TQTrackChangesStripOwner {
    Q_OBJECT

public:
    // Holds nothing but the document and asks the model on each call, so the strip has no copy
    // that could fall behind. Being a QObject lets setupWindow tie its life to the strip.
    explicit TrackChangesStripOwner(TQKavritDocument& document) : document_(document) {}
    std::int32_t trackChangesMode() const override { return tracking().trackChangesMode(); }
    void setTrackChangesMode(std::int32_t mode) override { tracking().setTrackChangesMode(mode); }
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override { return tracking().displayMode(); }
    void setTrackChangesDisplayMode(const TQTrackChangesDisplayMode* mode) override {
        tracking().setTrackChangesDisplayMode(mode);
    }
    std::vector<Ref<const TQChangeAuthor>> changeAuthorsList(bool ensureCurrent) override {
        return tracking().changeAuthorsList(ensureCurrent);
    }
    void setMarkupVisibleForAuthor(const TQChangeAuthor* author) override {
        tracking().setMarkupVisibleForAuthor(author);
    }
    // Jumping moves the selection in the text, so it goes through the review commands and not to
    // the track changes object like the calls above.
    bool jumpToNextRevisionOfAuthor(const TQChangeAuthor* author, bool forward) override {
        return document_.commands().review().jumpToNextRevisionOfAuthor(author, forward);
    }
    bool annotationsPaneVisible() const override {
        return document_.documentModel().viewSettings().annotationsPaneVisible;
    }
    void setAnnotationsPaneVisible(bool visible) override {
        document_.documentModel().setAnnotationsPaneVisible(visible);
    }

private:
    TQDocumentTrackChanges& tracking() const { return document_.documentModel().trackChanges(); }

    TQKavritDocument& document_;
};

}  // namespace

// The window's side of the document: its panes, strips and saved window state.
class TQKavritDocumentWindow::Panes final : public TQKavritDocumentPanes {
public:
    // The document owns this object through setPanes and reaches the window only by way of it. The
    // pane accessors it uses create their controller on demand, so a call is valid before a pane
    // was ever shown.
    explicit Panes(TQKavritDocumentWindow& window) : window_(window) {}
    bool sidePaneVisible() override { return window_.split().auxVisible(); }
    Ref<const Dictionary> outlineStateDictionary() override {
        return window_.outlinePaneController().stateDictionaryXML();
    }
    void reloadOutline() override { window_.outlinePaneController().reload(); }
    void refreshOutlineSelection(bool) override { window_.outlinePaneController().refreshSelection(); }
    void flushOutlineChanges() override { window_.outlinePaneController().flushChanges(); }
    void setTrackChangesStripVisible(bool visible) override { window_.split().setTrackChangesStripVisible(visible); }
    void authorListChanged() override { window_.trackChangesStrip_->authorListChanged(); }
    QString windowFrameString() override { return window_.stringWithSavedFrame(); }
    void storeStateInModel() override { window_.storeWindowStateInModel(); }
    // Passing true marks a reload: the window keeps its place and size, and no load event is
    // posted.
    void restoreViewSettings() override { window_.setupUIAndViewSettingsFromSaved(true); }
    void refreshIndexPane() override {
        window_.indexPaneController().refresh();
        window_.invalidateSideMarks();
    }
    void refreshStoryPoints() override {
        window_.storyPaneController().refreshStoryPoints();
        window_.invalidateSideMarks();
    }
    // Story pane first.
    void takeSnapshot(UndoManager* undoManager) override {
        window_.storyPaneController().takeSnapshot(undoManager);
        // The index pane takes a reference and is left out when there is no undo manager; the
        // story pane is called either way.
        if (undoManager) window_.indexPaneController().takeSnapshot(*undoManager);
    }
    void ownerStyleSetChanged() override {
        // The find strip may not have been created yet.
        if (window_.findStrip_) window_.findStrip_->ownerStyleSetChanged();
    }
    TQTrackingRuler* trackingRuler() override { return &window_.ruler(); }

private:
    TQKavritDocumentWindow& window_;
};

// Builds the window in the order its parts need each other: the text view before the paragraph UI,
// that before the ruler and the paragraph toolbar, all views before the split. The document's
// view, panes and signals come near the end, so that a signal finds the widgets its slot uses.
// Saved settings aren't applied here but in setupUIAndViewSettingsFromSaved.
void TQKavritDocumentWindow::setupWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    scroll_ = new QScrollArea;
    view_ = new TQTextDocumentView;
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setObjectName(QStringLiteral("documentScrollView"));
    // Focus given to the window itself lands in the text.
    setFocusProxy(view_);
    // The ruler and the paragraph toolbar below keep plain pointers to this object, so it has to
    // exist before them.
    paragraphUI_ = std::make_unique<TQDocumentParagraphUI>(document_->documentModel(), *view_);

    // The wells and the paragraph buttons, the toolbar's items.
    styleWell_ = new TQStyleWell;
    styleWell_->setDelegate(this);
    styleWell_->setMinimumSize(int(TQStyleWell::minSize().width), int(TQStyleWell::minSize().height));
    styleWell_->setMaximumSize(int(TQStyleWell::maxSize().width), int(TQStyleWell::maxSize().height));
    ruler_ = new TQMarginRulerView;
    ruler_->setObjectName(QStringLiteral("ruler"));
    ruler_->setController(paragraphUI_.get());
    ruler_->setPopulateDialog(TQPopulateRulerDialog::choiceFunction(document_->preferences().defaults()));
    // Only the height counts: DocumentArea reads it back and sets the width itself. The same holds
    // for the strip below.
    ruler_->resize(600, kRulerHeight);
    tabWell_ = new TQTabWell;
    tabWell_->setFixedSize(int(TQTabWell::kDefaultWidth), int(TQTabWell::kDefaultHeight));
    tabWell_->setDelegate(ruler_);
    paragraphToolbar_ = std::make_unique<TQParagraphToolbarController>();
    paragraphToolbar_->setOwner(paragraphUI_.get());
    // Created before the toolbar, which gets its items through toolbarItemForIdentifier, and that
    // uses this object.
    documentToolbar_ = std::make_unique<TQDocumentToolbar>(*this);
    toolbar_ = new TQNormalToolbar(QStringLiteral("kavrit_document_toolbar"), this, this);
    toolbar_->setObjectName(QStringLiteral("kavrit_document_toolbar"));
    toolbar_->setMovable(false);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setAllowedItemIdentifiers(TQDocumentToolbar::allowedItemIdentifiers());
    toolbar_->setDefaultItemIdentifiers(TQDocumentToolbar::defaultItemIdentifiers());
    layout->addWidget(toolbar_);
    // Paste goes with what the clipboard holds, which other programs change.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { documentToolbar_->validateItems(*toolbar_); });

    // The side pane: the header over the selected pane.
    auto* aux = new QWidget;
    aux->setObjectName(QStringLiteral("auxView"));
    auto* auxLayout = new QVBoxLayout(aux);
    auxLayout->setContentsMargins(0, 0, 0, 0);
    auxLayout->setSpacing(0);
    auxHeader_ = new TQDocumentAuxHeader(aux);
    auxHeader_->setFixedHeight(kAuxHeaderHeight);
    auto* content = new FillingPane;
    content->setParent(aux);
    auxLayout->addWidget(auxHeader_);
    auxLayout->addWidget(content, 1);
    auxHeader_->setContentPane(content);
    auxHeader_->setFrameColor(qColor(rulerSeperatorColor()));
    // Calling the accessors creates the three controllers now. Their order here is the order in
    // the header, so index 0 below is the outline. The casts give the list a single element type.
    for (TQSidePaneController* pane : {static_cast<TQSidePaneController*>(&outlinePaneController()),
                                       static_cast<TQSidePaneController*>(&storyPaneController()),
                                       static_cast<TQSidePaneController*>(&indexPaneController())})
        auxHeader_->addItem({.identifier = pane->identifier(),
                             .iconName = pane->iconName(),
                             .view = pane->view(),
                             .localizedName = pane->localizedName()});
    // Selected before the delegate is set: the delegate's answer to a change of pane uses split_,
    // which is created further down.
    auxHeader_->setSelectedItemIndex(0);
    auxHeader_->setDelegate(this);

    // The strip of track changes and the bottom bar.
    auto* stripOwner = new TrackChangesStripOwner(*document_);
    trackChangesStrip_ = new TQTrackChangesStrip(*stripOwner);
    // The strip refers to its owner for as long as it lives; as its child the owner is deleted
    // along with it.
    stripOwner->setParent(trackChangesStrip_);
    trackChangesStrip_->resize(600, kStripHeight);
    bottomBar_ = new QWidget;
    bottomBar_->setObjectName(QStringLiteral("documentBottomBar"));
    bottomBar_->resize(600, kBottomBarHeight);
    auto* bar = new QHBoxLayout(bottomBar_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    outlineButton_ = setUpBarButton(new TQDocumentBottomBarButton, "outlineButton", TQBottomBarButtonType::pushButton,
                                    QStringLiteral("doc_bottom_outline"), WindowTr::tr("Show/Hide Side Pane"), false);
    // Given no type, so it keeps the one it was created with. Its own class is needed later to ask
    // it for the zoom and the spread mode.
    zoomButton_ = new TQDocumentZoomButton;
    setUpBarButton(zoomButton_, "zoomButton", std::nullopt, {}, WindowTr::tr("Set Document Zoom and Spread mode"),
                   true);
    pageStatusButton_ =
        setUpBarButton(new TQDocumentBottomBarButton, "pageStatusButton", TQBottomBarButtonType::text, {}, {}, true);
    pageGotoButton_ = setUpBarButton(new TQDocumentBottomBarButton, "page_goto", TQBottomBarButtonType::pushButton,
                                     QStringLiteral("doc_bottom_goto_page"), WindowTr::tr("Go to page"), true);
    pageBackground_ = setUpBarButton(new TQDocumentBottomBarButton, "page_background", std::nullopt, {}, {}, true);
    // The background is missing from this list because it only fills space; its clicks reach no
    // delegate.
    for (TQDocumentBottomBarButton* button :
         {outlineButton_, static_cast<TQDocumentBottomBarButton*>(zoomButton_), pageStatusButton_, pageGotoButton_})
        button->setDelegate(this);
    for (TQDocumentBottomBarButton* button : {outlineButton_, static_cast<TQDocumentBottomBarButton*>(zoomButton_),
                                              pageStatusButton_, pageGotoButton_, pageBackground_})
        button->setFixedHeight(kBottomBarHeight);
    outlineButton_->setFixedWidth(30);
    zoomButton_->setFixedWidth(110);
    pageGotoButton_->setFixedWidth(30);
    bar->addWidget(outlineButton_);
    bar->addWidget(zoomButton_);
    // With the other widths fixed, the spare width goes to the page status and the background in
    // the ratio 2 to 1.
    bar->addWidget(pageStatusButton_, 2);
    bar->addWidget(pageGotoButton_);
    // Called between two additions on purpose: the layout runs from left to right in the order of
    // adding, which puts the page buttons after the go-to button and before the background.
    setUpPageButtons(*bar);
    bar->addWidget(pageBackground_, 1);

    documentArea_ = new DocumentArea(scroll_, ruler_, trackChangesStrip_, bottomBar_);
    documentArea_->setObjectName(QStringLiteral("documentArea"));
    split_ = new TQKavritDocumentSplit;
    findSearch_ = std::make_unique<TQFindStripSearch>(static_cast<TQFindStripControllerOwner&>(*this));
    split_->setDelegate(this);
    // The ruler is passed twice, once as the widget to attach and detach and once through its
    // ruler interface.
    split_->setViews({.auxView = aux,
                      .documentView = documentArea_,
                      .ruler = ruler_,
                      .rulerInterface = ruler_,
                      .trackChangesStrip = trackChangesStrip_,
                      .documentScrollView = scroll_,
                      .documentBottomBar = bottomBar_});
    layout->addWidget(split_, 1);
    // The ruler and the strip start out of the area; the options and the mode bring them in.
    ruler_->setParent(nullptr);
    // Done after setViews, so that the split knows both widgets while DocumentArea, which tests
    // the parent, leaves them no room.
    trackChangesStrip_->setParent(nullptr);

    document_->setDocumentView(view_);
    document_->setPanes(std::make_unique<Panes>(*this));
    TQKavritDocument* document = document_.get();
    // With the window as receiver, Qt drops these connections when the window is destroyed, even
    // if the document lives on.
    connect(document, &TQKavritDocument::pageIndicatorChanged, this, [this] { updatePageIndicator(); });
    connect(document, &TQKavritDocument::statusChanged, this, [this] { doStatusAdjust(); });
    connect(document, &TQKavritDocument::fitWindowWanted, this, [this] { fitWindow(); });
    connect(document, &TQKavritDocument::trackChangesChanged, this, [this] { trackChangesStrip_->adjust(); });
    connect(document, &TQKavritDocument::viewOptionsChanged, this, [this] { syncDocumentViewToViewOptions(); });
    connect(document, &TQKavritDocument::windowViewOptionsChanged, this, [this] { adjustToWindowViewOptions(); });
    // Scrolled either way or centred again: the ruler follows the text.
    connect(document, &TQKavritDocument::documentViewMoved, this, [this] {
        document_->triggerUpdatingPageIndicator();
        ruler_->adjust();
    });
    setupViewCommands();
    setupFindCommands();
}

QAction* TQKavritDocumentWindow::toolbarItemForIdentifier(TQNormalToolbar& toolbar, const QString& identifier) {
    return documentToolbar_->itemForIdentifier(toolbar, identifier, true);
}

QString TQKavritDocumentWindow::paletteLabelForItemIdentifier(TQNormalToolbar&, const QString& identifier) {
    return TQDocumentToolbar::paletteLabelForIdentifier(identifier);
}

TQParagraphUIOwner& TQKavritDocumentWindow::paragraphUI() const { return *paragraphUI_; }

TQKavritDocumentModel& TQKavritDocumentWindow::OutlineOwner::documentModelForOutlinePane() {
    return window_.document_->documentModel();
}

void TQKavritDocumentWindow::OutlineOwner::minWidthChangedForOutlinePane() {
    // The outline pane is created while setupWindow is still filling the header, before there is a
    // split to adjust.
    if (window_.split_) window_.split_->adjustForChangeInMinWidth();
}

// Creates the pane at the first call. The owner is kept in a member because the pane gets only a
// plain pointer to it, and it is set before anyone receives the pane.
TQOutlinePaneViewController& TQKavritDocumentWindow::outlinePaneController() {
    if (!outlinePane_) {
        outlineOwner_ = std::make_unique<OutlineOwner>(*this);
        outlinePane_ = std::make_unique<TQOutlinePaneViewController>();
        outlinePane_->setOwner(outlineOwner_.get());
    }
    return *outlinePane_;
}

namespace {

class StoryPaneOwner final : public TQStoryPaneViewControllerOwner {
public:
    StoryPaneOwner(TQKavritDocument& document, TQKavritDocumentWindow& window) : document_(document), window_(window) {}
    TQKavritDocumentModel* documentModel() override { return &document_.documentModel(); }
    // Asked only once the window is set up: the split exists.
    void minWidthChangedForStoryPaneViewController() override { window_.split().adjustForChangeInMinWidth(); }

private:
    TQKavritDocument& document_;
    TQKavritDocumentWindow& window_;
};

}  // namespace

// Created on demand like the outline pane, with an owner that gives it the model and passes its
// least width on to the split.
TQStoryPaneViewController& TQKavritDocumentWindow::storyPaneController() {
    if (!storyPane_) {
        storyPane_ = std::make_unique<TQStoryPaneViewController>();
        storyPaneOwner_ = std::make_unique<StoryPaneOwner>(*document_, *this);
        storyPane_->setOwner(storyPaneOwner_.get());
    }
    return *storyPane_;
}

// Created on demand, and more than a getter the first time: it connects the pane's width changes,
// fills the pane and gives the review commands their way to create index records. Code that
// depends on that record creator must have called this once.
TQIndexPaneViewController& TQKavritDocumentWindow::indexPaneController() {
    if (!indexPane_) {
        indexPane_ = std::make_unique<TQIndexPaneViewController>();
        // An opened record widens a narrower pane to its least width.
        indexPaneOwner_ = std::make_unique<TQDocumentIndexPaneOwner>(*document_);
        connect(indexPaneOwner_.get(), &TQDocumentIndexPaneOwner::minWidthChanged, this, [this] {
            const unsigned least = minAuxViewWidth();
            // Only widens, and only a visible pane: with a least width of 260, a pane of 200
            // becomes 260 and one of 300 stays.
            if (split_ && split_->auxVisible() && split_->auxWidth() < least) split_->setAuxWidth(least);
            layOutNow();
        });
        indexPane_->setOwner(indexPaneOwner_.get());
        // Needs the owner set just above, through which the pane reaches the document.
        indexPane_->refresh();
        // The quick index panel's new records.
        document_->commands().review().setRecordCreator([this](const QString& name) {
            TQIndexPaneViewController& pane = indexPaneController();
            // The result isn't used; the call makes sure that the pane has its view before a
            // record is created in it.
            pane.view();
            return pane.createRecordWithName(name);
        });
    }
    return *indexPane_;
}

TQDocumentQuickIndexClient& TQKavritDocumentWindow::quickIndexClient() {
    if (!quickIndexClient_) {
        // Called for its effect: it installs the record creator, so the quick index panel can
        // create records even if the index pane was never opened.
        indexPaneController();
        quickIndexClient_ = std::make_unique<TQDocumentQuickIndexClient>(*document_);
    }
    return *quickIndexClient_;
}

// Asking for a known identifier creates that pane if necessary; an unknown one gives null, which
// the caller has to test.
TQSidePaneController* TQKavritDocumentWindow::sidePaneController(const QString& identifier) {
    if (identifier == kTQSidePaneOutline) return &outlinePaneController();
    if (identifier == kTQSidePaneStory) return &storyPaneController();
    if (identifier == kTQSidePaneIndex) return &indexPaneController();
    return nullptr;
}

void TQKavritDocumentWindow::purgeModelFromUI() {
    indexPaneController().purgeModel();
    storyPaneController().purgeModel();
}

// Brings the window in line with the model's saved view settings, on opening and again after a
// reload. The order matters: panes and zoom first, then the view options, the first pages, the
// selection, and last the frame and the side pane. With reloaded true the window frame is left
// alone and no load event is posted.
void TQKavritDocumentWindow::setupUIAndViewSettingsFromSaved(bool reloaded) {
    TQKavritDocumentModel& model = document_->documentModel();
    // The panes let go of what they hold before anything below fills them from the model again.
    purgeModelFromUI();
    const Ref<TQKavritDocumentSetup>& setup = model.documentSetup();
    // Without a document setup or a binding direction the outline runs from left to right.
    outlinePaneController().setIsRTL(setup && setup->bindingDirection() && setup->bindingDirection()->isRTL());
    indexPaneController().selectDocumentIndexWithID(model.viewSettings().selectedDocumentIndexID);
    storyPaneController().setSelectedSubpane(model.viewSettings().selectedStorySubpane);
    storyPaneController().refreshStoryPoints();
    zoomButton_->setZoomPercent(model.viewSettings().nominalZoomPercent);
    // Settings without a spread mode show the mode of value 0, so the button is never given null.
    zoomButton_->setSpreadMode(model.viewSettings().spreadMode ? model.viewSettings().spreadMode
                                                               : TQSpreadMode::spreadModeWithValue(0));

    // Any mode but 0 shows the strip.
    split_->setTrackChangesStripVisible(model.trackChanges().trackChangesMode() != 0);
    document_->triggerTrackChangesAdjustment();
    document_->triggerFitWindow();
    adjustToWindowViewOptions();
    // The view takes its options once, before the flow places its pages: the pages the window
    // shows first, the rest on the next turn of the event loop (at once for a saved selection
    // beyond them).
    syncDocumentViewToViewOptions();
    model.flowFirstPages(kTQFirstPagesShown);
    document_->completeFlowSoon();

    if (const Ref<const Dictionary>& state = model.initialOutlineState())
        outlinePaneController().setStateFromDictionaryXML(state);
    const Ref<const TQDocumentTextRange>& selection = model.initialSelection();
    // Selecting scrolls to the place, which needs its page. If the flow ends at 8000, a main
    // column selection at 5000 can be shown at once; one at 9000, or one in another part of the
    // document, has the whole flow completed first.
    if (selection && model.flowIsPartial() &&
        !(selection->documentPart()->isMainColumn() && selection->rootOffset() < model.partialFlowEnd()))
        model.completeFlow();
    // With no saved selection, or one that the editor refuses, the caret goes to the start of the
    // main column without scrolling.
    if (!selection || !model.editor().selectDocumentTextRange(selection.get(), kTQScrollAlways)) {
        const auto start = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)));
        model.editor().selectDocumentTextRange(start.get(), kTQScrollNone);
    }
    // The saved frame first: the side pane's width is kept within the split's.
    const bool framed =
        !reloaded && !model.initialWindowFrame().isEmpty() && setFrameFromString(model.initialWindowFrame());
    // The new frame has to reach the split before the pane's width is set, or the width would be
    // limited by the old size.
    if (framed) layOutNow();
    split_->setAuxVisible(model.viewSettings().outlineViewOpen);
    split_->setAuxWidth(double(model.viewSettings().outlineViewWidth));
    // This also has the split adjust to the least width of the chosen pane, through
    // selectedItemChangedForDocumentAuxHeader.
    if (!model.viewSettings().auxPaneName.isEmpty()) auxHeader_->selectItemWithID(model.viewSettings().auxPaneName);
    // A first opening without a usable saved frame gets its size from performZoom. The pane's
    // width is set once more afterwards, as the first time it was limited by the size before.
    if (!reloaded && !framed) {
        performZoom();
        split_->setAuxWidth(double(model.viewSettings().outlineViewWidth));
    }
    document_->triggerStatusAdjust();
    document_->triggerUpdatingPageIndicator();
    // Reloads and documents made from a template don't count as loads; loadEvents_ therefore goes
    // up only with a posted event.
    if (reloaded || document_->openedFromTemplate()) return;
    const Dictionary dimensions{{QStringLiteral("document-type"), String::with(document_->analyticsDocumentType())}};
    TQAnalyticsEvent::postEventWithCategoryActionLabelValueDimensionsMetrics(
        QStringLiteral("general"), QStringLiteral("load-save"), QStringLiteral("load"),
        std::int64_t(model.textWrapper().length()), &dimensions);
    ++loadEvents_;
}

// The frame is saved together with the available area and the primary screen's geometry;
// setFrameFromString reads it against the primary screen. Without a screen an empty rectangle
// stands in.
QString TQKavritDocumentWindow::stringWithSavedFrame() const {
    const QScreen* first = QGuiApplication::primaryScreen();
    const QRect firstScreen = first ? first->geometry() : QRect();
    return TQStringWithSavedFrame(geometry(), availableScreenArea(), firstScreen);
}

// A string that can't be read leaves the window where it is and gives false, on which the set-up
// falls back to performZoom.
bool TQKavritDocumentWindow::setFrameFromString(const QString& string) {
    const QScreen* first = QGuiApplication::primaryScreen();
    const std::optional<QRect> frame = TQFrameFromSavedString(string, first ? first->geometry() : QRect());
    if (!frame) return false;
    setGeometry(*frame);
    return true;
}

// The counterpart of setupUIAndViewSettingsFromSaved: a setting stored here comes back only if it
// is also applied there.
void TQKavritDocumentWindow::storeWindowStateInModel() {
    TQKavritDocumentModel& model = document_->documentModel();
    // Starts from a copy of the current settings, so that those the window doesn't fill in, such
    // as the zoom and the spread mode, are written back unchanged.
    TQDocumentViewSettings settings = model.viewSettings();
    settings.outlineViewOpen = split_->auxVisible();
    // The fraction is dropped: a width of 240.7 is stored as 240.
    settings.outlineViewWidth = std::int64_t(split_->auxWidth());
    settings.selectedDocumentIndexID = indexPaneController().selectedDocumentIndexID();
    settings.auxPaneName = auxHeader_->selectedItemID();
    settings.selectedStorySubpane = storyPaneController().selectedSubpane();
    model.setViewSettings(settings);
}

// ---- Status

void TQKavritDocumentWindow::doStatusAdjust() {
    TQKavritDocumentManagers::shared().adjustStatisticsPalette(*document_);
    // Uses the existing panel and tests the member instead of calling quickIndexClient(), so that
    // a mere status update creates neither a panel nor a client.
    if (TQQuickIndexPanel* quickIndex = TQQuickIndexPanel::existingPanel())
        if (quickIndexClient_) quickIndex->adjustForClient(quickIndexClient_.get());
    const bool enabled = document_->editingEnabled();
    tabWell_->setEnabled(enabled);
    styleWell_->setEnabled(enabled);
    paragraphToolbar_->setEnabled(enabled);
    paragraphToolbar_->adjust();
    ruler_->setEnabled(enabled);
    ruler_->adjust();
    updateCharacterStyleIndicator();
    updateParagraphStyleIndicator();
    view_->adjustGraphicObjectOverlay();
    documentToolbar_->validateItems(*toolbar_);
}

namespace {

// Gives null both for an index past the end and for an entry that isn't a style, so callers need a
// single test.
const TQStyle* styleAt(const std::vector<ObjectRef>& list, std::size_t index) {
    return index < list.size() ? dynamic_cast<const TQStyle*>(list[index].get()) : nullptr;
}

// Compares identity, not equality: the very same object must be in the list.
bool contains(const std::vector<ObjectRef>& list, const Object* object) {
    return std::any_of(list.begin(), list.end(), [object](const ObjectRef& item) { return item.get() == object; });
}

}  // namespace

// Shows the selection's character style in the well. With exactly one style its name appears,
// followed by the variation in brackets and a "+" for overrides: "Emphasis", "Emphasis (Bold)" or
// "Emphasis (Bold)+".
void TQKavritDocumentWindow::updateCharacterStyleIndicator() {
    TQCharacterAttributesTarget* editor = TQCharacterTargetOf(document_->documentModel().editor().characterEditor());
    const TQSelectedStyles selected = editor ? editor->getSelectedCharacterStyles() : TQSelectedStyles{};
    const TQStyle* style = selected.styles.size() == 1 ? styleAt(selected.styles, 0) : nullptr;
    // No style, several styles and a missing character target all end here, because without a
    // target the lists are empty.
    if (!style) {
        styleWell_->setCharacterStyleText(WindowTr::tr("(multiple styles)"));
        return;
    }
    const QString name = style->uiName(document_->documentModel().textModel().styleSet().get());
    const bool overridden = contains(selected.overridden, style);
    // The variation is named only when there is exactly one; with several the style's name stands
    // without brackets.
    const auto* variation = selected.variations.size() == 1
                                ? dynamic_cast<const TQCharacterStyleVariation*>(selected.variations.front().get())
                                : nullptr;
    const QString text =
        variation
            ? (overridden ? WindowTr::tr("%1 (%2)+") : WindowTr::tr("%1 (%2)")).arg(name, variation->variationName())
            : (overridden ? WindowTr::tr("%1+") : WindowTr::tr("%1")).arg(name);
    styleWell_->setCharacterStyleText(text);
}

// Works like the character indicator, but paragraph styles have no variation to show, so only the
// name and the "+" for overrides remain.
void TQKavritDocumentWindow::updateParagraphStyleIndicator() {
    TQParagraphAttributesTarget* editor = TQParagraphTargetOf(document_->documentModel().editor().paragraphEditor());
    const TQSelectedStyles selected = editor ? editor->getSelectedParagraphStyles() : TQSelectedStyles{};
    const TQStyle* style = selected.styles.size() == 1 ? styleAt(selected.styles, 0) : nullptr;
    if (!style) {
        styleWell_->setParagraphStyleText(WindowTr::tr("(multiple styles)"));
        return;
    }
    const QString name = style->uiName(document_->documentModel().textModel().styleSet().get());
    styleWell_->setParagraphStyleText(
        (contains(selected.overridden, style) ? WindowTr::tr("%1+") : WindowTr::tr("%1")).arg(name));
}

// Turns the shared palettes to this document. The managers are told first which document is in
// front, and the adjustments that follow are made for it. palettesUnblocked runs the same steps
// again.
void TQKavritDocumentWindow::windowDidBecomeKey() {
    TQKavritDocumentManagers& managers = TQKavritDocumentManagers::shared();
    managers.documentBecameKey(*document_);
    managers.adjustStatisticsPalette(*document_);
    document_->triggerAdjustingNumberingManager(false);
    document_->triggerAdjustingNoteManager();
    managers.adjustZoomManager(*document_);
    // Here the accessor is used, so an open panel gets a client even if this window had none;
    // without a panel nothing is created.
    if (TQQuickIndexPanel* quickIndex = TQQuickIndexPanel::existingPanel())
        quickIndex->registerFrontClient(&quickIndexClient());
    document_->triggerMenuUpdate();
}

void TQKavritDocumentWindow::palettesUnblocked() {
    windowDidBecomeKey();
    // The window's focusWidget is the child that last had the focus, even while another window is
    // active. If it isn't the text, the editors aren't registered again.
    if (focusWidget() != view_) return;
    TQKavritDocumentManagers::shared().registerFrontClient(*document_);
    TQCurrentEditor* editor = document_->documentModel().editor().currentEditor();
    if (!editor) return;
    // Focused again, the editor registers its attribute editors anew.
    editor->startWorking();
    // Switched off first because the editor may still count as focused, and setting true alone
    // would then be no change.
    editor->setIsFocused(false);
    editor->setIsFocused(true);
}

// ---- Split and bars

void TQKavritDocumentWindow::splitDidResizeViews(TQKavritDocumentSplit*) {
    syncDocumentViewToViewOptions();
    ruler_->adjust();
}

// Showing or hiding the pane changes the room left for the text, so the view options, the window
// fit and the ruler are brought up to date in either case.
void TQKavritDocumentWindow::splitDidChangeAuxVisibility(TQKavritDocumentSplit*) {
    if (!split_->auxVisible()) {
        // The focus may have been inside the pane that just went away; typing should reach the
        // text again.
        if (!view_->hasFocus()) focusOnTextView();
    } else {
        // The outline selection is brought up to date for the pane that has just appeared.
        document_->triggerAdjustingOutlineSelection(true);
    }
    syncDocumentViewToViewOptions();
    fitWindow();
    ruler_->adjust();
}

void TQKavritDocumentWindow::focusOnTextView() { view_->setFocus(Qt::OtherFocusReason); }

void TQKavritDocumentWindow::selectedItemChangedForDocumentAuxHeader(TQDocumentAuxHeader*) {
    // Each pane has its own least width, so another choice may need a wider side pane.
    split_->adjustForChangeInMinWidth();
}

void TQKavritDocumentWindow::styleWellEditCharacterStyle(TQStyleWell*) {
    TQStyleMenuManager::shared(TQStyleMenuKind::character).editStyle(nullptr);
}

void TQKavritDocumentWindow::styleWellEditParagraphStyle(TQStyleWell*) {
    TQStyleMenuManager::shared(TQStyleMenuKind::paragraph).editStyle(nullptr);
}

// Buttons are told apart by their pointers. Those not named here come from setUpPageButtons and go
// on to performPageButton, so a new button with this delegate needs its own branch before the last
// one.
void TQKavritDocumentWindow::bottomBarButtonAction(TQDocumentBottomBarButton* button) {
    TQKavritDocumentModel& model = document_->documentModel();
    if (button == outlineButton_) {
        toggleSidePane();
    } else if (button == zoomButton_) {
        // One button serves two settings; isZoomAction tells which of them the user has just
        // chosen, and only that one is written to the model.
        if (zoomButton_->isZoomAction())
            model.setNominalZoomValue(zoomButton_->getZoomPercent());
        else
            model.setSpreadMode(zoomButton_->getSpreadMode());
        // The keys go back to the text.
        focusOnTextView();
    } else if (button == pageGotoButton_) {
        document_->commands().performCommand(TQCommandId::GotoPage);
    } else {
        performPageButton(button);
    }
}

}  // namespace kavrit

#include "TQKavritDocumentSetup.moc"

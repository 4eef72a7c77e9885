#pragma once
// The document window: the toolbar (its items in TQDocumentToolbar.h) above the split of
// the side pane (outline, story and index panes chosen in its header) and the document area (the
// margin ruler, the track-changes strip, the document view in its scroll area, the bottom bar with
// the side-pane, zoom, page status and go-to buttons), titled with the document's name, with the
// window's commands (save, close, print, export, the View menu's) in its responder chain; and the
// stand-ins the program uses
// until the application shell brings its own: a host of plain Qt dialogs and the support folder's
// "Backup", and a global edit delegate over the text language manager.
//
// Set-up (TQKavritDocumentSetup.cpp) restores the view settings saved in the document: the side
// pane's visibility, width and item, the zoom and spread mode, the strips and bars, the selection
// and the window's frame (without one the window zooms to its standard frame,
// TQKavritDocumentFitting.cpp). View options (TQKavritDocumentViewOptions.cpp) flip the model's
// option bits and keep the view, the bars and the page indicator in step.
//
// Closing the window runs the document's windowWillClose (mode 1 saves a changed, titled
// document); asking Save, Don't Save or Cancel in the other modes is the shell's.
//
// Main thread only.

#include "app/window/TQKavritDocument.h"
#include "app/window/TQSidePanes.h"

#include "app/findui/TQFindSetWindow.h"
#include "app/findui/TQFindStripController.h"
#include "app/pagesetup/TQTrackChangesStrip.h"

#include "app/controls/TQDocumentAuxHeader.h"
#include "app/controls/TQDocumentBottomBarButton.h"
#include "app/controls/TQKavritDocumentSplit.h"
#include "app/controls/TQToolbarItems.h"
#include "app/palettes/TQStyleWell.h"
#include "app/services/TQCommands.h"
#include "app/services/TQParagraphAttributesUIClient.h"

#include "model/strings/TQEditGlobalDelegate.h"

#include <QBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QWidget>

#include <array>
#include <memory>

namespace kavrit {

class TQDocumentIndexPaneOwner;
class TQDocumentQuickIndexClient;
class TQDocumentParagraphUI;
class TQMarginRulerView;
class TQParagraphToolbarController;
class TQTabWell;
class TQDocumentValidationWindow;
class TQValidatedResponder;
class TQDocumentToolbar;
class TQDocumentZoomClient;

// View-option bits of the document view (the model's documentViewOptions).
inline constexpr std::uint32_t kTQShowAllHiddenCharacters = 0x1FF;
// Window view-option bits (the model's windowViewOptions).
inline constexpr std::uint32_t kTQWindowShowToolbar = 0x1;
inline constexpr std::uint32_t kTQWindowShowParagraphRuler = 0x2;
inline constexpr std::uint32_t kTQWindowShowBottomBar = 0x4;

class TQKavritDocumentWindow final : public QWidget,
                                     private TQKavritDocumentSplitDelegate,
                                     private TQDocumentAuxHeaderDelegate,
                                     private TQDocumentBottomBarButtonDelegate,
                                     private TQStyleWellDelegate,
                                     private TQNormalToolbarDelegate,
                                     private TQFindStripControllerOwner,
                                     private TQFindSetWindowClient {
    Q_OBJECT
public:
    explicit TQKavritDocumentWindow(std::unique_ptr<TQKavritDocument> document, QWidget* parent = nullptr);
    ~TQKavritDocumentWindow() override;

    // Opens the file in a new window (not shown); null with the error (a cancelled open gives the
    // cancelled error, which is not to be shown).
    static std::unique_ptr<TQKavritDocumentWindow> open(const QString& path, TQKavritDocumentHost& host, Error* error,
                                                        TQKavritDocumentOptions options = {});

    TQKavritDocument& document() const { return *document_; }
    TQTextDocumentView& view() const { return *view_; }
    QScrollArea& scrollArea() const { return *scroll_; }
    // The view options of the model (spread, zoom, compact view, annotations pane, revision and
    // side marks) given to the view, fitted to the scroll area.
    void syncDocumentViewToViewOptions();

    // ---- The window's parts (TQKavritDocumentSetup.cpp)
    TQKavritDocumentSplit& split() const { return *split_; }
    TQDocumentAuxHeader& auxHeader() const { return *auxHeader_; }
    TQMarginRulerView& ruler() const { return *ruler_; }
    TQTabWell& tabWell() const { return *tabWell_; }
    TQStyleWell& styleWell() const { return *styleWell_; }
    TQNormalToolbar& toolbar() const { return *toolbar_; }
    QWidget& trackChangesStrip() const { return *trackChangesStrip_; }
    TQDocumentBottomBarButton& outlineButton() const { return *outlineButton_; }
    TQDocumentZoomButton& zoomButton() const { return *zoomButton_; }
    TQDocumentBottomBarButton& pageStatusButton() const { return *pageStatusButton_; }
    TQParagraphToolbarController& paragraphToolbar() const { return *paragraphToolbar_; }
    TQParagraphUIOwner& paragraphUI() const;
    // Made on first request, kept until the window goes.
    TQOutlinePaneViewController& outlinePaneController();
    TQStoryPaneViewController& storyPaneController();
    TQIndexPaneViewController& indexPaneController();
    // The quick index panel's client for this document, made on first use.
    TQDocumentQuickIndexClient& quickIndexClient();
    // The controller of a side-pane item; null for an unknown identifier.
    TQSidePaneController* sidePaneController(const QString& identifier);

    // ---- Saved view settings (TQKavritDocumentSetup.cpp)
    // Applies the document's saved view settings; reloaded (a revert) leaves the window's frame and
    // posts no usage event.
    void setupUIAndViewSettingsFromSaved(bool reloaded);
    void purgeModelFromUI();
    // The window's frame in the saved form; applies one (false for a string that is none).
    QString stringWithSavedFrame() const;
    bool setFrameFromString(const QString& string);
    // The panes' state into the model before a save.
    void storeWindowStateInModel();
    // Tools, wells and rulers in step with the editor (the document's status trigger).
    void doStatusAdjust();
    void updateCharacterStyleIndicator();
    void updateParagraphStyleIndicator();
    // The window became the active one: the document is the managers' front client.
    void windowDidBecomeKey();
    // A modal editor's block of the palettes and managers ended: they show this document again at
    // once, and its text editor's selection when the text view holds the window's focus, without
    // waiting for the window to become active or the view to gain the focus again (with no window
    // manager, neither comes after a dialog).
    void palettesUnblocked();
    // How many "load" usage events the set-up posted (one for a document not opened from a
    // template).
    int loadEventsPosted() const { return loadEvents_; }

    // ---- Fitting (TQKavritDocumentFitting.cpp); frames in Qt's screen coordinates
    // The frame the window zooms to within the area (a screen's available geometry).
    QRect windowWillUseStandardFrame(const QRect& defaultFrame) const;
    // Takes the standard frame of the window's screen.
    void performZoom();
    // Widens the window to its standard width (not in the fit modes); never narrows it.
    void fitWindow();
    // The least widths of the side pane and of the document area, in points.
    unsigned minAuxViewWidth();
    unsigned minDocViewWidth() const;
    // The screen area the window lies in (tests set their own).
    QRect availableScreenArea() const;
    void setAvailableScreenAreaForTesting(std::optional<QRect> area) { screenArea_ = area; }

    // ---- View options (TQKavritDocumentViewOptions.cpp)
    // Clears the mask's bits when all are set, else sets all.
    void toggleDocumentViewOption(std::uint32_t mask);
    // The same on the window view options of the current mode.
    void toggleWindowViewOption(std::uint32_t mask);
    void toggleSidePane();
    // Hides the side pane when it shows that item, else shows it on that item.
    void toggleSidePaneItem(const QString& identifier);
    void adjustToWindowViewOptions();
    void adjustToWindowViewOptionsForFullScreen(bool fullScreen);
    bool inFullscreenMode() const;
    bool revisionMarksVisible() const;
    // Story points shown apart from the text, or an index with records; cached until an index,
    // index record or story change clears it.
    bool sideMarksVisible();
    void invalidateSideMarks() { sideMarksValid_ = false; }
    // "Page: STYLE NUMBER (I of N)" of the page in view ("STYLE+" with overrides), "" without one.
    void updatePageIndicator();
    // The window's responder chain: the window's own commands (the View menu's, save, close,
    // print, export) validated by the document's table, then the document's commands
    // (TQDocumentCommands.h) validated the same way, then the host's application commands (the
    // front editor's link left to the editors). The menu bar's registry reaches it through the
    // front window; the window's own registry, which binds no keys, makes the actions of the
    // toolbar's menus.
    TQCommandRegistry& commands() const { return *commands_; }
    TQResponderChain& responderChain() { return chain_; }
    const TQResponderChain& responderChain() const { return chain_; }

    // ---- The find strip (TQKavritDocumentFindStrip.cpp): Find... shows it in the split's slot and
    // focuses its field; Find Next and Find Previous search with its expression, shown or not;
    // Jump to Selection and the strip's Done close it and focus the text.
    // The window's search, which the strip shows and the find commands use without it.
    TQFindStripSearch& findSearch() const { return *findSearch_; }
    // Made on first request (Find... makes it), kept until the window goes.
    TQFindStripController& findStrip();
    void showFindPanel();
    void closeFindStrip();

    // ---- Validation (TQDocumentValidation.cpp): the window's chain validates through the
    // document's table, which reads the window's full screen and side pane
    const TQDocumentValidationWindow& validationState() const { return *validationState_; }
    // The toolbar's items (TQDocumentToolbar.h).
    TQDocumentToolbar& documentToolbar() const { return *documentToolbar_; }

    // ---- Zoom and full screen (TQDocumentZoomClient.cpp)
    // The zoom manager's client, made on first use.
    TQDocumentZoomClient& zoomClient();
    // kavritSwitchToFullScreen: in or out, the model told whether the window wants full screen.
    void switchToFullScreen();
    // In when the model wants full screen.
    void autoSwitchToFullScreen();
    // The window became the active one: the zoom manager's front client, the palettes' full-screen
    // mode (following the window to another screen), and, outside a switch, full screen entered
    // on the next turn when wanted.
    void windowDidBecomeMain();
    // ---- The bottom bar's page buttons (TQDocumentPageButtons.cpp): up, down, to the first and to
    // the last page; enabled only while the window is the active one.
    const std::array<TQDocumentBottomBarButton*, 4>& pageButtons() const { return pageButtons_; }
    void setBottomBarButtonEnabled(bool enabled);
    // The toolbar per the options of the current mode.
    void synchronizeToolbarVisibility();
    // The least size of the window: the split's least width by 300 points. A window is never
    // made less than 300 points high.
    void windowWillStartLiveResize();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Panes;
    void updateTitle();
    void setupWindow();
    void setupViewCommands();
    // Save, Save As, Close, Page Setup, Print and the exports.
    void setupFileCommands();
    void setupValidation();
    void setupFullScreen();
    void setupFindCommands();
    // ---- TQFindStripControllerOwner
    Ref<TQStyleSet> findStripStyleSet() override;
    TQFindActionStyleScope findStripStyleScope() override;
    bool findStripFind(const TQFindAction& action, bool backwards) override;
    std::uint64_t findStripMatchCount(const TQFindAction& action) override;
    bool findStripReplace(const TQFindAction& action) override;
    std::uint64_t findStripReplaceAll(const TQFindAction& action, TQOperationProgressNotifier* progress) override;
    QString findStripSelectionAsString() override;
    void findStripDidClose() override { focusOnTextView(); }
    void findStripWantsToPassFocus() override { focusOnTextView(); }
    void focusOnTextView();
    // ---- TQFindSetWindowClient
    QString findSetClientName() const override;
    void willRunFindSet() override;
    void didRunFindSet() override;
    TQFindSetRunInput findSetRunInput() override;
    TQFindActionStyleScope findSetStyleScope() override;
    void applyFindSetResult(const TQFindSetRunResult& result) override;
    QWidget* findSetClientWindow() override { return this; }
    void openFindActionInFindStrip(const TQFindAction& action, const QString& actionID, const QString& setID) override;
    // What the window shows around the scroll view: the side pane, the bars and strips.
    Size windowChrome() const;
    // The layout applied now, also to a window not shown.
    void layOutNow();

    // ---- TQKavritDocumentSplitDelegate
    void splitDidResizeViews(TQKavritDocumentSplit*) override;
    void splitDidChangeAuxVisibility(TQKavritDocumentSplit*) override;
    std::optional<unsigned> minAuxViewWidthForDocumentSplit(TQKavritDocumentSplit*) override {
        return minAuxViewWidth();
    }
    std::optional<unsigned> minDocViewWidthForDocumentSplit(TQKavritDocumentSplit*) override {
        return minDocViewWidth();
    }
    // ---- TQDocumentAuxHeaderDelegate
    void selectedItemChangedForDocumentAuxHeader(TQDocumentAuxHeader*) override;
    // ---- TQDocumentBottomBarButtonDelegate
    bool wantsToOverrideMouseDownForButton(QMouseEvent*, TQDocumentBottomBarButton*) override { return false; }
    void bottomBarButtonAction(TQDocumentBottomBarButton* button) override;
    // ---- TQStyleWellDelegate
    // The style of the selection in its editor, as the Styles menu's edit item.
    void styleWellEditCharacterStyle(TQStyleWell*) override;
    void styleWellEditParagraphStyle(TQStyleWell*) override;
    // ---- TQNormalToolbarDelegate
    QAction* toolbarItemForIdentifier(TQNormalToolbar& toolbar, const QString& identifier) override;
    QString paletteLabelForItemIdentifier(TQNormalToolbar& toolbar, const QString& identifier) override;

    std::unique_ptr<TQKavritDocument> document_;
    QScrollArea* scroll_ = nullptr;
    TQTextDocumentView* view_ = nullptr;

    // The window's parts; widgets are owned by their parents (the split keeps those it takes out).
    TQNormalToolbar* toolbar_ = nullptr;
    TQKavritDocumentSplit* split_ = nullptr;
    TQDocumentAuxHeader* auxHeader_ = nullptr;
    QWidget* documentArea_ = nullptr;
    TQMarginRulerView* ruler_ = nullptr;
    TQTabWell* tabWell_ = nullptr;
    TQStyleWell* styleWell_ = nullptr;
    TQTrackChangesStrip* trackChangesStrip_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    TQDocumentBottomBarButton* outlineButton_ = nullptr;
    TQDocumentZoomButton* zoomButton_ = nullptr;
    TQDocumentBottomBarButton* pageStatusButton_ = nullptr;
    TQDocumentBottomBarButton* pageGotoButton_ = nullptr;
    TQDocumentBottomBarButton* pageBackground_ = nullptr;
    std::unique_ptr<TQFindStripSearch> findSearch_;
    TQFindStripController* findStrip_ = nullptr;
    // Puts the find field's Edit commands first in the chain while it has the focus.
    QMetaObject::Connection findFieldFocus_;
    std::array<TQDocumentBottomBarButton*, 4> pageButtons_{};
    void setUpPageButtons(QBoxLayout& bar);
    // True when the button was a page button and its command ran.
    bool performPageButton(TQDocumentBottomBarButton* button);
    std::unique_ptr<TQDocumentParagraphUI> paragraphUI_;
    std::unique_ptr<TQParagraphToolbarController> paragraphToolbar_;
    // The outline pane's owner: the document's model and the side pane's least width.
    class OutlineOwner;
    std::unique_ptr<OutlineOwner> outlineOwner_;
    std::unique_ptr<TQOutlinePaneViewController> outlinePane_;
    std::unique_ptr<TQStoryPaneViewController> storyPane_;
    // The story pane's questions to the document.
    std::unique_ptr<TQStoryPaneViewControllerOwner> storyPaneOwner_;
    std::unique_ptr<TQDocumentIndexPaneOwner> indexPaneOwner_;
    std::unique_ptr<TQIndexPaneViewController> indexPane_;
    std::unique_ptr<TQDocumentQuickIndexClient> quickIndexClient_;
    TQResponderChain chain_;
    TQCommandTable windowCommands_;
    std::unique_ptr<TQCommandRegistry> commands_;
    // Validation of the window's chain.
    std::unique_ptr<TQDocumentValidationWindow> validationState_;
    std::unique_ptr<TQValidatedResponder> validatedCommands_;
    std::unique_ptr<TQValidatedResponder> validatedDocumentCommands_;
    std::unique_ptr<TQForwardingResponder> applicationCommands_;
    std::unique_ptr<TQDocumentToolbar> documentToolbar_;
    std::unique_ptr<TQDocumentZoomClient> zoomClient_;
    // Above zero while switching in or out of full screen.
    std::int64_t fullScreenTransitions_ = 0;
    bool screenObserved_ = false;
    // A find set runs over the document: the window refuses to close until it has ended.
    bool findSetRunning_ = false;
    std::optional<QRect> screenArea_;
    bool sideMarksValid_ = false;
    bool sideMarksValue_ = false;
    int loadEvents_ = 0;
    ObserverToken changeObservers_;
};

// Alerts as message boxes, the save panel as a file dialog, the backups in the support folder,
// the trash of the desktop.
class TQKavritWidgetsDocumentHost final : public TQKavritDocumentHost {
public:
    int runAlert(const TQAlert& alert) override;
    void presentError(const Error& error, const QString& operation) override;
    QString savePathForDocument(TQKavritDocument& document, const QString& suggestedName) override;
    QString backupFolderPath() override;
    bool moveToTrash(const QString& path) override;
};

// The global edit delegate: the text language manager's default language and RTF codes, the
// style set manager's factory set, the factory default autotitle setup of the shared setup list
// for the style set, RTF font tables resolved by the shared RTF font manager (as the tools resolve
// them), blue links.
class TQKavritEditDelegate final : public TQEditGlobalDelegate {
public:
    QString learnedWordListFilePath() const override { return {}; }
    Ref<TQTextLanguage> defaultLanguage() const override;
    Ref<TQStyleSet> getDefaultStyleSet() const override;
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet& styleSet) const override;
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t code) const override;
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage& language) const override;
    bool resolveRTFFontTable(Object& fontTable, bool checkPostscriptNames, bool blockPanel) const override;
    Ref<const TQColorValue> defaultHyperlinkColor() const override;
};

class TQKavritDocumentWindow::OutlineOwner final : public TQOutlinePaneViewControllerOwner {
public:
    explicit OutlineOwner(TQKavritDocumentWindow& window) : window_(window) {}
    TQKavritDocumentModel& documentModelForOutlinePane() override;
    void minWidthChangedForOutlinePane() override;

private:
    TQKavritDocumentWindow& window_;
};

}  // namespace kavrit

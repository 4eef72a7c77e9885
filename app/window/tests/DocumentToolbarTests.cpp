// The document toolbar (its default and allowed items, item texts, popup sizes and menus, the
// wells kept over a customisation, enabling and the track-changes image), the zoom client and the
// window's full screen.

#include "controller/TQDocumentTrackChanges.h"

#include "DocumentTestSupport.h"

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentToolbar.h"
#include "app/window/TQDocumentZoomClient.h"

#include "app/controls/TQToolbarItems.h"
#include "app/palettes/TQStyleWell.h"
#include "app/views/TQTabDrawer.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QWidgetAction>

namespace kavrit::documenttest {
namespace {

// Exercises a real document window, opened from a copy of a generated file, through its toolbar,
// zoom client and full-screen switch. SetUp prepares the defaults and then the window, which the
// tests reach through the short accessors. Toolbar tests either ask the item maker for fresh
// actions, which the test owns and must delete, or look up the live ones by identifier. Changes to
// the model reach the widgets through calls such as doStatusAdjust and adjustToWindowViewOptions.
// Some effects come only once posted events have run, so the event calls between the checks belong
// to the order being tested.
class DocumentToolbar : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The toolbar's chosen items are stored in the standard defaults.
        useStandardDefaultsInFolder();
        // Opened only after the defaults are redirected, so that a toolbar stored elsewhere cannot
        // replace the ten default items the first test expects.
        window = openWindow(copyOfGenerated(QStringLiteral("Toolbar.kavrit")));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // window without checking it again.
        ASSERT_TRUE(window);
    }
    TQNormalToolbar& toolbar() { return window->toolbar(); }
    TQKavritDocumentModel& model() { return window->document().documentModel(); }
    // Finds an action that is in the toolbar now. The tests use the result without a null check,
    // so the identifier must be among the items shown at that moment.
    QAction* item(const char* identifier) {
        return toolbar().toolbarItemWithIdentifier(QString::fromLatin1(identifier));
    }
    // Separators are written as "-", so one list comparison covers the entries, their order and
    // their grouping.
    static QStringList texts(const QMenu& menu) {
        QStringList list;
        for (const QAction* action : menu.actions())
            list << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return list;
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
};

TEST_F(DocumentToolbar, ANewWindowShowsTheTenDefaultsAndTheDialogOffersEveryAllowedItem) {
    EXPECT_EQ(toolbar().itemIdentifiers(),
              QStringList({"tab-well", "alignment", "direction", "style-well", "insert-table", "find", "track-changes",
                           "annotation", "show", "full-screen"}));
    const QStringList allowed = toolbar().allowedItemIdentifiers();
    // Fatal, because the indexes below depend on the size: 0 to 29 are the document's items and 30
    // to 32 the three spacers.
    ASSERT_EQ(allowed.size(), 33);
    EXPECT_EQ(allowed.first(), QStringLiteral("alignment"));
    EXPECT_EQ(allowed[29], QStringLiteral("show"));
    EXPECT_EQ(allowed.mid(30), QStringList({"separator", "space", "flexible-space"}));

    TQToolbarCustomizationDialog dialog(toolbar());
    ASSERT_EQ(dialog.list().count(), 33);
    QStringList labels;
    int checked = 0;
    for (int row = 0; row < dialog.list().count(); ++row) {
        labels << dialog.list().item(row)->text();
        // The comparison is evaluated before the addition, so a ticked row adds 1 and an unticked
        // one 0.
        checked += dialog.list().item(row)->checkState() == Qt::Checked;
    }
    EXPECT_EQ(checked, 10);
    // Palette labels, also for the items not shown.
    for (const char* label : {"Tab Well", "Style Well", "Insert Table", "Toggle Palettes", "Insert Cross-Reference",
                              "Track Changes", "Flexible Space"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(label))) << label;
}

TEST_F(DocumentToolbar, ItemsTakeTheirLabelsAndToolTips) {
    struct Case {
        const char* identifier;
        const char* label;
        const char* toolTip;
    };
    TQDocumentToolbar& maker = window->documentToolbar();
    for (const Case& c :
         {Case{"find", "Find", "Find and Replace"}, Case{"print", "Print", "Print"},
          Case{"toggle-palettes", "Palettes", "Show/Hide palettes"}, Case{"insert-image", "Image", "Insert an image"},
          Case{"direction", "Direction", "Paragraph Direction"}, Case{"sort", "Sort", "Sort"}}) {
        // The false asks for the variant made for the customisation palette, not for one inserted
        // in the toolbar. The action comes back owned by the caller; the checks are non-fatal, so
        // the delete below is reached even when one fails.
        QAction* made = maker.itemForIdentifier(toolbar(), QString::fromLatin1(c.identifier), false);
        EXPECT_EQ(made->iconText(), QString::fromLatin1(c.label)) << c.identifier;
        EXPECT_EQ(made->toolTip(), QString::fromLatin1(c.toolTip)) << c.identifier;
        EXPECT_EQ(TQToolbarItemIdentifier(made), QString::fromLatin1(c.identifier));
        delete made;
    }
    // An unknown identifier still yields an action, which carries the identifier but no text, so
    // callers get an object and not null.
    QAction* unknown = maker.itemForIdentifier(toolbar(), QStringLiteral("no-such-item"), true);
    EXPECT_EQ(TQToolbarItemIdentifier(unknown), QStringLiteral("no-such-item"));
    EXPECT_TRUE(unknown->text().isEmpty());
    delete unknown;
}

TEST_F(DocumentToolbar, APopupForThePaletteTakesTheRegularSizeAndItsMenusAreFixed) {
    // Small mode is what makes the two variants differ: the palette's popup stays at 37 by 32
    // while the inserted one shrinks by 8 each way to 29 by 24.
    toolbar().setSizeMode(TQToolbarSizeMode::small);
    TQDocumentToolbar& maker = window->documentToolbar();
    const auto popupSize = [&](bool inserted) {
        // The action owns its default widget, and both go when the lambda returns; the size is
        // copied out before that.
        std::unique_ptr<QAction> made(maker.itemForIdentifier(toolbar(), QStringLiteral("export"), inserted));
        return qobject_cast<QWidgetAction*>(made.get())->defaultWidget()->size();
    };
    EXPECT_EQ(popupSize(false), QSize(37, 32));
    EXPECT_EQ(popupSize(true), QSize(29, 24));

    std::unique_ptr<QAction> exportItem(maker.itemForIdentifier(toolbar(), QStringLiteral("export"), true));
    auto* view = qobject_cast<TQPopupMenuIconView*>(qobject_cast<QWidgetAction*>(exportItem.get())->defaultWidget());
    ASSERT_TRUE(view && view->popupMenu());
    const QStringList exports = {"Plain Text...", "RTF...", "Word Format...", "OPML...", "PDF..."};
    EXPECT_EQ(texts(*view->popupMenu()), exports);
    QAction* form = TQDocumentToolbar::menuFormRepresentation(exportItem.get());
    ASSERT_TRUE(form && form->menu());
    EXPECT_EQ(form->text(), QStringLiteral("Export"));
    EXPECT_NE(form->menu(), view->popupMenu()) << "a copy of its own";
    EXPECT_EQ(texts(*form->menu()), exports);

    // Show: the window's own registry, so its items are the View menu's invisibles.
    QMenu* show = TQDocumentToolbar::menuFormRepresentation(item("show"))->menu();
    // Emitting the signal by hand runs what a real opening would run, without putting a popup on
    // the screen.
    emit show->aboutToShow();
    QAction* spaces = window->commands().actionForCommand(TQCommandId::ShowSpaces);
    ASSERT_TRUE(spaces);
    // The comparison is by pointer, so the menu must hold the registry's own action and not
    // another one with the same text.
    EXPECT_TRUE(show->actions().contains(spaces));

    std::unique_ptr<QAction> sort(maker.itemForIdentifier(toolbar(), QStringLiteral("sort"), true));
    EXPECT_EQ(texts(*TQDocumentToolbar::menuFormRepresentation(sort.get())->menu()),
              QStringList({"Repeat last Sort", "-", "Sort Ascending", "Sort Descending", "-", "Advanced Sort..."}));
}

TEST_F(DocumentToolbar, TheManagersMenusAreFilledAfreshEachTimeTheyShow) {
    // Numbers its entries over all calls, so the text shows how often a menu was built and the
    // entry count shows whether older entries were cleared.
    struct Menus final : TQDocumentToolbarMenus {
        int notes = 0;
        void buildInsertNoteMenu(QMenu& menu, TQKavritDocument&) override {
            menu.addAction(QStringLiteral("Footnote %1").arg(++notes));
        }
    } menus;
    // Bound before the item is made, because menus are already filled while the item and its menu
    // form are created.
    const ScopedHook<TQDocumentToolbarMenus*> bound{TQDocumentToolbarMenus::hook(), &menus};
    std::unique_ptr<QAction> note(window->documentToolbar().itemForIdentifier(toolbar(), QStringLiteral("note"), true));
    QMenu* form = TQDocumentToolbar::menuFormRepresentation(note.get())->menu();
    EXPECT_EQ(TQDocumentToolbar::menuFormRepresentation(note.get())->text(), QStringLiteral("Footnote"));
    emit form->aboutToShow();
    // Two fills precede the signal, one for the view's menu and one for the menu form, so the
    // signal brings the third. A list of one entry shows that "Footnote 2" was removed and not
    // added to.
    EXPECT_EQ(texts(*form), QStringList({"Footnote 3"})) << "made with the view's copy, then filled again";
    std::unique_ptr<QAction> breaks(
        window->documentToolbar().itemForIdentifier(toolbar(), QStringLiteral("break"), true));
    EXPECT_TRUE(TQDocumentToolbar::menuFormRepresentation(breaks.get())->menu()->isEmpty()) << "not bound: empty";
}

TEST_F(DocumentToolbar, TheWellsOutliveACustomisationThatRemovesThem) {
    TQStyleWell* well = &window->styleWell();
    toolbar().setItemIdentifiers({QStringLiteral("find"), QStringLiteral("separator")});
    // Carries out pending deleteLater calls now. Without this a well queued for deletion would
    // still exist, and the checks below would pass too early.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(toolbar().itemIdentifiers(), QStringList({"find", "separator"}));
    EXPECT_EQ(&window->styleWell(), well);
    // The window is not shown in this test, so isVisible would be false in any case; isVisibleTo
    // asks whether the well would appear along with the window.
    EXPECT_FALSE(well->isVisibleTo(window.get()));
    toolbar().setItemIdentifiers(TQDocumentToolbar::defaultItemIdentifiers());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The same pointer as before the removal: the well is put back, not built again.
    EXPECT_EQ(toolbar().widgetForAction(item("style-well")), well);
    EXPECT_EQ(toolbar().widgetForAction(item("tab-well")), static_cast<QWidget*>(&window->tabWell()));
}

TEST_F(DocumentToolbar, ItemsFollowValidationAndTheTrackChangesImageTheMode) {
    window->doStatusAdjust();
    EXPECT_TRUE(item("find")->isEnabled()) << "Find shows the find strip";
    EXPECT_TRUE(item("insert-table")->isEnabled());
    EXPECT_TRUE(item("full-screen")->isEnabled());
    EXPECT_EQ(item("track-changes")->property("kavritImageName"), QStringLiteral("doc_toolbar_track_changes_n"));
    window->document().blockEditing();
    model().trackChanges().setTrackChangesMode(1);
    // The lock and the mode are both changed first; this one call then carries the enabling and
    // the image to the items.
    window->doStatusAdjust();
    EXPECT_FALSE(item("find")->isEnabled());
    EXPECT_FALSE(item("insert-table")->isEnabled());
    EXPECT_FALSE(toolbar().widgetForAction(item("style-well"))->isEnabled());
    EXPECT_TRUE(item("show")->isEnabled());
    EXPECT_EQ(item("track-changes")->property("kavritImageName"), QStringLiteral("doc_toolbar_track_changes_h"));
    window->document().unblockEditing();
}

TEST_F(DocumentToolbar, HidingTheToolbarLeavesTheStoredOptions) {
    // The toolbar bit is set first, so that a hide which wrote back to the model would clear it
    // and fail the comparison.
    const std::uint32_t normal = model().viewSettings().windowViewOptions(TQWindowKind::normal) | kTQWindowShowToolbar;
    model().setWindowViewOptions(normal, TQWindowKind::normal);
    toolbar().setToolbarVisible(false);
    EXPECT_EQ(model().viewSettings().windowViewOptions(TQWindowKind::normal), normal);
}

// ---- Zoom and full screen

using DocumentFullScreen = DocumentToolbar;

TEST_F(DocumentFullScreen, TheZoomClientReadsAndSetsTheModel) {
    TQDocumentZoomClient& client = window->zoomClient();
    client.setNominalZoomValueForZoomManager(137, nullptr);
    EXPECT_EQ(model().viewSettings().nominalZoomPercent, 137);
    EXPECT_EQ(client.getNominalZoomValueForZoomManager(nullptr), 137);
    // For a plain percentage the nominal and the actual value agree; they part with fit width
    // below.
    EXPECT_EQ(client.getActualZoomValueForZoomManager(nullptr), 137);
    client.setSpreadModeForZoomManager(TQSpreadMode::spreadModeWithValue(1), nullptr);
    EXPECT_EQ(model().viewSettings().spreadMode, TQSpreadMode::spreadModeWithValue(1));
    EXPECT_EQ(client.getSpreadModeForZoomManager(nullptr), TQSpreadMode::spreadModeWithValue(1));
    client.setNominalZoomValueForZoomManager(kTQZoomFitWidth, nullptr);
    window->syncDocumentViewToViewOptions();
    // With fit width the nominal value is a marker and not a percentage, so the actual one must
    // differ from it and be positive.
    EXPECT_NE(client.getActualZoomValueForZoomManager(nullptr), kTQZoomFitWidth) << "the pages' scale";
    EXPECT_GT(client.getActualZoomValueForZoomManager(nullptr), 0);
}

TEST_F(DocumentFullScreen, SwitchingFollowsTheOptionsOfEachModeAndLeavingRestoresTheToolbar) {
    // The two option sets differ only in the toolbar bit, so the toolbar's visibility tells which
    // set is applied.
    model().setWindowViewOptions(kTQWindowShowToolbar | kTQWindowShowBottomBar, TQWindowKind::normal);
    model().setWindowViewOptions(kTQWindowShowBottomBar, TQWindowKind::fullScreen);
    window->adjustToWindowViewOptions();
    // Needed for the isVisible checks, since a widget in a window that is not shown counts as
    // invisible.
    window->show();
    QAction* command = window->commands().action(TQCommandId::SwitchToFullScreen);
    ASSERT_TRUE(command);
    command->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->inFullscreenMode());
    EXPECT_TRUE(model().viewSettings().wantsFullScreen);
    EXPECT_FALSE(toolbar().isVisible()) << "the full-screen options have no toolbar";
    EXPECT_EQ(window->responderChain().validateCommand(TQCommandId::SwitchToFullScreen).checked, true);

    command->trigger();
    EXPECT_FALSE(window->inFullscreenMode());
    EXPECT_FALSE(model().viewSettings().wantsFullScreen);
    // The mode and the model's wish have changed already, but the toolbar returns only with the
    // posted events.
    QCoreApplication::processEvents();
    EXPECT_TRUE(toolbar().isVisible()) << "back with the normal options, a turn later";

    command->trigger();
    ASSERT_TRUE(window->inFullscreenMode());
    window->document().commands().performCommand(TQCommandId::Cancel);
    EXPECT_FALSE(window->inFullscreenMode()) << "Escape leaves full screen";
}

TEST_F(DocumentFullScreen, ADocumentSavedInFullScreenEntersItWhenItsWindowBecomesTheActiveOne) {
    const QString file = path(QStringLiteral("Toolbar.kavrit"));
    window->switchToFullScreen();
    ASSERT_TRUE(window->document().saveToPath(file));
    // Closes the first window before the file is opened again. Assignment alone would evaluate
    // openWindow first and have both windows alive at once.
    window.reset();
    window = openWindow(file);
    ASSERT_TRUE(window);
    EXPECT_TRUE(model().viewSettings().wantsFullScreen);
    EXPECT_FALSE(window->inFullscreenMode());
    // Called directly, so the test does not depend on the platform activating a window. The call
    // only schedules the switch, which the two checks around processEvents show.
    window->windowDidBecomeMain();
    EXPECT_FALSE(window->inFullscreenMode()) << "on the next turn";
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->inFullscreenMode());
}

TEST_F(DocumentFullScreen, TheContentIsNeverLessThan300PointsHigh) {
    window->show();
    window->resize(900, 120);
    EXPECT_GE(window->height(), 300);
    window->windowWillStartLiveResize();
    EXPECT_EQ(window->minimumHeight(), 300);
    // The cast drops a fraction, so a split minimum of 412.5 would be compared as 412.
    EXPECT_GE(window->minimumWidth(), int(window->split().minWidth()));
}

}  // namespace
}  // namespace kavrit::documenttest

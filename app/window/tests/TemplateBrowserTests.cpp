// The template browser's grid (items per row, keys, clicks), its source list (headers, custom
// folders, the selection over template changes) and the open-template window.

#include "app/window/tests/DocumentTestSupport.h"

#include "app/testing/TestBeeps.h"
#include "app/testing/TestImageComparison.h"

#include "app/services/TQKavritBorderlessWindow.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQOpenTemplateWindow.h"
#include "app/window/TQTemplateBrowser.h"
#include "app/window/TQTemplateManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

namespace kavrit::documenttest {
namespace {

// Five items in rows of two: [0 1] [2 3] [4].
class FiveItems final : public TQFileBrowserDataSource {
public:
    // Each item gets its index as its first two strings, "0" to "4", and an empty third one.
    FiveItems() {
        for (int at = 0; at < 5; ++at) items.emplace_back(QString::number(at), QString::number(at), QString());
    }
    std::uint64_t numberOfItemsInFileBrowser(TQFileBrowser&) override { return items.size(); }
    // Hands out a pointer into items without a range check, so the index has to be 0 to 4; -1
    // would turn into a huge std::size_t. The tests leave the vector alone after construction,
    // which keeps earlier pointers valid.
    const TQFileBrowserItem* fileBrowserItemAtIndex(TQFileBrowser&, std::int64_t index) override {
        return &items[static_cast<std::size_t>(index)];
    }
    void selectedItemChangedInFileBrowser(TQFileBrowser&) override { ++changes; }
    void doubleClickedItem(TQFileBrowser&) override { ++doubleClicks; }

    std::vector<TQFileBrowserItem> items;
    int changes = 0;
    int doubleClicks = 0;
};

// Puts the five items into a real browser widget. The source is declared before the browser, so it
// is built first and outlives the widget that holds on to it.
class FileBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        browser.setDataSource(&source);
        // 452 wide: two tiles of 196 take 392, and the 60 left over are too few for a third. 678
        // high is three rows of 226, so rows 0 to 2 fit.
        browser.resize(2 * 196 + 10 + 50, 3 * 226);
        browser.reloadData();
    }
    FiveItems source;
    TQFileBrowser browser;
    windowtest::TestBeeps beeps;
};

TEST(FileBrowserGeometry, ItemsPerRowAreTheWholeItemsThatFitAtLeastOne) {
    // Part of a tile doesn't count: 490 / 196 = 2.5 gives 2, and 587, one short of three tiles,
    // gives 2 as well. Widths of 100 and 0 hold no whole tile and are raised to 1, so a row is not
    // empty however narrow the view.
    const struct {
        double width;
        int perRow;
    } cases[] = {{2.5 * 196, 2}, {196, 1}, {100, 1}, {0, 1}, {3 * 196 - 1, 2}};
    for (const auto& c : cases) EXPECT_EQ(TQFileBrowser::numOfItemsPerRowForWidth(c.width), c.perRow) << c.width;
}

TEST_F(FileBrowserTest, ArrowKeysMoveInTheGridAndBeepAtItsEdges) {
    // Up and Down move by the row length of 2: 1 + 2 = 3 and 4 - 2 = 2. From 3, 3 + 2 = 5 is past
    // the last index, so the move stops at 4 without a beep; from 4 there is no row below, so the
    // selection stays and it beeps.
    const struct {
        std::int64_t from;
        Qt::Key key;
        std::int64_t to;
        int beeps;
    } cases[] = {
        {-1, Qt::Key_Right, 0, 0},  // nothing selected: the first item
        {1, Qt::Key_Right, 2, 0},   // past the last column: the next row
        {2, Qt::Key_Left, 1, 0},    // before the first column: the last of the row above
        {0, Qt::Key_Left, 0, 1},   {0, Qt::Key_Up, 0, 1},    {1, Qt::Key_Down, 3, 0},
        {3, Qt::Key_Down, 4, 0},  // into the shorter last row: its last item
        {4, Qt::Key_Down, 4, 1},   {4, Qt::Key_Right, 4, 1}, {4, Qt::Key_Up, 2, 0},
    };
    for (const auto& c : cases) {
        browser.reloadData();
        // A start of -1 sets nothing, so that case relies on reloadData() leaving no item
        // selected.
        if (c.from >= 0) browser.setSelectedItemIndex(c.from);
        // Cleared after the selection is set, so that the count covers just the key press.
        beeps = 0;
        QTest::keyClick(&browser, c.key);
        EXPECT_EQ(browser.selectedItemIndex(), c.to) << c.from << " key " << c.key;
        EXPECT_EQ(beeps, c.beeps) << c.from << " key " << c.key;
    }
}

TEST_F(FileBrowserTest, ASelectedTileIsDrawnAsStored) {
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    browser.setSelectedItemIndex(1);
    // Item 1 is the second tile of the first row. toAlignedRect() rounds its rectangle outwards to
    // whole pixels, so a fractional edge isn't cut off.
    const QImage tile = browser.grab(browser.itemRectForItemIndex(1).toAlignedRect()).toImage();
    const QImage stored(QStringLiteral(KAVRIT_SOURCE_DIR "/app/window/tests/pictures/selected-tile.png"));
    // Stops here when the stored picture can't be loaded, so that this isn't reported as a drawing
    // difference.
    ASSERT_FALSE(stored.isNull());
    const windowtest::ImageComparison compared = windowtest::compareImages(
        tile, stored, {.tolerance = {.channel = 24, .mostPixels = 40}, .name = QStringLiteral("selected-tile")});
    EXPECT_TRUE(compared.same) << compared.message.toStdString();
}

TEST_F(FileBrowserTest, ClicksSelectTheItemHitAndNothingOutsideTheItems) {
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // x = 5 is left of the first column and x = 422 is right of the second. (300, 300) is row 300
    // / 226 = 1, second column: 1 * 2 + 1 = 3. (300, 502) is row 2, second column, which would be
    // item 5 and doesn't exist; (20, 457) is row 2, first column: item 4.
    const struct {
        QPoint at;
        std::int64_t selected;
    } cases[] = {
        {{5, 50}, -1}, {{2 * 196 + 30, 50}, -1}, {{300, 300}, 3}, {{300, 2 * 226 + 50}, -1}, {{20, 2 * 226 + 5}, 4}};
    for (const auto& c : cases) {
        browser.reloadData();
        QTest::mouseClick(&browser, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(browser.selectedItemIndex(), c.selected) << c.at.x() << "," << c.at.y();
    }
    // One double click both selects the item under it and reaches the data source exactly once,
    // although it also contains an ordinary click.
    QTest::mouseDClick(&browser, Qt::LeftButton, {}, {100, 100});
    EXPECT_EQ(browser.selectedItemIndex(), 0);
    EXPECT_EQ(source.doubleClicks, 1);
}

// The ASSERTs leave only this helper: the test is marked as failed, but its caller goes on. The
// folder is made first because QSaveFile doesn't create it.
void writeCatalogue(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // QSaveFile writes to a temporary file; the catalogue appears under its real name only with
    // commit().
    ASSERT_TRUE(file.commit());
}

class BrowserControllerTest : public DocumentTest, public TQFileBrowserControllerDelegate {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The catalogue lists two templates, but only default.kavtem is written below. So memo can
        // be listed and selected, while opening it fails, which the open window's test needs.
        writeCatalogue(path("factory/info.xml"), R"(<catalogue>
  <folder><identifier>default</identifier><localized-name>Basic</localized-name><templates>
    <t><identifier>default</identifier><localized-name>Blank</localized-name><file-name>default.kavtem</file-name></t>
    <t><identifier>memo</identifier><localized-name>Memo</localized-name><file-name>memo.kavtem</file-name></t>
  </templates></folder></catalogue>)");
        // runProgram() gives back the text of a failure; an empty string means the template was
        // generated.
        const QString failed = runProgram("tools/corpus/kavrit-corpus", {"0", path("factory/default.kavtem")});
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }
    // "Letters/Note.kavtem" ends up in support/Templates and gets the ID
    // "user:Letters/Note.kavtem". QFile::copy() doesn't overwrite, so a name can be used once per
    // test. The manager isn't told: a test with a live controller calls didModifyTemplates()
    // itself.
    void userTemplate(const QString& relative) {
        const QString file = path("support/Templates/") + relative;
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(QFile::copy(path("factory/default.kavtem"), file));
    }
    // Counts only after a test has made itself the delegate with setDelegate(this).
    void fileBrowserSelectionChanged(TQFileBrowserController&) override { ++selectionChanges; }
    void fileBrowserDidDoubleClickItem(TQFileBrowserController&) override {}

    // Built before templates, which keeps a pointer to it, and destroyed after it. As members they
    // are made before SetUp() runs, so path() has to work by then.
    TQApplicationSupportResourceManager support{path("support")};
    TQTemplateManager templates{
        {.factoryTemplatesFolder = path("factory"), .supportFolder = &support, .defaults = &defaults}};
    int selectionChanges = 0;
};

TEST_F(BrowserControllerTest, ClickingTheCustomHeaderSelectsTheFirstCustomFolderOrNothing) {
    {
        TQFileBrowserController controller(templates);
        // "Default", All, Basic, "Custom Templates" and no custom folder.
        ASSERT_EQ(controller.sourceListItems().size(), 4u);
        // Row 0 is a header, so the selection passes to the folder below it, All.
        controller.folderTable().setCurrentRow(0);
        EXPECT_EQ(controller.selectedSubfolderID(), u"all");
        controller.folderTable().setCurrentRow(3);
        EXPECT_EQ(controller.selectedSubfolder(), nullptr);
        EXPECT_EQ(controller.fileBrowser().numberOfItems(), 0u);
    }
    userTemplate("Letters/Note.kavtem");
    templates.didModifyTemplates();
    TQFileBrowserController controller(templates);
    controller.folderTable().setCurrentRow(3);
    EXPECT_EQ(controller.selectedSubfolderID(), u"Letters");
    // The current row moves off the header at 3 to the new folder at 4, so the header itself
    // doesn't stay selected.
    EXPECT_EQ(controller.folderTable().currentRow(), 4);
    EXPECT_EQ(controller.fileBrowser().numberOfItems(), 1u);
}

TEST_F(BrowserControllerTest, SelectingByIdFallsBackToTheFirstFolderAndItem) {
    userTemplate("Letters/Note.kavtem");
    TQFileBrowserController controller(templates);
    controller.setDelegate(this);
    // An empty folder ID means the item's own folder; "all" is kept when asked for. If only the
    // item is gone, its folder stays and the first item in it is taken; if the folder is gone too,
    // the choice falls back to All and its first item.
    const struct {
        const char* itemID;
        const char* folderID;
        const char* selectedItem;
        const char* selectedFolder;
    } cases[] = {
        {"user:Letters/Note.kavtem", "", "user:Letters/Note.kavtem", "Letters"},
        {"factory:default/memo", "", "factory:default/memo", "default"},
        {"factory:default/memo", "all", "factory:default/memo", "all"},
        {"factory:default/gone", "", "factory:default/default", "default"},
        {"user:Gone/Old.kavtem", "", "factory:default/default", "all"},
        {"", "", "factory:default/default", "all"},
    };
    for (const auto& c : cases) {
        // Each call has to tell the delegate once, even when nothing moves: the last case ends on
        // the same item and folder as the one before it.
        selectionChanges = 0;
        controller.selectItemWithID(QString::fromLatin1(c.itemID), QString::fromLatin1(c.folderID));
        EXPECT_EQ(controller.selectedItemID(), QString::fromLatin1(c.selectedItem)) << c.itemID;
        EXPECT_EQ(controller.selectedSubfolderID(), QString::fromLatin1(c.selectedFolder)) << c.itemID;
        EXPECT_EQ(selectionChanges, 1) << c.itemID;
    }
}

TEST_F(BrowserControllerTest, TheSelectedTemplateSurvivesATemplateFolderChange) {
    userTemplate("Letters/Note.kavtem");
    TQFileBrowserController controller(templates);
    controller.selectItemWithID(QStringLiteral("user:Letters/Note.kavtem"));
    userTemplate("Letters/Agenda.kavtem");  // sorts before the selected one
    userTemplate("Accounts/Sheet.kavtem");  // a folder before the selected one
    templates.didModifyTemplates();
    EXPECT_EQ(controller.selectedItemID(), u"user:Letters/Note.kavtem");
    // Note was at index 0 and moves to 1 behind Agenda. Restoring by index would have selected
    // Agenda; the ID finds the right one.
    EXPECT_EQ(controller.fileBrowser().selectedItemIndex(), 1);
}

TEST_F(BrowserControllerTest, TheSplitKeepsBothSidesAndSnapsToTheOptimalWidth) {
    TQFileBrowserController controller(templates);
    controller.splitView()->resize(600, 400);
    const double optimal = controller.optimalSourceListWidth();
    EXPECT_GT(optimal, 0);
    // The source list keeps at least 110, so the snap point is the larger of that and the optimal
    // width. A position 5 past it is pulled back.
    EXPECT_EQ(controller.constrainSplitPosition(std::max(optimal, 110.0) + 5), std::max(optimal, 110.0));
    EXPECT_EQ(controller.constrainSplitPosition(20), 110);
    // The right side keeps 150 besides the handle: with a handle of 6, for example, 590 would
    // become 600 - 6 - 150 = 444.
    EXPECT_EQ(controller.constrainSplitPosition(590), 600 - controller.splitView()->handleWidth() - 150);
}

class OpenTemplateWindowTest : public BrowserControllerTest {
protected:
    // The window uses this controller, so the controller is declared first and destroyed last.
    // Both share the fixture's defaults and templates.
    TQKavritDocumentController documents{
        host, {.defaults = &defaults, .templates = &templates, .documentOptions = options()}};
    TQOpenTemplateWindow window{documents, {.templates = &templates, .defaults = &defaults}};
};

TEST_F(OpenTemplateWindowTest, OpenRemembersTheTemplateAndTheNextShowSelectsIt) {
    window.show();
    TQKavritBorderlessWindow* first = window.window();
    ASSERT_TRUE(first && first->isVisible());
    EXPECT_EQ(window.browserController()->selectedItemID(), u"factory:default/default");
    window.browserController()->selectItemWithID(QStringLiteral("factory:default/memo"));
    EXPECT_TRUE(window.openPushButton()->isEnabled());
    QTest::mouseClick(window.openPushButton(), Qt::LeftButton);
    // memo.kavtem is not there: the error under the template's operation, the window hidden.
    EXPECT_FALSE(first->isVisible());
    ASSERT_EQ(host.errors.size(), 1u);
    // The choice is stored although opening failed, so the next show() can offer it again.
    EXPECT_EQ(defaults.stringForKey(kTQLastChosenTemplateID), u"factory:default/memo");
    EXPECT_EQ(defaults.stringForKey(kTQLastChosenSubfolderID), u"default");

    window.show();
    EXPECT_EQ(window.window(), first);
    EXPECT_EQ(window.browserController()->selectedItemID(), u"factory:default/memo");
    // A stored template that is gone: the fallback.
    defaults.setStringForKey(QStringLiteral("factory:default/gone"), kTQLastChosenTemplateID);
    // The window is still visible from the last show(), yet the stored ID is read again and
    // replaces the selected memo.
    window.show();
    EXPECT_EQ(window.browserController()->selectedItemID(), u"factory:default/default");
}

TEST_F(OpenTemplateWindowTest, ADoubleClickOpensLikeOpenAndAnOpenedDocumentHidesTheWindow) {
    // The spy has to exist before show(), or it would miss the signal.
    const QSignalSpy shown(&window, &TQOpenTemplateWindow::shown);
    window.show();
    EXPECT_EQ(shown.count(), 1);
    TQFileBrowser& grid = window.browserController()->fileBrowser();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.window()));
    // Item 0 is the default template, whose file does exist. Its rectangle is in the grid's own
    // coordinates, the ones the mouse event takes, and is read once the window is exposed and laid
    // out.
    const QPoint first = grid.itemRectForItemIndex(0).center().toPoint();
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, first);
    EXPECT_FALSE(window.window()->isVisible());
    EXPECT_TRUE(host.errors.empty());
    ASSERT_EQ(documents.documents().size(), 1u);
    EXPECT_TRUE(documents.documents().front()->document().isUntitled());  // a template opens untitled

    window.show();
    EXPECT_TRUE(window.window()->isVisible());
    // Opens through the document controller, not through the window's button or grid: the window
    // has to hide for this route too.
    documents.openDocumentWithContentsOfURL(templates.templatePathForTemplateID(kTQFactoryDefaultTemplateID), true,
                                            nullptr);
    EXPECT_FALSE(window.window()->isVisible());
}

}  // namespace
}  // namespace kavrit::documenttest

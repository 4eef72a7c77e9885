// The welcome window (the blocker without recent documents, opening the selected rows, hiding
// when a document opens or the open-template window shows) and its recent-document rows.

#include "app/shell/TQWelcomeWindow.h"

#include "app/lists/TQNewTableView.h"
#include "app/lists/TQNewTableViewModel.h"

#include "app/controls/TQRolloverButtons.h"
#include "app/services/TQKavritBorderlessWindow.h"
#include "app/testing/TestImageComparison.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQOpenTemplateWindow.h"
#include "app/window/TQRecentDocumentView.h"
#include "app/window/TQTemplateManager.h"
#include "app/window/tests/DocumentTestSupport.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <QPushButton>
#include <QTest>
#include <QThreadPool>

namespace kavrit::documenttest {
namespace {

// Grey (0.75) pixels of an image, their bounding box.
QRect greyBox(const QImage& image) {
    // A default QRect is null, and uniting it with a pixel gives that pixel, so the box stays
    // empty when nothing matches.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The red limit leaves out white and near-white, and the red-blue difference leaves
            // out coloured pixels. A grey of 0.75 is about 191 in each channel and passes both
            // tests.
            if (pixel.red() < 250 && std::abs(pixel.red() - pixel.blue()) < 8) box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Fixture with the controller and the template manager a welcome window needs. Members are built
// in declaration order, so the support folder must precede the templates that point to it, and the
// templates must precede the documents.
class Welcome : public DocumentTest {
protected:
    TQWelcomeWindowOptions welcomeOptions() {
        // No test of the window itself depends on thumbnails, so the source hands back a null
        // image.
        return {.thumbnails = [](const QString&, int) { return QImage(); }};
    }
    // Counts the two requests in the fixture without acting on them, so whatever else a click
    // causes comes from the window or from slots connected by the test. The welcome window is the
    // context object, which ends the connections with it.
    void countRequests(TQWelcomeWindow& welcome) {
        QObject::connect(&welcome, &TQWelcomeWindow::newRequested, &welcome, [this] { ++templateWindows; });
        QObject::connect(&welcome, &TQWelcomeWindow::openAnotherDocumentRequested, &welcome, [this] { ++openPanels; });
    }
    TQApplicationSupportResourceManager support{path("support")};
    TQTemplateManager templates{
        {.factoryTemplatesFolder = path("factory"), .supportFolder = &support, .defaults = &defaults}};
    TQKavritDocumentController documents{
        host, {.defaults = &defaults, .templates = &templates, .documentOptions = options()}};
    int templateWindows = 0;
    int openPanels = 0;
};

TEST_F(Welcome, WithoutRecentDocumentsThePaneShowsTheBlockerText) {
    TQWelcomeWindow welcome(documents, welcomeOptions());
    countRequests(welcome);
    welcome.show();
    ASSERT_TRUE(welcome.window());
    EXPECT_TRUE(welcome.window()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(welcome.window()->windowTitle(), u"Welcome to Kavrit") << "for the window system";
    EXPECT_TRUE(welcome.isRecentTableBlocked());
    EXPECT_FALSE(welcome.recentsTable()->isVisible());
    // A fixed size makes the picture comparable with the stored one and puts the expected text
    // centre at 190, 150.
    welcome.blocker()->resize(380, 300);
    const QImage image = welcome.blocker()->grab().toImage();
    // The stored picture is read from the source tree and must load before it is compared,
    // otherwise a missing file would look like a drawing difference.
    const QImage stored(QStringLiteral(KAVRIT_SOURCE_DIR "/app/shell/tests/pictures/no-recent-documents.png"));
    ASSERT_FALSE(stored.isNull());
    const windowtest::ImageComparison compared = windowtest::compareImages(
        image, stored, {.tolerance = {.channel = 24, .mostPixels = 40}, .name = QStringLiteral("no-recent-documents")});
    EXPECT_TRUE(compared.same) << compared.message.toStdString();
    const QRect text = greyBox(image);
    ASSERT_FALSE(text.isEmpty());
    // The centring is checked apart from the picture comparison, with a few pixels of slack
    // because the box encloses the drawn glyphs and not the line of text.
    EXPECT_NEAR(text.center().x(), image.width() / 2, 3);
    EXPECT_NEAR(text.center().y(), image.height() / 2, 4);

    // After a document was opened, the next show has the list.
    const QString file = copyOfGenerated("one.kavrit");
    // Opening a document has two effects checked below: it hides the window at once, and it adds
    // the recent row that the next show lists.
    ASSERT_TRUE(documents.openDocumentWithContentsOfURL(file, false, nullptr));
    EXPECT_FALSE(welcome.isVisible());
    welcome.show();
    EXPECT_FALSE(welcome.isRecentTableBlocked());
    EXPECT_EQ(welcome.recentsTable()->rowCount(), 1u);
    EXPECT_TRUE(TQWelcomeWindow::versionString().startsWith(u'v'));
    EXPECT_TRUE(TQWelcomeWindow::versionString().endsWith(u"b1"));
}

TEST_F(Welcome, ThreeSelectedRowsOpenThreeDocumentsAndAFailureIsPresented) {
    QStringList files;
    for (const char* name : {"a.kavrit", "b.kavrit", "c.kavrit"}) files << copyOfGenerated(QString::fromLatin1(name));
    for (const QString& file : files) documents.noteNewRecentDocument(file);
    // This path is noted but no file is created for it, so it is the one row of four that cannot
    // open.
    documents.noteNewRecentDocument(path("gone.kavrit"));
    TQWelcomeWindow welcome(documents, welcomeOptions());
    countRequests(welcome);
    welcome.show();
    TQNewTableView* table = welcome.recentsTable();
    ASSERT_EQ(table->rowCount(), 4u);
    table->setSelection({0, 1, 2, 3});
    welcome.openSelectedRows();
    // The missing file must not stop the others: three documents open, one alert names the missing
    // file, and the window still hides.
    EXPECT_EQ(documents.documents().size(), 3u);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_TRUE(host.alerts[0].message.contains(QStringLiteral("gone.kavrit"))) << host.alerts[0].message.toStdString();
    EXPECT_EQ(host.alerts[0].informativeText, QStringLiteral("no such file or folder"));
    EXPECT_FALSE(welcome.isVisible());
}

// A recent row opens by a double click, or by Return or Enter once it is selected.
TEST_F(Welcome, ADoubleClickOrReturnOnARecentRowOpensItsDocument) {
    enum class Way { doubleClick, returnKey, enterKey };
    for (const Way way : {Way::doubleClick, Way::returnKey, Way::enterKey}) {
        SCOPED_TRACE(int(way));
        // The controller outlives the rounds and keeps its open documents, so each round compares
        // with the count it started from: 0, 1, then 2.
        const std::size_t before = documents.documents().size();
        const QString file = copyOfGenerated(QStringLiteral("double%1.kavrit").arg(int(way)));
        // The file is noted before the window is built, and as the newest entry it is expected in
        // row 0.
        documents.noteNewRecentDocument(file);
        TQWelcomeWindow welcome(documents, welcomeOptions());
        countRequests(welcome);
        welcome.show();
        TQNewTableView* table = welcome.recentsTable();
        // Earlier rounds leave their recent documents behind, so the row count is a minimum and
        // not an exact number.
        ASSERT_GE(table->rowCount(), 1u);
        ASSERT_NE(table->cellForRowIndex(0), nullptr);
        // The row's name, as a screen reader reads it.
        EXPECT_EQ(table->model().data(table->model().index(0, 0), Qt::DisplayRole).toString(),
                  QFileInfo(file).fileName());
        // Return with nothing selected opens nothing.
        QTest::keyClick(table, Qt::Key_Return);
        EXPECT_EQ(documents.documents().size(), before);
        const QPoint row = table->rowRectForRowIndex(0).center().toPoint();
        // A single click selects the row and opens nothing. The two key cases need this selection,
        // as the Return sent before it had no row to act on.
        QTest::mouseClick(table, Qt::LeftButton, {}, row);
        EXPECT_EQ(table->selection(), TQIndexSet{0});
        if (way == Way::doubleClick)
            QTest::mouseDClick(table, Qt::LeftButton, {}, row);
        else
            QTest::keyClick(table, way == Way::returnKey ? Qt::Key_Return : Qt::Key_Enter,
                            way == Way::enterKey ? Qt::KeypadModifier : Qt::NoModifier);
        // Exactly one more document may open. A double click handled twice, for example, would be
        // caught here.
        ASSERT_EQ(documents.documents().size(), before + 1);
        EXPECT_EQ(QFileInfo(documents.documents().back()->document().filePath()).fileName(),
                  QFileInfo(file).fileName());
        EXPECT_FALSE(welcome.isVisible());
    }
}

TEST_F(Welcome, NewShowsTheTemplateWindowWhichHidesTheWelcomeWindow) {
    TQWelcomeWindow welcome(documents, welcomeOptions());
    TQOpenTemplateWindow openTemplate(documents, {.templates = &templates, .defaults = &defaults});
    // This connection is what the test is about: the fixture's own slot counts the request but
    // shows no window.
    welcome.connectOpenTemplateWindow(openTemplate);
    countRequests(welcome);
    welcome.show();
    // Return presses the focused button, as a click does.
    QTest::keyClick(welcome.newButton(), Qt::Key_Return);
    EXPECT_EQ(templateWindows, 1);
    ASSERT_TRUE(openTemplate.window());
    EXPECT_TRUE(openTemplate.window()->isVisible());
    EXPECT_FALSE(welcome.isVisible());
}

// Open Another Document hides the window for the open panel; a panel cancelled leaves the program
// its window, a document opened keeps it hidden. Its close button tells the shell.
TEST_F(Welcome, OpenAnotherDocumentShowsTheWindowAgainWhenNothingOpened) {
    const QString file = copyOfGenerated("another.kavrit");
    bool opens = false;
    int closes = 0;
    TQWelcomeWindow welcome(documents, welcomeOptions());
    countRequests(welcome);
    // Stands in for the open panel. It runs within the click, so when the click returns the window
    // has already seen whether a document was opened. With opens false it acts as a cancelled
    // panel.
    QObject::connect(&welcome, &TQWelcomeWindow::openAnotherDocumentRequested, &welcome, [&] {
        if (opens) documents.openDocumentWithContentsOfURL(file, false, nullptr);
    });
    QObject::connect(&welcome, &TQWelcomeWindow::closed, &welcome, [&] { ++closes; });
    welcome.show();
    QTest::mouseClick(welcome.openAnotherDocumentButton(), Qt::LeftButton);
    EXPECT_EQ(openPanels, 1);
    EXPECT_TRUE(welcome.isVisible()) << "the panel cancelled";
    // The same button now leads to an opened document, and the window must stay hidden.
    opens = true;
    QTest::mouseClick(welcome.openAnotherDocumentButton(), Qt::LeftButton);
    EXPECT_EQ(documents.documents().size(), 1u);
    EXPECT_FALSE(welcome.isVisible());
    EXPECT_EQ(closes, 0) << "hidden, not closed";

    welcome.show();
    // The close button differs from the hiding above in that it emits closed, so the count goes
    // from 0 to 1.
    QTest::mouseClick(welcome.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(welcome.isVisible());
    EXPECT_EQ(closes, 1);
}

TEST(RecentDocumentRow, TheLayoutFitsThePreviewInto32PointsCentred) {
    const TQRecentDocumentViewLayout layout = TQRecentDocumentView::viewLayout(QRectF(0, 0, 300, 44));
    // The 32 point square is centred in the 44 point row: (44 - 32) / 2 gives the top of 6.
    EXPECT_EQ(layout.preview, QRectF(9, 6, 32, 32));
    EXPECT_LT(layout.name.bottom(), layout.date.top() + 1);
    const struct {
        QSizeF image;
        QRectF drawn;
    } cases[] = {
        {{64, 32}, {9, 14, 32, 16}},    // wide: 32 wide, centred vertically
        {{30, 90}, {19.5, 6, 11, 32}},  // tall: 32 high, centred horizontally
        {{16, 16}, {9, 6, 32, 32}},     // small: enlarged
    };
    // The scale is the smaller of the two ratios. For 64 by 32 it is 0.5, giving 32 by 16 at y = 6
    // + (32 - 16) / 2 = 14. For 30 by 90 the width is 10.67, expected as 11, at x = 9 + (32 - 11)
    // / 2 = 19.5.
    for (const auto& c : cases)
        EXPECT_EQ(TQRecentDocumentView::fittedPreviewRect(c.image, layout.preview), c.drawn) << c.image.width();
}

TEST_F(Welcome, ARowShowsTheIconThenTheThumbnailAndWhiteTextWhenSelected) {
    const QString file = copyOfGenerated("row.kavrit");
    QImage wide(64, 32, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    // The source knows one file name and gives a null image for other paths, which covers both the
    // found and the missing preview.
    TQRecentDocumentView row(
        documents, [wide](const QString& path, int) { return path.endsWith(u"row.kavrit") ? wide : QImage(); });
    row.resize(300, TQRecentDocumentView::kRowHeight);
    row.setDocumentURL(path("gone.kavrit"));
    // The thumbnail is made on the global pool and its result arrives through the event loop, so
    // the test first waits for the work and then lets the events run. Both steps are needed before
    // the preview is judged.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(row.previewIsIcon());  // a gone file keeps its generic icon
    row.setDocumentURL(file);
    // Checked before the events run: until the thumbnail is delivered, the new row shows its icon.
    EXPECT_TRUE(row.previewIsIcon());
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(row.previewIsIcon());
    EXPECT_EQ(row.previewImage().size(), QSize(64, 32));
    EXPECT_EQ(row.documentName(), u"row.kavrit");

    // The thumbnail in its 32 by 16 rectangle, framed; the texts black, then white when selected.
    const QImage plain = row.grab().toImage();
    // The point 25, 22 is the middle of the preview square, 9 + 16 and 6 + 16, and so lies within
    // the red thumbnail.
    EXPECT_EQ(plain.pixelColor(25, 22), QColor(Qt::red));
    // The thumbnail covers y from 14 to 30, so y = 10 is inside the square but above the picture
    // and must show the plain row background.
    EXPECT_EQ(plain.pixelColor(25, 10), plain.pixelColor(5, 5));
    bool selected = true;
    // The row asks this function for its selected state when it draws, so the second grab can
    // differ without a new document being set.
    row.setDrawSelected([&selected] { return selected; });
    const QImage white = row.grab().toImage();
    // Counts pixels of exactly the given colour from x = 50 on, which leaves out the preview
    // ending at 41. Softened glyph edges do not count, so black text only has to leave some fully
    // black pixels.
    auto inkOf = [](const QImage& image, QRgb ink) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 50; x < image.width(); ++x) count += image.pixel(x, y) == ink;
        return count;
    };
    EXPECT_GT(inkOf(plain, qRgb(0, 0, 0)), 0);
    EXPECT_EQ(inkOf(white, qRgb(0, 0, 0)), 0);
}

}  // namespace
}  // namespace kavrit::documenttest

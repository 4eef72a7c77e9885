/*
 * Exercises a two-line style well inside a host window: how its texts shorten, which side they
 * start from, which clicks reach the delegate and how it looks when disabled. Layout and hit tests
 * ask the well directly, while the drawing tests make the host the main window, grab the pixels
 * and search them for text. Mouse tests press, move and release in separate steps, because the
 * part under the pointer may change between them.
 */
#include "app/palettes/TQStyleWell.h"

#include "app/services/TQMainWindowTracker.h"
#include "app/testing/TestGrab.h"
#include "app/testing/TestWindows.h"

#include "render/TQStringDrawing.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit::stylewelltest {
namespace {

class RecordingDelegate final : public TQStyleWellDelegate {
public:
    void styleWellEditCharacterStyle(TQStyleWell*) override { edits << QStringLiteral("character"); }
    void styleWellEditParagraphStyle(TQStyleWell*) override { edits << QStringLiteral("paragraph"); }
    QStringList edits;
};

// The resize test derives its threshold from this width, so the font size here has to agree with
// the one the well measures its lines with.
double widthOf(const QString& text) { return sizeWithSystemFont(text, {.size = 9}).width; }

// The first and last columns holding dark text pixels; -1 when none does.
std::pair<int, int> inkColumns(const QImage& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 100 && qAlpha(image.pixel(x, y)) > 200) {
                // Columns are visited from left to right, so the first hit fixes first and each
                // later one moves last. One dark pixel settles a column.
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

class StyleWell : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is the parent and deletes the well, so no test does.
        well = new TQStyleWell(&host);
        well->resize(300, static_cast<int>(TQStyleWell::minSize().height));
        well->setCharacterStyleText(QStringLiteral("Emphasis"));
        well->setParagraphStyleText(QStringLiteral("Body"));
        well->setDelegate(&delegate);
    }
    // Texts draw at full opacity only in the main window.
    void makeMain() {
        host.resize(320, 60);
        ASSERT_TRUE(windowtest::showAndFocus(&host));
        ASSERT_TRUE(TQMainWindowTracker::shared().isMainWindow(well));
    }
    // Part rectangles measure y up from the bottom and Qt's mouse positions down from the top,
    // hence the flip: in a well 36 high, a midY of 27 becomes 9.
    QPoint centreOf(int part) const {
        const Rect r = well->rectForPart(part);
        return QPoint(static_cast<int>(r.midX()), static_cast<int>(well->height() - r.midY()));
    }
    QWidget host;
    TQStyleWell* well = nullptr;
    RecordingDelegate delegate;
};

TEST_F(StyleWell, TheLinesShortenToTheirShortFormThenTheBareName) {
    EXPECT_EQ(well->height(), 36);
    EXPECT_EQ(well->displayedTextForPart(TQStyleWell::paragraphLine), QStringLiteral("Paragraph: Body"));
    const int shortWidth = static_cast<int>(std::ceil(widthOf(QStringLiteral("Par: Body"))));
    well->resize(shortWidth + 10, well->height());
    EXPECT_EQ(well->displayedTextForPart(TQStyleWell::paragraphLine), QStringLiteral("Par: Body"));
    // At shortWidth + 10 the short form just fits. Rounding up added less than 1, so taking off 2
    // leaves the line more than a point too narrow and only the bare name remains.
    well->resize(shortWidth + 10 - 2, well->height());
    EXPECT_EQ(well->displayedTextForPart(TQStyleWell::paragraphLine), QStringLiteral("Body"));
}

TEST_F(StyleWell, RightToLeftTextStartsAtTheRightEdge) {
    // One-letter names keep both lines short, so in a well 300 wide the text stays within one half
    // and its side can be told from the ink.
    well->setCharacterStyleText(QStringLiteral("A"));
    well->setParagraphStyleText(QStringLiteral("B"));
    makeMain();
    const auto leftToRight = inkColumns(windowtest::grabRegion(*well));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const auto rightToLeft = inkColumns(windowtest::grabRegion(*well));
    // The layout direction belongs to the whole application. It is put back before the first
    // ASSERT, which could leave the test early.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // Without this check a grab with no text would give -1 and still pass the next comparison.
    ASSERT_GE(leftToRight.first, 0);
    EXPECT_LT(leftToRight.first, 15);
    EXPECT_GT(rightToLeft.first, 150);
    EXPECT_GE(rightToLeft.second, well->width() - 15);
}

TEST_F(StyleWell, AClickEditsTheStyleOfTheLineItWasReleasedOn) {
    QTest::mousePress(well, Qt::LeftButton, {}, centreOf(TQStyleWell::characterLine));
    EXPECT_EQ(well->hilitedPart(), TQStyleWell::characterLine);
    // A y of -30 lies above the well, so the highlight goes while the button is still down.
    QTest::mouseMove(well, QPoint(150, -30));
    EXPECT_EQ(well->hilitedPart(), TQStyleWell::none);
    QTest::mouseRelease(well, Qt::LeftButton, {}, QPoint(150, -30));
    EXPECT_TRUE(delegate.edits.isEmpty()) << "dragged off and released";

    // Dragging off and back before the release still counts as a click on the line. The last
    // click, at x 2 and half height, must add no edit, so two entries are expected from three
    // attempts.
    QTest::mousePress(well, Qt::LeftButton, {}, centreOf(TQStyleWell::characterLine));
    QTest::mouseMove(well, QPoint(150, -30));
    QTest::mouseMove(well, centreOf(TQStyleWell::characterLine));
    QTest::mouseRelease(well, Qt::LeftButton, {}, centreOf(TQStyleWell::characterLine));
    QTest::mouseClick(well, Qt::LeftButton, {}, centreOf(TQStyleWell::paragraphLine));
    QTest::mouseClick(well, Qt::LeftButton, {}, QPoint(2, well->height() / 2));
    EXPECT_EQ(delegate.edits, (QStringList{QStringLiteral("character"), QStringLiteral("paragraph")}));
    EXPECT_EQ(well->hilitedPart(), TQStyleWell::none);
}

TEST_F(StyleWell, ADisabledWellIgnoresClicksAndDrawsMidGrey) {
    well->setCharacterStyleText(QStringLiteral("MMMM"));
    well->setEnabled(false);
    // Text is also drawn fainter outside the main window, so the host is made main to leave the
    // disabled state as the only cause of the grey.
    makeMain();
    QTest::mouseClick(well, Qt::LeftButton, {}, centreOf(TQStyleWell::characterLine));
    EXPECT_TRUE(delegate.edits.isEmpty());
    const QImage image = windowtest::grabRegion(*well);
    int darkest = 255;
    for (int x = 5; x < 60; ++x)
        for (int y = 0; y < image.height() / 2; ++y) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    // Black at half opacity over white comes to about 127. The two bounds bracket that value with
    // room for antialiasing.
    EXPECT_GE(darkest, 110) << "no text darker than mid grey";
    EXPECT_LE(darkest, 145) << "but text is drawn";
}

}  // namespace
}  // namespace kavrit::stylewelltest

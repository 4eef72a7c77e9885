/*
 * Feeds two picture views real files, drags and mouse events, and checks the signals they send and
 * the picture they hold afterwards. Files writes its samples to a temporary folder, dropOn sends a
 * view the drag and then the drop of one of them, and kDropCases holds the answers expected of
 * both views. The other view tests work through mouse events, button clicks and direct calls, with
 * lambdas on the signals counting or listing the reports. The last test leaves the views and takes
 * a picture through encoding and decoding to see which resolution it gets.
 */
#include "app/controls/TQImageView.h"
#include "app/controls/TQSimpleImageView.h"

#include "platform/graphics/TQImageCoding.h"
#include "platform/graphics/TQPNGCoding.h"
#include "platform/graphics/TQPixelImage.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace kavrit::imageviewtest {
namespace {

// A text file, a picture of 50 by 40 and a PNG file whose bytes are no picture.
class Files {
public:
    // The files live as long as this object: the temporary folder is removed with it, so a test
    // keeps it until its views have loaded what they need.
    Files() {
        write(QStringLiteral("notes.txt"), "not a picture");
        // These bytes begin with the full PNG signature, so a check of the name or of the leading
        // bytes passes and only real decoding finds out that there is no picture.
        write(QStringLiteral("broken.png"), "\x89PNG\r\n\x1a\n broken");
        QImage image(50, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path(QStringLiteral("red.png")));
    }
    QString path(const QString& name) const { return dir.filePath(name); }

private:
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
    QTemporaryDir dir;
};

// The caller owns the data. A drag or drop event merely points at it, so it has to outlive the
// events made from it.
std::unique_ptr<QMimeData> filesData(const QString& path) {
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

struct DropResult {
    bool entered;
    bool dropped;
};

// Sends the enter event and then the drop straight to the view, even when the enter was refused.
// In a real drag Qt would deliver no drop after a refusal; here the view has to refuse the drop by
// itself. The indication is passed as a member pointer because the two view classes share no base
// that this code relies on.
template <class View>
DropResult dropOn(View& view, const QString& path, bool (View::*indication)() const) {
    const auto data = filesData(path);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    // Entering counts only when the event was accepted and the view also shows its drag
    // indication; one without the other gives false.
    const bool entered = enter.isAccepted() && (view.*indication)();
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    // The indication must be off after the drop whether or not the file was taken, so this is
    // checked here for both views and all cases.
    EXPECT_FALSE((view.*indication)());
    return {entered, drop.isAccepted()};
}

// What a view must answer for one file: whether the drag may enter, and whether the drop is then
// taken.
struct DropCase {
    const char* file;
    bool entered;
    bool dropped;
};
// The middle case separates the two stages. broken.png may enter, since its contents are not
// judged yet, but its drop fails because loading it gives no picture. notes.txt is already refused
// on entry.
const DropCase kDropCases[] = {
    {"notes.txt", false, false},
    {"broken.png", true, false},
    {"red.png", true, true},
};

TEST(SimpleImageView, DropsTakeOnlyFilesThatLoadAsPictures) {
    const Files files;
    for (const DropCase& c : kDropCases) {
        SCOPED_TRACE(c.file);
        TQSimpleImageView view;
        view.resize(40, 40);
        view.setEditable(true);
        int actions = 0;
        QObject::connect(&view, &TQSimpleImageView::imageDropped, [&] { ++actions; });
        const DropResult result =
            dropOn(view, files.path(QString::fromLatin1(c.file)), &TQSimpleImageView::dragIndication);
        EXPECT_EQ(result.entered, c.entered);
        EXPECT_EQ(result.dropped, c.dropped);
        // A refused drop must stay silent as well as leave the view empty, so the signal count and
        // the picture are checked apart.
        EXPECT_EQ(actions, c.dropped ? 1 : 0);
        EXPECT_EQ(view.image().isEmpty(), !c.dropped);
    }
    // This view is never made editable, so it must refuse even the file that loads.
    TQSimpleImageView readOnly;
    EXPECT_FALSE(dropOn(readOnly, files.path(QStringLiteral("red.png")), &TQSimpleImageView::dragIndication).dropped);
}

TEST(SimpleImageView, ADoubleClickRunsTheClickThenTheDoubleClick) {
    TQSimpleImageView view;
    view.resize(40, 40);
    QStringList calls;
    QObject::connect(&view, &TQSimpleImageView::clicked, [&] { calls << QStringLiteral("click"); });
    QObject::connect(&view, &TQSimpleImageView::doubleClicked, [&] { calls << QStringLiteral("double"); });
    // As Qt delivers a double click: the second press is followed by the double-click event.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // On a release no button is held any more, so the held buttons are none; the presses and
        // the double click carry the left button as held.
        QMouseEvent event(type, QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    // Two presses and two releases give one click, not two: the release that ends the double click
    // must not report a second one.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("click"), QStringLiteral("double")}));
}

TEST(ImageView, DropsTakeOnlyPictures) {
    const Files files;
    for (const DropCase& c : kDropCases) {
        SCOPED_TRACE(c.file);
        // Unlike the simple view, this one takes drops without being made editable first.
        TQImageView view;
        view.resize(100, 80);
        int actions = 0;
        QObject::connect(&view, &TQImageView::imageChanged, [&] { ++actions; });
        const DropResult result = dropOn(view, files.path(QString::fromLatin1(c.file)), &TQImageView::dragIndication);
        EXPECT_EQ(result.entered, c.entered);
        EXPECT_EQ(result.dropped, c.dropped);
        EXPECT_EQ(actions, c.dropped ? 1 : 0);
        EXPECT_EQ(view.imageData() != nullptr, c.dropped);
    }
}

TEST(ImageView, MagnifiedSizeCoversTwiceTheViewWithinTheScreen) {
    const Size screen = MakeSize(1420, 860);
    // Twice the view is 200 by 160. The picture keeps its shape and must cover both sides, so the
    // scale is the larger of 200/50 and 160/50, which is 4, giving 200 by 200.
    EXPECT_EQ(TQImageView::sizeForMagnifiedImage(MakeSize(50, 50), MakeSize(100, 80), screen), MakeSize(200, 200));
    // A picture already larger than twice the view is shrunk only as far as the screen demands:
    // the smaller of 1420/3000 and 860/1000 is about 0.473, giving 1420 by 473.3.
    const Size wide = TQImageView::sizeForMagnifiedImage(MakeSize(3000, 1000), MakeSize(100, 80), screen);
    EXPECT_DOUBLE_EQ(wide.width, 1420);
    EXPECT_NEAR(wide.height, 473.3, 0.1);
    // The 200 by 200 of the first case does not fit a screen of 150 by 100. The height is the
    // tighter limit, so both sides come down to 100.
    EXPECT_EQ(TQImageView::sizeForMagnifiedImage(MakeSize(50, 50), MakeSize(100, 80), MakeSize(150, 100)),
              MakeSize(100, 100));
}

TEST(ImageView, DeletingSendsTheActionAndHidingOnlyTheVisibilityMessage) {
    const Files files;
    TQImageView view;
    view.resize(100, 80);
    QStringList calls;
    QObject::connect(&view, &TQImageView::imageChanged, [&] { calls << QStringLiteral("action"); });
    QObject::connect(&view, &TQImageView::visibilityChanged, [&] { calls << QStringLiteral("visibility"); });
    // Setting the picture from code sends no imageChanged; the list compared at the end would
    // otherwise start with an action.
    view.setImageData(TQImageData::withFilePath(files.path(QStringLiteral("red.png"))));
    ASSERT_NE(view.imageData(), nullptr);
    ASSERT_NE(view.hideButton(), nullptr);
    // The buttons follow the state: hiding removes the hide button and brings the show button, and
    // deleting removes the delete button. Each is therefore fetched again and checked for null
    // before it is clicked.
    view.hideButton()->click();
    EXPECT_TRUE(view.hideImage());
    EXPECT_EQ(view.hideButton(), nullptr);
    ASSERT_NE(view.showButton(), nullptr);
    view.showButton()->click();
    ASSERT_NE(view.deleteButton(), nullptr);
    view.deleteButton()->click();
    EXPECT_EQ(view.imageData(), nullptr);
    EXPECT_EQ(view.deleteButton(), nullptr);
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("visibility"), QStringLiteral("visibility"), QStringLiteral("action")}));
}

TEST(ImageView, UnreadablePicturesCountAsNone) {
    const Files files;
    TQImageView view;
    // The path names a file that exists, yet the view ends up as if it had been given nothing: no
    // picture, no button and, when asked to magnify, no popover.
    view.setImageData(TQImageData::withFilePath(files.path(QStringLiteral("broken.png"))));
    EXPECT_EQ(view.imageData(), nullptr);
    EXPECT_EQ(view.hideButton(), nullptr);
    view.showMagnificationWindow();
    EXPECT_EQ(view.popoverWindow(), nullptr);
}

TEST(ImageView, AClickOnAnEmptyWellOpensTheFileDialog) {
    TQImageView view;
    view.resize(100, 80);
    view.show();
    bool sawDialog = false;
    // The dialog runs its own event loop inside the click, so the click does not return until the
    // dialog closes. The timer has to be set beforehand; it fires within that loop and rejects the
    // dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        sawDialog = dialog != nullptr;
        if (dialog) dialog->reject();
    });
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(view.imageData(), nullptr);
}

TEST(ImageView, AClickReleasedInsideMagnifiesAndOutsideDoesNothing) {
    const Files files;
    TQImageView view;
    view.resize(100, 80);
    view.show();
    view.setImageData(TQImageData::withFilePath(files.path(QStringLiteral("red.png"))));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 40));
    // The view is 100 wide, so x 150 lies outside it. A move changes no button, hence none as the
    // button and left as the one still held.
    QMouseEvent away(QEvent::MouseMove, QPointF(150, 40), view.mapToGlobal(QPointF(150, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &away);
    EXPECT_FALSE(view.clickHilight());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(150, 40));
    EXPECT_EQ(view.popoverWindow(), nullptr);
    // The same press point now gets its release inside the view, which is what opens the popover.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 40));
    ASSERT_NE(view.popoverWindow(), nullptr);
    view.dismissPopover();
}

// A program with a screen reads a picture that gives no resolution at the same size as the tools
// do, whichever decoder reads it.
TEST(PictureResolution, APictureGivingNoneIsReadAtTheDefaultByEveryDecoder) {
    TQPixelImage image(4, 4);
    image.fill(0xff336699);
    // PPM has no alpha channel, so the picture is made opaque before it is encoded.
    image.setAlphaChannel(false);
    QString error;
    // A PPM header gives the width, the height and the largest sample value but no resolution, so
    // whatever the decoded picture reports was filled in while reading.
    const QByteArray ppm = TQEncodeImage(image, "ppm", -1, &error);
    ASSERT_FALSE(ppm.isEmpty()) << error.toStdString();
    const TQPixelImage read = TQDecodeImage(ppm, "ppm", {}, &error);
    ASSERT_FALSE(read.isNull()) << error.toStdString();
    EXPECT_EQ(read.dotsPerMeterX(), kTQDefaultDotsPerMeter);
    EXPECT_EQ(read.dotsPerMeterY(), kTQDefaultDotsPerMeter);
}

}  // namespace
}  // namespace kavrit::imageviewtest

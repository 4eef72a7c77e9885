// The page's colour well, its background image with the well, buttons and inspector, and dropped
// pictures.
#include "app/pagesetup/tests/PageWidgetTestSupport.h"

#include "app/testing/TestGrab.h"

#include "app/controls/TQEnumPopups.h"

#include "model/content/TQImageData.h"
#include "model/styles/TQPageBackgroundImage.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"

#include <QColorDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QTemporaryDir>
#include <QUrl>

namespace kavrit::pagewidgettest {
namespace {

// Plays the user on a picture of a page, with presses, drags, hovering and dropped files at points
// of the picture, and checks the attributes that reach the owner. The fixture shows a page before
// each test; showImage() shows it again with a background image, and sentImage() turns a recorded
// change back into an image. Colours and images both go out as a key and a value, under the odd
// page's keys. The point (200, 150) lies on the page and (20, 150) beside it, which is how the
// tests aim at it or miss it.
class PageWidgetBackground : public PageWidgetTest {
protected:
    void SetUp() override {
        PageWidgetTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        show({.top = 72, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54});
    }
    // A picture file of the folder, 60 x 40 pixels of one colour.
    QString pictureFile(const QString& name, const char* format) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 60));
        const QString path = folder.filePath(name);
        // A googletest ASSERT needs a function that returns void, so a failed save is reported
        // here and the path is returned all the same.
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }
    Ref<const TQPageBackgroundImage> imageOf(const QString& path, std::int32_t positioning, double alpha) {
        return makeRef<TQPageBackgroundImage>(
            QStringLiteral("Leaves"), ObjectRef(TQImageData::withFilePath(path)),
            TQBackgroundImagePositioning::backgroundImagePositioningWithValue(positioning), alpha);
    }
    void showImage(Ref<const TQPageBackgroundImage> image) {
        show(owner.start, owner.part->spreadPartAttributesBySettingValueForKey(ObjectRef(image), kOddBackgroundImage));
    }
    // Null for a change that was not sent or holds no background image, so each caller asserts the
    // result before using it. The pointer is borrowed: it is good while owner.attributes keeps
    // that change.
    const TQPageBackgroundImage* sentImage(std::size_t index) const {
        if (index >= owner.attributes.size()) return nullptr;
        EXPECT_EQ(owner.attributes[index].first, QStringLiteral("oddBackgroundImage"));
        return dynamic_cast<const TQPageBackgroundImage*>(owner.attributes[index].second.get());
    }
    TQPageWidgetBackground& page() { return picture->pageBackground(); }
    Point centre(const Rect& r) const { return MakePoint(r.midX(), r.midY()); }

    QTemporaryDir folder;
};

TEST_F(PageWidgetBackground, APressOnTheColourWellReleasedOutsideSelectsNothing) {
    TQPageWidgetColorWell& well = picture->colorWell();
    // The colour panel is shared between tests, so it is hidden first; otherwise one left open
    // would fail the check that this press opened nothing.
    TQPageWidgetColorPanel().hide();
    // The press starts in the well, but the release on the page decides: the well acts on release.
    drag({centre(well.frame()), MakePoint(200, 150)});
    EXPECT_FALSE(well.selected());
    EXPECT_FALSE(well.hilighted());
    EXPECT_FALSE(TQPageWidgetColorPanel().isVisible());
    EXPECT_TRUE(owner.attributes.empty());

    // Released inside: the panel shows the page's colour and its picks colour the page.
    click(centre(well.frame()));
    EXPECT_TRUE(well.selected());
    EXPECT_TRUE(TQPageWidgetColorPanel().isVisible());
    EXPECT_EQ(TQPageWidgetColorPanel().currentColor(), QColor(Qt::white));
    TQPageWidgetColorPanel().setCurrentColor(QColor(255, 0, 0));
    // Exactly one change: opening the panel on the page's white must not itself count as a pick.
    ASSERT_EQ(owner.attributes.size(), 1u);
    EXPECT_EQ(owner.attributes[0].first, QStringLiteral("oddBackgroundColor"));
    const auto* colour = dynamic_cast<const TQColorValue*>(owner.attributes[0].second.get());
    ASSERT_TRUE(colour);
    EXPECT_DOUBLE_EQ(colour->rgba().Red, 1);
    EXPECT_DOUBLE_EQ(colour->rgba().Blue, 0);
    TQPageWidgetColorPanel().hide();
}

TEST_F(PageWidgetBackground, TheWellInvitesAClickAndADropTintsThePage) {
    EXPECT_FALSE(page().hasImage());
    EXPECT_EQ(page().imageWellImageName(), QStringLiteral("page_widget_image_well"));
    EXPECT_TRUE(page().imageWellText().isEmpty());
    const Rect well = page().imageWellRect();
    // Centred on the page's middle at x = 200 and rounded to a whole point: a well 25 wide would
    // start at 200 - 12.5 = 187.5, rounded to 188.
    EXPECT_EQ(well.origin.x, std::lround(200 - well.size.width / 2));
    QTest::mouseMove(&view(), at(centre(well)).toPoint());
    EXPECT_TRUE(page().mouseOver());
    // The invitation shows only while the pointer is over the page's well; the text was empty
    // before the move.
    EXPECT_EQ(page().imageWellText(), QStringLiteral("Click to add a background image"));
    QTest::mouseMove(&view(), at(MakePoint(5, 5)).toPoint());
    EXPECT_FALSE(page().mouseOver());

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(pictureFile(QStringLiteral("Leaves.png"), "PNG"))});
    ASSERT_TRUE(picture->dragEntered(mime));
    EXPECT_FALSE(picture->dragUpdated(MakePoint(20, 150)));  // beside the page
    EXPECT_TRUE(picture->dragUpdated(MakePoint(200, 150)));
    EXPECT_EQ(page().imageWellText(), QStringLiteral("Release to add a background image"));
    // The page tinted dark blue at 10 % over its white.
    const QImage shot = windowtest::grabRegion(view(), QRect(130, 250, 10, 10));
    const QColor tint = shot.pixelColor(5, 5);
    // Nine tenths of white leave 229.5, so the tint adds next to no red and about 12 of blue. The
    // margin of 2 allows for rounding.
    EXPECT_NEAR(tint.red(), 230, 2);
    EXPECT_NEAR(tint.blue(), 242, 2);
    picture->dragExited();
    EXPECT_FALSE(page().dropIndicator());
}

TEST_F(PageWidgetBackground, ADroppedFileKeepsThePositioningAndAlphaOfTheImageBefore) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(pictureFile(QStringLiteral("Leaves.png"), "PNG"))});
    ASSERT_TRUE(picture->dragEntered(mime));
    ASSERT_TRUE(picture->dragUpdated(MakePoint(200, 150)));
    // The drop itself is given no point, so the drag is first moved over the page, as a real one
    // would be.
    ASSERT_TRUE(picture->drop(mime));
    const TQPageBackgroundImage* first = sentImage(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->imageName(), QStringLiteral("Leaves"));
    // With no image before it, the new one gets positioning 4 and full opacity; its name is the
    // file's without the suffix.
    EXPECT_EQ(first->positioning()->value(), 4);
    EXPECT_EQ(first->alpha(), 1.0);

    // Positioning 9 and alpha 0.4 differ from those starting values, so finding them again shows
    // they came from the old image. The name and picture are replaced.
    showImage(imageOf(pictureFile(QStringLiteral("Old.png"), "PNG"), 9, 0.4));
    ASSERT_TRUE(picture->dragEntered(mime));
    ASSERT_TRUE(picture->dragUpdated(MakePoint(200, 150)));
    ASSERT_TRUE(picture->drop(mime));
    const TQPageBackgroundImage* second = sentImage(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->positioning()->value(), 9);
    EXPECT_EQ(second->alpha(), 0.4);

    // A file that holds no picture is refused and changes nothing.
    QFile text(folder.filePath(QStringLiteral("Notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QMimeData bad;
    bad.setUrls({QUrl::fromLocalFile(text.fileName())});
    // The name ends in .png but the content is text. The refusal may come at any of the three
    // steps, so drop() is checked only when the first two accept; the count below holds in each
    // case.
    if (picture->dragEntered(bad) && picture->dragUpdated(MakePoint(200, 150))) EXPECT_FALSE(picture->drop(bad));
    EXPECT_EQ(owner.attributes.size(), 2u);
}

TEST_F(PageWidgetBackground, TheFirstClickSelectsTheImageAndItsCloseButtonRemovesIt) {
    showImage(imageOf(pictureFile(QStringLiteral("Leaves.png"), "PNG"), 4, 1));
    ASSERT_TRUE(page().hasImage());
    const Rect image = page().getBackgroundImageRect();
    EXPECT_FALSE(image.isEmpty());
    click(centre(image));
    EXPECT_TRUE(page().imageSelected());
    // The first click is used up by the selection and sends nothing; the close button is there
    // once the image is selected.
    EXPECT_TRUE(owner.attributes.empty());
    ASSERT_TRUE(page().closeButton());
    // Pressed and released outside the button: nothing.
    drag({centre(page().closeButton()->frame()), MakePoint(20, 20)});
    EXPECT_TRUE(owner.attributes.empty());
    click(centre(page().closeButton()->frame()));
    const TQPageBackgroundImage* sent = sentImage(0);
    ASSERT_TRUE(sent);
    // Removal is sent as the one shared null image, compared here by address, and not as a null
    // value. A receiver has to know that object to tell removal from a new image.
    EXPECT_EQ(sent, TQPageBackgroundImage::nullImage().get());
}

TEST_F(PageWidgetBackground, TheInspectorSendsOpacityAndPositioning) {
    // Changes have to come back to the picture here, because the later one builds on the earlier:
    // the new positioning must still carry the alpha of 0.35.
    owner.handBack = true;
    showImage(imageOf(pictureFile(QStringLiteral("Leaves.png"), "PNG"), 4, 1));
    click(centre(page().getBackgroundImageRect()));
    ASSERT_TRUE(page().inspectorButton());
    click(centre(page().inspectorButton()->frame()));
    TQPageBackgroundImageInspector& inspector = page().imageInspector();
    ASSERT_TRUE(inspector.panel());
    EXPECT_TRUE(inspector.panel()->isVisible());
    EXPECT_EQ(inspector.opacitySlider()->value(), 100);

    // The slider counts in whole percent: 35 is sent as 0.35 and written as 35 in the field.
    inspector.opacitySlider()->setValue(35);
    const TQPageBackgroundImage* faded = sentImage(0);
    ASSERT_TRUE(faded);
    EXPECT_DOUBLE_EQ(faded->alpha(), 0.35);
    EXPECT_EQ(inspector.opacityField()->text(), QStringLiteral("35"));

    inspector.positioningPopup()->setSelectedValue(
        ObjectRef(TQBackgroundImagePositioning::backgroundImagePositioningWithValue(9)));
    // Called directly, to take up what the popup now has selected.
    inspector.positioningChosen();
    // The last change is read, so the test does not depend on how many the steps before it sent.
    const TQPageBackgroundImage* tiled = sentImage(owner.attributes.size() - 1);
    ASSERT_TRUE(tiled);
    EXPECT_EQ(tiled->positioning()->value(), 9);
    EXPECT_DOUBLE_EQ(tiled->alpha(), 0.35);

    // A click elsewhere deselects the image and hides the panel.
    click(MakePoint(20, 150));
    EXPECT_FALSE(page().imageSelected());
    EXPECT_FALSE(inspector.panel()->isVisible());
}

TEST_F(PageWidgetBackground, AChosenFileBecomesACentredOpaqueImageNamedAfterIt) {
    const QString photo = pictureFile(QStringLiteral("Photo.jpeg"), "JPEG");
    page().setFileChooser([&](QWidget*) { return photo; });
    // Released outside the well: no file is asked for.
    int asked = 0;
    // Stands in for the file dialog and counts the calls, so the test can tell a press that asks
    // for a file from one that does not.
    page().setFileChooser([&](QWidget*) {
        ++asked;
        return photo;
    });
    drag({centre(page().imageWellRect()), MakePoint(20, 20)});
    EXPECT_EQ(asked, 0);
    click(centre(page().imageWellRect()));
    EXPECT_EQ(asked, 1);
    const TQPageBackgroundImage* chosen = sentImage(0);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->imageName(), QStringLiteral("Photo"));
    EXPECT_EQ(chosen->positioning()->value(), 4);
    EXPECT_EQ(chosen->alpha(), 1.0);
    // Nothing chosen: nothing sent.
    page().setFileChooser([](QWidget*) { return QString(); });
    click(centre(page().imageWellRect()));
    EXPECT_EQ(owner.attributes.size(), 1u);
}

}  // namespace
}  // namespace kavrit::pagewidgettest

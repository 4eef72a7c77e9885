// The controls of one spread part on its tab of the page palette, over a recording owner.
#include "app/pagesetup/TQSpreadPartAttributesUIControllerImp.h"

#include "app/controls/TQEnumPopups.h"

#include "model/content/TQImageData.h"
#include "model/styles/TQPageBackgroundImage.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit::spreadparttest {
namespace {

// Stands in for the page palette and only records what the panel sends, in order. It never hands
// new attributes back, so the panel goes on showing what the test last gave it.
class RecordingOwner final : public TQSpreadPartAttributesUIControllerOwner {
public:
    void setCurrentPageAttributeForSpreadPart(const QString& key, const ObjectRef& value,
                                              TQSpreadPartAttributesUIController&) override {
        sent.emplace_back(key, value);
    }
    std::vector<std::pair<QString, ObjectRef>> sent;
};

class SpreadPartPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // The default measure unit is shared by the whole process, so each test starts from points
        // whatever ran before.
        TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault();
        // Page type 1 is the part whose changes the tests expect under the kOdd keys.
        controller.setPageType(1);
        // The chooser and the alert are replaced by lambdas, so no window opens. They read the
        // fixture's members when called, which lets a test set chosenPath after SetUp has run.
        controller.setFileChooser([this](QWidget*) { return chosenPath; });
        controller.setAlert([this](QWidget*, const QString& path) { alerted << path; });
        ASSERT_TRUE(folder.isValid());
    }
    // Some tests switch to centimeters; putting points back keeps that from reaching other tests
    // in the same process.
    void TearDown() override { TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault(); }

    static Ref<const TQSpreadPartAttributes> withValue(Ref<const TQSpreadPartAttributes> a, const QString& key,
                                                       ObjectRef value) {
        // The attributes are const and the setter answers another object, so the result has to be
        // kept; withHeights builds its value by chaining four such calls.
        return a->spreadPartAttributesBySettingValueForKey(value, key);
    }
    // Header and footer shown at the given heights.
    static Ref<const TQSpreadPartAttributes> withHeights(double header, double footer) {
        Ref<const TQSpreadPartAttributes> a = makeRef<TQSpreadPartAttributes>();
        a = withValue(a, kOddHeaderVisibleOverride, ObjectRef(TQBool::yes()));
        a = withValue(a, kOddFooterVisibleOverride, ObjectRef(TQBool::yes()));
        a = withValue(a, kOddHeaderHeightOverride, TQFloat::floatWithNumber(header));
        return withValue(a, kOddFooterHeightOverride, TQFloat::floatWithNumber(footer));
    }
    QString pictureFile(const QString& name) {
        // A small real picture is written as PNG into the temporary folder, so loading and
        // decoding take their normal path. QTemporaryDir deletes the file along with the fixture.
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 60));
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // The image is called "Leaves" while its file is "leaves.png", so a caption showing the
    // capital letter took its text from the image and not from the file.
    Ref<const TQPageBackgroundImage> leaves(std::int32_t positioning, double alpha) {
        return makeRef<TQPageBackgroundImage>(
            QStringLiteral("Leaves"), ObjectRef(TQImageData::withFilePath(pictureFile("leaves.png"))),
            TQBackgroundImagePositioning::backgroundImagePositioningWithValue(positioning), alpha);
    }
    // Expects exactly one change to have been sent, under the background image key. The pointer
    // belongs to the recorded list and is good only until that list changes; with nothing sent it
    // is null, which callers assert on.
    const TQPageBackgroundImage* sentImage() const {
        EXPECT_EQ(owner.sent.size(), 1u);
        if (owner.sent.empty()) return nullptr;
        EXPECT_EQ(owner.sent[0].first, kOddBackgroundImage);
        return objectCast<const TQPageBackgroundImage>(owner.sent[0].second.get());
    }

    // The owner comes before the controller because the controller is built with a reference to
    // it, and members are destroyed in reverse order.
    RecordingOwner owner;
    TQSpreadPartAttributesUIControllerImp controller{owner};
    QTemporaryDir folder;
    QString chosenPath;
    QStringList alerted;
};

TEST_F(SpreadPartPanel, TheCaptionNamesThePartEditedAndTheOddPartsTellsWhetherEvenPagesDiffer) {
    // Only type 1 is tried with both flags: the same part reads "All Pages" when even pages do not
    // differ and "Odd Page" when they do.
    const struct {
        std::int32_t pageType;
        bool separateOddEven;
        const char* caption;
    } cases[] = {{1, false, "Editing: All Pages"},
                 {1, true, "Editing: Odd Page"},
                 {0, false, "Editing: First Page"},
                 {2, true, "Editing: Even Page"}};
    for (const auto& c : cases) {
        // The page type is set before the attributes, so the caption read below reflects both.
        controller.setPageType(c.pageType);
        controller.setSpreadPartAttributes(makeRef<TQSpreadPartAttributes>(), c.separateOddEven, true);
        EXPECT_EQ(controller.editingCaption()->text(), QString::fromLatin1(c.caption)) << c.pageType;
    }
}

TEST_F(SpreadPartPanel, DisabledEveryControlStillShowsTheAttributes) {
    // The last argument turns the controls off. The values must be filled in all the same, since a
    // disabled panel still informs the user.
    controller.setSpreadPartAttributes(withValue(withHeights(36, 20), kOddBackgroundImage, ObjectRef(leaves(2, 0.5))),
                                       false, false);
    for (QWidget* control : std::initializer_list<QWidget*>{
             controller.headerCheckbox(), controller.footerCheckbox(), controller.headerHeightField(),
             controller.footerHeightField(), controller.headerHeightStepper(), controller.footerHeightStepper(),
             controller.imageCheckbox(), controller.imageSelectButton(), controller.imagePositioningPopup(),
             controller.imageAlphaField(), controller.imageAlphaSlider(), controller.backgroundColorWell()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(controller.headerCheckbox()->isChecked());
    EXPECT_EQ(controller.headerHeightField()->text(), QStringLiteral("36 pt"));
    EXPECT_EQ(controller.footerHeightField()->text(), QStringLiteral("20 pt"));
    EXPECT_EQ(controller.imageNameCaption()->text(), QStringLiteral("Leaves"));
    // The slider counts in hundredths, so an alpha of 0.5 stands at 50.
    EXPECT_EQ(controller.imageAlphaSlider()->value(), 50);
}

TEST_F(SpreadPartPanel, TheImageTurnedOnWithoutAPictureChosenStaysOffAndSendsNothing) {
    // The two ways to end up without a picture: an empty path, which is how a cancelled chooser
    // answers, and a file that cannot be decoded. Only the second one alerts.
    const struct {
        const char* file;  // null: the dialog cancelled
        bool alerts;
    } cases[] = {{nullptr, false}, {"notes.png", true}};
    for (const auto& c : cases) {
        chosenPath = c.file ? folder.filePath(QString::fromLatin1(c.file)) : QString();
        if (c.file) {
            // The file exists and has a picture's suffix but holds plain text, so the refusal
            // comes from its content and not from a missing file.
            QFile text(chosenPath);
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("no picture here");
        }
        // Alerts are counted per case and so are cleared, while the owner's record is left alone
        // because it must stay empty through both cases.
        alerted.clear();
        controller.setSpreadPartAttributes(makeRef<TQSpreadPartAttributes>(), false, true);
        controller.imageCheckbox()->click();
        // The click itself ticks the box, so finding it unticked shows that the panel put it back
        // after the failed choice.
        EXPECT_FALSE(controller.imageCheckbox()->isChecked()) << c.file;
        EXPECT_TRUE(owner.sent.empty()) << c.file;
        EXPECT_EQ(alerted.size(), c.alerts ? 1 : 0) << c.file;
    }
}

TEST_F(SpreadPartPanel, TheImageTurnedOnWithAPictureSendsItNamedAfterTheFileCentredAndOpaque) {
    chosenPath = pictureFile("Autumn leaves.png");
    controller.setSpreadPartAttributes(makeRef<TQSpreadPartAttributes>(), false, true);
    controller.imageCheckbox()->click();
    const TQPageBackgroundImage* image = sentImage();
    ASSERT_TRUE(image);
    // The name is the file's name without folder or suffix.
    EXPECT_EQ(image->imageName(), QStringLiteral("Autumn leaves"));
    // Value 4 is the centred positioning that a newly chosen picture starts with.
    EXPECT_EQ(image->positioning()->value(), 4);
    EXPECT_EQ(image->alpha(), 1.0);
    ASSERT_TRUE(image->imageData());
}

TEST_F(SpreadPartPanel, AUnitChangeShowsBothHeightsInTheNewUnitAtOnce) {
    // The header is one centimeter in points, about 28.346, and the footer is 72 points, which is
    // one inch or 2.54 cm.
    controller.setSpreadPartAttributes(withHeights(TQMeasureUnit::kPointsPerCentimeter, 72), false, true);
    EXPECT_EQ(controller.headerHeightField()->text(), QStringLiteral("28.346 pt"));
    // Nothing is called on the controller between this line and the checks, so the change of unit
    // alone has to refresh both fields.
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kCentimeters)->makeDefault();
    EXPECT_EQ(controller.headerHeightField()->text(), QStringLiteral("1 cm"));
    EXPECT_EQ(controller.footerHeightField()->text(), QStringLiteral("2.54 cm"));
    // The heights in points are the same as before; only their display changed, so the owner must
    // not hear of an edit.
    EXPECT_TRUE(owner.sent.empty());
}

TEST_F(SpreadPartPanel, TheOpacitySliderSendsTheSameImageWithTheNewAlpha) {
    // The image stays referenced here so that the sent one can be compared with it after the
    // slider moves.
    const Ref<const TQPageBackgroundImage> shown = leaves(2, 1);
    controller.setSpreadPartAttributes(withValue(makeRef<TQSpreadPartAttributes>(), kOddBackgroundImage, shown), false,
                                       true);
    // 40 on the slider is sent as an alpha of 0.4.
    controller.imageAlphaSlider()->setValue(40);
    const TQPageBackgroundImage* image = sentImage();
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->alpha(), 0.4);
    EXPECT_EQ(image->imageName(), QStringLiteral("Leaves"));
    // Pointer equality shows that the picture data is shared with the earlier image and not loaded
    // again.
    EXPECT_EQ(image->imageData().get(), shown->imageData().get());
    EXPECT_EQ(image->positioning(), shown->positioning());
}

TEST_F(SpreadPartPanel, TheHeightSteppersRunFrom2To500InStepsOf4) {
    // 498 lies less than one step below the maximum: the footer's step would reach 502 and stops
    // at 500, while the header goes from 36 to 40.
    controller.setSpreadPartAttributes(withHeights(36, 498), false, true);
    for (QDoubleSpinBox* stepper : {controller.headerHeightStepper(), controller.footerHeightStepper()}) {
        EXPECT_EQ(stepper->minimum(), 2);
        EXPECT_EQ(stepper->maximum(), 500);
        EXPECT_EQ(stepper->singleStep(), 4);
    }
    controller.headerHeightStepper()->stepUp();
    controller.footerHeightStepper()->stepUp();
    // Each step sends exactly one change. The count is asserted because the loop below indexes
    // both entries.
    ASSERT_EQ(owner.sent.size(), 2u);
    const std::pair<QString, double> expected[] = {{kOddHeaderHeightOverride, 40}, {kOddFooterHeightOverride, 500}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(owner.sent[i].first, expected[i].first);
        const auto* height = objectCast<const TQFloat>(owner.sent[i].second.get());
        ASSERT_TRUE(height);
        EXPECT_EQ(height->number(), expected[i].second);
    }
}

TEST_F(SpreadPartPanel, ATypedHeightIsReadInTheUsersUnitAndRefusedTextSendsNothing) {
    // The unit is switched before the attributes are shown, so 36 points appear as 1.27 cm and
    // typed numbers count as centimeters.
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kCentimeters)->makeDefault();
    controller.setSpreadPartAttributes(withHeights(36, 20), false, true);
    const struct {
        const char* typed;
        double sent;  // 0: nothing
    } cases[] = {{"2", 2 * TQMeasureUnit::kPointsPerCentimeter}, {"-1", 0}, {"tall", 0}};
    for (const auto& c : cases) {
        owner.sent.clear();
        controller.headerHeightField()->setText(QString::fromLatin1(c.typed));
        // setText does not emit editingFinished, so the end of typing is signalled by hand.
        emit controller.headerHeightField()->editingFinished();
        if (c.sent == 0) {
            EXPECT_TRUE(owner.sent.empty()) << c.typed;
            // Refused text gives way to the height last shown. That is still 36 points even after
            // the accepted "2", because the recording owner never feeds the new height back.
            EXPECT_EQ(controller.headerHeightField()->text(), QStringLiteral("1.27 cm")) << c.typed;
            continue;
        }
        ASSERT_EQ(owner.sent.size(), 1u) << c.typed;
        EXPECT_EQ(owner.sent[0].first, kOddHeaderHeightOverride);
        const auto* height = objectCast<const TQFloat>(owner.sent[0].second.get());
        ASSERT_TRUE(height);
        // "2" is sent as about 56.69 points; the tolerance allows for rounding in the conversion.
        EXPECT_NEAR(height->number(), c.sent, 1e-3) << c.typed;
    }
}

}  // namespace
}  // namespace kavrit::spreadparttest

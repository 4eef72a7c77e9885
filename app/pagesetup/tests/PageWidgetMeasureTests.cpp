// The measures beside the page picture: their bars, drawing, and the lengths dragged, stepped and
// typed.
#include "app/pagesetup/tests/PageWidgetTestSupport.h"

#include "app/services/TQKeyEvent.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <QDialog>
#include <QPushButton>
#include <QScopeGuard>

namespace kavrit::pagewidgettest {
namespace {

// A measure over an owner that records the pairs it is sent.
class MeasureOwner final : public TQPageWidgetElementOwner {
public:
    TQView& pictureView() override { return view; }
    void deselectAllButMe(TQPageWidgetElement&) override {}
    void setMargins(const TQPageMargins&) override {}
    void setBackgroundImage(Ref<const TQPageBackgroundImage>) override {}
    // Records the two lengths in the order sent and does not set them on the measure, which
    // therefore keeps its old lengths after an edit.
    void setFirstMeasureValue(double first, double second, TQPageWidgetMeasure&) override {
        pairs.emplace_back(first, second);
    }
    void refreshRenderingForMeasure(TQPageWidgetMeasure&) override { ++refreshes; }
    void linkToColorPanel(const QColor&) override {}
    void setHoverAreas(const TQPageWidgetElement&, std::vector<TQHoverArea>) override {}
    void setNeedsDisplay() override {}
    void setNeedsDisplayInRect(const Rect&) override {}

    TQView view;
    std::vector<std::pair<double, double>> pairs;
    int refreshes = 0;
};

// Tests a measure on its own, without a picture: keys go straight to a bar's keyDown and results
// are read from the owner's pairs. The tests after this fixture's run the same bars inside the
// real picture.
class PageWidgetMeasure : public ::testing::Test {
protected:
    // The default unit is shared by the whole process, so it is remembered here and put back in
    // TearDown. Points make a typed number equal to the length sent.
    void SetUp() override {
        previousUnit = TQMeasureUnit::defaultMeasureUnit()->value();
        TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault();
    }
    void TearDown() override { TQMeasureUnit::measureUnitWithValue(previousUnit)->makeDefault(); }
    // A vertical measure one view point a page point.
    TQPageWidgetMeasure& vertical(TQPageWidgetMeasureType type, double length) {
        // Replaces the measure of an earlier call, so references to that one or its bars must not
        // be used afterwards. The frame's height equals the length it stands for, which makes the
        // scale 1.
        measure = std::make_unique<TQPageWidgetMeasure>(false, true, TQRGBColorMake(0, 0, 0), owner);
        measure->setType(type);
        measure->setFrame(MakeRect(0, 0, 9, length), length);
        return *measure;
    }
    TQKeyEvent keyOf(QString characters) {
        TQKeyEvent event;
        event.characters = event.charactersIgnoringModifiers = std::move(characters);
        return event;
    }
    bool type(TQMeasureBar& bar, const QString& text) {
        bool handled = true;
        // The key is sent before the earlier result is looked at, so the remaining characters
        // still arrive after one is refused. The result is true only if every key was taken.
        for (QChar c : text) handled = bar.keyDown(keyOf(QString(c))) && handled;
        return handled;
    }

    // Declared before the measure, which refers to it, so that it is destroyed after it.
    MeasureOwner owner;
    std::unique_ptr<TQPageWidgetMeasure> measure;
    std::int32_t previousUnit = 0;
};

TEST_F(PageWidgetMeasure, ATBarJustTwoPointsLongerThanItsLabelShowsTicksWithoutLines) {
    TQPageWidgetMeasure& m = vertical(TQPageWidgetMeasureType::StartT, 500);
    m.setFirstMeasure(72, 0, 0);
    const TQMeasureBar& bar = m.bar(TQPageWidgetMeasure::startBar);
    // Measured once at 72 and used for the other lengths too: along a vertical bar the label takes
    // up its height, which the test treats as constant.
    const double label = bar.valueRect().size.height;
    const auto rectsDrawn = [&](double length) {
        m.setFirstMeasure(length, 0, 0);
        TQRecordingGraphicsContext context;
        bar.drawInContext(context);
        const auto fills = context.callsOfKind(TQGraphicsCallKind::fillRects);
        // Counts the rectangles of the first fill; no fill at all counts as 0, which is how a bar
        // showing just its label is recognised.
        return fills.empty() ? std::size_t(0) : fills[0].rects.size();
    };
    EXPECT_EQ(rectsDrawn(label + 2), 2u);  // the two ticks
    EXPECT_EQ(rectsDrawn(label + 6), 4u);  // and the lines
    EXPECT_EQ(rectsDrawn(label + 1), 0u);  // only the label
}

TEST_F(PageWidgetMeasure, TheLimitShortensTheBarNotItsLabel) {
    TQPageWidgetMeasure& m = vertical(TQPageWidgetMeasureType::StartMiddleEnd, 800);
    // The last argument limits the drawn length: 200 is drawn as 150 while the label keeps 200,
    // and the body starts where the drawn bar ends. The tests that pass 0 set no limit.
    m.setFirstMeasure(200, 40, 150);
    const TQMeasureBar& start = m.bar(TQPageWidgetMeasure::startBar);
    EXPECT_EQ(start.range().length, 150);
    EXPECT_EQ(start.value(), 200);
    EXPECT_EQ(start.valueString(), QStringLiteral("200"));
    EXPECT_EQ(m.bar(TQPageWidgetMeasure::middleBar).range().location, 150);
}

TEST_F(PageWidgetMeasure, TheBodyOfATypeFiveMeasureStaysCentred) {
    struct Case {
        double body;
        std::pair<double, double> sent;
    } cases[] = {{250, {125, 125}}, {251, {124, 125}}, {300, {100, 100}}, {600, {0, 0}}};
    // The outer lengths share what the body leaves of 500. A body of 251 leaves 249, split into
    // whole points as 124 and 125; one of 600 leaves less than nothing, so both become 0.
    for (const Case& c : cases) {
        TQPageWidgetMeasure& m = vertical(TQPageWidgetMeasureType::StartMiddleEnd, 500);
        m.setFirstMeasure(100, 100, 0);
        // The measure is new in each case but the owner is not, so its list is emptied before the
        // one pair is expected.
        owner.pairs.clear();
        m.sendValueChangeOfBar(m.bar(TQPageWidgetMeasure::middleBar), c.body);
        ASSERT_EQ(owner.pairs.size(), 1u) << c.body;
        EXPECT_EQ(owner.pairs[0], c.sent) << c.body;
    }
}

TEST_F(PageWidgetMeasure, TypeFourChangesNothing) {
    TQPageWidgetMeasure& m = vertical(TQPageWidgetMeasureType::Middle, 500);
    m.setStartMargin(72, 72);
    TQMeasureBar& body = m.bar(TQPageWidgetMeasure::middleBar);
    // The body is selected first, so the keys are not turned away merely because the bar is
    // unselected. With the body as its one bar, this type has no outer length to send.
    m.selectBar(body);
    body.keyDown(keyOf(QString(QChar(kTQUpArrowFunctionKey))));
    type(body, QStringLiteral("20\r"));
    m.sendValueChangeOfBar(body, 100);
    EXPECT_TRUE(owner.pairs.empty());
}

TEST_F(PageWidgetMeasure, LengthsShowAndAreTypedInTheUsersUnit) {
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kCentimeters)->makeDefault();
    TQPageWidgetMeasure& m = vertical(TQPageWidgetMeasureType::StartT, 842);
    m.setFirstMeasure(72, 0, 0);
    TQMeasureBar& bar = m.bar(TQPageWidgetMeasure::startBar);
    // 72 points are one inch, 2.54 cm. The expected text comes from QLocale because the decimal
    // sign depends on the locale.
    EXPECT_EQ(bar.valueString(), QLocale().toString(2.54));
    m.selectBar(bar);
    EXPECT_TRUE(type(bar, QStringLiteral("3")));
    EXPECT_EQ(bar.valueString(), QStringLiteral("3"));
    EXPECT_TRUE(bar.keyDown(keyOf(QStringLiteral("\r"))));
    ASSERT_EQ(owner.pairs.size(), 1u);
    // 3 / 2.54 * 72 is about 85.039368; comparing as float ignores differences in the last digits
    // of the double.
    EXPECT_EQ(float(owner.pairs[0].first), float(85.039368));
    EXPECT_FALSE(bar.typedString());
}

TEST_F(PageWidgetMeasure, ATypoBeepsAndKeepsTheLength) {
    TQPageWidgetMeasure& m = vertical(TQPageWidgetMeasureType::StartT, 842);
    m.setFirstMeasure(72, 0, 0);
    TQMeasureBar& bar = m.bar(TQPageWidgetMeasure::startBar);
    m.selectBar(bar);
    const BeepCounter beeps;
    type(bar, QStringLiteral(","));
    bar.keyDown(keyOf(QStringLiteral("\r")));
    // The comma is not a number by itself, so Return beeps, sends nothing and brings the label
    // back to 72.
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_TRUE(owner.pairs.empty());
    EXPECT_EQ(bar.valueString(), QStringLiteral("72"));
    // Return, Enter or Delete with nothing typed, and keys that are no digits, beep and are taken.
    for (const QString& k :
         {QStringLiteral("\r"), QString(QChar(0x7F)), QStringLiteral("x"), QString(QChar(kTQRightArrowFunctionKey))})
        EXPECT_TRUE(bar.keyDown(keyOf(k)));
    // The counter runs on from the typo: 1 beep before and one for each of the four keys.
    EXPECT_EQ(beeps.count(), 5);
    // Delete takes back the last digit typed.
    type(bar, QStringLiteral("12"));
    EXPECT_TRUE(bar.keyDown(keyOf(QString(QChar(0x7F)))));
    EXPECT_EQ(bar.valueString(), QStringLiteral("1"));
}

TEST_F(PageWidgetMeasure, ArrowsStepAlongTheBarAndTheBodyTwice) {
    TQPageWidgetMeasure& m = vertical(TQPageWidgetMeasureType::StartMiddleEnd, 842);
    m.setFirstMeasure(72, 72, 0);
    TQMeasureBar& top = m.bar(TQPageWidgetMeasure::endBar);
    m.selectBar(top);
    EXPECT_TRUE(top.keyDown(keyOf(QString(QChar(kTQUpArrowFunctionKey)))));
    ASSERT_EQ(owner.pairs.size(), 1u);
    // The end bar is the second length, so the first stays 72.
    EXPECT_EQ(owner.pairs[0], std::make_pair(72.0, 73.0));
    // The body grows by two steps: each outer length shrinks by one.
    TQMeasureBar& body = m.bar(TQPageWidgetMeasure::middleBar);
    m.selectBar(body);
    EXPECT_TRUE(body.keyDown(keyOf(QString(QChar(kTQUpArrowFunctionKey)))));
    ASSERT_EQ(owner.pairs.size(), 2u);
    // Counted from 72 and 72, not from the 73 sent before, as the owner did not hand it back. The
    // body goes from 698 to 700.
    EXPECT_EQ(owner.pairs[1], std::make_pair(71.0, 71.0));
    // An unselected bar leaves the key alone, silently.
    const BeepCounter beeps;
    // False tells the caller that the key was not used.
    EXPECT_FALSE(m.bar(TQPageWidgetMeasure::startBar).keyDown(keyOf(QStringLiteral("5"))));
    EXPECT_EQ(beeps.count(), 0);
}

using PageWidgetMeasureInPicture = PageWidgetTest;

TEST_F(PageWidgetMeasureInPicture, AClickOnTheTopLabelAndATypedValueSetTheTopMargin) {
    show({.top = 72, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54});
    TQPageWidgetMeasure& measure = picture->topBottomMarginMeasure();
    TQMeasureBar& top = measure.bar(TQPageWidgetMeasure::endBar);
    const Rect label = top.valueRect();
    click(MakePoint(label.midX(), label.midY()));
    EXPECT_TRUE(top.selected());
    key('2');
    key('0');
    key('0');
    key(Qt::Key_Return);
    // The three digits send nothing by themselves; Return sends the finished number once, with the
    // other margins unchanged.
    ASSERT_EQ(owner.margins.size(), 1u);
    EXPECT_EQ(owner.margins[0].top, 200);
    EXPECT_EQ(owner.margins[0].bottom, 72);
    EXPECT_EQ(owner.margins[0].innerOrLeft, 90);
}

TEST_F(PageWidgetMeasureInPicture, AReturnRefusedByTheSelectedBarLeavesTheDefaultButtonAlone) {
    QDialog dialog;
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
    // The picture keeps its view: the dialog gives it back before it goes.
    view().setParent(&dialog);
    // Declared after the dialog, so it runs before the dialog's destructor. Otherwise Qt would
    // delete the view as the dialog's child although the picture owns it.
    const auto giveBack = qScopeGuard([this] { view().setParent(nullptr); });
    // Changing a widget's parent hides it, so it has to be shown again.
    view().show();
    dialog.show();
    show({.top = 72, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54});
    TQMeasureBar& top = picture->topBottomMarginMeasure().bar(TQPageWidgetMeasure::endBar);
    const Rect label = top.valueRect();
    click(MakePoint(label.midX(), label.midY()));
    EXPECT_TRUE(top.selected());
    view().setFocus();
    const BeepCounter beeps;
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    // Nothing was typed, so each of the two keys is refused with a beep. The view must still take
    // them, because a Return passed on to a QDialog would click its default button.
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(owner.margins.empty());
}

TEST_F(PageWidgetMeasureInPicture, DraggingALabelUpLengthensIt) {
    show({.top = 72, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54});
    const Rect label = picture->leftMarginMeasure().bar(TQPageWidgetMeasure::startBar).valueRect();
    const Point from = MakePoint(label.midX(), label.midY());
    drag({from, MakePoint(from.x + 30, from.y + 10)});
    ASSERT_EQ(owner.margins.size(), 1u);
    // Only the 10 points upwards count, although this bar lies flat: 10 / (174 / 595) is about 34
    // page points, giving 124. The 30 sideways would add over 100. The tolerance covers rounding
    // to pixels and whole points.
    EXPECT_NEAR(owner.margins[0].innerOrLeft, 90 + 10 / (174.0 / 595), 2);
}

}  // namespace
}  // namespace kavrit::pagewidgettest

// The margin ruler and the tab well over a scripted paragraph editor: the scale and markers drawn
// into a recording context, the geometry and fitting, and the editing driven by posted mouse
// events through the view's own mouse loop (its clock advanced by the test).
#include "app/views/TQMarginRulerView.h"

#include "app/services/tests/ManualMouseClock.h"
#include "app/services/tests/TestDrags.h"
#include "app/views/tests/DocumentViewTestSupport.h"

#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"
#include "shaping/TQFont.h"

#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace kavrit {
namespace {

using viewtest::postMouse;
using viewtest::runSteps;

// A paragraph of a 400-point column drawn from x 50 to 450 of the ruler at 100 %.
class ScriptedParagraph final : public TQParagraphAttributesUIClient, public TQParagraphUIOwner {
public:
    Ref<TQParagraphStyle> style = TQParagraphStyle::make("p", "TQPS-ruler", "", nullptr);
    // At 100 % and left to right a value v lies at x 50 + v, so the pointer positions in the tests
    // can be read as values. Tests change these fields and then call adjust to have the ruler
    // follow them.
    double start = 0, end = 0, indent = 0;
    std::int32_t direction = 0;
    std::vector<Ref<const TQTab>> tabs;
    double zoom = 100;
    double left = 50, right = 450;
    std::uint64_t selected = 0;
    std::vector<std::pair<QString, ObjectRef>> writes;
    int starts = 0, finishes = 0;

    std::optional<Rect> paragraphContainerRectInView(const QWidget&) override {
        return MakeRect(left, 0, right - left, 20);
    }
    // Builds a new dictionary from the fields on each call, so a write made by the ruler is seen
    // at its next read.
    AttributedString::Attributes paragraphAttributes() override {
        auto d = Dictionary::make();
        d->setObjectForKey(style, xml_paragraph_style);
        d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithValue(direction)), xml_direction);
        d->setObjectForKey(TQParagraphMargins::marginsWithStartEndIndent(start, end, indent), xml_margins);
        d->setObjectForKey(makeRef<TQTabGroup>(TQTabGroup::Tabs(tabs)), xml_tab_stops);
        return d;
    }
    std::uint64_t getSelectedTab() override { return selected; }
    void setSelectedTab(std::uint64_t id) override { selected = id; }
    // Writes take effect as the document would show them at the next adjust.
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) override {
        // The value's type decides what is applied, not the key: margins set the three distances,
        // a tab group replaces the stops, and a value of another type is only logged.
        writes.emplace_back(key, value);
        if (const auto* margins = objectCast<const TQParagraphMargins>(value.get()))
            margins->startEndIndent(&start, &end, &indent);
        if (const auto* group = objectCast<const TQTabGroup>(value.get())) tabs = group->array();
    }
    void startContinuesChanges() override { ++starts; }
    void finishContinuesChanges() override { ++finishes; }

    TQParagraphAttributesUIClient* getParagraphAttributesEditor() override { return this; }
    TQListAttributesUIClient* getListAttributesEditor() override { return nullptr; }
    double getViewZoomPercent() override { return zoom; }

    void addTab(std::int32_t kind, double position, std::uint64_t id) {
        tabs.push_back(makeRef<TQTab>(TQTabType::tabTypeWithValue(kind), position, u'.', nullptr, id));
    }
    std::vector<double> tabPositions() const {
        std::vector<double> out;
        for (const auto& t : tabs) out.push_back(t->position());
        return out;
    }
};

class MarginRuler : public ::testing::Test {
protected:
    void SetUp() override {
        // The default unit outlives the fixture, so it is kept here and put back in TearDown;
        // otherwise a test run later would start with this one's unit.
        previousUnit = TQMeasureUnit::defaultMeasureUnit()->value();
        useUnit(TQMeasureUnit::kPoints);
        ruler.resize(500, 30);
        ruler.setMouseLoopClock(clock);
        ruler.setController(&paragraph);
        // Answers for the popup menu at once, so no test waits for a user: it records the titles
        // and the preselected index and returns menuAnswer, where -1 stands for nothing chosen.
        ruler.setMenus({.popupMenu = [this](QMenu& menu, QPoint, int selectedIndex) {
            menuTitles.clear();
            for (QAction* a : menu.actions()) menuTitles << a->text();
            menuSelected = selectedIndex;
            return menuAnswer;
        }});
    }
    void TearDown() override { useUnit(previousUnit); }
    static void useUnit(std::int32_t unit) { TQMeasureUnit::measureUnitWithValue(unit)->makeDefault(); }

    // Widget coordinates of a ruler point (y up from the bottom edge).
    QPointF at(double x, double y) const { return ruler.convertPointToWidget({x, y}); }
    // A press at one ruler point, moves through the others, the release at the last; the clock
    // passes `hold` seconds before the first move.
    void drag(std::vector<Point> points, Qt::KeyboardModifiers modifiers = {}, double hold = 0) {
        // The press enters the view's mouse loop and does not return until the release, so all
        // that follows the press is lined up before it. With a single point there are no moves: a
        // click, or a held press when hold is set. The list of points must not be empty.
        std::deque<std::function<void()>> steps;
        if (hold > 0) steps.push_back([this, hold] { clock->advance(hold); });
        for (std::size_t i = 1; i < points.size(); ++i)
            steps.push_back(
                [this, p = points[i], modifiers] { postMouse(&ruler, QEvent::MouseMove, at(p.x, p.y), modifiers); });
        steps.push_back([this, p = points.back(), modifiers] {
            postMouse(&ruler, QEvent::MouseButtonRelease, at(p.x, p.y), modifiers);
        });
        runSteps(std::move(steps));
        QTest::mousePress(&ruler, Qt::LeftButton, modifiers, at(points[0].x, points[0].y).toPoint());
        QCoreApplication::processEvents();
    }

    // The numbers drawn, in the order of their x, with their x.
    std::vector<std::pair<QString, double>> numbers() {
        TQRecordingGraphicsContext context;
        ruler.drawRect(context, MakeRect(0, 0, 500, 30));
        const TQFont* font = ruler.numberFont();
        // The recording holds glyph numbers, not characters, so the font's glyphs for 0 to 9 are
        // mapped back to digits. The font is asked for after drawing and may be null; the texts
        // then hold null characters and match no expected number.
        std::map<std::uint16_t, QChar> digits;
        for (char c = '0'; c <= '9'; ++c)
            if (font) digits[font->getGlyphID(std::uint32_t(c))] = QChar(c);
        std::vector<std::pair<QString, double>> out;
        for (const TQGraphicsCall& call : context.calls()) {
            if (call.kind != TQGraphicsCallKind::showGlyphs || call.glyphs.empty()) continue;
            QString text;
            for (const TQGraphicsGlyph& g : call.glyphs) text += digits[g.glyph];
            out.emplace_back(text, call.glyphs.front().x);
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return out;
    }
    // Destination x and alpha of every image drawn.
    std::vector<std::pair<double, double>> images() {
        TQRecordingGraphicsContext context;
        ruler.drawRect(context, MakeRect(0, 0, 500, 30));
        std::vector<std::pair<double, double>> out;
        for (const TQGraphicsCall& call : context.calls())
            if (call.kind == TQGraphicsCallKind::drawImage) out.emplace_back(call.rects[0].minX(), call.value);
        return out;
    }

    std::int32_t previousUnit = 0;
    std::shared_ptr<ManualMouseClock> clock = std::make_shared<ManualMouseClock>();
    ScriptedParagraph paragraph;
    TQMarginRulerView ruler;
    QStringList menuTitles;
    // -2 is no index and differs from -1, so a menu that was not opened can be told apart.
    int menuSelected = -2, menuAnswer = -1;
};

TEST_F(MarginRuler, NumbersFollowUnitZoomAndDirection) {
    struct Case {
        std::int32_t unit;
        double zoom;
        std::int32_t direction;
        std::vector<QString> firstNumbers;  // in reading order from the start side
    };
    // The step between numbers grows as the zoom shrinks: 144 points at 25 % are 36 apart on the
    // ruler, while at 20 % they would be 28.8, and the step becomes 288, or 57.6 apart.
    const Case cases[] = {
        {TQMeasureUnit::kCentimeters, 100, 0, {"0", "1", "2", "3"}},
        {TQMeasureUnit::kPoints, 25, 0, {"0", "144", "288"}},
        {TQMeasureUnit::kPoints, 20, 0, {"0", "288", "576"}},
        {TQMeasureUnit::kCentimeters, 100, 1, {"0", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        useUnit(c.unit);
        paragraph.zoom = c.zoom;
        paragraph.direction = c.direction;
        ruler.adjust();
        auto drawn = numbers();
        if (c.direction == 1) std::reverse(drawn.begin(), drawn.end());
        ASSERT_GE(drawn.size(), c.firstNumbers.size()) << c.unit << " " << c.zoom;
        // Numbers count from the start side only: nothing is numbered outside it.
        for (std::size_t i = 0; i < c.firstNumbers.size(); ++i)
            EXPECT_EQ(drawn[i].first, c.firstNumbers[i]) << c.unit << " " << c.zoom << " " << c.direction;
        if (c.direction == 0)
            EXPECT_DOUBLE_EQ(drawn[0].second, 52.5);  // 2 after the tick at 50.5
        else
            EXPECT_LT(drawn[0].second, 450 - 3);  // ending 3 before the tick at the right edge
    }
}

TEST_F(MarginRuler, TicksGoOnOutsideTheStartSide) {
    useUnit(TQMeasureUnit::kCentimeters);
    ruler.adjust();
    TQRecordingGraphicsContext context;
    ruler.drawRect(context, MakeRect(0, 0, 500, 30));
    bool tickBeforeZero = false;
    for (const TQGraphicsCall& call : context.calls())
        if (call.kind == TQGraphicsCallKind::moveTo && call.points[0].x < 50 && call.points[0].y == 15)
            tickBeforeZero = true;
    EXPECT_TRUE(tickBeforeZero);
}

TEST_F(MarginRuler, MarginsThatDoNotFitShareTheWidth) {
    struct Case {
        double start, end, indent;
        double shownStart, shownEnd, shownIndent;
    };
    // The column is 400 wide. Margins of 200 and 300 add up to 500, so both are scaled by 400 /
    // 500, to 160 and 240. The indent is capped at what the end margin leaves, counted from the
    // column's edge and not from the start margin: 400 - 300 = 100 in the last row.
    const Case cases[] = {
        {200, 300, 0, 160, 240, 0},
        {100, 100, 50, 100, 100, 50},
        {0, 0, 500, 0, 0, 400},  // no margins to share: the indent is limited to the width
        {100, 300, 350, 100, 300, 100},
    };
    for (const Case& c : cases) {
        paragraph.start = c.start, paragraph.end = c.end, paragraph.indent = c.indent;
        ruler.adjust();
        EXPECT_DOUBLE_EQ(ruler.startMargin(), c.shownStart) << c.start << " " << c.end << " " << c.indent;
        EXPECT_DOUBLE_EQ(ruler.endMargin(), c.shownEnd);
        EXPECT_DOUBLE_EQ(ruler.indent(), c.shownIndent);
    }
}

TEST_F(MarginRuler, PositionsMirrorForRightToLeftAndFollowZoom) {
    // At 200 % the column has to be 800 wide, hence right at 850, to stay 400 points. Start 20
    // lies at 50 + 40 = 90 and end 30 at 850 - 60 = 790; right to left they change sides, to 850 -
    // 40 = 810 and 50 + 60 = 110.
    paragraph.start = 20, paragraph.end = 30, paragraph.zoom = 200, paragraph.right = 850;
    ruler.adjust();
    EXPECT_DOUBLE_EQ(ruler.locationForPart(kTQRulerStartMargin, 0), 90);
    EXPECT_DOUBLE_EQ(ruler.locationForPart(kTQRulerEndMargin, 0), 790);
    EXPECT_DOUBLE_EQ(ruler.unscaleLocation(90, false), 20);
    paragraph.direction = 1;
    ruler.adjust();
    EXPECT_DOUBLE_EQ(ruler.locationForPart(kTQRulerStartMargin, 0), 810);
    EXPECT_DOUBLE_EQ(ruler.locationForPart(kTQRulerEndMargin, 0), 110);
}

TEST_F(MarginRuler, WithoutAnEditorTheBareScaleAtFullZoom) {
    // Gives no editor and a zoom of 0. The ruler must not scale by zero, so it falls back to a
    // factor of 1, starts at x 0 and draws no markers.
    struct NoParagraph final : TQParagraphUIOwner {
        TQParagraphAttributesUIClient* getParagraphAttributesEditor() override { return nullptr; }
        TQListAttributesUIClient* getListAttributesEditor() override { return nullptr; }
        double getViewZoomPercent() override { return 0; }
    } none;
    ruler.setController(&none);
    ruler.adjust();
    EXPECT_FALSE(ruler.isActive());
    EXPECT_DOUBLE_EQ(ruler.scaleFactor(), 1);
    EXPECT_DOUBLE_EQ(ruler.left(), 0);
    EXPECT_TRUE(images().empty());
}

TEST_F(MarginRuler, TabStopPastTheEndMarginAtHalfStrength) {
    // The end margin lies at 400 - 100 = 300, between the stops at 100 and 350, so the second stop
    // is past it. That one is at x 400, and its marker starts at 395.5, rounded to 396.
    paragraph.end = 100;
    paragraph.addTab(2, 100, 1);
    paragraph.addTab(2, 350, 2);
    ruler.adjust();
    std::map<double, double> alphaAt;
    for (const auto& [x, alpha] : images()) alphaAt[x] = alpha;
    // Images are centred on the stop: the 9-point marker starts 4.5 (rounded) before it.
    EXPECT_DOUBLE_EQ(alphaAt.at(146), 1.0);
    EXPECT_DOUBLE_EQ(alphaAt.at(396), 0.5);
}

TEST_F(MarginRuler, StartMarginDragStopsBeforeTheFirstTabAsOneChange) {
    paragraph.addTab(2, 100, 1);
    ruler.adjust();
    // The pointer goes to value 150, past the stop at 100, and the margin halts 0.01 short of that
    // stop. Shift turns off snapping, which would otherwise move the value to a step.
    drag({{50, 10}, {60, 10}, {200, 10}}, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(paragraph.start, 99.99);
    // Two moves and a release, yet one start and one finish: the owner sees the whole drag as a
    // single change.
    EXPECT_EQ(paragraph.starts, 1);
    EXPECT_EQ(paragraph.finishes, 1);
    ASSERT_FALSE(paragraph.writes.empty());
    for (const auto& [key, value] : paragraph.writes) EXPECT_EQ(key, xml_margins);
}

TEST_F(MarginRuler, DraggedValuesSnapByUnitUnlessShift) {
    struct Case {
        std::int32_t unit;
        Qt::KeyboardModifiers modifiers;
        double pointerValue, expected;
    };
    const double mm = TQMeasureUnit::kCentimeterStep;
    // With mm as a millimetre, about 2.835 points, 30.2 is 10.65 steps and goes to 11. In points
    // it goes to 27, the nearest multiple of 9. Shift keeps the pointer's value as it is.
    const Case cases[] = {
        {TQMeasureUnit::kCentimeters, {}, 30.2, 11 * mm},
        {TQMeasureUnit::kPoints, {}, 30.2, 27},
        {TQMeasureUnit::kInches, {}, 32, 36},
        {TQMeasureUnit::kPoints, Qt::ShiftModifier, 30.2, 30.2},
    };
    for (const Case& c : cases) {
        useUnit(c.unit);
        // The previous case's drag has written its result into the paragraph, so the indent goes
        // back to 0 and its marker to x 50, where the next drag grabs it.
        paragraph.indent = 0;
        ruler.adjust();
        // Height chooses the marker: at x 50 a press at y 25 takes the indent, while one at y 10
        // takes the start margin. Moves keep their fractions and only the press is rounded to
        // whole pixels, so 30.2 arrives intact.
        drag({{50, 25}, {55, 25}, {50 + c.pointerValue, 25}}, c.modifiers);
        EXPECT_NEAR(paragraph.indent, c.expected, 1e-6) << c.unit;
    }
}

TEST_F(MarginRuler, TabDraggedOffIsRemovedWithAltAllOfThem) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        std::vector<double> left;
    };
    const Case cases[] = {{{}, {200}}, {Qt::AltModifier, {}}};
    for (const Case& c : cases) {
        paragraph.tabs.clear();
        paragraph.addTab(2, 100, 1);
        paragraph.addTab(2, 200, 2);
        ruler.adjust();
        // The stop at 100 is grabbed at x 150 and let go at y -10, below the ruler's bottom edge
        // at 0. That removes it, or with Alt both stops.
        drag({{150, 20}, {150, 10}, {150, -10}}, c.modifiers);
        EXPECT_EQ(paragraph.tabPositions(), c.left) << int(c.modifiers);
    }
}

TEST_F(MarginRuler, HeldPressOnAnEmptyPlaceAddsAStopAndOpensTheKindMenu) {
    struct Case {
        int answer;
        std::vector<double> stops;
        std::int32_t kindAfter;
    };
    // Menu order: combo, indent, regular, centre, reverse, decimal.
    const Case cases[] = {{-1, {}, 2}, {2, {99}, 2}, {3, {99}, 5}};
    for (const Case& c : cases) {
        paragraph.tabs.clear();
        ruler.setDefaultTabType(TQTabType::regularTab());
        ruler.adjust();
        menuAnswer = c.answer;
        drag({{150, 10}}, {}, 0.6);
        EXPECT_EQ(menuTitles.size(), 6);
        EXPECT_EQ(menuSelected, 2);
        EXPECT_EQ(paragraph.tabPositions(), c.stops) << c.answer;
        if (!c.stops.empty()) EXPECT_EQ(paragraph.tabs[0]->type()->value(), c.kindAfter);
    }
}

TEST_F(MarginRuler, TypedValueOverTheMaximumSetsTheMaximum) {
    paragraph.end = 50;
    ruler.adjust();
    drag({{50, 10}});  // a click opens the popup
    ASSERT_NE(ruler.valuePopup(), nullptr);
    TQRulerValuePopupView& popup = ruler.valuePopup()->popoverView();
    QTest::keyClicks(&popup, QStringLiteral("9999"));
    QTest::keyClick(&popup, Qt::Key_Return);
    // An end margin of 50 leaves 400 - 50 = 350 for the start, so 9999 is cut to that.
    EXPECT_DOUBLE_EQ(paragraph.start, 350);
}

TEST_F(MarginRuler, TabWellKindsDropOntoTheRuler) {
    ruler.adjust();
    struct Case {
        QString dragString;
        double y;
        std::vector<std::int32_t> kinds;
    };
    const Case cases[] = {
        {kTQCenterTabDrag, 15, {5}},
        {kTQComboTabDrag, 15, {0, 1}},
        {kTQRegularTabDrag, 40, {}},  // above the drop zone
        {QStringLiteral("other"), 15, {}},
    };
    for (const Case& c : cases) {
        paragraph.tabs.clear();
        ruler.adjust();
        QMimeData data;
        data.setData(kTQTabPasteboardType, c.dragString.toUtf8());
        // The enter event has to go first, because QApplication hands a drop to the widget that
        // accepted the enter before it.
        QDragEnterEvent enter(at(150, c.y).toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&ruler, &enter);
        QDropEvent drop(at(150, c.y), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&ruler, &drop);
        // A drop event starts out ignored, so it counts as accepted just when the ruler takes it.
        EXPECT_EQ(drop.isAccepted(), !c.kinds.empty());
        std::vector<std::int32_t> kinds;
        for (const auto& t : paragraph.tabs) kinds.push_back(t->type()->value());
        EXPECT_EQ(kinds, c.kinds) << c.dragString.toStdString();
    }
}

TEST(TabWell, SlotsKindsAndMirroring) {
    TQTabWell well;
    // Active width 53: slots 8.83 apart from 11.42, the second on plus 2.
    EXPECT_EQ(well.hitTestTabWell({well.getTabPosition(1).x, 10}), 1);
    // Halfway between two slots the lower one is hit. At y 2, below the slots, the answer is 0,
    // which means no slot, as they count from 1.
    const double between = (well.getTabPosition(2).x + well.getTabPosition(3).x) / 2;
    EXPECT_EQ(well.hitTestTabWell({between, 10}), 2);
    EXPECT_EQ(well.hitTestTabWell({between, 2}), 0);
    EXPECT_EQ(TQTabWell::tabTypeForTabWellTabType(5), 4);
    // 9 is past the six slots and falls back to kind 2, the regular one.
    EXPECT_EQ(TQTabWell::tabTypeForTabWellTabType(9), 2);
    // The regular slot's drag image is the mirrored marker for right to left.
    const QImage ltr = *well.getTabImage(3).bestRepresentation(2);
    well.setIsRTL(true);
    const QImage rtl = *well.getTabImage(3).bestRepresentation(2);
    EXPECT_NE(ltr, rtl);
    EXPECT_EQ(ltr.mirrored(true, false), rtl);
    EXPECT_EQ(*well.getTabImage(5).bestRepresentation(2), ltr);
}

TEST(TabWell, HeldSlotStartsADragAndAClickSetsTheDefault) {
    TQTabWell well;
    TQMarginRulerView ruler;
    well.setDelegate(&ruler);
    const auto clock = std::make_shared<ManualMouseClock>();
    well.setMouseLoopClock(clock);
    const TestDrags drags;
    const QPointF centre = well.convertPointToWidget(well.getTabPosition(4));
    // The release is posted ahead of the press, as the press runs the loop that waits for it. The
    // clock stands still, so this is a click: the ruler, as delegate, gets kind 5 and no drag
    // starts.
    postMouse(&well, QEvent::MouseButtonRelease, centre);
    QTest::mousePress(&well, Qt::LeftButton, {}, centre.toPoint());
    QCoreApplication::processEvents();
    EXPECT_EQ(ruler.defaultTabType()->value(), 5);
    EXPECT_TRUE(drags.empty());
    runSteps({[&] { clock->advance(0.6); }, [&] { postMouse(&well, QEvent::MouseButtonRelease, centre); }});
    QTest::mousePress(&well, Qt::LeftButton, {}, centre.toPoint());
    QCoreApplication::processEvents();
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(drags.front().data->data(kTQTabPasteboardType)), kTQCenterTabDrag);
    EXPECT_EQ(drags.front().actions, Qt::CopyAction) << "copy only";
}

TEST(TabWell, ARulerDestroyedFirstLeavesTheWellServingNone) {
    TQTabWell well;
    auto ruler = std::make_unique<TQMarginRulerView>();
    well.setDelegate(ruler.get());
    // The well was given this ruler as its delegate and outlives it. The click and the drawing
    // that follow must work without the ruler and not reach the destroyed object.
    ruler.reset();
    const QPointF centre = well.convertPointToWidget(well.getTabPosition(4));
    postMouse(&well, QEvent::MouseButtonRelease, centre);
    QTest::mousePress(&well, Qt::LeftButton, {}, centre.toPoint());
    QCoreApplication::processEvents();
    EXPECT_FALSE(well.grab().isNull()) << "drawn without a ruler";
}

}  // namespace
}  // namespace kavrit

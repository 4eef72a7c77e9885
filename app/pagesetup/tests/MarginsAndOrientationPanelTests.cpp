// The margins and orientation panel over a recording owner that, when told, applies each change
// and refreshes the panel as the page palette does; and the panel reached from the page palette.
#include "app/pagesetup/TQMarginsAndOrientationPanelImp.h"
#include "app/pagesetup/TQPageSetupPanelWindow.h"

#include "app/palettes/TQPagePalette.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Hook.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kavrit::marginspaneltest {
namespace {

// Drives the margins and orientation panel through its own widgets and reads the outcome from an
// owner that records what the panel sends. The recorder hands out the page, paper and enabled
// state; on a change it stores the value, makes it current and calls adjust(), so the widgets a
// test then checks have been refilled from the new state. The fixture sets points as the default
// unit, ties owner and panel together and shows the panel before each test. The last test puts a
// page palette and its client in the recorder's place, so that a change passes from panel through
// palette to client.
class RecordingOwner final : public TQMarginsAndOrientationPanelOwner {
public:
    bool marginsAndOrientationsPanelEnabled() override { return enabled; }
    Ref<const TQPageMarginsAndOrientation> getCurrentMarginsAndOrientation() override { return current; }
    std::optional<Size> paperSizeForMarginsAndOrientation() override { return paper; }
    void setCurrentMarginsAndOrientation(const Ref<const TQPageMarginsAndOrientation>& value) override {
        // Recorded before anything is applied, so a test counts what the panel sent and not what
        // came of it.
        sent.push_back(value);
        if (!applies) return;
        current = value;
        // Runs inside the panel's own call to the owner, so the panel has to bear being refilled
        // while it is still sending. The pointer is null in an owner not tied to a panel, as the
        // second one of the frame test.
        if (panel) panel->adjust();
    }

    bool enabled = true;
    bool applies = true;
    std::optional<Size> paper = Size{595, 842};
    TQMarginsAndOrientationPanel* panel = nullptr;
    // Top, bottom, right, left: the outer margin comes before the inner, so this page has 54 on
    // the right and 72 on the left.
    Ref<const TQPageMarginsAndOrientation> current = makeRef<TQPageMarginsAndOrientation>(false, false, 90, 90, 54, 72);
    std::vector<Ref<const TQPageMarginsAndOrientation>> sent;
};

class MarginsAndOrientationPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The default unit outlives the fixture, so it is set here before the panel is shown,
        // whatever an earlier test left in force.
        TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault();
        owner.panel = &panel;
        panel.showPanel();
    }
    // The inches test changes the default unit, which would otherwise stay in force for the tests
    // that run after it.
    void TearDown() override { TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault(); }
    // Setting the text in code does not emit editingFinished, which Qt sends on Return or when the
    // field loses focus. Emitting it by hand is what makes the panel read the text.
    static void type(QLineEdit* field, const QString& text) {
        field->setText(text);
        emit field->editingFinished();
    }

    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults"))};
    RecordingOwner owner;
    // Declared after the owner and the defaults it is given, so it is built after them and
    // destroyed before them.
    TQMarginsAndOrientationPanelImp panel{owner, defaults};
};

TEST_F(MarginsAndOrientationPanel, FacingPagesRelabelTheSideMarginsKeepingTheirValues) {
    EXPECT_EQ(panel.innerMarginCaption()->text(), QStringLiteral("Left:"));
    EXPECT_EQ(panel.outerMarginCaption()->text(), QStringLiteral("Right:"));
    // Taken before the click, because the owner's refresh refills the fields: the captions may
    // change, the values may not.
    const QString inner = panel.innerMarginField()->text(), outer = panel.outerMarginField()->text();
    panel.facingPagesCheckbox()->click();
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_TRUE(owner.sent[0]->facingPages());
    EXPECT_EQ(panel.innerMarginCaption()->text(), QStringLiteral("Inside:"));
    EXPECT_EQ(panel.outerMarginCaption()->text(), QStringLiteral("Outside:"));
    EXPECT_EQ(panel.innerMarginField()->text(), inner);
    EXPECT_EQ(panel.outerMarginField()->text(), outer);
    EXPECT_EQ(inner, QStringLiteral("72 pt"));
}

TEST_F(MarginsAndOrientationPanel, OnlyTheOtherOrientationsButtonSendsAChange) {
    const struct {
        bool landscape;
        bool clickLandscape;
        bool sends;
    } cases[] = {{.landscape = true, .clickLandscape = true, .sends = false},
                 {.landscape = false, .clickLandscape = false, .sends = false},
                 {.landscape = false, .clickLandscape = true, .sends = true},
                 {.landscape = true, .clickLandscape = false, .sends = true}};
    for (const auto& c : cases) {
        // Only the orientation is replaced; the margins carry over from the case before. Setting
        // the owner's page does not tell the panel, hence the adjust() before the click.
        owner.current = owner.current->marginsAndOrierntationBySettingLandscapeOrientation(c.landscape);
        owner.sent.clear();
        panel.adjust();
        (c.clickLandscape ? panel.landscapeOrientationButton() : panel.portraitOrientationButton())->click();
        ASSERT_EQ(owner.sent.size(), c.sends ? 1u : 0u) << c.landscape << c.clickLandscape;
        if (c.sends) EXPECT_EQ(owner.sent[0]->landscapeOrientation(), c.clickLandscape);
        // The button of the page's orientation is the one shown pressed.
        EXPECT_EQ(panel.landscapeOrientationButton()->isChecked(), owner.current->landscapeOrientation());
        // A sent change has been applied by now, so both buttons are compared with the new
        // orientation. A click on the button already pressed must leave it pressed.
        EXPECT_NE(panel.portraitOrientationButton()->isChecked(), owner.current->landscapeOrientation());
    }
}

TEST_F(MarginsAndOrientationPanel, InInchesMarginsShowAndAreReadInInches) {
    owner.current = owner.current->marginsAndOrierntationBySettingTopMargin(72);
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kInches)->makeDefault();
    // No adjust() comes between the new page and this check: the change of the default unit alone
    // makes the panel read its owner again. 72 points are 1 inch.
    EXPECT_EQ(panel.topMarginField()->text(), QStringLiteral("1 in"));
    // A bare number is read in the default unit: 1.5 x 72 = 108 points.
    type(panel.topMarginField(), QStringLiteral("1.5"));
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0]->topMargin(), 108);
    EXPECT_EQ(owner.sent[0]->bottomMargin(), 90);
}

TEST_F(MarginsAndOrientationPanel, RefusedOrUnchangedMarginTextSendsNothing) {
    // The first three are no margin at all; 90 is a good one but equals the margin already there.
    // Each time the field goes back to the owner's value with its unit, so a bare 90 becomes 90
    // pt.
    for (const char* typed : {"-4", "wide", "", "90"}) {
        type(panel.bottomMarginField(), QString::fromLatin1(typed));
        EXPECT_TRUE(owner.sent.empty()) << typed;
        EXPECT_EQ(panel.bottomMarginField()->text(), QStringLiteral("90 pt")) << typed;
    }
}

TEST_F(MarginsAndOrientationPanel, MarginsThatLeaveNoTextAreaAreRefusedWithTheReason) {
    // On A4 (595 x 842) the layout keeps a text area of at least 10 points each way.
    const auto margins = [](double top, double bottom, double left, double right, bool landscape = false) {
        // Right and left change places here, since the constructor takes the right margin first.
        return makeRef<TQPageMarginsAndOrientation>(false, landscape, top, bottom, right, left);
    };
    // What a case changes. For landscape the button is clicked and there is no typed text.
    enum Field { top, left, right, landscape };
    // Two margins fit while their sum is at most the side less 10: 531 + 54 = 585 is sent, 532 +
    // 54 = 586 is not, and in height 742 + 90 = 832 is the last to fit. A margin too large by
    // itself is told its limit, as 700 against 585; one that fails only in the sum gets a reason
    // naming the pair. Turned, the page is 595 high, so 300 + 300 is refused and 290 + 295 just
    // fits.
    const struct {
        const char* name;
        Ref<const TQPageMarginsAndOrientation> before;
        Field field;
        const char* typed;
        // Without a value there is no limit to check against, so even 2000 is sent.
        std::optional<Size> paper;
        const char* reason;  // null: sent
    } cases[] = {
        {"left and right at the width", margins(90, 90, 72, 54), left, "531", Size{595, 842}, nullptr},
        {"left and right past it", margins(90, 90, 72, 54), left, "532", Size{595, 842}, "left and right margins"},
        {"right wider than the page", margins(90, 90, 72, 54), right, "700", Size{595, 842}, "at most 585 pt"},
        {"top and bottom at the height", margins(90, 90, 72, 54), top, "742", Size{595, 842}, nullptr},
        {"top and bottom past it", margins(90, 90, 72, 54), top, "743", Size{595, 842}, "top and bottom margins"},
        {"turned, top and bottom past the width", margins(300, 300, 72, 72), landscape, nullptr, Size{595, 842},
         "page 595 pt high"},
        {"turned, within it", margins(290, 295, 72, 72), landscape, nullptr, Size{595, 842}, nullptr},
        {"a smaller paper", margins(90, 90, 72, 54), left, "300", Size{300, 400}, "at most 290 pt"},
        {"the paper not known", margins(90, 90, 72, 54), left, "2000", std::nullopt, nullptr},
        // A page that has no room already takes a change of the other pair, and one that mends it.
        {"no room, the other pair", margins(90, 90, 400, 400), top, "100", Size{595, 842}, nullptr},
        {"no room, mended", margins(90, 90, 400, 400), left, "100", Size{595, 842}, nullptr},
        {"no room, still none", margins(90, 90, 400, 400), left, "300", Size{595, 842}, "left and right margins"},
    };
    // The pages with 400 + 400 = 800 across have no room from the start: left 100 brings the sum
    // to 500 and is sent, left 300 leaves it at 700 and is refused.
    for (const auto& c : cases) {
        owner.current = c.before;
        owner.paper = c.paper;
        owner.sent.clear();
        // Must come before the field's text is noted below, or a refusal would be compared with
        // the text of the previous case.
        panel.adjust();
        // A landscape case ends up with the outer field, whose text a refused turn must leave
        // alone too.
        QLineEdit* field = c.field == top    ? panel.topMarginField()
                           : c.field == left ? panel.innerMarginField()
                                             : panel.outerMarginField();
        const QString shown = field->text();
        if (c.field == landscape)
            panel.landscapeOrientationButton()->click();
        else
            type(field, QString::fromLatin1(c.typed));
        if (!c.reason) {
            EXPECT_EQ(owner.sent.size(), 1u) << c.name;
            // A reason left by the case before must be gone as well.
            EXPECT_TRUE(panel.refusalLabel()->text().isEmpty()) << c.name;
            continue;
        }
        EXPECT_TRUE(owner.sent.empty()) << c.name;
        EXPECT_TRUE(panel.refusalLabel()->text().contains(QLatin1String(c.reason)))
            << c.name << ": " << panel.refusalLabel()->text().toStdString();
        EXPECT_EQ(field->text(), shown) << c.name;
        // Every case starts in portrait. A click toggles a checkable button by itself, so after a
        // refused turn this shows that the panel put it back.
        EXPECT_FALSE(panel.landscapeOrientationButton()->isChecked()) << c.name;
    }
}

TEST_F(MarginsAndOrientationPanel, ARefusalIsShownUntilTheNextChangeIsSent) {
    // 800 alone would fit the height, but 800 + 90 = 890 passes 832. The 100 typed later gives
    // 190.
    type(panel.topMarginField(), QStringLiteral("800"));
    ASSERT_TRUE(owner.sent.empty());
    EXPECT_FALSE(panel.refusalLabel()->text().isEmpty());
    // Its reason is plain text in the panel.
    EXPECT_EQ(panel.refusalLabel()->textFormat(), Qt::PlainText);
    // The reason appears in the panel's own window and not in a separate one.
    EXPECT_EQ(panel.refusalLabel()->window(), panel.panel());
    type(panel.topMarginField(), QStringLiteral("100"));
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_TRUE(panel.refusalLabel()->text().isEmpty());
}

TEST_F(MarginsAndOrientationPanel, WithoutAFrontClientEveryControlIsDisabledAndSendsNothing) {
    owner.enabled = false;
    panel.adjust();
    for (QWidget* control : std::initializer_list<QWidget*>{
             panel.facingPagesCheckbox(), panel.portraitOrientationButton(), panel.landscapeOrientationButton(),
             panel.topMarginField(), panel.bottomMarginField(), panel.outerMarginField(), panel.innerMarginField()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The signal emitted by hand reaches the panel even from a disabled field, so the panel has to
    // hold the change back itself.
    type(panel.topMarginField(), QStringLiteral("100"));
    EXPECT_TRUE(owner.sent.empty());
}

TEST_F(MarginsAndOrientationPanel, TheFrameIsKeptUnderItsNameForTheNextPanel) {
    QWidget* window = panel.panel();
    ASSERT_TRUE(window->isWindow());
    EXPECT_FALSE(window->parentWidget());
    window->setGeometry(QRect(130, 140, 320, 200));
    // Read while the window is still open: the frame is kept as it changes, not on closing.
    const std::optional<QRect> kept =
        TQPageSetupPanelWindow::savedFrame(defaults, QStringLiteral("MarginsAndOrientationPanel"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->topLeft(), QPoint(130, 140));

    // Another owner over the same defaults, so the frame reaches the second panel through them.
    RecordingOwner other;
    TQMarginsAndOrientationPanelImp next(other, defaults);
    next.showPanel();
    EXPECT_EQ(next.panel()->geometry(), *kept);
}

// ---- from the page palette

class FixedPageAttributes final : public TQEffectivePageAttributes {
public:
    ObjectRef spreadPartAttributesForPageType(int) const override { return {}; }
    Ref<const TQPageMarginsAndOrientation> marginsAndOrientationValue() const override { return margins; }
    Ref<const TQPageMarginsAndOrientation> margins = makeRef<TQPageMarginsAndOrientation>(false, false, 90, 90, 72, 72);
};

class PageClient final : public TQPageAttributesUIClient {
public:
    Ref<const TQEffectivePageAttributes> getCurrentPageAttributes() override { return attributes; }
    // Records and applies nothing: the attributes still say 90 at the top after 200 has been sent.
    void setCurrentPageAttribute(const QString& key, const ObjectRef& value) override { sent.emplace_back(key, value); }
    std::int32_t selectedPageType() override { return 1; }
    void setSelectedPageType(std::int32_t) override {}
    std::optional<Size> paperSize() override { return paper; }

    Ref<FixedPageAttributes> attributes = makeRef<FixedPageAttributes>();
    // Smaller than A4 on purpose: a left margin of 250 beside 72 would fit 595 points but not 300.
    Size paper{300, 400};
    std::vector<std::pair<QString, ObjectRef>> sent;
};

TEST(MarginsAndOrientationFromThePagePalette, TheButtonOpensThePanelWhichTheClientsResignationDisables) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults")));
    // The maker below captures nothing, so it reaches this test's defaults through a static
    // pointer, set before the button can ask for a panel.
    static UserDefaults* panelDefaults = nullptr;
    panelDefaults = &defaults;
    const ScopedHook<TQMarginsAndOrientationPanelMaker> maker(
        TQMarginsAndOrientationPanelMakerHook(),
        [](TQMarginsAndOrientationPanelOwner& owner) -> std::unique_ptr<TQMarginsAndOrientationPanel> {
            return std::make_unique<TQMarginsAndOrientationPanelImp>(owner, *panelDefaults);
        });
    TQAttributesUIRegistry registry;
    TQPagePalette palette(registry);
    QWidget* surface = palette.paletteSurface();
    surface->show();
    PageClient client;
    palette.registerFrontPageAttributesUIClient(&client);
    auto* button = surface->findChild<QPushButton*>(QStringLiteral("page_marginsAndOrientation"));
    ASSERT_TRUE(button && button->isEnabled());
    button->click();
    QWidget* window = nullptr;
    // The panel is made behind the palette, so its window is looked up by object name; the
    // visibility check passes over a hidden window of the same name.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("MarginsAndOrientationPanel") && top->isVisible()) window = top;
    ASSERT_TRUE(window);
    auto* top = window->findChild<QLineEdit*>(QStringLiteral("topMarginField"));
    ASSERT_TRUE(top && top->isEnabled());
    // 200 + 90 + 10 = 300, within the paper's height of 400.
    top->setText(QStringLiteral("200"));
    emit top->editingFinished();
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].first, kMarginsAndOrientationOverride);
    // One change carries the whole set of margins under a single key, not just the margin that was
    // typed.
    const auto* sent = objectCast<const TQPageMarginsAndOrientation>(client.sent[0].second.get());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->topMargin(), 200);
    // The client's paper decides what leaves no text area: 250 + 72 + 10 pass its 300 points.
    auto* left = window->findChild<QLineEdit*>(QStringLiteral("innerMarginField"));
    left->setText(QStringLiteral("250"));
    emit left->editingFinished();
    EXPECT_EQ(client.sent.size(), 1u);
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("marginsRefusalLabel"))->text().isEmpty());

    // What the palettes' block does while modal work runs: the page clients resign.
    palette.resignFrontPageAttributesUIClient(&client);
    EXPECT_FALSE(top->isEnabled());
    top->setText(QStringLiteral("300"));
    emit top->editingFinished();
    EXPECT_EQ(client.sent.size(), 1u);
}

}  // namespace
}  // namespace kavrit::marginspaneltest

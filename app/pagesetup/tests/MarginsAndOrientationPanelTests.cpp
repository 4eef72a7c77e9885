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

class RecordingOwner final : public TQMarginsAndOrientationPanelOwner {
public:
    bool marginsAndOrientationsPanelEnabled() override { return enabled; }
    Ref<const TQPageMarginsAndOrientation> getCurrentMarginsAndOrientation() override { return current; }
    void setCurrentMarginsAndOrientation(const Ref<const TQPageMarginsAndOrientation>& value) override {
        sent.push_back(value);
        if (!applies) return;
        current = value;
        if (panel) panel->adjust();
    }

    bool enabled = true;
    bool applies = true;
    TQMarginsAndOrientationPanel* panel = nullptr;
    Ref<const TQPageMarginsAndOrientation> current = makeRef<TQPageMarginsAndOrientation>(false, false, 90, 90, 54, 72);
    std::vector<Ref<const TQPageMarginsAndOrientation>> sent;
};

class MarginsAndOrientationPanel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault();
        owner.panel = &panel;
        panel.showPanel();
    }
    void TearDown() override { TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault(); }
    static void type(QLineEdit* field, const QString& text) {
        field->setText(text);
        emit field->editingFinished();
    }

    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults"))};
    RecordingOwner owner;
    TQMarginsAndOrientationPanelImp panel{owner, defaults};
};

TEST_F(MarginsAndOrientationPanel, FacingPagesRelabelTheSideMarginsKeepingTheirValues) {
    EXPECT_EQ(panel.innerMarginCaption()->text(), QStringLiteral("Left:"));
    EXPECT_EQ(panel.outerMarginCaption()->text(), QStringLiteral("Right:"));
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
        owner.current = owner.current->marginsAndOrierntationBySettingLandscapeOrientation(c.landscape);
        owner.sent.clear();
        panel.adjust();
        (c.clickLandscape ? panel.landscapeOrientationButton() : panel.portraitOrientationButton())->click();
        ASSERT_EQ(owner.sent.size(), c.sends ? 1u : 0u) << c.landscape << c.clickLandscape;
        if (c.sends) EXPECT_EQ(owner.sent[0]->landscapeOrientation(), c.clickLandscape);
        // The button of the page's orientation is the one shown pressed.
        EXPECT_EQ(panel.landscapeOrientationButton()->isChecked(), owner.current->landscapeOrientation());
        EXPECT_NE(panel.portraitOrientationButton()->isChecked(), owner.current->landscapeOrientation());
    }
}

TEST_F(MarginsAndOrientationPanel, InInchesMarginsShowAndAreReadInInches) {
    owner.current = owner.current->marginsAndOrierntationBySettingTopMargin(72);
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kInches)->makeDefault();
    EXPECT_EQ(panel.topMarginField()->text(), QStringLiteral("1 in"));
    type(panel.topMarginField(), QStringLiteral("1.5"));
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0]->topMargin(), 108);
    EXPECT_EQ(owner.sent[0]->bottomMargin(), 90);
}

TEST_F(MarginsAndOrientationPanel, RefusedOrUnchangedMarginTextSendsNothing) {
    for (const char* typed : {"-4", "wide", "", "90"}) {
        type(panel.bottomMarginField(), QString::fromLatin1(typed));
        EXPECT_TRUE(owner.sent.empty()) << typed;
        EXPECT_EQ(panel.bottomMarginField()->text(), QStringLiteral("90 pt")) << typed;
    }
}

TEST_F(MarginsAndOrientationPanel, WithoutAFrontClientEveryControlIsDisabledAndSendsNothing) {
    owner.enabled = false;
    panel.adjust();
    for (QWidget* control : std::initializer_list<QWidget*>{
             panel.facingPagesCheckbox(), panel.portraitOrientationButton(), panel.landscapeOrientationButton(),
             panel.topMarginField(), panel.bottomMarginField(), panel.outerMarginField(), panel.innerMarginField()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    type(panel.topMarginField(), QStringLiteral("100"));
    EXPECT_TRUE(owner.sent.empty());
}

TEST_F(MarginsAndOrientationPanel, TheFrameIsKeptUnderItsNameForTheNextPanel) {
    QWidget* window = panel.panel();
    ASSERT_TRUE(window->isWindow());
    EXPECT_FALSE(window->parentWidget());
    window->setGeometry(QRect(130, 140, 320, 200));
    const std::optional<QRect> kept =
        TQPageSetupPanelWindow::savedFrame(defaults, QStringLiteral("MarginsAndOrientationPanel"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->topLeft(), QPoint(130, 140));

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
    void setCurrentPageAttribute(const QString& key, const ObjectRef& value) override { sent.emplace_back(key, value); }
    std::int32_t selectedPageType() override { return 1; }
    void setSelectedPageType(std::int32_t) override {}

    Ref<FixedPageAttributes> attributes = makeRef<FixedPageAttributes>();
    std::vector<std::pair<QString, ObjectRef>> sent;
};

TEST(MarginsAndOrientationFromThePagePalette, TheButtonOpensThePanelWhichTheClientsResignationDisables) {
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults")));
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
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("MarginsAndOrientationPanel") && top->isVisible()) window = top;
    ASSERT_TRUE(window);
    auto* top = window->findChild<QLineEdit*>(QStringLiteral("topMarginField"));
    ASSERT_TRUE(top && top->isEnabled());
    top->setText(QStringLiteral("200"));
    emit top->editingFinished();
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0].first, kMarginsAndOrientationOverride);
    const auto* sent = objectCast<const TQPageMarginsAndOrientation>(client.sent[0].second.get());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->topMargin(), 200);

    // What the palettes' block does while modal work runs: the page clients resign.
    palette.resignFrontPageAttributesUIClient(&client);
    EXPECT_FALSE(top->isEnabled());
    top->setText(QStringLiteral("300"));
    emit top->editingFinished();
    EXPECT_EQ(client.sent.size(), 1u);
}

}  // namespace
}  // namespace kavrit::marginspaneltest

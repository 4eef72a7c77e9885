// The line-numbering panel over a recording owner that, when told, applies each change and
// refreshes the panel as a section's controls do.
#include "app/pagesetup/TQLineNumberingAttributesPanelImp.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQLineThicknessCombo.h"
#include "app/palettes/TQAttributesButton.h"
#include "app/palettes/TQCharacterAttributesUIController.h"

#include "model/styles/TQLineNumbering.h"
#include "model/styles/TQLineNumberingAttributes.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit::linenumberingpaneltest {
namespace {

using Attributes = TQLineNumberingAttributes;

// Answers a change by refreshing the panel from inside the setter, while the panel is still
// handling the user's edit. The panel therefore has to cope with being adjusted in the middle of a
// send, and must not send again because of it.
class RecordingOwner final : public TQLineNumberingAttributesPanelOwner {
public:
    Ref<const TQLineNumbering> getCurrentLineNumbering() override { return current; }
    void setCurrentLineNumbering(const Ref<const TQLineNumbering>& numbering) override {
        sent.push_back(numbering);
        // Replaced before the refresh, since adjust() has the panel show the owner's present
        // numbering and would otherwise put the old one back.
        current = numbering;
        if (panel) panel->adjust(true);
    }
    // The start value travels apart from the numbering: setting it adds nothing to sent and does
    // not refresh the panel.
    void setCurrentLineNumberingStartAt(std::int64_t value) override { startAt = value; }
    bool canModifyStartAt() override { return startAtShown; }
    std::int64_t lineNumberingStartAt() override { return startAt; }

    // Null until the fixture's SetUp(), because the owner is constructed before the panel that
    // refers to it.
    TQLineNumberingAttributesPanel* panel = nullptr;
    Ref<const TQLineNumbering> current = TQLineNumbering::noLineNumbering();
    // The numberings received, oldest first. Tests that make several changes clear it in between
    // or count the entries themselves.
    std::vector<Ref<const TQLineNumbering>> sent;
    bool startAtShown = true;
    std::int64_t startAt = 1;
};

class LineNumberingPanel : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works without a folder
        // for its defaults.
        ASSERT_TRUE(folder.isValid());
        owner.panel = &panel;
        panel.showPanel();
    }
    // Numbering on with the defaults changed by the given edits.
    void number(const std::function<Ref<const Attributes>(Ref<const Attributes>)>& edit = {}) {
        // The new numbering is put into the owner directly and not through its setter, so sent
        // stays as it was and later holds just what the panel sends. The setting methods return
        // changed attributes, so an edit has to hand back their result.
        Ref<const Attributes> a = Attributes::defaultLineNumberingAttributes();
        if (edit) a = edit(a);
        owner.current = TQLineNumbering::lineNumberingWithAttributes(a);
        panel.adjust(true);
    }
    // Expects exactly one recorded change, which also catches a refresh that makes the panel send
    // a second time. The pointer is null if numbering was switched off, and it belongs to the last
    // entry of sent, so fetch it again after clearing that list.
    const Attributes* sentAttributes() const {
        EXPECT_EQ(owner.sent.size(), 1u);
        return owner.sent.empty() ? nullptr : owner.sent.back()->attributes().get();
    }
    // The controls that are disabled while there is no numbering. The restart popup is left out
    // because it has to stay enabled: choosing a mode there is how numbering is switched on. A new
    // setting's control belongs in this list.
    std::vector<QWidget*> settingControls() const {
        return {panel.incrementField(),
                panel.numberingTypePopup(),
                panel.numberingChannelPopup(),
                panel.numberWhatPopup(),
                panel.displayEveryField(),
                panel.alwaysDisplayFirstCheckbox(),
                panel.alwaysDisplayLastCheckbox(),
                panel.onlyCountNumberedCheckbox(),
                panel.ignoreEmptyLinesCheckbox(),
                panel.numberingPositionPopup(),
                panel.numberingDistanceFromLineField(),
                panel.numberingAlignmentPopup(),
                panel.seperatorLineTypePopup(),
                panel.seperatorWeightCombo(),
                panel.seperatorColorWell(),
                panel.seperatorDistanceFromLineField(),
                panel.characterAttributesButton(),
                panel.startAtField()};
    }
    // Qt emits activated for a user's choice and not for a value set from code, so it is emitted
    // by hand. The value is set first so that the handler finds the new one. A null value picks
    // the "None" entry.
    static void choose(TQEnumPopup* popup, const TQEnum* value) {
        popup->setEnumValue(value);
        emit popup->activated(popup->currentIndex());
    }

    // The order of these members matters: the panel is built from the owner and the defaults, so
    // it is declared last, constructed after them and destroyed before them. The temporary folder
    // keeps the tests away from the user's real defaults.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults"))};
    RecordingOwner owner;
    TQLineNumberingAttributesPanelImp panel{owner, defaults};
};

TEST_F(LineNumberingPanel, WithoutNumberingRestartShowsNoneAndTheRestTheDefaultsDisabled) {
    EXPECT_EQ(panel.restartModePopup()->enumValue(), nullptr);
    EXPECT_EQ(panel.restartModePopup()->currentText(), QStringLiteral("None"));
    EXPECT_TRUE(panel.restartModePopup()->isEnabled());
    for (QWidget* control : settingControls())
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // Though disabled, the controls show the values that numbering would start with once a restart
    // mode is chosen.
    const Ref<const Attributes> defaults = Attributes::defaultLineNumberingAttributes();
    EXPECT_EQ(panel.incrementField()->value(), defaults->increment()->intValue());
    EXPECT_EQ(panel.numberingDistanceFromLineField()->value(), defaults->numberingDistanceFromLine()->number());
    EXPECT_EQ(panel.ignoreEmptyLinesCheckbox()->isChecked(), defaults->ignoreEmptyLines()->boolValue());
}

TEST_F(LineNumberingPanel, ARestartModeChosenSwitchesNumberingOnWithTheDefaultsAndThatMode) {
    const TQLineNumberingRestartMode* mode = TQLineNumberingRestartMode::lineNumberingRestartModeWithValue(1);
    choose(panel.restartModePopup(), mode);
    const Attributes* sent = sentAttributes();
    ASSERT_TRUE(sent);
    EXPECT_TRUE(sent->isEqual(
        *Attributes::defaultLineNumberingAttributes()->lineNumberingAttributesBySettingRestartMode(mode)));
    // The owner has already refreshed the panel by the time choose() returns, so the controls
    // follow the new numbering at once.
    EXPECT_TRUE(panel.incrementField()->isEnabled());

    choose(panel.restartModePopup(), nullptr);
    // Counted directly, since sentAttributes() accepts a single entry and this is the second
    // change. "None" is sent as a numbering without attributes, not as a null numbering.
    ASSERT_EQ(owner.sent.size(), 2u);
    EXPECT_FALSE(owner.sent[1]->attributes());
}

// The same three flags are stored in both cases: first on, last off, only numbered on. With every
// = 1 all three boxes show as off in spite of that, and with every = 5 they show the stored
// values.
TEST_F(LineNumberingPanel, NumberingEveryLineClearsAndDisablesTheBoxesThatPickLinesOut) {
    const struct {
        std::int64_t every;
        bool enabled;
        bool first, last, onlyNumbered;  // shown
    } cases[] = {{.every = 1, .enabled = false, .first = false, .last = false, .onlyNumbered = false},
                 {.every = 5, .enabled = true, .first = true, .last = false, .onlyNumbered = true}};
    for (const auto& c : cases) {
        number([&](Ref<const Attributes> a) {
            return a->lineNumberingAttributesBySettingDisplayEvery(Number::withInt(c.every))
                ->lineNumberingAttributesBySettingAlwaysDisplayFirst(TQBool::yes())
                ->lineNumberingAttributesBySettingAlwaysDisplayLast(TQBool::no())
                ->lineNumberingAttributesBySettingOnlyCountNumbered(TQBool::yes());
        });
        const std::pair<QCheckBox*, bool> boxes[] = {{panel.alwaysDisplayFirstCheckbox(), c.first},
                                                     {panel.alwaysDisplayLastCheckbox(), c.last},
                                                     {panel.onlyCountNumberedCheckbox(), c.onlyNumbered}};
        for (const auto& [box, on] : boxes) {
            EXPECT_EQ(box->isEnabled(), c.enabled) << c.every << box->objectName().toStdString();
            EXPECT_EQ(box->isChecked(), on) << c.every << box->objectName().toStdString();
        }
        // Skipping empty lines still means something when each line is numbered, so this box does
        // not depend on the interval.
        EXPECT_TRUE(panel.ignoreEmptyLinesCheckbox()->isEnabled());
    }
}

// The caption starts from the default setting and changes through the refresh that answers the
// choice, with no call to adjust() in the test.
TEST_F(LineNumberingPanel, TheCaptionBesideDisplayEveryNamesWhatIsCounted) {
    number();
    EXPECT_EQ(panel.displayEveryCaption()->text(), QStringLiteral("Lines"));
    choose(panel.numberWhatPopup(), TQLineNumberingWhat::lineNumberingWhatWithValue(1));
    const Attributes* sent = sentAttributes();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->numberWhat()->value(), 1);
    EXPECT_EQ(panel.displayEveryCaption()->text(), QStringLiteral("Paragraphs"));
}

TEST_F(LineNumberingPanel, WithoutASeparatorRuleItsWeightColourAndDistanceAreDisabled) {
    // Type 0 is no rule and type 1 is a rule, so the three dependent controls are expected enabled
    // for 1 alone. The type popup stays enabled for both, or a rule could not be switched on
    // again.
    for (const std::int32_t type : {0, 1}) {
        number([&](Ref<const Attributes> a) {
            return a->lineNumberingAttributesBySettingSeperatorLineType(TQStrokeType::strokeTypeWithValue(type));
        });
        for (QWidget* control : std::initializer_list<QWidget*>{
                 panel.seperatorWeightCombo(), panel.seperatorColorWell(), panel.seperatorDistanceFromLineField()})
            EXPECT_EQ(control->isEnabled(), type != 0) << type << control->objectName().toStdString();
        EXPECT_TRUE(panel.seperatorLineTypePopup()->isEnabled());
    }
}

TEST_F(LineNumberingPanel, AnOwnerThatCannotChangeTheStartValueHidesIt) {
    owner.startAtShown = false;
    number();
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false
    // merely because a parent is not on screen.
    EXPECT_TRUE(panel.startAtField()->isHidden());
    EXPECT_TRUE(panel.startAtCaption()->isHidden());
    owner.startAtShown = true;
    owner.startAt = 7;
    // The panel asks the owner about the start value when it is adjusted, so changing the owner's
    // fields shows no effect until this call.
    panel.adjust(true);
    EXPECT_FALSE(panel.startAtField()->isHidden());
    EXPECT_EQ(panel.startAtField()->value(), 7);
    // The new value goes to the owner's start-value setter, so no numbering is sent.
    panel.startAtField()->setValue(12);
    EXPECT_EQ(owner.startAt, 12);
    EXPECT_TRUE(owner.sent.empty());
}

// A row makes one edit as a user would and tests the attributes that come out of it. The values
// must differ from the defaults: a Qt spin box given the value it already has emits no change, and
// nothing would be sent. Likewise the click on "ignore empty lines" expects off because the
// default is on.
TEST_F(LineNumberingPanel, EachSettingsControlSendsTheNumberingWithThatSettingChanged) {
    const struct {
        const char* name;
        std::function<void(TQLineNumberingAttributesPanelImp&)> edit;
        std::function<bool(const Attributes&)> sent;
    } cases[] = {
        {"increment", [](auto& p) { p.incrementField()->setValue(3); },
         [](const Attributes& a) { return a.increment()->intValue() == 3; }},
        {"ignore empty lines", [](auto& p) { p.ignoreEmptyLinesCheckbox()->click(); },
         [](const Attributes& a) { return !a.ignoreEmptyLines()->boolValue(); }},
        {"distance", [](auto& p) { p.numberingDistanceFromLineField()->setValue(20.5); },
         [](const Attributes& a) { return a.numberingDistanceFromLine()->number() == 20.5; }},
        {"channel",
         [](auto& p) { choose(p.numberingChannelPopup(), TQLineNumberingChannel::lineNumberingChannelWithValue(3)); },
         [](const Attributes& a) { return a.numberingChannel()->value() == 3; }},
    };
    for (const auto& c : cases) {
        // Restores the defaults, so that no row sees the edit of the row before it; clearing sent
        // then lets sentAttributes() find a single change.
        number();
        owner.sent.clear();
        c.edit(panel);
        const Attributes* sent = sentAttributes();
        ASSERT_TRUE(sent) << c.name;
        EXPECT_TRUE(c.sent(*sent)) << c.name;
        // Everything else kept.
        EXPECT_EQ(sent->restartMode(), Attributes::defaultLineNumberingAttributes()->restartMode()) << c.name;
    }
}

// What is stored is the difference between the button's attributes and those of the numbers'
// character style, so equal attributes leave an empty dictionary, which is not the same as a null
// one.
TEST_F(LineNumberingPanel, CharacterAttributesEqualToTheNumbersStyleStoreNoOverride) {
    number();
    const Ref<const Dictionary> resolved = Attributes::defaultLineNumberingAttributes()->resolvedCharacterAttributes();
    // The style has to be among the resolved attributes, or there would be nothing to measure the
    // differences against.
    ASSERT_TRUE(resolved && resolved->objectForKey(kCharacterStyleKey));
    TQCharacterAttributesButton* button = panel.characterAttributesButton();
    button->setAttributes(*resolved, /*notify=*/true);
    const Attributes* sent = sentAttributes();
    ASSERT_TRUE(sent);
    ASSERT_TRUE(sent->numberingCharacterAttributes());
    EXPECT_EQ(sent->numberingCharacterAttributes()->count(), 0u);

    // A copy, because the resolved dictionary is const. Only the size is changed, and 17 has to
    // differ from the style's own size for an override to appear.
    Dictionary bigger(*resolved);
    bigger.setObjectForKey(Number::withDouble(17), kCharacterMainSizeKey);
    owner.sent.clear();
    button->setAttributes(bigger, /*notify=*/true);
    sent = sentAttributes();
    ASSERT_TRUE(sent);
    // The other attributes match the style and are left out, so later changes to the style are not
    // masked by stored copies of its values.
    EXPECT_EQ(sent->numberingCharacterAttributes()->allKeys(), std::vector<QString>{kCharacterMainSizeKey});
}

}  // namespace
}  // namespace kavrit::linenumberingpaneltest

/*
 * Checks two layers that edit attributes. The section controls are driven through a client that
 * records each key and value sent but never stores it, so what the controls show changes only when
 * a test changes the client's dictionary and calls adjust(). The popovers work on a real style
 * set, while the fixture counts applied signals and style notifications. Both fixtures replace the
 * application's locked-set alert for the length of a test.
 */
#include "app/styleui/TQAttributesPopovers.h"
#include "app/styleui/TQSectionAttributesUIController.h"
#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/tests/StyleUITestSupport.h"
#include "app/testing/TestBeeps.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQPopover.h"
#include "app/controls/TQStyleNameCombo.h"
#include "app/controls/TQStylePopups.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/services/TQLanguagePopups.h"

#include "editing/TQAttributesEditor.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQCharacterFont.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/NotificationCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QWidget>

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

class RecordedAlerts {
public:
    // The whole service table is copied before the alert is replaced, and the destructor writes
    // the copy back. The new alert captures this object, so it must not stay in the shared table
    // after the object ends; that is also why copying is deleted.
    RecordedAlerts() : saved_(TQStyleUIServices::shared()) {
        TQStyleUIServices::shared().showLockedStyleSetAlert = [this] { ++lockedSetAlerts; };
    }
    ~RecordedAlerts() { TQStyleUIServices::shared() = saved_; }
    RecordedAlerts(const RecordedAlerts&) = delete;
    RecordedAlerts& operator=(const RecordedAlerts&) = delete;
    int lockedSetAlerts = 0;
    windowtest::TestBeeps beeps;

private:
    TQStyleUIServices saved_;
};

// ---- Section controls

// A client over a dictionary of section overrides, recording what the controls send.
class SectionClient final : public TQSectionAttributesUIClient {
public:
    // With present false this gives null, the case of no section at all, which differs from a
    // section without overrides.
    Ref<const TQEffectiveSectionAttributesConcrete> getCurrentSectionAttributes() override {
        return present ? makeRef<TQEffectiveSectionAttributesConcrete>(attributes) : nullptr;
    }
    void setCurrentSectionAttribute(const QString& key, const ObjectRef& value) override {
        sent.emplace_back(key, value);
    }
    bool canModifyStartAt() override { return false; }
    const TQColumnOrder* defaultColumnOrder() override { return order; }
    bool canEditLineNumberingAttributes() override { return true; }

    Dictionary attributes;
    bool present = true;
    const TQColumnOrder* order = TQColumnOrder::leftToRight();
    std::vector<std::pair<QString, ObjectRef>> sent;
};

class SectionControls : public testing::Test {
protected:
    // The controls must exist before the client is set. The grid belongs to surface, and the
    // controller is declared after surface and client, so it is destroyed before the widgets and
    // the client it points to.
    SectionControls() {
        auto* grid = new QGridLayout(&surface);
        controller.awakeFromNib(TQBuildSectionAttributesControls(surface, *grid));
        controller.setTargetEditor(&client);
    }
    // Changes only what the client reports. The controls show the new count after the next
    // adjust().
    void columns(std::uint64_t count) {
        client.attributes.setObjectForKey(Number::withUInt(count), kColumnCountOverride);
    }
    const TQSectionAttributesOutlets& o() const { return controller.outlets(); }
    QStringList sentKeys() const {
        QStringList keys;
        for (const auto& [key, value] : client.sent) keys << key;
        return keys;
    }

    RecordedAlerts alerts;
    QWidget surface;
    SectionClient client;
    TQSectionAttributesUIController controller;
};

TEST_F(SectionControls, RefusedColumnCountsBeepAndShowTheCountAgain) {
    columns(2);
    controller.adjust();
    // The accepted counts run from 1 to 1023, so 0, -1 and 1024 fall outside. The last value, 2,
    // is in range but equals the present count, and is refused with a beep like the others. Each
    // round expects one more beep than the round before and the text "2" back in the field.
    for (const std::int64_t refused : {std::int64_t(0), std::int64_t(-1), std::int64_t(1024), std::int64_t(2)}) {
        SCOPED_TRACE(refused);
        const int beeps = alerts.beeps;
        o().columnCountField->setText(QString::number(refused));
        emit o().columnCountField->editingFinished();
        EXPECT_EQ(alerts.beeps, beeps + 1);
        EXPECT_EQ(o().columnCountField->text(), QStringLiteral("2"));
    }
    EXPECT_TRUE(client.sent.empty());
    controller.setCurrentColumnCount(1023);
    EXPECT_EQ(sentKeys(), QStringList{kColumnCountOverride}) << "the highest count taken";
}

TEST_F(SectionControls, MoreColumnsFromOneTakeTheDefaultOrder) {
    client.order = TQColumnOrder::rightToLeft();
    columns(1);
    controller.setCurrentColumnCount(3);
    ASSERT_EQ(sentKeys(), (QStringList{kColumnCountOverride, kColumnOrderKey}));
    EXPECT_EQ(static_cast<const Number&>(*client.sent[0].second).unsignedValue(), 3u);
    EXPECT_EQ(client.sent[1].second.get(), TQColumnOrder::rightToLeft());

    // The client did not store the 3 sent above, so the dictionary is set to three columns by
    // hand. Going from 3 to 2 then sends the count alone: the order is sent when a single column
    // becomes several.
    client.sent.clear();
    columns(3);
    controller.setCurrentColumnCount(2);
    EXPECT_EQ(sentKeys(), QStringList{kColumnCountOverride}) << "the order stays";
}

TEST_F(SectionControls, WhatIsEnabledFollowsTheColumnsAndTheClient) {
    columns(1);
    controller.adjust();
    for (QWidget* control : std::initializer_list<QWidget*>{o().columnOrder, o().gutterWidthField,
                                                            o().gutterLineTypePopup, o().balanceColumnsCheckbox})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(o().balanceColumnsCheckbox->isChecked()) << "shown on with one column";
    EXPECT_TRUE(o().columnCountField->isEnabled());

    columns(2);
    controller.adjust();
    EXPECT_TRUE(o().gutterWidthField->isEnabled());
    EXPECT_FALSE(o().gutterLineColor->isEnabled()) << "no gutter line";

    // Without a section the named controls are disabled, apart from the line numbering popup,
    // which the loop leaves out and the line after it expects enabled. Unnamed child widgets are
    // not checked.
    client.present = false;
    controller.adjust();
    for (QWidget* child : surface.findChildren<QWidget*>()) {
        if (child->objectName().isEmpty() || child == o().lineNumberingPopup) continue;
        EXPECT_FALSE(child->isEnabled()) << child->objectName().toStdString();
    }
    EXPECT_TRUE(o().lineNumberingPopup->isEnabled());
    EXPECT_EQ(o().spaceAboveColumn->text().toDouble(), 0) << o().spaceAboveColumn->text().toStdString();
}

TEST_F(SectionControls, AGutterBelowZeroBeeps) {
    // Two columns, because the gutter field is disabled with one.
    columns(2);
    controller.adjust();
    o().gutterWidthField->setText(QStringLiteral("-3"));
    controller.gutterWidthEntered();
    EXPECT_EQ(alerts.beeps, 1);
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(SectionControls, WithoutAPanelMakerTheEditItemIsDisabled) {
    // The maker is a global hook. Were one bound, the last item could be enabled, so the test
    // first makes sure there is none.
    ASSERT_FALSE(TQLineNumberingAttributesPanelMakerHook().get());
    controller.adjust();
    const int last = o().lineNumberingPopup->count() - 1;
    EXPECT_EQ(o().lineNumberingPopup->itemText(last), QStringLiteral("Edit Attributes..."));
    // QComboBox has no call for the state of a single item; it is read from the standard item
    // model behind the popup.
    const auto* model = qobject_cast<const QStandardItemModel*>(o().lineNumberingPopup->model());
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->item(last)->isEnabled());
}

// ---- Popovers

class Popovers : public testing::Test {
protected:
    Popovers() {
        counted.observe(kTQStylesHasBeenModifiedNotification, nullptr, [this](const Notification&) { ++modified; });
    }

    template <class Popover>
    void prepare(Popover& popover, const Dictionary& attributes) {
        popover.setStyleSet(set.get());
        popover.setAttributes(attributes);
        // Connected before the surface is loaded and adjusted, so an apply sent by either step
        // would be counted. The tests that expect exactly one apply therefore also show that
        // opening a popover applies nothing.
        QObject::connect(&popover, &TQAttributesPopover::applied, &popover, [this] { ++applied; });
        popover.loadSurface();
        popover.adjust();
    }
    const Ref<TQStyle>& paragraph(std::size_t i) const { return set->paragraphStyles()[i]; }
    const Ref<TQStyle>& character(std::size_t i) const { return set->characterStyles()[i]; }

    RecordedAlerts alerts;
    // The character styles come first, then the paragraph styles: character(0) is "Plain",
    // paragraph(0) "Body" and paragraph(1) "Text".
    Ref<TQStyleSet> set = validSet(QStringLiteral("Book"), {QStringLiteral("Plain"), QStringLiteral("Emphasis")},
                                   {QStringLiteral("Body"), QStringLiteral("Text")});
    int applied = 0;
    int modified = 0;
    ObserverToken counted;
};

TEST_F(Popovers, TheStylePaneLowersTheAttributesPane) {
    TQParagraphAttributesPopover plain, styled;
    // The no-style choice is made before prepare() loads the surface, whose layout depends on it.
    // Both popovers get the same attributes, so the difference of 16 comes from the style pane
    // alone.
    plain.setNoStyle(true);
    prepare(plain, Dictionary{{xml_paragraph_style, paragraph(0)}});
    prepare(styled, Dictionary{{xml_paragraph_style, paragraph(0)}});
    EXPECT_EQ(plain.surface()->height(), plain.attributesPane()->height()) << "the attributes pane alone";
    EXPECT_EQ(styled.attributesPane()->height(), plain.attributesPane()->height() - 16);
    EXPECT_EQ(styled.surface()->height(), styled.attributesPane()->height() + styled.stylePane()->height());
    EXPECT_EQ(styled.stylePane()->y(), 0) << "above the attributes";
}

TEST_F(Popovers, NewAddsACopyChosenWithItsNameInEditing) {
    TQParagraphAttributesPopover popover;
    prepare(popover, Dictionary{{xml_paragraph_style, paragraph(0)}});
    popover.newStyleButton()->click();
    ASSERT_EQ(set->paragraphStyles().size(), 3u);
    // The copy is appended, so back() finds it. The popover's dictionary must hold this very
    // object, not an equal one.
    const Ref<TQStyle>& copy = set->paragraphStyles().back();
    EXPECT_EQ(copy->name(), QStringLiteral("Body copy"));
    EXPECT_EQ(popover.attributeDictionary().rawObjectForKey(xml_paragraph_style), copy.get());
    EXPECT_TRUE(popover.styleNameCombo()->editingName());
    EXPECT_EQ(applied, 1);
}

TEST_F(Popovers, AnotherStyleDropsTheOverridesAndAppliesOnce) {
    TQParagraphAttributesPopover popover;
    prepare(popover, Dictionary{{xml_paragraph_style, paragraph(0)},
                                {xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(2))}});
    // The alignment is an override on top of "Body", which is what enables Save. Choosing "Text"
    // removes the override and replaces the style in a single apply, after which Save has nothing
    // to write.
    ASSERT_TRUE(popover.saveStyleButton()->isEnabled()) << "overridden";
    popover.applyStyle(ObjectRef(paragraph(1)));
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(popover.attributeDictionary().containsKey(xml_alignment));
    EXPECT_EQ(popover.attributeDictionary().rawObjectForKey(xml_paragraph_style), paragraph(1).get());
    EXPECT_FALSE(popover.saveStyleButton()->isEnabled());
}

TEST_F(Popovers, DeleteLeavesTheLastStyleAndKeepsShowingTheDeletedOne) {
    TQParagraphAttributesPopover popover;
    // A reference of its own keeps the style alive after the set drops it. paragraph(0) reads the
    // set's array anew, so after the delete it gives "Text" and no longer "Body".
    const Ref<TQStyle> body = paragraph(0);
    prepare(popover, Dictionary{{xml_paragraph_style, body}});
    ASSERT_TRUE(popover.deleteStyleButton()->isEnabled());
    popover.deleteStyleButton()->click();
    ASSERT_EQ(set->paragraphStyles().size(), 1u);
    EXPECT_EQ(popover.styleNameCombo()->selectedStyle().style.get(), body.get()) << "outside the list";
    EXPECT_FALSE(popover.deleteStyleButton()->isEnabled());
    EXPECT_EQ(applied, 0);

    // "Text" is now in the set and shown, so only its being the last paragraph style can stop the
    // delete. The action is called directly, because a disabled button ignores click().
    popover.applyStyle(ObjectRef(paragraph(0)));
    popover.deleteStyleButtonAction();
    EXPECT_EQ(set->paragraphStyles().size(), 1u) << "never the last of the kind";
}

TEST_F(Popovers, ALockedSetRefusesDeleteSaveAndNew) {
    set->setLockingState(TQStyleSetLockingState::lockingStateWithValue(1));
    TQParagraphAttributesPopover popover;
    prepare(popover, Dictionary{{xml_paragraph_style, paragraph(0)},
                                {xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(2))}});
    // The actions are called without their buttons, so the refusal is tested in each action
    // whatever the buttons' state. Three calls give three alerts, and neither the set nor the
    // notification count changes.
    popover.deleteStyleButtonAction();
    popover.saveStyleButtonAction();
    popover.newStyleButtonAction();
    EXPECT_EQ(alerts.lockedSetAlerts, 3);
    EXPECT_EQ(set->paragraphStyles().size(), 2u);
    EXPECT_EQ(modified, 0);
}

TEST_F(Popovers, AVariationDropsTheCharacterOverrides) {
    TQCharacterAttributesPopover popover;
    prepare(popover, Dictionary{{kCharacterStyleKey, character(0)}, {kCharacterMainSizeKey, Number::withDouble(30)}});
    // Choosing a variation works like choosing a style: the size of 30 is dropped and variation 1
    // stored, both in one apply.
    popover.variationChosen(ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(1)));
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(popover.attributeDictionary().containsKey(kCharacterMainSizeKey));
    const auto* variation =
        popover.attributeDictionary().valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
    ASSERT_TRUE(variation);
    EXPECT_EQ(variation->value(), 1);
}

TEST_F(Popovers, SaveWritesTheOverridesIntoTheVariation) {
    TQCharacterAttributesPopover popover;
    const auto* c = TQCharacterStyleVariation::characterStyleVariationWithValue(2);
    prepare(popover, Dictionary{{kCharacterStyleKey, character(0)},
                                {kCharacterStyleVariationKey, ObjectRef(c)},
                                {kCharacterMainSizeKey, Number::withDouble(30)}});
    // The size of 30 moves from the popover's dictionary into entry 2 of the style's variations.
    // The style object in the set is changed in place, so it can be read back through
    // character(0), and the popover has no override left.
    popover.saveStyleButton()->click();
    EXPECT_EQ(modified, 1);
    const auto& style = static_cast<const TQCharacterStyle&>(*character(0));
    const auto* size = dynamic_cast<const Number*>(style.variationDictionary(2).rawObjectForKey(kCharacterMainSizeKey));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->doubleValue(), 30);
    EXPECT_FALSE(hasCharacterStyleOverrides(popover.attributeDictionary()));
}

TEST_F(Popovers, BoldConvertsBothFontsInOneChange) {
    TQCharacterAttributesPopover popover;
    prepare(popover, Dictionary{{kCharacterStyleKey, character(0)}});
    popover.convertCurrentFontFaceToBold(true);
    // Bold is written to the main and the secondary font, yet only one apply may follow; an apply
    // for each font would count 2.
    EXPECT_EQ(applied, 1);
    const auto* main = popover.attributeDictionary().valueForKey<TQCharacterFont>(kCharacterMainFontKey);
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->fontTraits() & kTQCharacterFontBoldTrait);
    EXPECT_TRUE(popover.attributeDictionary().containsKey(kCharacterSecondaryFontKey));
}

TEST_F(Popovers, TheNullStyleDisablesTheStyleCommands) {
    TQCharacterAttributesPopover popover;
    popover.setSupportsNullStyle(true);
    // The null style is an explicit Null object under the style key, not a missing key. Support
    // for it is switched on before prepare() so that it holds when the popover first shows the
    // value.
    prepare(popover, Dictionary{{kCharacterStyleKey, Null::null()}});
    for (QPushButton* button : {popover.saveStyleButton(), popover.newStyleButton(), popover.deleteStyleButton()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_FALSE(popover.variationPopup()->isEnabled());
    EXPECT_FALSE(popover.textLanguagePopup()->isEnabled());
    popover.convertCurrentFontFaceToBold(true);
    EXPECT_EQ(applied, 0) << "no attributes to convert";
}

}  // namespace

}  // namespace kavrit::styleuitest

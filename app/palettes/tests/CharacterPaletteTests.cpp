/*
 * Drives the character palette with fake clients and checks both directions of its work. Towards
 * the user, the palette asks the front client for a snapshot and fills its controls from it;
 * towards the client, a control the test operates ends in a setter call that the fake writes down
 * as text. The registry holds a stack of clients, and registering, resigning or destroying one
 * decides who is in front. Tests that open a modal panel must schedule their answer first, because
 * the call that opens the panel does not return until it closes.
 */
#include "app/palettes/TQCharacterPalette.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQFontPopups.h"
#include "app/controls/TQRolloverButtons.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "editing/TQAttributesUIManagers.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit::characterpalettetest {
namespace {

// What the palette asked of a client, one line a call.
QString describe(const ObjectRef& value) {
    // A null reference and an unset attribute are different answers and get different words, so a
    // test can tell "no object" from "explicitly not set".
    if (!value) return QStringLiteral("null");
    if (value->className() == QLatin1String("TQUnsetAttribute")) return QStringLiteral("unset");
    // Uses QString::number() with its default six significant digits, so 24.0 is written as 24 and
    // 10000 stays 10000, but a value of a million would turn into exponent form.
    if (const auto* n = dynamic_cast<const Number*>(value.get())) return QString::number(n->doubleValue());
    if (const auto* c = dynamic_cast<const TQColorValue*>(value.get())) {
        const TQRGBAColor rgba = c->rgba();
        // Alpha is left out, so a test comparing this text says nothing about opacity.
        return QStringLiteral("rgb(%1,%2,%3)").arg(rgba.Red).arg(rgba.Green).arg(rgba.Blue);
    }
    return value->className();
}

// A client that answers with whatever snapshot the test has put in and logs the setter calls in
// order. The two bold and italic conversions log nothing, so an empty call list does not rule them
// out.
class RecordingClient final : public TQCharacterAttributesUIClient {
public:
    explicit RecordingClient(bool nilAttributes = false) : nil(nilAttributes) {}
    bool supportsNilCharacterAttributes() const override { return nil; }
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() override {
        // Lets a test prove that the palette did not ask again, which the controls alone would not
        // show.
        ++asked;
        return snapshot;
    }
    void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) override {
        calls << key + QLatin1Char('=') + describe(value);
    }
    void setMainFontFamily(const QString& family) override { calls << QStringLiteral("family=") + family; }
    void setSecondaryFontFamily(const QString& family) override { calls << QStringLiteral("second=") + family; }
    void convertCurrentFontFaceToBold(bool) override {}
    void convertCurrentFontFaceToItalic(bool) override {}
    void setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) override {
        // Both numbers are written in decimal. The mask names the bits the call may touch, so
        // "features 0 under 16" clears bit 0x10 and leaves the rest alone.
        calls << QStringLiteral("features %1 under %2").arg(bits).arg(mask);
    }

    bool nil;
    // Null until a test sets it; the palette has to cope with a client that has none.
    Ref<const TQAppliedCharacterAttributes> snapshot;
    int asked = 0;
    QStringList calls;
};

// Builds a snapshot from key and value pairs. The nil flag goes with clients that support partial
// attributes, and mixed names the keys that have no single value to show.
Ref<const TQAppliedCharacterAttributes> snapshot(std::initializer_list<Dictionary::Entry> entries, bool nil = false,
                                                 QSet<QString> mixed = {}) {
    return makeRef<const TQAppliedCharacterAttributes>(Dictionary(entries), nil, std::move(mixed));
}

// Runs the steps on the next modal panels, one a panel.
void whenModal(std::function<void(QDialog&)> step) {
    // The zero timer fires inside the nested event loop of the panel, which is why this is called
    // before the action that opens it. The step is captured by value because this function has
    // returned by then.
    QTimer::singleShot(0, [step] {
        auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // No panel is up yet, so it tries again on the next turn of the loop. It goes on until one
        // appears, so each call needs an action that really opens a panel.
        if (!panel) return whenModal(step);
        step(*panel);
    });
}

// The clients are declared last and so are destroyed first, often while still registered. The
// palette, the registry and the posted counter are still alive then and can take the change of
// front client that follows.
class CharacterPalette : public ::testing::Test {
protected:
    void SetUp() override {
        surface = palette.paletteSurface();
        surface->show();
        QObject::connect(&palette, &TQCharacterPalette::frontClientDidChange, &context, [this] { ++posted; });
        // The sizes 10 and 14 differ so that the main size control reveals which of the two
        // clients is being shown.
        a.snapshot = snapshot({{kCharacterMainSizeKey, Number::withDouble(10)}});
        b.snapshot = snapshot({{kCharacterMainSizeKey, Number::withDouble(14)}});
    }
    // By name, on the surface or in a popover view.
    template <class T>
    T* control(const char* name) {
        // The popover views are searched as well as the surface, so their controls can be reached
        // without opening a popover. A missing name or a control of another type gives null, and
        // most callers use the result unchecked, so a renamed control stops the test at once.
        const QString wanted = QString::fromLatin1(name);
        for (QWidget* root :
             {surface, palette.outlets().stroke_and_line_popover_view, palette.outlets().script_options_popover_view}) {
            if (root->objectName() == wanted) return dynamic_cast<T*>(root);
            if (auto* found = root->findChild<QWidget*>(wanted)) return dynamic_cast<T*>(found);
        }
        return nullptr;
    }
    void show(RecordingClient& client) {
        palette.registerFrontCharacterAttributesUIClient(&client);
        // Drops what registration itself may have caused, so that the list holds just the calls
        // made by the steps after it.
        client.calls.clear();
    }
    // Chooses an item the way a click in its menu does.
    static void choose(TQPopupButton* popup, const QString& title) {
        const int index = popup->findText(title);
        // A failed ASSERT leaves this helper only, not the calling test, which then goes on to its
        // own checks.
        ASSERT_GE(index, 0) << title.toStdString();
        popup->setCurrentIndex(index);
        // Setting the index from code does not count as a user's choice, so the signal that a
        // click would send is emitted by hand.
        emit popup->activated(index);
    }
    QAction* feature(const QString& title) {
        for (QAction* item : palette.opentypeMenu()->actions())
            if (item->text() == title) return item;
        return nullptr;
    }
    // The front client is the last element: registering a, b and then a again leaves b, a.
    const std::vector<TQFrontClient*>& stack() const { return registry.clients(TQFrontClientFamily::Character); }

    TQAttributesUIRegistry registry;
    TQCharacterPalette palette{registry};
    QWidget* surface = nullptr;
    QObject context;
    int posted = 0;
    RecordingClient a, b;
};

// ---- the front clients

TEST_F(CharacterPalette, ResigningTheFrontClientShowsTheOneBelowAndTellsOfIt) {
    palette.registerFrontCharacterAttributesUIClient(&a);
    palette.registerFrontCharacterAttributesUIClient(&b);
    EXPECT_EQ(control<TQSizePopup>("main_size")->currentText(), QStringLiteral("14"));
    palette.resignFrontCharacterAttributesUIClient(&b);
    EXPECT_EQ(palette.frontClient(), &a);
    EXPECT_EQ(control<TQSizePopup>("main_size")->currentText(), QStringLiteral("10"));
    // One signal for each of the two registrations and one for the resignation that brought the
    // first client back.
    EXPECT_EQ(posted, 3);
}

TEST_F(CharacterPalette, ResigningALowerClientChangesNothingVisible) {
    palette.registerFrontCharacterAttributesUIClient(&a);
    palette.registerFrontCharacterAttributesUIClient(&b);
    // The removed client lies below the front one, so the palette has no reason to read the front
    // snapshot again; the count taken here proves that it does not.
    const int askedBefore = b.asked;
    posted = 0;
    palette.resignFrontCharacterAttributesUIClient(&a);
    EXPECT_EQ(palette.frontClient(), &b);
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(b.asked, askedBefore);
    palette.resignFrontCharacterAttributesUIClient(&a);  // not held any more
    EXPECT_EQ(posted, 0);
}

TEST_F(CharacterPalette, RegisteringAgainMovesAClientToTheTopOnlyWhenItIsNotThere) {
    palette.registerFrontCharacterAttributesUIClient(&a);
    palette.registerFrontCharacterAttributesUIClient(&b);
    palette.registerFrontCharacterAttributesUIClient(&a);
    // The client was moved, not added a second time. The registration after this one finds it
    // already on top and sends no signal, so the count stays at 3.
    EXPECT_EQ(stack(), (std::vector<TQFrontClient*>{&b, &a}));
    EXPECT_EQ(posted, 3);
    palette.registerFrontCharacterAttributesUIClient(&a);
    EXPECT_EQ(posted, 3);
}

TEST_F(CharacterPalette, WithoutClientsEverythingIsDisabledInTheOrdinaryMode) {
    // A nil-capable client comes first so that the palette has a mode to leave; resigning it must
    // bring back the ordinary mode as well as disable the controls.
    RecordingClient partial(true);
    partial.snapshot = snapshot({}, true);
    palette.registerFrontCharacterAttributesUIClient(&partial);
    EXPECT_TRUE(palette.allowNilAttributes());
    palette.resignFrontCharacterAttributesUIClient(&partial);
    EXPECT_EQ(palette.targetEditor(), nullptr);
    EXPECT_FALSE(palette.allowNilAttributes());
    for (const char* name : {"main_font", "main_size", "appear_line", "appear_trackingField", "opentype_popup",
                             "stroke_and_line_button", "appear_caseType"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
}

TEST_F(CharacterPalette, AClientDestroyedWithoutResigningIsDroppedAsIfItHadResigned) {
    palette.registerFrontCharacterAttributesUIClient(&a);
    {
        // Goes out of scope while still in front. Its destructor has to take it off the stack and
        // let the client below show its size of 10 again.
        RecordingClient gone;
        gone.snapshot = snapshot({{kCharacterMainSizeKey, Number::withDouble(20)}});
        palette.registerFrontCharacterAttributesUIClient(&gone);
    }
    EXPECT_EQ(stack(), (std::vector<TQFrontClient*>{&a}));
    EXPECT_EQ(palette.targetEditor(), &a);
    EXPECT_EQ(control<TQSizePopup>("main_size")->currentText(), QStringLiteral("10"));
}

TEST_F(CharacterPalette, OnlyTheFrontClientIsShownAgainAndAnEqualSnapshotRedrawsNothing) {
    palette.registerFrontCharacterAttributesUIClient(&a);
    palette.registerFrontCharacterAttributesUIClient(&b);
    const int askedA = a.asked;
    // Reporting a change for a client that is not in front must not even fetch its snapshot.
    palette.adjustForCharacterAttributesUIClient(&a);
    EXPECT_EQ(a.asked, askedA);

    auto* tracking = control<QLineEdit>("appear_trackingField");
    // A marker: the text is set without Return, so nothing is sent, and it survives just as long
    // as the palette does not refill the field. The equal snapshot leaves it; the one with
    // tracking 50 overwrites it.
    tracking->setText(QStringLiteral("typed"));
    b.snapshot = snapshot({{kCharacterMainSizeKey, Number::withDouble(14)}});  // equal, not the same
    palette.adjustForCharacterAttributesUIClient(&b);
    EXPECT_EQ(tracking->text(), QStringLiteral("typed"));
    b.snapshot =
        snapshot({{kCharacterMainSizeKey, Number::withDouble(14)}, {kCharacterTrackingKey, Number::withInt(50)}});
    palette.adjustForCharacterAttributesUIClient(&b);
    EXPECT_EQ(tracking->text(), QStringLiteral("50"));
}

// SetUp() has already asked for the surface, so this second call must hand back the same widget.
TEST_F(CharacterPalette, TheSurfaceIsBuiltOnce) { EXPECT_EQ(palette.paletteSurface(), surface); }

TEST(CharacterAttributesRegistry, EditorsAndTheirManagersMeetTheSameStack) {
    TQAttributesUIRegistry registry;
    TQFrontClient paragraphClient;
    // Collects the front client of the paragraph family after each change. Resigning the last
    // client is reported as null, so two changes give the client and then null, while the
    // character stack stays empty throughout.
    std::vector<TQFrontClient*> told;
    QObject::connect(&registry, &TQAttributesUIRegistry::frontClientChanged,
                     [&told](TQFrontClientFamily family, TQFrontClient* front) {
                         if (family == TQFrontClientFamily::Paragraph) told.push_back(front);
                     });
    registry.registerFrontClient(TQFrontClientFamily::Paragraph, &paragraphClient);
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), nullptr);
    registry.resignFrontClient(TQFrontClientFamily::Paragraph, &paragraphClient);
    EXPECT_EQ(told, (std::vector<TQFrontClient*>{&paragraphClient, nullptr}));
    // Nothing registered by the managers without an editor.
    registry.editorManagers().character.attributes->registerFrontClient(nullptr);
    EXPECT_EQ(registry.frontClient(TQFrontClientFamily::Character), nullptr);
}

TEST(CharacterAttributesRegistry, AClientOfAnyStackMayOutliveTheRegistry) {
    // Declared outside the block so that both are destroyed after the registry, the reverse of the
    // order in the fixture. Two families are used so that more than one stack is covered.
    TQFrontClient character;
    TQFrontClient table;
    {
        TQAttributesUIRegistry registry;
        registry.registerFrontClient(TQFrontClientFamily::Character, &character);
        registry.registerFrontClient(TQFrontClientFamily::Table, &table);
    }
    // The clients' destructors tell no registry that is gone (the sanitizer catches a stale watch).
}

// ---- the controls

TEST_F(CharacterPalette, TheNilCapableModeShowsTheAnyControlsAndTheOrdinaryModeTheDefaultStyleDisabled) {
    show(a);
    auto* size = control<TQSizePopup>("main_size");
    EXPECT_EQ(size->findText(QStringLiteral("<any size>")), -1);
    RecordingClient partial(true);
    partial.snapshot = snapshot({}, true);
    // Shown on top of the first client, so the same controls have to switch from the ordinary mode
    // to the nil-capable one without being rebuilt by the test.
    show(partial);
    for (const char* any : {"second_size_any", "appear_baseline_any", "appear_tracking_any",
                            "background_color_any_checkbox", "fill_color_any_checkbox"})
        EXPECT_FALSE(control<QCheckBox>(any)->isHidden()) << any;
    EXPECT_TRUE(control<QLineEdit>("second_realSize")->isHidden());
    EXPECT_EQ(size->currentText(), QStringLiteral("<any size>"));

    // The lower client goes first so that it does not come to the front again; after the second
    // call the stack is empty and the default style is what remains to show.
    palette.resignFrontCharacterAttributesUIClient(&a);
    palette.resignFrontCharacterAttributesUIClient(&partial);
    EXPECT_TRUE(control<QCheckBox>("appear_tracking_any")->isHidden());
    EXPECT_FALSE(control<QLineEdit>("second_realSize")->isHidden());
    EXPECT_EQ(size->findText(QStringLiteral("<any size>")), -1);
    // Read from the default style instead of written as a number, so a changed default does not
    // break the test.
    const double defaultSize = TQCharacterStyle::defaultCharacterStyle()->mainFontSizeInVariation(0)->doubleValue();
    EXPECT_EQ(size->currentText(), QString::number(defaultSize));
    EXPECT_FALSE(size->isEnabled());
}

TEST_F(CharacterPalette, MixedAndMissingValuesShowNothingAndDisableWhatTheyHide) {
    // The main size is listed as mixed, so its popup has no current item and the reference size
    // falls back to 12. Script value 0 leaves the script popup usable but disables the secondary
    // font controls that depend on it.
    a.snapshot = snapshot({{kCharacterSecondaryFontScriptKey, ObjectRef(TQScript::scriptWithValue(0))},
                           {kCharacterBackgroundTypeKey, ObjectRef(TQFillType::fillTypeWithValue(0))},
                           {kCharacterBackgroundColorKey, TQColorValue::withRGBA(1, 0, 0)}},
                          false, {kCharacterMainSizeKey});
    show(a);
    EXPECT_EQ(control<TQSizePopup>("main_size")->currentIndex(), -1);
    EXPECT_EQ(palette.referenceFontSize(), 12);
    EXPECT_TRUE(control<QWidget>("second_script")->isEnabled());
    for (const char* name : {"second_font", "second_face", "second_sizeSlider", "second_sizeField"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    // A background of type None shows no colour: an empty swatch, not a black one.
    auto* well = control<TQColorSwatchButton>("background_color_well");
    EXPECT_FALSE(well->isEnabled());
    EXPECT_FALSE(well->color().isValid());
    const QImage drawn = well->grab().toImage();
    const QColor inside = drawn.pixelColor(6, 6);
    // Lightness runs from 0 to 255. The red in the snapshot would give about 127 and black 0, so a
    // bound of 200 shows that neither was painted while allowing for a slightly shaded background.
    EXPECT_GT(inside.lightness(), 200) << "the swatch's inside is empty";
}

TEST_F(CharacterPalette, APopoverButtonClickedTwiceOpensOnePopover) {
    show(a);
    auto* button = control<TQBlockBasedButton>("stroke_and_line_button");
    button->click();
    TQPopover* first = palette.strokeAndLinePopover();
    ASSERT_NE(first, nullptr);
    button->click();
    EXPECT_EQ(palette.strokeAndLinePopover(), first);
    // A QPointer turns null when its widget is deleted, so it shows whether the view outlived the
    // popover that held it.
    const QPointer<QWidget> view = palette.outlets().stroke_and_line_popover_view;
    EXPECT_EQ(first->contentView(), view);
    first->dismiss();
    // Lets the event loop run once more, since the palette's popover is checked for null only
    // after the dismissal has been handled.
    QTest::qWait(1);
    EXPECT_EQ(palette.strokeAndLinePopover(), nullptr);
    ASSERT_TRUE(view) << "the view is kept for the next popover";
    button->click();
    ASSERT_NE(palette.strokeAndLinePopover(), nullptr);
    EXPECT_EQ(palette.strokeAndLinePopover()->contentView(), view);
}

// ---- the OpenType menu

TEST_F(CharacterPalette, OpenTypeItemsSwitchTheirBitOrTheirGroup) {
    struct Case {
        std::uint32_t shown;
        const char* item;
        QString sent;
    };
    // In hexadecimal the masks are 0xFFFFFFFF for clearing all, 0xF00 and 0xF000 for two groups,
    // and one bit for single switches. Numerator replaces 0x100 by 0x400 within its group.
    // Choosing the tabular item while 0x1000 is shown empties its group, and Swash while 0x10 is
    // shown clears that bit. The small capitals item sets 0x100000 and leaves 0x10 out of its
    // mask.
    const Case cases[] = {
        {0x1, "Clear all features", QStringLiteral("features 0 under 4294967295")},
        {0x100, "Numerator", QStringLiteral("features 1024 under 3840")},
        {0x1000, "Tabular lining", QStringLiteral("features 0 under 61440")},
        {0x10, "Swash", QStringLiteral("features 0 under 16")},
        {0x10, "Small Capitals From Capitals", QStringLiteral("features 1048576 under 1048576")},
    };
    for (const Case& c : cases) {
        a.snapshot = snapshot({{kCharacterOpenTypeFeatureKey, TQOpenTypeFeatures::featuresWithValue(c.shown)}});
        // Registering a client that is already on top changes nothing, so it is taken off first to
        // make the palette read the new snapshot. In the first round it is not registered yet,
        // which does no harm.
        palette.resignFrontCharacterAttributesUIClient(&a);
        show(a);
        if (c.shown == 0x1)
            for (QAction* item : palette.opentypeMenu()->actions())
                EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
        QAction* item = feature(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        item->trigger();
        EXPECT_EQ(a.calls, QStringList{c.sent}) << c.item;
        // Compared with the bits shown before the click, not with those sent. The value 0x1 is
        // excluded because no item is checked for it.
        EXPECT_EQ(item->isChecked(), (c.shown & item->data().toUInt()) != 0 && c.shown != 0x1)
            << "the marks wait for the client's snapshot";
    }
}

TEST_F(CharacterPalette, TheOpenTypeMenuIsAToolButtonMenuDisabledForPartialAttributes) {
    show(a);
    auto* button = control<QToolButton>("opentype_popup");
    // The button and the accessor must give the same menu object, since the other tests trigger
    // items through the accessor.
    EXPECT_EQ(button->menu(), palette.opentypeMenu());
    EXPECT_TRUE(button->isEnabled());
    RecordingClient partial(true);
    partial.snapshot = snapshot({}, true);
    show(partial);
    EXPECT_FALSE(button->isEnabled());
}

// ---- the actions

TEST_F(CharacterPalette, TrackingTypedIsKeptInItsRange) {
    show(a);
    auto* field = control<QLineEdit>("appear_trackingField");
    // The range runs from -1000 to 10000: 20000 is cut to 10000, -5000 is raised to -1000, and 35
    // passes unchanged. The list comparison also demands exactly one call for each Return.
    for (const auto& [typed, sent] :
         {std::pair{"20000", "10000"}, std::pair{"-5000", "-1000"}, std::pair{"35", "35"}}) {
        a.calls.clear();
        field->clear();
        QTest::keyClicks(field, QString::fromLatin1(typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(a.calls, QStringList{kCharacterTrackingKey + QStringLiteral("=") + QString::fromLatin1(sent)})
            << typed;
    }
}

TEST_F(CharacterPalette, MainSizeSendsTheChosenSizeNothingWhenCancelledAndNotSetForTheAnyItem) {
    show(a);
    auto* size = control<TQSizePopup>("main_size");
    choose(size, QStringLiteral("24"));
    EXPECT_EQ(a.calls, QStringList{kCharacterMainSizeKey + QStringLiteral("=24")});

    a.calls.clear();
    // Scheduled before the choice because choose() blocks while the panel is open. Cancelling
    // sends nothing and leaves the last size at the 24 chosen earlier.
    whenModal([](QDialog& panel) { panel.findChild<QAbstractButton*>(QStringLiteral("cancel"))->click(); });
    choose(size, QStringLiteral("Other..."));
    EXPECT_TRUE(a.calls.isEmpty());
    EXPECT_EQ(palette.lastSize(), 24);

    RecordingClient partial(true);
    partial.snapshot = snapshot({{kCharacterMainSizeKey, Number::withDouble(10)}}, true);
    show(partial);
    choose(size, QStringLiteral("<any size>"));
    EXPECT_EQ(partial.calls, QStringList{kCharacterMainSizeKey + QStringLiteral("=unset")});
    // Choosing the any item sends unset and also resets the remembered size, so the earlier 24
    // does not linger.
    EXPECT_EQ(palette.lastSize(), 0);
}

TEST_F(CharacterPalette, TheScaleSliderUpdatesTheFieldAndSendsOnce) {
    a.snapshot = snapshot({{kCharacterSecondaryFontScriptKey, ObjectRef(TQScript::scriptWithValue(1))},
                           {kCharacterSecondaryFontScaleKey, Number::withDouble(100)}});
    show(a);
    // Moving the slider also rewrites the field beside it. The single expected call shows that
    // this update does not send the value a second time.
    control<QSlider>("second_sizeSlider")->setValue(80);
    EXPECT_EQ(control<QLineEdit>("second_sizeField")->text(), QStringLiteral("80"));
    EXPECT_EQ(a.calls, QStringList{kCharacterSecondaryFontScaleKey + QStringLiteral("=80")});
}

TEST_F(CharacterPalette, UncheckedColourAnyCheckboxesSendWhiteForTheFillElseBlack) {
    RecordingClient partial(true);
    partial.snapshot = snapshot({}, true);
    show(partial);
    for (const auto& [box, sent] :
         {std::pair{"fill_color_any_checkbox", kCharacterColorKey + QStringLiteral("=rgb(1,1,1)")},
          std::pair{"background_color_any_checkbox", kCharacterBackgroundColorKey + QStringLiteral("=rgb(0,0,0)")},
          std::pair{"stroke_color_any_checkbox", kCharacterStrokeColorKey + QStringLiteral("=rgb(0,0,0)")},
          std::pair{"line_stroke_color_any_checkbox", kCharacterLineStrokeColorKey + QStringLiteral("=rgb(0,0,0)")}}) {
        auto* checkbox = control<QCheckBox>(box);
        // The empty snapshot has no colour, so the boxes start checked. The first click unchecks
        // and sends a concrete colour; the second checks again and sends unset.
        ASSERT_TRUE(checkbox->isChecked()) << box << ": not set shows checked";
        partial.calls.clear();
        checkbox->click();
        EXPECT_EQ(partial.calls, QStringList{sent}) << box;
        checkbox->click();
        // Cuts the expected text at the equals sign to get the key back. By now two calls are
        // logged, so the last one is the one to look at.
        EXPECT_EQ(partial.calls.last(), sent.section(QLatin1Char('='), 0, 0) + QStringLiteral("=unset")) << box;
    }
}

// "Other..." converts the shown 1.5 points at 12 points into percent by each stroke's factor.
TEST_F(CharacterPalette, StrokeWeightsConvertByTheirOwnFactor) {
    // 1.5 points at size 12 is a share of 12.5 percent. The expected 900 is 72 times that and the
    // expected 250 is 20 times, so mixing up the two factors would fail either case.
    const Ref<const TQAbsorelativeFloat> weight = TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(1.5, true);
    a.snapshot = snapshot({{kCharacterMainSizeKey, Number::withDouble(12)},
                           {kCharacterStrokeWeightKey, weight},
                           {kCharacterLineStrokeWeightKey, weight}});
    show(a);
    for (const auto& [popup, percent] :
         {std::pair{"stroke_weight_popup", "900"}, std::pair{"line_stroke_weight_popup", "250"}}) {
        QString shown;
        whenModal([&shown](QDialog& panel) {
            // The unit is switched before the field is read, so the text captured is the converted
            // percentage and not the 1.5 points first shown.
            panel.findChild<QComboBox*>(QStringLiteral("unit"))->setCurrentIndex(1);
            shown = panel.findChild<QLineEdit*>(QStringLiteral("field"))->text();
            panel.findChild<QAbstractButton*>(QStringLiteral("ok"))->click();
        });
        a.calls.clear();
        choose(control<TQPopupButton>(popup), QStringLiteral("Other..."));
        EXPECT_EQ(shown, QString::fromLatin1(percent)) << popup;
        EXPECT_EQ(a.calls.size(), 1) << popup;
    }
}

TEST_F(CharacterPalette, WithoutASnapshotAFamilySendsNothing) {
    palette.registerFrontCharacterAttributesUIClient(&a);
    // Set to null after registration and followed by adjust(), so the palette has a front client
    // but no attributes to work from.
    a.snapshot = nullptr;
    palette.adjust();
    auto* family = control<TQFamilyPopup>("main_font");
    ASSERT_GT(family->count(), 0);
    // Picked by index because the family names depend on the fonts installed. As in choose(), the
    // signal is emitted by hand.
    family->setCurrentIndex(0);
    emit family->activated(0);
    EXPECT_TRUE(a.calls.isEmpty());
}

}  // namespace
}  // namespace kavrit::characterpalettetest

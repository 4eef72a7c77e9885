/*
 * Operates a paragraph palette through its real controls and checks both what it shows and what it
 * sends. The palette reads attributes, container width and line height from a recording client and
 * returns each change to it, where it becomes one "key=value" line. A test sets the client up
 * first, then registers it with show(), which also empties the record, and then types or clicks
 * and compares the lines. The client does not apply the changes it receives, so successive inputs
 * are judged against the same starting attributes. Beeps are counted through a hook.
 */
#include "app/palettes/TQParagraphPalette.h"

#include "app/controls/TQEnumPopups.h"
#include "app/services/TQAttributesUIRegistry.h"
#include "app/services/TQInterfaceIcon.h"

#include "base/TQValueTypes.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::paragraphpalettetest {
namespace {

// Outside the fixture because the hook's lambda captures nothing. It outlives each test, so SetUp
// sets it back to zero.
int beeps = 0;

// What the palette sent, one line a call: "key=value".
QString describe(const ObjectRef& value) {
    // A null value gets a word of its own, so that sending null can be told from sending an empty
    // string.
    if (!value) return QStringLiteral("null");
    if (const auto* n = objectCast<const Number>(value.get())) return QString::number(n->doubleValue());
    // QString::number writes six significant digits, so a limit such as 449.99 reads exactly like
    // that in the expected text, free of binary rounding noise.
    if (const auto* f = objectCast<const TQFloat>(value.get())) return QString::number(f->number());
    if (const auto* s = objectCast<const String>(value.get())) return s->string();
    if (const auto* e = objectCast<const TQEnum>(value.get())) return QString::number(e->value());
    if (const auto* m = objectCast<const TQParagraphMargins>(value.get()))
        return QStringLiteral("%1/%2/%3").arg(m->start()).arg(m->end()).arg(m->indent());
    if (const auto* l = objectCast<const TQLineSpacing>(value.get()))
        return QStringLiteral("%1:%2").arg(l->method()).arg(l->number());
    // Calls itself for the wrapped object. An optional without one reads "optional()", which
    // differs from a null value.
    if (const auto* o = objectCast<const TQOptional>(value.get()))
        return QStringLiteral("optional(%1)").arg(o->object() ? describe(o->object()) : QString());
    // Only the positions are written, as in "tabs(72 100.01)"; a change of a tab's type or leader
    // would not show in the record.
    if (const auto* t = objectCast<const TQTabGroup>(value.get())) {
        QStringList positions;
        for (const auto& tab : t->array()) positions << QString::number(tab->position());
        return QStringLiteral("tabs(%1)").arg(positions.join(u' '));
    }
    // A type not handled above appears by its class name, so a failed comparison still tells what
    // was sent.
    return value->className();
}

class RecordingClient final : public TQParagraphAttributesUIClient {
public:
    std::optional<Rect> paragraphContainerRectInView(const QWidget&) override { return std::nullopt; }
    AttributedString::Attributes paragraphAttributes() override {
        // Without attributes the client gives back an empty result. Otherwise a new dictionary is
        // built at each call, so a changed entry is seen the next time the palette asks.
        if (!hasAttributes) return {};
        auto d = Dictionary::make();
        d->setObjectForKey(style, xml_paragraph_style);
        for (const auto& [key, value] : entries) d->setObjectForKey(value, key);
        return d;
    }
    std::uint64_t getSelectedTab() override { return selectedTab; }
    void setSelectedTab(std::uint64_t identification) override { selectedTab = identification; }
    // Only records. The entries stay as they were, so the palette finds the old value when it
    // reads again.
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) override {
        calls << key + QLatin1Char('=') + describe(value);
    }
    void startContinuesChanges() override {}
    void finishContinuesChanges() override {}
    double paragraphContainerWidth() override { return width; }
    double getAverageTextHeight() override { return lineHeight; }
    Ref<const TQStyleSet> styleSet() override { return set; }

    // Replaces an earlier value of the same key but leaves other keys alone, so a table of cases
    // sharing one client must set each key it depends on in every case.
    void set_(const QString& key, ObjectRef value) { entries[key] = std::move(value); }

    bool hasAttributes = true;
    Ref<TQParagraphStyle> style =
        TQParagraphStyle::make("Body", TQParagraphStyle::generateUniqueStyleID(), "", nullptr);
    std::map<QString, ObjectRef> entries;
    // Zero stands for no selected tab, which is why the tests number their tabs from 1.
    std::uint64_t selectedTab = 0;
    double width = 400;
    double lineHeight = 12;
    Ref<TQStyleSet> set;
    QStringList calls;
};

Ref<TQParagraphStyle> styleWith(const char* name, const QString& key, ObjectRef value) {
    auto attributes = Dictionary::make();
    // With a null value the style has no attributes and the key is ignored; such a style serves
    // where just its name matters.
    if (value) attributes->setObjectForKey(std::move(value), key);
    return TQParagraphStyle::make(QString::fromLatin1(name), TQParagraphStyle::generateUniqueStyleID(), "",
                                  attributes.get());
}

Ref<const TQTab> regularTab(double position, std::uint64_t identification,
                            const TQTabType* type = TQTabType::regularTab()) {
    // The identification is what the client's selectedTab is compared with, so it must be unique
    // within a group.
    return makeRef<const TQTab>(type, position, u'.', TQTabLeaderType::tabLeaderTypeWithValue(0), identification);
}

class ParagraphPalette : public ::testing::Test {
protected:
    void SetUp() override {
        beeps = 0;
        // A fixed name, so that the expected values do not depend on the language of the machine.
        palette.setDefaultHyphenationDictionaryName([] { return QStringLiteral("en_GB"); });
        surface = palette.paletteSurface();
        surface->show();
    }
    template <class T>
    T* control(const char* name) {
        // Null when no child has both this object name and this type.
        return surface->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* field(const char* name) { return control<QLineEdit>(name); }
    // Registering makes the palette read the client, so a test that has changed the client calls
    // this again to have the new values shown. The record is emptied afterwards and holds just
    // what the user's actions cause.
    void show(RecordingClient& c) {
        palette.registerFrontParagraphAttributesUIClient(&c);
        c.calls.clear();
    }
    // Types the text into the field the way a user does, ending with Return.
    void type(const char* name, const QString& text) {
        QLineEdit* f = field(name);
        ASSERT_TRUE(f) << name;
        // Selecting everything first makes the typed text replace the old value instead of being
        // added to it.
        f->selectAll();
        QTest::keyClicks(f, text);
        QTest::keyClick(f, Qt::Key_Return);
    }
    bool on(const char* name) { return control<QAbstractButton>(name)->isChecked(); }

    // Member order matters here: the hook is in place before the palette is built, and the
    // registry the palette refers to exists before it and is destroyed after it.
    const ScopedHook<TQSystemBeepFunction> beep{TQSystemBeepHook(), [] { ++beeps; }};
    TQAttributesUIRegistry registry;
    TQParagraphPalette palette{registry};
    QWidget* surface = nullptr;
    RecordingClient client;
};

TEST_F(ParagraphPalette, WithoutAClientEveryControlIsDisabledAtTheDefaults) {
    palette.adjust();
    for (const char* name : {"align_direction", "align_left", "margin_start", "margin_tabPosition", "space_lineNumber",
                             "hyphenOn", "nextParagraphStyle", "whitespace_compression_number"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    // The disabled controls still show defaults: left alignment, 100 percent compression and no
    // lines kept.
    EXPECT_TRUE(on("align_left"));
    EXPECT_EQ(field("whitespace_compression_number")->text(), QStringLiteral("100"));
    EXPECT_EQ(field("keepLinesAtStartField")->text(), QStringLiteral("0"));

    show(client);
    EXPECT_TRUE(control<QWidget>("margin_start")->isEnabled());
    EXPECT_FALSE(control<QWidget>("margin_tabPosition")->isEnabled());  // no tab selected
    // Disabling the palette outweighs a registered client with attributes.
    palette.setEnabled(false);
    EXPECT_FALSE(control<QWidget>("margin_start")->isEnabled());
}

// ---- direction and alignment follow the resolved direction

TEST_F(ParagraphPalette, ARightToLeftParagraphMirrorsStartAndEnd) {
    struct Case {
        const char* what;
        bool byStyle;  // right to left through the style, not the paragraph's own entry
    };
    for (const Case& c : {Case{"own entry", false}, Case{"style", true}}) {
        SCOPED_TRACE(c.what);
        RecordingClient rtl;
        if (c.byStyle)
            rtl.style = styleWith("RTL", xml_direction, ObjectRef(TQParagraphDirection::rightToLeft()));
        else
            rtl.set_(xml_direction, ObjectRef(TQParagraphDirection::rightToLeft()));
        // Alignment 0 follows the direction: in a right-to-left paragraph it lights the right
        // button.
        rtl.set_(xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(0)));
        show(rtl);
        EXPECT_TRUE(on("align_right"));
        EXPECT_FALSE(on("align_left"));
        EXPECT_EQ(TQButtonImageName(*control<QAbstractButton>("align_justify")),
                  QStringLiteral("button_align_block_rtl_n"));
        // The buttons mean sides of the page, so in a right-to-left paragraph left is the far side
        // and sends 2, not 0. The third click switches the direction back, sending 0; the client
        // applied none of this, so each click still meets a right-to-left paragraph.
        QTest::mouseClick(control<QAbstractButton>("align_left"), Qt::LeftButton);
        QTest::mouseClick(control<QAbstractButton>("align_center"), Qt::LeftButton);
        QTest::mouseClick(control<QAbstractButton>("align_direction"), Qt::LeftButton);
        EXPECT_EQ(rtl.calls, (QStringList{"alignment=2", "alignment=1", "direction=0"}));
        // The client is local to the loop body, so it must be withdrawn before it is destroyed.
        palette.resignFrontParagraphAttributesUIClient(&rtl);
    }
}

// ---- margins and tabs

TEST_F(ParagraphPalette, MarginsAreLimitedByTheContainerAndTheFirstTab) {
    struct Case {
        const char* what;
        double width, end;
        std::optional<double> tab;
        const char* fieldName;
        const char* typed;
        const char* sent;
    };
    // The limit stays 0.01 short of the obstacle: 450 - 0.01 = 449.99 for the container, 72 - 0.01
    // = 71.99 for a tab at 72. In the fourth case the end margin uses up the whole width, 100 -
    // 100 - 0.01 is negative, and the start becomes 0.
    const Case cases[] = {
        {"a container 0 wide counts as 450", 0, 0, {}, "margin_start", "500 pt", "449.99/0/0"},
        {"the first tab limits the start", 400, 0, 72, "margin_start", "100 pt", "71.99/0/0"},
        {"and the indent", 400, 0, 72, "margin_indent", "100 pt", "0/0/71.99"},
        {"nothing left for the start", 100, 100, {}, "margin_start", "30 pt", "0/100/0"},
        {"the end stops before the start", 100, 0, {}, "margin_end", "200 pt", "0/99.99/0"},
        {"in range", 400, 0, 72, "margin_start", "20 pt", "20/0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client.width = c.width;
        client.set_(xml_margins, ObjectRef(TQParagraphMargins::marginsWithStartEndIndent(0, c.end, 0)));
        TQTabGroup::Tabs tabs;
        if (c.tab) tabs.push_back(regularTab(*c.tab, 1));
        // Set even when empty, or the tab of the case before would go on limiting this one.
        client.set_(xml_tab_stops, ObjectRef(makeRef<TQTabGroup>(tabs)));
        show(client);
        // The unit is typed along, so the entry means points whatever unit the user has set.
        type(c.fieldName, QString::fromLatin1(c.typed));
        EXPECT_EQ(client.calls, QStringList{QStringLiteral("margins=") + QString::fromLatin1(c.sent)});
    }
    // Measures are limited silently, unlike the integer fields further down.
    EXPECT_EQ(beeps, 0);
}

// A style editor's field left by Tab or a click keeps what was typed, as Return does; a field left
// unchanged sends nothing.
TEST_F(ParagraphPalette, AMeasureTypedIsSentWhenTheFieldIsLeft) {
    client.width = 400;
    client.set_(xml_margins, ObjectRef(TQParagraphMargins::marginsWithStartEndIndent(0, 0, 0)));
    client.set_(xml_tab_stops, ObjectRef(makeRef<TQTabGroup>(TQTabGroup::Tabs{})));
    show(client);
    QLineEdit* start = field("margin_start");
    ASSERT_TRUE(start);
    const auto leave = [](QLineEdit* field, Qt::FocusReason reason) {
        // The event is sent directly, so the test does not depend on the window really having the
        // focus. sendEvent delivers at once and takes no ownership, so the event can live on the
        // stack.
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(field, &out);
    };
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("20 pt"));
    leave(start, Qt::TabFocusReason);
    EXPECT_EQ(client.calls, QStringList{QStringLiteral("margins=20/0/0")});
    client.calls.clear();
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("30 pt"));
    leave(start, Qt::MouseFocusReason);
    EXPECT_EQ(client.calls, QStringList{QStringLiteral("margins=30/0/0")});
    client.calls.clear();
    // Nothing was typed since the last send, so leaving again must not repeat it.
    leave(start, Qt::TabFocusReason);
    EXPECT_TRUE(client.calls.isEmpty()) << client.calls.join(u',').toStdString();
}

TEST_F(ParagraphPalette, TheSelectedTabStaysBetweenTheMargins) {
    // With a container of 400, the selected tab may lie from just past the start margin, 100.01,
    // to the end margin at 400 - 50 = 350. So 50 becomes 100.01 and 500 becomes 350. The other tab
    // at 72 is sent along unchanged, although it lies before the start margin.
    client.set_(xml_margins, ObjectRef(TQParagraphMargins::marginsWithStartEndIndent(100, 50, 0)));
    client.set_(xml_tab_stops, ObjectRef(makeRef<TQTabGroup>(
                                   TQTabGroup::Tabs{regularTab(72, 1), regularTab(144, 2, TQTabType::decimalTab())})));
    client.selectedTab = 2;
    show(client);
    EXPECT_TRUE(control<QWidget>("margin_tabPosition")->isEnabled());
    EXPECT_EQ(field("margin_tabAlignmentCharacter")->text(), QStringLiteral("."));
    type("margin_tabPosition", QStringLiteral("50 pt"));
    type("margin_tabPosition", QStringLiteral("500 pt"));
    EXPECT_EQ(client.calls, (QStringList{"tab-stops=tabs(72 100.01)", "tab-stops=tabs(72 350)"}));

    client.calls.clear();
    // An empty alignment character is refused: one beep, nothing sent.
    field("margin_tabAlignmentCharacter")->clear();
    QTest::keyClick(field("margin_tabAlignmentCharacter"), Qt::Key_Return);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(client.calls.isEmpty());
    EXPECT_EQ(field("margin_tabAlignmentCharacter")->text(), QStringLiteral("."));  // shown again
}

TEST_F(ParagraphPalette, AChangeOfTheUserUnitShowsTheMeasuredFieldsAgain) {
    QTemporaryDir folder;  // the unit is stored
    ASSERT_TRUE(folder.isValid());
    // makeDefault stores the unit, so the standard defaults are led to a file in the temporary
    // folder for this test. The folder is declared first and so outlives this object.
    const ScopedStandardDefaultsFile standardDefaults(folder.filePath(QStringLiteral("defaults.ini")));
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault();
    client.set_(xml_margins, ObjectRef(TQParagraphMargins::marginsWithStartEndIndent(72, 0, 0)));
    show(client);
    EXPECT_EQ(field("margin_start")->text(), QStringLiteral("72 pt"));
    // 72 points are one inch. There is no new show() here: the palette has to notice the change of
    // unit by itself, and showing the field anew must not count as an edit.
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kInches)->makeDefault();
    EXPECT_EQ(field("margin_start")->text(), QStringLiteral("1 in"));
    EXPECT_EQ(field("hyphenZone")->text(), QStringLiteral("0"));  // always in points
    TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kPoints)->makeDefault();
    EXPECT_TRUE(client.calls.isEmpty());
}

// ---- line spacing

TEST_F(ParagraphPalette, SwitchingTheLineSpacingMethodConvertsByTheLineHeight) {
    struct Case {
        int method;
        double number, lineHeight;
        int chosen;
        QStringList sent;
    };
    // Method 0 counts in line heights, method 1 in points. Two lines of 12 give 24 points. Back,
    // 300 / 12 = 25 is cut to the highest value 7, and 3 / 12 = 0.25 is raised to the lowest, 0.5.
    const Case cases[] = {
        {0, 2, 12, 1, {"line-spacing=1:24"}},
        {1, 300, 12, 0, {"line-spacing=0:7"}},
        {1, 3, 12, 0, {"line-spacing=0:0.5"}},
        {0, 2, 0, 1, {}},   // no measured line: nothing to convert by
        {0, 2, 12, 0, {}},  // the same method
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        client.lineHeight = c.lineHeight;
        client.set_(xml_line_spacing, ObjectRef(makeRef<const TQLineSpacing>(c.method, c.number)));
        show(client);
        auto* popup = control<TQLineSpacingMethodPopup>("space_lineMethod");
        popup->setLineSpacingMethod(c.chosen);
        // Qt emits activated for a choice made by the user, not for one made in code, so the test
        // emits it itself.
        emit popup->activated(popup->currentIndex());
        EXPECT_EQ(client.calls, c.sent);
    }
}

// ---- clamped integer fields

TEST_F(ParagraphPalette, OutOfRangeIntegersBeepAsTheyAreClamped) {
    struct Case {
        const char* fieldName;
        const char* typed;
        const char* sent;
        int beeps;
    };
    // The options that these number fields belong to are switched on before the client is shown.
    client.set_(xml_keep_lines_together, ObjectRef(TQBool::yes()));
    client.set_(xml_keep_line_together_type, ObjectRef(TQKeepLinesType::keepLinesTypeWithValue(1)));
    client.set_(xml_hyphenate, ObjectRef(TQBool::yes()));
    client.set_(xml_use_custom_min_values, ObjectRef(TQBool::yes()));
    show(client);
    // The limits can be read from the pairs: 0 is raised to 1, 60 cut to 50, 99 to 25, 16 to 15
    // and 5000 to 3000, each with one beep. 12.7 loses its fraction without a beep, because it is
    // within the range.
    const Case cases[] = {
        {"keepLinesAtStartField", "0", "keep-first-lines-count=1", 1},
        {"keepLinesAtEndField", "60", "keep-last-lines-count=50", 1},
        {"keepWithNumber", "4", "keep-next-lines-count=4", 0},
        {"hyphenLimit", "99", "hyphenation-limit=25", 1},
        {"hyphenMinWordLength", "16", "custom-min-word-length=15", 1},
        {"hyphenZone", "12.7", "hyphenation-zone=12", 0},
        {"hyphenZone", "5000", "hyphenation-zone=3000", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fieldName);
        client.calls.clear();
        beeps = 0;
        type(c.fieldName, QString::fromLatin1(c.typed));
        EXPECT_EQ(client.calls, QStringList{QString::fromLatin1(c.sent)});
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST_F(ParagraphPalette, HyphenationOnWithoutADictionaryAlsoSendsTheDefaultName) {
    show(client);
    // The client has no dictionary name, so the default one follows as a second change, after the
    // switch itself.
    QTest::mouseClick(control<QCheckBox>("hyphenOn"), Qt::LeftButton);
    EXPECT_EQ(client.calls, (QStringList{"hyphenate=1", "hyphenation-dictionary-name=en_GB"}));

    client.set_(xml_hyphenation_dictionary_name, ObjectRef(String::with(QStringLiteral("de"))));
    show(client);
    palette.adjust();
    // setChecked does not emit clicked, so this only makes sure that the click below turns the box
    // on rather than off. The single recorded line shows that it sent nothing.
    control<QCheckBox>("hyphenOn")->setChecked(false);
    QTest::mouseClick(control<QCheckBox>("hyphenOn"), Qt::LeftButton);
    EXPECT_EQ(client.calls, QStringList{"hyphenate=1"});
}

// ---- the next style

TEST_F(ParagraphPalette, TheNextStyleMenuLeavesOutTheParagraphsOwnStyle) {
    client.set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    Ref<TQParagraphStyle> heading = styleWith("Heading", xml_alignment, nullptr);
    // Body is the client's own style and is missing from the titles. The style named "-" does not
    // appear under its name either; the entries between the first one and Heading have no text.
    for (const Ref<TQStyle>& style :
         {Ref<TQStyle>(client.style), Ref<TQStyle>(styleWith("-", xml_alignment, nullptr)), Ref<TQStyle>(heading)})
        client.set->addParagraphStyle(style);
    client.set_(xml_x_next_style_name, ObjectRef(makeRef<const TQOptional>(ObjectRef(String::with("Heading")))));
    show(client);
    auto* popup = control<TQPopupButton>("nextParagraphStyle");
    QStringList titles;
    for (int i = 0; i < popup->count(); ++i) titles << popup->itemText(i);
    EXPECT_EQ(titles, (QStringList{"Same style", "", "", "Heading"}));
    EXPECT_EQ(popup->currentText(), QStringLiteral("Heading"));

    // The counter tells a rebuilt menu from one left as it was, which the titles alone could not
    // show.
    const int builds = palette.nextStyleMenuBuilds();
    palette.adjust();
    EXPECT_EQ(palette.nextStyleMenuBuilds(), builds);  // nothing changed
    // setCurrentIndex alone does not emit activated either. The first entry, the same style, is
    // sent as an empty optional rather than as a name.
    popup->setCurrentIndex(0);
    emit popup->activated(0);
    EXPECT_EQ(client.calls, QStringList{"x-next-style-name=optional()"});

    // The client still names Heading as the next style, but that is now the paragraph's own style
    // and no longer in the menu, so the popup falls back to the first entry.
    client.style = heading;  // another paragraph: its own style is left out instead
    palette.adjust();
    EXPECT_EQ(palette.nextStyleMenuBuilds(), builds + 1);
    EXPECT_EQ(popup->findText(QStringLiteral("Heading")), -1);
    EXPECT_EQ(popup->currentIndex(), 0);
}

}  // namespace
}  // namespace kavrit::paragraphpalettetest

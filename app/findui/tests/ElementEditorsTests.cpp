/*
 * Drives the element panels through their controls' object names and checks the dictionary or
 * element that results. The repeater and group tests hold an editor directly, without opening it,
 * and read its dictionary after a change. The range and cancel tests go through editRegex, which
 * blocks in a modal loop, so their steps are queued beforehand and end by clicking a button.
 */
#include "app/findui/TQRegexElementEditors.h"
#include "app/testing/TestBeeps.h"

#include "find/TQRegexKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {

using namespace regexkeys;
namespace {

// Runs the edit of the element with the panel driven by a queued call once it is open.
Ref<const TQRegex> editDriven(const TQRegex& element, std::function<void(TQRegexElementEditor&)> drive) {
    // editRegex does not return until the panel closes, so the steps are queued first and run
    // inside its event loop.
    QTimer::singleShot(0, [drive] {
        auto* panel = qobject_cast<TQRegexElementEditor*>(QApplication::activeModalWidget());
        ASSERT_TRUE(panel);
        drive(*panel);
    });
    return TQRegexElementEditor::editRegex(element, QStringLiteral("Panel"), nullptr);
}

template <class T>
T* control(QWidget& panel, const char* name) {
    return panel.findChild<T*>(QLatin1String(name));
}

void enter(QLineEdit* field, const QString& text) {
    // setText does not emit editingFinished, the signal on which the panel takes a value, so it is
    // emitted by hand.
    field->setText(text);
    emit field->editingFinished();
}

void choose(QComboBox* popup, int type) {
    // The entry is found by the type number in its item data, not by row. setCurrentIndex does not
    // emit activated, so that follows by hand.
    popup->setCurrentIndex(popup->findData(type));
    emit popup->activated(popup->currentIndex());
}

struct RepeaterPanel : testing::Test {
    void SetUp() override {
        editor.setAttributesDictionary(*TQRegexAnyCharacter::anyCharacter()->attributesDictionary());
    }
    std::uint64_t minimum() const { return editor.attributesDictionary()->intForKey(kMinRepeatsKey); }
    std::uint64_t maximum() const { return editor.attributesDictionary()->intForKey(kMaxRepeatsKey); }
    QLineEdit* min() { return control<QLineEdit>(editor, "min"); }
    QLineEdit* max() { return control<QLineEdit>(editor, "max"); }
    QComboBox* type() { return control<QComboBox>(editor, "type"); }
    TQRegexRepeaterEditor editor;
    windowtest::TestBeeps beeps;
};

TEST_F(RepeaterPanel, TypesStoreTheirCountsAndEnableTheirFields) {
    choose(type(), 6);
    EXPECT_EQ(minimum(), 2u);
    EXPECT_EQ(maximum(), 3u);
    EXPECT_TRUE(min()->isEnabled());
    EXPECT_TRUE(max()->isEnabled());
    // Type 4 keeps the minimum of 2 and brings the maximum down from 3 to it. From then on an
    // entered minimum sets both counts.
    choose(type(), 4);
    EXPECT_EQ(minimum(), 2u);
    EXPECT_EQ(maximum(), 2u);
    EXPECT_TRUE(min()->isEnabled());
    EXPECT_FALSE(max()->isEnabled());
    enter(min(), "5");
    EXPECT_EQ(minimum(), 5u);
    EXPECT_EQ(maximum(), 5u);
}

TEST_F(RepeaterPanel, AMinimumOfOneIsTakenOnlyUnderRange) {
    // Type 5 needs a minimum of at least 2, since 1 without an upper limit is type 3.
    choose(type(), 5);
    enter(min(), "1");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(minimum(), 2u);
    EXPECT_EQ(min()->text(), QStringLiteral("2"));
    choose(type(), 6);
    enter(min(), "1");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(minimum(), 1u);
    EXPECT_EQ(type()->currentData().toInt(), 6);
    // With the minimum now 1, a maximum of 1 would be type 0 instead of a range, so it is refused
    // and 3 stays.
    enter(max(), "1");
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(maximum(), 3u);
}

TEST_F(RepeaterPanel, StoredCountsShowTheirType) {
    struct Case {
        int minimum, maximum, type;
    };
    // A maximum of 0 means no upper limit, so 3/0 is type 5, while 5/2 has its minimum above its
    // maximum and shows as type 0.
    for (const Case& c : {Case{0, 1, 1}, Case{3, 0, 5}, Case{1, 1, 0}, Case{4, 4, 4}, Case{5, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.minimum << "/" << c.maximum);
        Dictionary stored{{kMinRepeatsKey, Number::withInt(c.minimum)}, {kMaxRepeatsKey, Number::withInt(c.maximum)}};
        editor.setAttributesDictionary(stored);
        EXPECT_EQ(type()->currentData().toInt(), c.type);
        EXPECT_EQ(min()->isEnabled(), c.type >= 4);
    }
}

TEST(GroupPanel, EmptyingTheNameClearsAndDisablesDisplayByNameAtOnce) {
    TQRegexGroupEditor editor;
    editor.setAttributesDictionary(
        *TQRegexGroup::groupWithElements({TQRegexDigit::make()}, {.name = "Year", .displayAsName = true})
             ->attributesDictionary());
    auto* display = control<QCheckBox>(editor, "displayName");
    ASSERT_TRUE(display->isChecked());
    auto* name = control<QLineEdit>(editor, "name");
    name->setText({});
    // Qt emits textEdited for typing but not for setText, so it is sent by hand.
    emit name->textEdited({});
    EXPECT_FALSE(display->isEnabled());
    EXPECT_FALSE(display->isChecked());
    EXPECT_FALSE(editor.attributesDictionary()->boolForKey(kDisplayNameKey, true));
}

TEST(UnicodeField, ReadsTheFirstRunOfHexDigitsAndRefusesOthers) {
    struct Case {
        QString text;
        std::optional<std::uint32_t> value;
    };
    // 110000 is one above the highest code point and is refused, as are D800 and DFFF, the two
    // ends of the surrogates. Nine digits are too many and read 0.
    for (const Case& c : {Case{"U+00e9", 0xE9}, Case{"e9", 0xE9}, Case{"0x41", 0}, Case{"zz", std::nullopt},
                          Case{"", std::nullopt}, Case{"110000", std::nullopt}, Case{"D800", std::nullopt},
                          Case{"U+DFFF", std::nullopt}, Case{"10FFFF", 0x10FFFF}, Case{"123456789", 0}}) {
        SCOPED_TRACE(c.text.toStdString());
        const TQUnicodeReading reading = TQUnicodeFormatterRead(c.text);
        EXPECT_EQ(reading.codePoint, c.value);
        if (!c.value) EXPECT_EQ(reading.error, QStringLiteral("Bad formatting of unicode number"));
    }
    EXPECT_EQ(TQUnicodeFormatterString(0x41), QStringLiteral("U+0041"));
    EXPECT_EQ(TQUnicodeFormatterString(0x1F600), QStringLiteral("U+0001F600"));
}

TEST(RangePanel, ShowsAstralCodePointsAndGivesARangeInOrder) {
    const Ref<const TQRegex> range = TQRegexCharacterRange::characterRangeWithStartEnd(0x1F600, 0x1F601);
    const Ref<const TQRegex> edited = editDriven(*range, [](TQRegexElementEditor& panel) {
        EXPECT_EQ(control<QLineEdit>(panel, "startUnicode")->text(), QStringLiteral("U+0001F600"));
        EXPECT_EQ(control<QLineEdit>(panel, "startString")->text(), QString::fromUtf8("\xF0\x9F\x98\x80"));
        // After this entry the range runs from 7A to 1F601; the next one puts the end, 61, below
        // the start. OK must then give 61 to 7A, the ends exchanged.
        enter(control<QLineEdit>(panel, "startUnicode"), "U+007A");
        enter(control<QLineEdit>(panel, "endUnicode"), "61");
        control<QPushButton>(panel, "ok")->click();
    });
    ASSERT_TRUE(edited);
    EXPECT_TRUE(edited->isEqual(*TQRegexCharacterRange::characterRangeWithStartEnd(0x61, 0x7A)));
}

TEST(ElementPanels, CancelAnswersNothingAfterChanges) {
    const Ref<const TQRegex> digit = TQRegexDigit::make();
    const Ref<const TQRegex> edited = editDriven(*digit, [](TQRegexElementEditor& panel) {
        // Both changes go to the panel's own copy of the dictionary, so the digit element is
        // untouched whichever button follows.
        choose(control<QComboBox>(panel, "type"), 3);
        control<QCheckBox>(panel, "negate")->setChecked(true);
        control<QPushButton>(panel, "cancel")->click();
    });
    EXPECT_FALSE(edited);
}

TEST(ElementPanels, ElementsWithoutSettingsHaveNoPanel) {
    EXPECT_FALSE(TQRegexElementEditor::editorForElement(*TQRegexLiteral::literalWithString("a"), nullptr));
    EXPECT_FALSE(TQRegexElementEditor::editorForElement(*TQRegexWordBoundary::make(), nullptr));
    EXPECT_TRUE(TQRegexElementEditor::editorForElement(*TQRegexBackreference::backreferenceWithIndex(2), nullptr));
}

}  // namespace
}  // namespace kavrit

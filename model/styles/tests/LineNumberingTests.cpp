/*
 * Checks the line numbering settings as immutable values: what the defaults are, how a changed
 * copy is made, and how they pass through XML. The long "BySetting" methods return a new object
 * and leave the receiver as it was, which is why they can be chained and why one default object
 * can serve as the base of many copies. The resolved character attributes depend on a hook that
 * supplies the default style, so that test installs it before resolving anything.
 */
#include "model/styles/TQLineNumbering.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "model/styles/tests/StyleArchiveRoundTrip.h"
#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using Attributes = TQLineNumberingAttributes;

TEST(LineNumberingAttributes, Defaults) {
    const auto a = Attributes::defaultLineNumberingAttributes();
    EXPECT_EQ(a->restartMode()->value(), 2);
    EXPECT_EQ(a->increment()->intValue(), 1);
    EXPECT_EQ(a->numberingType()->value(), 0);
    EXPECT_EQ(a->numberingChannel()->value(), 0);
    // The XML form counts channels from one while the value counts from zero: 0 is written as "1",
    // and further down 9 is written as '10'.
    EXPECT_EQ(TQLineNumberingChannel::xmlValueWithInstance(a->numberingChannel()), QStringLiteral("1"));
    EXPECT_EQ(a->numberWhat()->value(), 0);
    EXPECT_EQ(a->displayEvery()->intValue(), 1);
    EXPECT_EQ(a->alwaysDisplayFirst(), TQBool::no());
    EXPECT_EQ(a->alwaysDisplayLast(), TQBool::no());
    EXPECT_EQ(a->onlyCountNumbered(), TQBool::no());
    // The only one of these four flags that starts as yes. They are compared by pointer with the
    // shared instances.
    EXPECT_EQ(a->ignoreEmptyLines(), TQBool::yes());
    EXPECT_EQ(a->numberingPosition()->value(), 0);
    EXPECT_EQ(a->numberingDistanceFromLine()->number(), 12.0);
    EXPECT_EQ(a->numberingAlignment()->value(), 0);
    EXPECT_EQ(a->seperatorLineType()->value(), 0);
    EXPECT_EQ(a->seperatorWeight()->number(), 1.0);
    EXPECT_TRUE(a->seperatorColor()->isEqual(*TQColorValue::blackColor()));
    EXPECT_EQ(a->seperatorDistanceFromLine()->number(), 6.0);
    EXPECT_TRUE(a->numberingCharacterAttributes()->isEmpty());
    // Each call makes a new object. The first is still held by a, so the two addresses cannot
    // coincide by reuse.
    EXPECT_NE(a.get(), Attributes::defaultLineNumberingAttributes().get());
}

TEST(LineNumberingAttributes, ResolvedCharacterAttributes) {
    const auto style = String::with(QStringLiteral("line-number style"));
    // Installed before the first resolve because the result is kept afterwards, and undone when
    // the test ends. The lambda captures the reference by value and so holds the style itself.
    const ScopedHook provider(TQStyleModelServices::defaultLineNumberingCharacterStyleHook(),
                              [style] { return ObjectRef(style); });
    const auto plain = Attributes::defaultLineNumberingAttributes();
    // The default settings have no character attributes of their own; the single entry is the
    // style from the hook.
    ASSERT_EQ(plain->resolvedCharacterAttributes()->count(), 1u);
    EXPECT_EQ(plain->resolvedCharacterAttributes()->rawObjectForKey(kCharacterStyleKey), style.get());
    // Both calls must return the very same object, so the dictionary is built once and not on each
    // access.
    EXPECT_EQ(plain->resolvedCharacterAttributes().get(), plain->resolvedCharacterAttributes().get());

    const auto own = String::with(QStringLiteral("own style"));
    const auto withOwn = plain->lineNumberingAttributesBySettingNumberingCharacterAttributes(
        makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, own}, {QStringLiteral("size"), boxDouble(9)}}));
    // A style set on the object wins over the one from the hook. The count of 2 shows that the
    // size entry is kept and nothing else is added.
    EXPECT_EQ(withOwn->resolvedCharacterAttributes()->rawObjectForKey(kCharacterStyleKey), own.get());
    EXPECT_EQ(withOwn->resolvedCharacterAttributes()->count(), 2u);
}

TEST(LineNumberingAttributes, EqualityAndCopies) {
    const auto a = Attributes::defaultLineNumberingAttributes();
    const auto b = Attributes::defaultLineNumberingAttributes();
    // Two separately made objects are equal by content, although their pointers differ.
    EXPECT_TRUE(a->isEqual(*b));
    const auto red = a->lineNumberingAttributesBySettingSeperatorColor(TQColorValue::withRGBA(1, 0, 0));
    EXPECT_FALSE(a->isEqual(*red));
    EXPECT_TRUE(a->isEqual(*b)) << "the receiver never changes";
    EXPECT_TRUE(a->seperatorColor()->isEqual(*TQColorValue::blackColor()));

    // Each copy differs from the receiver in its one field.
    const std::vector<Ref<const Attributes>> copies = {
        a->lineNumberingAttributesBySettingRestartMode(
            TQLineNumberingRestartMode::lineNumberingRestartModeWithValue(0)),
        a->lineNumberingAttributesBySettingIncrement(Number::withInt(5)),
        a->lineNumberingAttributesBySettingNumberingChannel(TQLineNumberingChannel::lineNumberingChannelWithValue(3)),
        a->lineNumberingAttributesBySettingDisplayEvery(Number::withInt(5)),
        a->lineNumberingAttributesBySettingAlwaysDisplayLast(TQBool::yes()),
        a->lineNumberingAttributesBySettingIgnoreEmptyLines(TQBool::no()),
        a->lineNumberingAttributesBySettingNumberingDistanceFromLine(TQFloat::floatWithNumber(3)),
        a->lineNumberingAttributesBySettingSeperatorWeight(TQFloat::floatWithNumber(2)),
    };
    // Both checks are needed: the pointer shows that a copy was made, and the inequality shows
    // that isEqual looks at the field that was changed.
    for (const auto& c : copies) {
        EXPECT_NE(c.get(), a.get());
        EXPECT_FALSE(c->isEqual(*a)) << c->description().toStdString();
    }
    // Relies on the order of the list above: entry 1 is the copy with the increment of 5.
    EXPECT_EQ(copies[1]->increment()->intValue(), 5);
    EXPECT_EQ(a->increment()->intValue(), 1);
}

TEST(LineNumbering, XMLRoundTrip) {
    // The values differ from the defaults, so a field lost on the way could not go unnoticed by
    // falling back. The 7.5 and 0.5 are exact in binary, which keeps rounding out of the
    // comparison.
    const auto attributes =
        Attributes::defaultLineNumberingAttributes()
            ->lineNumberingAttributesBySettingIncrement(Number::withInt(5))
            ->lineNumberingAttributesBySettingNumberingChannel(TQLineNumberingChannel::lineNumberingChannelWithValue(9))
            ->lineNumberingAttributesBySettingSeperatorColor(TQColorValue::withRGBA(0, 0.5, 1))
            ->lineNumberingAttributesBySettingNumberingDistanceFromLine(TQFloat::floatWithNumber(7.5));
    const auto on = TQLineNumbering::lineNumberingWithAttributes(attributes);
    QByteArray xml;
    const auto back = refCast<const TQLineNumbering>(styletest::roundTrip(on, TQLineNumbering::xmlBuilder(), &xml));
    ASSERT_TRUE(back) << xml.toStdString();
    ASSERT_TRUE(back->attributes()) << xml.toStdString();
    EXPECT_TRUE(back->isEqual(*on)) << xml.toStdString();
    // The methods spell it "Seperator", so an element name cannot be derived from a method name;
    // changing it to match would break the reading of existing files.
    EXPECT_TRUE(xml.contains("separator-color")) << "elements are spelled separator";
    EXPECT_TRUE(xml.contains("<numbering-channel value='10'/>")) << xml.toStdString();

    const auto off = refCast<const TQLineNumbering>(
        styletest::roundTrip(TQLineNumbering::noLineNumbering(), TQLineNumbering::xmlBuilder(), &xml));
    ASSERT_TRUE(off) << xml.toStdString();
    // Switched off numbering is expressed by null attributes, not by a set of defaults, and has to
    // come back that way.
    EXPECT_FALSE(off->attributes());
}

// Settings missing from a file take the defaults instead of being left empty.
TEST(LineNumbering, MissingElementsTakeDefaults) {
    const auto read = testxml::readAs<TQLineNumbering>(
        TQLineNumbering::xmlBuilder(),
        "<ln><attributes><display-every value='3'/><number-increment value='2.5'/></attributes></ln>");
    ASSERT_TRUE(read && read->attributes());
    const auto& a = read->attributes();
    // The one valid setting in the text is taken; all others have to come from the defaults.
    EXPECT_EQ(a->displayEvery()->intValue(), 3);
    // The value 2.5 is rejected as a whole and gives the default 1; it is not cut down to 2.
    EXPECT_EQ(a->increment()->intValue(), 1) << "a float increment is not an integer";
    // Putting display every back to its default of 1 must yield the full default object, which
    // checks all remaining fields at once.
    EXPECT_TRUE(a->lineNumberingAttributesBySettingDisplayEvery(Number::withInt(1))
                    ->isEqual(*Attributes::defaultLineNumberingAttributes()));
}

}  // namespace

}  // namespace kavrit

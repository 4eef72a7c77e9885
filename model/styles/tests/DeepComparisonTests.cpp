// Deep comparison of model strings and the fallback of classes without their own version.

#include "model/styles/tests/StyleTestSupport.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"
#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace styletest;

namespace {

// A value class without a deep comparison of its own.
class PlainValue final : public Object {
public:
    explicit PlainValue(int v) : v(v) {}
    int v;
    // Equality asks for the same class first, so the static_cast below is reached only with
    // another PlainValue. Deep comparison is not overridden, which sends isDeeplyEqual to the base
    // class fallback that the last test watches.
    bool isEqual(const Object& o) const override {
        return isMemberOfClassOf(o) && static_cast<const PlainValue&>(o).v == v;
    }
};

// A value whose deep comparison tells the flag apart.
class FlagValue final : public Object {
public:
    explicit FlagValue(int v) : v(v) {}
    int v;
    bool isDeeplyEqual(const Object& o, bool ignoreStyleIDs) const override {
        // An object of another class gives a null pointer here and compares unequal, even when
        // style identifiers are ignored.
        auto f = dynamic_cast<const FlagValue*>(&o);
        // The value counts only while ignoreStyleIDs is false: 1 against 2 is unequal then and
        // equal once the flag is set. That makes it visible from outside whether a caller passed
        // its flag down to the values it holds.
        return f && (ignoreStyleIDs || f->v == v);
    }
};

ObjectRef number(int v) { return Number::withInt(v); }

Ref<Dictionary> dict(std::initializer_list<Dictionary::Entry> entries) { return makeRef<Dictionary>(entries); }

// A string of text whose every character has the attributes.
Ref<AttributedString> text(const QString& s, const Ref<Dictionary>& attributes = {}) {
    // The default argument is a null reference, which selects the overload without attributes
    // instead of passing null on.
    return attributes ? AttributedString::make(s, attributes) : AttributedString::make(s);
}

// With the default options, style identifiers count and page and section attributes do not. Tests
// that need something else name the option in the call.
bool deep(const AttributedString& a, const AttributedString& b, const TQDeepComparisonOptions& options = {}) {
    return TQAttributedStringDeepComparator::deeplyCompare(a, b, options);
}

}  // namespace

TEST(DeepComparison, PlainTextIsComparedFirst) {
    // The first pair differs in length and the second only in its last character. Two empty
    // strings have no character to look at and still compare equal.
    EXPECT_FALSE(deep(*text(QStringLiteral("abc")), *text(QStringLiteral("abcd"))));
    EXPECT_FALSE(deep(*text(QStringLiteral("abc")), *text(QStringLiteral("abd"))));
    EXPECT_TRUE(deep(*text(QString()), *text(QString())));
    EXPECT_TRUE(deep(*text(QStringLiteral("abc")), *text(QStringLiteral("abc"))));
}

TEST(DeepComparison, CharacterRuns) {
    // Value 0 acts as the default: a run without the key equals a run that carries 0, whichever
    // side lacks it, while 1 against a missing key is a difference.
    const auto base = TQCharacterStyleVariation::characterStyleVariationWithValue(0);
    const auto other = TQCharacterStyleVariation::characterStyleVariationWithValue(1);
    auto plain = text(QStringLiteral("ab\ncd"), dict({{kCharacterMainSizeKey, number(12)}}));
    auto withBase = text(QStringLiteral("ab\ncd"),
                         dict({{kCharacterMainSizeKey, number(12)}, {kCharacterStyleVariationKey, ObjectRef(base)}}));
    auto withOther = text(QStringLiteral("ab\ncd"),
                          dict({{kCharacterMainSizeKey, number(12)}, {kCharacterStyleVariationKey, ObjectRef(other)}}));
    EXPECT_TRUE(deep(*plain, *withBase));
    EXPECT_TRUE(deep(*withBase, *plain));
    EXPECT_FALSE(deep(*plain, *withOther));

    // A difference in the second paragraph's last run, and runs cut differently on each side.
    auto left = text(QStringLiteral("ab\ncd"));
    // The text has indexes 0 to 4, with the line break at 2 and the second paragraph at 3 and 4.
    // This range covers all of it, while the right side's {0, 4} stops before the final "d", so
    // only index 4 lacks the size.
    left->addAttributeValueRange(kCharacterMainSizeKey, number(12), Range{0, 5});
    auto right = text(QStringLiteral("ab\ncd"));
    right->addAttributeValueRange(kCharacterMainSizeKey, number(12), Range{0, 4});
    EXPECT_FALSE(deep(*left, *right));
    // The missing size is added as a separate range. The right side was now built from 0-3 and 4,
    // the left from 0-4 in one go, and the result must depend on the values at each character and
    // not on how they were put there.
    right->addAttributeValueRange(kCharacterMainSizeKey, number(12), Range{4, 1});
    EXPECT_TRUE(deep(*left, *right));
    // A key of no group is not looked at.
    right->addAttributeValueRange(QStringLiteral("unrelated"), number(1), Range{1, 2});
    EXPECT_TRUE(deep(*left, *right));
}

TEST(DeepComparison, StyleIdentifiersOnlyWhenAsked) {
    // The two styles are built alike except for the identifier, so that alone decides the results
    // below.
    auto style = makeRef<TestStyle>(TQStyleKind::Character, QStringLiteral("Body"), QStringLiteral("TQCS-1"), 1);
    auto renumbered = makeRef<TestStyle>(TQStyleKind::Character, QStringLiteral("Body"), QStringLiteral("TQCS-2"), 1);
    auto a = text(QStringLiteral("x y"), dict({{kCharacterStyleKey, ObjectRef(style)}}));
    auto b = text(QStringLiteral("x y"), dict({{kCharacterStyleKey, ObjectRef(renumbered)}}));
    EXPECT_FALSE(deep(*a, *b));
    EXPECT_TRUE(deep(*a, *b, {.ignoreStyleIDs = true}));
    // The same through the general entry point, also inside an optional.
    EXPECT_TRUE(TQObjectIsDeeplyEqual(a.get(), b.get(), true));
    EXPECT_FALSE(TQObjectIsDeeplyEqual(a.get(), b.get(), false));
    auto oa = makeRef<TQOptional>(ObjectRef(a));
    auto ob = makeRef<TQOptional>(ObjectRef(b));
    // The optional compares what it wraps and must pass the flag through as well.
    EXPECT_TRUE(oa->isDeeplyEqual(*ob, true));
    EXPECT_FALSE(oa->isDeeplyEqual(*ob, false));
}

TEST(DeepComparison, PagesAndSectionsOnlyWhenAsked) {
    // The first part fills indexes 0 to 6, the page break sits at 7 and "two" at 8 to 10, so
    // Range{8, 3} below is exactly the text after the break.
    const QString s = QStringLiteral("one\nend") + QChar(TQPageStyleBreakCharacter) + QStringLiteral("two");
    auto a = text(s);
    auto b = text(s);
    // Only the second page range's page style differs.
    a->addAttributeValueRange(kPageStyleKey, makeRef<FlagValue>(1), Range{8, 3});
    b->addAttributeValueRange(kPageStyleKey, makeRef<FlagValue>(2), Range{8, 3});
    // The page styles 1 and 2 go unnoticed until doPagesAndSections is set. With ignoreStyleIDs
    // added, FlagValue answers true, which shows that the page comparison forwards that flag too.
    EXPECT_TRUE(deep(*a, *b));
    EXPECT_FALSE(deep(*a, *b, {.doPagesAndSections = true}));
    EXPECT_TRUE(deep(*a, *b, {.doPagesAndSections = true, .ignoreStyleIDs = true}));

    // A section attribute that differs inside a section but not where the section starts.
    auto c = text(QStringLiteral("p1\np2"));
    auto d = text(QStringLiteral("p1\np2"));
    c->addAttributeValueRange(kSectionStyleKey, makeRef<FlagValue>(1), Range{3, 2});
    d->addAttributeValueRange(kSectionStyleKey, makeRef<FlagValue>(2), Range{3, 2});
    EXPECT_TRUE(deep(*c, *d, {.doPagesAndSections = true}));
    // Here the character at index 2 is a section break, so a second section starts at 3, where the
    // values 1 and 2 are seen.
    const QString sections = QStringLiteral("p1") + QChar(TQSectionBreakCharacter) + QStringLiteral("p2");
    auto e = text(sections);
    auto f = text(sections);
    e->addAttributeValueRange(kSectionStyleKey, makeRef<FlagValue>(1), Range{3, 2});
    f->addAttributeValueRange(kSectionStyleKey, makeRef<FlagValue>(2), Range{3, 2});
    EXPECT_FALSE(deep(*e, *f, {.doPagesAndSections = true}));
    EXPECT_TRUE(deep(*e, *f));
}

TEST(DeepComparison, ListLevelsMustBeTheSameObject) {
    // Both numbers are 1 but must be two objects. If withInt handed out one shared object for
    // equal values, levelA and levelB would be the same and the unequal case below would fail.
    const ObjectRef levelA = Number::withInt(1);
    const ObjectRef levelB = Number::withInt(1);
    auto a = text(QStringLiteral("item\nitem"), dict({{kListLevel, levelA}, {kListStyleKey, number(7)}}));
    auto same = text(QStringLiteral("item\nitem"), dict({{kListLevel, levelA}, {kListStyleKey, number(7)}}));
    auto equalNotSame = text(QStringLiteral("item\nitem"), dict({{kListLevel, levelB}, {kListStyleKey, number(7)}}));
    // The list style follows another rule than the level: separately made 7s match by value, and 8
    // against 7 is a difference even with the level object shared.
    EXPECT_TRUE(deep(*a, *same));
    EXPECT_FALSE(deep(*a, *equalNotSame));
    auto otherList = text(QStringLiteral("item\nitem"), dict({{kListLevel, levelA}, {kListStyleKey, number(8)}}));
    EXPECT_FALSE(deep(*a, *otherList));
}

TEST(DeepComparison, InlineObjectsAreLookedInto) {
    struct Row {
        char16_t placeholder;
        // Tells whether the comparison is expected to look into the object carried by this
        // character.
        bool compared;
    };
    // The last two rows carry the note attribute on characters other than the note character.
    // Their differing values must go unseen, so the character has to agree with the key before the
    // object is compared.
    for (const Row& row : {Row{TQNoteCharacter, true}, Row{TQTableCharacter, true}, Row{TQGraphicObjectCharacter, true},
                           Row{TQHyperlinkCharacter, true}, Row{0xF701, false}, Row{0xF6FF, false}}) {
        const QString s = QStringLiteral("a") + QChar(row.placeholder) + QStringLiteral("b");
        const QString* key = nullptr;
        switch (row.placeholder) {
        case TQNoteCharacter: key = &kInlineNoteKey; break;
        case TQTableCharacter: key = &kInlineTableKey; break;
        case TQGraphicObjectCharacter: key = &kInlineElementObjectKey; break;
        case TQHyperlinkCharacter: key = &kHyperlinkKey; break;
        default: key = &kInlineNoteKey; break;  // carried by a character that is no placeholder of its kind
        }
        auto a = text(s);
        auto b = text(s);
        // Index 1 is the placeholder between "a" and "b", and the two sides differ nowhere else.
        a->addAttributeValueRange(*key, makeRef<FlagValue>(1), Range{1, 1});
        b->addAttributeValueRange(*key, makeRef<FlagValue>(2), Range{1, 1});
        // Where the object is looked into, 1 against 2 makes the strings unequal; in the other
        // rows they stay equal.
        EXPECT_EQ(deep(*a, *b), !row.compared) << std::hex << int(row.placeholder);
        // The flag reaches the inline objects.
        EXPECT_TRUE(deep(*a, *b, {.ignoreStyleIDs = true})) << std::hex << int(row.placeholder);
    }
}

TEST(DeepComparison, FallbackLogsAndAnswersIsEqual) {
    // The logging fallback is the one the model's start-up binds.
    LogCapture log;
    // The capture is already in place here, so the messages counted below come from these
    // comparisons alone.
    PlainValue a(3), b(3), c(4);
    EXPECT_TRUE(a.isDeeplyEqual(b, false));
    // This has to be an ASSERT, because the next lines read the first message and must not run on
    // an empty list.
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages()[0].startsWith(QStringLiteral("isDeeplyEqual not implemented by class: ")));
    EXPECT_TRUE(log.messages()[0].contains(QStringLiteral("PlainValue")));
    // The fallback answers with isEqual, so 3 against 4 is false. It logs on this call too, which
    // makes the second message.
    EXPECT_FALSE(a.isDeeplyEqual(c, false));
    // Colours compare by their equality without a log line, as do values with their own version.
    auto red = TQColorValue::withRGBA(1, 0, 0);
    EXPECT_TRUE(red->isDeeplyEqual(*TQColorValue::withRGBA(1, 0, 0), false));
    EXPECT_TRUE(TQCharacterStyleVariation::characterStyleVariationWithValue(2)->isDeeplyEqual(
        *TQCharacterStyleVariation::characterStyleVariationWithValue(2), false));
    // Still two messages, one for each PlainValue comparison; the colour and the style variation
    // added none.
    EXPECT_EQ(log.messages().size(), 2);
}

}  // namespace kavrit

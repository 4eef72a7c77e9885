#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kavrit {

namespace {

const QString kKey = QStringLiteral("k");
const QString kOther = QStringLiteral("x");

Ref<const Dictionary> attrs(std::initializer_list<std::pair<const char*, int>> entries) {
    auto d = makeRef<Dictionary>();
    for (const auto& [key, value] : entries) d->setObjectForKey(boxInt(value), QString::fromUtf8(key));
    return d;
}

// "text{attributes}" for each run, e.g. "ab{k = 1}cd{}".
QString layout(const AttributedString& s) { return s.description(); }

// Builds a string from (text, value of k) pieces; a value of 0 leaves the piece without attributes.
Ref<AttributedString> build(std::initializer_list<std::pair<const char*, int>> pieces) {
    auto s = AttributedString::make();
    for (const auto& [text, value] : pieces) {
        AttributedString piece(QString::fromUtf8(text), value ? attrs({{"k", value}}) : Ref<const Dictionary>());
        s->appendAttributedString(piece);
    }
    return s;
}

}  // namespace

TEST(AttributedString, EqualNeighbouringRunsCoalesce) {
    auto s = build({{"aaa", 1}, {"bbb", 2}, {"ccc", 1}});
    EXPECT_EQ(s->runCount(), 3u);
    // A distinct dictionary with equal content merges like the same one.
    s->setAttributesRange(attrs({{"k", 1}}), {3, 3});
    EXPECT_EQ(s->runCount(), 1u);
    Range r;
    s->attributesAtIndex(4, &r);
    EXPECT_EQ(r, MakeRange(0, 9));

    s->setAttributesRange(attrs({{"k", 2}}), {2, 1});
    EXPECT_EQ(layout(*s), QStringLiteral("aa{k = 1}a{k = 2}bbbccc{k = 1}"));
    // Pieces appended with equal attributes join the run before them.
    s->appendAttributedString(AttributedString(QStringLiteral("dd"), attrs({{"k", 1}})));
    EXPECT_EQ(s->runCount(), 3u);
    s->attributesAtIndex(10, &r);
    EXPECT_EQ(r, MakeRange(3, 8));
}

// Texts adding equal attributes through one sharing hold one result; a bounded sharing keeps no
// more dictionaries alive than its bound.
TEST(AttributedString, TextsAddingAttributesThroughOneSharingHoldOneResult) {
    AttributesSharing shared(2);
    const Dictionary added{{QStringLiteral("p"), boxInt(1)}};
    std::vector<Ref<AttributedString>> texts;
    for (int i = 0; i < 3; ++i) {
        texts.push_back(AttributedString::make(QStringLiteral("ab"),
                                               makeRef<Dictionary>(Dictionary{{QStringLiteral("c"), boxInt(2)}})));
        texts.back()->addAttributesRange(added, Range{0, 2}, shared);
    }
    EXPECT_EQ(texts[0]->attributesAtIndex(0).get(), texts[2]->attributesAtIndex(1).get());

    const Ref<const Dictionary> first = shared.share(makeRef<Dictionary>(Dictionary{{QStringLiteral("x"), boxInt(1)}}));
    for (int i = 0; i < 2; ++i) (void)shared.share(makeRef<Dictionary>(Dictionary{{QStringLiteral("y"), boxInt(i)}}));
    EXPECT_EQ(first->retainCount(), 1u);
}

TEST(AttributedString, RemovingAnAttributeMergesRunsThatBecomeEqual) {
    auto s = AttributedString::make(QStringLiteral("abcdef"), attrs({{"k", 1}}));
    s->addAttributeValueRange(kOther, boxInt(5), {1, 2});
    s->addAttributeValueRange(kOther, boxInt(6), {3, 2});
    EXPECT_EQ(s->runCount(), 4u);
    s->removeAttributeRange(kOther, {0, 6});
    EXPECT_EQ(s->runCount(), 1u);
    EXPECT_EQ(layout(*s), QStringLiteral("abcdef{k = 1}"));

    // Removing a group of keys, some absent, from part of one run.
    s->addAttributesRange(Dictionary{{kOther, boxInt(1)}, {QStringLiteral("y"), boxInt(2)}}, {0, 6});
    s->removeAttributesRange({kOther, QStringLiteral("y"), QStringLiteral("absent")}, {2, 2});
    EXPECT_EQ(layout(*s), QStringLiteral("ab{k = 1; x = 1; y = 2}cd{k = 1}ef{k = 1; x = 1; y = 2}"));
    // Runs that shared a dictionary before an edit share the edited one.
    EXPECT_EQ(s->attributesAtIndex(0).get(), s->attributesAtIndex(5).get());
}

TEST(AttributedString, AddingAttributesSplitsAndRejoinsRuns) {
    auto s = build({{"aaaa", 1}, {"bbbb", 2}});
    s->addAttributeValueRange(kOther, boxInt(9), {2, 4});
    EXPECT_EQ(layout(*s), QStringLiteral("aa{k = 1}aa{k = 1; x = 9}bb{k = 2; x = 9}bb{k = 2}"));
    // Setting k to the value the first run has makes the middle runs equal.
    s->addAttributeValueRange(kKey, boxInt(1), {2, 4});
    EXPECT_EQ(layout(*s), QStringLiteral("aa{k = 1}aabb{k = 1; x = 9}bb{k = 2}"));
    s->addAttributesRange(Dictionary{{kOther, boxInt(9)}, {kKey, boxInt(1)}}, {0, 2});
    EXPECT_EQ(layout(*s), QStringLiteral("aaaabb{k = 1; x = 9}bb{k = 2}"));
    EXPECT_THROW(s->addAttributeValueRange(kKey, ObjectRef(), {0, 1}), Exception);
}

TEST(AttributedString, LongestEffectiveRanges) {
    auto s = AttributedString::make(QStringLiteral("0123456789"));
    s->setAttributesRange(attrs({{"k", 1}, {"x", 1}}), {0, 3});
    s->setAttributesRange(attrs({{"k", 1}, {"x", 2}}), {3, 3});
    s->setAttributesRange(attrs({{"k", 2}}), {6, 2});
    Range r;
    // The key's value holds across runs that differ in other keys.
    EXPECT_TRUE(s->attributeAtIndexLongestEffectiveRangeInRange(kKey, 4, &r, {0, 10})->isEqual(*boxInt(1)));
    EXPECT_EQ(r, MakeRange(0, 6));
    s->attributeAtIndexLongestEffectiveRangeInRange(kKey, 4, &r, {2, 3});
    EXPECT_EQ(r, MakeRange(2, 3));
    s->attributeAtIndex(kKey, 4, &r);
    EXPECT_EQ(r, MakeRange(3, 3));
    // Absence also has a longest range: "x" is absent from 6 to the end.
    EXPECT_FALSE(s->attributeAtIndexLongestEffectiveRangeInRange(kOther, 9, &r, {0, 10}));
    EXPECT_EQ(r, MakeRange(6, 4));

    auto d = s->attributesAtIndexLongestEffectiveRangeInRange(4, &r, {4, 6});
    EXPECT_EQ(r, MakeRange(4, 2));
    EXPECT_TRUE(d->isEqual(*attrs({{"k", 1}, {"x", 2}})));
    EXPECT_TRUE(s->attributesAtIndex(9)->isEmpty());
}

TEST(AttributedString, ReplacingCharactersInheritsAttributes) {
    struct Case {
        Range range;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // Across a run boundary: the first replaced character's attributes.
        {{2, 5}, "XY", "aaXY{k = 1}cc{k = 3}"},
        {{3, 4}, "XY", "aaa{k = 1}XY{k = 2}cc{k = 3}"},
        // An empty range takes the character before.
        {{3, 0}, "XY", "aaaXY{k = 1}bbb{k = 2}ccc{k = 3}"},
        {{9, 0}, "XY", "aaa{k = 1}bbb{k = 2}cccXY{k = 3}"},
        // At offset 0 there is none before: the first character's.
        {{0, 0}, "XY", "XYaaa{k = 1}bbb{k = 2}ccc{k = 3}"},
        // Deleting a whole run joins what was around it.
        {{3, 3}, "", "aaa{k = 1}ccc{k = 3}"},
        {{0, 9}, "Z", "Z{k = 1}"},
        {{0, 9}, "", ""},
    };
    for (const auto& c : cases) {
        auto s = build({{"aaa", 1}, {"bbb", 2}, {"ccc", 3}});
        s->replaceCharactersInRangeWithString(c.range, QString::fromUtf8(c.text));
        EXPECT_EQ(layout(*s), QString::fromUtf8(c.expected)) << StringFromRange(c.range).toStdString();
        EXPECT_EQ(s->length(), static_cast<std::uint64_t>(s->string().size()));
    }
    // A run that becomes equal to its neighbours across a deletion merges with both.
    auto s = build({{"aa", 1}, {"bb", 2}, {"cc", 1}});
    s->deleteCharactersInRange({2, 2});
    EXPECT_EQ(s->runCount(), 1u);

    AttributedString empty;
    empty.replaceCharactersInRangeWithString({0, 0}, QStringLiteral("new"));
    EXPECT_EQ(layout(empty), QStringLiteral("new{}"));
}

TEST(AttributedString, AttributedInsertionSubstringAndSelfAppend) {
    auto s = build({{"aaa", 1}, {"bbb", 2}});
    auto piece = build({{"x", 2}, {"y", 3}});
    s->insertAttributedStringAtIndex(*piece, 3);
    EXPECT_EQ(layout(*s), QStringLiteral("aaa{k = 1}x{k = 2}y{k = 3}bbb{k = 2}"));
    s->replaceCharactersInRangeWithAttributedString({4, 1}, *build({{"zz", 2}}));
    EXPECT_EQ(layout(*s), QStringLiteral("aaa{k = 1}xzzbbb{k = 2}"));

    auto sub = s->attributedSubstringFromRange({2, 3});
    EXPECT_EQ(layout(*sub), QStringLiteral("a{k = 1}xz{k = 2}"));
    sub->appendAttributedString(*sub);
    EXPECT_EQ(layout(*sub), QStringLiteral("a{k = 1}xz{k = 2}a{k = 1}xz{k = 2}"));

    s->setAttributedString(*sub);
    EXPECT_TRUE(s->isEqualToAttributedString(*sub));
}

TEST(AttributedString, EnumerationStopsAndSurvivesEditsFromTheCallback) {
    auto s = build({{"aa", 1}, {"bb", 2}, {"cc", 3}, {"dd", 4}});
    std::vector<Range> seen;
    s->enumerateAttributesInRange({1, 6}, [&](const Ref<const Dictionary>&, Range r, bool& stop) {
        seen.push_back(r);
        stop = seen.size() == 3;
    });
    EXPECT_EQ(seen, (std::vector<Range>{{1, 1}, {2, 2}, {4, 2}}));

    // Values of one key merge across runs; absence is a value too.
    s->addAttributeValueRange(kOther, boxInt(1), {0, 4});
    seen.clear();
    std::vector<bool> present;
    s->enumerateAttributeInRange(kOther, {0, 8}, [&](const ObjectRef& v, Range r, bool&) {
        seen.push_back(r);
        present.push_back(bool(v));
    });
    EXPECT_EQ(seen, (std::vector<Range>{{0, 4}, {4, 4}}));
    EXPECT_EQ(present, (std::vector<bool>{true, false}));

    // The callback edits the string: every run gets k = 7, so everything merges as it goes.
    seen.clear();
    s->enumerateAttributesInRange({0, 8}, [&](const Ref<const Dictionary>&, Range r, bool&) {
        seen.push_back(r);
        s->setAttributesRange(attrs({{"k", 7}}), r);
    });
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(layout(*s), QStringLiteral("aabbccdd{k = 7}"));
}

TEST(AttributedString, EqualityAndHash) {
    auto a = build({{"ab", 1}, {"cd", 2}});
    auto b = build({{"a", 1}, {"b", 1}, {"cd", 2}});
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*build({{"abc", 1}, {"d", 2}})));
    EXPECT_FALSE(a->isEqual(*build({{"ab", 1}, {"ce", 2}})));
    EXPECT_FALSE(a->isEqual(*build({{"ab", 1}, {"cd", 3}})));
    EXPECT_FALSE(a->isEqual(String(QStringLiteral("abcd"))));
    EXPECT_TRUE(AttributedString().isEqual(AttributedString(QString())));
}

TEST(AttributedString, MutableDictionariesAreCopiedImmutableOnesShared) {
    auto mutableAttrs = makeRef<Dictionary>();
    mutableAttrs->setObjectForKey(boxInt(1), kKey);
    AttributedString s(QStringLiteral("abc"), mutableAttrs);
    s.setAttributesRange(mutableAttrs, {1, 1});
    mutableAttrs->setObjectForKey(boxInt(2), kKey);
    EXPECT_EQ(layout(s), QStringLiteral("abc{k = 1}"));

    Ref<const Dictionary> shared = attrs({{"k", 3}});
    s.setAttributesRange(shared, {0, 3});
    EXPECT_EQ(s.attributesAtIndex(1).get(), shared.get());
}

TEST(AttributedString, AnEditGivesEqualRunsMadeApartOneResult) {
    auto s = build({{"a", 1}, {"b", 2}, {"c", 1}});
    ASSERT_NE(s->attributesAtIndex(0).get(), s->attributesAtIndex(2).get());
    s->addAttributeValueRange(kOther, boxInt(5), {0, 3});
    EXPECT_EQ(layout(*s), QStringLiteral("a{k = 1; x = 5}b{k = 2; x = 5}c{k = 1; x = 5}"));
    EXPECT_EQ(s->attributesAtIndex(0).get(), s->attributesAtIndex(2).get());
    // Runs the edit leaves as they are keep their own dictionaries.
    auto kept = build({{"a", 1}, {"b", 2}, {"c", 1}});
    const Dictionary* first = kept->attributesAtIndex(0).get();
    kept->removeAttributeRange(kOther, {0, 3});
    EXPECT_EQ(kept->attributesAtIndex(0).get(), first);
}

TEST(AttributedString, AnEditOverManyRunsMadeApartRewritesEachAndSharesEqualResults) {
    // More runs than one stretch of the edit, each with its own dictionary, alternating two
    // contents; the edit starts and ends inside runs.
    auto s = AttributedString::make();
    constexpr int kRuns = 5000;
    for (int i = 0; i < kRuns; ++i)
        s->appendAttributedString(AttributedString(
            QStringLiteral("ab"), Ref<const Dictionary>(makeRef<Dictionary>(Dictionary{{kKey, boxInt(i % 2)}}))));
    const std::uint64_t end = s->length() - 1;
    s->addAttributeValueRange(kOther, boxInt(5), {1, end - 1});
    EXPECT_FALSE(s->attributesAtIndex(0)->containsKey(kOther));
    EXPECT_FALSE(s->attributesAtIndex(end)->containsKey(kOther));
    EXPECT_EQ(s->runCount(), std::size_t(kRuns + 2));
    // Run r (characters 2r and 2r + 1) holds content r % 2.
    const Dictionary* even = s->attributesAtIndex(4).get();
    const Dictionary* odd = s->attributesAtIndex(2).get();
    for (std::uint64_t i = 1; i < end; ++i) {
        const auto attributes = s->attributesAtIndex(i);
        ASSERT_EQ(attributes.get(), (i / 2) % 2 ? odd : even) << i;
        ASSERT_TRUE(attributes->containsKey(kOther)) << i;
    }
}

TEST(AttributedStringDeathTest, DebugBuildsCheckTheRunsAfterEveryEdit) {
    if (!kTQCheckInvariants) GTEST_SKIP() << "checked in debug builds";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A dictionary shared with the string and then changed behind its back can make two
    // neighbouring runs equal. The next edit rewrites the blocks that hold them but merges only
    // around what it changes, so without the check the equal pair would stay.
    std::vector<Ref<Dictionary>> dictionaries;
    auto s = AttributedString::make();
    for (int i = 0; i < 300; ++i) {
        dictionaries.push_back(makeRef<Dictionary>(Dictionary{{kKey, boxInt(i)}}));
        s->appendAttributedString(AttributedString(QStringLiteral("ab"), Ref<const Dictionary>(dictionaries.back())));
    }
    ASSERT_EQ(s->runCount(), 300u);
    dictionaries[295]->setObjectForKey(boxInt(294), kKey);
    EXPECT_DEATH(s->replaceCharactersInRangeWithString({s->length(), 0}, QStringLiteral("z")),
                 "AttributedString: equal neighbouring runs at offset 590");
}

TEST(AttributedStringDeathTest, RunsMustCoverTheTextExactly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In blocks and in the one-run form.
    const std::vector<std::vector<AttributedStringRunArray::Run>> cases = {
        {{attrs({{"k", 1}}), 3}, {attrs({{"k", 2}}), 2}},
        {{attrs({{"k", 1}}), 5}},
    };
    for (const auto& c : cases) {
        AttributedStringRunArray runs;
        runs.replace({0, 0}, c);
        runs.checkInvariants(5);
        EXPECT_DEATH(runs.checkInvariants(6),
                     "AttributedString: run lengths add up to 5, recorded length 5, text length 6");
    }
}

// A text of one run keeps it without blocks; a second run grows the blocks, and an edit that
// leaves one run or none goes back. Merged pieces keep the dictionary of the first, in either form.
TEST(AttributedStringRunArray, OneRunFormGrowsIntoBlocksAndBack) {
    using Run = AttributedStringRunArray::Run;
    const auto a1 = attrs({{"k", 1}}), a1Apart = attrs({{"k", 1}}), a2 = attrs({{"k", 2}}), a3 = attrs({{"k", 3}});
    auto name = [&](const Ref<const Dictionary>& d) {
        return d == a1 ? "a1" : d == a1Apart ? "a1'" : d == a2 ? "a2" : d == a3 ? "a3" : "?";
    };
    std::vector<Run> many;
    for (int i = 0; i < 80; ++i) many.push_back({i % 2 ? a2 : a3, 1});
    struct Edit {
        Range range;
        std::vector<Run> runs;
    };
    struct Case {
        const char* what;
        std::vector<Edit> edits;  // on "abcdef" of a1
        const char* runs;         // length and dictionary of each run
        bool blocked;
    };
    const Case cases[] = {
        {"typing in the run's dictionary", {{{3, 0}, {{a1, 2}}}}, "8a1", false},
        {"a second run", {{{6, 0}, {{a2, 1}}}}, "6a1 1a2", true},
        {"a run added, then given the text's attributes", {{{2, 2}, {{a2, 2}}}, {{2, 2}, {{a1, 2}}}}, "6a1", false},
        {"a run added, then its text removed", {{{6, 0}, {{a2, 3}}}, {{6, 3}, {}}}, "6a1", false},
        {"attributes over the whole of two runs", {{{2, 2}, {{a2, 2}}}, {{0, 6}, {{a3, 6}}}}, "6a3", false},
        {"many runs, then attributes over the whole", {{{6, 0}, many}, {{0, 86}, {{a2, 86}}}}, "86a2", false},
        {"an equal dictionary made apart, after the run's", {{{3, 3}, {{a1Apart, 3}}}}, "6a1", false},
        {"an equal dictionary made apart, first", {{{0, 3}, {{a1Apart, 3}}}}, "6a1'", false},
        {"equal dictionaries apart, from blocks", {{{2, 2}, {{a2, 2}}}, {{0, 4}, {{a1Apart, 4}}}}, "6a1'", false},
        {"empty runs dropped", {{{3, 0}, {{a2, 0}}}}, "6a1", false},
        {"the text removed", {{{0, 6}, {}}}, "", false},
        {"the text removed, then two runs", {{{0, 6}, {}}, {{0, 0}, {{a2, 2}, {a3, 1}}}}, "2a2 1a3", true},
        {"the text removed, then one", {{{0, 6}, {}}, {{0, 0}, {{a2, 2}, {a2, 1}}}}, "3a2", false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        AttributedStringRunArray runs;
        runs.replace({0, 0}, {{a1, 6}});
        for (const auto& edit : tc.edits) {
            runs.replace(edit.range, edit.runs);
            runs.checkInvariants(runs.length());
        }
        QStringList held;
        for (const Run& r : runs.runsInRange({0, runs.length()}))
            held << QString::number(r.length) + QString::fromUtf8(name(r.attributes));
        EXPECT_EQ(held.join(u' '), QString::fromUtf8(tc.runs));
        EXPECT_EQ(runs.runCount(), static_cast<std::size_t>(held.size()));
        EXPECT_EQ(runs.isBlocked(), tc.blocked);
        // A copy holds the same runs and stays apart from the original.
        AttributedStringRunArray copy = runs;
        EXPECT_TRUE(copy.isEqual(runs));
        copy.replace({0, 0}, {{a3, 1}, {a2, 1}});
        EXPECT_FALSE(copy.isEqual(runs));
        EXPECT_EQ(runs.runCount(), static_cast<std::size_t>(held.size()));
    }
}

// Runs appended a few at a time (as readers build a text) fill block after block, the first of
// each append joining the last run when their dictionaries are equal, and runs laid over the end
// of the text replace the runs they cover, from part of a run to several blocks, among edits near
// the start that leave the later blocks' starts shifted: the runs stay those of a text edited a
// character at a time.
TEST(AttributedStringRunArray, AppendedRunsMatchAPerCharacterModel) {
    using Run = AttributedStringRunArray::Run;
    const std::vector<Ref<const Dictionary>> pool{attrs({{"k", 1}}), attrs({{"k", 2}}), attrs({{"k", 3}}),
                                                  attrs({{"k", 1}})};
    AttributedStringRunArray runs;
    std::vector<const Dictionary*> model;
    const auto apply = [&](Range range, const std::vector<Run>& edit) {
        runs.replace(range, edit);
        runs.checkInvariants(runs.length());
        std::vector<const Dictionary*> inserted;
        for (const Run& r : edit) inserted.insert(inserted.end(), r.length, r.attributes.get());
        model.erase(model.begin() + std::ptrdiff_t(range.location), model.begin() + std::ptrdiff_t(range.end()));
        model.insert(model.begin() + std::ptrdiff_t(range.location), inserted.begin(), inserted.end());
    };
    apply({0, 0}, {{pool[0], 2}, {pool[1], 1}});
    for (std::size_t i = 0; i < 300; ++i) {
        const auto& a = pool[i % 4];
        const auto& b = pool[(i * 7 + 1) % 4];
        apply({runs.length(), 0}, {{a, 1 + i % 3}, {b, 2}, {b, 1}, {pool[(i + 2) % 3], 1}});
        if (i % 23 == 5) apply({1, 0}, {{pool[2], 1}});
        if (i % 4 == 1) {
            const std::uint64_t tail = std::min<std::uint64_t>(runs.length() - 1, 1 + i * 13 % 150);
            apply({runs.length() - tail, tail}, {{pool[i % 3], 1 + i % 2}, {pool[(i + 1) % 4], tail}});
        }
        if (i % 31 == 7) apply({0, 3}, {{pool[1], 2}});
    }
    std::size_t expectedRuns = 0;
    for (std::size_t i = 0; i < model.size(); ++i)
        if (i == 0 || !model[i - 1]->isEqual(*model[i])) ++expectedRuns;
    EXPECT_EQ(runs.runCount(), expectedRuns);
    ASSERT_EQ(runs.length(), model.size());
    std::size_t at = 0;
    for (const Run& r : runs.runsInRange({0, runs.length()}))
        for (std::uint64_t k = 0; k < r.length; ++k, ++at) ASSERT_TRUE(r.attributes->isEqual(*model[at])) << at;
}

TEST(AttributedString, OutOfRangeRaisesNamingTheMethod) {
    auto s = build({{"abc", 1}});
    const AttributedString& c = *s;
    Range r;
    struct Case {
        const char* method;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"attributesAtIndex", [&] { c.attributesAtIndex(3); }},
        {"attributesAtIndexLongestEffectiveRangeInRange",
         [&] {
             c.attributesAtIndexLongestEffectiveRangeInRange(0, &r, {1, 3});
         }},
        {"attributeAtIndex", [&] { c.attributeAtIndex(kKey, 7); }},
        {"attributeAtIndexLongestEffectiveRangeInRange",
         [&] {
             c.attributeAtIndexLongestEffectiveRangeInRange(kKey, 3, &r, {0, 3});
         }},
        {"attributedSubstringFromRange",
         [&] {
             c.attributedSubstringFromRange({4, 0});
         }},
        {"enumerateAttributesInRange",
         [&] {
             c.enumerateAttributesInRange({0, 4}, [](auto&, Range, bool&) {});
         }},
        {"setAttributesRange",
         [&] {
             s->setAttributesRange(attrs({}), {2, 2});
         }},
        {"addAttributeValueRange",
         [&] {
             s->addAttributeValueRange(kKey, boxInt(1), {kNotFound, 2});
         }},
        {"removeAttributeRange",
         [&] {
             s->removeAttributeRange(kKey, {1, UINT64_MAX});
         }},
        {"replaceCharactersInRangeWithString",
         [&] {
             s->replaceCharactersInRangeWithString({3, 1}, QStringLiteral("x"));
         }},
        {"insertAttributedStringAtIndex", [&] { s->insertAttributedStringAtIndex(AttributedString(), 4); }},
        {"deleteCharactersInRange",
         [&] {
             s->deleteCharactersInRange({0, 4});
         }},
    };
    for (const auto& tc : cases) {
        try {
            tc.call();
            ADD_FAILURE() << tc.method << " did not raise";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), kRangeException) << tc.method;
            EXPECT_TRUE(e.reason().startsWith(QStringLiteral("AttributedString ") + QString::fromUtf8(tc.method) + ':'))
                << e.reason().toStdString();
        }
    }
    EXPECT_EQ(layout(*s), QStringLiteral("abc{k = 1}"));
    // Empty ranges at the end are in bounds.
    s->replaceCharactersInRangeWithString({3, 0}, QString());
    s->enumerateAttributesInRange({3, 0}, [](auto&, Range, bool&) { ADD_FAILURE(); });
}

// Most texts have one run (a cell's, a note's): such a text costs its object and its characters,
// held at their size when put into an empty text, and a copy shares both them and the dictionary.
TEST(AttributedString, ATextOfOneRunHoldsLittleAndItsCopiesShare) {
    EXPECT_LE(sizeof(AttributedString), 72u);
    const AttributedString piece(QStringLiteral("a cell's text"), attrs({{"k", 1}}));
    AttributedString made;
    made.appendAttributedString(piece);
    EXPECT_EQ(made.string().capacity(), made.string().size());
    const AttributedString copy(made);
    EXPECT_EQ(copy.string().constData(), made.string().constData());
    EXPECT_EQ(copy.attributesAtIndex(0).get(), piece.attributesAtIndex(0).get());
    EXPECT_EQ(copy.runCount(), 1u);
}

// Random edits, checked against a plain model that keeps one dictionary per character: over a
// string long enough to span many blocks, and over a short one that often has one run or none.
TEST(AttributedString, RandomEditsMatchAPerCharacterModel) {
    std::mt19937 rng(20240611);
    std::vector<Ref<const Dictionary>> pool;
    for (int i = 0; i < 6; ++i) pool.push_back(attrs({{"k", i}}));
    pool.push_back(attrs({{"k", 0}}));  // equal in content to pool[0], not the same object
    pool.push_back(attrs({}));

    for (const int pieces : {8000, 3}) {
        SCOPED_TRACE(pieces);
        AttributedString s;
        QString modelText;
        std::vector<Ref<const Dictionary>> model;
        auto pick = [&](std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n)(rng); };
        auto randomRange = [&] {
            const std::uint64_t loc = pick(modelText.size());
            return MakeRange(loc, pick(std::min<std::uint64_t>(modelText.size() - loc, 40)));
        };
        auto same = [](const Ref<const Dictionary>& a, const Ref<const Dictionary>& b) { return a->isEqual(*b); };

        for (int i = 0; i < pieces; ++i)
            s.appendAttributedString(AttributedString(QStringLiteral("ab"), pool[pick(7)]));
        for (qsizetype i = 0; i < s.string().size(); ++i) model.push_back(s.attributesAtIndex(i));
        modelText = s.string();

        for (int step = 0; step < 3000; ++step) {
            const Range r = randomRange();
            const auto& d = pool[pick(pool.size() - 1)];
            switch (pick(5)) {
            case 0:
                s.setAttributesRange(d, r);
                for (auto i = r.location; i < r.end(); ++i) model[i] = d;
                break;
            case 1: {
                const QString text(static_cast<qsizetype>(pick(5)), QLatin1Char('n'));
                Ref<const Dictionary> inherited = attrs({});
                if (r.length)
                    inherited = model[r.location];
                else if (r.location)
                    inherited = model[r.location - 1];
                else if (!model.empty())
                    inherited = model[0];
                s.replaceCharactersInRangeWithString(r, text);
                modelText.replace(r.location, r.length, text);
                model.erase(model.begin() + r.location, model.begin() + r.end());
                model.insert(model.begin() + r.location, text.size(), inherited);
                break;
            }
            case 2: {
                const auto piece = s.attributedSubstringFromRange(randomRange());
                const auto at = pick(modelText.size());
                std::vector<Ref<const Dictionary>> pieceModel;
                for (qsizetype i = 0; i < piece->string().size(); ++i)
                    pieceModel.push_back(piece->attributesAtIndex(i));
                s.insertAttributedStringAtIndex(*piece, at);
                modelText.insert(at, piece->string());
                model.insert(model.begin() + at, pieceModel.begin(), pieceModel.end());
                break;
            }
            case 3:
                s.addAttributeValueRange(kOther, boxInt(1), r);
                for (auto i = r.location; i < r.end(); ++i) {
                    auto m = makeRef<Dictionary>(*model[i]);
                    m->setObjectForKey(boxInt(1), kOther);
                    model[i] = m;
                }
                break;
            case 4:
                s.removeAttributeRange(kOther, r);
                for (auto i = r.location; i < r.end(); ++i) {
                    auto m = makeRef<Dictionary>(*model[i]);
                    m->removeObjectForKey(kOther);
                    model[i] = m;
                }
                break;
            case 5: {
                // One whole run at a time, as a pass over the runs rewrites them.
                if (modelText.isEmpty()) break;
                Range run;
                s.attributesAtIndex(pick(modelText.size() - 1), &run);
                s.setAttributesRange(d, run);
                for (auto i = run.location; i < run.end(); ++i) model[i] = d;
                break;
            }
            }
            if (pieces > 10 && step % 100 != 99) continue;
            ASSERT_EQ(s.string(), modelText) << "step " << step;
            std::size_t runs = 0;
            std::uint64_t covered = 0;
            bool ok = true;
            Ref<const Dictionary> previous;
            s.enumerateAttributesInRange({0, s.length()}, [&](const Ref<const Dictionary>& a, Range run, bool& stop) {
                ++runs;
                if (run.location != covered || (previous && same(previous, a))) ok = false;
                for (auto i = run.location; i < run.end() && ok; ++i) ok = same(model[i], a);
                covered = run.end();
                previous = a;
                stop = !ok;
            });
            ASSERT_TRUE(ok) << "runs differ from the model or did not coalesce, step " << step;
            ASSERT_EQ(covered, s.length());
            ASSERT_EQ(runs, s.runCount());
        }
    }
}

}  // namespace kavrit

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {

TEST(Ref, CountsHoldersAndFreesOnLastRelease) {
    static int destroyed = 0;
    struct Probe : Object {
        ~Probe() override { ++destroyed; }
    };
    destroyed = 0;
    {
        Ref<Probe> a = makeRef<Probe>();
        EXPECT_EQ(a->retainCount(), 1u);
        Ref<const Object> b = a;
        EXPECT_EQ(a->retainCount(), 2u);
        Ref<const Object> c = std::move(b);
        EXPECT_EQ(a->retainCount(), 2u);
        EXPECT_FALSE(b);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, FreesAChainOfAnyLengthWithoutDeepRecursion) {
    // Each link holds the one before; freeing the last recursed once per link and overflowed the
    // stack long before a million.
    static int destroyed = 0;
    struct Link : Object {
        explicit Link(Ref<const Link> previous) : previous(std::move(previous)) {}
        ~Link() override { ++destroyed; }
        Ref<const Link> previous;
    };
    destroyed = 0;
    Ref<const Link> last;
    for (int i = 0; i < 1000000; ++i) last = makeRef<Link>(std::move(last));
    // A dictionary holding two chains frees both.
    auto both = Dictionary::make();
    both->setObjectForKey(last, QStringLiteral("a"));
    both->setObjectForKey(makeRef<Link>(makeRef<Link>(nullptr)), QStringLiteral("b"));
    last.reset();
    EXPECT_EQ(destroyed, 0);
    both.reset();
    EXPECT_EQ(destroyed, 1000002);
}

TEST(Ref, ObjectsMadeByTheirClassOrImmortalNeedNoMakeRef) {
    // Class sides with private constructors (numbers, null) adopt what they make; immortal
    // objects are never released to zero.
    for (int i = 0; i < 3; ++i) {
        Ref<const Number> n = Number::withInt(i);
        ObjectRef same(n.get());
        n.reset();
    }
    static Dictionary* const kept = makeImmortal(makeRef<Dictionary>());
    {
        const ObjectRef held(kept);
        EXPECT_EQ(kept->retainCount(), 2u);
    }
    EXPECT_EQ(kept->retainCount(), 1u);
    // An object on the stack may be held by a Ref as long as the count never returns to zero.
    Dictionary onStack;
    onStack.retain();
    { const ObjectRef held(&onStack); }
    EXPECT_EQ(onStack.retainCount(), 1u);
}

TEST(RefDeathTest, DebugBuildsCatchMisusedCounts) {
    if (!kTQCheckInvariants) GTEST_SKIP() << "checked in debug builds";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Holder {
        Dictionary member;
    };
    EXPECT_DEATH(
        {
            Dictionary onStack;
            const ObjectRef held(&onStack);
        },
        "last reference to Dictionary released, but makeRef did not make it");
    EXPECT_DEATH(
        {
            const auto holder = std::make_unique<Holder>();
            const ObjectRef held(&holder->member);
        },
        "last reference to Dictionary released, but makeRef did not make it");
    EXPECT_DEATH(
        {
            // A copy is a new object, never heap-made even when the original is.
            const Ref<Dictionary> original = makeRef<Dictionary>();
            Dictionary copy(*original);
            const ObjectRef held(&copy);
        },
        "last reference to Dictionary released, but makeRef did not make it");
    EXPECT_DEATH(
        {
            const Array* noHolders = new Array;
            noHolders->release();  // gives back a reference nobody took
        },
        "Ref: Array released with a reference count of zero");
}

TEST(Number, KeepsIntegersExactAndComparesAcrossKinds) {
    const std::int64_t big = (std::int64_t(1) << 62) + 1;
    EXPECT_EQ(Number::withInt(big)->intValue(), big);
    EXPECT_FALSE(Number::withInt(big)->isEqual(*Number::withInt(big - 1)));
    EXPECT_TRUE(Number::withInt(1)->isEqual(*Number::withDouble(1.0)));
    EXPECT_EQ(Number::withInt(1)->hash(), Number::withDouble(1.0)->hash());
    EXPECT_TRUE(Number::withBool(true)->isEqual(*Number::withInt(1)));
    EXPECT_EQ(Number::withInt(-1)->compare(*Number::withUInt(UINT64_MAX)), -1);
    EXPECT_EQ(Number::withUInt(UINT64_MAX)->unsignedValue(), UINT64_MAX);
}

TEST(Dictionary, KeepsInsertionOrderAndReplacesInPlace) {
    Dictionary d;
    for (int i = 0; i < 40; ++i) d.setObjectForKey(boxInt(i), QStringLiteral("k%1").arg(39 - i));
    d.setObjectForKey(box("x"), QStringLiteral("k39"));
    ASSERT_EQ(d.count(), 40u);
    EXPECT_EQ(d.entries().front().first, QStringLiteral("k39"));
    EXPECT_EQ(d.stringForKey(QStringLiteral("k39")), QStringLiteral("x"));
    d.removeObjectForKey(QStringLiteral("k20"));
    EXPECT_FALSE(d.containsKey(QStringLiteral("k20")));
    EXPECT_EQ(d.intForKey(QStringLiteral("k0")), 39);
    d.setObjectForKey(nullptr, QStringLiteral("k0"));
    EXPECT_EQ(d.count(), 38u);

    Dictionary a{{QStringLiteral("a"), boxInt(1)}, {QStringLiteral("b"), box("s")}};
    Dictionary b{{QStringLiteral("b"), box("s")}, {QStringLiteral("a"), boxDouble(1.0)}};
    EXPECT_TRUE(a.isEqual(b));
}

// Equality by content, in any order of keys, with keys equal by their characters.
TEST(Dictionary, EqualityComparesKeysAndValuesInAnyOrder) {
    const auto make = [](std::initializer_list<std::pair<QString, int>> entries) {
        Dictionary d;
        for (const auto& [key, value] : entries) d.setObjectForKey(boxInt(value), key);
        return d;
    };
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
    // Made at run time: the same characters in storage of their own.
    const QString madeA = QString(QChar(u'a'));
    const struct {
        Dictionary left, right;
        bool equal;
    } cases[] = {
        {make({{a, 1}, {b, 2}, {c, 3}}), make({{a, 1}, {b, 2}, {c, 3}}), true},
        {make({{a, 1}, {b, 2}, {c, 3}}), make({{a, 1}, {b, 2}, {c, 4}}), false},
        {make({{a, 1}, {b, 2}, {c, 3}}), make({{c, 3}, {a, 1}, {b, 2}}), true},
        {make({{a, 1}, {b, 2}, {c, 3}}), make({{a, 1}, {c, 3}, {b, 2}}), true},
        {make({{a, 1}, {b, 2}, {c, 3}}), make({{a, 1}, {c, 2}, {b, 3}}), false},
        {make({{a, 1}, {b, 2}}), make({{a, 1}, {c, 2}}), false},
        {make({{a, 1}, {b, 2}}), make({{madeA, 1}, {b, 2}}), true},
        {make({{QStringLiteral("ab"), 1}}), make({{QStringLiteral("ba"), 1}}), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].left.isEqual(cases[i].right), cases[i].equal) << "case " << i;
        EXPECT_EQ(cases[i].right.isEqual(cases[i].left), cases[i].equal) << "case " << i;
    }
}

// Large dictionaries find their keys through an index that grows with them and is rebuilt when a
// key goes; a copy changes apart from its original.
TEST(Dictionary, EveryKeyIsFoundAsTheDictionaryGrowsAndShrinks) {
    Dictionary d;
    const auto key = [](int i) { return QStringLiteral("key %1").arg(i); };
    for (int i = 0; i < 700; ++i) {
        d.setObjectForKey(boxInt(i), key(i));
        if (i % 7 == 0 || i == 15 || i == 16 || i == 31 || i == 32)
            for (int j = 0; j <= i; ++j) ASSERT_EQ(d.intForKey(key(j), -1), j) << j << " of " << i + 1;
        ASSERT_FALSE(d.containsKey(key(i + 1)));
    }
    const Dictionary original = d;
    for (int i = 0; i < 700; i += 2) d.removeObjectForKey(key(i));
    d.setObjectForKey(box("again"), key(4));
    ASSERT_EQ(d.count(), 351u);
    for (int i = 1; i < 700; i += 2) EXPECT_EQ(d.intForKey(key(i), -1), i);
    EXPECT_EQ(d.stringForKey(key(4)), QStringLiteral("again"));
    EXPECT_FALSE(d.containsKey(key(6)));
    EXPECT_EQ(original.count(), 700u);
    EXPECT_EQ(original.intForKey(key(6), -1), 6);
    while (d.count() > 3) d.removeObjectForKey(d.entries().back().first);
    EXPECT_EQ(d.intForKey(key(1), -1), 1);
    EXPECT_FALSE(d.containsKey(key(699)));
}

// A copy that loses most of its keys, as a run's attributes do when redundant overrides go, keeps
// no more storage than a dictionary made with what is left, whether the keys go one at a time or
// all at once (absent and repeated keys among them); the kept keys keep their order.
TEST(Dictionary, ACopyThatLosesKeysGivesTheirStorageBack) {
    const auto key = [](int i) { return QStringLiteral("key %1").arg(i); };
    for (const bool atOnce : {false, true})
        for (const int kept : {0, 3, 8, 15, 16}) {
            Dictionary full;
            for (int i = 0; i < 18; ++i) full.setObjectForKey(boxInt(i), key(i));
            Dictionary copy(full);
            Dictionary made;
            std::vector<QString> gone{key(99)};
            for (int i = 17; i >= 0; --i) {
                if (i < kept)
                    made.setObjectForKey(boxInt(i), key(i));
                else if (atOnce)
                    gone.insert(gone.end(), 2, key(i));
                else
                    copy.removeObjectForKey(key(i));
            }
            if (atOnce) copy.removeObjectsForKeys(gone);
            ASSERT_TRUE(copy.isEqual(made)) << atOnce << kept;
            EXPECT_LE(copy.storageBytes(), made.storageBytes() + 2 * sizeof(Dictionary::Entry)) << atOnce << kept;
            for (int i = 0; i < kept; ++i) {
                EXPECT_EQ(copy.entries()[static_cast<std::size_t>(i)].first, key(i)) << atOnce << kept;
                EXPECT_EQ(copy.intForKey(key(i), -1), i);
            }
        }
}

// A dictionary made from a list of entries takes room for them alone (the font list holds thousands
// of three-entry faces), a key given twice once, the later value kept.
TEST(Dictionary, AListOfEntriesTakesRoomForThemAlone) {
    const Dictionary three{
        {QStringLiteral("a"), boxInt(1)}, {QStringLiteral("b"), boxInt(2)}, {QStringLiteral("c"), boxInt(3)}};
    EXPECT_EQ(three.count(), 3u);
    EXPECT_EQ(three.storageBytes(), 3 * sizeof(Dictionary::Entry));
    const Dictionary repeated{{QStringLiteral("a"), boxInt(1)}, {QStringLiteral("a"), boxInt(2)}};
    EXPECT_EQ(repeated.count(), 1u);
    EXPECT_EQ(repeated.intForKey(QStringLiteral("a")), 2);
}

// A value is answered as the kind asked only when it is one (of the class or of one derived from
// it), a final class's as a non-final one's.
TEST(Dictionary, ValueForKeyAnswersAValueOnlyAsItsKind) {
    struct Shape : Object {};
    struct Circle final : Shape {};
    const Dictionary d{{QStringLiteral("s"), box("x")},
                       {QStringLiteral("n"), boxInt(1)},
                       {QStringLiteral("shape"), makeRef<Shape>()},
                       {QStringLiteral("circle"), makeRef<Circle>()}};
    // The kinds a key's value is answered as.
    enum Kind { none = 0, string = 1, number = 2, shape = 4, circle = 8 };
    const auto kinds = [&](const QString& key) {
        return (d.valueForKey<String>(key) ? string : none) | (d.valueForKey<Number>(key) ? number : none) |
               (d.valueForKey<Shape>(key) ? shape : none) | (d.valueForKey<Circle>(key) ? circle : none);
    };
    const struct {
        const char* key;
        int kinds;
    } cases[] = {{"s", string}, {"n", number}, {"shape", shape}, {"circle", shape | circle}, {"none", none}};
    for (const auto& c : cases) EXPECT_EQ(kinds(QString::fromLatin1(c.key)), c.kinds) << c.key;
    EXPECT_EQ(d.valueForKey<String>(QStringLiteral("s"))->string(), QStringLiteral("x"));
}

// Emptied for reuse, a dictionary of any size holds nothing of what it held and finds every key
// put in it again, in its storage of before.
TEST(Dictionary, EmptiedKeepingItsStorageItFindsOnlyWhatComesAfter) {
    const auto key = [](int i) { return QStringLiteral("key %1").arg(i); };
    for (const int size : {3, 40}) {
        Dictionary d;
        for (int i = 0; i < size; ++i) d.setObjectForKey(boxInt(i), key(i));
        const std::size_t entriesBytes = d.entries().capacity() * sizeof(Dictionary::Entry);
        d.removeAllObjectsKeepingStorage();
        EXPECT_TRUE(d.isEmpty());
        EXPECT_FALSE(d.containsKey(key(0)));
        EXPECT_EQ(d.entries().capacity() * sizeof(Dictionary::Entry), entriesBytes);
        for (int i = size; i < 2 * size; ++i) d.setObjectForKey(boxInt(i), key(i));
        for (int i = 0; i < 2 * size; ++i) EXPECT_EQ(d.intForKey(key(i), -1), i < size ? -1 : i) << size << " " << i;
        EXPECT_TRUE(d.isEqual(Dictionary(d)));
    }
}

TEST(NullAndSet, NullIsDistinctAndSetsHoldContent) {
    EXPECT_TRUE(isNull(Null::null()));
    EXPECT_FALSE(isNull(box("")));
    Set s{box("a"), box("b"), box("a")};
    EXPECT_EQ(s.count(), 2u);
    EXPECT_TRUE(s.containsObject(*box("b")));
    s.removeObject(*box("a"));
    EXPECT_EQ(s.count(), 1u);
    EXPECT_TRUE(s.containsObject(*box("b")));
}

TEST(Array, RaisesOnBadIndex) {
    Array a{box("x")};
    try {
        a.objectAtIndex(3);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kRangeException);
    }
}

TEST(DeepEquality, CollectionsCompareMembersDeeplyAndOthersReportTheFallback) {
    static int fallbacks = 0;
    struct Plain : Object {
        bool isEqual(const Object& o) const override { return dynamic_cast<const Plain*>(&o) != nullptr; }
    };
    const ScopedHook counting(
        Object::deepEqualityFallbackHook(), +[](const Object&) { ++fallbacks; });
    Dictionary a{{QStringLiteral("k"), makeRef<Array>(Array{boxInt(1), makeRef<Plain>()})}};
    Dictionary b{{QStringLiteral("k"), makeRef<Array>(Array{boxDouble(1.0), makeRef<Plain>()})}};
    Dictionary c{{QStringLiteral("other"), boxInt(1)}};
    EXPECT_TRUE(a.isDeeplyEqual(b, false));
    EXPECT_EQ(fallbacks, 1);
    EXPECT_FALSE(a.isDeeplyEqual(c, false));
}

}  // namespace kavrit

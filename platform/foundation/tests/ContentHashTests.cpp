// Content hashes agree with content equality (equal objects hash alike, across number kinds and
// whatever the order where equality ignores it), tell distinct contents apart, and are kept only
// while the holder is unchanged.

#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <unordered_set>
#include <vector>

namespace kavrit {

namespace {

// Builds small numbers and collections, mostly in pairs, and compares isEqual, hash and deepHash
// between them. Content that counts as equal goes through expectEqualWithEqualHashes, while
// changed content goes through expectHashAfterChange, which takes a hash before the change so that
// a stale one would show. Other tests look at how widely hashes spread, at copies and moves, and
// at many threads hashing one shared object. The last test covers the case the holder cannot
// notice, a held value changed behind its back, and needs a build with invariant checks on.
const QString kA = QStringLiteral("a");
const QString kB = QStringLiteral("b");

// Equality is asked in both directions because x and y may hold different number kinds, where each
// side could run its own comparison. Both hash and deepHash have to follow isEqual, so a pair that
// agrees in only one of them still fails.
void expectEqualWithEqualHashes(const Object& x, const Object& y, const char* what) {
    EXPECT_TRUE(x.isEqual(y)) << what;
    EXPECT_TRUE(y.isEqual(x)) << what;
    EXPECT_EQ(x.hash(), y.hash()) << what;
    EXPECT_EQ(x.deepHash(), y.deepHash()) << what;
}

// The object comes by value, so the change works on a private copy and callers can pass a brace
// list; T cannot be deduced from such a list, which is why each call names it. The first hash is
// thrown away on purpose: without it there would be no kept value for the change to drop, and the
// comparison would prove nothing.
template <class T>
void expectHashAfterChange(const char* what, T object, const std::function<void(T&)>& change, const T& expected) {
    (void)object.hash();
    change(object);
    EXPECT_EQ(object.hash(), expected.hash()) << what;
}

}  // namespace

TEST(ContentHash, EqualNumbersOfEveryKindHashAlike) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The large cases rest on rounding to double: 2^53 + 1 is 9007199254740993, which no double
    // can hold, and it rounds to 9007199254740992; the largest unsigned, 2^64 - 1, rounds up to
    // 2^64. Zero and negative zero, and the two NaNs, differ in their sign bit, so a hash of the
    // raw bits would tell them apart although they are equal.
    const struct {
        const char* what;
        Ref<const Number> x, y;
    } cases[] = {
        {"integer and double", Number::withInt(1), Number::withDouble(1.0)},
        {"bool and unsigned", Number::withBool(true), Number::withUInt(1)},
        {"negative integer and double", Number::withInt(-7), Number::withDouble(-7.0)},
        {"zero and negative zero", Number::withInt(0), Number::withDouble(-0.0)},
        {"integer beyond double precision and the double it rounds to", Number::withInt((std::int64_t(1) << 53) + 1),
         Number::withDouble(9007199254740992.0)},
        {"largest unsigned and 2^64", Number::withUInt(std::numeric_limits<std::uint64_t>::max()),
         Number::withDouble(18446744073709551616.0)},
        {"NaNs of either sign", Number::withDouble(nan), Number::withDouble(-nan)},
    };
    for (const auto& c : cases) expectEqualWithEqualHashes(*c.x, *c.y, c.what);
}

TEST(ContentHash, NaNEqualsOnlyNaNAndSortsFirst) {
    // Equal to every number, NaN would leave no hash consistent with equality.
    const auto nan = Number::withDouble(std::numeric_limits<double>::quiet_NaN());
    for (const Ref<const Number>& other :
         {Number::withInt(0), Number::withInt(5), Number::withBool(false), Number::withDouble(1.5),
          Number::withDouble(-std::numeric_limits<double>::infinity())}) {
        EXPECT_FALSE(nan->isEqual(*other)) << other->description().toStdString();
        EXPECT_FALSE(other->isEqual(*nan)) << other->description().toStdString();
        // NaN comes before negative infinity too, and the reversed call must give the opposite
        // sign, or a sort could see two contradictory orders.
        EXPECT_EQ(nan->compare(*other), -1);
        EXPECT_EQ(other->compare(*nan), 1);
    }
}

TEST(ContentHash, CollectionsHashAsTheyCompare) {
    // Dictionaries and sets ignore the order, arrays keep it; members compare by content.
    expectEqualWithEqualHashes(Dictionary{{kA, boxInt(1)}, {kB, box("x")}},
                               Dictionary{{kB, box("x")}, {kA, boxDouble(1.0)}}, "dictionaries in either order");
    expectEqualWithEqualHashes(Set{boxInt(1), box("x")}, Set{box("x"), boxDouble(1)}, "sets in either order");
    expectEqualWithEqualHashes(Array{boxInt(1), box("x")}, Array{boxDouble(1), box("x")}, "arrays");
    // Only the number inside the inner array differs in kind, 2 against 2.0, so the outer hash
    // matches only if the equality of numbers reaches down through the nested collections.
    expectEqualWithEqualHashes(Dictionary{{kA, makeRef<Array>(Array{boxInt(2)})}, {kB, makeRef<Set>(Set{box("y")})}},
                               Dictionary{{kA, makeRef<Array>(Array{boxDouble(2)})}, {kB, makeRef<Set>(Set{box("y")})}},
                               "nested");

    // Each pair defeats a simpler hash. Adding up keys and values separately would give the same
    // sum for {a:1, b:2} and {a:2, b:1}, so a value has to be mixed with its own key first.
    // Cutting doubles to integers would turn both 12 and 12.5 into 12.
    const struct {
        const char* what;
        Ref<const Object> x, y;
    } different[] = {
        {"arrays in another order", makeRef<Array>(Array{boxInt(1), box("x")}),
         makeRef<Array>(Array{box("x"), boxInt(1)})},
        {"values swapped between keys", makeRef<Dictionary>(Dictionary{{kA, boxInt(1)}, {kB, boxInt(2)}}),
         makeRef<Dictionary>(Dictionary{{kA, boxInt(2)}, {kB, boxInt(1)}})},
        {"one value changed", makeRef<Dictionary>(Dictionary{{kA, boxDouble(12)}}),
         makeRef<Dictionary>(Dictionary{{kA, boxDouble(12.5)}})},
    };
    for (const auto& c : different) {
        EXPECT_FALSE(c.x->isEqual(*c.y)) << c.what;
        EXPECT_NE(c.x->hash(), c.y->hash()) << c.what;
    }
}

TEST(ContentHash, DistinctContentsOfOneSizeSpread) {
    // A hash of the element count puts every same-size dictionary of a pool in one bucket.
    constexpr int kCount = 2000;
    std::unordered_set<std::size_t> dictionaries, arrays, sets;
    std::unordered_set<Ref<const Dictionary>, RefContentHash, RefContentEqual> pool;
    for (int i = 0; i < kCount; ++i) {
        // The values climb in half steps, 9, 9.5, 10 and so on, so a hash that dropped the
        // fraction would reach only about half as many distinct results.
        auto d = makeRef<Dictionary>(Dictionary{{kA, boxDouble(9 + i * 0.5)}, {kB, box("Regular")}});
        dictionaries.insert(d->hash());
        pool.insert(d);
        arrays.insert(Array{boxInt(i), box("x")}.hash());
        sets.insert(Set{boxInt(i), box("x")}.hash());
    }
    // The bound is 2000 * 99 / 100 = 1980, so at least 1981 distinct hashes are needed; up to 19
    // chance collisions are tolerated.
    EXPECT_GT(dictionaries.size(), kCount * 99 / 100);
    EXPECT_GT(arrays.size(), kCount * 99 / 100);
    EXPECT_GT(sets.size(), kCount * 99 / 100);
    // Every 97th entry is looked up with a dictionary made afresh and its entries in the other
    // order, for instance 9 + 97 * 0.5 = 57.5. It is found only if the pool's hasher and its
    // equality both go by content and not by the object's address.
    for (int i = 0; i < kCount; i += 97)
        EXPECT_EQ(pool.count(makeRef<Dictionary>(Dictionary{{kB, box("Regular")}, {kA, boxDouble(9 + i * 0.5)}})), 1u);
}

TEST(ContentHash, EveryChangeDropsTheKeptHash) {
    // Each change is made after the hash was taken; the hash must then be that of an object made
    // fresh with the new content.
    using D = Dictionary;
    expectHashAfterChange<D>("dictionary set", {{kA, boxInt(1)}}, [](D& d) { d.setObjectForKey(boxInt(2), kA); },
                             {{kA, boxInt(2)}});
    expectHashAfterChange<D>("dictionary add entries", {{kA, boxInt(1)}},
                             [](D& d) {
                                 d.addEntriesFromDictionary(D{{kB, boxInt(2)}});
                             },
                             {{kA, boxInt(1)}, {kB, boxInt(2)}});
    expectHashAfterChange<D>("dictionary remove", {{kA, boxInt(1)}, {kB, boxInt(2)}},
                             [](D& d) { d.removeObjectForKey(kB); }, {{kA, boxInt(1)}});
    expectHashAfterChange<D>("dictionary remove all", {{kA, boxInt(1)}}, [](D& d) { d.removeAllObjects(); }, {});
    expectHashAfterChange<Array>("array add", {boxInt(1)}, [](Array& a) { a.addObject(boxInt(2)); },
                                 {boxInt(1), boxInt(2)});
    // Inserting at the front gives [2, 1]. As arrays hash by order, a hash that merely took in the
    // new element at the end would match [1, 2] instead and fail here.
    expectHashAfterChange<Array>("array insert", {boxInt(1)}, [](Array& a) { a.insertObjectAtIndex(boxInt(2), 0); },
                                 {boxInt(2), boxInt(1)});
    expectHashAfterChange<Array>("array replace", {boxInt(1)}, [](Array& a) { a.replaceObjectAtIndex(0, boxInt(2)); },
                                 {boxInt(2)});
    expectHashAfterChange<Array>("array remove", {boxInt(1), boxInt(2)}, [](Array& a) { a.removeObjectAtIndex(1); },
                                 {boxInt(1)});
    expectHashAfterChange<Array>("array remove all", {boxInt(1)}, [](Array& a) { a.removeAllObjects(); }, {});
    expectHashAfterChange<Set>("set add", {boxInt(1)}, [](Set& t) { t.addObject(boxInt(2)); }, {boxInt(1), boxInt(2)});
    // The object to remove is passed as another boxInt(2), not as a handle taken from the set, so
    // the removal goes by content.
    expectHashAfterChange<Set>("set remove", {boxInt(1), boxInt(2)}, [](Set& t) { t.removeObject(*boxInt(2)); },
                               {boxInt(1)});
}

TEST(ContentHash, CopiesAndMovesCarryTheHashWithTheContent) {
    Dictionary original{{kA, boxInt(1)}};
    const std::size_t hash = original.hash();
    Dictionary copy(original);
    EXPECT_EQ(copy.hash(), hash);
    // The copy starts with the original's hash. Changing it must drop only its own kept value, and
    // the original must still answer the old one.
    copy.setObjectForKey(boxInt(2), kB);
    EXPECT_EQ(original.hash(), hash);
    EXPECT_EQ(copy.hash(), (Dictionary{{kA, boxInt(1)}, {kB, boxInt(2)}}).hash());
    // The target already keeps a hash of two entries, so the assignment has to replace that value
    // along with the content.
    copy = original;
    EXPECT_EQ(copy.hash(), hash);
    // Moving takes the content and the kept hash along.
    const Dictionary moved(std::move(copy));
    // The source is read after the move on purpose: it must be an empty dictionary that hashes
    // like a new one. A kept hash left behind would describe content it no longer has.
    EXPECT_EQ(moved.hash(), hash);
    EXPECT_EQ(copy.count(), 0u);
    EXPECT_EQ(copy.hash(), Dictionary().hash());
}

TEST(ContentHash, ASharedValueHashesAlikeOnEveryThread) {
    const Ref<const Dictionary> shared = makeRef<Dictionary>(
        Dictionary{{kA, makeRef<Array>(Array{boxInt(1), box("x")})}, {kB, makeRef<Set>(Set{boxDouble(2.5)})}});
    // The expected value comes from a copy, so hash() has not yet been called on the shared object
    // itself and the threads can race to be the first to fill in its kept hash.
    const std::size_t expected = Dictionary(*shared).hash();
    // The vector has its full size before a thread starts, and each thread writes only the slot of
    // its own t, captured by value. No lock is needed, and the slots are read only after the
    // joins.
    std::vector<std::size_t> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) seen[t] = shared->hash();
        });
    for (std::thread& thread : threads) thread.join();
    for (std::size_t h : seen) EXPECT_EQ(h, expected);
}

TEST(ContentHashDeathTest, DebugBuildsCatchAHeldValueChangedAfterHashing) {
    if (!kTQCheckInvariants) GTEST_SKIP() << "checked in debug builds";
    // In this style the death test runs in a freshly started process instead of a bare fork, which
    // is the dependable choice in a binary whose other tests start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The kept hash is checked on a sample of its uses: changed after one use or after many, it is
    // caught within as many uses again.
    for (const int usesBefore : {1, 100}) {
        const Ref<Array> list = Array::make();
        list->addObject(boxInt(1));
        const Ref<Dictionary> holder = Dictionary::make();
        holder->setObjectForKey(list, kA);
        for (int i = 0; i < usesBefore; ++i) (void)holder->hash();
        list->addObject(boxInt(2));  // held values must not change
        // The statement runs in the child process, so the parent's holder is not hashed again
        // after the change. With one use before, two calls must be enough to hit the check; with
        // 100, 200 calls must.
        EXPECT_DEATH(
            {
                for (int i = 0; i < 2 * usesBefore; ++i) (void)holder->hash();
            },
            "a held value changed after its holder's hash was kept")
            << usesBefore;
    }
}

}  // namespace kavrit

/*
 * Tests the containers against one small counted object, Item. The retain counts show who owns
 * what: TQMutableArray and TQOffsetMappedArray hold a reference to each member, while
 * TQMutableNonRetainingArray holds none. Misuse is checked by exception name and exact reason
 * text, so changing a message in a container breaks a test here. TQStructMutableArray stores raw
 * records instead of objects, and TQObjectMap reports bad arguments to the log rather than by
 * raising, so its test reads the log back.
 */
#include "base/TQMutableArray.h"
#include "base/TQMutableNonRetainingArray.h"
#include "base/TQObject.h"
#include "base/TQObjectMap.h"
#include "base/TQOffsetMappedArray.h"
#include "base/TQStructMutableArray.h"
#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kavrit {

namespace {

// The value identifies an item in expected lists, and the description appears in the text that
// TQOffsetMappedArray builds of itself.
class Item : public TQObject {
public:
    explicit Item(int v = 0) : value(v) {}
    int value;
    QString description() const override { return QStringLiteral("item %1").arg(value); }
};

// Runs f and expects an exception with that name and reason.
void expectRaise(const std::function<void()>& f, const QString& name, const QString& reason) {
    // A call that returns normally is recorded as a failure. An exception of another type is not
    // caught here and fails the test through gtest.
    try {
        f();
        ADD_FAILURE() << "no exception: " << reason.toStdString();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), name);
        EXPECT_EQ(e.reason(), reason);
    }
}

// The returned vector keeps one reference to each item, so a retain count of 1 means that no
// container holds it.
std::vector<Ref<Item>> makeItems(int n) {
    std::vector<Ref<Item>> items;
    for (int i = 0; i < n; ++i) items.push_back(makeRef<Item>(i));
    return items;
}

// Walks the container with a range-for, so each use also tests its iteration and order.
template <class A>
std::vector<int> values(const A& array) {
    std::vector<int> v;
    for (Item* item : array) v.push_back(item->value);
    return v;
}

}  // namespace

TEST(TQMutableArray, GrowsAndInserts) {
    auto items = makeItems(10);
    auto array = TQMutableArray<Item>::arrayWithCapacity(0);
    std::vector<std::uint64_t> capacities;
    for (int i = 0; i < 9; ++i) {
        array->insertObjectAtIndex(items[i].get(), array->count());  // at the count: appends
        capacities.push_back(array->capacity());
    }
    // Storage starts at nothing, becomes 4 with the first object and doubles when full: the fifth
    // object brings 8, the ninth 16.
    EXPECT_EQ(capacities, (std::vector<std::uint64_t>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
    array->insertObjectAtIndex(items[9].get(), 0);
    EXPECT_EQ(values(*array), (std::vector<int>{9, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // A capacity given at construction is taken as it is, not rounded up to 16.
    EXPECT_EQ(TQMutableArray<Item>(10).capacity(), 10u);
}

TEST(TQMutableArray, OwnsItsMembers) {
    auto items = makeItems(6);
    {
        // The inner scope destroys the array and its copy before the final check that each item is
        // back to the vector's single reference.
        TQMutableArray<Item> array;
        for (auto& item : items) array.addObject(item.get());
        EXPECT_EQ(items[0]->retainCount(), 2u);

        array.replaceObjectAtIndexWithObject(1, items[1].get());  // the same object survives
        EXPECT_EQ(items[1]->retainCount(), 2u);
        // Item 0 is now in the array twice, so its count is 1 for the vector plus 2. Item 1 has
        // lost the array's reference.
        array.replaceObjectAtIndexWithObject(1, items[0].get());
        EXPECT_EQ(items[0]->retainCount(), 3u);
        EXPECT_EQ(items[1]->retainCount(), 1u);

        array.removeObjectAtIndex(0);
        EXPECT_EQ(items[0]->retainCount(), 2u);
        array.removeLastObject();
        EXPECT_EQ(items[5]->retainCount(), 1u);
        // The array holds 0, 2, 3, 4 at this point, so the range takes out items 2 and 3.
        array.removeObjectsInRange(MakeRange(1, 2));
        EXPECT_EQ(values(array), (std::vector<int>{0, 4}));
        EXPECT_EQ(items[2]->retainCount(), 1u);
        array.removeObjectsInRange(MakeRange(2, 0));  // empty range at the end: nothing

        Ref<TQMutableArray<Item>> copy = array.copy();
        EXPECT_EQ(values(*copy), values(array));
        // The copy is a new array with the same objects, each retained once more: vector, array
        // and copy make 3.
        EXPECT_EQ(items[4]->retainCount(), 3u);
        EXPECT_EQ(array.lastObject(), items[4].get());
        EXPECT_EQ(TQMutableArray<Item>().copy()->count(), 0u);
    }
    for (auto& item : items) EXPECT_EQ(item->retainCount(), 1u);
}

TEST(TQMutableArray, BulkMovesKeepOwnership) {
    auto items = makeItems(5);
    {
        TQMutableArray<Item> a, b;
        for (int i = 0; i < 3; ++i) a.addObject(items[i].get());
        for (int i = 3; i < 5; ++i) b.addObject(items[i].get());

        // The objects from index 1 on move to the new array, which is sized to fit them. Item 1
        // still has a count of 2, so its reference was handed over, not added.
        Ref<TQMutableArray<Item>> tail = a.arrayBySplittingAtIndex(1);
        EXPECT_EQ(values(a), std::vector<int>{0});
        EXPECT_EQ(values(*tail), (std::vector<int>{1, 2}));
        EXPECT_EQ(tail->capacity(), 2u);
        EXPECT_EQ(items[1]->retainCount(), 2u);

        // Appends the members of b and leaves b empty. The count of 2 for item 3 shows that just
        // one array owns it afterwards.
        a.suckObjectsFromArray(b);
        EXPECT_EQ(values(a), (std::vector<int>{0, 3, 4}));
        EXPECT_EQ(b.count(), 0u);
        EXPECT_EQ(items[3]->retainCount(), 2u);

        std::uint64_t n = 0;
        // Gives direct access to the array's own storage and reports the length through n.
        Item* const* raw = a.getSkankyArray(&n);
        ASSERT_EQ(n, 3u);
        EXPECT_EQ(raw[1], items[3].get());
        Item* out[2] = {};
        // Copies plain pointers for indexes 1 and 2, which are items 3 and 4, into the caller's
        // buffer.
        a.getObjectsRange(out, MakeRange(1, 2));
        EXPECT_EQ(out[1], items[4].get());
        a.getObjectsRange(out, MakeRange(3, 0));  // empty range: nothing checked
    }
    for (auto& item : items) EXPECT_EQ(item->retainCount(), 1u);
}

TEST(TQMutableArray, MisuseRaises) {
    auto items = makeItems(1);
    TQMutableArray<Item> a;
    a.addObject(items[0].get());
    Item* out[4];
    // The kind of exception depends on the call: a bad index raises kInvalidArgumentException from
    // insertObjectAtIndex and objectAtIndex, but kRangeException from the replacing, removing,
    // splitting and range calls.
    const QString inv = kInvalidArgumentException, range = kRangeException;
    expectRaise([&] { a.addObject(nullptr); }, inv, QStringLiteral("TQMutableArray:addObject: null pointer"));
    expectRaise([&] { a.insertObjectAtIndex(nullptr, 0); }, inv,
                QStringLiteral("TQMutableArray:insertObject: null pointer"));
    // An index equal to the count appends, so with one member 2 is the first index refused.
    expectRaise([&] { a.insertObjectAtIndex(items[0].get(), 2); }, inv,
                QStringLiteral("TQMutableArray:insertObject: index 2 out of bounds 1"));
    expectRaise([&] { a.replaceObjectAtIndexWithObject(0, nullptr); }, inv,
                QStringLiteral("TQMutableArray: null pointer"));
    expectRaise([&] { a.replaceObjectAtIndexWithObject(1, items[0].get()); }, range,
                QStringLiteral("TQMutableArray: index 1 out of bounds 1"));
    expectRaise([&] { a.removeObjectAtIndex(1); }, range,
                QStringLiteral("TQMutableArray: removeObjectAtIndex: no object"));
    expectRaise([&] { a.removeObjectsInRange(MakeRange(1, 1)); }, range,
                QStringLiteral("TQMutableArray: removeObjectsInRange: range out of bounds"));
    expectRaise([&] { a.objectAtIndex(1); }, inv,
                QStringLiteral("TQMutableArray:objectAtIndex: index 1 out of bounds 1"));
    // This range starts at the end and the next one runs past it. Both are refused, although an
    // empty range at the end is accepted.
    expectRaise([&] { a.getObjectsRange(out, MakeRange(1, 1)); }, range,
                QStringLiteral("TQMutableArray: range out of bounds"));
    expectRaise([&] { a.getObjectsRange(out, MakeRange(0, 2)); }, range,
                QStringLiteral("TQMutableArray: range out of bounds"));
    // The split index must be below the count, so splitting at the very end raises instead of
    // giving an empty tail.
    expectRaise([&] { a.arrayBySplittingAtIndex(1); }, range,
                QStringLiteral("TQMutableArray: arrayBySplittingAtIndex: index<logicalSize"));
    a.removeAllObjects();
    expectRaise([&] { a.removeLastObject(); }, range, QStringLiteral("TQMutableArray: removeLastObject: no object"));
    // On an empty array lastObject answers null, while removeLastObject raises.
    EXPECT_EQ(a.lastObject(), nullptr);
    // The refused calls above were given this item too. A reference taken before the check and not
    // given back would show here.
    EXPECT_EQ(items[0]->retainCount(), 1u);
}

TEST(TQMutableNonRetainingArray, HoldsNoRetainsAndRaises) {
    // The array takes no references, so this vector must keep the items alive. Declared first, it
    // is destroyed after the array.
    auto items = makeItems(3);
    TQMutableNonRetainingArray<Item> a;
    for (auto& item : items) a.insertObjectAtIndex(item.get(), a.count());
    EXPECT_EQ(items[0]->retainCount(), 1u);
    a.replaceObjectAtIndexWithObject(0, items[2].get());
    a.removeObjectAtIndex(1);
    // Replacing gave 2, 1, 2, and removing index 1 leaves the same item twice, which is allowed.
    EXPECT_EQ(values(a), (std::vector<int>{2, 2}));
    a.removeLastObject();
    EXPECT_EQ(a.count(), 1u);

    const QString inv = kInvalidArgumentException, range = kRangeException;
    // The three calls that refuse null share one text here, unlike those of TQMutableArray, which
    // name the method for adding and inserting.
    const QString null = QStringLiteral("TQMutableNonRetainingArray: null pointer");
    expectRaise([&] { a.addObject(nullptr); }, inv, null);
    expectRaise([&] { a.insertObjectAtIndex(nullptr, 0); }, inv, null);
    expectRaise([&] { a.replaceObjectAtIndexWithObject(0, nullptr); }, inv, null);
    // The text is shared as well, but replacing raises kRangeException where inserting and reading
    // raise kInvalidArgumentException.
    const QString bounds = QStringLiteral("TQMutableNonRetainingArray: index 3 out of bounds 1");
    expectRaise([&] { a.insertObjectAtIndex(items[0].get(), 3); }, inv, bounds);
    expectRaise([&] { a.replaceObjectAtIndexWithObject(3, items[0].get()); }, range, bounds);
    expectRaise([&] { a.objectAtIndex(3); }, inv, bounds);
    expectRaise([&] { a.removeObjectAtIndex(1); }, range,
                QStringLiteral("TQMutableNonRetainingArray: removeObjectAtIndex: no object"));
    Item* out[2];
    expectRaise([&] { a.getObjectsRange(out, MakeRange(0, 2)); }, range,
                QStringLiteral("TQMutableNonRetainingArray: range out of bounds"));
    a.removeLastObject();
    expectRaise([&] { a.removeLastObject(); }, range,
                QStringLiteral("TQMutableNonRetainingArray: removeLastObject: no object"));
}

TEST(TQStructMutableArray, RecordsGrowByBlocks) {
    struct Rec {
        std::int32_t a;
        double b;
    };
    // The array knows its records by size alone, so callers pass addresses and name the type again
    // when reading with recordAtIndex.
    TQStructMutableArray array(sizeof(Rec), 2);
    for (int i = 0; i < 5; ++i) {
        const Rec r{i, i * 0.5};
        // The bytes are copied in, as r is gone after each pass of the loop.
        array.addData(&r);
    }
    const Rec first{-1, -1};
    array.insertDataAtIndex(&first, 0);
    // The source lies in storage that growing may replace, so its bytes must still be readable
    // when they are copied. Index 6 must then equal index 0.
    array.addData(array.dataAtIndex(0));  // a record of the array itself, across a growth
    ASSERT_EQ(array.count(), 7u);
    EXPECT_EQ(array.recordAtIndex<Rec>(0)->a, -1);
    // The insertion at 0 moved the records up by one, so index 5 holds the one made with i = 4,
    // and 4 * 0.5 is 2.0.
    EXPECT_EQ(array.recordAtIndex<Rec>(5)->b, 2.0);
    EXPECT_EQ(array.recordAtIndex<Rec>(6)->a, -1);

    const QString inv = kInvalidArgumentException;
    expectRaise([&] { array.dataAtIndex(7); }, inv, QStringLiteral("TQStructMutableArray: index 7 out of bounds 7"));
    // Inserting at 7 would append, so 8 is the first index refused. Reading already stops at 7.
    expectRaise([&] { array.insertDataAtIndex(&first, 8); }, inv,
                QStringLiteral("TQStructMutableArray: index 8 out of bounds 7"));
    array.removeAllData();
    EXPECT_EQ(array.count(), 0u);
    // Clearing keeps the record size, so the array can be filled again at once.
    array.addData(&first);
    EXPECT_EQ(array.recordAtIndex<Rec>(0)->a, -1);
}

namespace {

// Entries at 0, 10 and 20 of a text of 30.
struct OffsetFixture {
    // Declared before the array, so the items outlive it.
    std::vector<Ref<Item>> items = makeItems(3);
    TQOffsetMappedArray<Item> array;
    OffsetFixture() {
        for (int i = 0; i < 3; ++i) array.insertObjectWithOffsetAtIndex(items[i].get(), 10 * i, i);
        // A run reaches from its entry's offset to the next entry, so the last one needs the end
        // offset to have a length: 20 to 30 here.
        array.setEndOffset(30);
    }
    std::vector<std::uint64_t> offsets() const {
        std::vector<std::uint64_t> v;
        for (std::uint64_t i = 0; i < array.count(); ++i) v.push_back(array.offsetAtIndex(i));
        return v;
    }
};

}  // namespace

TEST(TQOffsetMappedArray, FollowsDamage) {
    // The damage is a range of the old text and delta the change in its length. An entry goes when
    // it starts inside the damage after its first offset, or at that offset if its whole run is
    // covered. Entries behind the damage and the end offset move by delta. For {10, 5} and 3, the
    // run 10 to 20 is only partly covered and stays, 20 becomes 23 and 30 becomes 33. For {5, 20},
    // both 10 and 20 start inside, so only 0 is left.
    struct Case {
        Range damage;
        std::int64_t delta;
        std::vector<std::uint64_t> offsets;
        std::vector<int> values;
        std::uint64_t endOffset;
    } cases[] = {
        {{10, 5}, 3, {0, 10, 23}, {0, 1, 2}, 33},   // inside the run at 10: it survives
        {{10, 10}, 2, {0, 22}, {0, 2}, 32},         // the whole run at 10 goes
        {{10, 0}, 4, {0, 10, 24}, {0, 1, 2}, 34},   // insertion at the run's start belongs to it
        {{12, 0}, 4, {0, 10, 24}, {0, 1, 2}, 34},   // insertion inside a run
        {{5, 20}, -20, {0}, {0}, 10},               // over two entries
        {{20, 5}, -5, {0, 10, 20}, {0, 1, 2}, 25},  // inside the last run
        {{20, 10}, -10, {0, 10}, {0, 1}, 20},       // the last run up to the end offset
        {{3, 2}, 0, {0, 10, 20}, {0, 1, 2}, 30},    // cosmetic damage inside a run
    };
    for (const Case& c : cases) {
        // demageRange changes the array, so each case starts from a new fixture.
        OffsetFixture f;
        f.array.demageRange(c.damage, c.delta);
        EXPECT_EQ(f.offsets(), c.offsets) << StringFromRange(c.damage).toStdString();
        EXPECT_EQ(values(f.array), c.values) << StringFromRange(c.damage).toStdString();
        EXPECT_EQ(f.array.endOffset(), c.endOffset) << StringFromRange(c.damage).toStdString();
    }
    OffsetFixture f;
    f.array.demageRange(MakeRange(5, 20), -20);
    EXPECT_EQ(f.items[1]->retainCount(), 1u);  // removed entries are released
}

TEST(TQOffsetMappedArray, Lookups) {
    OffsetFixture f;
    EXPECT_EQ(f.array.objectAtOffset(10), f.items[1].get());
    // objectAtOffset wants an entry at exactly this offset. objectContainingOffset takes the last
    // entry that starts at or before it, so 19 still finds the one at 10.
    EXPECT_EQ(f.array.objectAtOffset(11), nullptr);
    EXPECT_EQ(f.array.objectContainingOffset(0), f.items[0].get());
    EXPECT_EQ(f.array.objectContainingOffset(19), f.items[1].get());
    EXPECT_EQ(f.array.objectContainingOffset(20), f.items[2].get());
    EXPECT_EQ(f.array.objectContainingOffset(500), f.items[2].get());  // beyond the end offset
    EXPECT_EQ(TQOffsetMappedArray<Item>().objectContainingOffset(0), nullptr);

    auto late = makeRef<Item>(7);
    TQOffsetMappedArray<Item> a(0);
    a.insertObjectWithOffsetAtIndex(late.get(), 5, 0);
    // The first entry starts at 5, so nothing covers offset 4 and the answer is null.
    EXPECT_EQ(a.objectContainingOffset(4), nullptr);

    auto again = makeRef<Item>(9);
    // Despite its name this does not replace an entry at the same offset; it adds another one
    // behind it.
    f.array.setObjectForOffset(again.get(), 10);
    EXPECT_EQ(f.offsets(), (std::vector<std::uint64_t>{0, 10, 10, 20}));
    EXPECT_EQ(f.array.objectAtIndex(2), again.get());  // the new one second
    EXPECT_EQ(f.array.description(),
              QStringLiteral("Offset: 0 Object:item 0\nOffset: 10 Object:item 1\nOffset: 10 Object:item 9\n"
                             "Offset: 20 Object:item 2\n"));
}

TEST(TQOffsetMappedArray, MisuseRaisesAndRemovalReleases) {
    OffsetFixture f;
    const QString inv = kInvalidArgumentException, range = kRangeException;
    expectRaise([&] { f.array.insertObjectWithOffsetAtIndex(nullptr, 0, 0); }, inv,
                QStringLiteral("TQOffsetMappedArray: null pointer"));
    // Index 3 equals the count and would append, so 4 is the first index refused.
    expectRaise([&] { f.array.insertObjectWithOffsetAtIndex(f.items[0].get(), 0, 4); }, inv,
                QStringLiteral("TQOffsetMappedArray: index 4 out of bounds 3"));
    expectRaise([&] { f.array.objectAtIndex(3); }, inv, QStringLiteral("TQOffsetMappedArray: index 3 out of bounds 3"));
    expectRaise([&] { f.array.offsetAtIndex(3); }, inv, QStringLiteral("TQOffsetMappedArray: index 3 out of bounds 3"));
    expectRaise([&] { f.array.removeObjectAtIndex(3); }, range,
                QStringLiteral("TQOffsetMappedArray: removeObjectAtIndex: no object"));
    // The range starts at a valid entry but ends at 4, past the count of 3, and is refused as a
    // whole.
    expectRaise([&] { f.array.removeObjectsInRange(MakeRange(2, 2)); }, range,
                QStringLiteral("TQOffsetMappedArray: removeObjectsInRange: no object"));
    // One reference is the vector's and one the array's, so the refused insertion of this item
    // above kept none.
    EXPECT_EQ(f.items[0]->retainCount(), 2u);
    // Takes out the entries at 0 and 10. The third stays owned until removeAllObjects.
    f.array.removeObjectsInRange(MakeRange(0, 2));
    EXPECT_EQ(f.items[0]->retainCount(), 1u);
    f.array.removeAllObjects();
    EXPECT_EQ(f.items[2]->retainCount(), 1u);
}

TEST(TQObjectMap, MapsBothWays) {
    // Must come first, as it clears the log and redirects it to a folder of its own; the messages
    // read below are then those of this test.
    LogCapture log;
    auto map = TQObjectMap::withSourceObjectsMappedObjects(Array::make({box("a"), box("b")}).get(),
                                                           Array::make({boxInt(1), boxInt(2)}).get());
    ASSERT_TRUE(map);
    // The boxed key is a new object, so the map finds entries by equality, not by identity.
    EXPECT_TRUE(TQObjectsOrNilsEqual(map->getMappedObjectForSource(box("b").get()), boxInt(2)));
    EXPECT_TRUE(TQObjectsOrNilsEqual(map->getSourceObjectForMapped(boxInt(1).get()), box("a")));
    EXPECT_FALSE(map->getMappedObjectForSource(box("z").get()));
    // "a" already has a mapping, so this one replaces it and the count stays 2. The new source "c"
    // then makes it 3.
    map->setMappingForSource(boxInt(3), box("a"));
    map->setMappingForSource(boxInt(4), box("c"));
    EXPECT_EQ(map->count(), 3u);
    EXPECT_TRUE(TQObjectsOrNilsEqual(map->getMappedObjectForSource(box("a").get()), boxInt(3)));
    EXPECT_TRUE(TQObjectsOrNilsEqual(map->getSourceObjectForMapped(boxInt(4).get()), box("c")));
    EXPECT_TRUE(log.messages().isEmpty());

    // A null argument is logged and ignored, and the map stays as it was.
    map->addSourceAndMap(box("d"), nullptr);
    EXPECT_EQ(map->count(), 3u);
    // One source against no mapped objects is a mismatch, so no map is returned. A null array
    // gives the same result and the same message.
    EXPECT_FALSE(TQObjectMap::withSourceObjectsMappedObjects(Array::make({box("a")}).get(), Array::make().get()));
    EXPECT_FALSE(TQObjectMap::withSourceObjectsMappedObjects(nullptr, Array::make().get()));
    const QString bad =
        QStringLiteral("TQObjectMap:initWithSourceObjects:mappedObjects nil argument or non matching object counts");
    // The messages come in the order of the calls: one from addSourceAndMap, then one for each
    // failed creation.
    EXPECT_EQ(log.messages(), (QStringList{QStringLiteral("TQObjectMap:addSource:andMap nil argument"), bad, bad}));
}

}  // namespace kavrit

/*
 * Checks the text filter by itself and then the combined filter of text, tags and markers. Each
 * table row gives the filters and the element's properties with the expected verdict. A null or
 * empty filter lets the element through, and the filters that are set must all pass.
 */
#include "model/content/TQElementFilter.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// An empty list gives a tag set without tags, which the combined test uses next to a null pointer
// as a second way of not filtering.
Ref<const TQTagSet> tags(std::initializer_list<const char*> values) {
    TQTagArray array;
    for (const char* value : values) array.push_back(TQTag::tagWithValue(QString::fromUtf8(value)));
    return TQTagSet::tagSetWithTags(std::move(array));
}

TEST(ElementFilter, TextFilter) {
    struct Case {
        const char* filter;
        const char* text;
        bool passes;
    };
    // The filter has to occur in the text as one unbroken piece, whatever the case of its letters.
    // That holds beyond ASCII too: the escaped bytes are a small and a capital e with an acute
    // accent in UTF-8.
    const Case cases[] = {
        {"", "", true},       {"", "anything", true}, {"x", "", false},
        {"ab", "xABy", true}, {"ab", "a b", false},   {"\xC3\xA9", "CAF\xC3\x89", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQEvaluateTextFilter(QString::fromUtf8(c.filter), QString::fromUtf8(c.text)), c.passes)
            << c.filter << " in " << c.text;
}

TEST(ElementFilter, TextTagsAndMarkerMustAllPass) {
    const auto red = TQMarkerType::markerTypeWithValue(1);
    const auto blue = TQMarkerType::markerTypeWithValue(2);
    const auto none = TQMarkerType::markerTypeWithValue(0);
    auto redOnly = Set::make();
    redOnly->addObject(ObjectRef(red));
    auto anyMarker = Set::make();
    anyMarker->addObject(ObjectRef(TQMarkerType::anyMarkerType()));
    // An empty marker set must act like no marker filter at all, not like one that no element can
    // satisfy.
    const Set noMarkers;
    const auto work = tags({"work", "draft"});
    const auto home = tags({"home"});
    const auto noTags = tags({});

    // The table holds bare pointers, so the sets declared above must outlive the loop over it.
    struct Case {
        const char* name;
        const char* filterText;
        const TQTagSet* tagFilter;
        const Set* markerFilter;
        const TQTagSet* tags;
        const TQMarkerType* marker;
        bool passes;
    };
    const Case cases[] = {
        {"empty filters", "", noTags.get(), &noMarkers, nullptr, nullptr, true},
        {"null filters", "", nullptr, nullptr, nullptr, nullptr, true},
        {"third text matches", "NOTE", nullptr, nullptr, nullptr, nullptr, true},
        {"no text matches", "zzz", nullptr, nullptr, nullptr, nullptr, false},
        {"shared tag", "", work.get(), nullptr, work.get(), nullptr, true},
        {"no shared tag", "", work.get(), nullptr, home.get(), nullptr, false},
        {"element without tags", "", work.get(), nullptr, nullptr, nullptr, false},
        {"marker in filter", "", nullptr, redOnly.get(), nullptr, red, true},
        {"marker not in filter", "", nullptr, redOnly.get(), nullptr, blue, false},
        {"element without marker", "", nullptr, redOnly.get(), nullptr, nullptr, false},
        {"any marker passes a marked element", "", nullptr, anyMarker.get(), nullptr, blue, true},
        {"any marker refuses the none marker", "", nullptr, anyMarker.get(), nullptr, none, false},
        {"any marker refuses an unmarked element", "", nullptr, anyMarker.get(), nullptr, nullptr, false},
        {"all three", "title", work.get(), redOnly.get(), work.get(), red, true},
        {"tags fail the rest", "title", home.get(), redOnly.get(), work.get(), red, false},
    };
    for (const Case& c : cases) {
        // The element's three texts are the same for each row, and a match in one of them is
        // enough. "NOTE" is found only in the third and "title" only in the first, while the empty
        // second text does no harm.
        EXPECT_EQ(TQEvaluateFilter(QString::fromUtf8(c.filterText), c.tagFilter, c.markerFilter,
                                   QStringLiteral("Title"), QString(), QStringLiteral("a note"), c.tags, c.marker),
                  c.passes)
            << c.name;
    }
}

}  // namespace

}  // namespace kavrit

#include "model/strings/TQElementFilter.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

TEST(ModelStringFilter, TextFilter) {
    struct Case {
        const char* filter;
        const char* text;
        bool passes;
    };
    const Case cases[] = {
        {"", "", true},       {"", "anything", true}, {"x", "", false},
        {"ab", "xABy", true}, {"ab", "a b", false},   {"\xC3\xA9", "CAF\xC3\x89", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQEvaluateTextFilter(QString::fromUtf8(c.filter), QString::fromUtf8(c.text)), c.passes)
            << c.filter << " in " << c.text;
}

TEST(ModelStringFilter, TextTagsAndMarkerMustAllPass) {
    const auto red = TQMarkerType::markerTypeWithValue(1);
    const auto blue = TQMarkerType::markerTypeWithValue(2);
    auto redOnly = Set::make();
    redOnly->addObject(ObjectRef(red));
    const Set noMarkers;
    const FakeTagSet work{"work", "draft"};
    const FakeTagSet home{"home"};
    const FakeTagSet noTags{};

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
        {"empty filters", "", &noTags, &noMarkers, nullptr, nullptr, true},
        {"null filters", "", nullptr, nullptr, nullptr, nullptr, true},
        {"third text matches", "NOTE", nullptr, nullptr, nullptr, nullptr, true},
        {"no text matches", "zzz", nullptr, nullptr, nullptr, nullptr, false},
        {"shared tag", "", &work, nullptr, &work, nullptr, true},
        {"no shared tag", "", &work, nullptr, &home, nullptr, false},
        {"element without tags", "", &work, nullptr, nullptr, nullptr, false},
        {"marker in filter", "", nullptr, redOnly.get(), nullptr, red, true},
        {"marker not in filter", "", nullptr, redOnly.get(), nullptr, blue, false},
        {"element without marker", "", nullptr, redOnly.get(), nullptr, nullptr, false},
        {"all three", "title", &work, redOnly.get(), &work, red, true},
        {"tags fail the rest", "title", &home, redOnly.get(), &work, red, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TQEvaluateFilter(QString::fromUtf8(c.filterText), c.tagFilter, c.markerFilter,
                                   QStringLiteral("Title"), QString(), QStringLiteral("a note"), c.tags, c.marker),
                  c.passes)
            << c.name;
    }
}

}  // namespace

}  // namespace kavrit

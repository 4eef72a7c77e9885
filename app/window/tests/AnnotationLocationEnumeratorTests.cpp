// The page-by-page walk over annotation locations: where it starts, that it wraps once, skips
// pages without locations and stops back at its start.

#include "app/window/TQAnnotationLocationEnumerator.h"

#include "model/strings/TQDocumentTextRange.h"

#include <gtest/gtest.h>

#include <string>

namespace kavrit {
namespace {

// Pages "ab", "", "c": each location's range starts at its letter's code.
class LetterPages final : public TQAnnotationLocationEnumeratorOwner {
public:
    std::vector<std::string> pages{"ab", "", "c"};
    std::uint64_t annotationPageCount() override { return pages.size(); }
    std::vector<Ref<const TQAnnotationLocation>> annotationLocationsOfPage(std::uint64_t index) override {
        std::vector<Ref<const TQAnnotationLocation>> locations;
        for (const char letter : pages[index])
            locations.push_back(TQAnnotationLocation::revisionAnnotaionLocationWithType(
                0, TQDocumentTextRange::plainLocation(std::uint64_t(letter)), nullptr, 0, QString(), false));
        return locations;
    }
};

std::string walk(TQAnnotationLocationEnumeratorOwner& owner, std::uint64_t page, std::int64_t index, bool forward,
                 bool supplyFirst) {
    TQAnnotationLocationEnumerator enumerator(owner, page, index, forward, supplyFirst);
    std::string letters;
    while (const Ref<const TQAnnotationLocation> location = enumerator.nextAnnotation())
        letters += char(location->documentTextRange()->rootOffset());
    return letters;
}

TEST(AnnotationLocationEnumerator, WalksRoundTheDocumentOnceFromItsStart) {
    LetterPages pages;
    const struct {
        std::uint64_t page;
        std::int64_t index;
        bool forward, supplyFirst;
        const char* expected;
    } cases[] = {
        {0, 0, true, true, "abc"},  {0, 0, true, false, "bc"},
        {0, 1, true, true, "bca"},  {0, 2, true, true, "cab"},  // one past the page's last
        {2, 0, false, true, "cba"}, {2, 0, false, false, "ba"},
        {0, 1, false, false, "ac"}, {0, -1, false, true, "cba"},  // one before the page's first
        {1, 0, true, true, "cab"},                                // a page without locations
        {3, 0, true, true, ""},                                   // no such page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " index " << c.index
                                        << (c.forward ? " forward" : " backward")
                                        << (c.supplyFirst ? " with" : " without") << " the first");
        EXPECT_EQ(walk(pages, c.page, c.index, c.forward, c.supplyFirst), c.expected);
    }
}

}  // namespace
}  // namespace kavrit

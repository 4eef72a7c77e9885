// The marks of the generated book cover what the text functions give one offset at a time: the
// mark map finds the main text's breaks and headings once.

#include "index/TQIndexDocumentMarkMap.h"

#include "layout/TQPlannedPage.h"

#include "tools/corpus/CorpusTool.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSABounderies.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kavrit {
namespace {

// The switch in expectedScopeEnd names the first two; the heading scope takes its default branch.
constexpr std::int32_t kSection = 2, kPageRange = 3, kHeadingSection = 4;

// The mark is a plain range of length 0 at the offset, and the end of the range the map gives it
// is what the test compares.
std::uint64_t scopeEnd(TQIndexDocumentMarkMap& map, std::uint64_t offset, std::int32_t scope) {
    return map.scopedRangeWithMarkLocation(*TQDocumentTextRange::plainRange({offset, 0}), scope, 0)->fineRange().end();
}

// What the text functions answer at the offset.
std::uint64_t expectedScopeEnd(const AttributedString& text, std::uint64_t offset, std::int32_t scope) {
    // Adding 1 takes in the break character that closes the section. The last section has none, so
    // the sum is held to the text: with a length of 100 and an end of 100, 101 becomes 100.
    switch (scope) {
    case kSection: return std::min(findSectionEnd(text, offset) + 1, text.length());
    case kPageRange: return std::min(findPageRangeEnd(text, offset) + 1, text.length());
    // A heading section that ends before the offset must not give an end in front of the mark, so
    // the offset is the least answer.
    default: return std::max(offset, rangeOfAutotitleSectionAtOffset(text, offset).end());
    }
}

TEST(IndexMarkMapCorpus, MarksCoverWhatTheTextFunctionsGive) {
    struct Case {
        const char* name;
        bool numberedHeadings;
    };
    // The book is built twice, since autotitle headings are asked for in the second round alone.
    for (const Case c : {Case{"plain headings", false}, Case{"headings as autotitles", true}}) {
        SCOPED_TRACE(c.name);
        Error error;
        const Ref<Dictionary> book = makeCorpusDocument(
            {.pages = 30, .seed = 1, .sections = true, .references = c.numberedHeadings, .index = true}, nullptr,
            &error);
        ASSERT_TRUE(book) << qPrintable(error.text());
        const Ref<TQTextModel> model = TQTextModelCast(book->rawObjectForKey(kDocumentDictTextModelKey));
        ASSERT_TRUE(model);
        const auto text = makeRef<const AttributedString>(model->text());
        const QString& units = text->string();
        // Every mark, and both sides of every heading and break: where the sections change.
        std::set<std::uint64_t> offsets{0, text->length()};
        // Both counts serve the assertions below, which keep the comparison from passing on a book
        // with hardly a mark or heading in it.
        std::uint64_t marks = 0, headings = 0;
        for (qsizetype i = 0; i < units.size(); ++i) {
            const char16_t u = units[i].unicode();
            if (u == TQIndexMarkCharacter) {
                offsets.insert(std::uint64_t(i));
                ++marks;
            }
            if (u == TQAutotitleCharacter || u == TQSectionBreakCharacter || u == TQPageStyleBreakCharacter) {
                // Autotitle characters in a row count as one heading: three together add 1, at the
                // first of them.
                headings += u == TQAutotitleCharacter && (i == 0 || units[i - 1] != units[i]);
                // A break at 0 proposes -1, 0, 1 and 2, and the check drops -1. The text's length
                // itself is a valid offset.
                for (const qsizetype at : {i - 1, i, i + 1, i + 2})
                    if (at >= 0 && at <= units.size()) offsets.insert(std::uint64_t(at));
            }
        }
        ASSERT_GT(marks, 20u);
        if (c.numberedHeadings) ASSERT_GT(headings, 5u);
        // One map answers for the whole set of offsets and scopes, so its stored breaks and
        // headings are what is tested, while the expected end is searched afresh each time.
        TQIndexDocumentMarkMap map(text, {});
        for (const std::uint64_t offset : offsets)
            for (const std::int32_t scope : {kSection, kPageRange, kHeadingSection})
                ASSERT_EQ(scopeEnd(map, offset, scope), expectedScopeEnd(*text, offset, scope))
                    << "offset " << offset << ", scope " << scope;
    }
}

}  // namespace
}  // namespace kavrit

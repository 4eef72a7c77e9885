// The text a mark's heading-section scope covers in the main text: the map finds the headings once
// and must answer as the text functions do one offset at a time.

#include "index/TQIndexDocumentMarkMap.h"

#include "layout/TQPlannedPage.h"

#include "model/content/TQAutotitle.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQSABounderies.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kavrit {
namespace {

constexpr std::int32_t kHeadingSection = 4;

std::uint64_t scopeEnd(TQIndexDocumentMarkMap& map, std::uint64_t offset, std::int32_t scope) {
    return map.scopedRangeWithMarkLocation(*TQDocumentTextRange::plainRange({offset, 0}), scope, 0)->fineRange().end();
}

TEST(IndexMarkScopes, HeadingSectionsEndAtTheNextHeadingOfALevelNotGreater) {
    // "ab" H1 "cd" H2 "ef" F "gh" H1 "ij" H0 "kl" EOT, every heading two characters long, F a figure
    // (outside the structure) of one.
    auto text = AttributedString::make(QString());
    const auto add = [&](const QString& part, const Ref<const TQAutotitle>& autotitle = {}) {
        text->appendAttributedString(
            autotitle ? *AttributedString::make(part, makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{
                                                          {kInlineAutotitleKey, autotitle}}))
                      : *AttributedString::make(part));
    };
    const auto autotitle = [](std::int64_t level, std::int64_t stream) {
        return TQAutotitle::autotitleWithFlowSpec(TQAutotitleFlowSpecsMake(level, stream),
                                                  *AttributedString::make(QStringLiteral("T\u0003")), QString(), 0,
                                                  QString(), 1);
    };
    const QString heading(2, QChar(TQAutotitleCharacter));
    add(QStringLiteral("ab"));
    add(heading, autotitle(1, 0));
    add(QStringLiteral("cd"));
    add(heading, autotitle(2, 0));
    add(QStringLiteral("ef"));
    add(QString(QChar(TQAutotitleCharacter)), autotitle(1, 2));
    add(QStringLiteral("gh"));
    add(heading, autotitle(1, 0));
    add(QStringLiteral("ij"));
    add(heading, autotitle(0, 0));
    add(QStringLiteral("kl\u0003"));
    ASSERT_EQ(text->length(), 22u);
    TQIndexDocumentMarkMap map(text, {});
    struct Case {
        std::uint64_t offset, end;
        const char* why;
    };
    for (const Case c : {
             Case{0, 17, "before every heading: to the first heading of level 0"},
             Case{4, 13, "under a level-1 heading: over the level-2 one to the next level 1"},
             Case{8, 13, "under the level-2 heading, past the figure"},
             Case{11, 13, "after the figure, still under the level-2 heading"},
             Case{15, 17, "under the second level-1 heading"},
             Case{19, 22, "under the level-0 heading: to the text's end"},
         }) {
        EXPECT_EQ(scopeEnd(map, c.offset, kHeadingSection), c.end) << c.why;
        EXPECT_EQ(std::max(c.offset, rangeOfAutotitleSectionAtOffset(*text, c.offset).end()), c.end) << c.why;
    }
}

}  // namespace
}  // namespace kavrit

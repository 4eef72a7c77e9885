/*
 * Checks the table of contents generated from a map of autotitles: how entries are numbered, which
 * flows are listed, how the table ends, and how the map keeps offsets and page indices. mapOf()
 * builds a setup of two levels and fills a map with headings, and generated() turns the resulting
 * table into a short printable string. The cases therefore compare whole tables as text, with '|'
 * for a paragraph end and '#' for a page break.
 */
#include "document/TQTOCMap.h"

#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Closes each title handed to the map. The expected strings contain none, so the generated table
// must leave it out.
const QString kEnd{QChar(TQEndOfTextCharacter)};

// A flow that shows its number and title as "<number> <title>", on level 1 "<chapter>.<number>
// <title>".
Ref<TQAutotitleFlow> flow(std::int64_t level, bool included, bool separately) {
    TQAutotitleFlowFields fields;
    fields.name = QStringLiteral("Level %1").arg(level);
    TQAutotitleFormatElements elements;
    // Only level 1 gets the number of level 0 in front, so the first section under the third
    // chapter reads "3.1 a".
    if (level == 1)
        elements = {TQAutotitleFormatElement::previousLevelNumberWithLevel(0),
                    TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral("."))};
    for (auto e : {TQAutotitleFormatElement::currentLevelNumberElement(),
                   TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral(" ")),
                   TQAutotitleFormatElement::titleElement()})
        elements.push_back(e);
    fields.regularFormat = TQAutotitleFormat::autotitleFormatWithElements(elements, nullptr);
    fields.shouldIncludeInTOC = included;
    fields.listSeparatelyInTOC = separately;
    return makeRef<TQAutotitleFlow>(fields);
}

struct Heading {
    TQAutotitleFlowSpec spec;
    const char* title;
};

// Which of the flows chapters (0:0), sections (1:0) and figures (0:1) the table of contents lists.
struct Listed {
    bool chapters = false;
    bool sections = false;
    bool figures = false;
};

Ref<TQTOCMap> mapOf(std::initializer_list<Heading> headings, Listed listed) {
    const auto [chapters, sections, figures] = listed;
    std::vector<TQAutotitleFlows> levels;
    // A flow spec is a level and a position in that level's list, so the order matters here:
    // kFigure{0, 1} is the second flow of level 0. Figures are the only flow listed separately.
    levels.push_back({flow(0, chapters, false), flow(0, figures, true)});
    levels.push_back({flow(1, sections, false)});
    auto map = makeRef<TQTOCMap>();
    map->setAutotitleSetup(makeRef<TQAutotitleSetup>(std::move(levels), QStringLiteral("toc"), false), nullptr);
    std::uint64_t offset = 0;
    for (const Heading& h : headings) {
        map->addAutotitle(
            *TQAutotitle::autotitleWithFlowSpec(h.spec, AttributedString(QString::fromUtf8(h.title) + kEnd)), offset);
        // Headings stand 10 apart, at 0, 10, 20 and so on; the insertion test depends on these
        // offsets.
        offset += 10;
    }
    return map;
}

QString generated(const TQTOCMap& map, bool pageBreak = false) {
    const Ref<AttributedString> toc = map.generateTOC(*AttributedString::emptyAttributes(), nullptr, pageBreak);
    // A missing table is kept apart from an empty one, which would give an empty string.
    if (!toc) return QStringLiteral("(none)");
    QString s = toc->string();
    return s.replace(QChar(0x000D), QChar('|')).replace(QChar(0x000C), QChar('#'));
}

constexpr TQAutotitleFlowSpec kChapter{0, 0}, kSection{1, 0}, kFigure{0, 1};

TEST(TOCMap, NumbersReplayEveryAutotitleListedOrNot) {
    struct Case {
        const char* name;
        // Only a view: the headings live in arrays that last as long as cases, because the entries
        // are brace-initialised in place.
        std::initializer_list<Heading> headings;
        bool chapters, sections, figures;
        const char* expected;
    };
    // Numbers come from all headings in order, listed or not. In the third case chapters and
    // figures alternate, yet each flow counts on its own and the figures follow the whole main
    // list: 1 A, 2 B, then 1 F, 2 G. The last case lists only figures and has none, so no table is
    // made.
    const Case cases[] = {
        {"sections of unlisted chapters count the chapters",
         {{kChapter, "A"}, {kChapter, "B"}, {kChapter, "C"}, {kSection, "a"}},
         false,
         true,
         false,
         "3.1 a|"},
        {"an unlisted chapter still restarts its sections",
         {{kChapter, "A"}, {kSection, "a"}, {kSection, "b"}, {kChapter, "B"}, {kSection, "c"}},
         false,
         true,
         false,
         "1.1 a|1.2 b|2.1 c|"},
        {"a separately listed flow comes after the main list",
         {{kChapter, "A"}, {kFigure, "F"}, {kChapter, "B"}, {kFigure, "G"}},
         true,
         false,
         true,
         "1 A|2 B|1 F|2 G|"},
        {"nothing listed gives nothing", {{kChapter, "A"}, {kSection, "a"}}, false, false, true, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(generated(*mapOf(c.headings, {.chapters = c.chapters, .sections = c.sections, .figures = c.figures})),
                  QString::fromUtf8(c.expected));
    }
}

TEST(TOCMap, APageBreakEndsTheTableWhenAskedFor) {
    // The page break takes the place of the last paragraph end, giving "2 B#" and not "2 B|#".
    EXPECT_EQ(
        generated(*mapOf({{kChapter, "A"}, {kChapter, "B"}}, {.chapters = true, .sections = true, .figures = true}),
                  true),
        QStringLiteral("1 A|2 B#"));
    // The only heading is a chapter and chapters are not listed, so the request for a page break
    // must not create a table by itself.
    EXPECT_EQ(generated(*mapOf({{kChapter, "A"}}, {.sections = true, .figures = true}), true),
              QStringLiteral("(none)"));
}

TEST(TOCMap, IterationRecordsPagesAndInsertionsMoveEntries) {
    const Ref<TQTOCMap> map =
        mapOf({{kChapter, "A"}, {kChapter, "B"}}, {.chapters = true, .sections = true, .figures = true});
    // Inserting 5 at offset 10 leaves the heading at 0 alone and moves the one at 10 to 15.
    map->adaptForInsertionAtOffset(10, 5);
    EXPECT_EQ(map->elements()[0].offset, 0u);
    EXPECT_EQ(map->elements()[1].offset, 15u) << "an entry exactly at the offset moves";
    map->startAutotitleIteration();
    // Each call steps to the next entry, and setIteratorPageIndex() then records the page for that
    // entry, so the two have to alternate in this order.
    EXPECT_EQ(map->nextAutotitleOffset(), 0u);
    map->setIteratorPageIndex(0);
    EXPECT_TRUE(map->pageIndexChangedWhileIterating()) << "from none to page 0";
    EXPECT_EQ(map->nextAutotitleOffset(), 15u);
    map->setIteratorPageIndex(1);
    EXPECT_EQ(map->nextAutotitleOffset(), std::uint64_t(kNotFound));
    map->startAutotitleIteration();
    // Assigns pages 0 and 1 as the first pass did. The change noted in that pass must no longer be
    // reported after the restart.
    for (std::uint64_t page = 0; map->nextAutotitleOffset() != kNotFound; ++page) map->setIteratorPageIndex(page);
    EXPECT_FALSE(map->pageIndexChangedWhileIterating()) << "the same pages again";
}

}  // namespace
}  // namespace kavrit

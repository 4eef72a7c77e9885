// The sorting engine (ignored leads, enclosures, numeric order, secondary items, trailing texts that
// stay in place) and the text editor's sorting of its selection.

#include "editing/TQSorting.h"

#include "editing/tests/EditingTestSupport.h"

namespace kavrit::editing_test {
namespace {

std::vector<TQSortItem> itemsOf(const QStringList& texts) {
    std::vector<TQSortItem> items;
    // Both texts start out equal, but the content is an object of its own, so the engine can
    // compare by one and edit the other.
    for (const QString& t : texts) items.push_back({.plainText = t, .contentText = makeRef<AttributedString>(t)});
    return items;
}

// Reads the content and not the plain text, so that a test sees what the engine removed from an
// item as well as the order.
QStringList contentsOf(const std::vector<TQSortItem>& items) {
    QStringList texts;
    for (const TQSortItem& item : items) texts << (item.contentText ? item.contentText->string() : QString());
    return texts;
}

// Each set of options is a copy of the English one with a single change, so a failing case points
// at that option.
TEST(SortingEngine, OrdersItemsByTheirComparedText) {
    const TQSortingOptions english{.languageIdentifier = QStringLiteral("en")};
    TQSortingOptions ignoring = english;
    // No list is given, so the default one applies: "The Wall" is compared as "Wall" and comes
    // after "Vase", where its full text would come before it.
    ignoring.ignoreActive = true;
    TQSortingOptions numeric = english;
    // Compares leading numbers by value: 9 comes before 10, which plain text order would reverse.
    // Items without a number count as equal, so "x" stays ahead of "a".
    numeric.sortingMethod = 1;
    TQSortingOptions descending = english;
    descending.sortAscending = false;
    TQSortingOptions enclosed = english;
    // The parentheses go from the result as well as from the comparison: "(b) word" comes back as
    // "b word".
    enclosed.ignoreEnclosure = TQIgnoreEnclosureType::ignoreEnclosureTypeWithValue(0);
    TQSortingOptions secondary = english;
    // An item that starts with a tab belongs to the last item without one. Heads are sorted first
    // and carry their group along, and each group is sorted within itself.
    secondary.secondarySortActive = true;
    TQSortingOptions hebrew = english;
    // With the mark left out, the second letters decide, and U+05D0 comes before U+05D2.
    hebrew.languageIdentifier = QStringLiteral("he");
    const struct {
        const char* name;
        // Held by reference, so the options above must stay alive as long as the table.
        const TQSortingOptions& options;
        QStringList items, sorted;
    } cases[] = {
        {"\"the \" ignored whatever its case",
         ignoring,
         {"Xylophone", "The Wall", "Vase"},
         {"Vase", "The Wall", "Xylophone"}},
        {"case does not count", english, {"b", "A", "c"}, {"A", "b", "c"}},
        {"numeric: no number first, then by value", numeric, {"10 ten", "9 nine", "b"}, {"b", "9 nine", "10 ten"}},
        {"numeric reads a decimal point", numeric, {"1.5", "1.25", "-2"}, {"-2", "1.25", "1.5"}},
        {"equal items keep their order", numeric, {"x", "a", "3"}, {"x", "a", "3"}},
        {"descending", descending, {"a", "c", "b"}, {"c", "b", "a"}},
        {"a parenthesized lead is skipped and removed",
         enclosed,
         {"(b) word", "apple", "zoo"},
         {"apple", "b word", "zoo"}},
        {"indented paragraphs stay under their head",
         secondary,
         {"b", "\tb2", "\tb1", "a"},
         {"a", "b", "\tb1", "\tb2"}},
        {"leading indented paragraphs form their own group", secondary, {"\tz", "\ty", "a"}, {"\ty", "\tz", "a"}},
        {"Hebrew abbreviation marks do not count",
         hebrew,
         {"\u05d1\"\u05d2", "\u05d1\u05d0"},
         {"\u05d1\u05d0", "\u05d1\"\u05d2"}},
    };
    for (const auto& c : cases) {
        // The items are built anew for each case, as sorting can change their contents.
        const auto sorted = TQSortingEngine::sharedEngine().sortItems(itemsOf(c.items), c.options);
        EXPECT_EQ(contentsOf(sorted), c.sorted) << c.name;
    }
}

TEST(SortingEngine, TrailingTextsStayInTheirPlaces) {
    // The first two places have a comma after them and the third has none. "a" moves from the
    // third place to the first and has to gain a comma there, while "c" moves to the end and loses
    // its own.
    std::vector<TQSortItem> items = itemsOf({"b", "c", "a"});
    items[0].trailingText = makeRef<AttributedString>(QStringLiteral(", "));
    items[1].trailingText = makeRef<AttributedString>(QStringLiteral(", "));
    const auto sorted = TQSortingEngine::sharedEngine().sortItems(items, {.languageIdentifier = QStringLiteral("en")});
    EXPECT_EQ(contentsOf(sorted), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(sorted[0].trailingText && sorted[1].trailingText);
    EXPECT_FALSE(sorted[2].trailingText) << "the last place had no delimiter";
}

TEST(SortingOptions, TheLastOptionsComeBackFromTheDefaults) {
    TQSortingOptions options{.sortAscending = false, .sortItemDelimterType = 7, .customSortItemDelimiter = "|"};
    options.ignoreEnclosure = TQIgnoreEnclosureType::ignoreEnclosureTypeWithValue(2);
    TQSortingOptions::setLastSortingOptions(options);
    const std::optional<TQSortingOptions> last = TQSortingOptions::lastSortingOptions();
    // Stops the test here if nothing was stored, since the lines below dereference the optional.
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->sortAscending);
    EXPECT_EQ(last->sortItemDelimterType, 7);
    EXPECT_EQ(last->customSortItemDelimiter, u"|");
    EXPECT_EQ(last->ignoreEnclosure, options.ignoreEnclosure);
    // The list was not set above, so it comes back with its default entries.
    EXPECT_EQ(last->ignoreList, (QStringList{"the ", "a "}));
}

using SortingSelection = EditorFixture;

TEST_F(SortingSelection, ItemsAreCutByTheDelimiterAndTheSortIsOneUndoStep) {
    const struct {
        const char* name;
        QString text;
        // As the cases show, 0 cuts at words, 1 at paragraphs, 3 at tabs, 4 at commas and 7 at the
        // custom text.
        std::int32_t delimiter;
        QString sorted;
    } cases[] = {
        {"paragraphs, the last without a break", QStringLiteral("b\rc\ra"), 1, QStringLiteral("a\rb\rc")},
        {"commas stay in place", QStringLiteral("b, c, a"), 4, QStringLiteral("a, b, c")},
        {"words", QStringLiteral("pear apple  fig"), 0, QStringLiteral("apple fig  pear")},
        {"tabs", QStringLiteral("z\ty\tx"), 3, QStringLiteral("x\ty\tz")},
        {"a custom delimiter", QStringLiteral("2|3|1"), 7, QStringLiteral("1|2|3")},
    };
    for (const auto& c : cases) {
        setText(c.text);
        beat();
        // The range stops before the end-of-text character, which must not become part of the last
        // item.
        editor.setSelectedRange({0, std::uint64_t(c.text.size())});
        ASSERT_TRUE(editor.canSort());
        // The bar is passed in each case but counts for type 7 alone. In the words case the single
        // and the double space keep their places while the words move around them.
        editor.sortSelectionWithOptions({.sortItemDelimterType = c.delimiter,
                                         .customSortItemDelimiter = QStringLiteral("|"),
                                         .languageIdentifier = QStringLiteral("en")});
        EXPECT_EQ(plain(), c.sorted) << c.name;
        beat();
        undo.undo();
        // One undo has to restore the whole text, however many items the sort moved.
        EXPECT_EQ(plain(), c.text) << c.name;
    }
    // The text is "2|3|1" again, yet the answer is 1, the paragraph type: a bar in the text does
    // not suggest the custom delimiter.
    EXPECT_EQ(editor.preferredSortItemDelimiter(), 1);
}

}  // namespace
}  // namespace kavrit::editing_test

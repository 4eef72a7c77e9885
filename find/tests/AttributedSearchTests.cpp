/*
 * Runs the attribute-aware search over small hand-built strings: attribute matching, regex search
 * narrowed by attributes, the descent into cells and hyperlinks, the walk over marked text and
 * notes, the scan for inline graphics, and URL detection. The larger tests are tables of cases run
 * through one loop that prints the case name on failure. Offsets count UTF-16 units, so an append
 * places its text right after what is already there, and inline objects take up placeholder
 * characters carrying the object as an attribute. Expected offsets therefore depend on the order
 * of the appends: changing a string means recounting its table.
 */
#include "find/TQAttributedSearch.h"

#include "find/tests/FindTestSupport.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/strings/TQDocumentPart.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace findtest;
using namespace modelstring_test;

namespace {

// The any-marker value has a factory of its own and is not passed to markerTypeWithValue as a
// number, so the tables can write both kinds the same way.
ObjectRef marker(std::int32_t value) {
    return ObjectRef(value == TQMarkerType::kAnyValue ? TQMarkerType::anyMarkerType()
                                                      : TQMarkerType::markerTypeWithValue(value));
}

// With this expression the text sets no condition, so the searched attributes alone decide where a
// match starts and ends.
Ref<const TQRegexGroup> anything() { return root({makeRef<TQRegexAnything>()}); }

// Shows the whole match, group 0, and ignores captured groups. A failed search gives "none", which
// differs from the "-" that rangeText gives for a not-found range.
QString found(const std::optional<TQRegexRanges>& ranges) {
    return ranges ? rangeText((*ranges)[0]) : QStringLiteral("none");
}

// A run without a marker counts as marker 0, and one without a variation as variation 0.
// Any-marker needs a real marker, so it fails on the plain run, while a Null value accepts
// whatever the run has. An empty dictionary sets no condition and matches.
TEST(AttributedSearch, MarkerAndVariationDefaults) {
    const Ref<const Dictionary> plain = attrs({});
    const Ref<const Dictionary> marked = attrs({{kMarkerKey, marker(3)}});
    const ObjectRef base(TQCharacterStyleVariation::characterStyleVariationWithValue(0));
    const ObjectRef second(TQCharacterStyleVariation::characterStyleVariationWithValue(1));
    struct Case {
        const char* name;
        // Refers to plain or marked, so both must outlive the table.
        const Dictionary& run;
        Dictionary searched;
        bool matches;
    } cases[] = {
        {"unmarked run, marker 0", *plain, {{kMarkerKey, marker(0)}}, true},
        {"unmarked run, marker 1", *plain, {{kMarkerKey, marker(1)}}, false},
        {"unmarked run, any marker", *plain, {{kMarkerKey, marker(TQMarkerType::kAnyValue)}}, false},
        {"marked run, any marker", *marked, {{kMarkerKey, marker(TQMarkerType::kAnyValue)}}, true},
        {"marked run, marker 0", *marked, {{kMarkerKey, marker(0)}}, false},
        {"no variation, base variation", *plain, {{kCharacterStyleVariationKey, base}}, true},
        {"no variation, second variation", *plain, {{kCharacterStyleVariationKey, second}}, false},
        {"all any", *marked, {{kMarkerKey, Null::null()}, {kCharacterStyleVariationKey, Null::null()}}, true},
        {"empty", *marked, {}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(matchSearchedAttributes(c.run, c.searched), c.matches) << c.name;
}

TEST(AttributedSearch, ColoursInOtherSpacesMatchOverARange) {
    // White is given as a grey level here and as RGB in the searched dictionary: the same colour
    // in two colour spaces.
    auto s = text(QStringLiteral("ab"), attrs({{kCharacterColorKey, TQColorValue::withWhiteAlpha(1)}}));
    const Dictionary wanted{{kCharacterColorKey, TQColorValue::withRGBA(1, 1, 1)}};
    EXPECT_TRUE(matchSearchedAttributesAtRange(*s, wanted, MakeRange(0, 2)));
    // The same pair fails here: matching one dictionary doesn't convert between colour spaces, the
    // range form does.
    EXPECT_FALSE(matchSearchedAttributes(*s->attributesAtIndex(0), wanted));
    // Red "c" lands at offset 2. The range 1,2 covers a white "b" and this "c", and one run that
    // fails makes the whole range fail. The range 2,0 is empty and matches, although the character
    // at 2 is red.
    append(*s, QStringLiteral("c"), attrs({{kCharacterColorKey, TQColorValue::withRGBA(1, 0, 0)}}));
    EXPECT_FALSE(matchSearchedAttributesAtRange(*s, wanted, MakeRange(1, 2)));
    EXPECT_TRUE(matchSearchedAttributesAtRange(*s, wanted, MakeRange(2, 0)));
}

TEST(AttributedSearch, AnythingSearchesByAttributes) {
    // "ab" unmarked, "cd" marked, "ef" unmarked, the end of text.
    auto s = text(QStringLiteral("ab"));
    // The marked run takes offsets 2 and 3, "ef" 4 and 5, and the end of text 6. From 1 to the end
    // at 7, the Null search gives 1,5 and not 1,6, because the end-of-text character is dropped.
    // The same trimming makes the backward unmarked result 4,2.
    append(*s, QStringLiteral("cd"), attrs({{kMarkerKey, marker(2)}}));
    append(*s, QStringLiteral("ef") + kEOT);
    const Dictionary anyValue{{kMarkerKey, Null::null()}};
    const Dictionary anyMarker{{kMarkerKey, marker(TQMarkerType::kAnyValue)}};
    const Dictionary noMarker{{kMarkerKey, marker(0)}};
    struct Case {
        const char* name;
        const Dictionary& searched;
        // Limits where a match may start, not where it must end: 0,3 stops inside "cd", yet the
        // result is the whole run 2,2.
        Range range;
        bool backwards;
        const char* expected;
    } cases[] = {
        {"all any: to the end, less the end of text", anyValue, MakeRange(1, 6), false, "1,5"},
        {"a marked stretch", anyMarker, MakeRange(0, 7), false, "2,2"},
        {"whole runs past the range end", anyMarker, MakeRange(0, 3), false, "2,2"},
        {"unmarked from the start stops at the marker", noMarker, MakeRange(0, 7), false, "0,2"},
        {"backwards, the last unmarked stretch", noMarker, MakeRange(0, 7), true, "4,2"},
        {"backwards, a marked stretch", anyMarker, MakeRange(0, 7), true, "2,2"},
        {"nothing passes", anyMarker, MakeRange(4, 3), false, "none"},
    };
    // Held outside the loop because the search settings take a raw pointer from it.
    const auto regex = anything();
    for (const Case& c : cases)
        EXPECT_EQ(found(searchForRegexInRange(
                      *s, {.regex = regex.get(), .attributes = &c.searched, .backwards = c.backwards}, c.range)),
                  QString::fromUtf8(c.expected))
            << c.name;
}

// The text is "aaab" with a marker on the first "a" alone. The match at 0 touches the marked
// character and is rejected; the next try must start at 1, not after the rejected match at 2, or
// 1,2 would be missed.
TEST(AttributedSearch, AFailedMatchLetsAnOverlappingOneBeFound) {
    auto s = text(QStringLiteral("a"), attrs({{kMarkerKey, marker(1)}}));
    append(*s, QStringLiteral("aab"));
    const Dictionary unmarked{{kMarkerKey, marker(0)}};
    const auto regex = root({lit(u"aa")});
    EXPECT_EQ(found(searchForRegexInRange(*s, {.regex = regex.get(), .attributes = &unmarked}, MakeRange(0, 4))),
              QStringLiteral("1,2"));
    EXPECT_EQ(found(searchForRegexInRange(*s, {.regex = regex.get(), .attributes = &unmarked, .backwards = true},
                                          MakeRange(0, 4))),
              QStringLiteral("1,2"));
    const Dictionary markedOne{{kMarkerKey, marker(1)}};
    // Marker 1 covers offset 0 alone, so 0,2 fails on its second character and 1,2 on both. A
    // match has to satisfy the attributes over its full length.
    EXPECT_EQ(found(searchForRegexInRange(*s, {.regex = regex.get(), .attributes = &markedOne}, MakeRange(0, 4))),
              QStringLiteral("none"));
}

// "ab", a table of cells "x go" and "yz", a hyperlink showing "go", "c go" and the end of text.
Ref<const AttributedString> documentText() {
    // Offsets in the result: "ab" 0 and 1, the table 2, the hyperlink 3 to 5, "c go" 6 to 9, the
    // end of text 10. The "go" in the main text is thus at 8, and the one in the first cell at 2
    // of that cell's own text.
    auto s = text(QStringLiteral("ab"));
    auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{
        makeRef<FakeCell>(text(QStringLiteral("x go") + kEOT)), makeRef<FakeCell>(text(QStringLiteral("yz") + kEOT))});
    append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    // The hyperlink takes three placeholders though it shows two characters, so an offset in the
    // shown text can't be read as an offset in the main text.
    append(*s, QString(3, QChar(TQHyperlinkCharacter)), attrs({{kHyperlinkKey, makeHyperlink(QStringLiteral("go"))}}));
    append(*s, QStringLiteral("c go") + kEOT);
    return s;
}

// Table cells belong to the main text choice, while hyperlinks have to be chosen separately.
// Starting at 3 without them, the search passes over the hyperlink and stops at 8; with them it
// stops inside the hyperlink, at 0 of its shown text.
TEST(AttributedSearch, SegmentSearchGoesThroughTheTextsTheLocationChooses) {
    const Ref<const AttributedString> s = documentText();
    const auto regex = root({lit(u"go")});
    struct Case {
        const char* name;
        TQTextLocation from;
        std::uint16_t matchLocation;
        TQTextLocation expected;
    } cases[] = {
        {"into the cell", TQTextLocationMakePlain(0), kTQMatchLocationMainText, TQTextLocationMakeTableCell(2, 0, 2)},
        {"hyperlink not chosen", TQTextLocationMakePlain(3), kTQMatchLocationMainText, TQTextLocationMakePlain(8)},
        {"into the hyperlink", TQTextLocationMakePlain(3),
         static_cast<std::uint16_t>(kTQMatchLocationMainText | kTQMatchLocationHyperlinks),
         TQTextLocationMakeByMakingInline(TQInlineLocationType::Hyperlink, 0, TQTextLocationMakePlain(3))},
        {"only hyperlinks", TQTextLocationMakePlain(0), kTQMatchLocationHyperlinks,
         TQTextLocationMakeByMakingInline(TQInlineLocationType::Hyperlink, 0, TQTextLocationMakePlain(3))},
    };
    for (const Case& c : cases) {
        // A copy, because the search overwrites the location with the place of the match.
        TQTextLocation location = c.from;
        const auto match = searchForRegexFromLocation(s, {.regex = regex.get()}, location, c.matchLocation, nullptr);
        ASSERT_TRUE(match) << c.name;
        // The length alone is compared here, since the place is checked through the location,
        // which also tells which text the match lies in.
        EXPECT_EQ((*match)[0].length, 2u) << c.name;
        EXPECT_TRUE(TQTextLocationsEqual(location, c.expected))
            << c.name << ": " << TQTextLocationDescription(location).toStdString();
    }

    // A backward search takes its start in an adapted form, and its result must be adapted back
    // before comparing. The "go" at 8 begins at the start point and is not found, the hyperlink
    // isn't chosen, so the cell's "go" comes next.
    TQTextLocation back = TQTextLocationAdaptToBackwards(TQTextLocationMakePlain(8));
    ASSERT_TRUE(searchForRegexFromLocation(s, {.regex = regex.get(), .backwards = true}, back, kTQMatchLocationMainText,
                                           nullptr));
    EXPECT_TRUE(TQTextLocationsEqual(TQTextLocationAdaptFromBackwards(back), TQTextLocationMakeTableCell(2, 0, 2)))
        << TQTextLocationDescription(back).toStdString();

    // Offset 9 is inside the last "go", so what remains is "o" and the end of text. The search
    // doesn't wrap round to the earlier matches.
    TQTextLocation after = TQTextLocationMakePlain(9);
    EXPECT_FALSE(searchForRegexFromLocation(s, {.regex = regex.get()}, after, kTQMatchLocationMainText, nullptr));
}

TEST(AttributedSearch, MarkedTextRunByRunThroughNotes) {
    // "ab", "cd" marker 1, "ef" marker 2, "g", a note reference with marker 1, "h"; the note's text
    // "x" and "yz" with marker 3.
    auto noteText = text(QStringLiteral("x"));
    append(*noteText, QStringLiteral("yz"), attrs({{kMarkerKey, marker(3)}}));
    append(*noteText, kEOT);
    const auto note = makeRef<FakeNote>(noteText);
    // Main text offsets: "ab" 0 and 1, "cd" 2 and 3, "ef" 4 and 5, "g" 6, the note reference 7,
    // "h" 8, the end of text 9. In the note, "yz" is at 1 and 2.
    auto s = text(QStringLiteral("ab"));
    append(*s, QStringLiteral("cd"), attrs({{kMarkerKey, marker(1)}}));
    append(*s, QStringLiteral("ef"), attrs({{kMarkerKey, marker(2)}}));
    append(*s, QStringLiteral("g"));
    append(*s, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, note}, {kMarkerKey, marker(1)}}));
    append(*s, QStringLiteral("h") + kEOT);
    const Ref<const AttributedString> main = s;
    const auto mainPart = TQDocumentPart::mainColumnPart();
    const auto notePart = TQDocumentPart::documentPartWithNote(note);
    // Takes location before length, the way ranges are written in the table, whereas
    // TQTextLocationRangeMake wants the length first.
    const auto plain = [](std::uint64_t at, std::uint64_t length) {
        return TQTextLocationRangeMake(length, TQTextLocationMakePlain(at));
    };
    struct Case {
        const char* name;
        // The previous result, from which the search moves on. After 2,2 comes 4,2, as adjoining
        // runs with different markers stay separate. After 4,2 comes "yz" in the note, not the
        // reference at 7, although that is marked too.
        TQTextLocationRange start;
        const TQDocumentPart& part;
        bool backwards;
        int foundPart;  // 0: none
        Range found;
    } cases[] = {
        {"a stretch of two markers gives its first run", plain(0, 0), *mainPart, false, kDP_MainColumn, {2, 2}},
        {"the run after the previous result", plain(2, 2), *mainPart, false, kDP_MainColumn, {4, 2}},
        {"the note at its reference", plain(4, 2), *mainPart, false, kDP_Note, {1, 2}},
        {"a found run holding a reference leads into its note", plain(7, 1), *mainPart, false, kDP_Note, {1, 2}},
        {"after the note nothing", plain(1, 2), *notePart, false, 0, {0, 0}},
        {"backwards the note comes first from the end", plain(9, 0), *mainPart, true, kDP_Note, {1, 2}},
        {"backwards a stretch gives its last run", plain(7, 0), *mainPart, true, kDP_MainColumn, {4, 2}},
    };
    for (const Case& c : cases) {
        // Remains null when nothing is found, which the comparison below turns into 0; this needs
        // the part types used in the table to be nonzero.
        Ref<const TQDocumentPart> found;
        const TQTextLocationRange r = findNextMarkedText(main, c.start, c.part, &found, c.backwards, nullptr);
        EXPECT_EQ(found ? found->type() : 0, c.foundPart) << c.name;
        if (c.foundPart)
            EXPECT_EQ(rangeText(TQTextLocationRangeGetRange(r)), rangeText(c.found)) << c.name;
        else
            EXPECT_TRUE(TQTextLocationNotFound(r.location)) << c.name;
    }
}

// The object characters are at 1 and 3. A start at 2 goes on to 3, and a start at 4, on the end of
// text, finds nothing.
TEST(AttributedSearch, InlineGraphicObjects) {
    auto s = text(QStringLiteral("a") + QChar(0xFFFC) + QStringLiteral("b") + QChar(0xFFFC) + kEOT);
    const Ref<const AttributedString> held = s;
    EXPECT_EQ(searchForNextInlineGraphicObjectStartingAt(held, TQTextLocationMakePlain(0), false).rootOffset, 1u);
    EXPECT_EQ(searchForNextInlineGraphicObjectStartingAt(held, TQTextLocationMakePlain(2), false).rootOffset, 3u);
    EXPECT_TRUE(
        TQTextLocationNotFound(searchForNextInlineGraphicObjectStartingAt(held, TQTextLocationMakePlain(4), false)));
}

TEST(AttributedSearch, DetectsURLs) {
    struct Case {
        const char* text;
        const char* url;  // empty: none
    } cases[] = {
        {"www.x.org", "http://www.x.org"},
        {"www.x.unknown", "http://www.x.unknown"},
        {"  example.com/path rest", "http://example.com/path"},
        {"example.COM", ""},
        {"example.nothing", ""},
        {"user@host", "mailto:user@host"},
        {"@host", ""},
        {"http://[malformed", "http://[malformed"},
        {"mailto:someone", "mailto:someone"},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"single", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const QStringList urls = detectURLs(QString::fromUtf8(c.text));
        // An empty list is compared as an empty string, which is how the table writes that no URL
        // is expected.
        EXPECT_EQ(urls.isEmpty() ? QString() : urls.first(), QString::fromUtf8(c.url)) << c.text;
        EXPECT_LE(urls.size(), 1) << c.text;
    }
}

}  // namespace

}  // namespace kavrit

// The builder: group state resolution, characters, authors, styles; the control words.
#include "interchange/rtf/tests/RTFTestSupport.h"

#include "interchange/rtf/TQRTFKeywordTable.h"
#include "interchange/rtf/TQRTFTableRow.h"

#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQNote.h"
#include "model/content/TQTable.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <gtest/gtest.h>

#include <ctime>

namespace kavrit {

namespace {

using namespace rtftest;

// Opens the document's group and leaves it open, so each body appended to it has to supply the
// closing brace. Font 0 is the default font. The colour table begins with an empty entry, so \cf1
// is red, \cf2 blue and \cf3 green, and a higher number names no colour.
const std::string kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}";

// The attributes of the first character of what in the main text.
AttributedString::Attributes at(const TQRTFDocumentBuilderImp& builder, const QString& what) {
    // Takes the first match, so a test has to look up characters that occur once in its text.
    // Letters of control words don't count, since they never become text.
    const qsizetype offset = builder.text()->string().indexOf(what);
    EXPECT_GE(offset, 0) << what.toStdString() << " in " << builder.text()->string().toStdString();
    // After a miss the offset is -1, which as an unsigned index would be huge. Clamping it to 0
    // lets the failure above be reported and the test go on, as long as the text has a first
    // character.
    return builder.text()->attributesAtIndex(static_cast<std::uint64_t>(std::max<qsizetype>(offset, 0)));
}

// Gives -1 both when the key is absent and when its value is no TQEnum. An expected 0 therefore
// shows that a zero was really stored, not that nothing was.
int enumAt(const Dictionary& a, const QString& key) {
    const auto* e = dynamic_cast<const TQEnum*>(a.rawObjectForKey(key));
    return e ? e->value() : -1;
}

class RTFBuilder : public ::testing::Test {
protected:
    TestDelegate delegate;
};

}  // namespace

// ---- Group state

TEST_F(RTFBuilder, MarginsKeepTheFirstLineOffsetAndStayNonNegative) {
    // Parameters are twips, 20 to the point, and indent is measured from the frame's edge, not
    // from start. \li720\fi-360 gives start 36 and indent 36 - 18 = 18, in either order of the
    // words. \fi-360 alone would put the first line at -18, so both move right by 18: start 18,
    // indent 0. A negative \li counts as 0.
    const struct {
        const char* words;
        double start, end, indent;
    } cases[] = {
        {"\\li720\\fi-360", 36, 0, 18}, {"\\fi-360\\li720", 36, 0, 18}, {"\\fi-360", 18, 0, 0},
        {"\\fi360\\li1440", 72, 0, 90}, {"\\li720\\li0", 0, 0, 0},      {"\\li-720", 0, 0, 0},
        {"\\ri360", 0, 18, 0},          {"\\li720\\pard", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.words + " x\\par}", false);
        const auto* m = at(*builder, QStringLiteral("x"))->valueForKey<TQParagraphMargins>(xml_margins);
        // An assertion rather than an expectation, because the lines below dereference the
        // pointer. It leaves the whole test, so the cases after a missing value aren't run.
        ASSERT_TRUE(m) << c.words;
        EXPECT_EQ(m->start(), c.start) << c.words;
        EXPECT_EQ(m->end(), c.end) << c.words;
        EXPECT_EQ(m->indent(), c.indent) << c.words;
    }
}

TEST_F(RTFBuilder, AlignmentFollowsTheDirection) {
    // Alignment 0 is the side where the text starts and 2 the side where it ends, so their meaning
    // turns with the direction. \ql is 0 in left-to-right text but 2 after \rtlpar, and \qr the
    // reverse. Centred (1) and justified (3) name no side, and \qnatural stays 0 in right-to-left
    // text.
    const struct {
        const char* words;
        int alignment, direction;
    } cases[] = {{"\\ql", 0, 0}, {"\\qr", 2, 0}, {"\\rtlpar\\ql", 2, 1},      {"\\rtlpar\\qr", 0, 1},
                 {"\\qc", 1, 0}, {"\\qj", 3, 0}, {"\\rtlpar\\qnatural", 0, 1}};
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.words + " x\\par}", false);
        const auto a = at(*builder, QStringLiteral("x"));
        EXPECT_EQ(enumAt(*a, xml_alignment), c.alignment) << c.words;
        EXPECT_EQ(enumAt(*a, xml_direction), c.direction) << c.words;
    }
}

TEST_F(RTFBuilder, LineSpacing) {
    // Method 1 is a distance in points, 360 / 20 = 18; method 0 is a multiple of single spacing,
    // 360 / 240 = 1.5. \slmult1 has to follow the \sl it changes, since a later \sl goes back to
    // points. 60 / 240 = 0.25 is raised to 0.5, \sl1 means single spacing, and a negative \sl
    // counts by its size.
    const struct {
        const char* words;
        int method;
        double number;
    } cases[] = {{"\\sl360", 1, 18},           {"\\sl360\\slmult1", 0, 1.5}, {"\\slmult1\\sl360", 1, 18},
                 {"\\sl240\\slmult1", 0, 1.0}, {"\\sl60\\slmult1", 0, 0.5},  {"\\sl1", 0, 1.0},
                 {"\\sl-360", 1, 18}};
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.words + " x\\par}", false);
        const auto* s = at(*builder, QStringLiteral("x"))->valueForKey<TQLineSpacing>(xml_line_spacing);
        ASSERT_TRUE(s) << c.words;
        EXPECT_EQ(s->method(), c.method) << c.words;
        EXPECT_EQ(s->number(), c.number) << c.words;
    }
}

TEST_F(RTFBuilder, DefaultTabsFillTheFrameAfterTheLastTab) {
    // The state is built directly, without a parser, so that the tabs and the frame width passed
    // below are the only input to the result.
    TQRTFIBuilderState state(nullptr, kTQRTFOutputMainText, 3,
                             *makeRef<TQRTFDocumentBuilderImp>(nullptr)->defaultAttributes());
    // The last argument is the position in points. Type 2 and leader 0 are the values that a plain
    // \tx gets when it is read.
    state.addTab(2, 0, 20);
    state.addTab(2, 0, 100);
    std::vector<double> positions;
    for (const auto& tab : state.resolvedAttributes(nullptr, 3, 300)->valueForKey<TQTabGroup>(xml_tab_stops)->array())
        positions.push_back(tab->position());
    // Default tabs stand at multiples of 36 and start after the last tab set, not after each one.
    // After 100 the first multiple is 108, and 288 is the last one before the width of 300.
    EXPECT_EQ(positions, (std::vector<double>{20, 100, 108, 144, 180, 216, 252, 288}));
    // Zero or negative spacing is 36 points (it would never end the default tabs).
    for (const double spacing : {0.0, -5.0}) {
        // The same state is used again, so resolving has to take the new spacing into account.
        // Eight tabs are the two set above and the six default ones from 108 to 288.
        state.setDefaultTabSpacing(spacing);
        EXPECT_EQ(state.resolvedAttributes(nullptr, 3, 300)->valueForKey<TQTabGroup>(xml_tab_stops)->array().size(),
                  8u);
    }
}

TEST_F(RTFBuilder, TrackingIsInThousandthsOfTheFontSize) {
    // \fs20 is 10 points and \expndtw40 is 2 points, so the tracking is 2 / 10 of the size, or 200
    // thousandths. \expndtw10 is half a point, which counts as none: the result is 0, not 50.
    for (const auto& [words, tracking] : {std::pair{"\\fs20\\expndtw40", 200}, std::pair{"\\fs20\\expndtw10", 0}}) {
        const auto builder = readRTF(kHead + words + " x\\par}", false);
        EXPECT_EQ(at(*builder, QStringLiteral("x"))->intForKey(kCharacterTrackingKey), tracking) << words;
    }
}

TEST_F(RTFBuilder, DateTimeWordIsLocalTimeWithoutSeconds) {
    // Monday 15 March 2021, 14:30. The fields of std::tm count years from 1900 and months from 0,
    // hence 121 and 2.
    std::tm monday{};
    monday.tm_year = 121;
    monday.tm_mon = 2;
    monday.tm_mday = 15;
    monday.tm_hour = 14;
    monday.tm_min = 30;
    // Lets mktime find out whether daylight saving time held on that day. A fixed 0 or 1 would put
    // the expected value an hour off in some time zones.
    monday.tm_isdst = -1;
    // mktime counts seconds from 1970. The subtraction moves the result to the later starting
    // point from which the model's dates are counted.
    const double expected = static_cast<double>(std::mktime(&monday)) - 978307200.0;
    // From the low bits up the word holds minute 30, hour 14, day 15, month 3, the year as 121
    // after 1900, and weekday 1.
    EXPECT_EQ(TQRTFDateFromDateTime(663976862u), expected);
    // The word has no room for seconds, so a date 42 seconds later gives the same word. Going from
    // date to word and back therefore loses up to a minute's detail.
    EXPECT_EQ(TQRTFDateTimeFromDate(expected + 42), 663976862u);
}

TEST_F(RTFBuilder, DateTimeWordHoldsItsYearsAndClampsTheRest) {
    // Takes the year and month as people write them and shifts them to what std::tm expects. The
    // result is local time in the model's seconds, so the test holds in whatever time zone it
    // runs.
    const auto local = [](int year, int month, int day, int hour, int minute) {
        std::tm parts{};
        parts.tm_year = year - 1900;
        parts.tm_mon = month - 1;
        parts.tm_mday = day;
        parts.tm_hour = hour;
        parts.tm_min = minute;
        parts.tm_isdst = -1;
        return static_cast<double>(std::mktime(&parts)) - 978307200.0;
    };
    // The year has nine bits counted from 1900, so the last one held is 1900 + 511 = 2411. Both
    // ends are whole minutes, or the round trip below couldn't give back equal values.
    const double first = local(1900, 1, 1, 0, 0), last = local(2411, 12, 31, 23, 59);
    for (const double held : {first, last, local(1999, 12, 31, 23, 59)})
        EXPECT_EQ(TQRTFDateFromDateTime(TQRTFDateTimeFromDate(held)), held);
    // A date before 1900 gives the first word rather than wrapping round into a late year.
    EXPECT_EQ(TQRTFDateTimeFromDate(local(1899, 11, 30, 0, 0)), TQRTFDateTimeFromDate(first));
    // A value far outside the range of any integer type: it has to be caught while still a double,
    // as converting it first would be undefined.
    EXPECT_EQ(TQRTFDateTimeFromDate(-1e300), TQRTFDateTimeFromDate(first));
    EXPECT_EQ(TQRTFDateTimeFromDate(local(2500, 1, 1, 0, 0)), TQRTFDateTimeFromDate(last));
}

TEST_F(RTFBuilder, EmptyDestinationGetsAnEndOfTextCharacter) {
    // The attributes passed in are empty, so the font found below can't come from them; resolving
    // the state has to supply it. Even a text of one closing character thus has a complete set of
    // attributes.
    TQRTFIBuilderState state(makeRef<TQRTFTextOutput>(), kTQRTFOutputFootnote, 3, Dictionary());
    state.terminateCurrentOutputAsAttributedString(nullptr, 3, 432, true);
    const AttributedString& text = objectCast<TQRTFTextOutput>(state.output().get())->text();
    EXPECT_EQ(text.string(), QString(QChar(TQEndOfTextCharacter)));
    EXPECT_TRUE(text.attributesAtIndex(0)->containsKey(kCharacterMainFontKey));
}

// ---- Characters, authors, styles

// A group starts with its parent's attributes and changes only its own; a change after text
// leaves the runs already written as they were.
TEST_F(RTFBuilder, FormattingChangesOnlyWhatFollowsInItsGroup) {
    // \fs counts half points, so \fs20 is 10 points. When d's group closes, e is back at 20 and
    // regular; \i then makes f italic but not bold, and g returns to the outer 15. The empty group
    // before i must change nothing.
    const auto builder = readRTF(kHead + "\\fs20 a\\fs30 b{\\fs40 c{\\b\\fs50 d}e\\i f}g\\fs60 h{}i}", false);
    const struct {
        const char* letter;
        double size;
        const char* face;
    } cases[] = {{"a", 10, "Regular"}, {"b", 15, "Regular"}, {"c", 20, "Regular"},
                 {"d", 25, "Bold"},    {"e", 20, "Regular"}, {"f", 20, "Italic"},
                 {"g", 15, "Regular"}, {"h", 30, "Regular"}, {"i", 30, "Regular"}};
    for (const auto& c : cases) {
        const auto attributes = at(*builder, QString::fromLatin1(c.letter));
        EXPECT_EQ(attributes->doubleForKey(kCharacterMainSizeKey), c.size) << c.letter;
        const auto* font = attributes->valueForKey<TQCharacterFont>(kCharacterMainFontKey);
        ASSERT_TRUE(font && font->face()) << c.letter;
        // Families name their faces differently, for instance a slanted one in place of an italic
        // one, so the face is compared by its generic name.
        EXPECT_EQ(TQCharacterFont::faceNameToGenericFaceName(*font->face()), QString::fromLatin1(c.face)) << c.letter;
    }
}

TEST_F(RTFBuilder, RunsOfEqualAttributesShareOneDictionary) {
    // Runs apart (a bold one between) and the cells of separate rows: the reader resolves their
    // attributes anew each time, and each would hold its own copy.
    const auto builder = readRTF(kHead + "a{\\b b}c\\par"
                                         "\\trowd\\cellx2000\\intbl x\\cell\\row"
                                         "\\trowd\\cellx2000\\intbl y\\cell\\row}",
                                 false);
    const AttributedString& text = *builder->text();
    EXPECT_NE(text.attributesAtIndex(0).get(), text.attributesAtIndex(1).get());
    // Compares addresses, not contents: a and c are equal runs on either side of b and must point
    // to the very same dictionary. The line above makes sure that the sharing doesn't swallow the
    // bold run.
    EXPECT_EQ(text.attributesAtIndex(0).get(), text.attributesAtIndex(2).get());
    const qsizetype row = text.string().indexOf(QChar(TQTableCharacter));
    ASSERT_GE(row, 0);
    // Gives null when there is no table or no cell at the position, so the assertion below fails
    // instead of the test crashing.
    const auto cellText = [&](qsizetype at) {
        const auto* table = text.attributesAtIndex(std::uint64_t(at))->valueForKey<TQTable>(kInlineTableKey);
        return table && !table->cells().empty() ? table->cells().front()->contents() : nullptr;
    };
    // The two rows stand as neighbouring table characters, the first holding x and the second y.
    const Ref<AttributedString> x = cellText(row), y = cellText(row + 1);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->attributesAtIndex(0).get(), y->attributesAtIndex(0).get());
}

TEST_F(RTFBuilder, InvalidInputRaisesTheNamedReason) {
    // Reasons are compared letter for letter, spelling included, so the messages raised and the
    // strings here have to change together. \rtf must be the first thing in the file's group: text
    // before it, an empty group and an empty file all fail alike.
    EXPECT_EQ(readFailure("{x\\rtf1 a}"), QStringLiteral("File is not a valid RTF file"));
    EXPECT_EQ(readFailure(""), QStringLiteral("File is not a valid RTF file"));
    EXPECT_EQ(readFailure("plain text"), QStringLiteral("File is not a valid RTF file"));
    // One closing brace too many is an error even though the document's group has ended properly,
    // and an unclosed group is one at the end of the input.
    EXPECT_EQ(readFailure("{\\rtf1 a}}"), QStringLiteral("nestingLevel underflow"));
    EXPECT_EQ(readFailure("{\\rtf1 a"), QStringLiteral("unmached brace"));
    // What readFailure answers for input that is read to its end, here the smallest valid
    // document.
    EXPECT_EQ(readFailure("{\\rtf1 a}"), QStringLiteral("(no failure)"));
    EXPECT_EQ(readFailure("\\tc\n"), QStringLiteral("File is not a valid RTF file"));
    EXPECT_EQ(readFailure("{}"), QStringLiteral("File is not a valid RTF file"));
    // Without a group a destination would hold the rest of the document and its end.
    EXPECT_EQ(readFailure("\\rtf1 a"), QStringLiteral("(no failure)"));
    EXPECT_EQ(readFailure("\\rtf1\\fonttbl x"), QStringLiteral("a destination outside every group"));
    EXPECT_EQ(readFailure("\\rtf1 a\\footnote b"), QStringLiteral("a destination outside every group"));
    EXPECT_EQ(readFailure("\\rtf1\\*\\generator g;"), QStringLiteral("a destination outside every group"));
    // The counterpart of the three cases above: the same destinations, each within a group of its
    // own, are read without complaint.
    EXPECT_EQ(readFailure("{\\rtf1{\\fonttbl x}{\\*\\generator g;}a}"), QStringLiteral("(no failure)"));
}

TEST_F(RTFBuilder, WhatFollowsTheDocumentsGroupIsNotRead) {
    // The closing brace of the document's group ends the reading of content. Notes, fields, text
    // and table rows after it would otherwise add to a text that already has its end.
    for (const char* rtf : {"{\\rtf}\\footnote{}", "{\\rtf1 a}\\footnote{x}", "{\\rtf1 a}{\\*\\fldinst x}b\\par ",
                            "{\\rtf1 a}\\trowd\\cellx100 c\\cell\\row "}) {
        const auto builder = readRTF(rtf);
        // Derives the expectation from the input: the documents whose group holds an a give that
        // letter, and the one with an empty group gives nothing but the end character.
        const QString expected = QString::fromLatin1(rtf).contains(u" a}") ? QStringLiteral("a") : QString();
        EXPECT_EQ(builder->text()->string(), expected + QChar(TQEndOfTextCharacter)) << rtf;
    }
}

TEST_F(RTFBuilder, UnicodeFallbackBytesAreDropped) {
    const struct {
        const char* body;
        const char16_t* text;
    } cases[] = {
        {"\\uc2\\u1605\\'e1\\'e2x", u"\u0645x"},
        {"\\u1605?x", u"\u0645x"},
        {"{\\uc0\\u1605 x}", u"\u0645x"},
        {"\\u-4064?", u"\u0020"},  // a Symbol-font character
        {"caf\\'e9", u"caf\u00e9"},
        {"\\u70000?x\\u-40000?", u"\uFFFDx\uFFFD"},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.body + "}", false);
        EXPECT_EQ(builder->text()->string(), QString::fromUtf16(c.text) + QChar(TQEndOfTextCharacter)) << c.body;
    }
}

TEST_F(RTFBuilder, WithoutAFontTableTheTextIsInTheDocumentsCodePage) {
    // The same letter has different bytes in different code pages: é is E9 under \ansi and 8E
    // under \mac, while E0 is à by default but a Cyrillic letter with \ansicpg1251. Nested groups
    // for bold and italic keep the document's page.
    const struct {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        {"{\\rtf1\\ansi caf\\'e9 {\\b d\\'e9j\\'e0} vu}", u"caf\u00e9 d\u00e9j\u00e0 vu"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'e0{\\i\\'e1}}", u"\u0430\u0431"},
        {"{\\rtf1\\mac caf\\'8e}", u"caf\u00e9"},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(c.rtf, false);
        EXPECT_EQ(builder->text()->string(), QString::fromUtf16(c.text) + QChar(TQEndOfTextCharacter)) << c.rtf;
    }
}

TEST_F(RTFBuilder, BytesAreInTheCharacterSetOfTheirFont) {
    // Fonts of one family in other character sets, as "Times New Roman (Hebrew)" maps to its family.
    const std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}"
                             "{\\f1\\fswiss\\fcharset177 DejaVu Sans;}{\\f2\\fswiss\\fcharset204 DejaVu Sans;}"
                             "{\\f3\\fnil\\fcharset2 Symbol;}{\\f4\\fnil\\fcharset2 Wingdings;}}";
    const struct {
        const char* body;
        const char16_t* text;
    } cases[] = {
        {"{\\f1 \\'e0}", u"\u05D0"},
        {"a{\\f1 \\'e0}", u"a\u05D0"},
        {"a\\par\\pard\\rtlpar{\\f1 \\'f9\\'ec}\\'e9", u"a\r\u05E9\u05DC\u00E9"},
        {"a\\f2 \\'e0\\f1 \\'e0\\f0 \\'e0", u"a\u0430\u05D0\u00E0"},
        // Symbol's characters are their Unicode ones; another symbol font's stay its own.
        {"{\\f3 \\'61\\u61623?}", u"\u03B1\u2022"},
        {"{\\f4 \\'4a\\u61514?}", u"\uF04A\uF04A"},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(head + c.body + "}", false);
        EXPECT_EQ(builder->text()->string(), QString::fromUtf16(c.text) + QChar(TQEndOfTextCharacter)) << c.body;
    }
}

TEST_F(RTFBuilder, PlaceholderCharactersOfTheDataNeverReachTheText) {
    const auto builder = readRTF(kHead + "a\\u-3059?b\\u-3060?c\\u3?d\\u-4?e\\cell f\\u-2048?g}", false);
    EXPECT_EQ(builder->text()->string(), QStringLiteral("abcdefg") + QChar(TQEndOfTextCharacter));
}

// A note inside a revised or deleted group: its mark is inserted or deleted as the group's text.
TEST_F(RTFBuilder, ANoteOfARevisionGroupIsTrackedAsItsText) {
    // Author 1 is Ann, since entries of the revision table count from 0. The insertion and the
    // deletion use their own words for author and date, but both must reach the note's mark.
    const struct {
        const char* group;
        QString key;
    } cases[] = {{"\\revised\\revauth1\\revdttm663976862", kCharacterInsertionKey},
                 {"\\deleted\\revauthdel1\\revdttmdel663976862", kCharacterDeletionKey}};
    for (const auto& c : cases) {
        const auto builder = readRTF(
            kHead + "{\\*\\revtbl{Unknown;}{Ann;}}a{" + c.group + " b{\\chftn}{\\footnote\\chftn  note}}c}", false);
        const QString& text = builder->text()->string();
        const qsizetype note = text.indexOf(QChar(TQNoteCharacter));
        ASSERT_GE(note, 0) << c.group;
        const auto attributes = builder->text()->attributesAtIndex(std::uint64_t(note));
        EXPECT_TRUE(attributes->containsKey(kInlineNoteKey)) << c.group;
        EXPECT_TRUE(attributes->containsKey(c.key)) << c.group << ": the note's mark";
        EXPECT_TRUE(at(*builder, QStringLiteral("b"))->containsKey(c.key)) << c.group;
        // The tracking belongs to the group and ends with its brace; c would otherwise be taken as
        // inserted or deleted too.
        EXPECT_FALSE(at(*builder, QStringLiteral("c"))->containsKey(c.key)) << c.group;
    }
}

TEST_F(RTFBuilder, RevisionTableGivesAuthors) {
    // \revauth counts the table's entries from 0, so 1 is Ann. The closing \revauth5 points past
    // the two entries and must not disturb the read.
    const auto builder = readRTF(kHead + "{\\*\\revtbl{Unknown;}{Ann;}}{\\revised\\revauth1\\revdttm663976862 new}"
                                         "{\\deleted\\revauthdel1 old}\\revauth5 x}",
                                 false);
    const auto& authors = builder->changeAuthors();
    ASSERT_GE(authors.size(), 2u);
    EXPECT_EQ(authors[0]->name(), QStringLiteral("Unknown"));
    EXPECT_EQ(authors[1]->name(), QStringLiteral("Ann"));
    // Identifiers are the entry's index plus one, while colours are given from 0 in the same
    // order.
    EXPECT_EQ(authors[0]->authorID(), 1u);
    EXPECT_EQ(authors[1]->authorID(), 2u);
    EXPECT_EQ(authors[0]->color()->value(), 0);
    EXPECT_EQ(authors[1]->color()->value(), 1);
    // The input has no \revisions word, yet change tracking is found to be on after its tracked
    // text has been read.
    EXPECT_TRUE(builder->trackChangesOn());
    const auto* inserted =
        at(*builder, QStringLiteral("new"))->valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey);
    ASSERT_TRUE(inserted);
    // The change has to refer to the author object in the builder's list, not to another one with
    // the same name.
    EXPECT_EQ(inserted->author(), authors[1]);
    EXPECT_EQ(inserted->timeStamp(), TQRTFDateFromDateTime(663976862u));
    const auto* deleted =
        at(*builder, QStringLiteral("old"))->valueForKey<TQCharacterInsertionDeletion>(kCharacterDeletionKey);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->type(), TQCharacterDeletion);
    EXPECT_EQ(deleted->author(), authors[1]);
}

TEST_F(RTFBuilder, TheImportingUsersNameKeepsItsColour) {
    auto builder = makeRef<TQRTFDocumentBuilderImp>(nullptr);
    builder->setDefaultAuthorNameColor(QStringLiteral("Me"), TQAuthorColor::authorColorWithValue(1));
    const auto first = builder->addAuthorWithName(QStringLiteral("Other"));
    const auto second = builder->addAuthorWithName(QStringLiteral("Me"));
    const auto third = builder->addAuthorWithName(QStringLiteral("Third"));
    EXPECT_EQ(first->color()->value(), 0);
    EXPECT_EQ(second->color()->value(), 1);
    // Value 2 would be free; value 1 is skipped only where it comes up.
    EXPECT_EQ(third->color()->value(), 2);
    // Finds the author added above under that name rather than making a second one.
    EXPECT_EQ(builder->authorWithName(QStringLiteral("Me")), second);
}

TEST_F(RTFBuilder, LanguagesComeFromTheDelegateUnlessOverridden) {
    const std::string rtf = kHead + "{\\lang1025 x}{\\lang1037 y}}";
    // 1025 is Arabic and 1037 Hebrew. Without an override each run gets the language of its own
    // \lang word.
    const auto read = readRTF(rtf, false);
    EXPECT_EQ(at(*read, QStringLiteral("x"))->valueForKey<TQTextLanguage>(kTextLanguageKey)->identifier(), u"ar");
    EXPECT_EQ(at(*read, QStringLiteral("y"))->valueForKey<TQTextLanguage>(kTextLanguageKey)->identifier(), u"he");
    auto overridden = makeRef<TQRTFDocumentBuilderImp>(nullptr);
    // Held in a Ref until the test ends, because the comparison below is by address and needs the
    // object alive.
    const Ref<TQTextLanguage> english = TestDelegate::language(QStringLiteral("en_US"), 0x454E4720);
    overridden->setLanguageOverride(english.get());
    // The parser is run by hand here, as the override has to be set after the builder exists and
    // before the first word is read.
    TQRTFParserImp(QByteArray::fromStdString(rtf), *overridden, nullptr, nullptr).parseRTF();
    for (const QString& what : {QStringLiteral("x"), QStringLiteral("y")})
        EXPECT_EQ(at(*overridden, what)->valueForKey<TQTextLanguage>(kTextLanguageKey), english.get());
    EXPECT_TRUE(read->noteStreams().empty());
}

TEST_F(RTFBuilder, StylesAreNamedByFamilyAndSizeAndBoldStaysAnOverride) {
    // Leaves out the false that most reads here pass, and so gets named character styles instead
    // of plain attributes. Sizes are 12 points for a and c, and 14 for b.
    const auto builder = readRTF(kHead + "\\f0\\fs24 a{\\fs28 b}{\\b c}}");
    const auto style = [&](const char* what) {
        return at(*builder, QString::fromLatin1(what))->valueForKey<TQCharacterStyle>(kCharacterStyleKey);
    };
    ASSERT_TRUE(style("a") && style("b") && style("c"));
    // The size is part of a style's name, so a and b differ. Bold is not, so a and c share one.
    EXPECT_NE(style("a")->name(), style("b")->name());
    EXPECT_EQ(style("a")->name(), style("c")->name());
    // The font of a is covered by its style and isn't repeated on the run. The bold c does carry a
    // font, which overrides the one from the style.
    EXPECT_FALSE(at(*builder, QStringLiteral("a"))->containsKey(kCharacterMainFontKey));
    const auto* bold = at(*builder, QStringLiteral("c"))->valueForKey<TQCharacterFont>(kCharacterMainFontKey);
    ASSERT_TRUE(bold);
    EXPECT_EQ(TQCharacterFont::faceNameToGenericFaceName(bold->face().value_or(QString())), u"Bold");
}

TEST_F(RTFBuilder, AFamilyThatIsNotInstalledTakesASubstituteWithItsTraits) {
    // \b and \i stand in an inner group, so the substitute has to be found for the traits in force
    // at the text, not just for the name in the font table.
    const auto builder = readRTF("{\\rtf1{\\fonttbl{\\f0\\froman No Such Family Here;}}\\f0{\\b\\i x}}", false);
    const auto* font = at(*builder, QStringLiteral("x"))->valueForKey<TQCharacterFont>(kCharacterMainFontKey);
    ASSERT_TRUE(font);
    // Which family steps in depends on the fonts of the machine, so the test asks merely that it
    // is another one and that it is both bold and italic.
    EXPECT_NE(font->family(), QStringLiteral("No Such Family Here"));
    EXPECT_EQ(TQCharacterFont::faceNameToGenericFaceName(font->face().value_or(QString())), u"Bold Italic");
}

// ---- Control words

TEST_F(RTFBuilder, AParagraphThatStartsAPageOpensWithAPageBreak) {
    // \pagebb puts a U+000C before the paragraph's first character. The text's first paragraph
    // needs none, a \page just before already serves, and saying the word twice still gives one.
    // In the last case the note's own \pagebb neither breaks the main text's page nor makes b open
    // a second one; U+F600 there is the note's mark.
    const struct {
        const char* body;
        const char16_t* text;
    } cases[] = {
        {"a\\par\\pard\\pagebb b", u"a\r\u000Cb"},
        {"\\pard\\pagebb a", u"a"},
        {"a\\par\\page\\pard\\pagebb b", u"a\r\u000Cb"},
        {"a\\par\\pard\\pagebb\\pagebb b", u"a\r\u000Cb"},
        {"a\\par\\pard\\pagebb{\\footnote\\pard\\pagebb n}b", u"a\r\u000C\uF600b"},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.body + "}", false);
        EXPECT_EQ(builder->text()->string(), QString::fromUtf16(c.text) + QChar(TQEndOfTextCharacter)) << c.body;
    }
    // Not in a cell.
    const auto cell = readRTF(kHead + "a\\par\\trowd\\cellx1000\\intbl\\pagebb b\\cell\\row}", false);
    EXPECT_FALSE(cell->text()->string().contains(QChar(char16_t(0x000C))));
}

TEST_F(RTFBuilder, TheTableHas259DistinctWords) {
    // Adding or removing a control word means changing this count as well.
    EXPECT_EQ(rtfKeywordTable().size(), 259u);
    // Looking up by name must lead back to the same row, compared by address. Two rows with one
    // keyword would fail here, because the lookup can return just one of them. The loop takes
    // references, as a copy would have another address.
    for (const TQRTFKeyword& row : rtfKeywordTable()) EXPECT_EQ(TQRTFLookUpKeyword(row.keyword), &row);
    EXPECT_EQ(TQRTFLookUpKeyword("nosuchword"), nullptr);
}

TEST_F(RTFBuilder, DestinationsAndSkippedGroups) {
    const struct {
        const char* body;
        const char* text;
    } cases[] = {
        {"a{\\*\\bkmkstart x}b", "a\xEF\x9B\xBB"
                                 "b"},
        {"a{\\*\\generator x\\b y}b", "ab"},
        {"a{\\*\\ud x}b", "axb"},
        {"{\\upr{a}{\\*\\ud{b}}}", "b"},
        {"a{\\info{\\title t}\\b x}b", "ab"},
        {"a{\\stylesheet{\\s1 x;}}b", "ab"},
        {"a{\\*\\nosuch{x}y}b", "ab"},
        {"a{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}b", "alinkb"},
        {"a{\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}{\\fldrslt link}}b", "alinkb"},
        // A nested table's cells are separated by tabs; its rows end in the paragraphs meant for
        // readers of no nested tables.
        {"a\\nestcell b\\nestcell{\\*\\nesttableprops\\trowd\\cellx100\\cellx200\\nestrow}{\\nonesttables\\par}c",
         "a\tb\t\rc"},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.body + "}", false);
        EXPECT_EQ(builder->text()->string(), QString::fromUtf8(c.text) + QChar(TQEndOfTextCharacter)) << c.body;
    }
    EXPECT_TRUE(TQRTFDocumentBuilderImp::isRecognizedDestination("bkmkstart"));
    EXPECT_TRUE(TQRTFDocumentBuilderImp::isRecognizedDestination("ud"));
    // The generator's group is skipped like that of an unknown word, so it isn't counted among the
    // recognized ones.
    EXPECT_FALSE(TQRTFDocumentBuilderImp::isRecognizedDestination("generator"));
    // The group is left unclosed on purpose: its brace would bring back the outer state, and the
    // output type of the bookmark couldn't be seen any more.
    EXPECT_EQ(readOpenRTF(kHead + "{\\*\\bkmkstart x")->currentState()->outputType(), kTQRTFOutputBookmarkStart);
}

TEST_F(RTFBuilder, CharacterFormattingWords) {
    // Each letter has a group of its own, so no word affects the next case. \fs21 tests that half
    // points survive: 21 / 2 = 10.5.
    const auto builder =
        readRTF(kHead + "{\\b0 a}{\\b b}{\\b1 c}{\\ul\\ul0 d}{\\uldb e}{\\ulth f}{\\fs21 g}{\\fs23 h}{\\cf1 i}"
                        "{\\cf5 j}{\\highlight2 k}{\\highlight2\\highlight0 l}{\\super m}{\\up6 n}{\\strike o}"
                        "{\\caps p}{\\scaps q}{\\caps\\scaps0 r}{\\scaps\\scaps0 s}}",
                false);
    // An absent font gives an empty string, which fails the comparison instead of dereferencing
    // null.
    const auto face = [&](const char* what) {
        const auto* f = at(*builder, QString::fromLatin1(what))->valueForKey<TQCharacterFont>(kCharacterMainFontKey);
        return f && f->face() ? TQCharacterFont::faceNameToGenericFaceName(*f->face()) : QString();
    };
    EXPECT_EQ(face("a"), u"Regular");
    EXPECT_EQ(face("b"), u"Bold");
    EXPECT_EQ(face("c"), u"Bold");
    const auto d = at(*builder, QStringLiteral("d"));
    // Turning the underline off leaves a line type of 0 on the run, so the key is present, but no
    // stroke type.
    EXPECT_EQ(enumAt(*d, kCharacterLineTypeKey), 0);
    EXPECT_FALSE(d->containsKey(kCharacterLineStrokeTypeKey));
    EXPECT_EQ(enumAt(*at(*builder, QStringLiteral("e")), kCharacterLineTypeKey), 17);
    const auto f = at(*builder, QStringLiteral("f"));
    // A thick underline is a single one, type 1, with its weight stated separately, whereas the
    // double one has a type of its own.
    EXPECT_EQ(enumAt(*f, kCharacterLineTypeKey), 1);
    EXPECT_EQ(enumAt(*f, kCharacterLineStrokeTypeKey), 1);
    EXPECT_EQ(f->valueForKey<TQAbsorelativeFloat>(kCharacterLineStrokeWeightKey)->value(), 250);
    EXPECT_EQ(at(*builder, QStringLiteral("g"))->doubleForKey(kCharacterMainSizeKey), 10.5);
    EXPECT_EQ(at(*builder, QStringLiteral("h"))->doubleForKey(kCharacterMainSizeKey), 11.5);
    // Compared by value, since the expected colour is a new object. 255 in the colour table
    // becomes 1.0.
    EXPECT_TRUE(at(*builder, QStringLiteral("i"))
                    ->valueForKey<TQColorValue>(kCharacterColorKey)
                    ->isEqual(*TQColorValue::withRGBA(1, 0, 0, 1)));
    // The colour table ends at 3, so \cf5 sets no colour at all.
    EXPECT_FALSE(at(*builder, QStringLiteral("j"))->containsKey(kCharacterColorKey));
    EXPECT_EQ(enumAt(*at(*builder, QStringLiteral("k")), kCharacterBackgroundTypeKey), 1);
    // Entry 0 takes the highlight away again, and the run then has a background type of 0.
    EXPECT_EQ(enumAt(*at(*builder, QStringLiteral("l")), kCharacterBackgroundTypeKey), 0);
    EXPECT_EQ(enumAt(*at(*builder, QStringLiteral("m")), kCharacterSupersubKey), 1);
    EXPECT_EQ(at(*builder, QStringLiteral("n"))->valueForKey<TQFloat>(kCharacterBaselineShiftKey)->number(), 3);
    EXPECT_EQ(enumAt(*at(*builder, QStringLiteral("o")), kCharacterLineTypeKey), 2);
    // All and small capitals; one turned off leaves the other.
    EXPECT_EQ(enumAt(*at(*builder, QStringLiteral("p")), kCharacterCaseTypeKey), 1);
    EXPECT_EQ(enumAt(*at(*builder, QStringLiteral("q")), kCharacterCaseTypeKey), 2);
    EXPECT_EQ(enumAt(*at(*builder, QStringLiteral("r")), kCharacterCaseTypeKey), 1);
    EXPECT_EQ(enumAt(*at(*builder, QStringLiteral("s")), kCharacterCaseTypeKey), 0);
    // Raised and lowered by half points, the least parameter among them.
    const std::pair<const char*, double> shifts[] = {
        {"\\up6", 3}, {"\\dn4", -2}, {"\\dn-2147483648", 1073741824}, {"\\up-2147483648", -1073741824}};
    for (const auto& [word, points] : shifts) {
        const auto shifted = readRTF(kHead + "{" + word + " x}}", false);
        EXPECT_EQ(at(*shifted, QStringLiteral("x"))->valueForKey<TQFloat>(kCharacterBaselineShiftKey)->number(), points)
            << word;
    }
}

TEST_F(RTFBuilder, TabStopsTakeTheirTypeAndLeaderOnce) {
    // \tqc and \tldot wait for the next \tx and are used up by it. The tab at 720 / 20 = 36 is
    // centred with dots; the one at 72 is back to type 2 and no leader.
    const auto builder = readRTF(kHead + "\\tqc\\tldot\\tx720\\tx1440 x\\par}", false);
    const auto& tabs = at(*builder, QStringLiteral("x"))->valueForKey<TQTabGroup>(xml_tab_stops)->array();
    // At least two rather than exactly two, because default tabs follow those that were set.
    ASSERT_GE(tabs.size(), 2u);
    EXPECT_EQ(tabs[0]->position(), 36);
    EXPECT_EQ(tabs[0]->type()->value(), 5);
    EXPECT_EQ(tabs[0]->leaderType()->value(), 1);
    EXPECT_EQ(tabs[1]->position(), 72);
    EXPECT_EQ(tabs[1]->type()->value(), 2);
    EXPECT_EQ(tabs[1]->leaderType()->value(), 0);
}

namespace {

// "position#identification" of the group's first tabs (as many as it has, up to count).
std::string firstTabs(const TQTabGroup& group, std::size_t count) {
    QStringList seen;
    // Stops at the group's own count, so a group that is too short gives a shorter string and no
    // read past its end.
    for (std::size_t i = 0; i < std::min(count, group.count()); ++i)
        seen << QStringLiteral("%1#%2").arg(group.array()[i]->position()).arg(group.array()[i]->identification());
    return seen.join(u' ').toStdString();
}
// The tabs an expected "position#identification ..." lists.
std::size_t tabsShown(const char* expected) {
    // Entries are parted by single spaces, so there is one more than there are spaces. An empty
    // expectation would still count as one.
    return static_cast<std::size_t>(QString::fromLatin1(expected).count(u' ') + 1);
}

}  // namespace

// Style matching compares tabs with their identifications, which tell the tabs of one group apart:
// a tab is numbered in the order its group added it, a group going on from the last number given
// and reset tabs (a new paragraph's \pard) from 1, and the group lists the tabs by position, equal
// ones as added; the default tabs after them go on numbering.
TEST_F(RTFBuilder, TabStopsAreNumberedAsAddedAndListedByPosition) {
    // In the first case 600, 200, 400 and 200 twips get numbers 1 to 4 and are listed as 10#2 10#4
    // 20#3 30#1, with the first default tab 36#5. The last number given is part of the group's
    // state: after {\tx200 a} closes, \tx400 is number 2 again. A \pard inside a group likewise
    // restarts the numbers for that group alone, and the outer tabs return with its brace.
    const struct {
        const char* words;
        const char* what;
        const char* expected;  // position#identification of the first tabs, the first default one last
    } cases[] = {
        {"\\tx600\\tx200\\tx400\\tx200 a\\par", "a", "10#2 10#4 20#3 30#1 36#5"},
        {"\\tx600{\\tx200 a}\\tx400 b\\par", "a", "10#2 30#1 36#3"},
        {"\\tx600{\\tx200 a}\\tx400\\par b\\par", "b", "20#2 30#1 36#3"},
        {"\\tx600{\\tx200 a}\\tx400 b\\par", "b", "10#2 30#1 36#3"},
        {"\\tx600\\tx200{\\tx400{\\tx100 a}}\\par", "a", "5#4 10#2 20#3 30#1 36#5"},
        {"\\tx600\\tx200 a\\par\\pard\\tx100 b\\par", "b", "5#1 36#2"},
        {"\\tx600\\tx200 a\\par\\pard b\\par", "b", "36#1"},
        {"\\pard\\tx200 a\\par\\pard\\tx800\\tx200 b\\par\\pard\\tx200 c\\par", "c", "10#1 36#2"},
        {"\\tx600\\tx200 a\\par{\\pard\\tx100 b\\par}", "b", "5#1 36#2"},
        {"\\tx600\\tx200 a\\par\\pard{\\tx100 b\\par}", "b", "5#1 36#2"},
        {"\\tx600\\tx200{\\pard\\tx100 a\\par}\\tx400 b\\par", "a", "5#1 36#2"},
        {"\\tx600\\tx200{\\pard\\tx100 a\\par}\\tx400 b\\par", "b", "10#2 20#3 30#1 36#4"},
        // Tabs added after text: merged into those listed already, in the next paragraph; the
        // rest of the paragraph keeps the tabs of its first character.
        {"\\tx600\\tx200 a\\tx200\\tx100\\par b\\par", "b", "5#4 10#2 10#3 30#1 36#5"},
        {"\\tx600\\tx200 a\\tx200\\tx100 b\\par", "b", "10#2 30#1 36#3"},
        {"\\tx600 a{\\tx200 b}\\tx400\\par c\\par", "c", "20#2 30#1 36#3"},
        {"\\tx600 a{\\tx200 b}\\tx400 c\\par", "c", "30#1 36#2"},
        {"\\tx600\\tx200{a}\\tx100\\par b\\par", "b", "5#3 10#2 30#1 36#4"},
        {"\\tx600\\tx200{a}\\tx100 b\\par", "b", "10#2 30#1 36#3"},
        // The same tabs under another default spacing, and under the first one again.
        {"\\tx200 a\\par\\deftab360 b\\par", "b", "10#1 18#2 36#3"},
        {"\\tx200 a\\par\\deftab360 b\\par\\deftab720 c\\par", "c", "10#1 36#2"},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.words + "}", false);
        const auto* group = at(*builder, QString::fromLatin1(c.what))->valueForKey<TQTabGroup>(xml_tab_stops);
        ASSERT_TRUE(group) << c.words;
        ASSERT_GE(group->count(), tabsShown(c.expected)) << c.words;
        EXPECT_EQ(firstTabs(*group, tabsShown(c.expected)), c.expected) << c.words << " at " << c.what;
    }
}

// The package keeps a paragraph's first tab stops: tabs defined between pieces of its text leave
// the rest of it (its break aside) the same group and make no group of their own, which the next
// paragraph, or a note's text after its mark, takes with every tab added.
TEST_F(RTFBuilder, TabsBetweenTheTextOfAParagraphLeaveItItsFirstTabStops) {
    // In the first case a, b and c keep the group made for a, with just the tab at 1 point, while
    // d gets 1, 2 and 3. Tabs set inside braces are gone when these close, so in the second case d
    // is left with the first tab. \sect ends a paragraph as \par does. The last two cases differ
    // in the place of \li720: before the last \tx it moves the first default tab from 36 to 72,
    // after it it doesn't.
    const struct {
        const char* words;
        const char* paragraph;  // the characters that share the first one's group
        const char* next;       // the first character after them, and its tabs
        const char* expected;
    } cases[] = {
        {"\\pard\\tx20 a\\tx40 b\\tx60 c\\par d\\par", "abc", "d", "1#1 2#2 3#3 36#4"},
        {"\\pard\\tx20 a{\\tx40 b}{\\b c\\tx60 e}\\par d\\par", "abce", "d", "1#1 36#2"},
        {"\\pard\\tx20 a\\tx40\\sect b\\par", "a", "b", "1#1 2#2 36#3"},
        // The default tabs start after the margins as they were when the tabs last changed.
        {"\\pard\\tx20 a\\li720\\tx40 b\\par d\\par", "ab", "d", "1#1 2#2 72#3"},
        {"\\pard\\tx20 a\\tx40 b\\li720\\par d\\par", "ab", "d", "1#1 2#2 36#3"},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.words + "}", false);
        const QString& text = builder->text()->string();
        // The group's address is kept, because sharing one object is the point; an equal copy
        // would fail below.
        const Object* first = at(*builder, QString(QChar(c.paragraph[0])))->rawObjectForKey(xml_tab_stops);
        for (const char* p = c.paragraph; *p; ++p)
            EXPECT_EQ(at(*builder, QString(QChar(*p)))->rawObjectForKey(xml_tab_stops), first)
                << c.words << " at " << *p << " in " << text.toStdString();
        const auto* group = at(*builder, QString::fromLatin1(c.next))->valueForKey<TQTabGroup>(xml_tab_stops);
        ASSERT_TRUE(group) << c.words;
        EXPECT_EQ(firstTabs(*group, tabsShown(c.expected)), c.expected) << c.words;
    }
}

TEST_F(RTFBuilder, ANotesTextAfterItsMarkTakesItsOwnTabStops) {
    const auto builder = readRTF(kHead + "a{\\footnote\\pard\\tx20 x\\chftn\\tx40  n\\tx60 o\\par p}}", false);
    const auto* note = at(*builder, QString(QChar(TQNoteCharacter)))->valueForKey<TQNote>(kInlineNoteKey);
    ASSERT_TRUE(note);
    const AttributedString& text = *note->text();
    // The x before the mark is not part of the note's text. Characters 0 and 1 are n and o of the
    // first paragraph, 2 is the break and 3 is p.
    ASSERT_TRUE(text.string().startsWith(QStringLiteral("no\rp"))) << text.string().toStdString();
    const auto tabs = [&](std::uint64_t i) {
        return text.attributesAtIndex(i)->valueForKey<TQTabGroup>(xml_tab_stops);
    };
    ASSERT_TRUE(tabs(0) && tabs(1) && tabs(3));
    EXPECT_EQ(tabs(0)->count(), 2u + 11u);  // 1 and 2, then the default ones from 36 to 396
    // o comes after \tx60 but belongs to the paragraph that n began, so it has n's group. p, in
    // the next paragraph, is the first to see the third tab.
    EXPECT_EQ(tabs(1), tabs(0));
    EXPECT_EQ(tabs(3)->count(), 3u + 11u);
}

// Tabs defined between the pieces of one paragraph's text take work linear in their count (each
// used to make a group of every tab so far).
TEST_F(RTFBuilder, TabsBetweenTheTextOfAParagraphTakeLinearWork) {
    constexpr int kTabs = 2000;
    std::string words = "\\pard";
    // The tabs stand at 1, 2, 3 and so on up to 2000 points, each followed by a letter, so there
    // is a new tab before each piece of text.
    for (int i = 1; i <= kTabs; ++i) words += "\\tx" + std::to_string(20 * i) + " a";
    const auto builder = readRTF(kHead + words + "\\par}", false);
    // One small group for the first letter and one with all 2000 tabs for the break stay below
    // 4000. A new group for each letter would add up to 2000 * 2001 / 2, about two million.
    EXPECT_LT(builder->currentState()->tabsInGroupsMade(), 2u * kTabs);
    const QString& text = builder->text()->string();
    ASSERT_EQ(text.count(u'a'), kTabs);
    const auto* last = builder->text()
                           ->attributesAtIndex(static_cast<std::uint64_t>(text.indexOf(u'\r')))
                           ->valueForKey<TQTabGroup>(xml_tab_stops);
    ASSERT_TRUE(last);
    // The break takes all the tabs added. The last one lies beyond the frame, so no default tabs
    // come after it and the count is exact.
    EXPECT_EQ(last->count(), static_cast<std::size_t>(kTabs));
}

TEST_F(RTFBuilder, RowsKeepTheirCellEdgesWhenTheyFit) {
    const char* const threeCells = " a\\cell b\\cell c\\cell";
    // Edges are in points, so 1000 twips is 50. Definitions without a cell are dropped, as in the
    // second case. When three filled cells meet two definitions, the edges given are not used: the
    // cells get equal widths of 20 from the left edge at 200 / 20 = 10. Surplus cells that are
    // empty are dropped instead, and the definition holds.
    const struct {
        const char* cellx;
        const char* cells;
        std::vector<double> edges;
    } cases[] = {
        {"\\cellx1000\\cellx2000\\cellx3000", threeCells, {50, 100, 150}},
        {"\\cellx1000\\cellx2000\\cellx3000\\cellx4000\\cellx5000\\cellx6000", threeCells, {50, 100, 150}},
        {"\\trleft200\\cellx1000\\cellx2000", threeCells, {30, 50, 70}},
        // Empty cells past the definition, as a writer closes the cell of a nested table again,
        // the definition also given after the cells.
        {"\\cellx1000\\cellx2000", " a\\cell b\\cell\\cell\\cell", {50, 100}},
        {"\\cellx1000\\cellx2000", " a\\cell b\\cell\\trowd\\cellx1000\\cellx2000\\cell\\cell", {50, 100}},
    };
    for (const auto& c : cases) {
        // The group stays open after \row, so the finished row is still in the state and hasn't
        // yet been turned into a table in the text.
        const auto builder = readOpenRTF(kHead + "{\\trowd" + c.cellx + "\\intbl" + c.cells + "\\row ");
        const Ref<Array> rows = builder->currentState()->tableRows();
        ASSERT_TRUE(rows && rows->count() == 1) << c.cellx;
        const auto* row = objectCast<const TQRTFTableRow>(rows->objectAtIndex(0).get());
        ASSERT_TRUE(row) << c.cellx;
        std::vector<double> edges;
        for (const TQRTFTableRow::Cell& cell : row->cells) {
            edges.push_back(cell.x);
            EXPECT_TRUE(cell.contents) << c.cellx;
        }
        EXPECT_EQ(edges, c.edges) << c.cellx;
    }
    // A table followed by text: the table character, a paragraph break, the text.
    const auto read = readRTF(kHead + "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row after}", false);
    EXPECT_EQ(read->text()->string(),
              QString(QChar(TQTableCharacter)) + QStringLiteral("\rafter") + QChar(TQEndOfTextCharacter));
    // The break after the table must not carry the table's object, or the table would be there
    // twice.
    EXPECT_FALSE(read->text()->attributesAtIndex(1)->containsKey(kInlineTableKey));
    // Followed by a field or a group, the table stands once, before them.
    for (const char* after : {"{\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\fldrslt link}} and",
                              "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} and", "{\\b bold} and"}) {
        const auto followed = readRTF(kHead + "\\trowd\\cellx1000\\intbl a\\cell\\row " + after + " text\\par}", false);
        const QString& text = followed->text()->string();
        // A field or a group opens a new state, and the waiting rows must be written once, before
        // it, not again by the inner state or after it.
        EXPECT_EQ(text.count(QChar(TQTableCharacter)), 1) << after;
        EXPECT_EQ(text.indexOf(QChar(TQTableCharacter)), 0) << after;
    }
    // A row left open at the end still ends in the text, before its end.
    const auto open = readRTF(kHead + "\\trowd\\cellx1000\\intbl a\\cell b}", false);
    // The b without a \cell goes into the table and not into the main text, which holds the table
    // character and the end.
    EXPECT_EQ(open->text()->string(), QString(QChar(TQTableCharacter)) + QChar(TQEndOfTextCharacter));
}

TEST_F(RTFBuilder, TheRowsOfOneTableShareItsGrid) {
    std::string rows;
    for (int i = 0; i < 3; ++i) rows += "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row ";
    const auto read = readRTF(kHead + rows + "}", false);
    // Plain pointers into the attributes of the text that was read, valid for as long as that
    // builder lives.
    std::vector<const TQTable*> tables;
    for (std::uint64_t i = 0; i < read->text()->length(); ++i)
        if (const auto* table = read->text()->attributesAtIndex(i)->valueForKey<TQTable>(kInlineTableKey))
            tables.push_back(table);
    ASSERT_EQ(tables.size(), 3u);
    for (const TQTable* table : tables) {
        // Each row is a TQTable of its own. The common identification and the one grid object,
        // compared by address, are what make the three rows one table.
        EXPECT_EQ(table->identification(), tables[0]->identification());
        EXPECT_EQ(table->grid().get(), tables[0]->grid().get());
        EXPECT_EQ(table->cells().size(), 2u);
    }
    // The grid holds column widths, not edges: cells ending at 50 and 100 give 50 and 50.
    EXPECT_EQ(tables[0]->grid()->columns(), (std::vector<double>{50, 50}));
}

// The end of the text, the last paragraph's end, takes the formatting in force where the
// document's group ends, not that outside every group.
TEST_F(RTFBuilder, TheEndOfTheTextTakesTheFormattingInForceAtTheDocumentsEnd) {
    // The bodies bring the closing brace of the document's group with them. In the second case the
    // words after the last \par count although no text follows them, and in the third the size of
    // the inner group has ended before the document does.
    const struct {
        const char* body;
        int alignment;
        double size;
    } cases[] = {
        {"\\pard\\qc\\fs40 centered}", 1, 20},
        {"\\pard\\qj\\fs20 a\\par\\pard\\qr\\fs30 }", 2, 15},
        {"\\pard\\qc\\fs40 {\\fs20 inner}}", 1, 20},
    };
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.body, false);
        const AttributedString& text = *builder->text();
        ASSERT_GT(text.length(), 0u) << c.body;
        ASSERT_EQ(text.string().back(), QChar(TQEndOfTextCharacter)) << c.body;
        const Dictionary& end = *text.attributesAtIndex(text.length() - 1);
        EXPECT_EQ(enumAt(end, xml_alignment), c.alignment) << c.body;
        EXPECT_EQ(end.doubleForKey(kCharacterMainSizeKey, 0), c.size) << c.body;
    }
    // A document's group that ends in a destination named without a group of its own still ends
    // the text, once, at its end.
    const auto inDestination = readRTF(kHead + "text\\fonttbl x}", false);
    const QString& string = inDestination->text()->string();
    ASSERT_FALSE(string.isEmpty());
    EXPECT_EQ(string.back(), QChar(TQEndOfTextCharacter));
    EXPECT_EQ(string.count(QChar(TQEndOfTextCharacter)), 1);
}

// The table's paragraph, its characters and the break after them, is the paragraph its last row
// ends, as a paragraph mark ends one; the paragraph after the table keeps its own formatting.
TEST_F(RTFBuilder, TheTablesParagraphIsTheOneItsLastRowEnds) {
    // In the first case the \pard that ends each row's group is undone by the brace after it, so
    // the centring and the 36 points set outside remain in force. In the second the rows differ,
    // and the last one's \qc\li720 wins over the \qj of the first. In both, justified cell text
    // has no say in the paragraph around the table.
    const struct {
        const char* what;
        const char* body;
        int alignment;
        double start;
    } cases[] = {
        {"set before the rows' groups, as the writer writes them",
         "\\pard\\qc\\li720{\\trowd\\cellx2000\\intbl{\\pard\\intbl\\qj a\\cell}{\\trowd\\cellx2000\\row}\\pard}"
         "{\\trowd\\cellx2000\\intbl{\\pard\\intbl\\qj b\\cell}{\\trowd\\cellx2000\\row}\\pard}",
         1, 36},
        {"in force at the last row's end",
         "\\trowd\\cellx2000\\pard\\intbl\\qj a\\cell\\row\\trowd\\cellx2000\\pard\\intbl\\qc\\li720 b\\cell\\row", 1,
         36},
    };
    for (const auto& c : cases) {
        const auto builder =
            readRTF(kHead + "\\pard\\plain before\\par" + c.body + "\\pard\\qr\\li1440\\sb240 after\\par}", false);
        const AttributedString& text = *builder->text();
        const qsizetype first = text.string().indexOf(QChar(TQTableCharacter));
        ASSERT_GE(first, 0) << c.what;
        // Two rows give two table characters, and the break that follows belongs to the same
        // paragraph; all three are checked below.
        ASSERT_EQ(text.string().mid(first, 3), QString(2, QChar(TQTableCharacter)) + u'\r') << c.what;
        for (qsizetype i = first; i < first + 3; ++i) {
            const Dictionary& a = *text.attributesAtIndex(std::uint64_t(i));
            EXPECT_EQ(enumAt(a, xml_alignment), c.alignment) << c.what << " at " << i;
            const auto* margins = a.valueForKey<TQParagraphMargins>(xml_margins);
            EXPECT_EQ(margins ? margins->start() : 0, c.start) << c.what << " at " << i;
            // The text after the table has 12 points of space above it, from \sb240. A value other
            // than 0 here would mean that the later paragraph's formatting had reached back.
            EXPECT_EQ(a.doubleForKey(xml_space_above, 0), 0) << c.what << " at " << i;
        }
        const auto after = at(*builder, QStringLiteral("after"));
        EXPECT_EQ(enumAt(*after, xml_alignment), 2) << c.what;
        const auto* margins = after->valueForKey<TQParagraphMargins>(xml_margins);
        EXPECT_EQ(margins ? margins->start() : 0, 72) << c.what;
    }
}

TEST_F(RTFBuilder, NoteCharacterOnlyInsideANote) {
    // Two spaces follow the inner \chftn: the first ends the control word and the second is white
    // space in the note. The \chftn after a is outside a note and adds no character.
    const auto builder = readRTF(kHead + "a\\chftn b{\\footnote\\chftn  note}c}", false);
    const QString& text = builder->text()->string();
    EXPECT_EQ(text, QStringLiteral("ab") + QChar(TQNoteCharacter) + u'c' + QChar(TQEndOfTextCharacter));
    const auto* note = builder->text()->attributesAtIndex(2)->valueForKey<TQNote>(kInlineNoteKey);
    ASSERT_TRUE(note);
    // The mark and the white space after it are the note's prefix: the stream draws the mark.
    EXPECT_EQ(note->text()->string(), QStringLiteral("note") + QChar(TQEndOfTextCharacter));
    // One note makes one stream; the \chftn in the main text must not start another.
    ASSERT_EQ(builder->noteStreams().size(), 1u);
}

TEST_F(RTFBuilder, ANoteReferenceTakesTheFormattingOfTheMarkBeforeIt) {
    // Writers put the raised mark in the main text and the note right after it. That mark itself
    // isn't kept, so its formatting has to pass to the note's character, even when the mark's
    // group has closed already. Any text in between cuts the link, and the note then stays
    // unraised.
    const struct {
        const char* body;
        std::int32_t supersub;
    } cases[] = {
        {"a{\\super\\chftn{\\footnote\\chftn  n}}b", 1},
        // The mark in a group of its own just before the note.
        {"a{\\super\\chftn}{\\footnote\\chftn  n}b", 1},
        // Text between them: the mark is not the note's.
        {"a{\\super\\chftn}x{\\footnote\\chftn  n}b", 0},
    };
    // Raised or not (none said counts as not).
    const auto supersub = [](const Dictionary& a) { return std::max(enumAt(a, kCharacterSupersubKey), 0); };
    for (const auto& c : cases) {
        const auto builder = readRTF(kHead + c.body + "}", false);
        const qsizetype note = builder->text()->string().indexOf(QChar(TQNoteCharacter));
        ASSERT_GE(note, 0) << c.body;
        EXPECT_EQ(supersub(*builder->text()->attributesAtIndex(std::uint64_t(note))), c.supersub) << c.body;
        // The raised formatting passes to the note's character alone and must not leak into the
        // text after it.
        EXPECT_EQ(supersub(*at(*builder, QStringLiteral("b"))), 0) << c.body;
    }
}

}  // namespace kavrit

/*
 * Tests the passes that mark misspelled words in attributed strings, remove those marks, find the
 * next marked stretch and search from a text location, plus the lookup of a run's language. A
 * scripted checker flags words from a fixed list and logs its calls, so a test can assert both the
 * marks left behind and what the checker was asked. Marks are read back as ranges of the spelling
 * attribute. Texts nested in autotitles, citations, hyperlinks, boxes, cells and notes sit at
 * fixed positions, and pointer comparisons tell whether an element was replaced by a copy or left
 * as it was.
 */
#include "model/strings/TQSpellingMarks.h"

#include "model/strings/tests/ModelStringTestSupport.h"
#include "model/styles/tests/CharacterStyleTestSupport.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kavrit {

using namespace modelstring_test;

namespace {

// Used for literals that hold U+0003 or placeholder characters. Without a length, fromUtf16 reads
// up to the terminating zero, so a literal passed here cannot contain U+0000.
QString u(const char16_t* s) { return QString::fromUtf16(s); }

// Turns on all four digging flags, for tests that must fill every nested text or show that a call
// does nothing even when digging is allowed.
constexpr TQDigOptions kDigEverywhere{
    .digInNotes = true, .digInTables = true, .digInInlines = true, .digInFloatingTextBoxes = true};

// Flags the words of a list: a word is a run of letters and apostrophes. Records every call.
class ListSpellChecker final : public TQSpellCheckerService {
public:
    struct Call {
        QString string;
        std::uint64_t start;
        QString language;
    };

    explicit ListSpellChecker(std::set<QString> misspelled) : misspelled_(std::move(misspelled)) {}

    // Scans from start and returns the first listed word, with its location counted from the
    // beginning of string and not from start. For "in teh box" and start 0, "in" passes, the blank
    // is skipped, and {3, 3} comes back. A start in the middle of a word treats the rest of it as
    // a word.
    Range checkSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start,
                                                  const QString& language) override {
        // Logged before the scan, so calls that find nothing are recorded too; the tests use the
        // log to prove which texts were never handed over.
        calls.push_back({string, start, language});
        const auto isWordCharacter = [](QChar c) { return c.isLetter() || c == QLatin1Char('\''); };
        for (auto i = static_cast<qsizetype>(start); i < string.size();) {
            if (!isWordCharacter(string[i])) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < string.size() && isWordCharacter(string[end])) ++end;
            if (misspelled_.count(string.mid(i, end - i)))
                return MakeRange(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(end - i));
            // end is past i here because string[i] was a word character, so the loop moves forward
            // on every turn and ends.
            i = end;
        }
        return NotFoundRange();
    }

    QStringList checkedStrings() const {
        QStringList out;
        for (const Call& call : calls) out << call.string;
        return out;
    }

    std::vector<Call> calls;

private:
    std::set<QString> misspelled_;
};

// Converts a Ref to a concrete content class into the ObjectRef that attribute lists hold, so the
// initializer lists below can name their objects directly.
ObjectRef object(const Ref<const Object>& o) { return o; }

// The marked stretches of a string, in order.
std::vector<Range> marks(const AttributedString& s) {
    std::vector<Range> out;
    // The enumeration covers the full length, and stretches without the attribute arrive with a
    // null value, which the callback drops. An unmarked string therefore gives an empty vector.
    s.enumerateAttributeInRange(kCharacterSpellingKey, MakeRange(0, s.length()),
                                [&](const ObjectRef& v, Range r, bool&) {
                                    if (v) out.push_back(r);
                                });
    return out;
}

void mark(AttributedString& s, Range r) {
    // Stores the same value the checking pass stores, so marks set by hand and marks set by the
    // pass look alike to the functions under test.
    s.addAttributeValueRange(kCharacterSpellingKey, ObjectRef(TQBool::yes()), r);
}

Ref<TQTextLanguage> language(const char* identifier, const char* spelling) {
    // The identifier is passed for both of the first two arguments. The spelling string is what
    // the checker receives as its language, and an empty one makes the passes skip the text.
    return makeRef<TQTextLanguage>(QString::fromUtf8(identifier), QString::fromUtf8(identifier), 0,
                                   QString::fromUtf8(spelling), std::nullopt);
}

Ref<const Dictionary> inLanguage(const Ref<TQTextLanguage>& l) { return attrs({{kTextLanguageKey, ObjectRef(l)}}); }

// ---- Doubles of content objects that record what the passes do to them

// A floating element on the first page holding the graphic object.
Ref<const TQFloatingElement> floating(Ref<const TQGraphicObject> graphic) {
    // Each call draws a fresh element ID, so several elements can share one container without
    // their IDs clashing.
    return makeRef<TQFloatingElement>(std::move(graphic), TQFloatingElement::generateUniqueElementID(), 0,
                                      MakePoint(0, 0));
}

Ref<const TQFloatingElementsContainer> floatingBoxes(const std::vector<Ref<const TQFloatingElement>>& elements) {
    return TQFloatingElementsContainer::withAllElements(elements);
}

template <class T>
Ref<const T> objectAt(const AttributedString& s, const QString& key, std::uint64_t i) {
    // Returns the object stored in the string at that moment. Tests compare its address with the
    // one they put in, to see whether a pass replaced it.
    return refCast<const T>(s.attributeAtIndex(key, i));
}

// GoogleTest builds a new fixture object for each test, so the checker's call log starts empty
// every time.
class SpellingMarks : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the character database is shared state that
    // the tests expect to be ready.
    static void SetUpTestSuite() { initializeCharacterDatabase(); }

    // Checks the whole string (all of it, end-of-text character included), no digging.
    void checkAll(AttributedString& s) { checkSpellingInRange(s, MakeRange(0, s.length()), &checker, {}); }

    // The words the checker flags. A test text may use other words freely, but one of these three
    // counts as misspelled wherever it appears as a whole word.
    ListSpellChecker checker{{QStringLiteral("teh"), QStringLiteral("wrld"), QStringLiteral("cta")}};
};

TEST_F(SpellingMarks, MisspelledWordsAreMarkedEachCheckedAlone) {
    const auto english = language("en-test", "en_US");
    // Positions: "teh" 0-2, "cat" 4-6, the digits 9-12, the dash 14, "wrld" 16-19 and the end
    // character 20.
    auto s = text(u(u"teh cat, 2024 \u2014 wrld\u0003"), inLanguage(english));
    checkAll(*s);
    EXPECT_EQ(marks(*s), (std::vector<Range>{MakeRange(0, 3), MakeRange(16, 4)}));
    // Digits, dashes and punctuation are never handed to the checker; every word alone from 0.
    EXPECT_EQ(checker.checkedStrings(),
              (QStringList{QStringLiteral("teh"), QStringLiteral("cat"), QStringLiteral("wrld")}));
    for (const auto& call : checker.calls) {
        // Since each word is passed alone, the checker answers in positions of that word. For
        // "wrld" it answers {0, 4}, and the pass has to add the word's own start, 16, to get the
        // mark expected above.
        EXPECT_EQ(call.start, 0u);
        EXPECT_EQ(call.language, QStringLiteral("en_US"));
    }
    EXPECT_EQ(s->attributeAtIndex(kCharacterSpellingKey, 0).get(), TQBool::yes());
}

TEST_F(SpellingMarks, LanguagesOfWords) {
    const auto silent = language("silent-test", "");
    // Three runs hold the same word at 0, 4 and 8, so only the language decides the outcome. The
    // middle one has an empty spelling language: it gets no mark and causes no call, which is why
    // two calls are expected and not three.
    auto s = text(QStringLiteral("teh "));
    append(*s, QStringLiteral("teh "), inLanguage(silent));
    append(*s, QStringLiteral("teh"), inLanguage(language("de-test", "de_DE")));
    append(*s, u(u"\u0003"));
    checkAll(*s);
    // The none language checks in "any"; an empty spelling language skips the word.
    EXPECT_EQ(marks(*s), (std::vector<Range>{MakeRange(0, 3), MakeRange(8, 3)}));
    // An assertion and not an expectation, because the subscripts that follow would read past the
    // vector if fewer calls were made.
    ASSERT_EQ(checker.calls.size(), 2u);
    EXPECT_EQ(checker.calls[0].language, QStringLiteral("any"));
    EXPECT_EQ(checker.calls[1].language, QStringLiteral("de_DE"));
}

TEST_F(SpellingMarks, RecheckingReplacesOldMarksOnlyForRangesOfTwoOrMore) {
    auto s = text(u(u"cat teh dog\u0003"));
    // "cat" is spelled correctly, so this mark is stale on purpose: a later check has to remove
    // it, while a range too short to be checked must leave it.
    mark(*s, MakeRange(0, 3));
    // One character: not checked, the old marks stay.
    checkSpellingInRange(*s, MakeRange(1, 1), &checker, {});
    EXPECT_EQ(marks(*s), std::vector<Range>{MakeRange(0, 3)});
    EXPECT_TRUE(checker.calls.empty());
    // The stale mark goes, the misspelled word is marked.
    checkAll(*s);
    EXPECT_EQ(marks(*s), std::vector<Range>{MakeRange(4, 3)});
    // Without a checker nothing changes.
    checkSpellingInRange(*s, MakeRange(0, s->length()), nullptr, kDigEverywhere);
    EXPECT_EQ(marks(*s), std::vector<Range>{MakeRange(4, 3)});
}

TEST_F(SpellingMarks, AFoundRangeOutsideTheWordIsCut) {
    class WildChecker final : public TQSpellCheckerService {
    public:
        Range checkSpellingOfStringStartingAtLanguage(const QString&, std::uint64_t, const QString&) override {
            // Answers the same range for any word, starting at its second character and running
            // far beyond its end.
            return MakeRange(1, 100);
        }
    } wild;
    auto s = text(u(u"abc de\u0003"));
    checkSpellingInRange(*s, MakeRange(0, s->length()), &wild, {});
    // "abc" lies at 0-2, so 1..100 is cut to {1, 2}. "de" lies at 4-5, so the answer moves to 5
    // and is cut to one character. Without the cut, the first word's mark would spill over the
    // blank and the next word.
    EXPECT_EQ(marks(*s), (std::vector<Range>{MakeRange(1, 2), MakeRange(5, 1)}));
}

TEST_F(SpellingMarks, RangesOutsideTheStringRaise) {
    auto s = text(u(u"teh\u0003"));
    // The string has four characters. {5, 0} is empty but starts past the end, {2, 3} starts
    // inside and would end at 5, and the last takes the not-found constant as its length.
    const Range bad[] = {MakeRange(5, 0), MakeRange(2, 3), MakeRange(1, kNotFound)};
    for (const Range& r : bad) {
        try {
            checkSpellingInRange(*s, r, &checker, kDigEverywhere);
            ADD_FAILURE() << "no exception for " << StringFromRange(r).toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), kRangeException);
        }
        EXPECT_THROW(removeSpellingMarksInRange(*s, r), Exception);
        EXPECT_THROW(getNextMispelledRangeInRange(*s, r), Exception);
        EXPECT_THROW(getLanguageRangeInRangeLanguage(*s, r, nullptr), Exception);
    }
    // The bounds test has to come before any work: after all the failing calls the checker has not
    // been asked anything and the string carries no mark.
    EXPECT_TRUE(checker.calls.empty());
    EXPECT_TRUE(marks(*s).empty());
}

// A main text holding one inline element of each kind (and a table), all with misspelled texts.
struct Inlines {
    // Members are initialized in the order they are declared, so boxText must stay before box, and
    // the cells before the table that takes them.
    Ref<const TQAutotitle> autotitle = makeAutotitle(text(u(u"teh title\u0003")));
    Ref<const TQExternalCitation> citation = makeCitation(text(u(u"teh")));
    Ref<const TQExternalCitation> emptyCitation = makeCitation(text(QString()));
    Ref<const TQHyperlink> hyperlink = makeHyperlink(QStringLiteral("teh link"));
    Ref<const TQHyperlink> shortLink = makeHyperlink(QStringLiteral("x"));
    // Kept apart from the box so that tests can read the very string the box was built on; marks
    // appear in it because box texts are changed in place.
    Ref<AttributedString> boxText = text(u(u"in teh box\u0003"));
    Ref<const FakeTextBox> box = makeRef<FakeTextBox>(boxText);
    Ref<const FakeCell> cell1 = makeRef<FakeCell>(text(u(u"teh cell\u0003")));
    Ref<const FakeCell> cell2 = makeRef<FakeCell>(text(u(u"ok\u0003")));
    Ref<const FakeTable> table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{cell1, cell2});
    // Declared last among the members and filled by the constructor. The tests use fixed indexes
    // into it, so any text added before its end shifts the positions noted below.
    Ref<AttributedString> s = text(QStringLiteral("ab "));

    Inlines() {
        // Each element covers a run of placeholder characters that all carry the same object. A
        // pass must treat such a run as one element, not as one per character.
        append(*s, u(u"\uF6FD\uF6FD\uF6FD"), attrs({{kInlineAutotitleKey, object(autotitle)}}));  // 3-5
        append(*s, u(u"\uF6FE\uF6FE"), attrs({{kInlineExternalCitationKey, object(citation)}}));  // 6-7
        append(*s, u(u"\uF6FE"), attrs({{kInlineExternalCitationKey, object(emptyCitation)}}));   // 8
        append(*s, u(u"\uF702\uF702"), attrs({{kHyperlinkKey, object(hyperlink)}}));              // 9-10
        append(*s, u(u"\uF702"), attrs({{kHyperlinkKey, object(shortLink)}}));                    // 11
        append(*s, u(u"\uFFFC"), attrs({{kInlineElementObjectKey, object(box)}}));                // 12
        append(*s, u(u"\uF400\uF400\uF400"), attrs({{kInlineTableKey, object(table)}}));          // 13-15
        append(*s, u(u" teh\u0003"));                                                             // 16-20
    }
    // Reads the element back from the string, while the member autotitle stays the one put in at
    // first. After a digging pass the two can differ.
    Ref<const TQAutotitle> autotitleNow() const { return objectAt<TQAutotitle>(*s, kInlineAutotitleKey, 3); }
    Ref<const TQExternalCitation> citationNow() const {
        return objectAt<TQExternalCitation>(*s, kInlineExternalCitationKey, 6);
    }
};

TEST_F(SpellingMarks, DiggingIntoInlinesReplacesThemByCheckedCopies) {
    Inlines in;
    checkSpellingInRange(*in.s, MakeRange(0, in.s->length()), &checker, {.digInInlines = true});
    // The only misspelled word of the main text itself is the "teh" at 17-19; the placeholder
    // characters get no marks.
    EXPECT_EQ(marks(*in.s), std::vector<Range>{MakeRange(17, 3)});

    // The autotitle is replaced over its whole range by one copy whose title is marked; the old
    // one keeps its title.
    const auto autotitle = in.autotitleNow();
    ASSERT_TRUE(autotitle);
    EXPECT_NE(autotitle.get(), in.autotitle.get());
    // Index 5 is the last character of the run and autotitleNow reads index 3. Equal addresses
    // prove that one copy was set over the run, not a separate copy for each character.
    EXPECT_EQ(objectAt<TQAutotitle>(*in.s, kInlineAutotitleKey, 5).get(), autotitle.get());
    EXPECT_EQ(marks(*autotitle->attributedTitle()), std::vector<Range>{MakeRange(0, 3)});
    EXPECT_TRUE(marks(*in.autotitle->attributedTitle()).empty());
    // The citation likewise, its end character not checked.
    const auto citation = in.citationNow();
    EXPECT_NE(citation.get(), in.citation.get());
    EXPECT_EQ(objectAt<TQExternalCitation>(*in.s, kInlineExternalCitationKey, 7).get(), citation.get());
    EXPECT_EQ(marks(*citation->tempCitation()), std::vector<Range>{MakeRange(0, 3)});
    EXPECT_TRUE(marks(*in.citation->tempCitation()).empty());
    // The hyperlink likewise, its display text marked; texts shorter than two characters are left
    // alone.
    const auto hyperlink = objectAt<TQHyperlink>(*in.s, kHyperlinkKey, 9);
    EXPECT_NE(hyperlink.get(), in.hyperlink.get());
    EXPECT_EQ(objectAt<TQHyperlink>(*in.s, kHyperlinkKey, 10).get(), hyperlink.get());
    // The copy must keep its identity and its text; only the marks on the display text may differ
    // from the original.
    EXPECT_EQ(hyperlink->identification(), in.hyperlink->identification());
    EXPECT_EQ(hyperlink->displayText()->string(), QStringLiteral("teh link"));
    EXPECT_EQ(marks(*hyperlink->displayText()), std::vector<Range>{MakeRange(0, 3)});
    EXPECT_TRUE(marks(*in.hyperlink->displayText()).empty());
    // The empty citation and the one-character link keep their addresses: a text too short to
    // check must not even cause a copy.
    EXPECT_EQ(objectAt<TQExternalCitation>(*in.s, kInlineExternalCitationKey, 8).get(), in.emptyCitation.get());
    EXPECT_EQ(objectAt<TQHyperlink>(*in.s, kHyperlinkKey, 11).get(), in.shortLink.get());
    // The text box's text is marked in place.
    EXPECT_EQ(marks(*in.boxText), std::vector<Range>{MakeRange(3, 3)});
    // Tables are entered only when asked.
    EXPECT_TRUE(marks(*in.cell1->contents()).empty());
    EXPECT_EQ(in.cell1->cacheClears, 0);
    // "link" is spelled correctly, so no mark shows that it was looked at; the call log does. The
    // same log shows that the one-character link and the cell texts were never passed on.
    EXPECT_TRUE(checker.checkedStrings().contains(QStringLiteral("link")));
    EXPECT_FALSE(checker.checkedStrings().contains(QStringLiteral("x")));
    EXPECT_FALSE(checker.checkedStrings().contains(QStringLiteral("cell")));
}

TEST_F(SpellingMarks, DiggingIntoTablesChecksEveryCellOnce) {
    Inlines in;
    // Only the table flag is set, yet the text box is expected to be checked as well: digging into
    // tables includes the inline elements.
    checkSpellingInRange(*in.s, MakeRange(0, in.s->length()), &checker, {.digInTables = true});
    EXPECT_EQ(marks(*in.cell1->contents()), std::vector<Range>{MakeRange(0, 3)});
    // The three table characters stand for one table: each cell's cache is cleared once, and the
    // table's once after its cells.
    EXPECT_EQ(in.cell1->cacheClears, 1);
    EXPECT_EQ(in.cell2->cacheClears, 1);
    EXPECT_EQ(in.table->clears, std::vector<bool>{false});
    // The inline elements are dug into with the tables.
    EXPECT_EQ(marks(*in.boxText), std::vector<Range>{MakeRange(3, 3)});
}

TEST_F(SpellingMarks, DiggingFromAOneCharacterRangeVisitsTheNextPlaceOnce) {
    Inlines in;
    // The range holds only "a": not checked itself, but the first digging place after it is
    // visited, and no other.
    checkSpellingInRange(*in.s, MakeRange(0, 1), &checker, {.digInTables = true, .digInInlines = true});
    // The first place after index 0 is the autotitle at 3, so its title is marked. The citation at
    // 6 keeps its address and the box text stays unmarked, because the search stops after that one
    // place.
    EXPECT_EQ(marks(*in.autotitleNow()->attributedTitle()), std::vector<Range>{MakeRange(0, 3)});
    EXPECT_EQ(in.citationNow().get(), in.citation.get());
    EXPECT_TRUE(marks(*in.boxText).empty());
    // An empty range digs nowhere.
    Inlines other;
    // A second, untouched set of inlines is needed here, since the autotitle of the first has
    // already been replaced.
    checkSpellingInRange(*other.s, MakeRange(0, 0), &checker, kDigEverywhere);
    EXPECT_EQ(other.autotitleNow().get(), other.autotitle.get());
}

TEST_F(SpellingMarks, FloatingTextBoxesOfThePageRangesTouched) {
    auto first = text(u(u"teh one\u0003"));
    auto second = text(u(u"teh two\u0003"));
    auto boxes = [](const Ref<AttributedString>& t) {
        // The image stands before the text box on purpose: the pass has to step over a floating
        // element without text and still reach the box behind it.
        return floatingBoxes(std::vector<Ref<const TQFloatingElement>>{floating(makeRef<FakeImage>()),
                                                                       floating(makeRef<FakeTextBox>(t))});
    };
    // The two runs carry different containers: the first covers 0-2, the second 3-5. Which box
    // gets checked depends only on which of these runs the range touches.
    auto s = text(u(u"ab\uF501"), attrs({{kFloatingElementsKey, ObjectRef(boxes(first))}}));
    append(*s, u(u"cd\u0003"), attrs({{kFloatingElementsKey, ObjectRef(boxes(second))}}));
    checkSpellingInRange(*s, MakeRange(0, 2), &checker, {.digInFloatingTextBoxes = true});
    EXPECT_EQ(marks(*first), std::vector<Range>{MakeRange(0, 3)});
    EXPECT_TRUE(marks(*second).empty());
    // Covers 1-4 and so reaches into the second run, although it neither starts nor ends on a
    // boundary between the runs.
    checkSpellingInRange(*s, MakeRange(1, 4), &checker, {.digInFloatingTextBoxes = true});
    EXPECT_EQ(marks(*second), std::vector<Range>{MakeRange(0, 3)});
}

TEST_F(SpellingMarks, RemovingMarksInARange) {
    auto s = text(u(u"cat teh dog teh\u0003"));
    // The result tells whether there was anything to remove: false for a string without marks, and
    // false again below for the range over "dog", which lies between two marks.
    EXPECT_FALSE(removeSpellingMarksInRange(*s, MakeRange(0, s->length())));
    mark(*s, MakeRange(4, 3));
    mark(*s, MakeRange(12, 3));
    EXPECT_FALSE(removeSpellingMarksInRange(*s, MakeRange(8, 3)));
    // A mark anywhere in the range clears the whole range.
    EXPECT_TRUE(removeSpellingMarksInRange(*s, MakeRange(5, 8)));
    // The range covered 5-12. Of the mark at 4-6 only position 4 remains, and of the one at 12-14
    // only 13 and 14: marks are cut at the edges of the range and not removed whole.
    EXPECT_EQ(marks(*s), (std::vector<Range>{MakeRange(4, 1), MakeRange(13, 2)}));
}

TEST_F(SpellingMarks, NextMarkedStretch) {
    auto s = text(u(u"cat teh dog teh\u0003"));
    EXPECT_EQ(getNextMispelledRangeInRange(*s, MakeRange(0, s->length())), NotFoundRange());
    mark(*s, MakeRange(4, 3));
    mark(*s, MakeRange(12, 3));
    // Other attributes inside a stretch do not split it.
    s->addAttributeValueRange(kTextLanguageKey, ObjectRef(language("x-test", "x")), MakeRange(5, 1));
    EXPECT_EQ(getNextMispelledRangeInRange(*s, MakeRange(0, s->length())), MakeRange(4, 3));
    // The stretch found is cut to the range on both sides. Starting at 5, the mark at 4-6 shows as
    // {5, 2}; the next range ends after 12 and gives {12, 1}; the last ends after 11 and finds
    // nothing.
    EXPECT_EQ(getNextMispelledRangeInRange(*s, MakeRange(5, 10)), MakeRange(5, 2));
    EXPECT_EQ(getNextMispelledRangeInRange(*s, MakeRange(7, 6)), MakeRange(12, 1));
    EXPECT_EQ(getNextMispelledRangeInRange(*s, MakeRange(7, 5)), NotFoundRange());
}

TEST_F(SpellingMarks, RemovingAllMarksDigsAsAsked) {
    Inlines in;
    auto note = makeRef<FakeNote>(text(u(u"teh note\u0003")));
    auto floatingText = text(u(u"teh float\u0003"));
    // Inserted before the last character, so U+0003 stays at the end and the positions 3-15 used
    // to look up the inline elements do not move.
    in.s->insertAttributedStringAtIndex(*text(u(u"\uF600"), attrs({{kInlineNoteKey, object(note)}})),
                                        in.s->length() - 1);
    // Set after the insertion so that the note's character is covered by the floating elements
    // too.
    in.s->addAttributeValueRange(kFloatingElementsKey,
                                 ObjectRef(floatingBoxes(std::vector<Ref<const TQFloatingElement>>{
                                     floating(makeRef<FakeTextBox>(floatingText))})),
                                 MakeRange(0, in.s->length()));
    checkSpellingInRange(*in.s, MakeRange(0, in.s->length()), &checker, kDigEverywhere);
    // These assertions make sure there are marks to lose. Without them, the checks for empty
    // results below would pass even if the first pass had marked nothing.
    ASSERT_FALSE(marks(*in.s).empty());
    ASSERT_FALSE(marks(*in.cell1->contents()).empty());
    ASSERT_FALSE(marks(*floatingText).empty());

    // Inlines only: the main text, inline texts and text boxes; no cells, notes or floating boxes.
    EXPECT_TRUE(removeSpellingAttributes(*in.s, {.digInInlines = true}));
    EXPECT_TRUE(marks(*in.s).empty());
    EXPECT_TRUE(marks(*in.autotitleNow()->attributedTitle()).empty());
    EXPECT_TRUE(marks(*in.citationNow()->renderedString()).empty());
    EXPECT_TRUE(marks(*in.boxText).empty());
    EXPECT_FALSE(marks(*in.cell1->contents()).empty());
    EXPECT_FALSE(marks(*floatingText).empty());
    EXPECT_TRUE(marks(*objectAt<TQHyperlink>(*in.s, kHyperlinkKey, 9)->displayText()).empty());
    // Removal, like checking, leaves an element alone when it has no marks; the short link is
    // still the object put in at the start.
    EXPECT_EQ(in.shortLink.get(), objectAt<TQHyperlink>(*in.s, kHyperlinkKey, 11).get());
    EXPECT_FALSE(marks(*note->text()).empty());

    // The main text and its inlines are already clear, so the true result can come only from marks
    // in the cells or the floating box.
    EXPECT_TRUE(removeSpellingAttributes(*in.s, {.digInTables = true, .digInFloatingTextBoxes = true}));
    EXPECT_TRUE(marks(*in.cell1->contents()).empty());
    EXPECT_EQ(in.cell1->markRenderingDrops, 1);
    // The second cell had no misspelled word, yet it too drops its rendering exactly once when the
    // tables are cleaned.
    EXPECT_EQ(in.cell2->markRenderingDrops, 1);
    EXPECT_TRUE(marks(*floatingText).empty());
    EXPECT_FALSE(marks(*note->text()).empty());
}

// Inlines with a note and a floating text box besides: every kind of text a pass can enter.
struct AllPlaces : Inlines {
    Ref<FakeNote> note = makeRef<FakeNote>(text(u(u"teh note\u0003")));
    Ref<AttributedString> floatingText = text(u(u"teh float\u0003"));

    AllPlaces() {
        // The base constructor has already built s, and the two members above are initialized
        // before this body runs, so the full string can be extended here.
        s->insertAttributedStringAtIndex(*text(u(u"\uF600"), attrs({{kInlineNoteKey, object(note)}})), s->length() - 1);
        s->addAttributeValueRange(kFloatingElementsKey,
                                  ObjectRef(floatingBoxes(std::vector<Ref<const TQFloatingElement>>{
                                      floating(makeRef<FakeTextBox>(floatingText))})),
                                  MakeRange(0, s->length()));
    }
    // Whether the text box's, the first cell's, the note's and the floating box's texts hold marks.
    std::vector<bool> marked() const {
        // The order of the four values is fixed, and the expected lists in the test below depend
        // on it: text box, first cell, note, floating box.
        return {!marks(*boxText).empty(), !marks(*cell1->contents()).empty(), !marks(*note->text()).empty(),
                !marks(*floatingText).empty()};
    }
};

TEST_F(SpellingMarks, NamedFormsTakeTheFlagsInTheOrderOfTheirNames) {
    struct Case {
        const char* name;
        TQDigOptions options;
        std::vector<bool> reached;
    };
    // One flag is set per case, so swapping any two of the four would reach a different set of
    // texts and show up here. Tables reach two kinds of text, because their pass includes the
    // inlines.
    const Case cases[] = {
        {"notes", {.digInNotes = true}, {false, false, true, false}},
        {"tables, with their inlines", {.digInTables = true}, {true, true, false, false}},
        {"inlines", {.digInInlines = true}, {true, false, false, false}},
        {"floating text boxes", {.digInFloatingTextBoxes = true}, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQDigOptions& o = c.options;
        AllPlaces checked;
        // The four flags are all bool and the compiler accepts them in any order. Here it is
        // notes, floating text boxes, tables, inlines, which differs from the removing function
        // below.
        checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlines(
            *checked.s, MakeRange(0, checked.s->length()), &checker, o.digInNotes, o.digInFloatingTextBoxes,
            o.digInTables, o.digInInlines);
        EXPECT_EQ(checked.marked(), c.reached);

        AllPlaces cleaned;
        // Every place is marked first, so whatever is still marked after the removal was not
        // entered.
        checkSpellingInRange(*cleaned.s, MakeRange(0, cleaned.s->length()), &checker, kDigEverywhere);
        // The order here is notes, tables, inlines, floating text boxes.
        removeSpellingAttributesDigInTablesDigInInlinesDigInFloatingTextBoxes(*cleaned.s, o.digInNotes, o.digInTables,
                                                                              o.digInInlines, o.digInFloatingTextBoxes);
        std::vector<bool> kept;
        // A text loses its marks exactly when it is reached, so the expectation is the inverse.
        // For tables, reached {true, true, false, false} gives kept {false, false, true, true}.
        for (const bool reached : c.reached) kept.push_back(!reached);
        EXPECT_EQ(cleaned.marked(), kept);
    }
}

TEST_F(SpellingMarks, CopyWithoutMarks) {
    Inlines in;
    checkSpellingInRange(*in.s, MakeRange(0, in.s->length()), &checker, {.digInInlines = true});
    const auto before = marks(*in.s);
    ASSERT_FALSE(before.empty());
    const auto copy = attributedStringByRemovingSpellingMarks(*in.s);
    EXPECT_TRUE(marks(*copy).empty());
    // The copy needs an autotitle of its own without marks. Clearing the shared one in place would
    // also take the marks from the source string, which is checked next.
    EXPECT_TRUE(marks(*objectAt<TQAutotitle>(*copy, kInlineAutotitleKey, 3)->attributedTitle()).empty());
    // The receiver keeps its marks and its checked inline elements.
    EXPECT_EQ(marks(*in.s), before);
    EXPECT_FALSE(marks(*in.autotitleNow()->attributedTitle()).empty());
    EXPECT_EQ(copy->string(), in.s->string());
}

TEST_F(SpellingMarks, LanguageRuns) {
    const auto en = language("en-test", "en_US");
    const auto de = language("de-test", "de_DE");
    auto s = text(QStringLiteral("ab"), inLanguage(en));
    // Same language as before but with an extra attribute, so the attribute runs split at 2 while
    // the language does not. The positions are en 0-3, de 4-5 and no language 6-7.
    append(*s, QStringLiteral("cd"), attrs({{kTextLanguageKey, ObjectRef(en)}, {kMarkerKey, box("m")}}));
    append(*s, QStringLiteral("ef"), inLanguage(de));
    append(*s, QStringLiteral("gh"));
    Ref<const TQTextLanguage> found;
    // Starts inside the English stretch and must run on over the split at 2, ending before the
    // German text at 4: {1, 3}.
    EXPECT_EQ(getLanguageRangeInRangeLanguage(*s, MakeRange(1, 7), &found), MakeRange(1, 3));
    EXPECT_EQ(found.get(), en.get());
    EXPECT_EQ(getLanguageRangeInRangeLanguage(*s, MakeRange(4, 1), &found), MakeRange(4, 1));
    EXPECT_EQ(found.get(), de.get());
    EXPECT_EQ(getLanguageRangeInRangeLanguage(*s, MakeRange(6, 2), &found), MakeRange(6, 2));
    // Text without a language yields the none language object and not a null reference, so callers
    // can use the result directly.
    EXPECT_TRUE(found->isNone());
    EXPECT_EQ(getLanguageRangeInRangeLanguage(*s, MakeRange(2, 0), &found), MakeRange(2, 0));
    EXPECT_EQ(found.get(), en.get());
    // An empty range at the very end, 8, is valid although no character stands there, and it
    // reports the none language. At 2 above, an empty range reports the language of the character
    // that follows.
    EXPECT_EQ(getLanguageRangeInRangeLanguage(*s, MakeRange(8, 0), &found), MakeRange(8, 0));
    EXPECT_TRUE(found->isNone());
}

// ---- Notes and the search from a location walk the document's texts

TEST_F(SpellingMarks, NotesInTheRangeAreChecked) {
    auto inside = makeRef<FakeNote>(text(u(u"teh inside\u0003")));
    auto outside = makeRef<FakeNote>(text(u(u"teh outside\u0003")));
    auto s = text(QStringLiteral("ab"));
    append(*s, u(u"\uF600"), attrs({{kInlineNoteKey, object(inside)}}));
    append(*s, QStringLiteral(" cd "));
    append(*s, u(u"\uF600"), attrs({{kInlineNoteKey, object(outside)}}));
    append(*s, u(u"\u0003"));
    // The notes stand at 2 and 7. The range covers 0-4 and so holds only the first; the second
    // must be neither marked nor flushed.
    checkSpellingInRange(*s, MakeRange(0, 5), &checker, {.digInNotes = true});
    EXPECT_EQ(marks(*inside->text()), std::vector<Range>{MakeRange(0, 3)});
    EXPECT_EQ(inside->flushes, 1);
    EXPECT_TRUE(marks(*outside->text()).empty());
    EXPECT_EQ(outside->flushes, 0);

    checkSpellingInRange(*s, MakeRange(0, s->length()), &checker, {.digInNotes = true});
    EXPECT_FALSE(marks(*outside->text()).empty());
    EXPECT_TRUE(removeSpellingAttributes(*s, {.digInNotes = true}));
    EXPECT_TRUE(marks(*inside->text()).empty());
    EXPECT_TRUE(marks(*outside->text()).empty());
}

TEST_F(SpellingMarks, NotesInsideCellsAreChecked) {
    auto note = makeRef<FakeNote>(text(u(u"teh\u0003")));
    auto cellText = text(QStringLiteral("x"));
    append(*cellText, u(u"\uF600"), attrs({{kInlineNoteKey, object(note)}}));
    append(*cellText, u(u"\u0003"));
    auto cell = makeRef<FakeCell>(cellText);
    auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{cell});
    auto s = text(QStringLiteral("a"));
    append(*s, u(u"\uF400"), attrs({{kInlineTableKey, object(table)}}));
    append(*s, u(u"\u0003"));
    // Only the note flag is set, but the note sits inside a table cell. The pass has to walk
    // through cells to find notes even when it was not asked to check the cell texts themselves.
    checkSpellingInRange(*s, MakeRange(0, s->length()), &checker, {.digInNotes = true});
    EXPECT_EQ(marks(*note->text()), std::vector<Range>{MakeRange(0, 3)});
}

TEST_F(SpellingMarks, SearchFromALocationFindsAWordInsideAnAutotitle) {
    // Every flow of the default setup shows its titles.
    const TQAutotitleSetup setup{nullptr};
    auto autotitle = makeAutotitle(text(u(u"a teh b\u0003")));
    auto s = text(QStringLiteral("good "));
    // Seven placeholder characters at 5-11, as many as the title has characters before its end
    // mark. The main text goes on at 12, with "cta" at 13-15.
    append(*s, u(u"\uF6FD\uF6FD\uF6FD\uF6FD\uF6FD\uF6FD\uF6FD"), attrs({{kInlineAutotitleKey, object(autotitle)}}));
    append(*s, u(u" cta\u0003"));
    const TQTextLocationRange found =
        checkSpellingStartingAtTextLocationSpellCheckerAutotitleSetup(*s, TQTextLocationMakePlain(0), &checker, &setup);
    // A hit inside an autotitle is given by two numbers: 5, where the element starts in the main
    // text, and 2, the place of "teh" within the title.
    EXPECT_TRUE(TQTextLocationRangesEqual(found, TQTextLocationRangeMake(3, TQTextLocationMakeAutotitle(5, 2))))
        << TQTextLocationDescription(found.location).toStdString() << " " << found.length;
    // The search marks nothing.
    EXPECT_TRUE(marks(*autotitle->attributedTitle()).empty());
    // From after the autotitle: the word of the main text.
    const TQTextLocationRange after = checkSpellingStartingAtTextLocationSpellCheckerAutotitleSetup(
        *s, TQTextLocationMakePlain(12), &checker, &setup);
    EXPECT_TRUE(TQTextLocationRangesEqual(after, TQTextLocationRangeMake(3, TQTextLocationMakePlain(13))))
        << TQTextLocationDescription(after.location).toStdString();
    // Nothing left.
    ListSpellChecker happy{{}};
    const TQTextLocationRange none =
        checkSpellingStartingAtTextLocationSpellCheckerAutotitleSetup(*s, TQTextLocationMakePlain(0), &happy, &setup);
    EXPECT_TRUE(TQTextLocationRangesEqual(none, TQTextLocationRangeMakeEmpty()));
    EXPECT_TRUE(TQTextLocationRangesEqual(
        checkSpellingStartingAtTextLocationSpellCheckerAutotitleSetup(*s, TQTextLocationMakePlain(0), nullptr, &setup),
        TQTextLocationRangeMakeEmpty()));
}

TEST_F(SpellingMarks, SearchChecksLanguageRunsAndIgnoresWordsBeyondThem) {
    // "cta" lies in a run whose spelling language is empty: the checker, given each run's text
    // alone, never sees it beyond the first run; the run itself is skipped.
    auto s = text(QStringLiteral("ok "), inLanguage(language("en-test", "en_US")));
    append(*s, QStringLiteral("cta "), inLanguage(language("silent-test", "")));
    append(*s, QStringLiteral("fine teh\u0003"), inLanguage(language("de-test", "de_DE")));
    const TQTextLocationRange found = checkSpellingStartingAtTextLocationSpellCheckerAutotitleSetup(
        *s, TQTextLocationMakePlain(0), &checker, nullptr);
    // The runs start at 0, 3 and 7. In "fine teh" the checker finds the word at 5, and the run's
    // start is added: 7 + 5 = 12.
    EXPECT_TRUE(TQTextLocationRangesEqual(found, TQTextLocationRangeMake(3, TQTextLocationMakePlain(12))));
    ASSERT_EQ(checker.calls.size(), 2u);
    // The search hands over a whole run with its blanks and end character, unlike the marking
    // pass, which hands over single words.
    EXPECT_EQ(checker.calls[0].string, QStringLiteral("ok "));
    EXPECT_EQ(checker.calls[0].language, QStringLiteral("en_US"));
    EXPECT_EQ(checker.calls[1].string, QStringLiteral("fine teh\u0003"));
    EXPECT_EQ(checker.calls[1].language, QStringLiteral("de_DE"));
}

// ---- Resolving the text language of a run

class AttributeResolution : public ::testing::Test {
protected:
    // Constructed with the fixture and so present for the whole test body, before the character
    // style is created.
    const charstyletest::TestFonts fonts_;
};

TEST_F(AttributeResolution, TextLanguageOfARun) {
    const auto en = language("en-res-test", "en_US");
    const auto de = language("de-res-test", "de_DE");
    auto style = makeRef<TQCharacterStyle>();
    // Only variation 2 gets a language. The base keeps none, which is what the cases with
    // variation 1 or with no variation fall back to.
    style->setTextLanguageInVariation(de, 2);
    const ObjectRef styleRef(style);
    const ObjectRef variation2(TQCharacterStyleVariation::characterStyleVariationWithValue(2));
    const ObjectRef variation1(TQCharacterStyleVariation::characterStyleVariationWithValue(1));
    struct Case {
        const char* label;
        Ref<const Dictionary> attributes;
        const TQTextLanguage* expected;
    };
    // Listed from strongest to weakest: a language on the run beats the style, and the style's
    // variation beats its base. In the last case values of the wrong type lie under both keys;
    // they must be ignored like absent ones.
    const Case cases[] = {
        {"the run's own language",
         attrs({{kTextLanguageKey, ObjectRef(en)},
                {kCharacterStyleKey, styleRef},
                {kCharacterStyleVariationKey, variation2}}),
         en.get()},
        {"the style's language in the run's variation",
         attrs({{kCharacterStyleKey, styleRef}, {kCharacterStyleVariationKey, variation2}}), de.get()},
        {"a variation without its own language reads the base",
         attrs({{kCharacterStyleKey, styleRef}, {kCharacterStyleVariationKey, variation1}}),
         TQTextLanguage::noneLanguage().get()},
        {"no variation: the base", attrs({{kCharacterStyleKey, styleRef}}), TQTextLanguage::noneLanguage().get()},
        {"nothing", AttributedString::emptyAttributes(), TQTextLanguage::noneLanguage().get()},
        {"something else under the keys", attrs({{kTextLanguageKey, box("en")}, {kCharacterStyleKey, box("cs")}}),
         TQTextLanguage::noneLanguage().get()},
    };
    for (const Case& c : cases) {
        const Ref<const TQTextLanguage> resolved = resolveTextLanguage(*c.attributes);
        ASSERT_TRUE(resolved) << c.label;
        // Compares addresses, so the resolver has to return the very language object, and for the
        // fallback the shared none language, not an equal copy.
        EXPECT_EQ(resolved.get(), c.expected) << c.label;
    }
}

}  // namespace

}  // namespace kavrit

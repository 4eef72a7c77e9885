/*
 * Runs replace actions over attributed strings and checks the new text, the number of replacements
 * and the length changes reported to clients. A test builds a source string, gives it to a runner
 * with a literal to find and its replacement, applies the action and reads the runner's document
 * string. The runner keeps that string and its total count between passes, so a later pass
 * searches the result of the earlier one. The source and the elements in it must stay untouched,
 * since the runner works on a copy that it makes at the first replacement.
 */
#include "find/TQFindActionRunner.h"

#include "find/TQAttributedSearch.h"
#include "find/tests/FindTestSupport.h"

#include "model/strings/tests/ModelStringTestSupport.h"
#include "model/strings/tests/TrackChangesTestSupport.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQNote.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {

using namespace findtest;
using namespace modelstring_test;

namespace {

Ref<const TQRegexGroup> replaceWith(const char16_t* text) { return root({lit(text)}); }

// Notes every length change the runner reports, in order. The two lists run in parallel: entry n
// of parts is the kind of text that changed, entry n of deltas by how many units.
struct Recorder final : TQElementLengthChangeNotificationClient {
    void elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed, std::int64_t delta) override {
        parts.push_back(changed.documentPart()->type());
        deltas.push_back(delta);
    }
    std::vector<int> parts;
    std::vector<std::int64_t> deltas;
};

// The runner over the text, replacing the word everywhere.
struct ReplaceRun {
    // Builds both expressions from literals and readies the runner. The runner is given the
    // address of the member clients, so an object of this type must stay where it was made: a copy
    // would still report to the first one's recorder.
    explicit ReplaceRun(Ref<const AttributedString> s, const char16_t* find, const char16_t* replace,
                        std::uint16_t location = kTQMatchLocationEverywhere)
        : regex(root({lit(find)})), replacement(replaceWith(replace)), location(location) {
        runner.setDocumentString(std::move(s));
        runner.setLengthChangeClients({&clients});
    }
    // Applies the action once and returns the number of replacements of this pass. The action
    // carries plain pointers; the members regex and replacement keep their targets alive, and a
    // test may exchange regex before the call.
    std::uint64_t operator()() {
        return runner.applyFindAction(
            {.regex = regex.get(), .matchLocation = location, .replaceRegex = replacement.get()});
    }
    QString result() const { return runner.documentString()->string(); }
    Ref<const TQRegexGroup> regex;
    Ref<const TQRegexGroup> replacement;
    std::uint16_t location;
    // Declared before runner and therefore destroyed after it, so the runner's pointer to it stays
    // good for the runner's whole life.
    Recorder clients;
    TQFindActionRunner runner;
};

// Builds before, one placeholder character that carries the note, then after and the end mark. The
// note stands at the index that equals the length of before: 2 for "x ".
Ref<AttributedString> withNote(const QString& before, const Ref<const TQNote>& note, const QString& after) {
    auto s = text(before);
    append(*s, QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, note}}));
    append(*s, after + kEOT);
    return s;
}

TEST(ReplaceAll, NoMatchMakesNoCopy) {
    const Ref<const AttributedString> s = text(QStringLiteral("abc") + kEOT);
    ReplaceRun run(s, u"x", u"y");
    // Without a match the runner must not copy: it hands back the very same object, and clients
    // hear nothing.
    EXPECT_EQ(run(), 0u);
    EXPECT_FALSE(run.runner.hasWorkingCopy());
    EXPECT_EQ(run.runner.documentString().get(), s.get());
    EXPECT_TRUE(run.clients.deltas.empty());
}

TEST(ReplaceAll, AReplacementIsNotMatchedAgain) {
    ReplaceRun run(text(QStringLiteral("a ba") + kEOT), u"a", u"aa");
    // The a at 0 and the one at 3 are found. The search goes on behind the inserted aa; searching
    // inside it would find a again without end.
    EXPECT_EQ(run(), 2u);
    EXPECT_EQ(run.result(), QStringLiteral("aa baa") + kEOT);
    // One report per replacement, with aa one unit longer than a.
    EXPECT_EQ(run.clients.deltas, (std::vector<std::int64_t>{1, 1}));
    EXPECT_EQ(run.runner.replaceCount(), 2u);
    // A second run searches the result.
    EXPECT_EQ(run(), 4u);
    // The return value counts one pass, replaceCount() adds up: 2 + 4 = 6.
    EXPECT_EQ(run.runner.replaceCount(), 6u);
}

TEST(ReplaceAll, TrackedReplacementKeepsTheFoundTextDeleted) {
    ReplaceRun run(text(QStringLiteral("a cat.") + kEOT), u"cat", u"dog");
    const auto who = trackchanges_test::author("Ann", 1);
    // With an author set, replacing turns into a tracked change: the found text stays and is
    // marked deleted, the new text follows it and is marked inserted.
    run.runner.setChangeAuthor(who);
    EXPECT_EQ(run(), 1u);
    const Ref<const AttributedString> result = run.runner.documentString();
    EXPECT_EQ(result->string(), QStringLiteral("a catdog.") + kEOT);
    // Gives null when the character has no such attribute, because a dynamic_cast of null is null.
    // The checks below use that in both directions. The pointer stays valid as long as result
    // holds the string.
    const auto change = [&](const QString& key, std::uint64_t index) {
        return dynamic_cast<const TQCharacterInsertionDeletion*>(result->attributeAtIndex(key, index).get());
    };
    // In "a catdog." the deleted cat starts at 2, the inserted dog at 5 and the full stop is at 8.
    // Both marks must exist before their authors are read.
    ASSERT_TRUE(change(kCharacterDeletionKey, 2) && change(kCharacterInsertionKey, 5));
    EXPECT_EQ(change(kCharacterDeletionKey, 2)->author(), who);
    EXPECT_EQ(change(kCharacterInsertionKey, 5)->author(), who);
    EXPECT_FALSE(change(kCharacterInsertionKey, 2));
    EXPECT_FALSE(change(kCharacterDeletionKey, 5));
    // The insertion ends with dog and does not spread to the text behind it.
    EXPECT_FALSE(change(kCharacterInsertionKey, 8));
    // The text grows by the full 3 units of dog, not by 0, as cat is still there.
    EXPECT_EQ(run.clients.deltas, (std::vector<std::int64_t>{3}));
}

TEST(ReplaceAll, CellsOfOneTableLandInOneCopy) {
    // One match in each cell and one in the main text in front of the table make 3. Both cells
    // must end up in the same new table: if each replacement started from the source's table, the
    // second would undo the first.
    auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{
        makeRef<FakeCell>(text(QStringLiteral("a1") + kEOT)), makeRef<FakeCell>(text(QStringLiteral("1b") + kEOT))});
    auto s = text(QStringLiteral("1"));
    append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, table}}));
    append(*s, kEOT);
    ReplaceRun run(s, u"1", u"22");
    EXPECT_EQ(run(), 3u);
    const Ref<const AttributedString> result = run.runner.documentString();
    EXPECT_EQ(result->string().left(3), QStringLiteral("22") + QChar(TQTableCharacter));
    const auto cell = [&](std::uint64_t index) {
        // The table is at index 2 now, one further than in the source, because the 1 in front of
        // it became 22.
        return tableCellAtTextLocation(*result, TQTextLocationMakeTableCell(2, index, 0))->contents()->string();
    };
    EXPECT_EQ(cell(0), QStringLiteral("a22") + kEOT);
    EXPECT_EQ(cell(1), QStringLiteral("22b") + kEOT);
    // The source's table is untouched.
    EXPECT_EQ(table->cells()[0]->contents()->string(), QStringLiteral("a1") + kEOT);
}

// Whether the result differs from the source: passes that put back what the ones before replaced
// (in the main text and in a note, which they make anew) leave it as it was.
TEST(ReplaceAll, TheResultDiffersFromTheSourceOnlyWhenSomethingIsLeftChanged) {
    // The passes of a case run one after the other on a single runner, each over the result of the
    // one before.
    const struct {
        const char* name;
        // In the last case the first pass makes yy of the x's in the main text and the note. The
        // second looks for yy with a space behind it, so the final yy before the end mark is not
        // found and stays changed.
        std::vector<std::pair<const char16_t*, const char16_t*>> passes;
        bool changed;
    } cases[] = {
        {"nothing found", {{u"q", u"z"}}, false},
        {"replaced and put back", {{u"x", u"yy"}, {u"yy", u"x"}}, false},
        {"replaced", {{u"x", u"yy"}}, true},
        {"partly put back", {{u"x", u"yy"}, {u"yy ", u"x "}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for every case, so no case can see what another did to its note.
        const auto note = makeRef<FakeNote>(text(QStringLiteral("x in note") + kEOT));
        TQFindActionRunner runner;
        runner.setDocumentString(withNote(QStringLiteral("x "), note, QStringLiteral(" x")));
        for (const auto& [find, replace] : c.passes) {
            // The action takes plain pointers, so both expressions are held here until
            // applyFindAction has returned.
            const Ref<const TQRegexGroup> regex = root({lit(find)});
            const Ref<const TQRegexGroup> replacement = replaceWith(replace);
            runner.applyFindAction(
                {.regex = regex.get(), .matchLocation = kTQMatchLocationEverywhere, .replaceRegex = replacement.get()});
        }
        // Replacing and putting back leaves a new note object with the old text; the answer
        // depends on the content, not on which objects hold it.
        EXPECT_EQ(runner.documentStringChanged(), c.changed);
    }
}

TEST(ReplaceAll, ANoteIsReplacedByANewNote) {
    const auto note = makeRef<FakeNote>(text(QStringLiteral("x in note") + kEOT));
    ReplaceRun run(withNote(QStringLiteral("x "), note, QStringLiteral(" x")), u"x", u"yy");
    EXPECT_EQ(run(), 3u);
    // The note moved from 2 to 3, as the x in front of it became yy.
    const Ref<const TQNote> replaced = noteAtTextLocation(*run.runner.documentString(), TQTextLocationMakePlain(3));
    ASSERT_TRUE(replaced);
    // Notes are shared by reference, so changing this one in place would also change the source. A
    // new note takes its place and the old one keeps its text.
    EXPECT_NE(replaced.get(), note.get());
    EXPECT_EQ(replaced->text()->string(), QStringLiteral("yy in note") + kEOT);
    EXPECT_EQ(note->text()->string(), QStringLiteral("x in note") + kEOT);
    EXPECT_EQ(run.result().left(3), QStringLiteral("yy "));
    // The main text is worked through first, both its matches, and the note after it.
    EXPECT_EQ(run.clients.parts, (std::vector<int>{kDP_MainColumn, kDP_MainColumn, kDP_Note}));

    // Notes only.
    ReplaceRun notes(withNote(QStringLiteral("x "), note, QStringLiteral(" x")), u"x", u"yy", kTQMatchLocationNotes);
    // The two x's in the main text are outside the chosen location and are not counted.
    EXPECT_EQ(notes(), 1u);
}

TEST(ReplaceAll, ASharedHeaderIsReplacedOnce) {
    const Ref<const AttributedString> header = text(QStringLiteral("page x") + kEOT);
    // The attributes cover the whole text, so both paragraphs carry the same header object.
    auto s = text(QStringLiteral("x\nx") + kEOT,
                  attrs({{kOddHeaderVisibleOverride, ObjectRef(TQBool::yes())}, {kOddHeaderTextOverride, header}}));
    ReplaceRun run(s, u"x", u"z", kTQMatchLocationHeadersAndFooters);
    // The header is found once, not once per paragraph that uses it.
    EXPECT_EQ(run(), 1u);
    const Ref<const AttributedString> result = run.runner.documentString();
    // Index 0 is in the first paragraph and 3, the end mark, in the last: the new header has to
    // reach the whole range that had the old one.
    for (const std::uint64_t index : {0u, 3u}) {
        const auto* replaced =
            dynamic_cast<const AttributedString*>(result->attributeAtIndex(kOddHeaderTextOverride, index).get());
        ASSERT_TRUE(replaced);
        EXPECT_EQ(replaced->string(), QStringLiteral("page z") + kEOT);
    }
    // The main text has x's of its own, which a search limited to headers and footers leaves
    // alone.
    EXPECT_EQ(result->string(), s->string());
}

// A header the page style gives, replaced, becomes the range's own; put back as the style has it,
// the style's again.
TEST(ReplaceAll, AStyleHeaderPutBackIsTheStylesAgain) {
    const auto page = makeRef<TQPageStyle>(QStringLiteral("Pages"), nullptr, nullptr);
    page->setAttributeForKey(text(QStringLiteral("page x") + kEOT), kOddHeaderTextOverride);
    // The range makes the header visible but has no header text of its own, so the text comes from
    // the page style.
    const Ref<const AttributedString> s =
        text(QStringLiteral("x\nx") + kEOT,
             attrs({{kPageStyleKey, page}, {kOddHeaderVisibleOverride, ObjectRef(TQBool::yes())}}));
    TQFindActionRunner runner;
    runner.setDocumentString(s);
    // Runs one replacement in headers and footers on the shared runner, so the second pass meets
    // the result of the first.
    const auto pass = [&](const char16_t* find, const char16_t* replace) {
        const Ref<const TQRegexGroup> regex = root({lit(find)});
        const Ref<const TQRegexGroup> replacement = replaceWith(replace);
        return runner.applyFindAction({.regex = regex.get(),
                                       .matchLocation = kTQMatchLocationHeadersAndFooters,
                                       .replaceRegex = replacement.get()});
    };
    EXPECT_EQ(pass(u"x", u"z"), 1u);
    // The page style may serve other text, so the new header is stored as an override on the range
    // and the style is not changed.
    const auto* own = dynamic_cast<const AttributedString*>(
        runner.documentString()->attributeAtIndex(kOddHeaderTextOverride, 0).get());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->string(), QStringLiteral("page z") + kEOT);
    EXPECT_EQ(pass(u"z", u"x"), 1u);
    // Once its text equals the style's again, the override goes away. Left in place, it would
    // count as a difference and cut the range off from later changes of the style.
    EXPECT_FALSE(runner.documentString()->attributeAtIndex(kOddHeaderTextOverride, 0));
    EXPECT_FALSE(runner.documentStringChanged());
}

TEST(ReplaceAll, InsideInlineElementsTheElementIsRebuilt) {
    const auto annotations = [](const Ref<const TQAnnotation>& a) {
        auto set = Set::make();
        set->addObject(a);
        return set;
    };
    // Needed by the autotitle case; the runner and the search that checks it get the same one, so
    // both see the autotitle's text alike.
    const auto setup = makeRef<TQAutotitleSetup>(nullptr);
    // Each case puts one element that holds the text go between "a " and " b" and names the single
    // location to search.
    struct Case {
        const char* name;
        std::function<void(AttributedString&)> element;
        std::uint16_t location;
    } cases[] = {
        {"citation",
         [](AttributedString& s) {
             // Two placeholder characters share one citation. An element that spans several
             // characters must still be replaced once, which the expected count of 1 checks.
             append(s, QString(2, QChar(TQCitationCharacter)),
                    attrs({{kInlineExternalCitationKey, makeCitation(text(QStringLiteral("(go)")))}}));
         },
         kTQMatchLocationCitations},
        {"hyperlink",
         [](AttributedString& s) {
             append(s, QString(3, QChar(TQHyperlinkCharacter)),
                    attrs({{kHyperlinkKey, makeHyperlink(QStringLiteral("go"))}}));
         },
         kTQMatchLocationHyperlinks},
        {"text box",
         [](AttributedString& s) {
             append(s, QString(QChar(TQGraphicObjectCharacter)),
                    attrs({{kInlineElementObjectKey, makeRef<FakeTextBox>(text(QStringLiteral("go") + kEOT))}}));
         },
         kTQMatchLocationTextBoxes},
        {"comment",
         [&](AttributedString& s) {
             // A comment has no placeholder: it hangs on an ordinary character, as a member of a
             // set.
             append(s, QStringLiteral("c"),
                    attrs({{kAnnotationsKey, annotations(makeAnnotation(3, text(QStringLiteral("go") + kEOT)))}}));
         },
         kTQMatchLocationAnnotations},
        {"autotitle",
         [](AttributedString& s) {
             append(s, QString(2, QChar(TQAutotitleCharacter)),
                    attrs({{kInlineAutotitleKey,
                            makeAutotitle(text(QStringLiteral("go") + kEOT), TQAutotitleFlowSpec{1, 0})}}));
         },
         kTQMatchLocationAutotitles},
    };
    const auto went = root({lit(u"went")});
    for (const Case& c : cases) {
        auto s = text(QStringLiteral("a "));
        c.element(*s);
        append(*s, QStringLiteral(" b") + kEOT);
        const Ref<const AttributedString> source = s;
        ReplaceRun run(source, u"go", u"went", c.location);
        run.runner.setAutotitleSetup(setup.get());
        EXPECT_EQ(run(), 1u) << c.name;
        // Tells whether the expression occurs in the location under test. The start is a local
        // variable, so every search begins at 0 again.
        const auto find = [&](const Ref<const AttributedString>& in, const TQRegexGroup& regex) {
            TQTextLocation at = TQTextLocationMakePlain(0);
            return searchForRegexFromLocation(in, {.regex = &regex}, at, c.location, setup.get()).has_value();
        };
        // Three searches show the rebuilding: the result has went, it has go no longer, and the
        // source still has go.
        EXPECT_TRUE(find(run.runner.documentString(), *went)) << c.name;
        EXPECT_FALSE(find(run.runner.documentString(), *run.regex)) << c.name;
        EXPECT_TRUE(find(source, *run.regex)) << c.name << ": the source's element is unchanged";
        // went is 2 units longer than go. The reported change is that of the text inside the
        // element, while the placeholders in the main text keep their number.
        EXPECT_EQ(run.clients.deltas, (std::vector<std::int64_t>{2})) << c.name << ": the change of the element's text";
    }
}

TEST(ReplaceAll, FloatingTextBoxesAreRebuilt) {
    const auto box = makeRef<FakeTextBox>(text(QStringLiteral("a go") + kEOT));
    // The container holds a text box and an image, so the test can show that one element is
    // rebuilt while its neighbour is passed on.
    const auto element = makeRef<TQFloatingElement>(box, QStringLiteral("FE-1"), 0, Point{});
    const auto picture = makeRef<TQFloatingElement>(makeRef<FakeImage>(), QStringLiteral("FE-2"), 1, Point{});
    const auto container = TQFloatingElementsContainer::withAllElements({element, picture});
    // The container hangs on the whole text, which itself reads go to prove that the main text is
    // not searched.
    const Ref<const AttributedString> s = text(QStringLiteral("go") + kEOT, attrs({{kFloatingElementsKey, container}}));
    ReplaceRun run(s, u"go", u"went", kTQMatchLocationTextBoxes);
    EXPECT_EQ(run(), 1u) << "the main text's own text is not searched for text boxes";
    EXPECT_EQ(run.result().left(2), QStringLiteral("go"));
    const auto* replaced = dynamic_cast<const TQFloatingElementsContainer*>(
        run.runner.documentString()->attributeAtIndex(kFloatingElementsKey, 1).get());
    ASSERT_TRUE(replaced);
    const TQFloatingElementArray elements = replaced->allElements();
    ASSERT_EQ(elements.size(), 2u);
    // The rebuilt text box keeps its place in the list and its identification, so whatever refers
    // to it by either still finds it.
    EXPECT_EQ(dynamic_cast<const TQTextBox*>(elements[0]->graphicObject().get())->text()->string(),
              QStringLiteral("a went") + kEOT);
    EXPECT_EQ(elements[0]->identification(), QStringLiteral("FE-1"));
    // The same object, not an equal one: an element without a match is not copied.
    EXPECT_EQ(elements[1].get(), picture.get()) << "other elements stay as they are";
    EXPECT_EQ(run.clients.parts.back(), kDP_FloatingElement);
}

TEST(ReplaceAll, ProgressAndAbort) {
    const auto note = makeRef<FakeNote>(text(QStringLiteral("x x") + kEOT));
    // Two locations make two phases, the main text and then the notes.
    constexpr std::uint16_t mainAndNotes = kTQMatchLocationMainText | kTQMatchLocationNotes;
    ReplaceRun run(withNote(QStringLiteral("x x "), note, QString()), u"x", u"y", mainAndNotes);
    std::vector<double> seen;
    run.runner.setProgressFunction([&](double p) { seen.push_back(p); });
    // Two matches in the main text and two in the note.
    EXPECT_EQ(run(), 4u);
    // Each phase reports 0 first and 1 last; the throttle lets nothing else through so fast.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), 0.0);
    EXPECT_EQ(seen.back(), 1.0);
    // One 0 and one 1 per phase. The value therefore falls back between phases, and a 1 alone does
    // not mean that the whole action is done.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0.0), 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1.0), 2);

    // An abort at the notes' start keeps the main text's replacements and drops the note's.
    ReplaceRun aborted(withNote(QStringLiteral("x x "), note, QString()), u"x", u"y", mainAndNotes);
    int starts = 0;
    aborted.runner.setProgressFunction([&](double p) {
        // The short circuit matters: starts grows only on a report of 0, so it counts phases, and
        // the second one is the notes.
        if (p == 0.0 && ++starts == 2) aborted.runner.abort();
    });
    EXPECT_EQ(aborted(), 2u);
    // x and y are equally long, so the note is still at 4. It is the very object from the source,
    // as the aborted phase put nothing in its place.
    EXPECT_EQ(noteAtTextLocation(*aborted.runner.documentString(), TQTextLocationMakePlain(4)).get(), note.get());
    // Nothing is reported for the note, so clients hear only of changes that are in the result.
    EXPECT_EQ(aborted.clients.parts, (std::vector<int>{kDP_MainColumn, kDP_MainColumn}));
}

// A long text takes a gap at its replacements: a pass searches it in its two pieces, with word
// boundaries tested across the gap, and makes it whole only once, for its result.
TEST(ReplaceAll, PassesOverALongTextDoNotMakeItWhole) {
    // Three whole words per chunk in three spellings, plus band and sand, which contain the word
    // but must not match.
    const QString chunk = QStringLiteral("And band and, sand AND\r");
    QString source, once, twice;
    // once and twice grow along as the expected results of the two passes. twice is not the source
    // again: And and AND come back as and.
    while (source.size() < 4 * AttributedStringText::kGapFrom) {
        source += chunk;
        once += QStringLiteral("und band und, sand und\r");
        twice += QStringLiteral("and band and, sand and\r");
    }
    const auto passes = source.size() / chunk.size();
    TQFindActionRunner runner;
    runner.setDocumentString(text(source + kEOT));
    // The counter is shared by all strings, so the test takes its value first and compares the
    // difference.
    const std::uint64_t flattened = AttributedStringText::flattenings();
    const auto pass = [&](const char16_t* find, const char16_t* replace) {
        const Ref<const TQRegexGroup> regex = root({lit(find)});
        const Ref<const TQRegexGroup> replacement = replaceWith(replace);
        return runner.applyFindAction({.regex = regex.get(),
                                       .matchOptions = std::uint16_t(kTQMatchIgnoreCase | kTQMatchWholeWords),
                                       .matchLocation = kTQMatchLocationEverywhere,
                                       .replaceRegex = replacement.get()});
    };
    EXPECT_EQ(pass(u"and", u"und"), std::uint64_t(3 * passes));
    // Reads a range instead of the whole string; what that costs is inside the limit checked
    // below.
    EXPECT_EQ(runner.documentString()->substringFromRange(MakeRange(0, std::uint64_t(once.size()))), once);
    // Searches in capitals, so ignoring case has to work on the text the first pass left with its
    // gap as well.
    EXPECT_EQ(pass(u"UND", u"and"), std::uint64_t(3 * passes));
    // At most one per pass, however many replacements a pass makes. The full string() is fetched
    // after this check, so it cannot add to the count.
    EXPECT_LE(AttributedStringText::flattenings() - flattened, 2u);
    EXPECT_EQ(runner.documentString()->string(), twice + kEOT);
}

TEST(ReplaceAll, AnEmptyMatchDoesNotEndTheSearch) {
    // "b*" matches nothing before "a": every "b" after it is still replaced.
    ReplaceRun run(text(QStringLiteral("abab") + kEOT), u"b", u"c");
    // Takes the place of the literal given above. A maximum of 0 means no upper limit, so a
    // minimum of 0 with it makes b*, which can match nothing at all.
    run.regex = root({group({lit(u"b")}, {.repeats = {.minRepeats = 0, .maxRepeats = 0}})});
    // At 0 the match is empty; the search has to step past it to reach the b at 1 and then the one
    // at 3. Empty matches are neither replaced nor counted, or more than two c's would appear.
    EXPECT_EQ(run(), 2u);
    EXPECT_EQ(run.result(), QStringLiteral("acac") + kEOT);
}

}  // namespace

}  // namespace kavrit

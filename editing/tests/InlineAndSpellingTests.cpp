// Inline insertion (citations joining groups, tables, comments), spelling as one types in mode 1
// (English, Hebrew), the marks on laid-out lines, the contextual menu inside a note, and the
// contextual items themselves.

#include "editing/TQRecordingTextEditorOwner.h"
#include "editing/TQSpellingMarkRenderer.h"

#include "editing/tests/EditingTestSupport.h"
#include "editing/tests/EmbeddedTextTestSupport.h"

#include "layout/TQLineStrike.h"

#include "spelling/TQSpellChecker.h"

#include "strikes/TQSpellingMarkArray.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQImageData.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"

#include "model/styles/TQDocumentStyleEnvironment.h"

#include "model/strings/TQXRefMap.h"

#include "model/vocabulary/TQFloat.h"

#include <QFile>

#include <functional>

namespace kavrit::editing_test {
namespace {

class Inlines : public EditorFixture {
protected:
    Ref<const TQExternalCitation> citation(const QString& text) {
        // The attributes are read at the call, so the citation looks like the text that is in the
        // string now; make it after setText, not before.
        return TQExternalCitation::citationWithTempCitation(AttributedString(text, string->attributesAtIndex(0)));
    }
};

// The flag given to the insertion decides: with true a citation at the end of a citation run
// becomes part of that run, with false it stays separate even at the same place.
TEST_F(Inlines, ACitationRightAfterACitationRunJoinsItAsItsLastMember) {
    setText(QStringLiteral("see "));
    editor.setSelectedRange({4, 0});
    editor.insertExternalCitationAtSelection(*citation(QStringLiteral("Smith")), true);
    // The caret the first insertion leaves is where the second goes in, so it has to be right
    // behind the run for the two to join.
    const std::uint64_t end = editor.selectedRange().location;
    editor.insertExternalCitationAtSelection(*citation(QStringLiteral("Jones")), true);
    const auto* joined = string->attributesAtIndex(4)->valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->tempCitation()->string(), u"Smith;Jones");
    // The joined run still begins at 4: the second citation extended the first one's run and did
    // not start a new one behind it.
    EXPECT_EQ(getCitationRangeAtOffset(string->attributedString(), 4).location, 4u);
    EXPECT_GT(editor.selectedRange().location, end);

    // The caret goes to the very end of the joined run, the place where merging would happen. The
    // group must still count two members afterwards, not three.
    editor.setSelectedRange({MaxRange(getCitationRangeAtOffset(string->attributedString(), 4)), 0});
    editor.insertExternalCitationAtSelection(*citation(QStringLiteral("Alone")), false);
    EXPECT_EQ(string->attributesAtIndex(4)->valueForKey<TQExternalCitation>(kInlineExternalCitationKey)->groupCount(),
              2u)
        << "without merging it stands alone";
}

// With a change author set, an ordinary replacement could leave the old text in place, marked as
// deleted. The edit of a citation has to swap the run outright, which the last expectation checks
// through the missing deletion key.
TEST_F(Inlines, ASelectedCitationIsReplacedByTheOwnersEditUntrackedAndSelected) {
    owner.setChangeAuthor(makeRef<TQChangeAuthor>(QStringLiteral("Ruth"), nullptr, 1, true));
    setText(QStringLiteral("see "));
    editor.setSelectedRange({4, 0});
    editor.insertExternalCitationAtSelection(*citation(QStringLiteral("Smith")), false);
    const Range run = getCitationRangeAtOffset(string->attributedString(), 4);
    // One character short of the run. The owner must not even be asked to edit, which its call
    // count shows.
    editor.setSelectedRange({run.location, run.length - 1});
    editor.editSelectedCitation();
    EXPECT_EQ(owner.count(QStringLiteral("editCitation")), 0) << "not a whole citation";

    // What the owner answers when asked. It has to be set before editSelectedCitation, which takes
    // the answer during the call.
    owner.setEditedCitation(citation(QStringLiteral("Smith and Jones")));
    editor.setSelectedRange(run);
    editor.editSelectedCitation();
    // Looked up again, since the new citation is longer than the old one and the earlier range no
    // longer covers it.
    const Range edited = getCitationRangeAtOffset(string->attributedString(), 4);
    EXPECT_EQ(editor.selectedRange(), edited);
    EXPECT_GT(edited.length, run.length);
    EXPECT_EQ(string->attributesAtIndex(4)
                  ->valueForKey<TQExternalCitation>(kInlineExternalCitationKey)
                  ->tempCitation()
                  ->string(),
              u"Smith and Jones");
    EXPECT_FALSE(string->attributesAtIndex(4)->containsKey(kCharacterDeletionKey)) << "the old run is gone";
}

// The caret touches a word on one side only. In "The quick brown fox" caret 3 is behind "The" and
// gives {0, 3}, while caret 4 is in front of "quick" and gives {4, 5}. The two ends of the text, 0
// and 19, take the first and the last word.
TEST_F(Inlines, ACommentAtACaretBetweenAWordAndASpaceAnnotatesTheWord) {
    const struct {
        std::uint64_t caret;
        Range annotated;
    } cases[] = {{3, {0, 3}}, {4, {4, 5}}, {0, {0, 3}}, {19, {16, 3}}};
    for (const auto& c : cases) {
        // Fresh text for each case, so an annotation from the case before cannot satisfy the
        // check.
        setText(QStringLiteral("The quick brown fox"));
        editor.setSelectedRange({c.caret, 0});
        editor.addAnnotation();
        EXPECT_EQ(editor.selectedRange(), c.annotated) << c.caret;
        EXPECT_TRUE(string->attributesAtIndex(c.annotated.location)->containsKey(kAnnotationsKey)) << c.caret;
    }
}

// A table has to start a paragraph. With "ab" and the caret at 2 a break goes in at 2 and the
// first row lands at 3; with "ab\r" and the caret at 3 no break is needed and the first row is at
// 3 as well.
TEST_F(Inlines, ATableIsOneCharacterARowWithOneIdentificationAndABreakAfterIt) {
    const struct {
        const char* text;
        std::uint64_t caret;
        bool breakBefore;
    } cases[] = {{"ab", 2, true}, {"ab\r", 3, false}};
    for (const auto& c : cases) {
        setText(QString::fromLatin1(c.text));
        editor.setSelectedRange({c.caret, 0});
        const std::uint64_t first = editor.insertTableAtSelection(3, 2, false);
        // The call answers the offset of the first row's character, so a break put in front is
        // already counted.
        ASSERT_EQ(first, c.caret + (c.breakBefore ? 1 : 0)) << c.text;
        if (c.breakBefore) EXPECT_EQ(string->getCharacterAtIndex(c.caret), u'\r');
        std::uint64_t identification = 0;
        for (std::uint64_t row = 0; row < 3; ++row) {
            ASSERT_EQ(string->getCharacterAtIndex(first + row), TQTableCharacter);
            const auto* table = string->attributesAtIndex(first + row)->valueForKey<TQTable>(kInlineTableKey);
            ASSERT_TRUE(table);
            // The rows are separate characters, each with a table of its own attributes; the
            // shared identification is what ties them together. The first row's is taken as the
            // measure for the other two.
            if (row == 0) identification = table->identification();
            EXPECT_EQ(table->identification(), identification);
            ASSERT_EQ(table->cells().size(), 2u);
            EXPECT_EQ(table->cells()[1]->cellPadding(), 2.0);
        }
        // Three rows fill first to first + 2, so this is the character right behind the table.
        EXPECT_EQ(string->getCharacterAtIndex(first + 3), u'\r');
        const auto& columns =
            string->attributesAtIndex(first)->valueForKey<TQTable>(kInlineTableKey)->grid()->columns();
        EXPECT_EQ(columns, (std::vector<double>{300.0, 300.0})) << "600 points without a container";
    }
}

// Neither insertion replaces anything. The mark goes in at 4, in front of the selected "quick",
// which stays. The story point at caret 4 is in the middle of a paragraph, so a break takes offset
// 4 and the point itself moves to 5.
TEST_F(Inlines, IndexMarksGoBeforeTheSelectionStoryPointsStartAParagraph) {
    const auto mark =
        makeRef<TQIndexMark>(QStringLiteral("fox"), std::nullopt, nullptr, nullptr, 0, std::nullopt, std::nullopt);
    editor.setSelectedRange({4, 5});
    editor.insertIndexMarkAtSelection(*mark);
    EXPECT_TRUE(plain().startsWith(QStringLiteral("The ") + QChar(TQIndexMarkCharacter) + QStringLiteral("quick")));

    setText(QStringLiteral("The quick"));
    editor.setSelectedRange({4, 0});
    editor.insertStoryPointAtSelection(
        *makeRef<TQStoryPoint>(QStringLiteral("here"), std::nullopt, std::nullopt, 0, 5, nullptr, nullptr, 0));
    EXPECT_EQ(string->getCharacterAtIndex(4), u'\r');
    EXPECT_EQ(string->getCharacterAtIndex(5), TQStoryPointCharacter);
}

// Tabs divide cells and returns divide rows: "a\tb\rc" becomes a row with a and b and a second row
// for c. For sections, a return next to the selection turns into a section break, and where there
// is none a break is inserted.
TEST_F(Inlines, ASelectionBecomesATableOrASectionOfItsOwn) {
    setText(QStringLiteral("a\tb\rc"));
    editor.setSelectedRange({0, 5});
    editor.makeTableFromSelection();
    const auto* table = string->attributesAtIndex(0)->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_TRUE(table);
    // Two cells for the first row only; the row holding c has its own character, checked at index
    // 1 below.
    EXPECT_EQ(table->cells().size(), 2u);
    EXPECT_EQ(table->cells()[1]->contents()->string().front(), u'b');
    EXPECT_EQ(string->getCharacterAtIndex(1), TQTableCharacter) << "two rows";

    const QString text = QStringLiteral("one\rtwo\rthree");
    // Selecting {4, 3} takes "two" with a return on each side, and both returns become section
    // breaks. Selecting {5, 2} takes "wo": the text behind it is a return, but in front is the
    // letter t, so one break is inserted there and the length grows by one.
    const struct {
        Range selection;
        QString after;
    } cases[] = {
        {{4, 3},
         QStringLiteral("one") + QChar(TQSectionBreakCharacter) + QStringLiteral("two") +
             QChar(TQSectionBreakCharacter) + QStringLiteral("three")},
        {{5, 2},
         QStringLiteral("one\rt") + QChar(TQSectionBreakCharacter) + QStringLiteral("wo") +
             QChar(TQSectionBreakCharacter) + QStringLiteral("three")},
    };
    for (const auto& c : cases) {
        setText(text);
        // Page and section attributes are allowed here explicitly, and the string is attached
        // again for each case after its text has been set.
        editor.setStringModelProvider(string.get(), {.allowParagraphs = true, .pageAndSectionAttributes = true});
        editor.setSelectedRange(c.selection);
        editor.makeSectionFromSelection();
        EXPECT_EQ(plain(), c.after);
    }
    // The text is still the second case's result, where "wo" is now at 6 and 7 between the breaks
    // at 5 and 8. Asking for a section again must add no further breaks.
    editor.setSelectedRange({6, 2});
    editor.makeSectionFromSelection();
    EXPECT_EQ(plain(), cases[1].after) << "already between section breaks: unchanged";
}

// The titles go in back to front, so the second insertion meets an existing autotitle right behind
// it. Without a break the two would share a paragraph. The returned range covers the new autotitle
// alone and not the break, which is why its end is both the offset of the break and the expected
// caret.
TEST_F(Inlines, AnAutotitleRightBeforeAnotherGetsABreakAfterItAndTheCaretStaysBeforeTheBreak) {
    // The attributes are read when the lambda is called, after the text has been emptied.
    const auto autotitle = [&](const char* title) {
        return TQAutotitle::autotitleWithFlowSpec(
            {0, 0}, AttributedString(QString::fromLatin1(title), string->attributesAtIndex(0)));
    };
    setText(QString());
    const Range first = editor.insertAutotitleAtSelection(*autotitle("Second"), nullptr, 0);
    // A refused insertion would answer kNotFound, and then the rest would not be testing two
    // neighbouring autotitles.
    ASSERT_NE(first.location, kNotFound);
    editor.setSelectedRange({0, 0});
    const Range second = editor.insertAutotitleAtSelection(*autotitle("First"), nullptr, 0);
    EXPECT_EQ(second.location, 0u);
    const std::uint64_t end = MaxRange(second);
    EXPECT_EQ(string->getCharacterAtIndex(end), u'\r');
    EXPECT_EQ(string->getCharacterAtIndex(end + 1), TQAutotitleCharacter);
    EXPECT_EQ(editor.selectedRange(), (Range{end, 0}));
}

// Every reference to any target renders five characters long.
struct FiveCharacterReferences final : TQXRefServices {
    // The target information is ignored, so the new length shows only that the lookup took place.
    // That is also why the two methods below can answer empty information.
    std::optional<std::uint64_t> calculateModelStringLengthWithTargetInfo(const TQXRefKimboaInfo&,
                                                                          const TQReferenceFormat*,
                                                                          const TQAutotitleSetup*) const override {
        return 5;
    }
    Ref<const TQXRefKimboaInfo> kimboaInfoWithAutotitle(const TQAutotitle&) const override {
        return makeRef<TQXRefKimboaInfo>();
    }
    Ref<const TQXRefKimboaInfo> kimboaInfoWithXRefTarget(const Object&) const override {
        return makeRef<TQXRefKimboaInfo>();
    }
};

// A reference to "target" already stands in front of the caret when its target is inserted. Its
// run grows from two characters to five, so text before the caret gets longer as well, and the
// caret has to move by that growth in addition to the length of what was inserted.
TEST_F(Inlines, AnInsertedTargetGivesItsReferencesTheirLengthAndTheCaretFollows) {
    const FiveCharacterReferences services;
    // The services object is declared first, so it is still alive when the hook is taken off at
    // the end of the test. The cast gives the hook the base pointer type it holds.
    const ScopedHook installed(TQXRefServices::servicesHook(), static_cast<const TQXRefServices*>(&services));
    TQPixelImage pixels(4, 4);
    pixels.fill(0xff000000);
    const auto image = TQInlineImage::scalingInlineImage(TQImageData::withImage(pixels), {4, 4}, 0);
    // The same target identification as the reference carries; the autotitle case passes it as an
    // argument. If they differed, the reference would keep its two characters.
    image->setXRefTargetID(QStringLiteral("target"));
    const struct {
        const char* what;
        std::function<void()> insert;
    } cases[] = {
        {"picture", [&] { editor.insertInlineGraphicObjectAtSelection(*image, false); }},
        {"autotitle",
         [&] {
             editor.insertAutotitleAtSelection(*TQAutotitle::autotitleWithFlowSpec(
                                                   {0, 0},
                                                   AttributedString(QStringLiteral("T"), string->attributesAtIndex(0)),
                                                   QStringLiteral("target")),
                                               nullptr, 0);
         }},
    };
    for (const auto& c : cases) {
        // "See " + a reference two characters long + " and ", the caret at the end.
        setText(QStringLiteral("See  and "));
        const Ref<const TQReference> reference = TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
            QStringLiteral("target"), nullptr, QStringLiteral("xr-1"), 2);
        string->rawInsertAttributedCharactersRange(*reference->modelString(*string->attributesAtIndex(0)), {4, 0});
        editor.setSelectedRange({11, 0});
        // Taken after the reference is in, so that only the insertion and the growth of the
        // reference are measured.
        const std::uint64_t before = string->length();
        c.insert();
        EXPECT_EQ(plain().count(QChar(TQReferenceCharacter)), 5) << c.what;
        // The growth of the reference, five less two, is taken off to leave what was inserted. If
        // the length rises by 4 in all, 1 of that is the insertion and the caret is expected at
        // 15.
        const std::uint64_t inserted = string->length() - before - 3;
        EXPECT_EQ(editor.selectedRange(), (Range{11 + 3 + inserted, 0})) << c.what << ": after what was inserted";
    }
}

// ---- spelling as one types

class SpellingAsOneTypes : public EditorFixture {
protected:
    // The dictionaries are looked for before any setting is changed, since a missing one ends
    // SetUp at once.
    void SetUp() override {
        for (const char* dictionary : {"en_US", "he_IL", "ar"})
            if (!QFile::exists(QStringLiteral("/usr/share/hunspell/%1.dic").arg(QLatin1String(dictionary))))
                GTEST_SKIP() << "hunspell-en-us, hunspell-he and hunspell-ar are not installed";
        // The mode is a default shared by all editors, and the fixture's editor already exists, so
        // it has to be told to read the defaults again. TearDown puts the mode back to 0 so that
        // later tests do not check spelling.
        TQTextEditor::setDefaultSpellAsYouTypeMode(1);
        editor.userDefaultsChanged();
        owner.setSpellChecker(&checker);
    }
    void TearDown() override { TQTextEditor::setDefaultSpellAsYouTypeMode(0); }
    void typeIn(const Ref<TQTextLanguage>& language, const QString& s) {
        editor.typeStringAtSelection(s, language.get());
    }
    bool marked(std::uint64_t offset) const {
        return string->attributesAtIndex(offset)->containsKey(kCharacterSpellingKey);
    }
    TQSpellChecker checker{QStringList{QStringLiteral("/usr/share/hunspell")}};
    // The last string names the dictionary, as in SetUp's list; the checker is given only the
    // folder. The three languages differ in nothing else that these tests look at.
    Ref<TQTextLanguage> english = makeRef<TQTextLanguage>(QStringLiteral("English"), QStringLiteral("test-en"), 0,
                                                          QStringLiteral("en_US"), std::nullopt);
    Ref<TQTextLanguage> hebrew = makeRef<TQTextLanguage>(QStringLiteral("Hebrew"), QStringLiteral("test-he"), 0,
                                                         QStringLiteral("he_IL"), std::nullopt);
    Ref<TQTextLanguage> arabic = makeRef<TQTextLanguage>(QStringLiteral("Arabic"), QStringLiteral("test-ar"), 0,
                                                         QStringLiteral("ar"), std::nullopt);
};

// Checking follows the caret. "recieve" covers offsets 2 to 8, so offset 3 stands for the word. It
// is marked once the space at 9 ends it, loses the mark when a click at 4 puts the caret back
// inside, and gets it again when the caret goes to 10, behind the space.
TEST_F(SpellingAsOneTypes, AWordIsMarkedWhenItEndsAndUnmarkedWhileTheCaretIsInIt) {
    setText(QString());
    typeIn(english, QStringLiteral("I recieve"));
    EXPECT_FALSE(marked(3)) << "the word being typed is not checked";
    typeIn(english, QStringLiteral(" "));
    EXPECT_TRUE(marked(3));
    EXPECT_FALSE(marked(0));
    click(4);
    EXPECT_FALSE(marked(3)) << "the caret back in the word";
    click(10);
    EXPECT_TRUE(marked(3)) << "the caret left it";
}

// Each typed string ends in a space, because a word is checked only when something ends it. The
// word starts at 0, so that offset tells whether it was marked. The same Hebrew word passes in
// Hebrew and is marked in English, which shows that the language given with the typing picks the
// dictionary.
TEST_F(SpellingAsOneTypes, NumbersAreNeverCheckedAndHebrewIsCheckedInHebrew) {
    const struct {
        const char* name;
        // Bound to the fixture's languages, which outlive the table.
        const Ref<TQTextLanguage>& language;
        QString typed;
        bool misspelled;
    } cases[] = {
        {"a number", english, QStringLiteral("12345 "), false},
        {"a Hebrew word in Hebrew", hebrew, QStringLiteral("שלום "), false},
        {"a misspelled Hebrew word", hebrew, QStringLiteral("שלוםםםם "), true},
        {"a Hebrew word in English", english, QStringLiteral("שלום "), true},
        {"an Arabic word", arabic, QStringLiteral("كتاب "), false},
        {"a misspelled Arabic word", arabic, QStringLiteral("كتابببب "), true},
        {"an English word", english, QStringLiteral("receive "), false},
    };
    for (const auto& c : cases) {
        setText(QString());
        typeIn(c.language, c.typed);
        EXPECT_EQ(marked(0), c.misspelled) << c.name;
    }
    // Offset 2 is inside the digits and finds nothing, although the digits are bounded like a
    // word. Offset 6 is the ampersand, and the word found starts there and not at the x behind it.
    setText(QStringLiteral("12345 &x"));
    EXPECT_EQ(editor.getWordRelevantToOffset(2).location, kNotFound) << "no word at a number";
    EXPECT_EQ(editor.getWordRelevantToOffset(6).location, 6u) << "an ampersand-led word is relevant";
}

// A run typed in one typing step goes in at once: it leaves the text and the marks that typing
// it unit by unit leaves, marks that were there before it included.
TEST_F(SpellingAsOneTypes, ARunTypedAtOnceLeavesWhatTypingItUnitByUnitLeaves) {
    // The marks in place beforehand matter as much as the new ones. Typing "xx yy" at 4 into "a
    // wrod here" splits the marked word and gives "a wrxx yyod here", while "ive it" behind "a
    // rece" makes "a receive it", whose old mark must not survive. The last flag turns typographer
    // quotes on.
    const struct {
        const char* name;
        QString before;
        std::uint64_t caret;
        Range markedBefore;  // length 0: none
        QString typed;
        bool quotes = false;
    } cases[] = {
        {"words, some misspelled", QString(), 0, {}, QStringLiteral("I recieve teh letter now and thn")},
        {"into a marked word", QStringLiteral("a wrod here"), 4, {2, 4}, QStringLiteral("xx yy")},
        {"mending a marked word", QStringLiteral("a rece"), 6, {2, 4}, QStringLiteral("ive it")},
        {"a space and a word after a marked word", QStringLiteral("a wrod"), 6, {2, 4}, QStringLiteral(" ok")},
        {"only triggers after a marked word", QStringLiteral("a wrod"), 6, {2, 4}, QStringLiteral(" . ")},
        {"before a marked word", QStringLiteral("x wrod"), 2, {2, 4}, QStringLiteral("seen ")},
        {"with paragraph breaks", QStringLiteral("end"), 3, {}, QStringLiteral(" of it\nnext recieve\rlast ")},
        {"typographer quotes", QString(), 0, {}, QStringLiteral("\"quoted\" and 'single' wrds "), true},
    };
    // Plays one case from the start, in one typing step or in one step per unit, and answers the
    // text with its marks. Nothing may carry over between the two runs, so text, quote setting,
    // caret and marks are all set anew.
    const auto typed = [&](const auto& c, bool atOnce) {
        setText(c.before);
        // Shared by all editors like the spelling mode, so the editor has to read its defaults
        // again before typing starts.
        TQTextEditor::setTypographerQuotesEnabled(c.quotes);
        editor.userDefaultsChanged();
        click(c.caret);
        // After the click, which would take the marks off the word at the caret.
        if (c.markedBefore.length > 0) string->setMisspelledRangePassOn(c.markedBefore, false);
        QString typed = c.typed;
        if (c.quotes) {
            // As the view hands straight quotes to the editor.
            typed.replace(u'"', QChar(TQTypographerDoubleQuoteCharacter));
            typed.replace(u'\'', QChar(TQTypographerSingleQuoteCharacter));
        }
        // The same string takes both ways into the editor. The loop hands over single UTF-16
        // units.
        if (atOnce)
            typeIn(english, typed);
        else
            for (const QChar unit : typed) typeIn(english, QString(unit));
        // One character per offset, a caret sign where marked and a space where not, so two runs
        // compare as strings and a failure shows where they part. The bound is written as i + 1 to
        // leave out the last character without subtracting from an unsigned length.
        QString marks;
        for (std::uint64_t i = 0; i + 1 < string->length(); ++i) marks += marked(i) ? u'^' : u' ';
        return std::pair{plain(), marks};
    };
    for (const auto& c : cases) {
        // Typing unit by unit is the measure, and the single step has to agree with it. No
        // expected text is written out, so a change that alters both ways alike passes here; the
        // fixed checks after the loop pin down the basic behaviour.
        const auto [byUnitText, byUnitMarks] = typed(c, false);
        const auto [atOnceText, atOnceMarks] = typed(c, true);
        EXPECT_EQ(atOnceText, byUnitText) << c.name;
        EXPECT_EQ(atOnceMarks, byUnitMarks) << c.name << ": " << byUnitText.toStdString();
    }
    // The last case left the shared switch on, so it is turned off for the tests that follow.
    TQTextEditor::setTypographerQuotesEnabled(false);
    setText(QString());
    // In a single step the space inside the run still ends "teh" at 0 to 2, which is checked,
    // while "cat" at 4 has nothing behind it yet.
    typeIn(english, QStringLiteral("teh cat"));
    EXPECT_TRUE(marked(0)) << "the word a trigger ends";
    EXPECT_FALSE(marked(4)) << "the word still being typed";
}

// Mode 2 waits for the end of the paragraph: the space that would trigger a check in mode 1 leaves
// "recieve" alone, and the return then marks it. The menu part needs that mark, since it opens on
// a selection that is exactly one misspelled word.
TEST_F(SpellingAsOneTypes, InModeTwoTheReturnChecksTheParagraphAndTheMenuOffersGuesses) {
    TQTextEditor::setDefaultSpellAsYouTypeMode(2);
    // SetUp chose mode 1 and the editor has read it already, so it must read the new mode before
    // anything is typed.
    editor.userDefaultsChanged();
    setText(QString());
    typeIn(english, QStringLiteral("I recieve it "));
    EXPECT_FALSE(marked(2)) << "a space triggers nothing in mode 2";
    typeIn(english, QStringLiteral("\r"));
    EXPECT_TRUE(marked(2));

    // Offsets 2 to 8, the seven letters of "recieve" without the spaces around them.
    editor.setSelectedRange({2, 7});
    ASSERT_TRUE(editor.selectionIsSingleMissplelledWord());
    std::vector<Ref<TQContextualActionItem>> items;
    editor.addItemsForContextualActions(items);
    QStringList titles;
    // Separators are written as a dash, so the order and grouping of the menu can be compared as a
    // list of strings.
    for (const auto& item : items) titles << (item->isSeperator() ? QStringLiteral("-") : item->title());
    EXPECT_TRUE(titles.contains(u"receive"));
    const auto ignore = titles.indexOf(u"Ignore spelling");
    // Above 0, because the guesses come ahead of this item. How many there are depends on the
    // installed dictionary, so only the part of the menu from here on is compared exactly.
    ASSERT_GT(ignore, 0);
    EXPECT_EQ(titles.mid(ignore),
              (QStringList{"Ignore spelling", "Learn spelling", "-", "Look Up in Dictionary", "-"}));
    // Performing the guess replaces the selected word. The seven letters give way to seven others,
    // so the rest of the line, with its space and return, stays as it was.
    for (const auto& item : items)
        if (item->title() == u"receive") item->performAction();
    EXPECT_EQ(plain(), u"I receive it \r");
}

// ---- contextual menu

TEST_F(Inlines, InsideANoteTheMenuOffersItsStreamsCheckedForItsOwnAndNoEditNote) {
    // Two streams, so that the check mark has something to tell apart; with a single one an item
    // that is always checked would pass.
    const Ref<TQNoteStream> footnotes = TQNoteStream::noteStreamWithNameStyleSet(QStringLiteral("Footnote"), *styleSet);
    const Ref<TQNoteStream> endnotes = TQNoteStream::noteStreamWithNameStyleSet(QStringLiteral("Endnote"), *styleSet);
    const auto container =
        makeRef<TQNoteStreamContainer>(TQNoteStreamList{footnotes, endnotes}, TQFloat::floatWithNumber(80),
                                       TQBool::yes(), TQBool::no(), nullptr, nullptr);
    // The note belongs to the endnotes, the second stream, so the check mark cannot come from
    // simply taking the first.
    const Ref<TQNote> note = TQNote::noteWithTextStream(*string->attributedSubstringFromRange({0, 3}), endnotes);
    owner.setNoteStreamContainer(container.get());
    // This is what places the editor inside the note: the owner reports the note as the part being
    // edited. The caret set next is an empty selection, so the menu depends on that part and not
    // on selected text.
    owner.setDocumentPart(TQDocumentPart::documentPartWithNote(note));
    editor.setSelectedRange({1, 0});
    std::vector<Ref<TQContextualActionItem>> items;
    editor.addItemsForContextualActions(items);
    QStringList titles;
    for (const auto& item : items) titles << (item->isSeperator() ? QStringLiteral("-") : item->title());
    // The full list is compared, so an item for editing the note would make this fail just as a
    // missing one would.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Note Stream"), QStringLiteral("-"),
                                   QStringLiteral("Look Up in Dictionary"), QStringLiteral("-")}));
    ASSERT_EQ(items[0]->subitems().size(), 2u);
    for (const auto& stream : items[0]->subitems()) {
        EXPECT_TRUE(stream->enabled());
        // State 1 is the checked item, here only the stream the note is in. Both stay enabled, the
        // checked one included.
        EXPECT_EQ(stream->state(), stream->title() == u"Endnote" ? 1 : 0) << stream->title().toStdString();
    }
}

// The bookmark goes in between the two letters, at 1, and is then selected alone as {1, 1}. The
// jump item carries the bookmark's target identification as its represented object, which is how
// the receiver of the action learns where to go.
TEST_F(Inlines, ASelectedBookmarkOffersItsEditorAndTheJumpToItsReference) {
    setText(QStringLiteral("ab"));
    editor.setSelectedRange({1, 0});
    editor.insertInlineElementAtSelection(*TQBookmark::bookmarkWithTargetID(QStringLiteral("target-1")));
    ASSERT_EQ(string->getCharacterAtIndex(1), TQBookmarkCharacter);
    editor.setSelectedRange({1, 1});
    // Without this the menu would hold no bookmark items, and reading items[1] further down would
    // go wrong.
    ASSERT_TRUE(editor.selectionIsAnXRefItem());
    std::vector<Ref<TQContextualActionItem>> items;
    editor.addItemsForContextualActions(items);
    QStringList titles;
    for (const auto& item : items) titles << (item->isSeperator() ? QStringLiteral("-") : item->title());
    EXPECT_EQ(titles, (QStringList{"Edit Bookmark...", "Jump to Reference", "-", "Look Up in Dictionary", "-"}));
    const auto* target = objectCast<const String>(items[1]->representedObject().get());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->string(), u"target-1");
    EXPECT_FALSE(items[1]->enabled()) << "an owner that does not answer the jump";
}

// Responds to Copy and to nothing else, and counts how often it is asked to validate and to
// perform. A test changes answer between calls to see whether an item asks again or relies on what
// it was told earlier.
class CountingTarget final : public TQContextualActionTarget {
public:
    bool respondsToContextualAction(TQCommandId action) const override { return action == TQCommandId::Copy; }
    void performContextualAction(TQCommandId, TQContextualActionItem&) override { ++performed; }
    std::optional<bool> validateContextualActionItem(TQContextualActionItem&) override {
        ++asked;
        return answer;
    }
    int performed = 0, asked = 0;
    bool answer = true;
};

// An item keeps its target's first answer until invalidate is called. Performing runs the action
// and then posts one notification, provided the target responds to the action.
TEST(ContextualActionItem, IsEnabledByItsTargetOnceUntilInvalidated) {
    CountingTarget target;
    int posted = 0;
    // The address of the counter serves as the observer's key. The block writes to that local
    // variable, so the observer has to be removed before the test returns, which the last line
    // does with the same key.
    NotificationCenter::defaultCenter().addObserver(&posted, kTQContextualActionItemDidPerformAction, nullptr,
                                                    [&](const Notification&) { ++posted; });
    const auto unknown = TQContextualActionItem::contextualActionItem(QStringLiteral("x"), &target, TQCommandId::Paste);
    unknown->performAction();
    EXPECT_FALSE(unknown->enabled());
    // Performed and posted are added up so that one check covers both: the action did not run and
    // nothing was announced.
    EXPECT_EQ(target.performed + posted, 0) << "a target that does not respond: nothing";

    const auto item = TQContextualActionItem::contextualActionItem(QStringLiteral("x"), &target, TQCommandId::Copy);
    EXPECT_TRUE(item->enabled());
    // The target would now say no, but the item still answers with the earlier yes, until
    // invalidate makes it ask again.
    target.answer = false;
    EXPECT_TRUE(item->enabled()) << "asked once";
    // The count takes in the unknown item above as well, whose enabled was also read. A target
    // that does not respond therefore disables an item without being asked to validate it.
    EXPECT_EQ(target.asked, 1);
    item->invalidate();
    EXPECT_FALSE(item->enabled());
    target.answer = true;
    // The item has just been told no, so it is made to ask again and gets a yes before the action
    // is performed.
    item->invalidate();
    item->performAction();
    EXPECT_EQ(target.performed, 1);
    EXPECT_EQ(posted, 1);
    NotificationCenter::defaultCenter().removeObserver(&posted);
}

}  // namespace
}  // namespace kavrit::editing_test

namespace kavrit::embedtest {
namespace {

// Text laid out by the text flow: the container at the caret, the lines a mark range crosses.
using LaidOutText = EmbeddedTextDocument;

// The counterpart of the table test that falls back to 600 points: here the owner has a container
// provider, so the columns share the width of the frame at the caret.
TEST_F(LaidOutText, ATableTakesTheWidthOfTheContainerAtTheCaret) {
    add(QStringLiteral("text"));
    flow();
    const TQStrikeContainer* frame = mainText->strikeContainerProviderGetContainerForOffset(0);
    ASSERT_TRUE(frame);
    TQDocumentStyleEnvironment environment{delegate.styleSet};
    TQRecordingTextEditorOwner editorOwner{&environment, setup.get()};
    TQTextEditor editor{&editorOwner};
    // Owner and editor need each other: the editor is made with the owner, which is then told of
    // the editor. The undo manager and the container provider follow before the string is attached
    // and work starts.
    editorOwner.setEditor(&editor);
    editorOwner.setUndoManager(&undo);
    editorOwner.setContainerProvider(mainText.get());
    editor.setStringModelProvider(&wrapper(), {.allowNormalInlines = true, .allowParagraphs = true});
    editor.startWorking();
    // Offset 4 is behind "text" and in front of the end-of-text character. The paragraph is not
    // empty there, so the table is looked up at the offset the insertion answers and not at 4.
    editor.setSelectedRange({4, 0});
    const std::uint64_t first = editor.insertTableAtSelection(3, 2, false);
    const auto* table = wrapper().attributesAtIndex(first)->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_TRUE(table);
    // The text has changed but has not been flowed again, so this frame is still the one the
    // editor measured.
    const double width = frame->getBounds().width;
    // If the frame happened to be 600 wide, the fallback width would give the same columns and the
    // comparison below would prove nothing.
    ASSERT_NE(width, 600.0);
    EXPECT_EQ(table->grid()->columns(), (std::vector<double>{width / 2, width / 2}));
}

// The range reaches three characters to each side of the line break. Marks are held per line with
// offsets counted from that line's start: if the first line ran from 0 to 45, the range would be
// {42, 6}, with a mark from 42 to 45 on the first line and one from 0 to 3 on the second.
TEST_F(LaidOutText, ARangeOverTwoLinesGetsAMarkOnEachClippedToItsLine) {
    add(QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen fourteen"));
    flow();
    const TQStrikeContainer* frame = mainText->strikeContainerProviderGetContainerForOffset(0);
    ASSERT_TRUE(frame);
    std::int64_t k = 0, l = 0;
    // The cast is needed because the marks belong to laid-out text lines; the strike found at the
    // offset has to be one of those.
    const auto* firstLine = dynamic_cast<const TQLineStrike*>(frame->lineStrikeAtOffset(0, k, l));
    ASSERT_TRUE(firstLine);
    const std::uint64_t lineEnd = MaxRange(firstLine->logicalRange());
    // Leaves room for the three characters the range takes from the second line. The text is far
    // longer than ten characters, so the unsigned subtraction cannot wrap.
    ASSERT_LT(lineEnd, wrapper().length() - 10) << "the text runs over more than one line";
    const Range range{lineEnd - 3, 6};
    TQSpellingMarkRenderer renderer(mainText.get(), &wrapper().attributedString(), range);
    renderer.markRange(range, true);
    const auto* secondLine = dynamic_cast<const TQLineStrike*>(frame->lineStrikeAtOffset(lineEnd, k, l));
    // The end of the first line is exclusive, so the lookup at that offset gives the next line.
    // Were it the same line, both expectations below would be about one mark.
    ASSERT_TRUE(secondLine && secondLine != firstLine);
    // The first line's offsets are the range's less the start of that line; the second line's are
    // simply 0 and 3, as the rest of the range begins where the line does.
    for (const auto& [line, from, to] : {std::tuple{firstLine, lineEnd - 3 - firstLine->logicalRange().location,
                                                    lineEnd - firstLine->logicalRange().location},
                                         std::tuple{secondLine, std::uint64_t(0), std::uint64_t(3)}}) {
        ASSERT_TRUE(line->spellingMarks());
        ASSERT_EQ(line->spellingMarks()->count(), 1u);
        EXPECT_EQ(line->spellingMarks()->markAtIndex(0).startOffset, from);
        EXPECT_EQ(line->spellingMarks()->markAtIndex(0).endOffset, to);
    }
    // A second renderer over the same range takes off what the first one put on, so the marks live
    // on the lines and not in the renderer. Afterwards the lines hold no mark array at all, rather
    // than an empty one.
    TQSpellingMarkRenderer(mainText.get(), &wrapper().attributedString(), range).removeRenderingAndInvalidate();
    EXPECT_FALSE(firstLine->spellingMarks());
    EXPECT_FALSE(secondLine->spellingMarks());
}

}  // namespace
}  // namespace kavrit::embedtest

// Typing runs and their undo groups, conversions, Return's next style, deletion units and
// typing attributes.

#include "editing/tests/EditingTestSupport.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQCharacterInsertionDeletion.h"

#include <functional>

namespace kavrit::editing_test {
namespace {

using Typing = EditorFixture;

TEST_F(Typing, OneRunIsOneUndoStepEvenOverIdleBeats) {
    click(3);
    beat();
    type(QStringLiteral("ab"));
    beat();
    // The beat before this does not end the run, so "ab" and "c" share one undo step.
    type(QStringLiteral("c"));
    beat();
    // Moving the caret does end the run, so the "d" typed next gets a step of its own.
    click(0);
    beat();
    type(QStringLiteral("d"));
    beat();
    EXPECT_EQ(plain(), QStringLiteral("dTheabc quick brown fox"));
    undo.undo();
    EXPECT_EQ(plain(), QStringLiteral("Theabc quick brown fox"));
    // The "d" went in at 0, so its undo leaves the caret there and not at 3, where the earlier run
    // began.
    EXPECT_EQ(editor.selectedRange().location, 0u) << "the caret goes back where the step started";
    undo.undo();
    EXPECT_EQ(plain(), QStringLiteral("The quick brown fox"));
    EXPECT_EQ(editor.selectedRange().location, 3u);
    // Brings back one step, the "abc" typed first; the "d" needs a second redo.
    undo.redo();
    EXPECT_EQ(plain(), QStringLiteral("Theabc quick brown fox"));
}

TEST_F(Typing, BackspaceInsideARunContinuesItsUndoGroup) {
    click(3);
    beat();
    type(QStringLiteral("xy"));
    beat();
    // Removes the "y". If this opened a group of its own, the single undo below would stop partway
    // instead of returning to the text before the run.
    editor.deleteBackward();
    beat();
    type(QStringLiteral("z"));
    beat();
    EXPECT_EQ(plain(), QStringLiteral("Thexz quick brown fox"));
    undo.undo();
    EXPECT_EQ(plain(), QStringLiteral("The quick brown fox"));
}

// The two quote cases depend on typographer quotes being off, which is why the quote test turns
// that setting off again when it is done.
TEST_F(Typing, TypedCharactersAreConverted) {
    struct Case {
        char16_t typed;
        char16_t inserted;
    } cases[] = {
        {0x0003, u'?'},                             // the end-of-text character
        {0x000A, 0x000D},                           // a line feed is a paragraph break
        {TQTypographerDoubleQuoteCharacter, u'"'},  // quotes off: the straight quote
        {TQTypographerSingleQuoteCharacter, u'\''},
    };
    for (const Case& c : cases) {
        setText(QStringLiteral("ab"));
        // Typing between "a" and "b" puts the new character at index 1, where it is read back. A
        // typed end-of-text character becomes "?", since a real one would put a second end inside
        // the text.
        click(1);
        type(QString(QChar(c.typed)));
        EXPECT_EQ(string->getCharacterAtIndex(1), c.inserted) << int(c.typed);
    }
}

TEST_F(Typing, ReturnAtAParagraphEndGivesTheNextStyleInsideItKeepsItsOwn) {
    setText(QStringLiteral("Title\rBody text"), heading);
    // Offset 5 is just before the break, so this is the end of the heading paragraph although more
    // text follows.
    click(5);
    editor.insertNewline();
    EXPECT_EQ(plain(), QStringLiteral("Title\r\rBody text"));
    EXPECT_EQ(paragraphStyleAt(0), heading.get());
    // Index 5 is the break that now ends "Title" and index 6 is that of the new empty paragraph.
    EXPECT_EQ(paragraphStyleAt(6), body.get()) << "the new paragraph takes the next style";

    setText(QStringLiteral("Title"), heading);
    click(2);
    editor.insertNewline();
    EXPECT_EQ(paragraphStyleAt(0), heading.get());
    // Return at 2 gives "Ti", a break at 2, and "tle" from 3 on, so index 3 is in the second half.
    EXPECT_EQ(paragraphStyleAt(3), heading.get()) << "Return inside a paragraph changes no style";
}

TEST_F(Typing, ThePlaceholderOfADoubleQuoteOpensOrClosesByWhatPrecedesIt) {
    // Both settings are static and so apply to every editor, not just to the one of this test.
    TQTextEditor::setTypographerQuotesEnabled(true);
    TQTextEditor::setDefaultTypographeQuotesOptions(
        TQTypographerQuotesOptions(u"\u2018"_qs, u"\u2019"_qs, u"\u201C"_qs, u"\u201D"_qs));
    // The text typed is a placeholder character and not a quote. The editor picks the opening or
    // the closing form from the character before the caret.
    const QString quote{QChar(TQTypographerDoubleQuoteCharacter)};
    struct Case {
        const char16_t* before;
        const char16_t* expected;
    } cases[] = {
        {u"", u"\u201C"},              // the start of the text
        {u"a ", u"a \u201C"},          // after a space
        {u"(", u"(\u201C"},            // after an opening bracket
        {u"word", u"word\u201D"},      // after a letter it closes
        {u"\u2018", u"\u2018\u201C"},  // nested in an opening single quote
    };
    // The checks in this loop are EXPECT and not ASSERT, so a failing case still lets the test
    // reach the line that turns quotes off again.
    for (const Case& c : cases) {
        setText(QString::fromUtf16(c.before));
        // The last character is the end of text, so length - 1 is the caret position after the
        // visible text, and 0 when that is empty.
        click(string->length() - 1);
        type(quote);
        EXPECT_EQ(plain(), QString::fromUtf16(c.expected)) << QString::fromUtf16(c.before).toStdString();
    }
    TQTextEditor::setTypographerQuotesEnabled(false);
    setText(QStringLiteral("a "));
    click(2);
    type(quote);
    EXPECT_EQ(plain(), QStringLiteral("a \"")) << "quotes off types the straight quote";
}

TEST_F(Typing, TypingAttributesComeFromTheCharacterTheCaretBelongsTo) {
    setText(QStringLiteral("abcdefgh"));
    const auto marked = [](const char* name) { return makeRef<String>(QString::fromUtf8(name)); };
    // Each character carries its own index as the marker value, so the marker found later names
    // the character the attributes came from.
    for (std::uint64_t i = 0; i < 8; ++i)
        string->skankyGetMutableAttributedString().addAttributeValueRange(kMarkerKey, marked(std::to_string(i).c_str()),
                                                                          {i, 1});
    // A caret at 5 on a trailing edge belongs to character 4, on a leading edge to character 5. At
    // 0 there is no character before it, so both edges use character 0.
    struct Case {
        std::uint64_t offset;
        bool leadingEdge;
        const char* from;
    } cases[] = {{5, false, "4"}, {5, true, "5"}, {0, false, "0"}, {0, true, "0"}};
    for (const Case& c : cases) {
        // The selection is set raw because the edge matters here: a plain range {5, 0} could not
        // tell the two carets at 5 apart.
        editor.rawSetSelection({c.offset, c.offset, c.leadingEdge});
        editor.pickNullStyleFromCaret();
        EXPECT_EQ(editor.nullStyle().stringForKey(kMarkerKey), QString::fromUtf8(c.from))
            << c.offset << " " << c.leadingEdge;
    }
    EXPECT_FALSE(editor.nullStyle().containsKey(xml_paragraph_style)) << "only character attributes";
}

// ---- deletion

Ref<const Dictionary> attributesOf(const TQString& s, std::uint64_t i) { return s.attributesAtIndex(i); }

TEST_F(Typing, DeletionRemovesWholeUnits) {
    using namespace modelstring_test;
    // Taken from the fixture's text before the loop replaces that string; the reference keeps the
    // dictionary alive.
    const auto plainAttributes = attributesOf(*string, 0);
    const auto withTable = [&](const QString& before, const QString& after) {
        auto s = makeRef<AttributedString>(before, plainAttributes);
        const auto table = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{});
        auto cell = makeRef<Dictionary>(*plainAttributes);
        cell->setObjectForKey(table, kInlineTableKey);
        // Both table characters share one dictionary and so one table object, which makes them a
        // single unit. With "ab" in front they are at 2 and 3, and the caret at 4 is right after
        // the table.
        s->appendAttributedString(AttributedString(QString(2, QChar(TQTableCharacter)), Ref<const Dictionary>(cell)));
        s->appendAttributedString(AttributedString(after + QChar(TQEndOfTextCharacter), plainAttributes));
        return s;
    };
    struct Case {
        const char* name;
        Ref<AttributedString> text;
        std::uint64_t caret;
        bool forward;
        QString left;
    };
    // The pair in the second case fills 1 and 2, so backspace from 3 must take both halves. The
    // last two cases must change nothing: the end-of-text character cannot be deleted, and nothing
    // comes before 0.
    const Case cases[] = {
        {"backspace after a table", withTable(QStringLiteral("ab"), QStringLiteral("cd")), 4, false,
         QStringLiteral("abcd")},
        {"backspace after a surrogate pair", makeRef<AttributedString>(u"a\U0001F600b\u0003"_qs, plainAttributes), 3,
         false, QStringLiteral("ab")},
        {"forward delete before the end of text", makeRef<AttributedString>(u"abc\u0003"_qs, plainAttributes), 2, true,
         QStringLiteral("ab")},
        {"forward delete at the end of text", makeRef<AttributedString>(u"abc\u0003"_qs, plainAttributes), 3, true,
         QStringLiteral("abc")},
        {"backspace at 0", makeRef<AttributedString>(u"abc\u0003"_qs, plainAttributes), 0, false,
         QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        string = TQString::withTextString(*c.text, &undo, false, false);
        editor.setStringModelProvider(string.get(), {.allowParagraphs = true});
        // The editor has to take over the new string before a caret is set in it, as the offsets
        // of the previous case need not fit the new text.
        editor.adaptToNewString();
        editor.rawSetSelection({c.caret, c.caret, true});
        editor.deleteTextAtSelection({.forward = c.forward, .smart = true});
        EXPECT_EQ(plain(), c.left) << c.name;
        // Must hold for the cases that delete nothing as well: a level left above 0 would hold
        // back all later deferred work.
        EXPECT_EQ(editor.triggerNestingLevel(), 0) << c.name;
    }
}

// Putting text directly beside a table adds one break between the two. It goes before the text
// when the caret is after the table, and after the text when the caret is before the table.
TEST_F(Typing, TextPutAgainstATableStandsInAParagraphOfItsOwn) {
    using namespace modelstring_test;
    const auto plainAttributes = attributesOf(*string, 0);
    const QString rows(2, QChar(TQTableCharacter));
    const auto withTable = [&](const QString& before, const QString& after) {
        auto s = makeRef<AttributedString>(before, plainAttributes);
        auto cell = makeRef<Dictionary>(*plainAttributes);
        cell->setObjectForKey(makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{}), kInlineTableKey);
        s->appendAttributedString(AttributedString(rows, Ref<const Dictionary>(cell)));
        s->appendAttributedString(AttributedString(after + QChar(TQEndOfTextCharacter), plainAttributes));
        return s;
    };
    // The text is captured by copy because the returned function runs later, in the loop, when the
    // parameter no longer exists.
    const auto typed = [&](const QString& text) { return [&, text] { type(text); }; };
    const auto composed = [&](const QString& text) {
        return [&, text] {
            // Marks the text as an input method would, with the caret at its end and no range to
            // replace, and then commits it unchanged.
            editor.setMarkedText(text, {std::uint64_t(text.size()), 0}, {kNotFound, 0}, nullptr);
            editor.unmarkText();
        };
    };
    const auto pasted = [&](const QString& text) {
        return
            [&, text] { editor.replaceSelectionWithAttributedString(AttributedString(text, plainAttributes), false); };
    };
    struct Case {
        const char* name;
        QString before, after;
        std::uint64_t caret;
        std::function<void()> put;
        QString result;
        Range selected;
    };
    // With "ab" and its break in front, the table is at 3 and 4. Text put at 5 gets a break at 5
    // and starts at 6, so a typed "x" leaves the caret at 7, while pasted "cd" stays selected as
    // {6, 2}. A typed break is itself the separator, so no second one is added, and at 6 the
    // existing break already separates.
    const Case cases[] = {
        {"typed after a table that ends the text", "ab\r", "", 5, typed("x"), "ab\r" + rows + "\rx", {7, 0}},
        {"pasted after a table that ends the text", "ab\r", "", 5, pasted("cd"), "ab\r" + rows + "\rcd", {6, 2}},
        {"composed after a table that ends the text",
         "ab\r",
         "",
         5,
         composed("\u00F1"),
         "ab\r" + rows + "\r\u00F1",
         {7, 0}},
        {"typed before a table that starts the text", "", "\rcd", 0, typed("x"), "x\r" + rows + "\rcd", {1, 0}},
        {"a paragraph break typed after a table", "ab\r", "", 5, typed("\r"), "ab\r" + rows + "\r", {6, 0}},
        {"typed after the break that follows a table", "ab\r", "\rcd", 6, typed("x"), "ab\r" + rows + "\rxcd", {7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        string = TQString::withTextString(*withTable(c.before, c.after), &undo, false, false);
        editor.setStringModelProvider(string.get(), {.allowNormalInlines = true, .allowParagraphs = true});
        editor.adaptToNewString();
        editor.rawSetSelection({c.caret, c.caret, true});
        c.put();
        EXPECT_EQ(plain(), c.result);
        EXPECT_EQ(editor.selectedRange().location, c.selected.location);
        EXPECT_EQ(editor.selectedRange().length, c.selected.length);
        undo.undo();
        // The added break must be in the same undo step as the text, or the first undo would leave
        // it behind.
        EXPECT_EQ(plain(), c.before + rows + c.after) << "one undo takes the break with the text";
    }
}

TEST_F(Typing, BackspaceAfterAnAutotitleRemovesTheAutotitle) {
    using namespace modelstring_test;
    const auto plainAttributes = attributesOf(*string, 0);
    auto s = makeRef<AttributedString>(QStringLiteral("a"), plainAttributes);
    auto title = makeRef<Dictionary>(*plainAttributes);
    // The title's text "1.2" is three characters long and is represented by the three placeholder
    // characters added next, at 1 to 3.
    title->setObjectForKey(makeAutotitle(text(QStringLiteral("1.2") + kEOT)), kInlineAutotitleKey);
    s->appendAttributedString(AttributedString(QString(3, QChar(TQAutotitleCharacter)), Ref<const Dictionary>(title)));
    s->appendAttributedString(AttributedString(QStringLiteral("b") + kEOT, plainAttributes));
    string = TQString::withTextString(*s, &undo, false, false);
    editor.setStringModelProvider(string.get(), {.allowParagraphs = true});
    editor.rawSetSelection({4, 4, true});
    // The caret at 4 is right after the last placeholder; removing just that one would leave two
    // behind with the title still attached.
    editor.deleteBackward();
    EXPECT_EQ(plain(), QStringLiteral("ab"));
}

TEST_F(Typing, TrackedDeletionsStayAndTheCaretStepsOverThem) {
    // Having a change author is what makes the editor mark deletions here instead of removing the
    // text.
    owner.setChangeAuthor(makeRef<TQChangeAuthor>(QStringLiteral("Ruth"), nullptr, 1, true));
    setText(QStringLiteral("one two three"));
    editor.setSelectedRange({4, 3});
    editor.deleteBackward();
    EXPECT_EQ(plain(), QStringLiteral("one two three")) << "shown as a deletion";
    EXPECT_EQ(editor.selectedRange().location, 4u);
    EXPECT_EQ(editor.selectedRange().length, 3u) << "the deleted word stays selected";
    // Index 5 is the middle of "two", which shows that the mark covers the word and not just its
    // edge.
    EXPECT_TRUE(string->attributesAtIndex(5)->rawObjectForKey(kCharacterDeletionKey));

    editor.rawSetSelection({10, 10, true});
    // Takes the character at 9. It stays in the text, so the caret has to move over it, or the
    // next backspace would meet the same character again.
    editor.deleteBackward();
    EXPECT_EQ(editor.selectedRange(), (Range{9, 0})) << "backspace lands before the deleted character";
    // Put back at 10 so that both directions start from the same place; forward delete then takes
    // the character at 10 and stops at 11.
    editor.rawSetSelection({10, 10, true});
    editor.deleteForward();
    EXPECT_EQ(editor.selectedRange(), (Range{11, 0})) << "forward delete lands after it";
}

TEST_F(Typing, APageBreakTakesThePlaceOfAnEmptyParagraphMarkOutsideAList) {
    setText(QStringLiteral("a\r\rb"));
    // The second paragraph is empty and consists of its mark at 2. A caret at 3 is right after
    // that mark, which the page break replaces.
    click(3);
    editor.insertBreak(QString(QChar(0x000C)));
    EXPECT_EQ(plain(), QStringLiteral("a\r\u000Cb"));

    setText(QStringLiteral("a\r\rb"));
    // The list level is set on the empty paragraph's mark alone. That is the only difference from
    // the first half, so it is the reason the mark is kept.
    string->skankyGetMutableAttributedString().addAttributeValueRange(kListLevel, Number::withInt(1), {2, 1});
    click(3);
    editor.insertBreak(QString(QChar(0x000C)));
    EXPECT_EQ(plain(), QStringLiteral("a\r\r\u000Cb")) << "a list paragraph's mark stays";
}

TEST_F(Typing, BacktabBeepsWhenTheOwnerDoesNotTakeIt) {
    // Static, so that the lambda below can count without capturing anything.
    static int beeps = 0;
    const ScopedHook<TQSystemBeepFunction> beep(TQSystemBeepHook(), [] { ++beeps; });
    editor.insertBacktab();
    EXPECT_EQ(beeps, 1);
    // From here on the owner handles the command itself, so the second call must leave the count
    // at 1.
    owner.takeCommand(TQTextCommand::insertBacktab);
    editor.insertBacktab();
    EXPECT_EQ(beeps, 1);
}

}  // namespace
}  // namespace kavrit::editing_test

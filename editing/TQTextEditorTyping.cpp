// The text editor's edits: typing with its runs and undo grouping, insertion with the change
// author, breaks, deletion by unit, word and selection, the input method's marked text, and the
// conversion of typed characters (typographer quotes).

#include "editing/TQTextEditor.h"

#include "model/content/TQInlineRunAttributes.h"
#include "model/strings/TQModificationScope.h"

#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

#include <optional>

namespace kavrit {

namespace {

// Turns typed text, commands, deletions and input method composition into edits of the string
// model, and keeps selection, undo grouping and spelling marks in step with them. Typed text is
// split into runs and lone breaks, converted unit by unit, and passed down through
// insertCharactersAtSelection to insertAttributedCharactersAtSelection, which replaces the
// selection in the model. Deletions meet in deleteOnce, and composition goes through
// setMarkedText. The paths share the selection, the null style that supplies attributes for new
// text, the marked range and the typing-run state. An edit belonging to a typing run calls
// willContinueTyping before changing the model and didType afterwards.
constexpr char16_t kParagraphBreak = 0x000D;
constexpr char16_t kLineSeparator = 0x2028;

// Disables the editor's triggers for its lifetime.
class TriggersDisabled {
public:
    // These scopes nest: typeStringAtSelection holds one while the insertion methods below it open
    // their own. The disable and enable calls therefore have to balance, which is also why the
    // class can't be copied: a copy would enable the triggers once too often.
    explicit TriggersDisabled(TQTextEditor& editor) : editor_(editor) { editor_.disableEditorTriggers(); }
    ~TriggersDisabled() { editor_.enableEditorTriggers(); }
    TriggersDisabled(const TriggersDisabled&) = delete;
    TriggersDisabled& operator=(const TriggersDisabled&) = delete;

private:
    TQTextEditor& editor_;
};

// One modification of the string model for its lifetime (none without a string).
class Modification {
public:
    explicit Modification(TQString* string) {
        // The scope needs a reference to a string, so with a null pointer the optional stays empty
        // and the destructor has nothing to close. Callers can thus open a Modification before
        // testing the string.
        if (string) scope_.emplace(*string);
    }

private:
    std::optional<TQModificationScope<TQString>> scope_;
};

// Digits, Hebrew, Greek, Cyrillic, Arabic-Indic digits, letters, ampersand.
bool isWordCharacter(char16_t c) {
    switch (TQUDBGetCharacterWordBreakRole(c)) {
    case 2:
    case 8:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: return true;
    default: return false;
    }
}

// What does not end a word for spell-as-you-type: the word characters and apostrophes.
bool continuesWord(char16_t c) {
    // This list and the one in isWordCharacter are not interchangeable: role 9 continues a word
    // here but is no word character there, and role 16 is the reverse. Deletion by word uses the
    // other list, spelling triggers use this one.
    switch (TQUDBGetCharacterWordBreakRole(c)) {
    case 2:
    case 8:
    case 9:
    case 12:
    case 13:
    case 14:
    case 15: return true;
    default: return false;
    }
}

// A table's rows are a paragraph of their own: text put against a table's first or last row
// gets a paragraph break between them, in the attributes of the text beside it. Null when the
// characters need none; before: the breaks put in front of them.
Ref<AttributedString> apartFromTables(const TQString& s, std::uint64_t at, const AttributedString& characters,
                                      std::uint64_t& before) {
    // Reset before any return, because callers add this count to the insertion offset even when
    // the result is null.
    before = 0;
    const std::uint64_t n = characters.length();
    if (n == 0) return nullptr;
    // Text whose outer unit is already a paragraph break or a table character needs no extra break
    // on that side, so typing Return beside a table inserts one break and not two.
    const auto separate = [](char16_t c) { return c == TQTableCharacter || TQUDBCharacterIsParagraphBreak(c); };
    // Only the unit in front of the insertion point and the first new unit matter here. With a
    // table character at 3 and "ab" going in at 4, the result is a break plus "ab" and before is
    // 1, so the caller finds its own text at 5.
    const bool afterTable =
        at > 0 && s.getCharacterAtIndex(at - 1) == TQTableCharacter && !separate(characters.unitAtIndex(0));
    const bool beforeTable =
        at < s.length() && s.getCharacterAtIndex(at) == TQTableCharacter && !separate(characters.unitAtIndex(n - 1));
    if (!afterTable && !beforeTable) return nullptr;
    auto text = makeRef<AttributedString>();
    const QString paragraphBreak(QChar{kParagraphBreak});
    if (afterTable) text->appendAttributedString(AttributedString(paragraphBreak, characters.attributesAtIndex(0)));
    text->appendAttributedString(characters);
    if (beforeTable)
        text->appendAttributedString(AttributedString(paragraphBreak, characters.attributesAtIndex(n - 1)));
    before = afterTable ? 1 : 0;
    return text;
}

}  // namespace

// ---- typing runs

void TQTextEditor::willContinueTyping(bool force) {
    // A run goes on only while the caret is still where didType left it. Typing at 5 records 6; a
    // second character at 6 continues the run, but after a click at 2 the next one starts a new
    // run. With force the position is not checked.
    if (force || (inTypingSequance_ && selection_.isCaretAt(caretOffset_))) {
        if (TQUndoManager* undo = undoManager()) undo->leaveOpen();
        willStartTyping_ = false;
    } else {
        willStartTyping_ = true;
    }
}

// A continued run has already called leaveOpen in willContinueTyping; a new run does so here,
// after its first edit, so that the next edit can join it. The caret is recorded last and has to
// be the final one, since the next call compares against it.
void TQTextEditor::didType() {
    if (willStartTyping_)
        if (TQUndoManager* undo = undoManager()) undo->leaveOpen();
    inTypingSequance_ = true;
    willStartTyping_ = false;
    caretOffset_ = selection_.lowerOffset();
}

// ---- typing

void TQTextEditor::typeStringAtSelection(const QString& string, const TQTextLanguage* language) {
    {
        TriggersDisabled triggers(*this);
        Modification modification(stringModel());
        // With marked text the run is forced to continue, because the composition already belongs
        // to it. This comes before willChange so that the choice of undo group is made before the
        // change is announced.
        willContinueTyping(hasMarkedText());
        if (TQUndoManager* undo = undoManager()) undo->willChange();
        for (qsizetype i = 0; i < string.size();) {
            // Tested again for each piece, since typing a character over marked text ends the
            // marking. The rest of the string can then go in as runs: "ab", a line feed and "cd"
            // without marked text make a run, a lone character and a run.
            if (hasMarkedText() || typesAlone(string[i].unicode())) {
                typeCharacterAtSelection(string[i].unicode(), language);
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            while (end < string.size() && !typesAlone(string[end].unicode())) ++end;
            typeRunAtSelection(QStringView(string).mid(i, end - i), language);
            i = end;
        }
        didType();
    }
}

// These units need the next-style handling of typeCharacterAtSelection, which runs don't have.
// Line feed is listed because convertTypedCharacter turns it into a paragraph break.
bool TQTextEditor::typesAlone(char16_t unit) { return unit == 0x000A || TQUDBCharacterIsParagraphBreak(unit); }

void TQTextEditor::typeRunAtSelection(QStringView run, const TQTextLanguage* language) {
    // Each unit converted after the one before it; within the run, the offsets of the triggers
    // and the stretch from the first unit that is no trigger to the last.
    QString converted;
    converted.reserve(run.size());
    std::vector<std::uint64_t> triggers;
    std::uint64_t wordsStart = kNotFound, wordsEnd = 0;
    char16_t previous = unitBeforeTyping();
    for (const QChar c : run) {
        // Offsets are taken in the converted text, not in the run, because a conversion may yield
        // a string of another length.
        const TypedCharacter typed = convertTypedCharacter(c.unicode(), previous);
        const auto at = std::uint64_t(converted.size());
        if (typed.isSpellingTrigger) {
            triggers.push_back(at);
        } else {
            if (wordsStart == kNotFound) wordsStart = at;
            wordsEnd = at + std::uint64_t(typed.stringToInsert.size());
        }
        converted += typed.stringToInsert;
        // The next unit is judged by what was really put in front of it, so a quote after a
        // converted quote sees the converted form.
        if (!typed.stringToInsert.isEmpty()) previous = typed.stringToInsert.back().unicode();
    }
    // The typing sequence is not cleared here, as typeStringAtSelection closes the step with
    // didType once all pieces are in.
    insertCharactersAtSelection(converted, {.select = false, .clearTypingSequance = false}, language);
    // The start is counted back from the caret, because the insertion may have removed a selection
    // or added a break beside a table. The caret stands right after the typed text, before any
    // trailing break. For "it is" ending at 15, start is 10, a space trigger at 2 becomes 12, and
    // the word stretch is {10, 5}.
    const std::uint64_t start = selection_.lowerOffset() - std::uint64_t(converted.size());
    for (std::uint64_t& trigger : triggers) trigger += start;
    updateSpellingMarksForTypedRun(
        {start, std::uint64_t(converted.size())},
        wordsStart == kNotFound ? Range{kNotFound, 0} : Range{start + wordsStart, wordsEnd - wordsStart}, triggers);
}

void TQTextEditor::typeCharacterAtSelection(char16_t unit, const TQTextLanguage* language) {
    const TypedCharacter typed = convertTypedCharacter(unit, unitBeforeTyping());
    Ref<TQStyle> nextStyle;
    // Looked up before the insertion, while the caret still stands at the mark of the paragraph
    // being ended. Afterwards it is in the new paragraph, whose style is the one to be changed.
    if (typed.unit == kParagraphBreak) nextStyle = nextParagraphStyleForReturn();
    if (!hasMarkedText()) {
        insertCharactersAtSelection(typed.stringToInsert, {.select = false, .clearTypingSequance = false}, language);
        // The trigger ends the word before it.
        if (typed.isSpellingTrigger)
            spellingTriggerAtOffset(selection_.lowerOffset() - std::uint64_t(typed.stringToInsert.size()),
                                    typed.paragraphTrigger);
        else
            removeSpellingMarksForOffset(selection_.lowerOffset());
        if (nextStyle) {
            if (TQString* s = stringModel()) {
                // The caret is now behind the new break, so this is the range of the paragraph
                // just begun. The null style is then picked up again from the caret, since the one
                // in use predates the style change.
                const Range paragraph = s->getParagraphRangeAtOffset(selection_.lowerOffset());
                if (TQUndoManager* undo = undoManager()) undo->leaveOpen();
                s->applyParagraphAttribute(xml_paragraph_style, nextStyle, paragraph, autotitleSetup(), true, true,
                                           changeAuthor());
                pickNullStyleFromCaret();
            }
        }
        return;
    }
    TriggersDisabled triggers(*this);
    // The converted character takes the place of the marked text, with the caret at its end.
    // Clearing the range afterwards makes it ordinary text, so the next typed character does not
    // replace it.
    setMarkedText(typed.stringToInsert, {std::uint64_t(typed.stringToInsert.size()), 0}, {kNotFound, 0}, language);
    markedText_.setRangeIsReplace({kNotFound, 0}, false);
}

Ref<TQStyle> TQTextEditor::nextParagraphStyleForReturn() const {
    const TQString* s = stringModel();
    const std::uint64_t at = selection_.higherOffset();
    // The next style applies only when Return is typed directly before a paragraph mark. In the
    // middle of a paragraph, or at the end of the string where there is no unit to read, the
    // result is null and the new paragraph's style is left alone.
    if (!s || at >= s->length() || !TQUDBCharacterIsParagraphBreak(s->getCharacterAtIndex(at))) return nullptr;
    const auto* style = s->attributesAtIndex(at)->valueForKey<TQParagraphStyle>(xml_paragraph_style);
    if (!style) return nullptr;
    ObjectRef held = style->attributeForKey(xml_x_next_style_name);
    // The name may be stored directly or wrapped in a TQOptional, so it is unwrapped before the
    // cast. Anything that is not a non-empty string yields no style.
    if (const auto* optional = objectCast<const TQOptional>(held.get())) held = optional->object();
    const auto* name = objectCast<const String>(held.get());
    if (!name || name->string().isEmpty() || !owner_) return nullptr;
    TQStyleEnvironment* environment = owner_->styleEnvironmentForTextEditor(*const_cast<TQTextEditor*>(this));
    const Ref<TQStyleSet> styleSet = environment ? environment->styleSet() : nullptr;
    return styleSet ? styleSet->matchParagraphStyleWithName(name->string()) : nullptr;
}

void TQTextEditor::insertStringAtSelection(const QString& string) {
    insertCharactersAtSelection(string, {.select = false, .clearTypingSequance = true}, nullptr);
}

void TQTextEditor::replaceSelectionWithString(const QString& string) {
    insertCharactersAtSelection(string, {.select = true, .clearTypingSequance = true}, nullptr);
}

void TQTextEditor::replaceSelectionWithAttributedString(const AttributedString& string, bool blockTrackChanges) {
    insertAttributedCharactersAtSelection(string, true, {.select = true, .clearTypingSequance = true},
                                          blockTrackChanges);
}

void TQTextEditor::insertCharactersAtSelection(const QString& characters, const InsertionOptions& options,
                                               const TQTextLanguage* language) {
    willPerformEdit();
    TriggersDisabled triggers(*this);
    // The null style has to be taken from the start of the selection before the replaced text is
    // removed. The inserted string then gets its own copy of the dictionary, so later changes to
    // the null style don't reach text already inserted.
    if (selection_.isRange()) setNullStyleFromIndex(selection_.lowerOffset());
    setNullStyleLanguage(language);
    insertAttributedCharactersAtSelection(
        AttributedString(characters, Ref<const Dictionary>(makeRef<Dictionary>(*nullStyle_))), false, options, false);
}

void TQTextEditor::insertAttributedCharactersAtSelection(const AttributedString& characters,
                                                         bool respectRangingAttributes, const InsertionOptions& options,
                                                         bool blockTrackChanges) {
    willPerformEdit();
    const Ref<const TQChangeAuthor> author = blockTrackChanges ? nullptr : changeAuthor();
    TriggersDisabled triggers(*this);
    // Text still being composed is deleted, not kept, and the caret goes to its start. The
    // selection is therefore read only after this call.
    abortMarkedText();
    TQString* s = stringModel();
    if (!s) return;
    Modification modification(s);
    if (TQUndoManager* undo = undoManager()) undo->willChange();
    Range remaining{selection_.lowerOffset(), 0};
    if (selection_.isRange())
        remaining = s->removeCharactersInRange(
            selection_.asNSRange(),
            TQRemovalOptions{.changeAuthor = author, .hideDeletions = shouldHideDeletions(), .isReplace = true});
    // The removal returns the range still occupied by characters it left in the string, and new
    // text goes behind them. For a selection {5, 3}, a result of {5, 3} gives 8 and a result of
    // {5, 0} gives 5.
    const std::uint64_t at = MaxRange(remaining);
    std::uint64_t breaksBefore = 0;
    const Ref<AttributedString> apart = apartFromTables(*s, at, characters, breaksBefore);
    s->insertAttributedCharactersOffset(apart ? *apart : characters, at,
                                        {.respectRangingAttributes = respectRangingAttributes,
                                         .changeAuthor = author,
                                         .isReplace = remaining.length > 0,
                                         .autotitleSetup = autotitleSetup()});
    // Selection and caret cover the caller's characters only, not the breaks added beside a table.
    // With at 4, one break in front and two characters, start is 5 and the caret goes to 7, ahead
    // of any break added behind.
    const std::uint64_t start = at + breaksBefore;
    if (options.select)
        selection_.adaptToRangePosition({start, characters.length()}, false);
    else
        selection_.setCaretLeadingEdge(start + characters.length(), true);
    if (options.clearTypingSequance) clearTypingSequance();
    triggerScrollToSelection(kTQScrollWhenHidden);
}

void TQTextEditor::insertBreak(const QString& breakString) {
    if (breakString.isEmpty()) return;
    // Only the first unit of the string counts. When paragraphs are not allowed, everything but a
    // line separator is dropped without an edit.
    const char16_t b = breakString.front().unicode();
    if (!stringOptions_.allowParagraphs && b != kLineSeparator) return;
    const QString one(QChar{b});
    if (selection_.isRange() || b == kLineSeparator || b == kParagraphBreak) {
        typeStringAtSelection(one, nullptr);
        return;
    }
    // Other breaks take the place of an adjacent paragraph mark outside a list.
    if (const TQString* s = stringModel()) {
        const std::uint64_t p = selection_.lowerOffset();
        const auto isPlainBreak = [&](std::uint64_t i) {
            return s->getCharacterAtIndex(i) == kParagraphBreak && !s->attributesAtIndex(i)->containsKey(kListLevel);
        };
        // The mark in front of the caret is preferred to the one behind it. In "a", break, "b"
        // with the caret at 2, the range {1, 1} is selected, and the typing below then replaces
        // the mark. The bound p + 1 leaves a mark that ends the string in place.
        if (p > 0 && isPlainBreak(p - 1))
            setSelectionRange({p - 1, 1});
        else if (p + 1 < s->length() && isPlainBreak(p))
            setSelectionRange({p, 1});
    }
    typeStringAtSelection(one, nullptr);
}

// ---- deletion

Range TQTextEditor::deleteTextAtSelection(const TQDeletionOptions& options, std::int64_t count) {
    willPerformEdit();
    Range result{kNotFound, 0};
    // Repeated deletions are bracketed as one modification and one undo step. They have no single
    // result range, so {kNotFound, 0} is returned; a count of zero or less deletes nothing.
    if (count != 1) {
        TriggersDisabled triggers(*this);
        Modification modification(stringModel());
        willContinueTyping();
        if (TQUndoManager* undo = undoManager()) undo->willChange();
        for (std::int64_t i = 0; i < count; ++i) {
            Range ignored;
            deleteOnce(options, ignored);
        }
        return {kNotFound, 0};
    }
    deleteOnce(options, result);
    return result;
}

void TQTextEditor::deleteOnce(const TQDeletionOptions& options, Range& result) {
    // Marked text is kept as ordinary text here, unlike in an insertion, so the deletion works on
    // it like on any other text.
    unmarkText();
    TQString* s = stringModel();
    if (!s) return;
    {
        TriggersDisabled triggers(*this);
        Modification modification(s);
        // An atomic deletion ends the typing run and skips didType below, so it neither joins the
        // run before it nor starts one for later typing.
        if (options.atomic)
            clearTypingSequance();
        else
            willContinueTyping();
        const TQRemovalOptions removal{.changeAuthor = changeAuthor(), .hideDeletions = shouldHideDeletions()};
        if (selection_.isRange()) {
            const Range range =
                options.smart && selection_.isSmart() ? selection_.rangeForSmartDelete() : selection_.asNSRange();
            setNullStyleFromIndex(range.location);
            // Read before the removal, because the selection is about to be adapted and the flag
            // has to be carried over to the new range.
            const bool smart = selection_.isSmart();
            result = s->removeCharactersInRange(range, removal);
            // A result with length means that deleted characters stay in the string, and they
            // remain selected. Otherwise the selection collapses to a caret where the text was.
            if (result.length > 0)
                selection_.adaptToRangePosition(result, smart);
            else
                selection_.setCaretLeadingEdge(result.location, true);
            triggerScrollToSelection(kTQScrollWhenHidden);
        } else if (!options.forward) {
            const std::uint64_t caret = selection_.lowerOffset();
            result = {0, 0};
            if (caret > 0) {
                // What goes is a whole unit as the string model defines it, which may be longer
                // than one char16_t. A length of zero leaves text and caret alone.
                const Range unit = s->getQuantizedRangeForOffsetForward(caret, false);
                result = {unit.location, 0};
                if (unit.length > 0) {
                    setNullStyleFromIndex(unit.location);
                    result = s->removeCharactersInRange(unit, removal);
                    // Going backward, the caret stops in front of characters the removal left in
                    // place, so the next deletion reaches the text before them. With the caret at
                    // 5 and a result of {4, 1}, it moves to 4.
                    selection_.setCaretLeadingEdge(result.location, true);
                    triggerScrollToSelection(kTQScrollWhenHidden);
                }
            }
        } else {
            const Range unit = s->getQuantizedRangeForOffsetForward(selection_.lowerOffset(), true);
            result = {unit.location, 0};
            if (unit.length > 0) {
                result = s->removeCharactersInRange(unit, removal);
                // Going forward, the caret passes characters the removal left in place; otherwise
                // the next call would meet the same unit again. With the caret at 5, a result of
                // {5, 1} moves it to 6, while {5, 0} leaves it at 5.
                selection_.setCaretLeadingEdge(MaxRange(result), true);
                triggerScrollToSelection(kTQScrollWhenHidden);
            }
        }
    }
    if (!options.atomic) didType();
    removeSpellingMarksForOffset(selection_.lowerOffset());
}

void TQTextEditor::deleteWordBackward() {
    if (selection_.isRange()) {
        deleteTextAtSelection({.forward = false, .smart = true, .atomic = false});
        return;
    }
    const TQString* s = stringModel();
    const std::uint64_t p = selection_.lowerOffset();
    if (!s || p == 0) return;
    // Steps back over spaces and punctuation to the nearest word character, and these go with the
    // word. In "foo, " with the caret at 5, the search stops at 2, the word is {0, 3}, and the
    // range from 0 to 5 is deleted.
    std::uint64_t at = p - 1;
    while (at > 0 && !isWordCharacter(s->getCharacterAtIndex(at))) --at;
    const Range word = s->getWordRangeAtOffset(at);
    if (word.location == p) return;
    setSelectionRange(NSMakeRangeWithOffsets(word.location, p));
    // Not smart, so that exactly the range just computed is removed.
    deleteTextAtSelection({.forward = false, .smart = false, .atomic = false});
}

void TQTextEditor::deleteWordForward() {
    if (selection_.isRange()) {
        deleteTextAtSelection({.forward = false, .smart = true, .atomic = false});
        return;
    }
    const TQString* s = stringModel();
    const std::uint64_t p = selection_.lowerOffset();
    // The test for an empty string comes first because length() - 1 is unsigned and would wrap
    // around at zero.
    if (!s || s->length() == 0 || p >= s->length() - 1) return;
    std::uint64_t at = p;
    bool passed = false;
    while (!passed && at < s->length() - 1) passed = isWordCharacter(s->getCharacterAtIndex(at++));
    // The loop has already moved one past the word character it found, hence at - 1. In " foo bar"
    // from 0, it finds the "f" at 1 and leaves at as 2; with the word {1, 3}, the range from 0 to
    // 4 is deleted, the leading space included.
    const Range word = s->getWordRangeAtOffset(passed ? at - 1 : at);
    if (word.length == 0) return;
    setSelectionRange(NSMakeRangeWithOffsets(p, MaxRange(word)));
    deleteTextAtSelection({.forward = false, .smart = false, .atomic = false});
}

// ---- text commands

void TQTextEditor::insertNewline() {
    // The owner is asked first in each of these commands, and a true result means that it has
    // dealt with the command, so the editor makes no edit of its own.
    if (owner_ && owner_->textEditorDoCommandBySelector(*this, TQTextCommand::insertNewline)) return;
    insertBreak(QString(QChar{kParagraphBreak}));
}

void TQTextEditor::insertTab() {
    if (owner_ && owner_->textEditorDoCommandBySelector(*this, TQTextCommand::insertTab)) return;
    typeStringAtSelection(QStringLiteral("\t"), nullptr);
}

void TQTextEditor::insertBacktab() {
    if (owner_ && owner_->textEditorDoCommandBySelector(*this, TQTextCommand::insertBacktab)) return;
    // Without an owner that takes the command there is no text edit for it, only the beep.
    TQSystemBeep();
}

void TQTextEditor::deleteBackward() {
    if (owner_ && owner_->textEditorDoCommandBySelector(*this, TQTextCommand::deleteBackward)) return;
    deleteTextAtSelection({.forward = false, .smart = true, .atomic = false});
}

void TQTextEditor::deleteForward() {
    if (owner_ && owner_->textEditorDoCommandBySelector(*this, TQTextCommand::deleteForward)) return;
    deleteTextAtSelection({.forward = true, .smart = true, .atomic = false});
}

// ---- marked text

void TQTextEditor::setMarkedText(const QString& string, Range selectedRange, Range replacementRange,
                                 const TQTextLanguage* language) {
    willPerformEdit();
    TQString* s = stringModel();
    if (!s) return;
    const Ref<const TQChangeAuthor> author = changeAuthor();
    TriggersDisabled triggers(*this);
    if (!hasMarkedText()) {
        // An explicit replacement range wins over the selection, but it counts only when a
        // composition begins. Later calls replace the marked range and ignore it.
        const Range range = replacementRange.location != kNotFound ? replacementRange : selection_.asNSRange();
        Modification modification(s);
        willContinueTyping();
        bool replaced = false;
        Range remaining{range.location, 0};
        if (range.length > 0) {
            setNullStyleFromIndex(range.location);
            remaining = s->removeCharactersInRange(
                range,
                TQRemovalOptions{.changeAuthor = author, .hideDeletions = shouldHideDeletions(), .isReplace = true});
            replaced = true;
        }
        setNullStyleLanguage(language);
        const std::uint64_t at = MaxRange(remaining);
        const AttributedString composed(string, Ref<const Dictionary>(makeRef<Dictionary>(*nullStyle_)));
        std::uint64_t breaksBefore = 0;
        const Ref<AttributedString> apart = apartFromTables(*s, at, composed, breaksBefore);
        s->insertAttributedCharactersOffset(
            apart ? *apart : composed, at,
            {.changeAuthor = author, .isReplace = replaced, .autotitleSetup = autotitleSetup()});
        const std::uint64_t start = at + breaksBefore;
        // selectedRange is relative to the composed string: with start 10, {2, 0} puts the caret
        // at 12. The marked range likewise leaves out breaks added beside a table, so the next
        // update won't remove them.
        selection_.adaptToRangePosition({start + selectedRange.location, selectedRange.length}, false);
        markedText_.setRangeIsReplace({start, std::uint64_t(string.size())}, replaced);
        didType();
        triggerScrollToSelection(kTQScrollWhenHidden);
        return;
    }
    const Range marked = markedText_.range();
    // Whether the composition replaced text is remembered from its first call and passed on with
    // each update, because by now that text is no longer part of the range being replaced.
    const bool replace = markedText_.isReplace();
    {
        Modification modification(s);
        // The attributes have to be taken from the marked text before it is removed below.
        setNullStyleFromIndex(marked.location);
        setNullStyleLanguage(language);
        // Forced, because the input method may have placed the selection anywhere in the
        // composition, and its updates still belong to one typing run.
        willContinueTyping(true);
        // Default removal options: the provisional text is replaced without naming the change
        // author, who is given only for the insertion.
        s->removeCharactersInRange(marked, TQRemovalOptions{});
        s->insertAttributedCharactersOffset(
            AttributedString(string, Ref<const Dictionary>(makeRef<Dictionary>(*nullStyle_))), marked.location,
            {.changeAuthor = author, .isReplace = replace, .autotitleSetup = autotitleSetup()});
        selection_.adaptToRangePosition({marked.location + selectedRange.location, selectedRange.length}, false);
        didType();
        triggerScrollToSelection(kTQScrollWhenHidden);
    }
    markedText_.setRangeIsReplace({marked.location, std::uint64_t(string.size())}, replace);
}

// Ends the composition by forgetting its range; the characters stay in the string. abortMarkedText
// is the counterpart that removes them.
void TQTextEditor::unmarkText() {
    if (hasMarkedText()) markedText_.setRangeIsReplace({kNotFound, 0}, false);
}

void TQTextEditor::abortMarkedText() {
    willPerformEdit();
    if (!hasMarkedText()) return;
    TriggersDisabled triggers(*this);
    const Range marked = markedText_.range();
    if (TQString* s = stringModel()) s->removeCharactersInRange(marked, TQRemovalOptions{});
    markedText_.reset();
    selection_.setCaretLeadingEdge(marked.location, true);
}

void TQTextEditor::typeStringInRange(const QString& string, Range range, const TQTextLanguage*) {
    willPerformEdit();
    TQString* s = stringModel();
    if (!s || s->length() == 0) return;
    TriggersDisabled triggers(*this);
    willContinueTyping();
    // The index is clamped to the last unit, so a range at the end of a string of length 10 reads
    // from 9; this is why an empty string is turned away above. The dictionary is a copy, stripped
    // of change tracking keys so that new text doesn't inherit the marks of the old.
    auto attributes = makeRef<Dictionary>(*s->attributesAtIndex(std::min(range.location, s->length() - 1)));
    removeNonCharacterAttributes(*attributes, false);
    TQRemoveAttributeKeyGroup(*attributes, allTrackChangesAttributes());
    const std::uint64_t oldLength = s->length();
    {
        Modification modification(s);
        Range remaining{range.location, 0};
        if (range.length > 0) remaining = s->removeCharactersInRange(range, TQRemovalOptions{});
        s->insertAttributedCharactersOffset(
            AttributedString(string, Ref<const Dictionary>(attributes)), MaxRange(remaining),
            {.changeAuthor = changeAuthor(), .isReplace = range.length > 0, .autotitleSetup = autotitleSetup()});
    }
    // Measured on the string itself, so it covers whatever the removal and insertion really did.
    // It is signed because the text may shrink.
    const std::int64_t delta = std::int64_t(s->length()) - std::int64_t(oldLength);
    if (delta != 0) {
        // The selection follows the edit of the replaced range.
        const auto follow = [&](std::uint64_t o) -> std::uint64_t {
            // Offsets up to the range stay, those from its end on shift by delta, and those inside
            // go to the end of the new text. Replacing {4, 3} with five characters gives a delta
            // of 2: 3 stays 3, 7 becomes 9, and 5 becomes 9.
            if (o <= range.location) return o;
            if (o >= MaxRange(range)) return std::uint64_t(std::int64_t(o) + delta);
            return range.location + string.size();
        };
        const TQAnchoredSelectionSpec spec = selection_.anchoredSelectionSpec();
        selection_.setAnchoredSelectionSpec({follow(spec.anchor), follow(spec.end), true});
    }
    didType();
}

// ---- typed-character conversion

Ref<const TQTypographerQuotesOptions> TQTextEditor::typographerQuotesOptions() {
    // Null is a valid cached answer, meaning that quotes are off, so a separate flag tells whether
    // the value is current. A changed setting takes effect here only once that flag is cleared.
    if (!typographerQuotesValid_) {
        typographerQuotesOptions_ = typographerQuotesEnabled() ? defaultTypographeQuotesOptions() : nullptr;
        typographerQuotesValid_ = true;
    }
    return typographerQuotesOptions_;
}

char16_t TQTextEditor::unitBeforeTyping() {
    const TQString* s = stringModel();
    // Typing over marked text replaces it, so the unit that counts for quotes is the one before
    // the marked range. With {6, 1} marked and the caret at 7, that is the unit at 5, not the
    // marked one. Zero stands for no unit in front.
    const std::uint64_t before =
        typographerQuotesOptions() && hasMarkedText() ? markedText_.range().location : selection_.lowerOffset();
    return s && before > 0 && before <= s->length() ? s->getCharacterAtIndex(before - 1) : 0;
}

TQTextEditor::TypedCharacter TQTextEditor::convertTypedCharacter(char16_t c, char16_t previous) {
    TypedCharacter typed;
    const Ref<const TQTypographerQuotesOptions> options = typographerQuotesOptions();
    if (options && hasMarkedText()) {
        // A quote typed over marked text is offered to the conversion as a placeholder. The lines
        // after the conversion turn it back into the plain quote, so no placeholder is inserted
        // when the conversion returns nothing.
        if (c == u'"') c = kTQDoubleQuotePlaceholder;
        if (c == u'\'') c = kTQSingleQuotePlaceholder;
    }
    if (options) typed.stringToInsert = options->convertCharacterToBeinsertedAfterCharacter(c, previous);
    if (c == kTQSingleQuotePlaceholder) c = u'\'';
    if (c == kTQDoubleQuotePlaceholder) c = u'"';
    if (c == 0x0003) c = u'?';
    if (c == 0x000A) c = kParagraphBreak;
    if (allowSpellingMarks_) {
        const std::int32_t mode = spellAsYouTypeMode();
        // Triggers are judged by the plain character, not by its converted string. In mode 1,
        // whatever doesn't continue a word is a trigger, so the apostrophe in "don't" is none; in
        // mode 2 only paragraph breaks are.
        if (mode == 1) typed.isSpellingTrigger = !continuesWord(c);
        if (mode == 2 && TQUDBCharacterIsParagraphBreak(c)) typed.isSpellingTrigger = typed.paragraphTrigger = true;
    }
    // An empty string means that no conversion took place, and the character itself goes in. The
    // unit keeps the plain character even when the inserted string differs, and callers use it to
    // recognize Return.
    if (typed.stringToInsert.isEmpty()) typed.stringToInsert = QString(QChar{c});
    typed.unit = c;
    return typed;
}

}  // namespace kavrit

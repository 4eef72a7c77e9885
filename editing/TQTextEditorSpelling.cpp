// The text editor's spelling as one types (marks kept up to date while the user types and moves)
// with its commands, and the contextual menu it offers the document view.

#include "editing/EditingTr.h"
#include "editing/TQSpellingMarkRenderer.h"
#include "editing/TQTextEditor.h"

#include "spelling/TQSpellChecker.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/vocabulary/TQDigOptions.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQReference.h"

#include "model/strings/TQDocumentPart.h"

#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

namespace {

// Hebrew, Greek, Cyrillic, Arabic-Indic digits, letters; relevant words may also start with "&".
bool isCheckedRole(int role) { return role == 8 || role == 12 || role == 13 || role == 14 || role == 15; }
// The wider set serves the lookup around an offset; markWordEndingAt uses the narrower one, so a
// word starting with role 16 is found by the lookup but not checked at a trigger.
bool isRelevantRole(int role) { return isCheckedRole(role) || role == 16; }

}  // namespace

// Tries the word at the offset first, then the one holding the unit before it, so a caret just
// behind a word still finds that word. In "cat dog" offset 4 gives "dog"; offset 3 stands on the
// space, so unit 2 is tried and gives "cat". The location is kNotFound when neither fits.
Range TQTextEditor::getWordRelevantToOffset(std::uint64_t offset) const {
    const TQString* s = stringModel();
    if (!s || s->length() == 0) return {kNotFound, 0};
    const auto relevantAt = [&](std::uint64_t at) -> Range {
        // The offset may equal the length, as with a caret at the end of the text; it is then the
        // unit before it that counts.
        if (at >= s->length()) return {kNotFound, 0};
        const Range word = s->getWordRangeAtOffset(at);
        if (word.length == 0 || !isRelevantRole(TQUDBGetCharacterWordBreakRole(s->getCharacterAtIndex(word.location))))
            return {kNotFound, 0};
        return word;
    };
    const Range word = relevantAt(offset);
    if (word.location != kNotFound) return word;
    return offset > 0 ? relevantAt(offset - 1) : Range{kNotFound, 0};
}

// The paragraph's marks drawn afresh on its lines.
static void rerenderMarks(TQTextEditor& editor, const TQStrikeContainerProvider* provider, Range paragraph) {
    const TQString* s = editor.stringModel();
    // Without a container provider there is nothing to draw on; the marks already changed in the
    // string stay changed.
    if (!s || !provider) return;
    TQSpellingMarkRenderer renderer(provider, &s->attributedString(), paragraph);
    // The old drawing is taken off before the new one goes on, and the refresh comes last so that
    // it covers the final state.
    renderer.removeRenderingAndInvalidate();
    renderer.renderMarks(true);
    editor.refreshRenderingInRange(paragraph);
}

// Takes the marks off the whole word at or just before the offset. The paragraph is drawn again
// only if the string really lost a mark, which keeps plain caret moves cheap.
void TQTextEditor::removeSpellingMarksForOffset(std::uint64_t offset) {
    TQString* s = stringModel();
    if (!s || !allowSpellingMarks_) return;
    const Range word = getWordRelevantToOffset(offset);
    if (word.location == kNotFound) return;
    if (s->removeSpellingMarksInRange(word))
        rerenderMarks(*this, containerProvider(), s->getParagraphRangeAtOffset(word.location));
}

// Checks the one word at or just before the offset and adds a mark if it is misspelled. It never
// takes a mark off: a word found correct keeps what it had, and clearing is left to
// removeSpellingMarksForOffset.
void TQTextEditor::setSpellingMarksForOffset(std::uint64_t offset) {
    TQString* s = stringModel();
    TQSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(*this) : nullptr;
    if (!s || !checker || !allowSpellingMarks_) return;
    const Range word = getWordRelevantToOffset(offset);
    if (word.location == kNotFound) return;
    // The language is the one at the word's first character, even if the word changes language
    // further on. Text without a spelling language is left unchecked.
    const QString language = resolveTextLanguage(*s->attributesAtIndex(word.location))->spellingLanguage();
    if (language.isEmpty()) return;
    const Range found = checker->checkSpellingOfStringStartingAtLanguage(s->substringWithRange(word), 0, language);
    if (found.location == kNotFound || found.length == 0) return;
    // The checker was given the word alone, so its range counts from the word's start and has to
    // be shifted. A word at 40 with {0, 7} found is marked at {40, 7}.
    s->setMisspelledRangePassOn({word.location + found.location, found.length}, true);
    rerenderMarks(*this, containerProvider(), s->getParagraphRangeAtOffset(word.location));
}

void TQTextEditor::updateSpellingMarksForMoveFromTo(std::uint64_t from, std::uint64_t to) {
    if (!allowSpellingMarks_) return;
    const Range left = getWordRelevantToOffset(from);
    const Range arrived = getWordRelevantToOffset(to);
    // Moving inside one word changes nothing, so a word still being worked on is not marked. Two
    // offsets with no word near them both give kNotFound and count as equal too.
    if (left.location == arrived.location) return;
    // The word the caret arrives in loses its marks while it is being edited, and the word left
    // behind is now checked.
    removeSpellingMarksForOffset(to);
    setSpellingMarksForOffset(from);
}

// Clears the words at the selection's ends, where typing would go on. With mode 0 the marks are
// left as they are. updateSpellingMarksBeforeLeavingEditor checks the same offsets again later.
void TQTextEditor::updateSpellingMarksAroundSelection() {
    if (!allowSpellingMarks_ || spellAsYouTypeMode() == 0) return;
    removeSpellingMarksForOffset(selection_.lowerOffset());
    if (selection_.isRange()) removeSpellingMarksForOffset(selection_.higherOffset());
}

void TQTextEditor::updateSpellingMarksBeforeLeavingEditor() {
    TQString* s = stringModel();
    if (!s || !allowSpellingMarks_) return;
    const std::int32_t mode = spellAsYouTypeMode();
    // Both ends of a range may have had their marks taken off by
    // updateSpellingMarksAroundSelection, so both words are checked again before the editor is
    // left.
    if (selection_.isRange() && mode != 0) {
        setSpellingMarksForOffset(selection_.lowerOffset());
        setSpellingMarksForOffset(selection_.higherOffset());
    }
    // Mode 1 checks just the word at the lower offset, mode 2 the whole paragraph around it. Any
    // other mode adds nothing here.
    if (mode == 1) {
        setSpellingMarksForOffset(selection_.lowerOffset());
    } else if (mode == 2) {
        const Range paragraph = s->getParagraphRangeAtOffset(selection_.lowerOffset());
        // Passes default dig options, where a paragraph trigger asks for notes, tables and inlines
        // by name.
        s->checkSpellingInRange(paragraph, owner_ ? owner_->spellCheckerForTextEditor(*this) : nullptr, {});
        s->flushChangesWithoutUndo();
        rerenderMarks(*this, containerProvider(), paragraph);
    }
}

namespace {

// Marks the misspelling, if any, of the checked word that ends at the offset (a trigger's); the
// marked range, or kNotFound. Drawn by the caller.
Range markWordEndingAt(TQString& s, TQSpellChecker& checker, std::uint64_t offset) {
    // The offset must be above 0, or the subtraction wraps round; both callers test for that. The
    // unit before the offset belongs to the word just finished, while the offset itself may
    // already stand on the trigger or past the end of the text.
    const Range word = s.getWordRangeAtOffset(offset - 1);
    if (word.length == 0 || !isCheckedRole(TQUDBGetCharacterWordBreakRole(s.getCharacterAtIndex(word.location))))
        return {kNotFound, 0};
    const QString language = resolveTextLanguage(*s.attributesAtIndex(word.location))->spellingLanguage();
    if (language.isEmpty()) return {kNotFound, 0};
    const Range found = checker.checkSpellingOfStringStartingAtLanguage(s.substringWithRange(word), 0, language);
    if (found.location == kNotFound || found.length == 0) return {kNotFound, 0};
    // Shifted from the word's own count to the string's, so that callers can unite it with other
    // ranges and find its paragraph.
    const Range marked{word.location + found.location, found.length};
    s.setMisspelledRangePassOn(marked, false);
    return marked;
}

// Gives the smallest range that covers both, with any gap between them: {2, 3} and {10, 4} give
// {2, 12}. A kNotFound range adds nothing, so it can serve as the starting value when ranges are
// gathered in a loop.
Range unite(Range a, Range b) {
    if (a.location == kNotFound) return b;
    if (b.location == kNotFound) return a;
    const std::uint64_t start = std::min(a.location, b.location);
    return {start, std::max(a.end(), b.end()) - start};
}

}  // namespace

// Called with the offset just behind the text to check. A plain trigger checks the one word that
// ends there; a paragraph trigger checks the whole paragraph that ends there, with its notes,
// tables and inlines.
void TQTextEditor::spellingTriggerAtOffset(std::uint64_t offset, bool isParagraphTrigger) {
    TQString* s = stringModel();
    TQSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(*this) : nullptr;
    if (!s || offset == 0 || !allowSpellingMarks_ || !checker) return;
    if (!isParagraphTrigger) {
        const Range marked = markWordEndingAt(*s, *checker, offset);
        if (marked.location != kNotFound)
            rerenderMarks(*this, containerProvider(), s->getParagraphRangeAtOffset(marked.location));
        return;
    }
    // The offset may already lie in the next paragraph, so the unit before it is used to find the
    // one that was just ended.
    const Range paragraph = s->getParagraphRangeAtOffset(offset - 1);
    // A paragraph of a single unit, such as one that holds only its break, is not worth a check.
    if (paragraph.length <= 1) return;
    s->checkSpellingInRange(paragraph, checker, {.digInNotes = true, .digInTables = true, .digInInlines = true});
    s->flushChangesWithoutUndo();
    rerenderMarks(*this, containerProvider(), paragraph);
}

void TQTextEditor::updateSpellingMarksForTypedRun(Range typed, Range words,
                                                  const std::vector<std::uint64_t>& triggers) {
    TQString* s = stringModel();
    if (!s || !allowSpellingMarks_) return;
    // Typed unit by unit, each unit that is no trigger takes the marks off the word at the caret
    // after it (the text that follows the run, when it starts with a word), else the word it went
    // into. The typed units bring none: only the words reaching out of the run may have some.
    Range changed{kNotFound, 0};
    if (words.location != kNotFound) {
        // Spans from the word at the start of the changed words to the word at their end or at the
        // end of the typed run, whichever reaches further. Typing into the middle of a word thus
        // clears the whole word, the parts outside the run included.
        const Range around = unite(unite(getWordRelevantToOffset(words.location), words),
                                   unite(getWordRelevantToOffset(words.end()), getWordRelevantToOffset(typed.end())));
        // The range counts as changed only if a mark was really removed; otherwise a run without
        // misspellings would cause a redraw for nothing.
        if (s->removeSpellingMarksInRange(around)) changed = around;
    }
    TQSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(*this) : nullptr;
    // Triggers are checked after the removal, since the other way round the fresh marks would be
    // wiped again. Offset 0 has no word before it and is left out, as markWordEndingAt requires.
    if (checker)
        for (const std::uint64_t trigger : triggers)
            if (trigger > 0) changed = unite(changed, markWordEndingAt(*s, *checker, trigger));
    // One redraw serves the removal and all triggers. The range is widened to whole paragraphs
    // because rerenderMarks works on those, and a typed run may span several.
    if (changed.location != kNotFound)
        rerenderMarks(*this, containerProvider(), s->extendRangeToParagraphBounderies(changed));
}

// Widens the selection to whole words at both ends, so that no word is checked in part. A
// selection from 5 to 12, with words at 3 to 8 and 10 to 15, is checked as {3, 12}. A caret checks
// the word it stands in.
void TQTextEditor::checkSpellingInSelection() {
    TQString* s = stringModel();
    if (!s || !allowSpellingMarks_) return;
    const std::uint64_t start = s->getWordRangeAtOffset(selection_.lowerOffset()).location;
    const std::uint64_t end = MaxRange(s->getWordRangeAtOffset(selection_.higherOffset()));
    // The offsets are unsigned, so an end that does not lie behind the start gives length 0
    // instead of a huge number.
    const Range range{start, end > start ? end - start : 0};
    s->checkSpellingInRange(
        range, owner_ ? owner_->spellCheckerForTextEditor(*this) : nullptr,
        {.digInNotes = true, .digInTables = true, .digInInlines = true, .digInFloatingTextBoxes = true});
    s->flushChangesWithoutUndo();
    rerenderMarks(*this, containerProvider(), range);
}

// The selection must match the word exactly: a space selected along with it, or a letter left out,
// makes this false. Where no word is near, the lookup gives kNotFound, which equals no selection's
// start.
bool TQTextEditor::selectionIsSingleWord() const {
    if (selection_.isCaret()) return false;
    const Range word = getWordRelevantToOffset(selection_.lowerOffset());
    const Range selected = selection_.asNSRange();
    return word.location == selected.location && word.length == selected.length;
}

// Asks the checker afresh instead of reading the marks, so the answer does not depend on whether
// the word is marked at the moment. True also implies that there is an owner with a checker, which
// addItemsForContextualActions relies on.
bool TQTextEditor::selectionIsSingleMissplelledWord() {
    const TQString* s = stringModel();
    TQSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(*this) : nullptr;
    if (!s || !checker || !allowSpellingMarks_ || !selectionIsSingleWord()) return false;
    const QString language = resolveTextLanguage(*s->attributesAtIndex(selection_.lowerOffset()))->spellingLanguage();
    if (language.isEmpty()) return false;
    return checker->checkSpellingOfStringStartingAtLanguage(s->substringWithRange(selection_.asNSRange()), 0, language)
               .length > 0;
}

// The word handed over is the selected text as it stands, so a caret does nothing.
void TQTextEditor::kavritIgnoreSpelling() {
    TQSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(*this) : nullptr;
    if (checker && selection_.isRange()) checker->ignoreWord(getStringOfRange(selection_.asNSRange()));
}

// Unlike ignoring, learning is tied to a language: the word is learned for the spelling language
// of the selection.
void TQTextEditor::kavritLearnSpelling() {
    TQSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(*this) : nullptr;
    if (checker && selection_.isRange())
        checker->learnWordLanguage(getStringOfRange(selection_.asNSRange()), selectionLanguage()->spellingLanguage());
}

// ---- contextual actions

void TQTextEditor::addNoteChangeItemsToArray(std::vector<Ref<TQContextualActionItem>>& items) {
    // Offers every stream of the container, the note's present one included;
    // validateContextualActionItem sets the state that tells it from the rest. Each item carries
    // its stream as represented object, which performContextualAction reads back.
    const Ref<const TQNote> note = selectedNote();
    TQNoteStreamContainer* container = owner_ ? owner_->noteStreamContainerForTextEditor(*this) : nullptr;
    if (!note || !container) return;
    for (const Ref<TQNoteStream>& stream : container->streams())
        items.push_back(TQContextualActionItem::contextualActionItem(stream->name(), {}, this,
                                                                     TQCommandId::ChangeNoteStream, stream));
}

void TQTextEditor::addAutotitleChangeItemsToArray(std::vector<Ref<TQContextualActionItem>>& items) {
    const TQAutotitleSetup* setup = autotitleSetup();
    // Callers may pass an empty list and test it afterwards: without a setup or a selected
    // auto-title nothing is added.
    if (!setup || !selectedAutotitle()) return;
    const auto add = [&](const std::vector<Ref<TQAutotitleFlow>>& flows, bool separated) {
        bool first = true;
        for (const Ref<TQAutotitleFlow>& flow : flows) {
            // A flow without a name would give a blank menu entry, so it is passed over and does
            // not count as the first one.
            if (flow->name().isEmpty()) continue;
            // The separator waits for the first named flow, so a group with none leaves no stray
            // separator behind.
            if (separated && first) items.push_back(TQContextualActionItem::seperatorItem());
            first = false;
            // The item carries the flow's spec as a number, not the flow; autotitleFlowSpecValue
            // turns it back when the item is validated or performed.
            items.push_back(TQContextualActionItem::contextualActionItem(
                flow->name(), {}, this, TQCommandId::ChangeAutotitleSpec,
                numberWithAutotitleStreamSpec(setup->specForAutotitleFlow(flow.get()))));
        }
    };
    add(setup->structureFlows(), false);
    if (stringOptions_.allowEditingAutotitleTitles) add(setup->tagFlows(), true);
}

// Builds the menu in three steps: items for the selected object, then items for a cross-reference,
// a misspelled word or a story point, then the dictionary. The first two steps are separate
// chains, so a selection may get items from both, but only one branch of each; the order of the
// tests decides which.
void TQTextEditor::addItemsForContextualActions(std::vector<Ref<TQContextualActionItem>>& items) {
    bool lookUp = true;
    const Ref<const TQDocumentPart> part = owner_ ? owner_->documentPartForTextEditor(*this) : nullptr;
    // Tells whether this editor is itself editing a note's text, where an item to edit the note
    // would lead nowhere new.
    const bool insideNote = part && part->note();
    const auto item = [&](const QString& title, TQCommandId action, ObjectRef represented = nullptr) {
        items.push_back(TQContextualActionItem::contextualActionItem(title, {}, this, action, std::move(represented)));
    };
    if (selectedAutotitle()) {
        item(EditingTr::tr("Edit Auto-Title..."), TQCommandId::EditSelectedAutotitle);
        std::vector<Ref<TQContextualActionItem>> flows;
        addAutotitleChangeItemsToArray(flows);
        // The submenu is added only when it has entries, so that no empty one shows.
        if (!flows.empty())
            items.push_back(
                TQContextualActionItem::contextualActionItem(EditingTr::tr("Auto-Title flow"), std::move(flows)));
        items.push_back(TQContextualActionItem::seperatorItem());
        lookUp = false;
    } else if (selectionIsCitation()) {
        items.push_back(TQContextualActionItem::contextualActionItem(EditingTr::tr("Edit Citation..."), this,
                                                                     TQCommandId::EditSelectedCitation));
        items.push_back(TQContextualActionItem::seperatorItem());
        lookUp = false;
    } else if (selectionIsHyperlink()) {
        items.push_back(TQContextualActionItem::contextualActionItem(EditingTr::tr("Edit Hyperlink..."), this,
                                                                     TQCommandId::EditSelectedHyperlink));
        items.push_back(TQContextualActionItem::contextualActionItem(EditingTr::tr("Remove Hyperlink"), this,
                                                                     TQCommandId::RemoveSelectedHyperlink));
        items.push_back(TQContextualActionItem::seperatorItem());
        lookUp = false;
    } else if (selectedNote()) {
        // Inside a note the edit item is left out and the dictionary stays on offer. The choice of
        // stream is offered in both places.
        if (!insideNote) {
            items.push_back(TQContextualActionItem::contextualActionItem(EditingTr::tr("Edit Note"), this,
                                                                         TQCommandId::EditSelectedNote));
            lookUp = false;
        }
        std::vector<Ref<TQContextualActionItem>> streams;
        addNoteChangeItemsToArray(streams);
        if (!streams.empty())
            items.push_back(
                TQContextualActionItem::contextualActionItem(EditingTr::tr("Note Stream"), std::move(streams)));
        items.push_back(TQContextualActionItem::seperatorItem());
    }
    // This comes before the spelling test, so a selected cross-reference item is never sent to the
    // spell checker.
    if (const ObjectRef xref = selectionIsAnXRefItem()) {
        if (const auto* reference = objectCast<const TQReference>(xref.get())) {
            item(EditingTr::tr("Edit Reference..."), TQCommandId::EditSelectedReference);
            item(EditingTr::tr("Jump to Target"), TQCommandId::JumpToXRefTarget,
                 String::with(reference->xRefTargetID()));
            // This one carries the reference itself, while the other jumps carry just a target's
            // ID as a string.
            item(EditingTr::tr("Jump to next Reference to this Target"), TQCommandId::JumpToNextSimilarReference, xref);
        } else if (const auto* bookmark = objectCast<const TQBookmark>(xref.get())) {
            item(EditingTr::tr("Edit Bookmark..."), TQCommandId::EditSelectedBookmark);
            item(EditingTr::tr("Jump to Reference"), TQCommandId::JumpToXRefReference,
                 String::with(bookmark->xRefTargetID()));
        } else if (const auto* autotitle = objectCast<const TQAutotitle>(xref.get())) {
            // Only the jump is added here, as the edit item for an auto-title belongs to the first
            // chain.
            item(EditingTr::tr("Jump to Reference"), TQCommandId::JumpToXRefReference,
                 String::with(autotitle->xRefTargetID()));
        }
        items.push_back(TQContextualActionItem::seperatorItem());
    } else if (selectionIsSingleMissplelledWord()) {
        const QString word = getStringOfRange(selection_.asNSRange());
        // The owner and its checker need no test here, because selectionIsSingleMissplelledWord
        // has just returned true, which it does only when both exist.
        const QStringList guesses = owner_->spellCheckerForTextEditor(*this)->guessesForWordLanguage(
            word, selectionLanguage()->spellingLanguage());
        // Each guess is both the item's title and its represented object; the correction is read
        // from the object, not from the title.
        for (const QString& guess : guesses)
            items.push_back(TQContextualActionItem::contextualActionItem(guess, {}, this, TQCommandId::CorrectSpelling,
                                                                         makeRef<String>(guess)));
        // Without guesses the spelling items start with the ignore command, and a separator above
        // it would divide nothing.
        if (!guesses.isEmpty()) items.push_back(TQContextualActionItem::seperatorItem());
        items.push_back(TQContextualActionItem::contextualActionItem(EditingTr::tr("Ignore spelling"), this,
                                                                     TQCommandId::IgnoreSpelling));
        items.push_back(TQContextualActionItem::contextualActionItem(EditingTr::tr("Learn spelling"), this,
                                                                     TQCommandId::LearnSpelling));
        items.push_back(TQContextualActionItem::seperatorItem());
    } else if (selectionIsStoryPoint()) {
        item(EditingTr::tr("Edit Story Point..."), TQCommandId::EditSelectedStoryPoint);
    }
    // The branches for an auto-title, a citation and a hyperlink, and for a note seen from
    // outside, have switched this off. Everything else selected can be looked up.
    if (lookUp) {
        items.push_back(TQContextualActionItem::contextualActionItem(EditingTr::tr("Look Up in Dictionary"), this,
                                                                     TQCommandId::LookUpInDictionary));
        items.push_back(TQContextualActionItem::seperatorItem());
    }
}

// Must name the same actions that performContextualAction handles itself; an action added to one
// belongs in the other too. These are answered with true whatever is selected, as the state is
// judged elsewhere. Other actions, such as the jumps or editing a bookmark, are the owner's to
// answer.
bool TQTextEditor::respondsToContextualAction(TQCommandId action) const {
    if (action == TQCommandId::CorrectSpelling || action == TQCommandId::IgnoreSpelling ||
        action == TQCommandId::LearnSpelling || action == TQCommandId::LookUpInDictionary ||
        action == TQCommandId::EditSelectedNote || action == TQCommandId::ChangeNoteStream ||
        action == TQCommandId::EditSelectedCitation || action == TQCommandId::EditSelectedHyperlink ||
        action == TQCommandId::RemoveSelectedHyperlink || action == TQCommandId::ChangeAutotitleSpec ||
        action == TQCommandId::EditSelectedReference)
        return true;
    // The owner takes a non-const editor, hence the cast in this const method.
    return owner_ && owner_->respondsToContextualActionForTextEditor(action, *const_cast<TQTextEditor*>(this));
}

// Data for an action comes from the item's represented object and is tested for its type first;
// with an object of another type, or none, the action does nothing. Actions not named here go to
// the owner with the object unchanged.
void TQTextEditor::performContextualAction(TQCommandId action, TQContextualActionItem& item) {
    if (action == TQCommandId::CorrectSpelling) {
        if (const auto* guess = objectCast<const String>(item.representedObject().get()))
            kavritCorrectSpelling(guess->string());
    } else if (action == TQCommandId::IgnoreSpelling) {
        kavritIgnoreSpelling();
    } else if (action == TQCommandId::LearnSpelling) {
        kavritLearnSpelling();
    } else if (action == TQCommandId::LookUpInDictionary) {
        lookupInDictionary();
    } else if (action == TQCommandId::EditSelectedCitation) {
        editSelectedCitation();
    } else if (action == TQCommandId::EditSelectedHyperlink) {
        editSelectedHyperlink();
    } else if (action == TQCommandId::RemoveSelectedHyperlink) {
        removeSelectedHyperlink();
    } else if (action == TQCommandId::EditSelectedReference) {
        editSelectedReference();
    } else if (action == TQCommandId::EditSelectedNote) {
        // The note is held by a Ref for the length of the call, so it stays alive while the owner
        // switches the editor over.
        if (const Ref<const TQNote> note = selectedNote(); note && owner_)
            owner_->switchToEditNoteForTextEditor(*note, *this);
    } else if (action == TQCommandId::ChangeAutotitleSpec) {
        if (const auto* spec = objectCast<const Number>(item.representedObject().get()))
            changeSelectedAutotitleSpecToSpec(autotitleFlowSpecValue(*spec));
    } else if (action == TQCommandId::ChangeNoteStream) {
        // The item hands out a const object, but the owner's method takes a stream it may change,
        // so the const is cast away.
        auto* stream = objectCast<TQNoteStream>(const_cast<Object*>(item.representedObject().get()));
        if (stream && owner_) owner_->changeStreamForEditedNoteForTextEditor(*stream, *this);
    } else if (owner_) {
        owner_->performContextualActionForTextEditor(action, item.representedObject().get(), *this);
    }
}

// Has three answers: true enables the item, false disables it, and nullopt says that this editor
// has no opinion. Only the two kinds of item that show a current choice are judged here.
std::optional<bool> TQTextEditor::validateContextualActionItem(TQContextualActionItem& item) {
    if (item.action() == TQCommandId::ChangeAutotitleSpec) {
        const Ref<const TQAutotitle> autotitle = selectedAutotitle();
        const auto* spec = objectCast<const Number>(item.representedObject().get());
        if (!autotitle || !spec) {
            // The state is cleared as well, so an item that was ticked earlier does not stay so
            // once the selection has changed.
            item.setState(0);
            return false;
        }
        // State 1 marks the flow that the selected auto-title has now. Specs are compared by
        // value, since the item holds only a number made from one.
        item.setState(TQAutotitleFlowSpecsEqual(autotitle->streamSpec(), autotitleFlowSpecValue(*spec)) ? 1 : 0);
        return true;
    }
    if (item.action() != TQCommandId::ChangeNoteStream) return std::nullopt;
    const Ref<const TQNote> note = selectedNote();
    if (!note) {
        item.setState(0);
        return false;
    }
    // Compared by identity, not by name: the item must carry the very stream object the note
    // belongs to, which is why addNoteChangeItemsToArray passes on the container's own streams.
    item.setState(note->noteStream() == item.representedObject().get() ? 1 : 0);
    return true;
}

}  // namespace kavrit

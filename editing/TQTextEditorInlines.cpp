// The text editor's insertion of inline elements: citations (joining citation groups), tables,
// comments; and the recognition of a selected citation, hyperlink or note.

#include "editing/TQTextEditor.h"

#include "strikes/TQStrikeContainer.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQSADeepAttributeApplication.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQXRefMap.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQCellVerticalAlignment.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQReference.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/styles/TQStyleEnvironment.h"

#include "model/styles/TQStyleEnvironment.h"

#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"
#include "base/archive/TQColorValue.h"
#include "base/unicode/TQUDB.h"

namespace kavrit {

namespace {

// Inserts inline elements as attributed text: a placeholder or generated run in the null style,
// with the element usually held as an attribute on its characters. Except for autotitles, the
// insert methods hand that text to insertAttributedCharactersAtSelection, while autotitle
// insertion and the edits of a whole selected run change the string model directly. Those direct
// changes announce themselves to the undo manager first, and those that can alter the text's
// length then set the selection again. The recognizers compare the selection with the extent of
// the run or unit at its start, and the edit and remove methods rely on them. The methods share
// selection_, nullStyle_ and the optional owner_, which supplies surroundings such as styles and
// container limits and is told of new citations and notes.
constexpr char16_t kTableParagraphBreak = 0x000D;
// Used only when no strike container is found for the insertion offset; otherwise the table takes
// the container's width.
constexpr double kDefaultTableWidth = 600.0;
constexpr double kCellPadding = 2.0;
constexpr double kTableBleed = 0.5;

// Scope guard for edits made in several steps: triggers stay disabled until the guard is
// destroyed, so an early return cannot leave them off. Where the guard is declared decides which
// follow-up calls still run with triggers disabled.
class InlineTriggersDisabled {
public:
    explicit InlineTriggersDisabled(TQTextEditor& editor) : editor_(editor) { editor_.disableEditorTriggers(); }
    ~InlineTriggersDisabled() { editor_.enableEditorTriggers(); }
    // A copy would enable the triggers a second time for a single disable, so the guard can be
    // neither copied nor assigned.
    InlineTriggersDisabled(const InlineTriggersDisabled&) = delete;
    InlineTriggersDisabled& operator=(const InlineTriggersDisabled&) = delete;

private:
    TQTextEditor& editor_;
};

// Gives all the characters one set of attributes. The dictionary is copied, so later changes to
// the source, often nullStyle_, do not reach the new string.
Ref<AttributedString> withAttributes(const QString& characters, const Dictionary& attributes) {
    return makeRef<AttributedString>(characters, Ref<const Dictionary>(makeRef<Dictionary>(attributes)));
}

}  // namespace

// True only when the selection covers one whole citation run. With a run at {10, 4}, selecting
// {10, 3} or {11, 3} gives false, and so does a caret, even one inside the run.
bool TQTextEditor::selectionIsCitation() const {
    const TQString* s = stringModel();
    if (!s || !stringOptions_.allowNormalInlines || selection_.isCaret()) return false;
    const Range run = getCitationRangeAtOffset(s->attributedString(), selection_.lowerOffset());
    return run.length > 0 && run.location == selection_.lowerOffset() && run.length == selection_.asNSRange().length;
}

// Applies the same exact-match rule as selectionIsCitation, using the hyperlink's range.
// removeSelectedHyperlink depends on it to replace the complete link and nothing beside it.
bool TQTextEditor::selectionIsHyperlink() const {
    const TQString* s = stringModel();
    if (!s || !stringOptions_.allowNormalInlines || selection_.isCaret()) return false;
    const Range run = getHyperlinkRangeAtOffset(s->attributedString(), selection_.lowerOffset());
    return run.length > 0 && run.location == selection_.lowerOffset() && run.length == selection_.asNSRange().length;
}

// With merging allowed and a caret that touches a group, the whole group is selected and then
// replaced by an enlarged one. Otherwise the citation goes in alone and replaces any selected
// text.
void TQTextEditor::insertExternalCitationAtSelection(const TQExternalCitation& citation, bool allowMergeWithGroup) {
    TQString* s = stringModel();
    if (!s || !stringOptions_.allowNormalInlines) return;
    // Starts as the citation passed in and is exchanged for the merged group if one is found, so
    // the steps below treat both cases alike.
    Ref<const TQExternalCitation> inserted(&citation);
    if (allowMergeWithGroup && selection_.isCaret()) {
        const std::uint64_t caret = selection_.lowerOffset();
        const auto citationAt = [&](std::uint64_t offset) -> const TQExternalCitation* {
            // The bounds check lets the caret stand at the very end of the text, where there is no
            // character to read.
            return offset < s->length()
                       ? s->attributesAtIndex(offset)->valueForKey<TQExternalCitation>(kInlineExternalCitationKey)
                       : nullptr;
        };
        // The character after the caret is tried first. Between two adjacent groups the new
        // citation therefore joins the following one, at index 0; a caret inside a group also adds
        // it at the front.
        if (const TQExternalCitation* group = citationAt(caret)) {
            setSelectionRange(getCitationRangeAtOffset(s->attributedString(), caret));
            inserted = group->citationByInsertingCitationAtIndex(citation, 0);
        } else if (caret > 0) {
            // Reached when the caret is not in or before a group. For a group at {10, 5} and a
            // caret at 15, offset 15 holds no citation but offset 14 does, so the new citation is
            // appended at groupCount().
            if (const TQExternalCitation* before = citationAt(caret - 1)) {
                setSelectionRange(getCitationRangeAtOffset(s->attributedString(), caret - 1));
                inserted = before->citationByInsertingCitationAtIndex(citation, before->groupCount());
            }
        }
    }
    // A merge has turned the caret into a range by now, so the merged group takes its style from
    // the start of the group it replaces.
    if (selection_.isRange()) setNullStyleFromIndex(selection_.lowerOffset());
    const Ref<AttributedString> text = inserted->modelString(*nullStyle_);
    if (!text) return;
    insertAttributedCharactersAtSelection(*text, false, {.select = false, .clearTypingSequance = true}, false);
    // The owner receives what really went into the text, which after a merge is the whole group
    // and not just the new citation.
    if (owner_) owner_->noteInsertedCitationForTextEditor(*inserted, *this);
}

// Builds one table character per row, each carrying a TQTable with that row's cells, and inserts
// them all at once. Returns the offset of the first table character, or kNotFound if inlines are
// not allowed or a count is below 1. rowStrings may be null.
std::uint64_t TQTextEditor::insertTableAtSelection(std::int64_t rowCount, std::int64_t columnCount, bool isRTL,
                                                   const TQTableRowStrings* rowStrings) {
    TQString* s = stringModel();
    if (!s || !stringOptions_.allowNormalInlines || rowCount < 1 || columnCount < 1) return kNotFound;
    const std::uint64_t lower = selection_.lowerOffset();
    // The table has to start its own paragraph, so a break is added unless the insertion point is
    // at the start of the text or directly after a paragraph break.
    const bool breakBefore = lower > 0 && !TQUDBCharacterIsParagraphBreak(s->getCharacterAtIndex(lower - 1));
    double width = kDefaultTableWidth;
    if (const TQStrikeContainer* container = getContainerForOffset(lower)) width = container->getBounds().width;
    const Ref<TQTableGrid> grid = TQTableGrid::gridWithTotalWidth(width, std::uint64_t(columnCount), isRTL);

    const Ref<const TQColorValue> black = TQColorValue::blackColor();
    const Ref<const TQCellBorder> line = TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 1.0, black);
    const Ref<const TQCellBorder> diagonal = TQCellBorder::cellBorderWithBorderTypeWidthColor(0, 1.0, black);
    // Empty cells begin with the null style; the paragraph attributes at the insertion point are
    // then written over it, so they win where both have a key.
    auto emptyAttributes = makeRef<Dictionary>(*nullStyle_);
    if (lower < s->length()) {
        const Ref<Dictionary> paragraph = dictionaryByExtractingParagraphAttributes(*s->attributesAtIndex(lower));
        for (const auto& [key, value] : *paragraph) emptyAttributes->setObjectForKey(value, key);
    }
    // A cell's content is never a string of length zero: even an empty cell holds the end-of-text
    // character, which also carries its attributes.
    const AttributedString emptyContent{QString(QChar(TQEndOfTextCharacter)), Ref<const Dictionary>(emptyAttributes)};

    // Taken once, before the loop, because the rows are separate TQTable objects and this shared
    // number is what ties them together. Fetching it per row would give each row a different one.
    const std::uint64_t identification = TQTable::getUniqueIdentification();
    auto text = makeRef<AttributedString>();
    if (breakBefore) text->appendAttributedString(*withAttributes(QString(QChar(kTableParagraphBreak)), *nullStyle_));
    for (std::int64_t r = 0; r < rowCount; ++r) {
        std::vector<Ref<const TQTableCell>> cells;
        for (std::int64_t c = 0; c < columnCount; ++c) {
            const AttributedString* content = &emptyContent;
            // rowStrings may be ragged. A missing row, a row that is too short or a null entry
            // falls back to the empty content: with three columns and a row of two strings, the
            // third cell is empty.
            if (rowStrings && std::size_t(r) < rowStrings->size() && std::size_t(c) < (*rowStrings)[r].size() &&
                (*rowStrings)[r][c])
                content = (*rowStrings)[r][c].get();
            // The column index advances but the row index stays 0, since each TQTable describes
            // just one row of the grid.
            cells.push_back(makeRef<TQTableCell>(TQGridRect{{c, 0}, {1, 1}}, *content, TQCellVerticalAlignment::top(),
                                                 kCellPadding, TQBackgroundColor::clearColor(), line, line, line, line,
                                                 diagonal, diagonal));
        }
        auto row = withAttributes(QString(QChar(TQTableCharacter)), *nullStyle_);
        row->addAttributeValueRange(kInlineTableKey,
                                    makeRef<TQTable>(std::move(cells), *grid, kTableBleed, kTableBleed, identification),
                                    {0, 1});
        text->appendAttributedString(*row);
    }
    // This break ends the paragraph that holds the table characters. Two rows with a break in
    // front thus make four characters: break, row, row, break.
    text->appendAttributedString(*withAttributes(QString(QChar(kTableParagraphBreak)), *nullStyle_));
    insertAttributedCharactersAtSelection(*text, false, {.select = false, .clearTypingSequance = true}, false);
    // Steps over the break added in front: an insertion at 5 in the middle of a paragraph returns
    // 6, and one at a paragraph start returns 5.
    return lower + (breakBefore ? 1 : 0);
}

// General path for elements that can build their own string. If modelString yields null, the text
// and the selection stay as they are.
void TQTextEditor::insertInlineElementAtSelection(const TQInlineElement& element) {
    if (!stringModel() || !stringOptions_.allowNormalInlines) return;
    if (selection_.isRange()) setNullStyleFromIndex(selection_.lowerOffset());
    const Ref<AttributedString> text = element.modelString(*nullStyle_);
    if (!text) return;
    insertAttributedCharactersAtSelection(*text, false, {.select = false, .clearTypingSequance = true}, false);
}

void TQTextEditor::insertIndexMarkAtSelection(const TQInlineElement& indexMark) {
    if (!stringOptions_.allowNormalInlines) return;
    // An index mark is added at the start of the selected text and must not replace it, so the
    // range is collapsed to a caret before the common insertion runs.
    if (selection_.isRange()) setSelectionRange({selection_.lowerOffset(), 0});
    insertInlineElementAtSelection(indexMark);
}

// Like a table, a story point must begin a paragraph, so a break goes in front when the preceding
// character is not one. Unlike a table, it gets no break after it here.
void TQTextEditor::insertStoryPointAtSelection(const TQInlineElement& storyPoint) {
    const TQString* s = stringModel();
    if (!s || !stringOptions_.allowNormalInlines) return;
    if (selection_.isRange()) setNullStyleFromIndex(selection_.lowerOffset());
    const Ref<AttributedString> point = storyPoint.modelString(*nullStyle_);
    // Checked before the break is prepared, so an element without a string does not leave a lone
    // paragraph break behind.
    if (!point) return;
    const std::uint64_t lower = selection_.lowerOffset();
    auto text = makeRef<AttributedString>();
    if (lower > 0 && !TQUDBCharacterIsParagraphBreak(s->getCharacterAtIndex(lower - 1)))
        text->appendAttributedString(*withAttributes(QString(QChar(kTableParagraphBreak)), *nullStyle_));
    text->appendAttributedString(*point);
    insertAttributedCharactersAtSelection(*text, false, {.select = false, .clearTypingSequance = true}, false);
}

void TQTextEditor::insertDateAtSelection(const TQInlineElement& date) {
    if (!stringModel() || !stringOptions_.allowNormalInlines) return;
    if (selection_.isRange()) setNullStyleFromIndex(selection_.lowerOffset());
    const auto text = withAttributes(QString(QChar(TQDateCharacter)), *nullStyle_);
    // The date object itself becomes the attribute of a single placeholder character; its
    // modelString is not used on this path.
    text->addAttributeValueRange(kInlineDateKey, ObjectRef(&date), {0, 1});
    insertAttributedCharactersAtSelection(*text, false, {.select = false, .clearTypingSequance = true}, false);
}

// Governed by allowCustomInlines, not allowNormalInlines, so a text can permit one kind and refuse
// the other. The caller decides whether the new inline ends up selected.
void TQTextEditor::insertCustomInlineAtSelection(const ObjectRef& customInline, bool select) {
    if (!stringModel() || !stringOptions_.allowCustomInlines || !customInline) return;
    if (selection_.isRange()) setNullStyleFromIndex(selection_.lowerOffset());
    const auto text = withAttributes(QString(QChar(TQCustomInlineCharacter)), *nullStyle_);
    text->addAttributeValueRange(kCustomInlineKey, customInline, {0, 1});
    insertAttributedCharactersAtSelection(*text, false, {.select = select, .clearTypingSequance = true}, false);
}

// If a single note character is selected, its stream is changed and no second note is added.
// Otherwise a note with the stream's initial text is inserted and the owner is asked to open it
// for editing.
void TQTextEditor::insertNoteFromStream(const Ref<TQNoteStream>& stream, const TQParagraphDirection* direction) {
    if (!stringModel() || !stringOptions_.allowNormalInlines || !stream) return;
    // The length test is needed as well, because selectedNote can also return the note whose own
    // text is being edited, whatever the length of the selection.
    if (selectedNote() && selection_.asNSRange().length == 1) {
        changeSelectedNoteStreamToStream(stream);
        return;
    }
    TQStyleEnvironment* environment = owner_ ? owner_->styleEnvironmentForTextEditor(*this) : nullptr;
    const Ref<TQStyleSet> styleSet = environment ? environment->styleSet() : nullptr;
    // The initial text cannot be built without a style set, so an editor with no owner or no style
    // environment inserts nothing.
    if (!styleSet) return;
    const Ref<AttributedString> initial =
        stream->initialNoteStringWithDirectionStyleSetLanguage(direction, *styleSet, selectionLanguage().get());
    const Ref<TQNote> note = TQNote::noteWithTextStream(*initial, stream);
    if (selection_.isRange()) setNullStyleFromIndex(selection_.lowerOffset());
    const auto text = withAttributes(QString(QChar(TQNoteCharacter)), *nullStyle_);
    text->addAttributeValueRange(kInlineNoteKey, note, {0, 1});
    insertAttributedCharactersAtSelection(*text, false, {.select = false, .clearTypingSequance = true}, false);
    // Comes last, because the note must already be in the text when the owner moves editing into
    // it.
    if (owner_) owner_->switchToEditNoteForTextEditor(*note, *this);
}

// Replaces the note object on the existing placeholder character, keeping the note's text. No
// characters are added or removed, so the selection stays valid.
void TQTextEditor::changeSelectedNoteStreamToStream(const Ref<TQNoteStream>& stream) {
    TQString* s = stringModel();
    const Ref<const TQDocumentPart> part = owner_ ? owner_->documentPartForTextEditor(*this) : nullptr;
    // Does nothing while the edited text is itself the body of a note, or when the selection is
    // not exactly one character.
    if (!s || !stream || (part && part->note()) || selection_.asNSRange().length != 1) return;
    const auto* note = s->attributesAtIndex(selection_.lowerOffset())->valueForKey<TQNote>(kInlineNoteKey);
    if (!note || note->noteStream() == stream.get()) return;
    if (TQUndoManager* undo = undoManager()) undo->willChange();
    s->applyInlineAttribute(kInlineNoteKey, TQNote::noteWithTextStream(*note->text(), stream), selection_.asNSRange());
    clearTypingSequance();
}

// Turns paragraphs into rows and tabs into cell borders, then lets insertTableAtSelection replace
// the selection. For "a", tab, "b", break, "c" this gives two rows and two columns, and the second
// cell of the second row is filled in as empty.
void TQTextEditor::makeTableFromSelection() {
    const TQString* s = stringModel();
    if (!s || selection_.isCaret() || !stringOptions_.allowNormalInlines) return;
    TQTableRowStrings rows;
    std::size_t columns = 1;
    const Range selected = selection_.asNSRange();
    const AttributedString& text = s->attributedString();
    for (std::uint64_t at = selected.location; at < MaxRange(selected);) {
        std::uint64_t end = at;
        while (end < MaxRange(selected) && !TQUDBCharacterIsParagraphBreak(text.unitAtIndex(end))) ++end;
        std::vector<Ref<const AttributedString>> cells;
        // The loop runs at least once, so an empty paragraph still yields a row with one empty
        // cell. A tab at the end of a paragraph likewise yields a last, empty cell.
        for (std::uint64_t cell = at;;) {
            std::uint64_t cellEnd = cell;
            while (cellEnd < end && text.unitAtIndex(cellEnd) != u'\t') ++cellEnd;
            auto content = s->attributedSubstringFromRange({cell, cellEnd - cell});
            // Each cell needs its own end-of-text character. It takes the attributes of the tab or
            // break that ended the cell, with the index held to the last character of the text.
            content->appendAttributedString(*withAttributes(QString(QChar(TQEndOfTextCharacter)),
                                                            *s->attributesAtIndex(std::min(cellEnd, s->length() - 1))));
            cells.push_back(content);
            if (cellEnd >= end) break;
            cell = cellEnd + 1;
        }
        // Rows may differ in length; the widest one sets the column count and
        // insertTableAtSelection pads the others.
        columns = std::max(columns, cells.size());
        rows.push_back(std::move(cells));
        // Steps over the paragraph break. A selection that ends with a break therefore ends the
        // loop there and adds no empty row.
        at = end + 1;
    }
    const auto* direction = s->attributesAtIndex(selected.location)->valueForKey<TQParagraphDirection>(xml_direction);
    // The selection has not been changed up to here, so the insertion replaces the very text the
    // rows were read from.
    insertTableAtSelection(std::int64_t(rows.size()), std::int64_t(columns), direction && direction->isRTL(), &rows);
}

// Puts a section break on each side of the selection that lacks one, then selects the same text
// again at its shifted position.
void TQTextEditor::makeSectionFromSelection() {
    TQString* s = stringModel();
    if (!s || !stringOptions_.pageAndSectionAttributes || selection_.isCaret()) return;
    const std::uint64_t l = selection_.lowerOffset();
    const std::uint64_t n = selection_.asNSRange().length;
    // 0 nothing, 1 replace the break there, 2 insert a break.
    const auto sideAt = [&](std::uint64_t at) {
        const char16_t c = s->getCharacterAtIndex(at);
        if (c == TQSectionBreakCharacter || TQUDB_IsSectionBreak(c)) return 0;
        return TQUDBCharacterIsParagraphBreak(c) ? 1 : 2;
    };
    // Both sides are classified before any edit, while l and n still match the text. For a
    // selection {10, 5} the characters looked at are 9 and 15.
    const int start = l == 0 ? 0 : sideAt(l - 1);
    // The character after the selection (never the end-of-text character).
    const int end = l + 1 + n < s->length() ? sideAt(l + n) : 0;
    // Leaves before the undo manager is told, so a selection that is already bounded makes no
    // change.
    if (start == 0 && end == 0) return;
    InlineTriggersDisabled triggers(*this);
    std::uint64_t from = l, to = l + n;
    {
        const TQModificationScope modification(*s);
        if (TQUndoManager* undo = undoManager()) undo->willChange();
        const QString sectionBreak{QChar(TQSectionBreakCharacter)};
        if (start != 0) {
            // Replacing a paragraph break swaps one character for one and moves nothing. A pure
            // insertion moves the selected text up by one, so {10, 5} becomes {11, 5}.
            setSelectionRange(start == 1 ? Range{l - 1, 1} : Range{l, 0});
            insertCharactersAtSelection(sectionBreak, {.select = false, .clearTypingSequance = false}, nullptr);
            if (start == 2) {
                from += 1;
                to += 1;
            }
        }
        if (end != 0) {
            // Uses the shifted end, so it must come after the work at the start. An edit here lies
            // behind the selected text and moves neither from nor to.
            setSelectionRange({to, end == 1 ? 1u : 0u});
            insertCharactersAtSelection(sectionBreak, {.select = false, .clearTypingSequance = false}, nullptr);
        }
    }
    setSelectionRange({from, to - from});
    clearTypingSequance();
    triggerScrollToSelection(kTQScrollWhenHidden);
}

namespace {

// The element of the one whole inline run selected that starts with the placeholder.
template <class Element>
const Element* selectedRunElement(const TQString& s, Range selected, const QString& key, char16_t placeholder) {
    // The selection has to be exactly one unit of the text's own quantization, so part of a run,
    // or a run plus neighbouring text, yields null. The placeholder test then rejects units that
    // begin with another character.
    if (selected.length == 0 || selected.location >= s.length()) return nullptr;
    const Range unit = s.getQuantizedRangeForOffsetForward(selected.location, true);
    if (unit.location != selected.location || unit.length != selected.length) return nullptr;
    if (s.getCharacterAtIndex(selected.location) != placeholder) return nullptr;
    return s.attributesAtIndex(selected.location)->valueForKey<Element>(key);
}

}  // namespace

// Swaps the selected run for the element's new string through a raw insertion that is given no
// change author. Callers must have checked that the selection is one whole run.
void TQTextEditor::replaceSelectedRunUntracked(const TQInlineElement& element) {
    TQString* s = stringModel();
    if (!s) return;
    const Range selected = selection_.asNSRange();
    // Reads the attributes at the start of the old run before it is replaced, so the new run keeps
    // the surrounding style.
    const Ref<AttributedString> text = element.modelString(*s->attributesAtIndex(selected.location));
    if (!text) return;
    {
        InlineTriggersDisabled triggers(*this);
        {
            const TQModificationScope modification(*s);
            if (TQUndoManager* undo = undoManager()) undo->willChange();
            s->rawInsertAttributedCharactersRange(*text, selected);
        }
        // The new run may be longer or shorter than the old one, so the selection is set from the
        // length of the new string. Triggers are still disabled at this point.
        setSelectionRange({selected.location, text->length()});
    }
    clearTypingSequance();
}

void TQTextEditor::editSelectedCitation() {
    const TQString* s = stringModel();
    if (!s || !owner_ || !stringOptions_.allowNormalInlines) return;
    const auto* citation = selectedRunElement<TQExternalCitation>(*s, selection_.asNSRange(),
                                                                  kInlineExternalCitationKey, TQCitationCharacter);
    if (!citation) return;
    const Ref<const TQExternalCitation> edited = owner_->editCitationForTextEditor(*citation, *this);
    // A null result from the owner means there is nothing to apply, so the text and the undo state
    // are left alone.
    if (!edited) return;
    replaceSelectedRunUntracked(*edited);
    owner_->noteInsertedCitationForTextEditor(*edited, *this);
}

void TQTextEditor::editSelectedReference() {
    // selectionIsAnXRefItem may also return a bookmark or an autotitle; the cast lets only a
    // reference through.
    const auto* reference = objectCast<const TQReference>(selectionIsAnXRefItem().get());
    if (!reference || !owner_) return;
    // Goes through the ordinary insertion, which replaces the selected reference, and not through
    // the raw replacement used for citations and hyperlinks.
    if (const Ref<const TQReference> edited = owner_->editReferenceForTextEditor(*reference, *this))
        insertInlineElementAtSelection(*edited);
}

void TQTextEditor::editSelectedHyperlink() {
    const TQString* s = stringModel();
    if (!s || !owner_ || !stringOptions_.allowNormalInlines) return;
    const auto* link = selectedRunElement<TQHyperlink>(*s, selection_.asNSRange(), kHyperlinkKey, TQHyperlinkCharacter);
    if (!link) return;
    if (const Ref<const TQHyperlink> edited = owner_->editHyperlinkForTextEditor(*link, *this))
        replaceSelectedRunUntracked(*edited);
}

// Keeps the link's display text in place of the link. A link whose display text is missing or
// empty is deleted, as there is nothing to put in its place.
void TQTextEditor::removeSelectedHyperlink() {
    const TQString* s = stringModel();
    if (!s || !selectionIsHyperlink()) return;
    const auto* link = s->attributesAtIndex(selection_.lowerOffset())->valueForKey<TQHyperlink>(kHyperlinkKey);
    if (!link || !link->displayText() || link->displayText()->length() == 0) {
        deleteTextAtSelection({.forward = false, .smart = false, .atomic = false});
        return;
    }
    replaceSelectionWithAttributedString(*link->displayText(), false);
}

// Replaces the selection with the autotitle's string, updates references to it and then applies
// the given paragraph attributes. Returns {kNotFound, 0} if inlines are not allowed or the
// autotitle yields no string.
Range TQTextEditor::insertAutotitleAtSelection(const TQAutotitle& autotitle, const Dictionary* paragraphAttributes,
                                               std::int32_t prefixType) {
    willPerformEdit();
    TQString* s = stringModel();
    if (!s || !stringOptions_.allowNormalInlines) return {kNotFound, 0};
    Range selected = selection_.asNSRange();
    // A paragraph break at the end of the selection is kept, so the following paragraph is not
    // joined on: {10, 6} with a break at 15 becomes {10, 5}.
    if (selected.length > 0 && TQUDBCharacterIsParagraphBreak(s->getCharacterAtIndex(MaxRange(selected) - 1)))
        selected.length -= 1;
    const std::uint64_t lower = selected.location;
    const char16_t preceding = lower > 0 ? s->getCharacterAtIndex(lower - 1) : 0;
    // At the start of the text there is nothing to separate the autotitle from, so the caller's
    // prefix is dropped.
    if (lower == 0) prefixType = 0;
    const std::uint64_t higher = MaxRange(selected);
    // True when another autotitle follows directly. The last character of the text is left out of
    // this test.
    const bool postfix = higher + 1 < s->length() && s->getCharacterAtIndex(higher) == TQAutotitleCharacter;
    // Held by reference across the edit, because the direction is read from it again after the
    // text has changed. The index is clamped for an insertion at the end.
    const Ref<const Dictionary> around = s->attributesAtIndex(std::min(lower, s->length() - 1));
    Range runInText{kNotFound, 0};
    const Ref<AttributedString> text = autotitle.modelStringWithPrefix(
        *around, around->valueForKey<TQMarkerType>(kMarkerKey), prefixType, preceding, postfix, &runInText);
    if (!text) return {kNotFound, 0};
    std::uint64_t at = lower;
    {
        InlineTriggersDisabled triggers(*this);
        {
            const TQModificationScope modification(*s);
            if (TQUndoManager* undo = undoManager()) undo->willChange();
            const Ref<const TQChangeAuthor> author = changeAuthor();
            Range remaining{lower, 0};
            // The removal reports what is still in the text afterwards. If {10, 5} comes back, the
            // title goes in at 15, behind the remaining characters; if {10, 0} comes back, it goes
            // in at 10.
            if (selected.length > 0)
                remaining = s->removeCharactersInRange(
                    selected, {.changeAuthor = author, .hideDeletions = shouldHideDeletions(), .isReplace = true});
            at = MaxRange(remaining);
            s->insertAttributedCharactersOffset(*text, at,
                                                {.respectRangingAttributes = true,
                                                 .changeAuthor = author,
                                                 .isReplace = remaining.length > 0,
                                                 .autotitleSetup = autotitleSetup()});
            // With a postfix the caret stops one character before the end of the inserted string
            // instead of after it.
            selection_.setCaretLeadingEdge(at + text->length() - (postfix ? 1 : 0), true);
            if (!autotitle.xRefTargetID().isEmpty())
                if (const TQXRefServices* services = TQXRefServices::installed())
                    updateReferencesToTarget(autotitle.xRefTargetID(), services->kimboaInfoWithAutotitle(autotitle));
        }
        triggerScrollToSelection(kTQScrollWhenHidden);
    }
    if (paragraphAttributes && !paragraphAttributes->isEmpty()) {
        // Looked up only now, from the new caret, since the insertion may have changed the
        // paragraph's extent.
        const Range paragraph = s->getParagraphRangeAtOffset(selection_.lowerOffset());
        for (const auto& [key, value] : *paragraphAttributes)
            s->applyParagraphAttribute(key, value, paragraph, autotitleSetup(), true, true, nullptr);
        // The paragraph keeps the direction it had at the insertion point unless the caller's
        // attributes set one.
        if (!paragraphAttributes->containsKey(xml_direction))
            if (const ObjectRef direction = around->objectForKey(xml_direction))
                s->applyParagraphAttribute(xml_direction, direction, paragraph, autotitleSetup(), true, true, nullptr);
        // The paragraph attributes have just changed around the caret, so the style for further
        // typing has to be read again.
        pickNullStyleFromCaret();
        triggerStatusAdjust();
    }
    clearTypingSequance();
    return {at + runInText.location, runInText.length};
}

// Moves a completely selected autotitle to another flow by rebuilding its run. Nothing happens
// without an autotitle setup, when the spec is equal to the present one or when the setup has no
// flow for it.
void TQTextEditor::changeSelectedAutotitleSpecToSpec(TQAutotitleFlowSpec spec) {
    willPerformEdit();
    TQString* s = stringModel();
    const TQAutotitleSetup* setup = autotitleSetup();
    const Ref<const TQAutotitle> autotitle = selectedAutotitle();
    if (!s || !stringOptions_.allowNormalInlines || !setup || !autotitle ||
        TQAutotitleFlowSpecsEqual(autotitle->streamSpec(), spec))
        return;
    const Ref<const TQAutotitleFlow> flow = setup->autotitleFlowForSpec(spec);
    if (!flow) return;
    const bool titled = stringOptions_.allowEditingAutotitleTitles;
    // Where titles can be edited in the text the flow's regular format applies and the model
    // length is computed anew; elsewhere the mention format applies and the old length is kept.
    const TQAutotitleFormat* format = titled ? flow->regularFormat().get() : flow->mentionFormat().get();
    const std::uint64_t length = titled ? TQAutotitleCalculateStringModelLength(*autotitle->attributedTitle(), format,
                                                                                autotitle->modelStringLength())
                                        : autotitle->modelStringLength();
    const Range old = s->getAutotitleRangeAtOffset(selection_.lowerOffset());
    // Keeps the old attributes beyond the replacement, which still needs them for the marker and
    // the paragraph direction.
    const Ref<const Dictionary> atStart = s->attributesAtIndex(old.location);
    const Ref<const TQAutotitle> changed = autotitle->autotitleByReplacingSpec(spec, *atStart, format, length);
    InlineTriggersDisabled triggers(*this);
    {
        const TQModificationScope modification(*s);
        if (TQUndoManager* undo = undoManager()) undo->willChange();
        const Ref<AttributedString> run =
            changed->modelStringMarker(*atStart, atStart->valueForKey<TQMarkerType>(kMarkerKey));
        s->rawInsertAttributedCharactersRange(*run, old);
        setSelectionRange({old.location, run->length()});
        // Works from old.location, which is still right after the swap because the run was
        // replaced from its start onwards.
        if (format)
            if (const Ref<const Dictionary> paragraph =
                    format->paragraphAttributesWithDirection(atStart->objectForKey(xml_direction)))
                s->replaceParagraphAttributes(*paragraph, s->getParagraphRangeAtOffset(old.location), setup, true, true,
                                              nullptr);
        if (!changed->xRefTargetID().isEmpty())
            if (const TQXRefServices* services = TQXRefServices::installed())
                updateReferencesToTarget(changed->xRefTargetID(), services->kimboaInfoWithAutotitle(*changed));
    }
    clearTypingSequance();
}

// Inserts a copy, so fitting it to the available space does not alter the caller's object.
void TQTextEditor::insertInlineGraphicObjectAtSelection(const TQGraphicObject& object, bool select) {
    if (!stringModel() || !stringOptions_.allowNormalInlines) return;
    const Ref<TQGraphicObject> inserted = object.copy();
    const Size limit = owner_ ? owner_->limitingSizeForInlineObjectForTextEditor(*this) : Size{};
    // A limit applies only if both sides are positive; without an owner the size is zero and the
    // object keeps its own dimensions.
    if (limit.width > 0 && limit.height > 0) inserted->limitSizeToContainerSize(limit);
    if (selection_.isRange()) setNullStyleFromIndex(selection_.lowerOffset());
    const auto text = withAttributes(QString(QChar(TQGraphicObjectCharacter)), *nullStyle_);
    text->addAttributeValueRange(kInlineElementObjectKey, inserted, {0, 1});
    // The owner may alter the string here, so this has to come before the insertion.
    if (owner_) owner_->filterMutableAttributedStringForInsertionInTextEditor(*text, *this);
    const auto* image = objectCast<const TQInlineImage>(inserted.get());
    const TQXRefServices* services = TQXRefServices::installed();
    if (image && !image->xRefTargetID().isEmpty() && services) {
        // An image that is a reference target changes the text twice, by its insertion and by the
        // update of references; one modification scope spans both.
        const TQModificationScope modification(*stringModel());
        insertAttributedCharactersAtSelection(*text, false, {.select = select, .clearTypingSequance = true}, false);
        updateReferencesToTarget(image->xRefTargetID(), services->kimboaInfoWithXRefTarget(*image));
    } else {
        insertAttributedCharactersAtSelection(*text, false, {.select = select, .clearTypingSequance = true}, false);
    }
    removeSpellingMarksForOffset(selection_.lowerOffset());
}

// Adjusts the lengths of references to one target after it was inserted or changed. This can move
// text in front of the selection, so the selection travels along as a range object and is read
// back afterwards.
void TQTextEditor::updateReferencesToTarget(const QString& identifier, const Ref<const TQXRefKimboaInfo>& info) {
    TQString* s = stringModel();
    if (!s || identifier.isEmpty() || !info) return;
    // The walk names this text's own references as the main column's.
    const Range before = selection_.asNSRange();
    const Ref<TQDocumentTextRange> selection =
        TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(TQDocumentPart::mainColumnPart(), before);
    s->updateXRefLengthsForTargets(TQXRefTargetInfos{{identifier, info}}, autotitleSetup(), selection.get());
    // Set only if the walk really moved it, which spares an unneeded selection change.
    if (selection->fineRange() != before) setSelectionRange(selection->fineRange());
}

void TQTextEditor::insertInlineImageAtSelectionWithImageData(const Ref<const TQImageData>& imageData, bool select) {
    if (!imageData) return;
    const Ref<TQInlineImage> image =
        TQInlineImage::scalingInlineImage(imageData, imageData->imageSize(), imageData->pictBaselineShift());
    insertInlineGraphicObjectAtSelection(*image, select);
}

// The last character is the end-of-text character, so a length of 1 means there is no text to
// annotate.
bool TQTextEditor::canAddAnnotation() const {
    const TQString* s = stringModel();
    return s && s->length() > 1;
}

// Attaches a new annotation to the selection, or to a word near the caret, and asks the owner to
// open it. If no range can be found, nothing changes.
void TQTextEditor::addAnnotation() {
    TQString* s = stringModel();
    if (!canAddAnnotation()) return;
    Range range = selection_.asNSRange();
    if (selection_.isCaret()) {
        const std::uint64_t p = range.location;
        const auto startsWithSpace = [&](Range word) {
            return word.length > 0 && TQUDBGetCharacterWordBreakRole(s->getCharacterAtIndex(word.location)) == 3;
        };
        // The caret is at the end, so only the word before it can be used. canAddAnnotation
        // ensures a length of at least 2, hence p is at least 1 here and p - 1 cannot wrap around.
        if (p + 1 >= s->length())
            range = s->getWordRangeAtOffset(p - 1);
        else if (p == 0)
            range = s->getWordRangeAtOffset(0);
        else {
            range = s->getWordRangeAtOffset(p - 1);
            const Range after = s->getWordRangeAtOffset(p);
            // The word before the caret is preferred. The one after it is taken only if the first
            // begins with a character of break role 3 and the second does not.
            if (startsWithSpace(range) && !startsWithSpace(after)) range = after;
        }
    }
    if (range.length == 0) return;
    const Dictionary& atStart = *s->attributesAtIndex(range.location);
    Dictionary contentAttributes;
    if (const ObjectRef direction = atStart.objectForKey(xml_direction))
        contentAttributes.setObjectForKey(direction, xml_direction);
    if (const ObjectRef language = atStart.objectForKey(kTextLanguageKey))
        contentAttributes.setObjectForKey(language, kTextLanguageKey);
    // The annotation starts out empty: one end-of-text character that carries over just the
    // direction and language of the annotated text, not its other styling.
    const Ref<AttributedString> content = withAttributes(QString(QChar(TQEndOfTextCharacter)), contentAttributes);
    setSelectionRange(range);
    const TQTrackChangesInfoProvider* provider =
        owner_ ? owner_->trackChangesInfoProviderForTextEditor(*this) : nullptr;
    const auto annotation =
        makeRef<TQAnnotation>(provider ? provider->changeAuthor() : nullptr, TQCurrentTimeStamp(), content.get());
    if (TQUndoManager* undo = undoManager()) undo->willChange();
    s->addAnnotationToRange(annotation, range);
    // Must follow the insertion, since the owner is given the annotation's ID and range to find it
    // by.
    if (owner_) owner_->switchToEditAnnotationForTextEditor(annotation->annotationID(), range, *this);
}

// Returns the autotitle only if the selection matches its whole run; a caret or a partial
// selection gives null. changeSelectedAutotitleSpecToSpec relies on this before it replaces the
// run.
Ref<const TQAutotitle> TQTextEditor::selectedAutotitle() const {
    const TQString* s = stringModel();
    if (!s || selection_.isCaret() || selection_.lowerOffset() >= s->length()) return nullptr;
    const auto* autotitle =
        s->attributesAtIndex(selection_.lowerOffset())->valueForKey<TQAutotitle>(kInlineAutotitleKey);
    const Range run = getAutotitleRangeAtOffset(s->attributedString(), selection_.lowerOffset());
    const Range selected = selection_.asNSRange();
    return autotitle && run.location == selected.location && run.length == selected.length
               ? Ref<const TQAutotitle>(autotitle)
               : nullptr;
}

// Returns the selected reference, else the bookmark, else an autotitle. The first two must fill
// exactly one quantized unit, while the autotitle is matched against its own run and counts only
// if it has a target ID.
ObjectRef TQTextEditor::selectionIsAnXRefItem() const {
    const TQString* s = stringModel();
    if (!s || selection_.isCaret()) return nullptr;
    const Range selected = selection_.asNSRange();
    const Range unit = s->getQuantizedRangeForOffsetForward(selected.location, true);
    if (unit.location == selected.location && unit.length == selected.length) {
        const Dictionary& attributes = *s->attributesAtIndex(selected.location);
        if (const ObjectRef reference = attributes.objectForKey(kInlineReferenceKey)) return reference;
        if (const ObjectRef bookmark = attributes.objectForKey(kInlineBookmarkKey)) return bookmark;
    }
    const Ref<const TQAutotitle> autotitle = selectedAutotitle();
    return autotitle && !autotitle->xRefTargetID().isEmpty() ? ObjectRef(autotitle) : nullptr;
}

// Checks for the presence of the story point key on a selection of exactly one unit; the stored
// value is not examined.
bool TQTextEditor::selectionIsStoryPoint() const {
    const TQString* s = stringModel();
    if (!s || selection_.isCaret()) return false;
    const Range selected = selection_.asNSRange();
    const Range unit = s->getQuantizedRangeForOffsetForward(selected.location, true);
    return unit.location == selected.location && unit.length == selected.length &&
           s->attributesAtIndex(selected.location)->containsKey(kInlineStoryPointKey);
}

// A note character at the start of the selection decides the answer alone: the note if exactly one
// character is selected, otherwise null. Without one, the result is the note whose text this
// editor is showing, or null outside a note, so callers that mean a selected character must check
// the length too.
Ref<const TQNote> TQTextEditor::selectedNote() const {
    const TQString* s = stringModel();
    if (s && stringOptions_.allowNormalInlines && selection_.lowerOffset() < s->length())
        if (const auto* note = s->attributesAtIndex(selection_.lowerOffset())->valueForKey<TQNote>(kInlineNoteKey))
            return selection_.asNSRange().length == 1 ? Ref<const TQNote>(note) : nullptr;
    const Ref<const TQDocumentPart> part =
        owner_ ? owner_->documentPartForTextEditor(*const_cast<TQTextEditor*>(this)) : nullptr;
    return part ? part->note() : nullptr;
}

}  // namespace kavrit

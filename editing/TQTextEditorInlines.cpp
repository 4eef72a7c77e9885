// The text editor's insertion of inline elements: citations (joining citation groups), tables,
// comments; and the recognition of a selected citation, hyperlink or note.

#include "editing/TQTextEditor.h"

#include "strikes/TQStrikeContainer.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQSADeepAttributeApplication.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQCellVerticalAlignment.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQNote.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"

#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"
#include "base/archive/TQColorValue.h"
#include "base/unicode/TQUDB.h"

namespace kavrit {

namespace {

constexpr char16_t kTableParagraphBreak = 0x000D;
constexpr double kDefaultTableWidth = 600.0;
constexpr double kCellPadding = 2.0;
constexpr double kTableBleed = 0.5;

Ref<AttributedString> withAttributes(const QString& characters, const Dictionary& attributes) {
    return makeRef<AttributedString>(characters, Ref<const Dictionary>(makeRef<Dictionary>(attributes)));
}

}  // namespace

bool TQTextEditor::selectionIsCitation() const {
    const TQString* s = stringModel();
    if (!s || !stringOptions_.allowNormalInlines || selection_.isCaret()) return false;
    const Range run = getCitationRangeAtOffset(s->attributedString(), selection_.lowerOffset());
    return run.length > 0 && run.location == selection_.lowerOffset() && run.length == selection_.asNSRange().length;
}

bool TQTextEditor::selectionIsHyperlink() const {
    const TQString* s = stringModel();
    if (!s || !stringOptions_.allowNormalInlines || selection_.isCaret()) return false;
    const Range run = getHyperlinkRangeAtOffset(s->attributedString(), selection_.lowerOffset());
    return run.length > 0 && run.location == selection_.lowerOffset() && run.length == selection_.asNSRange().length;
}

void TQTextEditor::insertExternalCitationAtSelection(const TQExternalCitation& citation, bool allowMergeWithGroup) {
    TQString* s = stringModel();
    if (!s || !stringOptions_.allowNormalInlines) return;
    Ref<const TQExternalCitation> inserted(&citation);
    if (allowMergeWithGroup && selection_.isCaret()) {
        const std::uint64_t caret = selection_.lowerOffset();
        const auto citationAt = [&](std::uint64_t offset) -> const TQExternalCitation* {
            return offset < s->length()
                       ? s->attributesAtIndex(offset)->valueForKey<TQExternalCitation>(kInlineExternalCitationKey)
                       : nullptr;
        };
        if (const TQExternalCitation* group = citationAt(caret)) {
            setSelectionRange(getCitationRangeAtOffset(s->attributedString(), caret));
            inserted = group->citationByInsertingCitationAtIndex(citation, 0);
        } else if (caret > 0) {
            if (const TQExternalCitation* before = citationAt(caret - 1)) {
                setSelectionRange(getCitationRangeAtOffset(s->attributedString(), caret - 1));
                inserted = before->citationByInsertingCitationAtIndex(citation, before->groupCount());
            }
        }
    }
    if (selection_.isRange()) setNullStyleFromIndex(selection_.lowerOffset());
    const Ref<AttributedString> text = inserted->modelString(*nullStyle_);
    if (!text) return;
    insertAttributedCharactersAtSelection(*text, false, {.select = false, .clearTypingSequance = true}, false);
    if (owner_) owner_->noteInsertedCitationForTextEditor(*inserted, *this);
}

std::uint64_t TQTextEditor::insertTableAtSelection(std::int64_t rowCount, std::int64_t columnCount, bool isRTL,
                                                   const TQTableRowStrings* rowStrings) {
    TQString* s = stringModel();
    if (!s || !stringOptions_.allowNormalInlines || rowCount < 1 || columnCount < 1) return kNotFound;
    const std::uint64_t lower = selection_.lowerOffset();
    const bool breakBefore = lower > 0 && !TQUDBCharacterIsParagraphBreak(s->getCharacterAtIndex(lower - 1));
    double width = kDefaultTableWidth;
    if (const TQStrikeContainer* container = getContainerForOffset(lower)) width = container->getBounds().width;
    const Ref<TQTableGrid> grid = TQTableGrid::gridWithTotalWidth(width, std::uint64_t(columnCount), isRTL);

    const Ref<const TQColorValue> black = TQColorValue::blackColor();
    const Ref<const TQCellBorder> line = TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 1.0, black);
    const Ref<const TQCellBorder> diagonal = TQCellBorder::cellBorderWithBorderTypeWidthColor(0, 1.0, black);
    auto emptyAttributes = makeRef<Dictionary>(*nullStyle_);
    if (lower < s->length()) {
        const Ref<Dictionary> paragraph = dictionaryByExtractingParagraphAttributes(*s->attributesAtIndex(lower));
        for (const auto& [key, value] : *paragraph) emptyAttributes->setObjectForKey(value, key);
    }
    const AttributedString emptyContent{QString(QChar(TQEndOfTextCharacter)), Ref<const Dictionary>(emptyAttributes)};

    const std::uint64_t identification = TQTable::getUniqueIdentification();
    auto text = makeRef<AttributedString>();
    if (breakBefore) text->appendAttributedString(*withAttributes(QString(QChar(kTableParagraphBreak)), *nullStyle_));
    for (std::int64_t r = 0; r < rowCount; ++r) {
        std::vector<Ref<const TQTableCell>> cells;
        for (std::int64_t c = 0; c < columnCount; ++c) {
            const AttributedString* content = &emptyContent;
            if (rowStrings && std::size_t(r) < rowStrings->size() && std::size_t(c) < (*rowStrings)[r].size() &&
                (*rowStrings)[r][c])
                content = (*rowStrings)[r][c].get();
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
    text->appendAttributedString(*withAttributes(QString(QChar(kTableParagraphBreak)), *nullStyle_));
    insertAttributedCharactersAtSelection(*text, false, {.select = false, .clearTypingSequance = true}, false);
    return lower + (breakBefore ? 1 : 0);
}

bool TQTextEditor::canAddAnnotation() const {
    const TQString* s = stringModel();
    return s && s->length() > 1;
}

void TQTextEditor::addAnnotation() {
    TQString* s = stringModel();
    if (!canAddAnnotation()) return;
    Range range = selection_.asNSRange();
    if (selection_.isCaret()) {
        const std::uint64_t p = range.location;
        const auto startsWithSpace = [&](Range word) {
            return word.length > 0 && TQUDBGetCharacterWordBreakRole(s->getCharacterAtIndex(word.location)) == 3;
        };
        if (p + 1 >= s->length())
            range = s->getWordRangeAtOffset(p - 1);
        else if (p == 0)
            range = s->getWordRangeAtOffset(0);
        else {
            range = s->getWordRangeAtOffset(p - 1);
            const Range after = s->getWordRangeAtOffset(p);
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
    const Ref<AttributedString> content = withAttributes(QString(QChar(TQEndOfTextCharacter)), contentAttributes);
    setSelectionRange(range);
    const TQTrackChangesInfoProvider* provider =
        owner_ ? owner_->trackChangesInfoProviderForTextEditor(*this) : nullptr;
    const auto annotation =
        makeRef<TQAnnotation>(provider ? provider->changeAuthor() : nullptr, TQCurrentTimeStamp(), content.get());
    if (TQUndoManager* undo = undoManager()) undo->willChange();
    s->addAnnotationToRange(annotation, range);
    if (owner_) owner_->switchToEditAnnotationForTextEditor(annotation->annotationID(), range, *this);
}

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

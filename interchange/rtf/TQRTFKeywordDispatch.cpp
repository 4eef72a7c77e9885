// The builder's answer to the tokenizer's control words: the four words it handles itself, then
// the control-word table's row, acted on by class.
#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFKeywordTable.h"
#include "interchange/rtf/TQRTFTableRow.h"

#include "model/strings/TQEditGlobalDelegate.h"

#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include <cstdlib>
#include <string_view>

namespace kavrit {

// Carries out one control word. run() picks a method by the row's class, and that method picks its
// case by row.action, with row.value and n as operands. The object lives for a single call and
// keeps nothing: effects land in the builder's fields or in the state of the current group. The
// action numbers are those of the keyword table, so a case here and its row there must change
// together.
struct TQRTFKeywordDispatcher {
    TQRTFDocumentBuilderImp& b;
    const TQRTFKeyword& row;
    std::int32_t n;
    bool used;

    TQRTFIBuilderState& state() const { return *b.currState_; }
    // A point is 20 twips: 720 gives 36.0. The product is taken in floating point, so a large
    // parameter cannot overflow.
    double twips() const { return n * 72.0 / 1440.0; }
    // Tells a written zero, as in \b0, which turns formatting off, from the bare word \b, which
    // turns it on.
    bool explicitZero() const { return used && n == 0; }
    // An index outside the colour table gives null, and the character cases then leave the
    // attribute as it was.
    Ref<const TQColorValue> color() const {
        if (n < 0 || n >= static_cast<std::int32_t>(b.colorTable_.size())) return nullptr;
        return b.colorTable_[static_cast<std::size_t>(n)];
    }

    void run() {
        switch (row.keywordClass) {
        case TQRTFKeywordClass::DocumentHeader: documentHeader(); break;
        case TQRTFKeywordClass::Destination: destination(); break;
        // For this class the action is the character itself, a UTF-16 unit, and not a case number.
        case TQRTFKeywordClass::SpecialCharacter:
            b.pushUnicode(static_cast<char16_t>(row.action), nullptr, nullptr, true, nullptr,
                          TQRTFDocumentBuilderImp::Origin::Reader);
            break;
        case TQRTFKeywordClass::Table: table(); break;
        case TQRTFKeywordClass::CharacterFormatting: character(); break;
        case TQRTFKeywordClass::Revision: revision(); break;
        case TQRTFKeywordClass::ShapePosition: shapePosition(); break;
        // Action 0 sets red, 1 green and anything else blue, scaled so that 255 becomes 1.0 and 51
        // becomes 0.2. The three fields hold the parts of the colour being read.
        case TQRTFKeywordClass::ColorTable:
            (row.action == 0 ? b.red_ : row.action == 1 ? b.green_ : b.blue_) = n / 255.0;
            break;
        case TQRTFKeywordClass::ParagraphFormatting: paragraph(); break;
        case TQRTFKeywordClass::DocumentPage: page(); break;
        case TQRTFKeywordClass::Section: section(); break;
        // Describes the border last chosen by action 6 of table(). Width comes in twips: 15 gives
        // 0.75 points.
        case TQRTFKeywordClass::CellBorder:
            if (row.action == 0)
                state().setBorderWidth(n / 20.0);
            else
                state().setBorderColor(color());
            break;
        case TQRTFKeywordClass::FacingPages: b.documentHasFacingPages_ = true; break;
        case TQRTFKeywordClass::Picture: picture(); break;
        case TQRTFKeywordClass::Notes: notes(); break;
        }
    }

    void documentHeader() {
        switch (row.action) {
        // From here on a destination outside every group raises an error, since that check applies
        // only while isParsing_ is set.
        case 0: b.isParsing_ = true; break;
        case 1: setEncoding(TQConvertANSICodepageToEncodingValue(n)); break;
        case 2: setEncoding(TQEncodingNumber::RomanMac); break;
        case 3: b.cocoaRTFFlag_ = true; break;
        case 4: b.kavritRTFFlag_ = true; break;
        case 6:
            if (TQEditGlobalDelegate* d = b.delegate())
                if (Ref<TQTextLanguage> language = d->languageForRTFLanguageCode(n)) b.setDefaultTextLanguage(language);
            break;
        default: break;
        }
    }

    // Text before a font table (or without one) reads in the document's code page.
    void setEncoding(std::int32_t encoding) {
        b.encoding_ = encoding;
        // Once a default font is known its encoding stands, and a later code page word changes
        // only encoding_.
        if (!b.defaultFont_) b.defaultFontEncoding_ = encoding;
    }

    void newText(std::int32_t type) {
        const bool note = type == kTQRTFOutputFootnote || type == kTQRTFOutputEndnote;
        state().setOutputType(
            makeRef<TQRTFTextOutput>(note ? TQRTFTextOutput::Kind::Note : TQRTFTextOutput::Kind::Text), type);
    }
    void newPlainText(std::int32_t type) { state().setOutputType(makeRef<TQRTFPlainOutput>(), type); }
    // Starts text that takes nothing over from its surroundings: the group state may carry a
    // table, a font, bold, italic or tabs of the main text, and each is set back here.
    void noteLikeText(std::int32_t type) {
        newText(type);
        state().setTableState(0);
        state().setAttributes(*b.defaultAttributes());
        state().setUnresolvedFont(nullptr, b.encoding_);
        state().setBold(false);
        state().setItalic(false);
        state().resetTabs();
    }

    void destination() {
        if (b.isParsing_ && b.stateStack_.empty()) b.raiseDestinationOutsideGroups();
        const std::int32_t type = row.action;
        // Read before the switch replaces it, because the endnote and shape cases depend on the
        // destination that encloses them.
        const std::int32_t current = state().outputType();
        // A destination starts without the enclosing table; a field stays in its cell.
        if (type != kTQRTFOutputField && type != current) state().clearTable();
        switch (type) {
        case kTQRTFOutputSkipped: state().setOutputType(nullptr, kTQRTFOutputSkipped); break;
        case kTQRTFOutputFootnote:
            b.flushPendingStuff();
            noteLikeText(type);
            break;
        case kTQRTFOutputEndnote:
            // An endnote is a footnote group with a further word in it. The output made for the
            // footnote is kept and only its type changes, so text already collected stays in the
            // note. Without a footnote around it the word is logged and the output type stays.
            if (current == kTQRTFOutputFootnote)
                state().setOutputType(state().output(), kTQRTFOutputEndnote);
            else
                TQLog_imp(1, QStringLiteral("endnote not preceeded by footnote keyword"));
            break;
        case kTQRTFOutputFontTable:
            newPlainText(type);
            // Starting values for an entry that omits its number, character set or family; the
            // character set then falls back to the document's code page.
            b.tableOfFonts_->setFontNumber(0);
            b.tableOfFonts_->setFontEncoding(b.encoding_);
            b.tableOfFonts_->setFontType(0);
            break;
        case kTQRTFOutputPicture:
            b.flushPendingStuff();
            state().setOutputType(makeRef<TQRTFHexBuffer>(), type);
            state().setTableState(0);
            b.pictureType_ = 0;
            // Size and crop words are optional, so values left by an earlier picture would
            // otherwise apply to this one. The scale is a percentage, with 100 as the natural
            // size.
            b.pictureScale_[0] = b.pictureScale_[1] = 100;
            for (std::int32_t& crop : b.pictureCrop_) crop = 0;
            b.pendingPict_ = nullptr;
            break;
        case kTQRTFOutputShapePicture:
            b.flushPendingStuff();
            state().setOutputType(nullptr, type);
            break;
        case kTQRTFOutputColorTable:
            state().setOutputType(nullptr, type);
            b.red_ = b.green_ = b.blue_ = 0;
            break;
        case kTQRTFOutputRevisionTable:
            newPlainText(type);
            b.tableOfAuthors_.clear();
            break;
        case kTQRTFOutputField:
            b.flushPendingStuff();
            // The enclosing output object is kept under the new type, so the field shares its
            // surroundings' text, whereas instruction and result get outputs of their own.
            state().setOutputType(state().output(), type);
            b.fieldResult_ = nullptr;
            b.fieldInstruction_ = 0;
            b.fieldIsPageReference_ = false;
            break;
        case kTQRTFOutputFieldInstruction:
            newText(type);
            state().setTableState(0);
            b.fieldInstruction_ = 0;
            break;
        case kTQRTFOutputListText:
            // A paragraph's list texts of both numberings (\\listtext, \\pntext) are one number.
            b.pendingListText_ = nullptr;
            [[fallthrough]];
        case kTQRTFOutputFieldResult:
        case kTQRTFOutputBookmarkStart:
            newText(type);
            state().setTableState(0);
            break;
        case kTQRTFOutputShape:
            b.flushPendingStuff();
            state().setOutputType(nullptr, type);
            state().setTableState(0);
            b.pendingPict_ = nullptr;
            // A shape may lack properties or a text box; clearing them here keeps those of the
            // previous shape from reaching it.
            b.shapeProperties_ = nullptr;
            b.textBoxText_ = nullptr;
            break;
        case kTQRTFOutputShapeInstruction:
            // The shape destinations count only when properly nested: instruction in shape,
            // property in instruction, name and value in property. A property placed directly in a
            // shape, for example, is skipped with all its content.
            state().setOutputType(nullptr, current == kTQRTFOutputShape ? type : kTQRTFOutputSkipped);
            break;
        case kTQRTFOutputShapeProperty:
            state().setOutputType(nullptr, current == kTQRTFOutputShapeInstruction ? type : kTQRTFOutputSkipped);
            break;
        case kTQRTFOutputShapePropertyName:
        case kTQRTFOutputShapePropertyValue:
            (type == kTQRTFOutputShapePropertyName ? b.shapePropertyName_ : b.shapePropertyValue_).reset();
            // The held name or value has been reset by now even when the group is misplaced, so a
            // pair cannot be completed with a part from an earlier property.
            if (current == kTQRTFOutputShapeProperty)
                newText(type);
            else
                state().setOutputType(nullptr, kTQRTFOutputSkipped);
            break;
        case kTQRTFOutputShapeText:
        case kTQRTFOutputAnnotation: newText(type); break;
        case kTQRTFOutputAnnotationStart:
        case kTQRTFOutputAnnotationEnd:
        case kTQRTFOutputAnnotationAuthor:
        case kTQRTFOutputAnnotationReference:
        case kTQRTFOutputAnnotationDate: newPlainText(type); break;
        default:
            // Headers and footers (9 to 16).
            noteLikeText(type);
            break;
        }
    }

    // Runs the row's table state: 0 is outside a table, 1 a row opened, 3 a cell taking text, 2 a
    // cell just closed and 4 a row closed. States 1 to 3 therefore mean inside a row, which
    // paragraph() also relies on.
    void table() {
        TQRTFIBuilderState& s = state();
        switch (row.action) {
        case 0:
            // A definition repeated inside an open row does not start over. Cells collected so far
            // survive, and the new edges are appended to the old ones, which closeRow later sorts
            // out.
            if (s.tableState() == 0 || s.tableState() == 4) {
                s.setTableState(1);
                s.setTableRowCells(Array::make());
                s.setTableRowCellAttributes(Array::make());
                s.setBorders(nullptr);
            }
            break;
        case 1: closeRow(); break;
        case 2:
            // A cell outside a row definition records nothing and places nothing.
            if (s.tableState() == 0 || !s.tableRowCells()) break;
            // A cell closed without any text has no output yet, so one is made for the end
            // character.
            if (s.tableState() != 3) {
                s.setTableCell(makeRef<TQRTFTextOutput>());
                s.setTableState(3);
            }
            // The end character goes into empty cells too, which is why closeRow treats a length
            // of up to 1 as empty.
            b.pushUnicode(TQEndOfTextCharacter, nullptr, nullptr, false, nullptr,
                          TQRTFDocumentBuilderImp::Origin::Reader);
            s.tableRowCells()->addObject(makeRef<AttributedString>(s.tableCell()->text()));
            s.setTableCell(nullptr);
            s.setTableState(2);
            break;
        case 3: s.setTableIsRTL(row.value != 0); break;
        case 4: {
            // Must come before borders() is read, so that the border still being described is part
            // of this cell.
            s.resolveCurrentBorder();
            if (!s.tableRowCellAttributes()) s.setTableRowCellAttributes(Array::make());
            auto cell = Dictionary::make();
            // The position of the cell's edge in points: 2880 gives 144.0.
            cell->setObjectForKey(Number::withDouble(static_cast<float>(n / 20.0)),
                                  QStringLiteral("TableCellAttributeX"));
            if (s.borders()) cell->setObjectForKey(s.borders(), QStringLiteral("TableCellAttributeBorder"));
            s.tableRowCellAttributes()->addObject(cell);
            // Borders belong to one cell; without this reset the next cell would inherit them.
            s.setBorders(nullptr);
            break;
        }
        case 5: s.setTableRowLeftEdge(n / 20.0); break;
        case 6:
            s.resolveCurrentBorder();
            s.setWhichCellBorder(static_cast<std::int32_t>(row.value));
            // A border named without width or colour words is one point wide and black; words that
            // follow replace these values.
            s.setBorderWidth(1.0);
            s.setBorderColor(TQColorValue::blackColor());
            break;
        default: break;
        }
    }

    // Turns the collected cells and definitions into one row record. The steps depend on their
    // order: first a doubled definition is halved, then surplus empty cells are dropped, then
    // edges are made up if the counts still differ. After that cells and definitions pair up by
    // index, and the state is cleared for the next row.
    void closeRow() {
        TQRTFIBuilderState& s = state();
        // A row without a row definition holds nothing to record.
        if (!s.tableRowCells()) return;
        const Ref<Array> cells = s.tableRowCells();
        Ref<Array> attributes = s.tableRowCellAttributes() ? s.tableRowCellAttributes() : Array::make();
        std::size_t count = cells->count();
        // A definition without a usable edge reads as 0.0, so it can still be compared.
        const auto edgeAt = [&](std::size_t i) {
            const auto* cell = objectCast<const Dictionary>(attributes->objectAtIndex(i).get());
            const auto* edge = cell ? cell->valueForKey<Number>(QStringLiteral("TableCellAttributeX")) : nullptr;
            return edge ? edge->doubleValue() : 0.0;
        };
        // A row defined twice (before its cells and again after them) has its definition once.
        const std::size_t half = attributes->count() / 2;
        // Edges are compared only when half the definitions differ from the number of cells; when
        // they are equal, the count alone decides below. For example, edges 100, 200, 100, 200
        // with 3 cells are found to repeat, and the first two remain.
        bool repeated = half > 0 && attributes->count() % 2 == 0 && half != count;
        for (std::size_t i = 0; repeated && i < half; ++i) repeated = edgeAt(i) == edgeAt(half + i);
        if (attributes->count() == 2 * count || repeated)
            attributes = Array::make(
                std::vector<ObjectRef>(attributes->begin(), attributes->begin() + static_cast<std::ptrdiff_t>(half)));
        // Empty cells past the row's definition (closed once more by the writer of a nested
        // table) are none of the row's.
        const auto empty = [&](std::size_t i) {
            const auto* text = objectCast<const AttributedString>(cells->objectAtIndex(i).get());
            return !text || text->length() <= 1;
        };
        // Only trailing cells can go, and only empty ones. With 2 definitions and 3 cells an empty
        // third cell is dropped; if it holds text, all 3 stay and the edges are made up below.
        if (attributes->count() > 0 && count > attributes->count()) {
            std::size_t kept = count;
            while (kept > attributes->count() && empty(kept - 1)) --kept;
            count = kept;
        }
        // Definitions that do not fit the cells are replaced as a whole, their borders included,
        // by edges 20 points apart: a left edge of 10 with 3 cells gives 30, 50 and 70.
        if (attributes->count() != count) {
            attributes = Array::make();
            for (std::size_t i = 1; i <= count; ++i) {
                auto cell = Dictionary::make();
                cell->setObjectForKey(Number::withDouble(static_cast<float>(s.tableRowLeftEdge() + 20.0 * i)),
                                      QStringLiteral("TableCellAttributeX"));
                attributes->addObject(cell);
            }
        }
        auto rowRecord = makeRef<TQRTFTableRow>();
        rowRecord->attributes = b.sharedRunAttributes(nullptr);
        rowRecord->leftEdge = static_cast<float>(s.tableRowLeftEdge());
        rowRecord->isRTL = s.tableIsRTL();
        rowRecord->cells.reserve(count);
        // Both arrays have at least count elements here, so the same index is valid in each.
        for (std::size_t i = 0; i < count; ++i) {
            const auto* cell = objectCast<const Dictionary>(attributes->objectAtIndex(i).get());
            const auto* edge = cell ? cell->valueForKey<Number>(QStringLiteral("TableCellAttributeX")) : nullptr;
            const auto* borders =
                cell ? cell->valueForKey<Dictionary>(QStringLiteral("TableCellAttributeBorder")) : nullptr;
            rowRecord->cells.push_back({.x = edge ? edge->doubleValue() : 0.0,
                                        .borders = Ref<const Dictionary>(borders),
                                        .contents = refCast<const AttributedString>(cells->objectAtIndex(i))});
        }
        if (!s.tableRows()) s.setTableRows(Array::make());
        s.tableRows()->addObject(rowRecord);
        // With the cell array gone, further cells and row ends do nothing until a new row
        // definition opens the next row.
        s.setTableRowCells(nullptr);
        s.setTableRowCellAttributes(nullptr);
        s.setTableState(4);
        s.setTableIsRTL(false);
        s.setTableRowLeftEdge(0);
        s.setBorders(nullptr);
    }

    // The line type is written as 0 instead of being removed, so the run states that it has no
    // line. The stroke keys go as well, otherwise the next underline would pick up the old colour
    // or weight.
    void removeUnderline() {
        TQRTFIBuilderState& s = state();
        s.setAttributeForKey(ObjectRef(TQLineType::lineTypeWithValue(0)), kCharacterLineTypeKey);
        s.removeAllAttributesWithKeys(
            {kCharacterLineStrokeTypeKey, kCharacterLineStrokeColorKey, kCharacterLineStrokeWeightKey});
    }

    void underline(std::int64_t kind) {
        struct Kind {
            int lineType, strokeType, weight;  // weight 0: unchanged
        };
        // Indexed by kind: 7, for example, gives line type 1, stroke type 1 and a relative weight
        // of 250. Entry 0 only fills the place, since the check below lets through 1 to 13; a new
        // entry needs that bound raised.
        static constexpr Kind kinds[] = {{0, 0, 0},   {1, 0, 0},   {1, 4, 100}, {1, 6, 100}, {1, 7, 100},
                                         {1, 8, 100}, {17, 0, 0},  {1, 1, 250}, {1, 4, 250}, {1, 6, 250},
                                         {1, 7, 250}, {1, 8, 250}, {1, 9, 250}, {1, 9, 100}};
        if (kind < 1 || kind > 13) return;
        const Kind& k = kinds[kind];
        TQRTFIBuilderState& s = state();
        s.setAttributeForKey(ObjectRef(TQLineType::lineTypeWithValue(k.lineType)), kCharacterLineTypeKey);
        s.setAttributeForKey(ObjectRef(TQStrokeType::strokeTypeWithValue(k.strokeType)), kCharacterLineStrokeTypeKey);
        if (k.weight)
            s.setAttributeForKey(TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(k.weight, false),
                                 kCharacterLineStrokeWeightKey);
    }

    void character() {
        TQRTFIBuilderState& s = state();
        // Handled ahead of the font table test because it names the document's default font,
        // whatever the current destination is.
        if (row.action == 13) {
            b.defaultFontNumber_ = n;
            return;
        }
        // Inside the font table the same words describe the entry being read instead of formatting
        // text: \f3 sets the entry's number there, while elsewhere it selects font 3. Other
        // character words are ignored in this destination.
        if (s.outputType() == kTQRTFOutputFontTable) {
            if (row.action == 0) b.tableOfFonts_->setFontNumber(n);
            if (row.action == 2) b.tableOfFonts_->setFontType(static_cast<std::int32_t>(row.value));
            if (row.action == 3) b.tableOfFonts_->setFontEncoding(TQConvertCharsetToEncodingValue(n, b.encoding_));
            return;
        }
        switch (row.action) {
        case 0: {
            // The lookup overwrites this only when the entry exists. Without an entry, or with one
            // not yet resolved, the font is null and the state keeps the font it had.
            std::int32_t encoding = b.encoding_;
            if (Ref<const TQCharacterFont> font = b.tableOfFonts_->getFontWithNumber(n, &encoding))
                s.setUnresolvedFont(font, encoding);
            break;
        }
        case 1:
            // Overrides are removed before the defaults go in, or the defaults would be wiped too.
            // The language is set last, so it wins over one in the default attributes.
            s.removeAllAttributesWithKeys(allCharacterOverrideKeys());
            s.addAttributesFromDictionary(*b.defaultCharacterAttributes());
            s.setUnresolvedFont(nullptr, b.encoding_);
            s.setBold(false);
            s.setItalic(false);
            s.setAttributeForKey(b.defaultTextLanguage(), kTextLanguageKey);
            break;
        case 14:
            // Half-points, kept to the half point.
            if (n > 0) s.setAttributeForKey(Number::withDouble(static_cast<float>(n / 2.0)), kCharacterMainSizeKey);
            break;
        case 4: s.setBold(!explicitZero()); break;
        case 5: s.setItalic(!explicitZero()); break;
        case 6:
            // A written zero on any of the underline words removes the underline, whichever kind
            // was on.
            if (explicitZero())
                removeUnderline();
            else
                underline(row.value);
            break;
        case 7: removeUnderline(); break;
        case 8:
            if (explicitZero()) {
                s.setAttributeForKey(ObjectRef(TQLineType::lineTypeWithValue(0)), kCharacterLineTypeKey);
            } else {
                // This uses the same line type and stroke type keys as the underline words, so the
                // two do not add up: the later word replaces the earlier one's values.
                s.setAttributeForKey(ObjectRef(TQStrokeType::strokeTypeWithValue(0)), kCharacterLineStrokeTypeKey);
                s.setAttributeForKey(ObjectRef(TQLineType::lineTypeWithValue(row.value == 0 ? 2 : 18)),
                                     kCharacterLineTypeKey);
            }
            break;
        case 9:
            if (Ref<const TQColorValue> c = color()) {
                s.setAttributeForKey(c, kCharacterLineStrokeColorKey);
                // A coloured line moves the stroke type from unset or 0 to 1. A type already
                // picked by an underline word, such as 4, is kept.
                s.setAttributeForKeyIfNotSetOrEqualTo(ObjectRef(TQStrokeType::strokeTypeWithValue(1)),
                                                      kCharacterLineStrokeTypeKey,
                                                      *TQStrokeType::strokeTypeWithValue(0));
            }
            break;
        case 10:
            // Subscript and superscript share one key, so each replaces the other, and a written
            // zero on either clears both.
            s.setAttributeForKey(ObjectRef(explicitZero() ? TQSupersubType::none() : TQSupersubType::subscript()),
                                 kCharacterSupersubKey);
            break;
        case 11:
            s.setAttributeForKey(ObjectRef(explicitZero() ? TQSupersubType::none() : TQSupersubType::superscript()),
                                 kCharacterSupersubKey);
            break;
        case 12: s.setAttributeForKey(ObjectRef(TQSupersubType::none()), kCharacterSupersubKey); break;
        case 15:
            if (Ref<const TQColorValue> c = color()) s.setAttributeForKey(c, kCharacterColorKey);
            break;
        case 16:
            // Zero means no background, not entry 0 of the colour table. An index outside the
            // table leaves the present background.
            if (n == 0) {
                s.setAttributeForKey(ObjectRef(TQFillType::fillTypeWithValue(0)), kCharacterBackgroundTypeKey);
            } else if (Ref<const TQColorValue> c = color()) {
                s.setAttributeForKey(ObjectRef(TQFillType::fillTypeWithValue(1)), kCharacterBackgroundTypeKey);
                s.setAttributeForKey(c, kCharacterBackgroundColorKey);
            }
            break;
        case 17:
            // The parameter is in half-points and the row's value gives the direction: 6 becomes
            // 3.0 for value 0 and -3.0 for any other.
            s.setAttributeForKey(TQFloat::floatWithNumber(row.value == 0 ? n * 0.5 : -0.5 * n),
                                 kCharacterBaselineShiftKey);
            break;
        case 18: s.setTracking(n); break;
        case 20: {
            // All and small capitals are one case; either turned off leaves the other.
            const ObjectRef kind(TQCaseType::caseTypeWithValue(static_cast<std::int32_t>(row.value)));
            if (explicitZero())
                s.setAttributeForKeyIfNotSetOrEqualTo(ObjectRef(TQCaseType::caseTypeWithValue(0)),
                                                      kCharacterCaseTypeKey, *kind);
            else
                s.setAttributeForKey(kind, kCharacterCaseTypeKey);
            break;
        }
        case 19:
            // With languageOverride_ set, language words in the document have no effect. Without a
            // delegate, or for a code it does not know, the current language stays.
            if (!b.languageOverride_)
                if (TQEditGlobalDelegate* d = b.delegate())
                    if (Ref<TQTextLanguage> language = d->languageForRTFLanguageCode(n))
                        s.setAttributeForKey(language, kTextLanguageKey);
            break;
        default: break;
        }
    }

    // Actions 0 to 2 concern insertions and 3 to 5 deletions. A word without an author index
    // stands for author 0.
    void revision() {
        TQRTFIBuilderState& s = state();
        switch (row.action) {
        case 0: s.setInsertionAuthor(b.authorAtIndex(0)); break;
        case 1: s.setInsertionAuthor(b.authorAtIndex(n)); break;
        case 2:
            // The parameter packs a date into 32 bits and may arrive negative; the cast keeps the
            // bit pattern.
            s.setInsertionTimeStamp(TQRTFDateFromDateTime(static_cast<std::uint32_t>(n)), b.authorAtIndex(0));
            break;
        case 3: s.setDeletionAuthor(b.authorAtIndex(0)); break;
        case 4: s.setDeletionAuthor(b.authorAtIndex(n)); break;
        case 5: s.setDeletionTimeStamp(TQRTFDateFromDateTime(static_cast<std::uint32_t>(n)), b.authorAtIndex(0)); break;
        default: break;
        }
        b.hasTrackChanges_ = true;
    }

    void paragraph() {
        TQRTFIBuilderState& s = state();
        switch (row.action) {
        case 0:
            // Removal comes before the defaults for the same reason as in the character reset. The
            // table state is left alone, so resetting a paragraph does not leave the cell.
            s.removeAllAttributesWithKeys(allParagraphOverrideKeys());
            s.addAttributesFromDictionary(*b.defaultParagraphAttributes());
            s.setDirection(0);
            s.setAlignment(4);
            s.setLineSpacingNumber(0);
            s.resetTabs();
            break;
        case 1: s.setDirection(static_cast<std::int32_t>(row.value)); break;
        case 2: s.setAlignment(static_cast<std::int32_t>(row.value)); break;
        case 3: s.setIndent(twips()); break;
        // Zero and negative margins are taken as they come (the start is limited with the indent).
        case 4:
        case 7: s.setStartMargin(twips()); break;
        case 5:
        case 6: s.setEndMargin(twips()); break;
        case 8:
            // Kind and leader words come before the position and count for one tab only. After a
            // tab at 720, a bare position of 1440 gives a tab of type 2 without a leader at 72
            // points.
            s.addTab(b.tabType_, b.tabLeaderType_, twips());
            b.tabType_ = 2;
            b.tabLeaderType_ = 0;
            break;
        case 9: b.tabType_ = static_cast<std::int32_t>(row.value); break;
        case 10: b.tabLeaderType_ = static_cast<std::int32_t>(row.value); break;
        case 11: s.setAttributeForKey(TQFloat::floatWithNumber(twips()), xml_space_above); break;
        case 12: s.setAttributeForKey(TQFloat::floatWithNumber(twips()), xml_space_below); break;
        // The sign is dropped, so -240 gives 240. The lowest 32-bit value has no positive
        // counterpart and is replaced first, because abs would overflow on it. A missing or zero
        // parameter gives 0.
        case 13: s.setLineSpacingNumber(used && n != 0 ? std::abs(n == INT32_MIN ? INT32_MAX : n) : 0); break;
        case 14: s.setLineSpacingMult(used && n != 0 ? n : 0); break;
        // A missing or zero parameter gives 36 points, the same as 720 twips.
        case 15: s.setDefaultTabSpacing(used && n != 0 ? n / 20.0 : 36.0); break;
        case 16: {
            // A paragraph of the main text that starts a page opens with a page break, unless it
            // opens the text, a break stands before it or it is in a table row.
            const auto* output = objectCast<const TQRTFTextOutput>(s.output().get());
            const bool inRow = s.tableState() >= 1 && s.tableState() <= 3;
            if (s.outputType() != kTQRTFOutputMainText || inRow || !output || output->length() == 0) break;
            const char16_t last = output->lastCharacter();
            // Either break character at the end of the text already starts a page, so a second one
            // would leave an empty page.
            if (last != 0x000C && last != TQPageStyleBreakCharacter)
                b.pushUnicode(0x000C, nullptr, nullptr, false, nullptr, TQRTFDocumentBuilderImp::Origin::Reader);
            break;
        }
        default: break;
        }
    }

    void page() {
        switch (row.action) {
        case 0:
            if (n > 0) b.pageWidth_ = twips();
            break;
        case 1:
            if (n > 0) b.pageHeight_ = twips();
            break;
        case 2:
            if (n >= 0) documentMargin(1, b.marginLeft_);
            break;
        case 3:
            if (n >= 0) documentMargin(3, b.marginRight_);
            break;
        case 4:
            if (n >= 0) documentMargin(0, b.marginTop_);
            break;
        case 5:
            if (n >= 0) documentMargin(2, b.marginBottom_);
            break;
        default: break;
        }
        // The text width follows from the page width and side margins, so it is worked out again
        // after each page word: 612 wide with margins of 72 gives 468. The column width is
        // recalculated after it.
        b.originalPageWidth_ = b.pageWidth_ - (b.marginLeft_ + b.marginRight_);
        b.calcColumnWidth();
    }

    // A document margin is also the page range's until a section word sets that side (side: top,
    // left, bottom, right).
    void documentMargin(std::size_t side, double& margin) {
        margin = twips();
        // A side already set by a section word keeps its value even if the document's word comes
        // later.
        if (!b.pageRangeMarginSet_[side]) b.pageRangeMargins_[side] = margin;
    }

    void shapePosition() {
        static const QString keys[] = {QStringLiteral("shape left"),
                                       QStringLiteral("shape right"),
                                       QStringLiteral("shape top"),
                                       QStringLiteral("shape bottom"),
                                       QStringLiteral("shape wrap around type"),
                                       QStringLiteral("shape wrap around side type")};
        // Guards the key array, which has exactly six entries.
        if (row.action < 0 || row.action > 5) return;
        if (!b.shapeProperties_) b.shapeProperties_ = Dictionary::make();
        // Actions 0 to 3 are lengths and stored in points; 4 and 5 are wrap codes and stored as
        // they come.
        b.shapeProperties_->setObjectForKey(row.action < 4 ? Number::withDouble(twips()) : Number::withInt(n),
                                            keys[row.action]);
    }

    void section() {
        switch (row.action) {
        case 0:
            // The section is ended before its page range is flushed, and the start setting goes
            // back to 0 only afterwards, so a start chosen for one section does not carry over to
            // the next.
            b.terminateSection(false);
            b.flushPageRange(false);
            b.pageRangeStartOn_ = 0;
            break;
        case 1:
            // The break in front of the section is already in the text, so a later word for its
            // kind has to replace that character. The bounds make sure there is a character before
            // the section start and that it lies within the text.
            if (row.value == 0 && b.lastSectionStart_ > 0 && b.lastSectionStart_ <= b.textOutput_->length())
                b.textOutput_->replaceCharacter(b.lastSectionStart_ - 1, TQSectionBreakCharacter);
            if (row.value == 2) b.pageRangeStartOn_ = 1;
            if (row.value == 3) b.pageRangeStartOn_ = 2;
            break;
        case 2: b.resetSection(); break;
        case 3:
            // The count is kept at 1 or more, whatever the document says.
            b.numberOfColumns_ = n > 0 ? n : 1;
            b.calcColumnWidth();
            break;
        case 4:
            b.gutterWidth_ = n >= 0 ? n : 0;
            b.calcColumnWidth();
            break;
        case 5: b.gutterLineOn_ = true; break;
        case 6: b.columnOrder_ = static_cast<std::int32_t>(row.value); break;
        case 7: b.differentFirstPage_ = true; break;
        case 8:
            if (n >= 0 && row.value >= 1 && row.value <= 4) {
                // marglsxn, margrsxn, margtsxn, margbsxn.
                static constexpr std::size_t sides[] = {1, 3, 0, 2};
                // Sides are numbered 0 top, 1 left, 2 bottom, 3 right, so value 3, the top margin,
                // maps to side 0. The flag set below shields the side from later document margins.
                const std::size_t side = sides[row.value - 1];
                b.pageRangeMargins_[side] = twips();
                b.pageRangeMarginSet_[side] = true;
            }
            break;
        case 9: b.pageRangeIsLandscape_ = !explicitZero(); break;
        case 10: b.lineNumberingIncrement_ = 1; break;
        // A distance of 0 stands for 18 points, the same as 360 twips.
        case 11: b.lineNumberingDistance_ = n == 0 ? 18.0 : twips(); break;
        case 12: b.lineNumberingStart_ = n; break;
        case 13: b.lineNumberingRestartMode_ = static_cast<std::int32_t>(row.value); break;
        case 14: b.setFootnotesBelow(false); break;
        case 15: b.setFootnotesBelow(true); break;
        default: break;
        }
    }

    void picture() {
        // Picture words in any other destination are dropped, so they cannot disturb the values of
        // a picture read before.
        if (state().outputType() != kTQRTFOutputPicture) return;
        switch (row.action) {
        case 0: b.pictureType_ = static_cast<std::int32_t>(row.value); break;
        case 1:
        case 2: b.pictureScale_[row.action - 1] = n; break;
        // Takes all actions from 3 on, with 3 as index 0, so a new picture action in the keyword
        // table needs its own case here.
        default: b.pictureCrop_[row.action - 3] = n; break;
        }
    }

    void setSymbolType(const Ref<TQNoteStream>& stream, std::int64_t value) {
        const TQNoteSymbolType* type = TQNoteSymbolType::noteRuleWithValue(static_cast<std::int32_t>(value));
        if (!stream || !type) return;
        // The new type goes to the symbol in the note and to its reference in the text. The
        // attribute objects are const, so each is rebuilt with its character attributes and format
        // carried over. A null stream or an unknown type changes nothing.
        for (const bool reference : {false, true}) {
            const Ref<const TQNoteSymbolAttributes> symbol =
                reference ? stream->referenceSymbolAttributes() : stream->noteSymbolAttributes();
            if (!symbol) continue;
            stream->setAttributeForKey(
                makeRef<TQNoteSymbolAttributes>(symbol->characterAttributes().get(), type, symbol->symbolFormat()),
                reference ? kNoteReferenceSymbolAttributesOverride : kNoteSymbolAttributesOverride);
        }
    }

    void notes() {
        if (row.action == 0) {
            // Inside a note the word stands for the note's own number; anywhere else it marks the
            // place in the text that refers to a note. This comes before the context test below,
            // so it works with and without a note stream context.
            const std::int32_t type = state().outputType();
            if (type == kTQRTFOutputFootnote || type == kTQRTFOutputEndnote)
                b.pushUnicode(TQNoteCharacter, nullptr, nullptr, false, nullptr,
                              TQRTFDocumentBuilderImp::Origin::Reader);
            else
                b.markNoteReference();
            return;
        }
        // With a note stream context the document's streams decide.
        if (b.noteStreamContext_) return;
        // Actions 2 and 3 serve both kinds and tell them apart by the row's value; 1 and 4 are for
        // footnotes, 5 for endnotes.
        const bool endnotes = (row.action == 2 || row.action == 3) ? row.value == 1 : row.action == 5;
        const Ref<TQNoteStream> stream = endnotes ? b.endnoteStream(true) : b.footnoteStream(true);
        switch (row.action) {
        case 1:
            stream->setAttributeForKey(ObjectRef(TQNoteIndexingType::restartAtEveryPage()), kIndexingTypeOverride);
            break;
        case 2:
            stream->setAttributeForKey(ObjectRef(TQNoteIndexingType::restartAtEverySection()), kIndexingTypeOverride);
            break;
        case 3: stream->setStartingIndex(n); break;
        case 4:
        case 5: setSymbolType(stream, row.value); break;
        default: break;
        }
    }
};

void TQRTFDocumentBuilderImp::raiseDestinationOutsideGroups() {
    // No group would end it: the rest of the document, and its end, would be the destination's.
    TQRTFRaiseInvalid(QStringLiteral("a destination outside every group"));
}

// Handles the words that steer the reading itself and passes the others to the keyword table. In a
// skipped destination, or after the end of the document, nothing happens at all, which is how an
// unknown destination is ignored with its words.
void TQRTFDocumentBuilderImp::keywordDispatch(const char* keyword, std::int32_t parameter, bool parameterUsed) {
    if (currState_->outputType() == kTQRTFOutputSkipped || documentEnded_) return;
    const std::string_view word(keyword);
    // The word right after \* must be a destination this reader knows, otherwise the whole group
    // is skipped. The flag is cleared first, so it affects that one word only, and a known
    // destination goes on to be handled as usual.
    if (waitingForDestination_) {
        waitingForDestination_ = false;
        if (!isRecognizedDestination(keyword)) {
            currState_->setOutputType(nullptr, kTQRTFOutputSkipped);
            return;
        }
    }
    if (word == "*") {
        if (isParsing_ && stateStack_.empty()) raiseDestinationOutsideGroups();
        waitingForDestination_ = true;
        return;
    }
    if (word == "uc") {
        currState_->setSkipAfterUnicode(parameter);
        return;
    }
    if (word == "u") {
        // A signed 16-bit unit; a value no unit holds is the replacement character.
        const bool inRange = parameter >= -32768 && parameter <= 65535;
        // Writers give units above 32767 as negative numbers: -3913 becomes 0xF0B7. Positive
        // values up to 65535 are taken as well.
        const char16_t unit = inRange ? static_cast<char16_t>(parameter & 0xFFFF) : u'\uFFFD';
        pushUnicode(unit, nullptr, nullptr, true, nullptr, Origin::Data);
        remainingCharactersToSkip_ = std::max(0, currState_->skipAfterUnicode());
        return;
    }
    if (word == "upr") {
        ignoreNextGroup_ = true;
        return;
    }
    const TQRTFKeyword* row = TQRTFLookUpKeyword(word);
    // A word the table does not know is ignored, and text after it is read as before.
    if (!row) return;
    TQRTFKeywordDispatcher{*this, *row, parameter, parameterUsed}.run();
}

}  // namespace kavrit

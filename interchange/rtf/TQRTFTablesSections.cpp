// Table rows into table characters of one grid, sections and page ranges into ranges of text with
// their attributes, headers and footers onto the page ranges with their measured heights.
#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFTableRow.h"

#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/styles/TQLineNumbering.h"
#include "model/styles/TQLineNumberingAttributes.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The narrowest cell and column.
constexpr double kMinimumCellWidth = 4.0;

// Qt finds a translation by this context and the text together and gives the text back when there
// is none, so changing either one loses existing translations.
QString localized(const char* text) { return QCoreApplication::translate("TQRTFIDocumentBuilder", text); }

}  // namespace

// ---- Tables

AttributedString::Attributes TQRTFDocumentBuilderImp::flushTable() {
    // The rows leave the state before any return, so they cannot be flushed twice. The result is
    // the attributes of the table's paragraph, or null when no table was written.
    Ref<Array> rows = currState_->tableRows();
    currState_->setTableRows(nullptr);
    auto* output = objectCast<TQRTFTextOutput>(currState_->output().get());
    if (!rows || rows->count() == 0 || !output) return nullptr;
    // The rows with cells; the first one's left edge and direction are the table's. Only these
    // hold the rows from here on, so that each row's texts go once its cells are made.
    std::vector<Ref<const TQRTFTableRow>> records;
    records.reserve(rows->count());
    for (const ObjectRef& rowObject : *rows)
        if (const auto* row = objectCast<const TQRTFTableRow>(rowObject.get()); row && !row->cells.empty())
            records.emplace_back(row);
    rows = nullptr;
    if (records.empty()) return nullptr;
    // The table's paragraph is the one its last row ends, whatever the text after it sets.
    AttributedString::Attributes paragraph = records.back()->attributes;
    if (!paragraph) paragraph = sharedRunAttributes(nullptr);
    const double leftEdge = records.front()->leftEdge;
    const bool rtl = records.front()->isRTL;
    // Each row's edges increase by at least the narrowest cell.
    std::vector<double> edges;
    // Edges that are too close or out of order move right: with a left edge of 0, cells at 100,
    // 102 and 300 end at 100, 104 and 300. The function runs once to collect the columns and again
    // to place the cells, and both passes have to give exactly equal numbers.
    const auto rowEdges = [&](const TQRTFTableRow& row) {
        edges.clear();
        double x = leftEdge;
        for (const TQRTFTableRow::Cell& cell : row.cells) {
            x = std::max(x + kMinimumCellWidth, cell.x);
            // Rounding to float lets edges that differ by less than its precision fall together as
            // one column.
            x = static_cast<float>(x);
            edges.push_back(x);
        }
    };
    std::vector<double> columnEdges;
    for (const Ref<const TQRTFTableRow>& row : records) {
        rowEdges(*row);
        columnEdges.insert(columnEdges.end(), edges.begin(), edges.end());
    }
    // Each distinct edge of any row becomes a column boundary. With a left edge of 0, one row with
    // edges 100 and 200 and another with 150 and 200 give the boundaries 100, 150 and 200, and so
    // the widths 100, 50 and 50.
    std::sort(columnEdges.begin(), columnEdges.end());
    columnEdges.erase(std::unique(columnEdges.begin(), columnEdges.end()), columnEdges.end());
    std::vector<double> widths;
    double previous = leftEdge;
    for (const double edge : columnEdges) {
        // Edges of different rows can lie closer together than the narrowest column. The raised
        // width also moves previous, so the next column gives up the difference: boundaries 100,
        // 102 and 200 give the widths 100, 4 and 96.
        const double width = std::max(kMinimumCellWidth, edge - previous);
        widths.push_back(width);
        previous += width;
    }
    // One grid for every row group: nothing changes a row group's grid.
    const Ref<const TQTableGrid> grid =
        makeRef<TQTableGrid>(widths, std::vector<double>{TQTableGrid::kNewRowHeight}, std::max(0.0, leftEdge), rtl);
    // Each row becomes a table of its own, one row high; all of them carry this number and the
    // same grid.
    const std::uint64_t identification = TQTable::getUniqueIdentification();
    const Ref<const TQCellBorder> defaultBorder =
        TQCellBorder::cellBorderWithBorderTypeWidthColor(0, 1.0, TQColorValue::blackColor());
    for (Ref<const TQRTFTableRow>& record : records) {
        // Moving the reference out of the list lets the row and its texts go at the end of this
        // pass, if nothing else holds them.
        const Ref<const TQRTFTableRow> row = std::move(record);
        rowEdges(*row);
        std::vector<Ref<const TQTableCell>> cells;
        cells.reserve(row->cells.size() + 1);
        // The first column not yet covered. With the boundaries 100, 150 and 200, a row with edges
        // 100 and 200 gets one cell over column 0 and one over columns 1 and 2.
        std::int64_t start = 0;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const TQRTFTableRow::Cell& cell = row->cells[i];
            // Doubles can be compared exactly here because rowEdges produced both sides from the
            // same input.
            const auto found = std::lower_bound(columnEdges.begin(), columnEdges.end(), edges[i]);
            std::int64_t end = start + 1;
            if (found == columnEdges.end() || *found != edges[i])
                TQLog_imp(1, QStringLiteral("Bad edge!"));
            else
                end = std::max<std::int64_t>(start + 1, (found - columnEdges.begin()) + 1);
            // Held to the number of columns, so that no cell reaches outside the grid.
            end = std::min<std::int64_t>(end, static_cast<std::int64_t>(columnEdges.size()));
            if (end <= start) break;  // no column left for the cell
            const auto border = [&](int side) -> Ref<const TQCellBorder> {
                // A missing dictionary or a missing side means the default black line, not the
                // absence of a border.
                if (!cell.borders) return defaultBorder;
                const auto* b = cell.borders->valueForKey<TQCellBorder>(QString::number(side));
                return b ? Ref<const TQCellBorder>(b) : defaultBorder;
            };
            // Right-to-left rows keep their left and right borders as trailing and leading lines,
            // and their diagonals mirrored.
            const int leading = rtl ? 4 : 3, trailing = rtl ? 3 : 4;
            const int ascending = rtl ? 6 : 5, descending = rtl ? 5 : 6;
            // A cell without a text object gets a string of the end-of-text character alone, since
            // the cell's constructor is handed a dereferenced text.
            const Ref<const AttributedString> contents =
                cell.contents ? cell.contents : AttributedString::make(QString(QChar(TQEndOfTextCharacter)));
            cells.push_back(makeRef<TQTableCell>(TQGridRectMake(start, 0, end - start, 1), *contents,
                                                 TQCellVerticalAlignment::top(), 2.0, TQBackgroundColor::clearColor(),
                                                 border(1), border(2), border(leading), border(trailing),
                                                 border(ascending), border(descending)));
            start = end;
        }
        if (cells.empty()) continue;
        // A row with fewer cells than the table's columns gets one empty cell over the rest: every
        // grid point needs a cell.
        const auto columns = static_cast<std::int64_t>(columnEdges.size());
        // In a table of three columns, a row that ends after the first has start at 1, and the
        // added cell covers the other two.
        if (start < columns)
            cells.push_back(makeRef<TQTableCell>(TQGridRectMake(start, 0, columns - start, 1),
                                                 *AttributedString::make(QString(QChar(TQEndOfTextCharacter))),
                                                 TQCellVerticalAlignment::top(), 2.0, TQBackgroundColor::clearColor(),
                                                 defaultBorder, defaultBorder, defaultBorder, defaultBorder,
                                                 defaultBorder, defaultBorder));
        const auto table = makeRef<TQTable>(std::move(cells), grid, 0.5, 0.5, identification);
        // A copy, because the paragraph's dictionary may be shared with other runs; setting the
        // table on the original would put it on those as well.
        auto withTable = makeRef<Dictionary>(*paragraph);
        withTable->setObjectForKey(table, kInlineTableKey);
        // Copied to its size: adding the table doubled the entries' storage, and every row holds
        // its own dictionary.
        output->appendCharacterWithAttributes(TQTableCharacter, makeRef<Dictionary>(*withTable));
    }
    currState_->setAttributesChangedFlag(true);
    return paragraph;
}

// ---- Sections

Ref<TQStyle> TQRTFDocumentBuilderImp::defaultSectionStyle() {
    // Made and registered at the first call only; later sections use the object kept in the
    // member.
    if (!defaultSectionStyle_) {
        defaultSectionStyle_ = makeRef<TQSectionStyle>(localized("Sec. style"));
        styleContext_->matchStyleAndRegisterInContext(defaultSectionStyle_);
    }
    return defaultSectionStyle_;
}

Ref<TQStyle> TQRTFDocumentBuilderImp::defaultPageStyle() {
    if (!defaultPageStyle_) {
        defaultPageStyle_ =
            makeRef<TQPageStyle>(QStringLiteral("Page style"), defaultParagraphStyle(), defaultCharacterStyle());
        styleContext_->matchStyleAndRegisterInContext(defaultPageStyle_);
    }
    return defaultPageStyle_;
}

void TQRTFDocumentBuilderImp::resetSection() {
    numberOfColumns_ = 1;
    // In twips, 1440 to the inch: 720 is half an inch, or 36 points.
    gutterWidth_ = 720;
    gutterLineOn_ = false;
    columnOrder_ = 0;
    lineNumberingIncrement_ = 0;
    lineNumberingStart_ = 1;
    lineNumberingRestartMode_ = 0;
    lineNumberingDistance_ = 18.0;
    // The page setup of a section starts again from the document's.
    differentFirstPage_ = false;
    pageRangeIsLandscape_ = false;
    // Top, left, bottom, right is the order in which flushPageRange unpacks the margins; the two
    // have to change together.
    pageRangeMargins_ = {marginTop_, marginLeft_, marginBottom_, marginRight_};
    pageRangeMarginSet_ = {};
    // Comes last, because it works from the column count and gutter set above.
    calcColumnWidth();
}

void TQRTFDocumentBuilderImp::terminateSection(bool atEnd) {
    // Sections belong to the main text; a \sect inside a note or a header breaks nothing.
    if (currState_->output() != textOutput_) {
        if (!atEnd) TQLog_imp(1, QStringLiteral("RTF: section break outside the main text ignored"));
        return;
    }
    // The text may have become shorter than the remembered start, and the range below must not
    // begin past its end.
    lastSectionStart_ = std::min(lastSectionStart_, textOutput_->length());
    placeReaderCharacter(atEnd ? TQEndOfTextCharacter : TQSectionBreakCharacter);
    AttributedString& text = textOutput_->text();
    // Measured after the closing character is placed, so that this character takes the section's
    // attributes too.
    const Range range{lastSectionStart_, text.length() - lastSectionStart_};
    auto section = Dictionary::make();
    section->setObjectForKey(defaultSectionStyle(), kSectionStyleKey);
    section->setObjectForKey(ObjectRef(TQColumnOrder::columnOrderWithValue(columnOrder_)), kColumnOrderKey);
    // With a single column no column overrides are written. The gutter goes from twips to points,
    // 720 becoming 36.
    if (numberOfColumns_ >= 2) {
        section->setObjectForKey(Number::withInt(numberOfColumns_), kColumnCountOverride);
        section->setObjectForKey(TQFloat::floatWithNumber(gutterWidth_ * 72.0 / 1440.0), kColumnGutterWidthOverride);
        if (gutterLineOn_)
            section->setObjectForKey(ObjectRef(TQStrokeType::strokeTypeWithValue(1)), kColumnGutterLineTypeOverride);
    }
    // An increment of zero means that lines are not numbered; the start is then left out too, and
    // otherwise written only when it is not 1.
    if (lineNumberingIncrement_ != 0) {
        TQLineNumberingAttributes::Fields fields = TQLineNumberingAttributes::defaultFields();
        fields.restartMode = TQLineNumberingRestartMode::lineNumberingRestartModeWithValue(lineNumberingRestartMode_);
        fields.increment = Number::withInt(lineNumberingIncrement_);
        fields.numberingDistanceFromLine = TQFloat::floatWithNumber(lineNumberingDistance_);
        fields.numberingAlignment = TQLineNumberingAlignment::lineNumberingAlignmentWithValue(2);
        section->setObjectForKey(
            TQLineNumbering::lineNumberingWithAttributes(makeRef<TQLineNumberingAttributes>(std::move(fields))),
            kLineNumbering);
        if (lineNumberingStart_ != 1)
            section->setObjectForKey(Number::withInt(lineNumberingStart_), kLineNumberingStartAt);
    }
    text.addAttributesRange(*section, range);
    // The next section begins here, and flushPageRange reads the same value as the end of its page
    // range.
    lastSectionStart_ = text.length();
}

// ---- Page ranges

double TQRTFDocumentBuilderImp::calculateHooterHeight(const Ref<const AttributedString>& text, double frameWidth) {
    // The height comes from laying the text out at the given width, so lines that wrap are
    // counted. Null or empty text gives 0, as does a layout without a strike.
    if (!text || text->length() == 0) return 0;
    const TQSingleFrameLayoutResult result =
        TQSingleFrameLayoutEngine::layoutText(text, frameWidth, {.doAutotitlesInTables = true});
    return result.strike ? result.strike->bounds().size.height : 0;
}

void TQRTFDocumentBuilderImp::addHooterText(Dictionary& page, const Ref<const AttributedString>& text,
                                            const QString& visibilityKey, const QString& heightKey,
                                            const QString& textKey, double frameWidth) {
    // The three entries are set together, so a header or footer marked visible also has its height
    // and text.
    page.setObjectForKey(ObjectRef(TQBool::yes()), visibilityKey);
    page.setObjectForKey(TQFloat::floatWithNumber(calculateHooterHeight(text, frameWidth)), heightKey);
    page.setObjectForKey(text, textKey);
}

void TQRTFDocumentBuilderImp::flushPageRange(bool atEnd) {
    // A page range consists of finished sections: terminateSection has to move lastSectionStart_
    // first, and without a section ended since the last range there is nothing to write.
    if (lastSectionStart_ <= lastPageRangeStart_) return;
    AttributedString& text = textOutput_->text();
    lastSectionStart_ = std::min(lastSectionStart_, text.length());
    // Between page ranges the last section's closing character turns into the page style break; at
    // the end of the document it stays the end-of-text character. With a range starting at 0 and a
    // section ended at 40, character 39 is replaced, the range covers 0 to 39 and the next one
    // starts at 40.
    if (!atEnd && lastSectionStart_ > 0)
        textOutput_->replaceCharacter(lastSectionStart_ - 1, TQPageStyleBreakCharacter);
    const Range range{lastPageRangeStart_, lastSectionStart_ - lastPageRangeStart_};
    const auto [top, left, bottom, right] = pageRangeMargins_;
    Dictionary page{{kPageStyleKey, defaultPageStyle()},
                    {kMarginsAndOrientationOverride,
                     makeRef<TQPageMarginsAndOrientation>(documentHasFacingPages_, pageRangeIsLandscape_, top, bottom,
                                                          right, left)}};
    // A landscape page has its sides exchanged, so the stored height serves as its width. Headers
    // and footers are measured in what the side margins leave.
    const double frameWidth = (pageRangeIsLandscape_ ? pageHeight_ : pageWidth_) - left - right;
    const auto hooter = [&](std::int32_t type) -> const Ref<const AttributedString>& {
        return hooters_[static_cast<std::size_t>(type - kTQRTFOutputHeader)];
    };
    const auto has = [](const Ref<const AttributedString>& t) { return t && t->length() > 0; };
    // The values have to agree with the output types that hooters_ is indexed by, counted from
    // kTQRTFOutputHeader. The order matters too: a name inserted in the middle would send all
    // later ones to other slots.
    enum : std::int32_t {
        kMainHeader = 9,
        kMainFooter,
        kFirstHeader,
        kFirstFooter,
        kLeftHeader,
        kLeftFooter,
        kRightHeader,
        kRightFooter
    };
    // The override is set even when neither first-page text has content; each text is added only
    // if it is not empty.
    if (differentFirstPage_) {
        page.setObjectForKey(ObjectRef(TQBool::yes()), kDifferentFirstPageOverride);
        if (has(hooter(kFirstHeader)))
            addHooterText(page, hooter(kFirstHeader), kFirstPageHeaderVisibleOverride, kFirstPageHeaderHeightOverride,
                          kFirstPageHeaderTextOverride, frameWidth);
        if (has(hooter(kFirstFooter)))
            addHooterText(page, hooter(kFirstFooter), kFirstPageFooterVisibleOverride, kFirstPageFooterHeightOverride,
                          kFirstPageFooterTextOverride, frameWidth);
    }
    // Left texts go to even pages and right ones to odd pages. Here a text that exists but is
    // empty still counts and is stored as visible with a height of 0.
    if (documentHasFacingPages_) {
        page.setObjectForKey(ObjectRef(TQBool::yes()), kDifferentOddAndEvenPagesOverride);
        if (hooter(kLeftHeader))
            addHooterText(page, hooter(kLeftHeader), kEvenHeaderVisibleOverride, kEvenHeaderHeightOverride,
                          kEvenHeaderTextOverride, frameWidth);
        if (hooter(kLeftFooter))
            addHooterText(page, hooter(kLeftFooter), kEvenFooterVisibleOverride, kEvenFooterHeightOverride,
                          kEvenFooterTextOverride, frameWidth);
        if (hooter(kRightHeader))
            addHooterText(page, hooter(kRightHeader), kOddHeaderVisibleOverride, kOddHeaderHeightOverride,
                          kOddHeaderTextOverride, frameWidth);
        if (hooter(kRightFooter))
            addHooterText(page, hooter(kRightFooter), kOddFooterVisibleOverride, kOddFooterHeightOverride,
                          kOddFooterTextOverride, frameWidth);
    } else {
        page.setObjectForKey(ObjectRef(TQBool::no()), kDifferentOddAndEvenPagesOverride);
        // The odd-page entries carry the one header and footer of all pages here. The general text
        // wins, and the right-hand one is taken when that is missing or empty, decided separately
        // for header and footer.
        const Ref<const AttributedString>& oddHeader =
            has(hooter(kMainHeader)) ? hooter(kMainHeader) : hooter(kRightHeader);
        const Ref<const AttributedString>& oddFooter =
            has(hooter(kMainFooter)) ? hooter(kMainFooter) : hooter(kRightFooter);
        if (has(oddHeader))
            addHooterText(page, oddHeader, kOddHeaderVisibleOverride, kOddHeaderHeightOverride, kOddHeaderTextOverride,
                          frameWidth);
        if (has(oddFooter))
            addHooterText(page, oddFooter, kOddFooterVisibleOverride, kOddFooterHeightOverride, kOddFooterTextOverride,
                          frameWidth);
    }
    // With zero no entry is written, nor is one when the lookup returns null for the value.
    if (pageRangeStartOn_ != 0)
        if (const TQPageRangeStartOn* startOn = TQPageRangeStartOn::pageRangeStartOnWidthValue(pageRangeStartOn_))
            page.setObjectForKey(ObjectRef(startOn), kPageRangeStartOn);
    // One pass over the runs for every key of the page range.
    text.addAttributesRange(page, range);
    lastPageRangeStart_ = lastSectionStart_;
}

void TQRTFDocumentBuilderImp::calcColumnWidth() {
    // This also keeps a column count of zero away from the division below.
    if (numberOfColumns_ < 2) {
        columnWidth_ = originalPageWidth_;
        return;
    }
    const double gutter = gutterWidth_ * 72.0 / 1440.0;
    // With a page width of 612, two columns and a gutter of 36 points, each column gets (612 - 36)
    // / 2 = 288.
    columnWidth_ = (originalPageWidth_ - gutter * (numberOfColumns_ - 1)) / numberOfColumns_;
    // A gutter wider than the page leaves no column: the narrowest cell stands in.
    if (!(columnWidth_ > 0)) columnWidth_ = 1.0;
}

void TQRTFDocumentBuilderImp::finishText() {
    // Only the first call does the work, so the closing character is not placed twice.
    if (textFinished_) return;
    textFinished_ = true;
    // The order matters: the open table first puts its rows into the text, the last section then
    // covers them, and the page range needs the end of that section.
    closeOpenTable();
    terminateSection(true);
    flushPageRange(true);
}

void TQRTFDocumentBuilderImp::finishedParsing() {
    // Input that never set the reader parsing is refused before the text is closed.
    if (!isParsing_) TQRTFRaiseInvalid(QStringLiteral("File is not a valid RTF file"));
    documentEnded_ = false;  // the builder's own closing words follow
    finishText();
    // States left on the stack mean that closing braces are missing. This is checked after the
    // text is finished, so the error comes last.
    if (!stateStack_.empty()) TQRTFRaiseInvalid(QStringLiteral("unmached brace"));
}

}  // namespace kavrit

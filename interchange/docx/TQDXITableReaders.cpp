/*
 * Turns a "w:tbl" element into attributed text holding the table, appended to the caller's string.
 * While parsing, control passes down by parser delegate: the table reader hands each "w:tr" to a
 * row reader, which hands each "w:tc" to a cell reader, and each result is collected when the
 * element's end comes back. Rows are kept as plain records, because merges, column count and outer
 * edges can be settled only when the whole table is known. The readers are reused from row to row
 * and cell to cell, so what they hold is reset before the next element is read. The order is
 * attachToParser, the parse, then finish, which compiles the records and appends the text.
 */
#include "interchange/docx/TQDXITableReaders.h"

#include "model/content/TQCellVerticalAlignment.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include "base/xml/TQXMLParserImp.h"

#include <algorithm>
#include <numeric>

namespace kavrit {

namespace {

// The table's default column width in points when it has no grid.
constexpr double kDefaultColumnWidth = 100.0;

// Wrappers of rows and cells read as if absent.
bool isTableWrapper(const QString& name) {
    // A reader that meets one of these names leaves the delegate as it is, so the rows or cells
    // inside reach that same reader. Handing the element to the dummy reader instead would lose
    // them.
    return TQDXIIsName(name, u"w:sdt") || TQDXIIsName(name, u"w:sdtContent") || TQDXIIsName(name, u"w:customXml") ||
           TQDXIIsName(name, u"w:smartTag");
}

// "w:start" and "w:end" are the newer names of "w:left" and "w:right".
QString borderKey(const QString& name) {
    // Both spellings end under one key, so later lookups need only "w:left" and "w:right". Other
    // names pass unchanged.
    if (TQDXIIsName(name, u"w:start")) return QStringLiteral("w:left");
    if (TQDXIIsName(name, u"w:end")) return QStringLiteral("w:right");
    return name;
}

// Type 0 is also what "nil" and "none" map to in TQDXICellBorderFromAttributes. It serves for
// edges a table leaves out and for the diagonals of every cell.
Ref<const TQCellBorder> noBorder() {
    return TQCellBorder::cellBorderWithBorderTypeWidthColor(0, 0.5, TQColorValue::blackColor());
}

// Keeps the attributes of one border element and turns them into a cell border when the result is
// asked for.
class TQDXITableBorderReader final : public TQDXIAttributesRetainerReader {
public:
    using TQDXIAttributesRetainerReader::TQDXIAttributesRetainerReader;
    ObjectRef makeObject() override { return TQDXICellBorderFromAttributes(attributes()); }
};

// "w:tblBorders" or "w:tcBorders": border element name to cell border.
std::unique_ptr<TQDXIDictionaryReader> makeBordersReader(TQDXIBuilderContext& context) {
    // Each call builds a fresh set of subreaders owned by the returned reader, so the table's, a
    // row's and a cell's borders are read independently.
    TQDXIDictionaryReader::Subreaders borders;
    for (const char* name : {"w:top", "w:bottom", "w:left", "w:right", "w:start", "w:end", "w:insideH", "w:insideV"})
        borders.emplace(QString::fromLatin1(name), std::make_unique<TQDXITableBorderReader>(context));
    return std::make_unique<TQDXIDictionaryReader>(context, std::move(borders));
}

// Gives an empty map for a result that is not a dictionary, and skips values that are not cell
// borders. Keys are normalized by borderKey; where two names fall on one key, the one visited last
// is kept.
std::map<QString, Ref<const TQCellBorder>> bordersFromResult(const Object* result) {
    std::map<QString, Ref<const TQCellBorder>> borders;
    if (const auto* dictionary = objectCast<const Dictionary>(result))
        for (const auto& [name, value] : *dictionary)
            if (auto border = refCast<const TQCellBorder>(value)) borders[borderKey(name)] = border;
    return borders;
}

// "w:tcPr".
class TQDXITableCellAttributesReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    // These are the values of a cell without "w:tcPr": no merge, one column, no fill, no borders
    // of its own.
    void clear() {
        vmerge_ = false;
        gridSpan_ = 1;
        backgroundColor_ = nullptr;
        borders_.clear();
    }
    void attachToParser(TQXMLParser& parser) {
        clear();
        parser.setDelegate(this);
    }
    bool vmerge() const { return vmerge_; }
    std::uint64_t gridSpan() const { return gridSpan_; }
    const std::map<QString, Ref<const TQCellBorder>>& borders() const { return borders_; }
    // A null colour stands for no fill, so callers get a background in either case.
    Ref<const TQBackgroundColor> backgroundColor() const {
        return backgroundColor_ ? TQBackgroundColor::backgroundColorWithColor(backgroundColor_)
                                : TQBackgroundColor::clearColor();
    }

    // Borders go to their own reader and are picked up at the end of "w:tcBorders". The content of
    // "w:tcPrChange" uses the same element names as the current properties, so it must go to the
    // dummy reader or it would overwrite them.
    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override {
        const std::optional<QString> value = TQDXIAttribute(attributes, QStringLiteral("w:val"));
        if (TQDXIIsName(name, u"w:tcBorders")) {
            if (!bordersReader_) bordersReader_ = makeBordersReader(context_);
            bordersReader_->attachToParser(parser, attributes);
            return true;
        }
        // An absent value is an empty optional, which compares unequal to "restart", so both a
        // bare "w:vMerge" and one with "continue" set the flag. The flag alone merges nothing;
        // compileTableString looks for a fitting cell above.
        if (TQDXIIsName(name, u"w:vMerge")) {
            // "restart" begins a merge (a plain cell); without a value the cell continues one.
            vmerge_ = value != QStringLiteral("restart");
        } else if (TQDXIIsName(name, u"w:gridSpan")) {
            // The range is checked before the cast, since converting a double outside the
            // integer's range is undefined. Thus 3 gives 3, 2.5 is cut to 2, and 0 or 1001 give 1.
            const double span = TQDXIAttributeNumber(attributes, QStringLiteral("w:val"), 1);
            // Spans beyond any real table are taken as one column.
            gridSpan_ = span >= 1 && span <= 1000 ? static_cast<std::uint64_t>(span) : 1;
        } else if (TQDXIIsName(name, u"w:shd")) {
            // Just the fill is used, and only when it is six characters that parse as base 16.
            // "FFCC00" gives a colour, while "auto" has four characters and leaves the cell
            // without a fill.
            const std::optional<QString> fill = TQDXIAttribute(attributes, QStringLiteral("w:fill"));
            bool hex = fill && fill->size() == 6;
            if (hex) fill->toUInt(&hex, 16);
            backgroundColor_ = hex ? TQDXIColorFromValue(fill, nullptr) : nullptr;
        } else if (TQDXIIsName(name, u"w:tcPrChange")) {
            // The earlier properties.
            TQDXIDummyReader::shared().attachToParser(parser);
        }
        return true;
    }
    bool parserDidEndElement(TQXMLParser&, const QString& name) override {
        // The end of "w:tcBorders" arrives here after its subreader has finished, so the collected
        // borders are complete.
        if (TQDXIIsName(name, u"w:tcBorders") && bordersReader_)
            borders_ = bordersFromResult(bordersReader_->makeObject().get());
        return true;
    }

private:
    bool vmerge_ = false;
    std::uint64_t gridSpan_ = 1;
    // Null when the cell has no usable fill.
    Ref<const TQColorValue> backgroundColor_;
    std::map<QString, Ref<const TQCellBorder>> borders_;
    // Made at the first cell that has borders and kept for later ones.
    std::unique_ptr<TQDXIDictionaryReader> bordersReader_;
};

// "w:trPr": the grid columns skipped before the first cell.
class TQDXITableRowAttributesReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    // Does not reset gridBefore_; the row reader calls clear at the start of each row. Without
    // that, a row lacking "w:trPr" would take over the skip of the row before.
    void attachToParser(TQXMLParser& parser) { parser.setDelegate(this); }
    std::uint64_t gridBefore() const { return gridBefore_; }
    void clear() { gridBefore_ = 0; }
    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override {
        // Every child goes to the dummy reader, so nothing nested is read here, such as the
        // earlier properties inside a "w:trPrChange". The attributes of the child itself are
        // already at hand.
        TQDXIDummyReader::shared().attachToParser(parser);
        if (TQDXIIsName(name, u"w:gridBefore")) {
            // A missing value counts as 1, and a number outside 0 to 1000 as no skip.
            const double before = TQDXIAttributeNumber(attributes, QStringLiteral("w:val"), 1);
            gridBefore_ = before >= 0 && before <= 1000 ? static_cast<std::uint64_t>(before) : 0;
        }
        return true;
    }

private:
    std::uint64_t gridBefore_ = 0;
};

}  // namespace

// Names not listed below, and a missing "w:val", keep type 1.
Ref<const TQCellBorder> TQDXICellBorderFromAttributes(const Ref<const Dictionary>& attributes) {
    const std::optional<QString> value = TQDXIAttribute(attributes, QStringLiteral("w:val"));
    std::int32_t type = 1;
    if (value == QStringLiteral("nil") || value == QStringLiteral("none"))
        type = 0;
    else if (value == QStringLiteral("dashed"))
        type = 4;
    else if (value == QStringLiteral("dashSmallGap"))
        type = 6;
    else if (value == QStringLiteral("dotDash"))
        type = 7;
    else if (value == QStringLiteral("dotDotDash"))
        type = 8;
    else if (value == QStringLiteral("dotted"))
        type = 2;
    // "w:sz" counts eighths of a point: 4 gives 0.5 and 12 gives 1.5. Without it the width is 0.5.
    const double width = TQDXIAttribute(attributes, QStringLiteral("w:sz"))
                             ? TQDXIAttributeNumber(attributes, QStringLiteral("w:sz")) * 0.125
                             : 0.5;
    return TQCellBorder::cellBorderWithBorderTypeWidthColor(
        type, width,
        TQDXIColorFromValue(TQDXIAttribute(attributes, QStringLiteral("w:color")), TQColorValue::blackColor()));
}

// A cell: its properties and its contents.
class TQDXITableCellReader final : public TQDXIStringReader {
public:
    explicit TQDXITableCellReader(TQDXIBuilderContext& context) : TQDXIStringReader(context, Sections::Ignored) {}
    void attachToParser(TQXMLParser& parser, const TQXMLAttributeList& attributes) override {
        // The cell reader serves all cells of a row, so a cell without "w:tcPr" would otherwise
        // show the span, merge and fill of the cell before it.
        properties_.clear();
        TQDXIStringReader::attachToParser(parser, attributes);
    }
    const TQDXITableCellAttributesReader& properties() const { return properties_; }

protected:
    // Claims "w:tcPr" alone; answering false leaves any other child to the string reader as cell
    // content.
    bool readOwnChild(TQXMLParser& parser, const QString& name, const TQXMLAttributeList&) override {
        if (!TQDXIIsName(name, u"w:tcPr")) return false;
        properties_.attachToParser(parser);
        return true;
    }

private:
    TQDXITableCellAttributesReader properties_{context_};
};

// Collects the cells of one row, then gives them out through tableRow with the skipped columns and
// the row's border exceptions worked in.
class TQDXITableRowReader final : public TQDXIReader {
public:
    using TQDXIReader::TQDXIReader;
    void attachToParser(TQXMLParser& parser) {
        cells_.clear();
        exceptionBorders_.clear();
        rowAttributes_.clear();
        parser.setDelegate(this);
    }

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override {
        // Elements that are neither known nor wrappers go to the dummy reader, so their content
        // cannot be mistaken for cells.
        if (TQDXIIsName(name, u"w:trPr")) {
            rowAttributes_.attachToParser(parser);
        } else if (TQDXIIsName(name, u"w:tc")) {
            cellReader_.attachToParser(parser, attributes);
        } else if (TQDXIIsName(name, u"w:tblPrEx")) {
            if (!exceptionReader_) {
                TQDXIDictionaryReader::Subreaders subreaders;
                subreaders.emplace(QStringLiteral("w:tblBorders"), makeBordersReader(context_));
                exceptionReader_ = std::make_unique<TQDXIDictionaryReader>(context_, std::move(subreaders));
            }
            exceptionReader_->attachToParser(parser, attributes);
        } else if (!isTableWrapper(name)) {
            TQDXIDummyReader::shared().attachToParser(parser);
        }
        return true;
    }
    bool parserDidEndElement(TQXMLParser&, const QString& name) override {
        if (TQDXIIsName(name, u"w:tc")) {
            // The record takes its own copy of the borders, because the next cell clears the
            // properties this reference points to.
            const TQDXITableCellAttributesReader& properties = cellReader_.properties();
            cells_.push_back({properties.gridSpan(), refCast<const AttributedString>(cellReader_.makeObject()),
                              properties.vmerge(), properties.borders(), properties.backgroundColor()});
        } else if (TQDXIIsName(name, u"w:tblPrEx") && exceptionReader_) {
            // Held in a Ref while the raw pointers taken from it below are in use.
            const ObjectRef result = exceptionReader_->makeObject();
            const auto* dictionary = objectCast<const Dictionary>(result.get());
            exceptionBorders_ =
                bordersFromResult(dictionary ? dictionary->rawObjectForKey(QStringLiteral("w:tblBorders")) : nullptr);
        }
        return true;
    }

    // Works on a copy, so cells_ stays as read. Call it at the end of the row, before the next
    // attachToParser clears everything.
    TQDXITableRow tableRow() {
        TQDXITableRow cells = cells_;
        // The skipped columns become one empty cell in front. With a skip of 2 and two cells of
        // one column, the spans are 2, 1, 1 and the real cells start at columns 2 and 3. It is
        // inserted before the borders are completed, so it counts as the row's first cell there.
        if (const std::uint64_t before = rowAttributes_.gridBefore(); before > 0) {
            Ref<Dictionary> attributes = context_.defaultCharacterAttributes();
            attributes->addEntriesFromDictionary(*context_.defaultParagraphAttributes());
            cells.insert(cells.begin(), TQDXITableCellRecord{
                                            before,
                                            makeRef<AttributedString>(QString(QChar(TQEndOfTextCharacter)), attributes),
                                            false,
                                            {},
                                            TQBackgroundColor::clearColor()});
        }
        if (!exceptionBorders_.empty())
            for (std::size_t i = 0; i < cells.size(); ++i) {
                // Fills in a side only where the cell gives none, so a cell's own border wins over
                // the row's exception. The result is stored as the cell's border and so wins over
                // the table's in TQDXITableReader::edge.
                const auto complete = [&](const QString& cellKey, const QString& exceptionKey) {
                    if (cells[i].borders.count(cellKey)) return;
                    if (const auto found = exceptionBorders_.find(exceptionKey); found != exceptionBorders_.end())
                        cells[i].borders[cellKey] = found->second;
                };
                // The outer sides belong to the first and last cell, and sides between cells take
                // "w:insideV". In a row of three, the middle cell takes "w:insideV" on both sides.
                complete(QStringLiteral("w:left"), i == 0 ? QStringLiteral("w:left") : QStringLiteral("w:insideV"));
                complete(QStringLiteral("w:right"),
                         i + 1 == cells.size() ? QStringLiteral("w:right") : QStringLiteral("w:insideV"));
                // The exception covers this row alone, so its top and bottom apply to every cell
                // of the row.
                complete(QStringLiteral("w:top"), QStringLiteral("w:top"));
                complete(QStringLiteral("w:bottom"), QStringLiteral("w:bottom"));
            }
        return cells;
    }

private:
    TQDXITableRow cells_;
    std::map<QString, Ref<const TQCellBorder>> exceptionBorders_;
    TQDXITableRowAttributesReader rowAttributes_{context_};
    TQDXITableCellReader cellReader_{context_};
    std::unique_ptr<TQDXIDictionaryReader> exceptionReader_;
};

// ---- TQDXITableReader

TQDXITableReader::TQDXITableReader(TQDXIBuilderContext& context) : TQDXIReader(context) {}

// Defined here, where TQDXITableRowReader is a complete type, as destroying the owned row reader
// needs.
TQDXITableReader::~TQDXITableReader() = default;

// Starts a new table and forgets the last one; the subreaders are kept. The output is held by
// pointer until finish, so it must outlive the parse.
void TQDXITableReader::attachToParser(TQXMLParser& parser, AttributedString& output) {
    columnWidths_.clear();
    rows_.clear();
    borders_.clear();
    hasBorders_ = false;
    tableIsRTL_ = false;
    inGrid_ = false;
    baseCharacterAttributes_ = context_.defaultCharacterAttributes();
    baseParagraphAttributes_ = context_.defaultParagraphAttributes();
    output_ = &output;
    parser.setDelegate(this);
}

bool TQDXITableReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                          const TQXMLAttributeList& attributes) {
    if (inGrid_) {
        // Widths are twentieths of a point, so 1440 gives 72; negative ones become 0. All children
        // of the grid go to the dummy reader, so the columns of an earlier grid kept inside it are
        // not added.
        if (TQDXIIsName(name, u"w:gridCol"))
            columnWidths_.push_back(std::max(0.0, TQDXIAttributeNumber(attributes, QStringLiteral("w:w")) / 20.0));
        TQDXIDummyReader::shared().attachToParser(parser);
    } else if (TQDXIIsName(name, u"w:tblGrid")) {
        inGrid_ = true;
    } else if (TQDXIIsName(name, u"w:tr")) {
        if (!rowReader_) rowReader_ = std::make_unique<TQDXITableRowReader>(context_);
        rowReader_->attachToParser(parser);
    } else if (TQDXIIsName(name, u"w:tblPr")) {
        if (!attributesReader_) {
            TQDXIDictionaryReader::Subreaders subreaders;
            subreaders.emplace(QStringLiteral("w:tblBorders"), makeBordersReader(context_));
            subreaders.emplace(QStringLiteral("w:bidiVisual"), std::make_unique<TQDXIBoolValueReader>(context_));
            attributesReader_ = std::make_unique<TQDXIDictionaryReader>(context_, std::move(subreaders));
        }
        attributesReader_->attachToParser(parser, attributes);
    } else if (!isTableWrapper(name)) {
        TQDXIDummyReader::shared().attachToParser(parser);
    }
    return true;
}

bool TQDXITableReader::parserDidEndElement(TQXMLParser&, const QString& name) {
    if (TQDXIIsName(name, u"w:tblGrid")) {
        inGrid_ = false;
    } else if (TQDXIIsName(name, u"w:tr") && rowReader_) {
        // The row is taken at its end tag, since the row reader is cleared when the next row
        // starts.
        appendRow(rowReader_->tableRow());
    } else if (TQDXIIsName(name, u"w:tblPr") && attributesReader_) {
        const ObjectRef result = attributesReader_->makeObject();
        const auto* read = objectCast<const Dictionary>(result.get());
        const Object* borders = read ? read->rawObjectForKey(QStringLiteral("w:tblBorders")) : nullptr;
        // True even when "w:tblBorders" is present but empty; edge then draws no line where
        // nothing is given.
        hasBorders_ = borders != nullptr;
        borders_ = bordersFromResult(borders);
        const auto* rtl = read ? read->valueForKey<Number>(QStringLiteral("w:bidiVisual")) : nullptr;
        tableIsRTL_ = rtl && rtl->boolValue();
    }
    return true;
}

// Call once the table element has been parsed. It does nothing if no output was ever attached.
void TQDXITableReader::finish() {
    if (output_) output_->appendAttributedString(*compileTableString());
}

// Looks for one side of a cell in order: the cell's own border, the table's, then a default.
// cellKey names the side of the cell, while tableKey says whether that side is an outer edge or an
// inside line of the table.
Ref<const TQCellBorder> TQDXITableReader::edge(const TQDXITableCellRecord& cell, const QString& cellKey,
                                               const QString& tableKey) const {
    if (const auto found = cell.borders.find(cellKey); found != cell.borders.end()) return found->second;
    if (const auto found = borders_.find(tableKey); found != borders_.end()) return found->second;
    // A table that gives borders and leaves this one out has none there; without any, the borders
    // come from its style, and a thin line shows the grid.
    if (hasBorders_) return noBorder();
    return TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 0.5, TQColorValue::blackColor());
}

// Lays the records out on a column grid and emits them as one or more table blocks, followed by a
// return.
Ref<AttributedString> TQDXITableReader::compileTableString() const {
    auto result = AttributedString::make();
    const std::uint64_t identification = TQTable::getUniqueIdentification();
    std::uint64_t columnCount = 0;
    // The widest row sets the column count: rows with spans 1, 1 and 1, 3 give 4 columns. A span
    // of 0 counts as 1 here and in every later step, so the positions agree.
    for (const TQDXITableRow& row : rows_) {
        std::uint64_t sum = 0;
        for (const TQDXITableCellRecord& cell : row) sum += std::max<std::uint64_t>(1, cell.gridSpan);
        columnCount = std::max(columnCount, sum);
    }
    // Columns beyond the grid get the mean of the given widths: with 72 and 144 given, a third
    // column is 108 wide. Given widths beyond the column count are dropped below.
    const double defaultWidth = columnWidths_.empty()
                                    ? kDefaultColumnWidth
                                    : std::accumulate(columnWidths_.begin(), columnWidths_.end(), 0.0) /
                                          static_cast<double>(columnWidths_.size());
    std::vector<double> columns;
    for (std::uint64_t i = 0; i < columnCount; ++i)
        columns.push_back(i < columnWidths_.size() ? columnWidths_[i] : defaultWidth);
    const auto anyMerge = [](const TQDXITableRow& row) {
        return std::any_of(row.begin(), row.end(), [](const TQDXITableCellRecord& cell) { return cell.vmerge; });
    };
    const Ref<const TQCellBorder> noDiagonal = noBorder();
    const std::size_t rowCount = rows_.size();
    // g is the first row of the current block and e the row after its last. With no columns at all
    // the loop is skipped and just the return is left.
    std::size_t g = 0;
    while (g < rowCount && columnCount > 0) {
        // A block grows while the next row has a merge mark, so no merge is split between tables.
        // If only the second of three rows has one, the blocks are rows 0 to 1 and row 2.
        std::size_t e = g + 1;
        while (e < rowCount && anyMerge(rows_[e])) ++e;
        // The grid column each cell of the block starts at, and the cells that continue a merge of
        // a cell above them: a cell marked so of the same columns (a mark without one is a cell).
        std::vector<std::vector<std::uint64_t>> starts(e - g);
        // Set by the cell above before the row itself is reached, which works because rows are
        // laid out from top to bottom.
        std::vector<std::vector<bool>> continues(e - g);
        for (std::size_t r = g; r < e; ++r) {
            std::uint64_t x = 0;
            for (const TQDXITableCellRecord& cell : rows_[r]) {
                starts[r - g].push_back(x);
                x += std::max<std::uint64_t>(1, cell.gridSpan);
            }
            continues[r - g].assign(rows_[r].size(), false);
        }
        // Finds the cell of row r that starts exactly at column x, has the same span and is marked
        // as merged. The binary search is valid because each span is at least 1, so the starts in
        // a row strictly increase.
        const auto continuing = [&](std::size_t r, std::uint64_t x, std::uint64_t span) -> std::optional<std::size_t> {
            const std::vector<std::uint64_t>& row = starts[r - g];
            const auto found = std::lower_bound(row.begin(), row.end(), x);
            if (found == row.end() || *found != x) return std::nullopt;
            const auto c = static_cast<std::size_t>(found - row.begin());
            const TQDXITableCellRecord& cell = rows_[r][c];
            if (!cell.vmerge || std::max<std::uint64_t>(1, cell.gridSpan) != span) return std::nullopt;
            return c;
        };
        std::vector<Ref<const TQTableCell>> cells;
        for (std::size_t r = g; r < e; ++r) {
            const TQDXITableRow& row = rows_[r];
            // Rows inside a table count from the start of its block, while the outer edges below
            // are judged by the row's place in the whole table.
            const auto y = static_cast<std::int64_t>(r - g);
            std::uint64_t x = 0;
            for (std::size_t c = 0; c < row.size(); ++c) {
                const TQDXITableCellRecord& cell = row[c];
                const std::uint64_t span = std::max<std::uint64_t>(1, cell.gridSpan);
                // This cell is covered by the one above and is not emitted, but its columns must
                // still be counted to place the cells after it.
                if (continues[r - g][c]) {
                    x += span;
                    continue;
                }
                // Extends the cell down until a row has no fitting continuation. A marked cell
                // that nothing above claims is laid out as an ordinary cell, so its text is kept.
                std::size_t rowSpan = 1;
                while (r + rowSpan < e)
                    if (const std::optional<std::size_t> below = continuing(r + rowSpan, x, span)) {
                        continues[r + rowSpan - g][*below] = true;
                        ++rowSpan;
                    } else {
                        break;
                    }
                const Ref<const TQCellBorder> leading = edge(
                    cell, QStringLiteral("w:left"), c == 0 ? QStringLiteral("w:left") : QStringLiteral("w:insideV"));
                const Ref<const TQCellBorder> trailing =
                    edge(cell, QStringLiteral("w:right"),
                         c + 1 == row.size() ? QStringLiteral("w:right") : QStringLiteral("w:insideV"));
                const Ref<const TQCellBorder> top =
                    edge(cell, QStringLiteral("w:top"), r == 0 ? QStringLiteral("w:top") : QStringLiteral("w:insideH"));
                // A merged cell ends at row r + rowSpan, so its lower edge is the table's bottom
                // only if that equals the row count. In a table of three rows, a cell at row 1
                // spanning 2 qualifies.
                const Ref<const TQCellBorder> bottom =
                    edge(cell, QStringLiteral("w:bottom"),
                         r + rowSpan == rowCount ? QStringLiteral("w:bottom") : QStringLiteral("w:insideH"));
                const Ref<const AttributedString> contents =
                    cell.contents ? cell.contents : AttributedString::make(QString(QChar(TQEndOfTextCharacter)));
                cells.push_back(makeRef<TQTableCell>(
                    TQGridRectMake(static_cast<std::int64_t>(x), y, static_cast<std::int64_t>(span),
                                   static_cast<std::int64_t>(rowSpan)),
                    *contents, TQCellVerticalAlignment::top(), 2.0,
                    cell.backgroundColor ? cell.backgroundColor : TQBackgroundColor::clearColor(), top, bottom, leading,
                    trailing, noDiagonal, noDiagonal));
                x += span;
            }
            // A row shorter than the widest is filled with one borderless empty cell: if it ends
            // at column 2 of 4, the filler starts at 2 and spans 2.
            if (x < columnCount) {
                // A new dictionary, so that adding the paragraph attributes leaves
                // baseCharacterAttributes_ as it was for the end of the method.
                auto filler = makeRef<Dictionary>(*baseCharacterAttributes_);
                filler->addEntriesFromDictionary(*baseParagraphAttributes_);
                const Ref<const TQCellBorder> none =
                    TQCellBorder::cellBorderWithBorderTypeWidthColor(0, 1.0, TQColorValue::blackColor());
                cells.push_back(makeRef<TQTableCell>(
                    TQGridRectMake(static_cast<std::int64_t>(x), y, static_cast<std::int64_t>(columnCount - x), 1),
                    AttributedString(QString(QChar(TQEndOfTextCharacter)), filler), TQCellVerticalAlignment::top(), 2.0,
                    TQBackgroundColor::clearColor(), none, none, none, none, none, none));
            }
        }
        const TQTableGrid grid(columns, std::vector<double>(e - g, TQTableGrid::kNewRowHeight), 0, tableIsRTL_);
        // The cells are moved out and must not be used after this. All blocks of one table carry
        // the same identification.
        const auto table = makeRef<TQTable>(std::move(cells), grid, 0.5, 0.5, identification);
        result->appendAttributedString(*table->modelString(Dictionary()));
        g = e;
    }
    result->appendAttributedString(AttributedString(QStringLiteral("\r")));
    // Takes the table key off the closing return alone, leaving it outside the table. The range is
    // valid even for an empty table, as the return has just been appended.
    result->removeAttributeRange(kInlineTableKey, Range{result->length() - 1, 1});
    // The attributes in force when the table began are laid over the whole result, the return
    // included.
    result->addAttributesRange(*baseCharacterAttributes_, Range{0, result->length()});
    result->addAttributesRange(*baseParagraphAttributes_, Range{0, result->length()});
    return result;
}

}  // namespace kavrit

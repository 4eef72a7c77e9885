#pragma once
// Tables ("w:tbl") read into table characters: the grid's column widths, the table's borders and
// direction, and row by row the cells with their contents (full model text, nested tables
// included), spans ("w:gridSpan", "w:gridBefore"), vertical merges ("w:vMerge"), borders and
// shading. Each row, or each stretch of rows that vertical merges tie together, becomes one
// TQTable; all of one DOCX table share one identification; one paragraph break follows them.
//
// Contract: an edge takes the cell's own border ("w:tcBorders", completed from the row's
// "w:tblPrEx"), else the table's border of that edge ("w:top", "w:left", "w:bottom", "w:right" on
// the outside, "w:insideH", "w:insideV" inside), else none when the table gives borders, else a
// solid black line of 0.5 point (borders from a table style, which is not read). Widths are
// twips, border sizes eighths of a point. A row shorter than the widest gets an empty cell over
// the rest; a span of 0 counts as 1; a merge ends at a row without a cell at its index. Wrappers
// ("w:sdt", "w:customXml", "w:smartTag") of rows and cells are read as if absent. Threads: as
// every reader (TQDXIReader.h).

#include "interchange/docx/TQDXITextReaders.h"

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"

#include <map>
#include <memory>
#include <vector>

namespace kavrit {

// What a row keeps of each "w:tc".
struct TQDXITableCellRecord {
    std::uint64_t gridSpan = 1;
    Ref<const AttributedString> contents;
    bool vmerge = false;
    std::map<QString, Ref<const TQCellBorder>> borders;  // by border element name
    Ref<const TQBackgroundColor> backgroundColor;
};
using TQDXITableRow = std::vector<TQDXITableCellRecord>;

// A border element ("w:top", "w:insideV", ...) as a cell border.
Ref<const TQCellBorder> TQDXICellBorderFromAttributes(const Ref<const Dictionary>& attributes);

class TQDXITableCellReader;
class TQDXITableRowReader;

class TQDXITableReader final : public TQDXIReader {
public:
    explicit TQDXITableReader(TQDXIBuilderContext& context);
    ~TQDXITableReader() override;
    void attachToParser(TQXMLParser& parser, AttributedString& output);
    // Appends the compiled table to the output.
    void finish();
    void appendRow(TQDXITableRow row) { rows_.push_back(std::move(row)); }
    // The table characters and their paragraph break.
    Ref<AttributedString> compileTableString() const;

    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    Ref<const TQCellBorder> edge(const TQDXITableCellRecord& cell, const QString& cellKey,
                                 const QString& tableKey) const;

    std::unique_ptr<TQDXIDictionaryReader> attributesReader_;
    std::unique_ptr<TQDXITableRowReader> rowReader_;
    std::vector<double> columnWidths_;
    std::vector<TQDXITableRow> rows_;
    std::map<QString, Ref<const TQCellBorder>> borders_;
    bool hasBorders_ = false;
    bool tableIsRTL_ = false;
    bool inGrid_ = false;
    Ref<Dictionary> baseCharacterAttributes_, baseParagraphAttributes_;
    AttributedString* output_ = nullptr;
};

}  // namespace kavrit

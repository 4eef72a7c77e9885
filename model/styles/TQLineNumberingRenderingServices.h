#pragma once
// What the line-numbering pass of the render tree offers the model: it carries out a section's
// TQLineNumberingAttributes after layout. Restart mode 0 restarts the channel's count with each
// page, 1 with each section, 2 never; counting paragraphs counts only lines with the paragraph
// flag; ignoring empty lines skips lines of length 0 and lines of length 1 with the empty-line
// flag; every n-th counted line shows its number; the first line and the last countable line of
// a column may be forced; with only-count-numbered the count advances only on numbered lines; the
// count advances by the increment; the ten channels count separately. Implemented by the render
// tree; the model holds no implementation.

#include "model/styles/TQLineNumberingAttributes.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kavrit {

// One laid-out line as the pass sees it.
struct TQLineNumberingLine {
    std::uint64_t logicalLength = 0;
    bool startsParagraph = false;  // the layout's paragraph flag
    bool emptyLineFlag = false;    // the layout's flag 2
};

// The lines of one column; the pass reads them and gives each line its number or none.
class TQLineNumberingColumn {
public:
    virtual ~TQLineNumberingColumn() = default;
    virtual TQLineNumberingLine lineAtIndex(std::size_t index) const = 0;
    virtual void setNumberForLine(std::size_t index, std::optional<std::int64_t> number) = 0;
};

class TQLineNumberingState {
public:
    virtual ~TQLineNumberingState() = default;
    // A section begins with these settings (null: no numbering) and its start value.
    virtual void startSectionStartAt(const TQLineNumberingAttributes* attributes, std::int64_t startAt) = 0;
    virtual void processColumnNumOfLines(TQLineNumberingColumn& column, std::size_t numOfLines) = 0;
};

}  // namespace kavrit

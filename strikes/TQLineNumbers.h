#pragma once
// Line numbers beside the main text of a column. After every layout one TQLineNumberingState walks
// the columns of the planned pages in order and decides which main-text line shows which number
// (TQNumberedLine, adopted by layout's line strike): ten channels count independently, a section
// loads its TQLineNumberingAttributes and start number, and a channel restarts with the page or
// the section by the restart mode; every n-th counted line shows its number, the first line and
// the last counted line of a column may be forced, with only-count-numbered the count advances
// only on numbered lines. When a page is drawn, the rendered column collects the numbers of its
// main frame (TQLineNumberRenderingBase, made by the line strikes), places them left or right of
// the text by the section's position and alignment (TQPlaceLineNumbers) and draws them with the
// separator rules (TQDrawLineNumbers).
//
// Bad settings never fail: a display-every below 1 counts as 1, a channel outside 0-9 as
// channel 0, a missing distance as 0. A state serves one pass on one thread; renderings are made
// and drawn by one thread at a time.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kavrit {

class TQGraphicsContext;
class TQLineNumberingAttributes;

// A line that shows no number.
inline constexpr std::uint64_t kTQNoLineNumber = ~std::uint64_t(0);

// One number drawn beside a line: the line strikes' rendering (layout) implements it.
class TQLineNumberRenderingBase : public Object {
public:
    // Zero when there is nothing to draw.
    virtual Size size() const = 0;
    // A new rendering sharing what it draws, at the same position.
    virtual Ref<TQLineNumberRenderingBase> copyRendering() const = 0;
    // x set by the column, y the baseline of the numbered line in the column's coordinates.
    virtual Point position() const = 0;
    virtual void setHorizontalPosition(double x) = 0;
    // The number with its baseline at the position's y.
    virtual void drawInContext(TQGraphicsContext* context) const = 0;
};

using TQLineNumberRenderings = std::vector<Ref<TQLineNumberRenderingBase>>;

// What numbering asks of a laid-out line.
struct TQNumberedLineInfo {
    bool firstOfParagraph = false;
    bool lastOfParagraph = false;
    std::uint64_t logicalLength = 0;
};

class TQNumberedLine {
public:
    virtual ~TQNumberedLine() = default;
    virtual TQNumberedLineInfo numberedLineInfo() const = 0;
    // kTQNoLineNumber for none; true when the number changed.
    virtual bool setLineNumber(std::uint64_t number) = 0;
};

class TQLineNumberingState {
public:
    struct Channel {
        std::uint64_t fNumber = 0;
        bool fDidInitialize = false;
    };
    static constexpr std::size_t kChannelCount = 10;

    // Everything zero: no channel initialised, no page or section begun.
    TQLineNumberingState() = default;

    // A section began with these settings (null: a section without numbering) and start number.
    void startSection(const TQLineNumberingAttributes* attributes, std::int64_t startAt);
    // A page began.
    void didCrossPage() { didCrossPages_ = true; }
    // The current channel starts again at the start number.
    void resetCurrentChannel();
    // Numbers the main-frame lines of one column, in order; true when a line's number changed.
    bool processColumn(std::span<TQNumberedLine* const> lines);

    const Channel& channel(std::size_t index) const { return channels_.at(index); }
    std::int64_t currentChannel() const { return currChannel_; }
    std::int64_t phaseCounter() const { return phaseCounter_; }

private:
    bool counts(const TQNumberedLine& line) const;

    bool numberParagraphs_ = false;
    bool ignoreEmptyLines_ = false;
    bool alwaysDisplayFirst_ = false;
    bool alwaysDisplayLast_ = false;
    bool onlyCountNumbered_ = false;
    bool resetCountOnSection_ = false;
    bool resetCountOnPage_ = false;
    std::int64_t phaseCounter_ = 0;
    std::int64_t displayEvery_ = 0;
    std::int64_t currChannel_ = 0;
    std::int64_t increment_ = 0;
    std::int64_t startAt_ = 0;
    std::array<Channel, kChannelCount> channels_{};
    bool didCrossPages_ = false;
    bool didCrossSection_ = false;
};

// Where a column stands among its band's columns, for the sides its numbers and rules take.
struct TQLineNumberColumnPlace {
    bool rightToLeft = false;  // the section's columns begin on the right
    bool isLastColumn = false;
    bool isEvenColumn = false;  // the first column counts as even
};

// Places the numbers of a column whose main frame has the box (column coordinates): the widest
// number sets the band, position 2 doubles every number (its copy follows it), and each number
// goes before or after the text by the position and its x by the alignment. Answers the array
// to draw (empty for none).
TQLineNumberRenderings TQPlaceLineNumbers(TQLineNumberRenderings renderings,
                                          const TQLineNumberingAttributes& attributes, const Rect& mainFrameBox,
                                          TQLineNumberColumnPlace place);

// Draws the numbers and the separator rules of the position from the box's bottom to its top,
// in the context's current space (the column's).
void TQDrawLineNumbers(TQGraphicsContext* context, const TQLineNumberRenderings& renderings,
                       const TQLineNumberingAttributes& attributes, const Rect& mainFrameBox,
                       TQLineNumberColumnPlace place);

}  // namespace kavrit

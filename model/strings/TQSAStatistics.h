#pragma once
// Counting the characters, words and paragraphs of model text, with the notes, tables, images,
// citations, hyperlinks and autotitles it holds, for the statistics palette. Characters are
// classified by their word-statistics properties (TQUDBGetStuffForStats) and words follow a small
// state machine; the texts of inline elements (note texts, table cells, citation and hyperlink
// texts, autotitle titles, text boxes, floating text boxes) are counted where they are met.
// Counting adds to the record; callers zero it first. Each count reads the text through its own
// buffer, so counts may nest and run on several threads at once (each on its own text).

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kavrit {

class TQAutotitleSetup;
class TQAutotitleFormat;
class TQAutotitleFormatElement;

struct TQGeneralStatistics {
    std::uint64_t documentCharacterCount = 0;
    std::uint64_t documentWordCount = 0;
    std::uint64_t documentLineCount = 0;  // filled by the document from the layout
    std::uint64_t documentParagraphCount = 0;
    std::uint64_t selectionCharacterCount = 0;  // the selection fields are the caller's
    std::uint64_t selectionWordCount = 0;
    std::uint64_t selectionParagraphCount = 0;
    std::uint64_t noteCount = 0;
    std::uint64_t notesCharacterCount = 0;
    std::uint64_t notesWordCount = 0;
    std::uint64_t tableCount = 0;
    std::uint64_t imageCount = 0;
    std::uint64_t citationCount = 0;
    std::uint64_t hyperlinkCount = 0;
    std::uint64_t autotitlesCount = 0;

    bool operator==(const TQGeneralStatistics&) const = default;
};

// Counting options (bit set).
inline constexpr std::uint64_t kTQStatisticsCountBlanks = 1;
inline constexpr std::uint64_t kTQStatisticsCountBreaks = 2;
inline constexpr std::uint64_t kTQStatisticsCountPunctuation = 4;
inline constexpr std::uint64_t kTQStatisticsSkipNotes = 8;

// The read buffer of one count: 1024 units and a terminating 0.
inline constexpr std::size_t kTQStatBufferUnits = 1024;
using TQStatBuffer = std::array<char16_t, kTQStatBufferUnits + 1>;

// Reads from the offset up to 1024 units, never past the limit, into the buffer and writes a 0
// after them; a high surrogate read last is left for the next fill. The end (exclusive) goes
// through bufferEnd.
void fillStatBufferAtOffsetBufferEndLimit(const AttributedString& s, TQStatBuffer& buffer, std::uint64_t offset,
                                          std::uint64_t* bufferEnd, std::uint64_t limit);

// Counts the range into the record. Without a setup an autotitle only adds to autotitlesCount;
// with scanPageRanges the floating elements of each page range met are counted too. A range
// outside the string raises kRangeException.
void collectGeneralStatisticsInRangeAutotitleSetupOptionsScanPageRanges(const AttributedString& s,
                                                                        TQGeneralStatistics* statistics, Range range,
                                                                        const TQAutotitleSetup* autotitleSetup,
                                                                        std::uint64_t options, bool scanPageRanges);

// The counting of one inline element at offset; each answers the offset after it.
std::uint64_t collectGeneralStatisticsInNoteStartingAtOptions(const AttributedString& s,
                                                              TQGeneralStatistics* statistics, std::uint64_t offset,
                                                              std::uint64_t options);
std::uint64_t collectGeneralStatisticsInTableStartingAtOptions(const AttributedString& s,
                                                               TQGeneralStatistics* statistics, std::uint64_t offset,
                                                               std::uint64_t options);
std::uint64_t collectGeneralStatisticsInAutotitleStartingAtAutotitleSetupOptions(const AttributedString& s,
                                                                                 TQGeneralStatistics* statistics,
                                                                                 std::uint64_t offset,
                                                                                 const TQAutotitleSetup* autotitleSetup,
                                                                                 std::uint64_t options);
std::uint64_t collectGeneralStatisticsInCitationStartingAtOptions(const AttributedString& s,
                                                                  TQGeneralStatistics* statistics, std::uint64_t offset,
                                                                  std::uint64_t options);
std::uint64_t collectGeneralStatisticsInHyperlinkStartingAtOptions(const AttributedString& s,
                                                                   TQGeneralStatistics* statistics,
                                                                   std::uint64_t offset, std::uint64_t options);
std::uint64_t collectGeneralStatisticsInInlineElementStartingAtOptions(const AttributedString& s,
                                                                       TQGeneralStatistics* statistics,
                                                                       std::uint64_t offset, std::uint64_t options);
// The floating elements of the page range at offset: text boxes' texts, other graphics as images.
void collectGeneralStatisticsInPageRangeAtOptions(const AttributedString& s, TQGeneralStatistics* statistics,
                                                  std::uint64_t offset, std::uint64_t options);

// The text an autotitle format element gives for counting: free text, a tab, "0" for numbers
// and variables, the plain title, a line feed; empty for anything else.
QString plainStringForStats(const TQAutotitleFormatElement& element, const QString& plainTitle);
// Counts one autotitle made with the format (its elements' texts joined); never adds a paragraph.
void collectGeneralStatisticsTitleOptions(const TQAutotitleFormat& format, TQGeneralStatistics* statistics,
                                          const QString& plainTitle, std::uint64_t options);

}  // namespace kavrit

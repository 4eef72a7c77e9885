/*
 * Walks a range of model text unit by unit through a local buffer and adds what it meets to the
 * caller's record. Placeholder characters branch to a counter for their element, which may run the
 * same walk over the element's own text and answers the offset to go on from; ordinary characters
 * pass through Counter. Nested walks have their own buffer, word state and last break and share
 * just the record, except that a note's text is first counted into a separate one.
 */
#include "model/strings/TQSAStatistics.h"

#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQModelString.h"

#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQFloatingElement.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQSpecialStrings.h"
#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

namespace {

// Nested text gets neither a setup nor a page range scan: its autotitles add just to
// autotitlesCount, and floating elements anchored in it are not looked for.
void countWhole(const AttributedString& text, TQGeneralStatistics* statistics, std::uint64_t options) {
    collectGeneralStatisticsInRangeAutotitleSetupOptionsScanPageRanges(text, statistics, Range{0, text.length()},
                                                                       nullptr, options, false);
}

// Counts an inline's text into the record without adding a paragraph.
void countInlineText(const AttributedString* text, TQGeneralStatistics* statistics, std::uint64_t options) {
    if (!text) return;
    // The walk adds a paragraph at a break after content and one more for content left at its end.
    // The saved count is put back so that a citation or link does not add paragraphs to the one it
    // stands in; characters, words and nested elements stay counted.
    const std::uint64_t paragraphs = statistics->documentParagraphCount;
    countWhole(*text, statistics, options);
    statistics->documentParagraphCount = paragraphs;
}

void countGraphic(const Object* graphic, TQGeneralStatistics* statistics, std::uint64_t options) {
    // A text box is counted by its text, paragraphs included, and not as an image; one without
    // text adds nothing.
    if (const auto* box = dynamic_cast<const TQTextBox*>(graphic)) {
        if (const Ref<const AttributedString> text = box->text()) countWhole(*text, statistics, options);
    } else if (graphic) {
        ++statistics->imageCount;
    }
}

// The word state machine: 0 outside a word, 1-6 the kind of word being read.
struct Counter {
    TQGeneralStatistics* statistics;
    std::uint64_t options;
    // The record's character count just after the last break, or at the start of the walk. A
    // higher count later means the current paragraph has content, so a record that already holds
    // characters must not start with 0 here.
    std::uint64_t charactersAtLastBreak;
    int wordState = 0;

    // A word is counted at its first character, when the kind changes. Roles 2, 2, 8 give kinds 1,
    // 1, 2: three characters and two words, with no blank between.
    void word(int kind) {
        ++statistics->documentCharacterCount;
        if (wordState != kind) ++statistics->documentWordCount;
        wordState = kind;
    }
    void optional(std::uint64_t bit) {
        if (options & bit) ++statistics->documentCharacterCount;
    }

    // Answers whether the character was a page-style break.
    bool character(char32_t c) {
        bool isMark = false, isBreak = false, isSeparator = false;
        std::uint32_t role = TQUDBGetStuffForStats(c, &isMark, &isBreak, &isSeparator);
        // A separator after a kind 1 character is taken into that word and counted, so role 2,
        // separator, role 2 is one word of three characters. Elsewhere it keeps the role it was
        // given.
        if (isSeparator && wordState == 1) role = 2;
        // A mark neither counts nor ends a word; the state stays as it was for the next character.
        if (isMark) return false;
        if (isBreak) {
            // The content test must come before the break itself is counted, and
            // charactersAtLastBreak is set after it. With breaks counted, two letters, two breaks
            // and two letters give counts 2, 3, 4, 6: the first break closes a paragraph, the
            // second finds 3 equal to 3 and adds none, and the end of the walk adds the second
            // paragraph.
            if (statistics->documentCharacterCount > charactersAtLastBreak) ++statistics->documentParagraphCount;
            if ((options & kTQStatisticsCountBreaks) && !TQUDB_IsEOT(c)) ++statistics->documentCharacterCount;
            charactersAtLastBreak = statistics->documentCharacterCount;
            wordState = 0;
            return TQUDB_IsPageStyleBreak(c);
        }
        switch (role) {
        case 0:
        case 3:
            optional(kTQStatisticsCountBlanks);
            wordState = 0;
            break;
        case 1:
        case 15: word(6); break;
        case 2: word(1); break;
        case 4:
        case 6:
        case 7:
        case 11:
            optional(kTQStatisticsCountPunctuation);
            wordState = 0;
            break;
        case 5:
        case 9:
            optional(kTQStatisticsCountPunctuation);
            // These characters do not end a word of kind 2 or 6: roles 8, 5, 8 are one word, while
            // roles 2, 5, 2 are two.
            if (wordState != 2 && wordState != 6) wordState = 0;
            break;
        case 8: word(2); break;
        case 10:
            optional(kTQStatisticsCountPunctuation);
            wordState = wordState == 2 ? 2 : 0;
            break;
        case 12: word(3); break;
        case 13: word(4); break;
        case 14: word(5); break;
        case 16:
        case 17:
            ++statistics->documentCharacterCount;
            ++statistics->documentWordCount;
            wordState = 0;
            break;
        default: break;  // 18 and above count nothing
        }
        return false;
    }
};

}  // namespace

void fillStatBufferAtOffsetBufferEndLimit(const AttributedString& s, TQStatBuffer& buffer, std::uint64_t offset,
                                          std::uint64_t* bufferEnd, std::uint64_t limit) {
    limit = std::min(limit, s.length());
    std::uint64_t end = offset < limit ? std::min(limit, offset + kTQStatBufferUnits) : offset;
    // With offset 0, a limit past 1024 and a high surrogate at unit 1023, end drops to 1023 and
    // the next fill starts with the whole pair. A single unit is kept even if it is a high
    // surrogate, since dropping it would leave the read empty.
    if (end > offset + 1 && QChar::isHighSurrogate(s.unitAtIndex(end - 1))) --end;
    QString scratch;
    const QStringView units = s.viewOfRange({offset, end - offset}, scratch);
    std::copy(units.utf16(), units.utf16() + units.size(), buffer.begin());
    buffer[end - offset] = 0;
    if (bufferEnd) *bufferEnd = end;
}

void collectGeneralStatisticsInRangeAutotitleSetupOptionsScanPageRanges(const AttributedString& s,
                                                                        TQGeneralStatistics* statistics, Range range,
                                                                        const TQAutotitleSetup* autotitleSetup,
                                                                        std::uint64_t options, bool scanPageRanges) {
    TQRaiseIfRangeOutsideString(s, range, "collectGeneralStatistics:inRange:");
    TQUDB_Initialize();
    Counter counter{statistics, options, statistics->documentCharacterCount};
    // False at the start and after a page-style break, so floating elements are read at the first
    // character of a page range, also when the counted range starts in the middle of one.
    bool pageRangeScanned = false;
    TQStatBuffer buffer;
    std::uint64_t bufferStart = range.location, bufferEnd = range.location;
    const std::uint64_t end = range.end();
    for (std::uint64_t p = range.location; p < end;) {
        if (scanPageRanges && !pageRangeScanned) {
            collectGeneralStatisticsInPageRangeAtOptions(s, statistics, p, options);
            pageRangeScanned = true;
        }
        if (p >= bufferEnd || p < bufferStart) {
            bufferStart = p;
            fillStatBufferAtOffsetBufferEndLimit(s, buffer, p, &bufferEnd, end);
        }
        const char16_t c = buffer[p - bufferStart];
        std::uint64_t next = kNotFound;
        switch (c) {
        case TQTableCharacter:
            next = collectGeneralStatisticsInTableStartingAtOptions(s, statistics, p, options);
            break;
        case TQNoteCharacter:
            next = (options & kTQStatisticsSkipNotes)
                       ? p + 1
                       : collectGeneralStatisticsInNoteStartingAtOptions(s, statistics, p, options);
            break;
        case TQDateCharacter: next = p + 1; break;
        case TQAutotitleCharacter:
            next = collectGeneralStatisticsInAutotitleStartingAtAutotitleSetupOptions(s, statistics, p, autotitleSetup,
                                                                                      options);
            break;
        case TQCitationCharacter:
            next = collectGeneralStatisticsInCitationStartingAtOptions(s, statistics, p, options);
            break;
        case TQHyperlinkCharacter:
            next = collectGeneralStatisticsInHyperlinkStartingAtOptions(s, statistics, p, options);
            break;
        case TQGraphicObjectCharacter:
            next = collectGeneralStatisticsInInlineElementStartingAtOptions(s, statistics, p, options);
            break;
        default: break;
        }
        // The word state is left alone, so kind 1 characters on both sides of a note mark make one
        // word.
        if (next != kNotFound) {
            // The larger offset keeps the walk moving forward. An element that starts inside the
            // range is counted whole, so next may lie past end, which just ends the loop.
            p = std::max(next, p + 1);
            bufferEnd = bufferStart;  // refill at the new position
            continue;
        }
        // A document variable counts as one character and one word whatever its text, since its
        // value is not looked up; the word state does not change.
        if (c >= TQFirstDocumentVariableCharacter && c <= TQLastDocumentVariableCharacter) {
            ++statistics->documentCharacterCount;
            ++statistics->documentWordCount;
            ++p;
            continue;
        }
        char32_t codePoint = c;
        // The pair is joined only when both halves lie inside the range; otherwise the lone
        // surrogate is classified as it stands. The extra step here passes over the low half.
        if (QChar::isHighSurrogate(c) && p + 1 < end) {
            const char16_t low = s.unitAtIndex(p + 1);
            if (QChar::isLowSurrogate(low)) {
                codePoint = QChar::surrogateToUcs4(c, low);
                ++p;
            }
        }
        if (counter.character(codePoint)) pageRangeScanned = false;
        ++p;
    }
    // Content after the last break is a paragraph too. Characters added by inline elements count
    // as content, so a paragraph holding just a citation with counted text is not empty.
    if (statistics->documentCharacterCount > counter.charactersAtLastBreak) ++statistics->documentParagraphCount;
}

std::uint64_t collectGeneralStatisticsInNoteStartingAtOptions(const AttributedString& s,
                                                              TQGeneralStatistics* statistics, std::uint64_t offset,
                                                              std::uint64_t options) {
    const auto note = refCast<const TQNote>(s.attributeAtIndex(kInlineNoteKey, offset));
    if (!note) return offset + 1;
    ++statistics->noteCount;
    if (const Ref<AttributedString> text = note->text()) {
        TQGeneralStatistics inner;
        // The separate record lets the text go into the document totals and the note totals alike:
        // a note of 5 characters and 2 words adds 5 and 2 to both pairs. Its paragraphs, and
        // autotitles or notes inside it, are not carried over.
        countWhole(*text, &inner, options);
        statistics->documentCharacterCount += inner.documentCharacterCount;
        statistics->documentWordCount += inner.documentWordCount;
        statistics->notesCharacterCount += inner.documentCharacterCount;
        statistics->notesWordCount += inner.documentWordCount;
        statistics->tableCount += inner.tableCount;
        statistics->imageCount += inner.imageCount;
        statistics->citationCount += inner.citationCount;
        statistics->hyperlinkCount += inner.hyperlinkCount;
    }
    return offset + 1;
}

std::uint64_t collectGeneralStatisticsInTableStartingAtOptions(const AttributedString& s,
                                                               TQGeneralStatistics* statistics, std::uint64_t offset,
                                                               std::uint64_t options) {
    auto table = refCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, offset));
    if (!table) return offset + 1;
    ++statistics->tableCount;
    // One table may stand on several adjacent placeholders whose tables share an identification.
    // With identifications 7, 7, 9 the first two add one table, the cells of both are counted and
    // the answer is offset + 2; the walk then meets 9 as a new table.
    const std::uint64_t identification = table->identification();
    std::uint64_t p = offset;
    while (true) {
        for (const Ref<const TQTableCell>& cell : table->cells())
            if (cell && cell->contents()) countWhole(*cell->contents(), statistics, options);
        ++p;
        if (p >= s.length() || s.unitAtIndex(p) != TQTableCharacter) break;
        table = refCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, p));
        if (!table || table->identification() != identification) break;
    }
    return p;
}

std::uint64_t collectGeneralStatisticsInAutotitleStartingAtAutotitleSetupOptions(const AttributedString& s,
                                                                                 TQGeneralStatistics* statistics,
                                                                                 std::uint64_t offset,
                                                                                 const TQAutotitleSetup* autotitleSetup,
                                                                                 std::uint64_t options) {
    const Range extent = getAutotitleRangeAtOffset(s, offset);
    if (const auto autotitle = refCast<const TQAutotitle>(s.attributeAtIndex(kInlineAutotitleKey, offset))) {
        if (autotitleSetup) {
            const Ref<const TQAutotitleFlow> flow = autotitleSetup->autotitleFlowForSpec(autotitle->streamSpec());
            if (flow && flow->regularFormat()) {
                // Without a title the string is empty, but the format's other elements are still
                // counted.
                const QString title = autotitle->attributedTitle() ? autotitle->attributedTitle()->string() : QString();
                collectGeneralStatisticsTitleOptions(*flow->regularFormat(), statistics, title, options);
            }
        }
        ++statistics->autotitlesCount;
    }
    return std::max(extent.end(), offset + 1);
}

std::uint64_t collectGeneralStatisticsInCitationStartingAtOptions(const AttributedString& s,
                                                                  TQGeneralStatistics* statistics, std::uint64_t offset,
                                                                  std::uint64_t options) {
    const Range extent = getCitationRangeAtOffset(s, offset);
    if (const auto citation =
            refCast<const TQExternalCitation>(s.attributeAtIndex(kInlineExternalCitationKey, offset))) {
        // The rendered text is counted in place of the characters in extent, which are skipped. A
        // citation without rendered text still adds to citationCount.
        countInlineText(citation->renderedString().get(), statistics, options);
        ++statistics->citationCount;
    }
    return std::max(extent.end(), offset + 1);
}

std::uint64_t collectGeneralStatisticsInHyperlinkStartingAtOptions(const AttributedString& s,
                                                                   TQGeneralStatistics* statistics,
                                                                   std::uint64_t offset, std::uint64_t options) {
    const Range extent = getHyperlinkRangeAtOffset(s, offset);
    if (const auto hyperlink = refCast<const TQHyperlink>(s.attributeAtIndex(kHyperlinkKey, offset))) {
        countInlineText(hyperlink->displayText().get(), statistics, options);
        ++statistics->hyperlinkCount;
    }
    return std::max(extent.end(), offset + 1);
}

std::uint64_t collectGeneralStatisticsInInlineElementStartingAtOptions(const AttributedString& s,
                                                                       TQGeneralStatistics* statistics,
                                                                       std::uint64_t offset, std::uint64_t options) {
    // A text box here adds its paragraphs, unlike a citation or link, whose text goes through
    // countInlineText.
    countGraphic(s.attributeAtIndex(kInlineElementObjectKey, offset).get(), statistics, options);
    return offset + 1;
}

void collectGeneralStatisticsInPageRangeAtOptions(const AttributedString& s, TQGeneralStatistics* statistics,
                                                  std::uint64_t offset, std::uint64_t options) {
    if (offset >= s.length()) return;
    const auto container = refCast<const TQFloatingElementsContainer>(s.attributeAtIndex(kFloatingElementsKey, offset));
    if (!container) return;
    for (const Ref<const TQFloatingElement>& element : container->allElements())
        if (element) countGraphic(element->graphicObject().get(), statistics, options);
}

QString plainStringForStats(const TQAutotitleFormatElement& element, const QString& plainTitle) {
    switch (static_cast<TQAutotitleFormatElementType>(element.type())) {
    case TQAutotitleFormatElementType::FreeText: return element.text();
    case TQAutotitleFormatElementType::Tab: return tabString();
    // The real number is not looked up: level 12 gives the same single character as level 3.
    case TQAutotitleFormatElementType::CurrentLevelNumber:
    case TQAutotitleFormatElementType::PreviousLevelNumber:
    case TQAutotitleFormatElementType::PageNumber:
    case TQAutotitleFormatElementType::DocumentVariable: return QStringLiteral("0");
    case TQAutotitleFormatElementType::Title: return plainTitle;
    case TQAutotitleFormatElementType::LineBreak: return QStringLiteral("\n");
    }
    return {};
}

void collectGeneralStatisticsTitleOptions(const TQAutotitleFormat& format, TQGeneralStatistics* statistics,
                                          const QString& plainTitle, std::uint64_t options) {
    QString text;
    // The texts are joined before counting, so a word can run on from one element into the next;
    // counted one by one, each element would start with a fresh word state.
    for (const Ref<const TQAutotitleFormatElement>& element : format.formatElements())
        if (element) text += plainStringForStats(*element, plainTitle);
    countInlineText(AttributedString::make(text).get(), statistics, options);
}

}  // namespace kavrit

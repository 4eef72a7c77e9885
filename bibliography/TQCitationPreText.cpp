/*
 * Picks a range from the paragraph around the offset or the one before it, turns it into plain
 * text with the context's providers, and keeps only the tail.
 */
#include "bibliography/TQCitationPreText.h"

#include "bibliography/BibliographyTr.h"

#include "interchange/text/TQPlainTextExporter.h"

#include "model/strings/TQStringBoundaries.h"

namespace kavrit {

QString TQCitationPreTextTail(const QString& text) {
    if (text.size() <= kTQCitationPreTextLength) return text;
    // With 200 characters, from is 50 and the last 150 remain; a low surrogate at 50 moves it to
    // 51.
    qsizetype from = text.size() - kTQCitationPreTextLength;
    if (text[from].isLowSurrogate()) ++from;
    return text.mid(from);
}

QString TQExtractCitationPreText(const AttributedString& text, std::uint64_t offset,
                                 const TQCitationPreTextContext& context) {
    const QString beginning = BibliographyTr::tr("<citation at the beginning of text>");
    const Range paragraph = extendRangeToParagraphBounderies(text, {offset, 0}, true);
    Range range{paragraph.location, offset - paragraph.location};
    if (range.length == 0) {
        if (paragraph.location == 0) return beginning;
        // The paragraph before, without its break.
        const Range previous = extendRangeToParagraphBounderies(text, {paragraph.location - 1, 0}, true);
        // The 1 taken off leaves out the paragraph break: in "ab", break, "cd" with the offset at
        // 3, the range is 2 characters from 0, "ab".
        range = {previous.location, paragraph.location - 1 - previous.location};
        if (range.length == 0) return beginning;
    }
    const Ref<AttributedString> piece = text.attributedSubstringFromRange(range);
    return TQCitationPreTextTail(TQPlainTextExporter::convertKavritStringToPlainString(
        *piece, context.variableProvider, context.autotitleSetup, nullptr, context.referenceResolver,
        context.noteStreamContainer, context.expandStoryPointsInline));
}

}  // namespace kavrit

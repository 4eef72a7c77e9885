/*
 * Turns typed text into an external citation, splitting off the prefix and suffix around the first
 * braces.
 */
#include "editing/TQPasteConversions.h"

#include "model/content/TQExternalCitation.h"

namespace kavrit {

Ref<const TQExternalCitation> TQCitationWithTypedText(const QString& text, const Dictionary& attributes,
                                                      QString* prefixText, QString* suffixText) {
    QString citationText = text.trimmed();
    QString prefix, suffix;
    const qsizetype open = citationText.indexOf(u'{');
    // The search starts at the opening brace, so an earlier closing one is ignored. An unclosed
    // brace leaves the whole text as the citation.
    const qsizetype close = open >= 0 ? citationText.indexOf(u'}', open) : -1;
    if (close > open) {
        prefix = citationText.left(open);
        suffix = citationText.mid(close + 1);
        citationText = citationText.mid(open + 1, close - open - 1).trimmed();
    }
    // Empty braces end here too, before the caller's prefix and suffix are written.
    if (citationText.isEmpty()) return nullptr;
    if (prefixText) *prefixText = prefix;
    if (suffixText) *suffixText = suffix;
    return TQExternalCitation::citationWithTempCitation(
        AttributedString(citationText, Ref<const Dictionary>(makeRef<Dictionary>(attributes))));
}

}  // namespace kavrit

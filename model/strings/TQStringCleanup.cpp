/*
 * Edits plain text by walking its UTF-16 units and judging each one alone, except that a line feed
 * also depends on the unit before it. The functions keep no state between calls. The copying
 * newline conversion runs the in-place one on its own copy, and the title filter asks a helper
 * about each unit.
 */
#include "model/strings/TQStringCleanup.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

#include <limits>

namespace kavrit {

QString stringByTrimmingOptionalUniqunessNumberingWithPrefixExtractedNumber(const QString& s, const QString& prefix,
                                                                            std::int64_t* extractedNumber) {
    // Zeroed first so that each early return below reports 0; the number is written only once the
    // whole suffix has passed.
    if (extractedNumber) *extractedNumber = 0;
    if (prefix.isEmpty()) return s;
    const qsizetype at = s.lastIndexOf(prefix);
    if (at < 0) return s;
    const qsizetype digitsStart = at + prefix.size();
    if (digitsStart >= s.size()) return s;

    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t number = 0;
    for (qsizetype i = digitsStart; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        // One other character after the last prefix rejects the suffix: with the prefix " copy ",
        // "Plan copy 2b" comes back whole.
        if (c < u'0' || c > u'9') return s;
        const int digit = c - u'0';
        // Testing before multiplying avoids signed overflow: 922337203685477580 followed by 7
        // still fits exactly, followed by 8 it becomes kMax, and further digits leave it there.
        number = number > (kMax - digit) / 10 ? kMax : number * 10 + digit;
    }
    if (extractedNumber) *extractedNumber = number;
    return s.left(at);
}

namespace {

bool isStrippedFromTitles(char16_t c) {
    switch (c) {
    case TQReferenceCharacter:
    case TQBookmarkCharacter:
    case TQDateCharacter:
    case TQAutotitleCharacter:
    case TQCitationCharacter:
    case TQHyperlinkCharacter:
    case TQIndexMarkCharacter:
    case TQStoryPointCharacter:
    case TQLiveLocatorCharacter:
    case TQTableCharacter:
    case TQNoteCharacter:
    case TQGraphicObjectCharacter: return true;
    default: break;
    }
    if (c >= TQFirstDocumentVariableCharacter && c <= TQLastDocumentVariableCharacter) return true;
    return TQUDBCharacterIsParagraphBreak(c);
}

}  // namespace

QString stringByStrippingForAutotitleTitle(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (const QChar c : s)
        if (!isStrippedFromTitles(c.unicode())) out.append(c);
    return out;
}

bool hasPrefixCaseInsensitive(const QString& s, const QString& prefix) {
    return !prefix.isEmpty() && s.startsWith(prefix, Qt::CaseInsensitive);
}

// Compacts in place: out never passes i, so a write cannot hit a unit still to be read. previous
// holds the source unit, not the written one, so U+2029 followed by a line feed gives two carriage
// returns.
void convertNewlinesAndStripString(QString& s) {
    qsizetype out = 0;
    char16_t previous = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const char16_t before = previous;
        previous = c;
        switch (c) {
        case 0x2029: s[out++] = QChar(u'\r'); continue;
        case u'\n':
            if (before != u'\r') s[out++] = QChar(u'\r');
            continue;
        case 0x200E:
        case 0x200F:
        case 0x202A:
        case 0x202B:
        case 0x202C:
        case 0x202D:
        case 0x202E: continue;
        default: s[out++] = QChar(c);
        }
    }
    s.truncate(out);
}

QString stringByConvertingNewlinesAndStrippingGarbage(const QString& s) {
    QString copy = s;
    convertNewlinesAndStripString(copy);
    return copy;
}

}  // namespace kavrit

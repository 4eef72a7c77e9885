/*
 * Turns expression fragments and group offsets into pasteboard data and back, leaving the XML form
 * to find's own functions.
 */
#include "app/findui/TQRegexFragments.h"

#include "find/TQRegexXML.h"

#include "base/Log.h"

namespace kavrit {

QByteArray TQRegexFragmentData(const TQRegexGroup& fragment) { return TQRegexXMLData(fragment); }

Ref<const TQRegexGroup> TQRegexFragmentWithData(const QByteArray& data, Error* error) {
    return TQRegexWithXMLData(data, error);
}

QString TQRegexGroupOffsetString(std::int64_t offset) { return QString::number(offset); }

std::int64_t TQRegexGroupOffsetFromString(const QString& text) {
    bool ok = false;
    // toInt also fails beyond 32 bits, so "3000000000" is logged and gives 0.
    const int value = text.trimmed().toInt(&ok, 10);
    if (ok) return value;
    TQLog_imp(1, QStringLiteral("Pasted group offset is no number: \"%1\""), text.left(64));
    return 0;
}

}  // namespace kavrit

// Plain text read from a file: the encoding its bytes tell, and its text in an encoding.

#include "interchange/text/TQPlainTextImport.h"

#include "base/encoding/TQEncodingNumbers.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Splits each unit by shifting, so the bytes come out the same on a machine of either order.
// U+05E9 gives 05 E9 as big-endian and E9 05 as little-endian.
QByteArray utf16(const QString& text, bool bigEndian, bool mark) {
    QByteArray data;
    if (mark) data += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        data += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
    }
    return data;
}

// Hebrew letters next to ASCII make a wrong byte order visible in both bytes of a unit, and the
// final return shows that nothing is cut from the end.
TEST(PlainTextFileData, Decoding) {
    const QString text = QStringLiteral("Shalom \u05E9\u05DC\u05D5\u05DD\r");
    struct Case {
        const char* what;
        QByteArray data;
        std::int32_t encoding;
        QString expected;
    };
    // The first case passes RomanMac with marked data on purpose: the mark outranks the encoding
    // asked for. The case without a mark is read in the machine's order, so its little-endian
    // bytes expect a little-endian machine.
    const Case cases[] = {
        {"little-endian mark", utf16(text, false, true), TQEncodingNumber::RomanMac, text},
        {"big-endian mark", utf16(text, true, true), TQEncodingNumber::Unicode, text},
        {"no mark, encoding 0: nothing lost", utf16(text, false, false), TQEncodingNumber::Unicode, text},
        {"one byte as UTF-16", QByteArray("a"), TQEncodingNumber::Unicode, QString()},
        {"LF", QByteArray("one\ntwo\n"), TQEncodingNumber::RomanWindows, QStringLiteral("one\rtwo\r")},
        {"CRLF", QByteArray("one\r\ntwo\r\n"), TQEncodingNumber::RomanMac, QStringLiteral("one\rtwo\r")},
        {"UTF-8", QByteArray("caf\xC3\xA9\n"), TQEncodingNumber::UTF8, QStringLiteral("caf\u00E9\r")},
        {"UTF-8's mark skipped",
         QByteArray("\xEF\xBB\xBF"
                    "caf\xC3\xA9"),
         TQEncodingNumber::UTF8, QStringLiteral("caf\u00E9")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stringWithFileDataEncoding(c.data, c.encoding), c.expected);
    }
}

TEST(PlainTextFileData, TheBytesTellTheEncodingUnlessOneIsChosen) {
    // None of the rules that look at the bytes can give RomanMac, so a case that ends with it
    // shows that they all declined.
    const std::int32_t fallback = TQEncodingNumber::RomanMac;
    struct Case {
        const char* what;
        QByteArray data;
        std::int32_t chosen;
        std::int32_t expected;
    };
    // E9 and C3 both announce a longer sequence that never comes, so those two cases aren't
    // well-formed UTF-8. The last case holds valid UTF-8 and still keeps the encoding chosen.
    const Case cases[] = {
        {"well-formed UTF-8", QByteArray("caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"), kTQNoImportEncoding,
         TQEncodingNumber::UTF8},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBFplain"), kTQNoImportEncoding, TQEncodingNumber::UTF8},
        {"ASCII", QByteArray("plain words"), kTQNoImportEncoding, TQEncodingNumber::UTF8},
        {"a lone 8-bit byte", QByteArray("caf\xE9"), kTQNoImportEncoding, fallback},
        {"a cut UTF-8 sequence", QByteArray("caf\xC3"), kTQNoImportEncoding, fallback},
        {"UTF-16 by its mark", utf16(QStringLiteral("ab"), true, true), kTQNoImportEncoding, TQEncodingNumber::Unicode},
        {"chosen over the bytes", QByteArray("caf\xC3\xA9"), TQEncodingNumber::RomanWindows,
         TQEncodingNumber::RomanWindows},
    };
    for (const Case& c : cases) EXPECT_EQ(plainTextEncodingOfData(c.data, c.chosen, fallback), c.expected) << c.what;
}

}  // namespace
}  // namespace kavrit

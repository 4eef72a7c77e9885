/*
 * Checks which entries TQEncodingPopup offers, how it keeps its choice, and that the converters
 * can decode the values it hands out. The first two tests drive the popup through setEntries and
 * setEncoding and read it back as titles, with "-" standing for a separator. The last one walks
 * the items themselves and feeds the value behind each encoding to the converter for its range.
 */
#include "app/controls/TQEncodingPopup.h"
#include "app/controls/tests/PopupTestSupport.h"

#include "base/encoding/TQTextEncodingConverters.h"
#include "model/vocabulary/TQEncoding.h"

#include <gtest/gtest.h>

namespace kavrit::encodingpopuptest {
namespace {

using popuptest::entries;

TEST(EncodingPopup, CodePagesInFifteenGroupsAfterTheChosenSpecialEntries) {
    TQEncodingPopup popup;
    const QStringList codePages = entries(popup);
    EXPECT_EQ(codePages.front(), QStringLiteral("Arabic (Mac)"));
    EXPECT_EQ(codePages.back(), QStringLiteral("Ukrainian (ISO8853-5)"));
    // Fourteen separators stand between fifteen groups, none before the first or after the last;
    // without them 42 code pages remain of 56 rows.
    EXPECT_EQ(codePages.count(QStringLiteral("-")), 14);
    EXPECT_EQ(codePages.size() - 14, 42);

    popup.setEntries({.showUnicode = true, .showUTF8 = true, .showAutoDetect = true});
    EXPECT_EQ(entries(popup).mid(0, 6), (QStringList{"Auto detect", "-", "Unicode", "-", "UTF-8", "-"}));
    popup.setEntries({.showUTF8 = true});
    EXPECT_EQ(entries(popup).mid(0, 3), (QStringList{"UTF-8", "-", "Arabic (Mac)"}));
}

TEST(EncodingPopup, HiddenEntriesSelectNothingAndAnUnchangedSetupKeepsTheChoice) {
    TQEncodingPopup popup;
    // No item carries this value, so the selection is cleared to -1 instead of staying on the
    // earlier item.
    popup.setEncoding(TQEncoding::encodingWithValue(65535));
    EXPECT_EQ(popup.currentIndex(), -1);
    popup.setEncoding(TQEncoding::encodingWithValue(3));
    // The same setup as a new popup has, so the choice made above must survive the call.
    popup.setEntries({});
    EXPECT_EQ(popup.currentText(), QStringLiteral("Roman (Windows)"));
}

// Every value offered is one the converters read: an ASCII sample comes back unchanged.
TEST(EncodingPopup, EveryCodePageDecodesASample) {
    TQEncodingPopup popup;
    const QByteArray sample("Kavrit 42\n");
    for (int i = 0; i < popup.count(); ++i) {
        const auto* encoding = static_cast<const TQEncoding*>(popup.representedObjectAt(i).get());
        // Separators carry no encoding object and are passed over.
        if (!encoding) continue;
        const int value = encoding->value();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(sample.constData());
        char16_t out[32] = {};
        // Values 33 to 46 need the multibyte converter; the others go through the 8-bit one.
        const std::size_t written = value >= 33 && value <= 46
                                        ? TQConvertFromMultibyteToUnicode(value, bytes, sample.size(), out, 32)
                                        : TQConvertFrom8BitToUnicode(value, bytes, sample.size(), out, 32);
        EXPECT_EQ(QString(reinterpret_cast<const QChar*>(out), qsizetype(written)), QString::fromLatin1(sample))
            << popup.itemText(i).toStdString();
    }
}

}  // namespace
}  // namespace kavrit::encodingpopuptest

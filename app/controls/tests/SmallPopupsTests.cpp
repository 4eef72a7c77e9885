/*
 * Drives four small popups through their setters and compares the item titles, the selection and
 * the value read back. A value with an item selects it; the interesting cases are values without
 * one, which select Custom, add a bracketed item, or are refused with the old choice kept. The
 * hyphenation popup gets its dictionaries and default name from functions supplied by the test, so
 * the result does not depend on what is installed.
 */
#include "app/controls/TQSmallPopups.h"
#include "app/controls/tests/PopupTestSupport.h"

#include "base/tests/LogCapture.h"
#include "layout/hyphenation/TQHyphenationDictionary.h"
#include "model/styles/TQNoteEnums.h"

#include <gtest/gtest.h>

namespace kavrit::smallpopuptest {
namespace {

using popuptest::entries;

TEST(QuoteStylePopup, TableAsSpelledAndCustomForQuotesNoStyleHas) {
    const auto& styles = TQTypographerQuotesTypePopup::factoryTypographerQuoteOptions();
    ASSERT_EQ(styles.size(), 36u);
    // Identifiers are matched exactly as spelled, case included: "HebrewModern_id" is found and
    // "hebrewModern_id" is not. Correcting a spelling in the table would break the lookup.
    EXPECT_TRUE(TQTypographerQuotesTypePopup::optionsDictionaryForOptionsID(QStringLiteral("czeckPrint_id")));
    EXPECT_TRUE(TQTypographerQuotesTypePopup::optionsDictionaryForOptionsID(QStringLiteral("HebrewModern_id")));
    EXPECT_FALSE(TQTypographerQuotesTypePopup::optionsForOptionsID(QStringLiteral("hebrewModern_id")));
    const auto french = TQTypographerQuotesTypePopup::optionsForOptionsID(QStringLiteral("french_id"));
    EXPECT_EQ(french->doubleOpeningQuotes(), QString::fromUtf8("\u00AB\u202F"));

    TQTypographerQuotesTypePopup popup;
    // The 36 styles take indexes 0 to 35, so what is left from 36 on is the separator and the
    // Custom item.
    EXPECT_EQ(entries(popup).mid(36), (QStringList{"-", "Custom"}));
    EXPECT_FALSE(popup.customItemEnabled());
    const auto us = TQTypographerQuotesTypePopup::optionsForOptionsID(QStringLiteral("englishUS_id"));
    // The identifier decides between styles with equal quotes, and it counts only when its own
    // quotes match. The US quotes fit the UK identifier, so English-UK is chosen; the French ones
    // do not and give Custom, as does an identifier that is not in the table.
    popup.setOptions(*us, QStringLiteral("englishUK_id"));
    EXPECT_EQ(popup.currentText(), QStringLiteral("English-UK"));
    EXPECT_EQ(popup.selectedOptionsID(), QStringLiteral("englishUK_id"));
    popup.setOptions(*french, QStringLiteral("englishUK_id"));
    EXPECT_EQ(popup.currentText(), QStringLiteral("Custom"));
    EXPECT_TRUE(popup.customItemEnabled());
    EXPECT_TRUE(popup.selectedOptionsID().isNull());
    popup.setOptions(*us, QStringLiteral("unknown_id"));
    EXPECT_EQ(popup.currentText(), QStringLiteral("Custom"));
}

TEST(NoteSymbolFormatPopup, GroupsBySuffixAndARefusedPairIsLogged) {
    const QStringList formats{"None", "(#)", "[#]", "#.", "#-"};
    TQReferenceNoteSymbolFormatPopup reference;
    EXPECT_EQ(entries(reference), formats);
    TQNoteNoteSymbolFormatPopup note;
    const QStringList noteEntries = entries(note);
    // Three groups of five formats and two separators make 17: plain at 0 to 4, Tab at 6 to 10,
    // Space at 12 to 16.
    EXPECT_EQ(noteEntries.size(), 17);
    EXPECT_EQ(noteEntries.mid(5, 3), (QStringList{"-", "None + Tab", "(#) + Tab"}));
    EXPECT_EQ(noteEntries.back(), QStringLiteral("#- + Space"));

    const auto* brackets = TQNoteSymbolFormat::noteSymbolFormatWithValue(2);
    note.setNoteSymbolFormat(brackets, TQNoteSymbolSuffix::noteSymbolSuffixWithValue(2));
    EXPECT_EQ(note.currentText(), QStringLiteral("[#] + Space"));
    EXPECT_EQ(note.symbolSuffix()->value(), 2);

    // Capturing starts just before the two calls on the reference popup, so the single expected
    // message also proves that the first call logged nothing.
    LogCapture log;
    reference.setNoteSymbolFormat(brackets);
    // The reference popup has no items with a suffix, so this pair finds none and the brackets
    // stay chosen.
    reference.setNoteSymbolFormat(TQNoteSymbolFormat::noteSymbolFormatWithValue(3),
                                  TQNoteSymbolSuffix::noteSymbolSuffixWithValue(1));
    EXPECT_EQ(reference.noteSymbolFormat(), brackets);
    EXPECT_EQ(log.messages(), QStringList(QStringLiteral(
                                  "-[TQNoteSymbolFormatPopup setNoteSymbolFormat:symbolSuffix:]: can't find item")));
}

// Builds a dictionary from a property list held in memory, with the text, pattern and number keys
// filled by placeholders; only the title matters to the popup. The path is just a label, no file
// is read from it here.
Ref<TQHyphenationDictionary> dictionary(const QString& title) {
    auto plist = Dictionary::make();
    plist->setObjectForKey(String::with(title), TQHyphenationDictionary::kTitleKey);
    for (const QString& key : {TQHyphenationDictionary::kVersionKey, TQHyphenationDictionary::kDescriptionKey,
                               TQHyphenationDictionary::kCreditKey})
        plist->setObjectForKey(String::with(QStringLiteral("1")), key);
    plist->setObjectForKey(Data::with(QByteArray()), TQHyphenationDictionary::kPatternsKey);
    for (const QString& key :
         {TQHyphenationDictionary::kWordLengthMinimumKey, TQHyphenationDictionary::kPreHyphenMinimumKey,
          TQHyphenationDictionary::kPostHyphenMinimumKey})
        plist->setObjectForKey(Number::withInt(2), key);
    return TQHyphenationDictionary::makeWithPropertyList(QStringLiteral("/nowhere/") + title, *plist);
}

TEST(HyphenationDictionaryPopup, AMissingNameIsShownLastUntilAnInstalledOneIsSet) {
    const std::vector<Ref<TQHyphenationDictionary>> installed{dictionary(QStringLiteral("English")),
                                                              dictionary(QStringLiteral("Hebrew"))};
    // Stops here if a property list was refused, since the popup would otherwise be handed a null
    // dictionary.
    ASSERT_TRUE(installed[0] && installed[1]);
    TQHyphenationDictionaryPopup popup(
        nullptr, {.dictionaries = [&] { return installed; }, .defaultName = [] { return QStringLiteral("Hebrew"); }});
    popup.setHyphenationDictionaryName(QStringLiteral("Klingon"));
    // A second missing name replaces the item of the first instead of adding another.
    popup.setHyphenationDictionaryName(QStringLiteral("X"));
    EXPECT_EQ(entries(popup), (QStringList{"English", "Hebrew", "(X)"})) << "one custom item at most";
    // The parentheses belong to the item's title only; the name reads back without them.
    EXPECT_EQ(popup.hyphenationDictionaryName(), QStringLiteral("X"));
    popup.setHyphenationDictionaryName(QStringLiteral("English"));
    EXPECT_EQ(entries(popup), (QStringList{"English", "Hebrew"}));
    EXPECT_EQ(popup.currentText(), QStringLiteral("English"));
    // A null name stands for no choice of its own and resolves through defaultName.
    popup.setHyphenationDictionaryName(QString());
    EXPECT_EQ(popup.hyphenationDictionaryName(), QStringLiteral("Hebrew")) << "the default";
}

TEST(ShortcutPopup, KeysAfterTheModifiersAndUnlistedKeysKeepTheChoice) {
    // Titles join the modifiers and the key, while the object value is the bare key: "2" selects
    // the third entry, after "-" and the item for "1".
    TQShortcutPopup popup(QString::fromUtf8("\u2325\u2318"), {"1", "2"});
    EXPECT_EQ(entries(popup),
              (QStringList{"-", QString::fromUtf8("\u2325\u23181"), QString::fromUtf8("\u2325\u23182")}));
    popup.setObjectValue(QStringLiteral("2"));
    popup.setObjectValue(QStringLiteral("9"));
    EXPECT_EQ(popup.objectValue(), QStringLiteral("2"));
    // Unlike the unlisted "9", an empty value does change the choice, to the "-" item.
    popup.setObjectValue(QString());
    EXPECT_EQ(popup.currentText(), QStringLiteral("-"));
}

}  // namespace
}  // namespace kavrit::smallpopuptest

/*
 * Tests popups for choosing a text language, a spelling dictionary, an OpenType language and an
 * input method. Each fills its list from a source, such as the language manager or a function
 * passed in, and translates between the current item and a value. A value that is not listed gets
 * an extra item after a separator in most of these popups, and that item goes away when a listed
 * value is set. The tests compare the whole list as strings and choose items with real key
 * presses.
 */
#include "app/services/TQLanguagePopups.h"

#include "app/services/TQKeyboardInputSources.h"
#include "app/services/TQTextLanguageManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "platform/foundation/UserDefaults.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit::languagepopupstest {
namespace {

// The first field is the identifier by which languages are looked up and named in the tests below.
const QByteArray kLanguageData = R"("none", "!!!!", "any"
"en", "ENG ", "en_US"
"he", "IWR ", "he_IL")";

class FakeInputSources final : public TQKeyboardInputSources {
public:
    std::vector<TQKeyboardInputSource> enabledKeyboardInputSources() const override { return sources; }
    QString currentKeyboardInputSource() const override { return {}; }
    bool selectKeyboardInputSource(const QString&) override { return false; }
    // The new list is stored before the signal goes out, because listeners read the list again
    // while the signal is being handled.
    void change(std::vector<TQKeyboardInputSource> enabled) {
        sources = std::move(enabled);
        emit enabledSourcesChanged();
    }
    std::vector<TQKeyboardInputSource> sources;
};

QStringList entries(const QComboBox& popup) {
    QStringList out;
    for (int i = 0; i < popup.count(); ++i) {
        // Qt marks a combo box separator by this accessible description. Showing it as "-" lets a
        // test check the grouping along with the names.
        const bool separator =
            popup.itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
        out << (separator ? QStringLiteral("-") : popup.itemText(i));
    }
    return out;
}

// Opens the list, moves down and presses Return, as the user chooses; answers how often the
// owner heard of a choice.
int chooseWithKeys(QComboBox& popup, int downs) {
    int chosen = 0;
    // The activated signal comes from a user's choice and not from setCurrentIndex, so the count
    // leaves out changes made by code.
    const auto connection = QObject::connect(&popup, &QComboBox::activated, [&] { ++chosen; });
    popup.showPopup();
    // The open list has the keyboard, so the keys go to its view and not to the combo box.
    for (int i = 0; i < downs; ++i) QTest::keyClick(popup.view(), Qt::Key_Down);
    QTest::keyClick(popup.view(), Qt::Key_Return);
    QObject::disconnect(connection);
    return chosen;
}

class LanguagePopups : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // The manager gets pointers to the fixture's members. Every spelling language counts as
        // available and the names are fixed, so the lists do not depend on what is installed. An
        // identifier without a name stands for itself.
        manager = std::make_unique<TQTextLanguageManager>(
            TQTextLanguageManagerSources{.support = &support,
                                         .defaults = &defaults,
                                         .inputSources = &sources,
                                         .languageData = kLanguageData,
                                         .spellingLanguageAvailable = [](const QString&) { return true; },
                                         .localizedName =
                                             [](const QString& identifier) {
                                                 static const QHash<QString, QString> names = {
                                                     {"none", "None"}, {"en", "English"}, {"he", "Hebrew"}};
                                                 return names.value(identifier, identifier);
                                             }});
    }

    // Members are destroyed in reverse order: the manager goes first, then the objects it points
    // to, and the directory that holds their files last.
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.filePath("support")};
    UserDefaults defaults{root.filePath("defaults.ini")};
    FakeInputSources sources;
    std::unique_ptr<TQTextLanguageManager> manager;
};

TEST_F(LanguagePopups, ADeletedLanguageIsTheExtraItemUntilAListedOneIsSet) {
    const Ref<TQTextLanguage> mine = makeRef<TQTextLanguage>(QStringLiteral("Mine"), QStringLiteral("TQTL-mine"),
                                                             0x4D494E45, QStringLiteral("en_US"), std::nullopt);
    manager->addCustomLanguage(mine);
    TQTextLanuagePopup popup(nullptr, manager.get());
    const QStringList listed = {"None", "-", "English", "Hebrew", "-", "Mine"};
    ASSERT_EQ(entries(popup), listed);
    // The language leaves the manager, but this test still holds a reference to it. The popup is
    // not touched here, so the shorter list comes from the manager's change notice.
    manager->deleteCustomLanguage(*mine);
    const QStringList remaining = {"None", "-", "English", "Hebrew"};
    ASSERT_EQ(entries(popup), remaining) << "the list change rebuilt the menu";

    popup.setTextLanguage(mine);
    // Setting the deleted language adds a separator and one item to the four entries. Setting it
    // again must stay at six instead of adding another pair.
    EXPECT_EQ(entries(popup), remaining + QStringList({"-", "Mine"}));
    EXPECT_EQ(popup.textLanguage(), mine);
    popup.setTextLanguage(mine);
    EXPECT_EQ(popup.count(), 6) << "the extra item is reused";

    popup.setTextLanguage(manager->languageWithID("he"));
    EXPECT_EQ(entries(popup), remaining);
    EXPECT_EQ(popup.currentText(), "Hebrew");
    // Where no null value is allowed, a null language selects "None".
    popup.setTextLanguage(nullptr);
    EXPECT_EQ(popup.textLanguage(), TQTextLanguage::noneLanguage());
}

TEST_F(LanguagePopups, AnyLanguageAnswersTheNullMarker) {
    TQTextLanuagePopup popup(nullptr, manager.get());
    popup.setAllowNilValue(true);
    EXPECT_EQ(entries(popup), QStringList({"<any language>", "-", "None", "-", "English", "Hebrew"}));
    popup.setTextLanguage(manager->languageWithID("en"));
    // The first item stands for any language and answers the null marker, which isNull recognises,
    // and which is different from choosing "None".
    popup.setCurrentIndex(0);
    EXPECT_TRUE(isNull(popup.textLanguage()));

    // From index 0, the first step lands on "None" at 2 and the second on "English" at 4, as the
    // separators at 1 and 3 cannot be selected.
    EXPECT_EQ(chooseWithKeys(popup, 2), 1);
    EXPECT_EQ(popup.textLanguage(), manager->languageWithID("en")) << "the separators are stepped over";
    popup.setAllowNilValue(false);
    EXPECT_EQ(entries(popup).front(), "None");
}

TEST_F(LanguagePopups, AChangedLanguageListKeepsTheSelection) {
    TQTextLanuagePopup popup(nullptr, manager.get());
    popup.setTextLanguage(manager->languageWithID("he"));
    // The default language gets a group of its own, which puts a separator before Hebrew and moves
    // it from index 3 to 4. The selection must follow the language, not the index.
    manager->setDefaultLanguge(manager->languageWithID("en").get());
    EXPECT_EQ(entries(popup), QStringList({"None", "-", "English", "-", "Hebrew"}));
    EXPECT_EQ(popup.textLanguage(), manager->languageWithID("he"));
    EXPECT_EQ(popup.currentIndex(), 4);
}

TEST_F(LanguagePopups, SpellingDictionaries) {
    // The dictionaries keep the order in which the function lists them, and each is named in its
    // own language.
    TQSpellingDictionaryPopup popup(nullptr, [] { return QStringList({"he_IL", "en_US", "de_DE_frami"}); });
    EXPECT_EQ(entries(popup),
              QStringList({"None", "-", "עברית (ישראל)", "English (United States)", "Deutsch (Deutschland, frami)"}));
    EXPECT_EQ(popup.spellingDictionaryIdentifier(), "");
    EXPECT_EQ(chooseWithKeys(popup, 1), 1);
    EXPECT_EQ(popup.spellingDictionaryIdentifier(), "he_IL");

    // An identifier that is not in the list is shown as it stands, after the five regular entries.
    // Clearing the choice removes the extra pair again and returns to "None".
    popup.setSpellingDictionaryIdentifier("fr_FR");
    EXPECT_EQ(entries(popup).mid(5), QStringList({"-", "fr_FR"}));
    EXPECT_EQ(popup.spellingDictionaryIdentifier(), "fr_FR");
    popup.setSpellingDictionaryIdentifier("");
    EXPECT_EQ(popup.count(), 5);
    EXPECT_EQ(popup.currentIndex(), 0);
}

TEST(SpellingDictionaryNames, TableThenLocaleThenIdentifier) {
    struct Case {
        const char* identifier;
        const char* name;
    };
    // Both hyphens and underscores are accepted between the parts. A language that no source can
    // name comes back as its identifier, unchanged.
    for (const Case& c :
         {Case{"sr-Latn", "Srpski (latinica)"}, Case{"he-IL", "עברית (ישראל)"}, Case{"ar", "العربية"},
          Case{"pt", "Português"}, Case{"de_CH_custom", "Deutsch (Schweiz)"}, Case{"qqq_zz", "qqq_zz"}}) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(TQSpellingDictionaryPopup::localizedNameForSpellingDictionary(QString::fromUtf8(c.identifier)),
                  QString::fromUtf8(c.name));
    }
}

TEST(OpenTypeLanguagePopup, NoneFirstThenTheTagsByTitle) {
    // Titles that would sort "None" last.
    TQOpenTypeLanguagePopup popup(nullptr, [](const QString& name) {
        if (name == "None") return QStringLiteral("zzz none");
        return name == "Hebrew" ? QStringLiteral("aaa hebrew") : name;
    });
    const QStringList listed = entries(popup);
    // "None" and the separator come before the 378 tags.
    ASSERT_EQ(listed.size(), 2 + 378);
    EXPECT_EQ(listed.mid(0, 3), QStringList({"zzz none", "-", "aaa hebrew"}));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The comparison starts with items 2 and 3, leaving out "None" and the separator, which are
    // not part of the sorted run.
    for (qsizetype i = 3; i < listed.size(); ++i)
        ASSERT_LE(collator.compare(listed[i - 1], listed[i]), 0) << listed[i].toStdString();
    EXPECT_EQ(popup.openTypeLanguage(), kTQTextLanguageNoneOpenTypeTag);

    popup.setOpenTypeLanguage(0x4A494920);  // "JII "
    EXPECT_EQ(popup.currentText(), "Yiddish");
    // One step down from Yiddish is the next title, Yoruba. Its tag is four characters packed from
    // the high byte down: 0x59, 0x42, 0x41 and 0x20 are "YBA ".
    EXPECT_EQ(chooseWithKeys(popup, 1), 1);
    EXPECT_EQ(popup.openTypeLanguage(), 0x59424120u) << "Yoruba";
    // Unlike the other popups, this one adds no item for an unknown tag: nothing is selected, and
    // the answer is then 0 rather than the tag that was set.
    popup.setOpenTypeLanguage(0x51515151);
    EXPECT_EQ(popup.currentIndex(), -1);
    EXPECT_EQ(popup.openTypeLanguage(), 0u);
}

TEST(OpenTypeLanguagePopup, TheShippedTitlesAreTheEnglishNames) {
    // No title function is passed here, so the popup's own titles are used.
    TQOpenTypeLanguagePopup popup;
    popup.setOpenTypeLanguage(0x42435220);  // "BCR "
    EXPECT_EQ(popup.currentText(), "BibleCree");
    EXPECT_EQ(popup.itemText(0), "None");
}

TEST_F(LanguagePopups, InputSourcesAndOneNoLongerEnabled) {
    // The second source has no localized name, so its identifier is shown instead.
    sources.sources = {{.identifier = "xkb:us", .localizedName = "English (US)"}, {.identifier = "xkb:il"}};
    TQInputMethodPopup popup(nullptr, manager.get());
    EXPECT_EQ(entries(popup), QStringList({"None", "-", "English (US)", "xkb:il"}));
    EXPECT_EQ(popup.inputMethod(), "");

    popup.setInputMethod("xkb:il");
    // The chosen source disappears from the enabled ones. It moves behind a separator as the extra
    // item and remains the value, so the choice is not lost when a source is switched off.
    sources.change({{.identifier = "xkb:us", .localizedName = "English (US)"}});
    EXPECT_EQ(entries(popup), QStringList({"None", "-", "English (US)", "-", "xkb:il"}));
    EXPECT_EQ(popup.inputMethod(), "xkb:il");
    // With no step down, Return picks the item that is already current. The owner still hears of
    // it, and the value stays the same.
    EXPECT_EQ(chooseWithKeys(popup, 0), 1) << "Return on the shown item";
    EXPECT_EQ(popup.inputMethod(), "xkb:il");

    // Choosing an enabled source drops the extra item, and with it the last trace of the one that
    // is gone.
    popup.setInputMethod("xkb:us");
    EXPECT_EQ(entries(popup), QStringList({"None", "-", "English (US)"}));
    popup.setInputMethod(QString());
    EXPECT_EQ(popup.currentIndex(), 0);
}

}  // namespace
}  // namespace kavrit::languagepopupstest

/*
 * Runs the text language manager against a small in-memory language table, a temporary support
 * directory with its own defaults file, and a scripted list of keyboard sources. Most tests build
 * the manager through make(). Building a second one in the same test stands for a restart, because
 * the directory and the defaults belong to the fixture and outlive the manager. Tests that need
 * favourites or keyboard switching pass a FakeInputSources; the others run with no sources at all.
 */
#include "app/services/TQTextLanguageManager.h"

#include "app/services/TQKeyboardInputSources.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "platform/foundation/UserDefaults.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {
namespace {

// The built-in rows the tests read; the last line is too short and is skipped.
const QByteArray kLanguageData = R"("none", "!!!!", "any"
"en", "ENG ", "en_US", 1033, 2057
"ar", "ARA ", "ar", 1025
"he", "IWR ", "he_IL", 1037
"fa", "FAR ", "fa_IR"
"xx", "XXX ")";

// Stands in for the system's keyboard list. Tests write the two public fields directly to change
// state silently, or call change() when the manager has to be told.
class FakeInputSources final : public TQKeyboardInputSources {
public:
    std::vector<TQKeyboardInputSource> enabledKeyboardInputSources() const override { return sources; }
    QString currentKeyboardInputSource() const override { return current; }
    // Accepts any identifier, listed in sources or not, and only records it, so a test can read
    // back which keyboard the manager asked for.
    bool selectKeyboardInputSource(const QString& identifier) override {
        current = identifier;
        return true;
    }
    // The list is replaced before the signal goes out, so a listener that reads it back sees the
    // new sources.
    void change(std::vector<TQKeyboardInputSource> enabled) {
        sources = std::move(enabled);
        emit enabledSourcesChanged();
    }

    std::vector<TQKeyboardInputSource> sources;
    QString current;
};

// Gives each test its own directory and defaults, so nothing saved by one test reaches another.
class TextLanguages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // The manager gets plain pointers to the fixture's members and to the sources, so a test
    // declares its sources before the manager. The spelling check refuses only "fa_IR", which
    // leaves Farsi as the one row with a named but unavailable speller.
    std::unique_ptr<TQTextLanguageManager> make(TQKeyboardInputSources* sources = nullptr) {
        return std::make_unique<TQTextLanguageManager>(TQTextLanguageManagerSources{
            .support = &support,
            .defaults = &defaults,
            .inputSources = sources,
            .languageData = kLanguageData,
            .spellingLanguageAvailable = [](const QString& l) { return l != "fa_IR"; },
            .localizedName =
                [](const QString& identifier) {
                    static const QHash<QString, QString> names = {
                        {"none", "None"}, {"en", "English"}, {"ar", "Arabic"}, {"he", "Hebrew"}, {"fa", "Farsi"}};
                    // An identifier without an entry is returned as its own name.
                    return names.value(identifier, identifier);
                }});
    }
    // A null entry in a language list is a menu separator and is written as "--", so that one
    // string list shows both order and grouping.
    static QStringList names(const std::vector<Ref<TQTextLanguage>>& list) {
        QStringList out;
        for (const Ref<TQTextLanguage>& language : list) out.append(language ? language->name() : QString("--"));
        return out;
    }
    // Each call takes a new identifier, so two languages with the same name remain different
    // languages.
    Ref<TQTextLanguage> custom(const QString& name, const QString& inputMethod) {
        return makeRef<TQTextLanguage>(name, TQTextLanguage::generateUniqueIdentifier(), 0x43555354, "en_US",
                                       inputMethod);
    }

    // Declared first because the two members below build their paths from it; being destroyed
    // last, the directory also outlasts them.
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.filePath("support")};
    UserDefaults defaults{root.filePath("defaults.ini")};
};

TEST_F(TextLanguages, TheShippedLanguageData) {
    // No language data and no name function are given here, so this manager works from its own
    // defaults instead of the table above.
    TQTextLanguageManager manager(
        {.support = &support, .defaults = &defaults, .spellingLanguageAvailable = [](const QString&) { return true; }});
    const auto& languages = manager.builtInLanguages();
    ASSERT_GE(languages.size(), 5u);
    EXPECT_TRUE(languages.front()->isNone());
    for (const char* identifier : {"en", "ar", "he", "fa"})
        EXPECT_TRUE(manager.languageWithID(identifier)) << identifier;
    for (const Ref<TQTextLanguage>& language : languages) {
        SCOPED_TRACE(language->identifier().toStdString());
        EXPECT_NE(language->name(), language->identifier());  // every row has a name
        // Looking up a row's tag has to return that very row, so two rows sharing a tag would fail
        // here. The none language is the exception: its tag must not lead back to it.
        EXPECT_EQ(manager.languageForOpenTypeLanguage(language->openTypeLanguage()) == language, !language->isNone());
    }
    EXPECT_EQ(manager.languageForRTFLanguageCode(1037)->identifier(), "he");
}

TEST_F(TextLanguages, DefaultLanguageIsStoredUnderTheVersionedKey) {
    {
        // Nothing is stored yet; asking for the default gives none and leaves "none" under the
        // versioned key.
        auto manager = make();
        EXPECT_TRUE(manager->defaultLanguage()->isNone());
        EXPECT_EQ(defaults.stringForKey("TQDefaultTextLanguage.v1"), "none");
    }
    // With the versioned key gone and only the older key set, a new manager takes "he" from the
    // older key and writes it under the versioned one.
    defaults.removeObjectForKey("TQDefaultTextLanguage.v1");
    defaults.setStringForKey("he", "TQDefaultTextLanguage");
    auto manager = make();
    EXPECT_EQ(manager->defaultLanguage()->identifier(), "he");
    EXPECT_EQ(defaults.stringForKey("TQDefaultTextLanguage.v1"), "he");
    // An unknown identifier falls back to none and is rewritten.
    defaults.setStringForKey("zz", "TQDefaultTextLanguage.v1");
    // The manager made before the key changed is asked again, so the stored value has to be read
    // on each call and not remembered.
    EXPECT_TRUE(manager->defaultLanguage()->isNone());
    EXPECT_EQ(defaults.stringForKey("TQDefaultTextLanguage.v1"), "none");
}

TEST_F(TextLanguages, BuiltInLanguagesAndTheFullList) {
    auto manager = make();
    // None comes first and the rest are sorted by their shown names, not by row: the table has en,
    // ar, he, fa, the list Arabic, English, Farsi, Hebrew.
    EXPECT_EQ(names(manager->builtInLanguages()), QStringList({"None", "Arabic", "English", "Farsi", "Hebrew"}));
    EXPECT_EQ(names(manager->fullLanguageList()), QStringList({"None", "--", "Arabic", "English", "Farsi", "Hebrew"}));
    EXPECT_EQ(manager->languageWithID("en")->spellingLanguage(), "en_US");
    // The table names "fa_IR", but the fixture's check refuses it, so the language ends up with an
    // empty speller.
    EXPECT_EQ(manager->languageWithID("fa")->spellingLanguage(), "");
    // The none row is the one shared none object, not an equal copy.
    EXPECT_EQ(manager->builtInLanguages().front(), TQTextLanguage::noneLanguage());

    // A default language moves into a group of its own after None and leaves the sorted group, so
    // Hebrew appears once. Custom languages form the last group.
    manager->setDefaultLanguge(manager->languageWithID("he").get());
    const Ref<TQTextLanguage> mine = custom("Mine", "unused");
    manager->addCustomLanguage(mine);
    EXPECT_EQ(names(manager->fullLanguageList()),
              QStringList({"None", "--", "Hebrew", "--", "Arabic", "English", "Farsi", "--", "Mine"}));
}

TEST_F(TextLanguages, RTFCodesAndOpenTypeTags) {
    auto manager = make();
    struct Case {
        std::int32_t code;
        const char* identifier;
    };
    // One row may carry several codes: 1033 and 2057 both lead to "en". A code found in no row,
    // such as 9999, gives the none language and not null.
    for (const Case& c : {Case{1033, "en"}, Case{2057, "en"}, Case{1037, "he"}, Case{9999, "none"}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(manager->languageForRTFLanguageCode(c.code)->identifier(), c.identifier);
    }
    // The way back is not symmetrical: of the two codes of "en" the first is returned, and a row
    // without codes, such as "fa", gives 0.
    EXPECT_EQ(manager->rtfLanguageCodeForLanguage(manager->languageWithID("en").get()), 1033);
    EXPECT_EQ(manager->rtfLanguageCodeForLanguage(manager->languageWithID("fa").get()), 0);

    // Unlike the code lookup, the tag lookup returns null for the none tag, so callers have to
    // check the result.
    EXPECT_FALSE(manager->languageForOpenTypeLanguage(kTQTextLanguageNoneOpenTypeTag));
    EXPECT_EQ(manager->languageForOpenTypeLanguage(0x49575220)->identifier(), "he");  // "IWR "
    // A tag found in no row yields a language made for it, named after its four characters: 0x51
    // is 'Q', hence 'QQQQ'. It has no speller and is not listed among the custom languages.
    const Ref<TQTextLanguage> unknown = manager->languageForOpenTypeLanguage(0x51515151);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->name(), "Custom OT 'QQQQ'");
    EXPECT_EQ(unknown->spellingLanguage(), "");
    EXPECT_TRUE(manager->customLanguages().empty());
    // The made language is kept, so asking again with the same tag returns the same object.
    EXPECT_EQ(manager->languageForOpenTypeLanguage(0x51515151), unknown);
}

TEST_F(TextLanguages, CustomLanguagesAndSettingsSurviveARestart) {
    // Held for the whole test, so the second manager finds this living object by its identifier
    // and the comparison below can be one of objects.
    const Ref<TQTextLanguage> mine = custom("Mine", "us");
    {
        auto manager = make();
        manager->addCustomLanguage(mine);
        manager->languageWithID("ar")->setSpellingLanguage("ar_SA");
        // Changing a speller on a built-in language is followed by an explicit save; the new
        // manager must then show "ar_SA" in place of the table's value.
        manager->saveLanguages();
    }
    auto manager = make();
    ASSERT_EQ(manager->customLanguages().size(), 1u);
    EXPECT_EQ(manager->customLanguages().front(), mine);
    EXPECT_EQ(manager->languageWithID("ar")->spellingLanguage(), "ar_SA");
    manager->deleteCustomLanguage(*mine);
    // The manager that did the deleting is still alive here, so the deletion must already be on
    // disk and cannot wait for its destructor.
    EXPECT_TRUE(make()->customLanguages().empty());
}

// Every tag and name comes back from the file as saved, whatever bytes or characters it holds.
TEST_F(TextLanguages, CustomLanguagesReadBackFromTheFileExactly) {
    // Values that a careless text format would damage: a tag of four zero bytes, one with 0x01
    // between letters (41 42 01 42), one with three bytes above 0x7F (80 A0 FF 41), and a name
    // that begins with a NUL character.
    const struct {
        std::uint32_t tag;
        QString name;
    } cases[] = {
        {0x00000000, QStringLiteral("Tag zero")},
        {0x41420142, QStringLiteral("Control\u0001byte")},
        {0x80A0FF41, QStringLiteral("High bytes")},
        {0x43555354, QString(QChar(0)) + QStringLiteral("NUL name")},
    };
    QStringList saved;
    {
        // The block ends this manager before its file is read and rewritten, so it cannot write
        // over the edited contents later.
        auto manager = make();
        for (const auto& c : cases) {
            const auto language =
                makeRef<TQTextLanguage>(c.name, TQTextLanguage::generateUniqueIdentifier(), c.tag, "en_US", "us");
            manager->addCustomLanguage(language);
            saved.append(language->identifier());
        }
    }
    // Languages of this process are found by identifier; fresh identifiers make the next manager
    // build its languages from the file, as another process does.
    QDirIterator files(root.path(), {"*.languages"}, QDir::Files, QDirIterator::Subdirectories);
    // Adding the languages was enough to produce the file; this test never calls saveLanguages().
    ASSERT_TRUE(files.hasNext());
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray contents = file.readAll();
    file.close();
    QStringList fresh;
    // Identifiers are swapped as UTF-8 text inside the raw file. If one were not found there, the
    // comparison with fresh below would fail.
    for (const QString& identifier : saved) {
        fresh.append(TQTextLanguage::generateUniqueIdentifier());
        contents.replace(identifier.toUtf8(), fresh.back().toUtf8());
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();

    const auto reader = make();
    const auto& read = reader->customLanguages();
    // The size is asserted before the loop because the loop indexes fresh and cases by the
    // position in read; it also relies on the saved order being kept.
    ASSERT_EQ(read.size(), std::size(cases));
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]->identifier(), fresh[qsizetype(i)]);
        EXPECT_EQ(read[i]->openTypeLanguage(), cases[i].tag) << cases[i].name.toStdString();
        EXPECT_EQ(read[i]->name(), cases[i].name);
    }
}

TEST_F(TextLanguages, FavouritesFollowTheEnabledSources) {
    FakeInputSources sources;
    // Each source is its identifier followed by the languages it types: "us" gives English, "il"
    // Hebrew.
    sources.sources = {{"us", {"en"}}, {"il", {"he"}}};
    auto manager = make(&sources);
    // A custom language has no source of its own; it becomes a favourite because the input method
    // it names, "il", is enabled.
    const Ref<TQTextLanguage> mine = custom("Mine", "il");
    manager->addCustomLanguage(mine);
    EXPECT_EQ(names(manager->favoriteLanguages()), QStringList({"English", "Hebrew", "Mine"}));
    // A custom favourite is listed once, among the favourites.
    EXPECT_EQ(names(manager->fullLanguageList()),
              QStringList({"None", "--", "English", "Hebrew", "Mine", "--", "Arabic", "Farsi"}));

    int changes = 0;
    QObject::connect(manager.get(), &TQTextLanguageManager::inputMethodListChanged, [&] { ++changes; });
    // Taking "il" away removes both Hebrew and Mine from the favourites, while "ir" brings in
    // Farsi. The whole change is announced once.
    sources.change({{"us", {"en"}}, {"ir", {"fa"}}});
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(names(manager->favoriteLanguages()), QStringList({"English", "Farsi"}));
    manager->deleteCustomLanguage(*mine);
}

TEST_F(TextLanguages, TogglingAndCycling) {
    FakeInputSources sources;
    sources.sources = {{"us", {"en"}}, {"il", {"he"}}, {"sa", {"ar"}}};
    auto manager = make(&sources);
    manager->setDefaultLanguge(manager->languageWithID("fa").get());
    // The default language leads the favourites even though no enabled source types it; the others
    // follow sorted by name.
    ASSERT_EQ(names(manager->favoriteLanguages()), QStringList({"Farsi", "Arabic", "English", "Hebrew"}));

    // The document view reaches the manager through the hook.
    ScopedHook bound(TQInputLanguageSwitch::sharedHook(), static_cast<TQInputLanguageSwitch*>(manager.get()));
    // The reference comes from the hook, so it is good only while bound is alive.
    TQInputLanguageSwitch& input = *TQInputLanguageSwitch::shared();
    EXPECT_EQ(input.currentInputLanguage(false)->name(), "Farsi");
    // Positions are Farsi 0, Arabic 1, English 2, Hebrew 3. With no earlier language to return to,
    // the first toggle goes from 0 to 2; the later ones swap between the last two languages used.
    input.toggleInputLanguage();  // nothing before: two favourites ahead
    EXPECT_EQ(input.currentInputLanguage(false)->name(), "English");
    input.toggleInputLanguage();
    EXPECT_EQ(input.currentInputLanguage(false)->name(), "Farsi");
    input.toggleInputLanguage();
    EXPECT_EQ(input.currentInputLanguage(false)->name(), "English");
    // Cycling moves one place at a time: from English at 2 to Hebrew at 3, then past the end back
    // to Farsi at 0.
    input.cycleInputLanguage();
    EXPECT_EQ(input.currentInputLanguage(false)->name(), "Hebrew");
    input.cycleInputLanguage();
    EXPECT_EQ(input.currentInputLanguage(false)->name(), "Farsi");
}

// No sources and a none default leave no favourites to move to, so toggling and cycling must keep
// Arabic. Toggling twice also covers the case where a previous language might have been
// remembered.
TEST_F(TextLanguages, WithoutFavouritesTheLanguageStays) {
    auto manager = make();
    manager->setCurrentInputLanguage(manager->languageWithID("ar"));
    manager->toggleInputLanguage();
    manager->toggleInputLanguage();
    manager->cycleInputLanguage();
    EXPECT_EQ(manager->currentInputLanguage(false)->identifier(), "ar");
}

TEST_F(TextLanguages, KeyboardSynchronisation) {
    FakeInputSources sources;
    sources.sources = {{"us", {"en"}}, {"il", {"he"}}};
    sources.current = "us";
    auto manager = make(&sources);
    // The switch is written to the defaults as well as to this manager.
    manager->setLanguageKeyboardSynchronisationEnabled(true);
    EXPECT_TRUE(defaults.boolForKey(kTQTextLanguageManagerLanguageKeyboardSynchronisationEnabled));

    EXPECT_EQ(manager->currentInputLanguage(true)->identifier(), "en");
    // Set without any signal, as when the user changes keyboard elsewhere, so the manager has to
    // read the current source when asked.
    sources.current = "il";
    EXPECT_EQ(manager->currentInputLanguage(true)->identifier(), "he");
    // A language chosen while a source is current (here by an editor) is that source's next time.
    static_cast<TQTextLanguageUIManager&>(*manager).setCurrentInputLanguage(*manager->languageWithID("ar"));
    EXPECT_EQ(manager->currentInputLanguage(true)->identifier(), "ar");
    // English belongs to "us", so choosing it also moves the keyboard from "il" to "us". Arabic,
    // chosen above, has no source here and left the keyboard alone.
    manager->setCurrentInputLanguage(manager->languageWithID("en"));
    EXPECT_EQ(sources.current, "us");
    EXPECT_EQ(manager->currentInputLanguage(true)->identifier(), "en");
    // Back on "il" the answer is Arabic, not Hebrew: the choice made there outlived the switch to
    // "us" and replaces the source's own language.
    sources.current = "il";
    EXPECT_EQ(manager->currentInputLanguage(true)->identifier(), "ar");
    // Without synchronisation the keyboard is not read.
    manager->setLanguageKeyboardSynchronisationEnabled(false);
    // "us" would give English if it were read; the answer stays at Arabic, the last language in
    // use.
    sources.current = "us";
    EXPECT_EQ(manager->currentInputLanguage(true)->identifier(), "ar");
}

}  // namespace
}  // namespace kavrit

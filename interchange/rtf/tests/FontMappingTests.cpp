// The RTF font mapping: the user's table, the import setting and the panel's rows.
#include "interchange/rtf/tests/RTFTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace kavrit {

namespace {

using namespace rtftest;

// Stands in for the modal panel: it counts its runs and lets a test change the rows in place. With
// no edit set it answers true, like a user who accepts the rows untouched. An edit that returns
// false is a cancel.
class RecordingPanel final : public TQRTFFontMatchingPanel {
public:
    bool runModal(std::vector<TQRTFFontMatchingRow>& rows) override {
        ++shown;
        return edit ? edit(rows) : true;
    }
    int shown = 0;
    std::function<bool(std::vector<TQRTFFontMatchingRow>&)> edit;
};

// Numbers the fonts from 0 in the order given, so a test can find an entry again by its position.
// A name given twice yields two entries with different numbers.
Ref<TQRTIFFontTable> fontTable(std::initializer_list<const char*> names) {
    auto table = makeRef<TQRTIFFontTable>();
    std::int32_t number = 0;
    for (const char* name : names) {
        // The setters describe one entry and buildFont() completes it, so it has to come last in
        // each turn.
        table->setFontNumber(number++);
        table->setFontType(2);
        table->setFontName(QString::fromUtf8(name));
        table->buildFont();
    }
    return table;
}

// Returns the first row with exactly this name, or null. The pointer goes into the caller's vector
// and holds only while that vector isn't resized.
TQRTFFontMatchingRow* rowNamed(std::vector<TQRTFFontMatchingRow>& rows, const char* name) {
    for (auto& row : rows)
        if (row.name == QString::fromUtf8(name)) return &row;
    return nullptr;
}

}  // namespace

// Each case saves a mapping table, resolves a font table under one import setting, then checks
// four results: how often the panel ran, the answer, the font of each entry, and the table read
// back from storage.
TEST(RTFFontMapping, PanelSettingStoredTableAndRows) {
    using Edit = std::function<bool(std::vector<TQRTFFontMatchingRow>&)>;
    const struct Case {
        const char* what;
        std::int64_t handling;
        bool blockPanel;
        std::vector<TQRTFFontManager::Mapping> stored;
        std::initializer_list<const char*> fonts;
        // Left empty, the panel accepts its rows unchanged.
        Edit edit;
        int shown;
        bool answer;
        // Compared index by index, so the order of the entries counts too.
        std::vector<TQRTFFontManager::Mapping> storedAfter;
    } cases[] = {
        {"every font found, handling 2: no panel", 2, false, {}, {"DejaVu Sans", "DejaVu Serif"}, {}, 0, true, {}},
        {"mapped by the user's table: no panel",
         2,
         false,
         {{"Foo", "DejaVu Sans", "Book"}},
         {"Foo"},
         {},
         0,
         true,
         {{"Foo", "DejaVu Sans", "Book"}}},
        {"handling 1 always shows it", 1, false, {}, {"DejaVu Sans"}, {}, 1, true, {}},
        {"an unmatched name shows it", 2, false, {}, {"No Such Font"}, {}, 1, true, {}},
        {"handling 0 never", 0, false, {}, {"No Such Font"}, {}, 0, true, {}},
        {"another value is 0", 7, false, {}, {"No Such Font"}, {}, 0, true, {}},
        {"blockPanel never shows it", 1, true, {}, {"No Such Font"}, {}, 0, true, {}},
        {"unticking a stored name removes it",
         1,
         false,
         {{"Foo", "DejaVu Sans", "Book"}},
         {"Foo"},
         [](auto& rows) {
             TQRTFFontMatchingRow* row = rowNamed(rows, "Foo");
             // nameMatched is false for a name the stored table maps and true for the red row of
             // an unmatched font, so here it has to be false.
             EXPECT_TRUE(row && row->isDefault() && !row->nameMatched);  // bold, ticked
             row->toggleDefault();
             EXPECT_FALSE(row->isDefault());
             return true;
         },
         1,
         true,
         {}},
        {"a face for a red row, ticked, is stored",
         2,
         false,
         {},
         {"No Such Font"},
         [](auto& rows) {
             TQRTFFontMatchingRow* row = rowNamed(rows, "No Such Font");
             EXPECT_TRUE(row && row->nameMatched);  // red
             // Choosing a face clears the red state, and the tick then makes the choice a stored
             // mapping. The expected entry carries exactly this family and face.
             row->chooseFace(QStringLiteral("DejaVu Serif"), QStringLiteral("Bold"));
             EXPECT_FALSE(row->nameMatched);
             row->toggleDefault();
             return true;
         },
         1,
         true,
         {{"No Such Font", "DejaVu Serif", "Bold"}}},
        {"cancel changes nothing",
         1,
         false,
         {{"Foo", "DejaVu Sans", "Book"}},
         {"Foo"},
         [](auto& rows) {
             // The row is really changed before the cancel, so the case shows that edits are
             // dropped, not merely that none were made.
             rows.front().toggleDefault();
             return false;
         },
         1,
         false,
         {{"Foo", "DejaVu Sans", "Book"}}},
    };
    for (const Case& c : cases) {
        // A new folder and new defaults for each case, so no mapping or setting carries over to
        // the next.
        PrivateFontMapping mapping;
        RecordingPanel panel;
        panel.edit = c.edit;
        // Declared after the panel and so destroyed before it: the hook doesn't outlive the object
        // it points to.
        const ScopedHook<TQRTFFontMatchingPanel*> bound(TQRTFFontMatchingPanelHook(), &panel);
        // The table is loaded, filled and then saved and released before the resolve. Cases that
        // store nothing take the same path, so a save without additions must succeed as well.
        mapping.manager.loadFontMappingTable();
        for (const auto& m : c.stored)
            mapping.manager.addDefaultFont(m.rtfFont, *TQCharacterFont::make(m.family, m.face, false));
        ASSERT_TRUE(mapping.manager.saveAndReleaseFontMappingTable()) << c.what;
        mapping.manager.setImportHandling(c.handling);
        const Ref<TQRTIFFontTable> table = fontTable(c.fonts);
        // The answer is false only for the cancelled case; a panel that isn't shown counts as
        // consent.
        EXPECT_EQ(mapping.manager.resolveFontTable(*table, false, c.blockPanel), c.answer) << c.what;
        EXPECT_EQ(panel.shown, c.shown) << c.what;
        // After a true answer even "No Such Font" has a font, with or without a panel. After a
        // cancel no entry has one.
        for (const auto& [number, entry] : table->fontTable())
            EXPECT_EQ(entry.characterFont != nullptr, c.answer) << c.what << " " << entry.name.toStdString();
        const auto after = mapping.manager.storedFontMappingTable();
        // Ends the test on a mismatch, because the loop below indexes both lists by the size of
        // one.
        ASSERT_EQ(after.size(), c.storedAfter.size()) << c.what;
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].rtfFont, c.storedAfter[i].rtfFont) << c.what;
            EXPECT_EQ(after[i].family, c.storedAfter[i].family) << c.what;
            EXPECT_EQ(after[i].face, c.storedAfter[i].face) << c.what;
        }
    }
}

TEST(RTFFontMapping, StorageDefaultsAndRepeatedNames) {
    PrivateFontMapping mapping;
    // With nothing set, the defaults give 2, the value under which the cases above show the panel
    // just for a font that is neither found nor mapped.
    EXPECT_EQ(mapping.manager.getImportHandling(), 2);
    // Stored under its key and version in its file from the first use.
    EXPECT_TRUE(mapping.support.loadResourceWithKeyVersionFolderFileExtensionCreateFile(
        QStringLiteral("RTFFontMappingTable"), 1, QStringLiteral("Font Mappings"), QStringLiteral("RTF Font Mappings"),
        QStringLiteral("plist"), false, nullptr));
    // The same mapping again changes nothing and writes nothing.
    mapping.manager.loadFontMappingTable();
    const auto font = TQCharacterFont::make(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), false);
    mapping.manager.addDefaultFont(QStringLiteral("Foo"), *font);
    ASSERT_TRUE(mapping.manager.saveAndReleaseFontMappingTable());
    mapping.manager.loadFontMappingTable();
    // Same name and same font after a reload, so the comparison is with the saved entry, not with
    // one added in this session.
    mapping.manager.addDefaultFont(QStringLiteral("Foo"), *font);
    EXPECT_FALSE(mapping.manager.fontMappingTableMadeChanges());
    // Names compare exactly.
    EXPECT_FALSE(mapping.manager.mapFontWithRTFName(QStringLiteral("foo")));
    EXPECT_TRUE(mapping.manager.mapFontWithRTFName(QStringLiteral("Foo")));
    // Lets go of the table loaded above, so the resolve below starts without one held, as in the
    // test before.
    mapping.manager.saveAndReleaseFontMappingTable();
    // Two entries of one name: two rows, each writing its own entry.
    const Ref<TQRTIFFontTable> table = fontTable({"No Such Font", "No Such Font"});
    RecordingPanel panel;
    panel.edit = [](auto& rows) {
        EXPECT_EQ(rows.size(), 2u);
        // Only the second row is changed. If rows of one name shared an entry, both fonts would
        // become DejaVu Serif.
        rows[1].chooseFamily(QStringLiteral("DejaVu Serif"));
        return true;
    };
    const ScopedHook<TQRTFFontMatchingPanel*> bound(TQRTFFontMatchingPanelHook(), &panel);
    // No import setting is needed here: the name is unmatched, so the default of 2 already shows
    // the panel.
    ASSERT_TRUE(mapping.manager.resolveFontTable(*table, false, false));
    const auto* first = table->fontTable().at(0).characterFont.get();
    const auto* second = table->fontTable().at(1).characterFont.get();
    ASSERT_TRUE(first && second);
    // The first entry keeps its substitute, which this check needs to be of another family than
    // DejaVu Serif.
    EXPECT_NE(first->family(), second->family());
}

// A pipe or a device in the table's place (a pipe was waited on without end, a device read until
// memory ran out) is refused at once: the table is empty and is not written over.
TEST(RTFFontMapping, APipeOrDeviceAsTheTableIsRefusedAtOnce) {
    const auto font = TQCharacterFont::make(QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), false);
    // Null stands for the pipe, which is made in place; the device is reached through a link. The
    // cast gives both list elements one type, without which the loop wouldn't compile.
    for (const char* device : {static_cast<const char*>(nullptr), "/dev/zero"}) {
        QTemporaryDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("support/Font Mappings"))));
        // The same folder and file name the manager's own storage uses, as the test above shows,
        // so the manager meets the pipe or link as its table.
        const QString table = dir.filePath(QStringLiteral("support/Font Mappings/RTF Font Mappings.plist"));
        if (device)
            ASSERT_TRUE(QFile::link(QString::fromLatin1(device), table));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(table).constData(), 0600), 0);
        // Laid out like PrivateFontMapping, but built by hand so that the pipe or link is in place
        // before the manager exists.
        TQApplicationSupportResourceManager support{dir.filePath(QStringLiteral("support"))};
        UserDefaults defaults{dir.filePath(QStringLiteral("defaults"))};
        TQRTFFontManager manager{support, defaults};
        // Opening a pipe for reading normally blocks until a writer comes, and none does here, so
        // a plain open would hang the test at this call.
        manager.loadFontMappingTable();
        EXPECT_FALSE(manager.mapFontWithRTFName(QStringLiteral("Foo"))) << table.toStdString();
        // Gives the save something to write, so that its false below is a refusal and not just an
        // unchanged table.
        manager.addDefaultFont(QStringLiteral("Foo"), *font);
        EXPECT_FALSE(manager.saveAndReleaseFontMappingTable()) << table.toStdString();
        // isFile() follows links and is false for pipes and devices; true would mean that a
        // regular file had taken their place.
        EXPECT_FALSE(QFileInfo(table).isFile()) << table.toStdString() << ": written over";
    }
}

TEST(RTFFontMapping, ACancelledPanelEndsTheImport) {
    // Installs itself as the global delegate, so both reads below resolve their font tables
    // through its mapping and import setting.
    TestDelegate delegate;
    delegate.mapping.manager.setImportHandling(1);
    RecordingPanel panel;
    panel.edit = [](auto&) { return false; };
    const ScopedHook<TQRTFFontMatchingPanel*> bound(TQRTFFontMatchingPanelHook(), &panel);
    // DejaVu Sans would be found, but handling 1 shows the panel anyway. The name before the colon
    // tells that the exception isn't the invalid-RTF one, for which readFailure() gives the reason
    // alone.
    EXPECT_EQ(readFailure("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}x}"), QStringLiteral("TQRTFUserCaneled:User Canceled"));
    // A blocked panel never asks.
    auto builder = makeRef<TQRTFDocumentBuilderImp>(nullptr);
    builder->setBlockFontMatchingPanel(true);
    TQRTFParserImp(QByteArrayLiteral("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}x}"), *builder, nullptr, nullptr).parseRTF();
    // Still 1 from the first read. The second parse must also finish without an exception, since
    // nothing here catches one.
    EXPECT_EQ(panel.shown, 1);
}

}  // namespace kavrit

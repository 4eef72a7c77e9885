/*
 * Exercises keeping reference formats as .refformat files, one per name, in a folder below a
 * temporary support directory. Saving writes a file and posts a signal, loading goes by file name,
 * and the list of names mirrors the folder. A second temporary directory plays the factory formats
 * for the test that needs them. Loading by name gives null on failure, while asking for the
 * default format still gives a usable one.
 */
#include "app/autotitleui/TQXrefFormatManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using RFE = TQReferenceFormatElement;

Ref<const TQReferenceFormat> format(const QString& text, std::optional<QString> name = std::nullopt) {
    return TQReferenceFormat::referenceFormatWithElements(
        {RFE::freeTextElementWithText(text), RFE::pageNumberElement()}, std::move(name));
}

// Must return void, because ASSERT_TRUE returns from the function it stands in. A failure to open
// is recorded, but the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    // Opening a file for writing does not create its parent folders, and the "sub" folder used
    // below does not exist beforehand.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// GoogleTest builds a new fixture for each test, so each starts with empty directories. The root
// must stay declared before the support manager, whose initializer uses its path.
class XrefFormatManagerTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QTemporaryDir factory;
    TQApplicationSupportResourceManager support{root.path()};
    QString folder() const { return root.path() + QStringLiteral("/Reference Formats"); }
    void SetUp() override {
        writeFile(factory.path() + QStringLiteral("/Page.refformat"), "factory");
        writeFile(factory.path() + QStringLiteral("/Chapter.refformat"), "factory");
    }
};

TEST_F(XrefFormatManagerTest, TheFactoryFormatsGoOnlyIntoAFolderMadeNow) {
    { TQXrefFormatManager first(support, factory.path()); }
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Page.refformat")));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Chapter.refformat")));
    // The files go but the folder stays, so the second manager must decide by the folder's
    // existence and not by its contents.
    QFile::remove(folder() + QStringLiteral("/Page.refformat"));
    QFile::remove(folder() + QStringLiteral("/Chapter.refformat"));
    TQXrefFormatManager again(support, factory.path());
    EXPECT_TRUE(again.referenceFormatNames().isEmpty()) << "an emptied folder stays empty";
}

TEST_F(XrefFormatManagerTest, SavedFormatsLoadNamedAfterTheirFileAndReplaceOnce) {
    const TQXrefFormatManager manager(support);
    const QSignalSpy posts(&manager, &TQXrefFormatManager::formatAddedOrChanged);
    // Saving returns something that tests true on failure, hence ASSERT_FALSE for success. The
    // format's own name "other" is set to clash with the file name, which has to win on loading.
    ASSERT_FALSE(manager.saveReferenceFormat(*format(QStringLiteral("see page "), QStringLiteral("other")), "Mine"));
    ASSERT_FALSE(manager.saveReferenceFormat(*format(QStringLiteral("p. ")), "Mine"));
    // Overwriting an existing file posts as well, once per save.
    EXPECT_EQ(posts.count(), 2);
    const Ref<const TQReferenceFormat> loaded = manager.referenceFormatNamed(QStringLiteral("Mine"), nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->formatName(), QStringLiteral("Mine"));
    // Two elements and the text "p. " show that the second save replaced the first instead of
    // adding to it.
    ASSERT_EQ(loaded->elements().size(), 2u);
    EXPECT_TRUE(loaded->elements()[0]->isDeeplyEqual(*RFE::freeTextElementWithText(QStringLiteral("p. ")), false));
    EXPECT_EQ(loaded->elements()[1]->type(), std::int32_t(TQReferenceFormatElementType::PageNumber));
}

TEST_F(XrefFormatManagerTest, NamesAreSortedTopLevelOnlyAndPlainFileNames) {
    const TQXrefFormatManager manager(support);
    // Saved out of order, so a list in order of creation would fail the comparison below.
    for (const char* name : {"beta", "Alpha", "gamma"})
        ASSERT_FALSE(manager.saveReferenceFormat(*format(QStringLiteral("x")), QString::fromUtf8(name)));
    writeFile(folder() + QStringLiteral("/sub/Hidden.refformat"), "x");
    EXPECT_EQ(manager.referenceFormatNames(), (QStringList{"Alpha", "beta", "gamma"}));
    // Created after the good saves, so the count covers the rejected names alone.
    const QSignalSpy posts(&manager, &TQXrefFormatManager::formatAddedOrChanged);
    for (const char* bad : {"", ".", "..", "../escape", "a/b", "a\\b"})
        EXPECT_TRUE(manager.saveReferenceFormat(*format(QStringLiteral("x")), QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(posts.count(), 0);
    // Unchecked, "../escape" would climb out of the formats folder and end up here.
    EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/escape.refformat")));
}

TEST_F(XrefFormatManagerTest, UnreadableOrForeignFilesLoadAsNone) {
    const TQXrefFormatManager manager(support);
    writeFile(folder() + QStringLiteral("/Garbage.refformat"), "\x01\x02not xml");
    // Well-formed XML that holds no reference format, so parsing alone is not enough to load it.
    writeFile(folder() + QStringLiteral("/Foreign.refformat"),
              "<?xml version=\"1.0\"?><archive version=\"20\"><other>1</other></archive>");
    EXPECT_FALSE(manager.referenceFormatNamed(QStringLiteral("Garbage"), nullptr));
    EXPECT_FALSE(manager.referenceFormatNamed(QStringLiteral("Foreign"), nullptr));
    EXPECT_FALSE(manager.referenceFormatNamed(QStringLiteral("Missing"), nullptr));
}

TEST_F(XrefFormatManagerTest, TheDefaultFormatFallsBackToOnePageNumber) {
    const TQXrefFormatManager manager(support);
    manager.setDefaultReferenceFormatName(QStringLiteral("Nowhere"));
    Ref<const TQReferenceFormat> fallback = manager.defaultReferenceFormat(nullptr);
    ASSERT_EQ(fallback->elements().size(), 1u);
    EXPECT_EQ(fallback->elements()[0]->type(), std::int32_t(TQReferenceFormatElementType::PageNumber));
    // Saving under the name already set as default is enough: the next call finds the file and
    // returns its two elements in place of the single page number.
    ASSERT_FALSE(manager.saveReferenceFormat(*format(QStringLiteral("see ")), "Nowhere"));
    EXPECT_EQ(manager.defaultReferenceFormat(nullptr)->elements().size(), 2u);
}

}  // namespace
}  // namespace kavrit

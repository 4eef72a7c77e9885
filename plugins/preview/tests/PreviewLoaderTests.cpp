// The preview loader: every form of document opens, the twice-flow decision, the first page's
// size, the page cap, the reduced language manager and the page limit of the settings.

#include "plugins/preview/TQKavritDocumentLoaderAndRenderer.h"
#include "plugins/preview/TQPreviewTextLanguageManager.h"
#include "plugins/preview/TQQuickLookGeneratorPlugIn.h"
#include "plugins/preview/tests/PreviewTestSupport.h"

#include "model/styles/TQPageModel.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace kavrit::preview {
namespace {

using namespace previewtest;

TEST(PreviewLoader, EveryFormOpensAndAnyOtherTypeIsReadAsLegacy) {
    QTemporaryDir dir;
    const Ref<Dictionary> document = corpusDocument(2);
    ASSERT_TRUE(document);
    struct Case {
        QString path;
        const char* type;
    };
    const std::vector<Case> cases = {
        {writePackage(dir, QStringLiteral("a.kavrit"), *document, Form::zipped), kTQKavritZPackageDocumentType},
        {writePackage(dir, QStringLiteral("b.kavtem"), *document, Form::zipped), kTQKavritZPackageTemplateType},
        {writePackage(dir, QStringLiteral("c.kavrit"), *document, Form::folder), kTQKavritPackageDocumentType},
        {writePackage(dir, QStringLiteral("d.kavtem"), *document, Form::folder), kTQKavritPackageTemplateType},
        {writeLegacy(dir, QStringLiteral("e.kavr")), kTQKavritBinaryDocumentType},
        {writeLegacy(dir, QStringLiteral("f.ktem")), kTQKavritBinaryTemplateType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(TQKavritContentTypeOfFile(c.path), QLatin1StringView(c.type));
        for (const QString& type : {QString::fromLatin1(c.type), QStringLiteral("public.data")}) {
            TQKavritDocumentLoaderAndRenderer loader(c.path, type);
            ASSERT_TRUE(loader.isLoaded()) << loader.error().text().toStdString();
            EXPECT_FALSE(loader.plannedPages().empty());
            EXPECT_TRUE(loader.creationDate().isValid());
            EXPECT_TRUE(loader.openingDate().isValid());
        }
    }
}

TEST(PreviewLoader, UnreadableFilesHaveNoPagesAndAnEmptyPageSize) {
    QTemporaryDir dir;
    const QByteArray zipped = [&] {
        QFile file(writePackage(dir, QStringLiteral("z.kavrit"), *corpusDocument(1), Form::zipped));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    for (const QString& path :
         {dir.filePath(QStringLiteral("missing.kavrit")), writeBytes(dir, QStringLiteral("junk"), "not a document"),
          writeBytes(dir, QStringLiteral("cut.kavrit"), zipped.left(zipped.size() / 2)),
          writeBytes(dir, QStringLiteral("empty.kavr"), QByteArray())}) {
        SCOPED_TRACE(path.toStdString());
        TQKavritDocumentLoaderAndRenderer loader(path, QString::fromLatin1(kTQKavritZPackageDocumentType));
        EXPECT_FALSE(loader.isLoaded());
        EXPECT_FALSE(loader.error().text().isEmpty());
        EXPECT_TRUE(loader.plannedPages().empty());
        EXPECT_EQ(loader.firstPageSize(), MakeSize(100, 100));
        TQRecordingGraphicsContext context;
        EXPECT_TRUE(loader.renderToThumbnailContext(context));
        EXPECT_TRUE(context.calls().empty());
    }
}

TEST(PreviewLoader, TheFirstPageHasThePaperSizeOfTheSetup) {
    QTemporaryDir dir;
    for (const bool letter : {false, true}) {
        const QString path = writePackage(dir, letter ? QStringLiteral("l.kavrit") : QStringLiteral("a4.kavrit"),
                                          *corpusDocument(1, letter), Form::zipped);
        TQKavritDocumentLoaderAndRenderer loader(path, TQKavritContentTypeOfFile(path));
        EXPECT_EQ(loader.firstPageSize(), letter ? MakeSize(612, 792) : MakeSize(595, 842));
    }
}

// A map that reports what the test says, counting the flows that made one.
class ScriptedMap final : public TQPreviewXRefMap {
public:
    explicit ScriptedMap(bool changed) : changed_(changed) {}
    void setCurrentPageNumberString(const QString&, std::uint64_t, bool) override {}
    void kambeaFloatingElement(const TQPlannedFloatingElement&, std::uint64_t, const TQDocumentPart&) override {}
    void kambeaReferenceRendering(const TQReferenceRendering&, std::uint64_t) override {}
    void kambeaBookmark(const TQGlypher&, std::uint64_t) override { ++bookmarks_; }
    void kambeaAutotitle(const TQAutotitleStrikeContainer&, std::uint64_t) override {}
    void kambeaInline(const TQXRefTargetRendering&, std::uint64_t) override {}
    void kambeaWrappableInline(const TQXRefTargetRendering&, std::uint64_t) override {}
    const TQXRefItem* xRefItemForKey(const QString&) const override { return nullptr; }
    bool hasChangedItems() const override { return changed_; }
    std::vector<Range> processChangedItemsWithString(const AttributedString&) override { return {{0, 1}, {5, 1}}; }
    std::uint64_t bookmarkCount() const override { return bookmarks_; }

private:
    bool changed_;
    std::uint64_t bookmarks_ = 0;
};

TEST(PreviewLoader, ChangedReferencesFlowTwiceAndStableOnesOnce) {
    QTemporaryDir dir;
    const QString path = writePackage(dir, QStringLiteral("x.kavrit"), *corpusDocument(2), Form::zipped);
    for (const bool changing : {false, true}) {
        SCOPED_TRACE(changing);
        int made = 0;
        TQKavritDocumentLoaderAndRenderer loader(path, TQKavritContentTypeOfFile(path), [&](std::uint64_t) {
            ++made;
            return std::make_unique<ScriptedMap>(changing);
        });
        ASSERT_TRUE(loader.isLoaded());
        const std::size_t pages = loader.plannedPages().size();
        EXPECT_EQ(loader.counters().flows, changing ? 2u : 1u);
        EXPECT_EQ(loader.counters().refreshRanges, changing ? 2u : 0u);
        EXPECT_EQ(loader.lastFlowPageCount(), pages);
        // One map of the loading, one a flow; asking again flows no more.
        loader.plannedPages();
        EXPECT_EQ(made, changing ? 3 : 2);
    }
    // The plug-in's own map: the corpus has no references.
    TQKavritDocumentLoaderAndRenderer loader(path, TQKavritContentTypeOfFile(path));
    loader.plannedPages();
    EXPECT_EQ(loader.counters().flows, 1u);
    EXPECT_FALSE(loader.xrefMap()->hasChangedItems());
}

TEST(PreviewLoader, ThePDFHasOnePageAPageUpToItsLimit) {
    QTemporaryDir dir;
    const QString path = writePackage(dir, QStringLiteral("p.kavrit"), *corpusDocument(4), Form::zipped);
    TQKavritDocumentLoaderAndRenderer loader(path, TQKavritContentTypeOfFile(path));
    const std::size_t pages = loader.plannedPages().size();
    ASSERT_GE(pages, 3u);
    for (const std::uint64_t limit : {std::uint64_t(0), std::uint64_t(2), std::uint64_t(100)}) {
        std::vector<std::uint8_t> pdf;
        Error error;
        ASSERT_TRUE(loader.renderToPDF(&pdf, limit, &error)) << error.text().toStdString();
        const QString file = writeBytes(dir, QStringLiteral("p%1.pdf").arg(limit),
                                        QByteArray(reinterpret_cast<const char*>(pdf.data()), qsizetype(pdf.size())));
        const std::size_t expected = limit == 2 ? 2 : pages;
        EXPECT_EQ(pdfPageCount(file), expected);
    }
}

TEST(PreviewLoader, TheLegacyConversionPutsTheDefaultPageStyleOverTheText) {
    QTemporaryDir dir;
    TQKavritDocumentLoaderAndRenderer loader(writeLegacy(dir, QStringLiteral("old.kavr")),
                                             QString::fromLatin1(kTQKavritBinaryDocumentType));
    ASSERT_TRUE(loader.isLoaded());
    TQTextModel& model = *loader.textModel();
    model.setOldPageModels({makeRef<TQPageModel>(Rect{{0, 0}, {595, 842}}, Rect{{72, 72}, {451, 698}}, 0, false,
                                                 std::vector<Ref<const TQColumnModel>>{}, Dictionary(), false, 1)});
    ASSERT_TRUE(model.needToConvertFrom19());
    model.text().removeAttributeRange(kPageStyleKey, Range{0, model.text().length()});
    convertFrom19IfNeeded(model);
    Range run;
    const auto style = model.text().attributeAtIndexLongestEffectiveRangeInRange(kPageStyleKey, 0, &run,
                                                                                 Range{0, model.text().length()});
    EXPECT_TRUE(style && style->isEqual(*TQPageStyle::defaultPageStyle()));
    EXPECT_EQ(run.length, model.text().length());
    EXPECT_TRUE(model.needToConvertFrom19());
}

TEST(PreviewLanguages, TheNoneTagHasNoLanguageAndAnUnlistedTagKeepsItsOne) {
    auto& manager = TQTextLanguageManager::sharedManager();
    EXPECT_FALSE(manager.languageForOpenTypeLanguage(0x21212121));
    const Ref<TQTextLanguage> first = manager.languageForOpenTypeLanguage(0x51525354);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), QStringLiteral("unknown"));
    EXPECT_EQ(first->openTypeLanguage(), 0x51525354u);
    EXPECT_EQ(manager.languageForOpenTypeLanguage(0x51525354).get(), first.get());
    EXPECT_NE(manager.languageForOpenTypeLanguage(0x51525355).get(), first.get());
}

TEST(PreviewPageLimit, MinusOneDrawsAllZeroTenOthersThemselves) {
    EXPECT_EQ(TQPreviewPageLimitForSetting(-1), 0u);
    EXPECT_EQ(TQPreviewPageLimitForSetting(0), 10u);
    EXPECT_EQ(TQPreviewPageLimitForSetting(3), 3u);
    EXPECT_EQ(TQPreviewPathOfURL("file:///tmp/a%20b.kavrit"), QStringLiteral("/tmp/a b.kavrit"));
    EXPECT_EQ(TQPreviewPathOfURL("https://example.com/a.kavrit"), QString());
    EXPECT_EQ(TQPreviewPathOfURL(nullptr), QString());
}

}  // namespace
}  // namespace kavrit::preview

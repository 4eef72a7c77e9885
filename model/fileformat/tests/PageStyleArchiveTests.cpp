// Page styles through the document format: read back equal with their own ID, matched to the style
// set's own object, and written again to the same bytes, alone and inside a document package.

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/TQStyleSetResolver.h"
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQImageData.h"
#include "model/content/TQTextModel.h"

#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQPageBackgroundImage.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQStyleList.h"
#include "model/styles/TQStyleSet.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace fileformattest;

const QString kEOT = QString(QChar(TQEndOfTextCharacter));

// Gives empty bytes when the package has no main.xml. The byte comparisons below cover this entry
// alone, not other files a package may hold.
QByteArray mainXML(const FileWrapper& package) {
    const Ref<FileWrapper> main = package.fileWrapperNamed(QStringLiteral("main.xml"));
    return main ? main->regularFileContents() : QByteArray();
}

// The set contains both page styles and the character and paragraph styles that their texts use,
// so a reader given this set can find every style it needs in it.
class PageStyleArchive : public ::testing::Test {
protected:
    // Header and footer texts in the set's styles, a shown header, a tinted page with a background
    // image, and a first page of its own with a footer text.
    Ref<TQPageStyle> chapters() const {
        // Runs as a member initializer, so it may use only what is declared before chapterStyle,
        // which is s.
        auto page = makeRef<TQPageStyle>(QStringLiteral("Chapters"), s.paragraph, s.character);
        const auto image = makeRef<TQPageBackgroundImage>(
            QStringLiteral("logo"),
            makeRef<TQImageData>(makeRef<Data>(QByteArray("\x89PNG\r\n\x1a\n")), QStringLiteral("png")),
            TQBackgroundImagePositioning::backgroundImagePositioningWithValue(1), 0.5);
        // Each call returns the changed attributes instead of altering the page, so the calls are
        // chained and the last result is stored. Without the outer set call the page would keep
        // its old attributes. The values are of different types (styled text, a flag, a color and
        // an image), so several ways of coding an attribute are exercised.
        page->setOddAttributes(
            page->oddAttributes()
                ->spreadPartAttributesBySettingValueForKey(
                    AttributedString::make(QStringLiteral("Chapter") + kEOT, s.paragraphRun()), kOddHeaderTextOverride)
                ->spreadPartAttributesBySettingValueForKey(
                    AttributedString::make(QStringLiteral("Page") + kEOT,
                                           s.paragraphRun({{kCharacterMainSizeKey, Number::withDouble(9)}})),
                    kOddFooterTextOverride)
                ->spreadPartAttributesBySettingValueForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride)
                ->spreadPartAttributesBySettingValueForKey(TQColorValue::withWhiteAlpha(0.5), kOddBackgroundColor)
                ->spreadPartAttributesBySettingValueForKey(image, kOddBackgroundImage));
        // The first page has attributes and keys of its own, separate from the odd page's, so both
        // parts have to survive the file.
        page->setFirstAttributes(page->firstAttributes()->spreadPartAttributesBySettingValueForKey(
            AttributedString::make(QStringLiteral("Title page") + kEOT, s.paragraphRun()),
            kFirstPageFooterTextOverride));
        page->setDifferentFirstPage(TQBool::yes());
        return page;
    }

    // The order of these three members matters: chapterStyle is built from s, and the set's
    // initializer reads both of them.
    Styles s;
    Ref<TQPageStyle> chapterStyle = chapters();
    Ref<TQStyleSet> styleSet = [this] {
        auto set = makeRef<TQStyleSet>(QStringLiteral("Set"));
        // Two of the styles added are page styles, s.page and chapterStyle. The document test
        // relies on that number.
        for (const Ref<TQStyle>& style :
             std::initializer_list<Ref<TQStyle>>{s.character, s.paragraph, s.section, s.page, chapterStyle})
            set->addStyle(style);
        return set;
    }();
};

}  // namespace

TEST_F(PageStyleArchive, ReadsBackEqualMatchedAndWritesTheSameBytes) {
    // A lambda, so that each read gets its own builder.
    const auto builder = [] {
        return TQXMLDictionaryBuilder::builderWithElementBuilders(
            {{QStringLiteral("page"), TQPageStyle::xmlBuilder()}});
    };
    // Runs once with the plain page style and once with the one that has header, footer, image and
    // first page.
    for (const Ref<TQPageStyle>& original : {s.page, chapterStyle}) {
        const std::string name = original->name().toStdString();
        // The style is wrapped in a dictionary because the root is a dictionary; its key has to be
        // the tag the builder is registered under.
        const Dictionary holder{{QStringLiteral("page"), ObjectRef(original)}};
        const Ref<FileWrapper> written = TQXMLArchiver::archivedFileWrapperWithRootObject<TQKavritXMLArchiver>(holder);

        // Without a context: another object, equal with its ID, that writes the same bytes.
        {
            const auto root = refCast<const Dictionary>(
                TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<TQKavritXMLUnarchiver>(
                    written, builder(), nullptr));
            ASSERT_TRUE(root) << name;
            const auto* back = root->valueForKey<TQPageStyle>(QStringLiteral("page"));
            ASSERT_TRUE(back) << name;
            // With no environment there is nothing to match against, so getting the original back
            // would mean that the read had not built anything.
            EXPECT_NE(back, original.get()) << name;
            EXPECT_TRUE(back->isEqualToStyle(*original, false, false)) << name;
            EXPECT_TRUE(back->isDeeplyEqual(*original, false)) << name;
            // Uses the same key as the first holder, so any difference in the bytes comes from the
            // style.
            const Dictionary again{{QStringLiteral("page"), ObjectRef(back)}};
            EXPECT_EQ(mainXML(*TQXMLArchiver::archivedFileWrapperWithRootObject<TQKavritXMLArchiver>(again)),
                      mainXML(*written))
                << name;
        }

        // In the environment of a set that holds it, every method finds the set's own style
        // rather than keeping a private one or making a copy with a new ID.
        for (TQStyleMatchingMethod method : {0, 1, 2, 3}) {
            // A new environment for each method, so that private styles registered under one
            // cannot show up in the check of the next.
            const auto environment = makeRef<TQDocumentStyleEnvironment>(styleSet);
            // The context is installed just for the read and removed before the assertions. A
            // failing ASSERT returns from the test at once, and would otherwise leave the context
            // installed for whatever runs next.
            environment->installAsContext(method);
            const auto root = refCast<const Dictionary>(
                TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<TQKavritXMLUnarchiver>(
                    written, builder(), nullptr));
            environment->uninstallAsContext();
            ASSERT_TRUE(root) << name << " method " << method;
            // Compares pointers: an equal copy would count as a failure here.
            EXPECT_EQ(root->valueForKey<TQPageStyle>(QStringLiteral("page")), original.get())
                << name << " method " << method;
            EXPECT_TRUE(environment->registeredPrivateStylesOfKind(TQStyleKind::Page).empty())
                << name << " method " << method;
        }
    }
}

namespace {

// Knows a single set and offers no default, so a lookup with another ID gives null instead of
// quietly supplying some other set.
class OneSetResolver final : public TQStyleSetResolver {
public:
    explicit OneSetResolver(Ref<TQStyleSet> set) : set_(std::move(set)) {}
    Ref<TQStyleSet> styleSetWithID(const QString& styleSetID) const override {
        return styleSetID == set_->stylesetID() ? set_ : nullptr;
    }
    Ref<TQStyleSet> defaultStyleSet() const override { return nullptr; }

private:
    Ref<TQStyleSet> set_;
};

}  // namespace

TEST_F(PageStyleArchive, ADocumentWithPageRangesIsWrittenAgainByteIdentical) {
    // Two page ranges: the default page style, then the chapters style.
    auto text = AttributedString::make(QStringLiteral("Title") + QChar(TQPageStyleBreakCharacter), s.documentRun());
    // The second range gets a run of its own in which only the page style is replaced; the first
    // range keeps the default page.
    const Ref<Dictionary> chapterRun = s.documentRun();
    chapterRun->setObjectForKey(chapterStyle, kPageStyleKey);
    append(*text, QStringLiteral("Body") + kEOT, chapterRun);
    // "Title" takes offsets 0 to 4 and the page break 5, so "Body" begins at 6.
    const std::uint64_t chapterAt = 6;
    auto dictionary = Dictionary::make();
    dictionary->setObjectForKey(makeRef<TQTextModel>(*text, nullptr, makeRef<TQAutotitleSetup>(styleSet.get()),
                                                     styleSet, nullptr, nullptr, TQIndexList{}, nullptr, 0),
                                kDocumentDictTextModelKey);
    Error error;
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*dictionary, &error);
    ASSERT_TRUE(package) << error.text().toStdString();
    const QByteArray xml = mainXML(*package);
    // Makes sure that the ranges were written at all; without them the byte comparison at the end
    // would say nothing about page ranges.
    ASSERT_TRUE(xml.contains("<page-range")) << xml.toStdString();

    // With the set found by its ID the ranges carry the set's own styles; with the set read from
    // the file they carry its styles, of the same IDs.
    const OneSetResolver resolver(styleSet);
    for (const bool resolved : {true, false}) {
        for (std::int32_t method : {1, 2, 3}) {
            const std::string what = (resolved ? "resolved, method " : "read, method ") + std::to_string(method);
            // Filled in by the reader through the pointer in the options, then used below to ask
            // which private styles were registered.
            Ref<TQDocumentStyleEnvironment> environment;
            const Ref<Dictionary> back =
                documentDictionaryFromPackageFileWrapper(package,
                                                         {.styleEnvironment = &environment,
                                                          .styleSetResolver = resolved ? &resolver : nullptr,
                                                          .matchingMethod = method},
                                                         &error);
            ASSERT_TRUE(back) << what << ": " << error.text().toStdString();
            const Ref<TQTextModel> read = TQTextModelCast(back->rawObjectForKey(kDocumentDictTextModelKey));
            ASSERT_TRUE(read && read->styleSet()) << what;
            // Exactly the two page styles of the original set. A third would mean that reading had
            // added a copy next to the style it stands for.
            const TQStyleArray& pages = read->styleSet()->stylesOfKind(TQStyleKind::Page);
            ASSERT_EQ(pages.size(), 2u) << what;
            // One offset in each range: 0 lies in the default page's and 6 in the chapters
            // style's.
            for (const auto& [at, original] :
                 {std::pair{std::uint64_t(0), s.page}, std::pair{chapterAt, chapterStyle}}) {
                const auto* page =
                    objectCast<const TQPageStyle>(read->text().attributeAtIndex(kPageStyleKey, at).get());
                ASSERT_TRUE(page) << what << " at " << at;
                // Being equal to the original is not enough: the style that a range carries must
                // also belong to the set of the text model just read.
                EXPECT_TRUE(TQStyleArrayContainsStyle(pages, *page)) << what << " at " << at;
                EXPECT_TRUE(page->isEqualToStyle(*original, false, false)) << what << " at " << at;
                // Identity can be expected only when the resolver supplied the original set. A set
                // read from the file has new style objects, so there the equality above is the
                // whole check.
                if (resolved) {
                    EXPECT_EQ(page, original.get()) << what << " at " << at;
                }
            }
            EXPECT_TRUE(environment->registeredPrivateStylesOfKind(TQStyleKind::Page).empty()) << what;

            // Writes what was read, not the original dictionary, so a value lost or renumbered on
            // the way in shows up as different bytes.
            const Ref<FileWrapper> again =
                TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*back, &error);
            ASSERT_TRUE(again) << what << ": " << error.text().toStdString();
            EXPECT_EQ(mainXML(*again), xml) << what;
        }
    }
}

}  // namespace kavrit

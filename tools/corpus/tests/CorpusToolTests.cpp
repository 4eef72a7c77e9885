// The generated document: its mix, its styles, its stability for a seed, the package it writes and
// the command's failures.

#include "tools/corpus/CorpusTool.h"

#include "interchange/open/TQDocumentOpening.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQReference.h"
#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/TQStyleSetResolver.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/FileWrapper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// Packages of this test hold their own style set.
class NoStyleSetResolver final : public TQStyleSetResolver {
public:
    // Null for every ID, so a package read with this resolver gets no style set from outside
    // itself.
    Ref<TQStyleSet> styleSetWithID(const QString&) const override { return nullptr; }
    Ref<TQStyleSet> defaultStyleSet() const override { return nullptr; }
};

// The result is a reference, not a copy, so the document must outlive it. A temporary from make()
// lasts until the end of its full expression, which covers the comparisons in these tests. The
// document must hold a text model.
const AttributedString& textOf(const Dictionary& document) {
    return TQTextModelCast(document.rawObjectForKey(kDocumentDictTextModelKey))->text();
}

// EXPECT rather than ASSERT, because GoogleTest's fatal checks return without a value and so need
// a void function.
Ref<Dictionary> make(int pages, std::uint64_t seed) {
    Error error;
    const Ref<Dictionary> document = makeCorpusDocument({.pages = pages, .seed = seed}, nullptr, &error);
    EXPECT_TRUE(document) << error.text().toStdString();
    return document;
}

// Flattens the package's top-level entries into one array for comparison. The zero byte after each
// name marks where the contents begin, so bytes moved from a name to its contents still make a
// difference.
QByteArray packageBytes(const Dictionary& document) {
    Error error;
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(document, &error);
    EXPECT_TRUE(package) << error.text().toStdString();
    QByteArray all;
    for (const auto& [name, child] : package->fileWrappers())
        all += name.toUtf8() + '\0' + child->regularFileContents();
    return all;
}

TEST(Corpus, MixesScriptsInJustifiedParagraphsWithHeadingsListsTabsAndSoftHyphens) {
    TQCorpusStatistics statistics;
    Error error;
    const Ref<Dictionary> document = makeCorpusDocument({.pages = 20, .seed = 3}, &statistics, &error);
    ASSERT_TRUE(document) << error.text().toStdString();
    const AttributedString& text = textOf(*document);
    const QString& s = text.string();
    // 20 pages ask for 56,000 characters; the text may run over that by less than 2,000, but never
    // fall short.
    EXPECT_GE(text.length(), 20u * 2800);
    EXPECT_LT(text.length(), 20u * 2800 + 2000);
    EXPECT_EQ(s.back(), QChar(0x0003)) << "the text ends with its end-of-text character";
    // A carriage return ends each paragraph but the last, which ends with the end-of-text
    // character instead, hence the one added.
    EXPECT_EQ(statistics.paragraphs, std::uint64_t(s.count(u'\r') + 1));
    // Division rounded up, since the first paragraph is itself a heading: 40 paragraphs give 79 /
    // 40 = 1 heading, 41 give 80 / 40 = 2.
    EXPECT_EQ(statistics.headings, (statistics.paragraphs + 39) / 40);
    EXPECT_TRUE(s.startsWith(u"Chapter 1: "));
    EXPECT_GT(statistics.listParagraphs, 0u);
    EXPECT_TRUE(s.contains(u'\t'));
    // U+00AD is the soft hyphen.
    EXPECT_TRUE(s.contains(QChar(0x00AD)));

    // Letters of each script in about the shares asked (by paragraphs: 50, 30, 20).
    std::uint64_t latin = 0, arabic = 0, hebrew = 0;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // Each comparison adds 0 or 1. Capitals and accented Latin letters are not counted.
        latin += (u >= 'a' && u <= 'z');
        arabic += (u >= 0x0621 && u <= 0x064A);
        hebrew += (u >= 0x05D0 && u <= 0x05EA);
    }
    // Loose lower limits: shares of 50, 30 and 20 would put Arabic near 0.6 and Hebrew near 0.4 of
    // the Latin count, while a quarter and an eighth are enough here, as words differ in length
    // between scripts.
    EXPECT_GT(arabic, latin / 4);
    EXPECT_GT(hebrew, latin / 8);

    // Every run is justified in the body style; right-to-left paragraphs in their direction; the
    // heading in the 16-point bold style; list paragraphs at levels 1 to 3.
    bool sawRightToLeft = false, sawList = false;
    // Steps by attribute run, not by character: attributesAtIndex fills in the run around i, and
    // the loop moves on to its end. The header therefore has no increment.
    for (std::uint64_t i = 0; i < text.length();) {
        Range run;
        const Ref<const Dictionary> attributes = text.attributesAtIndex(i, &run);
        // The raw pointers taken from the dictionary are used only while attributes holds it,
        // within this pass.
        const auto* paragraph = objectCast<const TQParagraphStyle>(attributes->rawObjectForKey(xml_paragraph_style));
        ASSERT_TRUE(paragraph);
        EXPECT_EQ(objectCast<const TQEnum>(paragraph->attributeForKey(xml_alignment).get())->value(), 3);
        const auto* direction = objectCast<const TQParagraphDirection>(attributes->rawObjectForKey(xml_direction));
        ASSERT_TRUE(direction);
        sawRightToLeft |= direction->isRTL();
        // Runs outside lists have no level and are passed over; sawList then makes sure that the
        // range checks ran at least once.
        if (const auto* level = objectCast<const TQListLevel>(attributes->rawObjectForKey(kListLevel))) {
            sawList = true;
            EXPECT_GE(level->value(), 1);
            EXPECT_LE(level->value(), 3);
        }
        ASSERT_TRUE(objectCast<const TQCharacterStyle>(attributes->rawObjectForKey(kCharacterStyleKey)));
        i = run.end();
    }
    EXPECT_TRUE(sawRightToLeft);
    EXPECT_TRUE(sawList);
    // Index 0 lies in the "Chapter 1: " heading, so its character style is the heading's.
    const auto* heading = objectCast<const TQCharacterStyle>(text.attributeAtIndex(kCharacterStyleKey, 0).get());
    EXPECT_EQ(heading->name(), u"DejaVu Serif Bold 16");
}

TEST(Corpus, TheSameSeedGivesTheSameBytesAnotherSeedAnotherText) {
    // Both documents are built from scratch, so equal bytes show that names, identifiers and
    // contents all repeat for a seed.
    const QByteArray first = packageBytes(*make(3, 11));
    EXPECT_EQ(packageBytes(*make(3, 11)), first);
    // Compares text rather than package bytes: identifiers derive from the seed, so the bytes
    // could differ even if the words were the same.
    EXPECT_NE(textOf(*make(3, 12)).string(), textOf(*make(3, 11)).string());
}

TEST(Corpus, WritesAPackageThatReadsBack) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("long.kavrit"));
    QString printed, err;
    ASSERT_EQ(runKavritCorpus({QStringLiteral("5"), out, QStringLiteral("--seed"), QStringLiteral("4")}, printed, err),
              0)
        << err.toStdString();
    EXPECT_TRUE(printed.contains(u"paragraphs")) << printed.toStdString();

    // One zipped file, or a folder with --folder.
    const QString folder = dir.filePath(QStringLiteral("folder.kavrit"));
    ASSERT_EQ(runKavritCorpus({QStringLiteral("5"), folder, QStringLiteral("--seed"), QStringLiteral("4"),
                               QStringLiteral("--folder")},
                              printed, err),
              0)
        << err.toStdString();
    EXPECT_TRUE(QFileInfo(out).isFile());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    for (const QString& path : {out, folder}) {
        TQOpenedDocument back;
        Error error;
        ASSERT_TRUE(openKavritDocument(path, {}, &back, &error)) << error.text().toStdString();
        // The expected text is built in memory with the same 5 pages and seed 4, so this also ties
        // the command's defaults to those of TQCorpusOptions.
        EXPECT_EQ(textOf(*back.dictionary).string(), textOf(*make(5, 4)).string());
    }
}

TEST(Corpus, BadArgumentsAndMissingWordListsFail) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.kavrit"));
    QString printed, err;
    // In turn: no arguments, a negative page count, a count that is no number, --seed without its
    // value, and an option the command does not know.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{QStringLiteral("-1"), out}, QStringList{QStringLiteral("ten"), out},
          QStringList{QStringLiteral("5"), out, QStringLiteral("--seed")}, QStringList{QStringLiteral("--pages")}}) {
        // Cleared for each case, or the usage text of an earlier one could satisfy the check
        // below.
        err.clear();
        EXPECT_EQ(runKavritCorpus(arguments, printed, err), 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(err.contains(u"usage: kavrit-corpus")) << err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out)) << "nothing written";

    Error error;
    // The temporary folder is still empty, so the first word list cannot be found. The error must
    // name both the file and the Debian package that provides it.
    EXPECT_FALSE(makeCorpusDocument({.pages = 1, .wordListFolder = dir.path()}, nullptr, &error));
    EXPECT_TRUE(error.text().contains(u"en_US.dic")) << error.text().toStdString();
    EXPECT_TRUE(error.text().contains(u"hunspell-en-us"));
}

TEST(Corpus, WrappedObjectsOnlyWhenAsked) {
    Error error;
    TQCorpusStatistics plain, wrapped;
    ASSERT_TRUE(makeCorpusDocument({.pages = 25, .seed = 2}, &plain, &error));
    // The counts are unsigned, so a sum of zero means that both are zero.
    EXPECT_EQ(plain.wrappedPictures + plain.tables, 0u);
    // 25 pages lie between multiples of both intervals: 25 / 20 gives 1 picture and 25 / 10 gives
    // 2 tables, and a slightly longer text changes neither.
    ASSERT_TRUE(makeCorpusDocument({.pages = 25, .seed = 2, .wrappedObjects = true}, &wrapped, &error));
    EXPECT_EQ(wrapped.wrappedPictures, 1u) << "one every 20 pages";
    EXPECT_EQ(wrapped.tables, 2u) << "one every 10 pages";
}

// The target IDs of a text's autotitles and of its references, run by run.
struct Cross {
    // A set, so headings sharing an ID would make it smaller than the heading count; the
    // references are a vector because several may name the same heading.
    std::set<QString> targets;
    std::vector<QString> references;
};
// Collects an ID where a placeholder character also carries its attribute; a placeholder without
// one is passed over as plain text.
Cross crossOf(const AttributedString& text) {
    Cross cross;
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        const char16_t c = text.string().at(qsizetype(i)).unicode();
        if (c == TQAutotitleCharacter)
            if (const auto* a = text.attributesAtIndex(i)->valueForKey<TQAutotitle>(kInlineAutotitleKey)) {
                cross.targets.insert(a->xRefTargetID());
                // Skips the rest of the autotitle's own characters so that it is read once. With a
                // length of 5 at index 10, i becomes 14 and the loop's increment goes on to 15.
                i += a->modelStringLength() - 1;
            }
        if (c == TQReferenceCharacter)
            if (const auto* r = text.attributesAtIndex(i)->valueForKey<TQReference>(kInlineReferenceKey)) {
                cross.references.push_back(r->xRefTargetID());
                i += r->modelStringLength() - 1;
            }
    }
    return cross;
}

TEST(Corpus, NumberedHeadingsAndReferencesToThemOnlyWhenAsked) {
    Error error;
    TQCorpusStatistics plain, referenced;
    const Ref<Dictionary> without = makeCorpusDocument({.pages = 12, .seed = 2}, &plain, &error);
    ASSERT_TRUE(without);
    const Cross none = crossOf(textOf(*without));
    EXPECT_TRUE(none.targets.empty());
    EXPECT_TRUE(none.references.empty());
    EXPECT_EQ(plain.references, 0u);

    const Ref<Dictionary> with = makeCorpusDocument({.pages = 12, .seed = 2, .references = true}, &referenced, &error);
    ASSERT_TRUE(with);
    // Chapters every 40 paragraphs and sections every 10 between them.
    EXPECT_GT(referenced.headings, plain.headings * 3);
    // Repeats the same-seed check with references on, since the target IDs must come out the same
    // too.
    EXPECT_EQ(packageBytes(*makeCorpusDocument({.pages = 12, .seed = 2, .references = true}, nullptr, &error)),
              packageBytes(*with));
    // The package keeps them; every reference names a heading of the text.
    QTemporaryDir dir;
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*with, &error);
    const QString path = dir.filePath(QStringLiteral("refs.kavrit"));
    ASSERT_TRUE(package && package->writeToPath(path, true, &error));
    // Passed by address in the options below, so it has to outlive the reading call.
    const NoStyleSetResolver resolver;
    const Ref<Dictionary> back = documentDictionaryFromPackageFileWrapper(FileWrapper::readFromPath(path, &error),
                                                                          {.styleSetResolver = &resolver}, &error);
    ASSERT_TRUE(back) << error.text().toStdString();
    // The same checks run on the document in memory and on the one read back, so an ID or
    // reference lost in the package shows up against the generator's counts.
    for (const Dictionary* document : {with.get(), back.get()}) {
        const Cross cross = crossOf(textOf(*document));
        // Equal sizes mean that each heading has a target ID of its own.
        EXPECT_EQ(cross.targets.size(), referenced.headings);
        EXPECT_EQ(cross.references.size(), referenced.references);
        for (const QString& target : cross.references) EXPECT_TRUE(cross.targets.count(target)) << target.toStdString();
    }
}

}  // namespace

}  // namespace kavrit

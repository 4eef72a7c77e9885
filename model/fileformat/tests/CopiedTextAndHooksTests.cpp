/*
 * Writes styled text to clipboard data, to plain archive XML or through the archive round trip,
 * and reads it back to see what survives. The clipboard tests go through a zipped package whose
 * main.xml can be unpacked, inspected or altered, and the two flags given when writing decide
 * whether paragraphs are kept. The later tests exercise the format through hooks that the model's
 * style classes hold. They bind nothing themselves, so the hooks must already be in place when a
 * test runs. The last one leaves the archive aside and checks how a paragraph style swaps its
 * character style for an equal one from an environment.
 */
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/fileformat/FileFormatHooks.h"
#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"

#include "model/content/TQHyperlink.h"

#include "model/styles/TQArrayBasedStyleEnvironment.h"
#include "model/styles/TQSpreadPartAttributes.h"
#include "model/styles/TQStyleModelServices.h"

#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQOptional.h"

#include "model/styles/TQStyleSet.h"

#include "base/zip/TQFileWrapperAdditions.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace fileformattest;

QString eot() { return QString(QChar(TQEndOfTextCharacter)); }

// The "main.xml" inside clipboard data.
QByteArray mainXMLOf(const QByteArray& data) {
    // Clipboard data is a zipped package, so it is unpacked before the file can be looked up. If
    // the package or the file is missing, the result is an empty array, on which the search for
    // expected XML fails cleanly.
    const auto package = fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(data));
    const auto main = package ? package->fileWrapperNamed(QStringLiteral("main.xml")) : nullptr;
    return main ? main->regularFileContents() : QByteArray();
}

// Both runs carry a paragraph style, but with both flags off it must not be written: a few words
// copied out of a paragraph should take on the paragraph they are pasted into.
TEST(CopiedText, PartOfOneParagraph) {
    const Styles s;
    AttributedString copied;
    append(copied, QStringLiteral("wor"), s.paragraphRun());
    append(copied, QStringLiteral("ds"), s.paragraphRun({{kCharacterMainSizeKey, Number::withDouble(20)}}));
    const QByteArray data =
        TQKavritXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(copied, false, false);
    const QByteArray xml = mainXMLOf(data);
    // The text element records both flags, and a character run follows it directly, with no
    // paragraph element between them.
    EXPECT_TRUE(xml.contains("<text do-pages-and-sections='no' do-paragrahs-and-lists='no'><c ")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("<p ")) << "only runs";

    const auto pasted =
        TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(data, nullptr, false);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->string(), QStringLiteral("words")) << "no paragraph terminator";
    // "wor" covers indexes 0 to 2 and "ds" 3 and 4, so index 4 lies in the run of size 20, and
    // index 0 in the one that never had a size.
    EXPECT_TRUE(pasted->attributeAtIndex(kCharacterMainSizeKey, 4)->isEqual(*Number::withDouble(20)));
    EXPECT_FALSE(pasted->attributeAtIndex(kCharacterMainSizeKey, 0));
}

// With the paragraph flag on, the final return belongs to the copied text. It must neither be
// dropped nor be turned into an end-of-text character, and the paragraph style comes along.
TEST(CopiedText, WholeParagraphsKeepTheirLastTerminator) {
    const Styles s;
    AttributedString copied;
    append(copied, QStringLiteral("one\rtwo\r"), s.paragraphRun());
    const QByteArray data =
        TQKavritXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(copied, false, true);
    const auto pasted =
        TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(data, nullptr, false);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->string(), QStringLiteral("one\rtwo\r"));
    EXPECT_TRUE(pasted->attributeAtIndex(xml_paragraph_style, 0));
}

// Three inputs must give null and not a partial text: a package of a newer format, bytes that are
// no package, and no bytes at all.
TEST(CopiedText, DataThatCannotBePasted) {
    const Styles s;
    AttributedString copied;
    append(copied, QStringLiteral("x"), s.run());
    const QByteArray data =
        TQKavritXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(copied, false, false);
    // The same package, written by a newer format.
    auto package = fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(data));
    QByteArray xml = package->fileWrapperNamed(QStringLiteral("main.xml"))->regularFileContents();
    // If this version text were not in the XML, the replacement would change nothing, the data
    // would stay readable, and the expectation for it below would fail. The test therefore notices
    // when the written version moves on.
    xml.replace("compatibility-version='18'", "compatibility-version='21'");
    auto newer = FileWrapper::directoryWithFileWrappers(
        {{QStringLiteral("main.xml"), FileWrapper::regularFileWithContents(xml, QStringLiteral("main.xml"))}});
    // Zipped again, because pasting expects packed data; otherwise the input would be refused for
    // its form and not for its version.
    const QByteArray newerData = fileWrapperByZipping(*newer)->regularFileContents();
    for (const QByteArray& bad : {newerData, QByteArray("not a package"), QByteArray()})
        EXPECT_FALSE(
            TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(bad, nullptr, false));
}

// Unlike copied text, a string stored as a value in a dictionary is treated as complete. "Index"
// goes in with 5 characters and no terminator, and comes back with 6.
TEST(CopiedText, AnAttributedStringValueReadsBackEndingWithTheEndOfText) {
    const Styles s;
    const Dictionary attributes{
        {QStringLiteral("heading"), AttributedString::make(QStringLiteral("Index"), s.paragraphRun())}};
    const QByteArray xml = write(attributes).xml;
    EXPECT_TRUE(rootContent(xml).startsWith("<heading><p ")) << "written with paragraphs";
    const auto root = read(xml, {{QStringLiteral("heading"), TQAttributedStringXMLBuilder()}});
    ASSERT_TRUE(root);
    const auto* heading = root->valueForKey<AttributedString>(QStringLiteral("heading"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->string(), QStringLiteral("Index") + eot());

    // A wrapper writes with its own flags.
    const auto wrapped = makeRef<TQAttributedStringEncodingWrapper>(
        AttributedString::make(QStringLiteral("Index"), s.paragraphRun()), 0);
    // With the wrapper's flags at 0 the character run stands directly in the root, where the bare
    // string above was written inside a paragraph element.
    EXPECT_EQ(rootContent(write(*wrapped).xml), QByteArray("<c style='cs-0'>Index</c>"));
}

// ---- What start-up binds

TEST(FileFormatHooks, StartUpBindsTheFormat) {
    // Compares addresses, so the model must hold the very coder of this format and not one that
    // behaves alike.
    EXPECT_EQ(TQStyleModelServices::modelTextCoder(), &TQKavritModelTextCoder());
    EXPECT_EQ(TQStyleModelServices::characterAttributeCoding().internalToXML.value(kCharacterColorKey),
              QStringLiteral("char-color"));
    EXPECT_TRUE(TQStyleModelServices::paragraphAndCharacterAttributeCoding().builders.value(xml_margins));
    // For these two hooks it is enough here that something is bound; what they do is tested below.
    EXPECT_TRUE(TQStyleModelServices::archiveRoundTripHook().get());
    EXPECT_TRUE(TQParagraphStyle::characterAttributesReloaderHook().get());
}

// Texts inside a page style and a hyperlink are nested in other objects, so they depend on the
// builders of those classes to be read with their runs and sizes.
TEST(FileFormatHooks, HeaderFooterAndDisplayTextsRoundTrip) {
    const Styles s;
    const auto header = AttributedString::make(QStringLiteral("Chapter\r"), s.paragraphRun());
    // The second paragraph has a size of its own and ends with the end-of-text character, so the
    // header is already complete and can be compared unchanged after reading.
    header->appendAttributedString(AttributedString(QStringLiteral("two") + eot(),
                                                    s.paragraphRun({{kCharacterMainSizeKey, Number::withDouble(9)}})));
    const auto page = makeRef<TQPageStyle>(*s.page, true);
    // The call hands back attributes with the header set, which have to be given to the page again
    // to take effect.
    page->setOddAttributes(
        page->oddAttributes()->spreadPartAttributesBySettingValueForKey(header, kOddHeaderTextOverride));
    const auto link = TQHyperlink::hyperlinkWithDisplayText(
        *AttributedString::make(QStringLiteral("see"), s.run({{kCharacterMainSizeKey, Number::withDouble(30)}})),
        QStringLiteral("https://example.org/"));

    // The two keys become element names, so they must be the same as those in the builder list of
    // the round trip.
    const Dictionary holder{{QStringLiteral("page"), ObjectRef(page)}, {QStringLiteral("link"), ObjectRef(link)}};
    const ObjectRef read = TQKavritArchiveRoundTrip(
        holder,
        TQXMLDictionaryBuilder::builderWithElementBuilders(
            {{QStringLiteral("page"), TQPageStyle::xmlBuilder()}, {QStringLiteral("link"), TQHyperlink::xmlBuilder()}}),
        nullptr);
    const auto* dictionary = objectCast<const Dictionary>(read.get());
    ASSERT_TRUE(dictionary);
    const auto* readPage = dictionary->valueForKey<TQPageStyle>(QStringLiteral("page"));
    ASSERT_TRUE(readPage);
    EXPECT_TRUE(TQObjectIsDeeplyEqual(readPage->oddAttributes()->headerText(), header, true))
        << readPage->oddAttributes()->headerText()->description().toStdString();
    const auto* readLink = dictionary->valueForKey<TQHyperlink>(QStringLiteral("link"));
    ASSERT_TRUE(readLink);
    EXPECT_TRUE(readLink->isDeeplyEqual(*link, true)) << readLink->displayText()->description().toStdString();
}

// The text goes in without any attributes, so the style found afterwards can only have been
// supplied on the way through the archive.
TEST(FileFormatHooks, ATextWithoutStylesReadsBackWithTheDefaultOnes) {
    const auto link = TQHyperlink::hyperlinkWithDisplayText(AttributedString(QStringLiteral("see")),
                                                            QStringLiteral("https://a.org/"));
    const Dictionary holder{{QStringLiteral("link"), ObjectRef(link)}};
    const ObjectRef read = TQKavritArchiveRoundTrip(
        holder,
        TQXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("link"), TQHyperlink::xmlBuilder()}}),
        nullptr);
    const auto* dictionary = objectCast<const Dictionary>(read.get());
    ASSERT_TRUE(dictionary);
    const auto* readLink = dictionary->valueForKey<TQHyperlink>(QStringLiteral("link"));
    ASSERT_TRUE(readLink);
    EXPECT_EQ(readLink->displayText()->string(), QStringLiteral("see"));
    const ObjectRef style = readLink->displayText()->attributeAtIndex(kCharacterStyleKey, 0);
    // Checked before the comparison, so that a missing style is reported as such.
    ASSERT_TRUE(style);
    EXPECT_TRUE(TQObjectIsDeeplyEqual(style.get(), TQStyleModelServices::defaultCharacterStyle().get(), true));
}

TEST(FileFormatHooks, ParagraphStylesReloadTheirCharacterStyle) {
    const Styles s;
    const auto style = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Quote"));
    // The associated style is held inside a TQOptional, which is why the check below has to unwrap
    // it.
    style->setAttributeForKey(TQOptional::optionalWithObjectOrNil(s.character), xml_x_associated_character_style);
    // A copy of the style held: equal in content but a different object, so the two can be told
    // apart by address.
    const auto theirs = makeRef<TQCharacterStyle>(*s.character, false);
    const auto environment = makeRef<TQArrayBasedStyleEnvironment>(TQStyleArray{Ref<TQStyle>(theirs)});
    style->reloadInternalsWithEnvironment(*environment);
    const auto* held = style->attributes().valueForKey<TQOptional>(xml_x_associated_character_style);
    ASSERT_TRUE(held);
    // The addresses are compared on purpose. A deep comparison would also pass if the reload had
    // done nothing, since both styles are equal.
    EXPECT_EQ(held->object().get(), theirs.get()) << "the environment's equal style takes the place of the one held";
}

}  // namespace

}  // namespace kavrit

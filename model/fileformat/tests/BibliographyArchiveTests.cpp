// Citations and the bibliography setup through the document format: setups and their mapping
// lists, citations in model text with their records in the package.

#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/content/TQBibliographySetup.h"
#include "model/content/TQExternalCitation.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDeepComparison.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace fileformattest;

const QString kEOT = QString(QChar(TQEndOfTextCharacter));

class ValueRoot final : public Object, public TQXMLCoding {
public:
    explicit ValueRoot(ObjectRef value) : value_(std::move(value)) {}
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.encodeObjectWithTag(value_.get(), QStringLiteral("value"));
    }

private:
    ObjectRef value_;
};

Ref<const TQBibliographySetup> readSetup(const QByteArray& xml) {
    const auto root = read(xml, {{QStringLiteral("value"), TQBibliographySetup::xmlBuilder()}});
    // Null when there is no root. The last check of the setup test also relies on a null here when
    // the builder gives no setup.
    return root ? refCast<const TQBibliographySetup>(root->objectForKey(QStringLiteral("value"))) : nullptr;
}

// Each mapping holds nothing but a variation, whose number serves as a label: after a round trip
// the numbers tell which mappings came back and in which order.
Ref<Array> mappingsTo(std::initializer_list<std::int32_t> variations) {
    auto list = Array::make();
    for (std::int32_t v : variations)
        list->addObject(makeRef<Dictionary>(Dictionary{
            {kCharacterStyleVariationKey, ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(v))}}));
    return list;
}

std::vector<std::int32_t> variationsOf(const Array& list) {
    std::vector<std::int32_t> values;
    for (const ObjectRef& m : list) {
        const auto* d = objectCast<const Dictionary>(m.get());
        const auto* v = d ? d->valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey) : nullptr;
        // A mapping that is no dictionary, or has no variation, is listed as -1 instead of being
        // skipped. The positions stay in step with the list, and the gap differs from a real
        // variation of value 0.
        values.push_back(v ? v->value() : -1);
    }
    return values;
}

// The XML with the element of the tag (first occurrence, open to close) replaced.
QByteArray replacingElement(QByteArray xml, const QByteArray& tag, const QByteArray& by) {
    // The closing bracket is part of the search, so a tag that merely begins with the same name is
    // not matched, and neither is one that carries attributes.
    const qsizetype start = xml.indexOf("<" + tag + ">");
    const QByteArray close = "</" + tag + ">";
    const qsizetype end = xml.indexOf(close, start);
    // An empty result means that the element was not found, which a caller can assert on.
    if (start < 0 || end < 0) return {};
    // The length runs from the opening tag to the end of the closing one. For an element "a"
    // holding "xy", start is 0, the closing tag begins at 5 and is 4 long, so 9 characters are
    // replaced.
    return xml.replace(start, end + close.size() - start, by);
}

class BibliographyArchive : public ::testing::Test {
protected:
    Styles s;
};

}  // namespace

// Three things are covered: a full round trip, how many mappings are written, and how stored lists
// of other lengths are filled when read. The last part edits written XML, because a setup made in
// memory is written with 19 mappings even when given fewer.
TEST_F(BibliographyArchive, SetupsComeBackDeeplyEqualWithAllTheirMappings) {
    auto bibliography = Array::make();
    bibliography->addObject(makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, s.character}}));
    const auto setup = makeRef<TQBibliographySetup>(s.paragraph, s.character, bibliography.get(), true,
                                                    mappingsTo({1, 2, 3, 4}).get());
    const QByteArray xml = write(ValueRoot(setup)).xml;
    // Four mappings were passed in, yet 19 are written: the remaining 15 are filled in.
    EXPECT_EQ(xml.count("<mapping"), 19) << xml.toStdString();
    const auto back = readSetup(xml);
    ASSERT_TRUE(back) << xml.toStdString();
    EXPECT_TRUE(back->isDeeplyEqual(*setup, false)) << xml.toStdString();
    EXPECT_TRUE(back->citationStyleMappingActive());

    // Made without mappings, still 19 are written.
    const QByteArray defaults =
        write(ValueRoot(makeRef<TQBibliographySetup>(s.paragraph, s.character, nullptr, false, nullptr))).xml;
    EXPECT_EQ(defaults.count("<mapping"), 19) << defaults.toStdString();

    // Pairs a stored list with the variations expected after reading. Four stored mappings are
    // filled up with variation 0 to a length of 11, while twelve are already more and stay twelve,
    // so the fill neither cuts a longer list nor extends it.
    struct Case {
        const char* what;
        Ref<Array> stored;
        std::vector<std::int32_t> read;
    } cases[] = {
        {"four stored", mappingsTo({1, 2, 3, 4}), {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0}},
        {"twelve stored", mappingsTo({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6}), {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written as a file of its own would hold them: only the stored mappings.
        auto list = QByteArray("<citation-style-mappings>");
        // Each mapping is written as the first of a setup of its own and cut out of that XML. The
        // mappings filled in behind it are left out, so the assembled list has exactly as many
        // entries as were stored.
        for (const ObjectRef& m : *c.stored) {
            const auto one = makeRef<TQBibliographySetup>(s.paragraph, nullptr, nullptr, false, Array::make({m}).get());
            const QByteArray x = write(ValueRoot(one)).xml;
            // The inner search finds the list element first, so the outer one yields the first
            // mapping inside that list, which is the one passed in.
            const qsizetype at = x.indexOf("<mapping", x.indexOf("<citation-style-mappings>"));
            // 10 is the length of the closing mapping tag; adding it keeps that tag in the slice.
            list += x.mid(at, x.indexOf("</mapping>", at) + 10 - at);
        }
        list += "</citation-style-mappings>";
        // Apart from the mappings list, the XML is a real write of a setup, so a difference in the
        // result comes from the list alone.
        const auto read = readSetup(replacingElement(defaults, "citation-style-mappings", list));
        ASSERT_TRUE(read);
        EXPECT_EQ(variationsOf(*read->citationStyleMappings()), c.read);
    }
    // Without the paragraph style there is no setup.
    EXPECT_FALSE(readSetup(replacingElement(defaults, "bibliography-paragraph-style", "")));
}

// The record goes to a file of its own beside main.xml, so this test works with the whole package
// instead of the XML alone. The same package is later edited to hold the older form of the
// element.
TEST_F(BibliographyArchive, CitationsInModelTextKeepTheirRecordsInThePackage) {
    const auto heading = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Heading"));
    // The record numbers 12 and 7 match those after the # signs in the citation text, and stand in
    // the same order.
    const QString record = QStringLiteral("<xml><records><record><rec-number>12</rec-number></record>"
                                          "<record><rec-number>7</rec-number></record></records></xml>");
    const auto cited = makeRef<TQExternalCitation>(
        AttributedString::make(QStringLiteral("{Smith, 2001 #12};{Jones, 1999 #7}"),
                               makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, heading}})),
        nullptr, record, TQExternalCitation::Flags{.dontEnclose = true}, 0);
    auto text = AttributedString::make();
    append(*text, QStringLiteral("a"), s.run());
    text->appendAttributedString(*cited->modelString(*s.run()));
    append(*text, QStringLiteral("b") + kEOT, s.run());

    const TextsRoot root({{QStringLiteral("text"), text, 0}});
    const Ref<FileWrapper> package = TQXMLArchiver::archivedFileWrapperWithRootObject<TQKavritXMLArchiver>(root);
    const auto folder = package->fileWrapperNamed(QStringLiteral("Bibliographic References"));
    ASSERT_TRUE(folder);
    const auto file = folder->fileWrapperNamed(QStringLiteral("Reference-0.xml"));
    ASSERT_TRUE(file);
    // The file holds the record's text unchanged, as UTF-8.
    EXPECT_EQ(QString::fromUtf8(file->regularFileContents()), record);

    // Takes the package and not just its XML, since the record has to be found beside it. A
    // reported error fails the test but does not stop the lambda; a root that is no dictionary
    // gives null, which the callers assert on.
    const auto readBack = [](const Ref<const FileWrapper>& p) -> Ref<const AttributedString> {
        Error error;
        const ObjectRef r = TQXMLUnarchiver::
            unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
                TQKavritXMLUnarchiver>(p,
                                       TQXMLDictionaryBuilder::builderWithElementBuilders(
                                           {{QStringLiteral("text"), TQKavritXMLStringDecoder::decoderWithFlags(8)}}),
                                       nullptr, nullptr, false, &error);
        EXPECT_FALSE(error.isSet()) << error.description().toStdString();
        const auto d = refCast<const Dictionary>(r);
        return d ? refCast<const AttributedString>(d->objectForKey(QStringLiteral("text"))) : nullptr;
    };
    const auto back = readBack(package);
    ASSERT_TRUE(back);
    // The citation text has 34 characters, 17 for the first reference, 1 for the semicolon and 16
    // for the second. Its run in the model text is one longer, hence 35 placeholders.
    EXPECT_EQ(back->string(),
              QStringLiteral("a") + QString(35, QChar(TQCitationCharacter)) + QStringLiteral("b") + kEOT);
    Range range;
    const auto first = refCast<const TQExternalCitation>(back->attributeAtIndex(kInlineExternalCitationKey, 1, &range));
    ASSERT_TRUE(first);
    // The run starts at 1, right after the "a", and covers all 35 placeholders as a single
    // citation.
    EXPECT_EQ(range, MakeRange(1, 35));
    EXPECT_TRUE(first->isDeeplyEqual(*cited, false));
    EXPECT_TRUE(first->isVerified());
    EXPECT_EQ(first->recordIDs(), QStringLiteral("12;7"));

    // An older element holding its text itself takes the style of the run it stands in (the run was
    // written styled like the citation's text).
    const QByteArray xml = package->fileWrapperNamed(QStringLiteral("main.xml"))->regularFileContents();
    // The whole element, tags included, gives way to bare text, which then stands directly inside
    // the citation's element.
    const QByteArray older = replacingElement(xml, "temp-citation", "{Old, 1990 #3}");
    ASSERT_FALSE(older.isEmpty()) << xml.toStdString();
    package->removeFileWrapper(package->fileWrapperNamed(QStringLiteral("main.xml")).get());
    package->addRegularFileWithContents(older, QStringLiteral("main.xml"));
    // Only main.xml was exchanged; the references folder is still in the package.
    const auto oldText = readBack(package);
    ASSERT_TRUE(oldText);
    const auto old =
        refCast<const TQExternalCitation>(oldText->attributeAtIndex(kInlineExternalCitationKey, 1, &range));
    ASSERT_TRUE(old);
    // Again one more than the text, which has 14 characters here.
    EXPECT_EQ(range.length, 15u);
    EXPECT_EQ(old->tempCitation()->string(), QStringLiteral("{Old, 1990 #3}"));
    // The expected style is Heading and not the one of the surrounding "a" and "b", because the
    // run itself was written with the citation's own style.
    EXPECT_TRUE(
        TQObjectIsDeeplyEqual(old->tempCitation()->attributeAtIndex(kCharacterStyleKey, 0), ObjectRef(heading), false));
}

}  // namespace kavrit

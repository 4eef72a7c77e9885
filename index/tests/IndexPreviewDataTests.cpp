// The sample indexes of the previews: the program's four samples read and generated, locators and
// references as the file gives them, and a file with a fault refused with its log line.

#include "index/TQIndexPreviewDataBuilder.h"

#include "index/tests/IndexTestSupport.h"

#include "model/content/TQIndexRecordCrossReference.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using indextest::IndexFixture;

namespace {

class PreviewData : public IndexFixture, public ::testing::Test {
protected:
    // Copies the overrides at the time of the call, so a test has to change them before it reads a
    // sample; later changes do not reach data already read.
    Ref<const Dictionary> styleOnly() const { return makeRef<Dictionary>(*overrides); }
    std::optional<TQIndexPreviewData> read(const char* xml) {
        return TQIndexPreviewDataWithData(QByteArray(xml), styleOnly());
    }
    static QStringList linesOf(const TQIndexPreviewData& data) {
        // Uses the index and locators of the sample, not those of the fixture, which supplies just
        // the style.
        TQIndexGenerator generator(data.index, data.locatorsMap, TQParagraphDirection::leftToRight());
        return TQIndexTextLines(*generator.generateIndex());
    }
};

}  // namespace

TEST_F(PreviewData, EverySampleOfTheProgramReadsAndListsItsRecords) {
    // One telling line stands for each sample. The one for "locators" covers ranges, a manual text
    // and the abbreviation of page ranges together.
    const struct {
        const char* id;
        const char16_t* someLine;
    } cases[] = {
        {"sorting_and_grouping", u"\u05D0\u05D1\u05D2 40"},
        {"layout", u"roses 6, 9"},
        {"see_and_see_also", u"Big cats. See Felines"},
        {"locators", u"Harbours 3-5, 8-10, 14ft, 101-8, 321-28, 1496-1504"},
    };
    // A sample added to the program without a case here fails at this count.
    ASSERT_EQ(std::size(cases), TQIndexPreviewIDs().size());
    for (const auto& c : cases) {
        const QByteArray xml = TQIndexPreviewSampleData(QString::fromLatin1(c.id));
        ASSERT_FALSE(xml.isEmpty()) << c.id;
        const std::optional<TQIndexPreviewData> data = TQIndexPreviewDataWithData(xml, styleOnly());
        ASSERT_TRUE(data) << c.id;
        EXPECT_TRUE(linesOf(*data).contains(QString::fromUtf16(c.someLine)))
            << c.id << "\n"
            << linesOf(*data).join(u'\n').toStdString();
    }
    // An ID that is a relative path finds nothing, even though "layout" itself is a sample.
    EXPECT_TRUE(TQIndexPreviewSampleData(QStringLiteral("../layout")).isEmpty());
}

TEST_F(PreviewData, ARangeOfAMainMarkPrintsThroughTheMainTypesAttributes) {
    // Array and dictionary are both copied before the change, so the style's own attributes keep
    // their values for whatever else reads them.
    auto types =
        makeRef<Array>(*style->attributes()->valueForKey<Array>(QStringLiteral("index-locator-type-attributes")));
    // Position 1 belongs to mark type 1, the type the first locator in the XML asks for.
    auto main = makeRef<Dictionary>(*refCast<const Dictionary>(types->objectAtIndex(1)));
    main->setObjectForKey(String::with(QStringLiteral(" (main)")), QStringLiteral("suffix"));
    types->replaceObjectAtIndex(1, main);
    // Has to come before read, which takes its copy of the overrides.
    overrides->setObjectForKey(types, QStringLiteral("index-locator-type-attributes"));
    const auto data = read(R"(<index name="I"><record name="Ports" id="p"><locator range="3-5" type="1"/>)"
                           R"(<locator range="9"/></record></index>)");
    ASSERT_TRUE(data);
    // The sample has a single record with locators, so the first entry of the map is the one for
    // Ports.
    const TQIndexLocatorList& found = data->locatorsMap.begin()->second;
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].pageNumber, 3);
    // "3-5" is stored as page 3 and a count of 2, the pages after the first; the single page 9 has
    // a count of 0 and, without a type attribute, mark type 0.
    EXPECT_EQ(found[0].pageCount, 2u);
    EXPECT_EQ(found[0].markType, 1);
    EXPECT_EQ(found[1].pageCount, 0u);
    EXPECT_EQ(found[1].markType, 0);
    // The suffix follows the whole range and not each page, and 9 stays bare because its type is
    // 0.
    EXPECT_TRUE(linesOf(*data).contains(QStringLiteral("Ports 3-5 (main), 9")))
        << linesOf(*data).join(u'|').toStdString();
}

TEST_F(PreviewData, NestedRecordsAreSubRecordsAndReferencesPointAtEarlierRecords) {
    const auto data = read(R"(<index name="I"><record name="Cats" id="c"><record name="lions" id="l"/></record>)"
                           R"(<record name="Big cats" id="b"><ref id="l"/><ref string="felines"/></record></index>)");
    ASSERT_TRUE(data);
    const TQIndexRecordList top = data->index->records();
    ASSERT_EQ(top.size(), 2u);
    ASSERT_EQ(top[0]->records().size(), 1u);
    const Ref<const TQIndexRecord> lions = top[0]->records()[0];
    const TQIndexRecordCrossReferenceList refs = top[1]->references();
    ASSERT_EQ(refs.size(), 2u);
    // The reference holds the key of the record in the model, not the "l" of the XML.
    EXPECT_EQ(refs[0]->directReferenceID(), lions->soupKey());
    ASSERT_TRUE(refs[1]->genericText());
    // The stored text ends in a U+0003 that the XML does not contain.
    EXPECT_EQ(refs[1]->genericText()->string(), QStringLiteral("felines\u0003"));
}

TEST_F(PreviewData, AFaultFailsTheWholeSampleWithItsLogLine) {
    // Messages are compared whole, spelling included, so a change of wording in the builder has to
    // be made here as well. The reference to "b" fails although that record exists, because it
    // comes later in the file: references resolve only to records already read. A null line marks
    // the case with no message of its own.
    const struct {
        const char* xml;
        const char* line;
    } cases[] = {
        {R"(<index/>)", "missing name attributes for index element"},
        {R"(<index name="I"><record id="a"/></index>)", "missing name attributes for reocrd element"},
        {R"(<index name="I"><record name="a"/></index>)", "missing record id for record element"},
        {R"(<index name="I"><record name="a" id="a"><locator/></record></index>)",
         "missing range attribute in locator element"},
        {R"(<index name="I"><record name="a" id="a"><ref/></record></index>)",
         "missing id or generic string in ref element"},
        {R"(<index name="I"><record name="a" id="a"><ref id="b"/></record><record name="b" id="b"/></index>)",
         "could not resolve refernce: b"},
        {R"(<index name="I"><record name="a" id="a"><locator range="5-3"/></record></index>)",
         "backward range in locator element: 5-3"},
        {R"(<index name="I"><record name="a" id="a"><locator range="v"/></record></index>)",
         "unreadable range in locator element: v"},
        {R"(<record name="a" id="a"/>)", "record element outside the index element"},
        {R"(<index name="I"><ref id="a"/></index>)", "ref element outside a record"},
        {R"(<sample/>)", nullptr},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the messages of one fault out of the next comparison.
        LogCapture log;
        EXPECT_FALSE(read(c.xml)) << c.xml;
        QStringList expected;
        if (c.line) expected << QStringLiteral("TQIndexPreviewDataBuilder %1").arg(QString::fromLatin1(c.line));
        // The general line follows the specific one in every case, and since the whole list is
        // compared, an additional message fails the case too.
        expected << QStringLiteral("TQIndexPreviewDataBuilder failed to parse preview data xml");
        EXPECT_EQ(log.messages(), expected) << c.xml;
    }
}

}  // namespace kavrit

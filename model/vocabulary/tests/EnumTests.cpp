/*
 * Checks the enumeration classes by direct lookup, from a number or an XML word, and by a round
 * trip in which encoded() writes an instance to bytes and readBack() parses them with the class's
 * own builder. Results are mostly compared by pointer, since a table entry stands for one shared
 * instance and an equal-looking copy would be an error. Tests that check messages create their
 * LogCapture before the calls that log. The last test covers TQEnumFillFormat on its own.
 */
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/tests/EnumTestsSupport.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace enumtests;

namespace {

// The instance writes only its attribute, so the element must be opened before the call and closed
// after it.
template <class T>
QByteArray encoded(const T* instance, const QString& tag = QStringLiteral("e")) {
    BufferEncoder encoder;
    encoder.startChildWithTag(tag);
    instance->encodeWithTQXMLCoder(encoder);
    encoder.endChild();
    return encoder.bytes();
}

// The reference from readWithBuilder ends with the return statement, so the raw pointer is good
// only for objects that something else keeps alive, as is the case for the shared instances.
template <class T>
const Object* readBack(const QByteArray& xml) {
    return readWithBuilder(xml, T::xmlBuilder()).get();
}

std::vector<std::int32_t> values(const auto& instances) {
    std::vector<std::int32_t> out;
    for (const auto* instance : instances) out.push_back(instance->value());
    return out;
}

}  // namespace

TEST(Enum, LookupAnswersTheSharedInstanceAndNothingForAnUnknownValue) {
    LogCapture log;
    const TQLineType* under = TQLineType::lineTypeWithValue(1);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under, TQLineType::lineTypeWithValue(1));
    EXPECT_EQ(under->value(), 1);
    EXPECT_EQ(under->tqxmlValue(), QStringLiteral("under"));
    // A successful lookup logs nothing. This has to be checked before the failing lookups below
    // add their messages to the same capture.
    EXPECT_TRUE(log.messages().isEmpty());

    // 3 and 16 are sums without an entry.
    EXPECT_EQ(TQLineType::lineTypeWithValue(3), nullptr);
    EXPECT_EQ(TQLineType::lineTypeWithValue(16), nullptr);
    // Each failed lookup logs once, so two misses give the same message twice.
    EXPECT_EQ(log.messages(), QStringList({QStringLiteral("TQEnum:lookupInstance:Can't find instance"),
                                           QStringLiteral("TQEnum:lookupInstance:Can't find instance")}));
}

TEST(Enum, BaseTableIsEmptyAndLogged) {
    LogCapture log;
    EXPECT_TRUE(TQEnum::getInstances().empty());
    EXPECT_EQ(log.messages(), QStringList(QStringLiteral("TQEnum:getInstances:Should never get here!")));
}

TEST(Enum, TablesKeepTheirOrderAndTheFirstEntryIsTheDefault) {
    // The list is in table order, not numeric order: 5 comes after 18. Sorting the table would
    // break this, and a new first entry would change the default.
    EXPECT_EQ(values(TQLineType::allInstances()), (std::vector<std::int32_t>{0, 1, 2, 4, 17, 18, 5}));
    EXPECT_EQ(TQLineType::defaultInstance(), TQLineType::lineTypeWithValue(0));
    EXPECT_EQ(TQBool::defaultInstance(), TQBool::no());
    // The table getter is passed as a function, and all seven entries come back through it.
    EXPECT_EQ(TQEnum::allInstancesIn(&TQLineType::getInstances).size(), 7u);
}

TEST(Enum, XMLWordsResolveWithinTheirOwnClass) {
    const TQLineType* doubled = TQLineType::lineTypeWithValue(17);
    EXPECT_EQ(TQLineType::instanceWithXMLValue(QStringLiteral("under double")), doubled);
    EXPECT_EQ(TQLineType::xmlValueWithInstance(doubled), QStringLiteral("under double"));
    // Unknown words, words of other classes, case changes and nothing all give the first entry.
    for (const std::optional<QString>& word :
         {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("")),
          std::optional<QString>(QStringLiteral("Under")), std::optional<QString>(QStringLiteral("yes"))})
        EXPECT_EQ(TQLineType::instanceWithXMLValue(word), TQLineType::defaultInstance());
    // An instance of another class has no word here.
    EXPECT_TRUE(TQLineType::xmlValueWithInstance(TQBool::yes()).isNull());
    // A null instance gives a null string, just like an instance of a foreign class.
    EXPECT_TRUE(TQLineType::xmlValueWithInstance(nullptr).isNull());
}

TEST(Enum, IdentityIsTheOnlyEquality) {
    // "none" is the word of both; they stay distinct objects.
    const TQLineType* noLine = TQLineType::lineTypeWithValue(0);
    const TQCaseType* noCase = TQCaseType::caseTypeWithValue(0);
    EXPECT_EQ(noLine->tqxmlValue(), noCase->tqxmlValue());
    EXPECT_FALSE(noLine->isDeeplyEqual(*noCase, false));
    EXPECT_FALSE(noLine->isEqual(*noCase));
    // Looking up 0 again yields the same object, so this comparison holds where the one with
    // noCase fails.
    EXPECT_TRUE(noLine->isDeeplyEqual(*TQLineType::lineTypeWithValue(0), true));
    // Only the end of the text is compared; TQBool differs in answering its bare word.
    EXPECT_TRUE(noLine->description().endsWith(QStringLiteral(" value: 0")));
    EXPECT_EQ(TQBool::yes()->description(), QStringLiteral("yes"));
}

TEST(Enum, WritesOneValueAttributeAndReadsBackTheSameInstance) {
    const TQLineType* overline = TQLineType::lineTypeWithValue(5);
    const QByteArray xml = encoded(overline, QStringLiteral("underline"));
    // The bytes are compared exactly, so single quotes and the self-closing form are part of the
    // expectation.
    EXPECT_EQ(xml, QByteArray("<underline value='above below'/>"));
    EXPECT_EQ(readBack<TQLineType>(xml), overline);

    for (const TQBool* b : TQBool::allInstances()) EXPECT_EQ(readBack<TQBool>(encoded(b)), b);
}

TEST(Enum, ReadingFallsBackToTheFirstEntryAndSkipsContent) {
    struct Case {
        const char* xml;
        std::int32_t value;
    };
    for (const Case& c : {
             // The last case nests an element with value 'ltr' inside one with 'rtl'. The result
             // must stay 2, the outer value, so attributes of inner elements may not reach the
             // builder's result.
             Case{"<e value='rtl'/>", 2},
             Case{"<e value='sideways'/>", 0},
             Case{"<e/>", 0},
             Case{"<e other='rtl'/>", 0},
             Case{"<e value='rtl'><inner value='ltr'>text<x/></inner><!-- c --><?pi x?></e>", 2},
         }) {
        const auto* direction =
            objectCast<const TQCharacterDirection>(readBack<TQCharacterDirection>(QByteArray(c.xml)));
        // Stops here on null, which a failed parse or an object of another class would give.
        ASSERT_NE(direction, nullptr) << c.xml;
        EXPECT_EQ(direction, TQCharacterDirection::characterDirectionWithValue(c.value)) << c.xml;
    }
    // One builder serves one element after another.
    Ref<TQEnumBuilder> builder = TQBool::xmlBuilder();
    EXPECT_EQ(readWithBuilder("<b value='yes'/>", builder).get(), TQBool::yes());
    // The second read must give no(): a builder that kept its result from the first element would
    // still answer yes().
    EXPECT_EQ(readWithBuilder("<b value='no'/>", builder).get(), TQBool::no());
}

TEST(EnumFillFormat, FillsPlaceholdersInTurn) {
    EXPECT_EQ(TQEnumFillFormat(QStringLiteral("Channel %d"), {QStringLiteral("10")}), QStringLiteral("Channel 10"));
    // The second argument is itself "%@" and comes out unchanged, so inserted text is not scanned
    // again. "%%" becomes one "%" and uses up no argument.
    EXPECT_EQ(TQEnumFillFormat(QStringLiteral("%@ and %d, 100%%"), {QStringLiteral("a"), QStringLiteral("%@")}),
              QStringLiteral("a and %@, 100%"));
    // A placeholder without an argument, or a trailing "%", stays.
    EXPECT_EQ(TQEnumFillFormat(QStringLiteral("%@ %@ %"), {QStringLiteral("x")}), QStringLiteral("x %@ %"));
}

}  // namespace kavrit

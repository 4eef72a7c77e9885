// The process-wide registries asked from many threads at once: every enumeration class (tables
// built on first use, look-ups by value and by XML word, interface texts, reading the XML
// element), the names of the character style variations, and the language registry (the none
// language, registering and finding languages, and languages read from an archive). The threads
// start before anything has been asked, so the first uses race; what each thread got is then
// compared with what the main thread answers.

#include "startup/tests/threaded/ThreadedTestSupport.h"

#include "model/content/TQAuthorColor.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQNoteEnums.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEncoding.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"
#include "model/vocabulary/tests/EnumTestsSupport.h"

#include "base/archive/TQXMLUnarchiver.h"
#include "base/archive/tests/PooledArchivers.h"
#include "model/vocabulary/tests/ValueDocumentBuilder.h"

#include <array>
#include <tuple>

namespace kavrit {

using namespace threadtest;

namespace {

class PrivateDefaultsEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { enumtests::privateDefaults(); }
};

// Before any test of the program can make a class register its defaults.
[[maybe_unused]] ::testing::Environment* const kPrivateDefaults =
    ::testing::AddGlobalTestEnvironment(new PrivateDefaultsEnvironment);

// What one enumeration class answers, instance by instance in table order.
struct EnumAnswers {
    std::vector<const TQEnum*> instances;
    std::vector<QString> words;
    std::vector<QString> texts;
    std::vector<const TQEnum*> byValue;
    std::vector<const TQEnum*> byWord;
    std::vector<const TQEnum*> read;  // from "<e value='word'/>"
    const TQEnum* unknownWord = nullptr;

    bool operator==(const EnumAnswers&) const = default;
};

template <class T>
EnumAnswers answersOf() {
    EnumAnswers a;
    const TQEnumInstances entries = T::getInstances();
    for (const T* instance : T::allInstances()) {
        const QString word = instance->tqxmlValue();
        a.instances.push_back(instance);
        a.words.push_back(word);
        a.texts.push_back(instance->stringDescription());
        a.byValue.push_back(T::lookupInstance(instance->value(), entries));
        a.byWord.push_back(T::instanceWithXMLValue(word));
        if (!word.isNull()) {
            const ObjectRef read = enumtests::readWithBuilder(
                QByteArray("<e value='") + word.toUtf8() + QByteArray("'/>"), T::xmlBuilder());
            a.read.push_back(objectCast<const TQEnum>(read.get()));
        }
    }
    a.unknownWord = T::instanceWithXMLValue(QStringLiteral("no such word"));
    return a;
}

template <class... T>
std::vector<EnumAnswers> answersOfAll() {
    return {answersOf<T>()...};
}

std::vector<EnumAnswers> vocabularyAndStyleEnumerationAnswers() {
    return answersOfAll<TQBool, TQCharacterStyleVariation, TQCharacterDirection, TQLineType, TQScript, TQSupersubType,
                        TQCaseType, TQLanguage, TQParagraphDirection, TQParagraphAlignment, TQKeepLinesType, TQTabType,
                        TQTabLeaderType, TQColumnOrder, TQSectionStartOn, TQLineNumberingRestartMode,
                        TQLineNumberingWhat, TQLineNumberingPosition, TQLineNumberingAlignment, TQLineNumberingChannel,
                        TQPageStyleType, TQPageRangeStartOn, TQBackgroundImagePositioning, TQStrokeType,
                        TQCellBorderType, TQFillType, TQWrapAroundType, TQZoomMode, TQSpreadMode,
                        TQStyleSetLockingState, TQIgnoreEnclosureType, TQAutotitleInsertionPrefixType, TQMarkerType,
                        TQMeasureUnit, TQNumericNotationType, TQPageNumberType, TQEncoding, TQListLevel,
                        TQListSymbolFormatType, TQNotePosition, TQNoteSplittingPermission, TQNoteSymbolType,
                        TQNoteSymbolFormat, TQNoteSeperatorPlacement, TQNoteIndexingType, TQNoteSymbolSuffix>();
}

std::vector<EnumAnswers> enumerationAnswers() {
    std::vector<EnumAnswers> answers = vocabularyAndStyleEnumerationAnswers();
    for (EnumAnswers& content : answersOfAll<TQAuthorColor, TQTrackChangesDisplayMode>())
        answers.push_back(std::move(content));
    return answers;
}

std::vector<QString> variationNames() {
    std::vector<QString> names;
    for (std::int32_t v = 0; v < 8; ++v)
        names.push_back(TQCharacterStyleVariation::characterStyleVariationWithValue(v)->variationName());
    return names;
}

constexpr int kLanguages = 24;

// Identifiers new to the registry at each run of the test.
QString languageIdentifier(const QString& stem, int k) { return QStringLiteral("%1-%2").arg(stem).arg(k); }

// A language read from the stored value document, pooled and so passed through the registry.
const TQTextLanguage* readLanguage(const QByteArray& xml) {
    using Unarchiver = archivetest::PooledUnarchiver<archivetest::Pooled<TQTextLanguage, 1>>;
    const ObjectRef root = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<Unarchiver>(
        FileWrapper::regularFileWithContents(xml, QStringLiteral("main.xml")), testxml::valueDocumentBuilder(),
        nullptr);
    const auto* d = objectCast<const Dictionary>(root.get());
    return d ? d->valueForKey<TQTextLanguage>(QStringLiteral("language")) : nullptr;
}

// What one thread got from the language registry.
struct LanguageAnswers {
    const TQTextLanguage* none = nullptr;
    std::array<const TQTextLanguage*, kLanguages> registered{};  // the instance the registry keeps
    std::array<bool, kLanguages> madeTheEntry{};                 // this thread's instance became it
    std::array<const TQTextLanguage*, kLanguages> found{};       // registeredLanguageWithIdentifier
    const TQTextLanguage* read = nullptr;
    std::vector<Ref<TQTextLanguage>> kept;  // keeps this thread's instances alive for the comparison
};

LanguageAnswers askLanguages(int index, const QString& stem, const QByteArray& storedValues) {
    LanguageAnswers a;
    a.none = TQTextLanguage::noneLanguage().get();
    for (int n = 0; n < kLanguages; ++n) {
        const int k = (n + index * 5) % kLanguages;
        auto mine = makeRef<TQTextLanguage>(QStringLiteral("Thread %1").arg(index), languageIdentifier(stem, k),
                                            0x454E4720, QStringLiteral("en_US"), std::nullopt);
        const Ref<TQTextLanguage> earlier = TQTextLanguage::matchAndRegisterInContext(mine);
        a.madeTheEntry[k] = !earlier;
        a.registered[k] = earlier ? earlier.get() : mine.get();
        a.found[k] = TQTextLanguage::registeredLanguageWithIdentifier(languageIdentifier(stem, k)).get();
        (void)a.registered[k]->locale();
        a.kept.push_back(std::move(mine));
    }
    a.read = readLanguage(storedValues);
    return a;
}

}  // namespace

TEST(Registries, AskedFromManyThreadsAtOnce) {
    const QByteArray storedValues = sourceFile("fuzz/corpus/value_objects_xml/values.xml");
    const QString stem = TQTextLanguage::generateUniqueIdentifier();
    std::vector<std::vector<EnumAnswers>> enums(kThreads);
    std::vector<std::vector<QString>> names(kThreads);
    std::vector<LanguageAnswers> languages(kThreads);
    runConcurrently(kThreads, [&](int index) {
        // Half the threads start with the languages, half with the enumerations.
        if (index % 2) languages[index] = askLanguages(index, stem, storedValues);
        enums[index] = enumerationAnswers();
        names[index] = variationNames();
        if (index % 2 == 0) languages[index] = askLanguages(index, stem, storedValues);
    });

    const std::vector<EnumAnswers> expectedEnums = enumerationAnswers();
    const std::vector<QString> expectedNames = variationNames();
    ASSERT_EQ(expectedNames.size(), 8u);
    EXPECT_EQ(expectedNames[0], QStringLiteral("Base"));
    const TQTextLanguage* none = TQTextLanguage::noneLanguage().get();
    EXPECT_EQ(TQTextLanguage::registeredLanguageWithIdentifier(QStringLiteral("none")).get(), none);
    const TQTextLanguage* read = readLanguage(storedValues);
    ASSERT_TRUE(read);
    EXPECT_EQ(TQTextLanguage::registeredLanguageWithIdentifier(read->identifier()).get(), read);

    for (int index = 0; index < kThreads; ++index) {
        ASSERT_EQ(enums[index].size(), expectedEnums.size());
        for (std::size_t e = 0; e < expectedEnums.size(); ++e)
            EXPECT_TRUE(enums[index][e] == expectedEnums[e]) << "thread " << index << ", enumeration " << e;
        EXPECT_EQ(names[index], expectedNames) << "thread " << index;
        const LanguageAnswers& got = languages[index];
        EXPECT_EQ(got.none, none) << "thread " << index;
        EXPECT_EQ(got.read, read) << "thread " << index;
        for (int k = 0; k < kLanguages; ++k) {
            const TQTextLanguage* registered =
                TQTextLanguage::registeredLanguageWithIdentifier(languageIdentifier(stem, k)).get();
            EXPECT_EQ(got.registered[k], registered) << "thread " << index << ", language " << k;
            EXPECT_EQ(got.found[k], registered) << "thread " << index << ", language " << k;
        }
    }
    // Exactly one thread made each entry.
    for (int k = 0; k < kLanguages; ++k) {
        int makers = 0;
        for (const LanguageAnswers& got : languages) makers += got.madeTheEntry[k] ? 1 : 0;
        EXPECT_EQ(makers, 1) << "language " << k;
    }
}

}  // namespace kavrit

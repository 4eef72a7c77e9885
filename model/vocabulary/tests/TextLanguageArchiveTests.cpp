/*
 * Sends text languages through the real XML archiver and unarchiver and checks both the text
 * written and the objects read back. The archive helper wraps the languages in a root array and
 * encodes it, so that each distinct language lands in the pool once and the root holds references.
 * The unarchive helper reads such a wrapper back into a list. Languages are matched by identifier
 * across archives in one process, so the tests that need fresh languages generate a unique
 * identifier first.
 */
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/archive/tests/PooledArchivers.h"
#include "base/xml/TQXMLNSArrayBuilder.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using LanguageArchiver = archivetest::PooledArchiver<archivetest::Pooled<TQTextLanguage, 1>>;

using LanguageUnarchiver = archivetest::PooledUnarchiver<archivetest::Pooled<TQTextLanguage, 1>>;

// The array is encoded first and the wrapper made afterwards from the same archiver. The XML text
// is copied out only when the caller passes a place for it.
Ref<FileWrapper> archive(const std::vector<Ref<TQTextLanguage>>& languages, QByteArray* xml = nullptr) {
    auto root = Array::make();
    for (const auto& language : languages) root->addObject(language);
    LanguageArchiver archiver;
    archiver.encodeRootObject(*root);
    Ref<FileWrapper> wrapper = archiver.makeFileWrapper(true);
    if (xml) *xml = wrapper->regularFileContents();
    return wrapper;
}

// A root that is missing or is not an array gives an empty list, so callers assert the size before
// they index into it.
std::vector<ObjectRef> unarchive(const Ref<FileWrapper>& wrapper, Error* error = nullptr) {
    std::int64_t delta = 0;
    const ObjectRef root = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            LanguageUnarchiver>(wrapper, TQXMLNSArrayBuilder::builderWithElementBuilder(TQTextLanguage::xmlBuilder()),
                                nullptr, &delta, false, error);
    const auto* array = objectCast<const Array>(root.get());
    return array ? array->items() : std::vector<ObjectRef>{};
}

Ref<TQTextLanguage> language(const QString& id, const QString& name,
                             std::optional<QString> inputMethod = std::nullopt) {
    // The constructor takes the name before the identifier, the reverse of this helper's own
    // order. Both are strings, so the compiler would not notice a swap.
    return makeRef<TQTextLanguage>(name, id, 0x454E4720 /* "ENG " */, QStringLiteral("en_GB"), inputMethod);
}

}  // namespace

TEST(TextLanguageArchive, PooledOnceAndReferredTo) {
    const QString id = TQTextLanguage::generateUniqueIdentifier();
    const auto english = language(id, QStringLiteral("English"));
    QByteArray xml;
    // The same English object stands first and last. It must produce one pooled element, with tl-0
    // appearing twice in the root.
    archive({english, TQTextLanguage::noneLanguage(), english}, &xml);
    const QByteArray expected =
        QStringLiteral("<pooled-objects><text-language ref='tl-0' unique-id='%1' name='English' "
                       "open-type-language-tag='ENG ' spelling-language='en_GB'/>"
                       "<text-language ref='tl-1' unique-id='none' name='None' "
                       "open-type-language-tag='!!!!' spelling-language='any'/></pooled-objects>"
                       "<root><element>tl-0</element><element>tl-1</element><element>tl-0</element></root>")
            .arg(id)
            .toUtf8();
    EXPECT_TRUE(xml.contains(expected)) << xml.toStdString();
}

TEST(TextLanguageArchive, TwoArchivesNamingOneLanguageGiveOneInstance) {
    const QString id = TQTextLanguage::generateUniqueIdentifier();
    // The two languages share an identifier but differ in name, and only the first has an input
    // method, so the values read later show which of them won.
    const auto first = archive({language(id, QStringLiteral("First"), QStringLiteral("im.first"))});
    const auto second = archive({language(id, QStringLiteral("Second")), TQTextLanguage::noneLanguage()});

    Error error;
    const auto a = unarchive(first, &error);
    EXPECT_FALSE(error.isSet()) << error.description().toStdString();
    const auto b = unarchive(second, &error);
    EXPECT_FALSE(error.isSet()) << error.description().toStdString();
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 2u);
    // The first archive read settles the instance. The second read finds the identifier known and
    // hands out that object, so the name Second is dropped.
    EXPECT_EQ(a[0].get(), b[0].get());
    const auto* shared = objectCast<const TQTextLanguage>(a[0].get());
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->name(), QStringLiteral("First"));
    EXPECT_EQ(shared->inputMethodID(), QStringLiteral("im.first"));
    // The none language comes back as the shared object of the program, not as a copy made from
    // the archive.
    EXPECT_EQ(b[1].get(), TQTextLanguage::noneLanguage().get());
}

TEST(TextLanguageArchive, LanguageWithoutInputMethodReadsBackWithout) {
    const QString id = TQTextLanguage::generateUniqueIdentifier();
    QByteArray xml;
    const auto wrapper = archive({language(id, QStringLiteral("Plain"))}, &xml);
    EXPECT_FALSE(xml.contains("input-method-id"));
    const auto read = unarchive(wrapper);
    ASSERT_EQ(read.size(), 1u);
    const auto* plain = objectCast<const TQTextLanguage>(read[0].get());
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->inputMethodID());
}

TEST(TextLanguageArchive, EveryOpenTypeTagComesBack) {
    // No tag is left out; a byte XML has no character for is written in hex.
    const struct {
        // The zero tag is left out as an attribute. 0x41420142 holds the byte 01 and 0x00454E47
        // the byte 00, neither of which XML 1.0 can carry, so both are written in hex. 0x4E4C4420
        // is plain text and is written as the four characters NLD and a space.
        std::uint32_t tag;
        const char* written;
    } cases[] = {{0, nullptr}, {0x41420142, "0x41420142"}, {0x00454E47, "0x00454E47"}, {0x4E4C4420, "NLD "}};
    std::vector<Ref<TQTextLanguage>> languages;
    for (const auto& c : cases)
        languages.push_back(makeRef<TQTextLanguage>(QStringLiteral("Tagged"),
                                                    TQTextLanguage::generateUniqueIdentifier(), c.tag,
                                                    QStringLiteral("en"), std::nullopt));
    QByteArray xml;
    const auto wrapper = archive(languages, &xml);
    EXPECT_FALSE(xml.contains("&#x0000;")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("&#x0001;")) << xml.toStdString();
    Error error;
    const auto read = unarchive(wrapper, &error);
    EXPECT_FALSE(error.isSet()) << error.description().toStdString();
    // The size has to match before the loop, which uses one index for the objects read, the
    // languages written and the cases.
    ASSERT_EQ(read.size(), std::size(cases));
    for (std::size_t i = 0; i < read.size(); ++i) {
        const auto* back = objectCast<const TQTextLanguage>(read[i].get());
        ASSERT_TRUE(back) << i;
        EXPECT_EQ(back->identifier(), languages[i]->identifier());
        EXPECT_EQ(back->openTypeLanguage(), cases[i].tag) << i;
        // The four languages share the name Tagged, so the identifier is what ties this text to
        // one element. The match starts at unique-id and does not depend on the reference number.
        // For the zero tag, spelling-language must follow the name directly, which proves that the
        // tag attribute is absent.
        const QString attribute = QStringLiteral("unique-id='%1' name='Tagged' ").arg(languages[i]->identifier());
        const QByteArray tagged =
            cases[i].written
                ? (attribute + QStringLiteral("open-type-language-tag='%1' ").arg(QLatin1String(cases[i].written)))
                      .toUtf8()
                : (attribute + QStringLiteral("spelling-language")).toUtf8();
        EXPECT_TRUE(xml.contains(tagged)) << tagged.toStdString();
    }
}

}  // namespace kavrit

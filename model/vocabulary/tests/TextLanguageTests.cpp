/*
 * Tests the text language object by itself: its shared none instance, the registry by identifier,
 * change notifications, locale, icons and its pooled XML form. The helpers writeArchive and
 * readArchive imitate a document, with pooled elements kept apart from a root that refers to them.
 * Reading a language goes through the registry, which lives as long as the program, so the tests
 * use identifiers of their own or generated ones to keep clear of each other. ChangeCounter
 * listens to one language and counts what its setters post.
 */
#include "model/vocabulary/TQTextLanguage.h"

#include "base/tests/LogCapture.h"
#include "model/vocabulary/tests/ValueObjectTestSupport.h"

#include "base/xml/TQXMLNSArrayBuilder.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {

namespace {

Ref<TQTextLanguage> makeLanguage(const QString& identifier, const QString& name = QStringLiteral("Lang"),
                                 std::optional<QString> inputMethod = std::nullopt) {
    // The name, tag and spelling language given here are the starting values that the setter test
    // relies on when it sets them again and expects silence.
    return makeRef<TQTextLanguage>(name, identifier, 0x44455520 /* "DEU " */, QStringLiteral("de_DE"), inputMethod);
}

// Counts the two change notifications of one language.
struct ChangeCounter {
    // The callbacks capture this, so a counter must stay where it was built and must not be copied
    // or moved while it listens.
    explicit ChangeCounter(const TQTextLanguage* language) {
        token.observe(TQTextLanguageDidChangeMisc, language, [this](const Notification&) { ++misc; });
        token.observe(TQTextLanguageDidChangeRendering, language, [this](const Notification&) { ++rendering; });
    }
    int misc = 0;
    int rendering = 0;
    // Declared last, so it is destroyed first, before the two counts that its callbacks write to.
    ObserverToken token;
};

// One archive as the document writer lays it out: the pooled languages, then the root holding
// references to them.
struct Archive {
    std::vector<QByteArray> pooled;
    QByteArray root;
};

// The pooled type has to be made known before the root is encoded, as encoding a language is what
// puts it in the pool and yields its reference. The pooled elements are therefore collected last.
Archive writeArchive(const std::vector<Ref<TQTextLanguage>>& languages) {
    testxml::BufferEncoder encoder;
    encoder.addPooledType(TQTextLanguage::pooledObjectTag(), TQTextLanguage::pooledObjectPrefix(),
                          [](const Object& o, TQXMLEncoder& e) {
                              // The cast is unchecked. It holds because this callback is
                              // registered under the text language's own pool tag and the root
                              // contains nothing but languages.
                              static_cast<const TQTextLanguage&>(o).encodeAsPooledObjectWithTQXMLCoder(e);
                          });
    Archive archive;
    archive.root = encoder.element(QStringLiteral("root"), [&](TQXMLEncoder& e) {
        for (const auto& language : languages) e.encodeObjectWithTag(language.get(), QStringLiteral("language"));
    });
    archive.pooled = encoder.pooledElements(TQTextLanguage::pooledObjectTag());
    return archive;
}

// Reads the pooled elements under their references, then the languages the root refers to.
std::vector<ObjectRef> readArchive(const Archive& archive) {
    // The pool is filled before the root is read, because the root holds bare references such as
    // tl-0 that are looked up in this context.
    testxml::PoolContext context;
    for (const QByteArray& element : archive.pooled) {
        // The offset 5 skips the characters ref=' so that start is the first character of the
        // reference, and the text up to the next apostrophe is the key. For ref='tl-0' this gives
        // tl-0. The element must carry the attribute in single quotes.
        const qsizetype start = element.indexOf("ref='") + 5;
        const QString ref = QString::fromUtf8(element.mid(start, element.indexOf('\'', start) - start));
        context.objects.insert(ref, testxml::read(TQTextLanguage::pooledObjectXMLBuilder(), element).object);
    }
    // The element tag has to be the one writeArchive used for the entries of the root.
    const auto builder = TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(TQTextLanguage::xmlBuilder(),
                                                                                  QStringLiteral("language"));
    const auto array = testxml::readAs<Array>(builder, archive.root, &context);
    // A failed read gives an empty list, so the tests assert the size before using an entry.
    return array ? array->items() : std::vector<ObjectRef>{};
}

// Gives null for an object of another class. The pointer is borrowed and is valid while the
// reference it came from keeps the object alive.
const TQTextLanguage* language(const ObjectRef& o) { return objectCast<const TQTextLanguage>(o.get()); }

}  // namespace

TEST(TextLanguage, NoneLanguage) {
    const auto none = TQTextLanguage::noneLanguage();
    ASSERT_TRUE(none);
    EXPECT_EQ(none, TQTextLanguage::noneLanguage());
    EXPECT_EQ(none->name(), QStringLiteral("None"));
    EXPECT_EQ(none->identifier(), QStringLiteral("none"));
    // The tag 0x21212121 is four exclamation marks, the form in which it appears in an archive.
    EXPECT_EQ(none->openTypeLanguage(), 0x21212121u);
    EXPECT_EQ(none->spellingLanguage(), QStringLiteral("any"));
    EXPECT_FALSE(none->inputMethodID());
    EXPECT_TRUE(none->isNone());
    EXPECT_FALSE(none->locale());
    EXPECT_EQ(TQTextLanguage::registeredLanguageWithIdentifier(QStringLiteral("none")), none);
    // Another object with the identifier "none" is matched to the shared one.
    EXPECT_EQ(TQTextLanguage::matchAndRegisterInContext(makeLanguage(QStringLiteral("none"))), none);
}

// The identifier alone makes a language the none language. Its getter then answers any, while the
// stored de_DE stays as it was and is still what gets written to XML.
TEST(TextLanguage, NoneSpellsWithAnyWhateverIsStored) {
    const auto other = makeLanguage(QStringLiteral("none"));
    EXPECT_TRUE(other->isNone());
    EXPECT_EQ(other->spellingLanguage(), QStringLiteral("any"));
    testxml::BufferEncoder encoder;
    const QByteArray xml = encoder.element(QStringLiteral("text-language"),
                                           [&](TQXMLEncoder& e) { other->encodeAsPooledObjectWithTQXMLCoder(e); });
    EXPECT_TRUE(xml.contains("spelling-language='de_DE'")) << xml.toStdString();
}

TEST(TextLanguage, RegistryKeepsTheFirstInstancePerIdentifier) {
    const auto first = makeLanguage(QStringLiteral("test-registry"));
    // A null result means that no earlier language had this identifier and that the one passed in
    // is now registered.
    EXPECT_FALSE(TQTextLanguage::matchAndRegisterInContext(first));
    const auto second = makeLanguage(QStringLiteral("test-registry"), QStringLiteral("Other name"));
    // The second object is not registered. The caller gets the first one back and is expected to
    // use it in place of its own.
    EXPECT_EQ(TQTextLanguage::matchAndRegisterInContext(second), first);
    EXPECT_EQ(TQTextLanguage::registeredLanguageWithIdentifier(QStringLiteral("test-registry")), first);
    EXPECT_FALSE(TQTextLanguage::registeredLanguageWithIdentifier(QStringLiteral("test-registry-unknown")));
    // A null language is accepted and gives null.
    EXPECT_FALSE(TQTextLanguage::matchAndRegisterInContext(nullptr));

    EXPECT_TRUE(first->isDeeplyEqual(*first, true));
    EXPECT_FALSE(first->isDeeplyEqual(*second, false));
    // Sharing an identifier does not make two languages equal. They differ in name here, and the
    // registry is what brings them together, not isEqual.
    EXPECT_FALSE(first->isEqual(*second));
}

TEST(TextLanguage, SettersPostOnlyRealChanges) {
    const auto language = makeLanguage(QStringLiteral("test-setters"));
    ChangeCounter counter(language.get());

    // These four calls set the values that the language already has, so neither count may move.
    language->setName(QStringLiteral("Lang"));
    language->setSpellingLanguage(QStringLiteral("de_DE"));
    language->setInputMethodID(std::nullopt);
    language->setOpenTypeLanguage(0x44455520);
    EXPECT_EQ(counter.misc, 0);
    EXPECT_EQ(counter.rendering, 0);

    language->setName(QStringLiteral("German"));
    EXPECT_EQ(counter.misc, 1);
    EXPECT_EQ(language->name(), QStringLiteral("German"));
    language->setInputMethodID(QStringLiteral("de-keyboard"));
    // The second call repeats the value just set, so the two calls together raise the count by
    // one, from 1 to 2.
    language->setInputMethodID(QStringLiteral("de-keyboard"));
    EXPECT_EQ(counter.misc, 2);
    // With false as the last argument the value changes but nothing is posted, so an observer
    // would not learn of it.
    language->setSpellingLanguageNotify(QStringLiteral("de_AT"), false);
    EXPECT_EQ(counter.misc, 2);
    EXPECT_EQ(language->spellingLanguage(), QStringLiteral("de_AT"));

    // The tag still has its starting value, so this call is silent and the next one is the first
    // real change.
    language->setOpenTypeLanguage(0x44455520);
    EXPECT_EQ(counter.rendering, 0);
    language->setOpenTypeLanguage(0x454E4720);
    // A change of the tag is posted as a rendering change and leaves the other count at 2, whereas
    // name and input method count as misc.
    EXPECT_EQ(counter.rendering, 1);
    EXPECT_EQ(counter.misc, 2);
    language->setOpenTypeLanguageNotify(0x46524120, false);
    EXPECT_EQ(counter.rendering, 1);
    EXPECT_EQ(language->openTypeLanguage(), 0x46524120u);
}

TEST(TextLanguage, LocaleFromTheIdentifier) {
    const auto german = makeLanguage(QStringLiteral("de"));
    ASSERT_TRUE(german->locale());
    EXPECT_EQ(german->locale()->language(), QLocale::German);
    // A generated identifier does not name a locale, and neither does an empty one, so callers
    // must be ready for a language without a locale.
    EXPECT_FALSE(makeLanguage(TQTextLanguage::generateUniqueIdentifier())->locale());
    EXPECT_FALSE(makeLanguage(QString())->locale());
}

TEST(TextLanguage, IdentifiersAndDescriptions) {
    const QString id = TQTextLanguage::generateUniqueIdentifier();
    EXPECT_TRUE(id.startsWith(QStringLiteral("TQTL-")));
    // The 5 is the length of the prefix TQTL- checked above, which leaves 36 characters for the
    // part that varies.
    EXPECT_EQ(id.size(), 5 + 36);
    EXPECT_NE(id, TQTextLanguage::generateUniqueIdentifier());

    const auto language = makeLanguage(QStringLiteral("test-description"), QStringLiteral("Deutsch"));
    EXPECT_EQ(language->stringDescription(), QStringLiteral("Deutsch"));
    // The full description contains an address that differs from run to run, so its end and its
    // start are checked separately.
    EXPECT_TRUE(language->description().endsWith(QStringLiteral(": identification=test-description")));
    EXPECT_TRUE(language->description().startsWith(QStringLiteral("<TQTextLanguage: 0x")));
}

TEST(TextLanguage, IconsByIdentifierThenCustom) {
    // Returns a null string when there is no icon or the icon is not a String. The providers below
    // box the requested name as the icon, so the result shows which name was accepted.
    auto icon = [](const QString& id) {
        const ObjectRef icon = makeLanguage(id)->icon();
        const auto* s = objectCast<const String>(icon.get());
        return s ? s->string() : QString();
    };
    {
        // This provider knows two names. For fr the language's own icon is found, while xx has
        // none and falls back to the custom icon. The block limits how long the hook stays in
        // place.
        const ScopedHook provider(TQTextLanguage::iconProviderHook(), [](const QString& name) -> ObjectRef {
            if (name == QStringLiteral("lang_icon_fr") || name == QStringLiteral("lang_icon_custom")) return box(name);
            return nullptr;
        });
        EXPECT_EQ(icon(QStringLiteral("fr")), QStringLiteral("lang_icon_fr"));
        EXPECT_EQ(icon(QStringLiteral("xx")), QStringLiteral("lang_icon_custom"));
    }
    {
        // A provider that answers null to every name, the custom one included, leaves the language
        // without an icon.
        const ScopedHook provider(TQTextLanguage::iconProviderHook(), [](const QString&) { return ObjectRef(); });
        EXPECT_FALSE(makeLanguage(QStringLiteral("fr"))->icon());
    }
    // Constructed without a provider, to cover the case where there is nobody to ask.
    const ScopedHook noProvider(TQTextLanguage::iconProviderHook());
    EXPECT_FALSE(makeLanguage(QStringLiteral("fr"))->icon());
}

TEST(TextLanguage, PooledElementAttributes) {
    const auto withMethod =
        makeLanguage(QStringLiteral("test-attributes"), QStringLiteral("D & 'q'"), QStringLiteral("im.de"));
    // The same object is passed twice and must share tl-0, so three entries in the root come from
    // two pooled elements.
    const Archive archive = writeArchive({withMethod, withMethod, makeLanguage(QStringLiteral("test-attributes-2"))});
    EXPECT_EQ(archive.root,
              QByteArray("<root><language>tl-0</language><language>tl-0</language><language>tl-1</language></root>"));
    ASSERT_EQ(archive.pooled.size(), 2u);
    // Attribute values stand in single quotes, so an apostrophe in the name must be escaped along
    // with the ampersand or it would end the attribute early.
    EXPECT_EQ(archive.pooled[0],
              QByteArray("<text-language ref='tl-0' unique-id='test-attributes' name='D &amp; &apos;q&apos;' "
                         "open-type-language-tag='DEU ' spelling-language='de_DE' input-method-id='im.de'/>"));
    EXPECT_FALSE(archive.pooled[1].contains("input-method-id"));
}

TEST(TextLanguage, TwoArchivesNamingOneLanguageGiveOneInstance) {
    const QString id = TQTextLanguage::generateUniqueIdentifier();
    // Both archives call their only language tl-0, because each is written by a new encoder. The
    // shared instance can therefore come only from the unique identifier and not from the
    // reference.
    const Archive first = writeArchive({makeLanguage(id, QStringLiteral("First name"), QStringLiteral("im"))});
    const Archive second = writeArchive({makeLanguage(id, QStringLiteral("Second name"))});

    const auto a = readArchive(first);
    const auto b = readArchive(second);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_TRUE(language(a[0]));
    EXPECT_EQ(a[0].get(), b[0].get());
    EXPECT_EQ(language(b[0])->name(), QStringLiteral("First name"));
    // The second archive has no input method for this language, yet im remains. Reading a known
    // language does not overwrite the fields of the instance in use.
    EXPECT_EQ(language(b[0])->inputMethodID(), QStringLiteral("im"));
    EXPECT_EQ(language(a[0])->openTypeLanguage(), 0x44455520u);
    EXPECT_EQ(TQTextLanguage::registeredLanguageWithIdentifier(id).get(), a[0].get());
}

TEST(TextLanguage, ReadsMissingAndBadAttributes) {
    LogCapture log;
    const QString id = TQTextLanguage::generateUniqueIdentifier();
    const QByteArray xml =
        QStringLiteral("<text-language ref='tl-0' unique-id='%1' name='N' open-type-language-tag='abc' "
                       "spelling-language='en'/>")
            .arg(id)
            .toUtf8();
    const auto read = testxml::readAs<TQTextLanguage>(TQTextLanguage::pooledObjectXMLBuilder(), xml);
    ASSERT_TRUE(read);
    // The value abc has three characters where four are needed. It becomes 0x3F3F3F3F, which is
    // four question marks, and one message is logged, but the language is still read.
    EXPECT_EQ(read->openTypeLanguage(), 0x3F3F3F3Fu);
    EXPECT_FALSE(read->inputMethodID());
    EXPECT_EQ(read->spellingLanguage(), QStringLiteral("en"));
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("illegal four char code: abc")});

    const QString id2 = TQTextLanguage::generateUniqueIdentifier();
    // With nothing but an identifier the language still reads. Its tag is 0, the same value that a
    // missing attribute stands for when archiving, and its name is empty.
    const auto bare = testxml::readAs<TQTextLanguage>(
        TQTextLanguage::pooledObjectXMLBuilder(), QStringLiteral("<text-language unique-id='%1'/>").arg(id2).toUtf8());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->openTypeLanguage(), 0u);
    EXPECT_EQ(bare->name(), QString());
}

TEST(TextLanguage, FourCharacterTagsOfEarlierFilesRead) {
    const struct {
        const char* written;
        std::uint32_t tag;
    } cases[] = {{"ENG ", 0x454E4720}, {"&#x0009;\xC3\xA9&amp;z", 0x09E9267A}, {"\x7F\xC2\x80\xC3\xBF ", 0x7F80FF20}};
    for (const auto& c : cases) {
        const QString id = TQTextLanguage::generateUniqueIdentifier();
        // The written form is inserted as it stands because it is already escaped XML. Escaping it
        // again would change the characters being tested.
        const QByteArray xml =
            "<text-language unique-id='" + id.toUtf8() + "' open-type-language-tag='" + QByteArray(c.written) + "'/>";
        const auto read = testxml::readAs<TQTextLanguage>(TQTextLanguage::pooledObjectXMLBuilder(), xml);
        ASSERT_TRUE(read) << c.written;
        EXPECT_EQ(read->openTypeLanguage(), c.tag) << c.written;
    }
}

TEST(TextLanguage, UnresolvedReferenceStopsTheRead) {
    testxml::PoolContext context;
    const auto builder = TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(TQTextLanguage::xmlBuilder(),
                                                                                  QStringLiteral("language"));
    // The pool is empty, so tl-7 cannot be found. The whole read is reported as failed instead of
    // giving an array with that entry left out.
    const auto r = testxml::read(builder, "<root><language>tl-7</language></root>", &context);
    EXPECT_FALSE(r.ok);
}

}  // namespace kavrit

/*
 * Gives the archive tests one object graph to write, read back and compare. Each pooled class
 * supplies its tag, prefix and builder as static functions, writes its definition in
 * encodeAsPooledObjectWithTQXMLCoder and is rebuilt by withTQXMLCoder. The root writes references
 * to the styles, so a definition and its uses meet through the tags and key names, which must be
 * spelled alike on both sides. TestArchiver and TestUnarchiver register the same classes and
 * folders, since packages made by one are read by the other. Equality is by value, so a graph that
 * was read can be compared with the one that was written.
 */
#pragma once
// A small object model of the tests' own that archives like the document model: pooled languages
// (level 1), section and character styles (level 10, a section style refers to a character style
// of its level, a character style to its language and maybe its parent), paragraph styles
// (level 20) and a root document with foundation values and images; with the writer and reader
// subclasses that register them.

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <functional>
#include <vector>

namespace kavrit {

namespace archivetest {

// Null attributes give a null string, so the withTQXMLCoder functions can read a name without
// testing the pointer first.
inline QString attribute(const Ref<const Dictionary>& attributes, const QString& name) {
    return attributes ? attributes->stringForKey(name) : QString();
}

// The leaf of the graph: it refers to no other object, and its whole state is one attribute.
class TestLanguage final : public Object, public TQXMLPooledObjectCoding {
public:
    // Makes a new object on each call. Two calls with "en" give distinct objects that match
    // through isEqual and hash, not by address.
    static Ref<const TestLanguage> with(QString code) { return makeRef<TestLanguage>(std::move(code)); }
    explicit TestLanguage(QString code) : code(std::move(code)) {}
    QString code;

    static QString pooledObjectTag() { return QStringLiteral("tl"); }
    static QString pooledObjectPrefix() { return QStringLiteral("TL"); }
    // No child builders are needed, because the code travels as an attribute and not as a child
    // element.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder() { return TQXMLObjectBuilder::forClass<TestLanguage>(); }
    static Ref<const TestLanguage> withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>& attributes) {
        return with(attribute(attributes, QStringLiteral("code")));
    }
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.addAttributeStringValue(QStringLiteral("code"), code);
    }
    // The pooled form and the plain form are the same here, whereas the style classes leave their
    // plain form empty.
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override { encodeWithTQXMLCoder(coder); }
    // The class test must come before the cast, since o may be an object of another class and the
    // static_cast does not check.
    bool isEqual(const Object& o) const override {
        return isMemberOfClassOf(o) && static_cast<const TestLanguage&>(o).code == code;
    }
    // Taken from the one field isEqual compares, so equal languages have equal hashes.
    std::size_t hash() const override { return qHash(code); }
};

// Both references may be null, and the parent is null by default. The parent makes this class
// refer to its own kind, so a chain such as Emphasis to Base stays within one level.
class TestCharacterStyle final : public Object, public TQXMLPooledObjectCoding {
public:
    TestCharacterStyle(QString name, Ref<const TestLanguage> language, Ref<const TestCharacterStyle> parent = {})
        : name(std::move(name)), language(std::move(language)), parent(std::move(parent)) {}
    QString name;
    Ref<const TestLanguage> language;
    Ref<const TestCharacterStyle> parent;

    static QString pooledObjectTag() { return QStringLiteral("cs"); }
    static QString pooledObjectPrefix() { return QStringLiteral("CS"); }
    // The map's keys are the element names the encoder below writes and the keys withTQXMLCoder
    // asks for. Renaming one means changing all three places.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder() {
        return TQXMLObjectBuilder::forClass<TestCharacterStyle>({
            {QStringLiteral("language"), TQXMLPooledObjectReferenceBuilder::builder()},
            {QStringLiteral("parent"), TQXMLPooledObjectReferenceBuilder::builder()},
        });
    }
    // The name comes from an attribute and the references from child elements. The coder hands
    // over the referenced objects themselves, and refCast gives them the type the constructor
    // takes.
    static Ref<const TestCharacterStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
        return makeRef<TestCharacterStyle>(
            attribute(attributes, QStringLiteral("name")),
            refCast<const TestLanguage>(coder.decodeObjectForKey(QStringLiteral("language"))),
            refCast<const TestCharacterStyle>(coder.decodeObjectForKey(QStringLiteral("parent"))));
    }
    // Writes nothing: a style's state goes out in the pooled form, and those who use a style write
    // a reference to it.
    void encodeWithTQXMLCoder(TQXMLEncoder&) const override {}
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.addAttributeStringValue(QStringLiteral("name"), name);
        // A null reference writes no element at all. The sample's Base has a language and no
        // parent, so it gets a language element and no parent element.
        if (language)
            coder.encodePooledObjectReferenceForTypeWithTag(language, QStringLiteral("tl"), QStringLiteral("language"));
        if (parent)
            coder.encodePooledObjectReferenceForTypeWithTag(parent, QStringLiteral("cs"), QStringLiteral("parent"));
    }
    // Language and parent are compared by value, so the comparison climbs the parent chain: two
    // Emphasis styles are equal if their Base styles are too. The chain must therefore not loop.
    bool isEqual(const Object& o) const override {
        if (!isMemberOfClassOf(o)) return false;
        const auto& s = static_cast<const TestCharacterStyle&>(o);
        return s.name == name && TQObjectsOrNilsEqual(s.language, language) && TQObjectsOrNilsEqual(s.parent, parent);
    }
    // The name alone is enough for a hash. Styles that differ just in language or parent share it,
    // and isEqual tells them apart.
    std::size_t hash() const override { return qHash(name); }
};

class TestSectionStyle final : public Object, public TQXMLPooledObjectCoding {
public:
    TestSectionStyle(QString name, Ref<const TestCharacterStyle> lineNumberStyle)
        : name(std::move(name)), lineNumberStyle(std::move(lineNumberStyle)) {}
    QString name;
    Ref<const TestCharacterStyle> lineNumberStyle;

    static QString pooledObjectTag() { return QStringLiteral("ss"); }
    static QString pooledObjectPrefix() { return QStringLiteral("SS"); }
    // The archived name is line-numbering-style although the field is lineNumberStyle. Builder,
    // decoder and encoder have to agree on the archived one.
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder() {
        return TQXMLObjectBuilder::forClass<TestSectionStyle>(
            {{QStringLiteral("line-numbering-style"), TQXMLPooledObjectReferenceBuilder::builder()}});
    }
    static Ref<const TestSectionStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
        return makeRef<TestSectionStyle>(
            attribute(attributes, QStringLiteral("name")),
            refCast<const TestCharacterStyle>(coder.decodeObjectForKey(QStringLiteral("line-numbering-style"))));
    }
    void encodeWithTQXMLCoder(TQXMLEncoder&) const override {}
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.addAttributeStringValue(QStringLiteral("name"), name);
        coder.encodePooledObjectReferenceForTypeWithTag(lineNumberStyle, QStringLiteral("cs"),
                                                        QStringLiteral("line-numbering-style"));
    }
    // Compares the character style by value as well, so a section style whose line numbers have
    // another language is a different style.
    bool isEqual(const Object& o) const override {
        if (!isMemberOfClassOf(o)) return false;
        const auto& s = static_cast<const TestSectionStyle&>(o);
        return s.name == name && TQObjectsOrNilsEqual(s.lineNumberStyle, lineNumberStyle);
    }
    std::size_t hash() const override { return qHash(name); }
};

// Reaches through all the levels by one reference: paragraph style at 20, character style at 10,
// language at 1.
class TestParagraphStyle final : public Object, public TQXMLPooledObjectCoding {
public:
    TestParagraphStyle(QString name, Ref<const TestCharacterStyle> characterStyle)
        : name(std::move(name)), characterStyle(std::move(characterStyle)) {}
    QString name;
    Ref<const TestCharacterStyle> characterStyle;

    static QString pooledObjectTag() { return QStringLiteral("ps"); }
    static QString pooledObjectPrefix() { return QStringLiteral("PS"); }
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder() {
        return TQXMLObjectBuilder::forClass<TestParagraphStyle>(
            {{QStringLiteral("character-style"), TQXMLPooledObjectReferenceBuilder::builder()}});
    }
    static Ref<const TestParagraphStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
        return makeRef<TestParagraphStyle>(
            attribute(attributes, QStringLiteral("name")),
            refCast<const TestCharacterStyle>(coder.decodeObjectForKey(QStringLiteral("character-style"))));
    }
    void encodeWithTQXMLCoder(TQXMLEncoder&) const override {}
    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.addAttributeStringValue(QStringLiteral("name"), name);
        // The character style is optional, and a null one leaves its element out.
        if (characterStyle)
            coder.encodePooledObjectReferenceForTypeWithTag(characterStyle, QStringLiteral("cs"),
                                                            QStringLiteral("character-style"));
    }
    bool isEqual(const Object& o) const override {
        if (!isMemberOfClassOf(o)) return false;
        const auto& s = static_cast<const TestParagraphStyle&>(o);
        return s.name == name && TQObjectsOrNilsEqual(s.characterStyle, characterStyle);
    }
    std::size_t hash() const override { return qHash(name); }
};

// The root: paragraph and section styles by reference, images in the package, foundation values.
class TestDocument final : public Object, public TQXMLCoding {
public:
    // Order counts in these lists, and an entry may occur more than once, as the same object or as
    // an equal one.
    std::vector<Ref<const TestParagraphStyle>> paragraphStyles;
    std::vector<Ref<const TestSectionStyle>> sectionStyles;
    std::vector<Ref<const Data>> images;  // png
    QString title;

    // Each list gets a wrapper element of its own, and every startChildWithTag needs its endChild
    // before the next list begins. Entries carry the generic element tag, so it is the wrapper
    // that tells the lists apart. An empty list still writes its wrapper.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.encodeStringWithTag(title, QStringLiteral("title"));
        coder.startChildWithTag(QStringLiteral("paragraph-styles"));
        for (const auto& s : paragraphStyles)
            coder.encodePooledObjectReferenceForTypeWithTag(s, QStringLiteral("ps"), TQGenericArrayAlementTag);
        coder.endChild();
        coder.startChildWithTag(QStringLiteral("section-styles"));
        for (const auto& s : sectionStyles)
            coder.encodePooledObjectReferenceForTypeWithTag(s, QStringLiteral("ss"), TQGenericArrayAlementTag);
        coder.endChild();
        coder.startChildWithTag(QStringLiteral("images"));
        // The type name must be one the archiver has registered; TestArchiver does so for Images.
        // The png extension is given for each image, whatever its bytes are.
        for (const auto& image : images)
            coder.encodeBinaryObjectReferenceForTypeWithTagExtension(image, QStringLiteral("Images"),
                                                                     TQGenericArrayAlementTag, QStringLiteral("png"));
        coder.endChild();
    }

    static Ref<TQXMLObjectBuilding> xmlBuilder() {
        // One reference builder serves both style lists because it is not told which kind to
        // expect. The casts in withTQXMLCoder settle the type.
        const Ref<TQXMLObjectBuilding> pooled = TQXMLPooledObjectReferenceBuilder::builder();
        return TQXMLObjectBuilder::forClass<TestDocument>({
            {QStringLiteral("title"), TQXMLNSStringBuilder::builder()},
            {QStringLiteral("paragraph-styles"), TQXMLNSArrayBuilder::builderWithElementBuilder(pooled)},
            {QStringLiteral("section-styles"), TQXMLNSArrayBuilder::builderWithElementBuilder(pooled)},
            {QStringLiteral("images"),
             TQXMLNSArrayBuilder::builderWithElementBuilder(TQXMLBinaryObjectReferenceBuilder::builder())},
        });
    }
    // Starts from an empty document and fills in what is there. A title or list that is missing or
    // of another class leaves its field as it was made.
    static Ref<const TestDocument> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
        auto doc = makeRef<TestDocument>();
        if (const auto* t = objectCast<const String>(coder.decodeObjectForKey(QStringLiteral("title")).get()))
            doc->title = t->string();
        // Fetches the array under a key and passes its entries to add in their order, so each list
        // needs to state just its cast.
        auto each = [&](const QString& key, auto&& add) {
            if (const auto* a = objectCast<const Array>(coder.decodeObjectForKey(key).get()))
                for (const ObjectRef& o : *a) add(o);
        };
        each(QStringLiteral("paragraph-styles"),
             [&](const ObjectRef& o) { doc->paragraphStyles.push_back(refCast<const TestParagraphStyle>(o)); });
        each(QStringLiteral("section-styles"),
             [&](const ObjectRef& o) { doc->sectionStyles.push_back(refCast<const TestSectionStyle>(o)); });
        // A binary reference is read as a dictionary with the data under
        // TQXMLBinaryObjectDictObjectKey. Any other entry adds a null, so three elements give
        // three images and later ones keep their positions.
        each(QStringLiteral("images"), [&](const ObjectRef& o) {
            const auto* d = objectCast<const Dictionary>(o.get());
            doc->images.push_back(d ? Ref<const Data>(d->valueForKey<Data>(TQXMLBinaryObjectDictObjectKey)) : nullptr);
        });
        return doc;
    }

    bool isEqual(const Object& o) const override {
        if (!isMemberOfClassOf(o)) return false;
        const auto& d = static_cast<const TestDocument&>(o);
        // The sizes are compared first, because the loop indexes b by the length of a. Entries are
        // then matched position by position, so the same styles in another order are not equal.
        auto same = [](const auto& a, const auto& b) {
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!TQObjectsOrNilsEqual(a[i], b[i])) return false;
            return true;
        };
        return d.title == title && same(d.paragraphStyles, paragraphStyles) && same(d.sectionStyles, sectionStyles) &&
               same(d.images, images);
    }
};

// Stands in for the document format's writer: the kinds, binary folders, versions and creator.
// The section styles are registered before the character styles they refer to.
class TestArchiver : public TQXMLArchiver {
public:
    TestArchiver() {
        // The number is the level. References run to the same level or a lower one: paragraph
        // styles at 20 use character styles at 10, which use languages at 1.
        addPooledClass<TestLanguage>(1);
        addPooledClass<TestSectionStyle>(10);
        addPooledClass<TestCharacterStyle>(10);
        addPooledClass<TestParagraphStyle>(20);
        // The first string is the type name that TestDocument passes when it encodes an image, and
        // the reader registers the same string as a folder.
        addBinaryTypePrefix(QStringLiteral("Images"), QStringLiteral("IMG"));
        addBinaryTypePrefix(QStringLiteral("Bibliographic References"), QStringLiteral("Reference"));
        // Registered by name without a prefix, though the reader registers it like the other two
        // folders.
        addNamedBinaryType(QStringLiteral("Template info"));
        // The same number as TestUnarchiver::writerVersion, so writer and reader are of one
        // version. The compatibility version is lower, at 18.
        setWriterVersion(20);
        setCompatibilityVersion(18);
        setCreatorString(QStringLiteral("com.wuntar.kavrit"));
    }
    // To be set before archiving. Left empty, it adds no custom attributes.
    QString styleSetID;
    // With styleSetID "abc" this gives one entry, style-set-id with the value "abc".
    // TestUnarchiver looks for the same key.
    Ref<const Dictionary> customArchiveAttributes() const override {
        if (styleSetID.isEmpty()) return nullptr;
        return makeRef<Dictionary>(Dictionary{{QStringLiteral("style-set-id"), box(styleSetID)}});
    }
};

// Reads what TestArchiver writes, and keeps a record of the calls made for the archive element so
// that a test can check their order.
class TestUnarchiver : public TQXMLUnarchiver {
public:
    std::vector<QString> archiveEvents;
    std::uint64_t writerVersion() const override { return 20; }

protected:
    // Classes and folders match those of TestArchiver. No levels are given on this side.
    void registerBuildersAndFolders() override {
        registerPooledClass<TestLanguage>();
        registerPooledClass<TestSectionStyle>();
        registerPooledClass<TestCharacterStyle>();
        registerPooledClass<TestParagraphStyle>();
        registerBinaryFolder(QStringLiteral("Images"));
        registerBinaryFolder(QStringLiteral("Bibliographic References"));
        registerBinaryFolder(QStringLiteral("Template info"));
    }
    // Attributes with style-set-id "abc" are recorded as "start abc", so one entry shows both that
    // the call came and what it was given.
    void archiveElementStart(const Ref<const Dictionary>& attributes) override {
        archiveEvents.push_back(QStringLiteral("start ") + attributes->stringForKey(QStringLiteral("style-set-id")));
    }
    void archiveElementEnd() override { archiveEvents.push_back(QStringLiteral("end")); }
};

// A document with shared styles at three levels, a same-level reference and one image used twice.
inline Ref<TestDocument> sampleDocument() {
    // One object shared by Base and Emphasis, while the line number style below has a language of
    // its own. The graph thus holds two different languages.
    auto en = TestLanguage::with(QStringLiteral("en"));
    auto base = makeRef<TestCharacterStyle>(QStringLiteral("Base"), en);
    auto emphasis = makeRef<TestCharacterStyle>(QStringLiteral("Emphasis"), en, base);
    auto lineNumbers =
        makeRef<TestCharacterStyle>(QStringLiteral("Line Numbers"), TestLanguage::with(QStringLiteral("de")));
    auto doc = makeRef<TestDocument>();
    doc->title = QStringLiteral("Title & <more>");
    // The first and third styles are equal but separate objects, so sharing by value can be told
    // from sharing by address.
    doc->paragraphStyles = {makeRef<TestParagraphStyle>(QStringLiteral("Body"), emphasis),
                            makeRef<TestParagraphStyle>(QStringLiteral("Heading"), base),
                            makeRef<TestParagraphStyle>(QStringLiteral("Body"), emphasis)};
    doc->sectionStyles = {makeRef<TestSectionStyle>(QStringLiteral("Section"), lineNumbers)};
    // The length of 20 takes in the 8 bytes of the PNG signature, the 11 characters after them and
    // the literal's closing zero byte.
    const auto png = Data::with(QByteArray("\x89PNG\r\n\x1a\n fake image", 20));
    // The second image is a new object with the bytes of the first. The third has other contents,
    // so two of the three are alike.
    doc->images = {png, Data::with(png->bytes()), Data::with("other")};
    return doc;
}

// Reads with TestUnarchiver, no environment and no wish for unique objects. Both error and delta
// may be left null by a test that does not look at them. The result is an untyped object which the
// caller casts to TestDocument.
inline ObjectRef readPackage(const Ref<const FileWrapper>& wrapper, Error* error = nullptr,
                             std::int64_t* delta = nullptr) {
    return TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            TestUnarchiver>(wrapper, TestDocument::xmlBuilder(), nullptr, delta, false, error);
}

// Makes a package holding main.xml and nothing else, so hand-written XML can be read without an
// archiver. It has no binary folders.
inline Ref<FileWrapper> packageWithMainXML(const QByteArray& xml) {
    auto package = FileWrapper::directoryWithFileWrappers();
    package->addRegularFileWithContents(xml, QStringLiteral("main.xml"));
    return package;
}

}  // namespace archivetest

}  // namespace kavrit

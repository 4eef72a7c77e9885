// fuzz-libs: startup base_archive base_xml foundation
// Reads arbitrary bytes as an object archive: as the single-file XML, or, when they start as gzip
// data, as the "main.xml.gz" of a package with an image folder. A read answers a root exactly when
// it reports no error; colours and print settings that read write back and read again to equal
// values.

#include "startup/KavritStartUp.h"

#include "base/archive/TQColorValue.h"
#include "base/archive/TQPrintInfo.h"
#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLCGSizeBuilderAndEncoder.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLDummyTagBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSDataBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLParserImp.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace kavrit {

namespace {

// Supplies the pools that the references in rootBuilder() point into: objects under the three
// registered tags, and files of the "Images" folder.
class FuzzUnarchiver : public TQXMLUnarchiver {
public:
    std::uint64_t writerVersion() const override { return 20; }

protected:
    void registerBuildersAndFolders() override {
        const Ref<TQXMLObjectBuilding> pooled = TQXMLPooledObjectReferenceBuilder::builder();
        registerPooledBuilderForTag(TQXMLTagAttributesRetainer::builder(), QStringLiteral("tl"));
        // Both "language" and "parent" are themselves pooled references, so the input decides how
        // pooled objects link to each other, while "colour" is read in place.
        registerPooledBuilderForTag(TQXMLDictionaryBuilder::builderWithElementBuilders(
                                        {{QStringLiteral("language"), pooled},
                                         {QStringLiteral("parent"), pooled},
                                         {QStringLiteral("colour"), TQColorValue::xmlBuilder()}}),
                                    QStringLiteral("cs"));
        registerPooledBuilderForTag(TQPrintInfo::xmlBuilder(), QStringLiteral("pi"));
        // Must match the preferred filename that LLVMFuzzerTestOneInput gives its image folder.
        registerBinaryFolder(QStringLiteral("Images"));
    }
};

// Maps each element name of the root to the builder that reads it. The "colour", "print-info" and
// "numbers" entries are also written back after the read, so their builders here and in the
// checkRewrites calls have to agree.
Ref<TQXMLObjectBuilding> rootBuilder() {
    const Ref<TQXMLObjectBuilding> pooled = TQXMLPooledObjectReferenceBuilder::builder();
    return TQXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("title"), TQXMLNSStringBuilder::builder()},
        {QStringLiteral("styles"), TQXMLNSArrayBuilder::builderWithElementBuilder(pooled)},
        {QStringLiteral("images"),
         TQXMLNSArrayBuilder::builderWithElementBuilder(TQXMLBinaryObjectReferenceBuilder::builder())},
        {QStringLiteral("numbers"), TQXMLNSSetBuilder::builderWithElementBuilder(numberXMLBuilder())},
        {QStringLiteral("colour"), TQColorValue::xmlBuilder()},
        {QStringLiteral("print-info"), TQPrintInfo::xmlBuilder()},
        {QStringLiteral("paper"), TQXMLCGSizeBuilderAndEncoder::builder()},
        {QStringLiteral("bytes"), makeRef<TQXMLNSDataBuilder>()},
        {QStringLiteral("flag"), TQXMLDummyTagBuilder::builder()},
    });
}

// Wraps one value as an archive root, under the tag "v" that rewritten() looks up. It keeps a
// reference and owns nothing, so the value must outlive it.
class ValueRoot final : public Object, public TQXMLCoding {
public:
    explicit ValueRoot(const Object& value) : value_(value) {}
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        coder.encodeObjectWithTag(&value_, QStringLiteral("v"));
    }

private:
    const Object& value_;
};

// Writes the value and reads it back with the plain TQXMLUnarchiver, not FuzzUnarchiver, so the
// builder cannot count on the pools registered above. A root that is no dictionary aborts here; a
// missing "v" comes back as null for the caller to judge.
ObjectRef rewritten(const Object& value, const Ref<TQXMLObjectBuilding>& builder) {
    const Ref<FileWrapper> single = TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject(ValueRoot(value));
    const ObjectRef root = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
        single, TQXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("v"), builder}}), nullptr);
    const auto* d = objectCast<const Dictionary>(root.get());
    if (!d) std::abort();
    return d->objectForKey(QStringLiteral("v"));
}

// Compares the second rewrite with the first, not with the value read from the input: a value may
// change form on its first write, but must then stay the same. Null means the input had no such
// element and passes.
void checkRewrites(const ObjectRef& value, const Ref<TQXMLObjectBuilding>& builder) {
    if (!value) return;
    const ObjectRef once = rewritten(*value, builder);
    if (!once) std::abort();
    const ObjectRef twice = rewritten(*once, builder);
    if (!twice || !twice->isEqual(*once)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Ref<FileWrapper> wrapper;
    // These two bytes open every gzip stream. Other input, empty input included, is taken as the
    // single XML file.
    if (bytes.startsWith("\x1f\x8b")) {
        wrapper = FileWrapper::directoryWithFileWrappers();
        wrapper->addRegularFileWithContents(bytes, QStringLiteral("main.xml.gz"));
        auto images = FileWrapper::directoryWithFileWrappers();
        // addFileWrapper takes no name, so the folder has to carry its own before it is added.
        images->setPreferredFilename(QStringLiteral("Images"));
        images->addRegularFileWithContents("png", QStringLiteral("IMG-0.png"));
        wrapper->addFileWrapper(images);
    } else {
        wrapper = FileWrapper::regularFileWithContents(bytes);
    }

    auto unarchiver = TQXMLUnarchiver::makeWithFileWrapper<FuzzUnarchiver>(wrapper);
    // Caps how deeply the input can nest elements. The cap and the root builder have to be in
    // place before unarchiveRootObject runs.
    unarchiver->parser()->setMaximumDepth(200);
    unarchiver->setRootBuilder(rootBuilder());
    const ObjectRef root = unarchiver->unarchiveRootObject();
    // Equal sides are the two forbidden outcomes: a root together with an error (true and true),
    // or neither (false and false).
    if (bool(root) == unarchiver->error().isSet()) std::abort();
    // A root can lack any of these keys; checkRewrites then gets null and returns at once.
    if (const auto* d = objectCast<const Dictionary>(root.get())) {
        checkRewrites(d->objectForKey(QStringLiteral("colour")), TQColorValue::xmlBuilder());
        checkRewrites(d->objectForKey(QStringLiteral("print-info")), TQPrintInfo::xmlBuilder());
        checkRewrites(d->objectForKey(QStringLiteral("numbers")),
                      TQXMLNSSetBuilder::builderWithElementBuilder(numberXMLBuilder()));
    }
    return 0;
}

}  // namespace kavrit

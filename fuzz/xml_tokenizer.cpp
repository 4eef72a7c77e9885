// fuzz-libs: startup base_xml
// Feeds arbitrary bytes to the XML tokenizer and event parser, to the builders, and to the generic
// tree reader; a tree that reads must write back to XML that reads as an equal tree.

#include "startup/KavritStartUp.h"

#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLGenericXMLExtractor.h"
#include "base/xml/TQXMLGenericXMLWriter.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSDataBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLParserImp.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"
#include "base/xml/tests/XMLRootReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kavrit {

namespace {

using xmltest::RootReader;

// Builds the dictionary builder on the first call and shares it among all later inputs. The keys
// are the element names it knows, and the items of an "a" array are built by the same string
// builder as "s".
Ref<TQXMLObjectBuilding> documentBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = [] {
        TQXMLBuilderMap builders{
            {QStringLiteral("s"), TQXMLNSStringBuilder::builder()},
            {QStringLiteral("n"), TQXMLNSNumberBuilder::builder()},
            {QStringLiteral("d"), makeRef<TQXMLNSDataBuilder>()},
            {QStringLiteral("a"), TQXMLNSArrayBuilder::builderWithElementBuilder(TQXMLNSStringBuilder::builder())},
        };
        return Ref<TQXMLObjectBuilding>(TQXMLDictionaryBuilder::builderWithElementBuilders(builders));
    }();
    return builder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const QByteArray data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));

    {
        // The parser keeps a pointer to the reader, so the reader is declared first and outlives
        // it.
        RootReader reader(documentBuilder());
        TQXMLParserImp parser(data);
        parser.setDelegate(&reader);
        // Malformed input may fail, but a failure without an error set would leave a caller
        // nothing to report.
        if (!parser.parse() && !parser.error().isSet()) std::abort();
        // An offset equal to the size is allowed: it stands just past the last byte.
        if (parser.lastOffset() > static_cast<std::uint64_t>(size)) std::abort();
    }

    Error error;
    const Ref<Dictionary> tree = TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(data, &error);
    // Input that is refused ends the run here, provided that the refusal carries an error.
    if (!tree) {
        if (!error.isSet()) std::abort();
        return 0;
    }
    const QByteArray written = TQXMLGenericXMLWriter::xmlDataWithDocumentDictionary(tree);
    // From here on the XML is the writer's own, so a failure to read it counts against the writer
    // or the reader and not against the input.
    const Ref<Dictionary> again = TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(written, &error);
    if (!again || !tree->isEqual(*again)) {
        std::fprintf(stderr, "tree does not survive writing: %s\n", written.constData());
        std::abort();
    }
    // Equal trees must also give the same bytes, so that writing is stable after one pass and does
    // not drift with each round trip.
    if (TQXMLGenericXMLWriter::xmlDataWithDocumentDictionary(again) != written) std::abort();
    return 0;
}

}  // namespace kavrit

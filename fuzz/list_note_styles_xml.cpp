// fuzz-libs: startup model_styles base_xml
// Archives of any content read with list and note styles (and the character and paragraph styles
// and text languages they refer to) pooled and a list level override in the root: every decoded
// list style has nine levels whose symbols can be made, every note style field holds a value,
// and what was read writes back and reads again.

#include "model/styles/tests/ListStyleTestSupport.h"
#include "startup/KavritStartUp.h"

#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

namespace {

using namespace liststyletest;

Ref<TQXMLObjectBuilding> rootBuilder() {
    return TQXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("list"), TQXMLNSArrayBuilder::builderWithElementBuilder(TQListStyle::xmlBuilder())},
        {QStringLiteral("note"), TQXMLNSArrayBuilder::builderWithElementBuilder(TQNoteStyle::xmlBuilder())},
        {QStringLiteral("override"), TQListLevelAttributesOverride::xmlBuilder()},
    });
}

std::size_t check(const ObjectRef& root) {
    const auto* d = objectCast<const Dictionary>(root.get());
    if (!d) {
        if (root) std::abort();
        return 0;
    }
    std::size_t styles = 0;
    if (const auto* lists = d->valueForKey<Array>(QStringLiteral("list"))) {
        for (const ObjectRef& member : *lists) {
            const auto list = TQStyleCast<TQListStyle>(member);
            if (!list || list->levelAttributes().size() < 9) std::abort();
            for (std::int32_t level = 1; level <= 9; ++level) {
                const auto attributes = list->listLevelAttributesForLevel(level);
                if (!attributes || attributes->symbolStringForIndex(level, level % 2 == 0, 1)->length() == 0)
                    std::abort();
            }
            ++styles;
        }
    }
    if (const auto* notes = d->valueForKey<Array>(QStringLiteral("note"))) {
        for (const ObjectRef& member : *notes) {
            const auto note = TQStyleCast<TQNoteStyle>(member);
            if (!note) std::abort();
            const TQNoteStyle::Content& c = note->content();
            if (!c.referenceSymbolAttributes || !c.noteSymbolAttributes || !c.noteSymbolSuffix ||
                !c.noteTextAttributes || !c.notePosition || !c.noteSplittingPermission || !c.indexingType ||
                !c.maySeparate || !c.spaceAboveSeperator || !c.spaceBelowSeperator || !c.seperatorPlacment ||
                !c.seperatorLineType || !c.seperatorColor || !c.seperatorLineWidth || !c.seperatorCoverage)
                std::abort();
            ++styles;
        }
    }
    if (const Object* o = d->rawObjectForKey(QStringLiteral("override"))) {
        const auto* override = dynamic_cast<const TQListLevelAttributesOverride*>(o);
        if (!override || override->activeOverrides() > kListLevelOverrideAllFields) std::abort();
        (void) override->stringDescription();
    }
    return styles;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    // The document format's stand-ins, for the life of the process.
    static const Services services;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 32768) return 0;
    const auto wrapper = FileWrapper::regularFileWithContents(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), QStringLiteral("main.xml"));
    const ObjectRef root = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<ModelUnarchiver>(
        wrapper, rootBuilder(), nullptr);
    const std::size_t styles = check(root);
    if (!root) return 0;
    // Only values the archive can hold were read, so they write back and read again alike.
    const Ref<FileWrapper> again = TQXMLArchiver::archivedFileWrapperWithRootObject<ModelArchiver>(*root);
    const ObjectRef reread =
        TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<ModelUnarchiver>(
            again, rootBuilder(), nullptr);
    if (check(reread) != styles) std::abort();
    return 0;
}

}  // namespace kavrit

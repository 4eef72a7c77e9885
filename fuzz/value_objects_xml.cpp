// fuzz-libs: startup model_vocabulary base_archive base_xml
// Archives of any content read with the text languages pooled and every small value object, the
// OpenType feature set and optionals in the root dictionary.

#include "startup/KavritStartUp.h"

#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQXMLUnarchiver.h"
#include "base/archive/tests/PooledArchivers.h"
#include "model/vocabulary/tests/ValueDocumentBuilder.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

namespace {

using Unarchiver = archivetest::PooledUnarchiver<archivetest::Pooled<TQTextLanguage, 1>>;

// Aborts when the dictionary holds an object under the key that is not a T. A missing key passes,
// since an archive may leave out any entry, and the cast also accepts classes derived from T.
template <class T>
void expectKind(const Dictionary& d, const char* key) {
    const Object* o = d.rawObjectForKey(QString::fromLatin1(key));
    if (o && !dynamic_cast<const T*>(o)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

// Three outcomes are accepted here: no root at all, a dictionary whose known entries have their
// kinds, or an exit before reading for inputs above 16384 bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    const Ref<TQXMLObjectBuilding>& builder = testxml::valueDocumentBuilder();
    const auto wrapper = FileWrapper::regularFileWithContents(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), QStringLiteral("main.xml"));
    const ObjectRef root = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<Unarchiver>(
        wrapper, builder, nullptr);
    if (const auto* d = objectCast<const Dictionary>(root.get())) {
        // A key spelled differently from the builder's would go unnoticed, because expectKind
        // accepts a missing entry.
        expectKind<TQFloat>(*d, "float");
        expectKind<TQAbsorelativeFloat>(*d, "size");
        expectKind<TQLineSpacing>(*d, "spacing");
        expectKind<TQBackgroundColor>(*d, "background");
        expectKind<TQCellBorder>(*d, "border");
        expectKind<TQOptional>(*d, "optional");
        expectKind<TQOpenTypeFeatures>(*d, "features");
        // The comparison is by pointer: a language read from the archive has to be the very object
        // registered under its identifier, not an equal second one.
        if (const auto* language = d->valueForKey<TQTextLanguage>(QStringLiteral("language")))
            if (TQTextLanguage::registeredLanguageWithIdentifier(language->identifier()).get() != language)
                std::abort();
        // The descriptions are thrown away; the calls only make each decoded value walk its own
        // contents.
        for (const auto& [key, value] : *d) (void)value->description();
    } else if (root) {
        // A root of any other class means the builder let through something it was not set up to
        // build.
        std::abort();
    }
    return 0;
}

}  // namespace kavrit

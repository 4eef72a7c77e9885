/*
 * Keeps the comment attribute overrides on disk and turns them into the annotation character
 * style. Reading and applying are separate steps: the reader only returns a dictionary, while the
 * setter writes the file and then applies the same overrides itself. Keys are internal names in
 * memory and XML names in the archive.
 */
#include "app/window/TQCommentCharacterAttributes.h"

#include "base/Log.h"
#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "layout/hyphenation/TQApplicationSupportResourceManager.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQStyleModelServices.h"

#include "platform/foundation/FileWrapper.h"

#include <QFileInfo>

namespace kavrit {

namespace {

QString attributesPath(const TQApplicationSupportResourceManager& support) {
    return support.composeFullResourceFilePathWithFolderFileExtension(
        QStringLiteral("Comments"), QStringLiteral("Character"), QStringLiteral("attributes"));
}

}  // namespace

Ref<const Dictionary> TQAnnotationsCharacterAttributes(const TQApplicationSupportResourceManager& support) {
    const QString path = attributesPath(support);
    // Before the first save there is no file, so this ordinary case returns an empty dictionary
    // and logs nothing.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return makeRef<Dictionary>();
    Error error;
    const Ref<FileWrapper> wrapper = FileWrapper::readFromPath(path, &error);
    if (!wrapper) return makeRef<Dictionary>();
    const ObjectRef read = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
        wrapper, TQStyleModelServices::characterAttributesDictionaryBuilder(), nullptr);
    // An archive whose root is something other than a dictionary counts as having no overrides.
    if (const auto dictionary = refCast<const Dictionary>(read)) return dictionary;
    return makeRef<Dictionary>();
}

void TQSetAnnotationsCharacterAttributes(const TQApplicationSupportResourceManager& support,
                                         const Dictionary& attributes) {
    const TQXMLTagMappings& toXML = TQStyleModelServices::characterAttributeCoding().internalToXML;
    Dictionary named;
    // A key without an XML name is stored under its own name rather than dropped.
    for (const auto& [key, value] : attributes) named.setObjectForKey(value, toXML.value(key, key));
    const QString path = attributesPath(support);
    Error error;
    if (path.isEmpty() ||
        !TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject(named)->writeToPath(path, true, &error))
        TQLog_imp(1, QStringLiteral("failed to write comment character attributes defaults file"));
    // Runs even after a failed write, and takes the internal keys of attributes, not the renamed
    // ones in named.
    TQApplyAnnotationCharacterAttributes(attributes);
}

void TQApplyAnnotationCharacterAttributes(const Dictionary& attributes) {
    // Each call starts again from the default style, so overrides do not add up: applying a size
    // and later only a colour leaves just the colour.
    const Ref<TQStyle> copy = TQCharacterStyle::annotationDefaultCharacterStyle()->copyStyle(false);
    auto* style = static_cast<TQCharacterStyle*>(copy.get());
    style->applyCharacterOverridesFromDictionaryVariation(attributes, 0);
    TQCharacterStyle::setAnnotationCharacterStyle(*style);
}

}  // namespace kavrit

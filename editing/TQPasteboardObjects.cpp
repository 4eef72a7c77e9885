/*
 * Turns single model objects into pasteboard archives and back. The four readers each give one
 * shared function their pasteboard type, element name and builder, then cast what it returns. The
 * writer makes the matching shape, a dictionary with one entry under the element name. In both
 * directions a std::exception becomes a log line and an empty result, so callers test the result.
 */
#include "editing/TQPasteboardObjects.h"

#include "editing/TQPasteboard.h"

#include "model/fileformat/TQKavritXMLArchiver.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"

#include "base/xml/TQXMLDictionaryBuilder.h"

#include "base/Log.h"

namespace kavrit {

namespace {

// The element name does two jobs: it ties the builder to the element inside the root, and it is
// the key the finished object is looked up under. It must therefore equal the name the archive was
// written with: an object archived under "image" is found only by asking for "image".
ObjectRef unarchivedObject(const TQPasteboard& pasteboard, const QString& type, const QString& elementName,
                           Ref<TQXMLObjectBuilding> builder, TQXMLUnarchiverEnvironment* environment = nullptr) {
    // dataForType answers a missing item with empty data, so this test keeps an absent item from
    // reaching the unarchiver and being treated as a broken archive.
    if (!pasteboard.hasType(type)) return nullptr;
    try {
        const Ref<TQXMLObjectBuilding> root =
            TQXMLDictionaryBuilder::builderWithElementBuilders(TQXMLBuilderMap{{elementName, std::move(builder)}});
        const auto dictionary = refCast<const Dictionary>(
            TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<TQKavritXMLUnarchiver>(
                pasteboard.dataForType(type), root, environment));
        return dictionary ? dictionary->objectForKey(elementName) : nullptr;
    } catch (const std::exception& e) {
        TQLog_imp(1, QStringLiteral("pasteboard object %1: %2"), elementName, QString::fromUtf8(e.what()));
        return nullptr;
    }
}

}  // namespace

Ref<const TQInlineImage> TQInlineImageWithPasteboard(const TQPasteboard& pasteboard) {
    return refCast<const TQInlineImage>(unarchivedObject(pasteboard, kTQKavritImagePasteboardType,
                                                         QStringLiteral("image"), TQInlineImage::xmlBuilder()));
}

Ref<const TQTextBox> TQTextBoxWithPasteboard(const TQPasteboard& pasteboard) {
    return refCast<const TQTextBox>(unarchivedObject(pasteboard, kTQKavritTextBoxPasteboardType,
                                                     QStringLiteral("text-box"), TQTextBox::xmlBuilder()));
}

Ref<const TQImageData> TQImageDataWithPasteboard(const TQPasteboard& pasteboard) {
    return refCast<const TQImageData>(unarchivedObject(pasteboard, kTQKavritImageDataPasteboardType,
                                                       QStringLiteral("image-data"), TQImageData::xmlBuilder()));
}

// The only reader that passes an environment on; the other three leave it null.
Ref<const TQExternalCitation> TQCitationWithPasteboard(const TQPasteboard& pasteboard,
                                                       TQXMLUnarchiverEnvironment* environment) {
    return refCast<const TQExternalCitation>(unarchivedObject(pasteboard, kTQKavritCitationPasteboardType,
                                                              QStringLiteral("citation"),
                                                              TQExternalCitation::xmlBuilder(), environment));
}

QByteArray TQPasteboardArchiveOfObject(const Object& object, const QString& elementName) {
    try {
        return TQXMLArchiver::archivedFileWrapperDataWithRootObject<TQKavritXMLArchiver>(
            Dictionary{{elementName, ObjectRef(&object)}});
    } catch (const std::exception& e) {
        TQLog_imp(1, QStringLiteral("pasteboard object %1: %2"), elementName, QString::fromUtf8(e.what()));
        // Empty data is the caller's only sign of failure; the reason goes to the log alone.
        return {};
    }
}

}  // namespace kavrit

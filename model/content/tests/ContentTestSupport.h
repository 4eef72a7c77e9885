#pragma once
// Archive round trips of content objects for the tests and the fuzz targets (no test framework
// inside): an archive writer and reader that pool comments, tag sets and reference formats, and a
// root dictionary whose entries are read by the builders of the inline kinds named by their keys.

#include "model/content/TQBookmark.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQIndexGroupFormat.h"
#include "model/content/TQIndexManualLocator.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecordReferenceFormat.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTagSet.h"

#include "base/archive/tests/PooledArchivers.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

namespace kavrit {

namespace contenttest {

using ContentArchiver =
    archivetest::PooledArchiver<archivetest::Pooled<TQMetadataComment, 1>, archivetest::Pooled<TQTagSet, 1>,
                                archivetest::Pooled<TQReferenceFormat, 20>>;
using ContentUnarchiver =
    archivetest::PooledUnarchiver<archivetest::Pooled<TQMetadataComment, 1>, archivetest::Pooled<TQTagSet, 1>,
                                  archivetest::Pooled<TQReferenceFormat, 20>>;

// The kind of a root entry is the part of its key before the first "." ("bookmark.plain").
inline Ref<TQXMLObjectBuilding> builderOfKind(const QString& kind) {
    if (kind == QLatin1String("bookmark")) return TQBookmark::xmlBuilder();
    if (kind == QLatin1String("reference")) return TQReference::xmlBuilder();
    if (kind == QLatin1String("hyperlink")) return TQHyperlink::xmlBuilder();
    if (kind == QLatin1String("date")) return TQInlineDate::xmlBuilder();
    if (kind == QLatin1String("live-locator")) return TQLiveLocator::xmlBuilder();
    if (kind == QLatin1String("soup")) return TQSoup::xmlBuilder();
    if (kind == QLatin1String("story-point")) return TQStoryPoint::xmlBuilder();
    if (kind == QLatin1String("index-mark")) return TQIndexMark::xmlBuilder();
    if (kind == QLatin1String("manual-locator")) return TQIndexManualLocator::xmlBuilder();
    if (kind == QLatin1String("group-format")) return TQIndexGroupFormat::xmlBuilder();
    if (kind == QLatin1String("record-reference-format")) return TQIndexRecordReferenceFormat::xmlBuilder();
    return nullptr;
}

// Reads a root whose entries are named "<kind>" or "<kind>.<anything>" for the keys given.
inline Ref<TQXMLObjectBuilding> rootBuilder(const std::vector<QString>& keys) {
    TQXMLBuilderMap builders;
    for (const QString& key : keys)
        if (Ref<TQXMLObjectBuilding> builder = builderOfKind(key.section(QLatin1Char('.'), 0, 0)))
            builders.insert(key, builder);
    return TQXMLDictionaryBuilder::builderWithElementBuilders(std::move(builders));
}

// The single-file XML of a root.
inline QByteArray archive(const Dictionary& root) {
    return TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject<ContentArchiver>(root)->regularFileContents();
}

// Reads XML back (null when it cannot be read), with the error when asked; as pasted text is read
// when unique objects are wanted.
inline Ref<const Dictionary> unarchive(const QByteArray& xml, const std::vector<QString>& keys, Error* error = nullptr,
                                       bool wantsUniqueObjects = false) {
    const ObjectRef root = TQXMLUnarchiver::
        unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
            ContentUnarchiver>(FileWrapper::regularFileWithContents(xml), rootBuilder(keys), nullptr, nullptr,
                               wantsUniqueObjects, error);
    return refCast<const Dictionary>(root);
}

}  // namespace contenttest

}  // namespace kavrit

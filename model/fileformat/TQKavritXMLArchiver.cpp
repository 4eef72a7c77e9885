/*
 * Configures the writer and the reader of model data from one table of pooled kinds. The
 * archiver's constructor takes tag, level and prefix from each row, and the unarchiver takes the
 * tag and a builder, so a kind added to the table reaches both sides. Binary folders are not in
 * the table and are registered separately on each side. Attributed strings are not pooled through
 * it either; the archiver passes them to the string encoder.
 */
#include "model/fileformat/TQKavritXMLArchiver.h"

#include "model/fileformat/TQKavritXMLContentKinds.h"
#include "model/fileformat/TQKavritXMLOverrideCollection.h"
#include "model/fileformat/TQKavritXMLStringEncoder.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAttributesChange.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQReferenceFormat.h"
#include "model/content/TQTagSet.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"

#include "model/vocabulary/TQTextLanguage.h"

#include "platform/foundation/AttributedString.h"

#include <iterator>

namespace kavrit {

namespace {

// Gives the static calls of unrelated classes one plain function type that fits the table's
// builder pointer. The table stores only the function's address, so a class is first asked for its
// builder when an unarchiver registers its kinds.
template <class T>
Ref<TQXMLObjectBuilding> builderOf() {
    return T::pooledObjectXMLBuilder();
}

// Tags and prefixes are those the classes answer (pooledObjectTag, pooledObjectPrefix); the
// levels belong to the archiver.
const TQKavritXMLPooledKind kPooledKinds[] = {
    {"text-language", "tl", 1, builderOf<TQTextLanguage>},
    {"metadata-comment", "mdc", 1, builderOf<TQMetadataComment>},
    {"tag-set", "ts", 1, builderOf<TQTagSet>},
    {"character-style", "cs", 10, builderOf<TQCharacterStyle>},
    {"character-overrides", "co", 10, builderOf<TQKavritXMLCharacterOverrideCollection>},
    {"paragraph-overrides", "po", 10, builderOf<TQKavritXMLParagraphOverrideCollection>},
    {"section-overrides", "so", 10, builderOf<TQKavritXMLSectionOverrideCollection>},
    {"cell-attributes", "ca", 10, builderOf<TQKavritXMLTableCellAttributeCollection>},
    {"change-author", "cnga", 10, builderOf<TQChangeAuthor>},
    {"section-style", "ss", 10, builderOf<TQSectionStyle>},
    {"list-overrides", "lo", 15, builderOf<TQKavritXMLListOverrideCollection>},
    {"insertion-deletion", "cid", 20, builderOf<TQCharacterInsertionDeletion>},
    {"character-attributes-change", "cac", 20, builderOf<TQCharacterAttributesChange>},
    {"section-attributes-change", "sac", 20, builderOf<TQSectionAttributesChange>},
    {"paragraph-style", "ps", 20, builderOf<TQParagraphStyle>},
    {"list-style", "ls", 20, builderOf<TQListStyle>},
    {"reference-format", "rf", 20, builderOf<TQReferenceFormat>},
    {"annotation", "an", 20, builderOf<TQAnnotation>},
    {"paragraph-attributes-change", "pac", 25, builderOf<TQParagraphAttributesChange>},
    {"list-attributes-change", "lac", 25, builderOf<TQListAttributesChange>},
    {"note-style", "ns", 30, builderOf<TQNoteStyle>},
    {"page-style", "pgs", 30, builderOf<TQPageStyle>},
    {"page-overrides", "pgo", 30, builderOf<TQKavritXMLPageOverrideCollection>},
    {"index-style", "is", 30, builderOf<TQIndexStyle>},
    {"note-stream", "nsm", 40, builderOf<TQNoteStream>},
    {"page-attributes-change", "pgac", 40, builderOf<TQPageAttributesChange>},
};
// Adding or removing a row stops the build here until the count is changed too.
static_assert(std::size(kPooledKinds) == 26);

}  // namespace

// The span refers to a static array, so callers may keep it without owning anything.
std::span<const TQKavritXMLPooledKind> TQKavritXMLArchiver::pooledKinds() { return kPooledKinds; }

// Compares the whole tag, case included, row by row: "note-style" finds the row with level 30,
// while "Note-Style" or a prefix such as "ns" gives null.
const TQKavritXMLPooledKind* TQKavritXMLArchiver::pooledKindWithTag(const QString& tag) {
    for (const TQKavritXMLPooledKind& kind : kPooledKinds)
        if (tag == QLatin1String(kind.tag)) return &kind;
    return nullptr;
}

TQKavritXMLArchiver::TQKavritXMLArchiver() {
    // Levels, not the row order alone, state what may refer to what. For example
    // "paragraph-overrides" has level 10 and "paragraph-attributes-change" 25, so a change may
    // refer to overrides but not the other way round. A new kind needs a level above those of the
    // kinds it refers to.
    for (const TQKavritXMLPooledKind& kind : kPooledKinds)
        addPooledTypeLevelPrefix(QString::fromLatin1(kind.tag), kind.level, QString::fromLatin1(kind.prefix));
    // The first two folders are registered with a name prefix, the template information without
    // one. The unarchiver registers the same three, and the two lists have to be kept in step.
    addBinaryTypePrefix(kTQKavritImagesFolder, kTQKavritImagesPrefix);
    addBinaryTypePrefix(kTQKavritBibliographicReferencesFolder, kTQKavritBibliographicReferencesPrefix);
    addNamedBinaryType(kTQKavritTemplateInfoFolder);
    setWriterVersion(kWriterVersion);
    setCompatibilityVersion(kCompatibilityVersion);
    setCreatorString(kCreator);
}

bool TQKavritXMLArchiver::encodeContentsOfOtherObject(const Object& object) {
    const auto* text = objectCast<const AttributedString>(&object);
    // False reports that the object was not encoded here; anything but an attributed string ends
    // this way.
    if (!text) return false;
    // The encoder works on this archiver itself, through which it can also reach
    // countInvalidPlaceholder.
    TQKavritXMLStringEncoder::encodeStringWithEncoderFlags(*text, *this, kTQXMLStringCodingParagraphsAndLists);
    return true;
}

void TQKavritXMLUnarchiver::registerBuildersAndFolders() {
    for (const TQKavritXMLPooledKind& kind : TQKavritXMLArchiver::pooledKinds()) {
        const QString tag = QString::fromLatin1(kind.tag);
        // A registered builder takes the place of the class's.
        Ref<TQXMLObjectBuilding> builder = TQKavritXMLContentKinds::pooledBuilder(tag);
        // The class's builder is asked for only when none was registered under the tag. A kind
        // that has neither is skipped without an error.
        if (!builder && kind.builder) builder = kind.builder();
        if (builder) registerPooledBuilderForTag(std::move(builder), tag);
    }
    registerBinaryFolder(kTQKavritImagesFolder);
    registerBinaryFolder(kTQKavritBibliographicReferencesFolder);
    registerBinaryFolder(kTQKavritTemplateInfoFolder);
}

ObjectRef TQKavritArchiveRoundTrip(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                                   TQXMLUnarchiverEnvironment* environment) {
    // Exceptions thrown while writing or reading pass on to the caller. Only the root's builder
    // has to be given, because those of the pooled kinds come from registerBuildersAndFolders.
    const Ref<FileWrapper> wrapper = TQXMLArchiver::archivedFileWrapperWithRootObject<TQKavritXMLArchiver>(root);
    return TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<TQKavritXMLUnarchiver>(
        wrapper, rootBuilder, environment);
}

}  // namespace kavrit

/*
 * Maps the program's pasteboard types to MIME types and moves text, attributes and images between
 * pasteboards and Qt's QMimeData. Writing uses one MIME type for each item, while reading tries
 * alternative spellings as well. The memory pasteboard looks types up in its own items; the
 * QMimeData one passes its calls to the helpers at the top, which accept null data.
 * convertedPasteboard builds on these lookups to give a paste command only the kind of content it
 * asked for.
 */
#include "editing/TQPasteboard.h"

#include "editing/TQAttributesArchiver.h"
#include "editing/TQEditingPlatform.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"
#include "model/strings/TQAttributeExtraction.h"

#include "model/content/TQImageData.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/styles/TQStyleEnvironment.h"

#include "base/unicode/TQNormalizationFixup.h"

#include <QMimeData>

#include <algorithm>
#include <map>

namespace kavrit {

namespace {

struct MimeEntry {
    // A reference, not a copy: an entry must be made from a constant that lives as long as the
    // table, since a temporary would dangle.
    const QString& type;
    QString mime;
};

// The program's own types on the system clipboard.
const std::vector<MimeEntry>& mimeTable() {
    // Built at the first call rather than at program start, so it does not depend on the order in
    // which global objects are initialised.
    static const std::vector<MimeEntry> table{
        {kTQKavritAttributedStringPasteboardType, QStringLiteral("application/x-kavrit-attributed-string-xml")},
        {kTQKavritCharacterAttributesPasteboardType, QStringLiteral("application/x-kavrit-character-attributes-xml")},
        {kTQKavritParagraphAttributesPasteboardType, QStringLiteral("application/x-kavrit-paragraph-attributes-xml")},
        {kTQKavritListAttributesPasteboardType, QStringLiteral("application/x-kavrit-list-attributes-xml")},
        {kTQKavritCitationPasteboardType, QStringLiteral("application/x-kavrit-citation")},
        {kTQKavritImagePasteboardType, QStringLiteral("application/x-kavrit-image")},
        {kTQKavritImageDataPasteboardType, QStringLiteral("application/x-kavrit-image-data")},
        {kTQKavritTextBoxPasteboardType, QStringLiteral("application/x-kavrit-text-box")},
        {kTQKavritExternalCitationPasteboardType, QStringLiteral("application/x-kavrit-external-citation")},
        {kTQOutsideCitationPasteboardType, QStringLiteral("application/x-kavrit-outside-citation")},
        {kTQOutsideCitationRecordPasteboardType, QStringLiteral("application/x-kavrit-outside-citation-record")},
        {kTQSmartPastePasteboardType, QStringLiteral("application/x-kavrit-smart-paste")},
        {kTQRegexXMLPasteboardType, QStringLiteral("application/x-kavrit-regex-xml")},
        {kTQRegexGroupOffsetPasteboardType, QStringLiteral("application/x-kavrit-regex-group-offset")},
    };
    return table;
}

// Plain text for other programs ends its paragraphs and lines with LF, as text does on Linux; the
// model's CR paragraph ends stay in the program's own types.
QString withLinuxLineEnds(QString text) {
    // The CR LF pairs must go first; otherwise each would become two line ends. "a\r\nb\rc"
    // becomes "a\nb\nc".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// The order is a preference: TQPasteboard::imageData takes the first of these types that is
// present.
const QStringList kImageMimeTypes{QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                  QStringLiteral("image/tiff"), QStringLiteral("image/bmp")};

QString firstMimeOf(const QMimeData* data, const QString& type) {
    if (!data) return {};
    // Returns the spelling actually present, because the data has to be fetched under that same
    // name.
    for (const QString& mime : TQMimeTypesReadAsPasteboardType(type))
        if (data->hasFormat(mime)) return mime;
    return {};
}

QString availableIn(const QMimeData* data, const QStringList& types) {
    // The caller's order decides between several available types. The result is the pasteboard
    // type asked for, not the MIME type it was found under.
    for (const QString& type : types)
        if (!firstMimeOf(data, type).isEmpty()) return type;
    return {};
}

QByteArray dataIn(const QMimeData* data, const QString& type) {
    const QString mime = firstMimeOf(data, type);
    return mime.isEmpty() ? QByteArray() : data->data(mime);
}

QString stringIn(const QMimeData* data, const QString& type) {
    if (!data) return {};
    // Text and HTML are left to QMimeData's own accessors and their decoding; every other type is
    // read as UTF-8 bytes.
    if (type == kTQStringPasteboardType) return data->hasText() ? data->text() : QString();
    if (type == kTQHTMLPasteboardType) return data->hasHtml() ? data->html() : QString();
    const QString mime = firstMimeOf(data, type);
    return mime.isEmpty() ? QString() : QString::fromUtf8(data->data(mime));
}

bool holdsImage(const QMimeData* data) {
    // An image counts in three forms: one that Qt can supply itself, the file name of an image, or
    // raw data in one of the listed formats.
    return data && (data->hasImage() || TQImageData::pasteboardContainsImageFilename(*data) ||
                    std::any_of(kImageMimeTypes.begin(), kImageMimeTypes.end(),
                                [&](const QString& mime) { return data->hasFormat(mime); }));
}

Ref<const TQImageData> imageIn(const QMimeData* data) {
    // The test also covers null data, which must not be dereferenced.
    return holdsImage(data) ? TQImageData::withMimeData(*data) : nullptr;
}

// The type of attributes a conversion reads as it is.
const QString& attributesTypeOf(TQPasteboardConversion conversion) {
    switch (conversion) {
    case TQPasteboardConversion::ParagraphAttributes: return kTQKavritParagraphAttributesPasteboardType;
    case TQPasteboardConversion::ListAttributes: return kTQKavritListAttributesPasteboardType;
    case TQPasteboardConversion::CharacterAttributes:
    // Plain text has no attributes type; both callers handle it before they ask, so this case only
    // completes the switch.
    case TQPasteboardConversion::PlainText: break;
    }
    return kTQKavritCharacterAttributesPasteboardType;
}

}  // namespace

QString TQMimeTypeForPasteboardType(const QString& type) {
    for (const MimeEntry& entry : mimeTable())
        if (entry.type == type) return entry.mime;
    // A type outside the table is used as its own MIME name, so standard types pass through
    // unchanged.
    return type;
}

const QStringList& TQGraphicObjectPasteboardTypes() {
    static const QStringList types{kTQKavritImagePasteboardType, kTQKavritImageDataPasteboardType,
                                   kTQKavritTextBoxPasteboardType};
    return types;
}

QStringList TQMimeTypesReadAsPasteboardType(const QString& type) {
    // The type's own name comes first and wins when a clipboard offers both spellings.
    if (type == kTQRTFPasteboardType) return {type, QStringLiteral("application/rtf")};
    if (type == kTQStringPasteboardType) return {type, QStringLiteral("text/plain;charset=utf-8")};
    if (type == kTQHTMLPasteboardType) return {type, QStringLiteral("text/html;charset=utf-8")};
    return {TQMimeTypeForPasteboardType(type)};
}

std::unique_ptr<QMimeData> TQMimeDataWithPasteboardItems(const std::vector<TQPasteboard::Item>& items) {
    auto data = std::make_unique<QMimeData>();
    for (const TQPasteboard::Item& item : items) {
        // Only items marked as strings get the text treatment. Everything else is stored byte for
        // byte, which keeps the CR paragraph ends in the program's own types.
        if (item.isString && item.type == kTQStringPasteboardType)
            data->setText(withLinuxLineEnds(QString::fromUtf8(item.data)));
        else if (item.isString && item.type == kTQHTMLPasteboardType)
            data->setHtml(QString::fromUtf8(item.data));
        else
            data->setData(TQMimeTypeForPasteboardType(item.type), item.data);
    }
    return data;
}

// ---- TQPasteboard

TQPasteboard& TQPasteboard::generalPasteboard() {
    if (const TQEditingPlatform* platform = TQEditingPlatformHook().get()) return platform->clipboard();
    // Without an editing platform, copy and paste still work within the program, through this one
    // shared pasteboard.
    static TQMemoryPasteboard memory;
    return memory;
}

TQPasteboard& TQPasteboard::pasteboardWithName(const QString& name) {
    if (name.isEmpty()) return generalPasteboard();
    // Named pasteboards are made on first use and stay until the program ends. Each is held by
    // pointer and none is removed, so a returned reference remains valid as more names are added.
    static std::map<QString, std::unique_ptr<TQMemoryPasteboard>> named;
    auto& pasteboard = named[name];
    if (!pasteboard) pasteboard = std::make_unique<TQMemoryPasteboard>();
    return *pasteboard;
}

QString TQPasteboard::stringForType(const QString& type) const {
    if (availableTypeFromArray({type}).isEmpty()) return {};
    return QString::fromUtf8(dataForType(type));
}

Ref<const TQImageData> TQPasteboard::imageData() const {
    for (const QString& mime : kImageMimeTypes)
        if (hasType(mime)) return makeRef<TQImageData>(Data::with(dataForType(mime)), mime.section(u'/', 1));
    return nullptr;
}

bool TQPasteboard::hasImage() const { return !availableTypeFromArray(kImageMimeTypes).isEmpty(); }

QString TQPasteboard::plainString() const {
    if (!hasType(kTQStringPasteboardType)) return {};
    // Unlike stringForType, this normalises the Unicode text, so callers that compare or insert it
    // should take it from here.
    return precomposedStringWithCanonicalMapping_WithAdditionalFixes(stringForType(kTQStringPasteboardType));
}

void TQPasteboard::collect(Item item) {
    // Each type is held once. A later item replaces the earlier one in its place, so the order is
    // that of the first appearance of each type.
    for (Item& held : collected_)
        if (held.type == item.type) {
            held = std::move(item);
            return;
        }
    collected_.push_back(std::move(item));
}

// The result can be null, this pasteboard itself or the private one, so the caller must read from
// the returned pointer and not from the source.
TQPasteboard* TQPasteboard::convertedPasteboard(TQPasteboardConversion conversion, TQStyleEnvironment* environment) {
    if (conversion == TQPasteboardConversion::PlainText) {
        if (!hasType(kTQStringPasteboardType)) return nullptr;
        TQPasteboard& target = privatePasteboard();
        // Copies the string alone, so that a paste from the result cannot pick up a richer type of
        // the source.
        target.setStringForType(stringForType(kTQStringPasteboardType), kTQStringPasteboardType);
        return &target;
    }
    TQAttributesFamily family = TQAttributesFamily::Character;
    const QString& attributesType = attributesTypeOf(conversion);
    if (conversion == TQPasteboardConversion::ParagraphAttributes)
        family = TQAttributesFamily::Paragraph;
    else if (conversion == TQPasteboardConversion::ListAttributes)
        family = TQAttributesFamily::List;
    // Attributes that were copied as such are preferred; a copied text serves as the fallback,
    // from which they are extracted below.
    const QString found = availableTypeFromArray({attributesType, kTQKavritAttributedStringPasteboardType});
    if (found.isEmpty()) return nullptr;
    if (found == attributesType) return this;
    const Ref<const AttributedString> text =
        TQKavritXMLAttributedStringWrapper::stringWithDataStyleEnvironmentWantsUniqueObjects(dataForType(found),
                                                                                             environment, true);
    const TQAttributesArchiver* archiver = TQAttributesArchiverHook().get();
    // An empty text has no first character to take attributes from, so this test must come before
    // index 0 is read.
    if (!text || text->length() == 0 || !archiver) return nullptr;
    // Only the first character counts: a text that starts bold and continues in italics yields the
    // bold attributes.
    const Dictionary& first = *text->attributesAtIndex(0);
    Ref<Dictionary> attributes;
    switch (family) {
    case TQAttributesFamily::Character:
        // The removal works in place, so it needs a copy to leave the text's own dictionary alone.
        // The other two families get a new dictionary from their extraction.
        attributes = makeRef<Dictionary>(first);
        removeNonCharacterAttributes(*attributes, true);
        break;
    case TQAttributesFamily::Paragraph: attributes = dictionaryByExtractingParagraphAttributes(first); break;
    case TQAttributesFamily::List: attributes = dictionaryByExtractingListAttributes(first, false); break;
    }
    const QByteArray archived = archiver->archivedAttributes(*attributes, family);
    // Leaving before the private pasteboard is touched means that a failed conversion does not
    // overwrite its contents.
    if (archived.isEmpty()) return nullptr;
    TQPasteboard& target = privatePasteboard();
    target.setDataForType(archived, attributesType);
    return &target;
}

bool TQPasteboard::holdsTypeForConversion(TQPasteboardConversion conversion) const {
    if (conversion == TQPasteboardConversion::PlainText) return hasType(kTQStringPasteboardType);
    // Looks only at the types and decodes nothing, which suits enabling a command. The conversion
    // can still return null afterwards, for instance for an empty attributed string.
    return !availableTypeFromArray({attributesTypeOf(conversion), kTQKavritAttributedStringPasteboardType}).isEmpty();
}

// ---- TQMemoryPasteboard

const TQPasteboard::Item* TQMemoryPasteboard::find(const QString& type) const {
    for (const Item& item : items_)
        if (item.type == type) return &item;
    return nullptr;
}

QString TQMemoryPasteboard::availableTypeFromArray(const QStringList& types) const {
    for (const QString& type : types)
        if (find(type)) return type;
    return {};
}

QByteArray TQMemoryPasteboard::dataForType(const QString& type) const {
    const Item* item = find(type);
    // Empty bytes can mean a missing type or an empty item; availableTypeFromArray tells the two
    // apart.
    return item ? item->data : QByteArray();
}

// ---- TQMimeDataPasteboard

QString TQMimeDataPasteboard::availableTypeFromArray(const QStringList& types) const {
    return availableIn(data_, types);
}

QByteArray TQMimeDataPasteboard::dataForType(const QString& type) const { return dataIn(data_, type); }

// Replaces the plain UTF-8 reading of the base class, so that text and HTML from other programs
// are decoded by Qt.
QString TQMimeDataPasteboard::stringForType(const QString& type) const { return stringIn(data_, type); }

Ref<const TQImageData> TQMimeDataPasteboard::imageData() const { return imageIn(data_); }

// Accepts more than the base class, which looks for the listed image formats alone, and so agrees
// with what imageData tries to read.
bool TQMimeDataPasteboard::hasImage() const { return holdsImage(data_); }

}  // namespace kavrit

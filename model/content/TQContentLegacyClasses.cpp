/*
 * Turns the objects of an old typed-stream archive into the current content types: text, tables,
 * pictures, notes, numbered titles and the text model that holds them. The registry at the end
 * ties archived class names to decoding functions; the unarchiver calls one per object, and a
 * nested object met through decodeObject comes back already converted. The functions therefore
 * cast what they receive to the new types and pass over or replace what does not fit. Items have
 * no names in the stream, so the calls must follow the stored order exactly, with the class
 * version deciding which items exist. Model texts also go through the model text coder, when one
 * is installed, before they are put into their owner.
 */
#include "model/content/TQContentLegacyClasses.h"

#include "model/styles/TQLegacyDecoding.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQCellVerticalAlignment.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextModel.h"

#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQStyleLegacyClasses.h"
#include "model/styles/TQStyleModelServices.h"

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/archive/TQColorValue.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <cmath>
#include <optional>

namespace kavrit {

namespace {

using legacy::enumOf;
using legacy::stringOf;
using legacy::versionOf;

// Nil and the null object both stand for none.
ObjectRef noneForNull(ObjectRef o) { return isNull(o) ? ObjectRef() : std::move(o); }

// The number of a TQFloat or a platform number; 0 for anything else.
double numberOf(const ObjectRef& o) {
    if (const auto* f = objectCast<const TQFloat>(o.get())) return f->number();
    if (const auto* n = objectCast<const Number>(o.get())) return n->doubleValue();
    return 0;
}

// Keeps positions: an item that is no number becomes 0 instead of being dropped, so an array of
// 100, null, 50 gives 100, 0, 50. Anything but an array gives an empty list.
std::vector<double> numbersOf(const ObjectRef& o) {
    std::vector<double> out;
    if (const auto* array = objectCast<const Array>(o.get()))
        for (const ObjectRef& item : *array) out.push_back(numberOf(item));
    return out;
}

// A model text as stored, or the end-of-text character alone when none was.
Ref<const AttributedString> modelTextOf(const ObjectRef& o) {
    if (auto text = refCast<const AttributedString>(o)) return text;
    if (const auto* s = objectCast<const String>(o.get())) return AttributedString::make(s->string());
    return AttributedString::make(QString(QChar(TQEndOfTextCharacter)));
}

// Brings a text of an older version up to date. Without an installed coder, or when the coder
// returns null, the text comes back as it was, so a non-null text never turns into null and the
// callers can dereference the result. Cells pass kind 6 and notes kind 2; the text model calls the
// coder itself because it also hands over its autotitle setup.
Ref<const AttributedString> upgradedText(Ref<const AttributedString> text, int textKind, std::int32_t version) {
    if (const TQModelTextCoder* coder = TQStyleModelServices::modelTextCoder())
        if (Ref<const AttributedString> upgraded = coder->compatibilityProcessText(text, textKind, version))
            return upgraded;
    return text;
}

// ---- Platform images ----------------------------------------------------------------------------

enum class ImageRepKind { Image, PDF, EPS, PICT, Bitmap, Other };

// The type codes of the C integers from char to long long, lower case signed and upper case
// unsigned.
bool isIntegerCode(char c) { return QByteArray("cCsSiIlLqQ").contains(c); }

// Reads the items of the current object while they are objects, byte runs, C strings or plain
// numbers, handing objects and bytes on; the first item of any other type ends the walk (the
// unarchiver passes over the rest).
void scanItems(TQTypedStreamUnarchiver& coder, const std::function<void(const ObjectRef&)>& onObject,
               const std::function<void(const QByteArray&)>& onBytes) {
    // The type is only peeked at, so a branch that stays in the loop must also decode the item,
    // even when its value is thrown away; otherwise the walk would not move on.
    while (!coder.atEndOfObject()) {
        const QByteArray type = coder.peekType();
        // Must come before the look at the first character, which an empty type does not have.
        if (type.isEmpty()) return;
        const char code = type[0];
        if (code == '@')
            onObject(coder.decodeObject());
        else if (code == '+')
            onBytes(coder.decodeBytes());
        else if (code == '*')
            (void)coder.decodeCString();
        else if (isIntegerCode(code))
            (void)coder.decodeInteger(code);
        else if (code == 'f' || code == 'd')
            (void)coder.decodeReal(code);
        else
            return;
    }
}

// One shared image without bytes or extension, built on first use. It stands for "nothing usable"
// in place of null, so the code here tests isEmpty() on what it gets.
Ref<const TQLegacyPlatformImage> emptyPlatformImage() {
    static const Ref<const TQLegacyPlatformImage> empty = makeRef<TQLegacyPlatformImage>(QByteArray(), QString());
    return empty;
}

// The bytes of one representation, as bestImageRepresentationData would give them.
ObjectRef representationWithBytes(ImageRepKind kind, const QByteArray& bytes) {
    if (bytes.isEmpty()) return emptyPlatformImage();
    const QString sniffed = TQImageExtensionForBytes(bytes);
    switch (kind) {
    case ImageRepKind::PDF: return makeRef<TQLegacyPlatformImage>(bytes, TQPDFExtension);
    case ImageRepKind::EPS: return makeRef<TQLegacyPlatformImage>(bytes, TQEPSExtension);
    // A PICT file starts with a 512-byte header that the stored picture data does not include, so
    // zeros are put in its place: 1000 stored bytes become 1512.
    case ImageRepKind::PICT: return makeRef<TQLegacyPlatformImage>(QByteArray(512, '\0') + bytes, TQPICTExtension);
    case ImageRepKind::Bitmap:
        // Bytes that open with a known signature keep that kind, so a bitmap representation
        // holding PNG data is marked as PNG; only unrecognised bytes are taken for TIFF.
        return makeRef<TQLegacyPlatformImage>(bytes, sniffed.isEmpty() ? TQTIFFExtension : sniffed);
    default:
        // Here nothing but the bytes can tell the kind, so unrecognised ones give the empty image
        // rather than a guess.
        if (sniffed.isEmpty()) return emptyPlatformImage();
        return makeRef<TQLegacyPlatformImage>(bytes, sniffed);
    }
}

// Decodes one image representation of any class. The layout of the individual classes is not known
// here: the items are scanned and the first non-empty byte run, bare or wrapped in a Data object,
// is taken as the picture; kind comes from the registration.
ObjectRef platformImageRepInitWithCoder(TQTypedStreamUnarchiver& coder, ImageRepKind kind) {
    QByteArray found;
    auto take = [&](const QByteArray& bytes) {
        // An empty run does not count as found, so a later one with content can still be taken.
        if (found.isEmpty()) found = bytes;
    };
    scanItems(
        coder,
        [&](const ObjectRef& o) {
            if (const auto* data = objectCast<const Data>(o.get())) take(data->bytes());
        },
        take);
    return representationWithBytes(kind, found);
}

// An image: the last representation of each kind it holds (directly or in arrays), by preference
// PDF, EPS, PICT, bitmap; else image bytes it holds itself.
ObjectRef platformImageInitWithCoder(TQTypedStreamUnarchiver& coder) {
    Ref<const TQLegacyPlatformImage> pdf, eps, pict, bitmap, other;
    // Held in a std::function so that it can call itself for arrays, to any depth. Representations
    // arrive as TQLegacyPlatformImage because their own classes are registered in the same
    // registry; other objects are passed over.
    std::function<void(const ObjectRef&)> consider = [&](const ObjectRef& o) {
        if (const auto* array = objectCast<const Array>(o.get())) {
            for (const ObjectRef& item : *array) consider(item);
            return;
        }
        if (const auto* data = objectCast<const Data>(o.get())) {
            // The first loose bytes settle this slot, even when they are not recognised and leave
            // an empty image in it. After that only a non-empty image object of an unranked kind
            // can replace the empty one.
            if (!other)
                other =
                    refCast<const TQLegacyPlatformImage>(representationWithBytes(ImageRepKind::Other, data->bytes()));
            return;
        }
        auto image = refCast<const TQLegacyPlatformImage>(o);
        // Empty images are dropped before the ranking, so an unreadable representation cannot push
        // out a good one of the same kind.
        if (!image || image->isEmpty()) return;
        const QString& extension = image->extension();
        // The extension, not the archived class, picks the slot. A bitmap representation
        // recognised as PNG or JPEG therefore lands in the last slot, where the first non-empty
        // image stays; in the four ranked slots a later image replaces an earlier one.
        if (extension == TQPDFExtension)
            pdf = image;
        else if (extension == TQEPSExtension)
            eps = image;
        else if (extension == TQPICTExtension)
            pict = image;
        else if (extension == TQTIFFExtension)
            bitmap = image;
        else if (!other || other->isEmpty())
            other = image;
    };
    scanItems(coder, consider, [&](const QByteArray& bytes) {
        if (!other) other = refCast<const TQLegacyPlatformImage>(representationWithBytes(ImageRepKind::Other, bytes));
    });
    for (const auto& best : {pdf, eps, pict, bitmap, other})
        if (best && !best->isEmpty()) return best;
    return emptyPlatformImage();
}

// Null, an object of another type and an empty image all give the missing-image data. The old
// branch of TQInlineImage reads the picture size straight from this result.
Ref<const TQImageData> imageDataOfPlatformImage(const ObjectRef& o) {
    const auto* image = objectCast<const TQLegacyPlatformImage>(o.get());
    if (!image || image->isEmpty()) return TQImageData::missingImageData();
    return makeRef<TQImageData>(Data::with(image->bytes()), image->extension());
}

// Finds name and size by type rather than by position: the first string is the name, the first
// real number the size, and later ones are decoded and dropped. Items "Name", 12.0, 0.0 give the
// font "Name" at 12. A byte run, or any other type not handled here, ends the walk, unlike in
// scanItems.
ObjectRef platformFontInitWithCoder(TQTypedStreamUnarchiver& coder) {
    QString name;
    std::optional<double> size;
    while (!coder.atEndOfObject()) {
        const QByteArray type = coder.peekType();
        if (type.isEmpty()) break;
        const char code = type[0];
        if (code == '@') {
            const ObjectRef o = coder.decodeObject();
            // Tests for null, not for empty: an empty but non-null string counts as the name, and
            // later strings no longer replace it.
            if (name.isNull()) name = stringOf(o);
        } else if (code == '*') {
            const QString s = coder.decodeCString();
            if (name.isNull()) name = s;
        } else if (code == 'f' || code == 'd') {
            const double v = coder.decodeReal(code);
            // The optional tells a stored size of 0 from no size yet, so a stored 0 is kept even
            // if other reals follow. Without any real the size ends as 0 too.
            if (!size) size = v;
        } else if (isIntegerCode(code)) {
            (void)coder.decodeInteger(code);
        } else {
            break;
        }
    }
    return makeRef<TQLegacyPlatformFont>(name, size.value_or(0));
}

}  // namespace

// Names the image kind by the signature in the first bytes and returns a null string when none
// matches. What that means is up to the caller: TIFF for a bitmap representation, the empty image
// for one of unknown kind, the missing-image extension for TQImageData.
QString TQImageExtensionForBytes(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG")) return TQPNGExtension;
    if (bytes.startsWith("\xFF\xD8\xFF")) return TQJPEGExtension;
    // The lengths are given because both TIFF signatures contain a zero byte. As plain C strings
    // they would end there, and the big-endian one would match any bytes that start with "MM".
    if (bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4))) return TQTIFFExtension;
    if (bytes.startsWith("%PDF")) return TQPDFExtension;
    // The second signature opens the binary form of EPS, in which a header comes before the
    // PostScript text.
    if (bytes.startsWith("%!PS") || bytes.startsWith("\xC5\xD0\xD3\xC6")) return TQEPSExtension;
    return QString();
}

// ---- Dates --------------------------------------------------------------------------------------

ObjectRef TQInlineDate::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // Read into locals first: C++ does not fix the order in which function arguments are
    // evaluated, so decoding inside the constructor call could swap the two items.
    const std::int32_t type = coder.decodeInt();
    const QString format = stringOf(coder.decodeObject());
    return Ref<const TQInlineDate>(makeRef<TQInlineDate>(type, format));
}

// ---- Citations ----------------------------------------------------------------------------------

ObjectRef TQExternalCitation::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int32_t version = versionOf(coder, "TQExternalCitation");
    QString text = stringOf(coder.decodeObject());
    Flags flags;
    // Each version added one flag at the end. A version 2 record holds the first two, and the
    // third keeps the default of Flags; reading it anyway would take bytes of whatever follows in
    // the stream.
    if (version >= 1) flags.selfRemove = coder.decodeChar() != 0;
    if (version >= 2) flags.dontEnclose = coder.decodeChar() != 0;
    if (version >= 3) flags.suppressSuperscript = coder.decodeChar() != 0;
    // An empty citation would leave nothing to see in the text, so it gets a visible placeholder.
    if (text.isEmpty()) text = QStringLiteral("???");
    // A new identification; the text takes its look when the text holding it is upgraded.
    return Ref<const TQExternalCitation>(
        makeRef<TQExternalCitation>(AttributedString::make(text), nullptr, QString(), flags, 0));
}

// ---- Tables -------------------------------------------------------------------------------------

Ref<const Object> TQTableGrid::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // Columns come before rows in the stream; both are plain lists of numbers, so nothing would
    // report a swap.
    std::vector<double> columns = numbersOf(coder.decodeObject());
    std::vector<double> rows = numbersOf(coder.decodeObject());
    const double leadingSpace = coder.decodeFloat();
    const bool isRTL = coder.decodeChar() != 0;
    return Ref<const TQTableGrid>(makeRef<TQTableGrid>(std::move(columns), std::move(rows), leadingSpace, isRTL));
}

// The position and size in the grid come first, then text, alignment, background, six borders and
// padding. The text is never null at the end, since modelTextOf and upgradedText both return one,
// which the dereference in the constructor call relies on.
ObjectRef TQTableCell::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int32_t version = versionOf(coder, "TQTableCell");
    TQGridRect rect;
    rect.origin.x = coder.decodeInt();
    rect.origin.y = coder.decodeInt();
    rect.size.width = coder.decodeInt();
    rect.size.height = coder.decodeInt();
    Ref<const AttributedString> contents = modelTextOf(coder.decodeObject());
    const auto* alignment = TQCellVerticalAlignment::tableCellVerticalAlignmentWithValue(coder.decodeInt());
    const ObjectRef background = coder.decodeObject();
    Ref<const TQBackgroundColor> backgroundColor;
    if (version < 2) {
        // A colour then: white is no background.
        if (auto color = refCast<const TQColorValue>(background)) {
            const TQRGBAColor c = color->rgba();
            // Only fully opaque white counts as no background; white with an alpha of 0.5 is kept
            // as a colour. When the stored object is no colour at all, the background stays null.
            const bool white = c.Red == 1 && c.Green == 1 && c.Blue == 1 && c.Alpha == 1;
            backgroundColor =
                white ? TQBackgroundColor::clearColor() : TQBackgroundColor::backgroundColorWithColor(std::move(color));
        }
    } else {
        backgroundColor = refCast<const TQBackgroundColor>(background);
    }
    Ref<const TQCellBorder> lines[6];
    // The six items are always in the stream, with null for a border that is not set, so all six
    // must be read before the padding can be. They go to the constructor in stored order.
    for (auto& line : lines) line = refCast<const TQCellBorder>(coder.decodeObject());
    const double padding = coder.decodeFloat();
    contents = upgradedText(std::move(contents), 6, version);
    return Ref<const TQTableCell>(makeRef<TQTableCell>(rect, *contents, alignment, padding, std::move(backgroundColor),
                                                       lines[0], lines[1], lines[2], lines[3], lines[4], lines[5],
                                                       true));
}

ObjectRef TQTable::initWithCoder(TQTypedStreamUnarchiver& coder) {
    std::vector<Ref<const TQTableCell>> cells;
    const ObjectRef storedCells = coder.decodeObject();
    if (const auto* array = objectCast<const Array>(storedCells.get()))
        for (const ObjectRef& o : *array)
            if (auto cell = refCast<const TQTableCell>(o)) cells.push_back(std::move(cell));
    auto grid = refCast<const TQTableGrid>(coder.decodeObject());
    const double leadingBleed = coder.decodeFloat();
    const double trailingBleed = coder.decodeFloat();
    const std::uint32_t identification = coder.decodeUnsignedInt();
    // Tested only after all fields are read, and before the grid is dereferenced below; that
    // dereference counts on failCorrupt not returning.
    if (!grid) coder.failCorrupt(QStringLiteral("table without a grid"));
    // Cells that do not make a row group of the grid fail the stream (the constructor raises).
    return Ref<const TQTable>(makeRef<TQTable>(std::move(cells), *grid, leadingBleed, trailingBleed,
                                               identificationForReading(identification, false)));
}

// ---- Pictures -----------------------------------------------------------------------------------

ObjectRef TQImageData::initWithCoder(TQTypedStreamUnarchiver& coder) {
    // All three items are read before any decision, so the stream position does not depend on
    // which of them is used. The platform image matters only when there are no bytes of its own
    // kind in the first item.
    const ObjectRef data = coder.decodeObject();
    const QString extension = stringOf(coder.decodeObject());
    const ObjectRef image = coder.decodeObject();
    const auto* bytes = objectCast<const Data>(data.get());
    if (!bytes) return imageDataOfPlatformImage(image);
    // Bytes without an extension take the kind their first bytes name.
    QString kind = extension.isEmpty() ? TQImageExtensionForBytes(bytes->bytes()) : extension;
    // Reached when no extension was stored and the bytes are not recognised either. The bytes are
    // kept all the same. A stored extension is taken as it stands, without a look at the bytes.
    if (kind.isEmpty()) kind = missing_image_extension;
    return Ref<const TQImageData>(makeRef<TQImageData>(refCast<const Data>(data), kind));
}

ObjectRef TQInlineImage::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int32_t version = versionOf(coder, "TQInlineImage");
    TQInlineImageValues picture;
    TQGraphicFrameValues frame;
    // Values for records too old to hold them: the line adjustment is stored from version 3 on and
    // the vertical position from version 4 on, so a version 2 picture keeps true and 0.
    frame.frameCornerRadius = 0;
    frame.adjustLineToFit = true;
    frame.verticalPosition = 0;
    if (version >= 2) {
        picture.imageData = refCast<const TQImageData>(coder.decodeObject());
        picture.fittingType = TQImageFittingType::imageFittingTypeWithValue(coder.decodeInt());
        frame.frameSize.width = coder.decodeFloat();
        frame.frameSize.height = coder.decodeFloat();
        picture.scaling.width = coder.decodeFloat();
        picture.scaling.height = coder.decodeFloat();
        picture.offsetFromOrigin.x = coder.decodeFloat();
        picture.offsetFromOrigin.y = coder.decodeFloat();
        // Only the difference between zero and non-zero survives: a stored 3 gives the stroke type
        // with value 1.
        frame.frameStrokeType = TQStrokeType::strokeTypeWithValue(coder.decodeInt() != 0 ? 1 : 0);
        frame.frameLineWidth = coder.decodeFloat();
        frame.frameLineColor = refCast<const TQColorValue>(coder.decodeObject());
        frame.fillColor = refCast<const TQColorValue>(coder.decodeObject());
        picture.constrainProportions = coder.decodeChar() != 0;
        if (version >= 3) frame.adjustLineToFit = coder.decodeChar() != 0;
        if (version >= 4) frame.verticalPosition = coder.decodeFloat();
    } else {
        // Before version 2 the record held a platform image and, in version 1 only, two scale
        // factors. Frame, stroke and fill were not stored and get fixed values here.
        picture.imageData = imageDataOfPlatformImage(coder.decodeObject());
        double scaleX = 1, scaleY = 1;
        if (version == 1) {
            scaleX = coder.decodeFloat();
            scaleY = coder.decodeFloat();
        }
        const Size size = picture.imageData->imageSize();
        // The old format stored no frame size, so it is worked out from the picture: 200 by 100
        // with factors 0.5 and 0.5 gives a frame of 100 by 50. In version 0 both factors stay 1
        // and the frame has the picture's own size.
        frame.frameSize = {size.width * scaleX, size.height * scaleY};
        picture.fittingType = TQImageFittingType::scale();
        frame.frameStrokeType = TQStrokeType::strokeTypeWithValue(0);
        frame.frameLineWidth = 1;
        frame.frameLineColor = TQColorValue::blackColor();
        frame.fillColor = TQColorValue::withWhiteAlpha(1);
        picture.constrainProportions = false;
    }
    // No version of the record holds these, so both branches share them.
    frame.fillType = TQFillType::fillTypeWithValue(1);
    frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(0);
    frame.wrapAroundExtraSpace = 1;
    frame.alpha = 1;
    return Ref<const TQInlineImage>(makeRef<TQInlineImage>(std::move(picture), std::move(frame), 0));
}

// ---- Notes --------------------------------------------------------------------------------------

ObjectRef TQNote::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int32_t version = versionOf(coder, "TQNote");
    Ref<const AttributedString> text = modelTextOf(coder.decodeObject());
    // Kept in a local so that the stream object stays alive until the note has been made from it.
    const ObjectRef stream = coder.decodeObject();
    text = upgradedText(std::move(text), 2, version);
    return Ref<const TQNote>(noteWithTextStream(*text, TQNoteStreamCast(stream.get())));
}

ObjectRef TQNoteStream::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const QString name = stringOf(coder.decodeObject());
    const QString identification = stringOf(coder.decodeObject());
    const auto stored = coder.decodeObjectOfKind<Dictionary>();
    const QString shortcut = stringOf(coder.decodeObject());
    const std::int32_t startingIndex = coder.decodeInt();
    // The changes below go to a copy, so the decoded dictionary stays as it was read. With none
    // stored, an empty one is used.
    auto attributes = stored ? makeRef<Dictionary>(*stored) : Dictionary::make();
    // Replaces the old tab switch with the symbol suffix: true becomes the suffix with value 1,
    // while false or a value that is no TQBool becomes the one with value 0. A suffix already
    // stored under the new key is overwritten. The old key must go last, since tab points at the
    // value the dictionary holds under it.
    if (attributes->containsKey(kNoteSymbolTabOverride_deprecated)) {
        const auto* tab = attributes->valueForKey<TQBool>(kNoteSymbolTabOverride_deprecated);
        attributes->setObjectForKey(
            ObjectRef(TQNoteSymbolSuffix::noteSymbolSuffixWithValue(tab && tab->boolValue() ? 1 : 0)),
            kNoteSymbolSuffixOverride);
        attributes->removeObjectForKey(kNoteSymbolTabOverride_deprecated);
    }
    return makeRef<TQNoteStream>(name, identification, attributes.get(), shortcut, startingIndex);
}

ObjectRef TQNoteStreamContainer::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int32_t version = versionOf(coder, "TQNoteStreamContainer");
    TQNoteStreamList streams;
    const ObjectRef stored = coder.decodeObject();
    if (const auto* array = objectCast<const Array>(stored.get()))
        for (const ObjectRef& o : *array)
            if (Ref<TQNoteStream> stream = TQNoteStreamCast(o.get())) streams.push_back(std::move(stream));
    auto heightLimit = refCast<const TQFloat>(coder.decodeObject());
    const TQBool* onScreen = TQBool::no();
    const TQBool* onPrint = TQBool::no();
    // Version 0 ends after the height limit; both settings are then no.
    if (version != 0) {
        onScreen = enumOf<TQBool>(coder.decodeObject());
        onPrint = enumOf<TQBool>(coder.decodeObject());
    }
    return Ref<const TQNoteStreamContainer>(makeRef<TQNoteStreamContainer>(std::move(streams), std::move(heightLimit),
                                                                           onScreen, onPrint, nullptr, nullptr));
}

// ---- The text model root -------------------------------------------------------------------------

namespace {

// The page models of a stored array (anything else among them is passed over).
std::vector<Ref<TQPageModel>> pageModelsOf(const ObjectRef& o) {
    std::vector<Ref<TQPageModel>> models;
    if (const auto* array = objectCast<const Array>(o.get()))
        for (const ObjectRef& item : *array)
            if (const auto* model = objectCast<const TQPageModel>(item.get()))
                models.push_back(Ref<TQPageModel>(const_cast<TQPageModel*>(model)));
    return models;
}

// Gives write access to a decoded object, which the stream hands out as const. Null and objects of
// another type both give a null Ref, so an optional part of the model that was not stored simply
// stays unset.
template <class T>
Ref<T> mutableObjectOf(const ObjectRef& o) {
    return Ref<T>(const_cast<T*>(dynamic_cast<const T*>(o.get())));
}

}  // namespace

// The parts present depend on the version: 0 and 1 hold text, page models and two integers; 2
// holds text and page models; 3 adds the note streams and 4 the autotitle setup; 5 drops the page
// models; 6 adds the style set. The version tests must stay in this order, because it is the order
// in the stream.
ObjectRef TQTextModel::initWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int32_t version = versionOf(coder, "TQTextModel");
    const ObjectRef stored = coder.decodeObject();
    // This test is needed because modelTextOf would turn a missing text into an empty document.
    // Here the model is given up with a null result and a log entry, and the rest of the record is
    // left unread.
    if (!objectCast<const AttributedString>(stored.get()) && !objectCast<const String>(stored.get())) {
        TQLog_imp(1, QStringLiteral("%1 no text in the archived text model"), "TQTextModel");
        return nullptr;
    }
    // A private copy that can be changed, needed for the attributes set on the oldest texts below.
    auto text = makeRef<AttributedString>(*modelTextOf(stored));
    std::vector<Ref<TQPageModel>> pageModels;
    if (version <= 4) pageModels = pageModelsOf(coder.decodeObject());
    const TQParagraphDirection* direction = nullptr;
    if (version <= 1) {
        (void)coder.decodeInt();
        direction = TQParagraphDirection::paragraphDirectionWithValue(coder.decodeInt());
    }
    Ref<TQNoteStreamContainer> noteStreamContainer;
    if (version >= 3) noteStreamContainer = TQNoteStreamContainerCast(coder.decodeObject().get());
    Ref<TQAutotitleSetup> autotitleSetup;
    if (version >= 4) autotitleSetup = mutableObjectOf<TQAutotitleSetup>(coder.decodeObject());
    Ref<TQStyleSet> styleSet;
    if (version >= 6) styleSet = mutableObjectOf<TQStyleSet>(coder.decodeObject());

    // The oldest texts kept one direction for the whole document and no paragraph styles.
    if (version <= 1 && text->length() > 0) {
        const Range all{0, text->length()};
        if (ObjectRef paragraphStyle = TQStyleModelServices::defaultParagraphStyle())
            text->addAttributeValueRange(xml_paragraph_style, std::move(paragraphStyle), all);
        // Left to right stands in when the stored number names no direction.
        text->addAttributeValueRange(xml_direction,
                                     ObjectRef(direction ? direction : TQParagraphDirection::leftToRight()), all);
    }

    Ref<const AttributedString> upgraded = text;
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        if (auto result = textCoder->compatibilityProcessText(upgraded, 1, version, autotitleSetup.get()))
            upgraded = std::move(result);

    auto soup = makeRef<TQSoup>();
    // The story is made from the soup while the local still holds it; the constructor call below
    // moves the soup into the model.
    Ref<const TQStory> story = TQStory::storyWithSoup(*soup);
    auto model =
        makeRef<TQTextModel>(*upgraded, std::move(noteStreamContainer), std::move(autotitleSetup), std::move(styleSet),
                             nullptr, std::move(soup), TQIndexList{}, std::move(story), kCurrentVersion);
    if (version <= 4) model->setOldPageModels(std::move(pageModels));
    return Ref<const TQTextModel>(std::move(model));
}

// ---- Autonumbers of the oldest files ------------------------------------------------------------

namespace {

ObjectRef autonumberInitWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int32_t level = coder.decodeInt();
    const std::int32_t index = coder.decodeInt();
    const ObjectRef stored = coder.decodeObject();
    QString title = stringOf(stored);
    // Only the characters of a styled title are kept; its attributes are dropped.
    if (const auto* text = objectCast<const AttributedString>(stored.get())) title = text->string();
    // Makes sure the title ends in the end-of-text character without doubling it: "Intro" gets one
    // added, a title that already ends in one is unchanged, and an empty title becomes that
    // character alone.
    if (!title.endsWith(QChar(TQEndOfTextCharacter))) title.append(QChar(TQEndOfTextCharacter));
    const AttributedString attributedTitle(title);
    // A new identification and a new unique identifier each time.
    return Ref<const TQAutotitle>(makeRef<TQAutotitle>(TQAutotitleFlowSpec{level, index}, &attributedTitle, QString(),
                                                       nullptr, nullptr, 0, QString(),
                                                       TQAutotitle::defaultModelStringLength));
}

ObjectRef autonumFormatElementInitWithCoder(TQTypedStreamUnarchiver& coder) {
    // The version is looked up under the archived class name, which is not the name of the type
    // built here. The same holds for the flow below.
    const std::int32_t version = versionOf(coder, "TQAutonumFormatElement");
    const std::int32_t type = coder.decodeInt();
    const QString text = stringOf(coder.decodeObject());
    const std::int32_t specifier = coder.decodeInt();
    const ObjectRef style = noneForNull(coder.decodeObject());
    ObjectRef variation;
    if (version >= 1)
        variation = noneForNull(coder.decodeObject());
    else
        variation = ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0));
    Ref<Dictionary> attributes;
    // Without a character style there is no dictionary at all, and the variation is dropped with
    // it, as it is only recorded next to a style.
    if (style) {
        attributes = Dictionary::make();
        attributes->setObjectForKey(style, kCharacterStyleKey);
        if (variation) attributes->setObjectForKey(variation, kCharacterStyleVariationKey);
    }
    return Ref<const TQAutotitleFormatElement>(
        makeRef<TQAutotitleFormatElement>(type, text, specifier, attributes.get()));
}

ObjectRef autonumFormatInitWithCoder(TQTypedStreamUnarchiver& coder) {
    TQAutotitleFormatElements elements;
    const ObjectRef stored = coder.decodeObject();
    if (const auto* array = objectCast<const Array>(stored.get()))
        for (const ObjectRef& o : *array)
            if (auto element = refCast<const TQAutotitleFormatElement>(o)) elements.push_back(std::move(element));
    const ObjectRef style = noneForNull(coder.decodeObject());
    // Stays null without a paragraph style, so that the format gets no attributes instead of an
    // empty set.
    Ref<Dictionary> attributes;
    if (style) {
        attributes = Dictionary::make();
        attributes->setObjectForKey(style, xml_paragraph_style);
    }
    return Ref<const TQAutotitleFormat>(makeRef<TQAutotitleFormat>(std::move(elements), attributes.get()));
}

ObjectRef autonumFlowInitWithCoder(TQTypedStreamUnarchiver& coder) {
    const std::int32_t version = versionOf(coder, "TQAutonumFlow");
    TQAutotitleFlowFields fields;
    fields.name = stringOf(coder.decodeObject());
    fields.regularFormat = refCast<const TQAutotitleFormat>(coder.decodeObject());
    fields.mentionFormat = refCast<const TQAutotitleFormat>(coder.decodeObject());
    fields.tocFormat = refCast<const TQAutotitleFormat>(coder.decodeObject());
    // This item, new in version 2, sits in the middle of the record and not at its end. Reading it
    // for an older version would shift everything after it.
    if (version >= 2) fields.outlineFormat = refCast<const TQAutotitleFormat>(coder.decodeObject());
    fields.shouldAskForTitle = coder.decodeChar() != 0;
    fields.numberingNotation = enumOf<TQNumericNotationType>(coder.decodeObject());
    fields.firstIndex = coder.decodeInt();
    fields.indexIncrementation = coder.decodeInt();
    fields.shouldIncludeInTOC = version >= 1 ? coder.decodeChar() != 0 : false;
    // From here on the values are not in the stream; a flow from these files gets the same fixed
    // ones whatever its version.
    fields.xRefFormat = nullptr;
    fields.listSeparatelyInTOC = true;
    fields.resetNumberingForParentLevel = true;
    fields.insertionPrefixType = TQAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(1);
    fields.continuationParagraphIndent = 36;
    fields.continuationParagraphMargin = 36;
    return makeRef<TQAutotitleFlow>(std::move(fields));
}

ObjectRef autonumFlowStructureInitWithCoder(TQTypedStreamUnarchiver& coder) {
    std::vector<TQAutotitleFlows> levels;
    const ObjectRef stored = coder.decodeObject();
    if (const auto* array = objectCast<const Array>(stored.get()))
        for (const ObjectRef& level : *array) {
            // A level that is no array still adds an empty list, so the levels after it keep their
            // positions. That matters because a number refers to its flow by level and index.
            TQAutotitleFlows flows;
            if (const auto* list = objectCast<const Array>(level.get()))
                for (const ObjectRef& o : *list)
                    if (const auto* flow = objectCast<const TQAutotitleFlow>(o.get()))
                        flows.push_back(Ref<TQAutotitleFlow>(const_cast<TQAutotitleFlow*>(flow)));
            levels.push_back(std::move(flows));
        }
    const QString name = stringOf(coder.decodeObject());
    return makeRef<TQAutotitleSetup>(std::move(levels), name, false);
}

template <class T>
void registerClass(TQTypedStreamClassRegistry& r, const char* name) {
    // T needs a static initWithCoder. The lambda states its return type because these functions
    // return different Ref types, which are converted to ObjectRef here.
    r.registerClass(QString::fromLatin1(name),
                    [](TQTypedStreamUnarchiver& coder) -> ObjectRef { return T::initWithCoder(coder); });
}

void registerImageRep(TQTypedStreamClassRegistry& r, const char* name, ImageRepKind kind) {
    r.registerClass(QString::fromLatin1(name),
                    [kind](TQTypedStreamUnarchiver& coder) { return platformImageRepInitWithCoder(coder, kind); });
}

}  // namespace

// Returns the registry for whole documents. It is built once, on the first call, and lives until
// the program ends, so callers may keep the reference.
const TQTypedStreamClassRegistry& TQContentLegacyClasses() {
    static const TQTypedStreamClassRegistry registry = [] {
        // Starts from the style classes, because texts, notes and numbering formats refer to
        // styles in the same stream and one registry has to cover both.
        TQTypedStreamClassRegistry r = TQStyleLegacyClasses();
        registerClass<TQCellVerticalAlignment>(r, "TQCellVerticalAlignment");
        registerClass<TQInlineDate>(r, "TQInlineDate");
        registerClass<TQExternalCitation>(r, "TQExternalCitation");
        registerClass<TQTableGrid>(r, "TQTableGrid");
        registerClass<TQTableCell>(r, "TQTableCell");
        registerClass<TQTable>(r, "TQTable");
        registerClass<TQImageData>(r, "TQImageData");
        registerClass<TQInlineImage>(r, "TQInlineImage");
        registerClass<TQNote>(r, "TQNote");
        registerClass<TQNoteStream>(r, "TQNoteStream");
        registerClass<TQNoteStreamContainer>(r, "TQNoteStreamContainer");
        // The archived names here differ from the types they produce: the old numbering classes
        // become the autotitle classes, which is why their decoders are free functions instead of
        // members.
        r.registerClass(QStringLiteral("TQAutonumber"), autonumberInitWithCoder);
        r.registerClass(QStringLiteral("TQAutonumFormatElement"), autonumFormatElementInitWithCoder);
        r.registerClass(QStringLiteral("TQAutonumFormat"), autonumFormatInitWithCoder);
        r.registerClass(QStringLiteral("TQAutonumFlow"), autonumFlowInitWithCoder);
        r.registerClass(QStringLiteral("TQAutonumFlowStructure"), autonumFlowStructureInitWithCoder);
        r.registerClass(QStringLiteral("NSFont"), platformFontInitWithCoder);
        r.registerClass(QStringLiteral("NSImage"), platformImageInitWithCoder);
        registerImageRep(r, "NSPDFImageRep", ImageRepKind::PDF);
        registerImageRep(r, "NSEPSImageRep", ImageRepKind::EPS);
        registerImageRep(r, "NSPICTImageRep", ImageRepKind::PICT);
        registerImageRep(r, "NSBitmapImageRep", ImageRepKind::Bitmap);
        // These class names say nothing about the format of the data, so the bytes themselves
        // decide.
        registerImageRep(r, "NSCachedImageRep", ImageRepKind::Other);
        registerImageRep(r, "NSCustomImageRep", ImageRepKind::Other);
        registerImageRep(r, "NSImageRep", ImageRepKind::Other);

        // The text model root of single-file documents.
        registerClass<TQTextModel>(r, "TQTextModel");
        return r;
    }();
    return registry;
}

}  // namespace kavrit

/*
 * Sends PNG pictures to the libpng functions and every other format to a table of functions taken
 * from a plug-in, which is looked up once per process. The two sides exchange plain structs of raw
 * pointers and callbacks: a decode asks back for admission and for memory to write into, an encode
 * hands its bytes to an append callback. The void* context in each request leads the callbacks to
 * objects on the calling function's stack, so calls share nothing but the table.
 */
#include "platform/graphics/TQImageCoding.h"

#include "platform/graphics/coding/TQImageCodingPlugin.h"

#include "platform/foundation/PlugInLibrary.h"

#include <QDebug>

namespace kavrit {

namespace {

// The static is initialised once even when several threads arrive together. A null result is kept
// too, so a missing plug-in is not searched for again and the warning appears once.
const KavritImageCodingFunctions* codingFunctions() {
    static const KavritImageCodingFunctions* const functions = []() -> const KavritImageCodingFunctions* {
        const PlugInLibrary plugIn = openPlugInLibrary({.fileName = kKavritImageCodingFileName,
                                                        .buildFolder = KAVRIT_IMAGE_CODING_PLUGIN_BUILD_DIR,
                                                        .entryPoints = {"KavritImageCodingFunctionTable"}});
        if (!plugIn.handle) {
            qWarning("TQImageCoding: no %s found beside %s: pictures other than PNG cannot be coded",
                     kKavritImageCodingFileName, plugIn.searchedFolder.c_str());
            return nullptr;
        }
        return plugIn.entryPoint<KavritImageCodingFunctionTableFunction>(0)();
    }();
    return functions;
}

void setError(QString* error, const QString& text) {
    if (error) *error = text;
}

// Reaches the callbacks as the request's context pointer. It borrows the limits and owns the
// image, which stays null until pixelsFor makes it.
struct DecodeContext {
    const TQImageDecodeLimits* limits;
    TQPixelImage image;
};

// Without an admit function every picture passes; otherwise its answer is returned unchanged.
bool admitPicture(void* context, int width, int height, double bytes) {
    const auto* decode = static_cast<DecodeContext*>(context);
    return !decode->limits->admit || decode->limits->admit(width, height, bytes);
}

// Gives the decoder the image's own memory, so no second copy is made. A null return means the
// image constructor refused the size: a side that is not positive, or more than 2 GiB. A width of
// 100 gives 400 bytes a line.
std::uint32_t* pixelsFor(void* context, int width, int height, std::ptrdiff_t* bytesPerLine) {
    auto* decode = static_cast<DecodeContext*>(context);
    decode->image = TQPixelImage(width, height);
    if (decode->image.isNull()) return nullptr;
    *bytesPerLine = decode->image.bytesPerLine();
    // The image is the sole owner of its pixels here, so row() copies nothing and the pointer
    // stays good while the decoder fills it.
    return decode->image.row(0);
}

void appendBytes(void* context, const char* bytes, std::size_t length) {
    static_cast<QByteArray*>(context)->append(bytes, qsizetype(length));
}

}  // namespace

QByteArray TQImageFormatOfBytes(const QByteArray& bytes) {
    if (TQIsPNG(bytes)) return "png";
    if (bytes.startsWith("\xFF\xD8\xFF")) return "jpeg";
    // These two signatures contain a zero byte. QByteArrayLiteral keeps all four bytes, where a
    // plain C string would end at the zero and "MM" alone would match.
    if (bytes.startsWith(QByteArrayLiteral("II*\0")) || bytes.startsWith(QByteArrayLiteral("MM\0*"))) return "tiff";
    return {};
}

TQPixelImage TQDecodeImage(const QByteArray& bytes, const QByteArray& format, const TQImageDecodeLimits& limits,
                           QString* error) {
    // An empty format with a PNG signature is also handled here, so PNG needs no plug-in.
    if (format == "png" || (format.isEmpty() && TQIsPNG(bytes))) return TQDecodePNG(bytes, limits, error);
    const KavritImageCodingFunctions* functions = codingFunctions();
    if (!functions) {
        setError(error, QStringLiteral("The image coding plug-in is not there."));
        return {};
    }
    DecodeContext context{&limits, {}};
    // 0 tells the readers no limit; a limit under one mebibyte is one.
    const int limitMiB = limits.mostBytes > 0 ? int(std::max<std::int64_t>(1, limits.mostBytes >> 20)) : 0;
    // The request holds only a pointer to the name, so the lowered copy must live until decode
    // returns.
    const QByteArray name = format.toLower();
    // The limit goes over in whole mebibytes, rounded down: 10,000,000 bytes become 9. sizeFirst
    // is set only when there is an admit function to ask.
    const KavritImageDecodeRequest request{.bytes = bytes.constData(),
                                           .length = std::size_t(bytes.size()),
                                           .format = name.constData(),
                                           .allocationLimitMiB = limitMiB,
                                           .sizeFirst = bool(limits.admit),
                                           .admit = &admitPicture,
                                           .pixels = &pixelsFor,
                                           .context = &context};
    KavritImageDecoded decoded{};
    if (!functions->decode(&request, &decoded)) {
        setError(error, QString::fromUtf8(decoded.message));
        return {};
    }
    // Unless both resolutions are positive, the image keeps its default of 3937 dots per metre.
    if (decoded.dotsPerMeterX > 0 && decoded.dotsPerMeterY > 0)
        context.image.setDotsPerMeter(decoded.dotsPerMeterX, decoded.dotsPerMeterY);
    context.image.setAlphaChannel(decoded.alphaChannel);
    return context.image;
}

QByteArray TQEncodeImage(const TQPixelImage& image, const QByteArray& format, int quality, QString* error) {
    if (format.compare("png", Qt::CaseInsensitive) == 0) return TQEncodePNG(image, error);
    // This must come before the request is built, because constRow(0) dereferences the pixels a
    // null image lacks. The PNG branch makes the same check itself.
    if (image.isNull()) {
        setError(error, QStringLiteral("There is no picture to write."));
        return {};
    }
    const KavritImageCodingFunctions* functions = codingFunctions();
    if (!functions) {
        setError(error, QStringLiteral("The image coding plug-in is not there."));
        return {};
    }
    QByteArray bytes;
    const QByteArray name = format.toLower();
    const KavritImageEncodeRequest request{.pixels = image.constRow(0),
                                           .width = image.width(),
                                           .height = image.height(),
                                           .bytesPerLine = image.bytesPerLine(),
                                           .dotsPerMeterX = image.dotsPerMeterX(),
                                           .dotsPerMeterY = image.dotsPerMeterY(),
                                           .alphaChannel = image.hasAlphaChannel(),
                                           .format = name.constData(),
                                           .quality = quality,
                                           .write = &appendBytes,
                                           .context = &bytes};
    char message[160] = {};
    // Bytes appended before a failure are dropped, so the caller gets a whole picture or an empty
    // array.
    if (!functions->encode(&request, message)) {
        setError(error, QString::fromUtf8(message));
        return {};
    }
    return bytes;
}

}  // namespace kavrit

/*
 * Holds one picture's stored bytes with a file extension and turns them into pixels on demand.
 * Factories taking a path, clipboard data, a pixel image or an archive supply the bytes; image()
 * later sends them through decode(), which chooses the PDF plug-in or a raster decoder by
 * extension, and keeps the result or the shared missing picture. Sizes, scaled bitmaps and
 * conversions work from that kept image, while some queries first try a PNG header or a reduced
 * read. Pixel memory is taken from an optional decode budget beforehand, so the budget has to be
 * set before the first image() call.
 */
#include "model/content/TQImageData.h"

#include "model/content/TQPNGScaledReading.h"
#include "model/content/pdf/TQPDFPictures.h"

#include "base/Log.h"
#include "base/xml/TQKavritObjectBuildingParserContext.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/graphics/TQImageCoding.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/Hash.h"
#include "platform/foundation/PlugInLibrary.h"
#include "platform/foundation/ReadLimits.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <cmath>
#include <string>

namespace kavrit {

namespace {

// The numbers are the values scale() and crop() look up, so they must stay 0 and 1.
constexpr TQEnumRow kImageFittingType[] = {
    {0, "scale", "Scale"},
    {1, "crop", "Crop"},
};

// The clipboard carries PICT without this header and originalData_ keeps it, so adding and
// stripping must use the same length.
constexpr qsizetype kPICTHeaderLength = 512;
// Decoded pictures stay within the per-file read limit (whole mebibytes, as the readers count).
constexpr std::int64_t kAllocationLimit = (kMaxReadFileSize >> 20) << 20;
constexpr double kPointsPerInch = 72.0;
// About 39.37, so 72 dots per inch are 2834.6 dots per meter.
constexpr double kInchesPerMeter = 1.0 / 0.0254;
// PDF pages are rendered at twice their size in points.
constexpr double kPDFRenderScale = 2.0;

// Writer, reader and xmlBuilder() share this tag; a change in one place alone would make stored
// pictures read as missing.
const QString kImageRefTag = QStringLiteral("image-ref");
const QString kExtensionHintTag = QStringLiteral("extension-hint");
// What a missing picture is stored as: 32 ASCII characters nobody reads.
const QByteArray kMissingPlaceholder = QByteArrayLiteral("missing picture: no image data..");

// Does no bounds check: the caller must know that bytes holds at least count bytes.
bool allZero(const QByteArray& bytes, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

QByteArray withPICTHeader(const QByteArray& bytes) {
    // The size is tested first because allZero() reads 512 bytes unchecked. Data that already has
    // its header and something after it passes through unchanged, so headers do not pile up when
    // stored data is read again.
    if (bytes.size() > kPICTHeaderLength && allZero(bytes, kPICTHeaderLength)) return bytes;
    return QByteArray(kPICTHeaderLength, '\0') + bytes;
}

// Rounds to whole dots per meter: 72 dots per inch become 2835, 300 become 11811.
int dotsPerMeterFor(double dotsPerInch) { return static_cast<int>(std::lround(dotsPerInch * kInchesPerMeter)); }

// The size in points of pixels at their stored resolution (72 dots per inch when none). Files
// store whole dots per inch that are kept as whole dots per meter: those are taken back.
Size pointSize(int width, int height, int dotsPerMeterX, int dotsPerMeterY) {
    const auto points = [](int count, int dotsPerMeter) {
        double dpi = dotsPerMeter > 0 ? dotsPerMeter / kInchesPerMeter : kPointsPerInch;
        // Undoes the rounding of dotsPerMeterFor(): 2835 dots per meter is 72.009 dots per inch,
        // which snaps to 72, so 144 pixels measure 144 points and not 143.98.
        if (std::abs(dpi - std::round(dpi)) < 0.05) dpi = std::round(dpi);
        return count * kPointsPerInch / dpi;
    };
    return MakeSize(points(width, dotsPerMeterX), points(height, dotsPerMeterY));
}

Size pointSize(const TQPixelImage& image) {
    return pointSize(image.width(), image.height(), image.dotsPerMeterX(), image.dotsPerMeterY());
}

// A PNG's size in points as it decodes: the resolution it declares on each axis (0 is none), else
// the one every new image has.
Size pointSize(const TQPNGHeader& header) {
    // Decided for each axis separately, so a header with a resolution on one axis keeps it and
    // takes the default for the other.
    const auto declared = [&](int dotsPerMeter) {
        return header.hasResolution && dotsPerMeter > 0 ? dotsPerMeter : kTQDefaultDotsPerMeter;
    };
    return pointSize(header.pixels.width(), header.pixels.height(), declared(header.dotsPerMeterX),
                     declared(header.dotsPerMeterY));
}

// Pictures smaller than this decode whole for drawing too (2,048 pixels square).
constexpr double kScaledDrawingFromBytes = 16.0 * 1024 * 1024;

// Takes the bytes of the pixels from the budget (when there is one); false, logged, when they pass it.
bool takePixels(DecodeBudget* budget, double bytes) {
    if (!budget) return true;
    // A negative or NaN count fails the comparisons, and take() is reached only once the count is
    // known to fit what remains. take() can still refuse, which counts as a failure too.
    if (bytes >= 0 && bytes <= double(budget->remaining()) && budget->take(std::int64_t(bytes))) return true;
    TQLog_imp(1,
              QStringLiteral("TQImageData: a picture of %1 bytes passes what the document may still decode (%2 "
                             "of %3 bytes), shown as missing"),
              std::int64_t(bytes), budget->remaining(), budget->total());
    return false;
}

// Reads the image of the format, its declared pixels taken from the budget first.
TQPixelImage readWithin(const QByteArray& bytes, const QByteArray& format, DecodeBudget* budget) {
    TQImageDecodeLimits limits{.mostBytes = kAllocationLimit};
    // The decoder hands over the byte count it derives from the declared size, and false makes it
    // give up. Without a budget the callback stays unset and mostBytes is the limit.
    if (budget) limits.admit = [budget](int, int, double pixelBytes) { return takePixels(budget, pixelBytes); };
    QString error;
    TQPixelImage image = TQDecodeImage(bytes, format, limits, &error);
    if (image.isNull())
        TQLog_imp(3, QStringLiteral("TQImageData: %1 not read: %2"), QString::fromLatin1(format), error);
    return image;
}

// Trusts the extension first and the bytes second: JPEG data named "png" fails the first read, is
// detected as "jpeg" and is read again. Each attempt asks the budget anew.
TQPixelImage readRaster(const QByteArray& bytes, const QByteArray& format, DecodeBudget* budget) {
    TQPixelImage image = readWithin(bytes, format, budget);
    if (!image.isNull()) return image;
    // Data of another raster kind than its extension says.
    const QByteArray detected = TQImageFormatOfBytes(bytes);
    // A detected kind equal to the one just tried would fail the same way, so it is not read
    // twice.
    if (detected.isEmpty() || detected == format) return {};
    return readWithin(bytes, detected, budget);
}

// Poppler's complaints about broken files go to the log's diagnostics.
void logPopplerMessage(const char* message) {
    TQLog_imp(3, QStringLiteral("%1 %2"), QStringLiteral("TQImageData:loadImageFromOriginalData"),
              QString::fromUtf8(message));
}

// The PDF plug-in's drawing entry, loaded on first use; null (logged once) when none loads.
KavritPDFDrawFirstPageFunction pdfDrawer() {
    // The static initializer runs once, even with several threads, and keeps a failure as well:
    // after a null result no further load is tried while the process runs.
    static const KavritPDFDrawFirstPageFunction drawer = []() -> KavritPDFDrawFirstPageFunction {
        const PlugInLibrary plugIn =
            openPlugInLibrary({.fileName = kKavritPDFPicturesFileName,
                               .buildFolder = KAVRIT_PDF_PLUGIN_BUILD_DIR,
                               .entryPoints = {"KavritPDFDrawFirstPage", "KavritPDFSetMessageHandler"}});
        if (!plugIn.handle) {
            TQLog_imp(1, QStringLiteral("TQImageData: no %1 found beside %2: PDF pictures show as missing"),
                      QString::fromLatin1(kKavritPDFPicturesFileName), QString::fromStdString(plugIn.searchedFolder));
            return nullptr;
        }
        // Entry points are fetched by their position in the list above, 0 for drawing and 1 for
        // the message handler, so list and casts must change together. The handler is installed
        // before the drawer is handed out, so complaints about the first page are already logged.
        plugIn.entryPoint<KavritPDFSetMessageHandlerFunction>(1)(&logPopplerMessage);
        return plugIn.entryPoint<KavritPDFDrawFirstPageFunction>(0);
    }();
    return drawer;
}

// Twice the page's size in points, within the allocation limit at four bytes a pixel, taken from
// the budget.
double pdfPixelsPerPoint(void* context, double width, double height) {
    double pixelsPerPoint = kPDFRenderScale;
    // A count of pixels, not bytes, at four bytes each.
    const double limit = static_cast<double>(kMaxReadFileSize) / 4;
    const double pixels = width * height * pixelsPerPoint * pixelsPerPoint;
    // The pixel count grows with the square of the scale, hence the root: a page needing four
    // times the limit drops from 2 pixels a point to 1.
    if (pixels > limit) pixelsPerPoint *= std::sqrt(limit / pixels);
    // Charges the size after the reduction. A page of 612 by 792 points renders at 1224 by 1584
    // pixels and takes 7,755,264 bytes. The 0 returned on refusal stands for no usable scale.
    if (!takePixels(static_cast<DecodeBudget*>(context), 4 * std::min(pixels, limit))) return 0;
    return pixelsPerPoint;
}

// Allocates the target the plug-in draws into. The memory belongs to the image behind context,
// which must outlive the drawing call; null reports that it could not be allocated.
std::uint32_t* pdfPixels(void* context, int width, int height, std::ptrdiff_t* bytesPerLine) {
    auto* image = static_cast<TQPixelImage*>(context);
    *image = TQPixelImage(width, height);
    if (image->isNull()) return nullptr;
    *bytesPerLine = image->bytesPerLine();
    return image->row(0);
}

Ref<const TQImage> readPDF(const QByteArray& bytes, DecodeBudget* budget) {
    const KavritPDFDrawFirstPageFunction draw = pdfDrawer();
    if (!draw) return nullptr;
    TQPixelImage image;
    // Each callback is followed by its own context: the budget, possibly null, for the scale and
    // the image for the pixels. The callbacks cast these back from void pointers, so swapping them
    // would compile and misread memory.
    const KavritPDFPageRequest request{
        bytes.constData(), std::size_t(bytes.size()), &pdfPixelsPerPoint, budget, &pdfPixels, &image};
    double width = 0, height = 0;
    // Both checks are needed before the image is used: the call must report success and pixels
    // must have been allocated. The size in points comes from the plug-in and not from the pixel
    // count, so a reduced render scale does not shrink the picture.
    if (!draw(&request, &width, &height) || image.isNull()) return nullptr;
    return makeRef<TQImage>(std::move(image), MakeSize(width, height));
}

// Null covers every failure, from an unknown kind to a refused budget; image() replaces it with
// the missing picture.
Ref<const TQImage> decode(const QByteArray& bytes, const QString& extension, DecodeBudget* budget) {
    const QString kind = extension.toLower();
    if (kind == TQPDFExtension) return readPDF(bytes, budget);
    QByteArray format;
    if (kind == TQPNGExtension)
        format = "png";
    else if (kind == TQJPEGExtension || kind == TQJPGExtension)
        format = "jpeg";
    else if (kind == TQTIFFExtension || kind == TQTIFExtension)
        format = "tiff";
    else
        return nullptr;  // EPS and PICT are never interpreted; unknown kinds are not read
    TQPixelImage image = readRaster(bytes, format, budget);
    if (image.isNull()) return nullptr;
    // Measured before the image is moved from; inside the call below the order of evaluation would
    // not be guaranteed.
    const Size size = pointSize(image);
    return makeRef<TQImage>(std::move(image), size);
}

// An alpha channel alone is not enough: an opaque image that merely has one is stored in the
// formats for opaque pictures.
bool hasTransparency(const TQPixelImage& image) { return image.hasAlphaChannel() && image.hasTransparency(); }

// Failure is logged and comes back as an empty array.
QByteArray encode(const TQPixelImage& image, const char* format, int quality = -1) {
    QString error;
    QByteArray bytes = TQEncodeImage(image, format, quality, &error);
    if (bytes.isEmpty())
        TQLog_imp(1, QStringLiteral("%1 cannot write %2: %3"), QStringLiteral("TQImageData"),
                  QString::fromLatin1(format), error);
    return bytes;
}

// A grey square, its two-pixel frame and cross darker, set pixel by pixel as an unsmoothed pen of
// two pixels draws them (the frame's top left and bottom left corners are left out).
TQPixelImage missingPicture() {
    constexpr std::uint32_t kGround = 0xffe0e0e0, kPen = 0xff808080;
    TQPixelImage image(32, 32);
    for (int y = 0; y < 32; ++y) {
        std::uint32_t* row = image.row(y);
        for (int x = 0; x < 32; ++x) {
            // Two pixels along each edge, less the corners at (0, 0) and (0, 31).
            const bool frame = (x <= 1 || x >= 30 || y <= 1 || y >= 30) && !(x == 0 && (y == 0 || y == 31));
            // Two diagonals, x = y and x + y = 31, each three pixels wide in a row and kept within
            // 5 to 26. Row 10 darkens columns 9 to 11 and 20 to 22.
            const bool cross =
                x >= 5 && x <= 26 && y >= 5 && y <= 26 && (std::abs(x - y) <= 1 || std::abs(x + y - 31) <= 1);
            row[x] = frame || cross ? kPen : kGround;
        }
    }
    return image;
}

}  // namespace

TQENUM_DEFINE_INSTANCES(TQImageFittingType, kImageFittingType)

const std::vector<QString>& kavritSupportedImageExtensions() {
    // Built on the first call, so it does not depend on the order in which the global extension
    // strings are initialized. Entries are lower case, and callers must lower their extension
    // before comparing.
    static const std::vector<QString> extensions = {TQTIFFExtension, TQTIFExtension, TQPDFExtension,  TQPICTExtension,
                                                    TQEPSExtension,  TQPNGExtension, TQJPEGExtension, TQJPGExtension};
    return extensions;
}

double extractBaselineDataFromPICTData(const QByteArray& data) {
    if (data.size() < 15) return 0;
    static const QByteArray marker = QByteArray::fromHex("b77870720000");
    // The bound keeps i + 7, the last byte read below, inside the data.
    for (qsizetype i = 0; i < data.size() - 8; ++i) {
        if (data.mid(i, marker.size()) != marker) continue;
        const auto high = static_cast<std::uint8_t>(data[i + 6]);
        const auto low = static_cast<std::uint8_t>(data[i + 7]);
        // The two bytes are joined as a signed number and then negated: 00 05 gives -5, while FF
        // FD is -3 and gives 3.
        return -static_cast<double>(static_cast<std::int16_t>((high << 8) | low));
    }
    return 0;
}

Ref<const TQMissingImage> TQMissingImage::sharedImage() {
    // As many points as pixels, so it draws at 72 dots per inch. Every failed picture shares this
    // object.
    static const Ref<const TQMissingImage> image = makeRef<TQMissingImage>(missingPicture(), MakeSize(32, 32));
    return image;
}

// ---- Making

TQImageData::TQImageData(Ref<const Data> data, QString extension, QString originalFileName, double pictBaselineShift)
    : fileExtension_(std::move(extension)), originalFileName_(std::move(originalFileName)),
      pictBaselineShift_(pictBaselineShift) {
    // Keeps the extension and the data in step: without data the extension becomes "missing", and
    // with the extension "missing" passed data is dropped. isMissing() and the archive code rely
    // on null data marking a missing picture.
    if (fileExtension_ == missing_image_extension || !data) {
        if (!data) fileExtension_ = missing_image_extension;
        return;
    }
    originalData_ = fileExtension_ == TQPICTExtension ? Data::with(withPICTHeader(data->bytes())) : std::move(data);
}

Ref<const TQImageData> TQImageData::missingImageData() {
    // Shared by all callers. With no data, its image() goes straight to the missing picture
    // without decoding.
    static const Ref<const TQImageData> missing = makeRef<TQImageData>(nullptr, missing_image_extension);
    return missing;
}

Ref<const TQImageData> TQImageData::withFilePath(const QString& path, Error* error) {
    Error readError;
    const Ref<FileWrapper> file = FileWrapper::readFromPath(path, &readError);
    if (!file) {
        TQSetError(error, readError);
        return nullptr;
    }
    // A path can be read successfully and still be something other than a file, such as a folder,
    // which has no contents to take.
    if (!file->isRegularFile()) {
        TQSetError(error, Error(FileWrapper::kErrorDomain, FileWrapper::kFileReadUnknownError,
                                QStringLiteral("The picture is not a file."),
                                makeRef<Dictionary>(Dictionary{{QStringLiteral("NSFilePath"), box(path)}})));
        return nullptr;
    }
    const QFileInfo info(path);
    // Only the last suffix is the extension: "plan.v2.png" gives "png" and the name "plan.v2".
    return makeRef<TQImageData>(Data::with(file->regularFileContents()), info.suffix(), info.completeBaseName());
}

Ref<const TQImageData> TQImageData::withImage(const TQPixelImage& image, const QString& name) {
    if (image.isNull()) return nullptr;
    if (hasTransparency(image)) return makeRef<TQImageData>(Data::with(encode(image, "png")), TQPNGExtension, name);
    return makeRef<TQImageData>(Data::with(encode(image, "tiff")), TQTIFFExtension, name);
}

bool TQImageData::pasteboardContainsImageFilename(const QMimeData& mimeData) {
    // Looks at the first URL alone and judges by its extension; the file is not opened here.
    if (!mimeData.hasUrls() || mimeData.urls().isEmpty()) return false;
    const QUrl url = mimeData.urls().first();
    if (!url.isLocalFile()) return false;
    const QString extension = QFileInfo(url.toLocalFile()).suffix().toLower();
    const auto& supported = kavritSupportedImageExtensions();
    return std::find(supported.begin(), supported.end(), extension) != supported.end();
}

Ref<const TQImageData> TQImageData::withMimeData(const QMimeData& mimeData) {
    // A file that cannot be read is not an error here: the data forms below get their turn.
    if (pasteboardContainsImageFilename(mimeData))
        if (Ref<const TQImageData> file = withFilePath(mimeData.urls().first().toLocalFile())) return file;
    // Read before a form is chosen because PDF and TIFF data take the shift too: a clipboard
    // offering both PDF and PICT yields the PDF bytes with the PICT's baseline.
    const double shift =
        mimeData.hasFormat(TQPICTMimeType) ? extractBaselineDataFromPICTData(mimeData.data(TQPICTMimeType)) : 0.0;
    if (mimeData.hasFormat(TQPDFMimeType))
        return makeRef<TQImageData>(Data::with(mimeData.data(TQPDFMimeType)), TQPDFExtension, QString(), shift);
    // Clipboard PICT lacks the file header, so it is added here; the constructor then finds 512
    // zero bytes before the data and adds no second one.
    if (mimeData.hasFormat(TQPICTMimeType))
        return makeRef<TQImageData>(Data::with(QByteArray(kPICTHeaderLength, '\0') + mimeData.data(TQPICTMimeType)),
                                    TQPICTExtension, QString(), shift);
    if (mimeData.hasFormat(TQTIFFMimeType))
        return makeRef<TQImageData>(Data::with(mimeData.data(TQTIFFMimeType)), TQTIFFExtension, QString(), shift);
    // The hook can be unbound, and then such an image counts as no picture.
    if (mimeData.hasImage() && TQMimeDataImageHook) return withImage((*TQMimeDataImageHook)(mimeData));
    return nullptr;
}

// ---- Showing and converting

Ref<const TQImage> TQImageData::image() const {
    // Simultaneous first callers wait for one decode and share its result. A budget set after this
    // point no longer affects the picture.
    std::call_once(imageOnce_, [this] {
        if (originalData_) image_ = decode(originalData_->bytes(), fileExtension_, budget_.get());
        if (!image_) image_ = TQMissingImage::sharedImage();
    });
    return image_;
}

bool TQImageData::isShowablePicture() const {
    if (!originalData_) return false;
    const QString kind = fileExtension_.toLower();
    QByteArray format;
    if (kind == TQPNGExtension)
        format = "png";
    else if (kind == TQJPEGExtension || kind == TQJPGExtension)
        format = "jpeg";
    else if (kind == TQTIFFExtension || kind == TQTIFExtension)
        format = "tiff";
    else
        return !image()->isKindOf<TQMissingImage>();
    // The decoder stops at the size, before any pixel.
    const auto declaresSize = [&](const QByteArray& as) {
        bool sized = false;
        const TQImageDecodeLimits limits{.mostBytes = kAllocationLimit,
                                         .admit = [&sized](int width, int height, double) {
                                             sized = width > 0 && height > 0;
                                             return false;
                                         }};
        (void)TQDecodeImage(originalData_->bytes(), as, limits, nullptr);
        return sized;
    };
    if (declaresSize(format)) return true;
    // Follows the same second try as readRaster(), so a JPEG named "png" is still reported as
    // showable.
    const QByteArray detected = TQImageFormatOfBytes(originalData_->bytes());
    return !detected.isEmpty() && detected != format && declaresSize(detected);
}

Size TQImageData::declaredImageSize() const {
    if (originalData_ && fileExtension_.compare(TQPNGExtension, Qt::CaseInsensitive) == 0) {
        const TQPNGHeader header = readPNGHeader(originalData_->bytes());
        // An empty size means the header could not be used, for instance when other data carries
        // the PNG extension; the size then comes from decoding.
        if (!header.pixels.isEmpty()) return pointSize(header);
    }
    return imageSize();
}

Ref<const TQImage> TQImageData::imageForDrawingAtScale(double scale) const {
    if (!originalData_ || fileExtension_.compare(TQPNGExtension, Qt::CaseInsensitive) != 0 || !std::isfinite(scale) ||
        !(scale > 0))
        return image();
    // Held through the read, so threads drawing together do not decode the same reduction twice.
    // image() has its own once flag and does not take this lock.
    const std::lock_guard lock(drawnMutex_);
    // A reduction made for a larger scale has enough pixels for a smaller one. A larger request
    // replaces it, while holders of the earlier image keep theirs through their reference.
    if (drawn_ && drawnScale_ >= scale) return drawn_;
    const QByteArray& bytes = originalData_->bytes();
    const TQPNGHeader header = readPNGHeader(bytes);
    const QSize own = header.pixels;
    // Interlaced files deliver their pixels in passes over the whole picture, which does not suit
    // reading row by row. The product is formed in double so that large dimensions cannot overflow
    // an int.
    if (own.isEmpty() || header.interlaced || double(own.width()) * own.height() * 4 < kScaledDrawingFromBytes)
        return image();
    const Size points = pointSize(header);
    const double factor = scale * kTQImageDrawingPixelsPerPoint;
    // Rounded up for enough pixels and capped at the picture's own size, so nothing is enlarged. A
    // 6000 by 4000 PNG at 300 dots per inch measures 1440 by 960 points; at scale 0.25 it needs
    // about 1500 by 1000 pixels.
    const QSize needed(static_cast<int>(std::min<double>(own.width(), std::ceil(points.width * factor))),
                       static_cast<int>(std::min<double>(own.height(), std::ceil(points.height * factor))));
    // Nearly the whole picture is needed: it is decoded whole, once, as for everything else.
    if (double(needed.width()) * needed.height() * 4 > double(own.width()) * own.height() * 3) return image();
    // Taken separately from what image() takes, and again whenever a larger scale forces a new
    // read. A refusal here leaves the decision to image().
    if (!takePixels(budget_.get(), double(needed.width()) * needed.height() * 4)) return image();
    TQPixelImage pixels = readPNGScaledTo(bytes, needed);
    if (pixels.isNull()) return image();
    // Image and scale are set together and only on success, so a failed read leaves the earlier
    // reduction usable. The size passed is the full size in points, so layout does not change with
    // the pixel count.
    drawn_ = makeRef<TQImage>(std::move(pixels), points);
    drawnScale_ = scale;
    return drawn_;
}

Ref<const Data> TQImageData::bestDataForClipboard(QString* mimeType) const {
    // Lets callers pass null when they do not need the type. The returns below use the comma
    // operator to set the type and then yield the data.
    const auto set = [&](const QString& type) {
        if (mimeType) *mimeType = type;
    };
    if (!originalData_) {
        set(QString());
        return nullptr;
    }
    const QString kind = fileExtension_.toLower();
    if (kind == TQTIFFExtension || kind == TQTIFExtension) return set(TQTIFFMimeType), originalData_;
    if (kind == TQPDFExtension) return set(TQPDFMimeType), originalData_;
    if (kind == TQPICTExtension) return set(TQPICTMimeType), Data::with(originalData_->bytes().mid(kPICTHeaderLength));
    set(TQTIFFMimeType);
    // Reached by PNG, JPEG, EPS and unknown kinds. One that cannot be decoded yields the missing
    // picture as TIFF.
    return Data::with(encode(image()->pixels(), "tiff"));
}

TQPixelImage TQImageData::bitmapRepresentationWithSize(Size size) const {
    // At least one pixel on each axis, so a very thin or empty size still gives a bitmap.
    const int width = std::max(1, static_cast<int>(std::lround(size.width)));
    const int height = std::max(1, static_cast<int>(std::lround(size.height)));
    TQPixelImage bitmap = image()->pixels().scaled(width, height);
    if (bitmap.isNull()) return bitmap;
    bitmap.setAlphaChannel(true);
    const Size own = imageSize();
    // Guards the divisions. A picture 200 points wide drawn 400 pixels wide gets 400 * 72 / 200 =
    // 144 dots per inch and so still measures 200 points.
    if (own.width > 0 && own.height > 0)
        bitmap.setDotsPerMeter(dotsPerMeterFor(width * kPointsPerInch / own.width),
                               dotsPerMeterFor(height * kPointsPerInch / own.height));
    return bitmap;
}

QByteArray TQImageData::convertToBitmapWithResolution(double dotsPerInch) const {
    const Size own = imageSize();
    // Pixels per point: 144 dots per inch give 2, so 200 points become 400 pixels, and the
    // bitmap's own resolution works out at 144 again.
    const double factor = dotsPerInch / kPointsPerInch;
    return encode(bitmapRepresentationWithSize(MakeSize(own.width * factor, own.height * factor)), "png");
}

Ref<const TQImageData> TQImageData::imageDataByLimitingSizeTo(Size limit) const {
    const Size own = imageSize();
    // Returns the same object with its original bytes, name and shift, avoiding a needless
    // re-encoding.
    if (own.width <= limit.width && own.height <= limit.height) return Ref<const TQImageData>(this);
    // The smaller ratio makes both sides fit and keeps the proportions: 800 by 600 within 400 by
    // 400 takes 0.5, not 0.67, and becomes 400 by 300.
    const double ratio = std::min(limit.width / own.width, limit.height / own.height);
    TQPixelImage bitmap = bitmapRepresentationWithSize(MakeSize(own.width * ratio, own.height * ratio));
    // The limited picture is as large in points as in pixels.
    bitmap.setDotsPerMeter(dotsPerMeterFor(kPointsPerInch), dotsPerMeterFor(kPointsPerInch));
    if (hasTransparency(bitmap)) return makeRef<TQImageData>(Data::with(encode(bitmap, "png")), TQPNGExtension);
    // The scaled bitmap was given an alpha channel above, which JPEG cannot store.
    bitmap.setAlphaChannel(false);
    return makeRef<TQImageData>(Data::with(encode(bitmap, "jpeg", 90)), TQJPEGExtension);
}

bool TQImageData::isDeeplyEqual(const Object& other, bool) const {
    if (&other == this) return true;
    const auto* data = objectCast<const TQImageData>(&other);
    // Extensions compare with case, so "PNG" and "png" differ even over equal bytes. File name and
    // baseline shift play no part.
    if (!data || data->fileExtension_ != fileExtension_) return false;
    // The pointer test settles shared data without comparing bytes and also makes two missing
    // pictures equal.
    return data->originalData_.get() == originalData_.get() ||
           (data->originalData_ && originalData_ && data->originalData_->isEqual(*originalData_));
}

std::size_t TQImageData::deepHash() const {
    // Built from the two fields isDeeplyEqual() compares; adding one that it ignores would give
    // equal pictures different hashes.
    return TQHashCombine(qHash(fileExtension_), originalData_ ? originalData_->hash() : 0);
}

// ---- Archive

void TQImageData::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (originalData_) {
        coder.encodeBinaryObjectReferenceForTypeWithTagExtension(originalData_, TQXMLImagesFolder, kImageRefTag,
                                                                 fileExtension_);
    } else {
        // A missing picture still writes a real binary entry, so the reference is always present.
        // Its extension, not its contents, is what the reader recognizes.
        coder.encodeBinaryObjectReferenceForTypeWithTagExtension(Data::with(kMissingPlaceholder), TQXMLImagesFolder,
                                                                 kImageRefTag, missing_image_extension);
    }
    coder.encodeStringWithTag(fileExtension_, kExtensionHintTag);
}

Ref<const TQImageData> TQImageData::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    // A dictionary with the bytes and their extension, made by the builder xmlBuilder() registers
    // for this tag. The plain data pointer below is valid while stored holds the dictionary.
    const auto stored = refCast<const Dictionary>(coder.decodeObjectForKey(kImageRefTag));
    const auto* data = stored ? stored->valueForKey<Data>(TQXMLBinaryObjectDictObjectKey) : nullptr;
    const QString extension = stored ? stored->stringForKey(TQXMLBinaryObjectDictExtensionKey) : QString();
    if (!data || extension == missing_image_extension) return missingImageData();
    const Ref<TQImageData> image = makeRef<TQImageData>(Ref<const Data>(data), extension);
    // Set before the picture is handed out, since the first image() call fixes what the budget
    // applies to.
    image->setDecodeBudget(Ref<DecodeBudget>(coder.decodeBudget()));
    return image;
}

Ref<TQXMLObjectBuilding> TQImageData::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQImageData>({{kImageRefTag, TQXMLBinaryObjectReferenceBuilder::builder()}});
}

}  // namespace kavrit

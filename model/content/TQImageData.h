#pragma once
// Pictures: the bytes of one picture exactly as they came in (a file, the clipboard, a document)
// with their kind given by a file extension, and the displayable image made from them on demand.
// The bytes are what documents store (a file of the package's images folder); the displayable
// image is never stored.
//
// Decoding is from memory only, the kind named by the extension (case ignored, never a path):
// PNG through libpng, JPEG and TIFF through the image coding plug-in (TQImageCoding.h) within the
// allocation limit, PDF (the first page) through the PDF plug-in (poppler, loaded on first use). EPS and PICT bytes are kept and written
// back but never interpreted; they, data that cannot be read and a missing picture show the
// missing-image picture. PICT data is kept behind its 512-byte file header.
//
// A picture read from a document decodes within the document's budget (DecodeBudget of
// ReadLimits.h): its pixels (the size the image file declares, or the size the PDF page renders
// at) are taken from the budget before anything is decoded, and a picture that passes what is left
// shows as missing (logged).

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQPictureExtensions.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/graphics/TQPixelImage.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/ReadLimits.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <vector>

class QMimeData;

namespace kavrit {

class TQTypedStreamUnarchiver;

inline const QString TQTIFExtension = QStringLiteral("tif");
inline const QString TQPICTExtension = QStringLiteral("pict");
inline const QString TQJPEGExtension = QStringLiteral("jpeg");
inline const QString TQJPGExtension = QStringLiteral("jpg");
inline const QString missing_image_extension = QStringLiteral("missing");
// The binary folder of the archive that holds pictures.
inline const QString TQXMLImagesFolder = QStringLiteral("Images");

// Clipboard types of the picture forms.
inline const QString TQTIFFMimeType = QStringLiteral("image/tiff");
inline const QString TQPDFMimeType = QStringLiteral("application/pdf");
inline const QString TQPICTMimeType = QStringLiteral("image/x-pict");

// "tiff", "tif", "pdf", "pict", "eps", "png", "jpeg", "jpg".
const std::vector<QString>& kavritSupportedImageExtensions();
// The baseline shift PICT data from the clipboard carries: minus the big-endian 16-bit number
// after the first marker B7 78 70 72 00 00 (searched below length - 8); 0 for data shorter than
// 15 bytes or without the marker.
double extractBaselineDataFromPICTData(const QByteArray& data);

// How a picture fills its frame: 0 "scale", 1 "crop".
class TQImageFittingType final : public TQEnumKind<TQImageFittingType> {
    TQENUM_CLASS(TQImageFittingType)
public:
    static const TQImageFittingType* imageFittingTypeWithValue(std::int32_t value) { return lookup(value); }
    static const TQImageFittingType* scale() { return lookup(0); }
    static const TQImageFittingType* crop() { return lookup(1); }
    static QString erxmlTag() { return QStringLiteral("image-fitting-type"); }
};

// A displayable picture: its pixels and its size in points.
class TQImage : public Object {
public:
    TQImage(TQPixelImage pixels, Size size) : pixels_(std::move(pixels)), size_(size) {}
    const TQPixelImage& pixels() const { return pixels_; }
    Size size() const { return size_; }
    // The stand-in for a picture that cannot be shown (drawn on a grey ground).
    virtual bool isMissingImage() const { return false; }
    QString className() const override { return QStringLiteral("TQImage"); }

private:
    TQPixelImage pixels_;
    Size size_;
};

class TQMissingImage final : public TQImage {
public:
    // The one shared missing-image picture.
    static Ref<const TQMissingImage> sharedImage();
    TQMissingImage(TQPixelImage pixels, Size size) : TQImage(std::move(pixels), size) {}
    bool isMissingImage() const override { return true; }
    QString className() const override { return QStringLiteral("TQMissingImage"); }
};

// Pixels a point a picture is drawn with at most (300 dots per inch): print quality, and a sharp
// screen at four times the size.
inline constexpr double kTQImageDrawingPixelsPerPoint = 300.0 / 72.0;

// The picture a clipboard offers as an image of the toolkit (bound by the application, which
// links the toolkit's image classes); none reads no such picture.
using TQMimeDataImageReader = TQPixelImage (*)(const QMimeData& mimeData);
inline Hook<TQMimeDataImageReader> TQMimeDataImageHook{"TQMimeDataImageHook"};

class TQImageData final : public Object, public TQXMLCoding {
public:
    // The extension "missing" keeps no data; "pict" data gets its 512-byte header when the first
    // 512 bytes are not all zero or it is no longer than 512 bytes.
    TQImageData(Ref<const Data> data, QString extension, QString originalFileName = {}, double pictBaselineShift = 0);
    static Ref<const TQImageData> missingImageData();
    // The file's bytes (within the per-file read limit), its extension as written, its name
    // without folder and extension; null with the error when it cannot be read.
    static Ref<const TQImageData> withFilePath(const QString& path, Error* error = nullptr);
    // The best data of a decoded picture: PNG when it has transparency, else TIFF.
    static Ref<const TQImageData> withImage(const TQPixelImage& image, const QString& name = {});
    // From the clipboard: the first file when it has a supported extension; else PDF, PICT (with
    // the shift it carries) or TIFF data, in that order; else the image offered (read through
    // TQMimeDataImageHook); null for none.
    static Ref<const TQImageData> withMimeData(const QMimeData& mimeData);
    static bool pasteboardContainsImageFilename(const QMimeData& mimeData);

    // Null for a missing picture.
    const Ref<const Data>& originalData() const { return originalData_; }
    const QString& fileExtension() const { return fileExtension_; }
    const QString& originalFileName() const { return originalFileName_; }
    double pictBaselineShift() const { return pictBaselineShift_; }
    bool isMissing() const { return !originalData_; }

    // Made on first use and kept; the missing-image picture when nothing can be shown.
    Ref<const TQImage> image() const;
    // Whether image() would show the picture, told by a raster picture's header (its kind read,
    // its size declared) without decoding its pixels; a PDF picture is drawn to tell.
    bool isShowablePicture() const;
    // The budget the pixels are taken from; none (only the allocation limit) by default.
    void setDecodeBudget(Ref<DecodeBudget> budget) { budget_ = std::move(budget); }
    const Ref<DecodeBudget>& decodeBudget() const { return budget_; }
    // The image's size in points.
    Size imageSize() const { return image()->size(); }
    // The same from a PNG's header, without decoding it; imageSize() for other kinds.
    Size declaredImageSize() const;
    // The image for drawing at up to scale times its own size in points, at
    // kTQImageDrawingPixelsPerPoint: a large PNG with more pixels than that needs is read to that
    // size, a row at a time, and kept apart from image() (with the largest scale asked for so far);
    // any other picture answers image(). Its size in points is the picture's own.
    Ref<const TQImage> imageForDrawingAtScale(double scale) const;

    // The form for the clipboard and its type: TIFF and PDF as they are, PICT without its header,
    // any other kind the image as TIFF; null (no type) for a missing picture.
    Ref<const Data> bestDataForClipboard(QString* mimeType) const;
    // The image drawn over a transparent premultiplied bitmap of the size rounded to whole pixels;
    // its resolution makes its size in points the image's own.
    TQPixelImage bitmapRepresentationWithSize(Size size) const;
    // PNG of the image rendered at the resolution (dots per inch).
    QByteArray convertToBitmapWithResolution(double dotsPerInch) const;
    // The receiver when the image fits; else the image scaled by the smaller ratio, as JPEG
    // (quality 90) or, when it has transparency, as PNG, with no file name and no shift.
    Ref<const TQImageData> imageDataByLimitingSizeTo(Size limit) const;

    // Equal extensions and equal data.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString className() const override { return QStringLiteral("TQImageData"); }

    // "image-ref" (the bytes in the images folder, named with the extension) and
    // "extension-hint"; a missing picture as a fixed placeholder with the extension "missing".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The stored bytes and extension; a placeholder, or a file that was not found, reads as a
    // missing picture.
    static Ref<const TQImageData> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // Legacy archives: the data, the extension and a platform image, whose image bytes serve when
    // there is no data (the missing picture when it has none).
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    Ref<const Data> originalData_;
    QString fileExtension_;
    QString originalFileName_;
    double pictBaselineShift_;
    Ref<DecodeBudget> budget_;
    mutable std::once_flag imageOnce_;
    mutable Ref<const TQImage> image_;
    mutable std::mutex drawnMutex_;
    mutable Ref<const TQImage> drawn_;  // guarded by drawnMutex_, as drawnScale_
    mutable double drawnScale_ = 0;
};

}  // namespace kavrit

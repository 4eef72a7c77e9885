/*
 * Draws the first page of a PDF held in memory through Poppler, behind two C functions. The caller
 * supplies the bytes and two callbacks: one answers the scale once the page size is known, the
 * other hands over the pixel buffer once the image size is known.
 */
#include "model/content/pdf/TQPDFPictures.h"

#include <poppler-qt6.h>

#include <QByteArray>
#include <QImage>
#include <QVariant>

#include <cstring>
#include <memory>

#define KAVRIT_PDF_EXPORT __attribute__((visibility("default")))

namespace kavrit {

namespace {

void (*messageHandler)(const char*) = nullptr;

void forwardMessage(const QString& message, const QVariant&) {
    if (messageHandler) messageHandler(message.toUtf8().constData());
}

}  // namespace

extern "C" KAVRIT_PDF_EXPORT void KavritPDFSetMessageHandler(void (*handler)(const char* message)) {
    messageHandler = handler;
    Poppler::setDebugErrorFunction(&forwardMessage, QVariant());
}

extern "C" KAVRIT_PDF_EXPORT bool KavritPDFDrawFirstPage(const KavritPDFPageRequest* request, double* width,
                                                         double* height) {
    // Nothing is copied here: the caller's bytes must stay in place until the function returns.
    const QByteArray bytes = QByteArray::fromRawData(request->bytes, qsizetype(request->length));
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document || document->isLocked() || document->numPages() < 1) return false;
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page) return false;
    const QSizeF points = page->pageSizeF();
    // Written as a negated test so that NaN is turned away as well as zero.
    if (!(points.width() > 0) || !(points.height() > 0)) return false;
    const double scale = request->pixelsPerPoint(request->context, points.width(), points.height());
    if (!(scale > 0)) return false;
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    // 72 dpi draws one pixel per point, so a 612 by 792 point page at scale 2 comes out about 1224
    // by 1584 pixels.
    const QImage drawn =
        page->renderToImage(72.0 * scale, 72.0 * scale).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (drawn.isNull()) return false;
    std::ptrdiff_t bytesPerLine = 0;
    std::uint32_t* to = request->pixels(request->pixelsContext, drawn.width(), drawn.height(), &bytesPerLine);
    if (!to) return false;
    // Rows are copied one by one because the caller's row length may differ from the image's; each
    // must hold width times 4 bytes.
    for (int y = 0; y < drawn.height(); ++y)
        std::memcpy(reinterpret_cast<unsigned char*>(to) + std::ptrdiff_t(y) * bytesPerLine, drawn.constScanLine(y),
                    std::size_t(drawn.width()) * 4);
    *width = points.width();
    *height = points.height();
    // On a false return width and height are left unwritten.
    return true;
}

}  // namespace kavrit

/*
 * Opens a document, lays it out into pages once, and draws single pages into images on request.
 * The constructor does the opening and the layout; afterwards either laid_ holds all that the
 * pages need, or it is null and error_ has the reason. renderPage makes and fills an image, then
 * hands it to drawPage, which draws straight into the image's memory. Both the size and the
 * drawing of a page come from a rendered page made anew from the planned one at each call.
 */
#include "app/testing/TestPageRendering.h"

#include "interchange/open/TQDocumentOpening.h"

#include "interchange/text/TQDocumentVariables.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQPageMap.h"
#include "layout/TQPlannedPage.h"

#include "strikes/TQRenderedPage.h"

#include "model/fileformat/TQDocumentDictionary.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace kavrit::windowtest {

namespace {

// The opening date the date variables of every test document read.
QDateTime fixedOpeningDate() { return QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), QTimeZone::utc()); }

}  // namespace

// Held through a unique_ptr and not moved once made, because the flow is given references to the
// page map and text model and the address of the variable provider, all kept in or by this object.
struct TestDocument::Laid {
    explicit Laid(TQOpenedDocument opened)
        : document(std::move(opened)),
          variables(Ref<const TQKavritDocumentInfo>(
                        document.dictionary
                            ? document.dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey)
                            : nullptr),
                    fixedOpeningDate()) {
        // The paper size and the variable provider must be in place before flowUntilSettled, which
        // computes the pages.
        pageMap.setPaperSize(document.paperSize, false);
        flow = std::make_unique<TQDocumentFlow>(*document.textModel, pageMap);
        flow->flowOwner().setVariableProvider(&variables);
        pages = flow->flowUntilSettled();
    }

    // The order of the members matters: variables reads the document's dictionary when
    // constructed, so document comes first. Destruction runs backwards, so the pages and the flow
    // go before the page map, variables and document they were made from.
    TQOpenedDocument document;
    TQDocumentInfoVariableProvider variables;
    TQPageMap pageMap;
    std::unique_ptr<TQDocumentFlow> flow;
    TQPlannedPages pages;
};

TestDocument::TestDocument(const QString& path) {
    TQOpenedDocument opened;
    Error error;
    if (openKavritDocument(path, {}, &opened, &error))
        laid_ = std::make_unique<Laid>(std::move(opened));
    else
        error_ = error.text();
}

// Defined here, where Laid is complete, since unique_ptr cannot delete an incomplete type.
TestDocument::~TestDocument() = default;

bool TestDocument::isOpen() const { return laid_ != nullptr; }

qsizetype TestDocument::pageCount() const { return laid_ ? qsizetype(laid_->pages.size()) : 0; }

Size TestDocument::pageSize(qsizetype page) const {
    if (page < 1 || page > pageCount()) return {};
    return laid_->pages[std::size_t(page - 1)]->makeRenderedPage()->pageBounds().size;
}

bool TestDocument::drawPage(qsizetype page, QImage& image, const PageRendering& rendering) const {
    // The pixels are written in place as 32-bit values, so an image of another format is refused,
    // not converted.
    if (page < 1 || page > pageCount() || image.format() != QImage::Format_ARGB32_Premultiplied) return false;
    const Ref<TQRenderedPage> rendered = laid_->pages[std::size_t(page - 1)]->makeRenderedPage();
    // The non-const bits() detaches the image first, so other QImage copies sharing its pixels
    // stay unchanged. The target passes on bytesPerLine, the actual distance between rows.
    const TQGraphicsPixelTarget target{reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
                                       image.bytesPerLine()};
    const std::unique_ptr<TQGraphicsContext> context = TQGraphicsContext::makeImageOnPixels(target, rendering.scale);
    if (!context) return false;
    rendered->renderInRect(rendered->pageBounds(), context.get(), rendering.renderOptions, nullptr);
    return context->finish();
}

QImage TestDocument::renderPage(qsizetype page, const PageRendering& rendering) const {
    const Size size = pageSize(page);
    // Rounded up so that a partly covered last row or column is kept: 595.3 points at scale 2 give
    // 1191 pixels.
    const double width = std::ceil(size.width * rendering.scale), height = std::ceil(size.height * rendering.scale);
    // Phrased as a negation so that a NaN size, which fails both comparisons, also gives a null
    // image.
    if (!(width >= 1 && height >= 1)) return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels and drawPage paints no background.
    image.fill(rendering.background);
    if (!drawPage(page, image, rendering)) return {};
    return image;
}

QImage renderDocumentPage(const QString& path, qsizetype page, const PageRendering& rendering, QString* error) {
    const TestDocument document(path);
    QImage image = document.renderPage(page, rendering);
    // On success *error is left as the caller had it.
    if (error && image.isNull()) {
        *error = !document.isOpen()
                     ? document.error()
                     : QStringLiteral("%1: no page %2 of %3").arg(path).arg(page).arg(document.pageCount());
    }
    return image;
}

}  // namespace kavrit::windowtest

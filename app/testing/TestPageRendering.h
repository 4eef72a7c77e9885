#pragma once
// A document's pages drawn by the project's own drawing, the reference a window's pixels are
// compared with: the document opened as the tools open it (openKavritDocument), laid out whole
// through the text flow (TQDocumentFlow, as kavrit-render does) and each page drawn through the
// Cairo context into a QImage.

#include "strikes/TQRenderOptions.h"

#include "platform/foundation/Geometry.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

namespace kavrit::windowtest {

struct PageRendering {
    double scale = 1;  // image pixels a point
    std::uint32_t renderOptions = kTQRenderPreview;
    QColor background = Qt::white;  // what the image holds before the page is drawn
};

// One document, laid out once when made; its date variables read a fixed opening date, so that
// every drawing of a page is the same. Pages count from 1. Used on one thread.
class TestDocument {
public:
    explicit TestDocument(const QString& path);
    ~TestDocument();
    TestDocument(const TestDocument&) = delete;
    TestDocument& operator=(const TestDocument&) = delete;

    // False with the reason when the document could not be opened.
    bool isOpen() const;
    const QString& error() const { return error_; }
    qsizetype pageCount() const;
    // The paper size of the page in points (empty for a page the document does not have).
    Size pageSize(qsizetype page) const;

    // The page in an image of its size times the scale (rounded up), its top-left corner at the
    // image's; a null image for a page the document does not have.
    QImage renderPage(qsizetype page, const PageRendering& rendering = {}) const;
    // The page drawn into an ARGB32-premultiplied image the caller owns (as a view draws into its
    // backing store), its top-left corner at the image's, at rendering.scale; the background is
    // not painted. False for another format or a page the document does not have.
    bool drawPage(qsizetype page, QImage& image, const PageRendering& rendering = {}) const;

private:
    struct Laid;
    std::unique_ptr<Laid> laid_;
    QString error_;
};

// One page of the document at path, or a null image with the reason in *error.
QImage renderDocumentPage(const QString& path, qsizetype page, const PageRendering& rendering = {},
                          QString* error = nullptr);

}  // namespace kavrit::windowtest

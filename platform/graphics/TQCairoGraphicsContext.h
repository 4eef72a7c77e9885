#pragma once
// The drawing interface over Cairo: an ARGB image surface (its own pixels or the caller's) or a PDF
// surface, with a user space in points, y up. The flip lives in the matrix Cairo is given (the
// base of each image or page times the interface's transform), so Cairo's own state (clip,
// transform) is saved and restored with the interface's state (cairo_save, cairo_restore; a
// level is saved in Cairo only once something would change it);
// colours, line style, alpha and patterns are applied from the interface's state at each drawing
// call. Glyph runs draw the Cairo back end's fonts (TQCairoGraphicsFont, made by platform fonts)
// with a flipped font matrix, so glyphs stand upright, and with hinting and hinted metrics off,
// so runs land where shaping put them; other fonts draw nothing. On a PDF surface glyphs stay
// text (an embedded font subset), written with the characters they show when the run has them. Transparency layers are Cairo groups; pictures are copied into
// Cairo image surfaces as they are drawn.
//
// PDF: every page is wrapped in a "Document" structure tag (a page with a link and no open tag
// is written damaged); a page with a destination or a link gets an invisible speck, as Cairo
// drops the tags of a page it thinks blank. Destinations, link rectangles and page positions are turned from user
// space into the top-down page space Cairo reads them in; destination names are encoded
// (encodedDestinationName) and written once, URIs are percent-encoded outside the URI
// characters (and for "'", "(", ")"). The context checks Cairo's status after each page and at
// finish: a failed document draws nothing more and finish answers the error; a file is written
// beside its path (QSaveFile) and put in place only when the document finished whole. A page
// ended by endPage is written out (Cairo's page output, most of a page's cost) on a thread of
// the context's own while the caller goes on, where there is a second core and the caller has not
// turned it off (setPagesWrittenMeanwhile); the next call waits
// for it, so Cairo sees one thread at a time and the bytes are the same, and a failure of that
// page is answered by the next page or finish.
//
// A context is used by one thread at a time; contexts on different threads are independent.

#include "platform/graphics/TQGraphicsContext.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

class TQCairoGraphicsContext final : public TQGraphicsContext {
public:
    // As TQGraphicsContext's makers.
    static std::unique_ptr<TQCairoGraphicsContext> makeImage(int width, int height, double scale = 1);
    static std::unique_ptr<TQCairoGraphicsContext> makeImageOnPixels(const TQGraphicsPixelTarget& target,
                                                                     double scale = 1);
    static std::unique_ptr<TQCairoGraphicsContext> makePDF(std::vector<std::uint8_t>* out, double width, double height);
    static std::unique_ptr<TQCairoGraphicsContext> makePDFFile(const QString& path, Error* error = nullptr);

    ~TQCairoGraphicsContext() override;

    void saveState() override;
    void restoreState() override;
    void setBlendMode(TQBlendMode mode) override;
    void setShouldAntialias(bool on) override;

    void beginPath() override;
    void moveTo(Point p) override;
    void lineTo(Point p) override;
    void curveTo(Point control1, Point control2, Point end) override;
    void addArc(Point centre, double radius, double startAngle, double endAngle, TQArcDirection direction) override;
    void addArcToPoint(Point through, Point towards, double radius) override;
    void addRect(const Rect& rect) override;
    void addEllipseInRect(const Rect& rect) override;
    void closePath() override;
    void drawPath(TQPathDrawingMode mode) override;

    void clipToPath(TQFillRule rule) override;
    void clipToRect(const Rect& rect) override;
    void clipToRects(const Rect* rects, std::size_t count) override;
    Rect clipBoundingBox() const override;

    void fillRects(const Rect* rects, std::size_t count) override;
    void strokeRect(const Rect& rect) override;
    void drawLinearGradient(Point start, Point end, const std::vector<TQGradientStop>& stops) override;
    void drawImage(const TQGraphicsPixels& pixels, const Rect& destination, const Rect& source, double alpha) override;
    void beginTransparencyLayer() override;
    void endTransparencyLayer() override;
    void showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) override;
    // On a PDF surface the text goes with the glyphs (cairo_show_text_glyphs); image surfaces
    // draw the glyphs alone.
    void showGlyphsWithText(const TQGraphicsGlyph* glyphs, std::size_t count, const TQGraphicsGlyphText& text) override;
    bool keepsGlyphText() const override;

    bool beginPage(Size size) override;
    bool endPage() override;
    void setPagesWrittenMeanwhile(bool meanwhile) override;
    void addDestination(const QString& name, Point at) override;
    void addLink(const Rect& rect, const TQPDFLinkTarget& target) override;
    int addOutlineItem(const TQPDFOutlineItem& item) override;
    void setDocumentInformation(const TQPDFDocumentInformation& information) override;
    [[nodiscard]] bool finish(Error* error = nullptr) override;

    std::uint32_t pixelAt(int x, int rowFromTop) const override;
    int pixelWidth() const override;
    double pixelsPerPoint() const override;
    int pixelHeight() const override;
    [[nodiscard]] bool writePNG(const QString& path) const override;

protected:
    void transformChanged() override;

private:
    struct Surface;  // the Cairo surface, its drawing context and the PDF's output and pages

    explicit TQCairoGraphicsContext(std::unique_ptr<Surface> surface);
    bool canDraw() const;
    bool checkStatus();
    void applyFill();
    void applyStroke();
    void fillCurrentPath(bool evenOdd, bool preserve);
    // Both glyph calls: text is null, or forward text checked against the glyphs (PDF only).
    void drawGlyphRun(const TQGraphicsGlyph* glyphs, std::size_t count, const TQGraphicsGlyphText* text);
    QString targetAttributes(const TQPDFLinkTarget& target) const;
    void markPage();
    void closeOpenStates();
    // Ends the open page; later: written out meanwhile on a thread of the context's own.
    bool endPage(bool later);

    std::unique_ptr<Surface> s_;
};

}  // namespace kavrit

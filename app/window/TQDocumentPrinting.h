#pragma once
// Printing a document's laid-out pages. The print dialog is Qt's, with the print-markers box as
// an option tab of its own; the pages are drawn by the graphics layer: into a PDF file when the
// printer writes one, else as page images at the printer's resolution. Each page prints in its
// own orientation (a landscape page between portrait ones prints landscape alone). With the
// annotations pane shown, page and pane are scaled by W / (pane width + largest margin + W), the
// pane at the left edge, the page right after it, both centred vertically.
//
// The page range (all pages, or first to last) is validated against the page count before the
// dialog: a page above the count or below 0 becomes the count. A failure of the job is shown to
// the user ("Printing error: %d") and logged. Main thread only.

#include "platform/foundation/Geometry.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QCheckBox;
class QPrinter;

namespace kavrit {

class TQKavritDocument;

struct TQPrintPageRange {
    bool allPages = true;
    std::int64_t firstPage = 1;
    std::int64_t lastPage = 1;
    bool operator==(const TQPrintPageRange&) const = default;
};

// The page range with a page above the count, or below 0, made the count (0 stays 0).
TQPrintPageRange TQValidatedPrintPageRange(TQPrintPageRange range, std::int64_t pageCount);

// Where a page of size W x H and its annotations pane go on the printed page.
struct TQPrintPanePlacement {
    double scale = 1;
    Rect paneRect;
    Rect pageRect;
};
TQPrintPanePlacement TQPrintPanePlacementFor(Size page, Size pane, double largestMargin);

// The progress of page p of first to last, in percent; a single page counts as done.
double TQPrintProgressPercent(std::int64_t page, std::int64_t first, std::int64_t last);

// The print dialog's option tab.
class TQDocumentPrintPanel final : public QWidget {
    Q_OBJECT
public:
    TQDocumentPrintPanel();
    bool printMarkers() const;
    void setPrintMarkers(bool on);
    QCheckBox* printMarkersCheckbox() const { return printMarkersCheckbox_; }

private:
    QCheckBox* printMarkersCheckbox_;
};

class TQDocumentPrinting {
public:
    explicit TQDocumentPrinting(TQKavritDocument& document);
    ~TQDocumentPrinting();
    TQDocumentPrinting(const TQDocumentPrinting&) = delete;
    TQDocumentPrinting& operator=(const TQDocumentPrinting&) = delete;

    const TQPrintPageRange& pageRange() const { return range_; }
    void setPageRange(TQPrintPageRange range) { range_ = range; }
    std::int64_t pageCount() const;
    void validatePrintInfoPrintingRange();

    // The page-layout dialog over the model's paper; an accepted one sets the paper.
    void runPageLayout();
    // The paper of the document's setup and print settings (undoable).
    void setPaperSize(Size size);

    // Validates the range, then prints: through the dialog (run modally; accepted: the markers
    // choice stored, then the job) or at once on the printer given (null: the default printer).
    // False when cancelled or failed.
    bool printShowingPrintPanel(bool showPanel, QPrinter* printer = nullptr);
    // The job on the printer with the range; false with the error shown.
    bool performRunLoopWithPrinter(QPrinter& printer);

    TQDocumentPrintPanel& printPanelAccessory();

private:
    TQKavritDocument& document_;
    TQPrintPageRange range_;
    std::unique_ptr<TQDocumentPrintPanel> accessory_;
};

}  // namespace kavrit

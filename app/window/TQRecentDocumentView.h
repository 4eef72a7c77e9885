#pragma once
// One row of the welcome window's recent documents: a 32-point preview, the file name and the
// date it was last opened, 44 points high. The file's icon shows at once; the thumbnail is made
// on the global thread pool (the freedesktop thumbnail cache, else the program's thumbnailer)
// and applied on the main thread, so the list never waits for it.

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

namespace kavrit {

class TQKavritDocumentController;

// A thumbnail of the file at most SIDE pixels on a side, null when none can be made. Runs on a
// worker thread.
using TQThumbnailMaker = std::function<QImage(const QString& path, int side)>;

// The cached freedesktop thumbnail of the file when it is current, else the thumbnailer's.
QImage TQDefaultThumbnail(const QString& path, int side);

struct TQRecentDocumentViewLayout {
    QRectF preview;
    QRectF name;
    QRectF date;
};

class TQRecentDocumentView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    // Null thumbnail maker: TQDefaultThumbnail.
    explicit TQRecentDocumentView(TQKavritDocumentController& documents, TQThumbnailMaker thumbnails = {},
                                  QWidget* parent = nullptr);

    // Stores the path and starts fetching its preview.
    void setDocumentURL(const QString& path);
    const QString& documentURL() const { return documentURL_; }
    void setPreviewImage(const QImage& image);
    const QImage& previewImage() const { return previewImage_; }
    bool previewIsIcon() const { return previewIsIcon_; }

    QString documentName() const;
    QString dateString() const;
    // Y-down: the preview centred vertically 9 points from the left, the name above the date.
    static TQRecentDocumentViewLayout viewLayout(const QRectF& bounds);
    // The image's rectangle fitted into the preview rectangle, whole points, centred.
    static QRectF fittedPreviewRect(const QSizeF& image, const QRectF& preview);
    static QColor textColor(bool selected) { return selected ? Qt::white : Qt::black; }

    // Whether the row draws as selected (its list's selection and focus).
    void setDrawSelected(std::function<bool()> query) { drawSelected_ = std::move(query); }
    bool drawSelected() const { return drawSelected_ && drawSelected_(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fetchPreview();

    TQKavritDocumentController& documents_;
    TQThumbnailMaker thumbnails_;
    QString documentURL_;
    QImage previewImage_;
    bool previewIsIcon_ = true;
    std::function<bool()> drawSelected_;
};

}  // namespace kavrit

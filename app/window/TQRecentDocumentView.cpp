/*
 * Draws one row for a recently opened document, with a preview, its name and when it was last
 * opened. Setting the path shows a file icon at once and starts a thumbnail job on the global
 * thread pool. The job hands its image back to the main thread, where it replaces the icon if the
 * row still shows the same path. By default the thumbnail comes from the desktop's shared cache
 * or, failing that, from a helper program. Painting uses only the stored image and never waits for
 * the job.
 */
#include "app/window/TQRecentDocumentView.h"

#include "app/window/TQKavritDocumentController.h"
#include "app/window/WindowTr.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

#include <cmath>

namespace kavrit {

namespace {

constexpr int kPreviewSide = 32;

// The program's thumbnailer beside the program, in the bin folder beside its libexec folder when
// installed, or in its build's preview folder.
QString thumbnailerProgram() {
    // The first executable candidate wins and the search path comes last; an empty result means
    // there is no thumbnailer.
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {here.filePath(QStringLiteral("kavrit-thumbnailer")),
                                     here.filePath(QStringLiteral("../bin/kavrit-thumbnailer")),
                                     here.filePath(QStringLiteral("../plugins/preview/kavrit-thumbnailer")),
                                     here.filePath(QStringLiteral("../../plugins/preview/kavrit-thumbnailer"))})
        if (QFileInfo(candidate).isExecutable()) return candidate;
    return QStandardPaths::findExecutable(QStringLiteral("kavrit-thumbnailer"));
}

}  // namespace

// fetchPreview runs this on a pool thread, as it can block for up to 30 seconds. A null image
// means no thumbnail, and the row then keeps its icon.
QImage TQDefaultThumbnail(const QString& path, int side) {
    const QFileInfo file(path);
    if (!file.exists()) return {};
    // The shared thumbnail cache names its files by the MD5 of the encoded file URI, so a
    // different encoding or a relative path would find nothing.
    const QByteArray uri = QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/thumbnails/");
    for (const char* size : {"normal", "large"}) {
        QImageReader reader(cache + QLatin1String(size) + QLatin1Char('/') + name);
        QImage image = reader.read();
        if (image.isNull()) continue;
        // Current only while the file's modification time is the one recorded.
        if (image.text(QStringLiteral("Thumb::MTime")).toLongLong() != file.lastModified().toSecsSinceEpoch()) continue;
        return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    const QString program = thumbnailerProgram();
    if (program.isEmpty()) return {};
    // The folder is deleted on return, but only after the returned image has been loaded from it.
    QTemporaryDir folder;
    if (!folder.isValid()) return {};
    const QString output = folder.filePath(QStringLiteral("thumbnail.png"));
    QProcess process;
    process.start(program, {QStringLiteral("-s"), QString::number(side), path, output});
    // A program that does not start also ends here, because waitForFinished then returns false.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
    return QImage(output);
}

TQRecentDocumentView::TQRecentDocumentView(TQKavritDocumentController& documents, TQThumbnailMaker thumbnails,
                                           QWidget* parent)
    : QWidget(parent), documents_(documents),
      thumbnails_(thumbnails ? std::move(thumbnails) : TQThumbnailMaker(&TQDefaultThumbnail)) {
    setMinimumHeight(kRowHeight);
    // Mouse events pass through to the widget underneath, so the row itself does not take clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TQRecentDocumentView::setDocumentURL(const QString& path) {
    documentURL_ = path;
    fetchPreview();
}

void TQRecentDocumentView::setPreviewImage(const QImage& image) {
    previewImage_ = image;
    update();
}

void TQRecentDocumentView::fetchPreview() {
    const QFileInfo file(documentURL_);
    const QIcon icon =
        file.exists() ? QFileIconProvider().icon(file) : QFileIconProvider().icon(QFileIconProvider::File);
    // The icon replaces the former document's thumbnail at once, so the wrong preview is not left
    // standing while the job runs.
    previewIsIcon_ = true;
    setPreviewImage(icon.pixmap(kPreviewSide, kPreviewSide).toImage());
    // The job must not touch the widget, so all it needs is copied here. The guarded pointer is
    // only checked back on the main thread, where widgets are destroyed.
    QPointer<TQRecentDocumentView> view(this);
    const QString path = documentURL_;
    const qreal scale = devicePixelRatioF();
    TQThumbnailMaker make = thumbnails_;
    QThreadPool::globalInstance()->start([view, path, scale, make] {
        // The side is in device pixels, rounded up: 32 at a scale of 1.3 is 41.6 and becomes 42.
        QImage thumbnail = make(path, static_cast<int>(std::ceil(kPreviewSide * scale)));
        if (thumbnail.isNull()) return;
        // With the application as context, the call is queued to the main thread.
        QMetaObject::invokeMethod(qApp, [view, path, thumbnail] {
            // The row may be gone or may show another document by now; a late result for the
            // former path is dropped.
            if (!view || view->documentURL_ != path) return;
            view->previewIsIcon_ = false;
            view->setPreviewImage(thumbnail);
        });
    });
}

QString TQRecentDocumentView::documentName() const { return QFileInfo(documentURL_).fileName(); }

QString TQRecentDocumentView::dateString() const {
    const QDateTime date = documents_.lastOpenedDateForURL(documentURL_);
    // Worked out anew at each paint, so "Today" turns into "Yesterday" at the first repaint after
    // midnight.
    const QDate today = QDate::currentDate();
    const QLocale locale;
    QString day = locale.toString(date.date(), QLocale::ShortFormat);
    if (date.date() == today)
        day = WindowTr::tr("Today");
    else if (date.date() == today.addDays(-1))
        day = WindowTr::tr("Yesterday");
    return WindowTr::tr("Last Opened: %1")
        .arg(day + QLatin1Char(' ') + locale.toString(date.time(), QLocale::ShortFormat));
}

TQRecentDocumentViewLayout TQRecentDocumentView::viewLayout(const QRectF& bounds) {
    const double x = bounds.x();
    const double y = bounds.y();
    const double w = bounds.width();
    const double h = bounds.height();
    // The y-up rectangles turned over in the view's height.
    auto flipped = [&](double bottom, double height) { return y + h - (bottom - y) - height; };
    return {{x + 9, flipped(y + h / 2 - 16, 32), 32, 32},
            {x + 50, flipped(y + 3 * h / 4 - 10, 14), w - 58, 14},
            {x + 50, flipped(y + h / 4 - 4.5, 13), w - 58, 13}};
}

QRectF TQRecentDocumentView::fittedPreviewRect(const QSizeF& image, const QRectF& preview) {
    // Also keeps the divisions below from dividing by zero.
    if (image.isEmpty()) return {};
    // The smaller ratio keeps the whole image inside: 100 by 50 in 32 by 32 scales by 0.32 to 32
    // by 16, placed 8 down. Smaller images are enlarged.
    const double scale = std::min(preview.width() / image.width(), preview.height() / image.height());
    const QSizeF size(std::round(image.width() * scale), std::round(image.height() * scale));
    return {preview.x() + (preview.width() - size.width()) / 2, preview.y() + (preview.height() - size.height()) / 2,
            size.width(), size.height()};
}

void TQRecentDocumentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TQRecentDocumentViewLayout layout = viewLayout(rect());
    const bool selected = drawSelected();
    if (previewImage_.isNull()) {
        painter.setPen(QColor(74, 74, 74));
        painter.drawRect(layout.preview.adjusted(-1, -1, 1, 1));
    } else {
        // The device-independent size leaves out the pixel ratio, so a high-resolution icon is not
        // taken for a larger one.
        const QRectF drawn = fittedPreviewRect(previewImage_.deviceIndependentSize(), layout.preview);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(drawn, previewImage_);
        // Only real thumbnails get an outline; a file icon has its own shape.
        if (!previewIsIcon_) {
            painter.setPen(QColor(150, 150, 150));
            painter.drawRect(drawn.adjusted(-1, -1, 1, 1));
        }
    }
    QFont nameFont = QApplication::font();
    nameFont.setPixelSize(13);
    QFont dateFont = nameFont;
    dateFont.setPixelSize(11);
    painter.setPen(textColor(selected));
    painter.setFont(nameFont);
    // Elided with the metrics of the font that is set for drawing; with another font the text
    // could be cut off or shortened too early.
    painter.drawText(layout.name, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(nameFont).elidedText(documentName(), Qt::ElideRight, layout.name.width()));
    painter.setFont(dateFont);
    painter.drawText(layout.date, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(dateFont).elidedText(dateString(), Qt::ElideRight, layout.date.width()));
}

}  // namespace kavrit

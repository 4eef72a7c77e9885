/*
 * Counts the pixels of two images that differ beyond a tolerance and, when too many do or the
 * sizes differ, saves a picture of the mismatch. compareImages brings both images to one 32-bit
 * format, then either reports the sizes or scans the pixels. A match returns before a folder is
 * chosen or a file written. On a mismatch the output folder is settled, a free file name found and
 * the picture drawn from the same converted images. A picture that cannot be saved changes the
 * message, not the verdict, and leaves diffPath empty.
 */
#include "app/testing/TestImageComparison.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace kavrit::windowtest {

namespace {

const QRgb kDifferenceColour = qRgb(255, 0, 0);

// The largest of the four channel differences, not their sum: (10, 20, 30, 255) against (12, 15,
// 30, 255) gives 5.
int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The expected pixel faded three quarters to white.
QRgb faded(QRgb p) {
    // Keeps a quarter of the distance to white: 0 becomes 255 - 63 = 192, and 255 stays 255.
    const auto fade = [](int c) { return 255 - (255 - c) / 4; };
    return qRgb(fade(qRed(p)), fade(qGreen(p)), fade(qBlue(p)));
}

QString keptTemporaryFolder() {
    // A static local, so the folder is made at the first call and later calls in the same program
    // get the same one.
    static const QString folder = [] {
        QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("kavrit-window-test-XXXXXX")));
        // Without this the folder would be deleted with dir at the end of the lambda, before a
        // picture is written into it.
        dir.setAutoRemove(false);
        return dir.isValid() ? dir.path() : QDir::tempPath();
    }();
    return folder;
}

QString outputFolder(const ImageComparisonOptions& options) {
    // The caller's folder wins over the environment variable, and the temporary folder is made
    // only when both are empty.
    if (!options.outputFolder.isEmpty()) return options.outputFolder;
    const QString fromEnvironment = qEnvironmentVariable("KAVRIT_TEST_OUTPUT");
    return fromEnvironment.isEmpty() ? keptTemporaryFolder() : fromEnvironment;
}

// A file name of the comparison's name not yet taken in the folder.
QString freePath(const QString& folder, const QString& name) {
    QString stem = name;
    // A run of other characters becomes one hyphen, so "page 1/2" gives "page-1-2" and a slash in
    // the name does not point into a subfolder.
    stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]+")), QStringLiteral("-"));
    if (stem.isEmpty()) stem = QStringLiteral("image");
    const QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral("-diff.png"));
    // Numbering starts at 2: with image-diff.png present the next picture is image-diff-2.png, so
    // earlier pictures are kept.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1-diff-%2.png").arg(stem).arg(n));
    return path;
}

QImage differencePicture(const QImage& actual, const QImage& expected, const ImageTolerance& tolerance) {
    const bool sameSize = actual.size() == expected.size();
    const int width = std::max(actual.width(), expected.width()), height = std::max(actual.height(), expected.height());
    // Each panel is as wide as the wider image and as high as the higher one. The third panel
    // needs pixels that pair up, so it exists only for equal sizes.
    QImage picture((sameSize ? 3 : 2) * width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, expected);
    painter.drawImage(width, 0, actual);
    painter.end();
    if (!sameSize) return picture;
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        // The pointer counts pixels, not bytes, so 2 * width skips the expected and the actual
        // panel.
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y)) + 2 * width;
        for (int x = 0; x < width; ++x)
            out[x] = channelDifference(a[x], e[x]) > tolerance.channel ? kDifferenceColour : faded(e[x]);
    }
    return picture;
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1x%2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

}  // namespace

ImageComparison compareImages(const QImage& actualImage, const QImage& expectedImage,
                              const ImageComparisonOptions& options) {
    const QImage actual = actualImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage expected = expectedImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const ImageTolerance& tolerance = options.tolerance;
    ImageComparison result;
    QString what;
    // With unequal sizes no pixel is compared: the count, the bounds and the largest difference
    // keep their initial values.
    if (actual.size() != expected.size()) {
        what = QStringLiteral("%1: the image is %2x%3, %4x%5 expected")
                   .arg(options.name)
                   .arg(actual.width())
                   .arg(actual.height())
                   .arg(expected.width())
                   .arg(expected.height());
    } else {
        for (int y = 0; y < actual.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
            const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            for (int x = 0; x < actual.width(); ++x) {
                const int difference = channelDifference(a[x], e[x]);
                // Recorded before the tolerance test, so a result that counts as the same still
                // tells how far apart the images were.
                result.largestDifference = std::max(result.largestDifference, difference);
                if (difference <= tolerance.channel) continue;
                ++result.differingPixels;
                // Uniting with a null rectangle gives the other one, so the first differing pixel
                // starts the bounds.
                result.differingBounds |= QRect(x, y, 1, 1);
            }
        }
        // With mostPixels at 3, three pixels beyond the channel tolerance still pass and a fourth
        // fails.
        result.same = result.differingPixels <= tolerance.mostPixels;
        if (result.same) return result;
        what = QStringLiteral("%1: %2 pixels differ by more than %3 in a channel (at most %4 may), within %5; "
                              "the largest difference is %6")
                   .arg(options.name)
                   .arg(result.differingPixels)
                   .arg(tolerance.channel)
                   .arg(tolerance.mostPixels)
                   .arg(rectText(result.differingBounds))
                   .arg(result.largestDifference);
    }
    const QString folder = outputFolder(options);
    QDir().mkpath(folder);
    const QString path = freePath(folder, options.name);
    if (differencePicture(actual, expected, tolerance).save(path, "PNG")) {
        result.diffPath = path;
        result.message = QStringLiteral("%1; picture (expected | actual | differences in red): %2").arg(what, path);
    } else {
        result.message = QStringLiteral("%1; the picture could not be written to %2").arg(what, path);
    }
    return result;
}

}  // namespace kavrit::windowtest

#pragma once
// Two images compared pixel by pixel within a tolerance (a window's grab against the document's
// own rendering). On a difference a picture of it is written (the expected image, the actual one,
// and the expected one faded with each differing pixel in red, side by side) and named in the
// message.

#include <QImage>
#include <QRect>
#include <QString>

namespace kavrit::windowtest {

struct ImageTolerance {
    int channel = 0;        // the most a red, green, blue or alpha value may differ (0-255)
    qint64 mostPixels = 0;  // how many pixels may differ by more
};

struct ImageComparisonOptions {
    ImageTolerance tolerance;
    QString name = QStringLiteral("image");  // names the picture and the message
    // Where the picture goes: empty for $KAVRIT_TEST_OUTPUT, else a temporary folder kept after
    // the program ends (made at the first difference).
    QString outputFolder;
};

struct ImageComparison {
    bool same = false;  // the sizes are equal and the differences within the tolerance
    qint64 differingPixels = 0;
    int largestDifference = 0;
    QRect differingBounds;  // of the pixels that differ beyond the channel tolerance
    QString diffPath;       // the picture, written when not the same
    QString message;        // empty when the same
};

// Both images are read as ARGB32 premultiplied; images of different sizes differ (the picture
// holds the two).
ImageComparison compareImages(const QImage& actual, const QImage& expected, const ImageComparisonOptions& options = {});

}  // namespace kavrit::windowtest

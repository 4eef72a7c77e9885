/*
 * Decodes the PNG bytes compiled into the program on the first request and serves every later
 * request from one shared table keyed by name.
 */
#include "maps/TQAnnotationPaneImages.h"

#include "platform/graphics/TQPNGCoding.h"

#include <cstddef>
#include <map>

namespace kavrit {

namespace {

struct PaneImageBytes {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
};

#include "maps/TQAnnotationPaneImageData.inc"

std::map<QString, Ref<const TQImage>> decodeAll() {
    std::map<QString, Ref<const TQImage>> images;
    for (const PaneImageBytes& entry : kPaneImages) {
        TQPixelImage pixels =
            TQDecodePNG(QByteArray::fromRawData(reinterpret_cast<const char*>(entry.bytes), qsizetype(entry.size)));
        // A picture that does not decode is left out, so asking for its name answers null.
        if (pixels.isNull()) continue;
        // Taken before the pixels are moved from; 36 x 20 pixels make 18 x 10 points.
        const Size size{pixels.width() / 2.0, pixels.height() / 2.0};
        images.emplace(QString::fromLatin1(entry.name), makeRef<TQImage>(std::move(pixels), size));
    }
    return images;
}

}  // namespace

Ref<const TQImage> TQAnnotationPaneImageNamed(const QString& name) {
    static const std::map<QString, Ref<const TQImage>> images = decodeAll();
    const auto found = images.find(name);
    return found == images.end() ? nullptr : found->second;
}

}  // namespace kavrit

// fuzz-libs: startup model_content
// Pictures from outside: the first byte picks the kind (PNG, JPEG, TIFF, PDF, PICT, EPS, or a
// kind the extension does not name), the rest is the file. Decoding goes through the image
// readers and the PDF page reader within a decode budget of 64 MiB; the image, its bitmap and its
// clipboard form are made. A picture that cannot be shown is the missing-image picture.
#include "startup/KavritStartUp.h"

#include "model/content/TQImageData.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1 << 20)) return 0;
    static const char* const kKinds[] = {"png", "jpeg", "jpg", "tiff", "tif", "pdf", "pict", "eps", "PNG", "gif"};
    const QString extension = QString::fromLatin1(kKinds[data[0] % (sizeof kKinds / sizeof *kKinds)]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto picture = makeRef<TQImageData>(Data::with(bytes), extension);
    picture->setDecodeBudget(makeRef<DecodeBudget>(std::int64_t(64) << 20));
    const Ref<const TQImage> image = picture->image();
    if (!image) std::abort();
    if (picture->image() != image) std::abort();  // made once
    const Size points = image->size();
    (void)picture->bitmapRepresentationWithSize(MakeSize(std::min(points.width, 64.0), std::min(points.height, 64.0)));
    QString type;
    (void)picture->bestDataForClipboard(&type);
    return 0;
}

}  // namespace kavrit

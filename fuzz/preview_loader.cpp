// fuzz-libs: preview_objects startup
// The preview plug-in's loader on a document file from outside: the input is written to an
// anonymous file and opened as the preview service would (a zipped package, a lone main file, or
// anything else as a legacy single file), laid out (at most two flows) and its first page drawn
// into a small thumbnail. Loading either fails with an error or gives pages; nothing crashes or
// leaks.
#include "plugins/preview/TQKavritDocumentLoaderAndRenderer.h"

#include "startup/KavritStartUp.h"

#include "platform/foundation/ReadLimits.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    // Private defaults with a budget of 32 MiB a document, so that inputs that pass it fail fast.
    static QTemporaryDir folder;
    UserDefaults::setStandardDefaultsFile(folder.filePath(QStringLiteral("defaults")));
    UserDefaults::standardUserDefaults().setIntegerForKey(std::int64_t(32) << 20,
                                                          QString::fromLatin1(kDocumentDecodeBudgetKey));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memfd_create("preview-input", 0);
    if (fd < 0) return 0;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, data + written, size - written);
        if (n <= 0) break;
        written += std::size_t(n);
    }
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    {
        preview::TQKavritDocumentLoaderAndRenderer loader(path, preview::TQKavritContentTypeOfFile(path));
        if (loader.isLoaded()) {
            auto image = TQGraphicsContext::makeImage(40, 52, 0.05);
            if (image) (void)loader.renderToThumbnailContext(*image);
        }
    }
    close(fd);
    return 0;
}

}  // namespace kavrit

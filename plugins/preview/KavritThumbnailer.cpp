// kavrit-thumbnailer: the stand-in for the system's preview service. It loads the preview plug-in
// (libKavritPeek.so, beside the program or in the library folder) with dlopen, makes the contexts
// of a request and writes what the plug-in drew:
//   kavrit-thumbnailer -s SIZE INPUT OUTPUT.png                 a thumbnail (freedesktop thumbnailer)
//   kavrit-thumbnailer --preview [--limit N] INPUT OUTPUT.pdf   the preview PDF
// INPUT is a path or a file URI. The thumbnail is the first page fitted to SIZE pixels; the
// preview draws up to N pages (-1 all, 0 ten; without --limit the application's setting). The
// process runs under a CPU limit and, outside sanitizer builds, an address-space limit. Exit 0
// written, 1 failed (nothing written; the reason on stderr), 2 bad arguments.

#include "plugins/preview/KavritPeekPlugIn.h"

#include "startup/front/ProgramTexts.h"

#include "platform/foundation/OutputOverDocument.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <png.h>
#include <sys/resource.h>

#ifndef KAVRIT_PLUGIN_RELATIVE_DIR
#define KAVRIT_PLUGIN_RELATIVE_DIR "../lib/kavrit"
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRIT_THUMBNAILER_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KAVRIT_THUMBNAILER_SANITIZED 1
#endif

namespace {

constexpr int kMostThumbnailSide = 4096;
constexpr rlim_t kCPUSeconds = 120;
constexpr rlim_t kAddressSpace = rlim_t(4) << 30;

void limitResources() {
    const rlimit cpu{kCPUSeconds, kCPUSeconds + 5};
    setrlimit(RLIMIT_CPU, &cpu);
#ifndef KAVRIT_THUMBNAILER_SANITIZED
    // A sanitizer reserves far more address space than any limit worth setting.
    const rlimit memory{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &memory);
#endif
}

KavritPeekUUIDBytes uuidBytes(const char* text) {
    const QByteArray bytes = QUuid(QString::fromLatin1(text)).toRfc4122();
    KavritPeekUUIDBytes result{};
    std::memcpy(result.bytes, bytes.constData(), 16);
    return result;
}

std::string defaultPlugIn() {
    if (const char* override = std::getenv("KAVRIT_PEEK_PLUGIN"); override && *override) return override;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path(".") : program.parent_path();
    const std::filesystem::path beside = folder / "libKavritPeek.so";
    if (std::filesystem::exists(beside, error)) return beside.string();
    return (folder / KAVRIT_PLUGIN_RELATIVE_DIR / "libKavritPeek.so").lexically_normal().string();
}

// The plug-in, its instance and its callbacks interface, released in the right order.
class PlugIn {
public:
    ~PlugIn() {
        if (generator_) {
            (*generator_)->Release(generator_);
            (*generator_)->Release(generator_);
        }
        // Unloaded only when no instance is left; a library with a live instance stays mapped.
        const auto count =
            library_ ? reinterpret_cast<KavritPeekInstanceCountFunction>(dlsym(library_, "KavritPeekInstanceCount"))
                     : nullptr;
        if (library_ && count && count() == 0) dlclose(library_);
    }

    bool load(const std::string& path, std::string* error) {
        // Never unmapped: the plug-in brings in Qt Gui and libraries whose process-wide state
        // cannot be taken down before exit.
        library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!library_) {
            const char* why = dlerror();
            *error = why ? why : path;
            return false;
        }
        const auto factory =
            reinterpret_cast<KavritPeekFactoryFunction>(dlsym(library_, "QuickLookGeneratorPluginFactory"));
        failureReason_ = reinterpret_cast<KavritPeekFailureReasonFunction>(dlsym(library_, "KavritPeekFailureReason"));
        const KavritPeekUUIDBytes type = uuidBytes(KAVRIT_PEEK_GENERATOR_TYPE_ID);
        void* instance = factory ? factory(nullptr, &type) : nullptr;
        if (!instance) {
            *error = path + ": the factory made no generator";
            return false;
        }
        auto** table = static_cast<KavritPeekGeneratorInterface**>(instance);
        void* generator = nullptr;
        const std::int32_t status =
            (*table)->QueryInterface(instance, uuidBytes(KAVRIT_PEEK_CALLBACKS_INTERFACE_ID), &generator);
        if (status != KAVRIT_PEEK_OK || !generator) {
            (*table)->Release(instance);
            *error = path + ": no generator callbacks";
            return false;
        }
        // The factory's reference and the query's, both given back at the end.
        generator_ = static_cast<KavritPeekGeneratorInterface**>(generator);
        return true;
    }

    KavritPeekGeneratorInterface** generator() const { return generator_; }
    std::string failure() const {
        const char* reason = failureReason_ ? failureReason_() : nullptr;
        return reason ? reason : "";
    }

private:
    void* library_ = nullptr;
    KavritPeekGeneratorInterface** generator_ = nullptr;
    KavritPeekFailureReasonFunction failureReason_ = nullptr;
};

struct ThumbnailHost {
    int size = 128;
    std::vector<std::uint32_t> pixels;
    KavritPeekBitmap bitmap{};
    bool flushed = false;
};

KavritPeekBitmap* createThumbnail(void* host, double width, double height) {
    auto* h = static_cast<ThumbnailHost*>(host);
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return nullptr;
    const double scale = double(h->size) / std::max(width, height);
    const int w = std::clamp(int(std::lround(width * scale)), 1, kMostThumbnailSide);
    const int hgt = std::clamp(int(std::lround(height * scale)), 1, kMostThumbnailSide);
    h->pixels.assign(std::size_t(w) * std::size_t(hgt), 0xFFFFFFFFu);
    h->bitmap = {h->pixels.data(), w, hgt, std::ptrdiff_t(w) * 4, scale};
    return &h->bitmap;
}

void flushThumbnail(void* host, KavritPeekBitmap*) { static_cast<ThumbnailHost*>(host)->flushed = true; }

struct PreviewHost {
    int handle = 0;
    QByteArray pdf;
    bool flushed = false;
};

void* createPDF(void* host) { return &static_cast<PreviewHost*>(host)->handle; }

void flushPDF(void* host, void*, const std::uint8_t* bytes, std::size_t length) {
    auto* h = static_cast<PreviewHost*>(host);
    h->pdf = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length));
    h->flushed = true;
}

// Replaces the file atomically, except an empty regular file, which is written in place: a
// thumbnail service makes its output file and reads it through the descriptor it keeps open.
bool writeWhole(const QString& path, const QByteArray& bytes, std::string* error) {
    const QFileInfo info(path);
    // A device, pipe, socket or folder there (or a link to one) is never replaced.
    if (info.exists() && !info.isFile()) {
        *error = "not a regular file";
        return false;
    }
    if (info.isFile() && !info.isSymLink() && info.size() == 0) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
            *error = file.errorString().toStdString();
            return false;
        }
        return true;
    }
    // Flushed before the commit, which lets a failure of the buffered tail through (a full disk, a
    // file-size limit) and puts the cut file in place of the old one. This program links none of
    // the libraries, so not their atomic writer.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        *error = file.errorString().toStdString();
        return false;
    }
    return true;
}

// One premultiplied ARGB pixel as opaque RGB: its colour without the alpha, rounded as Qt's
// conversion of premultiplied pixels rounds it.
void unpremultiplied(std::uint32_t pixel, png_byte* rgb) {
    const std::uint32_t alpha = pixel >> 24;
    for (int channel = 0; channel < 3; ++channel) {
        const std::uint32_t value = (pixel >> (16 - 8 * channel)) & 0xFF;
        if (alpha == 255)
            rgb[channel] = png_byte(value);
        else if (alpha == 0)
            rgb[channel] = 0;
        else
            rgb[channel] =
                png_byte(std::min<std::uint32_t>(255, (value * ((255u * 65535u + alpha / 2) / alpha) + 0x8000) >> 16));
    }
}

// The thumbnail's pixels as an RGB PNG; empty when libpng fails.
QByteArray encodePNG(const ThumbnailHost& host) {
    const int width = host.bitmap.width, height = host.bitmap.height;
    if (width <= 0 || height <= 0) return {};
    std::vector<png_byte> rgb(std::size_t(width) * std::size_t(height) * 3);
    const auto* rows = reinterpret_cast<const unsigned char*>(host.pixels.data());
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rows + std::size_t(y) * host.bitmap.bytesPerRow);
        for (int x = 0; x < width; ++x) unpremultiplied(row[x], &rgb[(std::size_t(y) * width + x) * 3]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t length = 0;
    if (!png_image_write_to_memory(&image, nullptr, &length, 0, rgb.data(), 0, nullptr)) return {};
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    if (!png_image_write_to_memory(&image, bytes.data(), &length, 0, rgb.data(), 0, nullptr)) return {};
    bytes.truncate(qsizetype(length));
    return bytes;
}

int usage() {
    std::fputs(kavrit::kKavritThumbnailerUsage, stderr);
    return 2;
}

bool parseInteger(const char* text, long long low, long long high, long long* value) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < low || v > high) return false;
    *value = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool preview = false;
    long long size = 0, limit = 0;
    bool hasLimit = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kavrit::kKavritThumbnailerUsage, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("kavrit-thumbnailer %s\n", KAVRIT_VERSION);
            return 0;
        } else if (a == "-s" && i + 1 < args.size()) {
            if (!parseInteger(args[++i].c_str(), 1, kMostThumbnailSide, &size)) return usage();
        } else if (a == "--preview") {
            preview = true;
        } else if (a == "--limit" && i + 1 < args.size()) {
            if (!parseInteger(args[++i].c_str(), -1, 1000000, &limit)) return usage();
            hasLimit = true;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            std::fprintf(stderr, "kavrit-thumbnailer: unknown option %s\n", a.c_str());
            return usage();
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2 || preview == (size != 0) || (hasLimit && !preview)) return usage();
    limitResources();

    // The plug-in takes a file URL; a plain path is made one here.
    std::string url = files[0];
    if (url.rfind("file:", 0) != 0) {
        std::error_code error;
        url = QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(files[0], error).string()))
                  .toString(QUrl::FullyEncoded)
                  .toStdString();
    }
    const QString output = QString::fromStdString(files[1]);
    if (kavrit::TQOutputWritesOverDocument(QUrl(QString::fromStdString(url)).toLocalFile(), output)) {
        std::fprintf(stderr, "kavrit-thumbnailer: %s: the output would replace its input\n", files[1].c_str());
        return 1;
    }

    PlugIn plugIn;
    std::string error;
    if (!plugIn.load(defaultPlugIn(), &error)) {
        std::fprintf(stderr, "kavrit-thumbnailer: %s\n", error.c_str());
        return 1;
    }
    KavritPeekGeneratorInterface** generator = plugIn.generator();
    QByteArray bytes;
    if (preview) {
        PreviewHost host;
        KavritPeekPreviewRequest request{&host, createPDF, flushPDF};
        const KavritPeekOptions options{hasLimit ? 1 : 0, limit};
        const std::int32_t status =
            (*generator)->GeneratePreviewForURL(generator, &request, url.c_str(), nullptr, &options);
        if (status != KAVRIT_PEEK_OK || !host.flushed) {
            std::fprintf(stderr, "kavrit-thumbnailer: %s: %s\n", files[0].c_str(), plugIn.failure().c_str());
            return 1;
        }
        bytes = host.pdf;
    } else {
        ThumbnailHost host;
        host.size = int(size);
        KavritPeekThumbnailRequest request{&host, createThumbnail, flushThumbnail};
        const std::int32_t status = (*generator)
                                        ->GenerateThumbnailForURL(generator, &request, url.c_str(), nullptr, nullptr,
                                                                  double(size), double(size));
        if (status != KAVRIT_PEEK_OK || !host.flushed) {
            std::fprintf(stderr, "kavrit-thumbnailer: %s: %s\n", files[0].c_str(), plugIn.failure().c_str());
            return 1;
        }
        bytes = encodePNG(host);
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "kavrit-thumbnailer: the PNG could not be encoded\n");
            return 1;
        }
    }
    if (!writeWhole(output, bytes, &error)) {
        std::fprintf(stderr, "kavrit-thumbnailer: %s: %s\n", files[1].c_str(), error.c_str());
        return 1;
    }
    return 0;
}

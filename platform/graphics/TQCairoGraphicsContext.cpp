#include "platform/graphics/TQCairoGraphicsContext.h"

#include "platform/graphics/TQCairoGraphicsFont.h"

#include "platform/foundation/FileWrapper.h"

#include <QByteArray>
#include <QUtf8StringView>

#include <cairo-pdf.h>
#include <cairo.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kavrit {

namespace {

// The largest em a glyph is drawn at, in device pixels (FreeType's limit is 65,535).
constexpr double kTQMostGlyphPixelsPerEm = 16384;

// FreeType sets glyphs of at most 65,535 pixels an em, and a surface with a failed font fails
// whole: a larger font is drawn at the largest size that sets (its glyphs smaller than asked). The
// size in the user space of cr, whose matrix already holds the text matrix.
double drawnFontSize(cairo_t* cr, double size) {
    cairo_matrix_t device;
    cairo_get_matrix(cr, &device);
    const double scale = std::sqrt(std::fabs(device.xx * device.yy - device.xy * device.yx));
    return scale > 0 ? std::min(size, kTQMostGlyphPixelsPerEm / scale) : size;
}

bool finite(double v) { return std::isfinite(v); }
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(const Rect& r) { return finite(r.origin) && std::isfinite(r.size.width) && std::isfinite(r.size.height); }

QString number(double v) { return QString::number(v, 'f', 4); }

// Keeps the characters of URIs but "'", "(" and ")" (which PDF strings and Cairo's attribute
// strings would read), percent-encodes every other byte of the UTF-8.
QString encodedURI(const QString& uri) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    static constexpr std::string_view kKept = "-._~:/?#[]@!$&*+,;=%";
    QString out;
    for (const char byte : uri.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            kKept.find(char(c)) != std::string_view::npos) {
            out += QLatin1Char(char(c));
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(kHex[c >> 4]);
            out += QLatin1Char(kHex[c & 15]);
        }
    }
    return out;
}

// Whether the text can go with count glyphs: clusters that cover the text and the glyphs exactly,
// none empty, each cluster's bytes whole UTF-8 without NUL (Cairo fails the surface otherwise).
// The text is checked whole once: valid UTF-8 cut where no continuation byte starts is valid in
// each part.
bool textFits(const TQGraphicsGlyphText& text, std::size_t count) {
    if (!text.clusters || text.clusterCount == 0 || (!text.utf8 && text.bytes > 0)) return false;
    if (text.bytes > std::size_t(std::numeric_limits<int>::max())) return false;
    const std::string_view all(text.utf8, text.bytes);
    if (all.find('\0') != std::string_view::npos || !QUtf8StringView(all).isValidUtf8()) return false;
    const auto continues = [&](std::size_t at) { return (static_cast<unsigned char>(all[at]) & 0xC0) == 0x80; };
    std::size_t bytes = 0, glyphs = 0;
    for (std::size_t i = 0; i < text.clusterCount; ++i) {
        const TQGraphicsTextCluster& c = text.clusters[i];
        if (c.bytes < 0 || c.glyphs < 0 || (c.bytes == 0 && c.glyphs == 0)) return false;
        if (std::size_t(c.bytes) > text.bytes - bytes || std::size_t(c.glyphs) > count - glyphs) return false;
        if (bytes < text.bytes && continues(bytes)) return false;
        bytes += std::size_t(c.bytes);
        glyphs += std::size_t(c.glyphs);
    }
    return bytes == text.bytes && glyphs == count;
}

// One run's clusters appended to Cairo's. Cairo gives the text of a cluster of several glyphs (a
// letter with its kashida fill, the glyphs of a group) through a marked span of its own, the
// glyphs written apart; such clusters side by side in the run are joined into one, whose
// characters a reader spreads over all their glyphs, from the first one's left edge (the leftmost:
// a fill comes before its letter) to the last one's right edge. Glyphs for no text (a mark whose
// base holds its characters) stay apart: drawn where their base is, they would cut the span's
// reach short of the glyphs before them. Runs are not joined: runs waiting together may be lines
// apart.
void appendClusters(std::vector<cairo_text_cluster_t>& out, const TQGraphicsTextCluster* clusters, std::size_t count) {
    const auto spanned = [](int bytes, int glyphs) { return glyphs > 1 && bytes > 0; };
    const std::size_t first = out.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TQGraphicsTextCluster& c = clusters[i];
        if (out.size() > first && spanned(c.bytes, c.glyphs) && spanned(out.back().num_bytes, out.back().num_glyphs)) {
            out.back().num_bytes += c.bytes;
            out.back().num_glyphs += c.glyphs;
        } else {
            out.push_back({c.bytes, c.glyphs});
        }
    }
}

// A Cairo image surface holding a copy of the pixels.
cairo_surface_t* surfaceOfPixels(const TQGraphicsPixels& pixels) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* to = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* from = reinterpret_cast<const unsigned char*>(pixels.data);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(to + std::ptrdiff_t(y) * stride, from + std::ptrdiff_t(y) * pixels.bytesPerRow,
                    std::size_t(pixels.width) * 4);
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace

// ---- fonts ------------------------------------------------------------------------------------

TQCairoGraphicsFont::TQCairoGraphicsFont(cairo_font_face_t* face, QString name)
    : TQGraphicsFont(std::move(name)), face_(face) {}

TQCairoGraphicsFont::~TQCairoGraphicsFont() { cairo_font_face_destroy(face_); }

Ref<const TQCairoGraphicsFont> TQCairoGraphicsFont::adoptFace(cairo_font_face_t* face, QString name) {
    if (!face) return nullptr;
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return adoptNew(new TQCairoGraphicsFont(face, std::move(name)));
}

// ---- surfaces ---------------------------------------------------------------------------------

namespace {

// Where Cairo's PDF bytes go: the caller's vector or a file written whole in place of the old one.
// Cairo writes in pieces of a few bytes; they reach the file in blocks.
struct PDFOutput {
    static constexpr std::size_t kBlock = 64 * 1024;

    std::vector<std::uint8_t>* bytes = nullptr;
    std::unique_ptr<AtomicFileWriter> file;
    // Cairo writes a few bytes at a time: they are gathered here and go to the file a block at a time.
    std::unique_ptr<char[]> block;
    std::size_t pending = 0;
    bool writeFailed = false;

    bool write(const char* data, std::size_t length) {
        if (!file->write(data, length)) writeFailed = true;
        return !writeFailed;
    }
    // False when the file does not take the pending bytes.
    bool flush() {
        if (!file || pending == 0) return !writeFailed;
        const std::size_t n = std::exchange(pending, 0);
        return write(block.get(), n);
    }
    bool append(const char* data, std::size_t length) {
        if (pending + length > kBlock && !flush()) return false;
        if (length >= kBlock) return write(data, length);
        if (!block) block = std::make_unique_for_overwrite<char[]>(kBlock);
        std::memcpy(block.get() + pending, data, length);
        pending += length;
        return true;
    }
};

cairo_status_t writePDF(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<PDFOutput*>(closure);
    if (out->writeFailed) return CAIRO_STATUS_WRITE_ERROR;
    if (out->bytes) {
        out->bytes->insert(out->bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    }
    if (!out->file) {
        out->writeFailed = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return out->append(reinterpret_cast<const char*>(data), length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// A thread of its own that writes out one PDF page at a time (cairo_show_page: Cairo replays
// the page, writes and compresses it, most of the cost of a page), so that the caller lays out
// its next page meanwhile. start hands it the page; wait returns once it is written. The caller
// touches the surface only after wait and before the next start, so Cairo sees one thread at a
// time. A page takes tens of microseconds, about what waking a sleeping thread costs here, so
// each side spins for a while before it sleeps: the caller for the page being written, the
// writer for the next page.
class PageWriter {
public:
    // Whether the process may run a second thread beside the caller's (asked once).
    static bool worthwhile() {
        static const bool severalCores = [] {
            cpu_set_t cpus;
            CPU_ZERO(&cpus);
            return sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 1;
        }();
        return severalCores;
    }

    PageWriter() : thread_([this] { run(); }) {}
    ~PageWriter() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    void start(cairo_t* cr) {
        {
            const std::lock_guard lock(mutex_);
            page_ = cr;
            busy_.store(true, std::memory_order_release);
        }
        wake_.notify_one();
    }
    void wait() {
        if (spinUntil([this] { return !busy_.load(std::memory_order_acquire); }, kCallerSpin)) return;
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return !busy_.load(std::memory_order_acquire); });
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kCallerSpin = std::chrono::microseconds(500);
    static constexpr Clock::duration kWriterSpin = std::chrono::microseconds(100);

    // True when ready() came true within the time.
    template <class Ready>
    static bool spinUntil(Ready ready, Clock::duration time) {
        const Clock::time_point end = Clock::now() + time;
        for (;;) {
            for (int i = 0; i < 64; ++i) {
                if (ready()) return true;
                relax();
            }
            if (Clock::now() >= end) return ready();
        }
    }
    static void relax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }

    void run() {
        for (;;) {
            spinUntil([this] { return busy_.load(std::memory_order_acquire); }, kWriterSpin);
            cairo_t* page = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || page_; });
                if (!page_) return;
                page = std::exchange(page_, nullptr);
            }
            cairo_show_page(page);
            {
                const std::lock_guard lock(mutex_);
                busy_.store(false, std::memory_order_release);
            }
            done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    cairo_t* page_ = nullptr;
    bool stop_ = false;
    std::atomic<bool> busy_{false};
    std::thread thread_;
};

}  // namespace

struct TQCairoGraphicsContext::Surface {
private:
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    // PDF: the page endPage ended, written out on the writer's thread while the caller goes on;
    // every other use of the surface waits for it first.
    std::unique_ptr<PageWriter> writer_;
    bool writing_ = false;

public:
    // Cairo's context and surface, once the page being written out is written.
    cairo_t* cr() {
        wait();
        return cr_;
    }
    cairo_surface_t* surface() {
        wait();
        return surface_;
    }
    void wait() {
        if (writing_) writer_->wait();
        writing_ = false;
    }
    // Ends the page: Cairo writes it out (cairo_show_page) at once, or, later being true, on the
    // writer's thread when there can be one. True when it was written at once.
    bool showPage(bool later) {
        cairo_t* cr = this->cr();
        if (later && !writer_ && PageWriter::worthwhile()) writer_ = std::make_unique<PageWriter>();
        if (!later || !writer_) {
            cairo_show_page(cr);
            return true;
        }
        writer_->start(cr);
        writing_ = true;
        return false;
    }

    cairo_matrix_t base{};  // the image's or the page's y-up points to device space

    // PDF: the output, the pages begun, the names and outline items written.
    std::unique_ptr<PDFOutput> output;
    QString path;
    bool pageOpen = false;
    bool pageMarked = false;
    bool pagesWrittenMeanwhile = true;
    std::vector<double> pageHeights;
    std::set<QString> destinations;
    std::set<int> outlineItems;

    bool finished = false;
    bool failed = false;
    Error error;

    // PDF: glyph runs drawn one after another in the same font, size and fill colour, through
    // matrices that differ in their translation only (the lines of a page), with no Cairo state
    // changed between them, wait here to be shown as one operation (Cairo's page analysis costs
    // each operation the size of the page's region so far, and each operation costs Cairo its own
    // passes). The glyphs are placed in the space of the first run's matrix.
    // Runs with text (forward clusters) wait with runs with text only.
    struct PendingRun {
        std::vector<cairo_glyph_t> glyphs;
        bool hasText = false;
        std::string utf8;
        std::vector<cairo_text_cluster_t> clusters;
        Ref<const TQCairoGraphicsFont> font;
        double size = 0;
        cairo_matrix_t matrix{};  // the text space to device space
        TQContextColor color;
        // Whether a glyph of the run has ink. Cairo drops an operation that has none, its text
        // too: such a run waits only with runs drawn in the same state, no transform between.
        bool inked = false;
        // The transform changed since the run's last glyphs.
        bool transformed = false;
    } pending;

    // Whether glyphs have ink, by font: Cairo's unit-size font of the face and a state a glyph
    // (0 not asked, 1 ink, 2 none).
    struct InkOfGlyphs {
        Ref<const TQCairoGraphicsFont> font;
        cairo_scaled_font_t* scaled = nullptr;
        std::vector<std::int8_t> state;
    };
    std::unordered_map<const TQCairoGraphicsFont*, InkOfGlyphs> inkOfGlyphs;

    // Whether one of the glyphs has ink.
    bool anyInked(const TQCairoGraphicsFont& font, const TQGraphicsGlyph* glyphs, std::size_t count) {
        InkOfGlyphs& ink = inkOfGlyphs[&font];
        if (!ink.scaled) {
            ink.font = Ref<const TQCairoGraphicsFont>(&font);
            cairo_matrix_t unit;
            cairo_matrix_init_identity(&unit);
            cairo_font_options_t* options = cairo_font_options_create();
            cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
            ink.scaled = cairo_scaled_font_create(font.face(), &unit, &unit, options);
            cairo_font_options_destroy(options);
            ink.state.assign(std::size_t(1) << 16, 0);
        }
        for (std::size_t i = 0; i < count; ++i) {
            std::int8_t& state = ink.state[glyphs[i].glyph];
            if (state == 0) {
                const cairo_glyph_t g{glyphs[i].glyph, 0, 0};
                cairo_text_extents_t extents{};
                cairo_scaled_font_glyph_extents(ink.scaled, &g, 1, &extents);
                state = extents.width > 0 && extents.height > 0 ? 1 : 2;
            }
            if (state == 1) return true;
        }
        return false;
    }
    // A run's backward clusters turned forward (showGlyphsWithText).
    std::string forwardUTF8;
    std::vector<TQGraphicsTextCluster> forwardClusters;
    // One flag a Cairo save level, the outermost first: whether Cairo's state was changed (or
    // drawn with) since that level was saved. A restore of an unchanged level leaves the state the
    // pending run was made in, so it need not show the run first.
    std::vector<char> levelChanged{1};
    // The innermost levels saved by the interface but not yet in Cairo: a level is saved in Cairo
    // (cairo_save) only once its state is to change, so a save and restore around nothing costs
    // Cairo nothing.
    std::size_t unsavedLevels = 0;
    // Set while a restore hands the interface's saved transform back: Cairo's own restore has
    // brought back its matrix, or the level changed nothing.
    bool restoring = false;
    // The interface's transform reaches Cairo only with the next call that changes Cairo's state
    // or draws (glyph runs waiting carry their own matrix), so that the lines of a page, each
    // drawn in a translated state of its own, change nothing in Cairo. matrixDirty: Cairo's matrix
    // is not yet the interface's transform (ctm, last usable). For each interface save: that flag
    // at the save, for its restore (Cairo's matrix is then what it was at the save), and whether
    // the transform changed in its level.
    AffineTransform ctm;
    bool matrixDirty = false;
    struct SavedLevel {
        bool matrixDirty = false;
        bool transformed = false;
    };
    std::vector<SavedLevel> savedLevels;

    // The interface's transform to device space.
    cairo_matrix_t deviceMatrix() const {
        const cairo_matrix_t m{ctm.a, ctm.b, ctm.c, ctm.d, ctm.tx, ctm.ty};
        cairo_matrix_t device;
        cairo_matrix_multiply(&device, &m, &base);
        return device;
    }

    // Cairo's drawing context for a call that changes its state or draws: the pending run shown
    // first, the levels not yet saved saved, the transform set.
    cairo_t* cairo() {
        showPendingGlyphs();
        cairo_t* cr = this->cr();
        for (; unsavedLevels > 0; --unsavedLevels) cairo_save(cr);
        levelChanged.back() = 1;
        if (matrixDirty) {
            const cairo_matrix_t device = deviceMatrix();
            cairo_set_matrix(cr, &device);
            matrixDirty = false;
        }
        return cr;
    }
    // Cairo's state is the one the run was made in: every call that changes it or draws shows the
    // run first, and so does a restore of a changed level.
    void showPendingGlyphs() {
        if (pending.glyphs.empty()) return;
        cairo_t* cr = this->cr();
        cairo_save(cr);
        cairo_set_matrix(cr, &pending.matrix);
        cairo_set_font_face(cr, pending.font->face());
        // The user space is flipped; the glyphs stand upright with a flipped font matrix.
        cairo_matrix_t matrix;
        const double size = drawnFontSize(cr, pending.size);
        cairo_matrix_init(&matrix, size, 0, 0, -size, 0, 0);
        cairo_set_font_matrix(cr, &matrix);
        cairo_new_path(cr);
        const TQContextColor& c = pending.color;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        if (pending.hasText)
            cairo_show_text_glyphs(cr, pending.utf8.data(), int(pending.utf8.size()), pending.glyphs.data(),
                                   int(pending.glyphs.size()), pending.clusters.data(), int(pending.clusters.size()),
                                   cairo_text_cluster_flags_t(0));
        else
            cairo_show_glyphs(cr, pending.glyphs.data(), int(pending.glyphs.size()));
        cairo_restore(cr);
        pending.glyphs.clear();
        pending.utf8.clear();
        pending.clusters.clear();
        pending.font.reset();
    }

    Surface(cairo_surface_t* s, std::unique_ptr<PDFOutput> out)
        : surface_(s), cr_(cairo_create(s)), output(std::move(out)) {
        cairo_matrix_init_identity(&base);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
    }
    ~Surface() {
        wait();
        for (auto& [font, ink] : inkOfGlyphs) cairo_scaled_font_destroy(ink.scaled);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool isPDF() const { return output != nullptr; }
    void setBase(double height, double pixelsPerPoint) {
        cairo_matrix_init(&base, pixelsPerPoint, 0, 0, -pixelsPerPoint, 0, height * pixelsPerPoint);
    }
    void fail(const QString& why, std::int64_t code = FileWrapper::kFileWriteUnknownError) {
        if (failed) return;
        failed = true;
        error = Error(FileWrapper::kErrorDomain, code,
                      path.isEmpty() ? QStringLiteral("The PDF could not be made: %1").arg(why)
                                     : QStringLiteral("The PDF \"%1\" could not be written: %2").arg(path, why));
    }
};

std::unique_ptr<TQCairoGraphicsContext> TQCairoGraphicsContext::makeImage(int width, int height, double scale) {
    if (width <= 0 || height <= 0 || !(scale > 0) || !std::isfinite(scale)) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto s = std::make_unique<Surface>(surface, nullptr);
    s->setBase(height / scale, scale);
    return std::unique_ptr<TQCairoGraphicsContext>(new TQCairoGraphicsContext(std::move(s)));
}

std::unique_ptr<TQCairoGraphicsContext> TQCairoGraphicsContext::makeImageOnPixels(const TQGraphicsPixelTarget& target,
                                                                                  double scale) {
    if (!target.data || target.width <= 0 || target.height <= 0 || !(scale > 0) || !std::isfinite(scale) ||
        target.width > (1 << 15) || target.bytesPerRow % 4 != 0 ||
        target.bytesPerRow < cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, target.width) ||
        target.bytesPerRow > std::numeric_limits<int>::max())
        return nullptr;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.data), CAIRO_FORMAT_ARGB32,
                                            target.width, target.height, int(target.bytesPerRow));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto s = std::make_unique<Surface>(surface, nullptr);
    s->setBase(target.height / scale, scale);
    return std::unique_ptr<TQCairoGraphicsContext>(new TQCairoGraphicsContext(std::move(s)));
}

std::unique_ptr<TQCairoGraphicsContext> TQCairoGraphicsContext::makePDF(std::vector<std::uint8_t>* out, double width,
                                                                        double height) {
    if (!out || !(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return nullptr;
    auto output = std::make_unique<PDFOutput>();
    output->bytes = out;
    PDFOutput* closure = output.get();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(writePDF, closure, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    std::unique_ptr<TQCairoGraphicsContext> context(
        new TQCairoGraphicsContext(std::make_unique<Surface>(surface, std::move(output))));
    if (!context->beginPage({width, height})) return nullptr;
    return context;
}

std::unique_ptr<TQCairoGraphicsContext> TQCairoGraphicsContext::makePDFFile(const QString& path, Error* error) {
    auto output = std::make_unique<PDFOutput>();
    output->file = std::make_unique<AtomicFileWriter>();
    if (Error failure; !output->file->open(path, &failure)) {
        TQSetError(error, Error(failure.domain(), failure.code(),
                                QStringLiteral("The PDF \"%1\" cannot be made: %2").arg(path, failure.text())));
        return nullptr;
    }
    PDFOutput* closure = output.get();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(writePDF, closure, 1, 1);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        TQSetError(error,
                   Error(FileWrapper::kErrorDomain, FileWrapper::kFileWriteUnknownError,
                         QStringLiteral("The PDF \"%1\" cannot be made: %2")
                             .arg(path, QString::fromUtf8(cairo_status_to_string(cairo_surface_status(surface))))));
        cairo_surface_destroy(surface);
        return nullptr;
    }
    auto s = std::make_unique<Surface>(surface, std::move(output));
    s->path = path;
    return std::unique_ptr<TQCairoGraphicsContext>(new TQCairoGraphicsContext(std::move(s)));
}

TQCairoGraphicsContext::TQCairoGraphicsContext(std::unique_ptr<Surface> surface) : s_(std::move(surface)) {
    transformChanged();
}

TQCairoGraphicsContext::~TQCairoGraphicsContext() { (void)finish(); }

// ---- state ------------------------------------------------------------------------------------

bool TQCairoGraphicsContext::canDraw() const {
    return !s_->finished && !s_->failed && (!s_->isPDF() || s_->pageOpen) && transformIsUsable();
}

bool TQCairoGraphicsContext::checkStatus() {
    if (s_->failed) return false;
    const cairo_status_t status = cairo_status(s_->cr());
    const cairo_status_t surfaceStatus = cairo_surface_status(s_->surface());
    if (status == CAIRO_STATUS_SUCCESS && surfaceStatus == CAIRO_STATUS_SUCCESS) return true;
    if (s_->output && s_->output->writeFailed && s_->output->file)
        s_->fail(s_->output->file->error().text(), s_->output->file->error().code());
    else
        s_->fail(QString::fromUtf8(cairo_status_to_string(status != CAIRO_STATUS_SUCCESS ? status : surfaceStatus)));
    return false;
}

void TQCairoGraphicsContext::transformChanged() {
    if (!s_ || s_->restoring || !transformIsUsable()) return;
    s_->ctm = currentTransform();
    s_->matrixDirty = true;
    s_->pending.transformed = true;
    if (!s_->savedLevels.empty()) s_->savedLevels.back().transformed = true;
}

void TQCairoGraphicsContext::saveState() {
    TQGraphicsContext::saveState();
    ++s_->unsavedLevels;
    s_->levelChanged.push_back(0);
    s_->savedLevels.push_back({.matrixDirty = s_->matrixDirty});
}

void TQCairoGraphicsContext::restoreState() {
    if (!topIsSave()) return;
    if (s_->unsavedLevels > 0) {
        --s_->unsavedLevels;
    } else {
        if (s_->levelChanged.back()) s_->showPendingGlyphs();
        cairo_restore(s_->cr());
    }
    if (s_->levelChanged.size() > 1) s_->levelChanged.pop_back();
    s_->restoring = true;
    TQGraphicsContext::restoreState();
    s_->restoring = false;
    if (!s_->savedLevels.empty()) {
        s_->matrixDirty = s_->savedLevels.back().matrixDirty;
        // The transform the level changed is undone: a run waiting from within the level and the
        // next are drawn in different states.
        if (s_->savedLevels.back().transformed) s_->pending.transformed = true;
        s_->savedLevels.pop_back();
    }
    if (transformIsUsable()) s_->ctm = currentTransform();
}

// Cairo keeps both in its own saved states, as the interface does.
void TQCairoGraphicsContext::setBlendMode(TQBlendMode mode) {
    TQGraphicsContext::setBlendMode(mode);
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    switch (mode) {
    case TQBlendMode::normal: op = CAIRO_OPERATOR_OVER; break;
    case TQBlendMode::exclusion: op = CAIRO_OPERATOR_EXCLUSION; break;
    case TQBlendMode::copy: op = CAIRO_OPERATOR_SOURCE; break;
    case TQBlendMode::sourceIn: op = CAIRO_OPERATOR_IN; break;
    case TQBlendMode::add: op = CAIRO_OPERATOR_ADD; break;
    }
    cairo_set_operator(s_->cairo(), op);
}

void TQCairoGraphicsContext::setShouldAntialias(bool on) {
    TQGraphicsContext::setShouldAntialias(on);
    cairo_set_antialias(s_->cairo(), on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void TQCairoGraphicsContext::applyStroke() {
    cairo_t* cr = s_->cairo();
    const TQContextColor& c = strokeColor();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha());
    const double width = lineWidth();
    cairo_set_line_width(cr, width >= 0 && std::isfinite(width) ? width : 0);
    cairo_set_line_cap(cr, lineCap() == TQLineCap::round    ? CAIRO_LINE_CAP_ROUND
                           : lineCap() == TQLineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                            : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, lineJoin() == TQLineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                            : lineJoin() == TQLineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                              : CAIRO_LINE_JOIN_MITER);
    // Cairo fails the whole context on a negative dash or one of all zeros: those are solid.
    const TQLineDash& dash = lineDash();
    double sum = 0;
    bool valid = std::isfinite(dash.phase) && dash.lengths.size() <= 1024;
    for (double v : dash.lengths) {
        if (!(v >= 0) || !std::isfinite(v)) valid = false;
        sum += v;
    }
    if (valid && sum > 0 && std::isfinite(sum))
        cairo_set_dash(cr, dash.lengths.data(), int(dash.lengths.size()), dash.phase);
    else
        cairo_set_dash(cr, nullptr, 0, 0);
}

// The fill colour, or the pattern's picture placed on its cell and repeated.
void TQCairoGraphicsContext::applyFill() {
    cairo_t* cr = s_->cairo();
    const TQFillPattern& pattern = fillPattern();
    if (!pattern.image) {
        const TQContextColor& c = fillColor();
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha());
        return;
    }
    const Rect cell = pattern.cell;
    cairo_surface_t* surface = nullptr;
    if (finite(cell) && cell.width() > 0 && cell.height() > 0) surface = surfaceOfPixels(pattern.image->pixels());
    if (!surface) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        return;
    }
    cairo_pattern_t* source = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    const double sx = pattern.image->width() / cell.width();
    const double sy = pattern.image->height() / cell.height();
    cairo_matrix_t m;
    cairo_matrix_init(&m, sx, 0, 0, -sy, -cell.minX() * sx, cell.maxY() * sy);
    cairo_pattern_set_matrix(source, &m);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
}

// A pattern is painted through the path as a clip, so that the global alpha applies to it.
void TQCairoGraphicsContext::fillCurrentPath(bool evenOdd, bool preserve) {
    cairo_t* cr = s_->cairo();
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (!fillPattern().image) {
        applyFill();
        preserve ? cairo_fill_preserve(cr) : cairo_fill(cr);
        return;
    }
    cairo_save(cr);
    applyFill();
    cairo_clip_preserve(cr);
    cairo_paint_with_alpha(cr, alpha());
    cairo_restore(cr);
    if (!preserve) cairo_new_path(cr);
}

// ---- paths ------------------------------------------------------------------------------------

void TQCairoGraphicsContext::beginPath() { cairo_new_path(s_->cairo()); }

void TQCairoGraphicsContext::moveTo(Point p) {
    if (canDraw() && finite(p)) cairo_move_to(s_->cairo(), p.x, p.y);
}

void TQCairoGraphicsContext::lineTo(Point p) {
    if (canDraw() && finite(p)) cairo_line_to(s_->cairo(), p.x, p.y);
}

void TQCairoGraphicsContext::curveTo(Point control1, Point control2, Point end) {
    if (canDraw() && finite(control1) && finite(control2) && finite(end))
        cairo_curve_to(s_->cairo(), control1.x, control1.y, control2.x, control2.y, end.x, end.y);
}

void TQCairoGraphicsContext::addArc(Point centre, double radius, double startAngle, double endAngle,
                                    TQArcDirection direction) {
    if (!canDraw() || !finite(centre) || !(radius >= 0) || !finite(radius) || !finite(startAngle) || !finite(endAngle))
        return;
    // Growing angles run counter-clockwise in the y-up user space, as Cairo's arcs run.
    if (direction == TQArcDirection::counterClockwise)
        cairo_arc(s_->cairo(), centre.x, centre.y, radius, startAngle, endAngle);
    else
        cairo_arc_negative(s_->cairo(), centre.x, centre.y, radius, startAngle, endAngle);
}

void TQCairoGraphicsContext::addArcToPoint(Point through, Point towards, double radius) {
    cairo_t* cr = s_->cairo();
    if (!canDraw() || !finite(through) || !finite(towards) || !finite(radius)) return;
    if (!cairo_has_current_point(cr)) {
        cairo_move_to(cr, through.x, through.y);
        return;
    }
    Point from;
    cairo_get_current_point(cr, &from.x, &from.y);
    const double ux = from.x - through.x, uy = from.y - through.y;
    const double vx = towards.x - through.x, vy = towards.y - through.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    const double cross = ux * vy - uy * vx;
    if (!(radius > 0) || lu == 0 || lv == 0 || std::abs(cross) <= 1e-12 * lu * lv) {
        cairo_line_to(cr, through.x, through.y);
        return;
    }
    // The angle at the corner between the two legs, and the tangent points that far from it.
    const double cosine = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
    const double half = std::acos(cosine) / 2;
    const double reach = radius / std::tan(half);
    const Point t1{through.x + ux / lu * reach, through.y + uy / lu * reach};
    const Point t2{through.x + vx / lv * reach, through.y + vy / lv * reach};
    const double bx = ux / lu + vx / lv, by = uy / lu + vy / lv;
    const double lb = std::hypot(bx, by);
    const double toCentre = radius / std::sin(half);
    const Point c{through.x + bx / lb * toCentre, through.y + by / lb * toCentre};
    const double a1 = std::atan2(t1.y - c.y, t1.x - c.x);
    const double a2 = std::atan2(t2.y - c.y, t2.x - c.x);
    cairo_line_to(cr, t1.x, t1.y);
    // Turning left at the corner (cross < 0 seen from the first leg's direction) is a
    // counter-clockwise arc.
    if (cross < 0)
        cairo_arc(cr, c.x, c.y, radius, a1, a2);
    else
        cairo_arc_negative(cr, c.x, c.y, radius, a1, a2);
}

void TQCairoGraphicsContext::addRect(const Rect& rect) {
    if (canDraw() && finite(rect))
        cairo_rectangle(s_->cairo(), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void TQCairoGraphicsContext::addEllipseInRect(const Rect& rect) {
    if (!canDraw() || !finite(rect) || rect.width() == 0 || rect.height() == 0) return;
    cairo_t* cr = s_->cairo();
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, rect.midX(), rect.midY());
    cairo_scale(cr, rect.width() / 2, rect.height() / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void TQCairoGraphicsContext::closePath() {
    if (canDraw()) cairo_close_path(s_->cairo());
}

void TQCairoGraphicsContext::drawPath(TQPathDrawingMode mode) {
    cairo_t* cr = s_->cairo();
    if (!canDraw()) {
        cairo_new_path(cr);
        return;
    }
    const bool fills = mode != TQPathDrawingMode::stroke;
    const bool strokes = mode == TQPathDrawingMode::stroke || mode == TQPathDrawingMode::fillStroke ||
                         mode == TQPathDrawingMode::evenOddFillStroke;
    const bool evenOdd = mode == TQPathDrawingMode::evenOddFill || mode == TQPathDrawingMode::evenOddFillStroke;
    if (fills) fillCurrentPath(evenOdd, strokes);
    if (strokes) {
        applyStroke();
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

// ---- clips ------------------------------------------------------------------------------------

void TQCairoGraphicsContext::clipToPath(TQFillRule rule) {
    cairo_t* cr = s_->cairo();
    if (!canDraw()) {
        cairo_new_path(cr);
        return;
    }
    cairo_set_fill_rule(cr, rule == TQFillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
}

void TQCairoGraphicsContext::clipToRect(const Rect& rect) { clipToRects(&rect, 1); }

void TQCairoGraphicsContext::clipToRects(const Rect* rects, std::size_t count) {
    cairo_t* cr = s_->cairo();
    if (!canDraw()) return;
    cairo_new_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    bool any = false;
    for (std::size_t i = 0; rects && i < count; ++i) {
        const Rect r = rects[i];
        if (!finite(r)) continue;
        // Each rectangle wound the same way, so that overlaps stay inside.
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        any = true;
    }
    if (!any) cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
}

Rect TQCairoGraphicsContext::clipBoundingBox() const {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(s_->cairo(), &x1, &y1, &x2, &y2);
    return MakeRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

// ---- drawing ----------------------------------------------------------------------------------

void TQCairoGraphicsContext::fillRects(const Rect* rects, std::size_t count) {
    cairo_t* cr = s_->cairo();
    cairo_new_path(cr);
    if (!canDraw() || !rects || count == 0) return;
    for (std::size_t i = 0; i < count; ++i) addRect(rects[i]);
    fillCurrentPath(false, false);
}

void TQCairoGraphicsContext::strokeRect(const Rect& rect) {
    cairo_new_path(s_->cairo());
    addRect(rect);
    drawPath(TQPathDrawingMode::stroke);
}

void TQCairoGraphicsContext::drawLinearGradient(Point start, Point end, const std::vector<TQGradientStop>& stops) {
    if (!canDraw() || stops.empty() || !finite(start) || !finite(end)) return;
    cairo_t* cr = s_->cairo();
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (const TQGradientStop& stop : stops) {
        const TQContextColor& c = stop.color;
        cairo_pattern_add_color_stop_rgba(pattern,
                                          std::isfinite(stop.location) ? std::clamp(stop.location, 0.0, 1.0) : 0, c.red,
                                          c.green, c.blue, c.alpha * alpha());
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    cairo_save(cr);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

void TQCairoGraphicsContext::drawImage(const TQGraphicsPixels& pixels, const Rect& destination, const Rect& source,
                                       double imageAlpha) {
    if (!canDraw() || !pixels.isValid() || !finite(destination) || !finite(source) || !std::isfinite(imageAlpha) ||
        destination.isEmpty() || source.isEmpty())
        return;
    const double dx = destination.minX(), dy = destination.minY(), dw = destination.width(), dh = destination.height();
    const double sx = source.minX(), sy = source.minY(), sw = source.width(), sh = source.height();
    const double w = pixels.width, h = pixels.height;
    // User space to pixels: the source's top edge (counted from the top row) at the destination's.
    const double kx = sw / dw, ky = sh / dh;
    cairo_matrix_t m;
    cairo_matrix_init(&m, kx, 0, 0, -ky, sx - dx * kx, h - sy - sh + (dy + dh) * ky);
    // Only the picture itself is drawn: the destination cut to where the whole picture lands.
    const double left = std::max(dx, dx - sx / kx), right = std::min(dx + dw, dx + (w - sx) / kx);
    const double bottom = std::max(dy, dy - sy / ky), top = std::min(dy + dh, dy + (h - sy) / ky);
    if (!(right > left) || !(top > bottom)) return;
    cairo_surface_t* surface = surfaceOfPixels(pixels);
    if (!surface) return;
    cairo_t* cr = s_->cairo();
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, left, bottom, right - left, top - bottom);
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, std::clamp(imageAlpha, 0.0, 1.0) * alpha());
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

void TQCairoGraphicsContext::beginTransparencyLayer() {
    TQGraphicsContext::beginTransparencyLayer();
    cairo_push_group(s_->cairo());
    s_->levelChanged.push_back(1);
}

void TQCairoGraphicsContext::endTransparencyLayer() {
    while (topIsSave()) restoreState();
    if (!topIsLayer()) return;
    cairo_pop_group_to_source(s_->cairo());
    if (s_->levelChanged.size() > 1) s_->levelChanged.pop_back();
    popState(true);
    // Cairo's matrix is the one of the layer's beginning again.
    if (transformIsUsable()) s_->ctm = currentTransform();
    s_->matrixDirty = true;
    cairo_t* cr = s_->cairo();
    if (canDraw()) cairo_paint_with_alpha(cr, alpha());
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
}

void TQCairoGraphicsContext::showGlyphs(const TQGraphicsGlyph* glyphs, std::size_t count) {
    drawGlyphRun(glyphs, count, nullptr);
}

bool TQCairoGraphicsContext::keepsGlyphText() const { return s_->isPDF(); }

void TQCairoGraphicsContext::showGlyphsWithText(const TQGraphicsGlyph* glyphs, std::size_t count,
                                                const TQGraphicsGlyphText& text) {
    if (!s_->isPDF() || !glyphs || !textFits(text, count)) {
        drawGlyphRun(glyphs, count, nullptr);
        return;
    }
    if (!text.backward) {
        drawGlyphRun(glyphs, count, &text);
        return;
    }
    // Backward clusters turned forward: the glyphs are written left to right, the order readers
    // take the words of a line in, each cluster still with its characters.
    // The clusters cover the text exactly (textFits): the last one ends at its end. The buffers
    // are the surface's, kept from run to run.
    std::string& utf8 = s_->forwardUTF8;
    std::vector<TQGraphicsTextCluster>& clusters = s_->forwardClusters;
    utf8.clear();
    clusters.clear();
    std::size_t end = text.bytes;
    for (std::size_t k = text.clusterCount; k > 0; --k) {
        const TQGraphicsTextCluster& cluster = text.clusters[k - 1];
        end -= std::size_t(cluster.bytes);
        utf8.append(text.utf8 + end, std::size_t(cluster.bytes));
        clusters.push_back(cluster);
    }
    const TQGraphicsGlyphText forward{
        .utf8 = utf8.data(), .bytes = utf8.size(), .clusters = clusters.data(), .clusterCount = clusters.size()};
    drawGlyphRun(glyphs, count, &forward);
}

void TQCairoGraphicsContext::drawGlyphRun(const TQGraphicsGlyph* glyphs, std::size_t count,
                                          const TQGraphicsGlyphText* runText) {
    const auto* font = objectCast<const TQCairoGraphicsFont>(this->font().get());
    const TQTextDrawingMode mode = textDrawingMode();
    if (!canDraw() || !font || !glyphs || count == 0 || mode == TQTextDrawingMode::invisible) return;
    const AffineTransform& tm = textMatrix();
    const double det = tm.a * tm.d - tm.b * tm.c;
    if (!std::isfinite(det) || det == 0 || !std::isfinite(tm.tx) || !std::isfinite(tm.ty)) return;
    auto glyphOf = [](const TQGraphicsGlyph& g) {
        return cairo_glyph_t{g.glyph, std::isfinite(g.x) ? g.x : 0, std::isfinite(g.y) ? g.y : 0};
    };
    if (s_->isPDF() && mode == TQTextDrawingMode::fill && !fillPattern().image) {
        const TQContextColor& c = fillColor();
        const TQContextColor color{c.red, c.green, c.blue, c.alpha * alpha()};
        const bool hasText = runText != nullptr;
        const cairo_matrix_t text{tm.a, tm.b, tm.c, tm.d, tm.tx, tm.ty};
        const cairo_matrix_t device = s_->deviceMatrix();
        cairo_matrix_t matrix;
        cairo_matrix_multiply(&matrix, &text, &device);
        Surface::PendingRun& run = s_->pending;
        // The same state, or, between runs with ink, a matrix that differs in its translation
        // only, upright: the run's glyphs are moved into the waiting run's space.
        const cairo_matrix_t& m = run.matrix;
        const bool sameLinear = matrix.xx == m.xx && matrix.yx == m.yx && matrix.xy == m.xy && matrix.yy == m.yy;
        const bool sameMatrix = sameLinear && matrix.x0 == m.x0 && matrix.y0 == m.y0;
        const bool inked = s_->anyInked(*font, glyphs, count);
        const bool sameState = sameMatrix && !run.transformed;
        const bool moves = sameLinear && m.yx == 0 && m.xy == 0 && run.inked && inked;
        if (!run.glyphs.empty() && (run.font.get() != font || run.size != fontSize() || !(sameState || moves) ||
                                    run.color != color || run.hasText != hasText))
            s_->showPendingGlyphs();
        run.transformed = false;
        double dx = 0, dy = 0;
        if (run.glyphs.empty()) {
            run.font = Ref<const TQCairoGraphicsFont>(font);
            run.size = fontSize();
            run.matrix = matrix;
            run.color = color;
            run.hasText = hasText;
            run.inked = inked;
        } else if (!sameMatrix) {
            dx = (matrix.x0 - m.x0) / m.xx;
            dy = (matrix.y0 - m.y0) / m.yy;
        } else {
            run.inked = run.inked || inked;
        }
        for (std::size_t i = 0; i < count; ++i) {
            cairo_glyph_t g = glyphOf(glyphs[i]);
            g.x += dx;
            g.y += dy;
            run.glyphs.push_back(g);
        }
        if (runText) {
            run.utf8.append(runText->utf8, runText->bytes);
            appendClusters(run.clusters, runText->clusters, runText->clusterCount);
        }
        return;
    }
    cairo_t* cr = s_->cairo();
    cairo_save(cr);
    const cairo_matrix_t text{tm.a, tm.b, tm.c, tm.d, tm.tx, tm.ty};
    cairo_transform(cr, &text);
    cairo_set_font_face(cr, font->face());
    const double size = drawnFontSize(cr, fontSize());
    // The user space is flipped; the glyphs stand upright with a flipped font matrix.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, size, 0, 0, -size, 0, 0);
    cairo_set_font_matrix(cr, &matrix);
    const bool fills = mode == TQTextDrawingMode::fill || mode == TQTextDrawingMode::fillStroke;
    const bool strokes = mode == TQTextDrawingMode::stroke || mode == TQTextDrawingMode::fillStroke;
    const bool grouped = fills && fillPattern().image && alpha() < 1;
    if (runText && fills) {
        // The text goes with the fill, in one call for its clusters; a stroke adds outlines only.
        std::vector<cairo_glyph_t> all(count);
        for (std::size_t i = 0; i < count; ++i) all[i] = glyphOf(glyphs[i]);
        std::vector<cairo_text_cluster_t> clusters;
        appendClusters(clusters, runText->clusters, runText->clusterCount);
        cairo_new_path(cr);
        if (grouped) cairo_push_group(cr);
        applyFill();
        cairo_show_text_glyphs(cr, runText->utf8, int(runText->bytes), all.data(), int(count), clusters.data(),
                               int(clusters.size()), cairo_text_cluster_flags_t(0));
        if (grouped) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha());
        }
        if (strokes) {
            cairo_new_path(cr);
            cairo_glyph_path(cr, all.data(), int(count));
            applyStroke();
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        return;
    }
    constexpr std::size_t kChunk = 128;
    cairo_glyph_t chunk[kChunk];
    for (std::size_t start = 0; start < count; start += kChunk) {
        const std::size_t n = std::min(kChunk, count - start);
        for (std::size_t i = 0; i < n; ++i) chunk[i] = glyphOf(glyphs[start + i]);
        cairo_new_path(cr);
        if (fills) {
            if (grouped) cairo_push_group(cr);
            applyFill();
            cairo_show_glyphs(cr, chunk, int(n));
            if (grouped) {
                cairo_pop_group_to_source(cr);
                cairo_paint_with_alpha(cr, alpha());
            }
        }
        if (strokes) {
            cairo_glyph_path(cr, chunk, int(n));
            applyStroke();
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// ---- PDF pages --------------------------------------------------------------------------------

bool TQCairoGraphicsContext::beginPage(Size size) {
    if (!s_->isPDF() || s_->finished || s_->failed) return false;
    if (!(size.width > 0) || !(size.height > 0) || !std::isfinite(size.width) || !std::isfinite(size.height))
        return false;
    if (s_->pageOpen) {
        if (!endPage(false)) return false;
    } else {
        closeOpenStates();  // saves made before any page
    }
    cairo_t* cr = s_->cairo();
    cairo_pdf_surface_set_size(s_->surface(), size.width, size.height);
    s_->setBase(size.height, 1);
    s_->pageHeights.push_back(size.height);
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    s_->pageOpen = true;
    s_->pageMarked = false;
    resetState();
    s_->savedLevels.clear();
    cr = s_->cairo();
    // An opaque fill covering an unclipped page makes Cairo drop what the page recorded so far,
    // the open structure tag included (the PDF then fails with a tag nesting error); a clip a
    // little larger than the page keeps every fill clipped.
    cairo_new_path(cr);
    cairo_rectangle(cr, -1, -1, size.width + 2, size.height + 2);
    cairo_clip(cr);
    // The page's paper, white as Cairo takes the page to be. Drawn first, it makes the region
    // Cairo's page analysis keeps of what the page draws one rectangle, which each later
    // operation within the page leaves as it is; without it each operation costs the region's
    // size so far (a page of many runs, one a word, costs the square of their number).
    cairo_save(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, size.width, size.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_tag_begin(cr, "Document", nullptr);
    return checkStatus();
}

void TQCairoGraphicsContext::closeOpenStates() {
    while (topIsSave() || topIsLayer()) {
        if (topIsLayer())
            endTransparencyLayer();
        else
            restoreState();
    }
}

bool TQCairoGraphicsContext::endPage() { return endPage(s_->pagesWrittenMeanwhile); }

void TQCairoGraphicsContext::setPagesWrittenMeanwhile(bool meanwhile) { s_->pagesWrittenMeanwhile = meanwhile; }

bool TQCairoGraphicsContext::endPage(bool later) {
    if (!s_->isPDF()) return false;
    if (!s_->pageOpen) return !s_->failed;
    closeOpenStates();
    cairo_tag_end(s_->cairo(), "Document");
    s_->pageOpen = false;
    if (!checkStatus()) return false;
    return !s_->showPage(later) || checkStatus();
}

// Cairo writes no tags of a page it thinks blank: a page with a destination or a link gets a
// speck that nothing shows (0.05 points of white at alpha 0.01 in its corner).
void TQCairoGraphicsContext::markPage() {
    if (s_->pageMarked) return;
    s_->pageMarked = true;
    cairo_t* cr = s_->cairo();
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_set_matrix(cr, &s_->base);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, 0.05, 0.05);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.01);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    if (path && path->status == CAIRO_STATUS_SUCCESS) cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

void TQCairoGraphicsContext::addDestination(const QString& name, Point at) {
    if (!s_->isPDF() || !canDraw() || !finite(at) || name.isEmpty()) return;
    const QString encoded = encodedDestinationName(name);
    if (!s_->destinations.insert(encoded).second) return;
    markPage();
    cairo_t* cr = s_->cairo();
    double x = at.x, y = at.y;
    cairo_user_to_device(cr, &x, &y);
    const QByteArray attributes = QStringLiteral("name='%1' x=%2 y=%3").arg(encoded, number(x), number(y)).toUtf8();
    cairo_tag_begin(cr, CAIRO_TAG_DEST, attributes.constData());
    cairo_tag_end(cr, CAIRO_TAG_DEST);
    checkStatus();
}

// Cairo's link attributes of a target: dest, uri, or page and pos (in that page's top-down space).
QString TQCairoGraphicsContext::targetAttributes(const TQPDFLinkTarget& target) const {
    if (!target.destination.isEmpty())
        return QStringLiteral("dest='%1'").arg(encodedDestinationName(target.destination));
    if (!target.uri.isEmpty()) return QStringLiteral("uri='%1'").arg(encodedURI(target.uri));
    if (target.page >= 1 && std::size_t(target.page) <= s_->pageHeights.size() && finite(target.point))
        return QStringLiteral("page=%1 pos=[%2 %3]")
            .arg(target.page)
            .arg(number(target.point.x), number(s_->pageHeights[std::size_t(target.page) - 1] - target.point.y));
    return {};
}

void TQCairoGraphicsContext::addLink(const Rect& rect, const TQPDFLinkTarget& target) {
    if (!s_->isPDF() || !canDraw() || !finite(rect)) return;
    const QString where = targetAttributes(target);
    if (where.isEmpty()) return;
    markPage();
    cairo_t* cr = s_->cairo();
    double xs[4] = {rect.minX(), rect.maxX(), rect.maxX(), rect.minX()};
    double ys[4] = {rect.minY(), rect.minY(), rect.maxY(), rect.maxY()};
    for (int i = 0; i < 4; ++i) cairo_user_to_device(cr, &xs[i], &ys[i]);
    const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const double top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
    const QByteArray attributes = QStringLiteral("rect=[%1 %2 %3 %4] %5")
                                      .arg(number(left), number(top), number(right - left), number(bottom - top), where)
                                      .toUtf8();
    cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes.constData());
    cairo_tag_end(cr, CAIRO_TAG_LINK);
    checkStatus();
}

void TQCairoGraphicsContext::setDocumentInformation(const TQPDFDocumentInformation& information) {
    if (!s_->isPDF() || s_->finished || s_->failed) return;
    if (!information.title.isEmpty())
        cairo_pdf_surface_set_metadata(s_->surface(), CAIRO_PDF_METADATA_TITLE, information.title.toUtf8().constData());
    if (!information.author.isEmpty())
        cairo_pdf_surface_set_metadata(s_->surface(), CAIRO_PDF_METADATA_AUTHOR,
                                       information.author.toUtf8().constData());
    (void)checkStatus();
}

int TQCairoGraphicsContext::addOutlineItem(const TQPDFOutlineItem& item) {
    if (!s_->isPDF() || s_->finished || s_->failed) return 0;
    if (item.parent != CAIRO_PDF_OUTLINE_ROOT && !s_->outlineItems.count(item.parent)) return 0;
    const QString where = targetAttributes(item.target);
    if (where.isEmpty()) return 0;
    const int id = cairo_pdf_surface_add_outline(
        s_->surface(), item.parent, item.title.toUtf8().constData(), where.toUtf8().constData(),
        item.open ? CAIRO_PDF_OUTLINE_FLAG_OPEN : cairo_pdf_outline_flags_t(0));
    if (!checkStatus() || id <= 0) return 0;
    s_->outlineItems.insert(id);
    return id;
}

bool TQCairoGraphicsContext::finish(Error* error) {
    if (!s_->finished) {
        if (s_->isPDF()) {
            endPage(false);
            cairo_surface_finish(s_->surface());
            checkStatus();
        } else {
            cairo_surface_flush(s_->surface());
        }
        s_->finished = true;
        if (PDFOutput* out = s_->output.get()) {
            if (!s_->failed && out->file && !(out->flush() && out->file->commit(nullptr)))
                s_->fail(out->file->error().text(), out->file->error().code());
            if (s_->failed) {
                if (out->file) out->file->cancel();
                if (out->bytes) out->bytes->clear();
            }
        }
    }
    if (s_->failed) TQSetError(error, s_->error);
    return !s_->failed;
}

// ---- pixels -----------------------------------------------------------------------------------

std::uint32_t TQCairoGraphicsContext::pixelAt(int x, int rowFromTop) const {
    if (s_->isPDF()) return 0;
    cairo_surface_flush(s_->surface());
    const int w = cairo_image_surface_get_width(s_->surface());
    const int h = cairo_image_surface_get_height(s_->surface());
    if (x < 0 || rowFromTop < 0 || x >= w || rowFromTop >= h) return 0;
    const unsigned char* data = cairo_image_surface_get_data(s_->surface());
    const int stride = cairo_image_surface_get_stride(s_->surface());
    std::uint32_t pixel;
    std::memcpy(&pixel, data + std::size_t(rowFromTop) * std::size_t(stride) + std::size_t(x) * 4, 4);
    return pixel;
}

double TQCairoGraphicsContext::pixelsPerPoint() const { return s_->base.xx; }

int TQCairoGraphicsContext::pixelWidth() const {
    return s_->isPDF() ? 0 : cairo_image_surface_get_width(s_->surface());
}

int TQCairoGraphicsContext::pixelHeight() const {
    return s_->isPDF() ? 0 : cairo_image_surface_get_height(s_->surface());
}

bool TQCairoGraphicsContext::writePNG(const QString& path) const {
    if (s_->isPDF()) return false;
    cairo_surface_flush(s_->surface());
    // Written whole in place of a regular file, or not at all.
    AtomicFileWriter file;
    if (!file.open(path, nullptr)) return false;
    const cairo_write_func_t write = [](void* closure, const unsigned char* data, unsigned int length) {
        return static_cast<AtomicFileWriter*>(closure)->write(reinterpret_cast<const char*>(data), length)
                   ? CAIRO_STATUS_SUCCESS
                   : CAIRO_STATUS_WRITE_ERROR;
    };
    return cairo_surface_write_to_png_stream(s_->surface(), write, &file) == CAIRO_STATUS_SUCCESS &&
           file.commit(nullptr);
}

// The drawing contexts every caller makes are this back end's.
std::unique_ptr<TQGraphicsContext> TQGraphicsContext::makeImage(int width, int height, double scale) {
    return TQCairoGraphicsContext::makeImage(width, height, scale);
}

std::unique_ptr<TQGraphicsContext> TQGraphicsContext::makeImageOnPixels(const TQGraphicsPixelTarget& target,
                                                                        double scale) {
    return TQCairoGraphicsContext::makeImageOnPixels(target, scale);
}

std::unique_ptr<TQGraphicsContext> TQGraphicsContext::makePDF(std::vector<std::uint8_t>* out, double width,
                                                              double height) {
    return TQCairoGraphicsContext::makePDF(out, width, height);
}

std::unique_ptr<TQGraphicsContext> TQGraphicsContext::makePDFFile(const QString& path, Error* error) {
    return TQCairoGraphicsContext::makePDFFile(path, error);
}

}  // namespace kavrit

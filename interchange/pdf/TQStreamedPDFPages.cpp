#include "interchange/pdf/TQStreamedPDFPages.h"

#include "interchange/pdf/TQPDFExportSources.h"

#include "layout/TQCutLines.h"

#include "base/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace kavrit {

namespace {

// Whether the process may run a second thread beside the flow's.
bool severalCores() {
    static const bool several = [] {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        return sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 1;
    }();
    return several;
}

}  // namespace

// The thread that writes the pages drawn early into the file context, in the order given, which
// it alone uses while it runs: each page's drawing is noted on the flow's thread
// (TQKavritPDFExporter::recordPage) and drawn into the context here; at most kMostWaiting pages
// wait for it, so the flow stops ahead of it by no more than that. The context writes each page
// out before the next is drawn (no thread of its own beside this one). An exception of a page's
// drawing stops the drawing and is thrown again on the flow's thread, by the next draw or by
// finish, as a drawing on that thread would.
class TQStreamedPDFPages::Drawer {
public:
    using Page = TQKavritPDFExporter::RecordedPage;

    Drawer(TQKavritPDFExporter& exporter, TQGraphicsContext& context)
        : exporter_(&exporter), context_(&context), keepsGlyphText_(context.keepsGlyphText()) {
        context_->setPagesWrittenMeanwhile(false);
        thread_ = std::thread([this] { run(); });
    }
    ~Drawer() { stop(); }
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;

    // Whether the context keeps glyph text, for the pages' records (asked before the thread ran).
    bool keepsGlyphText() const { return keepsGlyphText_; }
    void draw(Page page) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting || failure_; });
            if (failure_) std::rethrow_exception(failure_);
            waiting_.push_back(std::move(page));
        }
        changed_.notify_all();
    }
    // Once every page given is drawn.
    void finish() {
        stop();
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    static constexpr std::size_t kMostWaiting = 4;

    void stop() {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
        context_->setPagesWrittenMeanwhile(true);
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
            if (waiting_.empty()) return;
            Page page = std::move(waiting_.front());
            waiting_.pop_front();
            const bool failed = bool(failure_);
            lock.unlock();
            changed_.notify_all();
            std::exception_ptr failure;
            if (!failed) {
                try {
                    exporter_->drawRecordedPage(*context_, page);
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            // The record is let go here, outside the lock.
            page = {};
            lock.lock();
            if (failure) {
                failure_ = failure;
                changed_.notify_all();
            }
        }
    }

    TQKavritPDFExporter* exporter_;
    TQGraphicsContext* context_;
    const bool keepsGlyphText_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Page> waiting_;
    std::exception_ptr failure_;
    bool stop_ = false;
    std::thread thread_;
};

TQStreamedPDFPages::TQStreamedPDFPages(TQKavritPDFExporter& exporter, TQStreamedPDFSpec spec)
    : exporter_(&exporter), spec_(std::move(spec)) {
    exporter_->setRenderedPageContainer(this);
}

TQStreamedPDFPages::~TQStreamedPDFPages() {
    // An unfinished file context writes what it has as it goes: that file is removed.
    drawer_.reset();
    context_.reset();
    if (!drawingPath_.isEmpty()) QFile::remove(drawingPath_);
}

namespace {

// A name beside the path that no file has; empty when the folder cannot be read or the path
// holds something other than a regular file (a device, pipe or folder, or a link to one), which
// the file writer refuses.
QString drawingPathBeside(const QString& path) {
    const QFileInfo info(path);
    if (!info.dir().exists() || (info.exists() && !info.isFile())) return {};
    for (int n = 0; n < 100; ++n) {
        const QString candidate =
            QStringLiteral("%1.drawing-%2-%3").arg(path).arg(QCoreApplication::applicationPid()).arg(n);
        if (!QFileInfo::exists(candidate)) return candidate;
    }
    return {};
}

}  // namespace

void TQStreamedPDFPages::streamFlow(TQDocumentFlow::Options& options) {
    options.reuseLines = false;
    options.finishedPages = this;
    options.willFlow = [this] { startFlow(); };
}

void TQStreamedPDFPages::startFlow() {
    // The pages drawn stood alone: a later flow of the cycle lays them out as the first did, so
    // the file goes on from them.
    if (started_) {
        ++counters_.laterFlows;
    } else {
        started_ = true;
        drawingPath_ = drawingPathBeside(spec_.path);
        if (!drawingPath_.isEmpty()) context_ = exporter_->openPDFFile(drawingPath_, &error_);
        // Else the path itself, for the error it gives.
        if (!context_) {
            drawingPath_.clear();
            context_ = exporter_->openPDFFile(spec_.path, &error_);
        }
        exporter_->beginPages();
    }
    pages_ = nullptr;
    released_ = 0;
    counters_.pagesReleased = 0;
    rendered_.clear();
}

std::uint64_t TQStreamedPDFPages::pageCount() const {
    const std::uint64_t end = pages_ ? std::min<std::uint64_t>(pages_->size(), spec_.end) : 0;
    return end > spec_.first ? end - spec_.first : 0;
}

Ref<TQRenderedPage> TQStreamedPDFPages::getRenderedPageWithIndex(std::uint64_t index) {
    const std::uint64_t p = spec_.first + index;
    if (index >= pageCount() || p < released_) return nullptr;
    if (index >= rendered_.size()) rendered_.resize(index + 1);
    if (!rendered_[index]) rendered_[index] = (*pages_)[p]->makeRenderedPage();
    return rendered_[index];
}

void TQStreamedPDFPages::pagesFinished(const TQPlannedPages& pages, std::uint64_t count) {
    pages_ = &pages;
    drawAndRelease(count);
}

void TQStreamedPDFPages::drawAndRelease(std::uint64_t count) {
    for (; released_ < count; ++released_) {
        TQPlannedPage& page = *(*pages_)[released_];
        if (!page.standsAlone()) break;
        if (released_ >= spec_.first && released_ < spec_.end) {
            const std::uint64_t index = released_ - spec_.first;
            if (index >= starts_.size()) {
                // Made here, where the flow's state is read; drawn on the drawer's thread.
                Ref<TQRenderedPage> rendered = page.makeRenderedPage();
                starts_.push_back(rendered->logicalOffset());
                linesCut_ << TQLinesCutOnPage(page, std::int64_t(index + 1));
                if (context_) {
                    if (!severalCores()) {
                        exporter_->drawNextPage(*context_, rendered.get());
                    } else {
                        // Drawn into a record here, beside the drawer's thread writing the pages
                        // before it; the rendered page is let go once noted.
                        if (!drawer_) drawer_ = std::make_unique<Drawer>(*exporter_, *context_);
                        drawer_->draw(exporter_->recordPage(rendered.get(), drawer_->keepsGlyphText()));
                    }
                }
                ++counters_.pagesDrawnEarly;
            }
            if (index < rendered_.size()) rendered_[index] = nullptr;
        }
        page.releaseLines();
        ++counters_.pagesReleased;
    }
}

bool TQStreamedPDFPages::finish(const TQPlannedPages& pages, Error* error) {
    if (!started_) startFlow();
    pages_ = &pages;
    drawAndRelease(pages.size());
    // The pages drawn early are all in the file before the rest.
    if (drawer_) std::exchange(drawer_, nullptr)->finish();
    if (!context_) {
        TQSetError(error, error_);
        return false;
    }
    if (released_ < std::min<std::uint64_t>(pages.size(), spec_.first + starts_.size()))
        TQLogMessage(1, QStringLiteral("TQStreamedPDFPages: the last flow did not lay out the pages drawn again"));
    const std::uint64_t count = pageCount();
    exporter_->drawPagesUpTo(*context_, count);
    for (std::uint64_t index = starts_.size(); index < count; ++index)
        linesCut_ << TQLinesCutOnPage(*pages[spec_.first + index], std::int64_t(index + 1));
    exporter_->finishPages(*context_);
    const bool ok = context_->finish(error);
    context_.reset();
    if (!ok || drawingPath_.isEmpty()) return ok;
    const QString drawn = std::exchange(drawingPath_, QString());
    if (std::rename(QFile::encodeName(drawn).constData(), QFile::encodeName(spec_.path).constData()) == 0) return true;
    QFile::remove(drawn);
    TQSetError(error, Error(QStringLiteral("TQStreamedPDFPages"), 1,
                            QStringLiteral("cannot put the PDF at %1").arg(spec_.path)));
    return false;
}

std::uint64_t TQStreamedPDFPages::pageIndexAtDocumentLocation(const TQDocumentTextRange& location) {
    // A page let go shows no outline entry (it stood alone): its start keeps the search's steps.
    return TQPageIndexShowingLocation(
        pageCount(), location,
        [&](std::uint64_t index) -> std::optional<std::uint64_t> {
            if (index < starts_.size() && spec_.first + index < released_) return starts_[index];
            const Ref<TQRenderedPage> page = getRenderedPageWithIndex(index);
            return page ? std::optional(page->logicalOffset()) : std::nullopt;
        },
        [&](std::uint64_t index) {
            const Ref<TQRenderedPage> page = getRenderedPageWithIndex(index);
            return page && page->pointForDocumentLocation(nullptr, location);
        });
}

}  // namespace kavrit

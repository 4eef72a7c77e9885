/*
 * Loads one document and draws its pages into a graphics context, either the first page alone for
 * a thumbnail or a run of pages as a PDF. The constructor opens the file, settles the page setup
 * and builds the flow; pages are planned only when a size or a drawing is asked for. Both go
 * through plannedPages, which keeps the last plan with the limit it was made for and reuses it
 * when it reaches far enough. A failed open leaves flow_ null, and plans are then empty.
 */
#include "plugins/preview/TQKavritDocumentLoaderAndRenderer.h"

#include "interchange/open/TQDocumentOpening.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQPrintInfo.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace kavrit::preview {

namespace {

// Here 0 means no limit of the caller's own, so the cap applies, unlike the 0 of
// KavritPeekOptions, which stands for ten pages.
std::uint64_t effectiveLimit(std::uint64_t limit) {
    return limit == 0 ? kTQPreviewMostPages : std::min(limit, kTQPreviewMostPages);
}

// The page's drawing size: its paper, or the empty page's when it makes none.
Size drawingSize(const TQRenderedPage* page) {
    const Size size = page ? page->pageBounds().size : Size{};
    // Written as a negated comparison so that a NaN side also falls back to the empty page's size.
    if (!(size.width > 0) || !(size.height > 0)) return {kTQPreviewEmptyPageSide, kTQPreviewEmptyPageSide};
    return size;
}

}  // namespace

// Only an exact match with a listed type declares a form; another type, or an empty one, gives
// default options. The template flag rests on the type's ".template" ending, so a template type
// added to the table needs that ending too.
TQDocumentOpenOptions TQPreviewOpenOptions(const QString& contentType) {
    static const std::pair<const char*, TQKavritDocumentForm> kForms[] = {
        {kTQKavritPackageDocumentType, TQKavritDocumentForm::packageFolder},
        {kTQKavritPackageTemplateType, TQKavritDocumentForm::packageFolder},
        {kTQKavritZPackageDocumentType, TQKavritDocumentForm::zippedPackage},
        {kTQKavritZPackageTemplateType, TQKavritDocumentForm::zippedPackage},
        {kTQKavritBinaryDocumentType, TQKavritDocumentForm::legacyFile},
        {kTQKavritBinaryTemplateType, TQKavritDocumentForm::legacyFile},
    };
    for (const auto& [type, form] : kForms)
        if (contentType == QLatin1StringView(type))
            return {.declaredForm = form, .declaredTemplate = contentType.endsWith(QLatin1StringView(".template"))};
    return {};
}

bool TQIsKavritPackageType(const QString& contentType) {
    for (const char* type : {kTQKavritPackageDocumentType, kTQKavritPackageTemplateType, kTQKavritZPackageDocumentType,
                             kTQKavritZPackageTemplateType})
        if (contentType == QLatin1StringView(type)) return true;
    return false;
}

// The form comes from documentFormOfFile but the template half from the extension alone. A file
// for which no form is found is given a binary type, not kTQOtherContentType.
QString TQKavritContentTypeOfFile(const QString& path) {
    const bool isTemplate = TQIsTemplateExtension(path);
    const char* type = kTQOtherContentType;
    switch (documentFormOfFile(path, std::nullopt, nullptr).value_or(TQKavritDocumentForm::legacyFile)) {
    case TQKavritDocumentForm::packageFolder:
        type = isTemplate ? kTQKavritPackageTemplateType : kTQKavritPackageDocumentType;
        break;
    case TQKavritDocumentForm::zippedPackage:
    case TQKavritDocumentForm::mainFile:
        type = isTemplate ? kTQKavritZPackageTemplateType : kTQKavritZPackageDocumentType;
        break;
    case TQKavritDocumentForm::legacyFile:
        type = isTemplate ? kTQKavritBinaryTemplateType : kTQKavritBinaryDocumentType;
        break;
    default: break;
    }
    return QString::fromLatin1(type);
}

bool TQIsOpenableDocumentPath(const QString& path) {
    struct stat st {};
    // A missing path passes, a dangling link included, since stat follows links. Other failures,
    // such as a folder that may not be searched, answer false, as do pipes, sockets and devices.
    if (stat(QFile::encodeName(path).constData(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode);
}

QDateTime TQFileCreationDate(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct statx sx {};
    if (statx(AT_FDCWD, name.constData(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) return {};
    // Not every file system records a birth time, so the returned mask decides, with the
    // modification time as the fallback.
    const statx_timestamp& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    // Nanoseconds are cut to milliseconds: 10 s and 250,000,000 ns give 10,250.
    return QDateTime::fromMSecsSinceEpoch(std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

void convertFrom19IfNeeded(TQTextModel& textModel) {
    if (!textModel.needToConvertFrom19()) return;
    AttributedString& text = textModel.text();
    text.addAttributeValueRange(kPageStyleKey, TQPageStyle::defaultPageStyle(), Range{0, text.length()});
}

TQKavritDocumentLoaderAndRenderer::TQKavritDocumentLoaderAndRenderer(const QString& path, const QString& contentType)
    : pageMap_(makeRef<TQPageMap>()) {
    QElapsedTimer timer;
    timer.start();
    loadDocumentFromFile(path, contentType);
    counters_.loadNanoseconds = timer.nsecsElapsed();
}

TQKavritDocumentLoaderAndRenderer::~TQKavritDocumentLoaderAndRenderer() = default;

void TQKavritDocumentLoaderAndRenderer::loadDocumentFromFile(const QString& path, const QString& contentType) {
    creationDate_ = TQFileCreationDate(path);
    openingDate_ = QDateTime::currentDateTime();
    // Every form goes through the one opener, which tells it by content; a content type of the
    // program stands in for the file's extension.
    TQOpenedDocument opened;
    // Returning here leaves the setup, the info, the text model and the flow null, so later
    // methods must check before using them.
    if (!openKavritDocument(path, TQPreviewOpenOptions(contentType), &opened, &error_)) return;
    const Dictionary& dictionary = *opened.dictionary;

    documentSetup_ = Ref<const TQKavritDocumentSetup>(
        objectCast<const TQKavritDocumentSetup>(dictionary.rawObjectForKey(kDocumentDictDocumentSetupKey)));
    const auto* print = objectCast<const TQPrintInfo>(dictionary.rawObjectForKey(kDocumentDictPrintInfoKey));
    if (!documentSetup_) documentSetup_ = TQKavritDocumentSetup::defaultDocumentSetup();
    // A paper size that was made up rather than stored gives way to the print info's. The change
    // is made on a copy because the setup is held as const and may be the default one.
    if (documentSetup_->paperSizeWasSynthesized() && print) {
        Ref<TQKavritDocumentSetup> setup = documentSetup_->copy();
        setup->setPaperSize(print->paperSize());
        documentSetup_ = setup;
    }
    documentInfo_ = Ref<const TQKavritDocumentInfo>(
        objectCast<const TQKavritDocumentInfo>(dictionary.rawObjectForKey(kDocumentDictDocumentInfoKey)));
    if (!documentInfo_) documentInfo_ = makeRef<TQKavritDocumentInfo>();
    textModel_ = opened.textModel;
    if (opened.form == TQKavritDocumentForm::legacyFile) convertFrom19IfNeeded(*textModel_);
    setupFlow();
}

// Needs documentSetup_ and textModel_ in place. The page map gets its paper size before the flow
// is built on it; a setup without a binding direction counts as not right-to-left.
void TQKavritDocumentLoaderAndRenderer::setupFlow() {
    const TQParagraphDirection* binding = documentSetup_->bindingDirection();
    pageMap_->setPaperSize(documentSetup_->paperSize(), binding && binding->isRTL());
    flow_ = std::make_unique<TQDocumentFlow>(*textModel_, *pageMap_);
    flow_->flowOwner().setVariableProvider(this);
}

const TQPlannedPages& TQKavritDocumentLoaderAndRenderer::plannedPages(std::uint64_t mostPages) {
    // A plan made without a limit serves any request. One made for 5 pages serves requests for 1
    // to 5, but not for 6 or for 0, which asks for all pages.
    const bool enough = plannedPageLimit_ == 0 || (mostPages > 0 && mostPages <= plannedPageLimit_);
    if (plannedPages_ && enough) return *plannedPages_;
    // A new plan replaces the contents of the old one in place, so a reference from an earlier
    // call then shows the new pages.
    plannedPages_.emplace();
    plannedPageLimit_ = mostPages;
    if (!flow_) return *plannedPages_;
    *plannedPages_ = flow_->flowUntilSettled(
        {.mostFlows = kTQPreviewMostFlows, .citationAndStoryPointMaps = false, .mostPages = mostPages});
    counters_.flows = std::uint64_t(flow_->flowCount());
    for (const Ref<TQRefreshRangeArray>& refresh : flow_->lastCycle().refreshRanges)
        counters_.refreshRanges += refresh->count();
    const std::vector<std::int64_t>& times = flow_->cycleNanoseconds();
    // The counter array has a fixed size, so cycles beyond it are not recorded.
    std::copy_n(times.begin(), std::min(times.size(), std::size(counters_.flowNanoseconds)), counters_.flowNanoseconds);
    return *plannedPages_;
}

bool TQKavritDocumentLoaderAndRenderer::renderPlannedPages(const TQPlannedPages& pages, TQGraphicsContext& context,
                                                           std::uint64_t pageLimit, bool isPDFContext) {
    const std::uint64_t limit = effectiveLimit(pageLimit);
    std::uint64_t drawn = 0;
    for (const Ref<TQPlannedPage>& planned : pages) {
        if (drawn == limit) break;
        const Ref<TQRenderedPage> page = planned->makeRenderedPage();
        const Size size = drawingSize(page.get());
        // The PDF context is made with its first page already open, so pages are begun from the
        // second on. With three pages to draw, beginPage runs twice and the endPage after the loop
        // closes the third.
        if (isPDFContext && drawn > 0 && !context.beginPage(size)) return false;
        const Rect rect{{0, 0}, size};
        // Restores the state at the end of each pass, before the next page is begun.
        const TQGraphicsStateScope state(context);
        context.setTextMatrix(AffineTransform());
        context.setFillColor(TQContextColor{1, 1, 1, 1});
        // Paints the paper white first, so a planned page that yields no rendered page still comes
        // out as a blank page and counts towards the limit.
        context.fillRect(rect);
        if (page) {
            page->setPageBoundsOrigin({0, 0});
            page->renderInRect(rect, &context, kTQRenderPreview, nullptr);
        }
        ++drawn;
    }
    return !isPDFContext || context.endPage();
}

bool TQKavritDocumentLoaderAndRenderer::renderToPDF(std::vector<std::uint8_t>* out, std::uint64_t pageLimit,
                                                    Error* error) {
    out->clear();
    // The full plan is made before firstPageSize asks for one page, which this plan already
    // covers. In the other order a one-page plan would be laid out and then thrown away.
    const TQPlannedPages& pages = plannedPages();
    const Size first = firstPageSize();
    auto pdf = TQGraphicsContext::makePDF(out, first.width, first.height);
    if (!pdf) {
        TQSetError(error, Error(QStringLiteral("TQKavritPeek"), 2, QStringLiteral("no PDF context")));
        return false;
    }
    const bool drawn = renderPlannedPages(pages, *pdf, pageLimit, true);
    // The context is finished even after a failed drawing, as finish stands first in the
    // condition. Either failure empties the output, so no partial PDF is left for the caller.
    if (!pdf->finish(error) || !drawn) {
        out->clear();
        // Keeps a message finish has already given; the general text serves when the drawing
        // failed and finish did not.
        if (error && error->text().isEmpty())
            TQSetError(error, Error(QStringLiteral("TQKavritPeek"), 2, QStringLiteral("the PDF could not be drawn")));
        return false;
    }
    return true;
}

bool TQKavritDocumentLoaderAndRenderer::renderToThumbnailContext(TQGraphicsContext& context) {
    const TQPlannedPages& pages = plannedPages(1);
    // An empty plan counts as success and leaves the context untouched.
    if (pages.empty()) return true;
    return renderPlannedPages(TQPlannedPages{pages.front()}, context, 1, false);
}

// Reads the size from the planned page's model, without making a rendered page, and needs a plan
// of only one page.
Size TQKavritDocumentLoaderAndRenderer::firstPageSize() {
    const TQPlannedPages& pages = plannedPages(1);
    if (pages.empty() || !pages.front()->pageModel()) return {kTQPreviewEmptyPageSide, kTQPreviewEmptyPageSide};
    const Size size = pages.front()->pageModel()->pageBounds().size;
    if (!(size.width > 0) || !(size.height > 0)) return {kTQPreviewEmptyPageSide, kTQPreviewEmptyPageSide};
    return size;
}

// The flow's owner has this object as its variable provider. Without document info, as after a
// failed open, the answer is a null string.
QString TQKavritDocumentLoaderAndRenderer::getVariableStringWithIndex(std::uint64_t index) const {
    return documentInfo_ ? documentInfo_->variableWithIndex(std::size_t(index)) : QString();
}

}  // namespace kavrit::preview

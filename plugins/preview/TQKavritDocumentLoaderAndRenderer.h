#pragma once
// The preview plug-in's one document object: opens a document file through the one opener, as the
// window and the tools open it (openKavritDocument of interchange/open: the form told by content,
// then by extension; a package folder, a zipped package read in memory, a lone main file or a
// legacy single file, and any other form imported into the factory template), lays it out with
// the document flow (TQDocumentFlow) and draws its pages into a PDF or a thumbnail context. It is the flow's variable provider (creation and
// opening dates, the document information's variables) and owns the page map.
//
// The pages are flowed once, on first use, and a second time only when the first flow's
// cross-reference map has changed references (kTQPreviewMostFlows: there is no third flow, the
// references still changing are then marked potentially problematic). The second flow takes the
// lines outside the changed references' refresh ranges from the first through the line cache.
// No citation or story point maps are made.
//
// Failures: a file that cannot be read leaves the loader without a text model (isLoaded false,
// the reason in error()); it then has no pages and draws nothing. Drawing answers false when the
// context failed. The page limit of a PDF is capped at kTQPreviewMostPages (0 means that many).
// One loader serves one request on one thread; loaders on different threads are independent.

#include "interchange/open/TQDocumentOpening.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQPageMap.h"
#include "layout/TQPlannedPage.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "model/content/TQTextModel.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQDocumentInfo.h"

#include "platform/foundation/Exception.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit::preview {

// The content type identifiers of the program, the four package types first.
inline const char* const kTQKavritPackageDocumentType = "com.wuntar.kavrit.package.document";
inline const char* const kTQKavritPackageTemplateType = "com.wuntar.kavrit.package.template";
inline const char* const kTQKavritZPackageDocumentType = "com.wuntar.kavrit.zpackage.document";
inline const char* const kTQKavritZPackageTemplateType = "com.wuntar.kavrit.zpackage.template";
inline const char* const kTQKavritBinaryDocumentType = "com.wuntar.kavrit.binary.document";
inline const char* const kTQKavritBinaryTemplateType = "com.wuntar.kavrit.binary.template";

// The flows of a preview: the first, and one more when references changed.
inline constexpr int kTQPreviewMostFlows = 2;
// The most pages a preview draws, whatever its limit.
inline constexpr std::uint64_t kTQPreviewMostPages = 2000;
// The size of a thumbnail without pages, and of a page that makes no rendering.
inline constexpr double kTQPreviewEmptyPageSide = 100;

// True for the four package types.
bool TQIsKavritPackageType(const QString& contentType);
// The opener's options for a file of the content type: the program's six types name their form
// and template in place of the file's extension; any other type leaves both to the extension.
TQDocumentOpenOptions TQPreviewOpenOptions(const QString& contentType);
// Any other content type (a file the opener imports, or one it cannot tell).
inline const char* const kTQOtherContentType = "public.data";
// The content type of a file as the opener tells its form (documentFormOfFile: content first,
// then extension): a package folder, a zipped package (a lone main file with it), a legacy single
// file (a file whose form cannot be told too), any other form kTQOtherContentType; the extension
// (".kavtem", ".ktem") tells a template.
QString TQKavritContentTypeOfFile(const QString& path);
// Whether the path may be opened as a document: a regular file or a folder (through links), or
// nothing at all (the opening then says what is missing). A FIFO, socket or device is not: opening
// one could block or never end.
bool TQIsOpenableDocumentPath(const QString& path);
// The file's birth time where the file system keeps one, else its modification time; null when
// the file cannot be asked.
QDateTime TQFileCreationDate(const QString& path);

// Puts the default page style over the whole text when the model still needs the conversion of
// documents of the page-model form (the mark stays set).
void convertFrom19IfNeeded(TQTextModel& textModel);

// What the flows of a loader did, for tests and benchmarks (the document flow's counters tell the
// lines each flow built and reused).
struct TQPreviewFlowCounters {
    std::uint64_t flows = 0;
    std::uint64_t refreshRanges = 0;  // given to the second flow
    std::int64_t loadNanoseconds = 0;
    std::int64_t flowNanoseconds[kTQPreviewMostFlows] = {0, 0};
};

class TQKavritDocumentLoaderAndRenderer final : public TQTextVariableProvider {
public:
    // Loads the file (loadDocumentFromFile).
    TQKavritDocumentLoaderAndRenderer(const QString& path, const QString& contentType);
    ~TQKavritDocumentLoaderAndRenderer() override;
    TQKavritDocumentLoaderAndRenderer(const TQKavritDocumentLoaderAndRenderer&) = delete;
    TQKavritDocumentLoaderAndRenderer& operator=(const TQKavritDocumentLoaderAndRenderer&) = delete;

    bool isLoaded() const { return bool(textModel_); }
    const Error& error() const { return error_; }
    const Ref<TQTextModel>& textModel() const { return textModel_; }
    const Ref<const TQKavritDocumentSetup>& documentSetup() const { return documentSetup_; }
    const Ref<const TQKavritDocumentInfo>& documentInfo() const { return documentInfo_; }

    // The laid-out pages, flowed on first use; empty without a text model. With mostPages above 0
    // only that many pages are laid out (the text after them is not), and pages already flowed
    // serve when there are as many; the whole text flows again when more are asked.
    const TQPlannedPages& plannedPages(std::uint64_t mostPages = 0);

    // Draws the pages in order, up to the limit (0: kTQPreviewMostPages), each on white with the
    // render options of previews. In a PDF context each page but the first begins a page of its
    // size (the first is the one the context was made with). False when the context failed.
    bool renderPlannedPages(const TQPlannedPages& pages, TQGraphicsContext& context, std::uint64_t pageLimit,
                            bool isPDFContext);
    // A PDF of the pages up to the limit, its first page of the first page's size; false with the
    // reason when it could not be made (out is then empty).
    bool renderToPDF(std::vector<std::uint8_t>* out, std::uint64_t pageLimit, Error* error);
    // The first page only, not as a PDF page; only that page is laid out (its total of pages is
    // then the pages laid out).
    bool renderToThumbnailContext(TQGraphicsContext& context);
    // 100 x 100 without pages; else the first page's paper size, 100 x 100 when it has no page
    // model. Lays out the first page when nothing was laid out yet.
    Size firstPageSize();

    // ---- the flows
    // The document flow over the text model and page map; null without a text model. Its maps,
    // counters and planned pages are the last flow's once plannedPages was asked.
    const TQDocumentFlow* documentFlow() const { return flow_.get(); }
    std::uint64_t lastFlowPageCount() const { return flow_ ? flow_->flowOwner().lastFlowPageCount() : 0; }
    const TQPageMap& pageMap() const { return *pageMap_; }
    const TQPreviewFlowCounters& counters() const { return counters_; }

    // ---- TQTextVariableProvider
    QDateTime creationDate() const override { return creationDate_; }
    QDateTime openingDate() const override { return openingDate_; }
    QString getVariableStringWithIndex(std::uint64_t index) const override;

private:
    void loadDocumentFromFile(const QString& path, const QString& contentType);
    void setupFlow();

    Ref<TQTextModel> textModel_;
    QDateTime creationDate_;
    QDateTime openingDate_;
    Ref<const TQKavritDocumentSetup> documentSetup_;
    Ref<const TQKavritDocumentInfo> documentInfo_;
    Ref<TQPageMap> pageMap_;
    std::unique_ptr<TQDocumentFlow> flow_;
    std::optional<TQPlannedPages> plannedPages_;
    std::uint64_t plannedPageLimit_ = 0;  // of plannedPages_: 0 the whole text
    TQPreviewFlowCounters counters_;
    Error error_;
};

}  // namespace kavrit::preview

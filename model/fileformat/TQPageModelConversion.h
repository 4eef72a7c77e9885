#pragma once
// The conversion of documents of the page-model form: the oldest documents kept their pages as a
// list of page models, each with its own page attributes and columns, where the present model
// keeps page attributes in the text over page ranges separated by page-style breaks. Once the
// offset at which each old page began is known, every page that starts right after a form feed and
// whose attributes differ from the page before turns that form feed into a page-style break, and
// each range gets the attributes of its pages.
//
// The page starts are what the old layout finds, laying the text into the page models' columns
// through the box provider below. The layout binds that run (TQOldLayoutRunnerHook) at start-up;
// a program without layout keeps TQPageStartsFromFormFeeds: when the text holds one form feed
// fewer than there are page models, each page starts after one; otherwise TQConvertPageModelText
// gives the whole text the first page's attributes (logged).
//
// Threads: a conversion runs on the loading thread over a text model nobody else holds yet; the
// providers belong to that one run.

#include "model/styles/TQPageModel.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hook.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kavrit {

class TQAutotitleSetup;
class TQKavritDocumentInfo;
class TQNoteStreamContainer;
class TQOperationProgressNotifier;

using TQPageModelList = std::vector<Ref<TQPageModel>>;

// Hands the old layout one frame per page and records where each page's text began. Page numbers
// go to the page models as they are handed out: from 1, or from the origin of a page model that
// starts a new count. Page-number fields show "##" during the conversion.
class TQPageModelConversionBoxProvider {
public:
    explicit TQPageModelConversionBoxProvider(TQPageModelList pageModels);

    // The page start offsets recorded so far, in page order.
    const std::vector<std::uint64_t>& offsets() const { return offsets_; }

    // Page number 1, the first page model next, no offsets, the next page starting at 0.
    void frameProviderStart();
    void frameProviderEnd() {}
    // The next page model's first column without header and footer (past the last page model the
    // last one again; the zero rectangle without page models), numbering it.
    Rect getNextFrame();
    // The laid-out page: the logical range of its frame (none without a frame strike). Records the
    // page's start and moves the next start past its length.
    void setFrameStrike(std::optional<Range> frameLogicalRange);
    bool canBreakOverPages() const { return true; }
    void loadPageModelForOffset(std::uint64_t) {}
    QString getPageNumberString() const { return QStringLiteral("##"); }
    QString getTotalPageNumberString() const { return QStringLiteral("##"); }

private:
    TQPageModelList pageModels_;
    std::vector<std::uint64_t> offsets_;
    std::uint64_t pageModelIterator_ = 0;
    std::int64_t effectivePageNumber_ = 1;
    std::uint64_t lastPageStart_ = 0;
};

// The document variables and dates the old layout shows while converting.
class TQPRE19ConversionTextVariableProvider {
public:
    TQPRE19ConversionTextVariableProvider(Ref<const TQKavritDocumentInfo> documentInfo, QDateTime creationDate,
                                          QDateTime openingDate);
    const QDateTime& creationDate() const { return creationDate_; }
    const QDateTime& openingDate() const { return openingDate_; }
    // The document information's variable (empty without information).
    QString getVariableStringWithIndex(std::size_t index) const;
    std::uint64_t changeCount() const { return 1; }

private:
    QDateTime creationDate_;
    QDateTime openingDate_;
    Ref<const TQKavritDocumentInfo> documentInfo_;
};

// Gives the text its page ranges from the page starts: pages starting after a form feed whose
// converted attributes differ (deeply) from those of the page before begin a range, the form feed
// becoming a page-style break; pages starting mid-paragraph never do. Offsets past the page models
// are ignored.
void TQConvertFromPre19FormatWithPageModels(AttributedString& text, const TQPageModelList& pageModels,
                                            const std::vector<std::uint64_t>& offsets);

// The page starts when the text holds exactly one form feed fewer than there are page models (0
// and each offset after a form feed); nothing otherwise.
std::optional<std::vector<std::uint64_t>> TQPageStartsFromFormFeeds(const AttributedString& text,
                                                                    std::size_t pageModelCount);

// One run of the old layout: the text laid out page by page into the box provider's frames, with
// the document's note streams and autotitle setup (either may be null) and the variables of the
// conversion. The text is only read; the provider records the page starts.
struct TQOldLayoutRun {
    const AttributedString* text = nullptr;
    const TQNoteStreamContainer* noteStreams = nullptr;
    const TQAutotitleSetup* autotitleSetup = nullptr;
    const TQPRE19ConversionTextVariableProvider* variableProvider = nullptr;
    TQPageModelConversionBoxProvider* boxProvider = nullptr;
    TQOperationProgressNotifier* progress = nullptr;
};
using TQOldLayoutRunner = std::function<void(const TQOldLayoutRun& run)>;
// Bound by the layout at start-up; absent, the form-feed page starts stand in.
Hook<TQOldLayoutRunner>& TQOldLayoutRunnerHook();

// What the old layout of a page-model document reads besides its text; all may be null.
struct TQPageModelDocument {
    const TQNoteStreamContainer* noteStreams = nullptr;
    const TQAutotitleSetup* autotitleSetup = nullptr;
    const TQKavritDocumentInfo* documentInfo = nullptr;
};

// Converts the text of a page-model document: the page starts the old layout finds through the box
// provider (with the current date as creation and opening date), or without the layout the
// form-feed stand-in above, then TQConvertFromPre19FormatWithPageModels; when the stand-in knows
// no starts, the whole text takes the first page's attributes (logged).
void TQConvertPageModelText(AttributedString& text, const TQPageModelList& pageModels,
                            const TQPageModelDocument& document = {});

}  // namespace kavrit

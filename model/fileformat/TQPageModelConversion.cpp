/*
 * Moves page attributes from a list of page models into the text. TQConvertPageModelText chooses
 * how the page starts are found: a bound old layout runs over the box provider, otherwise the form
 * feeds are counted and the provider is driven by hand. Either way the provider numbers the page
 * models and collects one offset per frame, and TQConvertFromPre19FormatWithPageModels then
 * matches offset i with page model i. The page models are shared references, so their page numbers
 * change in place.
 */
#include "model/fileformat/TQPageModelConversion.h"

#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

namespace kavrit {

namespace {

constexpr char16_t kFormFeed = 0x000C;

}  // namespace

TQPageModelConversionBoxProvider::TQPageModelConversionBoxProvider(TQPageModelList pageModels)
    : pageModels_(std::move(pageModels)) {}

void TQPageModelConversionBoxProvider::frameProviderStart() {
    effectivePageNumber_ = 1;
    pageModelIterator_ = 0;
    offsets_.clear();
    lastPageStart_ = 0;
}

Rect TQPageModelConversionBoxProvider::getNextFrame() {
    if (pageModels_.empty()) return Rect{};
    const bool inside = pageModelIterator_ < pageModels_.size();
    TQPageModel& page = *pageModels_[inside ? pageModelIterator_ : pageModels_.size() - 1];
    // Only a page model reached for the first time may restart the count; the last one handed out
    // again keeps counting on. With a third page of origin 5 the pages get 1, 2, 5, 6.
    if (inside && page.isStartOfNewCount()) effectivePageNumber_ = page.countOrigin();
    page.setEffectivePageNumber(effectivePageNumber_);
    ++pageModelIterator_;
    ++effectivePageNumber_;
    return page.columnRectMinusHeaderAndFooter();
}

void TQPageModelConversionBoxProvider::setFrameStrike(std::optional<Range> frameLogicalRange) {
    // A given range overrides the running start. Without one the offset is still recorded, so
    // offsets stay aligned with page models: {0, 3}, none, {3, 2} records 0, 3, 3.
    if (frameLogicalRange) lastPageStart_ = frameLogicalRange->location;
    offsets_.push_back(lastPageStart_);
    lastPageStart_ += frameLogicalRange ? frameLogicalRange->length : 0;
}

void TQConvertFromPre19FormatWithPageModels(AttributedString& text, const TQPageModelList& pageModels,
                                            const std::vector<std::uint64_t>& offsets) {
    std::uint64_t end = 0;  // the text before it has its page attributes
    Ref<const Dictionary> last;
    for (std::size_t i = 0; i < offsets.size() && i < pageModels.size(); ++i) {
        const std::uint64_t o = offsets[i];
        if (o > text.length()) break;
        // Offset 0 has no character before it and always passes. A page that fails here leaves the
        // last attributes untouched, so its text stays in the range already open.
        if (o != 0 && text.string().at(static_cast<qsizetype>(o - 1)).unicode() != kFormFeed) continue;
        Ref<const Dictionary> attributes = pageModels[i]->convertedAttributesDict();
        // Example: "ab", form feed, "cd" with starts 0 and 3 and differing pages. At 3 the range
        // {0, 3}, form feed included, gets the first page's attributes, and the rest {3, 2} gets
        // the second's after the loop. When a page starts at 0 again, nothing precedes it to
        // close, and its attributes simply replace the earlier ones.
        if (o > end && !(last && attributes->isDeeplyEqual(*last, false))) {
            if (last) text.addAttributesRange(*last, {end, o - end});
            // One character replaces one, so the text length and the offsets still to come stay
            // valid.
            text.replaceCharactersInRangeWithString({o - 1, 1}, QString(QChar(TQPageStyleBreakCharacter)));
            end = o;
        }
        last = std::move(attributes);
    }
    // The last range has no following page to close it; it is skipped when the last break ends the
    // text.
    if (last && text.length() > end) text.addAttributesRange(*last, {end, text.length() - end});
}

std::optional<std::vector<std::uint64_t>> TQPageStartsFromFormFeeds(const AttributedString& text,
                                                                    std::size_t pageModelCount) {
    if (pageModelCount == 0) return std::nullopt;
    // A form feed at the very end still starts a page, an empty one at the text's length: "a",
    // form feed, "b", form feed gives 0, 2, 4 and needs three page models.
    std::vector<std::uint64_t> starts{0};
    const QString& s = text.string();
    for (qsizetype i = s.indexOf(QChar(kFormFeed)); i >= 0; i = s.indexOf(QChar(kFormFeed), i + 1))
        starts.push_back(static_cast<std::uint64_t>(i) + 1);
    if (starts.size() != pageModelCount) return std::nullopt;
    return starts;
}

Hook<TQOldLayoutRunner>& TQOldLayoutRunnerHook() {
    static Hook<TQOldLayoutRunner> hook("TQOldLayoutRunner");
    return hook;
}

void TQConvertPageModelText(AttributedString& text, const TQPageModelList& pageModels,
                            const TQPageModelDocument& document) {
    if (pageModels.empty()) return;
    if (const TQOldLayoutRunner& runOldLayout = TQOldLayoutRunnerHook().get()) {
        const QDateTime now = QDateTime::currentDateTime();
        const TQPRE19ConversionTextVariableProvider variables(Ref<const TQKavritDocumentInfo>(document.documentInfo),
                                                              now, now);
        TQPageModelConversionBoxProvider provider(pageModels);
        runOldLayout({.text = &text,
                      .noteStreams = document.noteStreams,
                      .autotitleSetup = document.autotitleSetup,
                      .variableProvider = &variables,
                      .boxProvider = &provider,
                      .progress = nullptr});
        TQConvertFromPre19FormatWithPageModels(text, pageModels, provider.offsets());
        return;
    }
    const std::optional<std::vector<std::uint64_t>> starts = TQPageStartsFromFormFeeds(text, pageModels.size());
    if (!starts) {
        TQLog_imp(1, QStringLiteral("Converting layout from old format: %1 pages without their page starts; the "
                                    "text takes the first page's attributes")
                         .arg(pageModels.size()));
        if (text.length() > 0)
            text.addAttributesRange(*pageModels.front()->convertedAttributesDict(), {0, text.length()});
        return;
    }
    // The pages handed out as the old layout would, one frame each.
    TQPageModelConversionBoxProvider provider(pageModels);
    // The frames are dropped; getNextFrame is called for the page numbers it sets, and must come
    // once per page, in order.
    provider.frameProviderStart();
    for (std::size_t i = 0; i < starts->size(); ++i) {
        (void)provider.getNextFrame();
        const std::uint64_t end = i + 1 < starts->size() ? (*starts)[i + 1] : text.length();
        provider.setFrameStrike(Range{(*starts)[i], end - (*starts)[i]});
    }
    provider.frameProviderEnd();
    TQConvertFromPre19FormatWithPageModels(text, pageModels, provider.offsets());
}

}  // namespace kavrit

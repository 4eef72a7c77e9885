// The string model's services that do not edit the text in the user's sense: spelling marks,
// the statistics cache, rendering-cache clean-up, average text height, styles in use and the
// replacement of style combinations.

#include "model/strings/TQString.h"

#include "model/strings/TQAttributeReplaceItem.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQOverrideCleanup.h"
#include "model/strings/TQSAAttributeReplace.h"
#include "model/strings/TQSADeepAttributeApplication.h"
#include "model/strings/TQSpellingMarks.h"
#include "model/strings/TQTextMetricsServices.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

Hook<TQTextRunMetricsProvider>& TQTextRunMetricsProviderHook() {
    static Hook<TQTextRunMetricsProvider> hook("TQTextRunMetricsProvider");
    return hook;
}

namespace {

void addOnce(std::vector<ObjectRef>& list, const ObjectRef& value) {
    if (!value) return;
    if (std::none_of(list.begin(), list.end(), [&](const ObjectRef& o) { return o.get() == value.get(); }))
        list.push_back(value);
}

// Over the longest effective runs inside the range.
std::vector<ObjectRef> collectStyles(const AttributedString& s, Range range, std::vector<ObjectRef>& overriden,
                                     const QString& key, bool (*hasOverrides)(const Dictionary&), bool listOnly) {
    std::vector<ObjectRef> styles;
    overriden.clear();
    TQRaiseIfRangeOutsideString(s, range, "collectStylesInRange:overridenStyles:");
    for (std::uint64_t offset = range.location; offset < range.end();) {
        Range run;
        const AttributedString::Attributes attributes =
            s.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, range);
        if (!listOnly || attributes->containsKey(kListLevel)) {
            const ObjectRef style = attributes->objectForKey(key);
            addOnce(styles, style);
            if (hasOverrides(*attributes)) addOnce(overriden, style);
        }
        offset = std::max(run.end(), offset + 1);
    }
    return styles;
}

}  // namespace

void TQString::setMisspelledRangePassOn(Range range, bool passOn) {
    TQRaiseIfRangeOutsideString(*text_, range, "setMisspelledRange:passOn:");
    text_->addAttributeValueRange(kCharacterSpellingKey, ObjectRef(TQBool::yes()), range);
    if (passOn) flushChangesWithoutUndo();
}

bool TQString::removeSpellingMarksInRange(Range range) {
    if (!::kavrit::removeSpellingMarksInRange(*text_, range)) return false;
    flushChangesWithoutUndo();
    return true;
}

void TQString::checkSpellingInRange(Range range, TQSpellCheckerService* spellChecker, const TQDigOptions& options) {
    ::kavrit::checkSpellingInRange(*text_, range, spellChecker, options);
}

bool TQString::removeSpellingAttributes(const TQDigOptions& options) {
    return ::kavrit::removeSpellingAttributes(*text_, options);
}

void TQString::collectGeneralStatisticsAutotitleSetupOptions(TQGeneralStatistics* statistics,
                                                             const TQAutotitleSetup* autotitleSetup,
                                                             std::uint64_t options) {
    if (!statisticsCacheValid_ || statisticsCacheOptions_ != options) {
        statisticsCache_ = TQGeneralStatistics{};
        collectGeneralStatisticsInRangeAutotitleSetupOptionsScanPageRanges(
            *text_, &statisticsCache_, Range{0, text_->length()}, autotitleSetup, options, true);
        statisticsCacheOptions_ = options;
        statisticsCacheValid_ = true;
    }
    if (statistics) *statistics = statisticsCache_;
}

void TQString::removeRedundantOverridesAndClearRenderingCaches() {
    const TQModificationScope<TQString> bracket(*this);
    cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(*text_, true, true,
                                                                                                true, nullptr);
    demage_.changeInRange(Range{0, text_->length()});
}

void TQString::cleanupRenderingCachesAndRefresh() {
    const TQModificationScope<TQString> bracket(*this);
    cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(*text_, false, true,
                                                                                                true, nullptr);
    demage_.changeInRange(Range{0, text_->length()});
}

double TQString::avarageTextHeightInRange(Range range) const {
    if (range.length == 0) {
        TQLog_imp(1, QStringLiteral("Zero range in avarageTextHeightInRange"));
        return 12.0;
    }
    TQRaiseIfRangeOutsideString(*text_, range, "avarageTextHeightInRange:");
    const TQTextRunMetricsProvider& metrics = TQTextRunMetricsProviderHook().get();
    double sum = 0;
    std::uint64_t runs = 0;
    for (std::uint64_t offset = range.location; offset < range.end();) {
        Range run;
        const AttributedString::Attributes attributes = text_->attributesAtIndex(offset, &run);
        if (metrics) {
            const TQTextRunMetrics m = metrics(*attributes, 1.0);
            sum += m.ascent + m.descent + m.leading;
        }
        ++runs;
        offset = std::max(run.end(), offset + 1);
    }
    return sum / double(runs);
}

std::vector<ObjectRef> TQString::collectPageStylesInRange(Range range, std::vector<ObjectRef>& overridenStyles) const {
    return collectStyles(*text_, range, overridenStyles, kPageStyleKey, hasPageStyleOverrides, false);
}

std::vector<ObjectRef> TQString::collectSectionStylesInRange(Range range,
                                                             std::vector<ObjectRef>& overridenStyles) const {
    return collectStyles(*text_, range, overridenStyles, kSectionStyleKey, hasSectionStyleOverrides, false);
}

std::vector<ObjectRef> TQString::collectListStylesInRange(Range range, std::vector<ObjectRef>& overridenStyles) const {
    return collectStyles(*text_, range, overridenStyles, kListStyleKey, hasListStyleOverrides, true);
}

Ref<TQAttributeReplaceItemArray>
TQString::collectCharacterAttributesCombinationsStyleSet(TQOperationProgressNotifier* progress,
                                                         const Ref<const TQStyleSet>& styleSet) const {
    auto items = makeRef<TQAttributeReplaceItemArray>();
    addCharacterAttributeItemsToArrayStyleSetProgressIndicatorDigInFloatingTextBoxes(*text_, *items, styleSet, progress,
                                                                                     true);
    return items;
}

Ref<TQAttributeReplaceItemArray>
TQString::collectParagraphAttributesCombinationsStyleSet(TQOperationProgressNotifier* progress,
                                                         const Ref<const TQStyleSet>& styleSet) const {
    auto items = makeRef<TQAttributeReplaceItemArray>();
    addParagraphAttributeItemsToArrayStyleSetProgressIndicatorDigInFloatingTextBoxes(*text_, *items, styleSet, progress,
                                                                                     true);
    return items;
}

void TQString::replaceCharacterStylesParagraphStylesProgressIndicatorChangeAuthor(
    const TQAttributeReplaceItemArray* characterItems, const TQAttributeReplaceItemArray* paragraphItems,
    TQOperationProgressNotifier* progress, const Ref<const TQChangeAuthor>& changeAuthor) {
    const double timeStamp = TQCurrentTimeStamp();
    const auto copy = makeRef<AttributedString>(*text_);
    const bool characters = characterItems && characterItems->count() > 0;
    if (characters)
        replaceCharacterStylesFirstPassDigInFloatingTextBoxesProgressIndicatorChangeAuthorTimeStamp(
            *copy, *characterItems, true, true, progress, changeAuthor, timeStamp);
    if (paragraphItems && paragraphItems->count() > 0)
        replaceParagraphStylesFirstPassDigInFloatingTextBoxesProgressIndicatorChangeAuthorTimeStamp(
            *copy, *paragraphItems, !characters, true, progress, changeAuthor, timeStamp);
    setStringWithUndo(*copy);
}

}  // namespace kavrit

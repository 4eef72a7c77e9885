#include "model/strings/TQOverrideCleanup.h"

#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQModelString.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleContext.h"

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQColorValue.h"

#include "platform/foundation/ScopeGuard.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kavrit {

namespace {

using Attributes = AttributedString::Attributes;

const QString kDefaultFontFamily = QStringLiteral("Helvetica Neue");
const QString kDefaultFontFace = QStringLiteral("Regular");
constexpr double kDefaultFontSize = 12;

// The tables and notes whose texts the pass is inside, so that a text holding its own container
// is not entered again.
using ContainerPath = std::vector<const Object*>;
// A pass makes a new dictionary a run it changes and shares equal ones over the whole pass, the
// texts inside included (AttributesSharing): the runs of a long text or of many notes then hold a
// few dictionaries rather than one each.

// What a pass makes of a run's attributes, by dictionary: the runs that share one (as readers make
// them) are worked out once. An entry holds its dictionary, so no other takes its address; the
// entries are dropped every so often, so a pass over runs of their own dictionaries keeps few old
// ones alive.
class RunResults {
public:
    // make() answers the run's new attributes, or null to leave the run as it is.
    template <class Make>
    Attributes resultFor(const Attributes& attributes, Make&& make) {
        if (const auto it = results_.find(attributes.get()); it != results_.end()) return it->second.second;
        if (results_.size() >= kMaximumEntries) results_.clear();
        Attributes result = make();
        results_.emplace(attributes.get(), std::pair(attributes, result));
        return result;
    }

private:
    static constexpr std::size_t kMaximumEntries = 1024;
    std::unordered_map<const Dictionary*, std::pair<Attributes, Attributes>> results_;
};

// Calls fn with the container on the path, unless the pass is inside it already; the path is
// restored however fn ends.
template <class Fn>
void insideContainer(ContainerPath& path, const Object* container, Fn&& fn) {
    if (std::find(path.begin(), path.end(), container) != path.end()) return;
    path.push_back(container);
    const ScopeExit leave([&path] { path.pop_back(); });
    fn();
}

// Calls handle(attributes, run) once a run of longest effective range, from offset 0 to the end.
// handle may change attributes over the run but not the text.
template <class Handle>
void walkRuns(AttributedString& s, TQOperationProgressNotifier* notifier, const char* phase, Handle&& handle) {
    if (notifier) notifier->phaseDidStart(TQEnumLocalizedString(phase));
    int counter = 0;
    std::uint64_t offset = 0;
    while (offset < s.length()) {
        const std::uint64_t length = s.length();
        Range run;
        const Attributes attributes =
            s.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, Range{offset, length - offset});
        if (++counter == kTQProgressRunInterval) {
            if (notifier)
                notifier->updatePhaseProgress(static_cast<double>(offset) / static_cast<double>(length) * 100.0);
            counter = 0;
        }
        handle(attributes, run);
        offset = run.end();
    }
    if (notifier) notifier->phaseDidFinish();
}

template <class Style>
void appendRedundantKeys(std::vector<QString>& keys, const Dictionary& attributes, const QString& styleKey) {
    if (const auto* style = attributes.valueForKey<Style>(styleKey)) {
        const std::vector<QString> redundant = style->collectRedundentOverrideKeys(attributes);
        keys.insert(keys.end(), redundant.begin(), redundant.end());
    }
}

void cleanup(AttributedString& s, const TQOverrideCleanupOptions& options, TQOperationProgressNotifier* notifier,
             ContainerPath& path, AttributesSharing& shared, RunResults& results);

// The options a text held by the one being cleaned is cleaned with: its headers and footers stay.
TQOverrideCleanupOptions forNestedText(TQOverrideCleanupOptions options) {
    options.digIntoHooters = false;
    return options;
}

// Calls fn with each cell's text for change in place, unless the table is being walked already.
template <class Fn>
void forEachCellText(const TQTable& table, ContainerPath& path, Fn&& fn) {
    insideContainer(path, &table, [&] {
        for (const Ref<const TQTableCell>& cell : table.cells())
            if (cell)
                if (const Ref<AttributedString> contents = cell->willChangeContents()) fn(*contents);
    });
}

void cleanupRun(AttributedString& s, const Attributes& runAttributes, Range run,
                const TQOverrideCleanupOptions& options, ContainerPath& path, AttributesSharing& shared,
                RunResults& results) {
    const Dictionary& attributes = *runAttributes;
    if (const auto* table = attributes.valueForKey<TQTable>(kInlineTableKey)) {
        forEachCellText(*table, path, [&](AttributedString& text) {
            cleanup(text, forNestedText(options), nullptr, path, shared, results);
        });
        if (options.clearRenderingCaches) table->clearCache(false);
    }
    if (const auto* note = attributes.valueForKey<TQNote>(kInlineNoteKey)) {
        insideContainer(path, note, [&] {
            if (const Ref<AttributedString> text = note->text())
                cleanup(*text, forNestedText(options), nullptr, path, shared, results);
        });
        if (options.clearRenderingCaches) note->flushCaches();
    }
    if (!options.removeOverrides) return;
    const Attributes cleaned = results.resultFor(runAttributes, [&]() -> Attributes {
        std::vector<QString> keys;
        appendRedundantKeys<TQCharacterStyle>(keys, attributes, kCharacterStyleKey);
        appendRedundantKeys<TQParagraphStyle>(keys, attributes, xml_paragraph_style);
        appendRedundantKeys<TQListStyle>(keys, attributes, kListStyleKey);
        appendRedundantKeys<TQSectionStyle>(keys, attributes, kSectionStyleKey);
        appendRedundantKeys<TQPageStyle>(keys, attributes, kPageStyleKey);
        if (keys.empty()) return nullptr;
        auto without = makeRef<Dictionary>(attributes);
        without->removeObjectsForKeys(keys);
        return shared.share(std::move(without));
    });
    if (cleaned) s.setAttributesRange(cleaned, run);
}

// Each page range's header and footer texts, cleaned as copies that replace them over the range.
void cleanupHooters(AttributedString& s, const TQOverrideCleanupOptions& options, ContainerPath& path,
                    AttributesSharing& shared, RunResults& results) {
    std::uint64_t start = 0;
    while (start < s.length()) {
        const std::uint64_t end = findPageRangeEnd(s, start);
        const Attributes attributes = s.attributesAtIndex(start);
        Dictionary cleaned;
        for (const QString& key : allHooterTextOverrideKeys()) {
            const auto* text = attributes->valueForKey<AttributedString>(key);
            if (!text) continue;
            auto copy = makeRef<AttributedString>(*text);
            cleanup(*copy, forNestedText(options), nullptr, path, shared, results);
            cleaned.setObjectForKey(ObjectRef(Ref<const AttributedString>(copy)), key);
        }
        if (!cleaned.isEmpty()) s.addAttributesRange(cleaned, Range{start, end - start});
        start = end;
    }
}

void cleanup(AttributedString& s, const TQOverrideCleanupOptions& options, TQOperationProgressNotifier* notifier,
             ContainerPath& path, AttributesSharing& shared, RunResults& results) {
    if (!options.removeOverrides && !options.clearRenderingCaches) return;
    walkRuns(s, notifier, "Removing redundant overrides...", [&](const Attributes& attributes, Range run) {
        cleanupRun(s, attributes, run, options, path, shared, results);
    });
    if (options.digIntoHooters && s.length() > 0) cleanupHooters(s, options, path, shared, results);
}

// The family and default face of the run's main font, and its size.
struct RunFont {
    QString family;
    QString face;
    double size;
};

RunFont runFont(const Dictionary& attributes) {
    QString family = kDefaultFontFamily;
    if (const auto* font = attributes.valueForKey<TQCharacterFont>(kCharacterMainFontKey); font && font->family())
        family = *font->family();
    QString face = kDefaultFontFace;
    // A family the fonts do not know keeps its name, so the style holds a substitute of it.
    if (const Ref<const TQCharacterFont> reduced = TQCharacterFont::characterFontWithDefaultFaceOfFamily(family);
        reduced && reduced->family()) {
        family = *reduced->family();
        if (reduced->face()) face = *reduced->face();
    }
    double size = kDefaultFontSize;
    if (const auto* number = attributes.valueForKey<Number>(kCharacterMainSizeKey)) {
        const double value = number->doubleValue();
        if (std::isfinite(value) && value > 0) size = value;
    }
    return {family, face, size};
}

// With a context, one pass makes each style (family, face, size) once: the context matches it once
// and every run of the same font shares the answer, so a pass is linear in the runs.
using ConsolidatedStyles = std::map<std::tuple<QString, QString, double>, Ref<TQCharacterStyle>>;

void consolidate(AttributedString& s, TQStyleContext* context, TQOperationProgressNotifier* notifier,
                 ContainerPath& path, ConsolidatedStyles& made, AttributesSharing& shared, RunResults& results) {
    const Ref<const TQColorValue> black = TQColorValue::withRGBA(0, 0, 0, 1);
    walkRuns(s, notifier, "Consolidating styles...", [&](const Attributes& runAttributes, Range run) {
        const Dictionary& attributes = *runAttributes;
        if (const auto* table = attributes.valueForKey<TQTable>(kInlineTableKey)) {
            forEachCellText(*table, path, [&](AttributedString& text) {
                consolidate(text, context, nullptr, path, made, shared, results);
            });
        } else if (const auto* note = attributes.valueForKey<TQNote>(kInlineNoteKey)) {
            insideContainer(path, note, [&] {
                if (const Ref<AttributedString> text = note->skankyGetMutableAttributedString())
                    consolidate(*text, context, nullptr, path, made, shared, results);
            });
        }
        const auto styled = [&]() -> Attributes {
            const RunFont font = runFont(attributes);
            Ref<TQCharacterStyle> local;
            Ref<TQCharacterStyle>& matched = context ? made[{font.family, font.face, font.size}] : local;
            if (!matched) {
                const Ref<TQCharacterStyle> style =
                    TQCharacterStyle::withMainFontFamilyFaceSizeColor(font.family, font.face, font.size, black);
                if (context) matched = TQStyleCast<TQCharacterStyle>(context->matchStyleAndRegisterInContext(style));
                if (!matched) {
                    style->setStyleID(TQCharacterStyle::generateUniqueStyleID());
                    matched = style;
                }
            }
            if (attributes.rawObjectForKey(kCharacterStyleKey) == matched.get()) return nullptr;
            auto withStyle = makeRef<Dictionary>(attributes);
            withStyle->setObjectForKey(ObjectRef(matched), kCharacterStyleKey);
            return shared.share(std::move(withStyle));
        };
        // Without a context every run gets a style of its own.
        const Attributes result = context ? results.resultFor(runAttributes, styled) : styled();
        if (result) s.setAttributesRange(result, run);
    });
}

}  // namespace

void cleanupString(AttributedString& s, const TQOverrideCleanupOptions& options,
                   TQOperationProgressNotifier* notifier) {
    ContainerPath path;
    AttributesSharing shared;
    RunResults results;
    cleanup(s, options, notifier, path, shared, results);
}

void cleanupStringByRemovingRedundantOverridesClearRenderingCachesDigIntoHootersProgressNotifier(
    AttributedString& s, bool removeOverrides, bool clearRenderingCaches, bool digIntoHooters,
    TQOperationProgressNotifier* notifier) {
    cleanupString(s,
                  {.removeOverrides = removeOverrides,
                   .clearRenderingCaches = clearRenderingCaches,
                   .digIntoHooters = digIntoHooters},
                  notifier);
}

void consolidateToStylesWithContextProgressNotifier(AttributedString& s, TQStyleContext* context,
                                                    TQOperationProgressNotifier* notifier) {
    ContainerPath path;
    ConsolidatedStyles made;
    AttributesSharing shared;
    RunResults results;
    consolidate(s, context, notifier, path, made, shared, results);
}

}  // namespace kavrit

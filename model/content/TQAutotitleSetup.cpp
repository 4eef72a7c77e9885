#include "model/content/TQAutotitleSetup.h"

#include "base/Log.h"
#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"
#include "platform/foundation/StringFormat.h"

#include <QHash>

#include <algorithm>

namespace kavrit {

namespace {

const QString kAutoIndentTag = QStringLiteral("auto-indent");
const QString kNameTag = QStringLiteral("name");
const QString kLevelsTag = QStringLiteral("levels");
const QString kLevelTag = QStringLiteral("level");
const QString kFlowTag = QStringLiteral("flow");

constexpr TQAutotitleFlowSpec kNoSpec{-1, -1};

Ref<TQAutotitleFlow> newFlow(const TQStyleSet* styleSet, std::int64_t level) {
    return makeRef<TQAutotitleFlow>(QStringLiteral("Flow %1").arg(level + 1), styleSet, level);
}

// The levels brought to the invariants: ten, each with one to ten flows.
std::vector<TQAutotitleFlows> validLevels(std::vector<TQAutotitleFlows> levels) {
    bool repaired = false;
    if (levels.size() > static_cast<std::size_t>(kTQAutotitleLevelCount)) {
        levels.resize(kTQAutotitleLevelCount);
        repaired = true;
    }
    for (TQAutotitleFlows& flows : levels) {
        const auto before = flows.size();
        std::erase_if(flows, [](const Ref<TQAutotitleFlow>& flow) { return !flow; });
        if (flows.size() > static_cast<std::size_t>(kTQAutotitleFlowsPerLevel)) flows.resize(kTQAutotitleFlowsPerLevel);
        repaired = repaired || flows.size() != before;
    }
    while (levels.size() < static_cast<std::size_t>(kTQAutotitleLevelCount)) {
        levels.emplace_back();
        repaired = true;
    }
    for (std::size_t level = 0; level < levels.size(); ++level) {
        if (!levels[level].empty()) continue;
        levels[level].push_back(newFlow(nullptr, static_cast<std::int64_t>(level)));
        repaired = true;
    }
    if (repaired)
        TQLog_imp(1, QStringLiteral("%1 setup does not hold ten levels of one to ten flows, repaired"),
                  QStringLiteral("-[TQAutotitleSetup initWithLevels:name:autoIndent:]"));
    return levels;
}

// Flows are made mutable and kept behind const references while they are read.
Ref<TQAutotitleFlow> mutableFlow(const Object* object) {
    return Ref<TQAutotitleFlow>(const_cast<TQAutotitleFlow*>(objectCast<const TQAutotitleFlow>(object)));
}

}  // namespace

void TQClearStreamGrid(TQAutotitleFlowGrid& grid) {
    for (auto& row : grid) row.fill(nullptr);
}

TQAutotitleSetup::TQAutotitleSetup(std::vector<TQAutotitleFlows> levels, QString name, bool autoIndent)
    : levels_(validLevels(std::move(levels))), name_(std::move(name)), autoIndent_(autoIndent) {}

TQAutotitleSetup::TQAutotitleSetup(const TQStyleSet* styleSet) : name_(QStringLiteral("untitled")), autoIndent_(false) {
    levels_.reserve(kTQAutotitleLevelCount);
    for (std::int64_t level = 0; level < kTQAutotitleLevelCount; ++level) levels_.push_back({newFlow(styleSet, level)});
}

std::uint64_t TQAutotitleSetup::flatStreamCount() const {
    std::uint64_t count = 0;
    for (const TQAutotitleFlows& flows : levels_) count += flows.size();
    return count;
}

std::vector<Ref<TQAutotitleFlow>> TQAutotitleSetup::flatArrayOfStreams() const {
    std::vector<Ref<TQAutotitleFlow>> all;
    for (const TQAutotitleFlows& flows : levels_) all.insert(all.end(), flows.begin(), flows.end());
    return all;
}

Ref<TQAutotitleFlow> TQAutotitleSetup::streamAtFlatIndex(std::uint64_t flatIndex, bool* isStructureStream,
                                                         std::int64_t* streamLevel) const {
    std::uint64_t start = 0;
    for (std::size_t level = 0; level < levels_.size(); ++level) {
        const TQAutotitleFlows& flows = levels_[level];
        if (flatIndex < start + flows.size()) {
            if (isStructureStream) *isStructureStream = flatIndex == start;
            if (streamLevel) *streamLevel = static_cast<std::int64_t>(level);
            return flows[flatIndex - start];
        }
        start += flows.size();
    }
    if (isStructureStream) *isStructureStream = false;
    if (streamLevel) *streamLevel = -1;
    return nullptr;
}

void TQAutotitleSetup::removeStreamAtFlatIndex(std::uint64_t flatIndex) {
    std::uint64_t start = 0;
    for (TQAutotitleFlows& flows : levels_) {
        if (flatIndex < start + flows.size()) {
            if (flatIndex > start) flows.erase(flows.begin() + static_cast<std::ptrdiff_t>(flatIndex - start));
            return;
        }
        start += flows.size();
    }
}

std::int64_t TQAutotitleSetup::insertStreamAtFlatIndex(Ref<TQAutotitleFlow> flow, std::uint64_t flatIndex) {
    if (!flow) return -1;
    if (flatIndex == 0) {
        TQAutotitleFlows& first = levels_.front();
        if (first.size() >= static_cast<std::size_t>(kTQAutotitleFlowsPerLevel)) return -1;
        first.insert(first.begin() + 1, std::move(flow));
        return 1;
    }
    std::uint64_t before = 0;
    for (TQAutotitleFlows& flows : levels_) {
        if (before < flatIndex && flatIndex <= before + flows.size()) {
            if (flows.size() >= static_cast<std::size_t>(kTQAutotitleFlowsPerLevel)) return -1;
            flows.insert(flows.begin() + static_cast<std::ptrdiff_t>(flatIndex - before), std::move(flow));
            return static_cast<std::int64_t>(flatIndex);
        }
        before += flows.size();
    }
    // Past every level: nothing inserted, which must not read as success.
    return -1;
}

std::vector<Ref<TQAutotitleFlow>> TQAutotitleSetup::structureFlows() const {
    std::vector<Ref<TQAutotitleFlow>> flows;
    for (const TQAutotitleFlows& level : levels_) flows.push_back(level.front());
    return flows;
}

std::vector<Ref<TQAutotitleFlow>> TQAutotitleSetup::tagFlows() const {
    std::vector<Ref<TQAutotitleFlow>> flows;
    for (const TQAutotitleFlows& level : levels_) flows.insert(flows.end(), level.begin() + 1, level.end());
    return flows;
}

bool TQAutotitleSetup::insertStreamAtSpec(Ref<TQAutotitleFlow> flow, TQAutotitleFlowSpec spec) {
    const QString caller = QStringLiteral("insertStream:atSpec:");
    if (!TQIsLeagalAutotitleStreamSpec(spec.level, spec.index)) {
        TQLog_imp(1, QStringLiteral("%1 ilegal autotitle flow spec"), caller);
        return false;
    }
    TQAutotitleFlows& flows = levels_[static_cast<std::size_t>(spec.level)];
    if (static_cast<std::size_t>(spec.index) > flows.size() ||
        flows.size() >= static_cast<std::size_t>(kTQAutotitleFlowsPerLevel) || !flow) {
        TQLog_imp(1, QStringLiteral("%1 no room for a flow at %2 (level of %3 flows)"), caller,
                  TQAutotitleFlowSpecToString(spec), flows.size());
        return false;
    }
    flows.insert(flows.begin() + spec.index, std::move(flow));
    return true;
}

TQAutotitleFlowSpec TQAutotitleSetup::specForAutotitleFlow(const TQAutotitleFlow* flow) const {
    for (std::size_t level = 0; level < levels_.size(); ++level)
        for (std::size_t index = 0; index < levels_[level].size(); ++index)
            if (levels_[level][index].get() == flow)
                return {static_cast<std::int64_t>(level), static_cast<std::int64_t>(index)};
    return kNoSpec;
}

Ref<TQAutotitleFlow> TQAutotitleSetup::flowAt(TQAutotitleFlowSpec spec, const char* caller) const {
    if (!TQIsLeagalAutotitleStreamSpec(spec.level, spec.index)) {
        TQLog_imp(1, QStringLiteral("%1 ilegal autotitle flow spec"), QString::fromLatin1(caller));
        return nullptr;
    }
    const TQAutotitleFlows& flows = levels_[static_cast<std::size_t>(spec.level)];
    return static_cast<std::size_t>(spec.index) < flows.size() ? flows[static_cast<std::size_t>(spec.index)] : nullptr;
}

Ref<TQAutotitleFlow> TQAutotitleSetup::autotitleFlowForSpec(TQAutotitleFlowSpec spec) {
    return flowAt(spec, "autotitleFlowForSpec:");
}

Ref<const TQAutotitleFlow> TQAutotitleSetup::autotitleFlowForSpec(TQAutotitleFlowSpec spec) const {
    return flowAt(spec, "autotitleFlowForSpec:");
}

void TQAutotitleSetup::fillStreamGrid(TQAutotitleFlowGrid& grid) const {
    TQClearStreamGrid(grid);
    for (std::size_t level = 0; level < levels_.size(); ++level)
        for (std::size_t index = 0; index < levels_[level].size(); ++index)
            grid[level][index] = levels_[level][index].get();
}

bool TQAutotitleSetup::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* o = objectCast<const TQAutotitleSetup>(&other);
    if (!o || o->name_ != name_ || o->autoIndent_ != autoIndent_ || o->levels_.size() != levels_.size()) return false;
    for (std::size_t level = 0; level < levels_.size(); ++level) {
        const TQAutotitleFlows& a = levels_[level];
        const TQAutotitleFlows& b = o->levels_[level];
        if (a.size() != b.size()) return false;
        for (std::size_t index = 0; index < a.size(); ++index)
            if (!a[index]->isDeeplyEqual(*b[index], ignoreStyleIDs)) return false;
    }
    return true;
}

std::size_t TQAutotitleSetup::deepHash() const { return TQHashCombine(qHash(name_), flatStreamCount()); }

QString TQAutotitleSetup::description() const {
    return TQFormat(QStringLiteral("%1, name: %2, flows: %3"), Object::description(), name_, flatStreamCount());
}

void TQAutotitleSetup::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeBoolWithTag(autoIndent_, kAutoIndentTag);
    coder.encodeStringWithTag(name_, kNameTag);
    coder.startChildWithTag(kLevelsTag);
    for (const TQAutotitleFlows& flows : levels_) {
        auto level = Array::make();
        for (const Ref<TQAutotitleFlow>& flow : flows) level->addObject(flow);
        coder.encodeArrayWithTagElementTags(*level, kLevelTag, kFlowTag);
    }
    coder.endChild();
}

Ref<TQAutotitleSetup> TQAutotitleSetup::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    const auto name = refCast<const String>(coder.decodeObjectForKey(kNameTag));
    if (!name) {
        TQLog_imp(1, QStringLiteral("%1 setup without a name not read"),
                  QStringLiteral("-[TQAutotitleSetup initWithTQXMLCoder:attributes:]"));
        return nullptr;
    }
    std::vector<TQAutotitleFlows> levels;
    if (const auto* read = objectCast<const Array>(coder.decodeObjectForKey(kLevelsTag).get())) {
        for (const ObjectRef& member : *read) {
            TQAutotitleFlows& flows = levels.emplace_back();
            if (const auto* level = objectCast<const Array>(member.get()))
                for (const ObjectRef& flow : *level)
                    if (Ref<TQAutotitleFlow> f = mutableFlow(flow.get())) flows.push_back(std::move(f));
        }
    }
    const auto autoIndent = refCast<const Number>(coder.decodeObjectForKey(kAutoIndentTag));
    return makeRef<TQAutotitleSetup>(std::move(levels), name->string(), autoIndent && autoIndent->boolValue());
}

Ref<TQXMLObjectBuilding> TQAutotitleSetup::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQAutotitleSetup>({
        {kLevelsTag,
         TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(
             TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(TQAutotitleFlow::xmlBuilder(), kFlowTag),
             kLevelTag)},
        {kNameTag, stringXMLBuilder()},
        {kAutoIndentTag, numberXMLBuilder()},
    });
    return shared;
}

}  // namespace kavrit

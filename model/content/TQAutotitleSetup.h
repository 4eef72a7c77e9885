#pragma once
// The autotitle setup: a document's whole scheme of automatic titles, ten levels each holding its
// flows. The first flow of a level is its structure flow (the document's outline: chapter,
// section, ...), never removed; the further ones (at most nine) are its tag flows, parallel
// numbering sequences at that level. A flow is named by its flow spec {level, index}. The setup is
// edited in place (flows inserted, removed and changed); specs stay valid only while no flow is
// inserted or removed before them in their level.
//
// Invariants: ten levels, each with one to ten flows. Whatever is given or read is brought to
// them (logged).

#include "model/content/TQAutotitleFlow.h"

#include "base/TQValueTypes.h"
#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace kavrit {

class TQStyleSet;

inline constexpr std::int64_t kTQAutotitleLevelCount = 10;
inline constexpr std::int64_t kTQAutotitleFlowsPerLevel = 10;

using TQAutotitleFlows = std::vector<Ref<TQAutotitleFlow>>;
// Row = level, column = index, as the autotitle map keeps it; not retained.
using TQAutotitleFlowGrid =
    std::array<std::array<const TQAutotitleFlow*, kTQAutotitleFlowsPerLevel>, kTQAutotitleLevelCount>;

// Both, taken as unsigned numbers, below 10.
constexpr bool TQIsLeagalAutotitleStreamSpec(std::int64_t level, std::int64_t index) {
    return static_cast<std::uint64_t>(level) < 10 && static_cast<std::uint64_t>(index) < 10;
}
// Sets all cells to nothing.
void TQClearStreamGrid(TQAutotitleFlowGrid& grid);

class TQAutotitleSetup final : public Object, public TQXMLCoding {
public:
    // The levels as given (the flows are shared with the caller), brought to the invariants:
    // missing and empty levels get a new flow "Flow <level + 1>" without a paragraph style, levels
    // past ten and flows past ten in a level are dropped (logged).
    TQAutotitleSetup(std::vector<TQAutotitleFlows> levels, QString name, bool autoIndent);
    // The default setup (initWithStyleSet:): "Flow 1" to "Flow 10", one per level, named
    // "untitled", no auto-indent.
    explicit TQAutotitleSetup(const TQStyleSet* styleSet);

    const std::vector<TQAutotitleFlows>& levels() const { return levels_; }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    // Whether paragraphs under an autotitle take the continuation indent and margin of its flow.
    bool autoIndent() const { return autoIndent_; }
    void setAutoIndent(bool flag) { autoIndent_ = flag; }

    // ---- Flat indexes: all flows of level 0, then of level 1, and so on.
    std::uint64_t flatStreamCount() const;
    std::vector<Ref<TQAutotitleFlow>> flatArrayOfStreams() const;
    // The flow at the index with its level and whether it is its level's structure flow; past the
    // last flow: null, false and level -1.
    Ref<TQAutotitleFlow> streamAtFlatIndex(std::uint64_t flatIndex, bool* isStructureStream = nullptr,
                                           std::int64_t* streamLevel = nullptr) const;
    // Removes the flow unless it is its level's structure flow; past the last flow nothing.
    void removeStreamAtFlatIndex(std::uint64_t flatIndex);
    // Puts the flow after the flows before the index (index 0: right after level 0's structure
    // flow; an index of the next level's structure flow appends to the level before) and answers
    // its flat index; -1 when that level is full or the index lies past every level.
    std::int64_t insertStreamAtFlatIndex(Ref<TQAutotitleFlow> flow, std::uint64_t flatIndex);

    // The ten structure flows, level 0 first.
    std::vector<Ref<TQAutotitleFlow>> structureFlows() const;
    // The tag flows, level by level, in index order.
    std::vector<Ref<TQAutotitleFlow>> tagFlows() const;

    // Inserts the flow at that level and index; a level outside 0-9, an index above the level's count and a full
    // level are refused (logged): false.
    bool insertStreamAtSpec(Ref<TQAutotitleFlow> flow, TQAutotitleFlowSpec spec);
    // The level and index of the flow, by identity; {-1, -1} when the setup does not hold it.
    TQAutotitleFlowSpec specForAutotitleFlow(const TQAutotitleFlow* flow) const;
    // The flow at that level and index; null when the index is not below the level's count. A level outside
    // 0-9 logs "autotitleFlowForSpec: ilegal autotitle flow spec".
    Ref<TQAutotitleFlow> autotitleFlowForSpec(TQAutotitleFlowSpec spec);
    Ref<const TQAutotitleFlow> autotitleFlowForSpec(TQAutotitleFlowSpec spec) const;
    void fillStreamGrid(TQAutotitleFlowGrid& grid) const;

    // Names, levels (flow by flow, deeply) and auto-indent flags.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString description() const override;

    // "auto-indent", "name", then "levels" with exactly ten "level" elements of "flow" elements.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // A setup element without "name" gives nothing.
    static Ref<TQAutotitleSetup> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    Ref<TQAutotitleFlow> flowAt(TQAutotitleFlowSpec spec, const char* caller) const;

    std::vector<TQAutotitleFlows> levels_;
    QString name_;
    bool autoIndent_;
};

}  // namespace kavrit

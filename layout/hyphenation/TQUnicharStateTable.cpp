/*
 * Builds, searches, checks and serialises a trie stored as one flat node array, in which nodes
 * refer to each other by index. Compilation recurses over a sorted string list, one level per
 * unit, and has the client append the leaves. Lookup walks from node 0 and falls back to the last
 * accepting alternative it passed, which yields the longest prefix. It relies on sorted edges,
 * targets inside the array and jumps that end, so bytes from outside go through validation, after
 * any byte swap, before they are kept.
 */
#include "layout/hyphenation/TQUnicharStateTable.h"

#include "base/Log.h"

#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace kavrit {

namespace {

// The atomic exchange lets a single caller see false, so the message appears once per process even
// when several threads overflow together.
void logStackOverflowOnce() {
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true)) TQLog_imp(1, QStringLiteral("stateForString stack overflow"));
}

// The edge of a branch whose unit is the given one, or nullptr.
const TQStateNode* findEdge(std::span<const TQStateNode> nodes, std::uint32_t branch, char16_t unit) {
    const TQStateNode* first = nodes.data() + branch + 1;
    const TQStateNode* last = first + nodes[branch].keyOrCount;
    const TQStateNode* edge =
        std::lower_bound(first, last, unit, [](const TQStateNode& n, char16_t u) { return n.keyOrCount < u; });
    return edge != last && edge->keyOrCount == unit ? edge : nullptr;
}

}  // namespace

// With "a" and "abc" in the table, the input "abd" saves the leaf of "a" with 1 unit consumed,
// follows b, finds no edge for d and returns to that leaf with consumed 1.
TQStateLookup TQStateTableNodeForString(std::span<const TQStateNode> nodes, const char16_t* units, std::size_t length) {
    if (nodes.empty()) return {};
    TQStateStackEntry stack[kTQStateStackSize];
    std::size_t depth = 0;
    std::uint32_t state = 0;
    std::uint64_t consumed = 0;
    // Tables are validated (no jump cycles, alternatives end in leaves), so every step either
    // consumes a unit, follows an acyclic jump or ends at a leaf.
    for (;;) {
        const TQStateNode& node = nodes[state];
        if (node.type == kTQStateNodeLeaf) return {state, consumed};
        if (node.type == kTQStateNodeJump) {
            state = node.nextOrData;
            continue;
        }
        if (node.nextOrData != 0) {
            // A compiled table cannot get here: its strings have at most 255 units, so a path
            // crosses at most 255 branches. A table loaded from bytes may have longer paths.
            if (depth == kTQStateStackSize) {
                logStackOverflowOnce();
                return {};
            }
            stack[depth++] = {node.nextOrData, consumed};
        }
        // The length test comes first, so nothing past the end is read. 0 stands for the end of
        // the text and is never looked up as a unit.
        const char16_t unit = consumed < length ? units[consumed] : 0;
        const TQStateNode* edge = unit ? findEdge(nodes, state, unit) : nullptr;
        if (edge) {
            ++consumed;
            state = edge->nextOrData;
            continue;
        }
        // The newest entry has consumed the most units, so popping it gives the longest match.
        // Validated alternatives end in a leaf, so one pop settles the lookup.
        if (depth == 0) return {};
        --depth;
        state = stack[depth].fState;
        consumed = stack[depth].fTextLocation;
    }
}

std::vector<std::uint8_t> TQStateTableLeafValues(std::span<const TQStateNode> nodes, std::uint32_t leaf,
                                                 unsigned bitsPerValue) {
    std::vector<std::uint8_t> values;
    // Also covers kTQNoStateNode, so the result of a failed lookup can be passed in and gives no
    // values.
    if (leaf >= nodes.size()) return values;
    const unsigned perRecord = 32 / bitsPerValue;
    const std::size_t count = nodes[leaf].keyOrCount;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = leaf + i / perRecord;
        if (record >= nodes.size()) break;
        // Values are read from the top bits down. With 8 bits per value, value 5 lies in the
        // second record at shift 16.
        const unsigned shift = 32 - bitsPerValue * (i % perRecord + 1);
        values.push_back(std::uint8_t((nodes[record].nextOrData >> shift) & ((1u << bitsPerValue) - 1)));
    }
    return values;
}

// Swaps field by field, since reversing all 8 bytes would exchange the fields. Packed leaf values
// need no special case: they are part of one 32-bit number, which the swap restores.
void UnicharStateTableFlipEndianess(TQStateNode* nodes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        nodes[i].keyOrCount = qbswap(nodes[i].keyOrCount);
        nodes[i].type = qbswap(nodes[i].type);
        nodes[i].nextOrData = qbswap(nodes[i].nextOrData);
    }
}

// Walks from node 0 with an explicit work list, so deep tables cost no call stack, and checks a
// node once however many edges lead to it. Cycles through edges are accepted, because following an
// edge consumes a unit and the lookup still ends.
bool TQStateTableValidate(std::span<const TQStateNode> nodes, unsigned valuesPerRecord, QString* reason) {
    auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    const std::size_t size = nodes.size();
    if (size == 0) return fail(QStringLiteral("no nodes"));
    if (size > TQUnicharStateTable::kMaximumNodeCount) return fail(QStringLiteral("too many nodes"));
    // 0 not seen, 1 waiting or checked; jump chains: 2 on the current chain, 3 known to end.
    std::vector<std::uint8_t> seen(size, 0);
    std::vector<std::uint32_t> work{0};
    seen[0] = 1;
    auto reach = [&](std::uint32_t target) {
        if (target >= size) return false;
        if (!seen[target]) {
            seen[target] = 1;
            work.push_back(target);
        }
        return true;
    };
    // Where a chain of jumps from the node ends, kTQNoStateNode for a cycle or a jump out of the
    // table; each jump is followed once over all calls.
    constexpr std::uint32_t kUnknown = 0xFFFFFFFEu;
    std::vector<std::uint32_t> jumpEnd(size, kUnknown);
    std::vector<std::uint32_t> chain;
    auto resolve = [&](std::uint32_t index) -> std::uint32_t {
        chain.clear();
        std::uint32_t at = index;
        std::uint32_t end = kTQNoStateNode;
        for (;;) {
            if (at >= size) break;
            if (nodes[at].type != kTQStateNodeJump) {
                end = at;
                break;
            }
            if (jumpEnd[at] != kUnknown) {
                end = jumpEnd[at];
                break;
            }
            jumpEnd[at] = kTQNoStateNode;  // on the chain: meeting it again is a cycle
            chain.push_back(at);
            at = nodes[at].nextOrData;
        }
        // All jumps on the chain share its end, so they are recorded together. For jumps 5 to 6 to
        // leaf 7, both 5 and 6 get 7; in a cycle they keep kTQNoStateNode.
        for (const std::uint32_t c : chain) jumpEnd[c] = end;
        return end;
    };
    while (!work.empty()) {
        const std::uint32_t index = work.back();
        work.pop_back();
        const TQStateNode& node = nodes[index];
        switch (node.type) {
        case kTQStateNodeLeaf: {
            // Rounds up, with at least one record for an empty leaf: 9 values at 8 per record take
            // 2 records.
            const std::size_t records =
                std::max<std::size_t>(1, (node.keyOrCount + valuesPerRecord - 1) / valuesPerRecord);
            if (records > size - index) return fail(QStringLiteral("leaf %1 runs past the table").arg(index));
            break;
        }
        case kTQStateNodeJump:
            if (resolve(index) == kTQNoStateNode) return fail(QStringLiteral("jump %1 has no end").arg(index));
            // The result can be ignored, since a chain with a known end has its first target
            // inside the table.
            reach(node.nextOrData);
            break;
        case kTQStateNodeBranch: {
            // index is below size here, so the subtraction cannot wrap, whereas adding the count
            // first would need a wider check.
            if (node.keyOrCount > size - index - 1)
                return fail(QStringLiteral("branch %1 runs past the table").arg(index));
            std::uint32_t previous = 0;
            for (std::size_t e = 1; e <= node.keyOrCount; ++e) {
                const TQStateNode& edge = nodes[index + e];
                // Strictly rising units are what the binary search in lookups needs, and they rule
                // out duplicates. Unit 0 is refused because it marks the end of the text.
                if (edge.keyOrCount == 0 || edge.keyOrCount <= previous)
                    return fail(QStringLiteral("branch %1 has unsorted edges").arg(index));
                previous = edge.keyOrCount;
                if (!reach(edge.nextOrData)) return fail(QStringLiteral("edge of %1 leaves the table").arg(index));
            }
            if (node.nextOrData != 0) {
                // An alternative leading to another branch would let a lookup go on matching after
                // it had backtracked, so it must end in a leaf, directly or through jumps.
                const std::uint32_t end = resolve(node.nextOrData);
                if (end == kTQNoStateNode || nodes[end].type != kTQStateNodeLeaf)
                    return fail(QStringLiteral("alternative of %1 is no leaf").arg(index));
                reach(node.nextOrData);
            }
            break;
        }
        default: return fail(QStringLiteral("node %1 has unknown type %2").arg(index).arg(node.type));
        }
    }
    return true;
}

// ---- TQUnicharStateTable ------------------------------------------------------------------------

std::uint32_t TQUnicharStateTable::appendNode(TQStateNode node) {
    // Geometric growth: a fixed step made compiling a table quadratic in its nodes.
    nodes_.push_back(node);
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

// Any earlier content is dropped first, so a failure leaves the table empty. No strings at all
// counts as success with an empty table.
bool TQUnicharStateTable::compile(const TQStateTableCompilerClient& client) {
    clearStateTable();
    overflowed_ = false;
    const std::size_t count = client.patternCount();
    if (count == 0) return true;
    // Checked before the recursion starts, since the longest string sets its depth.
    for (std::size_t i = 0; i < count; ++i)
        if (client.patternAtIndex(i).size() > kMaximumStringLength) return false;
    buildSwitchWithStartEndLevel(0, count, 0, client);
    if (overflowed_ || nodes_.size() > kMaximumNodeCount) {
        clearStateTable();
        return false;
    }
    return true;
}

// Compiles the strings from start up to but not including end, which must be nonempty and agree in
// their first level units. For "a", "ab", "b" with one-record leaves: root 0 with edges 1 and 2,
// the branch for "a" at 3 with edge 4, then the leaves of "a", "ab" and "b" at 5, 6 and 7.
std::uint32_t TQUnicharStateTable::buildSwitchWithStartEndLevel(std::size_t start, std::size_t end, std::size_t level,
                                                                const TQStateTableCompilerClient& client) {
    auto unitAt = [&](std::size_t i) -> char16_t {
        const std::u16string_view s = client.patternAtIndex(i);
        return level < s.size() ? s[level] : char16_t(0);
    };
    std::size_t distinct = 0;
    char16_t last = 0;
    for (std::size_t i = start; i < end; ++i) {
        const char16_t u = unitAt(i);
        if (u != 0 && (distinct == 0 || u != last)) ++distinct;
        if (u != 0) last = u;
    }
    const auto here = static_cast<std::uint32_t>(nodes_.size());
    // All strings of the range end here, so they are equal and the first one supplies the leaf.
    if (distinct == 0) {
        client.outputPatternForCompiler(start, *this);
        return here;
    }
    // The edge count must fit the 16-bit field. The returned index names no usable node then; the
    // flag makes compile() discard everything.
    if (distinct > 0xFFFF || nodes_.size() > kMaximumNodeCount) {
        overflowed_ = true;
        return here;
    }
    const std::uint32_t branch = appendNode({static_cast<std::uint16_t>(distinct), kTQStateNodeBranch, 0});
    const std::size_t edges = nodes_.size();
    // Edge records are reserved before any child is appended, because they must directly follow
    // their branch. They are filled in as the children's positions become known.
    for (std::size_t e = 0; e < distinct; ++e) appendNode({});
    std::size_t i = start;
    // Sorting puts a string that ends at this level first in the range. The client must append at
    // least one node, or the alternative would name whatever is appended next.
    if (unitAt(i) == 0) {
        nodes_[branch].nextOrData = static_cast<std::uint32_t>(nodes_.size());
        client.outputPatternForCompiler(i, *this);
    }
    // Equal strings that end here too are passed over with the first.
    while (i < end && unitAt(i) == 0) ++i;
    for (std::size_t e = 0; e < distinct && !overflowed_; ++e) {
        const char16_t unit = unitAt(i);
        std::size_t j = i;
        while (j < end && unitAt(j) == unit) ++j;
        const std::uint32_t child = buildSwitchWithStartEndLevel(i, j, level + 1, client);
        // Stored by index after the recursive call, since appending may reallocate the array and
        // invalidate references into it.
        nodes_[edges + e] = {unit, kTQStateNodeBranch, child};
        i = j;
    }
    return branch;
}

// A match of a shorter prefix counts as none: with just "a" in the table, "ab" consumes 1 of 2
// units and gives 0. A 0 unit inside the text has the same effect.
std::uint32_t TQUnicharStateTable::stateForStringLength(const char16_t* units, std::size_t length) const {
    const TQStateLookup found = TQStateTableNodeForString(nodes_, units, length);
    return found.leaf != kTQNoStateNode && found.consumed == length ? found.leaf : 0;
}

std::uint32_t TQUnicharStateTable::nodeForString(const char16_t* units) const {
    return TQStateTableNodeForString(nodes_, units, std::char_traits<char16_t>::length(units)).leaf;
}

// Nodes are copied as they lie in memory, which works because the struct is exactly 8 bytes. Three
// nodes give 28 bytes, an empty table just the 4-byte head.
QByteArray TQUnicharStateTable::dataRepresentation() const {
    QByteArray data;
    data.resize(static_cast<qsizetype>(4 + nodes_.size() * sizeof(TQStateNode)));
    const std::uint16_t head[2] = {kTQStateTableMark, kTQStateTableVersion};
    std::memcpy(data.data(), head, sizeof head);
    if (!nodes_.empty()) std::memcpy(data.data() + 4, nodes_.data(), nodes_.size() * sizeof(TQStateNode));
    return data;
}

bool TQUnicharStateTable::loadDataRepresentation(const QByteArray& data, unsigned valuesPerRecord, QString* reason) {
    clearStateTable();
    auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        clearStateTable();
        return false;
    };
    const auto size = static_cast<std::size_t>(data.size());
    if (size < 4 || (size - 4) % sizeof(TQStateNode) != 0) return fail(QStringLiteral("not a whole number of nodes"));
    std::uint16_t head[2];
    std::memcpy(head, data.constData(), sizeof head);
    // A mark written in the other byte order reads as 0xFFFE. The version must then be swapped
    // before comparing, as 1 would read as 0x0100.
    const bool swapped = head[0] != kTQStateTableMark;
    if (swapped && head[0] != qbswap(kTQStateTableMark)) return fail(QStringLiteral("no byte-order mark"));
    const std::uint16_t version = swapped ? qbswap(head[1]) : head[1];
    if (version != kTQStateTableVersion) return fail(QStringLiteral("unknown version"));
    const std::size_t count = (size - 4) / sizeof(TQStateNode);
    if (count > kMaximumNodeCount) return fail(QStringLiteral("too many nodes"));
    nodes_.resize(count);
    if (count) std::memcpy(nodes_.data(), data.constData() + 4, count * sizeof(TQStateNode));
    // Must come before validation, which reads counts, types and indices as native numbers.
    if (swapped) UnicharStateTableFlipEndianess(nodes_.data(), nodes_.size());
    QString why;
    if (!TQStateTableValidate(nodes_, valuesPerRecord, &why)) return fail(why);
    return true;
}

QString TQUnicharStateTable::stringDescription() const {
    if (nodes_.empty()) return QStringLiteral("table empty or not complied");
    QString out = QStringLiteral("\n");
    // toUpper also turns the x of the prefix into X, so the prefix is put back afterwards.
    auto hex = [](std::uint32_t v, int digits) {
        return QStringLiteral("0x%1")
            .arg(v, digits, 16, QLatin1Char('0'))
            .toUpper()
            .replace(QLatin1String("0X"), QLatin1String("0x"));
    };
    // Prints raw records without following the structure: compiled edges have type 0 and appear as
    // SWITCH with their unit as key, and the further records of a long leaf get OUTPUT lines of
    // their own.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const TQStateNode& n = nodes_[i];
        const QString key = hex(n.keyOrCount, 4);
        if (n.type == kTQStateNodeLeaf)
            out += QStringLiteral("%1: %2 OUTPUT %3\n").arg(i).arg(key, hex(n.nextOrData, 8));
        else if (n.type == kTQStateNodeJump)
            out += QStringLiteral("%1: %2 JUMP %3\n").arg(i).arg(key).arg(n.nextOrData);
        else
            out += QStringLiteral("%1: %2 SWITCH %3\n").arg(i).arg(key).arg(n.nextOrData);
    }
    return out;
}

}  // namespace kavrit

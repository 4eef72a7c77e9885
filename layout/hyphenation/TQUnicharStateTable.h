#pragma once
// Tries of UTF-16 units as flat arrays of 8-byte nodes, the form hyphenation dictionaries carry
// their pattern and exception tables in. A branch node is followed by its edge records (sorted by
// unit, each naming the node its unit leads to) and may name an accepting alternative (the leaf of
// the string that ends there); a jump continues elsewhere; a leaf holds a result packed into its
// own data field and those of the records after it (patterns: 8 digits of 4 bits a record, the
// first in the top bits; exceptions: 4 break positions of 8 bits a record, the first in the top
// byte). Node 0 is the root.
//
// TQUnicharStateTable compiles a sorted list of strings through a client, looks strings up and
// writes and reads the byte form (mark 0xFEFF and version 1 as 16-bit numbers, then the nodes, in
// the writer's byte order; the reader accepts either order). A table read from bytes is validated
// before use: every reachable node lies inside the table, edges are sorted with nonzero units,
// leaves have room for their values, alternatives end in leaves, and no jumps form a cycle; a table
// that fails is refused. Lookups keep their backtracking stack (256 entries) on the caller's stack
// and never pass it, so a table is read from any number of threads once built.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kavrit {

struct TQStateNode {
    std::uint16_t keyOrCount = 0;  // edge: the unit; branch: edge count; leaf: value count
    std::uint16_t type = 0;
    std::uint32_t nextOrData = 0;  // edge: target; branch: alternative (0 none); jump: target; leaf: values
};
static_assert(sizeof(TQStateNode) == 8);

enum : std::uint16_t { kTQStateNodeBranch = 0, kTQStateNodeJump = 1, kTQStateNodeLeaf = 2 };

inline constexpr std::size_t kTQStateStackSize = 256;
inline constexpr std::uint32_t kTQNoStateNode = 0xFFFFFFFFu;
inline constexpr std::uint16_t kTQStateTableMark = 0xFEFF;
inline constexpr std::uint16_t kTQStateTableVersion = 1;
// Values packed into one leaf record.
inline constexpr unsigned kTQPatternDigitsPerRecord = 8;
inline constexpr unsigned kTQExceptionPositionsPerRecord = 4;

struct TQStateStackEntry {
    std::uint32_t fState;
    std::uint64_t fTextLocation;
};

// What a lookup found: the leaf and the units consumed to reach it; leaf is kTQNoStateNode for
// no match (also when the 256-entry stack would overflow, logged once).
struct TQStateLookup {
    std::uint32_t leaf = kTQNoStateNode;
    std::uint64_t consumed = 0;
};

// The leaf of the longest prefix of the units that the table holds (the units end at length or at
// a 0 unit, whichever comes first).
TQStateLookup TQStateTableNodeForString(std::span<const TQStateNode> nodes, const char16_t* units, std::size_t length);
// The values of a leaf: count values of bitsPerValue bits (4 or 8), from the leaf record on.
std::vector<std::uint8_t> TQStateTableLeafValues(std::span<const TQStateNode> nodes, std::uint32_t leaf,
                                                 unsigned bitsPerValue);
// Swaps the bytes of the three fields of every node.
void UnicharStateTableFlipEndianess(TQStateNode* nodes, std::size_t count);
// The checks a table from outside passes (see above); valuesPerRecord is 8 for patterns, 4 for
// exceptions. The reason is set on failure.
bool TQStateTableValidate(std::span<const TQStateNode> nodes, unsigned valuesPerRecord, QString* reason);

class TQUnicharStateTable;

// What compile() builds the table from: strings sorted by compareExceptions order (equal strings
// may repeat; the first of them is compiled), each written as a leaf by the client.
class TQStateTableCompilerClient {
public:
    virtual ~TQStateTableCompilerClient() = default;
    virtual std::size_t patternCount() const = 0;
    // The string's units, without the 0 that ends them.
    virtual std::u16string_view patternAtIndex(std::size_t index) const = 0;
    // Appends the leaf of one string.
    virtual void outputPatternForCompiler(std::size_t index, TQUnicharStateTable& table) const = 0;
};

class TQUnicharStateTable {
public:
    // The longest string compile() takes: its recursion goes one level a unit.
    static constexpr std::size_t kMaximumStringLength = 255;
    // The most nodes a table read from bytes may hold (32 MiB).
    static constexpr std::size_t kMaximumNodeCount = std::size_t(1) << 22;

    TQUnicharStateTable() = default;
    explicit TQUnicharStateTable(std::vector<TQStateNode> nodes) : nodes_(std::move(nodes)) {}

    // Builds the table for all of the client's strings (a table of none is empty); false when a
    // string is longer than kMaximumStringLength or the table would pass kMaximumNodeCount.
    bool compile(const TQStateTableCompilerClient& client);
    std::uint32_t appendNode(TQStateNode node);
    void clearStateTable() { nodes_.clear(); }

    // The leaf reached after consuming exactly the given units, else 0.
    std::uint32_t stateForStringLength(const char16_t* units, std::size_t length) const;
    // The leaf of the longest matching prefix of the 0-terminated units, or kTQNoStateNode.
    std::uint32_t nodeForString(const char16_t* units) const;

    std::span<const TQStateNode> stateTable() const { return nodes_; }
    std::size_t stateTableSize() const { return nodes_.size(); }
    std::vector<TQStateNode> detachTable() { return std::move(nodes_); }
    TQStateNode& nodeAt(std::size_t index) { return nodes_[index]; }

    // The byte form in this machine's byte order.
    QByteArray dataRepresentation() const;
    // Reads the byte form (either byte order) and validates it; false with the reason when the
    // data is not such a table. The table is left empty then.
    bool loadDataRepresentation(const QByteArray& data, unsigned valuesPerRecord, QString* reason);
    // "table empty or not complied", or one line per node after an opening line break.
    QString stringDescription() const;

private:
    std::uint32_t buildSwitchWithStartEndLevel(std::size_t start, std::size_t end, std::size_t level,
                                               const TQStateTableCompilerClient& client);

    std::vector<TQStateNode> nodes_;
    bool overflowed_ = false;
};

}  // namespace kavrit

#pragma once
// One document index as model text: its records grouped by first letter, number or symbol,
// sorted, with their merged page locators, their sub-records and their "see" and "see also"
// references, laid out indented or run in, each part styled by the index's display attributes.
//
// The generation is a pipeline of seven stages over one tree (the index at the root, group keys,
// records, then record renderings and reference texts), each taking the tree of the stage before:
// the effective tree (records that contribute nothing dropped), groups, sorting, record
// renderings (locators merged and sorted), indentation, cross references, output.
//
// Usage:
//   TQIndexGenerator generator(index, locators, TQParagraphDirection::leftToRight());
//   Ref<AttributedString> text = generator.generateIndex();
//
// A generator reads only the index and the locators it is given (page numbers come only from the
// locators); it caches the display attributes it reads, so it serves one generation. Main thread
// only.

#include "index/TQIndexLocator.h"
#include "index/TQIndexStringComperator.h"

#include "base/TQHierarchicalTreeNode.h"

#include "platform/foundation/AttributedString.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

class TQIndex;
class TQIndexRecord;
class TQParagraphDirection;

// The fixed group keys.
inline const QString kTQIndexSymbolsGroupKey = QStringLiteral("<symbols>");
inline const QString kTQIndexNumbersGroupKey = QStringLiteral("<numbers>");
inline const QString kTQIndexNumbersAndSymbolsGroupKey = QStringLiteral("<numbers and symbols>");
inline const QString kTQIndexUnknownGroupKey = QStringLiteral("<?>");

// 0 letter, 1 digit, 2 anything else (also the empty key), by the key's first code point.
int TQIndexGroupType(const QString& key);
// 0 an ordinary key, 1 numbers and symbols, 2 numbers, 3 symbols.
int TQIndexGroupSortingRank(const QString& key);
// The record's first slice (or whole text for simple sorting), its first character upper case;
// empty for an unknown sorting type.
QString TQIndexRawGroupKey(const TQIndexRecord& record, std::int32_t sortingType);
// The raw key, or a fixed key by the numbers-and-symbols handling (0 none, 1 numbers, 2 symbols,
// 3 both separately, 4 together); "<?>" for an empty key.
QString TQIndexRecordGroupKey(const TQIndexRecord& record, std::int32_t handlingType, std::int32_t sortingType);

// What stage 4 makes of a record.
class TQIndexRecordRendering final : public Object {
public:
    Ref<const TQIndexRecord> record;
    // Merged and sorted; the manual locators are the record's own.
    TQIndexLocatorList locators;
    bool firstInGroup = false;
    // Begins a paragraph of its own; otherwise runs into the paragraph before it.
    bool layoutIndented = true;
    // 0 a main record, 1 its sub-records, ...
    std::uint64_t level = 0;
    // The rendering before this one in reading order has locators.
    bool isFollowingLocators = false;
    bool hasEffectiveSubrecords = false;
};

class TQIndexGenerator {
public:
    TQIndexGenerator(Ref<const TQIndex> index, TQIndexLocatorsMap locatorsMap,
                     const TQParagraphDirection* baseParagraphDirection);
    ~TQIndexGenerator();
    TQIndexGenerator(const TQIndexGenerator&) = delete;
    TQIndexGenerator& operator=(const TQIndexGenerator&) = delete;

    // The whole index text, ending with a paragraph break: one empty paragraph when nothing is
    // listed.
    Ref<AttributedString> generateIndex();

    // ---- The stages; a null tree is the empty index
    TQHierarchicalTreeNodeRef buildEffectiveIndexTree();
    TQHierarchicalTreeNodeRef buildGroupsInIndexTree(TQHierarchicalTreeNodeRef tree);
    TQHierarchicalTreeNodeRef sortIndexTree(TQHierarchicalTreeNodeRef tree);
    TQHierarchicalTreeNodeRef renderRecordsInIndexTree(const TQHierarchicalTreeNodeRef& tree);
    TQHierarchicalTreeNodeRef resolveIndentationInIndexTree(TQHierarchicalTreeNodeRef tree);
    TQHierarchicalTreeNodeRef renderReferencesInIndexTree(TQHierarchicalTreeNodeRef tree);
    Ref<AttributedString> renderIndexFromTree(const TQHierarchicalTreeNodeRef& tree);

    // Sorted by type and page, adjacent pages of one type and page range joined into ranges
    // where the type joins them, then ordered by the types' sort priorities.
    TQIndexLocatorList sortLocators(const TQIndexLocatorList& locators);
    // The level's attributes: entry 0 overlaid by the level's own, "indent" summed over the
    // levels; a level past the array takes its last entry.
    Ref<const Dictionary> attributesForIndexLevel(std::uint64_t level);
    // Entry 0 overlaid by the type's own; a type past the array takes its last entry.
    Ref<const Dictionary> locatorTypeAttributesForType(std::int32_t markType);
    Ref<const Dictionary> indexParagraphAttributes();

private:
    struct Caches;
    ObjectRef attribute(const QString& key) const;
    bool boolAttribute(const QString& key) const;
    std::int64_t intAttribute(const QString& key) const;
    QString stringAttribute(const QString& key) const;
    Ref<const Dictionary> dictionaryAttribute(const QString& key) const;
    const TQIndexLocaleComparator& comparator();
    QLocale locale() const;
    std::int32_t resolveIndexMarkType(std::int32_t type);

    void outputIndexHeading(AttributedString& out);
    void outputGroup(const QString& key, AttributedString& out, bool firstGroup);
    void outputRecord(const TQIndexRecordRendering& rendering, AttributedString& out);
    void outputReference(const AttributedString& reference, AttributedString& out);
    void outputLocatorText(const QString& text, const QString& target, std::int32_t type, AttributedString& out);

    Ref<const TQIndex> index_;
    TQIndexLocatorsMap locatorsMap_;
    const TQParagraphDirection* baseParagraphDirection_;
    std::unique_ptr<Caches> caches_;
};

}  // namespace kavrit

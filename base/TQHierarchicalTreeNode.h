#pragma once
// A general tree of content objects with callback-driven traversal, search, pruning, filtering,
// mapping, sorting and insertion. A node's identity is the node object; a content's identity is
// content equality. Children are ordered; a node has no link to its parent. Nodes live in Refs
// (makeRef): iteration puts the visited nodes on the iterator's stack as Refs.

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kavrit {

// Contents that answer a name are described by it.
class TQNamedObject {
public:
    virtual ~TQNamedObject() = default;
    virtual QString name() const = 0;
};

class TQHierarchicalTreeNode;
using TQHierarchicalTreeNodeRef = Ref<TQHierarchicalTreeNode>;

// Carries the path of an iteration (from the starting node to the visited one, the latter last),
// a stop flag and a result.
class TQHierarchicalTreeIterator {
public:
    const std::vector<TQHierarchicalTreeNodeRef>& nodeStack() const { return nodeStack_; }
    void pushNode(TQHierarchicalTreeNodeRef node) { nodeStack_.push_back(std::move(node)); }
    void popNode() {
        if (!nodeStack_.empty()) nodeStack_.pop_back();
    }
    bool stop() const { return stop_; }
    void setStop(bool stop) { stop_ = stop; }
    const ObjectRef& resultObject() const { return resultObject_; }
    void setResultObject(ObjectRef o) { resultObject_ = std::move(o); }

private:
    std::vector<TQHierarchicalTreeNodeRef> nodeStack_;
    ObjectRef resultObject_;
    bool stop_ = false;
};

class TQHierarchicalTreeNode : public Object {
public:
    enum Relation : int { kInsertBefore = 1, kInsertAsLastChild = 2, kInsertAfter = 3 };

    explicit TQHierarchicalTreeNode(ObjectRef content = {}) : content_(std::move(content)) {}
    static TQHierarchicalTreeNodeRef hierarchicalTreeNodeWithContent(ObjectRef content) {
        return makeRef<TQHierarchicalTreeNode>(std::move(content));
    }
    static TQHierarchicalTreeNodeRef hierarchicalTreeNode() { return makeRef<TQHierarchicalTreeNode>(); }

    const ObjectRef& content() const { return content_; }
    void setContent(ObjectRef content) { content_ = std::move(content); }
    const std::vector<TQHierarchicalTreeNodeRef>& subnodes() const { return subnodes_; }
    std::vector<TQHierarchicalTreeNodeRef>& subnodes() { return subnodes_; }
    void addSubnode(TQHierarchicalTreeNodeRef node) { subnodes_.push_back(std::move(node)); }

    // Depth-first, parents first. A node gets the block only when its indent is not negative, so
    // indent -1 skips the starting node and gives its children indent 0. Setting *stop ends the walk.
    using WalkBlock = std::function<void(std::int64_t indent, TQHierarchicalTreeNode* node, bool* stop)>;
    void walkTreeWithIndent(std::int64_t indent, const WalkBlock& block);

    // Depth-first with an iterator; answers the iterator's result object.
    using IterateBlock = std::function<void(TQHierarchicalTreeIterator& iterator)>;
    ObjectRef iterateTreeWithBlock(const IterateBlock& block);
    void iterateTreeWithIterator(TQHierarchicalTreeIterator& iterator, const IterateBlock& block);

    // The first non-null result over the nodes, depth-first, parents first (the receiver included).
    using ScanBlock = std::function<ObjectRef(TQHierarchicalTreeNode* node)>;
    ObjectRef scanWithBlock(const ScanBlock& block);

    // Removes, with its subtree, every descendant whose content the block rejects.
    void pruneWithBlock(const std::function<bool(const ObjectRef& content)>& block);
    // A new tree: 0 keeps the node, 1 keeps it only with a surviving child, anything else drops it.
    TQHierarchicalTreeNodeRef filterWithBlock(const std::function<std::int64_t(TQHierarchicalTreeNode* node)>& block);
    // A new tree of the block's contents; a null content drops the node with its subtree.
    TQHierarchicalTreeNodeRef mapWithBlock(const std::function<ObjectRef(const ObjectRef& content)>& block);
    // Sorts the children (stably), then every child's children; the comparator answers -1, 0 or 1.
    void sortUsingComparator(
        const std::function<int(const TQHierarchicalTreeNode& a, const TQHierarchicalTreeNode& b)>& comparator);

    // The first node whose children hold the node (by identity).
    TQHierarchicalTreeNode* parentNodeForNode(const TQHierarchicalTreeNode* node);
    // The first node with a child whose content equals the content.
    TQHierarchicalTreeNode* parentNodeOfNodeWithContent(const Object* content);
    // Before (1), as the last children of (2) or after (3) the node; any other relation inserts at
    // the start of the node's parent's children. Logs and inserts nothing when no parent is found.
    void insertNodesRelativeToNodeRelation(const std::vector<TQHierarchicalTreeNodeRef>& nodes,
                                           TQHierarchicalTreeNode* node, int relation);

    // One line per node: "-" repeated indent times, then the content's name or description.
    QString stringDescriptionWithBaseIndent(std::int64_t indent) const;
    QString description() const override { return stringDescriptionWithBaseIndent(0); }

private:
    void walk(std::int64_t indent, const WalkBlock& block, bool& stop);
    ObjectRef content_;
    std::vector<TQHierarchicalTreeNodeRef> subnodes_;
};

// A row of a tree shown as a flat, indented list. The hash is computed by the list's maker.
class TQHierarchicalFlatListItem : public Object {
public:
    TQHierarchicalFlatListItem(ObjectRef content, std::uint64_t indentLevel, std::uint32_t hash)
        : content_(std::move(content)), hash_(hash), indentLevel_(indentLevel) {}
    static Ref<TQHierarchicalFlatListItem> itemWithContentIndentLevelHash(ObjectRef content, std::uint64_t indentLevel,
                                                                          std::uint32_t hash) {
        return makeRef<TQHierarchicalFlatListItem>(std::move(content), indentLevel, hash);
    }

    const ObjectRef& content() const { return content_; }
    void setContent(ObjectRef content) { content_ = std::move(content); }
    std::uint64_t indentLevel() const { return indentLevel_; }
    void setIndentLevel(std::uint64_t level) { indentLevel_ = level; }
    std::size_t hash() const override { return hash_; }
    void setHash(std::uint32_t hash) { hash_ = hash; }

    // Same class, hash and indent level, and equal contents (two null contents are equal).
    bool isEqual(const Object& other) const override;
    // "indent: %lu, hash = %x, content: %@"
    QString description() const override;

private:
    ObjectRef content_;
    std::uint32_t hash_;
    std::uint64_t indentLevel_;
};

}  // namespace kavrit

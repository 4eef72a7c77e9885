/*
 * Walks, searches, reshapes and prints a tree by recursing from a node into its children with the
 * same callback. The visiting methods and pruning loop over a copy of the child list, while
 * filtering, mapping, sorting and the parent searches loop over the live one. Pruning, sorting and
 * insertion change the tree in place; filtering and mapping build new nodes. As a node does not
 * know its parent, inserting beside it first searches down from the receiver.
 */
#include "base/TQHierarchicalTreeNode.h"

#include "base/Log.h"

#include "platform/foundation/ScopeGuard.h"

#include <algorithm>

namespace kavrit {

// One stop flag, owned by walkTreeWithIndent, is passed by reference through the whole recursion,
// so setting it at any depth unwinds every level. The children are read after the block returns,
// so those it adds to this node are walked too. From indent -2, the starting node and its children
// are skipped and the grandchildren get 0.
void TQHierarchicalTreeNode::walk(std::int64_t indent, const WalkBlock& block, bool& stop) {
    if (indent >= 0) {
        block(indent, this, &stop);
        if (stop) return;
    }
    // Hold the children: the block may change the tree.
    const std::vector<TQHierarchicalTreeNodeRef> children = subnodes_;
    for (const TQHierarchicalTreeNodeRef& child : children) {
        child->walk(indent + 1, block, stop);
        if (stop) return;
    }
}

void TQHierarchicalTreeNode::walkTreeWithIndent(std::int64_t indent, const WalkBlock& block) {
    bool stop = false;
    walk(indent, block, stop);
}

void TQHierarchicalTreeNode::iterateTreeWithIterator(TQHierarchicalTreeIterator& iterator, const IterateBlock& block) {
    iterator.pushNode(TQHierarchicalTreeNodeRef(this));
    // The guard pops on an early return and on an exception from the block too, so the stack stays
    // the path to the node being visited.
    const ScopeExit pop([&iterator] { iterator.popNode(); });
    block(iterator);
    if (iterator.stop()) return;
    const std::vector<TQHierarchicalTreeNodeRef> children = subnodes_;
    for (const TQHierarchicalTreeNodeRef& child : children) {
        child->iterateTreeWithIterator(iterator, block);
        if (iterator.stop()) return;
    }
}

ObjectRef TQHierarchicalTreeNode::iterateTreeWithBlock(const IterateBlock& block) {
    TQHierarchicalTreeIterator iterator;
    iterateTreeWithIterator(iterator, block);
    return iterator.resultObject();
}

ObjectRef TQHierarchicalTreeNode::scanWithBlock(const ScanBlock& block) {
    if (ObjectRef result = block(this)) return result;
    const std::vector<TQHierarchicalTreeNodeRef> children = subnodes_;
    for (const TQHierarchicalTreeNodeRef& child : children)
        if (ObjectRef result = child->scanWithBlock(block)) return result;
    return {};
}

void TQHierarchicalTreeNode::pruneWithBlock(const std::function<bool(const ObjectRef& content)>& block) {
    // Adding the accepted children back one by one keeps their order. Rejected ones stay alive in
    // this local list until the method returns, and the block is not asked about their
    // descendants.
    const std::vector<TQHierarchicalTreeNodeRef> children = std::move(subnodes_);
    subnodes_.clear();
    for (const TQHierarchicalTreeNodeRef& child : children) {
        if (!block(child->content())) continue;
        subnodes_.push_back(child);
        child->pruneWithBlock(block);
    }
}

TQHierarchicalTreeNodeRef
TQHierarchicalTreeNode::filterWithBlock(const std::function<std::int64_t(TQHierarchicalTreeNode* node)>& block) {
    const std::int64_t verdict = block(this);
    if (verdict != 0 && verdict != 1) return {};
    TQHierarchicalTreeNodeRef copy = hierarchicalTreeNodeWithContent(content_);
    for (const TQHierarchicalTreeNodeRef& child : subnodes_)
        if (TQHierarchicalTreeNodeRef filtered = child->filterWithBlock(block)) copy->addSubnode(std::move(filtered));
    // Tested after the children are filtered: a node with verdict 1 whose two children both give
    // -1 has an empty copy and is dropped, while verdict 0 would keep it as a leaf.
    if (verdict == 1 && copy->subnodes_.empty()) return {};
    return copy;
}

TQHierarchicalTreeNodeRef
TQHierarchicalTreeNode::mapWithBlock(const std::function<ObjectRef(const ObjectRef& content)>& block) {
    ObjectRef mapped = block(content_);
    if (!mapped) return {};
    TQHierarchicalTreeNodeRef copy = hierarchicalTreeNodeWithContent(std::move(mapped));
    for (const TQHierarchicalTreeNodeRef& child : subnodes_)
        if (TQHierarchicalTreeNodeRef m = child->mapWithBlock(block)) copy->addSubnode(std::move(m));
    return copy;
}

void TQHierarchicalTreeNode::sortUsingComparator(
    const std::function<int(const TQHierarchicalTreeNode& a, const TQHierarchicalTreeNode& b)>& comparator) {
    // Only a negative answer counts as less, so two nodes compared as 0 keep their order. The
    // comparator must be consistent, as std::stable_sort needs a strict weak ordering.
    std::stable_sort(
        subnodes_.begin(), subnodes_.end(),
        [&](const TQHierarchicalTreeNodeRef& a, const TQHierarchicalTreeNodeRef& b) { return comparator(*a, *b) < 0; });
    for (const TQHierarchicalTreeNodeRef& child : subnodes_) child->sortUsingComparator(comparator);
}

TQHierarchicalTreeNode* TQHierarchicalTreeNode::parentNodeForNode(const TQHierarchicalTreeNode* node) {
    // The direct children are checked before any subtree. The receiver itself is not compared, so
    // asking a root for its own parent gives null.
    for (const TQHierarchicalTreeNodeRef& child : subnodes_)
        if (child.get() == node) return this;
    for (const TQHierarchicalTreeNodeRef& child : subnodes_)
        if (TQHierarchicalTreeNode* parent = child->parentNodeForNode(node)) return parent;
    return nullptr;
}

TQHierarchicalTreeNode* TQHierarchicalTreeNode::parentNodeOfNodeWithContent(const Object* content) {
    for (const TQHierarchicalTreeNodeRef& child : subnodes_)
        if (TQObjectsOrNilsEqual(child->content_.get(), content)) return this;
    for (const TQHierarchicalTreeNodeRef& child : subnodes_)
        if (TQHierarchicalTreeNode* parent = child->parentNodeOfNodeWithContent(content)) return parent;
    return nullptr;
}

void TQHierarchicalTreeNode::insertNodesRelativeToNodeRelation(const std::vector<TQHierarchicalTreeNodeRef>& nodes,
                                                               TQHierarchicalTreeNode* node, int relation) {
    if (!node) return;
    // Appending needs no parent, so it also works on the receiver itself; the other relations need
    // a node below the receiver.
    if (relation == kInsertAsLastChild) {
        node->subnodes_.insert(node->subnodes_.end(), nodes.begin(), nodes.end());
        return;
    }
    TQHierarchicalTreeNode* parent = parentNodeForNode(node);
    if (!parent) {
        TQLog_imp(1, QStringLiteral("%1 can't find parent node for node %2"),
                  "-[TQHierarchicalTreeNode insertNodes:relativeToNode:relation:]", static_cast<const Object*>(node));
        return;
    }
    std::vector<TQHierarchicalTreeNodeRef>& siblings = parent->subnodes_;
    std::size_t at = 0;
    if (relation == kInsertBefore || relation == kInsertAfter) {
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [node](const TQHierarchicalTreeNodeRef& n) { return n.get() == node; });
        // The search finds the node, because parentNodeForNode answered the node that holds it.
        // With siblings A, B, C and node B, the position is 1 for before and 2 for after.
        at = static_cast<std::size_t>(it - siblings.begin()) + (relation == kInsertAfter ? 1 : 0);
    }
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), nodes.begin(), nodes.end());
}

QString TQHierarchicalTreeNode::stringDescriptionWithBaseIndent(std::int64_t indent) const {
    // A negative indent gives no dashes but still counts up: from -1, the starting node and its
    // children have none and the grandchildren have one.
    QString s(static_cast<qsizetype>(indent > 0 ? indent : 0), QLatin1Char('-'));
    const auto* named = dynamic_cast<const TQNamedObject*>(content_.get());
    s += named ? named->name() : TQArgText(content_);
    s += QLatin1Char('\n');
    for (const TQHierarchicalTreeNodeRef& child : subnodes_) s += child->stringDescriptionWithBaseIndent(indent + 1);
    return s;
}

bool TQHierarchicalFlatListItem::isEqual(const Object& other) const {
    // This check must come first, as the static_cast below is valid only for an object of this
    // class.
    if (!isMemberOfClassOf(other)) return false;
    const auto& o = static_cast<const TQHierarchicalFlatListItem&>(other);
    return hash_ == o.hash_ && indentLevel_ == o.indentLevel_ && TQObjectsOrNilsEqual(content_, o.content_);
}

QString TQHierarchicalFlatListItem::description() const {
    return TQFormat(QStringLiteral("indent: %1, hash = %2, content: %3"), indentLevel_, QString::number(hash_, 16),
                    content_);
}

}  // namespace kavrit

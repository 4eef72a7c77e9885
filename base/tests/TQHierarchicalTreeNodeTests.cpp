/*
 * Builds small trees of boxed strings and checks how TQHierarchicalTreeNode walks, searches,
 * reorders, copies and extends them. Most tests start from a fresh Tree and turn the result into a
 * one-line outline, so a single string comparison covers content, depth and sibling order at once.
 * Sorting, pruning and inserting change the tree in place, while filtering and mapping return a
 * new one. The last test covers the flat list item, which stands apart from the trees.
 */
#include "base/TQHierarchicalTreeNode.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {

namespace {

using Node = TQHierarchicalTreeNode;

// Content that offers a name through TQNamedObject. It has no description() of its own here, so
// the text expected in the Describes test has to come from name().
class Named : public Object, public TQNamedObject {
public:
    explicit Named(QString n) : n_(std::move(n)) {}
    QString name() const override { return n_; }

private:
    QString n_;
};

// root
//   a
//     a1
//     a2
//   b
//     b1
struct Tree {
    // The nodes start out unconnected and are linked in the constructor. Because Tree keeps its
    // own reference to each one, a test can still reach a node such as a or a1 after it has been
    // pruned from the root.
    Ref<Node> root = Node::hierarchicalTreeNodeWithContent(box("root"));
    Ref<Node> a = Node::hierarchicalTreeNodeWithContent(box("a"));
    Ref<Node> a1 = Node::hierarchicalTreeNodeWithContent(box("a1"));
    Ref<Node> a2 = Node::hierarchicalTreeNodeWithContent(box("a2"));
    Ref<Node> b = Node::hierarchicalTreeNodeWithContent(box("b"));
    Ref<Node> b1 = Node::hierarchicalTreeNodeWithContent(box("b1"));
    Tree() {
        root->addSubnode(a);
        root->addSubnode(b);
        a->addSubnode(a1);
        a->addSubnode(a2);
        b->addSubnode(b1);
    }
};

// A node may have no content, so this is checked before description() is called.
QString text(const Node& n) { return n.content() ? n.content()->description() : QStringLiteral("nil"); }

// Contents depth-first, each prefixed by its depth.
QString outline(const Node* n) {
    if (!n) return QStringLiteral("(none)");
    QStringList parts;
    // The walk is not a const method, hence the cast; the callback just reads the nodes. It
    // ignores the stop flag, so the outline covers the whole tree.
    const_cast<Node*>(n)->walkTreeWithIndent(0, [&](std::int64_t indent, Node* node, bool*) {
        parts << QStringLiteral("%1%2").arg(indent).arg(text(*node));
    });
    return parts.join(QLatin1Char(' '));
}

}  // namespace

TEST(TQHierarchicalTreeNode, WalksParentsFirstAndStops) {
    Tree t;
    EXPECT_EQ(outline(t.root.get()), QStringLiteral("0root 1a 2a1 2a2 1b 2b1"));
    QStringList skipped;
    // The start indent is the depth given to the root. Nodes with a negative depth are walked
    // through but not reported, so -1 leaves out the root and puts a and b at 0.
    t.root->walkTreeWithIndent(
        -1, [&](std::int64_t indent, Node* n, bool*) { skipped << QStringLiteral("%1%2").arg(indent).arg(text(*n)); });
    EXPECT_EQ(skipped.join(QLatin1Char(' ')), QStringLiteral("0a 1a1 1a2 0b 1b1"));
    int visits = 0;
    t.root->walkTreeWithIndent(0, [&](std::int64_t, Node*, bool* stop) {
        // Setting the flag ends the whole walk, not just the current branch: after root and a,
        // neither a1 nor b is visited.
        if (++visits == 2) *stop = true;
    });
    EXPECT_EQ(visits, 2);
}

TEST(TQHierarchicalTreeNode, IteratesWithAPathAndAResult) {
    Tree t;
    QStringList paths;
    const ObjectRef result = t.root->iterateTreeWithBlock([&](TQHierarchicalTreeIterator& it) {
        QStringList path;
        // The stack runs from the root to the node being visited, so its last entry is the current
        // node and the joined texts form its path.
        for (const auto& n : it.nodeStack()) path << text(*n);
        paths << path.join(QLatin1Char('/'));
        if (text(*it.nodeStack().back()) == QLatin1String("a2")) {
            it.setResultObject(it.nodeStack().back()->content());
            // Stopping at a2 means b and b1 never show up in the recorded paths. The result object
            // set just before is what the iteration returns.
            it.setStop(true);
        }
    });
    EXPECT_EQ(paths, (QStringList{QStringLiteral("root"), QStringLiteral("root/a"), QStringLiteral("root/a/a1"),
                                  QStringLiteral("root/a/a2")}));
    EXPECT_TRUE(TQObjectsOrNilsEqual(result, box("a2")));

    TQHierarchicalTreeIterator it;
    t.root->iterateTreeWithIterator(it, [](TQHierarchicalTreeIterator& i) {
        // A stack of three nodes is first reached at root/a/a1, so the stop comes while several
        // nodes are still on the stack.
        if (i.nodeStack().size() == 3) i.setStop(true);
    });
    EXPECT_TRUE(it.nodeStack().empty());  // popped after the early stop too
    EXPECT_TRUE(it.stop());
    // If the block sets no result object, the iteration returns null.
    EXPECT_FALSE(t.root->iterateTreeWithBlock([](TQHierarchicalTreeIterator&) {}));
}

TEST(TQHierarchicalTreeNode, ScansPrunesAndSorts) {
    Tree t;
    // The scan returns the first non-null result in walk order. The block accepts leaves only, and
    // a1 is the first leaf reached.
    const ObjectRef found =
        t.root->scanWithBlock([](Node* n) -> ObjectRef { return n->subnodes().empty() ? n->content() : ObjectRef(); });
    EXPECT_TRUE(TQObjectsOrNilsEqual(found, box("a1")));

    // Negating the comparison gives descending order. The sort reaches every level: b comes before
    // a, and a2 before a1.
    t.root->sortUsingComparator([](const Node& x, const Node& y) { return -text(x).compare(text(y)); });
    EXPECT_EQ(outline(t.root.get()), QStringLiteral("0root 1b 2b1 1a 2a2 2a1"));

    QStringList asked;
    // Returning true keeps a node. Once a is rejected its whole branch goes with it, so a1 and a2
    // are never asked about, and neither is the root.
    t.root->pruneWithBlock([&](const ObjectRef& c) {
        asked << c->description();
        return c->description() != QLatin1String("a");
    });
    EXPECT_EQ(asked, (QStringList{QStringLiteral("b"), QStringLiteral("b1"), QStringLiteral("a")}));
    EXPECT_EQ(outline(t.root.get()), QStringLiteral("0root 1b 2b1"));
}

TEST(TQHierarchicalTreeNode, FiltersAndMapsIntoNewTrees) {
    Tree t;
    // The block's answers are 0 to keep a node, 2 to drop it, and 1 to keep it only if something
    // below it is kept. With 1 everywhere no leaf is kept, so nothing remains and the result is
    // null.
    EXPECT_FALSE(t.root->filterWithBlock([](Node*) { return 1; }));
    const Ref<Node> bare = t.root->filterWithBlock([&](Node* n) { return n == t.root.get() ? 0 : 2; });
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->subnodes().empty());
    EXPECT_NE(bare.get(), t.root.get());
    // 1 keeps the inner nodes that lead to a kept leaf.
    const Ref<Node> toA2 = t.root->filterWithBlock([](Node* n) {
        const QString s = text(*n);
        // Only a2 gets 0; the other two-letter names, a1 and b1, get 2 and the rest get 1. Node b
        // vanishes because its only child is dropped.
        return s == QLatin1String("a2") ? 0 : (s.size() == 2 ? 2 : 1);
    });
    EXPECT_EQ(outline(toA2.get()), QStringLiteral("0root 1a 2a2"));
    EXPECT_EQ(outline(t.root.get()), QStringLiteral("0root 1a 2a1 2a2 1b 2b1"));  // unchanged

    EXPECT_FALSE(t.root->mapWithBlock([](const ObjectRef&) { return ObjectRef(); }));
    // A null result drops the node together with its subtree: a1 and a2 would map to "A1" and "A2"
    // but disappear along with a.
    const Ref<Node> mapped = t.root->mapWithBlock([](const ObjectRef& c) -> ObjectRef {
        const QString s = c->description();
        return s == QLatin1String("a") ? ObjectRef() : ObjectRef(box(s.toUpper()));
    });
    EXPECT_EQ(outline(mapped.get()), QStringLiteral("0ROOT 1B 2B1"));
}

TEST(TQHierarchicalTreeNode, FindsParentsAndInserts) {
    // Captures the log for the whole test, so the successful inserts can be shown to be silent and
    // the failing one to log exactly one message.
    LogCapture log;
    Tree t;
    EXPECT_EQ(t.root->parentNodeForNode(t.b1.get()), t.b.get());
    EXPECT_EQ(t.root->parentNodeForNode(t.root.get()), nullptr);
    EXPECT_EQ(t.root->parentNodeOfNodeWithContent(box("a2").get()), t.a.get());
    EXPECT_EQ(t.root->parentNodeOfNodeWithContent(box("zz").get()), nullptr);

    // Makes two new nodes per call, so no node is inserted in two places.
    auto nodes = [](const char* x, const char* y) {
        return std::vector<Ref<Node>>{Node::hierarchicalTreeNodeWithContent(box(x)),
                                      Node::hierarchicalTreeNodeWithContent(box(y))};
    };
    t.root->insertNodesRelativeToNodeRelation(nodes("x", "y"), t.a2.get(), Node::kInsertAfter);  // after the last child
    t.root->insertNodesRelativeToNodeRelation(nodes("p", "q"), t.a1.get(), Node::kInsertBefore);
    // Here the reference node is itself the parent: c1 and c2 go below b, after b1. The other
    // relations insert next to the reference node, under its parent.
    t.root->insertNodesRelativeToNodeRelation(nodes("c1", "c2"), t.b.get(), Node::kInsertAsLastChild);
    t.root->insertNodesRelativeToNodeRelation(nodes("f", "g"), t.b1.get(), 0);  // start of the parent's children
    EXPECT_EQ(outline(t.root.get()), QStringLiteral("0root 1a 2p 2q 2a1 2a2 2x 2y 1b 2f 2g 2b1 2c1 2c2"));
    EXPECT_TRUE(log.messages().isEmpty());

    const QString before = outline(t.root.get());
    // This node was never added to the tree, so it has no parent there. The insert must then leave
    // the tree as it was and log the failure rather than throw.
    const Ref<Node> stranger = Node::hierarchicalTreeNodeWithContent(box("stranger"));
    t.root->insertNodesRelativeToNodeRelation(nodes("m", "n"), stranger.get(), Node::kInsertAfter);
    EXPECT_EQ(outline(t.root.get()), before);
    EXPECT_EQ(log.messages(),
              QStringList{QStringLiteral("-[TQHierarchicalTreeNode insertNodes:relativeToNode:relation:] "
                                         "can't find parent node for node stranger")});
}

TEST(TQHierarchicalTreeNode, Describes) {
    auto root = Node::hierarchicalTreeNodeWithContent(makeRef<Named>(QStringLiteral("Outline")));
    root->addSubnode(Node::hierarchicalTreeNodeWithContent(box("plain")));
    root->subnodes()[0]->addSubnode(Node::hierarchicalTreeNode());
    // One dash is written per level and each line ends with a newline. Missing content prints as
    // (null); a base indent of 2 puts two more dashes before every line.
    EXPECT_EQ(root->description(), QStringLiteral("Outline\n-plain\n--(null)\n"));
    EXPECT_EQ(root->stringDescriptionWithBaseIndent(2), QStringLiteral("--Outline\n---plain\n----(null)\n"));
}

TEST(TQHierarchicalFlatListItem, EqualityAndDescription) {
    auto item = TQHierarchicalFlatListItem::itemWithContentIndentLevelHash(box("x"), 2, 0xbeef);
    EXPECT_TRUE(item->isEqual(*TQHierarchicalFlatListItem::itemWithContentIndentLevelHash(box("x"), 2, 0xbeef)));
    // Each of these three comparisons changes a single field, the indent, the hash or the content,
    // so all three must take part in equality.
    EXPECT_FALSE(item->isEqual(*TQHierarchicalFlatListItem::itemWithContentIndentLevelHash(box("x"), 3, 0xbeef)));
    EXPECT_FALSE(item->isEqual(*TQHierarchicalFlatListItem::itemWithContentIndentLevelHash(box("x"), 2, 0xbeee)));
    EXPECT_FALSE(item->isEqual(*TQHierarchicalFlatListItem::itemWithContentIndentLevelHash(box("y"), 2, 0xbeef)));
    EXPECT_FALSE(item->isEqual(*box("x")));
    auto empty = TQHierarchicalFlatListItem::itemWithContentIndentLevelHash({}, 0, 1);
    // Null content must be handled by the comparison, not dereferenced.
    EXPECT_TRUE(empty->isEqual(*empty));
    EXPECT_EQ(item->hash(), 0xbeefu);
    EXPECT_EQ(item->description(), QStringLiteral("indent: 2, hash = beef, content: x"));
}

}  // namespace kavrit

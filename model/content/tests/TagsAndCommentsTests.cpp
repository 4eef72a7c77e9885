/*
 * Checks tag sets and metadata comments as values that are compared by content. Toggling a tag
 * returns another set, so the tests chain calls and compare each result with a set built from a
 * plain list of strings.
 */
#include "model/content/TQMetadataComment.h"
#include "model/content/TQTagSet.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

Ref<const TQTag> tag(const char* value) { return TQTag::tagWithValue(QString::fromUtf8(value)); }

// Keeps order and duplicates as given, which the tests on toggling and equality rely on.
Ref<const TQTagSet> tags(std::initializer_list<const char*> values) {
    TQTagArray array;
    for (const char* value : values) array.push_back(tag(value));
    return TQTagSet::tagSetWithTags(std::move(array));
}

TEST(TagSet, TogglingTwiceGivesTheEmptySet) {
    const auto once = TQTagSet::tagSet()->tagSetByTogglingTag(tag("draft"));
    EXPECT_TRUE(once->isEqual(*tags({"draft"})));
    const auto twice = once->tagSetByTogglingTag(tag("draft"));
    // Toggling the last tag away gives an empty set, not null.
    ASSERT_TRUE(twice);
    EXPECT_TRUE(twice->isEmpty());
    EXPECT_TRUE(twice->isEqual(*TQTagSet::tagSet()));
    // A tag held twice goes with both copies; a new one goes to the end.
    EXPECT_TRUE(tags({"a", "b", "a"})->tagSetByTogglingTag(tag("a"))->isEqual(*tags({"b"})));
    EXPECT_TRUE(tags({"b"})->tagSetByTogglingTag(tag("a"))->isEqual(*tags({"b", "a"})));
}

TEST(TagSet, OrderAndCaseArePartOfTheValue) {
    EXPECT_FALSE(tags({"a", "b"})->isEqual(*tags({"b", "a"})));
    EXPECT_TRUE(tags({"a", "b"})->isEqual(*tags({"a", "b"})));
    // Equal sets must agree on their hash, or hashed collections would miss them.
    EXPECT_EQ(tags({"a", "b"})->hash(), tags({"a", "b"})->hash());
    EXPECT_FALSE(tags({"Draft"})->containsTag(*tag("draft")));
    // A tag never equals a set, even one that holds just that tag.
    EXPECT_FALSE(tag("x")->isEqual(*tags({"x"})));
}

TEST(TagSet, JoinedTextAndIntersection) {
    // An empty set has no joined text at all, which differs from an empty string.
    EXPECT_FALSE(TQTagSet::tagSet()->allTagsString().has_value());
    EXPECT_EQ(tags({"one"})->allTagsString(), QStringLiteral("one"));
    EXPECT_EQ(tags({"one", "two"})->allTagsString(), QStringLiteral("one two"));

    struct Case {
        Ref<const TQTagSet> a, b;
        bool intersect;
    };
    // The larger set stands once on each side, since the answer must not depend on which set is
    // asked.
    const Case cases[] = {
        {tags({"a", "b", "c"}), tags({"c"}), true}, {tags({"c"}), tags({"a", "b", "c"}), true},
        {tags({"a"}), tags({"b"}), false},          {TQTagSet::tagSet(), tags({"a"}), false},
        {tags({"a"}), TQTagSet::tagSet(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a->intersectsWithSet(*c.b), c.intersect)
            << c.a->description().toStdString() << " / " << c.b->description().toStdString();
}

TEST(MetadataComment, TheEmptyTextIsNoComment) {
    EXPECT_TRUE(TQMetadataComment::comment()->isEmpty());
    EXPECT_TRUE(TQMetadataComment::metadataCommentWithContent(QString())->isEqual(*TQMetadataComment::comment()));
    EXPECT_FALSE(TQMetadataComment::metadataCommentWithContent(QStringLiteral("x"))
                     ->isEqual(*TQMetadataComment::metadataCommentWithContent(QStringLiteral("y"))));
}

}  // namespace

}  // namespace kavrit

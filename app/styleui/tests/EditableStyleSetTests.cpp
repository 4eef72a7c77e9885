/*
 * Checks editing a style set through a copy. Changes are made on editableSet() and reach the
 * original only through applyChangesOnOriginal(), which reports whether there was anything to
 * apply. The tests compare object addresses as well as contents, because a style that survives the
 * apply must remain the same object for those who hold it.
 */
#include "app/styleui/TQEditableStyleSet.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

class EditableStyleSet : public testing::Test {
protected:
    // The set's styles of every kind, as objects.
    static std::vector<const TQStyle*> objects(const TQStyleSet& set) {
        // Two of these lists are equal only if the same objects stand in the same order, so
        // comparing them also catches a style replaced by an equal one.
        std::vector<const TQStyle*> out;
        for (const TQStyleKind kind : kTQAllStyleKinds)
            for (const Ref<TQStyle>& style : set.stylesOfKind(kind)) out.push_back(style.get());
        return out;
    }
    Ref<TQStyleSet> novel = validSet(QStringLiteral("Novel"), {QStringLiteral("Body"), QStringLiteral("Emphasis")},
                                     {QStringLiteral("Text"), QStringLiteral("Quote")});
};

TEST_F(EditableStyleSet, AnUnchangedCopyAppliesNothingAndTheSetKeepsItsObjects) {
    const std::vector<const TQStyle*> before = objects(*novel);
    auto editable = TQEditableStyleSet::withExistingStyleSet(novel);
    ASSERT_TRUE(editable);
    const TQStyleSet& copy = *editable->editableSet();
    ASSERT_EQ(copy.paragraphStyles().size(), 2u);
    EXPECT_NE(copy.paragraphStyles()[0].get(), novel->paragraphStyles()[0].get()) << "a copy of its own";
    EXPECT_EQ(copy.paragraphStyles()[0]->styleID(), novel->paragraphStyles()[0]->styleID());
    // Identifiers are shared between the copy and the set, and a style of the copy can be traced
    // back to the set's object.
    EXPECT_EQ(editable->originalOfStyle(*copy.paragraphStyles()[1]), novel->paragraphStyles()[1].get());
    EXPECT_FALSE(editable->applyChangesOnOriginal());
    EXPECT_EQ(objects(*novel), before);
}

TEST_F(EditableStyleSet, AChangedStyleIsWrittenOntoTheSameObject) {
    // Held from before the edit, so that the change can be seen through a reference taken earlier.
    const Ref<TQStyle> quote = novel->paragraphStyles()[1];
    auto editable = TQEditableStyleSet::withExistingStyleSet(novel);
    const auto alignment = [&] {
        return static_cast<const TQParagraphStyle&>(*quote).attributes().objectForKey(xml_alignment).get();
    };
    const Object* before = alignment();
    const TQParagraphAlignment* centred = TQParagraphAlignment::alignmentWithValue(1);
    // Were the style already centred, the test would pass without any apply having worked.
    ASSERT_NE(before, centred);
    auto& copy = static_cast<TQParagraphStyle&>(*editable->editableSet()->paragraphStyles()[1]);
    copy.setAttributeForKey(ObjectRef(centred), xml_alignment);
    EXPECT_EQ(alignment(), before) << "nothing reaches the set before the apply";
    EXPECT_TRUE(editable->applyChangesOnOriginal());
    EXPECT_EQ(novel->paragraphStyles()[1].get(), quote.get());
    EXPECT_EQ(alignment(), centred);
}

TEST_F(EditableStyleSet, AddedDeletedAndRenamedInTheCopyReachTheSet) {
    const Ref<TQStyle> emphasis = novel->characterStyles()[1];
    const Ref<TQStyle> added = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Added"));
    auto editable = TQEditableStyleSet::withExistingStyleSet(novel);
    // Index 1 is "Emphasis". The delete leaves one style and the addition makes two again, so the
    // added style ends up at index 1, in the place of the deleted one. Its own reference lets the
    // deleted style be read after the set has let it go.
    editable->deleteStyleOfKindAtIndex(TQStyleKind::Character, 1);
    editable->addStyle(added);
    editable->editableSet()->setName(QStringLiteral("Novel, second edition"));
    editable->applyChangesOnOriginal();
    ASSERT_EQ(novel->characterStyles().size(), 2u);
    EXPECT_EQ(novel->characterStyles()[1].get(), added.get()) << "the added object itself";
    EXPECT_EQ(emphasis->name(), QStringLiteral("Emphasis")) << "a deleted style is left as it was";
    EXPECT_EQ(novel->name(), QStringLiteral("Novel, second edition"));
}

TEST_F(EditableStyleSet, ADuplicateHasNewIdentifiersAndNoOriginal) {
    // Unlike a copy for editing, a duplicate gets a new identifier for the set and for each
    // character style checked here. With no original there is nothing to write to, so applying
    // reports false, as it does for a new set.
    auto duplicate = TQEditableStyleSet::byDuplicatingSet(*novel);
    ASSERT_TRUE(duplicate);
    const TQStyleSet& copy = *duplicate->editableSet();
    EXPECT_NE(copy.stylesetID(), novel->stylesetID());
    ASSERT_EQ(copy.characterStyles().size(), novel->characterStyles().size());
    for (std::size_t i = 0; i < copy.characterStyles().size(); ++i)
        EXPECT_NE(copy.characterStyles()[i]->styleID(), novel->characterStyles()[i]->styleID()) << i;
    EXPECT_EQ(duplicate->originalSet(), nullptr);
    EXPECT_FALSE(duplicate->applyChangesOnOriginal());
    auto fresh = TQEditableStyleSet::withNewStyleSet(validSet(QStringLiteral("untitled style set")));
    EXPECT_FALSE(fresh->applyChangesOnOriginal());
}

}  // namespace

}  // namespace kavrit::styleuitest

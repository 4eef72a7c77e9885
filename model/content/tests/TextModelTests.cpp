// The text model root made in memory: what it keeps, what it repairs and how it compares.

#include "model/content/TQTextModel.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {

namespace {

const QString kEOT = QString(QChar(TQEndOfTextCharacter));

// The arguments of a text model, kept together so that a test can vary one of them. Copying the
// struct copies references: both copies point to the same objects until a member is replaced.
struct Parts {
    Ref<AttributedString> text;
    Ref<TQNoteStreamContainer> notes;
    Ref<TQAutotitleSetup> setup;
    Ref<TQStyleSet> styleSet;
    Ref<const TQBibliographySetup> bibliography;
    Ref<TQSoup> soup;
    TQIndexList indexes;
    Ref<const TQStory> story;

    // Version 0 stands for no version given: the model then reports 7, while a given 5 is kept.
    Ref<TQTextModel> model(std::uint64_t version = 0) const {
        return makeRef<TQTextModel>(*text, notes, setup, styleSet, bibliography, soup, indexes, story, version);
    }
};

Parts parts() {
    Parts p;
    const auto character = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"));
    const auto paragraph = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Normal"));
    p.text = AttributedString::make(QStringLiteral("Text") + kEOT,
                                    makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, character}}));
    p.notes = makeRef<TQNoteStreamContainer>(TQNoteStreamList{}, TQFloat::floatWithNumber(50), TQBool::no(),
                                             TQBool::no(), nullptr, nullptr);
    // The autotitle and bibliography setups are made from this same set, which holds both styles
    // by then.
    p.styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
    p.styleSet->addStyle(character);
    p.styleSet->addStyle(paragraph);
    p.setup = makeRef<TQAutotitleSetup>(p.styleSet.get());
    p.bibliography = TQBibliographySetup::setupWithStyleSet(p.styleSet.get());
    p.soup = makeRef<TQSoup>();
    // The soup has to exist first, as the story and the index are both made in it.
    p.story = TQStory::storyWithSoup(*p.soup);
    p.indexes = {TQIndex::indexWithSoupNameIndexDisplayAttributes(*p.soup, nullptr, nullptr)};
    return p;
}

}  // namespace

TEST(TextModel, KeepsItsPartsAndOwnsItsText) {
    const Parts p = parts();
    const auto model = p.model();
    EXPECT_EQ(model->encodedVersion(), 7u);
    EXPECT_EQ(p.model(5)->encodedVersion(), 5u);
    EXPECT_EQ(model->noteStreamContainer(), p.notes);
    EXPECT_EQ(model->autotitleSetup(), p.setup);
    EXPECT_EQ(model->styleSet(), p.styleSet);
    EXPECT_EQ(model->bibliographySetup(), p.bibliography);
    EXPECT_EQ(model->soup(), p.soup);
    EXPECT_EQ(model->story(), p.story);
    ASSERT_EQ(model->documentIndexes().size(), 1u);
    EXPECT_FALSE(model->needToConvertFrom19());

    // The text is a copy of its own, and the one changed in place.
    EXPECT_NE(&model->text(), p.text.get());
    EXPECT_EQ(&model->skankyGetMutableAttributedString(), &model->text());
    // The range covers "Text" but not the end-of-text character, so that one survives the edit.
    model->skankyGetMutableAttributedString().replaceCharactersInRangeWithString(MakeRange(0, 4),
                                                                                 QStringLiteral("New"));
    EXPECT_EQ(p.text->string(), QStringLiteral("Text") + kEOT);
    EXPECT_EQ(model->text().string(), QStringLiteral("New") + kEOT);

    // Nothing overrides a floating element in the root.
    std::uint64_t index = 9;
    std::uint64_t start = 9;
    // Both variables start at 9, so the zeros show that the call writes its results even when it
    // finds nothing. Null is accepted for either result.
    EXPECT_FALSE(model->getOverridingFloatingElementOverridenIndexInPageRangeOverridenPageRangeStart(&index, &start));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(start, 0u);
    EXPECT_FALSE(model->getOverridingFloatingElementOverridenIndexInPageRangeOverridenPageRangeStart(nullptr, nullptr));

    // Made without a soup or a story, it has both: the story a record of its soup.
    const auto bare =
        makeRef<TQTextModel>(*p.text, nullptr, nullptr, nullptr, nullptr, nullptr, TQIndexList{}, nullptr, 0);
    ASSERT_TRUE(bare->soup() && bare->story());
    EXPECT_EQ(bare->story()->soupID(), bare->soup()->soupID());
    EXPECT_TRUE(bare->soup()->storageObjectForKey(bare->story()->soupKey()));
    const auto storyOnly =
        makeRef<TQTextModel>(*p.text, nullptr, nullptr, nullptr, nullptr, p.soup, TQIndexList{}, nullptr, 0);
    // The given soup is kept, and the new story gets a key of its own there, so the story already
    // in that soup is not replaced.
    EXPECT_EQ(storyOnly->soup(), p.soup);
    EXPECT_NE(storyOnly->story()->soupKey(), p.story->soupKey());
    EXPECT_EQ(storyOnly->story()->soupID(), p.soup->soupID());

    // Page models mark the model for conversion only when there are some.
    bare->setOldPageModels({});
    EXPECT_FALSE(bare->needToConvertFrom19());
}

// Starts from two models that count as equal, then changes one part at a time and expects
// inequality.
TEST(TextModel, DeepEqualityComparesEachPartButNotTheSoupOrTheStory) {
    const Parts p = parts();
    const auto model = p.model();
    EXPECT_TRUE(model->isDeeplyEqual(*model, false));
    // The same parts, another version, another story, an index of another key holding the same:
    // equal.
    Parts same = p;
    same.story = TQStory::storyWithSoup(*p.soup);
    same.indexes = {TQIndex::indexWithSoupNameIndexDisplayAttributes(*p.soup, nullptr, nullptr)};
    EXPECT_TRUE(same.model(5)->isDeeplyEqual(*model, false));

    const std::pair<const char*, std::function<void(Parts&)>> changes[] = {
        {"text",
         [](Parts& q) {
             // The copied struct still refers to the text of the unchanged parts. Editing that in
             // place would leak into the cases that follow, so the text is copied first.
             q.text = makeRef<AttributedString>(*q.text);
             q.text->replaceCharactersInRangeWithString(MakeRange(0, 1), QStringLiteral("N"));
         }},
        {"text attributes",
         [](Parts& q) {
             q.text = makeRef<AttributedString>(*q.text);
             q.text->addAttributeValueRange(kCharacterStyleKey,
                                            TQCharacterStyle::withCharacterStyleName(QStringLiteral("Other")),
                                            MakeRange(0, 1));
         }},
        {"note streams",
         [](Parts& q) {
             q.notes = makeRef<TQNoteStreamContainer>(TQNoteStreamList{}, TQFloat::floatWithNumber(51), TQBool::no(),
                                                      TQBool::no(), nullptr, nullptr);
         }},
        {"no note streams", [](Parts& q) { q.notes = nullptr; }},
        {"autotitle setup",
         [](Parts& q) {
             // A new setup is needed because the model compared against holds the old one:
             // changing it in place would alter both sides together and they would stay equal.
             q.setup = makeRef<TQAutotitleSetup>(q.styleSet.get());
             q.setup->setAutoIndent(true);
         }},
        {"style set", [](Parts& q) { q.styleSet = makeRef<TQStyleSet>(QStringLiteral("Other")); }},
        {"no bibliography setup", [](Parts& q) { q.bibliography = nullptr; }},
        {"indexes", [](Parts& q) { q.indexes.clear(); }},
        {"an index of another name",
         [](Parts& q) {
             // The index differs only in its name, so names must take part in the comparison
             // although keys do not.
             q.indexes = {TQIndex::indexWithSoupNameIndexDisplayAttributes(
                 *q.soup, AttributedString::make(QStringLiteral("Other") + kEOT).get(), nullptr)};
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Each case starts from the unchanged parts, so exactly one difference is tested.
        Parts q = p;
        change(q);
        // Asked both ways round, since a part missing on one side must be noticed from either
        // side.
        EXPECT_FALSE(q.model()->isDeeplyEqual(*model, false));
        EXPECT_FALSE(model->isDeeplyEqual(*q.model(), false));
    }
}

}  // namespace kavrit

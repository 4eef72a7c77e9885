/*
 * Checks how a bibliography setup completes the two character style mapping lists it is given, how
 * it picks its styles from a style set, and which arguments take part in deep equality. One helper
 * wraps variation numbers in mapping dictionaries to feed the constructor, and another takes the
 * variations back out of the lists the setup returns. Both sides are then compared as plain
 * vectors of pointers, so the tests depend on one variation value giving the same object at each
 * lookup.
 */
#include "model/content/TQBibliographySetup.h"

#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

const Object* variation(std::int32_t value) {
    // Expected and actual lists are compared by address, so looking up a number twice has to give
    // the same instance.
    return TQCharacterStyleVariation::characterStyleVariationWithValue(value);
}

// A list of mappings to the variations given.
Ref<Array> mappings(std::initializer_list<std::int32_t> variations) {
    auto list = Array::make();
    for (std::int32_t v : variations)
        list->addObject(makeRef<Dictionary>(Dictionary{{kCharacterStyleVariationKey, ObjectRef(variation(v))}}));
    return list;
}

// An element that is no dictionary and a dictionary without a variation both read as null. The
// entries that fill up a bibliography list hold no variation, so null is what the test expects for
// them.
std::vector<const Object*> variationsOf(const Array& list) {
    std::vector<const Object*> found;
    for (const ObjectRef& m : list) {
        const auto* d = objectCast<const Dictionary>(m.get());
        found.push_back(d ? d->rawObjectForKey(kCharacterStyleVariationKey) : nullptr);
    }
    return found;
}

Ref<TQParagraphStyle> paragraphStyle() {
    return TQParagraphStyle::withParagraphStyleName(QStringLiteral("Bibliography"));
}

}  // namespace

// Too short a list is filled up, a longer one is kept whole. Three bibliography mappings become 5,
// 6, 7 and five entries without a variation, while four citation mappings become 1, 2, 3, 4 and
// seven entries with variation 0.
TEST(BibliographySetup, MappingListsAreCompleted) {
    struct Case {
        const char* what;
        Ref<Array> bibliography;  // null: none given
        Ref<Array> citations;
        std::vector<const Object*> bibliographyVariations;
        std::vector<const Object*> citationVariations;
    };
    // The two lists differ in length and in filler: 8 entries without a variation for the
    // bibliography, 11 with variation 0 for citations.
    const std::vector<const Object*> noBibliography(8, nullptr);
    const std::vector<const Object*> defaultCitations(11, variation(0));
    const Case cases[] = {
        {"none given", nullptr, nullptr, noBibliography, defaultCitations},
        {"short lists",
         mappings({5, 6, 7}),
         mappings({1, 2, 3, 4}),
         {variation(5), variation(6), variation(7), nullptr, nullptr, nullptr, nullptr, nullptr},
         {variation(1), variation(2), variation(3), variation(4), variation(0), variation(0), variation(0),
          variation(0), variation(0), variation(0), variation(0)}},
        {"long lists kept",
         mappings({1, 1, 1, 1, 1, 1, 1, 1, 2}),
         mappings({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4}),
         {variation(1), variation(1), variation(1), variation(1), variation(1), variation(1), variation(1),
          variation(1), variation(2)},
         {variation(3), variation(3), variation(3), variation(3), variation(3), variation(3), variation(3),
          variation(3), variation(3), variation(3), variation(3), variation(4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto setup =
            makeRef<TQBibliographySetup>(paragraphStyle(), nullptr, c.bibliography.get(), true, c.citations.get());
        EXPECT_EQ(variationsOf(*setup->bibliographyCharacterStyleMappings()), c.bibliographyVariations);
        EXPECT_EQ(variationsOf(*setup->citationStyleMappings()), c.citationVariations);
        EXPECT_TRUE(setup->citationStyleMappingActive());
        // The lists given are copies.
        if (c.citations) {
            // The caller's list grows after the setup was made. In the case of long lists it goes
            // from 12 to 13 entries while the setup must still report 12.
            c.citations->addObject(Dictionary::make());
            EXPECT_EQ(setup->citationStyleMappings()->count(), c.citationVariations.size());
        }
    }
}

TEST(BibliographySetup, MadeFromAStyleSetsDefaults) {
    EXPECT_FALSE(TQBibliographySetup::setupWithStyleSet(nullptr));
    const auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
    const Ref<TQStyle> body = TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body"));
    const Ref<TQStyle> other = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Other"));
    const Ref<TQStyle> normal = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Normal"));
    styleSet->addCharacterStyle(body);
    // The paragraph style that is not the default goes in first, so taking the first paragraph
    // style instead of the default would give the wrong pointer below.
    styleSet->addParagraphStyle(other);
    styleSet->addParagraphStyle(normal);
    styleSet->setDefaultParagraphStyle(normal.get());
    const auto setup = TQBibliographySetup::setupWithStyleSet(styleSet.get());
    // The checks that follow dereference the setup, so a null one has to end the test here.
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->bibliographyParagraphStyle().get(), normal.get());
    // Without a default, the first of the kind.
    EXPECT_EQ(setup->bibliographyCharacterStyle().get(), body.get());
    EXPECT_FALSE(setup->citationStyleMappingActive());
    EXPECT_EQ(setup->bibliographyCharacterStyleMappings()->count(), 8u);
    EXPECT_EQ(setup->citationStyleMappings()->count(), 11u);
}

TEST(BibliographySetup, DeepEquality) {
    // The setups compared share this one style object, which leaves the argument under test as the
    // only difference between them.
    const auto style = paragraphStyle();
    const auto setup = makeRef<TQBibliographySetup>(style, nullptr, nullptr, false, mappings({1}).get());
    EXPECT_TRUE(setup->isDeeplyEqual(*makeRef<TQBibliographySetup>(style, nullptr, nullptr, false, mappings({1}).get()),
                                     false));
    // Each entry changes one argument of the setup above: the active flag, the citation variation,
    // the bibliography mappings, then the character style.
    const Ref<const TQBibliographySetup> different[] = {
        makeRef<TQBibliographySetup>(style, nullptr, nullptr, true, mappings({1}).get()),
        makeRef<TQBibliographySetup>(style, nullptr, nullptr, false, mappings({2}).get()),
        makeRef<TQBibliographySetup>(style, nullptr, mappings({3}).get(), false, mappings({1}).get()),
        makeRef<TQBibliographySetup>(style, TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body")), nullptr,
                                     false, mappings({1}).get()),
    };
    for (const auto& d : different) EXPECT_FALSE(setup->isDeeplyEqual(*d, false));
}

}  // namespace kavrit

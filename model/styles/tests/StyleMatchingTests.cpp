// Matching decoded styles: the eight methods of the document environment, private styles, the
// array environment, mapping contexts, style lists, and decoding whole archives into environments.

#include "model/styles/tests/StyleTestSupport.h"

#include "model/styles/TQArrayBasedStyleEnvironment.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/styles/TQMappingStyleContext.h"
#include "model/styles/TQStyleList.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace styletest;

namespace {

constexpr TQStyleKind C = TQStyleKind::Character;
constexpr TQStyleKind P = TQStyleKind::Paragraph;

// SetStyle means the set's own object is answered and nothing becomes private. Copy means a new
// object with a new ID is answered and kept as private. Registered means the answer is null and
// the decoded object itself is kept as private.
enum class Outcome { SetStyle, Copy, Registered };

// The set holds "Body" (ID TQCS-body, value 1); each case decodes a style against it.
struct Case {
    const char* what;
    const char* name;
    const char* styleID;
    int value;
    // Indexed by the method number, 0 to 7.
    Outcome byMethod[8];
};

constexpr Outcome S = Outcome::SetStyle, K = Outcome::Copy, R = Outcome::Registered;

// Read by column, the rows give each method's rule. Method 0 wants the same name and ID, otherwise
// it registers. Method 1 wants everything equal, copies when name and ID match but the content
// differs, and otherwise registers. Methods 2 and 4 go by name and register the rest; 3 and 5 go
// by name and copy the rest. Methods 6 and 7 go by content, registering and copying the rest. For
// example, "Text" with the ID TQCS-body and value 1 is registered by 2, copied by 3 and answered
// with the set's style by 6.
const Case kCases[] = {
    //                                                       0  1  2  3  4  5  6  7
    {"same name and ID, other content", "Body", "TQCS-body", 2, {S, K, S, S, S, S, R, K}},
    {"same name and content, other ID", "Body", "TQCS-other", 1, {R, R, S, S, S, S, S, S}},
    {"other name, same content and ID", "Text", "TQCS-body", 1, {R, R, R, K, R, K, S, S}},
    {"other name, ID and content", "Text", "TQCS-other", 2, {R, R, R, K, R, K, R, K}},
    {"equal in everything", "Body", "TQCS-body", 1, {S, S, S, S, S, S, S, S}},
};

class DocumentEnvironment : public ::testing::Test {
protected:
    // Also called by hand inside loops, to give each pass a new set and an environment with no
    // private styles.
    void SetUp() override {
        body = makeRef<TestStyle>(C, QStringLiteral("Body"), QStringLiteral("TQCS-body"), 1);
        set = makeSet(QStringLiteral("Set"), {{C, {body}}});
        environment = makeRef<TQDocumentStyleEnvironment>(set);
    }
    // Stands in for a style read from an archive. Each call makes a new object, so comparing
    // references tells it from the set's style even when the contents are equal.
    Ref<TestStyle> decoded(const char* name, const char* styleID, int value, TQStyleKind kind = C) {
        return makeRef<TestStyle>(kind, QLatin1String(name), QLatin1String(styleID), value);
    }
    // Looks at the registered styles without clearing the changed flag. privateCharacterStyles()
    // does clear it, and also counts styles the set merely refers to.
    const TQStyleArray& privates(TQStyleKind kind = C) { return environment->registeredPrivateStylesOfKind(kind); }

    Ref<TestStyle> body;
    Ref<TQStyleSet> set;
    Ref<TQDocumentStyleEnvironment> environment;
};

}  // namespace

TEST_F(DocumentEnvironment, EachMethodMatchesByItsRule) {
    for (const Case& c : kCases) {
        for (int m = 0; m < 8; ++m) {
            // The test framework runs SetUp once per test, not once per pass. Without this call, a
            // style registered under one method could be found again under the next.
            SetUp();
            SCOPED_TRACE(testing::Message() << c.what << ", method " << m);
            environment->setStyleMatchingMethod(m);
            (void)environment->privateCharacterStyles();  // clears the changed flag
            auto s = decoded(c.name, c.styleID, c.value);
            Ref<TQStyle> answer = environment->matchStyleAndRegisterInContext(s);
            switch (c.byMethod[m]) {
            case Outcome::SetStyle:
                // Compared by reference: a style that is merely equal to the set's would not do.
                EXPECT_EQ(answer, Ref<TQStyle>(body));
                EXPECT_TRUE(privates().empty());
                break;
            case Outcome::Copy:
                ASSERT_TRUE(answer);
                // The copy must be a third object, neither the decoded style nor the set's, and
                // equal to the decoded one in all but its ID.
                EXPECT_NE(answer.get(), s.get());
                EXPECT_NE(answer.get(), body.get());
                EXPECT_NE(answer->styleID(), s->styleID());
                EXPECT_TRUE(answer->isEqualToStyle(*s, {.ignoreID = true}));
                ASSERT_EQ(privates().size(), 1u);
                EXPECT_EQ(privates()[0], answer);
                // Copies made by matching leave the flag alone.
                EXPECT_FALSE(environment->privateCharacterStylesChanged());
                break;
            case Outcome::Registered:
                // Null tells the caller to go on using the style it passed in, which is now the
                // registered one.
                EXPECT_EQ(answer, nullptr);
                ASSERT_EQ(privates().size(), 1u);
                EXPECT_EQ(privates()[0], Ref<TQStyle>(s));
                EXPECT_TRUE(environment->privateCharacterStylesChanged());
                // A second decode of the same style is answered the registered one.
                EXPECT_EQ(environment->matchStyleAndRegisterInContext(decoded(c.name, c.styleID, c.value)),
                          Ref<TQStyle>(s));
                EXPECT_EQ(privates().size(), 1u);
                break;
            }
        }
    }
}

TEST_F(DocumentEnvironment, MethodsOutsideTheRangeBehaveAsTwo) {
    for (int m : {-1, 8, 99}) {
        for (const Case& c : kCases) {
            SetUp();
            environment->setStyleMatchingMethod(m);
            Ref<TQStyle> answer = environment->matchStyleAndRegisterInContext(decoded(c.name, c.styleID, c.value));
            // Column 2 of the table holds no Copy, so this check and the next settle each case:
            // either the set's style or null.
            EXPECT_EQ(answer == Ref<TQStyle>(body), c.byMethod[2] == Outcome::SetStyle) << c.what << ", method " << m;
            EXPECT_EQ(answer == nullptr, c.byMethod[2] == Outcome::Registered) << c.what << ", method " << m;
        }
    }
}

TEST_F(DocumentEnvironment, RelatedStylesOfTheSetAreMatchedAndCountAsPrivate) {
    // A paragraph style of the set refers to a character style the set does not list.
    auto referred = makeRef<TestStyle>(C, QStringLiteral("Referred"), QStringLiteral("TQCS-ref"), 3);
    set->addParagraphStyle(TestStyle::make(P, QStringLiteral("Para"), 1, referred));
    // The environment was made before the set gained the paragraph style, so a list of related
    // styles gathered earlier would lack "Referred".
    environment->purgeRelatedStylesCache();

    environment->setStyleMatchingMethod(2);
    // Method 2 goes by name, so the different ID does not matter and the object the paragraph
    // style refers to is answered.
    EXPECT_EQ(environment->matchStyleAndRegisterInContext(decoded("Referred", "TQCS-x", 3)), Ref<TQStyle>(referred));
    auto loose = decoded("Loose", "TQCS-loose", 9);
    EXPECT_EQ(environment->matchStyleAndRegisterInContext(loose), nullptr);

    EXPECT_TRUE(environment->privateCharacterStylesChanged());
    // Taken as a copy of the array, so the later subtraction cannot change it. The style the set
    // refers to comes first, then the registered one.
    const TQStyleArray privateStyles = environment->privateCharacterStyles();
    ASSERT_EQ(privateStyles.size(), 2u);
    EXPECT_EQ(privateStyles[0], Ref<TQStyle>(referred));
    EXPECT_EQ(privateStyles[1], Ref<TQStyle>(loose));
    // Reading the private styles above cleared the flag.
    EXPECT_FALSE(environment->privateCharacterStylesChanged());
    // The paragraph style is listed in the set itself, so it does not count as private.
    EXPECT_TRUE(environment->privateParagraphStyles().empty());

    // At the end of a read the private styles are reduced by the set's related styles.
    environment->subtractWithSet(*set->allRelatedStyles());
    ASSERT_EQ(privates().size(), 1u);
    EXPECT_EQ(privates()[0], Ref<TQStyle>(loose));
    EXPECT_TRUE(environment->privateCharacterStylesChanged());
}

TEST_F(DocumentEnvironment, StyleWithNameOrIDPrefersAnIDMatch) {
    // Shares neither name, ID nor content with "Body", so it ends up as a private style.
    auto registered = decoded("Other", "TQCS-private", 5);
    environment->matchStyleAndRegisterInContext(registered);
    // The set's style has the name; the private one has the ID.
    EXPECT_EQ(environment->styleWithNameOrIDOfKind(QStringLiteral("Body"), QStringLiteral("TQCS-private"), C),
              Ref<TQStyle>(registered));
    // Without an ID the name decides, and the set's style is found.
    EXPECT_EQ(environment->styleWithNameOrIDOfKind(QStringLiteral("Body"), std::nullopt, C), Ref<TQStyle>(body));
    // An ID that no style has falls back to the name, and the search by name covers private styles
    // too.
    EXPECT_EQ(environment->styleWithNameOrIDOfKind(QStringLiteral("Other"), QStringLiteral("TQCS-none"), C),
              Ref<TQStyle>(registered));
    // The kind limits the search: "Body" exists as a character style and not as a paragraph style.
    EXPECT_EQ(environment->styleWithNameOrIDOfKind(QStringLiteral("Body"), std::nullopt, P), nullptr);
}

TEST_F(DocumentEnvironment, CopyKeepsEachFlagInItsPlace) {
    TQStyleArraysByKind privateStyles;
    // The arrays are indexed by the numeric value of the kind.
    privateStyles[static_cast<std::size_t>(TQStyleKind::Note)].push_back(decoded("n", "TQNS-1", 1, TQStyleKind::Note));
    // The flags stand for character, paragraph, list, section and page, in that order. They
    // alternate so that two neighbours swapped while copying would fail the checks below.
    auto original =
        makeRef<TQDocumentStyleEnvironment>(set, 5, privateStyles, std::array<bool, 5>{true, false, true, false, true});
    auto copy = refCast<TQDocumentStyleEnvironment>(original->copy());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), original.get());
    // The copy shares the set with the original; the private styles and flags are its own.
    EXPECT_EQ(copy->styleSet(), set);
    EXPECT_EQ(copy->matchingMethod(), 5);
    EXPECT_TRUE(copy->privateCharacterStylesChanged());
    EXPECT_FALSE(copy->privateParagraphStylesChanged());
    EXPECT_TRUE(copy->privateListStylesChanged());
    EXPECT_FALSE(copy->privateSectionStylesChanged());
    EXPECT_TRUE(copy->privatePageStylesChanged());
    EXPECT_EQ(copy->registeredPrivateStylesOfKind(TQStyleKind::Note).size(), 1u);
    // The arrays are the copy's own.
    copy->matchStyleAndRegisterInContext(decoded("x", "TQCS-x", 8));
    EXPECT_TRUE(original->registeredPrivateStylesOfKind(C).empty());
}

TEST_F(DocumentEnvironment, InstallsOnAllSevenKinds) {
    // Starting a read installs the environment and selects method 1 by itself; ending it has to
    // clear the seven overrides again, or later reads would still match here.
    environment->unarchiveWrapperStart();
    EXPECT_EQ(environment->matchingMethod(), 1);
    for (TQStyleKind kind : kTQAllStyleKinds) EXPECT_EQ(TQStyle::styleContextOverrideForKind(kind), environment.get());
    environment->unarchiveWrapperEnd();
    for (TQStyleKind kind : kTQAllStyleKinds) EXPECT_EQ(TQStyle::styleContextOverrideForKind(kind), nullptr);
}

TEST(ArrayEnvironment, ReusesEqualStylesOfTheSameKind) {
    auto body = makeRef<TestStyle>(C, QStringLiteral("Body"), QStringLiteral("TQCS-1"), 1);
    auto environment = makeRef<TQArrayBasedStyleEnvironment>(TQStyleArray{body});
    // A new object equal in kind, name, ID and value is answered with the one already in the
    // array.
    EXPECT_EQ(environment->matchStyleAndRegisterInContext(
                  makeRef<TestStyle>(C, QStringLiteral("Body"), QStringLiteral("TQCS-1"), 1)),
              Ref<TQStyle>(body));
    // Another kind with the same fields, or another ID: appended.
    auto paragraph = makeRef<TestStyle>(P, QStringLiteral("Body"), QStringLiteral("TQCS-1"), 1);
    // Null means the style was not found and has been added to the array.
    EXPECT_EQ(environment->matchStyleAndRegisterInContext(paragraph), nullptr);
    EXPECT_EQ(environment->matchStyleAndRegisterInContext(
                  makeRef<TestStyle>(C, QStringLiteral("Body"), QStringLiteral("TQCS-2"), 1)),
              nullptr);
    // The first style and the two added ones; the equal style at the start added nothing.
    EXPECT_EQ(environment->styleArray().size(), 3u);
    EXPECT_EQ(environment->styleArray()[1], Ref<TQStyle>(paragraph));

    // This environment has no set and reports no private styles. A lookup by name finds nothing
    // either, although the array holds a "Body".
    EXPECT_EQ(environment->styleSet(), nullptr);
    EXPECT_TRUE(environment->privateCharacterStyles().empty());
    EXPECT_FALSE(environment->privateCharacterStylesChanged());
    EXPECT_EQ(environment->styleWithNameOrIDOfKind(QStringLiteral("Body"), std::nullopt, C), nullptr);
    auto copy = refCast<TQArrayBasedStyleEnvironment>(environment->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->styleArray(), environment->styleArray());
}

TEST(MappingContext, DuplicatingGivesOneCopyPerEqualStyle) {
    auto context = makeRef<TQMappingStyleContext>();
    context->setIsDuplicating(true);
    auto style = TestStyle::make(C, QStringLiteral("Body"), 1);
    // The first match makes the copy, a new object with a new ID, and the context remembers it for
    // later equal styles.
    Ref<TQStyle> first = context->matchStyleAndRegisterInContext(style);
    ASSERT_TRUE(first);
    EXPECT_NE(first.get(), style.get());
    EXPECT_NE(first->styleID(), style->styleID());
    EXPECT_EQ(context->matchStyleAndRegisterInContext(style), first);
    // Equal but for the ID: the same copy.
    EXPECT_EQ(context->matchStyleAndRegisterInContext(style->copyStyle(true)), first);
    // Three matches led to a single copy.
    ASSERT_EQ(context->recentStyles().size(), 1u);
    context->clearRecentStyles();
    EXPECT_TRUE(context->recentStyles().empty());
}

TEST(MappingContext, SharingKeepsTheFirstOfEqualStyles) {
    auto context = makeRef<TQMappingStyleContext>();
    auto style = TestStyle::make(C, QStringLiteral("Body"), 1);
    // Without duplicating, an unknown style is answered with null and goes into the list itself.
    EXPECT_EQ(context->matchStyleAndRegisterInContext(style), nullptr);
    // copyStyle(false) keeps the ID, so the copy counts as equal and the listed style is answered.
    EXPECT_EQ(context->matchStyleAndRegisterInContext(style->copyStyle(false)), Ref<TQStyle>(style));
    // Here a new ID makes a different style, unlike in the duplicating mode, so this copy is
    // listed as the second one.
    EXPECT_EQ(context->matchStyleAndRegisterInContext(style->copyStyle(true)), nullptr);
    EXPECT_EQ(context->styleList()->styleArray().size(), 2u);
}

TEST(StyleList, LookupsAndUnloading) {
    auto a = makeRef<TestStyle>(C, QStringLiteral("A"), QStringLiteral("TQCS-a"), 1);
    auto b = makeRef<TestStyle>(C, QStringLiteral("B"), QStringLiteral("TQCS-b"), 2);
    auto list = makeRef<TQStyleList>();
    list->addStyle(a);
    list->addStyle(b);
    // Equal to b in all but the ID, so matchStyle misses it and matchStyleIgnoringID finds it.
    auto probe = makeRef<TestStyle>(C, QStringLiteral("B"), QStringLiteral("TQCS-z"), 2);
    EXPECT_EQ(list->matchStyle(*probe), nullptr);
    EXPECT_EQ(list->matchStyleIgnoringID(*probe), Ref<TQStyle>(b));
    // Neither its name nor its ID is in the list; the value 1 alone leads to a.
    auto renamed = makeRef<TestStyle>(C, QStringLiteral("Z"), QStringLiteral("TQCS-z"), 1);
    EXPECT_EQ(list->matchStyleWithAttributesOfStyle(*renamed), Ref<TQStyle>(a));
    EXPECT_EQ(TQStyleArrayMatchStyleWithID(list->styleArray(), QStringLiteral("TQCS-b")), Ref<TQStyle>(b));
    EXPECT_EQ(TQStyleArrayMatchStyleWithName(list->styleArray(), QStringLiteral("A")), Ref<TQStyle>(a));

    // Only the styles someone else holds stay.
    Ref<TQStyle> kept = b;
    // The test's own references have to go first, or both styles would count as used. After this a
    // is held by the list alone, while b is still held through kept.
    a.reset();
    b.reset();
    list->unloadUnusedStyles();
    ASSERT_EQ(list->styleArray().size(), 1u);
    EXPECT_EQ(list->styleArray()[0], kept);
}

namespace {

// A document whose text uses one set style, one style equal to it but for its ID, and one
// style the set lacks.
struct Archived {
    // Returned along with the wrapper because the tests check whether decoding gave back the
    // objects of this very set.
    Ref<TQStyleSet> set;
    Ref<FileWrapper> wrapper;
};

Archived archivedDocument() {
    auto body = makeRef<TestStyle>(C, QStringLiteral("Body"), QStringLiteral("TQCS-body"), 1);
    auto set = makeSet(QStringLiteral("Set"), {{C, {body}}});
    auto renumbered = makeRef<TestStyle>(C, QStringLiteral("Body"), QStringLiteral("TQCS-other"), 1);
    auto loose = makeRef<TestStyle>(C, QStringLiteral("Loose"), QStringLiteral("TQCS-loose"), 4);
    // This order fixes the indexes used below: used[0] is the set's style, used[1] the one with
    // another ID, used[2] the one the set lacks.
    return {set, archive(*makeRef<TestDocument>(nullptr, TQStyleArray{body, renumbered, loose}))};
}

}  // namespace

TEST(StyleDecoding, MethodTwoAnswersTheSetsOwnObjects) {
    Archived a = archivedDocument();
    auto environment = makeRef<TQDocumentStyleEnvironment>(a.set);
    // The context has to be in place before the read, since styles are matched while they are
    // decoded. It is removed right after the read and before the assertions: a failed ASSERT
    // leaves the test at once and would leave the context set for later tests.
    environment->installAsContext(2);
    auto read = unarchiveDocument(a.wrapper);
    environment->uninstallAsContext();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->used.size(), 3u);
    EXPECT_EQ(read->used[0], a.set->characterStyles()[0]);
    // Archived with the ID TQCS-other, but method 2 goes by name, so it becomes the set's style as
    // well.
    EXPECT_EQ(read->used[1], a.set->characterStyles()[0]);
    ASSERT_EQ(environment->registeredPrivateStylesOfKind(C).size(), 1u);
    EXPECT_EQ(environment->registeredPrivateStylesOfKind(C)[0], read->used[2]);
    // The unmatched style is registered as decoded and keeps its archived ID.
    EXPECT_EQ(read->used[2]->styleID(), QStringLiteral("TQCS-loose"));
}

TEST(StyleDecoding, MethodThreeGivesPrivateCopiesNewIDs) {
    Archived a = archivedDocument();
    auto environment = makeRef<TQDocumentStyleEnvironment>(a.set);
    environment->installAsContext(3);
    auto read = unarchiveDocument(a.wrapper);
    environment->uninstallAsContext();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->used[0], a.set->characterStyles()[0]);
    EXPECT_EQ(read->used[1], a.set->characterStyles()[0]);
    // Method 3 copies what it cannot match by name, so the document holds the copy with its new
    // ID, not the style as it was read.
    EXPECT_NE(read->used[2]->styleID(), QStringLiteral("TQCS-loose"));
    EXPECT_EQ(read->used[2]->styleName(), QStringLiteral("Loose"));
    ASSERT_EQ(environment->registeredPrivateStylesOfKind(C).size(), 1u);
    EXPECT_EQ(environment->registeredPrivateStylesOfKind(C)[0], read->used[2]);
}

TEST(StyleDecoding, ASecondDecodeIntoTheSameEnvironmentGivesTheSameObjects) {
    // Method 1 matches the first style by full equality and registers the other two; method 2
    // matches two by name and registers the third. In both, the second read must find what the
    // first one registered.
    for (int method : {1, 2}) {
        Archived a = archivedDocument();
        auto environment = makeRef<TQDocumentStyleEnvironment>(a.set);
        environment->installAsContext(method);
        auto first = unarchiveDocument(a.wrapper);
        environment->uninstallAsContext();
        // Installing the same environment again keeps its private styles, on which the second read
        // depends.
        environment->installAsContext(method);
        auto second = unarchiveDocument(a.wrapper);
        environment->uninstallAsContext();
        ASSERT_TRUE(first && second) << method;
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(first->used[i], second->used[i]) << "method " << method << ", " << i;
        EXPECT_EQ(TQStyle::styleContextOverrideForKind(C), nullptr);
    }
}

TEST(StyleDecoding, ArrayEnvironmentBracketsARead) {
    Archived a = archivedDocument();
    // Equal in each field to the archived "Loose" but a separate object, so getting it back proves
    // the match.
    auto known = makeRef<TestStyle>(C, QStringLiteral("Loose"), QStringLiteral("TQCS-loose"), 4);
    auto environment = makeRef<TQArrayBasedStyleEnvironment>(TQStyleArray{known});
    // The environment is handed to the read here instead of being installed and removed by the
    // test.
    auto read = unarchiveDocument(a.wrapper, environment.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->used[2], Ref<TQStyle>(known));
    // The known style plus the two called "Body", which differ in their IDs and so are added
    // separately.
    EXPECT_EQ(environment->styleArray().size(), 3u);
    // The context must be gone once the read is over.
    EXPECT_EQ(TQStyle::styleContextOverrideForKind(C), nullptr);
}

}  // namespace kavrit

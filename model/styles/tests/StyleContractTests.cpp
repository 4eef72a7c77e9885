// Identifiers, modification brackets, names, per-kind contexts and the decoding match.

#include "model/styles/tests/StyleTestSupport.h"

#include "model/styles/TQMappingStyleContext.h"
#include "model/styles/TQStyleContext.h"
#include "model/vocabulary/TQOptional.h"

#include "base/TQSpecialStrings.h"
#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace kavrit {

using namespace styletest;

namespace {

// What the tests expect of one style kind: the start of its generated IDs, its tag and reference
// prefix in the archive's pool, and the message logged when its active context is replaced.
struct KindRow {
    TQStyleKind kind;
    const char* prefix;
    const char* tag;
    const char* reference;
    const char* activeContextMessage;
};

// One row for each of the seven kinds. The per-kind tests loop over this table, so a kind without
// a row goes unchecked. The message for Index is worded differently from the other six, which is
// why whole messages are stored and not built from a class name.
const KindRow kKinds[] = {
    {TQStyleKind::Character, "TQCS-", "character-style", "cs",
     "TQCharacterStyle: setStyleContextOverride called during an active context"},
    {TQStyleKind::Paragraph, "TQPS-", "paragraph-style", "ps",
     "TQParagraphStyle: setStyleContextOverride called during an active context"},
    {TQStyleKind::List, "TQLS-", "list-style", "ls",
     "TQListStyle: setStyleContextOverride called during an active context"},
    {TQStyleKind::Section, "TQSS-", "section-style", "ss",
     "TQSectionStyle: setStyleContextOverride called during an active context"},
    {TQStyleKind::Page, "TQAS-", "page-style", "pgs",
     "TQPageStyle: setStyleContextOverride called during an active context"},
    {TQStyleKind::Note, "TQNS-", "note-style", "ns",
     "TQNoteStyle: setStyleContextOverride called during an active context"},
    {TQStyleKind::Index, "TQIS-", "index-style", "is",
     "+[TQIndexStyle setStyleContextOverride:] called during an active context"},
};

// Answers a fixed style for every decoded one, or registers them (null answer).
class FixedContext final : public TQStyleContext {
public:
    explicit FixedContext(Ref<TQStyle> answer) : answer(std::move(answer)) {}
    // The answer is fixed in advance, so the matching method has no effect here.
    void setStyleMatchingMethod(TQStyleMatchingMethod) override {}
    Ref<TQStyle> matchStyleAndRegisterInContext(const Ref<TQStyle>& decoded) override {
        // Recorded before answering, so a test can tell that the context was asked even when the
        // answer is null.
        seen.push_back(decoded);
        return answer;
    }
    Ref<TQStyle> answer;
    TQStyleArray seen;
};

}  // namespace

TEST(StyleContract, IdentifiersPerKind) {
    // Anchored at both ends and limited to lower-case digits, so upper-case IDs or trailing text
    // would fail.
    const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    for (const KindRow& row : kKinds) {
        const QString a = TQStyle::generateUniqueStyleIDForKind(row.kind);
        const QString b = TQStyle::generateUniqueStyleIDForKind(row.kind);
        EXPECT_NE(a, b);
        // Asserted, because mid(5) below cuts off exactly the prefix: the prefixes in the table
        // are five characters long, such as "TQCS-".
        ASSERT_TRUE(a.startsWith(QLatin1String(row.prefix))) << a.toStdString();
        EXPECT_TRUE(uuid.match(a.mid(5)).hasMatch()) << a.toStdString();
        EXPECT_EQ(TQStyle::pooledObjectTagForKind(row.kind), QLatin1String(row.tag));
        EXPECT_EQ(TQStyle::pooledObjectPrefixForKind(row.kind), QLatin1String(row.reference));
    }
    // Style set IDs begin like those of section styles, so this prefix alone does not tell the two
    // apart.
    EXPECT_TRUE(TQStyleSet::generateUniqueStyleSetID().startsWith(QLatin1String("TQSS-")));
}

TEST(StyleContract, MatchingNameAndID) {
    // Against a, b differs in the ID alone and c in the value alone (7 instead of 1). The value
    // plays no part in this match, so c matches and b does not.
    auto a = makeRef<TestStyle>(TQStyleKind::Character, QStringLiteral("Body"), QStringLiteral("TQCS-1"), 1);
    auto b = makeRef<TestStyle>(TQStyleKind::Character, QStringLiteral("Body"), QStringLiteral("TQCS-2"), 1);
    auto c = makeRef<TestStyle>(TQStyleKind::Character, QStringLiteral("Body"), QStringLiteral("TQCS-1"), 7);
    EXPECT_FALSE(a->hasMatchingNameAndIDToStyle(*b));
    EXPECT_TRUE(a->hasMatchingNameAndIDToStyle(*c));
    a->setStyleName(QStringLiteral("Changed"));
    a->setStyleID(QStringLiteral("TQCS-9"));
    EXPECT_TRUE(a->hasMatchingNameAndIDToStyle(*a));
}

TEST(StyleContract, DeepHashFollowsNameAndID) {
    // Deeply equal styles (two objects, one content) hash alike; so do optionals holding them,
    // which compare deeply. A style renamed in place hashes anew.
    auto style = makeRef<TestStyle>(TQStyleKind::Character, QStringLiteral("Body"), QStringLiteral("TQCS-1"), 1);
    // copyStyle(false) keeps the ID, while copyStyle(true) further down gives the copy a new one.
    const Ref<TQStyle> twin = style->copyStyle(false);
    // Asserted first, since equal hashes are required only of values that are equal.
    ASSERT_TRUE(style->isDeeplyEqual(*twin, false));
    EXPECT_EQ(style->deepHash(), twin->deepHash());
    const auto held = TQOptional::optionalWithObjectOrNil(style);
    const auto heldTwin = TQOptional::optionalWithObjectOrNil(twin);
    ASSERT_TRUE(held->isEqual(*heldTwin));
    EXPECT_EQ(held->hash(), heldTwin->hash());

    const std::size_t before = style->deepHash();
    // The copy differs in its ID alone, which is enough to change the hash.
    EXPECT_NE(style->copyStyle(true)->deepHash(), before);
    style->setStyleName(QStringLiteral("Quote"));
    EXPECT_NE(style->deepHash(), before);
    // A fresh copy of the renamed style hashes the same, so the hash follows the current name and
    // not the one held at the first call.
    EXPECT_EQ(style->deepHash(), style->copyStyle(false)->deepHash());
}

TEST(StyleContract, BracketsReportRenderingChanges) {
    auto note = TestStyle::make(TQStyleKind::Note, QStringLiteral("n"), 1);
    auto character = TestStyle::make(TQStyleKind::Character, QStringLiteral("c"), 1);
    character->setCountsOnlyOnStart(true);

    // A change outside a bracket: reported by the character rule only.
    for (auto* style : {note.get(), character.get()}) style->setValue(2);
    // Both values went from 1 to 2 before any bracket was open. The note's start drops that
    // change, so its end answers false; the character, set to count on start, still reports it.
    note->startModification();
    character->startModification();
    EXPECT_FALSE(note->endModification());
    EXPECT_TRUE(character->endModification());

    // Nested brackets: only the outermost end answers, and it clears the flag.
    note->startModification();
    note->startModification();
    // The change is made at the inner level, yet the inner end answers false and leaves the report
    // to the outer end. The empty bracket after that shows the change is not reported twice.
    note->setValue(3);
    EXPECT_FALSE(note->endModification());
    EXPECT_TRUE(note->endModification());
    note->startModification();
    EXPECT_FALSE(note->endModification());

    // Setting an equal value changes nothing.
    note->startModification();
    // The note already holds 3 from the nested brackets above.
    note->setValue(3);
    EXPECT_FALSE(note->endModification());
}

TEST(StyleContract, UnbalancedEndLogs) {
    LogCapture log;
    auto style = TestStyle::make(TQStyleKind::Paragraph, QStringLiteral("p"), 1);
    EXPECT_FALSE(style->endModification());
    EXPECT_EQ(log.messages(), QStringList{QStringLiteral("Ilegal modification nesting!")});
    // The level is not held at zero: an end without a start takes it from 0 to -1, and it stays
    // there.
    EXPECT_EQ(style->modificationLevel(), -1);
    // The next start counts from there: its end goes below zero again.
    style->startModification();
    style->setValue(5);
    // The level runs from -1 to 0 and back to -1, so the change from 1 to 5 is not reported and
    // the message is logged a second time.
    EXPECT_FALSE(style->endModification());
    EXPECT_EQ(log.messages().size(), 2);
}

TEST(StyleContract, UINameMarksPrivateStyles) {
    auto held = TestStyle::make(TQStyleKind::Character, QStringLiteral("Held"), 1);
    auto loose = TestStyle::make(TQStyleKind::Character, QStringLiteral("Loose"), 1);
    auto set = makeSet(QStringLiteral("S"), {{TQStyleKind::Character, {held}}});
    EXPECT_EQ(held->uiName(set.get()), QStringLiteral("Held"));
    EXPECT_EQ(loose->uiName(set.get()), blackDiamondString() + QStringLiteral(" Loose"));
    // Without a set no style counts as held, so even this one gets the mark.
    EXPECT_EQ(held->uiName(nullptr), blackDiamondString() + QStringLiteral(" Held"));
    // An equal copy is not the held object.
    EXPECT_TRUE(held->copyStyle(false)->uiName(set.get()).startsWith(blackDiamondString()));
}

TEST(StyleContract, ContextOverrideLogsWhenReplacingAnActiveOne) {
    for (const KindRow& row : kKinds) {
        // A new capture for each kind, so the message counts below start from zero.
        LogCapture log;
        auto first = makeRef<TQMappingStyleContext>();
        auto second = makeRef<TQMappingStyleContext>();
        TQStyle::setStyleContextOverrideForKind(row.kind, first.get());
        EXPECT_TRUE(log.messages().isEmpty());
        TQStyle::setStyleContextOverrideForKind(row.kind, second.get());
        // The message does not stop the replacement: the second context is the one in force
        // afterwards.
        EXPECT_EQ(log.messages(), QStringList{QLatin1String(row.activeContextMessage)});
        EXPECT_EQ(TQStyle::styleContextOverrideForKind(row.kind), second.get());
        // Clearing logs nothing, whether a context is set or not. It is also needed because the
        // override is kept per kind outside the test, and the two contexts go away with this loop
        // pass.
        TQStyle::setStyleContextOverrideForKind(row.kind, nullptr);
        TQStyle::setStyleContextOverrideForKind(row.kind, nullptr);
        EXPECT_EQ(log.messages().size(), 1);
        EXPECT_EQ(TQStyle::styleContextOverrideForKind(row.kind), nullptr);
    }
}

TEST(StyleContract, DecodedStylesMatchInTheirKindsContext) {
    auto decoded = TestStyle::make(TQStyleKind::List, QStringLiteral("l"), 1);
    // With no context set for its kind, a decoded style is its own match, and null passes through
    // as null.
    EXPECT_EQ(TQStyle::matchInContext(decoded), Ref<TQStyle>(decoded));
    EXPECT_EQ(TQStyle::matchInContext(nullptr), nullptr);

    auto existing = TestStyle::make(TQStyleKind::List, QStringLiteral("l"), 1);
    // The first context answers an existing style, which replaces the decoded one. The second
    // answers null, which matchInContext turns into the decoded style itself.
    auto answering = makeRef<FixedContext>(existing);
    auto registering = makeRef<FixedContext>(nullptr);
    TQStyle::setStyleContextOverrideForKind(TQStyleKind::List, answering.get());
    TQStyle::setStyleContextOverrideForKind(TQStyleKind::Page, registering.get());
    EXPECT_EQ(TQStyle::matchInContext(decoded), Ref<TQStyle>(existing));
    auto page = TestStyle::make(TQStyleKind::Page, QStringLiteral("p"), 1);
    EXPECT_EQ(TQStyle::matchInContext(page), Ref<TQStyle>(page));
    // Another kind's context is not asked.
    auto note = TestStyle::make(TQStyleKind::Note, QStringLiteral("n"), 1);
    EXPECT_EQ(TQStyle::matchInContext(note), Ref<TQStyle>(note));
    // One style each: the list style matched before the override was set is not counted, and the
    // note reached neither context.
    EXPECT_EQ(answering->seen.size(), 1u);
    EXPECT_EQ(registering->seen.size(), 1u);
    // Later tests match in the same per-kind slots, so both are emptied before the local contexts
    // go away.
    TQStyle::setStyleContextOverrideForKind(TQStyleKind::List, nullptr);
    TQStyle::setStyleContextOverrideForKind(TQStyleKind::Page, nullptr);
}

TEST(StyleContract, RelatedStylesFollowValuesThatHoldStyles) {
    auto character = TestStyle::make(TQStyleKind::Character, QStringLiteral("c"), 1);
    auto inner = TestStyle::make(TQStyleKind::Character, QStringLiteral("inner"), 2);
    auto paragraph = TestStyle::make(TQStyleKind::Paragraph, QStringLiteral("p"), 1, character);
    auto set = makeSet(QStringLiteral("S"), {});
    // Adds the paragraph style itself and also the character style it refers to, each under its
    // own kind.
    paragraph->addRelatedStylesToStyleSet(*set);
    ASSERT_EQ(set->paragraphStyles().size(), 1u);
    ASSERT_EQ(set->characterStyles().size(), 1u);
    EXPECT_EQ(set->characterStyles()[0], Ref<TQStyle>(character));

    // Dictionaries and arrays forward to their values; other values hold no styles.
    auto dictionary = makeRef<Dictionary>();
    // The character style is in the set already, so this array adds one style and not two: the
    // count goes from 1 to 2, with inner placed last.
    dictionary->setObjectForKey(Array::make({inner, character}), QStringLiteral("k"));
    dictionary->setObjectForKey(makeRef<String>(QStringLiteral("x")), QStringLiteral("s"));
    TQAddRelatedStylesOfObjectToStyleSet(dictionary.get(), *set);
    ASSERT_EQ(set->characterStyles().size(), 2u);
    EXPECT_EQ(set->characterStyles()[1], Ref<TQStyle>(inner));
}

TEST(StyleContract, PooledReferenceRoundTrip) {
    auto character = TestStyle::make(TQStyleKind::Character, QStringLiteral("c"), 4);
    auto paragraph = TestStyle::make(TQStyleKind::Paragraph, QStringLiteral("p"), 5, character);
    // The paragraph style is listed twice, and the character style is reached both directly and
    // through the paragraph style, so sharing is tested along both paths.
    auto document = makeRef<TestDocument>(nullptr, TQStyleArray{paragraph, character, paragraph});
    auto read = unarchiveDocument(archive(*document));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->used.size(), 3u);
    // Each pooled style is one object wherever it is referred to.
    EXPECT_EQ(read->used[0], read->used[2]);
    auto p = refCast<TestStyle>(read->used[0]);
    ASSERT_TRUE(p);
    // Compares objects, not contents: the style the paragraph refers to must be the very one
    // listed second in the document.
    EXPECT_EQ(p->related(), read->used[1]);
    EXPECT_TRUE(p->isDeeplyEqual(*paragraph, false));
    EXPECT_EQ(p->styleID(), paragraph->styleID());
}

}  // namespace kavrit

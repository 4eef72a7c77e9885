/*
 * Checks how a cross-reference's format becomes text, from single elements up to whole formats
 * shared between references. The small builders make format elements from key and text pairs and
 * position records from page and offset, so each test states just the facts that decide its
 * result. Rendering takes a target record and, where direction matters, a record of the reference
 * itself; comparing the two picks the wording. Later tests take formats through their editor
 * string and back, and look records up by key through a small resolver.
 */
#include "maps/TQReferenceFormatRendering.h"
#include "maps/tests/MapsTestSupport.h"

#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"

#include "shaping/TQRunResolution.h"

#include <gtest/gtest.h>

#include <map>

namespace kavrit {

using namespace mapstest;

namespace {

// Called without texts, it still gives the element a contents dictionary, only one with no keys,
// so a test can reach the fallback for a missing text.
Ref<const TQReferenceFormatElement> element(TQReferenceFormatElementType type,
                                            std::vector<std::pair<QString, QString>> texts = {}) {
    Ref<Dictionary> contents = Dictionary::make();
    for (const auto& [key, text] : texts) contents->setObjectForKey(String::with(text), key);
    return makeRef<TQReferenceFormatElement>(type, contents, nullptr);
}

// The page index counts from 0, so an even index is an odd page: index 4 is the fifth page and
// gets isOnOddPage true, index 3 gets false. The page string is separate from the index and stays
// empty unless a test passes it.
Ref<const TQXRefKimboaInfoConcrete> at(std::uint64_t pageIndex, std::uint64_t offset, bool inNote = false,
                                       QString page = {}) {
    return makeRef<TQXRefKimboaInfoConcrete>(TQXRefKimboaInfoFields{.pageNumberString = std::move(page),
                                                                    .pageIndex = pageIndex,
                                                                    .isOnOddPage = pageIndex % 2 == 0,
                                                                    .textLocation = TQTextLocationMakePlain(offset),
                                                                    .inNote = inNote});
}

// Both records are borrowed for the call alone. The result is a QString of its own, so callers may
// pass the pointer of a temporary record, which lives until the end of their full expression.
QString rendered(const TQReferenceFormatElement& e, const TQXRefKimboaInfo* target,
                 const TQXRefKimboaInfo* reference = nullptr) {
    return shown(TQReferenceFormatElementRenderedString(e, {.targetInfo = target, .referenceInfo = reference}));
}

using T = TQReferenceFormatElementType;

}  // namespace

TEST(ReferenceFormatRendering, PageTextsFollowWhereTheTargetLies) {
    struct Case {
        const char* what;
        // The case owns its records through Ref; the loop below hands out raw pointers to them.
        Ref<const TQXRefKimboaInfoConcrete> target, reference;
        std::vector<std::pair<QString, QString>> texts;
        const char* expected;
    };
    // Three places on one page: against the reference at offset 50, offset 10 lies above and 90
    // below.
    const auto above = at(3, 10), below = at(3, 90), here = at(3, 50);
    // Index 4 is the odd page right after index 3, so it can count as the opposite page. The note
    // record has offset 0, less than 50, yet must come out as below: being in a note outweighs the
    // offset.
    const auto nextOdd = at(4, 5), previous = at(2, 5), noteHere = at(3, 0, true);
    // Rows for one position drop the most specific key in turn to show the fallback. For the next
    // odd page the order is opposite-page, next-page, below; for a target higher on the same page
    // it is above-same-page, above, default.
    const Case cases[] = {
        {"above, same page", above, here, {{"above-same-page", "a-s"}, {"above", "a"}, {"default", "d"}}, "a-s"},
        {"above", above, here, {{"above", "a"}, {"default", "d"}}, "a"},
        {"above, default only", above, here, {{"default", "d"}}, "d"},
        {"below, same page", below, here, {{"below-same-page", "b-s"}, {"below", "b"}}, "b-s"},
        {"next odd page", nextOdd, here, {{"opposite-page", "o"}, {"next-page", "n"}, {"below", "b"}}, "o"},
        {"next odd page, no opposite", nextOdd, here, {{"next-page", "n"}, {"below", "b"}}, "n"},
        {"next odd page, below only", nextOdd, here, {{"below", "b"}, {"default", "d"}}, "b"},
        {"previous page", previous, here, {{"above", "a"}, {"default", "d"}}, "a"},
        {"in a note on the page", noteHere, here, {{"above-same-page", "a-s"}, {"below-same-page", "b-s"}}, "b-s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQReferenceFormatPageText(*element(T::PageNumber, c.texts), c.target.get(), c.reference.get()),
                  QString::fromUtf8(c.expected))
            << c.what;
}

TEST(ReferenceFormatRendering, ElementsShowTheirTargetOrPlaceholders) {
    const auto pageElement = element(T::PageNumber, {{"default", "page #"}});
    const auto target = at(6, 1, false, QStringLiteral("7"));
    const Ref<AttributedString> page =
        TQReferenceFormatElementRenderedString(*pageElement, {.targetInfo = target.get()});
    // The raw string holds one placeholder character where the number goes; the digit appears only
    // through shown().
    EXPECT_EQ(page->string(), QStringLiteral("page ") + QChar(0xF700));
    EXPECT_EQ(shown(page), QStringLiteral("page 7"));
    // A target whose page string is empty leaves the # in place, though its index is known.
    EXPECT_EQ(rendered(*pageElement, at(6, 1).get()), QStringLiteral("page #"));
    // A bookmark has no autotitle to show.
    EXPECT_EQ(rendered(*element(T::AutotitleTitle), at(0, 0).get()), QStringLiteral("?"));
    EXPECT_EQ(rendered(*element(T::AutotitleFormat), at(0, 0).get()), QStringLiteral("?"));
    // With no target at all, number and symbol elements fall back to # and title elements to ?.
    EXPECT_EQ(rendered(*element(T::AutotitleCurrentNumber), nullptr), QStringLiteral("#"));
    EXPECT_EQ(rendered(*element(T::ImageTitle), nullptr), QStringLiteral("?"));
    EXPECT_EQ(rendered(*element(T::NoteSymbol), nullptr), QStringLiteral("#"));
    // An enclosing level outside 0-9 reads nothing past the numbers.
    EXPECT_EQ(rendered(*element(T::AutotitlePreviousNumber, {{"previous-level-index", "12"}}), nullptr),
              QStringLiteral("#"));
}

TEST(ReferenceFormatRendering, AutotitleElementsRenderTheTargetsNumbers) {
    const Ref<TQAutotitleSetup> setup = numberedSetup();
    TQAutotitleNumberGrid positions{}, increments{};
    // The two levels get different numbers so that a mix-up shows: the heading is made with {1,
    // 0}, and the expected "2" is positions[1][0], not the 3 of the level above.
    positions[0][0] = 3;
    positions[1][0] = 2;
    increments[0][0] = increments[1][0] = 1;
    const auto heading = TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(
        {1, 0}, &positions, &increments, makeRef<AttributedString>(QStringLiteral("Method") + kEOT), QString());
    const auto target = makeRef<TQXRefKimboaInfoConcrete>(TQXRefKimboaInfoFields{.autotitleRenderingInfo = heading});
    const TQReferenceRenderContext context{.targetInfo = target.get(), .autotitleSetup = setup.get()};
    EXPECT_EQ(shown(TQReferenceFormatElementRenderedString(*element(T::AutotitleTitle), context)),
              QStringLiteral("Method"));
    EXPECT_EQ(shown(TQReferenceFormatElementRenderedString(*element(T::AutotitleCurrentNumber), context)),
              QStringLiteral("2"));
    // Six is the length of "Method"; the end character closing the heading's text is not counted,
    // nor shown above.
    EXPECT_EQ(TQReferenceFormatElementPredictedLength(*element(T::AutotitleTitle), target.get(), setup.get()), 6u);
}

TEST(ReferenceFormatRendering, EmptyFormatsAndPredictedLengths) {
    const auto empty =
        TQReferenceFormat::referenceFormatWithElements({element(T::FreeText, {{"default", ""}})}, std::nullopt);
    EXPECT_EQ(TQReferenceFormatRenderedString(*empty, {})->string(), QString(QChar(0xF41A)));
    EXPECT_EQ(TQReferenceFormatPredictedLength(*empty, nullptr, nullptr), 1u);

    const auto page = element(T::PageNumber, {{"default", "p. #"}, {"above", "above"}});
    // Without a target the direction is unknown. The prediction of 5 equals the length of "above",
    // the longer text, against 4 for "p. #".
    EXPECT_EQ(TQReferenceFormatElementPredictedLength(*page, nullptr, nullptr), 5u);
    EXPECT_EQ(TQReferenceFormatElementPredictedLength(*element(T::PageNumber), nullptr, nullptr), 1u);
    const auto format = TQReferenceFormat::referenceFormatWithElements(
        {element(T::FreeText, {{"default", "see "}}), page}, std::nullopt);
    // 4 for "see ", 5 for the page element and 1 for the end character. The text rendered below
    // has only 9 characters, so a prediction need not equal the final length.
    EXPECT_EQ(TQReferenceFormatPredictedLength(*format, nullptr, nullptr), 10u);
    const QString text = TQReferenceFormatRenderedString(*format, {})->string();
    EXPECT_EQ(text, QStringLiteral("see p. ") + QChar(0xF700) + QChar(0xF41B));
}

TEST(ReferenceFormatRendering, FormatEditorStringsGoThereAndBack) {
    const ObjectRef body = String::with(QStringLiteral("Body"));
    const ObjectRef emphasis = String::with(QStringLiteral("Emphasis"));
    const auto format = TQReferenceFormat::referenceFormatWithElements(
        {element(T::FreeText, {{kTQReferenceFormatDefaultKey, QStringLiteral("see ")}}),
         TQReferenceFormatElement::pageNumberElement(), TQReferenceFormatElement::pageNumberElement(),
         element(T::FreeText, {{kTQReferenceFormatDefaultKey, QStringLiteral(" and ")}}),
         TQReferenceFormatElement::noteSymbolElement()},
        QStringLiteral("Page"));
    const Ref<AttributedString> editor = TQReferenceFormatEditorString(*format, body);
    // Page numbers and the note symbol give the same token character, so the string alone cannot
    // tell them apart; the types checked below must come back from the attributes.
    EXPECT_EQ(editor->string(), QStringLiteral("see ") + QChar(0xF701) + QChar(0xF701) + QStringLiteral(" and ") +
                                    QChar(0xF701) + QChar(0x0003));

    // Equal neighbouring tokens share a run and still give one element each.
    const Ref<const TQReferenceFormat> back =
        TQReferenceFormatWithEditorString(*editor, body.get(), QStringLiteral("Page"));
    // A fatal check, since the loop below indexes the elements by position.
    ASSERT_EQ(back->elements().size(), 5u);
    const std::vector<T> types{T::FreeText, T::PageNumber, T::PageNumber, T::FreeText, T::NoteSymbol};
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(back->elements()[i]->type(), static_cast<std::int32_t>(types[i])) << i;
        EXPECT_FALSE(back->elements()[i]->isStyled()) << i;
    }
    EXPECT_EQ(back->elements()[3]->contents()->valueForKey<String>(kTQReferenceFormatDefaultKey)->string(),
              QStringLiteral(" and "));
    EXPECT_EQ(back->formatName(), QStringLiteral("Page"));

    // A run in another style keeps its attributes; an empty format is its end character alone.
    editor->addAttributeValueRange(kCharacterStyleKey, emphasis, Range{6, 5});
    // "see " fills offsets 0 to 3 and the two page tokens 4 and 5, so the restyled range of 5 from
    // offset 6 is exactly " and ", element 3. Its neighbour, element 2, keeps the body style and
    // must stay unstyled.
    const Ref<const TQReferenceFormat> styled = TQReferenceFormatWithEditorString(*editor, body.get(), std::nullopt);
    ASSERT_EQ(styled->elements().size(), 5u);
    EXPECT_TRUE(styled->elements()[3]->isStyled());
    EXPECT_FALSE(styled->elements()[2]->isStyled());
    const auto empty = TQReferenceFormat::referenceFormatWithElements({}, std::nullopt);
    const Ref<AttributedString> end = TQReferenceFormatEditorString(*empty, body);
    EXPECT_EQ(end->string(), QString(QChar(0x0003)));
    EXPECT_TRUE(TQReferenceFormatWithEditorString(*end, body.get(), std::nullopt)->elements().empty());
}

namespace {

// Items under their keys, answered as a cross-reference map answers them.
class Records final : public TQXReferenceResolver {
public:
    struct Item final : TQXRefItem {
        Ref<const TQXRefKimboaInfo> info;
        Ref<const TQXRefKimboaInfo> kimboaInfo() const override { return info; }
    };
    // Adding under a key already present replaces its record.
    void add(const QString& key, Ref<const TQXRefKimboaInfo> info) { items_[key].info = std::move(info); }
    // Answers null for an unknown key. The pointer stays valid while more records are added, since
    // std::map does not move its nodes.
    const TQXRefItem* xRefItemForKey(const QString& key) const override {
        const auto it = items_.find(key);
        return it == items_.end() ? nullptr : &it->second;
    }

private:
    std::map<QString, Item> items_;
};

}  // namespace

TEST(ReferenceFormatRendering, AlikeReferencesShareOneTextWithinAScope) {
    // The two texts differ by direction, so the wording reveals where a reference was taken to
    // stand.
    const auto format = makeRef<TQReferenceFormat>(
        TQReferenceFormatElements{element(T::FreeText, {{"default", "see "}}),
                                  element(T::PageNumber, {{"below", "page #"}, {"above", "back on #"}})},
        std::nullopt);
    Records records;
    records.add(QStringLiteral("target"), at(4, 10, false, QStringLiteral("5")));
    // The target is on page index 4: r1 and r2 on page 1 precede it and read "page 5", while r3 on
    // page 7 follows it and reads "back on 5".
    const struct {
        QString uniqueID;
        std::uint64_t page;
    } placed[] = {{QStringLiteral("r1"), 1}, {QStringLiteral("r2"), 1}, {QStringLiteral("r3"), 7}};
    std::vector<Ref<const TQReference>> references;
    for (const auto& p : placed) {
        // The reference's own place is filed under its unique ID, beside the target's record; the
        // resolver is how rendering learns both.
        records.add(p.uniqueID, at(p.page, 0));
        references.push_back(makeRef<TQReference>(QStringLiteral("target"), format, p.uniqueID, 10));
    }
    const Ref<Dictionary> around = Dictionary::make();
    const auto text = [&](std::size_t i) { return TQReferenceSharedRenderedString(*references[i], &records, *around); };
    {
        const TQRunResolutionScope scope;
        // Holding the first text keeps its address in use, so the pointer comparisons below cannot
        // be fooled by a reused one.
        const Ref<const AttributedString> first = text(0);
        EXPECT_EQ(shown(first), QStringLiteral("see page 5") + QChar(TQSecondAlternateEndOfTextCharacter));
        EXPECT_EQ(text(1).get(), first.get()) << "the same page and place: one text";
        EXPECT_EQ(shown(text(2)), QStringLiteral("see back on 5") + QChar(TQSecondAlternateEndOfTextCharacter))
            << "after the target: its own text";
        EXPECT_NE(text(2).get(), first.get());
    }
    // Outside a scope each is made anew, as the unshared text.
    EXPECT_NE(text(0).get(), text(1).get());
    EXPECT_EQ(shown(text(0)), shown(TQReferenceGenerateRenderedString(*references[0], &records, *around)));
}

}  // namespace kavrit

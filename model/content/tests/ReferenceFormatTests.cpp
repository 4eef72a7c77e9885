/*
 * Checks reference formats as ordered lists of elements: when an element makes its format
 * relative, what a renamed or restyled format keeps, and how element type numbers map to names and
 * menu titles. A renamed format or a restyled element comes back as another object, so several
 * checks compare addresses instead of values. Styled components travel in a loop: a format hands
 * them out, then takes edited ones back to build a restyled format.
 */
#include "model/content/TQReferenceFormat.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using Element = TQReferenceFormatElement;
using Type = TQReferenceFormatElementType;

Ref<const Dictionary> texts(std::initializer_list<Dictionary::Entry> entries) { return makeRef<Dictionary>(entries); }

Ref<const Element> pageNumber(Ref<const Dictionary> contents) {
    return makeRef<Element>(Type::PageNumber, std::move(contents), nullptr);
}

// Only entries whose value is text count. The default text plus a next-page text makes two and
// gives true; the default text plus a number makes one and gives false. The type matters as well,
// so free text with two texts stays false.
TEST(ReferenceFormat, APageNumberElementIsRelativeOnlyWithMoreThanOneText) {
    struct Case {
        const char* what;
        Ref<const Element> element;
        bool relative;
    };
    const Case cases[] = {
        {"factory page number", Element::pageNumberElement(), false},
        {"only default", pageNumber(texts({{kTQReferenceFormatDefaultKey, box("p. #")}})), false},
        {"default and next page",
         pageNumber(texts({{kTQReferenceFormatDefaultKey, box("p. #")}, {kTQReferenceFormatNextPageKey, box("next")}})),
         true},
        {"a number is no text",
         pageNumber(
             texts({{kTQReferenceFormatDefaultKey, box("#")}, {kTQReferenceFormatPreviousLevelIndexKey, boxInt(1)}})),
         false},
        {"no contents", pageNumber(nullptr), false},
        {"free text with two texts",
         makeRef<Element>(Type::FreeText,
                          texts({{kTQReferenceFormatDefaultKey, box("a")}, {kTQReferenceFormatAboveKey, box("b")}}),
                          nullptr),
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.element->isRelaive(), c.relative) << c.what;
        // The free text in front is not relative, so a true answer from the format has to come
        // from the second element.
        const auto format = TQReferenceFormat::referenceFormatWithElements(
            {Element::freeTextElementWithText(QStringLiteral("see ")), c.element}, std::nullopt);
        EXPECT_EQ(format->hasRelativeElements(), c.relative) << c.what;
    }
}

TEST(ReferenceFormat, SettingTheSameNameAnswersTheFormatItself) {
    const auto format =
        TQReferenceFormat::referenceFormatWithElements({Element::pageNumberElement()}, QStringLiteral("Page"));
    EXPECT_EQ(format->referenceFormatBySettingName(QStringLiteral("Page")).get(), format.get());
    const auto renamed = format->referenceFormatBySettingName(std::nullopt);
    EXPECT_NE(renamed.get(), format.get());
    EXPECT_FALSE(renamed->formatName().has_value());
    // The elements are equal, so the missing name alone makes the formats differ: deep equality
    // takes the name in.
    EXPECT_FALSE(renamed->isDeeplyEqual(*format, false));
    EXPECT_EQ(renamed->elements(), format->elements());
}

TEST(ReferenceFormat, StyledComponentsGoOutAndComeBack) {
    const auto plain = TQReferenceFormat::referenceFormatWithElements({Element::noteSymbolElement()}, std::nullopt);
    EXPECT_TRUE(plain->styledComponants().empty());

    const Dictionary bold{{kCharacterStyleKey, box("bold")}, {xml_alignment, box("left")}};
    const auto styled = Element::imageTitleElement()->referenceFormatElementByChangingCharacterAttributes(&bold);
    EXPECT_FALSE(styled->characterAttributes()->containsKey(xml_alignment)) << "character attributes only";
    const auto format = TQReferenceFormat::referenceFormatWithElements(
        {Element::freeTextElementWithText(QStringLiteral("Fig. ")), styled}, QStringLiteral("Figures"));
    // Two elements give one component, because an element without character attributes is left
    // out. A component's index is therefore not an element's index. Its string is a single space
    // that carries the attributes.
    const auto components = format->styledComponants();
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0]->string(), QStringLiteral(" "));
    EXPECT_TRUE(format->formatWithNewStyledComponants(components)->isDeeplyEqual(*format, false));

    const auto italic = AttributedString::make(QStringLiteral("x"),
                                               makeRef<Dictionary>(Dictionary{{kCharacterStyleKey, box("italic")}}));
    // Component 0 goes to element 1, the first element that has character attributes, and replaces
    // its style.
    const auto restyled = format->formatWithNewStyledComponants({italic});
    EXPECT_TRUE(
        restyled->elements()[1]->characterAttributes()->objectForKey(kCharacterStyleKey)->isEqual(*box("italic")));
    EXPECT_EQ(restyled->elements()[0].get(), format->elements()[0].get()) << "unstyled elements stay";
    EXPECT_EQ(restyled->formatName(), format->formatName());
}

TEST(ReferenceFormat, TypeNamesAndMenuTitles) {
    // Has to exist before the first lookup, since the checks below compare the whole list of
    // messages.
    LogCapture log;
    EXPECT_EQ(Element::referenceFormatElementTypeToString(6), QStringLiteral("autotitle-previous-number"));
    EXPECT_EQ(Element::stringToReferenceFormatElementType(QStringLiteral("image-title")), 9);
    EXPECT_TRUE(log.messages().isEmpty());
    // An unknown number gives an empty string and an unknown name gives 0. Neither lookup raises;
    // the logged message reports the problem.
    EXPECT_EQ(Element::referenceFormatElementTypeToString(10), QString());
    EXPECT_EQ(Element::stringToReferenceFormatElementType(QStringLiteral("page")), 0);
    EXPECT_EQ(log.messages(), (QStringList{"referenceFormatElementTypeToString: unknown type: 10",
                                           "stringToReferenceFormatElementType: unknown string: page"}));

    EXPECT_EQ(Element::freeTextElementWithText(QStringLiteral("see "))->menuTitle(), QStringLiteral("see "));
    EXPECT_EQ(Element::pageNumberElement()->menuTitle(), QStringLiteral("Page number"));
    // An element can be built with a type number that has no title, and asking for the title then
    // gives an empty string.
    EXPECT_EQ(makeRef<Element>(42, nullptr, nullptr)->menuTitle(), QString());
}

}  // namespace

}  // namespace kavrit

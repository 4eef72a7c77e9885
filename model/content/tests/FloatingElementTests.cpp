/*
 * Exercises floating elements and the containers that group them by page, checking both the
 * resulting values and whether a call hands back the very same object. Small helpers build an
 * image element on a given page and flatten a container into pages with identifications, so most
 * container checks compare plain lists. Changes are made by calls that return an element or
 * container, and tests keep using the earlier object as the baseline for the next check. The last
 * part sends containers through XML and also reads a handwritten archive with pieces left out.
 */
#include "model/content/TQFloatingElement.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"

#include "model/content/tests/GraphicsTestSupport.h"
#include "model/styles/tests/PlainTextCoder.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace graphicstest;

// The 8 by 6 picture and the 80 by 60 frame have the same proportions, so the fit adds no
// distortion to reckon with.
Ref<TQInlineImage> image() {
    const auto data = makeRef<TQImageData>(encoded(picture(8, 6), "png"), QStringLiteral("png"));
    return TQInlineImage::scalingInlineImage(data, MakeSize(80, 60), 0);
}

// Without a name the element gets a generated identification, so two unnamed elements can be told
// apart. Tests that look elements up or compare layouts pass a fixed name. The origin (10, 20) is
// the starting point for the numbers in the frame tests.
Ref<const TQFloatingElement> element(std::uint64_t page, const char* name = nullptr) {
    return makeRef<TQFloatingElement>(image(),
                                      name ? QString::fromLatin1(name) : TQFloatingElement::generateUniqueElementID(),
                                      page, MakePoint(10, 20));
}

// The page of each page container and the identifications on it.
std::vector<std::pair<std::uint64_t, QStringList>> layout(const TQFloatingElementsContainer& container) {
    // Pages and elements are listed in the container's own order, with no sorting or merging. A
    // wrong page order, a wrong stacking order or a page held twice therefore shows up in the
    // comparison.
    std::vector<std::pair<std::uint64_t, QStringList>> pages;
    for (const auto& page : container.pageContainers()) {
        QStringList names;
        for (const auto& e : page->elements()) names << e->identification();
        pages.emplace_back(page->indexInPageRange(), names);
    }
    return pages;
}

using Layout = std::vector<std::pair<std::uint64_t, QStringList>>;

TEST(FloatingElement, ChangedCopies) {
    const auto plain = element(0);
    // The stroke is set on a copy because the graphic object belongs to plain, whose origin and
    // frame serve as the baseline further down.
    auto framed = refCast<TQInlineImage>(plain->graphicObject()->copy());
    framed->setFrameStrokeType(TQStrokeType::strokeTypeWithValue(1));
    framed->setFrameLineWidth(4);
    const auto replaced = plain->floatingElementByReplacingGraphicObject(framed);
    // The stroke of width 4 adds half its width on each side, so the origin moves from (10, 20) to
    // (8, 18) and the picture itself stays where it was.
    EXPECT_EQ(replaced->origin(), MakePoint(8, 18));
    EXPECT_EQ(replaced->identification(), plain->identification());

    auto cropped = refCast<TQInlineImage>(plain->graphicObject()->copy());
    cropped->setFittingType(TQImageFittingType::crop());
    const auto crop = plain->floatingElementByReplacingGraphicObject(cropped);
    // For a cropped image a new frame of the same size moves the window, not the picture: the
    // offset becomes old origin minus new origin, (10 - 20, 20 - 20) = (-10, 0).
    const auto moved = crop->floatingElementByChangingFrame(Rect{MakePoint(20, 20), crop->frame().size});
    EXPECT_EQ(moved->offsetFromOrigin(), MakePoint(-10, 0));
    EXPECT_EQ(moved->origin(), MakePoint(20, 20));
    // The same move with the default fitting leaves the offset at zero, so the picture travels
    // with its frame.
    const auto scaledMove = plain->floatingElementByChangingFrame(Rect{MakePoint(20, 20), plain->frame().size});
    EXPECT_EQ(scaledMove->offsetFromOrigin(), MakePoint(0, 0));
    // Changing the frame keeps the runtime identifier of the graphic object, even after the copy
    // and the replacement above.
    EXPECT_EQ(moved->graphicObject()->runtimeID(), plain->graphicObject()->runtimeID());

    // Unlike the changes above, a duplicate is a new thing: both the element's identification and
    // the graphic object's runtime identifier differ from the source.
    const auto twin = plain->duplicate();
    EXPECT_NE(twin->identification(), plain->identification());
    EXPECT_TRUE(twin->identification().startsWith(QStringLiteral("FE-")));
    EXPECT_NE(twin->graphicObject()->runtimeID(), plain->graphicObject()->runtimeID());

    const auto box =
        makeRef<TQFloatingElement>(TQTextBox::textBoxWithText(AttributedString(QStringLiteral("x")), MakeSize(10, 10)),
                                   QStringLiteral("FE-box"), 0, MakePoint(0, 0));
    // Offset and cross-reference target apply to images. For a text box both calls return the same
    // element, which the pointer comparison proves.
    EXPECT_EQ(box->floatingElementBySettingOffsetFromOrigin(MakePoint(1, 1)).get(), box.get());
    EXPECT_EQ(box->floatingElementBySettingXrefTargetID(QStringLiteral("t")).get(), box.get());
    EXPECT_EQ(
        refCast<const TQInlineImage>(plain->floatingElementBySettingXrefTargetID(QStringLiteral("t"))->graphicObject())
            ->xRefTargetID(),
        QStringLiteral("t"));
}

TEST(FloatingElementsContainer, AppendRemoveReplace) {
    const auto a = element(0, "a");
    const auto b = element(3, "b");
    // Appending keeps pages ascending whatever the order of arrival: page 2 lands between 0 and 3,
    // page 5 goes last, and the second element for page 0 joins the existing page behind "a".
    auto container = TQFloatingElementsContainer::withAllElements({a, b});
    container = container->floatingElementsContainerByAppendingElement(element(2, "c"));
    container = container->floatingElementsContainerByAppendingElement(element(5, "d"));
    container = container->floatingElementsContainerByAppendingElement(element(0, "e"));
    EXPECT_EQ(layout(*container), (Layout{{0, {"a", "e"}}, {2, {"c"}}, {3, {"b"}}, {5, {"d"}}}));
    EXPECT_EQ(container->count(), 5u);
    EXPECT_EQ(container->maxIndexInPageRange(), 5u);

    // Taking away the only element of page 2 drops that page's container as well, leaving three of
    // the four.
    const auto noC = container->floatingElementsContainerByRemovingElementWithIdentification(QStringLiteral("c"));
    EXPECT_TRUE(noC->floatingElementsForPageIndexInPageRange(2).empty());
    EXPECT_EQ(noC->pageContainers().size(), 3u);
    // An unknown identification changes nothing and yields the same container, not an equal one.
    EXPECT_EQ(container->floatingElementsContainerByRemovingElementWithIdentification(QStringLiteral("zz")).get(),
              container.get());

    // The replacement is matched by identification, not by pointer or page. Later entries in a
    // page's list are further in front, so "a" moving to page 3 ends up after "b". When "c" goes
    // from page 2 to page 9, page 2 disappears and page 9 is added at the end.
    struct Case {
        const char* name;
        Ref<const TQFloatingElement> replacement;
        Layout expected;
    } cases[] = {
        {"same page keeps its place",
         a->floatingElementByChangingOriginIndexInPageRange(MakePoint(1, 1), 0),
         {{0, {"a", "e"}}, {2, {"c"}}, {3, {"b"}}, {5, {"d"}}}},
        {"to a page with elements goes in front",
         a->floatingElementBySettingPageIndex(3),
         {{0, {"e"}}, {2, {"c"}}, {3, {"b", "a"}}, {5, {"d"}}}},
        {"to an empty page gets its own",
         a->floatingElementBySettingPageIndex(4),
         {{0, {"e"}}, {2, {"c"}}, {3, {"b"}}, {4, {"a"}}, {5, {"d"}}}},
        {"the only element of a page moves to the end",
         element(9, "c"),
         {{0, {"a", "e"}}, {3, {"b"}}, {5, {"d"}}, {9, {"c"}}}},
    };
    // Every case starts from the same container, which works because a replacement leaves it
    // unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(layout(*container->floatingElementsContainerByReplacingElement(c.replacement)), c.expected) << c.name;
    // The layout shows only pages and names, so the first case would look the same had nothing
    // been replaced. The origin proves that the new element is in place.
    EXPECT_EQ(container->floatingElementsContainerByReplacingElement(cases[0].replacement)
                  ->floatingElementWithIdentification(QStringLiteral("a"))
                  ->origin(),
              MakePoint(1, 1));
}

TEST(FloatingElementsContainer, Restacking) {
    const auto container =
        TQFloatingElementsContainer::withAllElements({element(1, "a"), element(1, "b"), element(1, "c")});
    // The tuple holds its own references and the binding extends its life to the end of the test,
    // which the reference member of the case type relies on.
    const auto& [a, b, c] =
        std::tuple(container->allElements()[0], container->allElements()[1], container->allElements()[2]);
    struct Case {
        const Ref<const TQFloatingElement>& element;
        int option;
        QStringList order;
    } cases[] = {
        {a, TQBringForward, {"b", "a", "c"}},
        {a, TQBringToFront, {"b", "c", "a"}},
        {c, TQSendBackward, {"a", "c", "b"}},
        {c, TQSendToBack, {"c", "a", "b"}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(
            layout(*container->floatingElementsContainerByRearrangingElementOption(*k.element, k.option))[0].second,
            k.order);
    // Moves that would change nothing return the same container: "c" is already in front, "a" is
    // already at the back, and option 0 matches no move. The casts to int give all pairs one type,
    // as the braced list requires.
    for (const auto& [e, option] : {std::pair{c, int(TQBringToFront)}, std::pair{c, int(TQBringForward)},
                                    std::pair{a, int(TQSendToBack)}, std::pair{a, 0}})
        EXPECT_EQ(container->floatingElementsContainerByRearrangingElementOption(*e, option).get(), container.get());
    EXPECT_EQ(container->floatingElementsContainerByRearrangingElementOption(*element(1, "zz"), TQBringToFront).get(),
              container.get());
}

TEST(FloatingElementsContainer, DuplicatesAndTextBoxes) {
    const auto box =
        makeRef<TQFloatingElement>(TQTextBox::textBoxWithText(AttributedString(QStringLiteral("x")), MakeSize(10, 10)),
                                   QStringLiteral("FE-box"), 2, MakePoint(0, 0));
    const auto container = TQFloatingElementsContainer::withAllElements({element(0, "a"), box});
    // The result holds the floating elements that carry text boxes, not the text boxes themselves,
    // hence the comparison with the element.
    const auto boxes = container->allTextBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].get(), box.get());
    const auto twin = container->duplicate();
    ASSERT_EQ(twin->count(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NE(twin->allElements()[i]->identification(), container->allElements()[i]->identification());
    // An empty container reports 0, the same as one whose elements are all on page 0, so the count
    // is needed to tell them apart.
    EXPECT_EQ(makeRef<TQFloatingElementsContainer>()->maxIndexInPageRange(), 0u);
}

class FloatingXML : public ::testing::Test {
protected:
    // The test framework builds a fresh fixture for each test, so this scope is entered before the
    // body runs and left after it.
    styletest::PlainTextCoderScope coder_;
};

TEST_F(FloatingXML, PagesAreRegroupedWhenRead) {
    const auto box =
        makeRef<TQFloatingElement>(TQTextBox::textBoxWithText(AttributedString(QStringLiteral("x")), MakeSize(10, 10)),
                                   QStringLiteral("FE-box"), 1, MakePoint(5, 6));
    // Building from page containers directly allows an order that appending would not produce:
    // page 0, page 1, then page 0 again.
    const auto container = makeRef<TQFloatingElementsContainer>(TQPageFloatingElementsContainerArray{
        TQPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(element(0, "a")),
        TQPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(box),
        TQPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(element(0, "c"))});
    const auto back = unarchive(archive(Dictionary{{QStringLiteral("floating"), container}}),
                                {{QStringLiteral("floating"), TQFloatingElementsContainer::xmlBuilder()}});
    ASSERT_TRUE(back);
    const auto* read = back->valueForKey<TQFloatingElementsContainer>(QStringLiteral("floating"));
    ASSERT_TRUE(read);
    // Reading keeps the order of the elements and neither sorts nor merges separated pages, so
    // page 0 appears twice.
    EXPECT_EQ(layout(*read), (Layout{{0, {"a"}}, {1, {"FE-box"}}, {0, {"c"}}}));
    EXPECT_TRUE(read->isDeeplyEqual(*container, false));

    // The first element has a graphic object but no origin or page, and the second has no graphic
    // object at all.
    const QByteArray xml =
        "<?xml version='1.0' encoding='UTF-8'?><archive writer-version='20' compatibility-version='18'>"
        "<pooled-objects/><root><floating><element identification='FE-x'><text-box/></element>"
        "<element identification='FE-lost'/></floating></root></archive>";
    const auto bare = unarchive(FileWrapper::directoryWithFileWrappers(
                                    {{QStringLiteral("main.xml"), FileWrapper::regularFileWithContents(xml)}}),
                                {{QStringLiteral("floating"), TQFloatingElementsContainer::xmlBuilder()}});
    ASSERT_TRUE(bare);
    const auto* plain = bare->valueForKey<TQFloatingElementsContainer>(QStringLiteral("floating"));
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->count(), 1u);  // the element without a graphic object is left out
    // A missing origin reads as (0, 0) and a missing page as 0.
    EXPECT_EQ(plain->allElements()[0]->origin(), MakePoint(0, 0));
    EXPECT_EQ(plain->allElements()[0]->indexInPageRange(), 0u);
}

}  // namespace
}  // namespace kavrit

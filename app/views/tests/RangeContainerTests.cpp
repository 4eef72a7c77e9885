// The containers the document view gives positions inside inline texts and table cells: each
// inline's own pieces or rendering, the rendered cell, a floating text box's rendering on its page,
// and none for the inlines without a text.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "controller/TQDocumentFloaters.h"

#include "editing/TQInlineTextContainerProviders.h"

#include "layout/TQInlineTextSegmentGlypher.h"

#include "render/TQRenderedTable.h"
#include "render/TQTextBoxRendering.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQTextBox.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/TQIdleBeatManager.h"

#include <gtest/gtest.h>

namespace kavrit::viewtest {
namespace {

using Type = TQInlineLocationType;

// Asks the document view, or its editor, for the container provider of a text range and checks
// which container comes back. A test first builds the text, keeping the offset at which each
// inline was added, then opens the view, and only then forms locations from those offsets and asks
// for providers, since containers exist once the text is laid out. The helpers here wrap such
// locations into ranges. Containers are recognised by their class together with the identity of
// the model object they show.
class RangeContainers : public DocumentViewTest {
protected:
    // The wrap value decides which case a box stands for: the tests pass 0 for a box in the line
    // or a floating one and 1 for the wrapped one.
    Ref<TQTextBox> textBox(const QString& text, std::int32_t wrap) {
        const Ref<TQTextBox> box = TQTextBox::textBoxWithText(*styledText(text), MakeSize(80, 30));
        box->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(wrap));
        return box;
    }
    // The range has length 0, a caret at the location in the main column.
    static Ref<const TQDocumentTextRange> inMain(TQTextLocation location) {
        return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(TQDocumentPart::mainColumnPart(),
                                                                           TQTextLocationRangeMake(0, location));
    }
    // Points at inline 0 of the given type at an outer location. The outer location can itself lie
    // in a cell, so inside(Type::Hyperlink, cell1) describes a link nested two levels deep.
    static TQTextLocation inside(Type type, TQTextLocation at) { return TQTextLocationMakeByMakingInline(type, 0, at); }
};

TEST_F(RangeContainers, EachInlineTextIsShownByItsOwnContainer) {
    const Ref<const TQHyperlink> link = hyperlink(QStringLiteral("a link"));
    const Ref<const TQHyperlink> cellLink = hyperlink(QStringLiteral("cell link"));
    const Ref<const TQExternalCitation> cited = citation(QStringLiteral("{Smith}"));
    const Ref<TQTextBox> box = textBox(QStringLiteral("boxed"), 0);
    const Ref<TQTextBox> wrapped = textBox(QStringLiteral("wrapped"), 1);
    const std::uint64_t heading = addAutotitle(QStringLiteral("Heading"));
    add(QStringLiteral("See "));
    const std::uint64_t linkAt = addInline(*link);
    add(QStringLiteral(" and "));
    const std::uint64_t citedAt = addInline(*cited);
    add(QStringLiteral(" in "));
    const std::uint64_t boxAt = addInline(*box);
    add(QStringLiteral(" by "));
    const std::uint64_t wrappedAt = addInline(*wrapped);
    add(QStringLiteral(" end.\r"));
    // The second cell holds "x " followed by the link, so the link stands at offset 2 of cell 1.
    // The location cell1 below uses just these numbers and serves both as cell text and as the
    // outer place of the nested link.
    const std::uint64_t tableAt =
        addInline(*table({styledText(QStringLiteral("one")), cellText(QStringLiteral("x "), *cellLink, {})}));
    add(QStringLiteral("\rafter\r"));
    open();

    const TQTextLocation cell1 = TQTextLocationMakeTableCell(tableAt, 1, 2);
    const TQRenderedTableCell* renderedCell1 = TQRenderedTableCellForTextLocation(*view, cell1);
    ASSERT_TRUE(renderedCell1);
    // Two links are in the text, so the class of the piece alone would not tell them apart; the
    // identification does. The returned check keeps a reference to the link, which must outlive
    // it.
    const auto linkPiece = [](const TQHyperlink& l) {
        return [&l](const TQStrikeContainer* c) {
            const auto* piece = dynamic_cast<const TQHyperlinkStrikeContainer*>(c);
            return piece && piece->hyperlink()->identification() == l.identification();
        };
    };
    // There are two boxes as well, and the runtime ID tells which of them a rendering draws.
    const auto boxRendering = [](const TQTextBox& b) {
        return [&b](const TQStrikeContainer* c) {
            const auto* rendering = dynamic_cast<const TQTextBoxRendering*>(c);
            return rendering && rendering->runtimeID() == b.runtimeID();
        };
    };
    // The cases without a provider mostly reuse offsets that do hold an inline. Cross reference
    // and date are asked at the hyperlink's offset, so the type in the location has to decide, not
    // merely what stands there. The last one turns this round and asks for a hyperlink at offset
    // 1, where the text has none.
    const struct {
        const char* name;
        TQTextLocation location;
        std::function<bool(const TQStrikeContainer*)> shows;  // null: no provider
    } cases[] = {
        {"hyperlink", inside(Type::Hyperlink, TQTextLocationMakePlain(linkAt)), linkPiece(*link)},
        {"citation", inside(Type::Citation, TQTextLocationMakePlain(citedAt)),
         [&](const TQStrikeContainer* c) {
             const auto* piece = dynamic_cast<const TQCitationStrikeContainer*>(c);
             return piece && piece->citation()->identification() == cited->identification();
         }},
        {"autotitle", TQTextLocationMakeAutotitle(heading, 0),
         [](const TQStrikeContainer* c) { return dynamic_cast<const TQAutotitleStrikeContainer*>(c) != nullptr; }},
        {"inline text box", inside(Type::TextBox, TQTextLocationMakePlain(boxAt)), boxRendering(*box)},
        {"wrapped text box", inside(Type::TextBox, TQTextLocationMakePlain(wrappedAt)), boxRendering(*wrapped)},
        {"cell text", cell1, [&](const TQStrikeContainer* c) { return c == renderedCell1; }},
        {"hyperlink in a cell", inside(Type::Hyperlink, cell1), linkPiece(*cellLink)},
        {"a picture outside cells", TQTextLocationMakeInlineElement(boxAt), nullptr},
        {"cross reference", inside(Type::CrossReference, TQTextLocationMakePlain(linkAt)), nullptr},
        {"date", inside(Type::Date, TQTextLocationMakePlain(linkAt)), nullptr},
        {"a hyperlink where there is none", inside(Type::Hyperlink, TQTextLocationMakePlain(1)), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<const TQDocumentTextRange> range = inMain(c.location);
        const TQStrikeContainerProvider* provider = view->containerProviderForDocumentTextRange(*range);
        if (!c.shows) {
            EXPECT_FALSE(provider);
            continue;
        }
        ASSERT_TRUE(provider);
        const TQStrikeContainer* container = provider->strikeContainerProviderGetContainerForOffset(0);
        // The checks accept a null container and answer false: a dynamic_cast of null gives null,
        // and the rendered cell was asserted to be non-null. That is why this line can stand
        // before the assertion that guards the dereference below.
        EXPECT_TRUE(c.shows(container));
        ASSERT_TRUE(container);
        EXPECT_TRUE(provider->isRelevantContainer(*container));
        EXPECT_FALSE(provider->isRelevantContainer(*view->strikeContainerProviderGetContainerForOffset(0)))
            << "the main text's column is not the inline's";
    }
    EXPECT_EQ(view->containerProviderForDocumentTextRange(*main(linkAt)), view) << "a plain location: the view";
}

TEST_F(RangeContainers, AnEnteredTextBoxsEditorDrawsInTheBoxsRendering) {
    add(QStringLiteral("Before "));
    const Ref<TQTextBox> box = textBox(QStringLiteral("inside"), 0);
    const std::uint64_t at = addInline(*box);
    add(QStringLiteral(" after.\r"));
    open();
    const Ref<const TQDocumentTextRange> inBox = inMain(inside(Type::TextBox, TQTextLocationMakePlain(at)));
    // Selecting a range inside the box is what enters it. Only after that is the text box editor
    // the one that receives events, so the provider is asked for afterwards.
    ASSERT_TRUE(editor().selectDocumentTextRange(inBox.get(), kTQScrollNone));
    ASSERT_EQ(editor().currentEventResponderEditor(), &editor().textBoxEditor());
    const TQStrikeContainerProvider* provider = editor().getContainerProviderForEditor(&editor().textBoxEditor());
    ASSERT_TRUE(provider);
    // Offset 2 counts in the box's own text, "inside", not in the main text around it.
    const auto* rendering =
        dynamic_cast<const TQTextBoxRendering*>(provider->strikeContainerProviderGetContainerForOffset(2));
    ASSERT_TRUE(rendering);
    EXPECT_EQ(rendering->runtimeID(), box->runtimeID());
}

TEST_F(RangeContainers, AFloatingTextBoxIsItsElementsRenderingOnItsPage) {
    add(QStringLiteral("Some text on the page.\r"));
    open();
    const Ref<TQTextBox> box = textBox(QStringLiteral("floating"), 0);
    // The element is added to a view that is already open, so the layout has to run again before
    // the page has a rendering for it. The reflow request, the event processing and the idle beat
    // do that, and the lookup by ID depends on them.
    documentModel->floaters().addFloatingElement(
        makeRef<TQFloatingElement>(box, QStringLiteral("FE-box"), 0, Point{40, 200}), 0);
    documentModel->textNeedsReflow();
    QCoreApplication::processEvents();
    TQIdleBeatManager::sharedManager()->idleBeat();
    const TQFloatingElementRendering* element =
        view->getPageViewWithIndex(0)->pageRendering().floatingElementWithID(QStringLiteral("FE-box"));
    ASSERT_TRUE(element && element->textBoxRendering());

    // The range names the floating element as its document part by the same ID as above. Within
    // that part the box is the inline at offset 0, so the location needs no offset of the main
    // text.
    const Ref<const TQDocumentTextRange> range = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("FE-box")),
        TQTextLocationRangeMake(0, inside(Type::TextBox, TQTextLocationMakePlain(0))));
    const TQStrikeContainerProvider* provider = view->containerProviderForDocumentTextRange(*range);
    ASSERT_TRUE(provider);
    // The box has a single rendering, so any offset in its text leads to it and the list of
    // containers holds exactly that one.
    EXPECT_EQ(provider->strikeContainerProviderGetContainerForOffset(3), element->textBoxRendering());
    EXPECT_EQ(provider->allContainers(), std::vector<const TQStrikeContainer*>{element->textBoxRendering()});
    EXPECT_FALSE(provider->strikeContainerProviderGetContainerForWrappableInline(0));
    EXPECT_TRUE(provider->isRelevantContainer(*element->textBoxRendering()));
}

}  // namespace
}  // namespace kavrit::viewtest

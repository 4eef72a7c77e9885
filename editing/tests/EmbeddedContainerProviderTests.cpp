// The providers of embedded texts over documents laid out by the text flow: headers, notes over
// two pages, hyperlinks and citations broken over lines or inside cells, autotitles over two
// lines, comments in the pane, table cells.

#include "editing/TQInlineTextContainerProviders.h"
#include "editing/TQPageTextContainerProviders.h"
#include "editing/TQTableCellContainerProvider.h"
#include "editing/tests/EmbeddedTextTestSupport.h"

#include "maps/TQAnnotationBubble.h"

#include "render/TQRenderedTable.h"

#include "strikes/TQHooterColumn.h"

#include "model/strings/TQAnnotationLocation.h"

namespace kavrit {
namespace {

using embedtest::EmbeddedTextDocument;

// Fixture of the provider tests. A test adds text and inline elements, calls flow() to lay them
// out, and only then builds providers, since these answer with frames that the layout made.
// Expected containers are taken from pages or mainText, so most checks compare pointers: a
// provider has to return the very frame the layout holds, not an equal one.
class EmbeddedProviders : public EmbeddedTextDocument {
protected:
    // A paragraph long enough to push later text down the page.
    void filler(int words) {
        // A word with its space is seven characters, so filler(60) adds 420 characters and the
        // paragraph end.
        QString s;
        for (int i = 0; i < words; ++i) s += QStringLiteral("filler ");
        add(s + u'\r');
    }
};

TEST_F(EmbeddedProviders, AHeaderAnswersItsPagesColumnForEveryOffset) {
    // The header's visibility, height and text go into the page attributes before flow(), because
    // the frame asked for below comes out of that layout.
    pageAttributes->setObjectForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride);
    pageAttributes->setObjectForKey(TQFloat::floatWithNumber(30), kOddHeaderHeightOverride);
    pageAttributes->setObjectForKey(styledText(QStringLiteral("Running head")), kOddHeaderTextOverride);
    add(QStringLiteral("Body text."));
    flow();
    const Ref<TQRenderedPage> page = pages->getRenderedPageWithIndex(0);
    ASSERT_TRUE(page->headerFrame());

    // The second argument is the page's index; the third picks the footer when true and the header
    // when false.
    const TQHooterContainerProvider header(pages.get(), 0, false);
    // "Running head" has 12 characters, so 12 is its end and 500 lies far behind it. A header has
    // a single frame, and an offset past the text still gets that frame instead of null.
    for (const std::uint64_t offset : {0u, 5u, 12u, 500u})
        EXPECT_EQ(header.strikeContainerProviderGetContainerForOffset(offset), page->headerFrame().get()) << offset;
    EXPECT_EQ(header.strikeContainerProviderGetContainerForWrappableInline(3), page->headerFrame().get());
    EXPECT_TRUE(header.isRelevantContainer(*page->headerFrame()));
    EXPECT_EQ(header.allContainers(), std::vector<const TQStrikeContainer*>{page->headerFrame().get()});

    // No footer attribute was set above. The provider can still be built; it answers null and an
    // empty list, and it does not take the header of the same page for its own.
    const TQHooterContainerProvider footer(pages.get(), 0, true);
    EXPECT_FALSE(footer.strikeContainerProviderGetContainerForOffset(0)) << "the page has no footer";
    EXPECT_TRUE(footer.allContainers().empty());
    EXPECT_FALSE(footer.isRelevantContainer(*page->headerFrame()));
    EXPECT_TRUE(TQHooterContainerProvider(pages.get(), 9, false).allContainers().empty()) << "no such page";
}

TEST_F(EmbeddedProviders, ANoteOverTwoPagesGivesBothFramesEarlierPageFirst) {
    // Pushes the note's anchor down the page, so that the long note finds too little room there
    // and goes on to the next page.
    filler(60);
    QString long_;
    // Eleven characters a round, 440 in the whole note.
    for (int i = 0; i < 40; ++i) long_ += QStringLiteral("note words ");
    const Ref<TQNote> note = TQNote::noteWithTextStream(*styledText(long_), footnotes);
    addInline(*note);
    add(QStringLiteral(" after\r"));
    filler(60);
    flow();
    // Asserted, not just expected: with one page there would be no second frame, and the indexing
    // below would run out of bounds.
    ASSERT_GE(pages->pageCount(), 2u);

    const TQNoteContainerProvider provider(pages.get(), note);
    const std::vector<const TQStrikeContainer*> frames = provider.allContainers();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_LT(frames[0]->pageIndex(), frames[1]->pageIndex());
    EXPECT_EQ(provider.strikeContainerProviderGetContainerForOffset(0), frames[0]);
    // One character into the second frame, an offset counted in the note's own text. The provider
    // has to choose by the text a frame holds; falling back to the first frame would pass the
    // check for offset 0 but fail here.
    EXPECT_EQ(provider.strikeContainerProviderGetContainerForOffset(frames[1]->logicalOffset() + 1), frames[1]);
    EXPECT_TRUE(provider.isRelevantContainer(*frames[1]));
    EXPECT_FALSE(provider.isRelevantContainer(*mainText->allContainers().front()));

    // A second note from the same footnotes storage that is never put into the text. Its provider
    // must refuse a frame belonging to the first note, so being a note frame is not enough.
    const Ref<TQNote> other = TQNote::noteWithTextStream(*styledText(QStringLiteral("x")), footnotes);
    EXPECT_FALSE(TQNoteContainerProvider(pages.get(), other).isRelevantContainer(*frames[0])) << "by identity";
}

TEST_F(EmbeddedProviders, AHyperlinkOverTwoLinesAnswersEachPieceAndStopsAtItsNeighbour) {
    const Ref<const TQHyperlink> link = hyperlink(QStringLiteral("a hyperlink over two lines"));
    const Ref<const TQHyperlink> neighbour = hyperlink(QStringLiteral("next"));
    add(QStringLiteral("See "));
    const std::uint64_t at = addInline(*link);
    // The neighbour follows with no text between the two links, so only the identification tells
    // where one ends and the other begins.
    const std::uint64_t neighbourAt = addInline(*neighbour);
    add(QStringLiteral(" now."));
    flow();

    // A provider finds its link by three things together: the place in the text, the provider of
    // the surrounding column, and the link's identification. This one is not const because the
    // iteration below moves its position.
    TQHyperlinkContainerProvider provider(TQTextLocationMakePlain(at), mainText.get(), link->identification());
    const std::vector<const TQStrikeContainer*> pieces = provider.allContainers();
    ASSERT_EQ(pieces.size(), 2u) << "one piece a line, the neighbour's left out";
    // Offsets count from the start of the link's own text, so the first piece begins at 0 although
    // "See " stands before the link in the column.
    EXPECT_EQ(pieces[0]->logicalOffset(), 0u);
    EXPECT_EQ(provider.strikeContainerProviderGetContainerForOffset(0), pieces[0]);
    EXPECT_EQ(provider.strikeContainerProviderGetContainerForOffset(pieces[1]->logicalOffset()), pieces[1]);
    // Five characters behind the link's text there is no piece, and the answer is null. A header
    // differs here: it gives its one frame even for offsets past its end.
    EXPECT_FALSE(provider.strikeContainerProviderGetContainerForOffset(link->renderedString()->length() + 5));
    EXPECT_FALSE(provider.strikeContainerProviderGetContainerForWrappableInline(0));
    EXPECT_TRUE(provider.isRelevantContainer(*pieces[1]));

    const TQHyperlinkContainerProvider next(TQTextLocationMakePlain(neighbourAt), mainText.get(),
                                            neighbour->identification());
    ASSERT_EQ(next.allContainers().size(), 1u);
    EXPECT_FALSE(provider.isRelevantContainer(*next.allContainers()[0]));

    // The iteration keeps its place in the provider: start it first, then take containers until
    // null marks the end. It follows the order of allContainers().
    provider.startContainerIteration();
    EXPECT_EQ(provider.nextContainer(), pieces[0]);
    EXPECT_EQ(provider.nextContainer(), pieces[1]);
    EXPECT_FALSE(provider.nextContainer());
    // Paragraph editing needs the container of the text around the link, here the column that
    // holds the offset, and not one of the link's pieces.
    EXPECT_EQ(provider.strikeContainerProviderForParagraphEditor()->container(),
              mainText->strikeContainerProviderGetContainerForOffset(at));
}

TEST_F(EmbeddedProviders, HyperlinksAndCitationsInACellAreFoundInTheRenderedCell) {
    const Ref<const TQHyperlink> link = hyperlink(QStringLiteral("cell link"));
    const Ref<const TQExternalCitation> cited = citation(QStringLiteral("{Smith}"));
    const Ref<const TQExternalCitation> outside = citation(QStringLiteral("{Jones}"));
    add(QStringLiteral("Table:\r"));
    // The first cell holds "x " and then the link, the second the citation and then " y". The link
    // is therefore at offset 2 of its cell and the citation at offset 0.
    const std::uint64_t tableAt =
        addInline(*table({cellText(QStringLiteral("x "), *link, {}), cellText({}, *cited, QStringLiteral(" y"))}));
    add(QStringLiteral("\rAnd "));
    const std::uint64_t outsideAt = addInline(*outside);
    flow();

    // The arguments are the table's offset in the column, the cell's index and the offset inside
    // that cell.
    const TQTextLocation inCell0 = TQTextLocationMakeTableCell(tableAt, 0, 2);
    const TQTextLocation inCell1 = TQTextLocationMakeTableCell(tableAt, 1, 0);
    const TQRenderedTableCell* cell0 = TQRenderedTableCellForTextLocation(*mainText, inCell0);
    const TQRenderedTableCell* cell1 = TQRenderedTableCellForTextLocation(*mainText, inCell1);
    // Both lookups may give null. Without this stop, two nulls could make the container checks
    // below agree for the wrong reason.
    ASSERT_TRUE(cell0 && cell1);
    EXPECT_NE(cell0, cell1);

    const TQHyperlinkContainerProvider links(inCell0, mainText.get(), link->identification());
    ASSERT_EQ(links.allContainers().size(), 1u);
    EXPECT_EQ(links.strikeContainerProviderForParagraphEditor()->container(), cell0) << "not the column";
    const TQCitationContainerProvider citations(inCell1, mainText.get(), cited->identification());
    ASSERT_EQ(citations.allContainers().size(), 1u);
    EXPECT_EQ(citations.strikeContainerProviderForParagraphEditor()->container(), cell1);
    // The location is that of the cited cell, but the identification belongs to the citation in
    // the column. The right place with the wrong identification has to find nothing.
    EXPECT_FALSE(TQCitationContainerProvider(inCell1, mainText.get(), outside->identification())
                     .strikeContainerProviderGetContainerForOffset(0))
        << "another citation's identification";

    // The same provider type with a plain location: the surrounding container is now the column
    // and no longer a cell.
    const TQCitationContainerProvider main(TQTextLocationMakePlain(outsideAt), mainText.get(),
                                           outside->identification());
    ASSERT_EQ(main.allContainers().size(), 1u);
    EXPECT_EQ(main.strikeContainerProviderForParagraphEditor()->container(),
              mainText->strikeContainerProviderGetContainerForOffset(outsideAt));
}

TEST_F(EmbeddedProviders, AnAutotitleOverTwoLinesGivesTwoContainers) {
    const std::uint64_t at = addAutotitle(QStringLiteral("A heading over two lines"));
    add(QStringLiteral("Text."));
    flow();

    // An autotitle is handed to its provider as a range of the column's text, not as a single
    // location as links and citations are.
    const Range range = wrapper().getAutotitleRangeAtOffset(at);
    const TQAutotitleContainerProvider provider(mainText.get(), range, autotitle->identification(), nullptr);
    const std::vector<const TQStrikeContainer*> pieces = provider.allContainers();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(provider.strikeContainerProviderGetContainerForOffset(pieces[1]->logicalOffset()), pieces[1]);
    EXPECT_EQ(provider.strikeContainerProviderGetContainerForOffset(0), pieces[0]);
    EXPECT_TRUE(provider.isRelevantContainer(*pieces[0]));
    // The range is unchanged and only the identification is one off, which is enough to refuse the
    // piece.
    EXPECT_FALSE(TQAutotitleContainerProvider(mainText.get(), range, autotitle->identification() + 1, nullptr)
                     .isRelevantContainer(*pieces[0]));
    EXPECT_EQ(provider.strikeContainerProviderForParagraphEditor()->container(),
              mainText->strikeContainerProviderGetContainerForOffset(range.location));
}

// The pane of a test: shows the one bubble while told to.
class OneBubble final : public TQAnnotationBubbleContainer {
public:
    // Ignores the location asked for, so whether the provider accepts a bubble depends on the
    // bubble itself. The pointer is borrowed: the Ref below keeps the bubble alive.
    const TQStrikeContainer* bubbleForAnnotationLocation(const TQDocumentTextRange&) override {
        return shown ? bubble.get() : nullptr;
    }
    Ref<TQAnnotationBubble> bubble;
    bool shown = true;
};

TEST_F(EmbeddedProviders, ACommentAnswersItsBubbleOnlyWhileThePaneShowsIt) {
    const auto range = TQDocumentTextRange::plainRange({0, 4});
    // The location carries annotation ID 7, the same as the pane's bubble. The other bubble has
    // the same location and differs in its ID, 8, and its text.
    const Ref<const TQDocumentTextRange> location = range->locationByMakingAnnotationWithID(7);
    OneBubble pane;
    pane.bubble = makeRef<TQAnnotationBubble>(TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
                                                  location, nullptr, 0, styledText(QStringLiteral("remark")), 7),
                                              TQAnnotationBubbleHeader{});
    const auto otherBubble =
        makeRef<TQAnnotationBubble>(TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
                                        location, nullptr, 0, styledText(QStringLiteral("other")), 8),
                                    TQAnnotationBubbleHeader{});

    const TQAnnotationContainerProvider provider(location, &pane);
    EXPECT_EQ(provider.strikeContainerProviderGetContainerForOffset(3), pane.bubble.get());
    EXPECT_EQ(provider.allContainers().size(), 1u);
    EXPECT_TRUE(provider.isRelevantContainer(*pane.bubble));
    EXPECT_FALSE(provider.isRelevantContainer(*otherBubble));
    EXPECT_FALSE(provider.strikeContainerProviderGetContainerForWrappableInline(0));
    // The provider is not built again. It has to ask the pane on each call, since an answer kept
    // from before would still name the hidden bubble.
    pane.shown = false;
    EXPECT_FALSE(provider.strikeContainerProviderGetContainerForOffset(0));
    EXPECT_TRUE(provider.allContainers().empty());
}

TEST_F(EmbeddedProviders, CellProvidersFindTheCellAndAnInlineElementsCellFollowsTheTable) {
    add(QStringLiteral("Intro\r"));
    const std::uint64_t tableAt =
        addInline(*table({styledText(QStringLiteral("one")), styledText(QStringLiteral("two"))}));
    add(QStringLiteral("\rEnd"));
    flow();

    // The rectangle starts at 1, 0 and is one by one in size, which names the second of the two
    // cells. The inline element below reaches the same cell by its index, 1.
    const auto second = TQCellSpec::cellSpecWithTableOffset(tableAt, TQGridRectMake(1, 0, 1, 1));
    const TQRenderedTableCell* cell =
        TQTableCellContainerProvider::renderedTableCellWithMasterContainerProvider(*mainText, *second);
    ASSERT_TRUE(cell);
    const TQTableCellContainerProvider provider(mainText.get(), second, nullptr);
    EXPECT_EQ(provider.strikeContainerProviderGetContainerForOffset(0), cell);
    // "two" ends long before 99. A cell is one container for its whole text, so the offset does
    // not matter.
    EXPECT_EQ(provider.strikeContainerProviderGetContainerForOffset(99), cell);
    EXPECT_TRUE(provider.isRelevantContainer(*cell));
    EXPECT_FALSE(
        provider.isRelevantContainer(*TQTableCellContainerProvider::renderedTableCellWithMasterContainerProvider(
            *mainText, *TQCellSpec::cellSpecWithTableOffset(tableAt, TQGridRectMake(0, 0, 1, 1)))));
    EXPECT_FALSE(TQTableCellContainerProvider::renderedTableCellWithMasterContainerProvider(
        *mainText, *TQCellSpec::cellSpecWithTableOffset(0, TQGridRectMake(0, 0, 1, 1))))
        << "no table there (logged)";

    const TQInlineElementContainerProvider element(mainText.get(), Ref<const TQString>(&wrapper()),
                                                   TQTextLocationMakeTableCell(tableAt, 1, 0));
    EXPECT_EQ(element.strikeContainerProviderGetContainerForOffset(0), cell);
    // Text inserted before the table: the location moves with it, and the cell is found afresh.
    wrapper().insertCharactersAtOffset(QStringLiteral("More "), 0);
    // The rendered cells have to be made again after the insertion; the expected cell is then
    // looked up anew instead of comparing with the one found before.
    relayout();
    // Built on purpose with the old offset. "More " is five characters, so the table now stands at
    // tableAt + 5, and setTextLocation() has to bring both the cell specification and the
    // container found through it up to date.
    TQInlineElementContainerProvider moved(mainText.get(), Ref<const TQString>(&wrapper()),
                                           TQTextLocationMakeTableCell(tableAt, 1, 0));
    moved.setTextLocation(TQTextLocationMakeTableCell(tableAt + 5, 1, 0));
    const TQRenderedTableCell* now = TQTableCellContainerProvider::renderedTableCellWithMasterContainerProvider(
        *mainText, *TQCellSpec::cellSpecWithTableOffset(tableAt + 5, TQGridRectMake(1, 0, 1, 1)));
    ASSERT_TRUE(now);
    EXPECT_EQ(moved.strikeContainerProviderGetContainerForOffset(0), now);
    EXPECT_EQ(moved.cellSpec()->tableOffset(), tableAt + 5);

    // A plain location needs no provider for a cell in between, so the master is handed through,
    // checked by its address.
    const TQInlineElementContainerProvider plain(mainText.get(), Ref<const TQString>(&wrapper()),
                                                 TQTextLocationMakePlain(1));
    EXPECT_EQ(plain.containerProvider(), mainText.get()) << "outside cells the master itself";
}

}  // namespace
}  // namespace kavrit

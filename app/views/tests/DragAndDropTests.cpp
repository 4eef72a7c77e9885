// Drops on the document view: what a drag holds, the indicator on whole points, selected text
// moved or copied, a picture file placed as a floating element on its page.

#include "app/views/tests/DocumentViewTestSupport.h"

#include "app/services/TQAnalytics.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQReference.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace kavrit::viewtest {
namespace {

using V = TQTextDocumentView;

// Shared by the tests that open a document and drop onto its view. A place inside an inline is
// written as an inner offset wrapped around the inline's plain offset in the main text.
class DragAndDrop : public DocumentViewTest {
protected:
    // The citation at the offset of the main text; null without one.
    Ref<const TQExternalCitation> citationAt(std::uint64_t offset) {
        const AttributedString& s = documentModel->textWrapper().attributedString();
        return Ref<const TQExternalCitation>(
            s.attributesAtIndex(offset)->valueForKey<TQExternalCitation>(kInlineExternalCitationKey));
    }
    // The length is 0, so this is an insertion point inside the citation, not a selection.
    static Ref<const TQDocumentTextRange> inCitation(std::uint64_t at, std::uint64_t inner) {
        return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(),
            TQTextLocationRangeMake(0, TQTextLocationMakeByMakingInline(TQInlineLocationType::Citation, inner,
                                                                        TQTextLocationMakePlain(at))));
    }
};

TEST(DragContent, FlagsTellTextPicturesAndTheProgramsOwnPictures) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo.png"));
    QImage(4, 4, QImage::Format_RGB32).save(file);
    struct Case {
        const char* what;
        std::function<void(QMimeData&)> fill;
        std::uint32_t flags;
    };
    // A picture from a file sets the outside flag on top of the image flag. The program's own type
    // beside image/png must leave the outside flag off.
    const std::vector<Case> cases{
        {"nothing", [](QMimeData&) {}, 0},
        {"text", [](QMimeData& d) { d.setText(QStringLiteral("hi")); }, V::kTQDragHasDraggingType},
        {"picture file", [&](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(file)}); },
         V::kTQDragHasDraggingType | V::kTQDragHasImage | V::kTQDragHasOutsideImage},
        {"own picture",
         [](QMimeData& d) {
             d.setData(TQMimeTypeForPasteboardType(kTQKavritImagePasteboardType), "x");
             d.setData(QStringLiteral("image/png"), "x");
         },
         V::kTQDragHasDraggingType | V::kTQDragHasImage},
        {"text box", [](QMimeData& d) { d.setData(TQMimeTypeForPasteboardType(kTQKavritTextBoxPasteboardType), "x"); },
         V::kTQDragHasDraggingType | V::kTQDragHasTextBox},
    };
    for (const Case& c : cases) {
        QMimeData data;
        c.fill(data);
        // The whole mask is compared, so a flag too many fails as well as one missing.
        EXPECT_EQ(V::evaluateDragContent(data), c.flags) << c.what;
    }
}

TEST(DragContent, TheIndicatorLiesOnWholePoints) {
    // x goes down from 10.5 to 10, while y goes up from 20.6 to 21 and the height down from 12.4
    // to 12, so the rectangle still ends at 33. In the second case the end moves from 16.01 to 16.
    // The width keeps its fraction.
    EXPECT_EQ(V::adjustIndicatorRect(MakeRect(10.5, 20.6, 1.25, 12.4)), MakeRect(10, 21, 1.25, 12));
    EXPECT_EQ(V::adjustIndicatorRect(MakeRect(3, 4.51, 2, 11.5)), MakeRect(3, 5, 2, 11));
}

// The drop point 17 is the start of "delta", counted before anything is removed. On a move the
// five characters taken out at 6 shift it to 12; a copy leaves them and inserts at 17.
TEST_F(DragAndDrop, SelectedTextDroppedFurtherOnMovesOrCopies) {
    struct Case {
        bool move;
        const char* result;
    };
    // Each pass builds its own document and closes it, so the first result is not the second
    // pass's starting text.
    for (const Case& c : {Case{true, "alpha gamma beta delta"}, Case{false, "alpha beta gamma beta delta"}}) {
        add(QStringLiteral("alpha beta gamma delta"));
        open();
        ASSERT_TRUE(editor().selectDocumentTextRange(main(6, 5).get(), kTQScrollNone));  // "beta "
        QMimeData data;
        data.setText(QStringLiteral("beta "));
        TQMimeDataPasteboard pasteboard(&data);
        EXPECT_TRUE(view->handleDrop(
            {.location = *main(17), .flags = V::kTQDragHasDraggingType, .move = c.move, .pasteboard = pasteboard}));
        EXPECT_EQ(mainText(), QString::fromUtf8(c.result)) << c.move;
        close();
    }
}

TEST_F(DragAndDrop, APictureFileBecomesAFloatingElementCentredOnThePointWithinThePage) {
    add(QStringLiteral("Text.\r"));
    open();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wide.png"));
    QImage(2000, 100, QImage::Format_RGB32).save(file);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    TQMimeDataPasteboard pasteboard(&data);
    TQPageView* page = view->getPageViewWithIndex(0);
    ASSERT_TRUE(page);
    // Centring the wide picture here would push it over the left and top edges, so the placement
    // has to shift it back.
    const QPointF corner = page->geometry().topLeft() + QPointF(2, 2);  // the page's top-left
    ASSERT_TRUE(view->handleDrop({.location = *main(0),
                                  .pageView = page,
                                  .flags = V::evaluateDragContent(data),
                                  .pasteboard = pasteboard,
                                  .viewPoint = {corner.x(), corner.y()}}));
    const auto container = documentModel->textModel().getfloatingElementContainerForPageRangeStart(0);
    ASSERT_TRUE(container);
    ASSERT_EQ(container->count(), 1u);
    const Ref<const TQFloatingElement> element = container->allElements().front();
    const TQRenderedPage& rendering = page->pageRendering();
    const Rect frame = element->frame();
    EXPECT_LE(frame.width(), rendering.contentBounds().width() + 1e-9);
    EXPECT_EQ(frame.minX(), 0) << "kept inside the page";
    // Frames count y upwards from the bottom of the page, so touching the top means that maxY
    // equals the page height.
    EXPECT_DOUBLE_EQ(frame.maxY(), rendering.pageBounds().height()) << "kept inside the page at the top";
    EXPECT_EQ(element->wrapAroundType(), 3);
}

TEST_F(DragAndDrop, DropsAreRefusedOnTheDraggedSelectionAndOnPictures) {
    add(QStringLiteral("alpha beta "));
    TQInlineImageValues picture;
    picture.imageData = TQImageData::missingImageData();
    TQGraphicFrameValues frame;
    frame.frameSize = {30, 30};
    const std::uint64_t image = addInline(*makeRef<TQInlineImage>(picture, frame, 0));
    add(QStringLiteral(" gamma"));
    open();
    ASSERT_TRUE(editor().selectDocumentTextRange(main(6, 4).get(), kTQScrollNone));  // "beta"
    const std::uint32_t text = V::kTQDragHasDraggingType;
    // Offset 8 lies within the selected range 6 to 10. The same point is tried twice with only the
    // last argument changed, so the refusal comes from dragging the view's own selection, not from
    // the place.
    const Point inBeta = viewPointOfOffset(8);
    EXPECT_FALSE(view->dropLocationAtPoint(inBeta, text, true)) << "onto its own selection";
    EXPECT_TRUE(view->dropLocationAtPoint(inBeta, text, false)) << "from elsewhere";
    const Point onPicture = viewPointOfOffset(image);
    // 14 to the right, short of the frame width of 30, aims into the picture instead of at its
    // edge. The checks on this location prove that an inline element is hit before the refusal is
    // tested.
    const Ref<const TQDocumentTextRange> under =
        view->documentLocationAtPoint({onPicture.x + 14, onPicture.y}, nullptr);
    ASSERT_TRUE(under);
    ASSERT_EQ(under->inlineType(), TQInlineLocationType::InlineElement);
    EXPECT_FALSE(view->dropLocationAtPoint({onPicture.x + 14, onPicture.y}, text, false));
    EXPECT_FALSE(view->dropLocationAtPoint(viewPointOfOffset(15), 0, false)) << "nothing of the dragging types";
}

TEST_F(DragAndDrop, ACitationDroppedIntoACitationJoinsItsNearestGroupAndCountsAUse) {
    // Offsets in "Smith;Jones": inside Smith, inside Jones, at the end.
    struct Case {
        std::uint64_t inner;
        const char* groups;
    };
    // Groups begin at 0 and 6, and the text ends at 11. Offset 1 is nearest to 0, so Lee goes
    // first; 7 is nearest to 6, so Lee goes between; 11 is the end, so Lee goes last.
    for (const Case& c : {Case{1, "Lee;Smith;Jones"}, Case{7, "Smith;Lee;Jones"}, Case{11, "Smith;Jones;Lee"}}) {
        add(QStringLiteral("see "));
        const std::uint64_t at =
            addInline(*TQExternalCitation::citationWithTempCitation(styled(QStringLiteral("Smith;Jones"))));
        add(QStringLiteral(" end"));
        open();
        QMimeData data;
        data.setData(TQMimeTypeForPasteboardType(kTQKavritExternalCitationPasteboardType), "{Lee}");
        TQMimeDataPasteboard pasteboard(&data);
        const std::uint32_t flags = V::evaluateDragContent(data);
        // Without this flag the drop would count as plain text and land beside the citation
        // instead of in it.
        ASSERT_TRUE(flags & V::kTQDragHasCitation);
        // The trace is shared between tests, so the count is read before the drop and compared by
        // difference.
        const std::uint64_t uses = TQAnalyticsTrace::sharedTrace().counter(TQAnalyticsTraceKind::CitationsAdd);
        EXPECT_TRUE(view->handleDrop({.location = *inCitation(at, c.inner), .flags = flags, .pasteboard = pasteboard}));
        const Ref<const TQExternalCitation> joined = citationAt(at);
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->tempCitation()->string(), QString::fromUtf8(c.groups)) << c.inner;
        EXPECT_EQ(TQAnalyticsTrace::sharedTrace().counter(TQAnalyticsTraceKind::CitationsAdd), uses + 1);
        EXPECT_TRUE(mainText().startsWith(u"see ") && mainText().endsWith(u" end")) << "one citation, replaced";
        close();
    }
}

TEST_F(DragAndDrop, DropsInsideReferencesAndCitationsLandAtTheirEdgesOrGroups) {
    add(QStringLiteral("see "));
    const std::uint64_t reference = addInline(*TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QStringLiteral("target"), nullptr, QStringLiteral("xr-1"), 6));
    add(QStringLiteral(" and "));
    const Ref<const TQExternalCitation> temporary =
        TQExternalCitation::citationWithTempCitation(styled(QStringLiteral("Smith;Jones")));
    const std::uint64_t citation = addInline(*temporary);
    add(QStringLiteral(" or "));
    // This makes a second citation; temporary keeps its own state and serves again at the end for
    // the expected group offset.
    const std::uint64_t final = addInline(*temporary->citationBySettingRenderAsFinal(true));
    add(QStringLiteral(" noted"));
    note = TQNote::noteWithTextStream(*styledText(QStringLiteral("A note.")), footnotes);
    const std::uint64_t noteReference = addInline(*note);
    add(QStringLiteral(" end"));
    // Text was only appended, so the offsets returned by the earlier addInline calls still hold.
    open();
    // A reference takes up several placeholder characters in the main text. They are counted
    // because the cases derive the middle and the far edge from their number; more than 2 are
    // needed for the offset after the middle to lie inside the reference.
    const std::uint64_t referenceLength = std::uint64_t(mainText().count(QChar(TQReferenceCharacter)));
    ASSERT_GT(referenceLength, 2u);
    const auto at = [](TQInlineLocationType type, std::uint64_t offset, std::uint64_t inner) {
        return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(),
            TQTextLocationRangeMake(0, TQTextLocationMakeByMakingInline(type, inner, TQTextLocationMakePlain(offset))));
    };
    using T = TQInlineLocationType;
    const std::uint32_t text = V::kTQDragHasDraggingType, cited = text | V::kTQDragHasCitation;
    struct Case {
        const char* what;
        Ref<const TQDocumentTextRange> location;
        std::uint32_t flags;
        std::optional<std::uint64_t> lands;  // the plain offset; none: refused
    };
    // With a reference of 6 characters, inner offsets 1 and 3 land before it and 4 lands behind
    // it, so the exact middle goes to the front. Text dropped at 7 of the citation's 11 characters
    // goes to its start, although that is past the middle.
    const std::vector<Case> cases{
        {"first half of a reference", at(T::CrossReference, reference, 1), text, reference},
        {"its middle", at(T::CrossReference, reference, referenceLength / 2), text, reference},
        {"second half", at(T::CrossReference, reference, referenceLength / 2 + 1), text, reference + referenceLength},
        {"text into a citation", at(T::Citation, citation, 7), text, citation},
        {"before a note's symbol", at(T::NoteReference, noteReference, 0), text, noteReference},
        {"inside it", at(T::NoteReference, noteReference, 1), text, noteReference + 1},
        {"a citation into a final citation", at(T::Citation, final, 7), cited, std::nullopt},
    };
    for (const Case& c : cases) {
        const Ref<const TQDocumentTextRange> landed = view->dropLocationForLocation(c.location, c.flags, false);
        ASSERT_EQ(bool(landed), c.lands.has_value()) << c.what;
        if (!landed) continue;
        EXPECT_EQ(landed->inlineType(), T::Plain) << c.what;
        EXPECT_EQ(landed->rootOffset(), *c.lands) << c.what;
    }
    // A citation into a citation: in it, at the start of the group nearest the drop.
    const Ref<const TQDocumentTextRange> joined =
        view->dropLocationForLocation(at(T::Citation, citation, 7), cited, false);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->inlineType(), T::Citation);
    EXPECT_EQ(joined->characterEdge().fOffset, temporary->characterOffsetForComponantIndex(1));
}

TEST_F(DragAndDrop, AnOutsideCitationArrivesLaterOnlyWhileItsViewLives) {
    add(QStringLiteral("alpha beta"));
    open();
    // The text is handed over now and inserted by a timer, so the document stays unchanged until
    // the event loop runs.
    view->deferOutsideCitationDrop(main(6), QStringLiteral("(Smith 2020) "), QString());
    EXPECT_EQ(mainText(), QStringLiteral("alpha beta")) << "not at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainText() != QStringLiteral("alpha beta"); }, 5000));
    EXPECT_TRUE(mainText().startsWith(QStringLiteral("alpha "))) << mainText().toStdString();
    EXPECT_TRUE(mainText().endsWith(QStringLiteral("beta"))) << mainText().toStdString();

    view->deferOutsideCitationDrop(main(0), QStringLiteral("late "), QString());
    close();
    // Twice the delay gives a timer that outlived the view time to fire. Getting through the wait
    // is the whole check, hence the bare SUCCEED.
    QTest::qWait(2 * V::kOutsideCitationDropDelayMs);  // the timer went with its view
    SUCCEED();
}

}  // namespace
}  // namespace kavrit::viewtest

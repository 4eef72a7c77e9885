/*
 * Checks which of two editors, Inline or WrappableInline, opens a picture that stands in the text
 * as one character. The fixture builds a text with three pictures and keeps their offsets; the
 * tests select a picture, call the multipart editor's switches, then read back the current editor
 * kind and the location that editor was handed. The picture's wrap decides when a selected element
 * is opened, while an element editor can ask for the other editor even where the wrap does not
 * call for it.
 */
#include "editing/multipart/tests/MultipartTestSupport.h"

#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/vocabulary/TQSmallEnums.h"

namespace kavrit {
namespace {

using multiparttest::MultipartDocument;

// The tests expect wrap 0 to open in the Inline editor and wrap 3 in WrappableInline. The image
// data is the missing image, as only the frame matters here.
Ref<TQInlineImage> picture(std::int32_t wrap) {
    TQGraphicFrameValues frame;
    frame.frameSize = {40, 30};
    frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(wrap);
    TQInlineImageValues values;
    values.imageData = TQImageData::missingImageData();
    return makeRef<TQInlineImage>(values, frame, 0);
}

// "Text " + an ordinary picture + " and " + a wrapping picture + " then " + a table whose one
// cell holds a wrapping picture + " end".
class MultipartInlineElements : public MultipartDocument {
protected:
    void SetUp() override {
        MultipartDocument::SetUp();
        // A skip inside the base SetUp() returns from that function only, so this one has to stop
        // by itself before it builds any text.
        if (IsSkipped()) return;
        add(QStringLiteral("Text "));
        ordinaryAt = addInline(*picture(0));
        add(QStringLiteral(" and "));
        wrappingAt = addInline(*picture(3));
        add(QStringLiteral(" then "));
        tableAt = addInline(*table({cellText(QStringLiteral("a"), *picture(3), QStringLiteral("b"))}));
        add(QStringLiteral(" end"));
        start();
    }
    // The type is the caller's choice and is not compared with the picture's wrap, which lets a
    // test open a wrapping picture in the Inline editor.
    static Ref<const TQDocumentTextRange> element(TQTextLocation character, TQInlineLocationType type) {
        return at(TQDocumentPart::mainColumnPart(), TQTextLocationMakeByMakingInline(type, 0, character));
    }
    // The location the current inline element editor was given.
    TQTextLocation editedElement() const {
        // The cast relies on the fixture supplying recording editors for both kinds. Any kind but
        // WrappableInline falls to inlineEditor(), so the answer means something only together
        // with a check of the current kind.
        const auto& editor = static_cast<const multiparttest::RecordingInlineEditor&>(
            multipart->currentEditorKind() == TQPartEditorKind::WrappableInline ? multipart->wrappableInlineEditor()
                                                                                : multipart->inlineEditor());
        return editor.location;
    }

    std::uint64_t ordinaryAt = 0;
    std::uint64_t wrappingAt = 0;
    std::uint64_t tableAt = 0;
};

TEST_F(MultipartInlineElements, ASelectedElementOpensInTheEditorItsWrapNeeds) {
    // The cell reads "a", picture, "b", so the picture is at offset 1 of cell 0.
    const TQTextLocation inCell = TQTextLocationMakeTableCell(tableAt, 0, 1);
    const struct {
        const char* name;
        Ref<const TQDocumentTextRange> selected;
        std::optional<TQPartEditorKind> kind;
        TQTextLocation element;
    } cases[] = {
        {"ordinary", main(ordinaryAt, 1), TQPartEditorKind::Inline, TQTextLocationMakePlain(ordinaryAt)},
        {"wrapping", main(wrappingAt, 1), TQPartEditorKind::WrappableInline, TQTextLocationMakePlain(wrappingAt)},
        {"wrapping in a cell", at(TQDocumentPart::mainColumnPart(), inCell, 1), TQPartEditorKind::WrappableInline,
         inCell},
        {"opened in the wrong editor",
         element(TQTextLocationMakePlain(wrappingAt), TQInlineLocationType::InlineElement),
         TQPartEditorKind::WrappableInline, TQTextLocationMakePlain(wrappingAt)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(select(c.selected));
        // In the last case the selection already sits in the Inline editor: the call must replace
        // that editor and hand over the picture's own character, without the inline wrapping.
        ASSERT_TRUE(multipart->switchToInlineElementEditorForItsWrap(*c.selected, kTQScrollWhenHidden));
        EXPECT_EQ(multipart->currentEditorKind(), c.kind);
        EXPECT_TRUE(TQTextLocationsEqual(editedElement(), c.element));
    }

    ASSERT_TRUE(select(main(2)));
    EXPECT_FALSE(multipart->switchToInlineElementEditorForItsWrap(*main(2), kTQScrollWhenHidden)) << "no element";
    EXPECT_TRUE(multipart->isEditingMainFlow());

    // The text editor's callback after it selected a pasted or inserted element.
    ASSERT_TRUE(select(main(wrappingAt, 1)));
    multipart->switchToSelectedInlineForTextEditor(multipart->mainFlowEditor());
    EXPECT_EQ(multipart->currentEditorKind(), TQPartEditorKind::WrappableInline);
}

TEST_F(MultipartInlineElements, AnElementEditorAsksForTheOtherEditorOnTheSameElement) {
    // Counting starts before the selection, so opening the element is covered as well as both
    // switches.
    const multiparttest::CountingClient changes(model->textWrapper());
    const TQTextLocation character = TQTextLocationMakePlain(ordinaryAt);
    ASSERT_TRUE(select(element(character, TQInlineLocationType::InlineElement)));
    multipart->switchToWrappableInlineForEditor(multipart->inlineEditor());
    EXPECT_EQ(multipart->currentEditorKind(), TQPartEditorKind::WrappableInline);
    EXPECT_TRUE(TQTextLocationsEqual(editedElement(), character));
    multipart->switchToNormalInlineForEditor(multipart->wrappableInlineEditor());
    EXPECT_EQ(multipart->currentEditorKind(), TQPartEditorKind::Inline);
    EXPECT_TRUE(TQTextLocationsEqual(editedElement(), character));
    EXPECT_EQ(changes.changes, 0) << "the element is not touched";
}

}  // namespace
}  // namespace kavrit

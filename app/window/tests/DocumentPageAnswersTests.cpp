// The document's answers to its page views (offscreen): the annotation location under the
// selection, accepting and rejecting counted for tracked changes only, the ghost-inline picker,
// the focus of the view and the binding direction and revision marks it forwards.

#include "controller/TQDocumentTrackChanges.h"

#include "DocumentTestSupport.h"

#include "app/testing/TestWindows.h"

#include "model/content/TQBookmark.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStory.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTextModel.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "strikes/TQRenderedColumn.h"

#include <QLineEdit>

namespace kavrit::documenttest {
namespace {

// Drives a document in a real, focused window and checks what it answers to its page views. The
// fixture binds a recording manager, types "Hello world" and gives the tests helpers that edit
// through the model and then settle it. Each test reads the result back from the document, or from
// the calls the recorder has collected. The window, its document and the recorder are shared by
// all helpers of a test, so offsets and counts depend on the edits made before.
struct PageAnswerManagers final : TQKavritDocumentManagers {
    // Ids in the order they were logged. Tests compare the whole vector, so a missing, repeated or
    // additional log fails them.
    std::vector<std::int32_t> features;
    int frontClientRegistrations = 0;
    void logFeature(std::int32_t feature) override { features.push_back(feature); }
    void registerFrontClient(TQKavritDocument&) override { ++frontClientRegistrations; }
};

class DocumentPageAnswers : public DocumentTest {
protected:
    // Focus is asserted before the typing. A fatal failure here makes the test framework skip the
    // test body, so no test runs against a window that could not be focused.
    void SetUp() override {
        DocumentTest::SetUp();
        window = std::make_unique<TQKavritDocumentWindow>(newDocument());
        window->resize(700, 800);
        ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
        type(document(), QStringLiteral("Hello world"));
    }
    TQKavritDocument& document() { return window->document(); }
    TQKavritDocumentModel& model() { return document().documentModel(); }
    // Edits and selections leave work for later, so tests settle before they read. The idle beat
    // runs first, then the layout is brought up to date, and last the event loop delivers what is
    // still queued in Qt.
    void settle() {
        TQIdleBeatManager::sharedManager()->idleBeat();
        model().reflowIfNeeded();
        QCoreApplication::processEvents();
    }
    // A length of 0 places a caret at the offset; a larger one selects that many characters from
    // it.
    void select(std::uint64_t offset, std::uint64_t length = 0) {
        model().selectDocumentTextRange(
            TQDocumentTextRange::plainLocation(offset)->locationBySettingRangeLength(length).get(), 0, true);
        settle();
    }
    // The length is read at the call, so a range kept across an edit no longer spans the whole
    // text. Ask for it again after each change.
    Ref<const TQDocumentTextRange> wholeText() {
        return TQDocumentTextRange::plainLocation(0)->locationBySettingRangeLength(model().textWrapper().length());
    }
    // "big " typed at 6 while changes are tracked: the one tracked change.
    Ref<const TQAnnotationLocation> trackedInsertion() {
        model().trackChanges().setTrackChangesMode(1);
        // Offset 6 lies just after "Hello ", so the typing gives "Hello big world".
        select(6);
        type(document(), QStringLiteral("big "));
        settle();
        const auto locations = document().collectAnnotationLocationsForDocumentTextRange(*wholeText());
        // A function that returns a value cannot use the ASSERT macros. A wrong count is therefore
        // only recorded here, and callers must assert that the returned reference is not null.
        EXPECT_EQ(locations.size(), 1u);
        // Switching tracking on counted a use of its own.
        managers.features.clear();
        return locations.empty() ? nullptr : locations[0];
    }
    // Inserts the element before the last character of the text, which stays at the end, and
    // returns the offset it took. Successive calls thus place their elements in call order. The
    // attributes come from character 0, so the text must not be empty.
    std::uint64_t appendInline(const TQInlineElement& element) {
        TQString& text = model().textWrapper();
        const std::uint64_t at = text.length() - 1;
        text.insertAttributedCharactersOffset(*element.modelString(*text.attributesAtIndex(0)), at);
        settle();
        return at;
    }

    // The order of these three members matters. They are destroyed in reverse, so the window and
    // its document go first, while the recorder that the hook points to is still alive.
    PageAnswerManagers managers;
    const ScopedHook<TQKavritDocumentManagers*> boundManagers{TQKavritDocumentManagers::hook(), &managers};
    std::unique_ptr<TQKavritDocumentWindow> window;
};

TEST_F(DocumentPageAnswers, TheAnnotationLocationUnderTheSelection) {
    const Ref<const TQAnnotationLocation> insertion = trackedInsertion();
    ASSERT_TRUE(insertion);
    select(0);
    EXPECT_FALSE(document().currentAnnotationLocation()) << "the caret over no change";
    const Range inserted = insertion->documentTextRange()->fineRange();
    // One character of the four inserted: the selection lies inside the change but does not match
    // its range.
    select(inserted.location, 1);
    EXPECT_FALSE(document().currentAnnotationLocation()) << "only a range matching exactly";
    // Selects the range of the change itself, offset 6 and length 4, which is the exact match the
    // lookup needs.
    document().selectAnnotationLocation(*insertion);
    settle();
    const Ref<const TQAnnotationLocation> current = document().currentAnnotationLocation();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->documentTextRange()->fineRange().location, inserted.location);
    EXPECT_EQ(current->documentTextRange()->fineRange().length, inserted.length);
    EXPECT_TRUE(window->view().hasFocus());
}

TEST_F(DocumentPageAnswers, OnlyTrackedChangesCountWhenAcceptedOrRejected) {
    const Ref<const TQAnnotationLocation> insertion = trackedInsertion();
    ASSERT_TRUE(insertion);
    // An annotation over "Hello" that is no tracked change. It serves as the counterexample:
    // accepting it must log nothing.
    const auto comment = TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
        TQDocumentTextRange::plainLocation(0)->locationBySettingRangeLength(5), nullptr, 0,
        makeRef<AttributedString>(QStringLiteral("note")), 7);
    document().acceptAnnotationLocation(*comment);
    EXPECT_TRUE(managers.features.empty());
    document().acceptAnnotationLocation(*insertion);
    // The last character is the one that ends the text, so it is cut off before comparing.
    EXPECT_EQ(text(document()).chopped(1), QStringLiteral("Hello big world"));
    EXPECT_EQ(managers.features, std::vector<std::int32_t>{22});
    // The first change is accepted by now, so the helper again finds exactly one. The text reads
    // "Hello big big world" until the rejection takes the second "big " out. The helper also
    // emptied the log, so the single 22 expected below comes from the rejection alone.
    const Ref<const TQAnnotationLocation> second = trackedInsertion();
    ASSERT_TRUE(second);
    document().rejectAnnotationLocation(*second);
    EXPECT_EQ(text(document()).chopped(1), QStringLiteral("Hello big world"));
    EXPECT_EQ(managers.features, std::vector<std::int32_t>{22}) << "a rejected change counts too";
}

TEST_F(DocumentPageAnswers, TheGhostPickerNamesIndexMarksByTheirRecordAndHiddenStoryPoints) {
    const Ref<TQSoup>& soup = model().textModel().soup();
    ASSERT_TRUE(soup);
    const Ref<const TQIndexRecord> record = TQIndexRecord::indexRecordWithSoup(*soup);
    // The stored name ends with the end-of-text character, while the title expected below is plain
    // "Apples": the picker must leave the terminator out.
    record->setName(makeRef<AttributedString>(QStringLiteral("Apples") + QChar(TQEndOfTextCharacter)));
    appendInline(
        *makeRef<TQIndexMark>(record->soupKey(), std::nullopt, nullptr, nullptr, 0, std::nullopt, std::nullopt));
    // A bookmark is an inline element too but yields no item, so four insertions give three items.
    appendInline(*TQBookmark::bookmarkWithTargetID(QStringLiteral("skipped")));
    // The key matches no record. The mark is still listed, with an empty title.
    appendInline(*makeRef<TQIndexMark>(QStringLiteral("no-such-record"), std::nullopt, nullptr, nullptr, 0,
                                       std::nullopt, std::nullopt));
    // A story point as the editor inserts it: its name's length in characters.
    select(model().textWrapper().length() - 1);
    model().editor().currentEventResponderEditor()->insertStoryPointAtSelection(
        *makeRef<TQStoryPoint>(QStringLiteral("Arrival"), std::nullopt, std::nullopt, 0, 0, nullptr, nullptr, 0));
    settle();
    ASSERT_TRUE(model().textModel().story());
    // With the inline display of story points switched off, the point counts as a ghost and must
    // appear in the picker.
    model().textModel().story()->setExpandStoryPointsInline(false);
    settle();
    const std::vector<TQGhostInlinePickerItem> items = document().ghostInlinePickerItemsForDocumentRange(*wholeText());
    struct Expected {
        QString title;
        QString image;
    };
    // Items are expected in document order, which is the order of insertion.
    const Expected expected[] = {{QStringLiteral("Apples"), TQIndexRecordDefaultIconName},
                                 {QString(), TQIndexRecordDefaultIconName},
                                 {QStringLiteral("Arrival"), TQStoryPointDefaultIconName}};
    // The loop indexes the expected array by item, so a different count has to stop the test here.
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].title, expected[i].title);
        EXPECT_EQ(items[i].imageName, expected[i].image);
        // A mark of a record shows the record's icon and a story point its own; a mark without a
        // record only names its default picture.
        EXPECT_EQ(items[i].image.isNull(), i == 1);
        ASSERT_TRUE(items[i].documentTextRange);
        EXPECT_NE(items[i].documentTextRange->inlineType(), TQInlineLocationType::Plain);
    }
}

TEST_F(DocumentPageAnswers, TheViewsFocusRegistersTheDocumentAndFocusesItsEditor) {
    TQCurrentEditor* editor = model().editor().currentEditor();
    ASSERT_TRUE(editor);
    // A second widget in the same window takes the focus away from the view. As a local it is
    // destroyed before the window, which removes it from its parent, so it is not deleted twice.
    QLineEdit other(window.get());
    other.show();
    other.setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(editor->isFocused()) << "focus elsewhere";
    // Focusing the view during set-up may have registered the document already, so only the
    // difference is checked.
    const int before = managers.frontClientRegistrations;
    window->view().setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(managers.frontClientRegistrations, before + 1);
    EXPECT_TRUE(editor->isFocused());
}

TEST_F(DocumentPageAnswers, TheBindingDirectionAndRevisionMarksComeFromTheModel) {
    EXPECT_FALSE(document().documentBindingRTL());
    model().documentSetup()->setBindingDirection(TQParagraphDirection::rightToLeft());
    EXPECT_TRUE(document().documentBindingRTL());
    // The tracked insertion gives the provider a revision to report; the text typed during set-up
    // was entered before tracking was switched on.
    const Ref<const TQAnnotationLocation> insertion = trackedInsertion();
    ASSERT_TRUE(insertion);
    const TQRevisionMarksInfoProvider* marks = document().revisionMarksInfoProvider();
    ASSERT_TRUE(marks);
    EXPECT_FALSE(marks->revisionMarksRangesForDocumentTextRange(*wholeText()).empty());
}

}  // namespace
}  // namespace kavrit::documenttest

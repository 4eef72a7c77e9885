/*
 * Checks that cross-reference navigation takes the selection to the right place in the right part
 * of a document, and beeps or alerts when there is nowhere to go. The fixtures build a short main
 * text with an autotitle and a note, then give the recorder a map that the tests fill by hand. A
 * test files offsets in that map, calls the navigation directly or through the contextual menu's
 * items, and reads back the selection, the beep count or the log. The map does not follow edits,
 * so its offsets have to fit the text as it stands when the jump is made.
 */
#include "editing/multipart/tests/MultipartTestSupport.h"

#include "layout/TQPostRenderingMaps.h"

#include "model/content/TQBookmark.h"
#include "model/content/TQReference.h"
#include "model/strings/TQSABounderies.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <map>

namespace kavrit {
namespace {

using multiparttest::MultipartDocument;

// Items filed by key, and the references of each target in the order given.
class ListedMap final : public TQXRefNavigationMap {
public:
    std::optional<TQXRefNavigationItem> xRefItemForKey(const QString& key) const override {
        const auto found = items.find(key);
        // A key that was never filed answers nullopt; the "unknown" target below takes this path.
        if (found == items.end()) return std::nullopt;
        return found->second;
    }
    std::vector<TQXRefNavigationItem> sortedArrayOfReferencesToTarget(const QString& targetID) const override {
        // A target with no entry gets an empty list, the case in which navigation beeps.
        // operator[] would not do here: it adds entries and cannot be called in a const method.
        const auto found = references.find(targetID);
        return found == references.end() ? std::vector<TQXRefNavigationItem>{} : found->second;
    }
    std::map<QString, TQXRefNavigationItem> items;
    // The lists hold copies, so shortening one leaves items as it was, and a later change in items
    // does not reach a list already filed.
    std::map<QString, std::vector<TQXRefNavigationItem>> references;
};

// "See here and there. " + an autotitle + " then a note" + the note ("A note.").
class MultipartNavigation : public MultipartDocument {
protected:
    void SetUp() override {
        MultipartDocument::SetUp();
        // A skip in the base class only returns from its own SetUp, so it has to be asked about
        // here before the document is touched.
        if (IsSkipped()) return;
        // Offset 4 is the start of "here" and 13 the start of "there", the places where the tests
        // file their references. The autotitle comes after these 20 characters.
        add(QStringLiteral("See here and there. "));
        autotitleAt = addAutotitle(QStringLiteral("Heading"));
        add(QStringLiteral(" then a note"));
        note = TQNote::noteWithTextStream(*styledText(QStringLiteral("A note.")), footnotes);
        addInline(*note);
        start();
        recorder.xrefMap = &map;
    }
    static TQXRefNavigationItem inMain(std::int32_t type, std::uint64_t offset) {
        return {type, TQTextLocationMakePlain(offset), TQDocumentPart::mainColumnPart()};
    }
    // The target is "t" for every reference made here, so its fellows belong under
    // references["t"]. The uniqueID has to match a key in items for the reference to be found
    // there.
    static Ref<const TQReference> reference(const QString& uniqueID) {
        return TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(QStringLiteral("t"), nullptr, uniqueID,
                                                                                 1);
    }
    Range mainSelection() const { return multipart->mainFlowEditor().selectedRange(); }

    multiparttest::BeepCounter beeps;
    ListedMap map;
    std::uint64_t autotitleAt = 0;
    Ref<TQNote> note;
};

TEST_F(MultipartNavigation, NextReferenceWrapsAndALoneOneBeeps) {
    map.items[QStringLiteral("u1")] = inMain(kTQXRefItemReference, 4);
    map.items[QStringLiteral("u2")] = inMain(kTQXRefItemReference, 13);
    map.references[QStringLiteral("t")] = {map.items[QStringLiteral("u1")], map.items[QStringLiteral("u2")]};
    multipart->navigation().navigateToNextReferenceForTargetWithReference(*reference(QStringLiteral("u1")));
    EXPECT_EQ(mainSelection(), (Range{13, 1}));
    multipart->navigation().navigateToNextReferenceForTargetWithReference(*reference(QStringLiteral("u2")));
    EXPECT_EQ(mainSelection(), (Range{4, 1})) << "from the last to the first";
    EXPECT_EQ(beeps.count(), 0);

    // Only u1 is left in the list, so the next reference after it would be itself.
    map.references[QStringLiteral("t")].pop_back();
    multipart->navigation().navigateToNextReferenceForTargetWithReference(*reference(QStringLiteral("u1")));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(mainSelection(), (Range{4, 1})) << "the selection stays";
    multipart->navigation().navigateToReferenceToTarget(QStringLiteral("none"));
    EXPECT_EQ(beeps.count(), 2) << "no reference to the target";
}

TEST_F(MultipartNavigation, ATargetIsSelectedInItsOwnPart) {
    map.items[QStringLiteral("heading")] = inMain(kTQXRefItemAutotitle, autotitleAt);
    map.items[QStringLiteral("in note")] = {kTQXRefItemBookmark, TQTextLocationMakePlain(2),
                                            TQDocumentPart::documentPartWithNote(note)};
    // This item has neither an offset nor a part, so there is no place a selection could go.
    map.items[QStringLiteral("virtual")] = {kTQXRefItemVirtualTarget, TQTextLocationMakePlain(kNotFound), nullptr};
    map.items[QStringLiteral("a reference")] = inMain(kTQXRefItemReference, 4);

    multipart->navigation().navigateToTarget(QStringLiteral("heading"));
    // The expected length is measured in the model instead of being written as a number. It has to
    // exceed 1, or selecting just the first character would pass as well.
    const std::uint64_t run =
        getQuantizedRangeForOffsetForward(model->textWrapper().attributedString(), autotitleAt, true).length;
    ASSERT_GT(run, 1u);
    EXPECT_EQ(mainSelection(), (Range{autotitleAt, run})) << "the autotitle's whole run";

    multipart->navigation().navigateToTarget(QStringLiteral("in note"));
    ASSERT_TRUE(multipart->isEditingNote());
    EXPECT_EQ(multipart->currentNote().get(), note.get());
    EXPECT_EQ(multipart->noteEditor().selectedRange(), (Range{2, 1}));

    // The caret leaves the note for an offset that no item in the map has, so a jump to one of
    // them would show. Clearing the log leaves only what the three calls below add.
    ASSERT_TRUE(select(main(3)));
    recorder.log.clear();
    for (const char* key : {"virtual", "a reference", "unknown"})
        multipart->navigation().navigateToTarget(QString::fromLatin1(key));
    EXPECT_EQ(recorder.log, QStringList{QStringLiteral("alert: Reference without a Target")})
        << "only the virtual target tells the user";
    EXPECT_EQ(mainSelection(), (Range{3, 0})) << "nothing moves";
}

// The contextual menu of a selected reference or bookmark, its items run as the view runs them.
class MultipartXRefMenu : public MultipartNavigation {
protected:
    // Inserts the element at the offset and selects its run.
    void insertAndSelect(const TQInlineElement& element, std::uint64_t offset) {
        // The element goes in as one character and pushes the text from the offset on up by one,
        // which offsets filed for the text after it have to allow for.
        ASSERT_TRUE(select(main(offset)));
        multipart->mainFlowEditor().insertInlineElementAtSelection(element);
        ASSERT_TRUE(select(main(offset, 1)));
    }
    // Runs the selection's menu item of the action; false when there is none or it is disabled.
    bool run(TQCommandId action) {
        std::vector<Ref<TQContextualActionItem>> items;
        // The items are gathered anew from the current selection on each call. After a jump the
        // caller therefore has to select the element again before running another of its items.
        multipart->mainFlowEditor().addItemsForContextualActions(items);
        for (const Ref<TQContextualActionItem>& item : items)
            if (item->action() == action) {
                if (!item->enabled()) return false;
                item->performAction();
                return true;
            }
        return false;
    }
};

TEST_F(MultipartXRefMenu, AReferencesItemsJumpAndEditIt) {
    // The reference is about to go in at 4, ahead of the autotitle, so the target is filed one
    // character further on.
    map.items[QStringLiteral("t")] = inMain(kTQXRefItemAutotitle, autotitleAt + 1);
    insertAndSelect(*reference(QStringLiteral("mine")), 4);
    map.items[QStringLiteral("mine")] = inMain(kTQXRefItemReference, 4);
    map.items[QStringLiteral("other")] = inMain(kTQXRefItemReference, 13);
    map.references[QStringLiteral("t")] = {map.items[QStringLiteral("mine")], map.items[QStringLiteral("other")]};

    ASSERT_TRUE(run(TQCommandId::JumpToNextSimilarReference));
    EXPECT_EQ(mainSelection(), (Range{13, 1}));
    ASSERT_TRUE(select(main(4, 1)));
    ASSERT_TRUE(run(TQCommandId::JumpToXRefTarget));
    EXPECT_EQ(mainSelection().location, autotitleAt + 1) << "the target's run";

    // The owner's editor answers a reference, which takes the selected one's place.
    ASSERT_TRUE(select(main(4, 1)));
    recorder.editReference = [](const TQReference&) { return ObjectRef(reference(QStringLiteral("edited"))); };
    ASSERT_TRUE(run(TQCommandId::EditSelectedReference));
    const auto* there = objectCast<const TQReference>(
        model->textWrapper().attributedString().attributeAtIndex(kInlineReferenceKey, 4).get());
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->uniqueID(), QStringLiteral("edited"));
    // A single reference character in the whole text shows that the edited reference replaced the
    // old one and was not put beside it.
    EXPECT_EQ(model->textWrapper().attributedString().string().count(QChar(TQReferenceCharacter)), 1);
}

TEST_F(MultipartXRefMenu, ABookmarksItemsGoToItsReferencesAndItsEditor) {
    insertAndSelect(*TQBookmark::bookmarkWithTargetID(QStringLiteral("mark")), 4);
    map.items[QStringLiteral("r")] = inMain(kTQXRefItemReference, 13);
    map.references[QStringLiteral("mark")] = {map.items[QStringLiteral("r")]};
    // Editing is run first because the jump below takes the selection off the bookmark, to 13,
    // where the bookmark's items can no longer be asked for.
    ASSERT_TRUE(run(TQCommandId::EditSelectedBookmark));
    EXPECT_TRUE(recorder.log.contains(QStringLiteral("edit bookmark")));
    ASSERT_TRUE(run(TQCommandId::JumpToXRefReference));
    EXPECT_EQ(mainSelection(), (Range{13, 1}));
}

}  // namespace
}  // namespace kavrit

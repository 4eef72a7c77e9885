#include "editing/multipart/tests/MultipartTestSupport.h"

#include "layout/TQPostRenderingMaps.h"

#include "model/content/TQReference.h"
#include "model/strings/TQSABounderies.h"

#include <map>

namespace kavrit {
namespace {

using multiparttest::MultipartDocument;

// Items filed by key, and the references of each target in the order given.
class ListedMap final : public TQXRefNavigationMap {
public:
    std::optional<TQXRefNavigationItem> xRefItemForKey(const QString& key) const override {
        const auto found = items.find(key);
        if (found == items.end()) return std::nullopt;
        return found->second;
    }
    std::vector<TQXRefNavigationItem> sortedArrayOfReferencesToTarget(const QString& targetID) const override {
        const auto found = references.find(targetID);
        return found == references.end() ? std::vector<TQXRefNavigationItem>{} : found->second;
    }
    std::map<QString, TQXRefNavigationItem> items;
    std::map<QString, std::vector<TQXRefNavigationItem>> references;
};

// "See here and there. " + an autotitle + " then a note" + the note ("A note.").
class MultipartNavigation : public MultipartDocument {
protected:
    void SetUp() override {
        MultipartDocument::SetUp();
        if (IsSkipped()) return;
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
    multipart->navigateToNextReferenceForTargetWithReference(*reference(QStringLiteral("u1")));
    EXPECT_EQ(mainSelection(), (Range{13, 1}));
    multipart->navigateToNextReferenceForTargetWithReference(*reference(QStringLiteral("u2")));
    EXPECT_EQ(mainSelection(), (Range{4, 1})) << "from the last to the first";
    EXPECT_EQ(beeps.count(), 0);

    map.references[QStringLiteral("t")].pop_back();
    multipart->navigateToNextReferenceForTargetWithReference(*reference(QStringLiteral("u1")));
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(mainSelection(), (Range{4, 1})) << "the selection stays";
    multipart->navigateToReferenceToTarget(QStringLiteral("none"));
    EXPECT_EQ(beeps.count(), 2) << "no reference to the target";
}

TEST_F(MultipartNavigation, ATargetIsSelectedInItsOwnPart) {
    map.items[QStringLiteral("heading")] = inMain(kTQXRefItemAutotitle, autotitleAt);
    map.items[QStringLiteral("in note")] = {kTQXRefItemBookmark, TQTextLocationMakePlain(2),
                                            TQDocumentPart::documentPartWithNote(note)};
    map.items[QStringLiteral("virtual")] = {kTQXRefItemVirtualTarget, TQTextLocationMakePlain(kNotFound), nullptr};
    map.items[QStringLiteral("a reference")] = inMain(kTQXRefItemReference, 4);

    multipart->navigateToTarget(QStringLiteral("heading"));
    const std::uint64_t run =
        getQuantizedRangeForOffsetForward(model->textWrapper().attributedString(), autotitleAt, true).length;
    ASSERT_GT(run, 1u);
    EXPECT_EQ(mainSelection(), (Range{autotitleAt, run})) << "the autotitle's whole run";

    multipart->navigateToTarget(QStringLiteral("in note"));
    ASSERT_TRUE(multipart->isEditingNote());
    EXPECT_EQ(multipart->currentNote().get(), note.get());
    EXPECT_EQ(multipart->noteEditor().selectedRange(), (Range{2, 1}));

    ASSERT_TRUE(select(main(3)));
    recorder.log.clear();
    for (const char* key : {"virtual", "a reference", "unknown"}) multipart->navigateToTarget(QString::fromLatin1(key));
    EXPECT_EQ(recorder.log, QStringList{QStringLiteral("alert: Reference without a Target")})
        << "only the virtual target tells the user";
    EXPECT_EQ(mainSelection(), (Range{3, 0})) << "nothing moves";
}

}  // namespace
}  // namespace kavrit

/*
 * Tests the dialog in which a user picks a reference's target and format, mostly by working its
 * controls without showing it. DialogDocument supplies a real cross-reference map, autotitle map
 * and text; a dialog is built from its inputs, started with a reference, switched to one of the
 * four target views and then asked for chosenReference. Choosing something that has no target ID
 * yet also returns an assignment, which tells the caller where to store the new ID. The tests
 * cover filtering, unique IDs, refused IDs, cancelling and stored formats.
 */
#include "app/autotitleui/TQReferenceEditDialog.h"
#include "app/autotitleui/TQXRefTargetPreview.h"
#include "app/autotitleui/TQXrefFormatEditor.h"
#include "app/autotitleui/TQXrefFormatManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "maps/TQAutotitleMap.h"
#include "maps/TQXRefMapConcrete.h"
#include "maps/tests/MapsTestSupport.h"

#include "model/content/TQBookmark.h"
#include "model/content/TQImageData.h"
#include "model/content/TQNote.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using Target = TQReferenceTargetType;
// The end-of-text character closes the document text, and also each autotitle title built in the
// filter test.
const QString kEnd{QChar(TQEndOfTextCharacter)};

// A target with a fixed ID and item type. Deriving from Object lets Ref hold it, as DialogDocument
// and addBookmarks do.
class DialogTarget final : public Object, public TQXRefTargetRendering {
public:
    DialogTarget(QString id, std::int32_t type) : id_(std::move(id)), type_(type) {}
    std::int32_t xRefItemType() const override { return type_; }
    QString xRefTargetID() const override { return id_; }

private:
    QString id_;
    std::int32_t type_;
};

// Supplies the map with the document text and little else: each page number is "1", and the setups
// and providers are null.
class DialogMapOwner final : public TQXRefMapOwner {
public:
    const TQAutotitleSetup* autotitleSetup() const override { return nullptr; }
    const TQTextVariableProvider* variableProvider() const override { return nullptr; }
    const TQAutotitleMap* autotitleMap() const override { return nullptr; }
    QString pageNumberStringForOffset(std::uint64_t) const override { return QStringLiteral("1"); }
    const AttributedString* documentAttributedString() const override { return text.get(); }
    void addNoteRefreshRange(const TQNote&, Range) const override {}
    Ref<AttributedString> text;
};

// Without a target ID the image is one that nothing refers to yet. The pixel data gives the
// preview something to show.
Ref<TQInlineImage> titledImage(const QString& title, const QString& targetID = {}) {
    auto picture = makeRef<TQInlineImage>(TQInlineImageValues{}, TQGraphicFrameValues{}, 0);
    picture->setImageTitle(title);
    picture->setXRefTargetID(targetID);
    picture->setImageData(TQImageData::withImage(TQPixelImage(40, 30)));
    return picture;
}

// A document "a<image>b<image>" with the first image the target "Fig" of the map, the virtual
// targets and the autotitles given.
struct DialogDocument {
    // The order matters: the map is made with the owner's address and finds its text already
    // complete, the image target is registered next, then the virtual IDs, and the autotitles go
    // into their own map last.
    DialogDocument(const QStringList& virtualTargets, const std::vector<QString>& autotitleTitles,
                   const QStringList& imageTitles = {QStringLiteral("Fig")}, bool firstImageIsTarget = true) {
        owner.text = makeRef<AttributedString>(QStringLiteral("a"));
        for (const QString& title : imageTitles) {
            // The target ID goes to images whose title equals the first title, not to the first
            // position, so the titles in a test should differ from each other.
            owner.text->appendAttributedString(AttributedString(
                QString(QChar(TQGraphicObjectCharacter)),
                makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{
                    {kInlineElementObjectKey,
                     titledImage(title, firstImageIsTarget && title == imageTitles.first() ? title : QString())}})));
        }
        owner.text->appendAttributedString(AttributedString(kEnd, AttributedString::emptyAttributes()));
        map = makeRef<TQXRefMapConcrete>(&owner, 0);
        map->setCurrentPageNumberString(QStringLiteral("1"), 0, true);
        // The empty check also protects first(), which must not be called on an empty list.
        if (firstImageIsTarget && !imageTitles.isEmpty()) {
            target = makeRef<DialogTarget>(imageTitles.first(), kTQXRefItemInlineImage);
            // Offset 1 is the first image's place, right behind the single "a"; changing the
            // leading text means changing this number.
            map->kambeaInline(*target, 1);
        }
        // These IDs have no element in the text, which makes them virtual targets.
        for (const QString& id : virtualTargets) map->getOrMakeTargetForID(id);
        autotitles->setScheme(mapstest::numberedSetup());
        autotitles->setTotalTextLength(1000);
        autotitles->resetPointers();
        // Autotitles are registered at 100, 101 and so on, within the total length of 1000 set
        // above. Their offsets are unrelated to the short document text; a later test expects 100
        // as an assignment's location.
        std::uint64_t offset = 100;
        for (const QString& title : autotitleTitles)
            autotitles->getStringForAutotitle(*mapstest::autotitle({0, 0}, title), Dictionary(), offset++, nullptr,
                                              nullptr, nullptr, 0);
    }
    // The maps are passed as raw pointers, so the DialogDocument must outlive any dialog made from
    // these inputs.
    TQReferenceEditInputs inputs(const TQXrefFormatManager* formats = nullptr) {
        return {
            .xrefMap = map.get(), .autotitleMap = autotitles.get(), .documentString = owner.text, .formats = formats};
    }
    // Declared before the map so that it is destroyed after it, because the map was built with
    // this object's address.
    DialogMapOwner owner;
    Ref<TQXRefMapConcrete> map;
    Ref<DialogTarget> target;
    Ref<TQAutotitleMap> autotitles = makeRef<TQAutotitleMap>();
};

// The empty target ID makes this a reference that points nowhere yet. Its format is one page
// number element, and its unique ID should come through unchanged in the dialog's result.
Ref<const TQReference> newReference() {
    return TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QString(),
        TQReferenceFormat::referenceFormatWithElements({TQReferenceFormatElement::pageNumberElement()}, std::nullopt),
        QStringLiteral("xr-new"), 5);
}

// Reads the selection rather than the current row, because a list can have a current item with
// nothing selected. Returns -1 for no selection and for more than one row.
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.size() == 1 ? list->row(items.first()) : -1;
}

TEST(ReferenceEditDialog, ANewReferenceOpensOnExistingTargetsWithTheFirstPreviewed) {
    DialogDocument doc({QStringLiteral("Zeta")}, {});
    TQReferenceEditDialog dialog(doc.inputs());
    dialog.startWithReference(*newReference(), false);
    EXPECT_EQ(dialog.currentTargetType(), Target::Existing);
    QListWidget* list = dialog.targetList(Target::Existing);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Fig"));
    EXPECT_EQ(selectedRow(list), 0);
    EXPECT_EQ(dialog.selectedTargetItemType(), kTQXRefItemInlineImage);
    EXPECT_TRUE(dialog.preview(Target::Existing)->strikeBox()) << "the image is shown";
    EXPECT_TRUE(dialog.okPushButton()->isEnabled());
    const std::optional<TQReferenceEditResult> result = dialog.chosenReference();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->reference->xRefTargetID(), QStringLiteral("Fig"));
    EXPECT_EQ(result->reference->uniqueID(), QStringLiteral("xr-new"));
    // "Fig" already has its target ID, so nothing has to be assigned.
    EXPECT_EQ(result->extraAssignment, 0);
}

TEST(ReferenceEditDialog, NoTargetsDisablesOK) {
    // The third argument replaces the default "Fig" with no images, which leaves the map without a
    // single target.
    DialogDocument doc({}, {}, {});
    TQReferenceEditDialog dialog(doc.inputs());
    dialog.startWithReference(*newReference(), false);
    EXPECT_EQ(dialog.targetList(Target::Existing)->count(), 0);
    EXPECT_FALSE(dialog.okPushButton()->isEnabled());
    EXPECT_EQ(dialog.selectedTargetItemType(), 0);
}

TEST(ReferenceEditDialog, AFilterHidingTheSelectionDisablesOKAndVirtualTargetsStay) {
    DialogDocument doc({QStringLiteral("Zeta")}, {});
    TQReferenceEditDialog dialog(doc.inputs());
    dialog.startWithReference(*newReference(), false);
    QListWidget* list = dialog.targetList(Target::Existing);
    // The text matches neither row. "Fig" was selected and disappears, while "Zeta" stays because
    // it is virtual, so the list is not empty and yet OK has nothing to act on.
    dialog.textFilterField(Target::Existing)->setText(QStringLiteral("nothing like it"));
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Zeta"));
    EXPECT_EQ(selectedRow(list), -1);
    EXPECT_FALSE(dialog.okPushButton()->isEnabled());
    dialog.textFilterField(Target::Existing)->clear();
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(selectedRow(list), -1) << "the old selection does not come back";
}

Ref<const TQTagSet> tagSet(const QStringList& values) {
    TQTagArray tags;
    for (const QString& value : values) tags.push_back(TQTag::tagWithValue(value));
    return TQTagSet::tagSetWithTags(std::move(tags));
}

// Bookmarks before the document's end, each a target of its map with its tags and marker (0 none).
struct Bookmark {
    QString id;
    QStringList tags;
    std::int32_t marker;
};
// Returns the targets so that the caller can keep them alive as long as the map is in use.
std::vector<Ref<DialogTarget>> addBookmarks(DialogDocument& doc, const std::vector<Bookmark>& bookmarks) {
    std::vector<Ref<DialogTarget>> targets;
    for (const Bookmark& b : bookmarks) {
        auto attributes = Dictionary::make();
        attributes->setObjectForKey(makeRef<TQBookmark>(b.id, nullptr, tagSet(b.tags), 0), kInlineBookmarkKey);
        // Marker 0 is stored as no attribute at all, which is how the filter for marker 0 meets an
        // unmarked bookmark.
        if (b.marker != 0)
            attributes->setObjectForKey(ObjectRef(TQMarkerType::markerTypeWithValue(b.marker)), kMarkerKey);
        // The last character is the end of text, so each bookmark goes in just before it. In "a"
        // plus the end character the first lands on 1, the next on 2, the third on 3, and no
        // earlier offset moves.
        const std::uint64_t offset = doc.owner.text->length() - 1;
        doc.owner.text->insertAttributedStringAtIndex(AttributedString(QString(QChar(TQBookmarkCharacter)), attributes),
                                                      offset);
        targets.push_back(makeRef<DialogTarget>(b.id, 3));
        doc.map->kambeaInline(*targets.back(), offset);
    }
    return targets;
}

// The rows a view shows under the tag and marker filters as a user chooses them in their menus.
struct FilterCase {
    QStringList tags;
    std::vector<std::int32_t> markers;
    QStringList rows;
};
// Runs the cases on one dialog. The assertion covers views that have no filter buttons; when it
// fails it leaves this helper only, and the calling test goes on.
void expectFilteredRows(TQReferenceEditDialog& dialog, Target type, const std::vector<FilterCase>& cases) {
    TQTagFilter* tags = dialog.tagFilterButton(type);
    TQMarkerFilter* markers = dialog.markerFilterButton(type);
    ASSERT_TRUE(tags && markers);
    for (const FilterCase& c : cases) {
        // A null action clears the choice. Later actions add to it, as the case with markers 2 and
        // 3 shows, so without this reset each case would inherit the filters of the one before.
        tags->tagMenuAction(nullptr);
        markers->markerMenuAction(nullptr);
        for (const QString& tag : c.tags) tags->tagMenuAction(TQTag::tagWithValue(tag));
        for (const std::int32_t marker : c.markers)
            markers->markerMenuAction(TQMarkerType::markerTypeWithValue(marker));
        QStringList rows;
        for (int i = 0; i < dialog.targetList(type)->count(); ++i) rows << dialog.targetList(type)->item(i)->text();
        EXPECT_EQ(rows, c.rows) << c.tags.join(u',').toStdString() << " markers " << c.markers.size();
    }
}

// A virtual target has no element to ask: it stays under any filter. An unmarked bookmark counts
// as one with no marker.
TEST(ReferenceEditDialog, ExistingTargetsAreFilteredByTagsAndMarkers) {
    DialogDocument doc({QStringLiteral("Zeta")}, {}, {});
    const auto targets =
        addBookmarks(doc, {{QStringLiteral("Alpha"), {QStringLiteral("red")}, 2},
                           {QStringLiteral("Beta"), {QStringLiteral("blue"), QStringLiteral("red")}, 0},
                           {QStringLiteral("Gamma"), {}, 3}});
    TQReferenceEditDialog dialog(doc.inputs());
    dialog.startWithReference(*newReference(), false);
    // The tags offered are gathered from all the bookmarks, with "red" offered once although two
    // of them carry it.
    const Ref<const TQTagSet> repertoire = dialog.tagRepertoireForTagFilter(*dialog.tagFilterButton(Target::Existing));
    EXPECT_TRUE(repertoire->isEqual(*tagSet({QStringLiteral("blue"), QStringLiteral("red")})));
    // Several markers widen the result, since either may match, but tags and markers must both
    // match. With "blue" and marker 2, Alpha fails on the tag and Beta on the marker, which leaves
    // only the virtual Zeta.
    expectFilteredRows(dialog, Target::Existing,
                       {{{}, {}, {"Alpha", "Beta", "Gamma", "Zeta"}},
                        {{"red"}, {}, {"Alpha", "Beta", "Zeta"}},
                        {{"blue"}, {}, {"Beta", "Zeta"}},
                        {{}, {2}, {"Alpha", "Zeta"}},
                        {{}, {0}, {"Beta", "Zeta"}},
                        {{}, {2, 3}, {"Alpha", "Gamma", "Zeta"}},
                        {{"blue"}, {2}, {"Zeta"}}});
    // A filter that hides the selection leaves none, and OK disabled.
    dialog.markerFilterButton(Target::Existing)->markerMenuAction(nullptr);
    dialog.tagFilterButton(Target::Existing)->tagMenuAction(nullptr);
    // With both filters cleared row 0 is Alpha again, which has marker 2; choosing marker 3 next
    // removes it from the list.
    dialog.targetList(Target::Existing)->setCurrentRow(0);
    ASSERT_TRUE(dialog.okPushButton()->isEnabled());
    dialog.markerFilterButton(Target::Existing)->markerMenuAction(TQMarkerType::markerTypeWithValue(3));
    EXPECT_EQ(selectedRow(dialog.targetList(Target::Existing)), -1);
    EXPECT_FALSE(dialog.okPushButton()->isEnabled());
}

TEST(ReferenceEditDialog, AutotitlesAreFilteredByTagsAndMarkersAndTheImagesHaveNeither) {
    DialogDocument doc({}, {});
    const struct {
        const char* title;
        QStringList tags;
        std::int32_t marker;
    } autotitles[] = {{"Intro", {"draft"}, 0}, {"Method", {}, 4}, {"Results", {"draft", "late"}, 4}};
    std::uint64_t offset = 100;
    for (const auto& a : autotitles) {
        const AttributedString title(QString::fromUtf8(a.title) + kEnd);
        const auto autotitle = makeRef<TQAutotitle>(TQAutotitleFlowSpec{0, 0}, &title, QString(), nullptr,
                                                    tagSet(a.tags), 0, QString(), 5);
        // An autotitle brings its own tags, but its marker comes from the attributes passed along
        // with it. With marker 0 the dictionary stays empty.
        Dictionary around;
        if (a.marker != 0) around.setObjectForKey(ObjectRef(TQMarkerType::markerTypeWithValue(a.marker)), kMarkerKey);
        doc.autotitles->getStringForAutotitle(*autotitle, around, offset++, /*variableProvider=*/nullptr,
                                              /*titleRange=*/nullptr, /*renderingInfo=*/nullptr,
                                              /*terminateWith=*/0);
    }
    TQReferenceEditDialog dialog(doc.inputs());
    dialog.startWithReference(*newReference(), false);
    dialog.setCurrentTargetType(Target::Autotitles);
    const Ref<const TQTagSet> repertoire =
        dialog.tagRepertoireForTagFilter(*dialog.tagFilterButton(Target::Autotitles));
    EXPECT_TRUE(repertoire->isEqual(*tagSet({QStringLiteral("draft"), QStringLiteral("late")})));
    // There are no virtual targets here to survive a filter: "draft" with marker 4 drops Intro for
    // its marker and Method for its tag, so Results stands alone.
    expectFilteredRows(dialog, Target::Autotitles,
                       {{{}, {}, {"Intro", "Method", "Results"}},
                        {{"draft"}, {}, {"Intro", "Results"}},
                        {{"late"}, {}, {"Results"}},
                        {{}, {4}, {"Method", "Results"}},
                        {{}, {0}, {"Intro"}},
                        {{"draft"}, {4}, {"Results"}}});
    // The images view has no filter buttons, so code that loops over the target types must expect
    // null.
    EXPECT_EQ(dialog.tagFilterButton(Target::Images), nullptr);
    EXPECT_EQ(dialog.markerFilterButton(Target::Images), nullptr);
}

// A free proposal is kept. A used one gets " 1" appended, or has its trailing number raised until
// the ID is free: "Intro" with "Intro 1" also taken becomes "Intro 2". The number counts as a
// whole, so "Intro 9" turns into "Intro 10".
TEST(ReferenceEditDialog, ProposedTargetIDsAreMadeUnique) {
    struct Case {
        QStringList used;
        QString proposal;
        QString expected;
    } cases[] = {
        {{}, "Intro", "Intro"},
        {{"Intro"}, "Intro", "Intro 1"},
        {{"Intro", "Intro 1"}, "Intro", "Intro 2"},
        {{"Intro 9"}, "Intro 9", "Intro 10"},
        {{"Chapter 3"}, "Chapter 3", "Chapter 4"},
    };
    for (const Case& c : cases) {
        DialogDocument doc(c.used, {}, {});
        TQReferenceEditDialog dialog(doc.inputs());
        EXPECT_EQ(dialog.ensureUniquenessForTargetID(c.proposal), c.expected) << c.proposal.toStdString();
    }
}

TEST(ReferenceEditDialog, TheFormatFieldTakesTheKeyboard) {
    DialogDocument doc({QStringLiteral("Intro")}, {});
    TQReferenceEditDialog dialog(doc.inputs());
    dialog.startWithReference(*newReference(), false);
    TQXrefFormatEditor& field = *dialog.formatEditor();
    EXPECT_TRUE(field.isEnabled());
    // The starting format is a single page number element. Selecting it all makes the typed text
    // replace it; otherwise the element would remain beside the text.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("see "));
    const Ref<const TQReferenceFormat> typed = field.getFormat();
    ASSERT_EQ(typed->elements().size(), 1u) << "the typed text over the selected page number";
    EXPECT_TRUE(typed->isDeeplyEqual(
        *TQReferenceFormat::referenceFormatWithElements(
            {TQReferenceFormatElement::freeTextElementWithText(QStringLiteral("see "))}, std::nullopt),
        false));
}

TEST(ReferenceEditDialog, AnAutotitleWithoutIDReturnsTheAssignmentOfItsProposal) {
    // The ID "Intro" is taken by a virtual target, while the first autotitle, at offset 100, has
    // that same title and no ID. The proposal therefore becomes "Intro 1".
    DialogDocument doc({QStringLiteral("Intro")}, {QStringLiteral("Intro"), QString()});
    TQReferenceEditDialog dialog(doc.inputs());
    dialog.startWithReference(*newReference(), false);
    dialog.setCurrentTargetType(Target::Autotitles);
    QListWidget* list = dialog.targetList(Target::Autotitles);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(dialog.targetIDField(Target::Autotitles)->text(), QStringLiteral("Intro 1"));
    EXPECT_TRUE(dialog.targetIDField(Target::Autotitles)->isEnabled());
    std::optional<TQReferenceEditResult> result = dialog.chosenReference();
    ASSERT_TRUE(result);
    // Tells the caller what still needs an ID: 1 for an autotitle, 2 for an image, 0 for nothing.
    // The reference already carries the proposed ID, so it has a target only once the caller
    // stores that ID at the location given.
    EXPECT_EQ(result->extraAssignment, 1);
    EXPECT_EQ(result->assignmentTargetID, QStringLiteral("Intro 1"));
    EXPECT_EQ(result->assignmentLocation.rootOffset, 100u);
    EXPECT_TRUE(result->assignmentPart->isMainColumn());
    EXPECT_EQ(result->reference->xRefTargetID(), QStringLiteral("Intro 1"));

    list->setCurrentRow(1);
    EXPECT_EQ(dialog.targetIDField(Target::Autotitles)->text(), QStringLiteral("autotitle")) << "an empty title";
}

TEST(ReferenceEditDialog, AnUntitledImageProposesItsNumberAndATakenIDRaisesTheAlert) {
    // With the last argument false the image gets no target ID, so it has to propose one; having
    // no title either, it falls back on its number.
    DialogDocument doc({QStringLiteral("Taken")}, {}, {QString()}, false);
    TQReferenceEditDialog dialog(doc.inputs());
    QStringList alerts;
    // Collects the alerts' messages so that both their wording and their number can be checked.
    dialog.setAlertHook([&alerts](const QString& message, const QString&) { alerts << message; });
    dialog.startWithReference(*newReference(), false);
    dialog.setCurrentTargetType(Target::Images);
    QLineEdit* field = dialog.targetIDField(Target::Images);
    EXPECT_EQ(field->text(), QStringLiteral("image #1"));
    field->setText(QStringLiteral("Taken"));
    dialog.okButton();
    EXPECT_EQ(alerts, QStringList{"Target ID already Used"});
    // A QDialog's result starts as Rejected, so this shows that okButton did not accept, not that
    // the user cancelled.
    EXPECT_NE(dialog.QDialog::result(), QDialog::Accepted) << "still open";
    field->clear();
    dialog.okButton();
    EXPECT_EQ(alerts.size(), 1) << "an empty ID does nothing";
    field->setText(QStringLiteral("Free"));
    dialog.okButton();
    EXPECT_EQ(dialog.QDialog::result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenReference()->extraAssignment, 2);
}

TEST(ReferenceEditDialog, TheVirtualViewRefusesAnIDInUseAndCancelReturnsNone) {
    DialogDocument doc({QStringLiteral("Zeta")}, {});
    {
        TQReferenceEditDialog dialog(doc.inputs());
        QStringList alerts;
        dialog.setAlertHook([&alerts](const QString& message, const QString&) { alerts << message; });
        dialog.startWithReference(*newReference(), false);
        dialog.setCurrentTargetType(Target::Virtual);
        EXPECT_FALSE(dialog.okPushButton()->isEnabled());
        // Any text enables OK; whether the ID is in use is checked only when okButton runs.
        // chosenReference makes no such check and returns "Zeta" even after the refusal, so a
        // caller must wait for acceptance.
        dialog.virtualField()->setText(QStringLiteral("Zeta"));
        EXPECT_TRUE(dialog.okPushButton()->isEnabled());
        dialog.okButton();
        EXPECT_EQ(alerts.size(), 1);
        EXPECT_NE(dialog.QDialog::result(), QDialog::Accepted);
        EXPECT_EQ(dialog.chosenReference()->reference->xRefTargetID(), QStringLiteral("Zeta"))
            << "the controls as they stand";
    }
    // editReference blocks in its own event loop, so the rejection has to be queued beforehand.
    // The timer fires once that loop runs, when the dialog is the active modal widget; without it
    // the test would hang.
    QTimer::singleShot(0, [] {
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
    });
    EXPECT_EQ(TQReferenceEditDialog::editReference(*newReference(), doc.inputs(), false, nullptr), std::nullopt);
}

TEST(ReferenceEditDialog, StoredFormatsAreListedAndLoadedIntoTheField) {
    // The directory, the support object and the format manager each build on the one before, so
    // they are declared in that order and destroyed in reverse.
    QTemporaryDir root;
    TQApplicationSupportResourceManager support(root.path());
    const TQXrefFormatManager formats(support);
    DialogDocument doc({}, {});
    {
        // This dialog is closed before anything is stored, which shows the bare list. The one made
        // after the save has "See" between the heading and the separator.
        TQReferenceEditDialog dialog(doc.inputs(&formats));
        EXPECT_EQ(dialog.loadAndSaveItems(), (QStringList{"Reference Format", "-", "Save Format..."}));
    }
    const auto stored = TQReferenceFormat::referenceFormatWithElements(
        {TQReferenceFormatElement::freeTextElementWithText(QStringLiteral("see ")),
         TQReferenceFormatElement::pageNumberElement()},
        std::nullopt);
    // The result is false on success, so a true value means the format was not written.
    ASSERT_FALSE(formats.saveReferenceFormat(*stored, QStringLiteral("See")));
    TQReferenceEditDialog dialog(doc.inputs(&formats));
    dialog.startWithReference(*newReference(), false);
    EXPECT_EQ(dialog.loadAndSaveItems(), (QStringList{"Reference Format", "See", "-", "Save Format..."}));
    // An unknown name fails and changes nothing: the field still has its one page number element,
    // whereas the stored format has two.
    EXPECT_FALSE(dialog.loadFormatNamed(QStringLiteral("Missing")));
    EXPECT_EQ(dialog.formatEditor()->getFormat()->elements().size(), 1u) << "the field keeps its format";
    ASSERT_TRUE(dialog.loadFormatNamed(QStringLiteral("See")));
    const Ref<const TQReferenceFormat> shown = dialog.formatEditor()->getFormat();
    EXPECT_EQ(shown->formatName(), QStringLiteral("See"));
    // The format was built without a name and gets one by being stored, so the comparison uses the
    // same elements under the name "See".
    EXPECT_TRUE(shown->isDeeplyEqual(*stored->referenceFormatBySettingName(QStringLiteral("See")), false));
}

}  // namespace
}  // namespace kavrit

// The bookmark controller on its own: what a write builds from the fields, the tags notification,
// refused identifiers remembered, and one completion however the popover closes.

#include "app/window/TQBookmarkEditController.h"

#include "app/lists/TQMarkerSelectorView.h"
#include "app/lists/TQTagSetEditor.h"

#include "model/vocabulary/TQMarkerType.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Drives the bookmark popover through its fields, buttons and key events, then checks the bookmark
// or marker it hands back. The first test calls readBookmark and writeBookmark directly without
// showing the popover; the others open it on a parent widget and catch its completed signal. Two
// helpers supply the data: one builds a bookmark whose runtime identification is 7, the other
// turns a comma-separated list into the expected tag set.
Ref<const TQBookmark> bookmark(const char* name, const char* comment, QStringList tags) {
    TQTagArray array;
    for (const QString& tag : tags) array.push_back(TQTag::tagWithValue(tag));
    return makeRef<TQBookmark>(QString::fromUtf8(name),
                               TQMetadataComment::metadataCommentWithContent(QString::fromUtf8(comment)),
                               TQTagSet::tagSetWithTags(array), 7);
}

// The separator is a comma with a space, so "a, b" gives two tags; empty parts are dropped, so ""
// gives an empty set.
Ref<const TQTagSet> tagSetOf(const char* tags) {
    TQTagArray array;
    for (const QString& tag : QString::fromUtf8(tags).split(QStringLiteral(", "), Qt::SkipEmptyParts))
        array.push_back(TQTag::tagWithValue(tag));
    return TQTagSet::tagSetWithTags(array);
}

TEST(BookmarkEditor, AWriteBuildsTheBookmarkFromTheFields) {
    struct Case {
        const char* name;
        const char* identifier;
        const char* comment;
        const char* tags;
        const char* expectedIdentifier;
        int notifications;
        bool refused;
    };
    // Each row starts from identifier "first", comment "old" and tags a and b. Only the row whose
    // tags differ expects a notification, and only the refused row keeps an identifier other than
    // the one typed.
    const Case cases[] = {
        {"the comment only", "first", "new comment", "a, b", "first", 0, false},
        {"the tags only", "first", "old", "a, c", "first", 1, false},
        {"an identifier in use", "taken", "old", "a, b", "first", 0, true},
        {"an empty identifier", "", "old", "a, b", "", 0, false},
        {"a free identifier", "second", "old", "a, b", "second", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQBookmarkEditPopover controller;
        controller.view();
        controller.setBookmark(bookmark("first", "old", {"a", "b"}));
        // True accepts the identifier. "taken" is neither empty nor the old "first", so it yields
        // false and the bookmark keeps "first"; an empty identifier is accepted and written as
        // such.
        controller.setXrefVerifier(
            [](const QString& id, const QString& old) { return id.isEmpty() || id == old || id != "taken"; });
        controller.readBookmark();
        // Confirms that reading filled the tag field, since the later comparison of tags means
        // little if it started empty.
        EXPECT_TRUE(controller.tagsField()->tagSet()->isEqual(*tagSetOf("a, b")));
        int notifications = 0;
        // Connected after readBookmark, so the count covers just the field changes and the write
        // below.
        QObject::connect(&controller, &TQBookmarkEditController::tagsModified, [&] { ++notifications; });
        controller.xRefTargetID()->setText(QString::fromUtf8(c.identifier));
        controller.commentField()->setText(QString::fromUtf8(c.comment));
        controller.tagsField()->setTagSet(tagSetOf(c.tags).get());
        controller.writeBookmark();
        EXPECT_EQ(controller.bookmark()->xRefTargetID(), QString::fromUtf8(c.expectedIdentifier));
        EXPECT_EQ(controller.bookmark()->comment()->content(), QString::fromUtf8(c.comment));
        EXPECT_TRUE(controller.bookmark()->tags()->isEqual(*tagSetOf(c.tags)));
        // The write must carry over the 7 given by the helper, even when the identifier changes.
        EXPECT_EQ(controller.bookmark()->runtimeIdentification(), 7u);
        EXPECT_EQ(notifications, c.notifications);
        EXPECT_EQ(controller.targetIDNotUniqueFlag(), c.refused);
        if (c.refused) EXPECT_EQ(controller.offendingTargetID(), QStringLiteral("taken"));
    }
}

TEST(BookmarkEditor, ThePopoverCompletesOnceAndDeleteLeavesNoBookmark) {
    QWidget parent;
    parent.resize(300, 200);
    parent.show();
    // The first pass closes with Escape and keeps the bookmark; the second uses the delete button,
    // after which the completed popover holds none.
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting);
        TQBookmarkEditPopover popover;
        popover.setBookmark(bookmark("first", "", {}));
        int completions = 0;
        bool hadBookmark = false;
        QObject::connect(&popover, &TQBookmarkEditPopover::completed, [&](TQBookmarkEditPopover& done) {
            ++completions;
            // Sampled inside the handler, because what matters is the state a receiver sees at
            // completion.
            hadBookmark = bool(done.bookmark());
        });
        popover.showInParent(&parent, QRectF(10, 10, 20, 10));
        EXPECT_TRUE(popover.xRefTargetID()->hasSelectedText());
        if (deleting)
            popover.deleteButton()->click();
        else
            QTest::keyClick(popover.xRefTargetID(), Qt::Key_Escape);
        // Comes after the popover was already told to close; a second completed signal here would
        // raise the count to 2.
        popover.abort();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(hadBookmark, !deleting);
        EXPECT_EQ(popover.doDelete(), deleting);
    }
}

TEST(BookmarkEditor, TheMarkerSelectorStartsAtTheOpenedMarkerAndPicksAnother) {
    QWidget parent;
    parent.resize(300, 200);
    parent.show();
    TQBookmarkEditPopover popover;
    popover.setBookmark(bookmark("first", "", {}));
    popover.setMarker(TQMarkerType::markerTypeWithValue(2));
    // Stays null unless completed fires, so a missing completion fails the last check.
    const TQMarkerType* completedWith = nullptr;
    QObject::connect(&popover, &TQBookmarkEditPopover::completed,
                     [&](TQBookmarkEditPopover& done) { completedWith = done.marker(); });
    popover.showInParent(&parent, QRectF(10, 10, 20, 10));
    TQMarkerSelectorView* selector = popover.markerSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->marker(), TQMarkerType::markerTypeWithValue(2));
    // Clicks the middle of the area for marker 5, moving the choice away from the initial 2; abort
    // must then complete with the new one.
    QTest::mouseClick(selector, Qt::LeftButton, {}, selector->markerBitRect(5).center().toPoint());
    popover.abort();
    // This compares pointers, so it relies on markerTypeWithValue returning the same object for
    // the same value.
    EXPECT_EQ(completedWith, TQMarkerType::markerTypeWithValue(5));
}

TEST(BookmarkEditor, WordsTypedInTheTagFieldAreTheBookmarksTagsWhenThePopoverCloses) {
    QWidget parent;
    parent.resize(300, 200);
    parent.show();
    TQBookmarkEditPopover popover;
    popover.setBookmark(bookmark("first", "", {"old"}));
    Ref<const TQBookmark> completed;
    QObject::connect(&popover, &TQBookmarkEditPopover::completed,
                     [&](TQBookmarkEditPopover& done) { completed = done.bookmark(); });
    popover.showInParent(&parent, QRectF(10, 10, 20, 10));
    int notifications = 0;
    QObject::connect(&popover, &TQBookmarkEditController::tagsModified, [&] { ++notifications; });
    TQTagSetEditor* field = popover.tagsField();
    field->setFocus();
    // Moves the caret behind the existing "old" tag, so typing adds to it.
    QTest::keyClick(field, Qt::Key_End);
    // Return packs the last word into a tag and stays in the field; a second one writes.
    QTest::keyClicks(field, QStringLiteral("Plot,twist"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(notifications, 0);
    QTest::keyClick(field, Qt::Key_Return);
    // Two new tags, plot and twist, arrive in one write and give one notification.
    EXPECT_EQ(notifications, 1);
    // Left unpacked, with no Return, so abort itself has to turn the word into a tag and write it,
    // which brings the second notification.
    QTest::keyClicks(field, QStringLiteral("later"));
    popover.abort();
    ASSERT_TRUE(completed);
    EXPECT_TRUE(completed->tags()->isEqual(*tagSetOf("old, plot, twist, later")));
    EXPECT_EQ(notifications, 2);
}

}  // namespace
}  // namespace kavrit

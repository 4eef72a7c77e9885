/*
 * Exercises a session that edits the note streams of a container without touching them until its
 * changes are applied. The session hands out a copy of each stream and remembers which original it
 * came from, so the tests keep the list of originals and compare pointers against both sides. Each
 * test builds the container through the fixture's make() and opens a session on it; the last one
 * also applies the edits and takes them back through the shared undo manager.
 */
#include "document/TQStreamChangeSession.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQUndoManager.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

Ref<TQNoteStyle> noteStyle(const char* name) {
    return TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(
        QString::fromUtf8(name), TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body")),
        TQParagraphStyle::withParagraphStyleName(QStringLiteral("Normal")));
}

// Without a style the attributes hold no kNoteStyleKey entry at all, not an entry with a null
// value.
Ref<TQNoteStream> stream(const char* name, const Ref<TQNoteStyle>& style = nullptr) {
    Dictionary attributes;
    if (style) attributes.setObjectForKey(style, kNoteStyleKey);
    return makeRef<TQNoteStream>(QString::fromUtf8(name), TQNoteStream::uniqueIdentification(), &attributes, QString(),
                                 1);
}

class StreamChangeSession : public ::testing::Test {
protected:
    // container is dereferenced unchecked, so every test on this fixture has to call make() first.
    void TearDown() override { container->setOwnerUndoManager(nullptr, nullptr); }
    Ref<TQNoteStreamContainer> make(TQNoteStreamList streams) {
        // The height limit of 100 and the two flags set to no are the starting state the applying
        // test changes and then restores.
        container = makeRef<TQNoteStreamContainer>(std::move(streams), TQFloat::floatWithNumber(100), TQBool::no(),
                                                   TQBool::no(), nullptr, &undo);
        return container;
    }
    // Declared before container and so destroyed after it, because the container is given this
    // object's address.
    TQUndoManager undo{nullptr, false};
    Ref<TQNoteStreamContainer> container;
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
};

TEST_F(StreamChangeSession, MovesCountPositionsBeforeTheRemoval) {
    const TQNoteStreamList four{stream("a"), stream("b"), stream("c"), stream("d")};
    TQStreamChangeSession session(make(four), styleSet);
    // The target counts positions while the moved stream is still in the list. Taking a from 0 to
    // 3 puts it in front of d, giving b, c, a, d, and the returned index is 2.
    EXPECT_EQ(session.moveStreamFrom(0, 3), 2u);
    EXPECT_EQ(session.originalStreamAtIndex(2).get(), four[0].get());
    // A move towards the front needs no such correction: d goes from 3 to 0 and lands at 0.
    EXPECT_EQ(session.moveStreamFrom(3, 0), 0u);
    EXPECT_EQ(session.originalStreamAtIndex(0).get(), four[3].get());
    EXPECT_EQ(session.moveStreamFrom(9, 0), kNotFound);
}

TEST_F(StreamChangeSession, CopiesAreFoundAndDeletedOriginalsAreNot) {
    const TQNoteStreamList two{stream("a"), stream("b")};
    TQStreamChangeSession session(make(two), styleSet);
    EXPECT_NE(session.streamAtIndex(0).get(), two[0].get());
    EXPECT_EQ(session.streamAtIndex(0)->name(), QStringLiteral("a"));
    EXPECT_EQ(session.indexOfStream(two[0].get()), kNotFound);
    EXPECT_EQ(session.indexOfOriginalStream(two[1].get()), 1u);

    session.deleteStream(two[0].get());  // an original: held by no proxy as its copy
    EXPECT_EQ(session.countStreams(), 2u);

    const auto added = stream("new");
    session.addStream(added);
    // Index 2 is the stream just added. It has no original, so its removal must not show up among
    // the actual deletions below.
    session.deleteStream(session.streamAtIndex(2).get());
    session.deleteStream(session.streamAtIndex(0).get());
    const TQNoteStreamList deleted = session.getActualDeletedStreams();
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].get(), two[0].get());
    ASSERT_EQ(session.getUndeletedStreams().size(), 1u);
    // The undeleted list returns the session's copies, while the deleted list returns originals.
    EXPECT_EQ(session.getUndeletedStreams()[0].get(), session.streamAtIndex(0).get());
}

TEST_F(StreamChangeSession, PrivateStylesAreListedOnce) {
    const auto shared = noteStyle("Private");
    const auto known = noteStyle("Known");
    styleSet->addStyle(known);
    // The two streams with the same style object must give one entry, and the style already in the
    // set must give none.
    TQStreamChangeSession session(make({stream("a", shared), stream("b", shared), stream("c", known)}), styleSet);
    const std::vector<Ref<TQNoteStyle>> styles = session.privateStyles();
    ASSERT_EQ(styles.size(), 1u);
    EXPECT_EQ(styles[0].get(), shared.get());
}

TEST_F(StreamChangeSession, ApplyingPutsTheEditsInPlaceUndoably) {
    const TQNoteStreamList two{stream("a"), stream("b")};
    TQStreamChangeSession session(make(two), styleSet);
    session.streamAtIndex(1)->setName(QStringLiteral("renamed"));
    session.deleteStream(session.streamAtIndex(0).get());
    session.setHeightLimit(TQFloat::floatWithNumber(50));
    session.setMarkNotesOnScreen(TQBool::yes());
    // The rename went to the copy, so the original keeps its name until the session is applied.
    EXPECT_EQ(two[1]->name(), QStringLiteral("b"));

    TQApplyStreamChangesFromSession(session);
    ASSERT_EQ(container->streams().size(), 1u);
    // Applying keeps the identity of the original stream and writes the copy's edits into it.
    EXPECT_EQ(container->streams()[0].get(), two[1].get());
    EXPECT_EQ(two[1]->name(), QStringLiteral("renamed"));
    EXPECT_EQ(container->heightLimit()->number(), 50);
    EXPECT_EQ(container->markNotesOnScreen(), TQBool::yes());

    // A single undo has to bring back the stream list, the name and the height limit together.
    undo.undo();
    EXPECT_EQ(container->streams().size(), 2u);
    EXPECT_EQ(two[1]->name(), QStringLiteral("b"));
    EXPECT_EQ(container->heightLimit()->number(), 100);
}

}  // namespace

}  // namespace kavrit

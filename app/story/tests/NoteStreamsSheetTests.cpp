// The note streams sheet over a session of three streams: the list and its buttons, shortcuts,
// reordering by drag, the controls fixed by the position and the separator, the presets, and what
// OK and Cancel leave in the document, under the offscreen platform.

#include "app/story/TQStreamWindow.h"
#include "app/testing/TestBeeps.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQLineThicknessCombo.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQStyleAttributesButtons.h"
#include "app/services/TQAnalytics.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQUndoManager.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit::streamwindowtest {
namespace {

// The styles differ in name alone; their character and paragraph styles are requested by the same
// names, Body and Normal. Tests therefore tell styles apart by address or by name.
Ref<TQNoteStyle> noteStyle(const char* name) {
    return TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(
        QString::fromUtf8(name), TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body")),
        TQParagraphStyle::withParagraphStyleName(QStringLiteral("Normal")));
}

// The container plays the document, the session holds the edited streams, and the sheet works on
// the session. Comparing session and container in a test shows whether an edit has stayed in the
// sheet.
class NoteStreamsSheet : public ::testing::Test {
protected:
    // The order follows the dependencies: the streams need a style, the container needs the
    // streams, the session needs the container and the style set, and the sheet opens on the
    // session.
    void SetUp() override {
        footnoteStyle = noteStyle("Footnote");
        styleSet->addStyle(footnoteStyle);
        styleSet->addStyle(noteStyle("Endnote"));
        TQNoteStreamList streams;
        // Two streams have shortcuts and the third has none. That leaves one stream that can take
        // another's shortcut without giving up its own.
        for (const auto& [name, shortcut] : {std::pair{"Footnotes", "X"}, {"Endnotes", "Z"}, {"Sources", ""}}) {
            Dictionary attributes;
            // The three streams share one style object, so a stream that later gets a copied style
            // can be seen to differ by address.
            attributes.setObjectForKey(ObjectRef(footnoteStyle), kNoteStyleKey);
            streams.push_back(makeRef<TQNoteStream>(QString::fromUtf8(name), TQNoteStream::uniqueIdentification(),
                                                    &attributes, QString::fromUtf8(shortcut), 1));
        }
        container = makeRef<TQNoteStreamContainer>(streams, TQFloat::floatWithNumber(50), TQBool::no(), TQBool::no(),
                                                   nullptr, &undo);
        session = makeRef<TQStreamChangeSession>(container, styleSet);
        // A callback answers in place of a dialog, so no test waits for a user. It notes the title
        // and returns the current value of agree, where false means Cancel.
        sheet.setQuestion([this](const QString& title, const QString&, const QString&) {
            questions << title;
            return agree;
        });
        sheet.startSession(session.get(), styleSet.get());
    }
    // The container was given the address of the fixture's undo manager. It is detached here,
    // before the members are destroyed.
    void TearDown() override { container->setOwnerUndoManager(nullptr, nullptr); }

    // The names come from the session, so they show the edited state. Neither the list model nor
    // the container is read here.
    QStringList names() const {
        QStringList out;
        for (std::uint64_t i = 0; i < session->countStreams(); ++i) out << session->streamAtIndex(i)->name();
        return out;
    }
    QString listText(int row, int column) const {
        return sheet.listModel().index(row, column).data(Qt::DisplayRole).toString();
    }
    const TQStreamWindow::Controls& c() const { return sheet.controls(); }

    TQUndoManager undo{nullptr, false};
    Ref<TQStyleSet> styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
    Ref<TQNoteStyle> footnoteStyle;
    Ref<TQNoteStreamContainer> container;
    Ref<TQStreamChangeSession> session;
    // The sheet receives plain pointers to the session and the style set. Being declared after
    // both, it is destroyed before them.
    TQStreamWindow sheet;
    QStringList questions;
    bool agree = true;
    windowtest::TestBeeps beeps;
};

TEST_F(NoteStreamsSheet, TheListShowsTheStreamsAndAlwaysHasACurrentOne) {
    ASSERT_EQ(sheet.listModel().rowCount(), 3);
    EXPECT_EQ(listText(0, TQNoteStreamListModel::NameColumn), u"Footnotes");
    // The stream stores the bare letter "X"; the list adds the modifiers for display and shows "-"
    // where the shortcut is empty.
    EXPECT_EQ(listText(0, TQNoteStreamListModel::ShortcutColumn), u"Ctrl+Alt+X");
    EXPECT_EQ(listText(2, TQNoteStreamListModel::ShortcutColumn), u"-");
    EXPECT_EQ(sheet.currentRow(), 0);
    EXPECT_TRUE(c().deleteStream->isEnabled());

    // Deleting the last row selects the new last row; down to one stream, delete is disabled.
    sheet.selectRow(2);
    // Row 2 is the last of three. After the deletion the selection moves to row 1, and after the
    // next one to row 0, where a single stream remains.
    sheet.deleteStream();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Footnotes"), QStringLiteral("Endnotes")}));
    EXPECT_EQ(sheet.currentRow(), 1);
    sheet.deleteStream();
    EXPECT_EQ(sheet.currentRow(), 0);
    EXPECT_FALSE(c().deleteStream->isEnabled());

    // The last one deleted: a beep and a new stream in its place.
    sheet.deleteStream();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(names(), QStringList{QStringLiteral("untitled stream")});
    EXPECT_EQ(sheet.currentRow(), 0);
}

TEST_F(NoteStreamsSheet, ANewStreamIsUntitledWithoutShortcutFromOneInTheFirstNoteStyle) {
    sheet.addStream();
    // The count is asserted first because the next line reads index 3, the place behind the three
    // original streams.
    ASSERT_EQ(session->countStreams(), 4u);
    const TQNoteStream& added = *session->streamAtIndex(3);
    EXPECT_EQ(added.name(), u"untitled stream");
    EXPECT_TRUE(added.shortcut().isEmpty());
    EXPECT_EQ(added.startingIndex(), 1);
    EXPECT_EQ(added.noteStyle().get(), styleSet->noteStyles().front().get());
    // The added stream also becomes the current one. A test that wants to go on with another row
    // has to select it first.
    EXPECT_EQ(sheet.currentStream(), &added);
    EXPECT_TRUE(container->streams().size() == 3) << "the document is untouched";
}

TEST_F(NoteStreamsSheet, AShortcutUsedByAnotherStreamIsMovedOnlyWhenTheUserAgrees) {
    // This goes through the model, as an edit in the table cell does, while the later cases call
    // the sheet directly. Both ways lead to the same question.
    sheet.listModel().setData(sheet.listModel().index(2, TQNoteStreamListModel::ShortcutColumn), QStringLiteral("X"),
                              Qt::EditRole);
    ASSERT_EQ(questions, QStringList{QStringLiteral("Shortcut already used")});
    EXPECT_EQ(session->streamAtIndex(2)->shortcut(), u"X");
    // Agreeing moves the letter: row 2 has X now and row 0 is left empty, so no two streams share
    // a shortcut.
    EXPECT_TRUE(session->streamAtIndex(0)->shortcut().isEmpty());

    agree = false;
    // Row 1 has Z and asks for X, which row 2 holds by now. With agree set to false both rows keep
    // what they had.
    sheet.setShortcutAtRow(1, QStringLiteral("X"));
    EXPECT_EQ(session->streamAtIndex(1)->shortcut(), u"Z") << "Cancel changes neither";
    EXPECT_EQ(session->streamAtIndex(2)->shortcut(), u"X");

    // "-" is the empty value: cleared without a question.
    sheet.setShortcutAtRow(2, QString());
    EXPECT_TRUE(session->streamAtIndex(2)->shortcut().isEmpty());
    // The two conflicts asked once each, and clearing added no third question.
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(NoteStreamsSheet, ARowDraggedAboveAnotherMovesAndForeignOrManyRowDragsAreRefused) {
    TQNoteStreamListModel& list = sheet.listModel();
    // A row in the list consists of two cells, so the drag passes both indexes and must still
    // count as one row. mimeData() hands ownership to the caller, hence the unique_ptr.
    const auto drag = [&list](int row) {
        return std::unique_ptr<QMimeData>(list.mimeData({list.index(row, 0), list.index(row, 1)}));
    };
    // The refusal is a null pointer, so there is nothing to free here.
    EXPECT_EQ(list.mimeData({list.index(0, 0), list.index(1, 0)}), nullptr) << "several rows";

    // Above itself: nothing moves.
    std::unique_ptr<QMimeData> first = drag(0);
    ASSERT_TRUE(first);
    // The row argument is the row to insert before. Position 0 for row 0 is where it already is,
    // so the same drag data can be used again below.
    list.dropMimeData(first.get(), Qt::CopyAction, 0, 0, {});
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("Footnotes"), QStringLiteral("Endnotes"), QStringLiteral("Sources")}));
    // Above the third row: it becomes the second, selected.
    list.dropMimeData(first.get(), Qt::CopyAction, 2, 0, {});
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("Endnotes"), QStringLiteral("Footnotes"), QStringLiteral("Sources")}));
    EXPECT_EQ(sheet.currentRow(), 1);

    // Refused: onto a row, past the end, another sheet's drag, a row out of range, other data.
    const std::unique_ptr<QMimeData> row0 = drag(0);
    // Row and column -1 with a valid parent index is Qt's form for a drop onto an item instead of
    // between two rows.
    EXPECT_FALSE(list.canDropMimeData(row0.get(), Qt::CopyAction, -1, -1, list.index(1, 0)));
    // With three rows the place behind the last one is 3, so 4 lies outside the list.
    EXPECT_FALSE(list.canDropMimeData(row0.get(), Qt::CopyAction, 4, 0, {}));
    TQStreamWindow other;
    // The second sheet opens on the same session and style set. The rows are equal, so it can only
    // be the source of the drag that gets it refused.
    other.startSession(session.get(), styleSet.get());
    const std::unique_ptr<QMimeData> foreign(other.listModel().mimeData({other.listModel().index(0, 0)}));
    EXPECT_FALSE(list.canDropMimeData(foreign.get(), Qt::CopyAction, 2, 0, {}));
    other.endSession();
    QMimeData garbage;
    // The type matches but the content is not a usable row. The length is passed explicitly
    // because the data starts with a zero byte, where a constructor without a length would stop.
    garbage.setData(TQNoteStreamListModel::kDragType, QByteArray("\x00\x00\x00\x07", 4));
    EXPECT_FALSE(list.canDropMimeData(&garbage, Qt::CopyAction, 2, 0, {}));
    session->deleteStream(session->streamAtIndex(2).get());
    // The session was changed behind the sheet's back, so the model has to be reloaded before its
    // rows can be dragged.
    list.reload();
    // Two streams are left and this drag names row 1. The next deletion leaves row 0 alone, so the
    // data refers to a row that no longer exists when it is dropped.
    const std::unique_ptr<QMimeData> stale = drag(1);
    session->deleteStream(session->streamAtIndex(1).get());
    list.reload();
    EXPECT_FALSE(list.canDropMimeData(stale.get(), Qt::CopyAction, 0, 0, {})) << "the row is gone";
}

TEST_F(NoteStreamsSheet, ControlsThePositionOrSeparatorMakeMeaninglessAreFixedAndDisabled) {
    TQNoteStream& stream = *session->streamAtIndex(0);
    stream.setAttributeForKey(ObjectRef(TQBool::no()), kMaySeparateOverride);
    stream.setAttributeForKey(ObjectRef(TQNoteSplittingPermission::noteSplittingPermissionWithValue(0)),
                              kNoteSplittingPermission);
    stream.setAttributeForKey(ObjectRef(TQNotePosition::notePositionWithValue(2)), kNotePositionOverride);
    stream.setAttributeForKey(ObjectRef(TQNoteSeperatorPlacement::noteSeperatorPlacementWithValue(0)),
                              kSeperatorPlacmentOverride);
    stream.setAttributeForKey(TQFloat::floatWithNumber(3), kSeperatorLineWidthOverride);
    // The attributes were set straight on the stream, so the controls follow only after this call.
    sheet.adjustToCurrentStream();

    // The stream stores may-separate as off, yet the box is checked. While the position fixes the
    // answer, the control shows the fixed value and not the stored one; in the same way splitting
    // shows value 2 where 0 is stored.
    EXPECT_TRUE(c().maySeparate->isChecked());
    EXPECT_FALSE(c().maySeparate->isEnabled());
    // The controls are held by a base type, so the popup has to be cast before its value can be
    // read.
    EXPECT_EQ(static_cast<TQNoteSplittingPermissionPopup*>(c().maySplit)->value(),
              TQNoteSplittingPermission::noteSplittingPermissionWithValue(2));
    EXPECT_FALSE(c().maySplit->isEnabled());

    EXPECT_EQ(c().separatorLineType->strokeType(), TQStrokeType::strokeTypeWithValue(1));
    // The stream stores a line width of 3, but with this separator placement the control shows 1
    // and is disabled. The stored width is not what the user sees here.
    EXPECT_EQ(c().separatorThickness->lineThickness(), 1.0);
    EXPECT_EQ(c().separatorWidth->text(), u"50");
    EXPECT_EQ(c().separatorColor->color(), QColor(Qt::black));
    for (QWidget* control : std::initializer_list<QWidget*>{c().separatorLineType, c().separatorThickness,
                                                            c().separatorWidth, c().separatorColor})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The space above the separator is left out of the group that the placement disables.
    EXPECT_TRUE(c().spaceAboveSeparator->isEnabled());
    EXPECT_TRUE(c().savePreset->isEnabled()) << "the stream has overrides";

    // Restarting every page turns may-separate off before it stores the numbering.
    stream.setAttributeForKey(ObjectRef(TQNotePosition::notePositionWithValue(0)), kNotePositionOverride);
    // May-separate must be on beforehand, otherwise the check for "off" further down would pass
    // without any change having happened.
    stream.setAttributeForKey(ObjectRef(TQBool::yes()), kMaySeparateOverride);
    sheet.adjustToCurrentStream();
    static_cast<TQNoteIndexingTypePopup*>(c().indexingType)->setValue(TQNoteIndexingType::noteIndexingTypeWithValue(1));
    // Setting the popup's value from code does not count as a choice by the user, so the signal is
    // sent by hand to make the sheet store it.
    emit c().indexingType->activated(c().indexingType->currentIndex());
    EXPECT_EQ(stream.attributes()->objectForKey(kMaySeparateOverride).get(), TQBool::no());
    EXPECT_EQ(stream.indexingType(), 1);
    // With this numbering the starting index is fixed: the field shows 1 and cannot be edited.
    EXPECT_FALSE(c().startAtIndex->isEnabled());
    EXPECT_EQ(c().startAtIndex->text(), u"1");
}

TEST_F(NoteStreamsSheet, AReferenceSymbolWithoutStyleShowsTheSurroundingStyle) {
    const Dictionary& shown = c().referenceSymbolAttributes->attributes();
    // The missing style reads as null in the shown attributes. The checks below make sure that
    // this null does not end up in the stream under the style key.
    EXPECT_TRUE(isNull(shown.objectForKey(kCharacterStyleKey)));
    // Choosing it back stores no character style.
    c().referenceSymbolAttributes->setAttributes(shown, true);
    const Ref<const TQNoteSymbolAttributes> stored = session->streamAtIndex(0)->referenceSymbolAttributes();
    ASSERT_TRUE(stored);
    // Two results are accepted: no character attributes at all, or attributes without the style
    // key.
    EXPECT_FALSE(stored->characterAttributes() && stored->characterAttributes()->containsKey(kCharacterStyleKey));
}

TEST_F(NoteStreamsSheet, CancelLeavesTheDocumentAsItWasButPresetChangesStay) {
    // The counter is shared by the whole process, so the test compares against its value at this
    // point. The opening in SetUp has already been counted by then.
    const std::uint64_t configured = TQAnalyticsTrace::sharedTrace().counter(TQAnalyticsTraceKind::NoteConfigure);
    sheet.addStream();
    sheet.setNameAtRow(0, QStringLiteral("Renamed"));
    session->streamAtIndex(0)->setAttributeForKey(ObjectRef(TQNotePosition::notePositionWithValue(1)),
                                                  kNotePositionOverride);
    // Adding a stream made the new one current, so the first stream is selected again before its
    // style is copied.
    sheet.selectRow(0);
    sheet.newPreset();
    ASSERT_EQ(styleSet->noteStyles().size(), 3u);
    EXPECT_EQ(styleSet->noteStyles().back()->name(), u"Footnote copy");
    // The stream has moved from the shared Footnote style to the copy. The copy includes the
    // position override set above, which leaves nothing more to save.
    EXPECT_EQ(session->streamAtIndex(0)->noteStyle().get(), styleSet->noteStyles().back().get());
    EXPECT_FALSE(c().savePreset->isEnabled()) << "the copy took the overrides";

    sheet.cancel();
    // endSession() reports how the sheet was closed: false after Cancel and true after OK.
    EXPECT_FALSE(sheet.endSession());
    // The session had four streams and a renamed first one, while the container still has three
    // with the old name. The style set was changed directly, so it is not rolled back.
    EXPECT_EQ(container->streams().size(), 3u);
    EXPECT_EQ(container->streams()[0]->name(), u"Footnotes");
    EXPECT_EQ(styleSet->noteStyles().size(), 3u) << "the new preset stays";

    // A second opening counts once more; OK answers true.
    const auto again = makeRef<TQStreamChangeSession>(container, styleSet);
    sheet.startSession(again.get(), styleSet.get());
    EXPECT_EQ(TQAnalyticsTrace::sharedTrace().counter(TQAnalyticsTraceKind::NoteConfigure), configured + 1);
    sheet.ok();
    EXPECT_TRUE(sheet.endSession());
}

}  // namespace
}  // namespace kavrit::streamwindowtest

// The index record row, the record icon, the record picker and the index mark popover, offscreen.

#include "app/index/TQEditIndexMarkPopover.h"
#include "app/index/TQIndexRecordPicker.h"
#include "app/index/TQIndexRecordView.h"

#include "app/controls/TQNewTableViewCellView.h"
#include "app/controls/TQPopover.h"
#include "app/lists/TQTagManager.h"
#include "app/services/TQInterfaceImage.h"
#include "app/testing/TestPointer.h"
#include "app/testing/TestWindows.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQStyleSet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::indexviewstest {
namespace {

// Model texts end with the character 0x0003, so names are built with it here and compared through
// plainName(), which leaves it out.
Ref<const AttributedString> modelText(const QString& s) { return AttributedString::make(s + QChar(0x0003)); }

// Two indexes, First and Second, share one soup and one style. Tests that need a record found only
// in a later index put it into the second.
struct Indexes {
    Indexes() {
        auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
        auto style = makeRef<TQIndexStyle>(QStringLiteral("Index"), *styleSet);
        styleSet->addStyle(style);
        auto attributes = makeRef<Dictionary>();
        attributes->setObjectForKey(style, kTQIndexStyleDisplayAttributeKey);
        for (const char* name : {"First", "Second"})
            list.push_back(TQIndex::indexWithSoupNameIndexDisplayAttributes(
                *soup, modelText(QString::fromLatin1(name)).get(), attributes.get()));
    }
    // The record is created in the soup and then added to the chosen index, by default the first.
    // The soup key of the returned record is what marks refer to.
    Ref<const TQIndexRecord> record(const QString& name, std::size_t index = 0) {
        auto r = TQIndexRecord::indexRecordWithSoup(*soup);
        r->setName(modelText(name));
        list[index]->addRecord(*r);
        return r;
    }
    Ref<TQSoup> soup = makeRef<TQSoup>();
    TQIndexList list;
};

// ---- The row

struct Pixels {
    int white = 0, black = 0, grey = 0, coloured = 0;
};

// Counts the pixels of an area by kind. Both ends are included, as QRect::bottom() and right()
// name the last row and column inside. The area has to lie within the image.
Pixels countPixels(const QImage& image, const QRect& area) {
    Pixels p;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Colour is tested first, so a dark but saturated pixel counts as coloured and not as
            // black. The rest is split by lightness: 59 is black, 60 to 245 grey, 246 white.
            if (c.saturation() > 80)
                ++p.coloured;
            else if (c.lightness() < 60)
                ++p.black;
            else if (c.lightness() > 245)
                ++p.white;
            else
                ++p.grey;
        }
    return p;
}

// A focused table widget holding one selected cell with the row.
struct SelectedRow {
    // The cell is a child of the table, and the view is handed to the cell, so neither is deleted
    // here. Selection and focus are both set up because the row is to be drawn as selected.
    SelectedRow() {
        table.resize(300, 40);
        table.setFocusPolicy(Qt::StrongFocus);
        cell = new TQNewTableViewCellView(&table);
        cell->setGeometry(0, 0, 300, 32);
        view = new TQIndexRecordView;
        cell->setContentView(view);
        cell->setSelected(true);
        shown = windowtest::showAndFocus(&table);
    }
    TQNewTableViewWidget table;
    TQNewTableViewCellView* cell = nullptr;
    TQIndexRecordView* view = nullptr;
    bool shown = false;
};

TEST(IndexRecordView, TheMarkerBarIsDrawnOnlyForAMarkerAndSpansTheWholeName) {
    TQIndexRecordView view;
    view.resize(120, 32);
    view.setTitle(QStringLiteral("A rather long record name that is cut"));
    // Marker value 0 means no marker. The image then has no coloured pixel at all, so whatever is
    // counted later comes from the bar and not from text or background.
    view.setMarker(TQMarkerType::markerTypeWithValue(0));
    EXPECT_EQ(countPixels(view.grab().toImage(), view.rect()).coloured, 0);
    view.setMarker(TQMarkerType::markerTypeWithValue(1));
    const QImage marked = view.grab().toImage();
    // The bar reaches the view's right edge: the measured name is wider than the view.
    const QRect lastColumns(view.width() - 4, 0, 4, view.height());
    // Only the last four columns are looked at: a bar that stopped short of the edge would leave
    // them uncoloured.
    EXPECT_GT(countPixels(marked, lastColumns).coloured, 0);
    // Checks the premise of the test: the title must really be wider than its place, which is 96
    // wide here, 120 less the 24 before the title. With a short name the bar would have no reason
    // to reach the edge.
    EXPECT_GT(view.fontMetrics().horizontalAdvance(view.title()), view.titleRect().width());
}

TEST(IndexRecordView, ADisabledRowIsGreyEvenWhenSelected) {
    SelectedRow row;
    ASSERT_TRUE(row.shown);
    row.view->setTitle(QStringLiteral("Source record"));
    // Without the selected look there would be no white text to compare with, so this is asserted
    // before any pixel is counted.
    ASSERT_TRUE(row.view->drawSelected());
    // Starts at 24, where the title begins, so that the icon's pixels do not enter the count.
    const QRect text(24, 0, 100, 32);
    const Pixels enabled = countPixels(row.view->grab().toImage(), text);
    EXPECT_GT(enabled.white, 0);
    // The row stays selected; only its enabled state changes between the two images.
    row.view->setRowEnabled(false);
    const QImage disabled = row.view->grab().toImage();
    // Light grey text over the selection colour: no white text pixels are left.
    EXPECT_LT(countPixels(disabled, text).white, enabled.white / 4);
}

TEST(IndexRecordView, GeometryFollowsTheRowsLayout) {
    TQIndexRecordView view;
    view.resize(200, 32);
    // Without an offset set, the 16 high icon is centred in the row of 32: (32 - 16) / 2 = 8.
    EXPECT_EQ(view.iconRect(), QRectF(0, 8, 16, 16));
    view.setIconVerticalOffset(10);
    // An offset of 10 moves the top from 8 to 14, so it is not simply added to the centred
    // position.
    EXPECT_EQ(view.iconRect(), QRectF(0, 14, 16, 16));
    // The title takes all that is left of the row: from 24 to the right edge, 200 - 24 = 176 wide,
    // in full height.
    EXPECT_EQ(view.titleRect(), QRectF(24, 0, 176, 32));
    // The whole title area hits, also right of a short name.
    view.setTitle(QStringLiteral("a"));
    EXPECT_TRUE(view.hitTestTitle(QPointF(190, 16)));
    // x = 10 lies over the icon, left of the title's start at 24.
    EXPECT_FALSE(view.hitTestTitle(QPointF(10, 16)));
}

TEST(IndexRecordIcon, TheFirstTagWithAPictureInSetOrderElseTheDefault) {
    Indexes ix;
    const auto r = ix.record(QStringLiteral("tagged"));
    // The default picture in the representation asked for with 2; the function has to return an
    // equal image.
    const QImage fallback = *TQInterfaceImage::named(TQIndexRecordDefaultRecordIconName).bestRepresentation(2);
    EXPECT_EQ(TQIndexRecordIcon(*r), fallback);
    // A tag for which there is no picture must not suppress the default icon.
    r->setTags(TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("no-such-tag"))}));
    EXPECT_EQ(TQIndexRecordIcon(*r), fallback);
    // The first tag has no picture and is passed over, the second has one and wins, and the third
    // is no longer considered although it follows in the set.
    r->setTags(TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("no-such-tag")),
                                         TQTag::tagWithValue(QStringLiteral("important")),
                                         TQTag::tagWithValue(QStringLiteral("idea"))}));
    EXPECT_EQ(TQIndexRecordIcon(*r), TQTagManager::sharedManager().tagImageForTagValue(QStringLiteral("important")));
}

// ---- The picker

QStringList shownNames(TQIndexRecordPickerController& picker) {
    QStringList names;
    // Takes the names from the browser's items, in the order shown, so that a filter or a change
    // of index is visible in the list.
    for (const TQIndexRecordItem& item : picker.browser().recordItems())
        names << TQIndexRecordBrowserController::recordOfItem(*item)->plainName();
    return names;
}

// The target has to win over both the index chosen before and the filter text, or the picker would
// open without showing the record it is about.
TEST(IndexRecordPicker, ATargetOnlyInALaterIndexIsShownThereAndSelectedEvenUnderAFilter) {
    Indexes ix;
    ix.record(QStringLiteral("apple"));
    ix.record(QStringLiteral("pear"), 1);
    const auto target = ix.record(QStringLiteral("quince"), 1);
    TQIndexRecordPickerController picker;
    picker.setDocumentIndexes(ix.list);
    picker.setDocumentIndex(ix.list[0]);
    picker.reload();
    // "app" fits apple in the first index but neither pear nor quince in the second. If it stayed
    // in force, the target would be hidden.
    picker.browser().setTextFilter(QStringLiteral("app"));
    picker.setTargetRecord(target);
    // The second reload is the one that looks for the target: the first index lacks it, so the
    // picker moves on to the second.
    picker.reload();
    EXPECT_EQ(picker.pickedDocumentIndex().get(), ix.list[1].get());
    ASSERT_TRUE(picker.pickedIndexRecord());
    EXPECT_TRUE(picker.pickedIndexRecord()->isEqual(*target));
    // Pear is listed too, so the filter has been dropped altogether and not just bypassed for the
    // target.
    EXPECT_EQ(shownNames(picker), (QStringList{QStringLiteral("pear"), QStringLiteral("quince")}));
    EXPECT_EQ(picker.documentIndexesPopup()->currentIndex(), 1);
    // Quince is the second row of its index, so row 1 is selected; the popup's entry 1 above is
    // the index and not the row.
    EXPECT_EQ(picker.recordsTable()->selection(), (TQIndexSet{1}));
}

TEST(IndexRecordPicker, TheSourceRecordCannotBeSelected) {
    Indexes ix;
    const auto source = ix.record(QStringLiteral("apple"));
    ix.record(QStringLiteral("banana"));
    TQIndexRecordPickerController picker;
    // The picker needs a real size, as the clicks below go to the centres of table rows.
    picker.resize(280, 240);
    picker.setDocumentIndexes(ix.list);
    picker.setSourceRecord(source);
    // The source is given as the target too, so preselection has to refuse it just as a click
    // does.
    picker.setTargetRecord(source);
    picker.reload();
    EXPECT_FALSE(picker.pickedIndexRecord());
    ASSERT_TRUE(windowtest::showAndFocus(picker.recordsTable()));
    TQNewTableView& table = *picker.recordsTable();
    // Row 0 is apple, the source: the click must leave nothing picked. Row 1, clicked next, shows
    // that the table does respond to clicks.
    windowtest::clickAt(&table, table.rowRectForRowIndex(0).center().toPoint());
    EXPECT_FALSE(picker.pickedIndexRecord());
    windowtest::clickAt(&table, table.rowRectForRowIndex(1).center().toPoint());
    ASSERT_TRUE(picker.pickedIndexRecord());
    EXPECT_EQ(picker.pickedIndexRecord()->plainName(), QStringLiteral("banana"));
}

TEST(IndexRecordPicker, WithoutAnIndexListTheControlsAreDisabled) {
    TQIndexRecordPickerController picker;
    // Reloading without any index must work and leave an empty list, with nothing to choose or
    // filter.
    picker.reload();
    EXPECT_FALSE(picker.documentIndexesPopup()->isEnabled());
    EXPECT_FALSE(picker.textFilterField()->isEnabled());
    EXPECT_TRUE(picker.browser().recordItems().empty());
}

// Runs the three ways to close the popover through the same checks; a new popover for each keeps
// the answers apart.
TEST(IndexRecordPickerPopover, DismissingAnswersNoChooseAndADoubleClickYes) {
    Indexes ix;
    ix.record(QStringLiteral("apple"));
    const auto banana = ix.record(QStringLiteral("banana"));
    QWidget anchor;
    anchor.resize(200, 100);
    ASSERT_TRUE(windowtest::showAndFocus(&anchor));
    enum class How { dismiss, choose, doubleClick };
    for (const How how : {How::dismiss, How::choose, How::doubleClick}) {
        SCOPED_TRACE(int(how));
        TQIndexRecordPickerPopover popover;
        std::vector<bool> answers;
        QObject::connect(&popover, &TQIndexRecordPickerPopover::completed, &popover,
                         [&](bool chosen) { answers.push_back(chosen); });
        // Banana is passed in and picked from the start, which is why Choose is enabled before any
        // click.
        popover.showForView(&anchor, ix.list, ix.list[0], banana, nullptr);
        ASSERT_TRUE(popover.chooseButton()->isEnabled());
        TQNewTableView& table = *popover.picker()->recordsTable();
        switch (how) {
        case How::dismiss: popover.dismiss(); break;
        case How::choose: popover.chooseButton()->click(); break;
        case How::doubleClick:
            // Row 1 is banana again, so the pick is the same in every case and only the answer
            // differs.
            windowtest::clickAt(&table, table.rowRectForRowIndex(1).center().toPoint(), {.doubleClick = true});
            break;
        }
        // The popover may have closed already. Dismissing it once more must not send another
        // answer.
        popover.dismiss();
        // Exactly one answer is expected: false for dismissing, true for the button and for the
        // double click.
        EXPECT_EQ(answers, std::vector<bool>{how != How::dismiss});
        // The pick can still be read after closing, even after a dismissal, so a caller has to go
        // by the answer and not by the pick.
        ASSERT_TRUE(popover.pickedIndexRecord());
        EXPECT_TRUE(popover.pickedIndexRecord()->isEqual(*banana));
    }
}

// ---- The index mark popover

struct MarkPopover {
    MarkPopover() {
        record = ix.record(QStringLiteral("apple"));
        ix.record(QStringLiteral("banana"));
        // The mark holds its record by soup key. The popover therefore needs the soup and the
        // indexes as well to find and show that record.
        mark = makeRef<TQIndexMark>(record->soupKey(), std::nullopt, nullptr, nullptr, 0, std::nullopt, std::nullopt);
        anchor.resize(300, 200);
        shown = windowtest::showAndFocus(&anchor);
        // Soup, indexes, mark and the connection all come before showing, so that the popover
        // opens with its data and no completion is missed.
        popover.setSoup(ix.soup);
        popover.setDocumentIndexes(ix.list);
        popover.setIndexMark(mark);
        QObject::connect(&popover, &TQEditIndexMarkPopover::completed, &popover,
                         [this](Ref<const TQIndexMark> m, bool apply) {
                             // Counted and not just flagged, so that tests can tell one completion
                             // from several.
                             ++completions;
                             result = std::move(m);
                             applied = apply;
                         });
        popover.showInParent(&anchor, QRectF(10, 10, 4, 12));
    }
    // The entry's position in the popup is also the scope's value: choosing entry 1 gives a mark
    // whose scope value is 1.
    void chooseScope(int scope) { popover.markScopePopup()->setCurrentIndex(scope); }

    Indexes ix;
    Ref<const TQIndexRecord> record;
    Ref<const TQIndexMark> mark;
    QWidget anchor;
    bool shown = false;
    TQEditIndexMarkPopover popover;
    int completions = 0;
    Ref<const TQIndexMark> result;
    bool applied = false;
};

TEST(EditIndexMarkPopover, TheScopeCountFollowsTheScope) {
    MarkPopover p;
    ASSERT_TRUE(p.shown);
    QSpinBox& count = *p.popover.scopeParagraphCountField();
    // A new mark has scope 0, which takes no paragraph count, so the field is disabled.
    EXPECT_FALSE(count.isEnabled());
    p.chooseScope(1);
    // Switching to scope 1 raises the count from 0 to 1, the least that makes sense there.
    EXPECT_EQ(count.value(), 1);
    EXPECT_TRUE(count.isEnabled());
    count.setValue(3);
    p.chooseScope(0);
    // The 3 entered before is not kept visible: scope 0 sets the count back to 0.
    EXPECT_EQ(count.value(), 0);
    EXPECT_FALSE(count.isEnabled());
    p.chooseScope(1);
    // The whole number is selected so that the typed characters replace it and are not added to
    // it.
    count.selectAll();
    count.setFocus();
    // A negative entry must not get through; the count stays at 1.
    QTest::keyClicks(&count, QStringLiteral("-3"));
    EXPECT_EQ(count.value(), 1);
}

TEST(EditIndexMarkPopover, ClosingAppliesTheEditedMarkKeepingItsIdentity) {
    MarkPopover p;
    ASSERT_TRUE(p.shown);
    // The mark's own record is picked on opening. Closing needs a pick to apply anything, so this
    // comes first.
    ASSERT_TRUE(p.popover.picker()->pickedIndexRecord());
    EXPECT_TRUE(p.popover.picker()->pickedIndexRecord()->isEqual(*p.record));
    p.chooseScope(1);
    p.popover.scopeParagraphCountField()->setValue(2);
    p.popover.prefixField()->setText(QStringLiteral("see "));
    // Closing is what applies the edits; no button is pressed for it.
    p.popover.popover()->dismiss();
    EXPECT_EQ(p.completions, 1);
    EXPECT_TRUE(p.applied);
    ASSERT_TRUE(p.result);
    // The result is a separate mark object but keeps the identification, so the edited mark can be
    // matched to the one it replaces.
    EXPECT_EQ(p.result->uniqueIdentification(), p.mark->uniqueIdentification());
    EXPECT_EQ(p.result->recordID(), p.record->soupKey());
    EXPECT_EQ(p.result->scope()->value(), 1);
    EXPECT_EQ(p.result->scopeSize(), 2u);
    EXPECT_EQ(p.result->prefix(), QStringLiteral("see "));
    // The suffix was not touched and stays absent; it does not turn into an empty text.
    EXPECT_FALSE(p.result->suffix());
}

// All three cases end without a mark, so the mark alone does not tell deletion from leaving things
// as they are. The applied flag does: no mark with true means delete, no mark with false means no
// change.
TEST(EditIndexMarkPopover, OnlyDeleteRemovesTheMark) {
    struct Case {
        const char* name;
        // A plain function pointer: the lambdas capture nothing and get the popover of their case
        // as the argument.
        void (*act)(MarkPopover&);
        bool applied;
    };
    const Case cases[] = {
        {"delete", [](MarkPopover& p) { p.popover.deleteButton()->click(); }, true},
        {"scrolled", [](MarkPopover& p) { p.popover.abort(); }, false},
        // The filter hides the record: closing picks none and changes nothing.
        {"nothing picked",
         [](MarkPopover& p) {
             // No name contains "zzz", so the filter takes away the pick that the popover opened
             // with.
             p.popover.picker()->textFilterField()->setText(QStringLiteral("zzz"));
             p.popover.popover()->dismiss();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh popover, since every action closes it and the completions
        // are counted from zero.
        MarkPopover p;
        ASSERT_TRUE(p.shown);
        c.act(p);
        EXPECT_EQ(p.completions, 1);
        EXPECT_FALSE(p.result);
        EXPECT_EQ(p.applied, c.applied);
    }
}

}  // namespace
}  // namespace kavrit::indexviewstest

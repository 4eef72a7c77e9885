// The quick index panel offscreen over a client that records what it is asked: the shown text,
// the proposed record, the mark controls, marking, and the frame kept per screen layout.

#include "app/index/TQQuickIndexPanel.h"

#include "app/controls/TQEnumPopups.h"
#include "app/lists/TQNewTableView.h"
#include "app/services/TQScreenAdditions.h"
#include "app/testing/TestWindows.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexEnums.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"

#include "platform/foundation/UserDefaults.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::quickindextest {
namespace {

// Appends U+0003 to the text, so every name given to the index and its records here ends in that
// character: "Pears" goes in as six characters.
Ref<const AttributedString> modelText(const QString& s) { return AttributedString::make(s + QChar(0x0003)); }

// Answers come from the public fields, which a test sets before the panel asks for them, and calls
// are appended to the lists in the order they arrive. The two expression methods do nothing, so a
// test cannot observe a find or a mark-all through this client.
class RecordingClient final : public TQQuickIndexPanelClient {
public:
    QString selection;
    TQIndexList indexes;
    Ref<const TQIndexRecord> matching;
    // Each entry is a reference taken on the mark passed in, so a test can still read the mark
    // after the panel's call has returned.
    std::vector<Ref<const TQIndexMark>> marks;
    QStringList associations;
    QStringList created;
    // Returned whatever name is asked for, and null until a test sets it. A test that adds a
    // record has to fill it before the add button is clicked.
    Ref<const TQIndexRecord> toCreate;

    QString selectionStringForQuickIndexPanel() override { return selection; }
    Ref<const TQIndexRecord> matchingIndexRecordForString(const QString&) override { return matching; }
    TQIndexList documentIndexesForQuickIndexPanel() override { return indexes; }
    Ref<TQStyleSet> styleSetForQuickIndexPanel() override { return nullptr; }
    void insertIndexMarkForQuickIndexPanel(const TQIndexMark& mark) override { marks.emplace_back(&mark); }
    void findRegexForQuickIndexPanel(const TQRegex&, std::uint16_t) override {}
    void insertIndexMarkForAllOccurrencesForQuickIndexPanel(const TQIndexMark&, const TQRegex&,
                                                            std::uint16_t) override {}
    void associateStringWithIndexRecordForQuickIndexPanel(const QString& string, const QString& recordID) override {
        associations << string + QStringLiteral(" -> ") + recordID;
    }
    Ref<const TQIndexRecord> createNewIndexRecordWithNameForQuickIndexPanel(const QString& name) override {
        created << name;
        return toCreate;
    }
};

// Each test gets a new soup, index, client and defaults file, so neither picks nor stored frames
// pass from one test to the next.
class QuickIndexPanel : public ::testing::Test {
protected:
    // records keeps the order of insertion, so records[0] is Apples and records[1] is Pears; the
    // tests below rely on these positions.
    QuickIndexPanel() {
        const Dictionary none;
        index = TQIndex::indexWithSoupNameIndexDisplayAttributes(*soup, modelText("Index").get(), &none);
        for (const char* name : {"Apples", "Pears"}) {
            auto r = TQIndexRecord::indexRecordWithSoup(*soup);
            r->setName(modelText(QString::fromLatin1(name)));
            index->addRecord(*r);
            records.push_back(r);
        }
        client.indexes = {index};
    }
    // Picks the item whose enum has the given value, not the item at that position.
    // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so the
    // signal is emitted by hand to make the panel react. The early return keeps the failure at the
    // end for a value that no item carries.
    void choose(TQEnumPopup* popup, std::int32_t value) {
        for (int i = 0; i < popup->count(); ++i)
            if (const auto* e = objectCast<const TQEnum>(popup->representedObjectAt(i).get());
                e && e->value() == value) {
                popup->setCurrentIndex(i);
                emit popup->activated(i);
                return;
            }
        FAIL() << "no item " << value;
    }

    // Declared before defaults because the initializer of defaults asks it for a path; being
    // destroyed later, the folder also outlasts the defaults object.
    QTemporaryDir root;
    UserDefaults defaults{root.filePath(QStringLiteral("defaults.ini"))};
    Ref<TQSoup> soup = makeRef<TQSoup>();
    Ref<const TQIndex> index;
    std::vector<Ref<const TQIndexRecord>> records;
    RecordingClient client;
};

TEST(QuickIndexSelection, ALongTextIsCutBeforeTheWordHoldingCharacter64) {
    const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi");
    // The first case only trims. In the second the 64th character is the space after "lambda", so
    // 63 characters remain. The third is 216 characters long and is cut before "mu", which starts
    // at offset 64. The last has no space to cut at, so all 200 characters stay, beyond the limit.
    const struct {
        QString selection;
        QString shown;
    } cases[] = {
        {QStringLiteral("  short text \n"), QStringLiteral("short text")},
        {words.left(64), words.left(64).trimmed()},
        {words + words + words, QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda")},
        {QString(200, QLatin1Char('x')), QString(200, QLatin1Char('x'))},
    };
    for (const auto& c : cases) {
        const QString shown = TQQuickIndexSelectionString(c.selection);
        EXPECT_EQ(shown, c.shown) << c.selection.toStdString();
    }
    // The bound is asserted only for text that has a word break; the unbroken run of 200 above is
    // longer by design of the table.
    EXPECT_LE(TQQuickIndexSelectionString(words + words + words).size(), 64);
}

TEST_F(QuickIndexPanel, TheRememberedRecordIsProposedAndMarkingRemembersTheText) {
    TQQuickIndexPanel panel(defaults);
    panel.registerFrontClient(&client);
    // Selection and matching record are set before showPanel, because the panel reads both from
    // the client while it is being shown.
    client.selection = QStringLiteral("apple tree");
    client.matching = records[1];
    panel.showPanel();
    EXPECT_EQ(panel.selectedTextField()->text(), QStringLiteral("apple tree"));
    ASSERT_TRUE(panel.recordPicker()->pickedIndexRecord());
    EXPECT_EQ(panel.recordPicker()->pickedIndexRecord()->soupKey(), records[1]->soupKey());
    EXPECT_TRUE(panel.markButtonWidget()->isEnabled());
    EXPECT_FALSE(panel.markAllButtonWidget()->isEnabled()) << "no expression";
    EXPECT_FALSE(panel.nextButtonWidget()->isEnabled());
    // One click has to produce both a mark on the proposed record and an association of the text
    // with that record, which the next time lets the client propose it.
    panel.markButtonWidget()->click();
    ASSERT_EQ(client.marks.size(), 1u);
    EXPECT_EQ(client.marks[0]->recordID(), records[1]->soupKey());
    // No type was chosen in the popup, so the mark carries the value 0.
    EXPECT_EQ(client.marks[0]->type()->value(), 0);
    EXPECT_EQ(client.associations, QStringList{QStringLiteral("apple tree -> ") + records[1]->soupKey()});

    // With an empty selection the field shows a placeholder instead of text, and the null match
    // leaves nothing to propose.
    client.selection.clear();
    client.matching = nullptr;
    panel.adjust();
    EXPECT_EQ(panel.selectedTextField()->text(), QStringLiteral("<nothing selected>"));
    // The pick is made by hand while the selection stays empty. The adjust that follows sees the
    // same selection as the one before and must not replace the pick.
    panel.recordPicker()->selectRecordWithID(records[0]->soupKey());
    panel.adjust();
    ASSERT_TRUE(panel.recordPicker()->pickedIndexRecord()) << "the same selection again keeps the user's pick";
    EXPECT_EQ(panel.recordPicker()->pickedIndexRecord()->soupKey(), records[0]->soupKey());
    // A changed text with no matching record drops the earlier pick, and without a pick both the
    // mark button and the scope popup are disabled.
    client.selection = QStringLiteral("other");
    panel.adjust();
    EXPECT_FALSE(panel.recordPicker()->pickedIndexRecord());
    EXPECT_FALSE(panel.markButtonWidget()->isEnabled());
    EXPECT_FALSE(panel.markScopePopup()->isEnabled());
}

TEST_F(QuickIndexPanel, AClickOnARecordRowPicksItAndKeysMoveThePick) {
    TQQuickIndexPanel panel(defaults);
    panel.registerFrontClient(&client);
    client.selection = QStringLiteral("fruit");
    panel.showPanel();
    TQNewTableView* table = panel.recordPicker()->recordsTable();
    // The table sits in the scroll area's viewport, so the area is two parents up; the cast yields
    // null if that nesting changes, which the assertion catches.
    auto* area = qobject_cast<QScrollArea*>(table->parentWidget()->parentWidget());
    ASSERT_TRUE(area);
    ASSERT_FALSE(panel.recordPicker()->pickedIndexRecord());
    // One and a half row heights down is the middle of the second row: the first row covers 0 to 1
    // heights, the second 1 to 2. That row shows records[1].
    const QPoint second(area->viewport()->width() / 2, int(TQIndexRecordPickerController::kRowHeight * 1.5));
    QWidget* hit = area->viewport()->childAt(second);
    ASSERT_TRUE(hit) << "the rows cover the viewport's width";
    // The click goes to the widget found under the point, as a real one would, so the point has to
    // be converted from the viewport's coordinates to that widget's.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(area->viewport(), second));
    ASSERT_TRUE(panel.recordPicker()->pickedIndexRecord());
    EXPECT_EQ(panel.recordPicker()->pickedIndexRecord()->soupKey(), records[1]->soupKey());
    EXPECT_TRUE(panel.markButtonWidget()->isEnabled());
    QTest::keyClick(table, Qt::Key_Up);
    ASSERT_TRUE(panel.recordPicker()->pickedIndexRecord());
    EXPECT_EQ(panel.recordPicker()->pickedIndexRecord()->soupKey(), records[0]->soupKey());
    panel.adjust();
    ASSERT_TRUE(panel.recordPicker()->pickedIndexRecord()) << "an adjust for the same text keeps the pick";
    EXPECT_EQ(panel.recordPicker()->pickedIndexRecord()->soupKey(), records[0]->soupKey());
}

TEST_F(QuickIndexPanel, TheParagraphScopeCountsFromOneAndTheWordScopeHasNone) {
    TQQuickIndexPanel panel(defaults);
    panel.registerFrontClient(&client);
    client.selection = QStringLiteral("Pears");
    client.matching = records[1];
    panel.showPanel();
    EXPECT_FALSE(panel.paragraphCount()->isEnabled());
    EXPECT_EQ(panel.paragraphCount()->value(), 0);
    // Scope value 1 enables the count and raises it from 0 to 1, which is also its lowest value
    // while this scope is chosen.
    choose(panel.markScopePopup(), 1);
    EXPECT_TRUE(panel.paragraphCount()->isEnabled());
    EXPECT_EQ(panel.paragraphCount()->value(), 1);
    panel.paragraphCount()->stepDown();
    EXPECT_EQ(panel.paragraphCount()->value(), 1) << "never below one";
    // Two steps up from 1 give 3, the scope size expected in the mark below.
    panel.paragraphCount()->stepUp();
    panel.paragraphCount()->stepUp();
    choose(panel.markTypePopup(), 2);
    panel.markButton();
    ASSERT_EQ(client.marks.size(), 1u);
    EXPECT_EQ(client.marks[0]->scope()->value(), 1);
    EXPECT_EQ(client.marks[0]->scopeSize(), 3u);
    EXPECT_EQ(client.marks[0]->type()->value(), 2);
    // Going back to scope 0 must also reset the count to 0, not merely disable the box with 3 left
    // in it.
    choose(panel.markScopePopup(), 0);
    EXPECT_FALSE(panel.paragraphCount()->isEnabled());
    EXPECT_EQ(panel.paragraphCount()->value(), 0);
}

TEST_F(QuickIndexPanel, TheAddRecordPopoverMakesTheRecordAndMarksItWhenAsked) {
    TQQuickIndexPanel panel(defaults);
    panel.registerFrontClient(&client);
    client.selection = QStringLiteral("Quinces");
    panel.showPanel();
    // The client creates nothing itself, so the record is added to the index beforehand and handed
    // over as the answer to the panel's request.
    auto quinces = TQIndexRecord::indexRecordWithSoup(*soup);
    quinces->setName(modelText(QStringLiteral("Quinces")));
    index->addRecord(*quinces);
    client.toCreate = quinces;

    panel.addRecordButtonWidget()->click();
    ASSERT_TRUE(panel.addRecordPopover());
    EXPECT_EQ(panel.addRecordPopover()->nameField()->text(), QStringLiteral("Quinces"));
    panel.addRecordPopover()->cancel();
    // Pending events are handled before checking that the popover is gone, so the checks do not
    // depend on its closing within the call to cancel.
    QCoreApplication::processEvents();
    EXPECT_TRUE(client.created.isEmpty()) << "cancelled";
    EXPECT_FALSE(panel.addRecordPopover());

    panel.addRecordButtonWidget()->click();
    ASSERT_TRUE(panel.addRecordPopover());
    // An empty name must block adding; the text is then put back so that the add-and-mark button
    // can be used.
    panel.addRecordPopover()->nameField()->clear();
    EXPECT_FALSE(panel.addRecordPopover()->addButton()->isEnabled());
    panel.addRecordPopover()->nameField()->setText(QStringLiteral("Quinces"));
    panel.addRecordPopover()->addAndMarkButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(client.created, QStringList{QStringLiteral("Quinces")});
    ASSERT_EQ(client.marks.size(), 1u);
    EXPECT_EQ(client.marks[0]->recordID(), quinces->soupKey());
}

TEST_F(QuickIndexPanel, TheFrameComesBackForTheSameScreenLayoutOnly) {
    const QRect frame(40, 50, 420, 520);
    {
        // This panel is destroyed at the end of its block, so the next one can know the frame only
        // from the defaults.
        TQQuickIndexPanel panel(defaults);
        panel.showPanel();
        panel.setGeometry(frame);
        panel.saveConfiguration();
    }
    {
        TQQuickIndexPanel panel(defaults);
        panel.showPanel();
        EXPECT_EQ(panel.geometry(), frame);
    }
    // Replaces the whole stored dictionary with one that has a frame under a different layout key.
    // The value is the text "x y width height", here the same numbers as frame, so only the key
    // can explain a different position.
    auto other = makeRef<Dictionary>();
    other->setObjectForKey(String::with(QStringLiteral("40 50 420 520")),
                           currentScreenConfigurationKey() + QStringLiteral("-other"));
    defaults.setObjectForKey(other, kTQQuickIndexConfigurationKey);
    TQQuickIndexPanel panel(defaults);
    panel.showPanel();
    EXPECT_NE(panel.geometry().topLeft(), frame.topLeft()) << "another layout: centred";
    // The one entry counted is the "-other" frame put in above; saving a panel that was never
    // shown must not add one for the current layout.
    TQQuickIndexPanel never(defaults);
    never.saveConfiguration();
    EXPECT_EQ(defaults.dictionaryForKey(kTQQuickIndexConfigurationKey)->count(), 1u) << "never shown: nothing stored";
}

}  // namespace
}  // namespace kavrit::quickindextest

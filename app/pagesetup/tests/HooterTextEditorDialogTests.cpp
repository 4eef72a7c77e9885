// The header and footer text dialog: the box's height rules, the title, the insert menus, the
// ruler over the field and the text it hands back.
#include "app/pagesetup/TQHooterTextEditorDialog.h"

#include "app/services/TQCommands.h"
#include "app/views/TQHooterView.h"
#include "app/views/TQTabDrawer.h"

#include "render/TQStringDrawing.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Gives no styles and, as long as setup is unset, no autotitle setup. The two strings supply the
// first parts of the panel's title.
class Owner final : public TQHooterTextEditorDialogOwner {
public:
    const TQStyleSet* styleSet() const override { return nullptr; }
    const TQStyleEnvironment* styleEnvironment() const override { return nullptr; }
    QString styleName() const override { return QStringLiteral("Standard"); }
    QString pageTypeString() const override { return QStringLiteral("All Pages"); }
    const TQAutotitleSetup* autotitleSetupForHooterTextEditorDialog() const override { return setup.get(); }
    Ref<TQAutotitleSetup> setup;
};

class HooterTextEditorDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = std::make_unique<TQHooterTextEditorDialog>(owner);
        // An 842 point page with margins of 72 leaves 698 points of height, and 595 leaves 451 of
        // width; the expected sizes below build on these.
        dialog->setIsHeader(true, MakeSize(595, 842), margins, true);
    }
    TQHooterTextEditorView& view() const { return dialog->editorView(); }
    void setText(const QString& text, double height, bool autoHeight) {
        dialog->setHooterText(*kavritAttributedStringWithSystemFont(text, {.size = 12}), height, autoHeight);
    }
    // The reference point that gives the height (a header's line hangs half a point under the box).
    Point pointForHeight(double height) const {
        const Rect box = view().hooterRect();
        return MakePoint(box.midX(), box.maxY() - height - 0.5);
    }

    // Declared before the dialog and so destroyed after it, since the dialog is built with this
    // owner.
    Owner owner;
    TQPageMargins margins{.top = 72, .innerOrLeft = 72, .bottom = 72, .outerOrRight = 72};
    std::unique_ptr<TQHooterTextEditorDialog> dialog;
};

// The limit applies to the box on screen and not to the stored value: 300 stays 300, so opening
// the dialog does not shrink a larger header. The strip is 72 + 233 + 20 = 325 points high, which
// makes the view 653 x 370.
TEST_F(HooterTextEditorDialog, ALargerStoredHeightShowsAtTheRoundedThirdAndIsKept) {
    setText(QStringLiteral("Draft"), 300, false);
    EXPECT_EQ(view().maxHooterHeight(), 233);  // 698 / 3 rounded, where the picture floors to 232
    EXPECT_EQ(view().hooterRect().height(), 233);
    EXPECT_EQ(dialog->hooterHeight(), 300);
    // The strip: the top margin, the box at most, 20 more; the view around it.
    EXPECT_EQ(view().pageRect(), MakeRect(40, 9, 595, 72 + 233 + 20));
    EXPECT_EQ(view().size(), QSize(595 + 58, 325 + 45));
}

TEST_F(HooterTextEditorDialog, TextTypedPastTheBoxGrowsItAndTurnsAutoHeightOn) {
    // Starts at 4 points, less than a line of 12 point text needs, with auto height off, so both
    // the growth and the switch have to come from the typing.
    setText(QStringLiteral("a"), 4, false);
    dialog->show();
    view().activate();
    QTest::keyClicks(&view().hooterView(), QStringLiteral("bc"));
    for (int i = 0; i < 3; ++i) QTest::keyClick(&view().hooterView(), Qt::Key_Return);
    // Lets work queued by the key presses run before the heights are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->autoHeight());
    EXPECT_EQ(dialog->hooterHeight(), view().fittingHeight());
    EXPECT_GT(dialog->hooterHeight(), 4);
}

TEST(HooterTextEditorDraggedHeight, SnapsStrictlyUnderThreePointsAndNeverWithoutSnapping) {
    struct Case {
        double height;
        bool maySnap;
        double expected;
        bool autoHeight;
    };
    // The fitting height is 16. 18.5 and 13.5 are 2.5 points away and snap; 19 and 13 are exactly
    // 3 away and do not. 17.25 is closer still but stays, because snapping is not allowed there.
    // -4 is raised to 0.
    for (const Case c : {Case{18.5, true, 16, true}, Case{19, true, 19, false}, Case{13.5, true, 16, true},
                         Case{13, true, 13, false}, Case{17.25, false, 17.25, false}, Case{-4, false, 0, false}}) {
        SCOPED_TRACE(c.height);
        const TQHooterDraggedHeight h = TQHooterTextEditorDraggedHeight(c.height, 16, c.maySnap);
        EXPECT_EQ(h.height, c.expected);
        EXPECT_EQ(h.autoHeight, c.autoHeight);
    }
}

TEST_F(HooterTextEditorDialog, DraggingTheLineSetsTheUnroundedHeight) {
    setText(QStringLiteral("Draft"), 100, false);
    const double fitting = view().fittingHeight();
    ASSERT_GT(fitting, 0);
    // 2.9 points from the fitting height is inside the snap distance, so the height becomes the
    // fitting one itself.
    view().dragBorderTo(pointForHeight(fitting + 2.9), true);
    EXPECT_TRUE(dialog->autoHeight());
    EXPECT_DOUBLE_EQ(dialog->hooterHeight(), fitting);
    view().dragBorderTo(pointForHeight(fitting + 3.25), true);
    EXPECT_FALSE(dialog->autoHeight());
    // Kept with its fraction and not rounded to a whole point; the small tolerance covers the
    // arithmetic on the way through the point's coordinates.
    EXPECT_NEAR(dialog->hooterHeight(), fitting + 3.25, 1e-9);
}

TEST_F(HooterTextEditorDialog, ALineAboveTheTopMarginAndATypedNegativeHeightGiveZero) {
    setText(QStringLiteral("Draft"), 40, true);
    const Rect strip = view().pageRect();
    view().dragBorderTo(MakePoint(100, strip.maxY() + 30), false);
    EXPECT_EQ(dialog->hooterHeight(), 0);
    view().setFirstMeasureValue(-5, 0, view().measure());
    EXPECT_EQ(dialog->hooterHeight(), 0);
    // Auto height was on at the start, so a height set by hand has to have turned it off.
    EXPECT_FALSE(dialog->autoHeight());
    view().setFirstMeasureValue(50, 0, view().measure());
    EXPECT_EQ(dialog->hooterHeight(), 50);
}

TEST_F(HooterTextEditorDialog, ThePanelIsTitledByStylePageKindAndPart) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Standard: All Pages: Header"));
    // The same dialog is switched over, so the title has to follow each call and not only the
    // first.
    dialog->setIsHeader(false, MakeSize(595, 842), margins, true);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Standard: All Pages: Footer"));
    // A footer's box stands on the bottom margin line.
    setText(QStringLiteral("x"), 20, false);
    // The strip starts at (40, 9) and both margins are 72, which puts the box at (112, 81), 451
    // points wide.
    EXPECT_EQ(view().hooterRect(), MakeRect(40 + 72, 9 + 72, 595 - 144, 20));
}

TEST_F(HooterTextEditorDialog, HebrewAndArabicFromTheInputMethodComeBack) {
    setText(QString(), 20, false);
    dialog->show();
    view().activate();
    for (const QString& word : {QStringLiteral("שלום"), QStringLiteral(" مرحبا")}) {
        // An input method event with a commit string alone enters finished text, with no composing
        // stage before it. The second word brings its own leading space.
        QInputMethodEvent event;
        event.setCommitString(word);
        QCoreApplication::sendEvent(&view().hooterView(), &event);
    }
    const Ref<AttributedString> text = dialog->hooterText();
    // Compared by its start, which leaves room for anything the field keeps after the typed text.
    // Both words are expected in the order they were entered, although they read from right to
    // left.
    EXPECT_TRUE(text->string().startsWith(QStringLiteral("שלום مرحبا"))) << text->string().toStdString();
}

TEST_F(HooterTextEditorDialog, TheMenusInsertTheirElementsAndASetupWithoutFlowsGivesOnlyTheTitle) {
    // The owner has no setup here, and the single entry is the menu's title.
    const QList<QAction*> mentions = dialog->insertMentionPopup()->menu()->actions();
    EXPECT_EQ(mentions.size(), 1);
    setText(QString(), 20, false);
    dialog->show();
    view().activate();
    const QList<QAction*> elements = dialog->insertElementPopup()->menu()->actions();
    ASSERT_EQ(elements.size(), 6);  // the title, two numbers, table, date, hyperlink
    EXPECT_EQ(elements[1]->text(), QStringLiteral("Page number"));
    // Index 0 is the title, so 1 and 2 are the two numbers. They insert U+F800 and U+F6FF, one
    // after the other.
    elements[1]->trigger();
    elements[2]->trigger();
    EXPECT_TRUE(dialog->hooterText()->string().startsWith(QString(QChar(0xF800)) + QChar(0xF6FF)));
}

TEST_F(HooterTextEditorDialog, TheFieldsHyperlinkCommandRunsTheHyperlinkPanelOverTheDialog) {
    // Two ways to the same panel: the command given straight to the field, and the item in the
    // Insert Element menu.
    const std::function<void(TQHooterTextEditorDialog&)> triggers[] = {
        [this](TQHooterTextEditorDialog&) { view().hooterView().doCommandBySelector(TQCommandId::InsertHyperlink); },
        [](TQHooterTextEditorDialog& d) {
            QMenu* menu = d.insertElementPopup()->menu();
            // The menu is not opened here, so the signal is sent by hand to let anything that
            // updates the items on opening run first.
            emit menu->aboutToShow();
            for (QAction* item : menu->actions())
                if (TQCommandRegistry::commandOfAction(item) == TQCommandId::InsertHyperlink) {
                    // A fatal assertion leaves only this lambda; the checks after the trigger
                    // still run and fail on the empty panel name.
                    ASSERT_TRUE(item->isEnabled());
                    item->trigger();
                    return;
                }
            ADD_FAILURE() << "no hyperlink item in the Insert Element menu";
        },
    };
    setText(QStringLiteral("site"), 20, false);
    dialog->show();
    view().activate();
    for (const auto& trigger : triggers) {
        // What showed, read while it shows (the panel goes when its run ends).
        QString shown;
        QWidget* parent = nullptr;
        // Queued before the trigger, because the panel runs modally and the trigger returns only
        // once it is closed. The timer fires inside that run, notes the panel's name and parent,
        // and rejects it. Without a modal widget it does nothing, and the name stays empty.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            shown = modal->objectName();
            parent = modal->parentWidget();
            if (auto* panel = qobject_cast<QDialog*>(modal)) panel->reject();
        });
        trigger(*dialog);
        EXPECT_EQ(shown, QStringLiteral("hyperlinkPanel"));
        EXPECT_EQ(parent, dialog.get());
        EXPECT_TRUE(dialog->hooterText()->string().startsWith(QStringLiteral("site")));  // cancelled: unchanged
    }
}

// The ruler reads the paragraph at the field's selection and writes its tabs into it: a kind from
// the well dropped onto the ruler, a stop added there, both in the header's text.
TEST_F(HooterTextEditorDialog, TabsSetOnTheRulerAreStoredInTheHeadersParagraph) {
    setText(QStringLiteral("Draft\tone"), 20, false);
    dialog->show();
    view().activate();
    QCoreApplication::processEvents();
    TQMarginRulerView& ruler = view().ruler();
    ASSERT_TRUE(ruler.isActive());
    // Over the box: 72 points in from the page, whose strip starts 11 points into the ruler.
    const Rect box = view().hooterRect();
    const double rulerX = view().rulerFrame().minX();
    EXPECT_NEAR(ruler.left(), box.minX() - rulerX, 0.5);
    EXPECT_NEAR(ruler.right(), box.maxX() - rulerX, 0.5);
    EXPECT_EQ(ruler.scaleFactor(), 1);

    QMimeData data;
    // The kind of tab travels as text under the pasteboard type, as if it had been dragged from
    // the well.
    data.setData(kTQTabPasteboardType, kTQCenterTabDrag.toUtf8());
    // 100 points right of the ruler's left margin, the position expected for the centre tab below.
    const QPointF at = ruler.convertPointToWidget({ruler.left() + 100, ruler.tabDropZone().midY()});
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    // Sent before the drop, in the order a real drag brings them; no drag session is running here,
    // so both events go directly to the ruler.
    QCoreApplication::sendEvent(&ruler, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&ruler, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // A click on an empty place of the ruler: a stop of the default kind, the ruler still showing
    // the field's paragraph (the press is taken by the ruler's own loop, the release posted
    // before it).
    const QPointF click = ruler.convertPointToWidget({ruler.left() + 315, 8});
    QCoreApplication::postEvent(&ruler, new QMouseEvent(QEvent::MouseButtonRelease, click, ruler.mapToGlobal(click),
                                                        Qt::LeftButton, Qt::NoButton, {}));
    QTest::mousePress(&ruler, Qt::LeftButton, {}, click.toPoint());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ruler.isActive());
    ruler.killValuePopup();  // the value popup the click opens

    // Held in a local reference, so that the tab group read from it stays alive behind the plain
    // pointer.
    const Ref<AttributedString> text = dialog->hooterText();
    // The tabs belong to the paragraph, so reading them at its first character is enough. The cast
    // gives null if the attribute is absent, and the assertion below then stops the test.
    const auto* tabs = objectCast<const TQTabGroup>(text->attributeAtIndex(xml_tab_stops, 0).get());
    ASSERT_NE(tabs, nullptr);
    // The paragraph's stops (its default ones every 30 points among them) as the ruler shows them.
    std::vector<std::pair<std::int32_t, double>> stops;
    for (const Ref<const TQTab>& tab : tabs->array()) stops.emplace_back(tab->type()->value(), tab->position());
    EXPECT_EQ(stops.size(), ruler.tabs().array().size());
    // One point of slack, since the click was rounded to whole pixels before it became a position.
    const auto has = [&stops](std::int32_t kind, double position) {
        return std::any_of(stops.begin(), stops.end(), [&](const auto& stop) {
            return stop.first == kind && std::abs(stop.second - position) <= 1;
        });
    };
    EXPECT_TRUE(has(5, 100));  // centre, from the well
    EXPECT_TRUE(has(2, 315));  // the default kind, regular
}

TEST(HooterTextEditorDialogSheets, TablesAndDatesNeedTheWindowsSheetsAndRunThemOverTheDialog) {
    Owner owner;
    // Items 3 and 4 are the table and the date.
    const auto itemsEnabled = [](TQHooterTextEditorDialog& dialog) {
        const QList<QAction*> items = dialog.insertElementPopup()->menu()->actions();
        return std::pair(items[3]->isEnabled(), items[4]->isEnabled());
    };
    {
        TQHooterTextEditorDialog dialog(owner);
        // With no sheets set there is nothing to ask the user with, so both items are disabled.
        EXPECT_EQ(itemsEnabled(dialog), std::pair(false, false));
    }
    // Declared before the hook, whose table function writes to it by reference.
    QWidget* parent = nullptr;
    // Set before the second dialog is made, whose items are then enabled. Both functions return an
    // empty choice, as if the user had cancelled; the table one also notes the window it was
    // given.
    const ScopedHook<TQHooterInsertSheets> sheets(
        TQHooterInsertSheetsHook(), {.table =
                                         [&](QWidget* p, bool) {
                                             parent = p;
                                             return std::optional<TQHooterViewOwner::TableChoice>();
                                         },
                                     .date = [](QWidget*) { return std::optional<TQHooterViewOwner::DateChoice>(); }});
    TQHooterTextEditorDialog dialog(owner);
    EXPECT_EQ(itemsEnabled(dialog), std::pair(true, true));
    dialog.setHooterText(*kavritAttributedStringWithSystemFont(QStringLiteral("x"), {.size = 12}), 20, false);
    dialog.show();
    dialog.editorView().activate();
    // The table item: the noted parent has to be the dialog itself, so the sheet opens over it and
    // not over another window.
    dialog.insertElementPopup()->menu()->actions()[3]->trigger();
    EXPECT_EQ(parent, &dialog);
}

}  // namespace
}  // namespace kavrit

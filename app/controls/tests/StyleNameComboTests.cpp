/*
 * Exercises a combo that shows a style's name, offers the other styles in a menu and lets the name
 * be edited in place. Selecting a style from code changes what is shown without a signal, whereas
 * a menu choice sends styleChosen once and drops the override mark. Renaming writes to the shown
 * style itself on OK and sends nothing. Most tests go through a shown window and real mouse and
 * key events aimed at the rectangles the combo reports.
 */
#include "app/controls/TQStyleNameCombo.h"

#include "model/styles/TQParagraphStyle.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::stylenamecombotest {
namespace {

Ref<TQStyle> paragraphStyle(const QString& name) {
    // The fresh identifier keeps styles of the same name apart.
    return TQParagraphStyle::make(name, TQParagraphStyle::generateUniqueStyleID(), QString(), nullptr);
}

QPoint centre(const QRectF& rect) { return rect.center().toPoint(); }

// The menu as the user reads it: separators "-", checked items marked with "*".
QStringList entries(QMenu& menu) {
    QStringList out;
    for (const QAction* item : menu.actions())
        out << (item->isSeparator() ? QStringLiteral("-") : (item->isChecked() ? "*" : "") + item->text());
    return out;
}

// A combo in a shown window, with Body selected and without overrides. The counter sent goes up
// with each styleChosen signal, so a test can tell a user's choice from a call in code.
struct Combo {
    Ref<TQStyle> body = paragraphStyle("Body"), separator = paragraphStyle("-"), title = paragraphStyle("Title");
    QWidget window;
    // The window owns the combo, and must stay declared above it, since members are initialized in
    // that order.
    TQStyleNameCombo* combo = new TQStyleNameCombo(&window);
    int sent = 0;

    Combo() {
        combo->setGeometry(0, 0, 200, 20);
        // A style named "-" becomes a separator in the menu, at index 1 of the list.
        combo->setStyleList({body, separator, title});
        combo->setNullStyleName(QStringLiteral("No Style"));
        QObject::connect(combo, &TQStyleNameCombo::styleChosen, &window, [this] { ++sent; });
        combo->setSelectedStyleHasOverrides(body, false);
        window.resize(240, 60);
        window.show();
        window.activateWindow();
        // A fatal assertion cannot be used in a constructor, hence EXPECT here; the test goes on
        // even if the window was not exposed in time.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(StyleNameCombo, PartsOfAControl200PointsWide) {
    TQStyleNameCombo combo;
    combo.resize(200, 20);
    struct Case {
        const char* part;
        QRectF rect;
        double left, right;
    };
    // The edges are QRectF values, so right is left plus width. Arrow and name meet at 183; while
    // editing, field, cancel and OK divide the whole width at 167 and 184.
    for (const Case& c :
         {Case{"arrow", combo.stylePopupRect(), 183, 200}, Case{"name", combo.styleNameRect(), 4, 183},
          Case{"field", combo.editFieldFrame(), 0, 167}, Case{"cancel", combo.cancelButtonRect(), 167, 184},
          Case{"ok", combo.okButtonRect(), 184, 200}}) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(c.rect.left(), c.left);
        EXPECT_EQ(c.rect.right(), c.right);
        EXPECT_EQ(c.rect.height(), 20);
    }
}

TEST(StyleNameCombo, TheMenuListsTheStylesAndOneOutsideTheListBelowASeparator) {
    Combo f;
    const Ref<TQStyle> other = paragraphStyle("Other");
    // A style that is not in the list is still shown: it gets a diamond before its name and a
    // checked item of its own after a separator.
    f.combo->setSelectedStyleHasOverrides(other, false);
    const QString outside = QString(QChar(0x25C6)) + " Other";
    EXPECT_EQ(f.combo->nameLayout()->text, outside);
    EXPECT_EQ(entries(*f.combo->styleMenu()), QStringList({"Body", "-", "Title", "-", "*" + outside}));

    f.combo->setSupportsNullAttributes(true);
    f.combo->setSelectedStyleHasOverrides(TQShownStyle::nullStyle(), true);
    EXPECT_FALSE(f.combo->hasOverrides()) << "never for the null style";
    EXPECT_EQ(f.combo->nameLayout()->text, "No Style");
    // The null item leads the menu, and Other is gone because it is no longer the selected style.
    EXPECT_EQ(entries(*f.combo->styleMenu()), QStringList({"*No Style", "-", "Body", "-", "Title"}));
}

TEST(StyleNameCombo, OverridesMakeTheNameBoldWithAGreyPlus) {
    Combo f;
    EXPECT_FALSE(f.combo->nameLayout()->font.bold());
    EXPECT_TRUE(f.combo->nameLayout()->mark.isEmpty());

    f.combo->setSelectedStyleHasOverrides(f.body, true);
    const TQStyleNameCombo::NameLayout layout = *f.combo->nameLayout();
    EXPECT_TRUE(layout.font.bold());
    EXPECT_EQ(layout.mark, "+");
    EXPECT_EQ(layout.markRect.left(), layout.textRect.right());
    // The plus is drawn in grey right after the name.
    const QImage pixels = f.combo->grab().toImage();
    bool grey = false;
    for (int x = int(layout.markRect.left()); x < int(layout.markRect.right()); ++x)
        for (int y = 2; y < 18; ++y) {
            // The layout is in logical points and the grab in device pixels, so the position is
            // scaled by the pixel ratio.
            const QColor c = pixels.pixelColor(x * pixels.devicePixelRatio(), y * pixels.devicePixelRatio());
            // Equal red and blue between 90 and 170 accept a middle grey and leave out black text,
            // a white background and the pixels in between that are close to either.
            grey = grey || (c.red() == c.blue() && c.red() > 90 && c.red() < 170);
        }
    EXPECT_TRUE(grey);

    // A long name is cut to leave room for the plus.
    f.body->setStyleName(QString(60, u'W'));
    const TQStyleNameCombo::NameLayout cut = *f.combo->nameLayout();
    // The plus ends one point beyond the name's rectangle, so the text before it has been
    // shortened by the room the mark takes.
    EXPECT_DOUBLE_EQ(cut.markRect.right() - 1, f.combo->styleNameRect().right());
}

TEST(StyleNameCombo, AMenuChoiceClearsThePlusAndSendsOnce) {
    Combo f;
    f.combo->setSelectedStyleHasOverrides(f.body, true);
    QTest::mouseClick(f.combo, Qt::LeftButton, {}, centre(f.combo->stylePopupRect()));
    // The click has to return while the menu is still open; a menu that blocked until closed would
    // never let the test reach this line.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_GE(menu->width(), 200);
    // The items are Body, the separator and Title, which puts Title at index 2.
    QAction* title = menu->actions().at(2);
    ASSERT_EQ(title->text(), "Title");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(title).center());
    EXPECT_EQ(f.sent, 1);
    EXPECT_EQ(f.combo->selectedStyle(), TQShownStyle(f.title));
    EXPECT_FALSE(f.combo->hasOverrides());
}

TEST(StyleNameCombo, RenamingInPlace) {
    Combo f;
    // The point lies in the name's part but to the right of the short text, so the insertion point
    // lands after the fourth letter of Body.
    QTest::mouseClick(f.combo, Qt::LeftButton, {}, QPoint(150, 10));
    QLineEdit* field = f.combo->editField();
    ASSERT_TRUE(field);
    EXPECT_EQ(QRectF(field->geometry()), f.combo->editFieldFrame());
    EXPECT_EQ(field->text(), "Body");
    EXPECT_EQ(field->cursorPosition(), 4) << "the click placed the insertion point";
    QTest::keyClicks(field, " Text");
    QTest::mouseClick(f.combo, Qt::LeftButton, {}, centre(f.combo->okButtonRect()));
    EXPECT_FALSE(f.combo->editField());
    EXPECT_EQ(f.body->styleName(), "Body Text");

    // Typed through an input method over the whole name.
    f.combo->editName();
    ASSERT_TRUE(f.combo->editField());
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("כותרת"));
    // The committed text replaces the old name entirely, because editName starts with all of it
    // selected; an unselected field would have kept "Body Text" beside it.
    QApplication::sendEvent(f.combo->editField(), &typed);
    QTest::mouseClick(f.combo, Qt::LeftButton, {}, centre(f.combo->okButtonRect()));
    EXPECT_EQ(f.body->styleName(), "כותרת");
    EXPECT_EQ(f.sent, 0) << "renaming sends nothing";
}

TEST(StyleNameCombo, DraggingOffOKAndReleasingRenamesNothing) {
    Combo f;
    f.combo->editName();
    QTest::keyClicks(f.combo->editField(), "Changed");
    const QPoint ok = centre(f.combo->okButtonRect());
    QTest::mousePress(f.combo, Qt::LeftButton, {}, ok);
    EXPECT_TRUE(f.combo->editButtonHilight());
    EXPECT_TRUE(f.combo->editButtonHilightIsOK());
    // Leaving the button takes the highlight away, and the release outside it then neither
    // confirms nor cancels.
    QTest::mouseMove(f.combo, QPoint(100, 10));
    EXPECT_FALSE(f.combo->editButtonHilight());
    QTest::mouseRelease(f.combo, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_TRUE(f.combo->editField()) << "still editing";
    EXPECT_EQ(f.body->styleName(), "Body");

    // Cancel discards the typed name; so does showing a style.
    QTest::mouseClick(f.combo, Qt::LeftButton, {}, centre(f.combo->cancelButtonRect()));
    EXPECT_FALSE(f.combo->editField());
    f.combo->editName();
    QTest::keyClicks(f.combo->editField(), "Changed");
    // Showing another style ends the editing and throws the typed text away, so neither Body nor
    // Title takes the name "Changed".
    f.combo->setSelectedStyleHasOverrides(f.title, false);
    EXPECT_FALSE(f.combo->editField());
    EXPECT_EQ(f.body->styleName(), "Body");
}

TEST(StyleNameCombo, TheNullStyleIsNotRenamed) {
    Combo f;
    f.combo->setSelectedStyleHasOverrides(TQShownStyle::nullStyle(), false);
    // The same kind of click opens the field for a real style; with the null style there is no
    // name to edit.
    QTest::mouseClick(f.combo, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_FALSE(f.combo->editField());
}

}  // namespace
}  // namespace kavrit::stylenamecombotest

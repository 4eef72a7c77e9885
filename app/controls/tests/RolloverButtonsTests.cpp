/*
 * Checks rollover buttons: when a press and release send clicked, which image or text look each
 * mode picks, how the size follows from the content, and how a drawing callback may turn a state
 * down. Mouse events are sent straight to the button, and drawing is judged by the centre pixel of
 * a grabbed image. The modes of the image and text buttons and the states passed to the callback
 * are numbered differently: pressed is 3 for the first and 1 for the second.
 */
#include "app/controls/TQRolloverButtons.h"

#include "app/testing/TestGrab.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit::rollovertest {
namespace {

QImage opaqueRed(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

void moveWithButtonHeld(QWidget* widget, QPoint pos) {
    // A move is caused by no button, so the held one appears only in the set of pressed buttons.
    // That set is what makes this a drag.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

TEST(RolloverButton, SendsOnlyWhenReleasedInside) {
    struct Case {
        const char* what;
        std::vector<QPoint> drags;
        int sent;
    };
    // The place of release decides, not the path: going out to (40, 40) and back to (10, 10) still
    // sends once.
    const Case cases[] = {
        {"no drag", {}, 1},
        {"dragged out", {{15, 15}, {40, 40}}, 0},
        {"dragged out and back", {{40, 40}, {10, 10}}, 1},
    };
    for (const Case& c : cases) {
        QWidget host;
        auto* button = new TQRolloverButton(&host);
        int sent = 0;
        QObject::connect(button, &QAbstractButton::clicked, &host, [&sent] { ++sent; });
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(button->mode(), 3) << c.what;
        QPoint last(10, 10);
        // The assignment keeps the latest position for the release below. Without drags the
        // release falls where the press was.
        for (const QPoint p : c.drags) moveWithButtonHeld(button, last = p);
        QTest::mouseRelease(button, Qt::LeftButton, {}, last);
        EXPECT_EQ(sent, c.sent) << c.what;
    }
}

TEST(RolloverButton, VanishedTargetSendsNothing) {
    QWidget host;
    auto* button = new TQRolloverButton(&host);
    int sent = 0;
    {
        // The target is also the context of the connection, so Qt drops the connection when it is
        // destroyed at the end of this block. The later click then finds no receiver.
        QObject target;
        QObject::connect(button, &QAbstractButton::clicked, &target, [&sent] { ++sent; });
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(sent, 0);
}

// Red drawn at full strength hides the window's light background; at half strength it shows.
bool redAtFullStrength(QWidget& widget) {
    const QImage image = windowtest::grabRegion(widget);
    const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
    // Pure red has no green. Blended half and half with white it would have about 127.
    return qGreen(centre) == 0;
}

TEST(RolloverImageButton, DisabledAndBackgroundWindowsDrawAtHalfStrength) {
    struct Case {
        const char* what;
        Qt::WindowFlags window;
        bool enabled;
        bool half;
    };
    // Either cause is enough for half strength: a disabled button in a panel, or an enabled one in
    // a document window that isn't main. A panel doesn't have to be main.
    const Case cases[] = {
        {"panel, enabled", Qt::Tool, true, false},
        {"panel, disabled", Qt::Tool, false, true},
        {"document window not main", Qt::Window, true, true},
    };
    for (const Case& c : cases) {
        QWidget window(nullptr, c.window);
        auto* button = new TQRolloverImageButton(&window);
        button->setImages({.normal = opaqueRed(10)});
        button->sizeToFit();
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->size(), QSize(10, 10)) << c.what;
        EXPECT_EQ(redAtFullStrength(*button), !c.half) << c.what;
    }
}

TEST(RolloverImageButton, ModesWithoutTheirImageShowTheNormalOrAlternate) {
    TQRolloverImageButton button;
    // The three widths differ so that the width alone tells which image was returned.
    const QImage normal = opaqueRed(4), alternate = opaqueRed(6), pressed = opaqueRed(8);
    button.setImages({.normal = normal, .pressed = pressed, .alternate = alternate});
    EXPECT_EQ(button.imageForMode(2).width(), 4);
    EXPECT_EQ(button.imageForMode(3).width(), 8);
    // Modes 1 and 2 have no image of their own and now fall back to the alternate, where mode 2
    // gave the normal one before.
    button.setAlternateState(true);
    EXPECT_EQ(button.imageForMode(1).width(), 6);
    EXPECT_EQ(button.imageForMode(2).width(), 6);
}

QFont systemFont(bool bold) {
    QFont font = QApplication::font();
    font.setPointSizeF(12);
    font.setBold(bold);
    return font;
}

TEST(RolloverTextButton, SizedToTheBoldPressedTitle) {
    TQRolloverTextButton button;
    button.setTitle(QStringLiteral("Show all matches"));
    button.setLooks(
        {.title = {systemFont(false), QColor(Qt::black)}, .pressed = {systemFont(true), QColor(Qt::black)}});
    button.sizeToFit();
    const QFontMetricsF bold(systemFont(true));
    // The bold title is the wider one, so measuring it leaves room when a press changes the font.
    // The margins add 8 in each direction.
    EXPECT_EQ(button.width(), std::ceil(bold.horizontalAdvance(button.title())) + 8);
    EXPECT_EQ(button.height(), std::ceil(bold.height() + 8));
}

TEST(RolloverTextButton, LooksResolvePerMode) {
    TQRolloverTextButton button;
    const QColor red(Qt::red);
    // With only the pressed look given, the other modes use defaults: a 12 point regular font,
    // grey for mode 1 and blue for mode 2.
    button.setLooks({.pressed = {systemFont(true), red}});
    const TQTextLook normal = button.resolvedLook(1);
    ASSERT_TRUE(normal.font && normal.color);
    EXPECT_EQ(normal.font->pointSizeF(), 12);
    EXPECT_FALSE(normal.font->bold());
    EXPECT_EQ(*normal.color, QColor::fromRgbF(0.5, 0.5, 0.5)) << "only pressed attributes: grey";
    EXPECT_EQ(*button.resolvedLook(2).color, QColor(Qt::blue));
    EXPECT_EQ(*button.resolvedLook(3).color, red);

    // The new set replaces the old one whole, so the earlier pressed red is gone. Mode 3 then
    // turns black and doesn't borrow the title's red.
    button.setLooks({.title = {systemFont(false), red}});
    EXPECT_EQ(*button.resolvedLook(3).color, QColor(Qt::black)) << "pressed without a look of its own";
    EXPECT_NEAR(button.resolvedLook(0).color->alphaF(), 0.5, 0.01);
}

TEST(BlockBasedButton, StatesTheCallbackDeclinesLookNormal) {
    struct Case {
        const char* what;
        int declined;
        bool pressed, enabled;
        // The states the callback is asked for, in order. A declined state is followed by a second
        // request for 0, the normal one, and -1 declines nothing.
        std::vector<int> asked;
        bool full;
    };
    const Case cases[] = {
        {"normal", -1, false, true, {0}, true},
        {"pressed declined", 1, true, true, {1, 0}, true},
        {"disabled declined", 3, false, false, {3, 0}, false},
    };
    for (const Case& c : cases) {
        // A panel window keeps its buttons at full strength in the background, so only the
        // disabled case can come out at half.
        QWidget host(nullptr, Qt::Tool);
        auto* button = new TQBlockBasedButton(&host);
        button->resize(10, 10);
        std::vector<int> asked;
        button->setDrawBlock([&](QPainter& painter, const QRectF& bounds, int state) {
            asked.push_back(state);
            if (state == c.declined) return false;
            painter.fillRect(bounds, Qt::red);
            return true;
        });
        button->setDown(c.pressed);
        button->setEnabled(c.enabled);
        // The disabled case draws the normal state after the refusal but still at half strength,
        // so falling back doesn't lose the disabled appearance.
        EXPECT_EQ(redAtFullStrength(*button), c.full) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

}  // namespace
}  // namespace kavrit::rollovertest

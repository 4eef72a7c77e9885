// Keys, input-method text and clicks reaching real widgets under the offscreen platform.

#include "app/testing/TestPointer.h"
#include "app/testing/TestTyping.h"
#include "app/testing/TestWindows.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

// For GoogleTest's messages.
void PrintTo(const QPoint& p, std::ostream* out) { *out << '(' << p.x() << ", " << p.y() << ')'; }
// Both overloads stand in the global namespace, where QPoint and QPointF are declared: GoogleTest
// finds PrintTo by argument-dependent lookup and would miss them inside kavrit::windowtest.
void PrintTo(const QPointF& p, std::ostream* out) { *out << '(' << p.x() << ", " << p.y() << ')'; }

namespace kavrit::windowtest {
namespace {

// The space is Latin-1, so typing this text takes typeKeys through both of its branches: single
// key events for the letters, keyClicks for the space.
const QString kArabic = QStringLiteral("مرحبا بالعالم");
const QString kHebrew = QStringLiteral("שלום עולם");

struct InputCase {
    const char* name;
    std::function<bool(QLineEdit&)> enter;  // false when the input was refused
    QString expected;
};

// The cases that ignore their QLineEdit rely on the focus: commitText falls back on the focus
// widget, which showAndFocus has just made the edit.
TEST(WindowInput, LineEditShowsTextTypedAndCommittedThroughTheInputMethod) {
    const InputCase cases[] = {
        {"English keys",
         [](QLineEdit& e) {
             typeKeys(&e, QStringLiteral("Hello, world"));
             return true;
         },
         QStringLiteral("Hello, world")},
        {"Arabic keys",
         [](QLineEdit& e) {
             typeKeys(&e, kArabic);
             return true;
         },
         kArabic},
        {"Arabic composed, then committed", [](QLineEdit&) { return commitText(kArabic); }, kArabic},
        {"Hebrew composed, then committed", [](QLineEdit&) { return commitText(kHebrew); }, kHebrew},
        {"Hebrew committed at once", [](QLineEdit&) { return commitText(kHebrew, {.preedit = false}); }, kHebrew},
        {"keys and commits mixed",
         [](QLineEdit& e) {
             typeKeys(&e, QStringLiteral("Hi "));
             const bool arabic = commitText(kArabic);
             typeKeys(&e, QStringLiteral(" "));
             // The receiver is named here, while the Arabic commit above finds it by focus, so one
             // case covers both ways of choosing it.
             return arabic && commitText(kHebrew, {.widget = &e});
         },
         QStringLiteral("Hi ") + kArabic + u' ' + kHebrew},
    };
    // Each case gets a new edit, so no text carries over from the case before.
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit edit;
        ASSERT_TRUE(showAndFocus(&edit));
        EXPECT_TRUE(c.enter(edit));
        EXPECT_EQ(edit.text(), c.expected);
    }
}

// A push button can hold the focus but does not enable input methods, so commitText returns false
// before sending an event, whether it finds the button by focus or is given it.
TEST(WindowInput, InputMethodTextNeedsAReceiverThatTakesIt) {
    QPushButton button(QStringLiteral("No text here"));
    ASSERT_TRUE(showAndFocus(&button));
    EXPECT_FALSE(commitText(kHebrew));
    EXPECT_FALSE(commitText(kHebrew, {.widget = &button}));
}

TEST(WindowPointer, ClickedButtonFires) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QPushButton(QStringLiteral("First"));
    auto* second = new QPushButton(QStringLiteral("Second"));
    layout->addWidget(first);
    layout->addWidget(second);
    // A plain QWidget takes no focus, so this returns as soon as the window is active.
    ASSERT_TRUE(showAndFocus(&window));
    QSignalSpy firstClicks(first, &QPushButton::clicked), secondClicks(second, &QPushButton::clicked);

    clickAt(second, second->rect().center());
    EXPECT_EQ(firstClicks.count(), 0);
    EXPECT_EQ(secondClicks.count(), 1);
    // A push button reacts to the left button only, so a right click on it must leave the count at
    // 0.
    clickAt(first, first->rect().center(), {.button = Qt::RightButton});
    EXPECT_EQ(firstClicks.count(), 0);
}

// Where the presses on it land.
class PressRecorder final : public QWidget {
    Q_OBJECT
public:
    std::vector<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->position().toPoint()); }
};

// Page points count y upwards from the bottom, widget pixels downwards from the top. For (72, 720)
// that gives x = 10 + 72 * 0.5 = 46 and y = 20 + (842 - 720) * 0.5 = 81.
TEST(WindowPointer, PagePointsMapToTheWidgetPixelsThatShowThem) {
    // An A4 page at half size, 10 pixels from the left and 20 from the top of the widget.
    const PageInWidget page{.topLeft = QPointF(10, 20), .zoom = 0.5, .pageSize = MakeSize(595, 842)};
    const struct {
        Point page;
        QPointF widget;
    } corners[] = {
        {MakePoint(0, 842), QPointF(10, 20)},      // top left
        {MakePoint(595, 0), QPointF(307.5, 441)},  // bottom right
        {MakePoint(72, 720), QPointF(46, 81)},     // an inch in, 122 points from the top
    };
    for (const auto& c : corners) EXPECT_EQ(widgetPointOfPagePoint(page, c.page), c.widget);

    PressRecorder widget;
    widget.resize(320, 460);
    ASSERT_TRUE(showAndFocus(&widget));
    clickAtPagePoint(&widget, page, MakePoint(72, 720));
    // This point maps to (307.5, 440.75), and the press is expected at (307, 440): the pixel that
    // contains the point, not the nearest whole one, which would be (308, 441).
    clickAtPagePoint(&widget, page, MakePoint(595, 0.5));
    EXPECT_EQ(widget.presses, (std::vector<QPoint>{QPoint(46, 81), QPoint(307, 440)}));
}

}  // namespace
}  // namespace kavrit::windowtest

#include "InputTests.moc"

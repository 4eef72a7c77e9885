#pragma once
// A page picture 400 x 300 points over a recording owner (which, when told, hands each change back
// as the page style editor does), A4 portrait with the inner side on the left, and the mouse driven
// through the picture's own mouse loop by posted events, its clock advanced by the test.

#include "app/pagesetup/TQPageWidgetImp.h"

#include "app/services/tests/ManualMouseClock.h"

#include "model/styles/TQSpreadPartAttributes.h"
#include "model/vocabulary/TQMeasureUnit.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Hook.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kavrit::pagewidgettest {

inline void postMouse(QWidget* widget, QEvent::Type type, QPointF local) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(widget, new QMouseEvent(type, local, widget->mapToGlobal(local), button, buttons, {}));
}

// Steps run one by one inside the nested loops; each comes after the loop took the previous one's.
using Steps = std::shared_ptr<std::deque<std::function<void()>>>;
inline void runOneStep(const Steps& steps) {
    if (steps->empty()) return;
    const std::function<void()> step = steps->front();
    steps->pop_front();
    step();
    QCoreApplication::sendPostedEvents();
}
inline void runSteps(Steps steps) {
    if (steps->empty()) return;
    QTimer::singleShot(0, [steps] {
        runOneStep(steps);
        runSteps(steps);
    });
}

class RecordingOwner final : public TQPageWidgetOwner {
public:
    void setPageAttribute(const QString& key, const ObjectRef& value) override {
        attributes.emplace_back(key, value);
        if (handBack && picture) {
            part = part->spreadPartAttributesBySettingValueForKey(value, key);
            picture->setSpreadPartAttributes(part, margins.empty() ? start : margins.back());
        }
    }
    void setMargins(const TQPageMargins& m) override {
        margins.push_back(m);
        if (handBack && picture) picture->setSpreadPartAttributes(part, m);
    }
    void deselectAllButMe(TQPageWidget&) override { ++deselects; }
    bool pageWidgetIsForAllPages(const TQPageWidget&) const override { return true; }
    QString pageWidgetStyleName() const override { return QStringLiteral("Page"); }
    const TQStyleSet* pageWidgetStyleSet() const override { return nullptr; }
    const TQStyleEnvironment* pageWidgetStyleEnvironment() const override { return nullptr; }
    const TQAutotitleSetup* pageWidgetAutotitleSetup() const override { return nullptr; }

    std::vector<std::pair<QString, ObjectRef>> attributes;
    std::vector<TQPageMargins> margins;
    int deselects = 0;
    bool handBack = false;
    TQPageWidget* picture = nullptr;
    Ref<const TQSpreadPartAttributes> part = makeRef<TQSpreadPartAttributes>();
    TQPageMargins start{};
};

// Counts the system beeps while it lives.
class BeepCounter {
public:
    BeepCounter() { beeps() = 0; }
    int count() const { return beeps(); }

private:
    static int& beeps() {
        static int n = 0;
        return n;
    }
    static void beep() { ++beeps(); }
    ScopedHook<TQSystemBeepFunction> hook_{TQSystemBeepHook(), &BeepCounter::beep};
};

class PageWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousUnit = TQMeasureUnit::defaultMeasureUnit()->value();
        useUnit(TQMeasureUnit::kPoints);
        picture = std::make_unique<TQPageWidgetImp>(owner);
        owner.picture = picture.get();
        view().setMouseLoopClock(clock);
        view().resize(400, 300);
        view().show();
        picture->setPageSize({.paperSize = MakeSize(595, 842)});
    }
    void TearDown() override {
        picture.reset();
        useUnit(previousUnit);
    }
    static void useUnit(std::int32_t unit) { TQMeasureUnit::measureUnitWithValue(unit)->makeDefault(); }

    TQPageWidgetView& view() const { return picture->pageView(); }
    // The page's values as the owner hands them.
    void show(const TQPageMargins& margins, Ref<const TQSpreadPartAttributes> attributes = nullptr) {
        owner.start = margins;
        if (attributes) owner.part = attributes;
        picture->setSpreadPartAttributes(owner.part, margins);
    }
    // The widget pixel of a view point (y up from the bottom edge), where QTest presses.
    QPointF at(Point p) const { return QPointF(view().convertPointToWidget(p).toPoint()); }
    // A press at the first view point, moves through the others, the release at the last.
    void drag(std::vector<Point> points) {
        auto steps = std::make_shared<std::deque<std::function<void()>>>();
        for (std::size_t i = 1; i < points.size(); ++i)
            steps->push_back([this, p = points[i]] { postMouse(&view(), QEvent::MouseMove, at(p)); });
        steps->push_back([this, p = points.back()] { postMouse(&view(), QEvent::MouseButtonRelease, at(p)); });
        runSteps(steps);
        QTest::mousePress(&view(), Qt::LeftButton, {}, at(points.front()).toPoint());
        // A press that started no tracking gets the rest of its events now.
        while (!steps->empty()) runOneStep(steps);
        QCoreApplication::processEvents();
    }
    void click(Point p) { drag({p}); }
    void key(Qt::Key k) { QTest::keyClick(&view(), k); }
    void key(char c) { QTest::keyClick(&view(), c); }

    RecordingOwner owner;
    std::shared_ptr<ManualMouseClock> clock = std::make_shared<ManualMouseClock>();
    std::unique_ptr<TQPageWidgetImp> picture;
    std::int32_t previousUnit = 0;
};

}  // namespace kavrit::pagewidgettest

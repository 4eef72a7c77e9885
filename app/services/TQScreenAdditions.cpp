/*
 * Converts between Qt's y-down global coordinates and the y-up screen space, and fits points and
 * window frames to screens. The functions that take plain rectangles do the geometry; those that
 * take or return a QScreen gather frames from Qt and pass them on. Both the frame list and the
 * screen list come from TQScreensInOrder, so an index found in one is valid in the other.
 */
#include "app/services/TQScreenAdditions.h"

#include <QGuiApplication>
#include <QScreen>

namespace kavrit {

namespace {

constexpr double kMouseScreenSlop = 0.5;

QString number(double v) { return QString::number(v, 'g', 16); }

double primaryHeight() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

}  // namespace

QString TQStringFromRect(const Rect& rect) {
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(number(rect.origin.x), number(rect.origin.y), number(rect.size.width), number(rect.size.height));
}

QString TQScreenConfigurationKey(const std::vector<Rect>& frames) {
    QStringList parts;
    for (const Rect& frame : frames) parts.append(TQStringFromRect(frame));
    return parts.join(u';');
}

std::optional<std::size_t> TQFindMouseScreen(const std::vector<Rect>& frames, Point point) {
    if (frames.empty()) return std::nullopt;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Rect& f = frames[i];
        // Neighbouring frames overlap by the slop and the earlier one wins: with screens spanning
        // x 0 to 1920 and 1920 to 3840, a point at 1920.3 belongs to the first.
        if (point.x >= f.minX() - kMouseScreenSlop && point.x <= f.maxX() + kMouseScreenSlop &&
            point.y >= f.minY() - kMouseScreenSlop && point.y <= f.maxY() + kMouseScreenSlop)
            return i;
    }
    return 0;
}

Rect TQFudgedVisibleFrame(const Rect& visibleFrame, bool firstScreen) {
    if (!firstScreen) return visibleFrame;
    // One point comes off the left, right and bottom while the top edge stays: (0, 0, 1920, 1080)
    // becomes (1, 1, 1918, 1079), whose top is still 1080.
    return MakeRect(visibleFrame.origin.x + 1, visibleFrame.origin.y + 1, visibleFrame.size.width - 2,
                    visibleFrame.size.height - 1);
}

Rect TQLimitWindowFrame(const Rect& frame, double titleBarHeight, const Rect& visible) {
    Rect r = frame;
    // Each step works on the result of the one before, so the later one wins. With a visible area
    // from 0 to 1000 both ways, a frame 1200 wide at x -50 moves to 0 and then to -200, its right
    // edge kept and its left edge outside. A frame 600 high at y -900 with a title bar of 22 moves
    // to -578, leaving just the title bar showing.
    if (r.maxY() > visible.maxY()) r.origin.y = visible.maxY() - r.height();
    if (r.maxY() - titleBarHeight < visible.minY()) r.origin.y = visible.minY() + titleBarHeight - r.height();
    if (r.minX() < visible.minX()) r.origin.x = visible.minX();
    if (r.maxX() > visible.maxX()) r.origin.x = visible.maxX() - r.width();
    return r;
}

std::vector<QScreen*> TQScreensInOrder() {
    std::vector<QScreen*> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) screens.push_back(primary);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) screens.push_back(screen);
    return screens;
}

Rect TQScreenRectFromQt(const QRectF& rect) {
    // The flip takes the bottom edge, as y-up rectangles start there: with a primary screen 1080
    // high, a 900 high screen directly below it (Qt y 1080) gets y -900.
    return MakeRect(rect.x(), primaryHeight() - (rect.y() + rect.height()), rect.width(), rect.height());
}

QRectF TQQtRectFromScreenRect(const Rect& rect) {
    return QRectF(rect.minX(), primaryHeight() - rect.maxY(), rect.width(), rect.height());
}

std::vector<Rect> TQScreenFrames() {
    std::vector<Rect> frames;
    for (QScreen* screen : TQScreensInOrder()) frames.push_back(TQScreenRectFromQt(screen->geometry()));
    return frames;
}

QString currentScreenConfigurationKey() { return TQScreenConfigurationKey(TQScreenFrames()); }

QString TQWindowFrameString(const QRect& frame) {
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> TQWindowFrameFromString(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // Negative positions are accepted, as a screen may lie left of or above the primary one; a
    // width or height of 0 is not.
    if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

QScreen* findMouseScreen(Point point) {
    const std::optional<std::size_t> index = TQFindMouseScreen(TQScreenFrames(), point);
    return index ? TQScreensInOrder()[*index] : nullptr;
}

Rect fudgedVisibleFrame(QScreen* screen) {
    if (!screen) return {};
    // availableGeometry leaves out the areas the system reserves, such as a taskbar, so limited
    // windows stay clear of them.
    return TQFudgedVisibleFrame(TQScreenRectFromQt(screen->availableGeometry()),
                                screen == QGuiApplication::primaryScreen());
}

Rect limitWindowFrameTitleBarHeight(QScreen* screen, const Rect& frame, double titleBarHeight) {
    if (!screen) return frame;
    return TQLimitWindowFrame(frame, titleBarHeight, fudgedVisibleFrame(screen));
}

}  // namespace kavrit

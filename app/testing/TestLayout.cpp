/*
 * Goes through the widgets below a top widget and describes in text those that are cut off or too
 * small for their text. Hidden widgets, separate windows and empty rectangles are skipped, so the
 * window must be shown before the call. Two independent checks follow, and one widget can be
 * listed by both. The first asks whether the widget is wholly visible, judged by the viewport of
 * the nearest enclosing scroll area or, without one, by the visible region. The second compares
 * its size with what its text needs.
 */
#include "app/testing/TestLayout.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QRegion>
#include <QWidget>

namespace kavrit::windowtest {

namespace {

QString nameOf(const QWidget& widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
    const QString name = widget.objectName().isEmpty() ? QString() : QStringLiteral(" #") + widget.objectName();
    // The form of arg with several strings fills the places in one pass, so "%1" inside a button's
    // text is not taken for a place. A result reads like QLabel #title 'Name'.
    return QStringLiteral("%1%2%3").arg(QString::fromLatin1(widget.metaObject()->className()), name,
                                        text.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(text));
}

// The scroll area under top whose viewport holds the widget; null for none.
const QAbstractScrollArea* enclosingScrollArea(const QWidget& widget, const QWidget& top) {
    // The walk stops at top, so top may itself be the area found but nothing above it is.
    // Comparing with viewport() leaves out an area's other children, such as its scroll bars.
    for (const QWidget* w = widget.parentWidget(); w && w != &top; w = w->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget()))
            if (area->viewport() == w) return area;
    return nullptr;
}

bool hasVisibleChildWidget(const QWidget& widget) {
    // A child that is a window of its own, such as a dialog, takes no part of the widget's surface
    // and does not count.
    for (const QObject* child : widget.children())
        if (const auto* w = qobject_cast<const QWidget*>(child); w && w->isVisible() && !w->isWindow()) return true;
    return false;
}

QString sizeText(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

}  // namespace

QStringList widgetsNotShownWhole(QWidget& top) {
    QStringList found;
    for (QWidget* widget : top.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow() || widget->rect().isEmpty()) continue;
        if (const QAbstractScrollArea* area = enclosingScrollArea(*widget, top)) {
            // Cut by the viewport only along an axis the area scrolls.
            const QWidget* viewport = area->viewport();
            const QRect in(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
            // QRect::right() is left + width - 1: a widget 100 wide at 0 has 99 there and just
            // fits a viewport 100 wide.
            const bool cutAcross = in.left() < 0 || in.right() >= viewport->width();
            const bool cutDown = in.top() < 0 || in.bottom() >= viewport->height();
            // A policy other than always off counts as able to scroll, even while no bar is
            // showing.
            if ((cutAcross && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) ||
                (cutDown && area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff))
                found << QStringLiteral("%1 %2 cut by the viewport %3 that cannot scroll there")
                             .arg(nameOf(*widget), sizeText(widget->size()), sizeText(viewport->size()));
        } else if (!hasVisibleChildWidget(*widget)) {
            // A parent's visible region leaves out its children; a leaf's is what a parent or a
            // sibling over it leaves shown.
            const QRegion visible = widget->visibleRegion();
            // What is left of the full rectangle is the hidden part, and one pixel of it is
            // enough. The size reported is that of a bounding box, so a label covered only in its
            // middle is still listed with its full size as shown.
            if (!(QRegion(widget->rect()) - visible).isEmpty())
                found << QStringLiteral("%1 %2 shown %3")
                             .arg(nameOf(*widget), sizeText(widget->size()), sizeText(visible.boundingRect().size()));
        }
        const QSize needed = widget->minimumSizeHint();
        const auto* label = qobject_cast<QLabel*>(widget);
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        // Only labels and buttons with text are measured; a button with just an icon may be
        // smaller than its hint.
        const bool texted = (label && !label->text().isEmpty()) || (button && !button->text().isEmpty());
        if (label && label->wordWrap()) {
            // A wrapping label may be narrower than its one line, not lower than its lines.
            if (!label->text().isEmpty() && widget->height() < label->heightForWidth(widget->width()))
                found << QStringLiteral("%1 %2 < %3 high")
                             .arg(nameOf(*widget), sizeText(widget->size()))
                             .arg(label->heightForWidth(widget->width()));
        } else if (texted && needed.isValid() &&
                   (widget->width() < needed.width() || widget->height() < needed.height()))
            found << QStringLiteral("%1 %2 < %3").arg(nameOf(*widget), sizeText(widget->size()), sizeText(needed));
    }
    return found;
}

}  // namespace kavrit::windowtest

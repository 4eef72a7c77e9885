#pragma once
// Whether a window's widgets are laid out whole: none cut off by a parent and none squeezed below
// what it needs to show its text.

#include <QStringList>

class QWidget;

namespace kavrit::windowtest {

// The shown widgets under top, each named ("QLabel 'Background:' 62x20 < 81x20"), that are clipped:
// a widget without shown children whose QWidget::visibleRegion is short of rect() (cut by a parent
// or covered by a sibling), or the contents of a scroll area cut by its viewport along an axis it
// does not scroll (a scroll area is how a surface taller than its place is shown); and the labels,
// buttons and check boxes smaller than their minimum size hint (their text cut short).
QStringList widgetsNotShownWhole(QWidget& top);

}  // namespace kavrit::windowtest

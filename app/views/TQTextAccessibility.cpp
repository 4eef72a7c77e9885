// The editable text of an editing view, read from its current text editor.

#include "app/views/TQTextAccessibility.h"

#include "editing/TQTextEditor.h"

#include <QWidget>

#include <algorithm>

namespace kavrit {

TQTextAccessible::TQTextAccessible(QWidget* widget, TQTextAccessibleSource source)
    : QAccessibleWidget(widget, QAccessible::EditableText), source_(std::move(source)) {}

void* TQTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void TQTextAccessible::selection(int index, int* start, int* end) const {
    const Range r = editor() ? editor()->selectedRange() : Range{0, 0};
    const bool has = index == 0 && r.length > 0;
    *start = has ? int(r.location) : 0;
    *end = has ? int(r.location + r.length) : 0;
}

int TQTextAccessible::selectionCount() const { return editor() && editor()->selectedRange().length > 0 ? 1 : 0; }

void TQTextAccessible::setSelection(int, int start, int end) {
    if (TQTextEditor* e = editor(); e && start >= 0 && end >= start)
        e->setSelectedRange({std::uint64_t(start), std::uint64_t(end - start)});
}

int TQTextAccessible::cursorPosition() const { return editor() ? int(editor()->selection().end()) : 0; }

void TQTextAccessible::setCursorPosition(int position) {
    if (TQTextEditor* e = editor(); e && position >= 0) e->setSelectedRange({std::uint64_t(position), 0});
}

QString TQTextAccessible::text(int start, int end) const {
    TQTextEditor* e = editor();
    if (!e || start < 0 || end <= start) return {};
    return e->getStringOfRange({std::uint64_t(start), std::uint64_t(end - start)});
}

int TQTextAccessible::characterCount() const {
    const std::uint64_t length = editor() ? editor()->textLength() : 0;
    return length > 0 ? int(length - 1) : 0;
}

QRect TQTextAccessible::characterRect(int offset) const {
    if (!source_.firstRectForCharacterRange) return {};
    const Rect r = source_.firstRectForCharacterRange({std::uint64_t(std::max(offset, 0)), 0});
    return QRect(widget()->mapToGlobal(QPoint(int(r.minX()), int(r.minY()))), QSize(int(r.width()), int(r.height())));
}

QString TQTextAccessible::attributes(int offset, int* start, int* end) const {
    *start = *end = offset;
    return {};
}

}  // namespace kavrit

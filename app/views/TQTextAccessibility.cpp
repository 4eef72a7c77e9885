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

namespace {

// Paragraph breaks read on each side of the offset: enough for the unit before and after it
// whatever the boundary (a word before an empty paragraph lies two breaks back).
constexpr int kParagraphsAround = 3;
// Characters read at a time while looking for the breaks, and at most on each side: a paragraph
// longer than that is cut there.
constexpr int kReadPiece = 4096;
constexpr int kReadReach = 1 << 20;

bool isParagraphBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator;
}

}  // namespace

QString TQTextAccessible::textOfUnit(Unit unit, int offset, QAccessible::TextBoundaryType type, int* start,
                                     int* end) const {
    *start = *end = -1;
    const int count = characterCount();
    if (type == QAccessible::NoBoundary) {
        if (unit != Unit::at) return {};
        *start = 0;
        *end = count;
        return text(0, count);
    }
    if (offset < 0 || offset > count) return {};
    // From after the kParagraphsAround-th break before the offset to after the one as far after it.
    int from = offset;
    for (int breaks = 0; from > 0 && breaks < kParagraphsAround && offset - from < kReadReach;) {
        const int pieceStart = std::max(0, from - kReadPiece);
        const QString piece = text(pieceStart, from);
        int at = int(piece.size());
        while (at > 0 && breaks < kParagraphsAround)
            if (isParagraphBreak(piece[--at]) && ++breaks == kParagraphsAround) ++at;
        from = pieceStart + at;
    }
    int to = offset;
    for (int breaks = 0; to < count && breaks < kParagraphsAround && to - offset < kReadReach;) {
        const QString piece = text(to, std::min(count, to + kReadPiece));
        int at = 0;
        while (at < piece.size() && breaks < kParagraphsAround)
            if (isParagraphBreak(piece[at++])) ++breaks;
        to += at;
    }
    const QString stretch = text(from, to);
    QString rules = stretch;
    const bool byBreaks = type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
    if (byBreaks) std::replace_if(rules.begin(), rules.end(), isParagraphBreak, QChar(QChar::LineFeed));
    const TQStringAccessibleText stretchText(rules);
    const int inStretch = offset - from;
    // Qt's rule for the unit at an offset never returns at the text's end (it asks for the next
    // boundary past it until there is one): nothing is there.
    if (unit == Unit::at && offset == count && !byBreaks) {
        if (type != QAccessible::CharBoundary) *start = *end = offset;
        return {};
    }
    int first = -1, last = -1;
    switch (unit) {
    case Unit::before: stretchText.textBeforeOffset(inStretch, type, &first, &last); break;
    case Unit::at: stretchText.textAtOffset(inStretch, type, &first, &last); break;
    case Unit::after: stretchText.textAfterOffset(inStretch, type, &first, &last); break;
    }
    // Qt's rules tell "none" by -1 (the unit before the first one starts at -1).
    *start = first < 0 ? -1 : from + first;
    *end = last < 0 ? -1 : from + last;
    return stretch.mid(first, last - first);
}

QString TQTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
    return textOfUnit(Unit::before, offset, type, start, end);
}

QString TQTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
    return textOfUnit(Unit::at, offset, type, start, end);
}

QString TQTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
    return textOfUnit(Unit::after, offset, type, start, end);
}

}  // namespace kavrit

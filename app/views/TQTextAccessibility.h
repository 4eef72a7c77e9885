#pragma once
// An editing view to assistive technology: an editable text whose characters, selection and
// caret are those of the view's current text editor (none: an empty text with the range (0, 0)).
// The document view and the rich-text field register their factories with Qt's accessibility.
// Main thread only.

#include "platform/foundation/Geometry.h"

#include <QAccessibleWidget>

#include <functional>
#include <utility>

namespace kavrit {

class TQTextEditor;

struct TQTextAccessibleSource {
    // The current text editor, or null.
    std::function<TQTextEditor*()> editor;
    // A character's first rectangle in the widget's coordinates.
    std::function<Rect(Range)> firstRectForCharacterRange;
};

// A string to Qt's text rules (its default boundary queries read text() and characterCount()):
// what the editable text runs them over.
class TQStringAccessibleText final : public QAccessibleTextInterface {
public:
    explicit TQStringAccessibleText(QString text) : text_(std::move(text)) {}
    QString text(int start, int end) const override { return text_.mid(start, end - start); }
    int characterCount() const override { return int(text_.size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    QString text_;
};

class TQTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    TQTextAccessible(QWidget* widget, TQTextAccessibleSource source);

    void* interface_cast(QAccessible::InterfaceType type) override;
    // The widget's texts (name, description) besides the editable text's.
    using QAccessibleWidget::text;

    // ---- QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { setCursorPosition(cursorPosition()); }
    void setSelection(int, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    // The end-of-text character left out.
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override;
    // A screen reader asks for the unit around the caret at every move. These read the paragraphs
    // around the offset, not the whole text as Qt's defaults do, and take a paragraph break for
    // the end of a line and of a paragraph (Qt's look for line feeds, which the text has none of).
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override;

private:
    enum class Unit { before, at, after };
    QString textOfUnit(Unit unit, int offset, QAccessible::TextBoundaryType type, int* start, int* end) const;

    TQTextEditor* editor() const { return source_.editor ? source_.editor() : nullptr; }

    TQTextAccessibleSource source_;
};

}  // namespace kavrit

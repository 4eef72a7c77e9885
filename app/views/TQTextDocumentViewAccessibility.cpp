// The document view to assistive technology: an editable text whose characters, selection and
// caret are the current text editor's.

#include "app/views/TQTextDocumentView.h"

#include "editing/multipart/TQMultipartEditor.h"

#include <QAccessibleWidget>

#include <mutex>

namespace kavrit {

namespace {

class DocumentViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DocumentViewAccessible(TQTextDocumentView* view)
        : QAccessibleWidget(view, QAccessible::EditableText), view_(view) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // ---- QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        const Range r = editor() ? editor()->selectedRange() : Range{0, 0};
        const bool has = index == 0 && r.length > 0;
        *start = has ? int(r.location) : 0;
        *end = has ? int(r.location + r.length) : 0;
    }
    int selectionCount() const override { return editor() && editor()->selectedRange().length > 0 ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { setCursorPosition(cursorPosition()); }
    void setSelection(int, int start, int end) override {
        if (TQTextEditor* e = editor(); e && start >= 0 && end >= start)
            e->setSelectedRange({std::uint64_t(start), std::uint64_t(end - start)});
    }
    int cursorPosition() const override { return editor() ? int(editor()->selection().end()) : 0; }
    void setCursorPosition(int position) override {
        if (TQTextEditor* e = editor(); e && position >= 0) e->setSelectedRange({std::uint64_t(position), 0});
    }
    QString text(int start, int end) const override {
        TQTextEditor* e = editor();
        if (!e || start < 0 || end <= start) return {};
        return e->getStringOfRange({std::uint64_t(start), std::uint64_t(end - start)});
    }
    // The end-of-text character left out.
    int characterCount() const override {
        const std::uint64_t length = editor() ? editor()->textLength() : 0;
        return length > 0 ? int(length - 1) : 0;
    }
    QRect characterRect(int offset) const override {
        const Rect r = view_->firstRectForCharacterRange({std::uint64_t(std::max(offset, 0)), 0});
        return QRect(view_->mapToGlobal(QPoint(int(r.minX()), int(r.minY()))), QSize(int(r.width()), int(r.height())));
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    TQTextEditor* editor() const { return view_->currentTextEditor(); }

    TQTextDocumentView* view_;
};

QAccessibleInterface* documentViewAccessibleFactory(const QString& className, QObject* object) {
    auto* view = dynamic_cast<TQTextDocumentView*>(object);
    return view && className == QLatin1String("QWidget") ? new DocumentViewAccessible(view) : nullptr;
}

}  // namespace

void TQTextDocumentView::installAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&documentViewAccessibleFactory); });
}

TQTextEditor* TQTextDocumentView::currentTextEditor() const {
    return owner_ ? owner_->multipartEditor().currentEventResponderEditor() : nullptr;
}

}  // namespace kavrit

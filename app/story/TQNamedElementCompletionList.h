#pragma once
// The two overlays of the name field: the completion list hanging under the typed text (one row a
// matching name drawn as a badge, one highlighted row that follows the arrow keys, the highlighted
// name or the typed text put into the field), and the creation prompt "Create <token>?" whose
// token lies over the new element's token in the field, with Cancel and Create. Both are widgets
// of the field's window that never take the focus: the field keeps it and forwards the keys.
// Main thread only.

#include "app/services/TQView.h"
#include "app/story/TQNamedElement.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QAbstractButton;

namespace kavrit {

class TQNamedElementCompletionListDisplayView final : public TQView {
    Q_OBJECT
public:
    static constexpr double kFontSize = 13;
    // (0.9 + 0.3 + 2 × 0.25) × 13.
    static double lineHeight();
    // 8 + 13 × the widest badge; count × 22.1 + 8 high.
    static QSizeF viewSizeForCompletionList(const TQNamedElements& completions);

    explicit TQNamedElementCompletionListDisplayView(TQNamedElements completions, QWidget* parent = nullptr);

    const TQNamedElements& completions() const { return completions_; }
    std::optional<std::size_t> selection() const { return selection_; }
    void setSelection(std::optional<std::size_t> row);
    // Whole points.
    double rowHeight() const { return rowHeight_; }
    // The row's rectangle, y up: rows run down from a 4-point top margin.
    Rect rectForCellAtIndex(std::size_t index) const;
    // The row under the point (y up); none above the first row or below the last.
    std::optional<std::size_t> hitTestCell(Point point) const;

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TQNamedElements completions_;
    std::optional<std::size_t> selection_;
    double rowHeight_;
};

class TQNamedElementCompletionListDisplay final : public QObject {
    Q_OBJECT
public:
    TQNamedElementCompletionListDisplay() = default;
    ~TQNamedElementCompletionListDisplay() override { clearWindow(); }

    const TQNamedElements& completions() const { return completions_; }
    void setCompletions(TQNamedElements completions) { completions_ = std::move(completions); }
    const QString& typedOption() const { return typedOption_; }
    void setTypedOption(QString typed) { typedOption_ = std::move(typed); }

    // A new list without highlight, its top-left corner at the rectangle's bottom-left (the
    // rectangle in the view's coordinates, y down).
    void displayForRect(const QRectF& rect, QWidget* view);
    // Down from no highlight gives the first row, up the last; past either end, none. The field
    // then shows the highlighted name or the typed text.
    void moveSelection(bool down);
    void notifySelection();
    void clearWindow();
    TQNamedElementCompletionListDisplayView* view() const { return view_; }

signals:
    // The highlighted name, none for the typed text; a receiver may free the list.
    void highlighted(const TQNamedElement* element);

private:
    TQNamedElements completions_;
    QString typedOption_;
    QPointer<TQNamedElementCompletionListDisplayView> view_;
};

class TQNamedElementElementCreationDialogView final : public TQView {
    Q_OBJECT
public:
    // The prompt with its first "<token>" replaced by a new element's placeholder, at the size.
    static Ref<AttributedString> composePromptAttributedString(const QString& prompt, const QString& elementName,
                                                               double fontSize);
    // The composed text's size, 48 wider and 8 higher.
    static QSizeF viewSizeWithElementName(const QString& elementName, const QString& prompt, double fontSize);

    TQNamedElementElementCreationDialogView(QString elementName, QString prompt, double fontSize,
                                            QWidget* parent = nullptr);

    QAbstractButton* createButton() const { return createButton_; }
    QAbstractButton* cancelButton() const { return cancelButton_; }
    // The token's top-left corner in the view (y down).
    QPointF tokenRectOrigin() const;

    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

private:
    void setupButtons();

    QString elementName_, prompt_;
    double fontSize_;
    Ref<AttributedString> composed_;
    QAbstractButton* createButton_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;
};

class TQNamedElementElementCreationDialog final : public QObject {
    Q_OBJECT
public:
    TQNamedElementElementCreationDialog() = default;
    ~TQNamedElementElementCreationDialog() override { clearWindow(); }

    const QString& elementName() const { return elementName_; }
    void setElementName(QString name) { elementName_ = std::move(name); }
    void setPrompt(QString prompt) { prompt_ = std::move(prompt); }
    void setFontSize(double size) { fontSize_ = size; }

    // Places the prompt so that its token covers the rectangle's (the view's coordinates, y down).
    void displayForRect(const QRectF& tokenRect, QWidget* view);
    void createButtonAction() { emit finished(true); }
    void cancelButtonAction() { emit finished(false); }
    void clearWindow();
    TQNamedElementElementCreationDialogView* view() const { return view_; }

signals:
    // True for Create, false for Cancel; a receiver may free the dialog.
    void finished(bool create);

private:
    QString elementName_, prompt_;
    double fontSize_ = 13;
    QPointer<TQNamedElementElementCreationDialogView> view_;
};

}  // namespace kavrit

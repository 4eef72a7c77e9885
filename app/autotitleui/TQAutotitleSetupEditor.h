#pragma once
// The flow list of the setup sheet: every flow of the setup being edited as one 18-point row,
// level by level (a level's structure flow first, then its tag flows), indented 5 points a level.
// A click selects, Up and Down move the selection, Return or a double click renames the selected
// flow, the add button inserts "untitled flow" after the selection (at the end of level 9 without
// one; a full level beeps) and the delete button, enabled only on a tag flow, removes it and
// selects the row above. A tag flow dragged 3 points or more moves to the row it is dropped
// before (a drop on the boundary of two levels goes to the end of the earlier one) and is fixed
// for its new level; drops come only from the list itself, under a private type. The setup is
// edited in place. Main thread only.

#include "model/content/TQAutotitleSetup.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QMimeData;
class QPainter;

namespace kavrit {

inline const QString kTQLevelDragMimeType = QStringLiteral("application/x-kavrit-autotitle-level-drag");

class TQAutotitleSetupEditor final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 18;
    static constexpr double kDragThreshold = 3;

    explicit TQAutotitleSetupEditor(QWidget* parent = nullptr);

    // Another setup: the selection is cleared (no notice).
    void setScheme(Ref<TQAutotitleSetup> setup);
    const Ref<TQAutotitleSetup>& scheme() const { return setup_; }
    Ref<TQAutotitleSetup> detacheScheme();

    std::int64_t selectedItem() const { return selected_; }
    // Tells selectionChanged when it changes.
    void setSelectedItem(std::int64_t flatIndex);
    Ref<TQAutotitleFlow> selectedStream(std::int64_t* level = nullptr, bool* isStructure = nullptr) const;
    std::int64_t numberOfItems() const { return count_; }

    void setDeleteButton(QAbstractButton* button);
    void addItem();
    void deleteItem();
    void renameSelectedItem();
    void setIsRTL(bool rtl);
    bool isRTL() const { return rtl_; }

    // The drop marker's row (-1 for none) for a drag over y; the row the flow would go before.
    std::int64_t insertionPointForY(double y) const;
    std::int64_t insertionPoint() const { return insertionPoint_; }
    // Moves the selected tag flow before the flat index as a drop does; false (nothing moved, or
    // put back when the level is full) when it cannot go there.
    bool moveSelectedItemTo(std::int64_t insertionPoint);

    // The rename prompt; tests answer it. None: cancelled.
    using RenamePrompt = std::function<std::optional<QString>(const QString& current)>;
    void setRenamePrompt(RenamePrompt prompt) { renamePrompt_ = std::move(prompt); }

    QSize sizeHint() const override;

signals:
    // The selected row changed.
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct RowKind {
        std::int64_t level = 0;
        bool structure = false;
        bool selected = false;
    };
    // A row's picture and name, indented by level (mirrored right to left).
    void drawRow(QPainter& painter, const QRect& row, const TQAutotitleFlow& flow, const RowKind& kind) const;
    void adjustSize();
    void adjustDeleteButton();
    void setInsertionPoint(std::int64_t point);
    bool dragIsOurs(const QMimeData* data, QObject* source) const;

    Ref<TQAutotitleSetup> setup_;
    std::int64_t count_ = 0;
    std::int64_t selected_ = -1;
    std::int64_t insertionPoint_ = -1;
    std::optional<QPoint> pressedAt_;
    bool rtl_ = false;
    QPointer<QAbstractButton> deleteButton_;
    RenamePrompt renamePrompt_;
};

}  // namespace kavrit

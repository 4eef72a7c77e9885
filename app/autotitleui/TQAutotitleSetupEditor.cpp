/*
 * Shows a setup's flows as one flat list of rows and edits it in place: add, delete, rename, and
 * move by dragging. Rows are addressed by flat index, and count_ caches their number, so a change
 * in the number of flows must be followed by adjustSize() before the selection is set. Only tag
 * flows can be deleted or moved; structure flows can be selected and renamed. A drag begins in
 * mouseMoveEvent() and ends in dropEvent(), which moves the selected row.
 */
#include "app/autotitleui/TQAutotitleSetupEditor.h"

#include "app/autotitleui/AutotitleUITr.h"

#include "app/controls/TQModalPanels.h"
#include "app/services/TQDragRun.h"
#include "app/services/TQInterfaceImage.h"

#include "base/TQValueTypes.h"

#include <QAbstractButton>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <array>
#include <cmath>

namespace kavrit {

TQAutotitleSetupEditor::TQAutotitleSetupEditor(QWidget* parent)
    : QWidget(parent), setup_(makeRef<TQAutotitleSetup>(nullptr)) {
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAutoFillBackground(false);
    adjustSize();
}

// Asks for at least ten rows, so a short or empty setup still leaves room to drop and click.
QSize TQAutotitleSetupEditor::sizeHint() const { return {180, int(std::max<std::int64_t>(count_, 10) * kRowHeight)}; }

void TQAutotitleSetupEditor::setScheme(Ref<TQAutotitleSetup> setup) {
    // Setting the same setup again keeps the selection.
    if (setup.get() == setup_.get()) return;
    setup_ = std::move(setup);
    selected_ = -1;
    adjustSize();
    adjustDeleteButton();
    update();
}

// Hands the setup to the caller and leaves the editor with none. Until setScheme() is called the
// list is empty, and adding, deleting and renaming only beep.
Ref<TQAutotitleSetup> TQAutotitleSetupEditor::detacheScheme() {
    Ref<TQAutotitleSetup> setup = std::move(setup_);
    setup_ = nullptr;
    selected_ = -1;
    adjustSize();
    adjustDeleteButton();
    update();
    return setup;
}

void TQAutotitleSetupEditor::adjustSize() {
    // The range checks, the painting and the key handling go by this number and not by the setup
    // itself.
    count_ = setup_ ? std::int64_t(setup_->flatStreamCount()) : 0;
    setMinimumHeight(int(count_ * kRowHeight));
    updateGeometry();
}

Ref<TQAutotitleFlow> TQAutotitleSetupEditor::selectedStream(std::int64_t* level, bool* isStructure) const {
    // The outputs are set first, so they are -1 and false when nothing is selected.
    if (level) *level = -1;
    if (isStructure) *isStructure = false;
    if (!setup_ || selected_ < 0 || selected_ >= count_) return nullptr;
    return setup_->streamAtFlatIndex(std::uint64_t(selected_), isStructure, level);
}

// The index is not checked against the range; -1 means no selection. An unchanged index returns
// early and sends no signal, which is why moveSelectedItemTo() resets selected_ first.
void TQAutotitleSetupEditor::setSelectedItem(std::int64_t flatIndex) {
    if (flatIndex == selected_) return;
    selected_ = flatIndex;
    adjustDeleteButton();
    update();
    emit selectionChanged();
}

void TQAutotitleSetupEditor::setDeleteButton(QAbstractButton* button) {
    deleteButton_ = button;
    adjustDeleteButton();
}

void TQAutotitleSetupEditor::adjustDeleteButton() {
    if (!deleteButton_) return;
    bool structure = true;
    const bool flow = bool(selectedStream(nullptr, &structure));
    // Both tests are needed: with nothing selected selectedStream() sets structure to false, which
    // alone would read as a tag flow.
    deleteButton_->setEnabled(flow && !structure);
}

void TQAutotitleSetupEditor::addItem() {
    if (!setup_) return TQSystemBeep();
    // The new flow goes after the selected row, or to the end when none is selected.
    const std::int64_t at = selected_ >= 0 ? selected_ + 1 : count_;
    auto flow = makeRef<TQAutotitleFlow>(AutotitleUITr::tr("untitled flow"), nullptr, -1);
    const std::int64_t inserted = setup_->insertStreamAtFlatIndex(flow, std::uint64_t(at));
    if (inserted < 0) return TQSystemBeep();
    // Before the selection: in a list of 3 a flow added at the end has index 3, which the old
    // count would put out of range, and the delete button would stay disabled.
    adjustSize();
    setSelectedItem(inserted);
    update();
}

void TQAutotitleSetupEditor::deleteItem() {
    bool structure = true;
    if (!selectedStream(nullptr, &structure) || structure) return TQSystemBeep();
    const std::int64_t removed = selected_;
    setup_->removeStreamAtFlatIndex(std::uint64_t(removed));
    adjustSize();
    // Selects the row above the removed one; removing row 0 gives -1, no selection.
    setSelectedItem(removed - 1);
    update();
}

void TQAutotitleSetupEditor::renameSelectedItem() {
    const Ref<TQAutotitleFlow> flow = selectedStream();
    if (!flow) return TQSystemBeep();
    std::optional<QString> name;
    if (renamePrompt_)
        name = renamePrompt_(flow->name());
    else
        name = TQModalStringGetterPanel::getName(
            {.initialString = flow->name(), .title = AutotitleUITr::tr("Title flow name"), .parentWindow = window()});
    // No value means the rename was given up, and the name stays.
    if (!name) return;
    flow->setName(*name);
    update();
}

void TQAutotitleSetupEditor::setIsRTL(bool rtl) {
    if (rtl == rtl_) return;
    rtl_ = rtl;
    update();
}

void TQAutotitleSetupEditor::setInsertionPoint(std::int64_t point) {
    if (point == insertionPoint_) return;
    insertionPoint_ = point;
    update();
}

std::int64_t TQAutotitleSetupEditor::insertionPointForY(double y) const {
    std::int64_t row = std::int64_t(std::floor(y / kRowHeight));
    // A point past the middle of a row counts as the gap below it. At 1.6 rows the floor is 1 and
    // the result 2; at exactly 1.5 it stays 1.
    if (y > row * kRowHeight + kRowHeight / 2.0) ++row;
    // The value count_ is allowed and means after the last row.
    row = std::clamp<std::int64_t>(row, 0, count_);
    // Before itself or the row after it: no move.
    if (row == selected_ || row == selected_ + 1) return -1;
    return row;
}

bool TQAutotitleSetupEditor::moveSelectedItemTo(std::int64_t point) {
    bool structure = true;
    // This reference keeps the flow alive between its removal and its insertion.
    const Ref<TQAutotitleFlow> flow = selectedStream(nullptr, &structure);
    if (!flow || structure || point < 0 || point == selected_ || point == selected_ + 1) {
        setInsertionPoint(-1);
        return false;
    }
    const std::int64_t from = selected_;
    setup_->removeStreamAtFlatIndex(std::uint64_t(from));
    // Points are counted with the row still in place. In A B C D, moving B from 1 to point 4
    // removes it first, so the target is 3 and the result A C D B. Moving D from 3 to 1 needs no
    // correction.
    const std::int64_t target = point > from ? point - 1 : point;
    std::int64_t at = setup_->insertStreamAtFlatIndex(flow, std::uint64_t(target));
    setInsertionPoint(-1);
    // The setup refused the new place, so the flow goes back to where it was and the move counts
    // as failed.
    if (at < 0) {
        at = setup_->insertStreamAtFlatIndex(flow, std::uint64_t(from));
        selected_ = -1;
        setSelectedItem(at);
        update();
        return false;
    }
    std::int64_t level = -1;
    setup_->streamAtFlatIndex(std::uint64_t(at), nullptr, &level);
    // The new place may have another level than the old, so the flow is adapted to the level read
    // back from the setup.
    flow->fixForLevel(level);
    // Cleared so that setSelectedItem() doesn't return early when the index is the same; the
    // delete button and the listeners are then updated in any case.
    selected_ = -1;
    setSelectedItem(at);
    update();
    return true;
}

// ---- Drawing

namespace {

// The row pictures: structure or tag flow, on the selection colour or on white.
const TQInterfaceImage& rowPicture(bool structure, bool selected) {
    // Looked up once, on first use, and shared by all editors.
    static const std::array<TQInterfaceImage, 4> pictures{
        TQInterfaceImage::named(QStringLiteral("autotitle_flow_tag_n")),
        TQInterfaceImage::named(QStringLiteral("autotitle_flow_tag_h")),
        TQInterfaceImage::named(QStringLiteral("autotitle_flow_structure_n")),
        TQInterfaceImage::named(QStringLiteral("autotitle_flow_structure_h")),
    };
    // The array order has to match this sum: a selected structure flow gives 1 * 2 + 1 = 3, the
    // last picture.
    return pictures[std::size_t(structure) * 2 + std::size_t(selected)];
}

}  // namespace

void TQAutotitleSetupEditor::drawRow(QPainter& painter, const QRect& row, const TQAutotitleFlow& flow,
                                     const RowKind& kind) const {
    const QPalette& colours = palette();
    if (kind.selected) painter.fillRect(row, colours.color(QPalette::Highlight));
    // Level 2 gives an indent of 12, measured from the right edge when right to left.
    const int indent = int(5 * kind.level + 2);
    const TQInterfaceImage& picture = rowPicture(kind.structure, kind.selected);
    const QSize mark(int(picture.size().width), int(picture.size().height));
    // QRect::right() is one less than the true edge, hence the + 1. In a row 180 wide from 0, an
    // indent of 12 and a mark 16 wide give x = 152.
    const int markX = rtl_ ? row.right() + 1 - indent - mark.width() : row.left() + indent;
    if (const QImage* pixels = picture.bestRepresentation(devicePixelRatioF()))
        painter.drawImage(QRect(QPoint(markX, row.top() + (kRowHeight - mark.height()) / 2), mark), *pixels);
    const QColor tagColour = QColor::fromRgbF(0.1f, 0.2f, 0.8f);
    const QColor ink = kind.selected ? colours.color(QPalette::HighlightedText)
                                     : (kind.structure ? colours.color(QPalette::Text) : tagColour);
    painter.setPen(ink);
    const int textStart = indent + mark.width() + 2;
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    const QRect textRect = rtl_ ? QRect(row.left(), row.top(), row.width() - textStart, kRowHeight)
                                : QRect(row.left() + textStart, row.top(), row.width() - textStart, kRowHeight);
    painter.drawText(textRect, Qt::AlignVCenter | (rtl_ ? Qt::AlignRight : Qt::AlignLeft), flow.name());
}

void TQAutotitleSetupEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!setup_) return;
    for (std::int64_t i = 0; i < count_; ++i) {
        bool structure = false;
        std::int64_t level = 0;
        const Ref<TQAutotitleFlow> flow = setup_->streamAtFlatIndex(std::uint64_t(i), &structure, &level);
        if (!flow) continue;
        const QRect row(0, int(i * kRowHeight), width(), kRowHeight);
        drawRow(painter, row, *flow, {.level = level, .structure = structure, .selected = i == selected_});
        if (i == insertionPoint_) painter.fillRect(QRect(0, row.top(), width(), 2), Qt::black);
    }
    // The gap after the last row has no row to draw it. The line starts one pixel higher, so part
    // of it shows even when the widget ends with the last row.
    if (insertionPoint_ == count_) painter.fillRect(QRect(0, int(count_ * kRowHeight) - 1, width(), 2), Qt::black);
}

// ---- Mouse and keys

void TQAutotitleSetupEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    pressedAt_ = event->position().toPoint();
    const std::int64_t row = std::int64_t(std::floor(event->position().y() / kRowHeight));
    // A press below the last row keeps the selection.
    if (row >= 0 && row < count_) setSelectedItem(row);
}

void TQAutotitleSetupEditor::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)) return;
    bool structure = true;
    if (!selectedStream(nullptr, &structure) || structure) return;
    const QPointF moved = event->position() - QPointF(*pressedAt_);
    if (std::hypot(moved.x(), moved.y()) < kDragThreshold) return;
    // Ended before the drag runs, so that later moves don't start a second one.
    pressedAt_.reset();
    auto* data = new QMimeData;
    // The drop goes by the selection and not by this number; the format serves to recognise the
    // drag.
    data->setData(kTQLevelDragMimeType, QByteArray::number(qlonglong(selected_)));
    // The row, unselected, over the selection colour at half opacity.
    QPixmap picture(width(), kRowHeight);
    QColor half = palette().color(QPalette::Highlight);
    half.setAlphaF(0.5f);
    picture.fill(half);
    {
        QPainter painter(&picture);
        std::int64_t level = 0;
        // Structure flows were turned away above, so the row is always drawn as a tag flow.
        drawRow(painter, QRect(0, 0, width(), kRowHeight), *selectedStream(&level),
                {.level = level, .structure = false, .selected = false});
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    // The y is taken relative to the top of the selected row, so the picture stays under the
    // pointer where the row was gripped.
    drag->setHotSpot(QPoint(int(event->position().x()), int(event->position().y()) - int(selected_ * kRowHeight)));
    TQRunDrag(*drag, Qt::MoveAction);
}

void TQAutotitleSetupEditor::mouseReleaseEvent(QMouseEvent*) { pressedAt_.reset(); }

void TQAutotitleSetupEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    const std::int64_t row = std::int64_t(std::floor(event->position().y() / kRowHeight));
    if (row >= 0 && row < count_ && row == selected_) renameSelectedItem();
}

void TQAutotitleSetupEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: renameSelectedItem(); return;
    case Qt::Key_Up:
        // The selection stops at both ends without wrapping, and with none selected neither arrow
        // key starts one.
        if (selected_ >= 1) setSelectedItem(selected_ - 1);
        return;
    case Qt::Key_Down:
        if (selected_ >= 0 && selected_ + 1 < count_) setSelectedItem(selected_ + 1);
        return;
    default: QWidget::keyPressEvent(event);
    }
}

// ---- Drops: only this list's own drags

bool TQAutotitleSetupEditor::dragIsOurs(const QMimeData* data, QObject* source) const {
    // The source is null for a drag from another application, so the format alone is not enough.
    return data && data->hasFormat(kTQLevelDragMimeType) && source == this;
}

void TQAutotitleSetupEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!dragIsOurs(event->mimeData(), event->source())) return event->ignore();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TQAutotitleSetupEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!dragIsOurs(event->mimeData(), event->source())) return event->ignore();
    // Where a drop would change nothing the point is -1 and no line is drawn, though the drag is
    // still accepted.
    setInsertionPoint(insertionPointForY(event->position().y()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TQAutotitleSetupEditor::dragLeaveEvent(QDragLeaveEvent*) { setInsertionPoint(-1); }

void TQAutotitleSetupEditor::dropEvent(QDropEvent* event) {
    if (!dragIsOurs(event->mimeData(), event->source())) {
        setInsertionPoint(-1);
        return event->ignore();
    }
    const std::int64_t point = insertionPointForY(event->position().y());
    // Takes the insertion line away whether the move succeeds or not, so neither branch has to.
    if (moveSelectedItemTo(point)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace kavrit

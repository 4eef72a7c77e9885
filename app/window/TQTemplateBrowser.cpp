/*
 * Shows template folders in a list beside a grid of the chosen folder's templates. The controller
 * copies the manager's folders into sourceListItems_, whose indexes match the list's rows, and
 * acts as the grid's data source. The grid keeps just a count and a selected index, and asks for
 * items when it paints or shows a tooltip. Changing the folder reloads the grid, which drops its
 * selection, so an item must be selected after that reload. Clicks and arrow keys in the grid
 * reach the controller's delegate through the data source calls.
 */
#include "app/window/TQTemplateBrowser.h"

#include "app/services/TQPainterStateScope.h"
#include "app/window/TQTemplateManager.h"
#include "app/window/WindowTr.h"

#include "base/TQValueTypes.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The "template-image" file of a package's "Template info" folder, null without one.
QImage customTemplatePreview(const QString& path) {
    // The package is a folder, so the suffix is tested on its path before looking inside. Other
    // paths get a null image, which makes fromTemplateID fall back to the icon.
    if (QFileInfo(path).suffix() != QLatin1String("kavtem")) return {};
    const QDir info(path + QStringLiteral("/Template info"));
    for (const QFileInfo& file : info.entryInfoList(QDir::Files)) {
        // The extension is free: "template-image.png" matches, while "template-image.2.png" does
        // not, as its complete base name is "template-image.2".
        if (file.completeBaseName() != QLatin1String("template-image")) continue;
        QImage image(file.filePath());
        // A file that cannot be decoded is passed over and the next match is tried.
        if (!image.isNull()) return image;
    }
    return {};
}

QImage genericTemplateIcon(const QString& path) {
    // An empty path has no file to ask about, so it gets the general file icon.
    const QIcon icon =
        path.isEmpty() ? QFileIconProvider().icon(QFileIconProvider::File) : QFileIconProvider().icon(QFileInfo(path));
    return icon.pixmap(128, 128).toImage();
}

}  // namespace

// ---- TQFileBrowserItem

TQFileBrowserItem::TQFileBrowserItem(QString itemID, QString itemName, QString itemDescription, QImage image,
                                     bool imageIsCustom)
    : itemID_(std::move(itemID)), itemName_(std::move(itemName)), itemDescription_(std::move(itemDescription)),
      image_(std::move(image)), imageIsCustom_(imageIsCustom) {}

TQFileBrowserItem TQFileBrowserItem::fromTemplateID(const QString& templateID, TQTemplateManager& manager) {
    const QString path = manager.templatePathForTemplateID(templateID);
    QImage custom = customTemplatePreview(path);
    // Read before the image is moved from, because the arguments below may be evaluated in any
    // order.
    const bool isCustom = !custom.isNull();
    return TQFileBrowserItem(templateID, manager.localizedTemplateNameForID(templateID),
                             manager.localizedTemplateDescriptionForID(templateID),
                             isCustom ? std::move(custom) : genericTemplateIcon(path), isCustom);
}

// Lays the tile out from the top: 8 points of space, a 196-point square for the preview, a 2-point
// gap and a 20-point name strip, which add up to the item height of 226. A wider rectangle centres
// the tile horizontally.
void TQFileBrowserItem::drawInRect(QPainter& painter, const QRectF& rect, bool selected) const {
    const QSizeF size = itemSize();
    const QRectF box(rect.x() + (rect.width() - size.width()) / 2, rect.y(), size.width(), size.height());
    const QRectF square(box.x(), box.y() + 8, 196, 196);
    const QRectF strip(box.x(), square.bottom() + 2, 196, 20);
    const TQPainterStateScope state(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected) {
        QPainterPath path;
        const QRectF inset = square.adjusted(2, 2, -2, -2);
        path.addRoundedRect(inset, 4, 4);
        painter.fillPath(path, QColor(0, 0, 0, 13));
        QPainterPath outline;
        // The outline lies one point outside the fill, hence the radius of 5 against 4, and still
        // inside the square, as the fill is inset by 2. Both are painted before the preview and so
        // lie beneath it.
        outline.addRoundedRect(inset.adjusted(-1, -1, 1, 1), 5, 5);
        painter.setPen(QPen(QColor(255, 255, 255, 102), 1));
        painter.drawPath(outline);
    }
    if (!image_.isNull()) {
        const QSizeF limits = imageLimitsSize();
        // The longer side is brought to its limit and the other follows: 800 by 600 gives a scale
        // of 0.2 and draws 160 by 120. Small images are enlarged too, so 64 by 64 also becomes 160
        // by 160.
        const double scale =
            image_.width() > image_.height() ? limits.width() / image_.width() : limits.height() / image_.height();
        const QSizeF drawn(std::round(image_.width() * scale), std::round(image_.height() * scale));
        // Rounding the corner as well as the size keeps the image on whole points.
        const QRectF target(std::round(square.center().x() - drawn.width() / 2),
                            std::round(square.center().y() - drawn.height() / 2), drawn.width(), drawn.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
    }
    QFont font = QApplication::font();
    font.setPixelSize(10);
    // A name too wide at 10 pixels is first tried smaller and without kerning; what still does not
    // fit is elided in the middle, which keeps both its beginning and its end readable.
    if (QFontMetricsF(font).horizontalAdvance(itemName_) > strip.width()) {
        font.setPixelSize(9);
        font.setKerning(false);
    }
    const QFontMetricsF metrics(font);
    const QString name = metrics.elidedText(itemName_, Qt::ElideMiddle, strip.width());
    // Set after the preview is drawn, since the clip would otherwise cut the preview away.
    painter.setClipRect(strip);
    if (selected) {
        // The highlight adds 6 points on each side of the text but stays within the strip: a
        // 60-point name gets 72 points, a 190-point one gets 196.
        const double width = std::min(strip.width(), metrics.horizontalAdvance(name) + 12);
        QPainterPath back;
        back.addRoundedRect(QRectF(strip.center().x() - width / 2, strip.y(), width, strip.height()), 6, 6);
        painter.fillPath(back, QColor::fromRgbF(0.2196f, 0.4588f, 0.8431f));
    }
    painter.setFont(font);
    painter.setPen(selected ? Qt::white : QColor(40, 40, 40));
    painter.drawText(strip, Qt::AlignCenter, name);
}

// ---- TQFileBrowser

TQFileBrowser::TQFileBrowser(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

// A width of 600 holds 3 items of 196 points; a width of 100 would hold none and is raised to 1.
// Callers divide by this result, so it must not become 0.
int TQFileBrowser::numOfItemsPerRowForWidth(double width) {
    return std::max(1, static_cast<int>(std::floor(width / TQFileBrowserItem::itemSize().width())));
}

int TQFileBrowser::itemsPerRow() const { return numOfItemsPerRowForWidth(width()); }

QScrollArea* TQFileBrowser::enclosingScrollArea() const {
    // Walks the whole parent chain because a scroll area's widget is a child of its viewport, not
    // of the area itself.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) return area;
    return nullptr;
}

// Sizes the grid from the viewport, so it must run whenever the viewport or the item count
// changes. It hides QWidget::adjustSize, which is not virtual, so the call has to be made on a
// TQFileBrowser. Outside a scroll area the size is left alone.
void TQFileBrowser::adjustSize() {
    QScrollArea* area = enclosingScrollArea();
    if (!area) return;
    const QSize content = area->viewport()->size();
    const double width = content.width() - kLeftMargin;
    const int perRow = numOfItemsPerRowForWidth(width);
    // Rounds up so that a partly filled row counts: 7 items at 3 per row give (7 + 2) / 3 = 3
    // rows, 678 points high.
    const auto rows = static_cast<double>((numberOfItems_ + perRow - 1) / perRow);
    // A grid with few items still covers the viewport's height.
    const double height = std::max<double>(content.height(), rows * TQFileBrowserItem::itemSize().height());
    resize(static_cast<int>(width), static_cast<int>(std::ceil(height)));
}

void TQFileBrowser::reloadData() {
    numberOfItems_ = dataSource_ ? dataSource_->numberOfItemsInFileBrowser(*this) : 0;
    // Old indexes mean nothing in the new content. The data source is not told, so a caller whose
    // delegate must know reports the change itself.
    selectedItem_ = -1;
    adjustSize();
    update();
}

void TQFileBrowser::setSelectedItemIndex(std::int64_t index) {
    // Negative indexes pass this test, so -1 clears the selection.
    if (index >= static_cast<std::int64_t>(numberOfItems_) || index == selectedItem_) return;
    selectedItem_ = index;
    update();
}

// Does not check the range; callers pass an index that they have checked. The index is stored
// before the data source is told, because the controller reads it back through selectedItemIndex.
void TQFileBrowser::selectItemWithIndex(std::int64_t index, bool scroll) {
    selectedItem_ = index;
    update();
    if (scroll) scrollToShowSelection();
    if (dataSource_) dataSource_->selectedItemChangedInFileBrowser(*this);
}

void TQFileBrowser::scrollToShowSelection() {
    QScrollArea* area = enclosingScrollArea();
    if (!area || selectedItem_ < 0) return;
    const QRect rect = itemRectForItemIndex(selectedItem_).toAlignedRect();
    // The centre with half the tile's size as margins asks for the whole tile to be visible.
    area->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2, rect.height() / 2);
}

// Fills rows from left to right. With 3 items per row, index 7 is in column 1 of row 2, at x = 196
// + 10 = 206 and y = 452. hitTestItemAtPoint is the inverse, so a change to the layout must be
// made in both.
QRectF TQFileBrowser::itemRectForItemIndex(std::int64_t index) const {
    const QSizeF size = TQFileBrowserItem::itemSize();
    const int perRow = itemsPerRow();
    return {static_cast<double>(index % perRow) * size.width() + kLeftMargin,
            static_cast<double>(index / perRow) * size.height(), size.width(), size.height()};
}

std::int64_t TQFileBrowser::hitTestItemAtPoint(const QPointF& point) const {
    const QSizeF size = TQFileBrowserItem::itemSize();
    // Checked before dividing, because the casts truncate towards zero and would put a point
    // inside the margin into column 0.
    if (point.x() < kLeftMargin || point.y() < 0) return -1;
    const auto column = static_cast<std::int64_t>((point.x() - kLeftMargin) / size.width());
    const auto row = static_cast<std::int64_t>(point.y() / size.height());
    // Without this test a point right of the last column would hit the first item of the next row.
    if (column >= itemsPerRow()) return -1;
    const std::int64_t index = row * itemsPerRow() + column;
    return index < static_cast<std::int64_t>(numberOfItems_) ? index : -1;
}

// Callers step along one axis at a time: a nonzero rowStep replaces the index computed from
// columnStep.
void TQFileBrowser::adjustSelectionRow(int rowStep, int columnStep) {
    if (selectedItem_ < 0) {
        selectItemWithIndex(0, true);
        return;
    }
    const std::int64_t perRow = itemsPerRow();
    const auto count = static_cast<std::int64_t>(numberOfItems_);
    const std::int64_t rows = (count + perRow - 1) / perRow;
    std::int64_t index = selectedItem_ + columnStep;  // a column step wraps into the next or previous row
    if (rowStep != 0) {
        const std::int64_t row = selectedItem_ / perRow + rowStep;
        index = row * perRow + selectedItem_ % perRow;
        // Moving down into a short last row lands on its last item. With 7 items at 3 per row,
        // down from 5 computes 8 and selects 6; down from 6 leads to row 3, which does not exist,
        // and beeps.
        if (row == rows - 1 && index >= count) index = count - 1;
    }
    if (index < 0 || index >= count) {
        TQSystemBeep();
        return;
    }
    selectItemWithIndex(index, true);
}

bool TQFileBrowser::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::int64_t index = hitTestItemAtPoint(help->pos());
        const TQFileBrowserItem* item =
            index >= 0 && dataSource_ ? dataSource_->fileBrowserItemAtIndex(*this, index) : nullptr;
        if (item && !item->itemDescription().isEmpty())
            QToolTip::showText(help->globalPos(), item->itemDescription(), this);
        else
            QToolTip::hideText();
        // The tooltip event is finished here even when nothing is shown, so the base class does
        // not handle it again.
        return true;
    }
    return QWidget::event(event);
}

void TQFileBrowser::paintEvent(QPaintEvent* event) {
    if (numberOfItems_ == 0 || !dataSource_) return;
    QPainter painter(this);
    for (std::int64_t index = 0; index < static_cast<std::int64_t>(numberOfItems_); ++index) {
        const QRectF rect = itemRectForItemIndex(index);
        // Items outside the area to redraw are not requested from the data source.
        if (!rect.intersects(event->rect())) continue;
        if (const TQFileBrowserItem* item = dataSource_->fileBrowserItemAtIndex(*this, index))
            item->drawInRect(painter, rect, index == selectedItem_);
    }
}

void TQFileBrowser::mousePressEvent(QMouseEvent* event) {
    if (numberOfItems_ == 0) return;
    const std::int64_t index = hitTestItemAtPoint(event->position());
    // A click on empty space keeps the current selection.
    if (index < 0) return;
    setSelectedItemIndex(index);
    // Told even when the clicked item was already selected, since setSelectedItemIndex returns
    // without a word in that case.
    if (dataSource_) dataSource_->selectedItemChangedInFileBrowser(*this);
}

void TQFileBrowser::mouseDoubleClickEvent(QMouseEvent* event) {
    if (numberOfItems_ == 0) return;
    const std::int64_t index = hitTestItemAtPoint(event->position());
    if (index < 0) return;
    setSelectedItemIndex(index);
    if (!dataSource_) return;
    // The selection is reported before the double click, so the delegate already knows the item
    // when it acts on it.
    dataSource_->selectedItemChangedInFileBrowser(*this);
    dataSource_->doubleClickedItem(*this);
}

void TQFileBrowser::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left: adjustSelectionRow(0, -1); break;
    case Qt::Key_Right: adjustSelectionRow(0, 1); break;
    case Qt::Key_Up: adjustSelectionRow(-1, 0); break;
    case Qt::Key_Down: adjustSelectionRow(1, 0); break;
    // Other keys go to the base class and return early, so they are not marked as accepted below.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void TQFileBrowser::focusInEvent(QFocusEvent* event) {
    // Keyboard focus gives the arrow keys a starting point without scrolling the view. A selection
    // that already exists is kept.
    if (selectedItem_ < 0 && numberOfItems_ > 0) selectItemWithIndex(0, false);
    QWidget::focusInEvent(event);
}

// ---- TQFileBrowserController

namespace {

// Keeps the grid sized to its viewport.
class TQFileBrowserScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;
    // Not owned here; while it is null, resizes leave the grid alone.
    TQFileBrowser* browser = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override {
        // The base class runs first, and then the grid is fitted to the viewport.
        QScrollArea::resizeEvent(event);
        if (browser) browser->adjustSize();
    }
};

// Set to true on header items; folder items leave it unset.
constexpr int kSectionHeaderRole = Qt::UserRole + 1;

}  // namespace

// Builds the widgets, connects them and loads the folders last, when the data source and handlers
// are in place. The splitter owns the list and the scroll area, and the scroll area owns the grid.
TQFileBrowserController::TQFileBrowserController(TQTemplateManager& manager, QWidget* parent)
    : manager_(manager), splitView_(new QSplitter(Qt::Horizontal, parent)), folderTable_(new QListWidget),
      fileBrowser_(new TQFileBrowser) {
    splitView_->setChildrenCollapsible(false);
    folderTable_->setFrameShape(QFrame::NoFrame);
    folderTable_->setMinimumWidth(static_cast<int>(kMinimumSourceListWidth));
    auto* area = new TQFileBrowserScrollArea;
    area->browser = fileBrowser_;
    area->setWidget(fileBrowser_);
    // The grid sets its own size in adjustSize; a resizable widget would have it overridden by the
    // scroll area.
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMinimumWidth(static_cast<int>(kMinimumBrowserWidth));
    // The template browser background colour.
    area->setStyleSheet(QStringLiteral("QScrollArea { background: rgb(73, 79, 88); }"));
    area->viewport()->setAutoFillBackground(true);
    QPalette palette = area->viewport()->palette();
    palette.setColor(QPalette::Window, QColor(73, 79, 88));
    area->viewport()->setPalette(palette);
    scrollArea_ = area;
    splitView_->addWidget(folderTable_);
    splitView_->addWidget(area);
    splitView_->setStretchFactor(1, 1);
    fileBrowser_->setDataSource(this);
    // A dragged divider snaps to the width that fits the list; the stretch keeps the list's width
    // on a resize and the minimum widths keep both sides.
    QObject::connect(splitView_, &QSplitter::splitterMoved, splitView_, [this](int position, int) {
        const int constrained = static_cast<int>(constrainSplitPosition(position));
        if (constrained == position) return;
        splitView_->setSizes({constrained, std::max(0, splitView_->width() - splitView_->handleWidth() - constrained)});
    });
    // A row picked by the user may be a header. The filter then moves to the next folder, and
    // selectSourceListRow reports the change in place of this handler. Rows set by code are
    // skipped through filtering_.
    QObject::connect(folderTable_, &QListWidget::currentRowChanged, splitView_, [this](int row) {
        if (filtering_) return;
        const std::int64_t filtered = filterNewSelection(row);
        if (filtered != row) {
            selectSourceListRow(filtered);
            return;
        }
        sourceListSelectionChanged();
    });
    // The splitter is the connection's context, so deleting it in the destructor also ends the
    // manager's calls to this object.
    QObject::connect(&manager_, &TQTemplateManager::templateFolderChanged, splitView_,
                     [this] { templatesFolderDidChange(); });
    reloadData();
}

TQFileBrowserController::~TQFileBrowserController() {
    // Cut first, so that the grid cannot call back into a controller that is being destroyed. The
    // splitter must still exist at this point, because its deletion takes the grid with it.
    fileBrowser_->setDataSource(nullptr);
    delete splitView_;
}

// Rebuilds the rows and the list together and leaves no folder or item selected. Pointers obtained
// from selectedSubfolder or selectedItem are invalid afterwards. The delegate is not told.
void TQFileBrowserController::reloadData() {
    sourceListItems_.clear();
    auto folderOf = [this](const TQTemplateSubfolder& folder) {
        TQFileBrowserSubfolder made{folder.identifier, folder.localizedName, {}};
        for (const TQTemplateItem& item : folder.templateItems)
            made.templateItems.push_back(TQFileBrowserItem::fromTemplateID(item.itemID, manager_));
        return made;
    };
    sourceListItems_.emplace_back(WindowTr::tr("Default"));
    const std::vector<TQTemplateSubfolder> all = manager_.templateSubfolders();
    // The manager's first folder is the one with all templates; it becomes row 1, the default in
    // selectItemWithID.
    if (!all.empty()) sourceListItems_.emplace_back(folderOf(all.front()));
    for (const TQTemplateSubfolder& folder : manager_.builtInSubfolders())
        sourceListItems_.emplace_back(folderOf(folder));
    sourceListItems_.emplace_back(WindowTr::tr("Custom Templates"));
    for (const TQTemplateSubfolder& folder : manager_.userSubfolders()) sourceListItems_.emplace_back(folderOf(folder));
    // A negative width makes optimalSourceListWidth measure the new names.
    optimalSourceListWidth_ = -1;

    // Clearing and refilling the list can change its current row, which must not be taken for a
    // user's choice while rows are missing.
    filtering_ = true;
    folderTable_->clear();
    for (const SourceListRow& row : sourceListItems_) {
        auto* item = new QListWidgetItem(folderTable_);
        item->setSizeHint(QSize(100, static_cast<int>(kRowHeight)));
        if (const auto* header = std::get_if<QString>(&row)) {
            item->setText(*header);
            QFont bold = folderTable_->font();
            bold.setBold(true);
            bold.setPixelSize(12);
            item->setFont(bold);
            item->setForeground(QColor::fromRgbF(0.29f, 0.29f, 0.29f));
            item->setData(kSectionHeaderRole, true);
        } else {
            item->setText(QStringLiteral("    ") + std::get<TQFileBrowserSubfolder>(row).localizedName);
        }
    }
    folderTable_->setCurrentRow(-1);
    filtering_ = false;
    // No row is current now, so the grid finds no folder and empties itself.
    fileBrowser_->reloadData();
}

void TQFileBrowserController::focusOnBrowser() { fileBrowser_->setFocus(Qt::OtherFocusReason); }

const TQFileBrowserSubfolder* TQFileBrowserController::selectedSubfolder() const {
    const int row = folderTable_->currentRow();
    if (row < 0 || row >= static_cast<int>(sourceListItems_.size())) return nullptr;
    // Null for a header row. The pointer refers into sourceListItems_ and lasts until the next
    // reloadData.
    return std::get_if<TQFileBrowserSubfolder>(&sourceListItems_[static_cast<std::size_t>(row)]);
}

const TQFileBrowserItem* TQFileBrowserController::selectedItem() const {
    const TQFileBrowserSubfolder* folder = selectedSubfolder();
    const std::int64_t index = fileBrowser_->selectedItemIndex();
    // Combines the list's row with the grid's index, so it gives null until the grid has a
    // selection again after a change of folder.
    if (!folder || index < 0 || index >= static_cast<std::int64_t>(folder->templateItems.size())) return nullptr;
    return &folder->templateItems[static_cast<std::size_t>(index)];
}

QString TQFileBrowserController::selectedItemID() const {
    const TQFileBrowserItem* item = selectedItem();
    return item ? item->itemID() : QString();
}

QString TQFileBrowserController::selectedSubfolderID() const {
    const TQFileBrowserSubfolder* folder = selectedSubfolder();
    return folder ? folder->subfolderID : QString();
}

// Searches downwards only: row 0, the first header, gives row 1 when a folder follows it, while
// the "Custom Templates" header without user folders below it gives -1.
std::int64_t TQFileBrowserController::filterNewSelection(std::int64_t proposedRow) const {
    if (proposedRow < 0) return -1;
    for (auto row = static_cast<std::size_t>(proposedRow); row < sourceListItems_.size(); ++row)
        if (std::holds_alternative<TQFileBrowserSubfolder>(sourceListItems_[row]))
            return static_cast<std::int64_t>(row);
    return -1;
}

void TQFileBrowserController::selectSourceListRow(std::int64_t row) {
    filtering_ = true;
    folderTable_->setCurrentRow(static_cast<int>(row));
    if (row < 0) folderTable_->clearSelection();
    filtering_ = false;
    // Called directly because the signal was muted, and because Qt sends none when the row is
    // already current.
    sourceListSelectionChanged();
}

void TQFileBrowserController::sourceListSelectionChanged() {
    // The grid is reloaded before the delegate is told, so the delegate finds the new folder with
    // no item selected.
    fileBrowser_->reloadData();
    if (delegate_) delegate_->fileBrowserSelectionChanged(*this);
}

void TQFileBrowserController::selectItemWithID(const QString& itemID, const QString& subfolderID) {
    QString folderID = subfolderID;
    if (folderID.isEmpty()) {
        // For "a:Letters/Plain" this leaves "Letters/Plain" and the next line "Letters". Without a
        // colon the search gives -1, so the text is taken from position 0; without a slash,
        // left(-1) keeps all of it.
        folderID = itemID.mid(itemID.lastIndexOf(QLatin1Char(':')) + 1);
        folderID = folderID.left(folderID.indexOf(QLatin1Char('/')));
    }
    // An empty item id or an unknown folder keeps row 1, and an item not found there keeps index
    // 0.
    std::int64_t row = 1;
    std::int64_t index = 0;
    if (!itemID.isEmpty()) {
        for (std::size_t at = 0; at < sourceListItems_.size(); ++at) {
            const auto* folder = std::get_if<TQFileBrowserSubfolder>(&sourceListItems_[at]);
            if (!folder || folder->subfolderID != folderID) continue;
            row = static_cast<std::int64_t>(at);
            break;
        }
    }
    if (row >= static_cast<std::int64_t>(sourceListItems_.size())) row = filterNewSelection(0);
    if (const auto* folder = row >= 0
                                 ? std::get_if<TQFileBrowserSubfolder>(&sourceListItems_[static_cast<std::size_t>(row)])
                                 : nullptr) {
        for (std::size_t at = 0; at < folder->templateItems.size(); ++at) {
            if (folder->templateItems[at].itemID() != itemID) continue;
            index = static_cast<std::int64_t>(at);
            break;
        }
    }
    // Muted so that the delegate hears once, after the item is set, and not for the intermediate
    // state without a selection.
    filtering_ = true;
    folderTable_->setCurrentRow(static_cast<int>(row));
    filtering_ = false;
    fileBrowser_->reloadData();
    // Has to follow reloadData, which resets the selection and fetches the new folder's count. In
    // an empty folder index 0 is refused and nothing is selected.
    fileBrowser_->setSelectedItemIndex(index);
    if (delegate_) delegate_->fileBrowserSelectionChanged(*this);
    fileBrowser_->scrollToShowSelection();
}

void TQFileBrowserController::templatesFolderDidChange() {
    // The ids are taken before reloadData discards the items they come from. If the template is
    // gone, the first one of its folder is selected, or of row 1 if the folder is gone too.
    const QString itemID = selectedItemID();
    const QString folderID = selectedSubfolderID();
    manager_.userSubfolders();
    reloadData();
    if (!itemID.isEmpty()) selectItemWithID(itemID, folderID);
}

// The widest row at 12 pixels, kept until the next reload. Headers are measured in bold, folders
// with an extra indent: a header of 90 gives 96 and a folder of 80 gives 102, so the result is
// 102.
double TQFileBrowserController::optimalSourceListWidth() {
    if (optimalSourceListWidth_ >= 0) return optimalSourceListWidth_;
    constexpr double kLeadingCellMargin = 6;
    constexpr double kIndentLevelWidth = 16;
    QFont plain = folderTable_->font();
    plain.setPixelSize(12);
    QFont bold = plain;
    bold.setBold(true);
    double widest = 0;
    for (const SourceListRow& row : sourceListItems_) {
        if (const auto* header = std::get_if<QString>(&row))
            widest = std::max(widest, QFontMetricsF(bold).horizontalAdvance(*header) + kLeadingCellMargin);
        else
            widest = std::max(
                widest, QFontMetricsF(plain).horizontalAdvance(std::get<TQFileBrowserSubfolder>(row).localizedName) +
                            kLeadingCellMargin + kIndentLevelWidth);
    }
    optimalSourceListWidth_ = widest;
    return widest;
}

// The list's minimum wins over the grid's when both do not fit. With a 5-point handle, a 600-point
// splitter allows at most 445, while a 200-point one would allow 45 and gives 110.
double TQFileBrowserController::constrainedSourceListWidth(double width) const {
    const double most = splitView_->width() - splitView_->handleWidth() - kMinimumBrowserWidth;
    return std::min(std::max(width, kMinimumSourceListWidth), std::max(most, kMinimumSourceListWidth));
}

double TQFileBrowserController::constrainSplitPosition(double proposed) {
    const double optimal = optimalSourceListWidth();
    // With an optimum of 150, a drag to 143 snaps to 150 and one to 165 stays. The limits are
    // applied afterwards, so a snapped width obeys them too.
    if (std::abs(proposed - optimal) <= 10) proposed = optimal;
    return constrainedSourceListWidth(proposed);
}

std::uint64_t TQFileBrowserController::numberOfItemsInFileBrowser(TQFileBrowser&) {
    const TQFileBrowserSubfolder* folder = selectedSubfolder();
    // No current row or a header row counts as an empty folder.
    return folder ? folder->templateItems.size() : 0;
}

const TQFileBrowserItem* TQFileBrowserController::fileBrowserItemAtIndex(TQFileBrowser&, std::int64_t index) {
    const TQFileBrowserSubfolder* folder = selectedSubfolder();
    // Yields null for an index outside the folder, which the grid's painting and tooltips skip.
    if (!folder || index < 0 || index >= static_cast<std::int64_t>(folder->templateItems.size())) return nullptr;
    return &folder->templateItems[static_cast<std::size_t>(index)];
}

void TQFileBrowserController::selectedItemChangedInFileBrowser(TQFileBrowser&) {
    if (delegate_) delegate_->fileBrowserSelectionChanged(*this);
}

// Just passes the event on; the grid has reported the selection beforehand, so the delegate can
// ask for selectedItem.
void TQFileBrowserController::doubleClickedItem(TQFileBrowser&) {
    if (delegate_) delegate_->fileBrowserDidDoubleClickItem(*this);
}

}  // namespace kavrit

#include "TQTemplateBrowser.moc"

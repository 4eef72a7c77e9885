/*
 * Builds the welcome window on its first show and afterwards only refreshes and shows it again.
 * Each show drops the cached recent list, and adjustBlocking then chooses between the table and
 * the pane for an empty list. The table pulls its rows from TQWelcomeRecentRows, which reads the
 * same cache by index, so list, selection and table have to change together. Double clicks and
 * Return both end in openSelectedRows, which hands the paths to the document controller.
 */
#include "app/shell/TQWelcomeWindow.h"

#include "app/shell/ShellTr.h"

#include "app/controls/TQRolloverButtons.h"
#include "app/lists/TQNewTableView.h"
#include "app/services/TQAnalytics.h"
#include "app/services/TQKavritBorderlessWindow.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQOpenTemplateWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kavrit {

namespace {

const QColor kWelcomeLineColor(201, 201, 201);

// White with the right part from the list's edge in light grey, divided by a line.
class WelcomeContentView final : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    // The half-pixel inset puts the one-pixel outline on pixel centres, so antialiasing does not
    // smear it over two rows.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath outline;
        outline.addRoundedRect(bounds, 4, 4);
        painter.fillPath(outline, Qt::white);
        // With bounds starting at 0.5 the edge is 400.5 and the divider is drawn at 400, just
        // where the side pane begins.
        const double edge = bounds.left() + TQWelcomeWindow::kListWidth;
        QPainterPath right;
        right.addRect(QRectF(edge, bounds.top(), bounds.right() - edge, bounds.height()));
        // Cutting the grey part with the outline keeps its right corners rounded.
        painter.fillPath(right.intersected(outline), QColor(245, 245, 245));
        painter.setPen(kWelcomeLineColor);
        painter.drawLine(QPointF(edge - 0.5, bounds.top()), QPointF(edge - 0.5, bounds.bottom()));
        painter.drawPath(outline);
    }
};

// The close button's cross in the shade of each mode.
QImage closeImage(int grey) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(grey, grey, grey), 1.6));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    return image;
}

}  // namespace

// ---- TQRecentDocumentsBlocker

TQRecentDocumentsBlocker::TQRecentDocumentsBlocker(QWidget* parent) : QWidget(parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
}

// Measures the wrapped text first, because its height depends on the width, then centres that
// height by hand. In an area 418 high, text needing 30 starts at 194.
void TQRecentDocumentsBlocker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = QApplication::font();
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(0.75f, 0.75f, 0.75f));
    const QRectF area = QRectF(rect()).adjusted(10, 0, -10, 0);
    const QString text = ShellTr::tr("No Recent Documents");
    const QRectF needed = painter.boundingRect(area, Qt::AlignHCenter | Qt::TextWordWrap, text);
    QRectF placed(area.x(), area.y() + (area.height() - needed.height()) / 2, area.width(), needed.height());
    painter.drawText(placed, Qt::AlignHCenter | Qt::TextWordWrap, text);
}

// ---- TQWelcomeWindow

// The recent documents as rows of the table.
class TQWelcomeRecentRows final : public TQNewTableViewDataSource {
public:
    TQWelcomeRecentRows(TQWelcomeWindow& welcome, TQKavritDocumentController& documents, TQThumbnailMaker thumbnails)
        : welcome_(welcome), documents_(documents), thumbnails_(std::move(thumbnails)) {}

    std::size_t rowCount(TQNewTableView&) override { return welcome_.recentURLs().size(); }
    double rowHeight(std::size_t, TQNewTableView&) override { return TQRecentDocumentView::kRowHeight; }
    TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView& table) override {
        auto* cell = new TQNewTableViewCellView;
        auto* view = new TQRecentDocumentView(documents_, thumbnails_);
        QPointer<TQNewTableViewCellView> owner(cell);
        QPointer<TQNewTableView> list(&table);
        // The callback is kept by the view and may be asked after the cell or the table has gone;
        // the guarded pointers then make it answer false. A row counts as drawn selected only
        // while the list has the focus.
        view->setDrawSelected([owner, list] { return owner && list && owner->selected() && list->hasFocus(); });
        view->setDocumentURL(welcome_.recentURLs()[static_cast<qsizetype>(row)]);
        cell->setContentView(view);
        return cell;
    }
    std::size_t indentLevelForRow(std::size_t, TQNewTableView&) override { return 0; }
    QString displayTextForRow(std::size_t row, TQNewTableView&) override {
        const QStringList& urls = welcome_.recentURLs();
        return row < std::size_t(urls.size()) ? QFileInfo(urls[qsizetype(row)]).fileName() : QString();
    }
    // The views draw their selected state through a callback, so a changed selection shows only
    // after a repaint.
    void selectionChanged(TQNewTableView& table, const TQIndexSet&, const TQIndexSet&) override { table.update(); }
    void doubleClickRow(std::size_t row, const TQTableMouseEvent&, TQNewTableView& table) override {
        // A double click inside a selection of several rows keeps them and opens them together;
        // one on an unselected row first makes that row the selection.
        if (!table.selection().count(row)) table.setSelection({row}, true);
        welcome_.openSelectedRows();
    }

private:
    TQWelcomeWindow& welcome_;
    TQKavritDocumentController& documents_;
    TQThumbnailMaker thumbnails_;
};

TQWelcomeWindow::TQWelcomeWindow(TQKavritDocumentController& documents, TQWelcomeWindowOptions options)
    : documents_(documents), options_(std::move(options)) {
    // The visibility check also covers the time before the first show, when there is no window
    // yet.
    auto hideWhenVisible = [this] {
        if (isVisible()) hide();
    };
    connect(&documents_, &TQKavritDocumentController::windowMade, this, hideWhenVisible);
}

void TQWelcomeWindow::connectOpenTemplateWindow(TQOpenTemplateWindow& openTemplate) {
    connect(this, &TQWelcomeWindow::newRequested, &openTemplate, &TQOpenTemplateWindow::show);
    connect(&openTemplate, &TQOpenTemplateWindow::shown, this, &TQWelcomeWindow::hide);
}

TQWelcomeWindow::~TQWelcomeWindow() {
    // Members are destroyed in reverse order, so rows_ goes before window_. Detaching the source
    // here keeps the table from holding a pointer to rows that are already gone while the window
    // is taken down.
    if (table_) table_->setDataSource(nullptr);
}

QString TQWelcomeWindow::versionString() {
    // Version 3.0 gives "v3.0b1"; the build number is the constant 1.
    return QStringLiteral("v%1b%2").arg(TQAnalyticsEvent::getClientVersion()).arg(1);
}

// Runs once; later calls return at the first line, so the button and table pointers stay the same
// from show to show.
void TQWelcomeWindow::makeWindow() {
    if (window_) return;
    auto* view = new WelcomeContentView;
    view->resize(static_cast<int>(kListWidth) + 260, 420);

    auto* listPane = new QWidget(view);
    // The pane is inset by one pixel, 398 wide and 418 high, to leave the painted outline and
    // divider visible.
    listPane->setGeometry(1, 1, static_cast<int>(kListWidth) - 2, view->height() - 2);
    pane_ = new QStackedLayout(listPane);
    // The table receives a raw pointer, so the rows are owned by this object.
    rows_ = std::make_unique<TQWelcomeRecentRows>(*this, documents_, options_.thumbnails);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setBackgroundRole(QPalette::Base);
    table_ = new TQNewTableView;
    table_->setAllowMultipleSelection(true);
    table_->setLeadingCellMargin(0);
    table_->setDataSource(rows_.get());
    // Return and Enter reach eventFilter through this.
    table_->installEventFilter(this);
    area->setWidget(table_);
    blocker_ = new TQRecentDocumentsBlocker;
    // The scroll area has to be added first: adjustBlocking selects it by index 0.
    pane_->addWidget(area);
    pane_->addWidget(blocker_);

    auto* side = new QWidget(view);
    side->setGeometry(static_cast<int>(kListWidth), 1, view->width() - static_cast<int>(kListWidth) - 1,
                      view->height() - 2);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(20, 8, 20, 16);
    close_ = new TQRolloverImageButton(side);
    close_->setImages(
        {.normal = closeImage(150), .rollover = closeImage(90), .pressed = closeImage(40), .alternate = {}});
    close_->setFixedSize(16, 16);
    // window_ is assigned further down; the lambda reads it at the click, when it is set.
    QObject::connect(close_, &QAbstractButton::clicked, view, [this] { window_->performClose(); });
    layout->addWidget(close_, 0, Qt::AlignRight);
    auto* title = new QLabel(ShellTr::tr("Welcome to Kavrit"));
    QFont font = title->font();
    font.setPixelSize(18);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* version = new QLabel(versionString());
    version->setObjectName(QStringLiteral("version_field"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    layout->addStretch(1);
    new_ = new QPushButton(ShellTr::tr("New"));
    openAnother_ = new QPushButton(ShellTr::tr("Open Another Document..."));
    // Return presses the button that has the focus, as Space does.
    new_->setAutoDefault(true);
    openAnother_->setAutoDefault(true);
    layout->addWidget(new_);
    layout->addWidget(openAnother_);
    connect(new_, &QPushButton::clicked, this, &TQWelcomeWindow::newRequested);
    // The check for open documents comes right after the signal, so a receiver has to finish its
    // open panel before it returns.
    connect(openAnother_, &QPushButton::clicked, this, [this] {
        hide();
        emit openAnotherDocumentRequested();
        // The panel cancelled or the document refused: the program keeps its window.
        if (documents_.documents().empty()) show();
    });

    window_ = std::make_unique<TQKavritBorderlessWindow>(QRect(QPoint(), view->size()));
    window_->setWindowTitle(ShellTr::tr("Welcome to Kavrit"));
    window_->setContentView(view);
    connect(window_.get(), &TQKavritBorderlessWindow::closed, this, &TQWelcomeWindow::closed);
    // The first show calls this before the pane exists, where it does nothing, so the pane is
    // chosen here.
    adjustBlocking();
}

// The list is dropped before the window is made, so the cells built afterwards read fresh
// documents.
void TQWelcomeWindow::show() {
    clearRecentURLs();
    makeWindow();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    new_->setFocus(Qt::OtherFocusReason);
}

void TQWelcomeWindow::hide() {
    if (window_) window_->hide();
}

bool TQWelcomeWindow::isVisible() const { return window_ && window_->isVisible(); }

// Reads the controller's list at the first call after a reset. The reference points into the cache
// and ends with the next clearRecentURLs.
const QStringList& TQWelcomeWindow::recentURLs() {
    if (!recentURLs_) recentURLs_ = documents_.recentDocumentURLs();
    return *recentURLs_;
}

void TQWelcomeWindow::clearRecentURLs() {
    recentURLs_.reset();
    adjustBlocking();
}

bool TQWelcomeWindow::isRecentTableBlocked() const { return pane_ && pane_->currentWidget() == blocker_; }

void TQWelcomeWindow::adjustBlocking() {
    if (!pane_) return;
    const QStringList& paths = recentURLs();
    if (paths.isEmpty()) {
        pane_->setCurrentWidget(blocker_);
        return;
    }
    pane_->setCurrentIndex(0);
    // The selected indexes belong to the previous list, so they are cleared before the rows are
    // read again.
    table_->setSelection({});
    table_->reloadData();
}

void TQWelcomeWindow::openSelectedRows() {
    QStringList paths;
    const QStringList& all = recentURLs();
    // Indexes past the end are skipped: a selection of 0, 2 and 5 among three documents opens the
    // first and the third. The paths are copied before opening starts, so a cache reset meanwhile
    // cannot disturb the loop.
    for (std::uint64_t row : table_->selection())
        if (row < static_cast<std::uint64_t>(all.size())) paths << all[static_cast<qsizetype>(row)];
    openURLs(paths);
}

bool TQWelcomeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != table_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out; Shift+Return or an
    // empty selection passes on to the table.
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier) || table_->selection().empty()) return false;
    openSelectedRows();
    return true;
}

void TQWelcomeWindow::openURLs(const QStringList& paths) {
    // A failure is presented and the loop goes on with the next path.
    for (const QString& path : paths) {
        Error error;
        if (!documents_.openDocumentWithContentsOfURL(path, true, &error)) documents_.presentOpenFailure(path, error);
    }
}

}  // namespace kavrit

#include "TQWelcomeWindow.moc"

// The outline pane: its rows over the browser, following the document, title editing, the
// structure commands and the moving of sections.

#include "app/story/TQOutlinePaneViewController.h"
#include "base/TQTriggersDisabled.h"

#include "app/controls/TQNewTableViewCellView.h"
#include "app/lists/TQNewTableView.h"
#include "app/story/StoryTr.h"
#include "app/story/TQOutlineItemView.h"
#include "app/views/TQHooterRichTextField.h"
#include "app/views/TQHooterView.h"
#include "app/views/TQNewTableViewCellTitleEditController.h"

#include "controller/TQDocumentOutline.h"
#include "controller/TQKavritDocumentModel.h"
#include "editing/multipart/TQMultipartEditor.h"
#include "maps/TQAutotitleFormatRendering.h"
#include "maps/TQAutotitleMap.h"
#include "maps/TQOutlineMap.h"
#include "maps/TQXRefMapConcrete.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQBookmark.h"
#include "model/strings/TQAttributeDescriptions.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kavrit {

namespace {

const QString kCommandSign = QString(QChar(0x2318));

UserDefaults& defaultsOr(UserDefaults* defaults) { return defaults ? *defaults : UserDefaults::standardUserDefaults(); }
const UserDefaults& defaultsOr(const UserDefaults* defaults) {
    return defaults ? *defaults : UserDefaults::standardUserDefaults();
}

void postSettingsChanged() { emit TQOutlinePaneSettings::shared().changed(); }

// The title field shows a title's fonts at the row's size: the largest given size becomes the row's,
// the others keep their proportion, a run without a size takes the row's. Each shown run carries its
// stored size, so that reading the field back gives the stored sizes again, for typed text too; a
// size changed in the field is scaled back.
const QString kStoredSizeKey = QStringLiteral("outlineTitleStoredSize");

struct TitleDisplayScale {
    double rowSize = 0;
    double factor = 1;
};

TitleDisplayScale titleDisplayScale(const AttributedString& title, double rowSize) {
    double largest = 0;
    title.enumerateAttributeInRange(kCharacterMainSizeKey, {0, title.length()},
                                    [&](const ObjectRef& value, Range, bool&) {
                                        if (value) largest = std::max(largest, TQAttributeValueFloat(*value));
                                    });
    return {rowSize, largest > 0 ? rowSize / largest : 1};
}

Ref<const AttributedString> titleAtDisplaySize(const AttributedString& title, const TitleDisplayScale& scale) {
    auto shown = makeRef<AttributedString>(title);
    title.enumerateAttributeInRange(
        kCharacterMainSizeKey, {0, title.length()}, [&](const ObjectRef& value, Range range, bool&) {
            const double stored = value ? TQAttributeValueFloat(*value) : -1;
            shown->addAttributeValueRange(kStoredSizeKey, Number::withDouble(stored), range);
            shown->addAttributeValueRange(kCharacterMainSizeKey,
                                          Number::withDouble(value ? stored * scale.factor : scale.rowSize), range);
        });
    return shown;
}

Ref<const AttributedString> titleAtStoredSize(const AttributedString& shown, const TitleDisplayScale& scale) {
    auto title = makeRef<AttributedString>(shown);
    shown.enumerateAttributesInRange({0, shown.length()}, [&](const AttributedString::Attributes& attributes,
                                                              Range range, bool&) {
        const ObjectRef size = attributes ? attributes->objectForKey(kCharacterMainSizeKey) : nullptr;
        const ObjectRef stored = attributes ? attributes->objectForKey(kStoredSizeKey) : nullptr;
        const double shownSize = size ? TQAttributeValueFloat(*size) : 0;
        const double storedSize = stored ? TQAttributeValueFloat(*stored) : 0;
        const bool unchanged =
            stored && size && shownSize == (storedSize < 0 ? scale.rowSize : storedSize * scale.factor);
        if (unchanged && storedSize < 0)
            title->removeAttributeRange(kCharacterMainSizeKey, range);
        else if (unchanged)
            title->addAttributeValueRange(kCharacterMainSizeKey, Number::withDouble(storedSize), range);
        else if (size)
            title->addAttributeValueRange(kCharacterMainSizeKey, Number::withDouble(shownSize / scale.factor), range);
    });
    title->removeAttributeRange(kStoredSizeKey, {0, title->length()});
    return title;
}

// Raised for the duration of a scope.
struct Raise {
    explicit Raise(int& counter) : counter_(counter) { ++counter_; }
    ~Raise() { --counter_; }
    int& counter_;
};

}  // namespace

// The in-place title field: its keys go to the pane.
namespace {

// Ctrl+[ and Ctrl+] change the level in the list and in the title field, ahead of the menus'
// same keys; true when the event was one of them.
template <class Commands>
bool handleLevelKey(QEvent* event, Commands commands) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::ControlModifier ||
        (key->key() != Qt::Key_BracketLeft && key->key() != Qt::Key_BracketRight))
        return false;
    event->accept();
    if (event->type() == QEvent::KeyPress)
        commands().performCommand(key->key() == Qt::Key_BracketRight ? TQCommandId::IncreaseLevel
                                                                     : TQCommandId::DecreaseLevel);
    return true;
}

}  // namespace

// The title edited in place: a one-line rich-text field over the row's title, between the
// autotitle's number and format text in grey; a bookmark's name is plain text. Its keys end the
// edit as the pane's commands say; losing the focus to anything but a popup writes the title.
class TQOutlineTitleField final : public QObject,
                                  private TQNewTableViewCellTitleEditControllerContentView,
                                  private TQNewTableViewCellTitleEditControllerOwner {
    Q_OBJECT
public:
    // The cell is the edited row's while the edit runs; the field lies over its view's title.
    TQOutlineTitleField(TQOutlinePaneViewController& pane, TQNewTableViewCellView* cell, QWidget* row, bool plainText)
        : pane_(pane), cell_(cell), box_(new QWidget(row)), text_(new TQHooterView(box_)), field_(*text_) {
        box_->setObjectName(QStringLiteral("outlineTitleField"));
        box_->setAutoFillBackground(true);
        QPalette palette = box_->palette();
        palette.setColor(QPalette::Window, Qt::white);
        box_->setPalette(palette);
        text_->setObjectName(QStringLiteral("outlineTitleText"));
        field_.setFlags({.allowEditingCharacterAttributes = !plainText,
                         .allowEditingParagraphAttributes = false,
                         .allowNormalInlines = false,
                         .allowCustomInlines = false,
                         .allowMultipleParagraphs = false,
                         .singleLine = true});
        text_->setHorizontalMarginVerticalMargin(0, 0);
        text_->setClearsBackground(true);
        text_->setEnabled(true);
        text_->installEventFilter(this);
        editor_.setOwner(this);
    }
    ~TQOutlineTitleField() override {
        detach();
        // The row's view, which may be handling the key that ended the edit, goes once control
        // returns, after the editor and the field let go of it.
        if (cell_) {
            cell_->hide();
            cell_->deleteLater();
        }
    }
    TQNewTableViewCellView* cell() const { return cell_; }

    // The title (without its end-of-text character) and the text before and after it.
    // With a row size, the title's fonts are shown at it.
    void startEditing(const Ref<const AttributedString>& title, const QString& before, const QString& after,
                      std::optional<double> rowSize) {
        if (rowSize && title) scale_ = titleDisplayScale(*title, *rowSize);
        editor_.setTitle(scale_ && title ? titleAtDisplaySize(*title, *scale_) : title);
        editor_.setCellContentView(this);
        const auto label = [this](const QString& text, const char* name) -> QLabel* {
            if (text.isEmpty()) return nullptr;
            auto* shown = new QLabel(text, box_);
            shown->setObjectName(QString::fromLatin1(name));
            shown->setFont(box_->font());
            QPalette palette = shown->palette();
            palette.setColor(QPalette::WindowText, QColor(110, 110, 110));
            shown->setPalette(palette);
            return shown;
        };
        // The number at the leading end, the format text at the trailing end, the title between.
        const bool rtl = box_->layoutDirection() == Qt::RightToLeft;
        int leading = 0, trailing = box_->width();
        QLabel* numberLabel = label(before, "outlineTitleBefore");
        if (numberLabel) {
            numberLabel->adjustSize();
            (rtl ? trailing : leading) += rtl ? -numberLabel->width() - 2 : numberLabel->width() + 2;
        }
        QLabel* formatLabel = label(after, "outlineTitleAfter");
        if (formatLabel) {
            formatLabel->adjustSize();
            (rtl ? leading : trailing) += rtl ? formatLabel->width() + 2 : -formatLabel->width() - 2;
        }
        // The field's line at the top, the labels beside it; the box hides the row's own title.
        const int width = std::max(trailing - leading, 0);
        const int lineHeight = std::min(box_->height(), int(std::ceil(field_.textHeightForWidth(width))));
        text_->setGeometry(leading, 0, width, lineHeight);
        const auto place = [&](QLabel* shown, bool atLeadingEnd) {
            if (!shown) return;
            const bool atLeft = atLeadingEnd != rtl;
            shown->move(atLeft ? 0 : box_->width() - shown->width(), std::max(0, (lineHeight - shown->height()) / 2));
            // The box may already show: a child made now stays hidden until shown itself.
            shown->show();
        };
        place(numberLabel, true);
        place(formatLabel, false);
        box_->show();
        editor_.startEditing();
    }
    QWidget* box() const { return box_; }
    TQHooterView* textView() const { return text_; }
    Ref<const AttributedString> title() const {
        const Ref<const AttributedString> shown = editor_.modifiedTitle();
        return scale_ && shown ? titleAtStoredSize(*shown, *scale_) : shown;
    }
    QString plainTitle() const {
        const Ref<const AttributedString> text = title();
        return text ? text->string() : QString();
    }
    void moveToEnd() { editor_.moveToTitleEnd(); }
    // The pane no longer edits through the field.
    void detach() {
        if (detached_) return;
        detached_ = true;
        if (text_) text_->removeEventFilter(this);
        editor_.setOwner(nullptr);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != text_ || detached_) return false;
        if (handleLevelKey(event, [this]() -> TQCommandResponder& { return pane_.commands(); })) return true;
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        TQOutlinePaneViewController& pane = pane_;
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            pane.finishTitleEdit(true);
            pane.insertTab();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            pane.finishTitleEdit(true);
            if (key->modifiers() & Qt::ControlModifier) {
                pane.focusOnItemsTable();
            } else {
                pane.outlineAddNewElement();
                if (!pane.isEditingTitle()) pane.focusOnItemsTable();
            }
            return true;
        case Qt::Key_Escape:
            pane.finishTitleEdit(false);
            pane.focusOnItemsTable();
            return true;
        case Qt::Key_Backspace:
            if (plainTitle().isEmpty() && key->modifiers() == Qt::NoModifier) {
                if (!pane.mergeEmptyTitleWithPreviousHeading()) TQSystemBeep();
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    // ---- the content view
    QWidget* contentWidget() override { return box_; }
    TQRichTextField& editField() override { return field_; }
    double rowHeightForWidth(double) override { return box_ ? box_->height() : 0; }
    double minWidth() override { return TQOutlineItemView::kMinWidth; }

    // ---- the editor's owner
    const TQStyleEnvironment*
    styleEnvironmentForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {
        TQKavritDocumentModel* m = pane_.model();
        return m ? m->styleEnvironmentForMultipartEditor(m->editor()) : nullptr;
    }
    void flushEditingForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {
        // The pane may have let go of the field, or gone, by the time this runs.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!detached_) pane_.finishTitleEdit(true);
            },
            Qt::QueuedConnection);
    }
    void adjustHeightForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {}
    TQTrackChangesInfoProvider*
    trackChangesInfoProviderForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {
        TQKavritDocumentModel* m = pane_.model();
        return m ? m->trackChangesInfoProviderForMultipartEditor(m->editor()) : nullptr;
    }

    TQOutlinePaneViewController& pane_;
    QPointer<TQNewTableViewCellView> cell_;
    QPointer<QWidget> box_;
    QPointer<TQHooterView> text_;
    TQHooterRichTextField field_;
    TQNewTableViewCellTitleEditController editor_;
    bool detached_ = false;
    std::optional<TitleDisplayScale> scale_;
};

// ---- Settings

void TQOutlinePaneViewController::registerDefaults(UserDefaults& defaults) {
    Ref<Dictionary> registered = Dictionary::make();
    registered->setObjectForKey(Number::withInt(13), kTQOutlineFontSizeKey);
    registered->setObjectForKey(Number::withBool(true), kTQForceOutlineFontKey);
    defaults.registerDefaults(*registered);
}

TQOutlinePaneSettings& TQOutlinePaneSettings::shared() {
    static auto* shared = new TQOutlinePaneSettings;
    return *shared;
}

double TQOutlinePaneViewController::outlineFontSize(const UserDefaults* defaults) {
    const double size = double(float(defaultsOr(defaults).doubleForKey(kTQOutlineFontSizeKey)));
    return size > 0 ? size : 13;
}

void TQOutlinePaneViewController::setOutlineFontSize(double size, UserDefaults* defaults) {
    defaultsOr(defaults).setDoubleForKey(double(float(size)), kTQOutlineFontSizeKey);
    postSettingsChanged();
}

bool TQOutlinePaneViewController::truncateOutlineLines(const UserDefaults* defaults) {
    return defaultsOr(defaults).boolForKey(kTQTruncateOutlineLinesKey);
}

void TQOutlinePaneViewController::setTruncateOutlineLines(bool on, UserDefaults* defaults) {
    defaultsOr(defaults).setBoolForKey(on, kTQTruncateOutlineLinesKey);
    postSettingsChanged();
}

bool TQOutlinePaneViewController::forceOutlineFontAndSize(const UserDefaults* defaults) {
    const UserDefaults& d = defaultsOr(defaults);
    return d.hasStoredValueForKey(kTQForceOutlineFontKey) ? d.boolForKey(kTQForceOutlineFontKey) : true;
}

void TQOutlinePaneViewController::setForceOutlineFontAndSize(bool on, UserDefaults* defaults) {
    defaultsOr(defaults).setBoolForKey(on, kTQForceOutlineFontKey);
}

double TQOutlinePaneViewController::indentWidthForFontSize(double size) {
    return TQOutlineItemView::iconColumnWidth(size);
}

// ---- Life

TQOutlinePaneViewController::TQOutlinePaneViewController()
    : TQSidePaneController(kTQSidePaneOutline, QStringLiteral("aux_header_outline"), StoryTr::tr("Outline")),
      map_(makeRef<TQOutlineMap>()), browser_(std::make_unique<TQOutlineBrowserController>(*this, *map_)),
      markingsClient_({.selectedMarkings = [this] { return selectedMarkings(); },
                       .applyMarker = [this](const TQMarkerType* marker) { applyMarker(marker); }}) {
    static std::uint64_t serial = 0;
    token_ = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    QObject::connect(&TQOutlinePaneSettings::shared(), &TQOutlinePaneSettings::changed, &settingsContext_,
                     [this] { outlineSettingsChanged(); });
    setupCommands();
}

Hook<TQOutlinePanePaletteClientMaker>& TQOutlineAutotitlePaletteClientMakerHook() {
    static Hook<TQOutlinePanePaletteClientMaker> hook("TQOutlineAutotitlePaletteClientMakerHook");
    return hook;
}

TQOutlinePaneViewController::~TQOutlinePaneViewController() {
    autotitleClient_.reset();
    delete std::exchange(titleField_, nullptr);
    openEditor_.reset();
    retiredEditors_.clear();
    // The view may outlive the pane.
    delete tableKeys_.data();
    if (table_) table_->setDataSource(nullptr);
}

TQNewTableView* TQOutlinePaneViewController::itemsTable() const { return table_; }

TQKavritDocumentModel* TQOutlinePaneViewController::model() const {
    return owner_ ? &owner_->documentModelForOutlinePane() : nullptr;
}

namespace {

// The keys of the list: Ctrl+[ and Ctrl+] the level, Return the title, Tab into the text.
class TableKeys final : public QObject {
    Q_OBJECT

public:
    TQOutlinePaneViewController* pane;
    explicit TableKeys(TQOutlinePaneViewController* p, QObject* parent) : QObject(parent), pane(p) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (handleLevelKey(event, [this]() -> TQCommandResponder& { return pane->commands(); })) return true;
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            const TQIndexSet& selection = pane->itemsTable()->selection();
            if (!selection.empty()) pane->startEditingItemTitleAtRow(*selection.begin());
            return true;
        }
        if (key->key() == Qt::Key_Tab) {
            pane->insertTab();
            return true;
        }
        return false;
    }
};

}  // namespace

QWidget* TQOutlinePaneViewController::makeView() {
    auto* root = new QWidget;
    root_ = root;
    auto* layout = TQMakeSidePaneRoot(root, QStringLiteral("outlinePane"));

    filterField_ = new QLineEdit(root);
    filterField_->setObjectName(QStringLiteral("outlineFilterField"));
    filterField_->setPlaceholderText(StoryTr::tr("Filter"));
    filterField_->setClearButtonEnabled(true);
    QObject::connect(filterField_, &QLineEdit::textChanged, root, [this](const QString& text) {
        flushChanges();
        browser_->setTextFilter(text);
    });
    layout->addWidget(filterField_);

    browserPane_ = new QStackedWidget(root);
    scroll_ = new QScrollArea;
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    table_ = new TQNewTableView;
    table_->setObjectName(QStringLiteral("outlineItemsTable"));
    table_->setIsRTL(isRTL());
    table_->setAlternateCellBackgroundColor(true);
    table_->setAllowMultipleSelection(true);
    table_->setAcceptedDropFormats({kTQOutlineRowsDragType});
    table_->setIndentLevelWidth(indentWidthForFontSize(outlineFontSize()));
    table_->setDataSource(this);
    scroll_->setWidget(table_);
    browserPane_->addWidget(scroll_);
    blockCaption_ = TQMakeSidePaneNotice(nullptr, QStringLiteral("outlineBlockCaption"));
    browserPane_->addWidget(blockCaption_);
    layout->addWidget(browserPane_, 1);

    // The bottom bar: level buttons, add, display mode and remarks.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    const auto button = [root, bar](const char* name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(root);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    levelLeftButton_ = button("outlineLevelLeft", QStringLiteral("<"), {});
    levelRightButton_ = button("outlineLevelRight", QStringLiteral(">"), {});
    bar->addStretch(1);
    tagFilter_ = new TQTagFilter(root);
    tagFilter_->setObjectName(QStringLiteral("outlineTagFilter"));
    tagFilter_->setToolTip(StoryTr::tr("Filter by Tags"));
    tagFilter_->setOwner(this);
    bar->addWidget(tagFilter_);
    markerFilter_ = new TQMarkerFilter(root);
    markerFilter_->setObjectName(QStringLiteral("outlineMarkerFilter"));
    markerFilter_->setToolTip(StoryTr::tr("Filter by Markers"));
    QObject::connect(markerFilter_, &TQMarkerFilter::markerSetChosen, markerFilter_,
                     [this] { markerFilterChanged(markerFilter_->markerSet()); });
    bar->addWidget(markerFilter_);
    plusButton_ = button("outlinePlusButton", QStringLiteral("+"), StoryTr::tr("Add Outline Element"));
    displayModeButton_ =
        button("outlineDisplayModeButton", QStringLiteral("T"), StoryTr::tr("Toggle Combined/Separate view"));
    displayModeButton_->setCheckable(true);
    remarksButton_ = button("outlineRemarksButton", QStringLiteral("R"), StoryTr::tr("Toggle showing Remarks"));
    remarksButton_->setCheckable(true);
    layout->addLayout(bar);
    QObject::connect(levelLeftButton_, &QToolButton::clicked, root, [this] { levelLeft(); });
    QObject::connect(levelRightButton_, &QToolButton::clicked, root, [this] { levelRight(); });
    QObject::connect(plusButton_, &QToolButton::clicked, root, [this] { plusButton(); });
    QObject::connect(displayModeButton_, &QToolButton::clicked, root,
                     [this] { commands_.performCommand(TQCommandId::ToggleDisplayTagsSeparately); });
    QObject::connect(remarksButton_, &QToolButton::clicked, root,
                     [this] { commands_.performCommand(TQCommandId::ToggleShowComments); });

    tableKeys_ = new TableKeys(this, root);
    table_->installEventFilter(tableKeys_);

    adjustButtons();
    return root;
}

void TQOutlinePaneViewController::setIsRTL(bool rtl) {
    if (rtl == isRTL()) return;
    TQSidePaneController::setIsRTL(rtl);
    if (table_) table_->setIsRTL(rtl);
    adjustButtons();
}

void TQOutlinePaneViewController::purgeModel() {
    finishTitleEdit(false);
    map_->updateWithAutotitleMap(nullptr, nullptr, true);
    browser_->reloadFromMap();
}

// ---- Following the document

void TQOutlinePaneViewController::reload() {
    TQKavritDocumentModel* m = model();
    if (!m) return;
    if (autotitleClient_) autotitleClient_->paneDidReload();
    const TQBookmarksMap* bookmarks = m->xrefMap() ? &m->xrefMap()->bookmarksMap() : nullptr;
    if (map_->updateWithAutotitleMap(m->autotitleMap(), bookmarks, false)) {
        if (tagFilter_) tagFilter_->reloadRepertoire();
        browser_->reloadFromMap();
    }
    adjustButtons();
    adjustBrowserBlocking();
}

void TQOutlinePaneViewController::refreshSelection() {
    TQKavritDocumentModel* m = model();
    if (blockSelectionRefresh_ > 0 || !m || !table_ || !m->autotitleMap()) return;
    const Range mapRange = m->autotitleMap()->textRangeToMapRange(m->editor().currentMainDocumentRange());
    TQIndexSet rows;
    if (mapRange.location != kNotFound)
        rows = browser_->indexesOfOutlineItemsWithOutlineMapRange(map_->outlineMapRangeWithAutotitleRange(mapRange));
    if (rows != table_->selection()) {
        table_->setSelection(rows, false);
        if (!rows.empty()) table_->scrollToShowSelection();
    }
    adjustButtons();
    adjustPaletteClients();
}

void TQOutlinePaneViewController::flushChanges() {
    Raise raised(blockSelectionRefresh_);
    if (isEditingTitle()) finishTitleEdit(true);
    if (openEditor_) openEditor_->write();
}

void TQOutlinePaneViewController::focusOnItemsTable() {
    if (table_) table_->setFocus(Qt::OtherFocusReason);
}

void TQOutlinePaneViewController::outlineSettingsChanged() {
    flushChanges();
    disposeEditCellController();
    if (!table_) return;
    table_->setIndentLevelWidth(indentWidthForFontSize(outlineFontSize()));
    table_->reloadData();
}

void TQOutlinePaneViewController::adjustButtons() {
    if (!levelLeftButton_) return;
    const bool rtl = isRTL();
    levelLeftButton_->setToolTip(levelButtonToolTip(true));
    levelRightButton_->setToolTip(levelButtonToolTip(false));
    const bool canIncrease = validateCommand(TQOutlineCommand::increaseLevel);
    const bool canDecrease = validateCommand(TQOutlineCommand::decreaseLevel);
    levelLeftButton_->setEnabled(rtl ? canIncrease : canDecrease);
    levelRightButton_->setEnabled(rtl ? canDecrease : canIncrease);
    displayModeButton_->setChecked(browser_->displayTagsSeparately());
    remarksButton_->setChecked(browser_->showComments());
}

QString TQOutlinePaneViewController::levelButtonToolTip(bool left) const {
    // The left button decreases left to right and increases right to left.
    const bool increase = left == isRTL();
    const QString format = increase ? StoryTr::tr("Increase Level %1%2") : StoryTr::tr("Decrease Level %1%2");
    return format.arg(kCommandSign, left ? QStringLiteral("[") : QStringLiteral("]"));
}

void TQOutlinePaneViewController::adjustBrowserBlocking() {
    if (!browserPane_) return;
    if (browser_->itemCount() > 0) {
        browserPane_->setCurrentWidget(scroll_);
        return;
    }
    blockCaption_->setText(map_->count() > 0 ? StoryTr::tr("No Filter Results")
                                             : StoryTr::tr("No Autotitles or Bookmarks in document"));
    browserPane_->setCurrentWidget(blockCaption_);
}

// ---- Browser owner

void TQOutlinePaneViewController::reloadOutlineTable(TQOutlineBrowserController&) {
    if (titleField_) finishTitleEdit(false);
    if (table_) table_->reloadData();
    adjustButtons();
    adjustBrowserBlocking();
}

void TQOutlinePaneViewController::refreshDisplayOptionsDisplay(TQOutlineBrowserController&) {
    adjustButtons();
    adjustBrowserBlocking();
}

TQIndexSet TQOutlinePaneViewController::selectionIndexes(TQOutlineBrowserController&) {
    return table_ ? table_->selection() : TQIndexSet();
}

void TQOutlinePaneViewController::setSelectionIndexes(const TQIndexSet& rows, TQOutlineBrowserController&) {
    if (table_) table_->setSelection(rows, false);
    adjustButtons();
    adjustPaletteClients();
}

QString TQOutlinePaneViewController::outlineCaptionForAutotitleMapIndex(std::uint64_t index) {
    TQKavritDocumentModel* m = model();
    QString caption = m ? m->outline().outlineCaptionForAutotitleMapIndex(index) : QString();
    if (caption.endsWith(QChar(TQEndOfTextCharacter))) caption.chop(1);
    return caption;
}

QString TQOutlinePaneViewController::flowNameForSpec(TQAutotitleFlowSpec spec) {
    TQKavritDocumentModel* m = model();
    return m ? m->outline().flowNameForSpec(spec) : QString();
}

Ref<const TQBookmark> TQOutlinePaneViewController::bookmarkAtMapIndex(std::uint64_t index) {
    TQKavritDocumentModel* m = model();
    if (!m || !m->xrefMap()) return nullptr;
    const std::optional<TQBookmarksMapItem> item = m->xrefMap()->bookmarksMap().itemAtIndex(index);
    return item ? item->bookmark : nullptr;
}

// ---- Rows

std::size_t TQOutlinePaneViewController::rowCount(TQNewTableView&) { return browser_->itemCount(); }

std::size_t TQOutlinePaneViewController::indentLevelForRow(std::size_t row, TQNewTableView&) {
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    return item ? item->indentLevel : 0;
}

double TQOutlinePaneViewController::availableWidth(std::size_t row) const {
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    const double indent = item ? double(item->indentLevel) * indentWidthForFontSize(outlineFontSize()) : 0;
    const double width = table_ ? table_->width() : 200;
    return width - ((table_ ? table_->leadingCellMargin() : 0) + indent);
}

double TQOutlinePaneViewController::rowHeight(std::size_t row, TQNewTableView&) {
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    if (!item) return 20;
    if (openEditor_ && isOpenRow(row)) return openEditor_->rowHeight();
    const QString comment = browser_->showComments() ? item->comment() : QString();
    return TQOutlineItemView::heightForViewWithTitle(item->title, comment, !item->tagIcon().isNull(), int(item->type),
                                                     availableWidth(row), outlineFontSize(), truncateOutlineLines());
}

TQNewTableViewCellView* TQOutlinePaneViewController::cellViewForRow(std::size_t row, TQNewTableView&) {
    if (isOpenRow(row))
        if (TQNewTableViewCellView* open = openItemCell(*browser_->itemAtIndex(row))) return open;
    if (titleField_ && titleRow_ == row && titleField_->cell()) return titleField_->cell();
    return makeRowCell(browser_->itemAtIndex(row));
}

QString TQOutlinePaneViewController::displayTextForRow(std::size_t row, TQNewTableView&) {
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    return item ? item->title : QString();
}

QVariant TQOutlinePaneViewController::decorationForRow(std::size_t row, TQNewTableView&) {
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    if (!item || item->isHeader()) return {};
    const QImage icon = item->tagIcon();
    return icon.isNull() ? QVariant() : QVariant(icon);
}

TQNewTableViewCellView* TQOutlinePaneViewController::makeRowCell(const std::optional<TQOutlineItem>& item) {
    auto* cell = new TQNewTableViewCellView;
    cell->resize(200, 30);
    cell->setMinContentWidth(TQOutlineItemView::kMinWidth);
    if (!item) return cell;
    auto* view = new TQOutlineItemView;
    view->setType(int(item->type));
    view->setSingleLineTitle(truncateOutlineLines());
    view->setFontSize(outlineFontSize());
    view->setTitle(item->title);
    view->setComment(browser_->showComments() ? item->comment() : QString());
    if (!item->isHeader()) {
        view->setTagIcon(item->tagIcon());
        view->setMarker(item->marker);
    }
    view->setHasSubnodes(item->hasSubnodes);
    view->setIsExpanded(item->isExpanded);
    view->setIsRTL(isRTL());
    QObject::connect(view, &TQOutlineItemView::disclosureClicked, view,
                     [this, it = *item](bool recursive) { toggleDisclosure(it, recursive); });
    cell->setContentView(view);
    return cell;
}

void TQOutlinePaneViewController::toggleDisclosure(const TQOutlineItem& item, bool recursive) {
    if (browser_->isFiltered()) return;
    flushChanges();
    const TQOutlineItem kept = item;
    browser_->setDisclosureState(!kept.isExpanded, kept, recursive);
}

// ---- Clicks and selection

TQIndexSet TQOutlinePaneViewController::filterNewSelection(TQIndexSet selection, TQNewTableView&) {
    if (selection.empty()) return selection;
    const std::size_t section = browser_->sectionIndexForItemIndex(*selection.begin());
    TQIndexSet kept;
    for (std::uint64_t row : selection)
        if (browser_->sectionIndexForItemIndex(row) == section) kept.insert(row);
    return kept;
}

void TQOutlinePaneViewController::selectionChanged(TQNewTableView&, const TQIndexSet&, const TQIndexSet& to) {
    flushChanges();
    if (to.size() == 1) navigateToItemAtIndex(*to.begin(), false);
    adjustButtons();
    adjustPaletteClients();
}

void TQOutlinePaneViewController::tableViewDidBecomeFirstResponder(TQNewTableView&) {
    markingsClient_.listDidTakeFocus();
    // Made when first wanted.
    if (!autotitleClient_)
        if (const TQOutlinePanePaletteClientMaker& make = TQOutlineAutotitlePaletteClientMakerHook().get())
            autotitleClient_ = make(*this);
    if (autotitleClient_) autotitleClient_->listDidTakeFocus();
}

void TQOutlinePaneViewController::tableViewDidResignFirstResponder(TQNewTableView& table) {
    markingsClient_.listDidLoseFocus(table);
    if (autotitleClient_) autotitleClient_->listDidLoseFocus(table);
}

void TQOutlinePaneViewController::adjustPaletteClients() {
    markingsClient_.selectionDidChange();
    if (autotitleClient_) autotitleClient_->selectionDidChange();
}

std::vector<TQAutotitleFlowSpec> TQOutlinePaneViewController::selectedAutotitleFlows() const {
    std::vector<TQAutotitleFlowSpec> specs;
    if (!table_) return specs;
    for (const std::uint64_t row : table_->selection())
        if (const std::optional<TQOutlineItem> item = browser_->itemAtIndex(std::size_t(row));
            item && item->isAutotitle() && item->autotitle())
            specs.push_back(item->autotitle()->streamSpec());
    return specs;
}

const TQAutotitleSetup* TQOutlinePaneViewController::autotitleSetup() const {
    TQKavritDocumentModel* m = model();
    return m ? m->autotitleSetup() : nullptr;
}

std::vector<const TQMarkerType*> TQOutlinePaneViewController::selectedMarkings() const {
    std::vector<const TQMarkerType*> markers;
    if (!table_) return markers;
    for (const std::uint64_t row : table_->selection()) {
        const std::optional<TQOutlineItem> item = browser_->itemAtIndex(std::size_t(row));
        if (!item || item->isHeader() || item->marker == 0) continue;
        const TQMarkerType* marker = item->markerType();
        if (marker && std::find(markers.begin(), markers.end(), marker) == markers.end()) markers.push_back(marker);
    }
    return markers;
}

void TQOutlinePaneViewController::applyMarker(const TQMarkerType* marker) {
    flushChanges();
    TQKavritDocumentModel* m = model();
    if (!m || !table_ || !m->autotitleMap()) return;
    const std::vector<TQAutotitleMapElement>& elements = m->autotitleMap()->elements();
    struct Change {
        std::uint64_t autotitleOffset;  // kNotFound for a bookmark
        std::uint64_t bookmarkIndex;
        Ref<const TQAutotitle> autotitle;
        Ref<const TQBookmark> bookmark;
    };
    std::vector<Change> changes;
    for (const std::uint64_t row : table_->selection()) {
        const std::optional<TQOutlineItem> item = browser_->itemAtIndex(std::size_t(row));
        if (!item || item->isHeader()) continue;
        if (const TQAutotitle* autotitle = item->isAutotitle() ? item->autotitle() : nullptr) {
            const std::uint64_t index = map_->autotitleMapIndexWithOutlineMapIndex(item->indexInOutlineMap);
            if (index < elements.size())
                changes.push_back({elements[index].offset, 0, Ref<const TQAutotitle>(autotitle), nullptr});
        } else if (const TQBookmark* bookmark = item->bookmark()) {
            changes.push_back({kNotFound, map_->bookmarkMapIndexWithOutlineMapIndex(item->indexInOutlineMap), nullptr,
                               Ref<const TQBookmark>(bookmark)});
        }
    }
    if (changes.empty()) return;
    Raise raised(blockSelectionRefresh_);
    const TQTriggersDisabled triggers(*m);
    for (const Change& change : changes) {
        if (change.autotitle)
            m->outline().replaceAutotitleAtOffset(change.autotitleOffset, change.autotitle, marker, false);
        else
            m->replaceBookmarkAtMapIndex(change.bookmarkIndex, change.bookmark, marker);
    }
}

void TQOutlinePaneViewController::navigateToItemAtIndex(std::size_t row, bool focus) {
    TQKavritDocumentModel* m = model();
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    if (!m || !item) return;
    Raise raised(blockSelectionRefresh_);
    if (item->isAutotitle()) {
        m->outline().navigateToAutotitleWithMapIndex(
            map_->autotitleMapIndexWithOutlineMapIndex(item->indexInOutlineMap), focus);
    } else if (item->type == TQOutlineItem::Type::bookmark) {
        m->navigateToBookmarkWithMapIndex(map_->bookmarkMapIndexWithOutlineMapIndex(item->indexInOutlineMap), focus);
    } else if (row == 0) {
        m->selectDocumentTextRange(TQDocumentTextRange::zeroRange().get(), 2, focus);
    }
    if (!focus) focusOnItemsTable();
}

bool TQOutlinePaneViewController::handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    TQNewTableViewCellView* cell = table_ ? table_->cellForRowIndex(row) : nullptr;
    auto* view = cell ? qobject_cast<TQOutlineItemView*>(cell->contentView()) : nullptr;
    if (!view) return false;
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    if (item && !item->isHeader() && view->hitTestTitle(view->mapFrom(table_, event.position.toPoint()), true)) {
        startEditingItemTitleAtRow(row);
        return true;
    }
    navigateToItemAtIndex(row, false);
    return false;
}

bool TQOutlinePaneViewController::handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    if (!(event.modifiers & Qt::AltModifier) || !item || item->isHeader()) return false;
    table_->setSelection({row}, false);
    startEditingItemTitleAtRow(row);
    return true;
}

bool TQOutlinePaneViewController::wantsSpringLoadedOpenForRow(std::size_t row) {
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    return item && item->hasSubnodes && !item->isExpanded;
}

void TQOutlinePaneViewController::springLoadOpenRow(TQNewTableView&, std::size_t row) {
    if (const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row))
        browser_->setDisclosureState(true, *item, false);
}

std::unique_ptr<QMenu> TQOutlinePaneViewController::menuForRow(std::size_t row, TQNewTableView&) {
    flushChanges();
    table_->setSelection({row}, false);
    adjustButtons();
    adjustPaletteClients();
    auto menu = std::make_unique<QMenu>();
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    if (!item || item->isHeader()) return menu;
    if (item->isAutotitle()) {
        addMenuCommand(*menu, TQCommandId::IncreaseLevel, StoryTr::tr("Increase Level"));
        addMenuCommand(*menu, TQCommandId::DecreaseLevel, StoryTr::tr("Decrease Level"));
        menu->addSeparator();
    }
    if (item->isAutotitle()) {
        // One row is selected: the menu's own.
        auto change = std::make_unique<QMenu>(StoryTr::tr("Change"), menu.get());
        // A heading in a text box changes its flow in the box.
        if (item->spec.level >= 0 && !standsInTextBox(*item) &&
            addFlowItemsToMenu(*change, item->spec,
                               [this](TQAutotitleFlowSpec spec) { changeSelectedAutotitlesToSpec(spec); }))
            menu->addMenu(change.release());
        auto insert = std::make_unique<QMenu>(StoryTr::tr("Insert"), menu.get());
        if (TQAutotitleFlowSpecIsStructure(item->spec) && browser_->sectionIndexForItemIndex(row) == 0 &&
            addFlowItemsToMenu(*insert, std::nullopt,
                               [this](TQAutotitleFlowSpec spec) { insertAutotitleWithSpecAfterSelection(spec); }))
            menu->addMenu(insert.release());
        menu->addSeparator();
    }
    if (isOpenRow(row)) {
        addMenuCommand(*menu, TQCommandId::CloseSelectedItem, StoryTr::tr("Close Item"));
    } else {
        addMenuCommand(*menu, TQCommandId::EditOutlineItemTitle, StoryTr::tr("Edit Title"));
        addMenuCommand(*menu, TQCommandId::OpenSelectedItem, StoryTr::tr("Open Item"));
    }
    menu->addSeparator();
    addMenuCommand(*menu, TQCommandId::ToggleDisplayTagsSeparately, StoryTr::tr("Show Tag Levels Separately"));
    addMenuCommand(*menu, TQCommandId::ToggleShowComments, StoryTr::tr("Show Remarks"));
    return menu;
}

bool TQOutlinePaneViewController::addFlowItemsToMenu(QMenu& menu, std::optional<TQAutotitleFlowSpec> checked,
                                                     const std::function<void(TQAutotitleFlowSpec)>& action) {
    TQKavritDocumentModel* m = model();
    const TQAutotitleSetup* setup = m ? m->autotitleSetup() : nullptr;
    if (!setup) return false;
    const auto add = [&](const std::vector<Ref<TQAutotitleFlow>>& flows) {
        for (const Ref<TQAutotitleFlow>& flow : flows) {
            const TQAutotitleFlowSpec spec = setup->specForAutotitleFlow(flow.get());
            QString title = flow->name();
            QAction* item = menu.addAction(title.replace(u'&', QStringLiteral("&&")), [action, spec] { action(spec); });
            if (checked) {
                item->setCheckable(true);
                item->setChecked(TQAutotitleFlowSpecsEqual(spec, *checked));
            }
        }
    };
    add(setup->structureFlows());
    if (const std::vector<Ref<TQAutotitleFlow>> tags = setup->tagFlows(); !tags.empty()) {
        menu.addSeparator();
        add(tags);
    }
    return !menu.actions().isEmpty();
}

void TQOutlinePaneViewController::changeSelectedAutotitlesToSpec(TQAutotitleFlowSpec spec) {
    flushChanges();
    TQKavritDocumentModel* m = model();
    if (!m || !m->autotitleMap() || !table_) return;
    const TQAutotitleSetup* setup = m->autotitleSetup();
    const Ref<const TQAutotitleFlow> flow = setup ? setup->autotitleFlowForSpec(spec) : nullptr;
    if (!flow) return;
    const TQAutotitleFormat* format = flow->regularFormat().get();
    // From the last row back, so that each change leaves the offsets before it as they were.
    struct Change {
        std::uint64_t offset;
        Ref<const TQAutotitle> autotitle;
        const TQMarkerType* marker;
    };
    std::vector<Change> changes;
    const std::vector<TQAutotitleMapElement>& elements = m->autotitleMap()->elements();
    for (const std::uint64_t row : table_->selection()) {
        const std::optional<TQOutlineItem> item = browser_->itemAtIndex(std::size_t(row));
        const TQAutotitle* autotitle = item && item->isAutotitle() ? item->autotitle() : nullptr;
        if (!autotitle || TQAutotitleFlowSpecsEqual(autotitle->streamSpec(), spec)) continue;
        const std::uint64_t index = map_->autotitleMapIndexWithOutlineMapIndex(item->indexInOutlineMap);
        if (index >= elements.size() || elements[index].isInTextBox()) continue;
        changes.push_back({elements[index].offset, Ref<const TQAutotitle>(autotitle), item->markerType()});
    }
    if (changes.empty()) return;
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.offset > b.offset; });
    Raise raised(blockSelectionRefresh_);
    const TQTriggersDisabled triggers(*m);
    for (const Change& change : changes) {
        const AttributedString::Attributes surroundings =
            m->textWrapper().attributedString().attributesAtIndex(change.offset);
        const Ref<const AttributedString> title = change.autotitle->attributedTitle();
        const std::uint64_t length = title ? TQAutotitleCalculateStringModelLengthWithTitle(*title, format)
                                           : change.autotitle->modelStringLength();
        m->outline().replaceAutotitleAtOffset(change.offset,
                                              change.autotitle->autotitleByReplacingSpec(
                                                  spec, surroundings ? *surroundings : Dictionary(), format, length),
                                              change.marker, true);
    }
}

void TQOutlinePaneViewController::insertAutotitleWithSpecAfterSelection(TQAutotitleFlowSpec spec) {
    flushChanges();
    TQKavritDocumentModel* m = model();
    if (!m || !table_ || table_->selection().empty()) return;
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(std::size_t(*table_->selection().begin()));
    if (!item || !item->isAutotitle()) return;
    const std::uint64_t after = map_->autotitleMapIndexWithOutlineMapIndex(item->indexInOutlineMap) + 1;
    const std::uint64_t identification = m->outline().insertAutotitleWithSpecBeforeMapLocation(spec, after);
    reload();
    browser_->revealItemWithID(identification, true);
    reload();
    startEditingAutotitleTitleWithID(identification);
}

void TQOutlinePaneViewController::addMenuCommand(QMenu& menu, TQCommandId command, const QString& title) {
    const TQCommandValidation validation = commands_.validateCommand(command);
    QAction* action = menu.addAction(title, [this, command] { commands_.performCommand(command); });
    action->setEnabled(validation.enabled);
    if (validation.checked) {
        action->setCheckable(true);
        action->setChecked(*validation.checked);
    }
}

void TQOutlinePaneViewController::setupCommands() {
    const auto when = [](bool on) { return TQCommandValidation{.enabled = on}; };
    const auto structure = [this, when](TQOutlineCommand command) {
        return [this, when, command] { return when(validateCommand(command)); };
    };
    commands_.addCommand(
        TQCommandId::IncreaseLevel, [this] { increaseDecreaseLevel(true); },
        structure(TQOutlineCommand::increaseLevel));
    commands_.addCommand(
        TQCommandId::DecreaseLevel, [this] { increaseDecreaseLevel(false); },
        structure(TQOutlineCommand::decreaseLevel));
    commands_.addCommand(
        TQCommandId::OutlineAddSibling, [this] { outlineAddSibling(); }, structure(TQOutlineCommand::addSibling));
    commands_.addCommand(
        TQCommandId::OutlineAddChild, [this] { outlineAddChild(); }, structure(TQOutlineCommand::addChild));
    commands_.addCommand(
        TQCommandId::OutlineAddAunt, [this] { outlineAddAunt(); }, structure(TQOutlineCommand::addAunt));
    commands_.addCommand(
        TQCommandId::OutlineAddNewElement, [this] { outlineAddNewElement(); },
        structure(TQOutlineCommand::addNewElement));
    const auto firstSelected = [this]() -> std::size_t {
        return table_ && !table_->selection().empty() ? std::size_t(*table_->selection().begin()) : kNotFound;
    };
    commands_.addCommand(
        TQCommandId::EditOutlineItemTitle,
        [this, firstSelected] {
            if (const std::size_t row = firstSelected(); row != kNotFound) startEditingItemTitleAtRow(row);
        },
        [this, when, firstSelected] {
            const std::optional<TQOutlineItem> item = browser_->itemAtIndex(firstSelected());
            return when(item && !item->isHeader() && !standsInTextBox(*item));
        });
    commands_.addCommand(
        TQCommandId::OpenSelectedItem, [this] { openCloseSelectedItem(true); },
        [this, when, firstSelected] {
            const std::size_t row = firstSelected();
            return when(canOpenRow(row) && !isOpenRow(row));
        });
    commands_.addCommand(
        TQCommandId::CloseSelectedItem, [this] { openCloseSelectedItem(false); },
        [this, when, firstSelected] { return when(isOpenRow(firstSelected())); });
    commands_.addCommand(
        TQCommandId::ToggleDisplayTagsSeparately,
        [this] {
            flushChanges();
            browser_->setDisplayTagsSeparately(!browser_->displayTagsSeparately());
        },
        [this] { return TQCommandValidation{.checked = browser_->displayTagsSeparately()}; });
    commands_.addCommand(
        TQCommandId::ToggleShowComments,
        [this] {
            flushChanges();
            browser_->setShowComments(!browser_->showComments());
        },
        [this] { return TQCommandValidation{.checked = browser_->showComments()}; });
}

Ref<const TQTagSet> TQOutlinePaneViewController::tagRepertoireForTagFilter(TQTagFilter&) {
    return browser_->tagRepertoire();
}

void TQOutlinePaneViewController::tagFilterChanged(TQTagFilter& filter) {
    flushChanges();
    browser_->setTagFilter(filter.tagSet());
}

void TQOutlinePaneViewController::markerFilterChanged(const std::optional<TQMarkerFilter::MarkerSet>& markers) {
    flushChanges();
    Ref<Set> set;
    if (markers && !markers->empty()) {
        set = makeRef<Set>();
        for (const TQMarkerType* marker : *markers)
            if (marker) set->addObject(ObjectRef(marker));
    }
    browser_->setMarkerFilter(set);
}

TQCommandResponder* TQOutlinePaneViewController::commandsForFocusWidget(const QWidget* focus) {
    if (!root_ || !focus || (focus != root_ && !root_->isAncestorOf(focus))) return nullptr;
    return &commands_;
}

// ---- The open item

unsigned TQOutlinePaneViewController::minWidthForView() const { return browser_->expandedOutlineItem() ? 250 : 170; }

bool TQOutlinePaneViewController::canOpenRow(std::size_t row) const {
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    if (!item || item->isHeader()) return false;
    const TQOutlineOpenItemEditorMaker& maker = item->type == TQOutlineItem::Type::bookmark
                                                    ? TQOutlineBookmarkEditorMakerHook().get()
                                                    : TQOutlineAutotitleEditorMakerHook().get();
    return bool(maker);
}

bool TQOutlinePaneViewController::isOpenRow(std::size_t row) const {
    const std::optional<TQOutlineItem>& open = browser_->expandedOutlineItem();
    return open && row != kNotFound && browser_->indexOfOutlineItem(*open) == row;
}

void TQOutlinePaneViewController::expandOrCollapseOutlineItemAtIndex(std::size_t row, bool expand) {
    if (!table_ || expand == isOpenRow(row)) return;
    if (expand && !canOpenRow(row)) return;
    flushChanges();
    retiredEditors_.clear();
    TQIndexSet rows{row};
    {
        Raise raised(blockExpandedItemRefresh_);
        if (expand) {
            if (const std::optional<TQOutlineItem>& old = browser_->expandedOutlineItem()) {
                const std::size_t oldRow = browser_->indexOfOutlineItem(*old);
                if (oldRow != kNotFound) rows.insert(oldRow);
            }
            browser_->setExpandedOutlineItem(browser_->itemAtIndex(row));
        } else {
            browser_->setExpandedOutlineItem(std::nullopt);
        }
    }
    disposeEditCellController();
    table_->reloadRows(rows, [this, row] {
        if (!table_) return;
        table_->scrollToShowRowAtIndex(row);
        if (owner_) owner_->minWidthChangedForOutlinePane();
    });
}

void TQOutlinePaneViewController::openCloseSelectedItem(bool open) {
    if (!table_ || table_->selection().empty()) return;
    expandOrCollapseOutlineItemAtIndex(*table_->selection().begin(), open);
}

void TQOutlinePaneViewController::doubleClickRow(std::size_t row, const TQTableMouseEvent&, TQNewTableView&) {
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    if (!item || item->isHeader()) return;
    expandOrCollapseOutlineItemAtIndex(row, !isOpenRow(row));
}

TQNewTableViewCellView* TQOutlinePaneViewController::openItemCell(const TQOutlineItem& item) {
    TQKavritDocumentModel* m = model();
    if (!m || item.isHeader()) return nullptr;
    if (!openEditor_ || openEditor_->uniqueID() != item.uniqueID) {
        const TQOutlineOpenItemEditorMaker& maker = item.type == TQOutlineItem::Type::bookmark
                                                        ? TQOutlineBookmarkEditorMakerHook().get()
                                                        : TQOutlineAutotitleEditorMakerHook().get();
        if (!maker) return nullptr;
        openEditor_ = maker({.owner = *this, .model = *m, .item = item});
        if (!openEditor_) return nullptr;
    }
    TQNewTableViewCellView* cell = openEditor_->cellView();
    if (TQOutlineItemView* view = openEditor_->outlineItemView()) {
        view->setType(int(item.type));
        view->setTitle(item.title);
        view->setTagIcon(item.tagIcon());
        view->setMarker(item.marker);
        view->setHasSubnodes(item.hasSubnodes);
        view->setIsExpanded(item.isExpanded);
        view->setIsRTL(isRTL());
        view->setFontSize(outlineFontSize());
        // The cell is asked again on each reload: the item of the last call answers.
        QObject::disconnect(view, &TQOutlineItemView::disclosureClicked, nullptr, nullptr);
        if (item.isAutotitle())
            QObject::connect(view, &TQOutlineItemView::disclosureClicked, view,
                             [this, it = item](bool recursive) { toggleDisclosure(it, recursive); });
    }
    openEditor_->setIsRTL(isRTL());
    return cell;
}

void TQOutlinePaneViewController::cellRemoved(TQNewTableViewCellView* cell) {
    if (openEditor_ && cell == openEditor_->cellView()) return;
    if (titleField_ && cell == titleField_->cell()) return;
    TQNewTableViewDataSource::cellRemoved(cell);
}

void TQOutlinePaneViewController::disposeEditCellController() {
    // The editor may be the one writing (its write flows the text, which reloads the pane): it is
    // kept until the next open or close, or the pane's end.
    if (openEditor_) retiredEditors_.push_back(std::move(openEditor_));
}

void TQOutlinePaneViewController::reloadExpandedItem(TQOutlineBrowserController&) {
    if (blockExpandedItemRefresh_ > 0) return;
    // A reload finds the same item again: its editor stays.
    const std::optional<TQOutlineItem>& open = browser_->expandedOutlineItem();
    if (openEditor_ && open && open->uniqueID == openEditor_->uniqueID()) return;
    disposeEditCellController();
    if (table_) table_->reloadData();
    if (owner_) owner_->minWidthChangedForOutlinePane();
}

void TQOutlinePaneViewController::openItemModified(TQOutlineOpenItemEditor& editor) {
    TQKavritDocumentModel* m = model();
    const std::optional<TQOutlineItem>& open = browser_->expandedOutlineItem();
    if (!m || !open) return;
    const TQOutlineItem item = *open;
    Raise raised(blockSelectionRefresh_);
    if (item.type == TQOutlineItem::Type::bookmark) {
        const Ref<const TQBookmark> bookmark = editor.bookmark();
        if (TQObjectsOrNilsDeeplyEqual(bookmark.get(), item.bookmark(), false) && editor.marker() == item.markerType())
            return;
        m->replaceBookmarkAtMapIndex(map_->bookmarkMapIndexWithOutlineMapIndex(item.indexInOutlineMap), bookmark,
                                     editor.marker());
    } else if (item.isAutotitle()) {
        const Ref<const TQAutotitle> autotitle = editor.autotitle();
        if (!autotitle || (TQObjectsOrNilsDeeplyEqual(autotitle.get(), item.autotitle(), false) &&
                           editor.marker() == item.markerType()))
            return;
        const std::uint64_t index = map_->autotitleMapIndexWithOutlineMapIndex(item.indexInOutlineMap);
        if (m->autotitleMap() && index < m->autotitleMap()->elementsCount())
            m->outline().replaceAutotitleAtOffset(m->autotitleMap()->elements()[index].offset, autotitle,
                                                  editor.marker(), false);
    }
}

void TQOutlinePaneViewController::openItemEditorCollapse(TQOutlineOpenItemEditor&) {
    if (const std::optional<TQOutlineItem>& open = browser_->expandedOutlineItem())
        expandOrCollapseOutlineItemAtIndex(browser_->indexOfOutlineItem(*open), false);
}

// ---- Commands

std::optional<TQOutlineItem> TQOutlinePaneViewController::currentOutlineItem() const {
    if (isEditingTitle()) return titleItem_;
    if (!table_ || table_->selection().empty()) return std::nullopt;
    return browser_->itemAtIndex(*table_->selection().begin());
}

bool TQOutlinePaneViewController::standsInTextBox(const TQOutlineItem& item) const {
    const TQKavritDocumentModel* m = model();
    if (!m || !m->autotitleMap() || !item.isAutotitle()) return false;
    const std::uint64_t index = map_->autotitleMapIndexWithOutlineMapIndex(item.indexInOutlineMap);
    const std::vector<TQAutotitleMapElement>& elements = m->autotitleMap()->elements();
    return index < elements.size() && elements[index].isInTextBox();
}

bool TQOutlinePaneViewController::validateCommand(TQOutlineCommand command) const {
    const std::optional<TQOutlineItem> item = currentOutlineItem();
    // Headers stand for no heading here.
    if (!item || item->isHeader() || !model()) return false;
    const bool structure = TQAutotitleFlowSpecIsStructure(item->spec);
    const bool boxed = standsInTextBox(*item);
    switch (command) {
    case TQOutlineCommand::addSibling:
    case TQOutlineCommand::addNewElement: return structure;
    case TQOutlineCommand::addChild: return structure && item->spec.level + 1 < kTQAutotitleLevelCount;
    case TQOutlineCommand::addAunt: return structure && item->spec.level > 0;
    case TQOutlineCommand::increaseLevel:
    case TQOutlineCommand::decreaseLevel: {
        if (!structure || boxed) return false;
        const Range range = map_->quantizeMapIndex(item->indexInOutlineMap);
        const std::int64_t limit = command == TQOutlineCommand::increaseLevel ? kTQAutotitleLevelCount - 1 : 0;
        for (std::uint64_t p = range.location; p < range.location + range.length && p < map_->count(); ++p) {
            const TQAutotitleFlowSpec spec = map_->elements()[p].fSpec;
            if (TQAutotitleFlowSpecIsStructure(spec) && spec.level == limit) return false;
        }
        return true;
    }
    }
    return false;
}

void TQOutlinePaneViewController::insertHeading(TQAutotitleFlowSpec spec, std::uint64_t autotitleIndex) {
    TQKavritDocumentModel* m = model();
    if (!m) return;
    const std::uint64_t identification = m->outline().insertAutotitleWithSpecBeforeMapLocation(spec, autotitleIndex);
    reload();
    startEditingAutotitleTitleWithID(identification);
}

void TQOutlinePaneViewController::addHeading(TQOutlineCommand command) {
    const std::optional<TQOutlineItem> item = currentOutlineItem();
    flushChanges();
    TQKavritDocumentModel* m = model();
    if (!item || item->isHeader() || !m || !m->autotitleMap() || !TQAutotitleFlowSpecIsStructure(item->spec)) return;
    if (!validateCommand(command) && command != TQOutlineCommand::addNewElement) return;
    const std::vector<TQAutotitleMapElement>& elements = m->autotitleMap()->elements();
    const std::int64_t level = item->spec.level;
    const std::uint64_t start = map_->autotitleMapIndexWithOutlineMapIndex(item->indexInOutlineMap) + 1;
    std::uint64_t at = elements.size();
    std::optional<std::int64_t> foundLevel;
    for (std::uint64_t i = start; i < elements.size(); ++i) {
        const TQAutotitleFlowSpec spec = elements[i].flowSpec;
        if (!TQAutotitleFlowSpecIsStructure(spec)) continue;
        const bool stop = command == TQOutlineCommand::addSibling ? spec.level <= level
                          : command == TQOutlineCommand::addAunt  ? spec.level < level
                                                                  : true;
        if (stop) {
            at = i;
            foundLevel = spec.level;
            break;
        }
    }
    TQAutotitleFlowSpec spec{level, 0};
    if (command == TQOutlineCommand::addChild) spec.level = level + 1;
    if (command == TQOutlineCommand::addAunt) spec.level = level - 1;
    if (command == TQOutlineCommand::addNewElement && foundLevel && *foundLevel > level) spec.level = level + 1;
    insertHeading(spec, at);
}

void TQOutlinePaneViewController::outlineAddSibling() { addHeading(TQOutlineCommand::addSibling); }
void TQOutlinePaneViewController::outlineAddChild() { addHeading(TQOutlineCommand::addChild); }
void TQOutlinePaneViewController::outlineAddAunt() { addHeading(TQOutlineCommand::addAunt); }
void TQOutlinePaneViewController::outlineAddNewElement() { addHeading(TQOutlineCommand::addNewElement); }

void TQOutlinePaneViewController::plusButton() {
    TQKavritDocumentModel* m = model();
    if (!m) return;
    flushChanges();
    if (browser_->itemCount() == 0) {
        insertHeading({0, 0}, 0);
        return;
    }
    const std::optional<TQOutlineItem> item = currentOutlineItem();
    if (!item || item->isHeader()) {
        const Ref<const TQDocumentTextRange> location = m->outline().insertAutotitleWithSpec({0, 0});
        if (!location) return;
        reload();
        const std::uint64_t index =
            m->autotitleMap()->textRangeToMapRange({location->range().location.rootOffset, 0}).location;
        if (index < m->autotitleMap()->elementsCount())
            startEditingAutotitleTitleWithID(m->autotitleMap()->elements()[index].identification);
        return;
    }
    if (TQAutotitleFlowSpecIsStructure(item->spec)) {
        outlineAddNewElement();
        return;
    }
    if (browser_->displayTagsSeparately()) {
        TQSystemBeep();
        return;
    }
    const std::vector<TQOutlineMapElement>& elements = map_->elements();
    std::int64_t before = 0, after = 0;
    std::uint64_t next = elements.size();
    for (std::uint64_t p = item->indexInOutlineMap; p-- > 0;)
        if (TQAutotitleFlowSpecIsStructure(elements[p].fSpec)) {
            before = elements[p].fSpec.level;
            break;
        }
    for (std::uint64_t p = item->indexInOutlineMap + 1; p < elements.size(); ++p)
        if (TQAutotitleFlowSpecIsStructure(elements[p].fSpec)) {
            next = p;
            after = elements[p].fSpec.level;
            break;
        }
    insertHeading({std::max(before, after), 0}, map_->autotitleMapIndexWithOutlineMapIndex(next));
}

void TQOutlinePaneViewController::increaseDecreaseLevel(bool increase) {
    const std::optional<TQOutlineItem> item = currentOutlineItem();
    const bool wasEditing = isEditingTitle();
    flushChanges();
    TQKavritDocumentModel* m = model();
    if (!item || item->isHeader() || !m || !TQAutotitleFlowSpecIsStructure(item->spec)) return;
    if (!validateCommand(increase ? TQOutlineCommand::increaseLevel : TQOutlineCommand::decreaseLevel)) {
        TQSystemBeep();
        return;
    }
    const Range range = map_->autotitleMapRangeWithOutlineMapRange(map_->quantizeMapIndex(item->indexInOutlineMap));
    m->outline().promoteOrDemoteMapRange(range, !increase);
    reload();
    if (wasEditing) startEditingAutotitleTitleWithID(item->uniqueID);
}

void TQOutlinePaneViewController::deleteSelectedRows(TQNewTableView&) {
    flushChanges();
    focusOnItemsTable();
    TQKavritDocumentModel* m = model();
    const TQIndexSet selection = table_ ? table_->selection() : TQIndexSet();
    const std::optional<TQOutlineItem> item =
        selection.size() == 1 ? browser_->itemAtIndex(*selection.begin()) : std::nullopt;
    if (!m || !item || item->isHeader() || !TQAutotitleFlowSpecIsStructure(item->spec)) {
        TQSystemBeep();
        return;
    }
    const std::size_t row = *selection.begin();
    const Range range = map_->autotitleMapRangeWithOutlineMapRange(map_->quantizeMapIndex(item->indexInOutlineMap));
    if (!m->outline().deleteMapRange(range)) return;
    reload();
    if (row > 0) {
        table_->setSelection({row - 1}, false);
        adjustButtons();
        adjustPaletteClients();
    }
}

void TQOutlinePaneViewController::insertTab() {
    const std::optional<TQOutlineItem> item = currentOutlineItem();
    if (!item || item->isHeader() || !table_) return;
    const std::size_t row = browser_->indexOfOutlineItem(*item);
    if (row != kNotFound) navigateToItemAtIndex(row, true);
}

// ---- Title editing

bool TQOutlinePaneViewController::isEditingTitle() const { return titleField_ != nullptr; }

void TQOutlinePaneViewController::startEditingAutotitleTitleWithID(std::uint64_t uniqueID) {
    const std::uint64_t position = map_->outlineMapIndexWithObjectUniqueID(uniqueID, true, 0);
    if (position == kNotFound) return;
    const std::size_t row = browser_->outlineMapIndexToOutlineItemIndex(position);
    if (row == kNotFound) return;
    table_->setSelection({row}, false);
    startEditingItemTitleAtRow(row);
}

void TQOutlinePaneViewController::startEditingItemTitleAtRow(std::size_t row) {
    if (!table_ || (isEditingTitle() && titleRow_ == row)) return;
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
    if (!item || item->isHeader()) return;
    if (standsInTextBox(*item)) {
        TQSystemBeep();
        return;
    }
    if (titleField_) finishTitleEdit(true);
    // The autotitle's title with its attributes, a bookmark's name as plain text; without the
    // end-of-text character.
    Ref<const AttributedString> richTitle = AttributedString::make();
    if (const TQAutotitle* autotitle = item->autotitle()) {
        if (const Ref<const AttributedString>& t = autotitle->attributedTitle()) richTitle = t;
    } else if (const TQBookmark* bookmark = item->bookmark()) {
        richTitle = AttributedString::make(bookmark->xRefTargetID());
    }
    if (richTitle->string().endsWith(QChar(TQEndOfTextCharacter)))
        richTitle = richTitle->attributedSubstringFromRange({0, richTitle->length() - 1});
    const QString title = richTitle->string();
    TQNewTableViewCellView* cell = makeRowCell(item);
    auto* view = qobject_cast<TQOutlineItemView*>(cell->contentView());
    titleItem_ = *item;
    titleRow_ = row;
    titleField_ = new TQOutlineTitleField(*this, cell, view, item->bookmark() != nullptr);
    titleField_->box()->setFont(TQOutlineItemView::titleFont(outlineFontSize(), false));
    titleField_->box()->setLayoutDirection(isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    // An autotitle's number and format text around the title, as its caption shows them.
    QString before, after;
    if (item->autotitle() && item->spec.level >= 0)
        if (TQKavritDocumentModel* m = model(); m && m->autotitleMap()) {
            const std::uint64_t index = map_->autotitleMapIndexWithOutlineMapIndex(item->indexInOutlineMap);
            const QString caption = m->outline().outlineCaptionForAutotitleMapIndex(index);
            const qsizetype at = title.isEmpty() ? caption.size() : caption.indexOf(title);
            // The placeholders and control characters of the caption are no text to show.
            const auto shown = [](QString text) {
                text.removeIf([](QChar c) {
                    return c.category() == QChar::Other_PrivateUse || c.category() == QChar::Other_Control ||
                           c.category() == QChar::Other_Format;
                });
                return text;
            };
            if (at >= 0) {
                before = shown(caption.left(at));
                after = shown(caption.mid(at + title.size())).trimmed();
            }
        }
    // The row shows the field's cell from now on.
    table_->reloadData();
    table_->scrollToShowRowAtIndex(row);
    const QRectF rect = view->titleRect();
    titleField_->box()->setGeometry(
        int(rect.x()), int(rect.y()), int(rect.width()),
        std::max(int(rect.height()), QFontMetrics(titleField_->box()->font()).height() + 4));
    std::optional<double> rowSize;
    if (forceOutlineFontAndSize() && !item->bookmark())
        // The field draws a point as a pixel; the row's font is in the screen's points.
        rowSize = TQOutlineItemView::titleFont(outlineFontSize(), false).pointSizeF() *
                  titleField_->box()->logicalDpiY() / 72.0;
    titleField_->startEditing(richTitle, before, after, rowSize);
}

void TQOutlinePaneViewController::finishTitleEdit(bool write) {
    if (!titleField_ || finishingTitle_) return;
    finishingTitle_ = true;
    const Ref<const AttributedString> edited = titleField_->title();
    const QString typed = titleField_->plainTitle();
    const TQOutlineItem item = titleItem_;
    // Gone once control returns: the field may be handling the key that ended the edit.
    std::unique_ptr<TQOutlineTitleField> field(std::exchange(titleField_, nullptr));
    field->detach();
    field.release()->deleteLater();
    // The row gets a cell of its own again.
    if (table_) table_->reloadData();
    TQKavritDocumentModel* m = model();
    if (write && m) {
        if (const TQAutotitle* autotitle = item.autotitle()) {
            const Ref<const AttributedString>& old = autotitle->attributedTitle();
            const Ref<const AttributedString> oldTitle = old && old->length() > 0
                                                             ? old->attributedSubstringFromRange({0, old->length() - 1})
                                                             : AttributedString::make();
            // An unchanged title, its attributes too, writes nothing.
            if (edited && !edited->isEqualToAttributedString(*oldTitle)) {
                auto title = makeRef<AttributedString>(*edited);
                // The end-of-text character keeps the old one's attributes.
                title->appendAttributedString(old && old->length() > 0
                                                  ? *old->attributedSubstringFromRange({old->length() - 1, 1})
                                                  : AttributedString(QString(QChar(TQEndOfTextCharacter))));
                const TQAutotitleSetup* setup = m->autotitleSetup();
                const Ref<const TQAutotitleFlow> flow =
                    setup ? setup->autotitleFlowForSpec(autotitle->streamSpec()) : nullptr;
                const std::uint64_t length = TQAutotitleCalculateStringModelLengthWithTitle(
                    *title, flow ? flow->regularFormat().get() : nullptr);
                const Ref<const TQAutotitle> replaced =
                    autotitle->autotitleByReplacingAttributedTitleModelStringLength(title, length);
                const std::uint64_t autotitleIndex = map_->autotitleMapIndexWithOutlineMapIndex(item.indexInOutlineMap);
                if (m->autotitleMap() && autotitleIndex < m->autotitleMap()->elementsCount()) {
                    Raise raised(blockSelectionRefresh_);
                    m->outline().replaceAutotitleAtOffset(m->autotitleMap()->elements()[autotitleIndex].offset,
                                                          replaced, item.markerType(), false);
                }
            }
        } else if (const TQBookmark* bookmark = item.bookmark()) {
            if (typed.isEmpty()) {
                TQSystemBeep();
            } else if (typed != bookmark->xRefTargetID()) {
                Raise raised(blockSelectionRefresh_);
                m->replaceBookmarkAtMapIndex(map_->bookmarkMapIndexWithOutlineMapIndex(item.indexInOutlineMap),
                                             bookmark->bookmarkWithNewXrefTargetID(typed), item.markerType());
            }
        }
        reload();
    }
    finishingTitle_ = false;
}

bool TQOutlinePaneViewController::mergeEmptyTitleWithPreviousHeading() {
    TQKavritDocumentModel* m = model();
    const TQOutlineItem item = titleItem_;
    if (!m || !m->autotitleMap() || item.type != TQOutlineItem::Type::structure) return false;
    const Range range = map_->autotitleMapRangeWithOutlineMapRange(map_->quantizeMapIndex(item.indexInOutlineMap));
    if (range.length != 1 || m->outline().mapLocationHasContent(range.location)) return false;
    finishTitleEdit(false);
    if (!m->outline().deleteMapRange({range.location, 1})) return true;
    reload();
    const std::vector<TQAutotitleMapElement>& elements = m->autotitleMap()->elements();
    for (std::uint64_t i = std::min<std::uint64_t>(range.location, elements.size()); i-- > 0;) {
        if (!TQAutotitleFlowSpecIsStructure(elements[i].flowSpec)) continue;
        const std::size_t row =
            browser_->outlineMapIndexToOutlineItemIndex(map_->outlineMapIndexWithAutotitleMapIndex(i));
        if (row == kNotFound) break;
        table_->setSelection({row}, false);
        startEditingItemTitleAtRow(row);
        if (titleField_) titleField_->moveToEnd();
        break;
    }
    if (!titleField_) focusOnItemsTable();
    return true;
}

// ---- Drag and drop

TQIndexSet TQOutlinePaneViewController::filterDragRows(TQNewTableView&, TQIndexSet rows) {
    if (browser_->isFiltered()) return {};
    TQIndexSet dragged;
    for (std::uint64_t row : rows) {
        const Range range = browser_->quantizeIndexToIncludeSubelements(row);
        for (std::uint64_t r = range.location; r < range.location + range.length; ++r) dragged.insert(r);
    }
    return dragged;
}

std::unique_ptr<QMimeData> TQOutlinePaneViewController::dragDataForRows(TQNewTableView&, const TQIndexSet& rows) {
    std::optional<Range> range;
    for (std::uint64_t row : rows) {
        const std::optional<TQOutlineItem> item = browser_->itemAtIndex(row);
        if (!item || item->isHeader()) continue;
        const Range r = map_->quantizeMapIndex(item->indexInOutlineMap);
        if (r.location == kNotFound) continue;
        if (!range) {
            range = r;
        } else {
            const std::uint64_t start = std::min(range->location, r.location);
            const std::uint64_t end = std::max(range->location + range->length, r.location + r.length);
            range = Range{start, end - start};
        }
    }
    if (!range || range->length == 0) return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setData(kTQOutlineRowsDragType,
                  QStringLiteral("{%1, %2}\n%3").arg(range->location).arg(range->length).arg(token_).toUtf8());
    return data;
}

std::optional<Range> TQOutlinePaneViewController::draggedRange(const QMimeData& data) const {
    const QStringList lines = QString::fromUtf8(data.data(kTQOutlineRowsDragType)).split(QLatin1Char('\n'));
    if (lines.size() != 2 || lines[1] != token_) return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^\\{(\\d+), (\\d+)\\}$"));
    const QRegularExpressionMatch match = form.match(lines[0]);
    if (!match.hasMatch()) return std::nullopt;
    const Range range{match.captured(1).toULongLong(), match.captured(2).toULongLong()};
    if (range.length == 0 || range.location + range.length > map_->count()) return std::nullopt;
    return range;
}

std::uint64_t TQOutlinePaneViewController::targetMapIndexForRowIndex(std::size_t row) const {
    const std::optional<TQOutlineItem> item = row < browser_->itemCount() ? browser_->itemAtIndex(row) : std::nullopt;
    if (item && !item->isHeader()) return item->indexInOutlineMap;
    return map_->count();
}

TQNewTableViewDragPosition TQOutlinePaneViewController::validateDropPosition(TQNewTableViewDragPosition position,
                                                                             const QMimeData& data) {
    using Relative = TQNewTableViewDragPosition::Relative;
    const std::optional<TQOutlineItem> item = browser_->itemAtIndex(position.row);
    if (!position.isDrop() || !item || item->isHeader()) return TQMakeEmptyDragPosition();
    position.indentLevel = 0;
    if (item->spec.level < 0) return TQMakeEmptyDragPosition();
    if (item->spec.index != 0 && browser_->displayTagsSeparately()) return TQMakeEmptyDragPosition();
    if (position.relativePosition == Relative::on && (item->isExpanded || item->spec.index > 0))
        position.relativePosition = Relative::above;
    const std::uint64_t target =
        targetMapIndexForRowIndex(position.relativePosition == Relative::above ? position.row : position.row + 1);
    const std::optional<Range> range = draggedRange(data);
    if (!range) return TQMakeEmptyDragPosition();
    const std::uint64_t end = range->location + range->length;
    if (target == end || (range->location <= target && target < end)) return TQMakeEmptyDragPosition();
    return position;
}

bool TQOutlinePaneViewController::acceptDrop(TQNewTableViewDragPosition position, const QMimeData& data) {
    using Relative = TQNewTableViewDragPosition::Relative;
    TQKavritDocumentModel* m = model();
    const TQNewTableViewDragPosition valid = validateDropPosition(position, data);
    if (!m || !valid.isDrop()) return false;
    const std::uint64_t target =
        targetMapIndexForRowIndex(valid.relativePosition == Relative::above ? valid.row : valid.row + 1);
    const std::optional<Range> range = draggedRange(data);
    if (!range) return false;
    const bool moved = m->outline().moveMapRange(map_->autotitleMapRangeWithOutlineMapRange(*range),
                                                 map_->autotitleMapIndexWithOutlineMapIndex(target));
    reload();
    return moved;
}

}  // namespace kavrit

#include "TQOutlinePaneViewController.moc"

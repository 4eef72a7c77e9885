/*
 * Lays out a row of track-changes controls, paints their background and keeps them in line with an
 * owner that holds the document's state. State comes in through adjust(), which reads the mode,
 * the authors and the pane's visibility from the owner and refills the author popup only when a
 * flag marks it stale. User actions go out through small handlers that call the owner; the pause
 * and pane handlers then read the owner again to refresh their own button. The constructor does
 * not call adjust(), so the author popup stays empty until a caller does.
 */
#include "app/pagesetup/TQTrackChangesStrip.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/pagesetup/TQPageSetupImages.h"

#include "app/controls/TQInterfaceColors.h"
#include "app/services/TQPopupButton.h"

#include "model/content/TQAuthorColor.h"
#include "model/content/TQChangeAuthor.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace kavrit {

namespace {

// Marks the "All" entry in the item role after Qt::UserRole, so that adjustAuthorsPopup() finds it
// by tag and not by its translated title.
constexpr int kAllAuthorsTag = 1;

QColor qColorOf(const TQContextColor& c) { return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha); }

// The author's item picture: 20 x 8, the colour framed in black.
QIcon imageForAuthorColor(const TQRGBAColor& color) {
    QPixmap pixmap(20, 8);
    // The alpha is fixed at 1, so an author colour with transparency still gives an opaque
    // picture.
    pixmap.fill(QColor::fromRgbF(color.Red, color.Green, color.Blue, 1));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // A one-pixel pen draws one pixel more than the given width and height: 19 x 7 frames exactly
    // the 20 x 8 pixmap, while 20 x 8 would put the right and bottom edges outside it.
    painter.drawRect(0, 0, 19, 7);
    return QIcon(pixmap);
}

// The parent widget owns the button, so the strip keeps plain pointers and deletes none.
QToolButton* makeButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

}  // namespace

TQTrackChangesStrip::TQTrackChangesStrip(TQTrackChangesStripOwner& owner, QWidget* parent)
    : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("trackChangesStrip"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 3);
    pause_ = makeButton(QStringLiteral("pauseButton"), PageSetupTr::tr("Pause"), this);
    pause_->setCheckable(true);
    displayMode_ = new TQTrackChangesDisplayModePopup(this);
    displayMode_->setObjectName(QStringLiteral("displayModePopup"));
    authors_ = new TQPopupButton(this);
    authors_->setObjectName(QStringLiteral("authorPopup"));
    authors_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    previous_ = makeButton(QStringLiteral("prevButton"), PageSetupTr::tr("Previous"), this);
    previous_->setArrowType(Qt::LeftArrow);
    next_ = makeButton(QStringLiteral("nextButton"), PageSetupTr::tr("Next"), this);
    next_->setArrowType(Qt::RightArrow);
    pane_ = makeButton(QStringLiteral("showPaneCheckbox"), PageSetupTr::tr("Show Pane"), this);
    pane_->setCheckable(true);
    // A tool button shows its icon alone by default, which would hide the titles that tell Pause
    // from Resume.
    for (QToolButton* b : {pause_, previous_, next_, pane_}) b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(pause_);
    layout->addWidget(displayMode_);
    layout->addWidget(authors_);
    layout->addWidget(previous_);
    layout->addWidget(next_);
    layout->addStretch();
    layout->addWidget(pane_);
    // clicked and activated come from user actions, not from setChecked() or setCurrentIndex(), so
    // the adjust methods can set these controls without sending the values back to the owner.
    connect(pause_, &QToolButton::clicked, this, &TQTrackChangesStrip::pauseClicked);
    connect(displayMode_, &QComboBox::activated, this, &TQTrackChangesStrip::displayModeChosen);
    connect(authors_, &QComboBox::activated, this, &TQTrackChangesStrip::authorChosen);
    connect(previous_, &QToolButton::clicked, this, [this] { jump(false); });
    connect(next_, &QToolButton::clicked, this, [this] { jump(true); });
    connect(pane_, &QToolButton::clicked, this, &TQTrackChangesStrip::paneClicked);
}

TQTrackChangesStrip::~TQTrackChangesStrip() = default;

void TQTrackChangesStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, qColorOf(trackChangesStripBackgroundGradientStartColor()));
    gradient.setColorAt(1, qColorOf(trackChangesStripBackgroundGradientEndColor()));
    painter.fillRect(rect(), gradient);
    // Painted after the gradient, which covers the whole rectangle and would hide this line along
    // the bottom pixel row.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgbF(0.4, 0.4, 0.4));
}

void TQTrackChangesStrip::adjust() {
    // Filling the popup may add the current author, whose notice would rebuild it again.
    ++blockAuthorListUpdate_;
    const bool on = owner_.trackChangesMode() != 0;
    if (on) {
        // The refill has to come before adjustAuthorsPopup(), which searches the popup's entries.
        // With tracking off both are skipped and the stale flag stays set, so the refill waits for
        // the first adjust() with tracking on.
        if (needToRebuildAuthorsPopup_) rebuildAuthorsPopup();
        displayMode_->setValue(owner_.trackChangesDisplayMode());
        adjustAuthorsPopup();
    }
    // Paused counts as on here, so changes can still be filtered and stepped through.
    for (QWidget* control : std::initializer_list<QWidget*>{displayMode_, authors_, previous_, next_})
        control->setEnabled(on);
    adjustShowPaneButton();
    adjustPauseButton();
    --blockAuthorListUpdate_;
}

// A notice that arrives while adjust() runs is dropped without marking the popup stale.
void TQTrackChangesStrip::authorListChanged() {
    if (blockAuthorListUpdate_ > 0) return;
    needToRebuildAuthorsPopup_ = true;
    adjust();
}

// "All" carries no object and so gives null. The unchecked cast relies on rebuildAuthorsPopup()
// storing nothing but authors in the popup, and the pointer returned holds no reference of its
// own.
const TQChangeAuthor* TQTrackChangesStrip::selectedAuthor() const {
    const ObjectRef selected = authors_->selectedRepresentedObject();
    return selected ? static_cast<const TQChangeAuthor*>(selected.get()) : nullptr;
}

void TQTrackChangesStrip::rebuildAuthorsPopup() {
    needToRebuildAuthorsPopup_ = false;
    ++rebuilds_;
    authors_->removeAllItems();
    // "All" has to stay the first entry: the tag goes to index 0, and adjustAuthorsPopup() falls
    // back to that index.
    authors_->addItemWithTitle(PageSetupTr::tr("All"));
    authors_->setItemData(0, kAllAuthorsTag, Qt::UserRole + 1);
    authors_->addSeparatorItem();
    for (const Ref<const TQChangeAuthor>& author : owner_.changeAuthorsList(true)) {
        authors_->addItemWithTitle(author->name(), ObjectRef(author));
        if (const TQAuthorColor* color = author->color())
            authors_->setItemIcon(authors_->count() - 1, imageForAuthorColor(color->cannonicColor()));
    }
}

// The popup can show one choice only, so a mixed state is shown by its first visible author. Of
// three authors, three visible select "All", while two visible select the earlier of the two. An
// empty list also selects "All", since 0 equals 0.
void TQTrackChangesStrip::adjustAuthorsPopup() {
    const std::vector<Ref<const TQChangeAuthor>> list = owner_.changeAuthorsList(false);
    std::size_t visible = 0;
    const TQChangeAuthor* first = nullptr;
    for (const Ref<const TQChangeAuthor>& author : list)
        if (author->markupVisible()) {
            if (!first) first = author.get();
            ++visible;
        }
    if (visible == list.size()) {
        authors_->setCurrentIndex(authors_->findData(kAllAuthorsTag, Qt::UserRole + 1));
        return;
    }
    if (first) {
        // Authors are matched by object and not by name, so the owner has to list the same objects
        // the popup was filled with.
        for (int i = 0; i < authors_->count(); ++i)
            if (authors_->representedObjectAt(i).get() == first) return authors_->setCurrentIndex(i);
    }
    authors_->setCurrentIndex(0);
    if (!first) TQLogMessage(1, QStringLiteral("TQTrackChangesStripController: adjustAuthorsPopup, no user selected"));
}

void TQTrackChangesStrip::adjustShowPaneButton() {
    const bool on = owner_.trackChangesMode() != 0;
    // With tracking off the owner is not asked about the pane, and the disabled button reads "Show
    // Pane".
    const bool shown = on && owner_.annotationsPaneVisible();
    pane_->setEnabled(on);
    pane_->setChecked(shown);
    pane_->setText(shown ? PageSetupTr::tr("Hide Pane") : PageSetupTr::tr("Show Pane"));
    paneImage_ = shown ? QStringLiteral("TC_showhidpane_CloseN") : QStringLiteral("TC_showhidpane_OpenN");
    pane_->setIcon(TQPageSetupButtonIcon(paneImage_, shown ? QStringLiteral("TC_showhidpane_CloseH")
                                                           : QStringLiteral("TC_showhidpane_OpenH")));
}

void TQTrackChangesStrip::adjustPauseButton() {
    const std::int32_t mode = owner_.trackChangesMode();
    const bool paused = mode == 2;
    pause_->setEnabled(mode != 0);
    pause_->setChecked(paused);
    pause_->setText(paused ? PageSetupTr::tr("Resume") : PageSetupTr::tr("Pause"));
    pauseImage_ = paused ? QStringLiteral("TC_paused_buttonN") : QStringLiteral("TC_pause_buttonN");
    pause_->setIcon(TQPageSetupButtonIcon(pauseImage_, paused ? QStringLiteral("TC_paused_buttonH")
                                                              : QStringLiteral("TC_pause_buttonH")));
}

// Swaps 1 and 2 and leaves other modes alone. The button is refreshed in every case, because the
// click has already toggled its checked state, which may differ from the mode the owner now
// reports.
void TQTrackChangesStrip::pauseClicked() {
    const std::int32_t mode = owner_.trackChangesMode();
    if (mode == 1 || mode == 2) owner_.setTrackChangesMode(mode == 1 ? 2 : 1);
    adjustPauseButton();
}

void TQTrackChangesStrip::displayModeChosen() {
    if (owner_.trackChangesMode() != 0) owner_.setTrackChangesDisplayMode(displayMode_->value());
}

void TQTrackChangesStrip::authorChosen() { owner_.setMarkupVisibleForAuthor(selectedAuthor()); }

void TQTrackChangesStrip::jump(bool forward) {
    if (!owner_.jumpToNextRevisionOfAuthor(selectedAuthor(), forward)) TQSystemBeep();
}

void TQTrackChangesStrip::paneClicked() {
    owner_.setAnnotationsPaneVisible(!owner_.annotationsPaneVisible());
    adjustShowPaneButton();
}

}  // namespace kavrit

/*
 * Puts the margins and orientation controls between the user and an owner that holds the only real
 * value. An edit reads the owner's current value, makes a changed copy and passes it through
 * sendOrRefuse, which either hands it to send or restores the controls and shows a reason. Both
 * ways end in adjust, which rewrites the controls from the owner, so a change the owner did not
 * take disappears from view. The controls exist only after loadPanel, and adjust tests panel_
 * before touching them.
 */
#include "app/pagesetup/TQMarginsAndOrientationPanelImp.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/pagesetup/TQPageSetupPanelWindow.h"
#include "app/pagesetup/TQPageWidgetGeometry.h"

#include "app/services/TQInterfaceImage.h"

#include "layout/TQNewPageModel.h"

#include "model/vocabulary/TQMeasureUnit.h"

#include "platform/foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

namespace kavrit {

namespace {

const QString kMarginsPanelFrameName = QStringLiteral("MarginsAndOrientationPanel");

// The orientation button's picture, highlighted for the page's orientation.
QIcon orientationIcon(const char* orientation, bool highlighted) {
    // For a landscape page the name for the landscape button ends in "landscape_h" and the one for
    // the portrait button in "portrait_n".
    const TQInterfaceImage image = TQInterfaceImage::named(
        QStringLiteral("page_style_editor_orientation_%1_%2").arg(QLatin1String(orientation), highlighted ? "h" : "n"));
    QIcon icon;
    // A scale without a picture is skipped; with neither, the icon stays empty and the button
    // shows only its text.
    for (const double scale : {1.0, 2.0})
        if (const QImage* best = image.bestRepresentation(scale)) icon.addPixmap(QPixmap::fromImage(*best));
    return icon;
}

// Why the changed margins leave the paper no text area as the layout keeps it; empty when they leave
// one. Only a pair the change touches (both when it turns the page) is looked at, so that a page
// that already has no room is mended one field at a time.
QString noTextAreaReason(const TQPageMarginsAndOrientation& m, const TQPageMarginsAndOrientation& before, Size paper,
                         const TQMeasureUnitFormatter& formatter) {
    // The size follows the changed orientation, so a turn is judged against the page it leads to,
    // not the one on show.
    const Size page = TQDisplayedPageSize(paper, m.landscapeOrientation());
    const double least = TQNewPageModel::kLeastContentExtent;
    const bool turned = m.landscapeOrientation() != before.landscapeOrientation();
    // Changing only facing pages leaves both flags false, so that edit is never refused here.
    const bool sides = turned || m.innerMargin() != before.innerMargin() || m.outerMargin() != before.outerMargin();
    const bool ends = turned || m.topMargin() != before.topMargin() || m.bottomMargin() != before.bottomMargin();
    // The exact fit is allowed: if the least extent were 10 on a page 600 wide, margins of 300 and
    // 290 pass, while 300 and 291 are refused with 590 as the most. Written as a negated "fits" so
    // that a margin that is not a number is refused too.
    if (sides && !(m.innerMargin() + m.outerMargin() + least <= page.width)) {
        const QString most = formatter.stringForPointValue(page.width - least);
        const QString width = formatter.stringForPointValue(page.width);
        return m.facingPages() ? PageSetupTr::tr("The inside and outside margins leave no room for text: together "
                                                 "they may be at most %1 on a page %2 wide.")
                                     .arg(most, width)
                               : PageSetupTr::tr("The left and right margins leave no room for text: together they "
                                                 "may be at most %1 on a page %2 wide.")
                                     .arg(most, width);
    }
    // Reached only when the sides passed or were not looked at; if both pairs fail, the reason
    // names the sides alone.
    if (ends && !(m.topMargin() + m.bottomMargin() + least <= page.height))
        return PageSetupTr::tr("The top and bottom margins leave no room for text: together they may be at most %1 "
                               "on a page %2 high.")
            .arg(formatter.stringForPointValue(page.height - least), formatter.stringForPointValue(page.height));
    return {};
}

}  // namespace

TQMarginsAndOrientationPanelImp::TQMarginsAndOrientationPanelImp(TQMarginsAndOrientationPanelOwner& owner)
    : TQMarginsAndOrientationPanelImp(owner, UserDefaults::standardUserDefaults()) {}

TQMarginsAndOrientationPanelImp::TQMarginsAndOrientationPanelImp(TQMarginsAndOrientationPanelOwner& owner,
                                                                 UserDefaults& defaults)
    : owner_(owner), defaults_(defaults) {
    // The fields hold text in the user's unit, so a change of units has to rewrite them. Before
    // the first showing this does nothing.
    observers_.observe(tqmeasureUnitsChanged, nullptr, [this](const Notification&) { adjust(); });
}

// The pointer is null if the window was never made or is already gone, and deleting null does
// nothing. Deleting the window also ends the connections made with it as context, whose lambdas
// use this object.
TQMarginsAndOrientationPanelImp::~TQMarginsAndOrientationPanelImp() { delete panel_.data(); }

// Builds the window and its controls without values; showPanel calls it once while there is no
// window and lets adjust fill them in.
void TQMarginsAndOrientationPanelImp::loadPanel() {
    auto* panel =
        new TQPageSetupPanelWindow(kMarginsPanelFrameName, PageSetupTr::tr("Margins and Orientation"), defaults_);
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    auto* grid = new QGridLayout(panel);
    int row = 0;
    portrait_ = named(new QToolButton(panel), "portraitOrientationButton");
    portrait_->setText(PageSetupTr::tr("Portrait"));
    landscape_ = named(new QToolButton(panel), "landscapeOrientationButton");
    landscape_->setText(PageSetupTr::tr("Landscape"));
    auto* orientation = new QHBoxLayout;
    // The two buttons are checkable but in no exclusive group, so a click can uncheck the one
    // already down; setOrientation puts the checks right through adjust.
    for (QToolButton* button : {portrait_, landscape_}) {
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(24, 24));
        orientation->addWidget(button);
    }
    orientation->addStretch(1);
    grid->addWidget(new QLabel(PageSetupTr::tr("Orientation:"), panel), row, 0);
    grid->addLayout(orientation, row++, 1, 1, 3);
    facingPages_ = named(new QCheckBox(PageSetupTr::tr("Facing pages"), panel), "facingPagesCheckbox");
    grid->addWidget(facingPages_, row++, 1, 1, 3);
    top_ = named(new QLineEdit(panel), "topMarginField");
    bottom_ = named(new QLineEdit(panel), "bottomMarginField");
    inner_ = named(new QLineEdit(panel), "innerMarginField");
    outer_ = named(new QLineEdit(panel), "outerMarginField");
    innerCaption_ = named(new QLabel(panel), "innerMarginCaption");
    outerCaption_ = named(new QLabel(panel), "outerMarginCaption");
    // Two caption and field pairs share a row of four columns, so row advances only with the
    // second field of each pair.
    grid->addWidget(new QLabel(PageSetupTr::tr("Top:"), panel), row, 0);
    grid->addWidget(top_, row, 1);
    grid->addWidget(new QLabel(PageSetupTr::tr("Bottom:"), panel), row, 2);
    grid->addWidget(bottom_, row++, 3);
    grid->addWidget(innerCaption_, row, 0);
    grid->addWidget(inner_, row, 1);
    grid->addWidget(outerCaption_, row, 2);
    grid->addWidget(outer_, row++, 3);
    for (QLineEdit* field : {top_, bottom_, inner_, outer_}) field->setMinimumWidth(80);
    refusal_ = named(new QLabel(panel), "marginsRefusalLabel");
    refusal_->setTextFormat(Qt::PlainText);
    refusal_->setWordWrap(true);
    // Room for a reason of two lines, so that showing one moves no other control.
    refusal_->setMinimumHeight(2 * refusal_->fontMetrics().lineSpacing());
    grid->addWidget(refusal_, row++, 0, 1, 4);

    // Listens to clicked, which setChecked does not emit, so adjust can set the box without
    // sending an edit.
    QObject::connect(facingPages_, &QCheckBox::clicked, panel, [this](bool on) {
        if (const Ref<const TQPageMarginsAndOrientation> m = owner_.getCurrentMarginsAndOrientation())
            sendOrRefuse(m->marginsAndOrierntationBySettingFacingPages(on));
    });
    QObject::connect(portrait_, &QToolButton::clicked, panel, [this] { setOrientation(false); });
    QObject::connect(landscape_, &QToolButton::clicked, panel, [this] { setOrientation(true); });
    // Each field is tied to the method that makes a copy with that one margin replaced, which lets
    // marginEntered serve all four.
    const std::pair<QLineEdit*, Setter> fields[] = {
        {top_, &TQPageMarginsAndOrientation::marginsAndOrierntationBySettingTopMargin},
        {bottom_, &TQPageMarginsAndOrientation::marginsAndOrierntationBySettingBottomMargin},
        {outer_, &TQPageMarginsAndOrientation::marginsAndOrierntationBySettingOuterMargin},
        {inner_, &TQPageMarginsAndOrientation::marginsAndOrierntationBySettingInnerMargin}};
    // A line edit reports the end of editing on Return and also when it loses the focus, so
    // marginEntered must expect text nobody changed.
    for (const auto& [field, setter] : fields)
        QObject::connect(field, &QLineEdit::editingFinished, panel,
                         [this, f = field, s = setter] { marginEntered(f, s); });
    // Set last, because a non-null panel_ tells adjust that all the controls exist.
    panel_ = panel;
}

void TQMarginsAndOrientationPanelImp::showPanel() {
    const bool first = !panel_;
    if (first) loadPanel();
    // Filled before it is shown, so the window never appears with empty fields.
    adjust();
    panel_->showInFront();
    // Only the first showing moves the focus to the top margin; later ones leave it where the user
    // had it. A disabled field could not take it.
    if (first && top_->isEnabled()) {
        top_->setFocus(Qt::OtherFocusReason);
        top_->selectAll();
    }
}

void TQMarginsAndOrientationPanelImp::adjust() {
    if (!panel_) return;
    const bool e = owner_.marginsAndOrientationsPanelEnabled();
    const Ref<const TQPageMarginsAndOrientation> current = owner_.getCurrentMarginsAndOrientation();
    // Without a current value the controls show the defaults. Whether they are enabled is the
    // owner's separate answer.
    const Ref<const TQPageMarginsAndOrientation> m =
        current ? current : TQPageMarginsAndOrientation::defaultMarginsAndOrientation();
    facingPages_->setEnabled(e);
    facingPages_->setChecked(m->facingPages());
    for (QToolButton* button : {portrait_, landscape_}) {
        // True for the button that matches the page: on a portrait page landscape gives true ==
        // false, so false, and portrait gives false == false, so true.
        const bool shown = (button == landscape_) == m->landscapeOrientation();
        button->setEnabled(e);
        button->setChecked(shown);
        button->setIcon(orientationIcon(button == landscape_ ? "landscape" : "portrait", shown));
    }
    const std::pair<QLineEdit*, double> fields[] = {
        {top_, m->topMargin()}, {bottom_, m->bottomMargin()}, {outer_, m->outerMargin()}, {inner_, m->innerMargin()}};
    for (const auto& [field, points] : fields) {
        // Disabling the field that has the focus takes the focus away, which would report the end
        // of editing and enter marginEntered in the middle of this update.
        const QSignalBlocker block(field);
        field->setEnabled(e);
        field->setText(formatter_.stringForPointValue(points));
    }
    innerCaption_->setText(m->facingPages() ? PageSetupTr::tr("Inside:") : PageSetupTr::tr("Left:"));
    outerCaption_->setText(m->facingPages() ? PageSetupTr::tr("Outside:") : PageSetupTr::tr("Right:"));
}

void TQMarginsAndOrientationPanelImp::setOrientation(bool landscape) {
    const Ref<const TQPageMarginsAndOrientation> m = owner_.getCurrentMarginsAndOrientation();
    // Clicking the orientation already shown still needs adjust, because the click has unchecked
    // its button.
    if (m && m->landscapeOrientation() != landscape)
        sendOrRefuse(m->marginsAndOrierntationBySettingLandscapeOrientation(landscape));
    else
        adjust();
}

void TQMarginsAndOrientationPanelImp::marginEntered(QLineEdit* field, Setter setter) {
    const Ref<const TQPageMarginsAndOrientation> m = owner_.getCurrentMarginsAndOrientation();
    if (!m || !owner_.marginsAndOrientationsPanelEnabled()) return;
    // Text that gives no length is replaced by the owner's value; nothing is sent and a refusal on
    // show stays.
    const std::optional<double> points = TQPanelFieldPoints(formatter_, *field);
    if (!points) {
        adjust();
        return;
    }
    const Ref<const TQPageMarginsAndOrientation> changed = (m.get()->*setter)(*points);
    // Leaving a field unchanged sends nothing; it shows its value formatted again.
    if (changed->isEqualToMarginsAndOrientation(*m))
        adjust();
    else
        sendOrRefuse(changed);
}

// Works from the owner's value at this moment, both for the comparison and for what the fields go
// back to.
void TQMarginsAndOrientationPanelImp::sendOrRefuse(const Ref<const TQPageMarginsAndOrientation>& changed) {
    const std::optional<Size> paper = owner_.paperSizeForMarginsAndOrientation();
    const Ref<const TQPageMarginsAndOrientation> current = owner_.getCurrentMarginsAndOrientation();
    // Without a paper size or a current value there is nothing to measure against, and the change
    // is sent unchecked.
    const QString reason = paper && current ? noTextAreaReason(*changed, *current, *paper, formatter_) : QString();
    if (reason.isEmpty()) {
        send(changed);
        return;
    }
    // The fields show the owner's margins again.
    adjust();
    // adjust leaves this label alone. The reason therefore survives the later adjust that runs
    // when the user leaves the restored field without changing it.
    refusal_->setText(reason);
}

void TQMarginsAndOrientationPanelImp::send(const Ref<const TQPageMarginsAndOrientation>& changed) {
    // Cleared even if the owner turns out to be disabled and nothing is sent. The owner is asked
    // again here because the buttons and the box do not ask before.
    refusal_->clear();
    if (owner_.marginsAndOrientationsPanelEnabled()) owner_.setCurrentMarginsAndOrientation(changed);
    // The controls show what the owner holds now, changed or not.
    adjust();
}

}  // namespace kavrit

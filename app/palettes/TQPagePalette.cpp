/*
 * Shows one client's effective page attributes in a set of controls and turns user actions into
 * attribute changes on that client. The two directions are separate: adjust() reads the attributes
 * and writes the controls, while the connections made in connectActions() end in send(), which
 * leaves the controls alone. awakeFromNib() has to run before either, because it stores the
 * controls and makes the three spread part controllers. The palette subclass takes its target from
 * the registry's page family and builds its surface on demand, so a change of front client before
 * that merely stores the target.
 */
#include "app/palettes/TQPagePalette.h"
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQPaletteSurface.h"

#include "app/controls/TQEnumPopups.h"
#include "app/services/TQAttributesUIRegistry.h"
#include "app/services/TQInterfaceImage.h"

#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQSectionEnums.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kavrit {

namespace {

// Each identifier stands for one page type: firstTab for 0, oddTab for 1, evenTab for 2.
// adjustToPageType() and pageTypeWithTabIdentification() must keep to the same pairing.
const QString kFirstTab = QStringLiteral("firstTab");
const QString kOddTab = QStringLiteral("oddTab");
const QString kEvenTab = QStringLiteral("evenTab");

QImage imageNamed(const QString& name) {
    const TQInterfaceImage image = TQInterfaceImage::named(name);
    const QImage* best = image.bestRepresentation(1);
    // A name without a representation gives an empty QImage instead of a null pointer to follow.
    return best ? *best : QImage();
}

void check(QCheckBox* box, bool on) {
    if (!box) return;
    // The actions here listen to clicked, which setCheckState() does not emit; the blocker also
    // keeps the state signals from other listeners while the box is rewritten.
    const QSignalBlocker block(box);
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

// context_ is the receiver of the control connections and is handed to the tab view along with the
// delegate. It is the last member declared, so it is destroyed first, and the connections end
// while the other members still exist.
TQPageAttributesUIController::TQPageAttributesUIController() : context_(std::make_unique<QObject>()) {}

TQPageAttributesUIController::~TQPageAttributesUIController() = default;

void TQPageAttributesUIController::awakeFromNib(const TQPageAttributesOutlets& outlets) {
    o_ = outlets;
    // Made even when there is no tab view, since adjustToAttributes() uses spreadParts_[1] without
    // a check and the other two whenever their flags are on.
    for (auto& part : spreadParts_) part = TQMakeSpreadPartController(*this);
    if (o_.tabView) {
        const struct {
            const QString& identifier;
            TQSpreadPartAttributesUIController* controller;
            const char *normal, *alternate;
        } tabs[] = {{kFirstTab, spreadParts_[0].get(), "page_palette_first_page_n", "page_palette_first_page_h"},
                    {kOddTab, spreadParts_[1].get(), "page_palette_odd_page_n", "page_palette_odd_page_h"},
                    {kEvenTab, spreadParts_[2].get(), "page_palette_even_page_n", "page_palette_even_page_h"}};
        for (const auto& tab : tabs) {
            QWidget* view = tab.controller->view();
            view->setParent(o_.tabView);
            // The tab view keeps a view's size: the size its contents ask for.
            view->resize(view->sizeHint().isValid() ? view->sizeHint() : QSize(0, 0));
            o_.tabView->addTab({.view = view, .name = QString(), .identifier = tab.identifier});
            // Has to follow addTab(). setTabImages() records the names even if it finds no item,
            // and a later call with the same names returns early, so an earlier call would leave
            // the tab without icons.
            setTabImages(tab.identifier, tab.normal, tab.alternate);
        }
        // Set once the tabs are in, so that nothing that happens while they are added reaches
        // tabViewDidSelectItem().
        o_.tabView->setDelegate(context_.get(), this);
    }
    // The array index and the page type are the same number.
    // setCurrentPageAttributeForSpreadPart() asks the controller for its type to choose the
    // attribute key.
    spreadParts_[1]->setPageType(1);
    spreadParts_[2]->setPageType(2);
    spreadParts_[0]->setPageType(0);
    connectActions();
}

TQSpreadPartAttributesUIController* TQPageAttributesUIController::spreadPartController(std::int32_t type) const {
    // A type outside 0 to 2 gives null instead of reading past the array.
    return type >= 0 && type <= 2 ? spreadParts_[std::size_t(type)].get() : nullptr;
}

std::pair<QString, QString> TQPageAttributesUIController::tabImageNames(const QString& identifier) const {
    const auto found = tabImages_.find(identifier);
    return found == tabImages_.end() ? std::pair<QString, QString>() : found->second;
}

void TQPageAttributesUIController::setTabImages(const QString& identifier, const char* normal, const char* alternate) {
    const std::pair<QString, QString> names{QString::fromLatin1(normal), QString::fromLatin1(alternate)};
    // An identifier not seen before has two empty names, so its first images get through. After
    // that adjust() may call this every time, and the images are loaded again only when the names
    // change.
    if (tabImageNames(identifier) == names) return;
    tabImages_[identifier] = names;
    if (TQTabViewItem* item = o_.tabView ? o_.tabView->itemWithIdentifier(identifier) : nullptr)
        item->setIcons(imageNamed(names.first), imageNamed(names.second));
}

// This switch is only half of isEnabled(): without a target the controls stay disabled whatever is
// set here.
void TQPageAttributesUIController::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    adjust();
}

Ref<const TQEffectivePageAttributes> TQPageAttributesUIController::currentPageAttributes() const {
    if (target_) return target_->getCurrentPageAttributes();
    const TQLayoutServices* services = TQLayoutServices::installed();
    if (!services) return {};
    auto page = Dictionary::make();
    page->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
    return services->makeEffectivePageAttributes(*page);
}

std::int32_t TQPageAttributesUIController::currentPageType() const { return target_ ? target_->selectedPageType() : 1; }

void TQPageAttributesUIController::adjust() {
    if (!o_.page_differentFirstPage) return;
    // The null that currentPageAttributes() may return is allowed here, because
    // adjustToAttributes() puts its own defaults in its place.
    const Ref<const TQEffectivePageAttributes> attributes = currentPageAttributes();
    adjustToAttributes(attributes.get(), isEnabled());
    // Comes after the tabs have been shown or hidden for the new attributes. Should the selection
    // report back through tabViewDidSelectItem(), the target is handed the type it has just given,
    // for instance 2 to evenTab and back to 2.
    adjustToPageType(currentPageType());
}

void TQPageAttributesUIController::adjustToAttributes(const TQEffectivePageAttributes* p, bool en) {
    // Without attributes the controls show what a page style without overrides has.
    static const struct : TQEffectivePageAttributes {
        // The base class answers everything else with its defaults; only the spread parts need an
        // answer here, and it is an empty one.
        ObjectRef spreadPartAttributesForPageType(int) const override { return {}; }
    } none;
    const TQEffectivePageAttributes& a = p ? *p : none;
    const auto spreadPart = [&a](int type) {
        return refCast<const TQSpreadPartAttributes>(a.spreadPartAttributesForPageType(type));
    };
    adjustSpreadPartTabs(a.differentFirstPage(), a.differentOddAndEven());
    check(o_.page_differentFirstPage, a.differentFirstPage());
    TQEnableControl(o_.page_differentFirstPage, en);
    // Filled only while the first page has a tab of its own. A hidden part keeps its old contents
    // until the adjust() that shows its tab again, which also passes through here.
    if (a.differentFirstPage()) spreadParts_[0]->setSpreadPartAttributes(spreadPart(0), false, en);
    check(o_.page_differentOddAndEven, a.differentOddAndEven());
    TQEnableControl(o_.page_differentOddAndEven, en);
    if (a.differentOddAndEven()) spreadParts_[2]->setSpreadPartAttributes(spreadPart(2), true, en);
    // Filled in every case, because part 1 stands for all pages while odd and even pages do not
    // differ. The second argument tells it which of the two it is.
    spreadParts_[1]->setSpreadPartAttributes(spreadPart(1), a.differentOddAndEven(), en);
    if (o_.page_numberType) {
        o_.page_numberType->setSelectedValue(ObjectRef(TQPageNumberType::pageNumberTypeWithValue(a.numberType())));
        o_.page_numberType->setEnabled(en);
    }
    check(o_.page_restartCountingCheckbox, a.pageNumberingRestartOn());
    TQEnableControl(o_.page_restartCountingCheckbox, en);
    if (o_.page_countingOriginField) {
        o_.page_countingOriginField->setText(QString::number(a.pageNumberingRestartOrigin()));
        // The number stays readable while restarting is off but can be edited only while it is on:
        // with an origin of 5 and restarting off, the field shows a disabled 5.
        o_.page_countingOriginField->setEnabled(a.pageNumberingRestartOn() && en);
    }
    if (o_.page_pageRangeStartsPopup) {
        o_.page_pageRangeStartsPopup->setSelectedValue(
            ObjectRef(TQPageRangeStartOn::pageRangeStartOnWidthValue(a.pageRangeStartsOn())));
        o_.page_pageRangeStartsPopup->setEnabled(en);
    }
    if (o_.tabView) o_.tabView->setButtonsEnabled(en);
    TQEnableControl(o_.tabView, en);
    // Without the page set-up interface there is no panel to open.
    TQEnableControl(o_.page_marginsAndOrientation, en && TQMarginsAndOrientationPanelMakerHook().get());
    // The panel exists only after it has been opened once; from then on it follows every
    // adjustment of the controls.
    if (marginsPanel_) marginsPanel_->adjust();
}

void TQPageAttributesUIController::adjustSpreadPartTabs(bool differentFirstPage, bool differentOddEven) {
    if (!o_.tabView) return;
    if (TQTabViewItem* first = o_.tabView->itemWithIdentifier(kFirstTab)) first->setVisible(differentFirstPage);
    if (TQTabViewItem* even = o_.tabView->itemWithIdentifier(kEvenTab)) even->setVisible(differentOddEven);
    // The odd tab is never hidden here. When odd and even pages do not differ, the even tab goes
    // and the odd one takes the pictures for all pages.
    if (differentOddEven)
        setTabImages(kOddTab, "page_palette_odd_page_n", "page_palette_odd_page_h");
    else
        setTabImages(kOddTab, "page_palette_all_pages_n", "page_palette_all_pages_h");
}

void TQPageAttributesUIController::adjustToPageType(std::int32_t type) {
    if (!o_.page_differentFirstPage || !o_.tabView) return;
    // A type other than 0, 1 or 2 leaves the current tab selected.
    if (type == 2)
        o_.tabView->selectItemWithIdentifier(kEvenTab);
    else if (type == 1)
        o_.tabView->selectItemWithIdentifier(kOddTab);
    else if (type == 0)
        o_.tabView->selectItemWithIdentifier(kFirstTab);
}

std::int32_t TQPageAttributesUIController::pageTypeWithTabIdentification(const QString& identifier) {
    if (identifier == kFirstTab) return 0;
    if (identifier == kOddTab) return 1;
    // Any identifier that is neither firstTab nor oddTab counts as the even pages.
    return 2;
}

void TQPageAttributesUIController::send(const QString& key, const ObjectRef& value) {
    // Without a target the change is dropped. The controls are not written here; they show the
    // outcome at the next adjust().
    if (target_) target_->setCurrentPageAttribute(key, value);
}

void TQPageAttributesUIController::setCurrentPageAttributeForSpreadPart(
    const QString& key, const ObjectRef& value, TQSpreadPartAttributesUIController& controller) {
    // The three parts report the same keys, and the page type of the reporting part turns the key
    // into the one for first, odd or even pages.
    send(stringByConvertingSpreadPartAttributeToPageType(key, controller.pageType()), value);
}

Ref<const TQPageMarginsAndOrientation> TQPageAttributesUIController::getCurrentMarginsAndOrientation() {
    const Ref<const TQEffectivePageAttributes> attributes = currentPageAttributes();
    return attributes ? attributes->marginsAndOrientationValue() : Ref<const TQPageMarginsAndOrientation>();
}

void TQPageAttributesUIController::setCurrentMarginsAndOrientation(
    const Ref<const TQPageMarginsAndOrientation>& value) {
    send(kMarginsAndOrientationOverride, ObjectRef(value));
}

void TQPageAttributesUIController::tabViewDidSelectItem(TQTabView*, TQTabViewItem* item) {
    if (target_ && item) target_->setSelectedPageType(pageTypeWithTabIdentification(item->identifier()));
}

void TQPageAttributesUIController::showMarginsAndOrientationPanel() {
    // The panel is made at the first request, with this controller as its owner, and kept. While
    // no maker is installed nothing opens, and the next request asks the hook again.
    if (!marginsPanel_)
        if (const TQMarginsAndOrientationPanelMaker maker = TQMarginsAndOrientationPanelMakerHook().get())
            marginsPanel_ = maker(*this);
    if (marginsPanel_) marginsPanel_->showPanel();
}

void TQPageAttributesUIController::connectActions() {
    QObject* context = context_.get();
    const auto onClick = [context](QAbstractButton* button, auto action) {
        if (button) QObject::connect(button, &QAbstractButton::clicked, context, action);
    };
    // A partly checked box counts as on. This matters for the three-state restart box, where a
    // click on an unchecked box leads to the partly checked state: it sends yes, and adjust() then
    // shows the box as checked or unchecked.
    const auto yesWhenOn = [](const QCheckBox* box) {
        return ObjectRef(box->checkState() != Qt::Unchecked ? TQBool::yes() : TQBool::no());
    };
    onClick(o_.page_differentFirstPage,
            [this, yesWhenOn] { send(kDifferentFirstPageOverride, yesWhenOn(o_.page_differentFirstPage)); });
    onClick(o_.page_differentOddAndEven,
            [this, yesWhenOn] { send(kDifferentOddAndEvenPagesOverride, yesWhenOn(o_.page_differentOddAndEven)); });
    onClick(o_.page_restartCountingCheckbox,
            [this, yesWhenOn] { send(kPageNumberingRestartOn, yesWhenOn(o_.page_restartCountingCheckbox)); });
    // Sent on Return only; leaving the field in another way sends nothing.
    if (o_.page_countingOriginField)
        QObject::connect(o_.page_countingOriginField, &QLineEdit::returnPressed, context, [this] {
            // The fraction is dropped by the conversion to an integer, so 12.7 sends 12, and text
            // that is no number sends 0.
            const double typed = o_.page_countingOriginField->text().trimmed().toDouble();
            send(kPageNumberingRestartOrigin, ObjectRef(Number::withInt(std::int64_t(typed))));
        });
    // Each lambda takes its own copies of the popup and the key, because the loop's bindings end
    // with each pass.
    for (const auto& [popup, key] : {std::pair{o_.page_numberType, kPageNumberTypeOverride},
                                     std::pair{o_.page_pageRangeStartsPopup, kPageRangeStartOn}})
        if (popup)
            QObject::connect(popup, &QComboBox::activated, context, [this, p = popup, k = key] {
                if (const ObjectRef value = p->selectedValue()) send(k, value);
            });
    onClick(o_.page_marginsAndOrientation, [this] { showMarginsAndOrientationPanel(); });
}

// ---- the palette

TQPagePalette::TQPagePalette(TQAttributesUIRegistry& registry) : registry_(registry) {
    // The first function runs with a new front client and replaces the target before the controls
    // are read; the second keeps the target and only reads again. Before the surface is built both
    // are harmless, as adjust() then returns at once.
    registry_.connectFamily(
        TQFrontClientFamily::Page, &registryContext_,
        [this](TQFrontClient* front) {
            setTargetEditor(static_cast<TQPageAttributesUIClient*>(front));
            adjust();
        },
        [this](TQFrontClient*) { adjust(); });
}

TQPagePalette::~TQPagePalette() {
    // Comes first, because the registry's functions capture this and would write to controls that
    // are about to be deleted.
    registry_.disconnect(&registryContext_);
    // The QPointer is null if the surface has already been deleted elsewhere, and deleting null
    // does nothing.
    delete surface_.data();
}

TQPagePalette& TQPagePalette::sharedPalette() {
    // Allocated once and never deleted, so its destructor does not run among the static objects at
    // exit, when the application object may be gone.
    static TQPagePalette* shared = new TQPagePalette(TQAttributesUIRegistry::shared());
    return *shared;
}

void TQPagePalette::registerFrontPageAttributesUIClient(TQPageAttributesUIClient* client) {
    registry_.registerFrontClient(TQFrontClientFamily::Page, client);
}

void TQPagePalette::resignFrontPageAttributesUIClient(TQPageAttributesUIClient* client) {
    registry_.resignFrontClient(TQFrontClientFamily::Page, client);
}

void TQPagePalette::adjustForPageAttributesUIClient(TQPageAttributesUIClient* client) {
    registry_.adjustForClient(TQFrontClientFamily::Page, client);
}

TQPageAttributesUIClient* TQPagePalette::frontClient() const {
    // The page stack holds page clients only.
    return static_cast<TQPageAttributesUIClient*>(registry_.frontClient(TQFrontClientFamily::Page));
}

QWidget* TQPagePalette::paletteSurface() {
    if (!surface_) buildSurface();
    return surface_;
}

void TQPagePalette::buildSurface() {
    const TQPaletteSurface made = TQMakePaletteSurface(420);
    surface_ = made.widget;
    QGridLayout* grid = made.grid;
    QWidget* s = surface_;
    TQPageAttributesOutlets o;
    o.page_differentFirstPage =
        TQNamedControl(new QCheckBox(PalettesTr::tr("Different first page"), s), "page_differentFirstPage");
    o.page_differentOddAndEven =
        TQNamedControl(new QCheckBox(PalettesTr::tr("Different odd and even pages"), s), "page_differentOddAndEven");
    o.tabView = TQNamedControl(new TQTabView(s), "tabView");
    o.page_numberType = TQNamedControl(new TQPageNumberTypePopup(s), "page_numberType");
    o.page_restartCountingCheckbox =
        TQNamedControl(new QCheckBox(PalettesTr::tr("Restart numbering at"), s), "page_restartCountingCheckbox");
    // The third state is for clicks only; check() sets just the checked and unchecked states.
    o.page_restartCountingCheckbox->setTristate(true);
    o.page_countingOriginField = TQNamedControl(new QLineEdit(s), "page_countingOriginField");
    o.page_pageRangeStartsPopup = TQNamedControl(new TQPageStartOnPopup(s), "page_pageRangeStartsPopup");
    o.page_marginsAndOrientation =
        TQNamedControl(new QPushButton(PalettesTr::tr("Margins and Orientation"), s), "page_marginsAndOrientation");
    // A control that fills its row spans both columns and moves row on. In a row of two, the left
    // cell uses row as it is and the right one moves it on.
    int row = 0;
    grid->addWidget(o.page_differentFirstPage, row++, 0, 1, 2);
    grid->addWidget(o.page_differentOddAndEven, row++, 0, 1, 2);
    grid->addWidget(o.tabView, row++, 0, 1, 2);
    grid->addWidget(new QLabel(PalettesTr::tr("Page numbers:"), s), row, 0);
    grid->addWidget(o.page_numberType, row++, 1);
    grid->addWidget(o.page_restartCountingCheckbox, row, 0);
    grid->addWidget(o.page_countingOriginField, row++, 1);
    grid->addWidget(new QLabel(PalettesTr::tr("Starts on:"), s), row, 0);
    grid->addWidget(o.page_pageRangeStartsPopup, row++, 1);
    grid->addWidget(o.page_marginsAndOrientation, row++, 0, 1, 2);
    // row is 7 by now, one past the margins button in row 6, so the spare height gathers in an
    // empty row below the controls.
    grid->setRowStretch(row, 1);
    // At this point the surface holds only the popups made above; the spread part views join it in
    // awakeFromNib().
    TQFitPaletteControls(*surface_);
    awakeFromNib(o);
    // The tab view asks for its tabs' buttons and its largest spread part's view.
    o.tabView->setMinimumHeight(std::max(200, o.tabView->minimumSizeHint().height()));
    // The surface only ever grows from the 420 asked for: a minimum hint of 460 makes it 460 high,
    // one of 390 leaves it at 420. The hint is read after the tab view's minimum height is set,
    // since it depends on it.
    surface_->resize(surface_->width(), std::max(surface_->height(), surface_->minimumSizeHint().height()));
    adjust();
}

}  // namespace kavrit

/*
 * Shows a page style as page pictures in tabs, with checkboxes, a popup and buttons below, and
 * turns their use into changes of the edited style. Edits go through setCurrentPageAttribute,
 * which stops for a locked style, stores the attribute, marks the change and calls
 * adjustToCurrentStyle to redraw from the style. The editor is also a client of the shared page
 * palette, which it asks to adjust when the style is shown or a tab is selected. The reading
 * direction in isRTL_ is a display setting: it lives in the user defaults, decides which
 * attributes the left and right pictures show, and leaves the style alone.
 */
#include "app/styleui/TQPageStyleEditor.h"

#include "app/styleui/StyleUITr.h"

#include "app/controls/TQEnumPopups.h"
#include "app/palettes/TQPagePalette.h"
#include "app/services/TQInterfaceImage.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kavrit {

namespace {

// These identifiers tie the tabs together: buildBody creates them, adjustTabs and
// setSelectedPageType look them up. TabContentSizer repeats the same three words as literals, so a
// renamed identifier has to change there too.
const QString kFirstTab = QStringLiteral("first");
const QString kAllTab = QStringLiteral("all");
const QString kOddAndEvenTab = QStringLiteral("oddAndEven");
const char* const kImageNameProperty = "tqImageName";

// Gives a null image when there is no representation, which setButtonImage tests for. The result
// is a copy taken while the interface image still exists.
QImage imageNamed(const QString& name) {
    const TQInterfaceImage image = TQInterfaceImage::named(name);
    const QImage* best = image.bestRepresentation(1);
    return best ? *best : QImage();
}

void setButtonImage(QToolButton* button, const QString& name) {
    // adjustToCurrentStyle asks for an image on each run; the name kept as a property on the
    // button avoids loading the same one again.
    if (button->property(kImageNameProperty).toString() == name) return;
    button->setProperty(kImageNameProperty, name);
    const QImage image = imageNamed(name);
    // A name without an image leaves the earlier icon in place. The name was recorded above, so
    // the next run does not try it again.
    if (!image.isNull()) button->setIcon(QIcon(QPixmap::fromImage(image)));
}

void check(QCheckBox* box, bool on) {
    // setChecked emits toggled, and the blocker holds that back while the style is being shown. It
    // ends with this function, so later clicks are reported normally.
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Keeps every tab's view as large as the tab view's content area, before the tab view places the
// shown one.
class TabContentSizer final : public QObject {
    Q_OBJECT

public:
    // The tab view becomes the parent and deletes this object, so the reference tabs_ does not
    // outlive its target and the creator need not keep a pointer.
    explicit TabContentSizer(TQTabView& tabs) : QObject(&tabs), tabs_(tabs) { tabs.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &tabs_ && event->type() == QEvent::Resize) {
            const Rect content = tabs_.contentRect();
            const QSize size(int(content.width()), int(content.height()));
            // Goes through the tabs by identifier and not just the selected one, so a page that is
            // hidden now has the right size when it appears.
            for (const char* identifier : {"first", "all", "oddAndEven"})
                if (TQTabViewItem* item = tabs_.itemWithIdentifier(QString::fromLatin1(identifier)))
                    if (item->view()) item->view()->resize(size);
        }
        // False passes the event on, so the tab view still does its own resizing.
        return false;
    }

private:
    TQTabView& tabs_;
};

// Makes left to right the direction for a user who has not stored one.
void registerPageDirectionDefault(UserDefaults& settings) {
    settings.registerDefaults(Dictionary{{kTQPageStyleEditorDirectionKey, ObjectRef(Number::withBool(false))}});
}

}  // namespace

TQPageStyleEditor::TQPageStyleEditor(Ref<TQPageStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner,
                                     UserDefaults* defaults)
    : TQStyleEditorFrame(std::move(style), std::move(styleSet), owner, defaults) {
    // Written with this-> because the constructor parameter defaults, a pointer that can be null,
    // hides the method of the same name. Registration has to come before wakeUp reads the key.
    registerPageDirectionDefault(this->defaults());
    pageSize_ = TQStyleUIServices::shared().paperSize();
}

// The palette was given a pointer to this object, so it must be resigned before the object goes.
// In a destructor the call runs this class's own version.
TQPageStyleEditor::~TQPageStyleEditor() { resignFrontClients(); }

QString TQPageStyleEditor::titleFormat() const { return StyleUITr::tr("Page style: %1"); }

void TQPageStyleEditor::buildBody(QVBoxLayout& body) {
    QWidget* parent = body.parentWidget();
    tabView_ = new TQBottomControlTabView(parent);
    tabView_->setObjectName(QStringLiteral("tabView"));
    tabView_->setMinimumSize(440, 380);
    // The pictures must exist before the tabs, which take their views.
    for (auto& picture : pictures_) picture = TQMakePageWidget(*this);
    // An icon name yields two images: "page_editor_tab_all_pages" is the normal one and
    // "page_editor_tab_all_pages_h" the alternative.
    const auto addTab = [&](QWidget* view, const QString& identifier, const QString& name, const char* icon) {
        const QString iconName = QString::fromLatin1(icon);
        tabView_->addTab({.view = view,
                          .name = name,
                          .identifier = identifier,
                          .icon = imageNamed(iconName),
                          .altIcon = imageNamed(iconName + QStringLiteral("_h"))});
    };
    addTab(picture(Picture::first)->view(), kFirstTab, StyleUITr::tr("First Page"), "page_editor_tab_first_page");
    addTab(picture(Picture::all)->view(), kAllTab, StyleUITr::tr("All Pages"), "page_editor_tab_all_pages");
    auto* spread = new QWidget;
    spread->setObjectName(QStringLiteral("oddAndEvenPages"));
    auto* spreadRow = new QHBoxLayout(spread);
    // Without margins and spacing the two pages touch like an open spread, and the equal stretch
    // factors give each half the width.
    spreadRow->setContentsMargins(0, 0, 0, 0);
    spreadRow->setSpacing(0);
    spreadRow->addWidget(picture(Picture::left)->view(), 1);
    spreadRow->addWidget(picture(Picture::right)->view(), 1);
    picture(Picture::left)->view()->setObjectName(QStringLiteral("leftPage"));
    picture(Picture::right)->view()->setObjectName(QStringLiteral("rightPage"));
    addTab(spread, kOddAndEvenTab, StyleUITr::tr("Odd/Even"), "page_editor_tab_odd_even");
    // Set once the tabs are in place, so a selection made while adding them does not reach
    // tabViewDidSelectItem.
    tabView_->setDelegate(tabView_, this);
    new TabContentSizer(*tabView_);
    body.addWidget(tabView_, 1);

    auto* controls = new QGridLayout;
    differentFirstPage_ = new QCheckBox(StyleUITr::tr("Different &first page"), parent);
    differentFirstPage_->setObjectName(QStringLiteral("differentFirstPage"));
    differentOddAndEven_ = new QCheckBox(StyleUITr::tr("Different &odd and even pages"), parent);
    differentOddAndEven_->setObjectName(QStringLiteral("differentOddAndEven"));
    facingPages_ = new QCheckBox(StyleUITr::tr("Facing &pages"), parent);
    facingPages_->setObjectName(QStringLiteral("facingPages"));
    numberingUnit_ = new TQPageNumberTypePopup(parent);
    numberingUnit_->setObjectName(QStringLiteral("numberingUnit"));
    const auto imageButton = [&](const char* name, const QString& toolTip) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(toolTip);
        button->setText(toolTip);
        button->setAutoRaise(true);
        return button;
    };
    portrait_ = imageButton("orientation_Portrait", StyleUITr::tr("Portrait"));
    landscape_ = imageButton("orientation_Landscape", StyleUITr::tr("Landscape"));
    directionButton_ = imageButton("directionButton", StyleUITr::tr("Direction of the spread"));
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);
    orientation->addStretch(1);
    orientation->addWidget(directionButton_);
    controls->addWidget(new QLabel(StyleUITr::tr("Page numbers:"), parent), 0, 0);
    controls->addWidget(numberingUnit_, 0, 1);
    controls->addWidget(differentFirstPage_, 1, 0, 1, 2);
    controls->addWidget(differentOddAndEven_, 2, 0, 1, 2);
    controls->addWidget(facingPages_, 3, 0, 1, 2);
    controls->addWidget(new QLabel(StyleUITr::tr("Orientation:"), parent), 4, 0);
    controls->addLayout(orientation, 4, 1);
    body.addLayout(controls);

    // clicked reports the user's action and not a state set by code, so adjustToCurrentStyle can
    // set the boxes without causing an edit.
    QObject::connect(differentFirstPage_, &QCheckBox::clicked, parent, [this] { differentFirstPageClicked(); });
    QObject::connect(differentOddAndEven_, &QCheckBox::clicked, parent, [this] { differentOddAndEvenClicked(); });
    QObject::connect(facingPages_, &QCheckBox::clicked, parent, [this] { facingPagesClicked(); });
    QObject::connect(numberingUnit_, &TQEnumChoicePopupBase::activated, parent, [this] { numberingChosen(); });
    QObject::connect(portrait_, &QToolButton::clicked, parent, [this] { orientationChosen(false); });
    QObject::connect(landscape_, &QToolButton::clicked, parent, [this] { orientationChosen(true); });
    QObject::connect(directionButton_, &QToolButton::clicked, parent, [this] { directionClicked(); });
}

void TQPageStyleEditor::wakeUp() {
    // Fetches the direction that storePreviewSettings saved. It has to be known before the style
    // is shown, since it decides what the left and right pictures contain.
    isRTL_ = defaults().boolForKey(kTQPageStyleEditorDirectionKey);
    tabView_->setButtonsEnabled(true);
}

void TQPageStyleEditor::registerFrontClients() {
    TQPagePalette::sharedPalette().registerFrontPageAttributesUIClient(this);
}

void TQPageStyleEditor::resignFrontClients() { TQPagePalette::sharedPalette().resignFrontPageAttributesUIClient(this); }

// Takes the paper size afresh for the session, replacing the one from the constructor;
// adjustToCurrentStyle hands it to the pictures.
void TQPageStyleEditor::sessionWillStart() { pageSize_ = TQStyleUIServices::shared().paperSize(); }

void TQPageStyleEditor::storePreviewSettings() { defaults().setBoolForKey(isRTL_, kTQPageStyleEditorDirectionKey); }

void TQPageStyleEditor::adjustToCurrentStyle() {
    if (!isWindowLoaded()) return;
    TQPageStyle& style = editedPageStyle();
    TQPagePalette::sharedPalette().adjustForPageAttributesUIClient(this);
    // A flag the style does not set counts as off.
    const bool differentFirst = style.differentFirstPage() && style.differentFirstPage()->boolValue();
    const bool differentOddEven = style.differentOddAndEven() && style.differentOddAndEven()->boolValue();
    adjustTabs(differentFirst, differentOddEven);

    const TQPageMarginsAndOrientation* margins = style.marginsAndOrientation().get();
    const bool landscape = margins && margins->landscapeOrientation();
    const bool facing = margins && margins->facingPages();
    // Where the inner side lies matters for facing pages alone. On the single pictures it is on
    // the left unless the pages face each other and the direction is right to left.
    const bool singleInnerLeft = !facing || !isRTL_;
    picture(Picture::first)
        ->setPageSize({.paperSize = pageSize_, .landscape = landscape, .innerSideOnLeft = singleInnerLeft});
    picture(Picture::all)
        ->setPageSize({.paperSize = pageSize_, .landscape = landscape, .innerSideOnLeft = singleInnerLeft});
    // On facing pages the inner side is the one at the fold: the right side of the left page and
    // the left side of the right page. That follows from the place on screen, so the direction has
    // no part in it. Without facing pages both have it on the left.
    picture(Picture::left)
        ->setPageSize(
            {.paperSize = pageSize_, .landscape = landscape, .innerSideOnLeft = !facing, .reduceInnerSide = true});
    picture(Picture::right)
        ->setPageSize(
            {.paperSize = pageSize_, .landscape = landscape, .innerSideOnLeft = true, .reduceInnerSide = true});
    picture(Picture::first)->setPageType(0);
    picture(Picture::all)->setPageType(1);
    // Type 1 goes with the odd attributes and type 2 with the even ones. Left to right, the left
    // picture is even (2) and the right one odd (1); right to left they swap, and the attributes
    // set below swap by the same test.
    picture(Picture::left)->setPageType(isRTL_ ? 1 : 2);
    picture(Picture::right)->setPageType(isRTL_ ? 2 : 1);

    const TQPageMargins pageMargins = margins ? margins->pageMargins() : TQPageMargins{};
    // The first-page picture is filled only while its tab is shown; switched off, it keeps its
    // earlier content out of sight.
    if (differentFirst) picture(Picture::first)->setSpreadPartAttributes(style.firstAttributes(), pageMargins);
    check(differentFirstPage_, differentFirst);
    if (differentOddEven) {
        picture(Picture::left)
            ->setSpreadPartAttributes(isRTL_ ? style.oddAttributes() : style.evenAttributes(), pageMargins);
        picture(Picture::right)
            ->setSpreadPartAttributes(isRTL_ ? style.evenAttributes() : style.oddAttributes(), pageMargins);
    } else {
        // When odd and even pages do not differ, the odd attributes stand for all pages.
        picture(Picture::all)->setSpreadPartAttributes(style.oddAttributes(), pageMargins);
    }
    check(differentOddAndEven_, differentOddEven);

    setButtonImage(directionButton_,
                   isRTL_ ? QStringLiteral("button_direction_rtl_n") : QStringLiteral("button_direction_ltr_n"));
    directionButton_->setText(isRTL_ ? StyleUITr::tr("Right to left") : StyleUITr::tr("Left to right"));
    {
        // Keeps the popup quiet while the style's value is put in; the block ends with these
        // braces.
        const QSignalBlocker block(numberingUnit_);
        numberingUnit_->setSelectedValue(ObjectRef(style.numberType()));
    }
    setButtonImage(portrait_, landscape ? QStringLiteral("page_style_editor_orientation_portrait_n")
                                        : QStringLiteral("page_style_editor_orientation_portrait_h"));
    setButtonImage(landscape_, landscape ? QStringLiteral("page_style_editor_orientation_landscape_h")
                                         : QStringLiteral("page_style_editor_orientation_landscape_n"));
    // The buttons are not checkable, so the active orientation is shown by holding its button
    // down. A click releases the button before clicked is emitted, so the state has to be set
    // again here after each change.
    portrait_->setDown(!landscape);
    landscape_->setDown(landscape);
    check(facingPages_, facing);
    adjustFrame();
}

// The all-pages and odd/even tabs exclude each other, while the first-page tab is independent.
// With both flags on, the first-page and odd/even tabs show; with both off, just the all-pages
// tab.
void TQPageStyleEditor::adjustTabs(bool differentFirstPage, bool differentOddEven) {
    bool changed = false;
    const auto show = [&](const QString& identifier, bool visible) {
        TQTabViewItem* item = tabView_->itemWithIdentifier(identifier);
        if (!item || item->isVisible() == visible) return;
        item->setVisible(visible);
        changed = true;
    };
    show(kFirstTab, differentFirstPage);
    show(kAllTab, !differentOddEven);
    show(kOddAndEvenTab, differentOddEven);
    // Selections are dropped only if a tab appeared or vanished, so an ordinary redisplay leaves
    // the user's selection alone.
    if (changed) resetSelections(nullptr);
}

void TQPageStyleEditor::resetSelections(const TQPageWidget* kept) {
    // With null for kept, no picture matches and all of them lose their selection.
    for (const auto& picture : pictures_)
        if (picture.get() != kept) picture->resetSelection();
}

void TQPageStyleEditor::tabViewDidSelectItem(TQTabView*, TQTabViewItem* item) {
    resetSelections(nullptr);
    // The first-page tab gives 0; the other tabs, and no item at all, give 1. The value is set
    // before the palette adjusts, so the palette can see the new one.
    selectedPageType_ = item && item->identifier() == kFirstTab ? 0 : 1;
    TQPagePalette::sharedPalette().adjustForPageAttributesUIClient(this);
}

void TQPageStyleEditor::setSelectedPageType(std::int32_t type) {
    selectedPageType_ = type;
    // Before buildBody there is no tab view; the type is still remembered.
    if (!tabView_) return;
    const bool differentOddEven =
        editedPageStyle().differentOddAndEven() && editedPageStyle().differentOddAndEven()->boolValue();
    switch (type) {
    case 0: tabView_->selectItemWithIdentifier(kFirstTab); break;
    // Type 1 belongs to the all-pages tab, or to the spread when odd and even pages differ,
    // because then the all-pages tab is hidden.
    case 1: tabView_->selectItemWithIdentifier(differentOddEven ? kOddAndEvenTab : kAllTab); break;
    case 2: tabView_->selectItemWithIdentifier(kOddAndEvenTab); break;
    default: break;
    }
}

Ref<const TQEffectivePageAttributes> TQPageStyleEditor::getCurrentPageAttributes() {
    // Builds the effective attributes from a dictionary holding nothing but the edited style, so
    // they reflect the working copy with its unsaved changes.
    return TQEffectivePageAttributesConcrete::effectivePageAttributesWithDictionary(
        Dictionary{{kPageStyleKey, ObjectRef(editedStyle_)}});
}

void TQPageStyleEditor::setCurrentPageAttribute(const QString& key, const ObjectRef& value) {
    // The lock is tested before anything is written. Every handler below that alters the style
    // comes through here, so none of them needs a test of its own.
    if (refusedAsLocked()) return;
    editedPageStyle().setAttributeForKey(value, key);
    markChanged();
    adjustToCurrentStyle();
}

Ref<const TQPageMarginsAndOrientation> TQPageStyleEditor::currentMarginsAndOrientation() {
    const Ref<const TQEffectivePageAttributes> attributes = getCurrentPageAttributes();
    Ref<const TQPageMarginsAndOrientation> margins = attributes ? attributes->marginsAndOrientationValue() : nullptr;
    // The fallback means callers get margins to build on even if the style yields none.
    return margins ? margins : TQPageMarginsAndOrientation::defaultMarginsAndOrientation();
}

void TQPageStyleEditor::numberingChosen() {
    // Without a selected value nothing is stored.
    if (const ObjectRef value = numberingUnit_->selectedValue())
        setCurrentPageAttribute(kPageNumberTypeOverride, value);
}

void TQPageStyleEditor::differentFirstPageClicked() {
    setCurrentPageAttribute(kDifferentFirstPageOverride,
                            ObjectRef(TQBool::boolWithValue(differentFirstPage_->isChecked() ? 1 : 0)));
}

void TQPageStyleEditor::differentOddAndEvenClicked() {
    setCurrentPageAttribute(kDifferentOddAndEvenPagesOverride,
                            ObjectRef(TQBool::boolWithValue(differentOddAndEven_->isChecked() ? 1 : 0)));
}

void TQPageStyleEditor::orientationChosen(bool landscape) {
    setCurrentPageAttribute(
        kMarginsAndOrientationOverride,
        ObjectRef(currentMarginsAndOrientation()->marginsAndOrierntationBySettingLandscapeOrientation(landscape)));
}

void TQPageStyleEditor::facingPagesClicked() {
    setCurrentPageAttribute(kMarginsAndOrientationOverride,
                            ObjectRef(currentMarginsAndOrientation()->marginsAndOrierntationBySettingFacingPages(
                                facingPages_->isChecked())));
}

void TQPageStyleEditor::setMargins(const TQPageMargins& margins) {
    setCurrentPageAttribute(
        kMarginsAndOrientationOverride,
        ObjectRef(currentMarginsAndOrientation()->marginsAndOrierntationBySettingPageMargins(margins)));
}

void TQPageStyleEditor::directionClicked() {
    // Turns the display round without setCurrentPageAttribute, so the style is not marked as
    // changed and a locked style can be viewed in both directions. storePreviewSettings saves the
    // result.
    isRTL_ = !isRTL_;
    adjustToCurrentStyle();
}

// Leaves at most one picture with a selection, also across the two pages of the spread.
void TQPageStyleEditor::deselectAllButMe(TQPageWidget& widget) { resetSelections(&widget); }

bool TQPageStyleEditor::pageWidgetIsForAllPages(const TQPageWidget& widget) const {
    // Compares addresses, so the answer depends on which picture it is and not on what it shows.
    return &widget == picture(Picture::all);
}

}  // namespace kavrit

#include "TQPageStyleEditor.moc"

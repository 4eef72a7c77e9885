// The preferences window's settings beyond the first panes' core: units, update checks, the
// interface colours, statistics, the reference manager and reference formats, the character style
// variation names and story images (General); the author colour, comment bubbles and the default
// zoom and the comments' character attributes (Document setup); the markers' names and colours (Tags & Markers). Each control reads its
// value from the setting's owner and writes a change back at once.

#include "app/shell/TQPreferencesWindow.h"

#include "app/shell/ShellTr.h"
#include "app/shell/TQKavritUpdateInfo.h"

#include "app/controls/TQDocumentBottomBarButton.h"
#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQKavritUIColorManager.h"
#include "app/lists/TQMarkerEditView.h"
#include "app/lists/TQTagListController.h"
#include "app/lists/TQTagManager.h"
#include "app/palettes/TQAttributesButton.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQStatisticsPalette.h"
#include "app/story/TQStoryPaneViewController.h"
#include "app/views/TQAnnotationBubbleOptions.h"
#include "app/window/TQCommentCharacterAttributes.h"
#include "app/window/TQKavritDocumentPreferences.h"

#include "base/Log.h"
#include "layout/hyphenation/TQApplicationSupportResourceManager.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// The position in this array is the index of a colour's popup, its well and its title. Reordering
// it means reordering colorTitles as well, or the labels would stand beside the wrong settings.
const std::array<QString, 3> kColorTypes = {kTQKavritDocumentBackgroundColorType,
                                            kTQKavritFullscreenBackgroundColorType, kTQKavritHyperlinkColorType};
// Item data of the last row in each colour popup. Its being the chosen identifier is what enables
// the colour well.
const QString kCustomColorIdentifier = QStringLiteral("custom");
// Row n of the variation list stands for the variation with value n, here 0 to 7.
constexpr int kCharacterStyleVariationCount = 8;
// Marker values start at 1, unlike the rows: row 0 edits marker 1 and row 7 edits marker 8.
constexpr int kMarkerCount = 8;

// The alpha is left out, so the result is opaque even for a translucent colour.
QColor qColorOf(const TQContextColor& c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue)); }

// A 20 by 16 point swatch of the colour framed in grey; a pattern shows as light grey.
QIcon colorSwatch(const TQInterfaceColor& color) {
    QPixmap swatch(20, 16);
    swatch.fill(color.isPattern() ? QColor(220, 220, 220) : qColorOf(color.color));
    QPainter painter(&swatch);
    painter.setPen(Qt::gray);
    // An outline drawn with a one pixel pen covers one pixel more than the rectangle's width and
    // height. Unadjusted, the right and bottom lines would fall at x = 20 and y = 16, outside the
    // 20 by 16 pixmap; they are drawn at 19 and 15 instead.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return QIcon(swatch);
}

// A key without a stored value counts as yes, which keeps "not set yet" apart from a stored no.
bool boolOrYes(const UserDefaults& defaults, const QString& key) {
    return defaults.hasStoredValueForKey(key) ? defaults.boolForKey(key) : true;
}

// The bubble options of the page views: a change is stored and told; the same value is not.
void setBubbleOption(UserDefaults& defaults, const QString& key, bool on) {
    // The comparison uses the effective value: turning on an option that has no stored value
    // changes nothing, so the key stays unset and no signal goes out.
    if (boolOrYes(defaults, key) == on) return;
    defaults.setBoolForKey(on, key);
    emit TQAnnotationBubbleOptions::shared().changed();
}

// The title is what the popup shows; the signature is the item's data and the value written to the
// defaults.
struct ReferenceManager {
    const char* title;
    const char* signature;
};
// The first entry is also the fallback: adjustGeneralSettings selects row 0 for a signature it
// cannot find here.
constexpr ReferenceManager kReferenceManagers[] = {{"Bookends", "BERB"}, {"Sente", "SntE"}};

}  // namespace

// ---- General

QWidget* TQPreferencesWindowController::makeGeneralSettings() {
    // Builds the General controls and connects them. Values come from adjustGeneralSettings, which
    // relies on the members set here and so has to run later. The popups are connected through
    // activated and the boxes through clicked, so filling them from code stores nothing.
    auto* group = new QWidget;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    auto* units = new TQMeasureUnitPopup;
    general_.units = units;
    form->addRow(ShellTr::tr("&Units:"), units);
    general_.checkForUpdates = new QComboBox;
    const char* rules[] = {
        QT_TRANSLATE_NOOP("kavrit::ShellTr", "Never"), QT_TRANSLATE_NOOP("kavrit::ShellTr", "Every Day"),
        QT_TRANSLATE_NOOP("kavrit::ShellTr", "Every Week"), QT_TRANSLATE_NOOP("kavrit::ShellTr", "Every Month")};
    // The item's data is the rule's number, and that number is what gets stored: "Every Week" is
    // kept as 2. Reordering the titles would change the meaning of values already saved.
    for (int rule = 0; rule < 4; ++rule) general_.checkForUpdates->addItem(ShellTr::tr(rules[rule]), rule);
    form->addRow(ShellTr::tr("Check for up&dates:"), general_.checkForUpdates);
    const char* colorTitles[] = {QT_TRANSLATE_NOOP("kavrit::ShellTr", "Document &background:"),
                                 QT_TRANSLATE_NOOP("kavrit::ShellTr", "&Full screen background:"),
                                 QT_TRANSLATE_NOOP("kavrit::ShellTr", "&Hyperlinks:")};
    for (std::size_t at = 0; at < kColorTypes.size(); ++at) {
        auto* row = new QHBoxLayout;
        general_.colorPopups[at] = new QComboBox;
        general_.colorWells[at] = new TQColorSwatchButton;
        row->addWidget(general_.colorPopups[at]);
        row->addWidget(general_.colorWells[at]);
        row->addStretch(1);
        // The title's mnemonic goes to the popup (a row of a layout gets no buddy of its own).
        auto* title = new QLabel(ShellTr::tr(colorTitles[at]));
        title->setBuddy(general_.colorPopups[at]);
        form->addRow(title, row);
    }
    general_.bibApplication = new QComboBox;
    for (const ReferenceManager& manager : kReferenceManagers)
        general_.bibApplication->addItem(QString::fromLatin1(manager.title), QString::fromLatin1(manager.signature));
    form->addRow(ShellTr::tr("&Reference manager:"), general_.bibApplication);
    general_.defaultReferenceFormat = new QComboBox;
    form->addRow(ShellTr::tr("Default reference f&ormat:"), general_.defaultReferenceFormat);
    layout->addLayout(form);

    auto* statistics = new QGroupBox(ShellTr::tr("Statistics"));
    auto* statisticsLayout = new QVBoxLayout(statistics);
    const char* statisticsTitles[] = {QT_TRANSLATE_NOOP("kavrit::ShellTr", "Count blanks"),
                                      QT_TRANSLATE_NOOP("kavrit::ShellTr", "Count breaks"),
                                      QT_TRANSLATE_NOOP("kavrit::ShellTr", "Count punctuation")};
    // Boxes, titles and the setters further down share one order (blanks, breaks, punctuation),
    // and adjustGeneralSettings addresses the boxes by the same numbers 0, 1 and 2.
    for (std::size_t at = 0; at < general_.statistics.size(); ++at) {
        general_.statistics[at] = new QCheckBox(ShellTr::tr(statisticsTitles[at]));
        statisticsLayout->addWidget(general_.statistics[at]);
    }
    layout->addWidget(statistics);
    general_.characterStyleVariationList = new QListWidget;
    // The rows are created without text and before itemChanged is connected, so setting their
    // flags does not run the renaming slot.
    for (int value = 0; value < kCharacterStyleVariationCount; ++value) {
        auto* item = new QListWidgetItem(general_.characterStyleVariationList);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    layout->addWidget(new QLabel(ShellTr::tr("Character style variations:")));
    layout->addWidget(general_.characterStyleVariationList);
    general_.limitStoryElementImageSize = new QCheckBox(ShellTr::tr("Limit the size of story element images"));
    layout->addWidget(general_.limitStoryElementImageSize);

    // With no unit behind the chosen row nothing is changed, and the refill puts the popup back on
    // the default unit.
    QObject::connect(units, &QComboBox::activated, group, [this, units] {
        if (const TQMeasureUnit* unit = units->value()) unit->makeDefault();
        adjustGeneralSettings();
    });
    QObject::connect(general_.checkForUpdates, &QComboBox::activated, group, [this](int index) {
        defaults().setIntegerForKey(general_.checkForUpdates->itemData(index).toInt(), kTQCheckForUpdatesFrequencyKey);
    });
    for (std::size_t at = 0; at < kColorTypes.size(); ++at) {
        // The index is captured by value, since the slot runs long after the loop has ended. A row
        // without an identifier stores nothing.
        QObject::connect(general_.colorPopups[at], &QComboBox::activated, group, [this, at](int index) {
            const QString identifier = general_.colorPopups[at]->itemData(index).toString();
            if (!identifier.isEmpty())
                TQKavritUIColorManager::sharedManager().setDefaultColor(identifier, kColorTypes[at]);
            // Rebuilds the popup from inside its own slot. This does not loop, because neither
            // clear nor setCurrentIndex emits activated. The rebuild also enables or greys the
            // well to suit the new choice.
            adjustColorPopup(at);
        });
        // Stores the colour picked in the well as the custom colour of this type, then rebuilds
        // the popup so that the swatch of its custom row shows the new colour.
        QObject::connect(general_.colorWells[at], &TQColorSwatchButton::colorChosen, group, [this, at] {
            const QColor chosen = general_.colorWells[at]->color();
            TQKavritUIColorManager::sharedManager().setCustomColor(
                {chosen.redF(), chosen.greenF(), chosen.blueF(), chosen.alphaF()}, kColorTypes[at]);
            adjustColorPopup(at);
        });
    }
    QObject::connect(general_.bibApplication, &QComboBox::activated, group, [this](int index) {
        const QString signature = general_.bibApplication->itemData(index).toString();
        if (!signature.isEmpty()) defaults().setStringForKey(signature, kTQBibliographyApplicationSignature);
    });
    // The signal may arrive at any time while the settings exist; using the group as context ends
    // the connection together with the popup that the slot refills.
    QObject::connect(&referenceFormats(), &TQXrefFormatManager::formatAddedOrChanged, group,
                     [this] { adjustReferenceFormats(); });
    QObject::connect(general_.defaultReferenceFormat, &QComboBox::activated, group, [this](int index) {
        const QString name = general_.defaultReferenceFormat->itemData(index).toString();
        if (!name.isEmpty()) defaults().setStringForKey(name, kTQDefaultReferenceFormatPreferenceKey);
        adjustReferenceFormats();
    });
    // Pointers to three setters of the same signature. The slot of each box copies its own pointer
    // and calls it on the shared palette, so one lambda serves all three boxes.
    const auto statisticsSetters =
        std::array{&TQStatisticsPalette::setDoesIncludeBlanks, &TQStatisticsPalette::setDoesIncludeBreaks,
                   &TQStatisticsPalette::setDoesIncludePunctuation};
    for (std::size_t at = 0; at < general_.statistics.size(); ++at)
        QObject::connect(
            general_.statistics[at], &QCheckBox::clicked, group,
            [setter = statisticsSetters[at]](bool on) { (TQStatisticsPalette::sharedPalette().*setter)(on); });
    QObject::connect(general_.characterStyleVariationList, &QListWidget::itemChanged, group,
                     [this](QListWidgetItem* item) {
                         // The list row is the variation's value; a value without a variation
                         // gives null and the edit is not stored.
                         const auto* variation = TQCharacterStyleVariation::characterStyleVariationWithValue(
                             general_.characterStyleVariationList->row(item));
                         if (!variation) return;
                         // An empty name is refused: it is not stored, and the setText below
                         // brings back the current name.
                         if (!item->text().isEmpty()) variation->setVariationName(item->text());
                         // setText emits itemChanged again, which would call this slot from within
                         // itself. The blocker silences the list until the slot returns; the view
                         // still repaints, as it follows the model's signals.
                         const QSignalBlocker blocker(general_.characterStyleVariationList);
                         item->setText(variation->variationName());
                     });
    QObject::connect(general_.limitStoryElementImageSize, &QCheckBox::clicked, group,
                     [this](bool on) { TQStoryPaneViewController::setLimitStoryElementsImageSizes(on, &defaults()); });
    return group;
}

// Fills the General controls from the defaults, the statistics palette, the colour manager and the
// other owners. The slot of the units popup calls it too, so it has to be repeatable: the popups
// with variable rows are cleared before they are filled.
void TQPreferencesWindowController::adjustGeneralSettings() {
    general_.units->setValue(TQMeasureUnit::defaultMeasureUnit());
    // findData looks for the stored number among the items' data: 2 selects "Every Week", while a
    // number outside 0 to 3 gives -1 and leaves the popup without a selection.
    const int rule = general_.checkForUpdates->findData(int(defaults().integerForKey(kTQCheckForUpdatesFrequencyKey)));
    general_.checkForUpdates->setCurrentIndex(rule);
    for (std::size_t at = 0; at < kColorTypes.size(); ++at) adjustColorPopup(at);
    const TQStatisticsPalette& statistics = TQStatisticsPalette::sharedPalette();
    general_.statistics[0]->setChecked(statistics.doesIncludeBlanks());
    general_.statistics[1]->setChecked(statistics.doesIncludeBreaks());
    general_.statistics[2]->setChecked(statistics.doesIncludePunctuation());
    // With nothing stored, the first manager of the table is assumed.
    const QString signature = defaults().hasStoredValueForKey(kTQBibliographyApplicationSignature)
                                  ? defaults().stringForKey(kTQBibliographyApplicationSignature)
                                  : QStringLiteral("BERB");
    int manager = general_.bibApplication->findData(signature);
    // An unknown signature is logged and the first manager is shown for it. The stored value stays
    // as it is until the user picks a row.
    if (manager < 0) {
        TQLog_imp(1, "Unknown application signature for bib application popup: %1", signature);
        manager = 0;
    }
    general_.bibApplication->setCurrentIndex(manager);
    adjustReferenceFormats();
    {
        // Without the blocker each setText would run the renaming slot and write the name just
        // read back to its variation.
        const QSignalBlocker blocker(general_.characterStyleVariationList);
        for (int value = 0; value < kCharacterStyleVariationCount; ++value)
            if (const auto* variation = TQCharacterStyleVariation::characterStyleVariationWithValue(value))
                general_.characterStyleVariationList->item(value)->setText(variation->variationName());
    }
    general_.limitStoryElementImageSize->setChecked(
        TQStoryPaneViewController::limitStoryElementsImageSizes(&defaults()));
}

// Rebuilds one colour popup and its well from the colour manager. The index is a position in
// kColorTypes. The rows are the identifiers the manager lists for the type, then a separator, then
// the custom colour.
void TQPreferencesWindowController::adjustColorPopup(std::size_t index) {
    const TQKavritUIColorManager& colors = TQKavritUIColorManager::sharedManager();
    const QString& type = kColorTypes[index];
    QComboBox* popup = general_.colorPopups[index];
    popup->clear();
    for (const QString& identifier : colors.colorIdentifiersForType(type))
        popup->addItem(colorSwatch(colors.colorWithIdentifier(identifier, type)),
                       colors.colorNameWithIdentifier(identifier, type), identifier);
    // The separator takes up a row of its own: with three listed colours they are rows 0 to 2, the
    // separator is 3 and the custom colour 4. Rows are therefore looked up by identifier further
    // down instead of being counted.
    popup->insertSeparator(popup->count());
    popup->addItem(colorSwatch(colors.colorWithIdentifier(kCustomColorIdentifier, type)),
                   colors.colorNameWithIdentifier(kCustomColorIdentifier, type), kCustomColorIdentifier);
    const QString chosen = colors.defaultColorIdentifierForType(type);
    // An identifier that is not among the rows gives -1, which leaves the popup with no selection.
    popup->setCurrentIndex(popup->findData(chosen));
    const bool custom = chosen == kCustomColorIdentifier;
    TQColorSwatchButton* well = general_.colorWells[index];
    // The well can be used while the custom colour is chosen; for a listed colour it is disabled
    // and shows a neutral mid grey.
    well->setEnabled(custom);
    well->setColor(custom ? qColorOf(colors.colorWithIdentifier(kCustomColorIdentifier, type).color)
                          : QColor::fromRgbF(0.5f, 0.5f, 0.5f));
}

// Refills the format popup from the file names in the formats folder. It runs when the settings
// are filled, when the format manager reports a change and after a choice, so the list follows the
// folder.
void TQPreferencesWindowController::adjustReferenceFormats() {
    QStringList names;
    const QString folder =
        support().composeReasourceFolderPathWhileCreatingFolders(QStringLiteral("Reference Formats"));
    // An empty path stands for no folder and gives no names. completeBaseName cuts off the last
    // suffix alone, so "a.b.txt" is listed as "a.b".
    if (!folder.isEmpty())
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
            names << file.completeBaseName();
    const QString defaultName = defaults().hasStoredValueForKey(kTQDefaultReferenceFormatPreferenceKey)
                                    ? defaults().stringForKey(kTQDefaultReferenceFormatPreferenceKey)
                                    : ShellTr::tr("Page#");
    QComboBox* popup = general_.defaultReferenceFormat;
    popup->clear();
    // A default format without a file still gets a row, in parentheses at the top and set off by a
    // separator. Its data is the bare name, so findData below selects it: with no files and
    // nothing stored, the popup shows "(Page#)", subject to translation.
    if (!names.contains(defaultName)) {
        popup->addItem(QStringLiteral("(%1)").arg(defaultName), defaultName);
        popup->insertSeparator(1);
    }
    for (const QString& name : names) popup->addItem(name, name);
    popup->setCurrentIndex(popup->findData(defaultName));
    // Without any file there is nothing to choose, so the popup is disabled and merely shows the
    // default's name.
    popup->setEnabled(!names.isEmpty());
}

// A format manager from the window's options comes before the shared one. The change signal is
// connected on the manager returned here.
TQXrefFormatManager& TQPreferencesWindowController::referenceFormats() const {
    return options_.referenceFormats ? *options_.referenceFormats : TQXrefFormatManager::sharedManager();
}

// The same choice between the options and the shared instance for the support folder, which the
// reference formats, the comments' attributes and the tag manager all take from here.
const TQApplicationSupportResourceManager& TQPreferencesWindowController::support() const {
    return options_.supportFolder ? *options_.supportFolder : TQApplicationSupportResourceManager::sharedManager();
}

// ---- Document setup

QWidget* TQPreferencesWindowController::makeDocumentSetupSettings() {
    // Builds and connects the Document setup controls; adjustDocumentSetupSettings gives them
    // their values and needs the members set here. The preferences object is a wrapper made anew
    // around the defaults wherever it is needed, so the slots do not hold on to one.
    auto* group = new QWidget;
    auto* form = new QFormLayout(group);
    form->setContentsMargins(0, 0, 0, 0);
    auto* authorColor = new TQAuthorColorPopup;
    documentSetup_.authorColor = authorColor;
    form->addRow(ShellTr::tr("Author colour:"), authorColor);
    documentSetup_.commentCharacterAttributes = new TQCharacterAttributesButton;
    documentSetup_.commentCharacterAttributes->setOptions({.noStyle = true});
    form->addRow(ShellTr::tr("Comments:"), documentSetup_.commentCharacterAttributes);
    documentSetup_.bubbleShowUserName = new QCheckBox(ShellTr::tr("Show the author's name in comment bubbles"));
    documentSetup_.bubbleShowDate = new QCheckBox(ShellTr::tr("Show the date in comment bubbles"));
    form->addRow(QString(), documentSetup_.bubbleShowUserName);
    form->addRow(QString(), documentSetup_.bubbleShowDate);
    documentSetup_.defaultZoom = new TQZoomPopup;
    form->addRow(ShellTr::tr("Default zoom:"), documentSetup_.defaultZoom);

    // A row without a colour stores nothing; the refill afterwards returns the popup to the colour
    // in force.
    QObject::connect(authorColor, &QComboBox::activated, group, [this, authorColor] {
        if (const TQAuthorColor* color = authorColor->value())
            TQKavritDocumentPreferences(defaults()).setDefaultAuthorColor(color);
        adjustDocumentSetupSettings();
    });
    QObject::connect(documentSetup_.bubbleShowUserName, &QCheckBox::clicked, group,
                     [this](bool on) { setBubbleOption(defaults(), kTQShowAnnotationBubbleUserName, on); });
    QObject::connect(documentSetup_.bubbleShowDate, &QCheckBox::clicked, group,
                     [this](bool on) { setBubbleOption(defaults(), kTQShowAnnotationBubbleDates, on); });
    QObject::connect(documentSetup_.commentCharacterAttributes, &TQAttributesButton::attributesChosen, group, [this] {
        // Only the overrides that differ from the style are kept.
        Dictionary attributes = documentSetup_.commentCharacterAttributes->attributes();
        const Ref<TQCharacterStyle> style = TQCharacterStyle::annotationDefaultCharacterStyle();
        // The style reports which keys merely repeat its own values. If the style's size is 10 and
        // the user picks 10, the size is dropped; if the user picks 12, it stays.
        for (const QString& key : style->collectRedundentOverrideKeys(attributes)) attributes.removeObjectForKey(key);
        // The style itself is in the dictionary because adjustCommentAttributes put it there for
        // the button. It is taken out so that just the overrides are stored.
        attributes.removeObjectForKey(kCharacterStyleKey);
        TQSetAnnotationsCharacterAttributes(support(), attributes);
        // Reads the stored attributes back into the button, which then shows the style with the
        // reduced set of overrides.
        adjustCommentAttributes();
    });
    // The popup offers two kinds of choice, a zoom percentage and a spread mode. isZoomAction
    // tells which one was made, and the matching preference alone is written; the other keeps its
    // value.
    QObject::connect(documentSetup_.defaultZoom, &TQZoomPopup::chosen, group, [this] {
        TQKavritDocumentPreferences preferences(defaults());
        if (documentSetup_.defaultZoom->isZoomAction())
            preferences.setDefaultNominalZoomPercent(documentSetup_.defaultZoom->getZoomPercent());
        else
            preferences.setDefaultSpreadMode(documentSetup_.defaultZoom->getSpreadMode());
    });
    return group;
}

// Fills the Document setup controls from the preferences. The two bubble options are read through
// boolOrYes, as in setBubbleOption, so that a box with no stored value appears ticked and the
// setter agrees about its state.
void TQPreferencesWindowController::adjustDocumentSetupSettings() {
    const TQKavritDocumentPreferences preferences(defaults());
    documentSetup_.authorColor->setValue(preferences.defaultAuthorColor());
    documentSetup_.bubbleShowUserName->setChecked(boolOrYes(defaults(), kTQShowAnnotationBubbleUserName));
    documentSetup_.bubbleShowDate->setChecked(boolOrYes(defaults(), kTQShowAnnotationBubbleDates));
    // Percentage and spread mode are separate preferences shown by one popup, so both have to be
    // handed over.
    documentSetup_.defaultZoom->setZoomPercent(preferences.defaultNominalZoomPercent());
    documentSetup_.defaultZoom->setSpreadMode(preferences.defaultSpreadMode());
    adjustCommentAttributes();
}

// Shows the comments' attributes in the button: the stored overrides plus the annotation style
// they apply to. The style is added for display, and the attributesChosen slot removes it again
// before storing.
void TQPreferencesWindowController::adjustCommentAttributes() {
    Dictionary shown = *TQAnnotationsCharacterAttributes(support());
    shown.setObjectForKey(TQCharacterStyle::annotationDefaultCharacterStyle(), kCharacterStyleKey);
    documentSetup_.commentCharacterAttributes->setAttributes(shown);
    documentSetup_.commentCharacterAttributes->setEnabled(true);
}

// ---- Tags & Markers

QWidget* TQPreferencesWindowController::makeTagsAndMarkersPane() {
    // Builds the tag list and the eight marker rows. The marker rows get their value here, but
    // their names and colours come from reloadMarkers, which expects all the row pointers to be
    // set.
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(new QLabel(ShellTr::tr("Tags:")));
    // The tag manager is made before the list controller, which is built on a reference to it. The
    // window controller owns the manager and has to keep it for as long as the list is in use.
    tagManager_ = std::make_unique<TQTagManager>(support().rootFolder());
    markers_.tags = new TQTagListController(*tagManager_, pane);
    QWidget* tags = markers_.tags->view();
    tags->setMinimumSize(360, 200);
    layout->addWidget(tags, 1);
    layout->addWidget(new QLabel(ShellTr::tr("Markers:")));
    for (int row = 0; row < kMarkerCount; ++row) {
        auto* marker = new TQMarkerEditView;
        // The value ties the view to its marker: the slot below asks the view for it, so the row
        // number need not be captured.
        marker->setMarkerTypeValue(row + 1);
        marker->setMinimumSize(240, static_cast<int>(TQMarkerEditView::kRowHeight));
        // Stores the name and the colour as the defaults of this marker's value. The view is its
        // own context object, so the connection ends with it.
        QObject::connect(marker, &TQMarkerEditView::applied, marker, [this, marker] {
            const QColor color = marker->markerColor();
            TQMarkerType::setDefaultMarkerName(marker->markerName(), marker->markerTypeValue());
            TQMarkerType::setDefaultMarkerColor(TQRGBColor{color.redF(), color.greenF(), color.blueF()},
                                                marker->markerTypeValue());
            // All rows are read again, not just the edited one, so that the pane shows what the
            // marker types now hold.
            reloadMarkers();
        });
        markers_.markers[std::size_t(row)] = marker;
        layout->addWidget(marker);
    }
    markers_.reset = new QPushButton(ShellTr::tr("Reset Markers"));
    layout->addWidget(markers_.reset, 0, Qt::AlignLeft);
    // The reset goes straight to the stored defaults and does not touch the views, hence the
    // reload that follows it.
    QObject::connect(markers_.reset, &QPushButton::clicked, pane, [this] {
        TQMarkerType::resetDefaultsToFactorySettings();
        reloadMarkers();
    });
    return pane;
}

// Copies the default name and colour of the markers into their views, going from row to value by
// adding 1. It needs the pane to have been built, as the row pointers are not checked.
void TQPreferencesWindowController::reloadMarkers() {
    for (int row = 0; row < kMarkerCount; ++row) {
        const std::int32_t value = row + 1;
        TQMarkerEditView* marker = markers_.markers[std::size_t(row)];
        marker->setMarkerName(TQMarkerType::defaultMarkerNameForMarkerType(value));
        const TQRGBColor color = TQMarkerType::rgbColorWithMarkerTypeValue(value);
        marker->setMarkerColor(QColor::fromRgbF(float(color.Red), float(color.Green), float(color.Blue)));
        // Comes last, once the view has both its new name and its new colour.
        marker->adjust();
    }
}

}  // namespace kavrit

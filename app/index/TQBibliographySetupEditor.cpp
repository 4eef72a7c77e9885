// The bibliography setup sheet: two tabs of mapping tables with their previews.

#include "app/index/TQBibliographySetupEditor.h"

#include "app/index/IndexTr.h"

#include "app/controls/TQSimpleColorView.h"
#include "app/controls/TQStaticTextView.h"
#include "app/controls/TQStylePopups.h"

#include "bibliography/TQResolvedCitationRTFBuilder.h"

#include "interchange/rtf/TQRTFParser.h"
#include "interchange/rtf/TQRTFRichTextReader.h"

#include "model/fileformat/TQRichTextConversion.h"
#include "model/strings/TQAutotitleLevels.h"
#include "model/strings/TQModelString.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// Matched to the mappings by position, so the order must stay that of the mapping arrays. The
// first eight rows count in binary with bold 1, italic 2 and underline 4: row 5 is 4 + 1, Bold
// Underline. The last three stand alone. The texts are only marked here and are translated when a
// row is made.
constexpr const char* kRowTitles[] = {
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Plain"),
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Bold"),
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Italic"),
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Bold Italic"),
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Underline"),
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Bold Underline"),
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Italic Underline"),
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Bold Italic Underline"),
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Superscript"),
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Subscript"),
    QT_TRANSLATE_NOOP("kavrit::IndexTr", "Small Caps"),
};

// The previews' frame: grey 0.745, 2 wide, radius 4, on a pale green.
constexpr TQContextColor kPreviewFrameColor{0.745, 0.745, 0.745, 1};
constexpr TQContextColor kPreviewBackground{248 / 255.0, 254 / 255.0, 237 / 255.0, 1};

// A missing sample is logged and gives empty data, so the sheet still opens and only its previews
// suffer.
QByteArray sample(const QString& name) {
    QFile file(QStringLiteral(":/kavrit/bibliography/%1.rtf").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        TQLog_imp(1, QStringLiteral("bibliography setup: no sample %1"), name);
        return {};
    }
    return file.readAll();
}

// The array is borrowed from the setup. A mapping setter puts a new array in its place, so the
// pointer must not be used after such a call.
const Array* mappingsOf(const TQMutableBibliographySetup& setup, TQBibliographySetupEditor::Table table) {
    return (table == TQBibliographySetupEditor::Table::Bibliography ? setup.bibliographyCharacterStyleMappings()
                                                                    : setup.citationStyleMappings())
        .get();
}

// A null array and a row outside it both give null, so callers have one case to test.
const Dictionary* mappingAt(const Array* mappings, int row) {
    return mappings && row >= 0 && std::size_t(row) < mappings->count()
               ? objectCast<const Dictionary>(mappings->objectAtIndex(std::size_t(row)).get())
               : nullptr;
}

// The set's own (mutable) style that the popup shows.
template <class Style>
Ref<Style> styleOfSet(const TQStyleSet* set, const TQStyle* shown) {
    // Popups hand out a const style, while the setup needs the set's own reference. The search
    // compares addresses, not contents, so a style of another set gives null even if it looks the
    // same. Only styles of the shown style's kind are searched, and the caller has to name the
    // matching class for the cast.
    if (!set || !shown) return nullptr;
    for (const Ref<TQStyle>& style : set->stylesOfKind(shown->styleKind()))
        if (style.get() == shown) return Ref<Style>(static_cast<Style*>(style.get()));
    return nullptr;
}

// Changes one row by copying the array, never in place, because the array may be shared with the
// setup it came from and with setups already handed out. The mapping is copied too, so the
// caller's can be a local. A null array or a row past the end gives back what was passed in: with
// 11 mappings, row 11 changes nothing.
Ref<const Array> replacing(const Array* mappings, const Dictionary& mapping, std::size_t row) {
    if (!mappings || row >= mappings->count()) return Ref<const Array>(mappings);
    auto copy = makeRef<Array>(mappings->items());
    copy->replaceObjectAtIndex(row, makeRef<Dictionary>(mapping));
    return copy;
}

// A preview of a fixed size in its frame.
TQSimpleColorView* framed(TQStaticTextView*& view, const char* name) {
    // The inset on both sides leaves the text view 300 - 8 = 292 by 136 - 8 = 128, which keeps it
    // clear of the frame's line of 2. The view is a child of the frame and goes with it; the frame
    // gets its own parent when it is put in a layout.
    constexpr int kWidth = 300, kHeight = 136, kInset = 4;
    auto* frame = new TQSimpleColorView;
    frame->setObjectName(QString::fromLatin1(name) + QStringLiteral("_background"));
    frame->setFrameColor(kPreviewFrameColor);
    frame->setFrameWidth(2);
    frame->setBackgroundColor(kPreviewBackground);
    frame->setCornerRadius(4);
    frame->setFixedSize(kWidth, kHeight);
    view = new TQStaticTextView(frame);
    view->setObjectName(QString::fromLatin1(name));
    view->setGeometry(kInset, kInset, kWidth - 2 * kInset, kHeight - 2 * kInset);
    return frame;
}

}  // namespace

// ---- The editable copy

TQMutableBibliographySetup::TQMutableBibliographySetup(const TQBibliographySetup& setup)
    : paragraphStyle_(setup.bibliographyParagraphStyle()), characterStyle_(setup.bibliographyCharacterStyle()),
      bibliographyMappings_(setup.bibliographyCharacterStyleMappings()),
      citationMappingActive_(setup.citationStyleMappingActive()), citationMappings_(setup.citationStyleMappings()) {}

// The setters replace the arrays and do not edit them, so a setup returned here keeps its mappings
// when editing goes on.
Ref<const TQBibliographySetup> TQMutableBibliographySetup::copy() const {
    return makeRef<TQBibliographySetup>(paragraphStyle_, characterStyle_, bibliographyMappings_.get(),
                                        citationMappingActive_, citationMappings_.get());
}

void TQMutableBibliographySetup::setBibliographyCharacterStyleMapping(const Dictionary& mapping, std::size_t row) {
    bibliographyMappings_ = replacing(bibliographyMappings_.get(), mapping, row);
}

void TQMutableBibliographySetup::setCitationStyleMapping(const Dictionary& mapping, std::size_t row) {
    citationMappings_ = replacing(citationMappings_.get(), mapping, row);
}

// ---- The sheet

TQBibliographySetupEditor::TQBibliographySetupEditor(QWidget* parent) : QDialog(parent), tabs_(new QTabWidget) {
    setWindowTitle(IndexTr::tr("Bibliography and Citation Style Mapping"));
    setObjectName(QStringLiteral("bibliographySetupEditor"));
    tabs_->setObjectName(QStringLiteral("tabView"));
    // Both tabs are built at once, because makeTab fills the widget members and adjust() uses
    // those of both tabs whichever one is in front.
    tabs_->addTab(makeTab(Table::Bibliography), IndexTr::tr("Bibliography"));
    tabs_->addTab(makeTab(Table::Citation), IndexTr::tr("Citations"));
    tabs_->setCurrentIndex(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("save"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    // The buttons only close the sheet. The edits stay in editable_, and whoever ran the dialog
    // decides by its result whether to take bibliographySetup().
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

TQBibliographySetupEditor::~TQBibliographySetupEditor() = default;

QWidget* TQBibliographySetupEditor::makeTab(Table table) {
    const bool bibliography = table == Table::Bibliography;
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    if (bibliography) {
        paragraphStyle_ = new TQParagraphStylePopup;
        paragraphStyle_->setObjectName(QStringLiteral("bibliography_paragraph_style"));
        characterStyle_ = new TQCharacterStylePopup;
        characterStyle_->setObjectName(QStringLiteral("bibliography_character_style"));
        // activated is emitted for a choice by the user, not when code sets the current item, so
        // showing a stored style does not count as choosing it.
        connect(paragraphStyle_, &QComboBox::activated, this, [this] { paragraphStyleChosen(); });
        connect(characterStyle_, &QComboBox::activated, this, [this] { characterStyleChosen(); });
        auto* form = new QFormLayout;
        form->addRow(IndexTr::tr("Paragraph style:"), paragraphStyle_);
        form->addRow(IndexTr::tr("Character style:"), characterStyle_);
        layout->addLayout(form);
    } else {
        citationActive_ = new QCheckBox(IndexTr::tr("Map the character styles of citations"));
        citationActive_->setObjectName(QStringLiteral("citation_style_mapping_active_checkbox"));
        // clicked, unlike toggled, is not emitted by setChecked(), which adjust() uses to show the
        // stored state.
        connect(citationActive_, &QCheckBox::clicked, this, [this] { citationMappingSwitched(); });
        layout->addWidget(citationActive_);
    }

    auto* tableView = new QTableWidget(0, 3);
    tableView->setObjectName(bibliography ? QStringLiteral("bibliography_style_mappingTable")
                                          : QStringLiteral("citation_style_mappings_table"));
    tableView->setHorizontalHeaderLabels(
        {IndexTr::tr("Text style"), IndexTr::tr("Character style"), IndexTr::tr("Variation")});
    tableView->verticalHeader()->hide();
    tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The table is only a grid for the popups: its cells are neither selected nor edited, and a
    // mapping changes only through a popup.
    tableView->setSelectionMode(QAbstractItemView::NoSelection);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setMinimumHeight(200);
    tables_[int(table)] = tableView;
    layout->addWidget(tableView, 1);

    // int(table) is the index here and in tables_, frames_ and previews_, so the enum's values
    // have to stay 0 for the bibliography and 1 for the citations. The second index is 0 before
    // the mapping and 1 after it.
    const char* names[2][2] = {{"bibliography_preview_before", "bibliography_preview_after"},
                               {"citation_preview_before", "citation_preview_after"}};
    auto* previews = new QHBoxLayout;
    for (int after = 0; after < 2; ++after) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(after ? IndexTr::tr("After mapping:") : IndexTr::tr("Before mapping:")));
        frames_[int(table)][after] = framed(previews_[int(table)][after], names[int(table)][after]);
        column->addWidget(frames_[int(table)][after]);
        previews->addLayout(column);
    }
    layout->addLayout(previews);
    return tab;
}

// Starts the editing of a setup, and can be called again for another one. The popups get their
// style set before adjust() selects styles in them, and the tables are emptied because reloadTable
// makes row popups only when the number of rows differs; with an equal number, the old rows would
// keep offering the previous set's styles.
void TQBibliographySetupEditor::setBibliographySetup(const TQBibliographySetup& setup,
                                                     const Ref<const TQStyleSet>& styleSet,
                                                     const TQParagraphDirection* bindingDirection) {
    styleSet_ = styleSet;
    // A null direction means left to right, so the previews have a direction to work with.
    bindingDirection_ = bindingDirection ? bindingDirection : TQParagraphDirection::leftToRight();
    paragraphStyle_->setStyleSet(styleSet);
    characterStyle_->setStyleSet(styleSet);
    editable_ = std::make_unique<TQMutableBibliographySetup>(setup);
    // The rows' popups are made anew for the set.
    for (QTableWidget* table : tables_) table->setRowCount(0);
    adjust();
}

// Null until setBibliographySetup has been called.
Ref<const TQBibliographySetup> TQBibliographySetupEditor::bibliographySetup() const {
    return editable_ ? editable_->copy() : nullptr;
}

QTableWidget& TQBibliographySetupEditor::mappingTable(Table table) const { return *tables_[int(table)]; }

// Null when the cell holds no such popup, as for a row that does not exist.
TQCharacterStylePopup* TQBibliographySetupEditor::stylePopup(Table table, int row) const {
    return qobject_cast<TQCharacterStylePopup*>(tables_[int(table)]->cellWidget(row, StyleColumn));
}

QWidget* TQBibliographySetupEditor::variationPopup(Table table, int row) const {
    return tables_[int(table)]->cellWidget(row, VariationColumn);
}

TQStaticTextView& TQBibliographySetupEditor::preview(Table table, bool after) const {
    return *previews_[int(table)][after];
}

TQSimpleColorView& TQBibliographySetupEditor::previewFrame(Table table, bool after) const {
    return *frames_[int(table)][after];
}

// A new paragraph style also brings its associated character style, which replaces the one chosen
// before. If it has none in this set, the character style stays as it was.
void TQBibliographySetupEditor::paragraphStyleChosen() {
    if (adjusting_ || !editable_) return;
    const Ref<TQParagraphStyle> style = styleOfSet<TQParagraphStyle>(styleSet_.get(), paragraphStyle_->style().get());
    // Nothing is stored for a style outside the set; adjust() puts the popup back to the stored
    // one.
    if (!style) return adjust();
    editable_->setBibliographyParagraphStyle(style);
    const ObjectRef associated = TQAssociatedCharacterStyleOfParagraphStyle(style.get());
    if (const Ref<TQCharacterStyle> character =
            styleOfSet<TQCharacterStyle>(styleSet_.get(), static_cast<const TQStyle*>(associated.get())))
        editable_->setBibliographyCharacterStyle(character);
    adjust();
}

void TQBibliographySetupEditor::characterStyleChosen() {
    if (adjusting_ || !editable_) return;
    // If the style is not in the set, the setup keeps its own and adjust() shows that again.
    if (const Ref<TQCharacterStyle> style =
            styleOfSet<TQCharacterStyle>(styleSet_.get(), characterStyle_->style().get()))
        editable_->setBibliographyCharacterStyle(style);
    adjust();
}

void TQBibliographySetupEditor::citationMappingSwitched() {
    if (adjusting_ || !editable_) return;
    editable_->setCitationStyleMappingActive(citationActive_->isChecked());
    adjust();
}

// Handles both popups of a row. The row's mapping is copied, one key of the copy is set or
// removed, and the copy goes back through the setter, so the other column's value is kept.
void TQBibliographySetupEditor::mappingChosen(Table table, int row, Column column) {
    if (adjusting_ || !editable_) return;
    const Dictionary* old = mappingAt(mappingsOf(*editable_, table), row);
    if (!old) return;
    Dictionary mapping(*old);
    if (column == StyleColumn) {
        const TQCharacterStylePopup* popup = stylePopup(table, row);
        const Ref<TQCharacterStyle> style =
            styleOfSet<TQCharacterStyle>(styleSet_.get(), popup ? popup->style().get() : nullptr);
        // The popup's none item gives no style, and the key is then removed. The variation stays
        // in the mapping: a bibliography row set to "Don't map" shows the plain variation, but
        // gets its former one back when a style is chosen again.
        if (style)
            mapping.setObjectForKey(style, kCharacterStyleKey);
        else
            mapping.removeObjectForKey(kCharacterStyleKey);
    } else {
        const auto* popup = qobject_cast<const TQCharacterStyleVariationPopup*>(variationPopup(table, row));
        const TQCharacterStyleVariation* variation = popup ? popup->characterStyleVariation() : nullptr;
        // An absent key stands for no variation, and reloadTable shows such a row as plain.
        if (variation)
            mapping.setObjectForKey(ObjectRef(variation), kCharacterStyleVariationKey);
        else
            mapping.removeObjectForKey(kCharacterStyleVariationKey);
    }
    if (table == Table::Bibliography)
        editable_->setBibliographyCharacterStyleMapping(mapping, std::size_t(row));
    else
        editable_->setCitationStyleMapping(mapping, std::size_t(row));
    adjust();
}

// The one way from editable_ to the widgets. The handlers change the setup and then call this,
// instead of updating widgets themselves, so controls that depend on each other and the previews
// agree after each choice.
void TQBibliographySetupEditor::adjust() {
    if (!editable_) return;
    {
        const QSignalBlocker paragraph(paragraphStyle_);
        const QSignalBlocker character(characterStyle_);
        const QSignalBlocker box(citationActive_);
        // The handlers return at once while this is set. The blockers silence three widgets by
        // name; the flag also covers the popups within the tables, so filling them cannot write
        // back into the setup being shown.
        adjusting_ = true;
        reloadTable(Table::Bibliography);
        reloadTable(Table::Citation);
        paragraphStyle_->setStyle(editable_->bibliographyParagraphStyle());
        characterStyle_->setStyle(editable_->bibliographyCharacterStyle());
        citationActive_->setChecked(editable_->citationStyleMappingActive());
        adjusting_ = false;
    }
    // Last, and outside the guarded block: the previews only read editable_ and set no control.
    adjustBibliographyPreview();
    adjustCitationPreview();
}

// Works in two passes: rows are made when their number has changed, then each row is filled from
// its mapping.
void TQBibliographySetupEditor::reloadTable(Table table) {
    QTableWidget& view = *tables_[int(table)];
    const Array* mappings = mappingsOf(*editable_, table);
    const int rows = mappings ? int(mappings->count()) : 0;
    const bool bibliography = table == Table::Bibliography;
    // A choice in a popup leads here from that popup's own signal. The setters keep the number of
    // mappings, so the rows are reused and the popup is not destroyed while it is still emitting.
    if (view.rowCount() != rows) {
        view.setRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            // Mappings beyond the eleven titles still get a row, with an empty name.
            const QString title = row < int(std::size(kRowTitles)) ? IndexTr::tr(kRowTitles[row]) : QString();
            auto* name = new QTableWidgetItem(title);
            name->setFlags(Qt::ItemIsEnabled);
            view.setItem(row, NameColumn, name);
            auto* style = new TQCharacterStylePopup;
            style->setObjectName(QStringLiteral("style%1").arg(row));
            // The none item has a different meaning in each table: an unmapped bibliography text
            // style is left alone, while a citation takes the style of the text around it.
            style->setShowsNoneItem(true, bibliography ? IndexTr::tr("Don't map") : IndexTr::tr("Use Surrounding"));
            style->setStyleSet(styleSet_);
            // The row is captured by value, which holds because rows are neither moved nor removed
            // singly.
            connect(style, &QComboBox::activated, this, [this, table, row] { mappingChosen(table, row, StyleColumn); });
            view.setCellWidget(row, StyleColumn, style);
            auto* variation = new TQCharacterStyleVariationPopup;
            variation->setObjectName(QStringLiteral("variation%1").arg(row));
            connect(variation, &QComboBox::activated, this,
                    [this, table, row] { mappingChosen(table, row, VariationColumn); });
            view.setCellWidget(row, VariationColumn, variation);
        }
    }
    const ObjectRef plainVariation(TQCharacterStyleVariation::characterStyleVariationWithValue(0));
    // The checkbox governs the citation table only; the bibliography table is active at all times.
    const bool active = bibliography || editable_->citationStyleMappingActive();
    for (int row = 0; row < rows; ++row) {
        const Dictionary* mapping = mappingAt(mappings, row);
        const auto* style = mapping ? mapping->valueForKey<TQCharacterStyle>(kCharacterStyleKey) : nullptr;
        const ObjectRef variation = mapping ? mapping->rawObjectForKey(kCharacterStyleVariationKey) : nullptr;
        TQCharacterStylePopup* stylePopupOfRow = stylePopup(table, row);
        const QSignalBlocker styleBlocker(stylePopupOfRow);
        stylePopupOfRow->setStyle(Ref<const TQStyle>(style));
        stylePopupOfRow->setEnabled(active);
        // No check is needed for the cast: the pass above put a popup of this class in each row.
        auto* variationOfRow = static_cast<TQCharacterStyleVariationPopup*>(variationPopup(table, row));
        const QSignalBlocker variationBlocker(variationOfRow);
        // The stored variation is shown unless the row is a bibliography row without a style. With
        // a variation stored and no style, a citation row shows that variation and a bibliography
        // row shows plain.
        variationOfRow->setCharacterStyleVariation(variation && !(bibliography && !style) ? variation : plainVariation);
        // A bibliography row's variation counts only with a style.
        variationOfRow->setEnabled(active && (!bibliography || style));
        view.item(row, NameColumn)->setFlags(active ? Qt::ItemIsEnabled : Qt::NoItemFlags);
    }
    view.setEnabled(active);
}

// Converts the same sample twice with the same styles and direction, so the two previews differ
// only by the mappings.
void TQBibliographySetupEditor::adjustBibliographyPreview() {
    const Ref<const TQParagraphStyle> paragraph(editable_->bibliographyParagraphStyle());
    const Ref<const TQCharacterStyle> character(editable_->bibliographyCharacterStyle());
    TQRichText runs;
    try {
        runs = TQRichTextWithRTFData(sample(QStringLiteral("bibliography_sample")));
    } catch (const Exception& e) {
        // The exception is kept from leaving through the signal handler that led here. runs stays
        // empty and both previews are still set from it, so they do not go on showing an earlier
        // setup.
        TQLog_imp(1, QStringLiteral("bibliography setup: the bibliography sample is unreadable (%1)"), e.reason());
    }
    // Null mappings give the text as it is before mapping.
    preview(Table::Bibliography, false)
        .setKavritAttributedString(attributedStringByConvertingToKavritWithCharacterStyleMappings(
            runs, nullptr, paragraph, character, bindingDirection_));
    preview(Table::Bibliography, true)
        .setKavritAttributedString(attributedStringByConvertingToKavritWithCharacterStyleMappings(
            runs, editable_->bibliographyCharacterStyleMappings().get(), paragraph, character, bindingDirection_));
}

// Shows the citation sample in the bibliography's paragraph and character styles, so a choice on
// the first tab changes these previews too.
void TQBibliographySetupEditor::adjustCitationPreview() {
    const ObjectRef paragraph(editable_->bibliographyParagraphStyle());
    const ObjectRef character(editable_->bibliographyCharacterStyle());
    // With the mapping off there is nothing to compare, and both previews become empty text that
    // still carries the styles and direction.
    if (!editable_->citationStyleMappingActive()) {
        for (const bool after : {false, true})
            preview(Table::Citation, after)
                .setKavritAttributedString(emptyKavritAttributedStringWithCharacterStyleParagraphStyleDirection(
                    character, paragraph, bindingDirection_));
        return;
    }
    Dictionary base;
    base.setObjectForKey(character, kCharacterStyleKey);
    base.setObjectForKey(paragraph, xml_paragraph_style);
    base.setObjectForKey(ObjectRef(bindingDirection_), xml_direction);
    // Read once and parsed twice. Each pass has a builder of its own, because a builder gathers
    // the result of its parse and a shared one would mix the two texts.
    const QByteArray rtf = sample(QStringLiteral("citation_sample"));
    for (const bool after : {false, true}) {
        // Only the second builder gets the mappings; the first gets null and keeps the sample's
        // own formatting over the base attributes.
        const auto builder = makeRef<TQResolvedCitationRTFBuilderImp>(
            base, after ? ObjectRef(editable_->citationStyleMappings()) : ObjectRef(), false);
        try {
            TQRTFParserImp(rtf, *builder, builder, nullptr).parseRTF();
        } catch (const Exception& e) {
            TQLog_imp(1, QStringLiteral("bibliography setup: the citation sample is unreadable (%1)"), e.reason());
        }
        // Reached after a failed parse as well, so the preview then shows what the builder makes
        // of the part it received.
        preview(Table::Citation, after)
            .setKavritAttributedString(
                builder->buildResultWithBracketCharacterPartialEncloseSuperscript(0, false, false));
    }
}

}  // namespace kavrit

/*
 * Shows the state of one table client in a set of controls and sends the user's changes back to
 * it. Clients are wrapped and put on the registry's table stack; the registry reports its front
 * entry, which is mapped back to the client in front_, and adjust then reads the client afresh
 * into the controls. The control handlers go the other way and look up front_ and the chosen edges
 * at the moment of the user's action. The controls are built on demand, so client and enabled
 * state may be set earlier and appear once the surface exists.
 */
#include "app/palettes/TQTablePalette.h"
#include "app/palettes/TQPaletteSurface.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQLineThicknessCombo.h"
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQTableEdgeSelector.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "base/archive/TQColorValue.h"
#include "model/content/TQCellVerticalAlignment.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kavrit {

namespace {

// A null colour gives the fallback, which lets callers pass on whatever a border or background
// reports.
QColor toQColor(const Ref<const TQColorValue>& color, const QColor& fallback) {
    if (!color) return fallback;
    const TQRGBAColor c = color->rgba();
    return QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue), float(c.Alpha));
}

Ref<const TQColorValue> fromQColor(const QColor& color) {
    return TQColorValue::withRGBA(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

}  // namespace

// A table client as it stands on the registry's stack.
class TQTablePalette::StackedClient final : public TQFrontClient {
public:
    // Only a reference is held, and front_ is a plain pointer as well, so a client must stay alive
    // until it has resigned or been replaced.
    explicit StackedClient(TQTableUIClient& client) : client(client) {}
    TQTableUIClient& client;
};

// ownRegistry_ is declared before registry_ and therefore initialised first; with the two members
// swapped, the reference would be bound through a pointer not yet constructed. The first callback
// changes the client, the second ignores its argument and just shows the current one again.
TQTablePalette::TQTablePalette(TQAttributesUIRegistry* registry)
    : ownRegistry_(registry ? nullptr : std::make_unique<TQAttributesUIRegistry>()),
      registry_(registry ? *registry : *ownRegistry_) {
    registry_.connectFamily(
        TQFrontClientFamily::Table, &registryContext_, [this](TQFrontClient* front) { frontClientChanged(front); },
        [this](TQFrontClient*) { adjust(); });
}

// Disconnecting comes first, so that emptying the stack does not call back into a palette that is
// being destroyed. surface_ is a QPointer and turns null if a parent widget has already deleted
// the surface, which makes the delete harmless then.
TQTablePalette::~TQTablePalette() {
    registry_.disconnect(&registryContext_);
    resignAll();
    delete surface_.data();
}

TQTablePalette& TQTablePalette::sharedPalette() {
    // Allocated once and not deleted, so its widgets are not torn down during static destruction,
    // when the QApplication may be gone.
    static TQTablePalette* shared = new TQTablePalette(&TQAttributesUIRegistry::shared());
    return *shared;
}

// Registering the present front client again changes nothing. Otherwise the stack is emptied
// first, and a null client stops there, which leaves the palette without a client.
void TQTablePalette::registerFrontTableUIClient(TQTableUIClient* client) {
    if (client == front_) return;
    resignAll();
    if (!client) return;
    auto& stacked = stacked_[client];
    // The entry has to be in stacked_ before the registry hears of it, since frontClientChanged
    // finds the client by searching this map.
    stacked = std::make_unique<StackedClient>(*client);
    registry_.registerFrontClient(TQFrontClientFamily::Table, stacked.get());
}

// A client without an entry, for instance one already replaced by another, is ignored.
void TQTablePalette::resignFrontTableUIClient(TQTableUIClient& client) {
    const auto found = stacked_.find(&client);
    if (found == stacked_.end()) return;
    // The wrapper is moved out and its entry erased before the registry is told: a callback in
    // between no longer finds the resigning client, while the object itself lives until the
    // registry has let go of its pointer.
    const std::unique_ptr<StackedClient> stacked = std::move(found->second);
    stacked_.erase(found);
    registry_.resignFrontClient(TQFrontClientFamily::Table, stacked.get());
}

// Takes every client off the table stack, whoever put it there. The loop runs over a copy of the
// list because resigning alters the original, and stacked_ is cleared last so that the wrappers
// outlive their resignation.
void TQTablePalette::resignAll() {
    for (TQFrontClient* client : std::vector<TQFrontClient*>(registry_.clients(TQFrontClientFamily::Table)))
        registry_.resignFrontClient(TQFrontClientFamily::Table, client);
    stacked_.clear();
}

void TQTablePalette::frontClientChanged(TQFrontClient* front) {
    // client stays null when the stack is empty or its front is not one of this palette's
    // wrappers; both cases show the palette without a client.
    TQTableUIClient* client = nullptr;
    for (const auto& [table, stacked] : stacked_)
        if (stacked.get() == front) client = table;
    if (client == front_) return;
    front_ = client;
    adjust();
}

void TQTablePalette::adjustForTableUIClient(TQTableUIClient& client) {
    // Editors may report changes while another one is in front; those reports must not refresh the
    // controls.
    if (&client == front_) adjust();
}

// Only the flag is stored here and adjust combines it with what the client allows. A call made
// before the surface exists takes effect when buildSurface ends with adjust.
void TQTablePalette::setPaletteEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    adjust();
}

std::vector<QWidget*> TQTablePalette::paletteSurfaces() {
    // If the surface has been deleted from outside, the QPointer is null and a new one is built.
    if (!surface_) buildSurface();
    return {surface_};
}

// No chosen edge is reported as nullopt instead of a set with all members false, so callers can
// leave the client alone in that case.
std::optional<TQTableBorderSet> TQTablePalette::chosenEdges() const {
    if (!o_.border_edgeSelector || !o_.border_edgeSelector->hasSelectedBorders()) return std::nullopt;
    return o_.border_edgeSelector->selectedBorders();
}

// The type has its own enabled flag because it can be open to change while thickness and colour
// are not, as for a border of type 0.
void TQTablePalette::showBorder(std::int32_t type, double width, const QColor& color, bool typeEnabled,
                                bool lineEnabled) {
    if (auto* popup = o_.border_edgeTypePopup) {
        popup->setStrokeType(TQStrokeType::strokeTypeWithValue(type));
        popup->setEnabled(typeEnabled);
    }
    if (auto* combo = o_.border_edgeThicknessCombo) {
        combo->setLineThickness(width);
        combo->setEnabled(lineEnabled);
    }
    if (auto* well = o_.border_edgeColor) {
        well->setColor(color);
        well->setEnabled(lineEnabled);
    }
}

void TQTablePalette::adjust() {
    // This test also protects the outlets: o_ is not reset when the surface is deleted, so its
    // pointers may be used only while surface_ is set.
    if (!surface_) return;
    if (!front_) return adjustWithoutClient();
    TQTableUIClient& c = *front_;
    const bool e = enabled_;
    bool vertical = false, horizontal = false;
    // The client reports vertical first, the selector below takes horizontal first; both are bool,
    // so the compiler would not notice a mix-up.
    c.hasEdgesVerticalHorizontal(vertical, horizontal);
    if (auto* selector = o_.border_edgeSelector) {
        selector->setEnabled(e);
        // Must come before adjustBorders: showing or hiding edges changes which are chosen, and
        // the border is asked for exactly the chosen ones.
        selector->setVisibleHorizontalVertical(horizontal, vertical);
    }
    adjustBorders(c);
    if (auto* padding = o_.cells_padding) {
        padding->setCellPadding(float(c.getCellPadding()));
        padding->setEnabled(e);
    }
    if (auto* alignment = o_.cells_verticalAlignment) {
        alignment->setSelectedValue(
            ObjectRef(TQCellVerticalAlignment::tableCellVerticalAlignmentWithValue(c.getCellVerticalAlignment())));
        alignment->setEnabled(e);
    }
    const Ref<const TQBackgroundColor> background = c.getCellBackgroundColor();
    // A missing background is treated like one that is not drawn: index 0, a white well, and the
    // well disabled.
    const bool drawn = background && background->isDrawn();
    if (auto* popup = o_.cells_backgroundColorPopup) {
        popup->setCurrentIndex(drawn ? 1 : 0);
        popup->setEnabled(e);
    }
    if (auto* well = o_.cells_backgroundColor) {
        well->setColor(drawn ? toQColor(background->color(), Qt::white) : QColor(Qt::white));
        well->setEnabled(drawn && e);
    }
    // Each command needs both the client's permission and the enabled palette, so the buttons
    // follow the cell selection at every refresh.
    TQEnableControl(o_.options_mergeCells, c.canMergeCells() && e);
    TQEnableControl(o_.options_splitHorizontally, c.canSplitCellsHorizontally() && e);
    TQEnableControl(o_.options_splitVertically, c.canSplitCellsVertically() && e);
    if (auto* direction = o_.options_direction) {
        direction->setSelectedValue(ObjectRef(c.getTableDirection()));
        direction->setEnabled(e);
    }
    TQEnableControl(o_.options_deleteCells, c.canDeleteCells() && e);
    TQEnableControl(o_.options_equlizeCells, c.canEqualizeCells() && e);
    for (QPushButton* button :
         {o_.options_addRow, o_.options_addColumn, o_.options_selectRow, o_.options_selectColumn, o_.options_selectAll})
        TQEnableControl(button, e);
}

// Three outcomes: nothing to report disables all three line controls, type 0 leaves just the type
// popup usable, and another type shows its own width and colour with everything usable. The last
// two still follow enabled_.
void TQTablePalette::adjustBorders(TQTableUIClient& c) {
    const std::optional<TQTableBorderSet> chosen = chosenEdges();
    const Ref<const TQCellBorder> border = chosen ? c.getCellBorders(*chosen) : Ref<const TQCellBorder>();
    // No chosen edge, or no border to report for them: neutral values, disabled.
    if (!border) return showBorder(0, 1.0, Qt::black, false, false);
    if (border->type() == 0) return showBorder(0, 1.0, Qt::black, enabled_, false);
    showBorder(border->type(), border->width(), toQColor(border->color(), Qt::black), enabled_, enabled_);
}

void TQTablePalette::adjustWithoutClient() {
    if (o_.border_edgeSelector) {
        // This drops the edge choice as well, so the next client starts with its outer edges
        // chosen.
        o_.border_edgeSelector->hideAll();
        o_.border_edgeSelector->setEnabled(false);
    }
    showBorder(0, 1.0, Qt::black, false, false);
    if (o_.cells_backgroundColorPopup) o_.cells_backgroundColorPopup->setCurrentIndex(0);
    if (o_.cells_backgroundColor) o_.cells_backgroundColor->setColor(Qt::white);
    if (o_.options_direction) o_.options_direction->setSelectedValue(ObjectRef(TQParagraphDirection::leftToRight()));
    // The three line controls are missing from this list because showBorder has already disabled
    // them.
    for (QWidget* control : std::initializer_list<QWidget*>{
             o_.cells_padding, o_.cells_verticalAlignment, o_.cells_backgroundColorPopup, o_.cells_backgroundColor,
             o_.options_direction, o_.options_splitHorizontally, o_.options_splitVertically, o_.options_mergeCells,
             o_.options_deleteCells, o_.options_equlizeCells, o_.options_addRow, o_.options_addColumn,
             o_.options_selectRow, o_.options_selectColumn, o_.options_selectAll})
        TQEnableControl(control, false);
}

// Needs o_ filled in. The surface is the context of every connection, so they end with it and a
// rebuilt surface gets its own without duplicates. Only the edge selector's handler calls adjust;
// the others write to the client, and the controls show the result when adjust runs next.
void TQTablePalette::connectActions() {
    QWidget* context = surface_;
    if (o_.border_edgeSelector)
        QObject::connect(o_.border_edgeSelector, &TQTableEdgeSelector::edgesChanged, context, [this] { adjust(); });
    if (auto* popup = o_.border_edgeTypePopup)
        QObject::connect(popup, &QComboBox::activated, context, [this] {
            const std::optional<TQTableBorderSet> chosen = chosenEdges();
            const TQStrokeType* type = o_.border_edgeTypePopup->strokeType();
            if (front_ && chosen && type) front_->setCellBorderTypeSelectedBorders(type->value(), *chosen);
        });
    if (auto* combo = o_.border_edgeThicknessCombo)
        QObject::connect(combo, &TQLineThicknessCombo::lineThicknessChosen, context, [this] {
            if (const std::optional<TQTableBorderSet> chosen = chosenEdges(); front_ && chosen)
                front_->setCellBorderWidthSelectedBorders(o_.border_edgeThicknessCombo->lineThickness(), *chosen);
        });
    if (auto* well = o_.border_edgeColor)
        QObject::connect(well, &TQColorSwatchButton::colorChosen, context, [this] {
            if (const std::optional<TQTableBorderSet> chosen = chosenEdges(); front_ && chosen)
                front_->setCellBorderColorSelectedBorders(fromQColor(o_.border_edgeColor->color()), *chosen);
        });
    if (auto* padding = o_.cells_padding)
        QObject::connect(padding, &QComboBox::activated, context, [this] {
            if (front_) front_->setCellPadding(o_.cells_padding->cellPadding());
        });
    if (auto* alignment = o_.cells_verticalAlignment)
        QObject::connect(alignment, &QComboBox::activated, context, [this] {
            // The reverse of adjust, which turns the client's number into an enum object for the
            // popup: here the object gives its number back. A selection that is no TQEnum is
            // dropped.
            const auto* value = objectCast<const TQEnum>(o_.cells_verticalAlignment->selectedValue().get());
            if (front_ && value) front_->setCellVerticalAlignment(value->value());
        });
    if (auto* popup = o_.cells_backgroundColorPopup)
        QObject::connect(popup, &QComboBox::activated, context, [this](int index) {
            if (!front_) return;
            // The new background is derived from the present one, so switching between the two
            // entries changes the drawn flag alone: index 0 passes false, index 1 true. Without a
            // background, clearColor is the starting point.
            Ref<const TQBackgroundColor> current = front_->getCellBackgroundColor();
            if (!current) current = TQBackgroundColor::clearColor();
            front_->setBackgroundColor(current->backgroundColorWithIsDrawn(index != 0));
        });
    if (auto* well = o_.cells_backgroundColor)
        QObject::connect(well, &TQColorSwatchButton::colorChosen, context, [this] {
            if (front_)
                front_->setBackgroundColor(
                    TQBackgroundColor::backgroundColorWithColor(fromQColor(o_.cells_backgroundColor->color())));
        });
    if (auto* direction = o_.options_direction)
        QObject::connect(direction, &QComboBox::activated, context, [this] {
            const auto* value = objectCast<const TQParagraphDirection>(o_.options_direction->selectedValue().get());
            if (front_ && value) front_->setTableDirection(value);
        });
    // Ties a button to a client method without arguments. The inner lambda copies this and the
    // method pointer, so it stays valid after connectActions returns, and a click without a front
    // client does nothing.
    const auto command = [context, this](QPushButton* button, void (TQTableUIClient::*call)()) {
        if (button)
            QObject::connect(button, &QPushButton::clicked, context, [this, call] {
                if (front_) (front_->*call)();
            });
    };
    command(o_.options_splitHorizontally, &TQTableUIClient::splitCellsHorizontally);
    command(o_.options_splitVertically, &TQTableUIClient::splitCellsVertically);
    command(o_.options_deleteCells, &TQTableUIClient::deleteSelectedCells);
    command(o_.options_equlizeCells, &TQTableUIClient::equalizeCells);
    command(o_.options_addRow, &TQTableUIClient::addRow);
    command(o_.options_addColumn, &TQTableUIClient::addColumn);
    command(o_.options_selectRow, &TQTableUIClient::selectRow);
    command(o_.options_selectColumn, &TQTableUIClient::selectColumn);
    command(o_.options_selectAll, &TQTableUIClient::selectAllCells);
    // mergeCells takes an argument and so does not fit the method pointer type of the helper
    // above.
    if (o_.options_mergeCells)
        QObject::connect(o_.options_mergeCells, &QPushButton::clicked, context, [this] {
            if (front_) front_->mergeCells(true);
        });
}

// Collects the controls in a local set and stores it in o_ only when it is complete.
// connectActions and adjust work on o_, so they have to come after that, and adjust last gives the
// new controls the state of the client and palette set so far.
void TQTablePalette::buildSurface() {
    const TQPaletteSurface made = TQMakePaletteSurface(330);
    surface_ = made.widget;
    QGridLayout* grid = made.grid;
    QWidget* s = surface_;
    const auto button = [&](const char* name, const QString& title) {
        return TQNamedControl(new QPushButton(title, s), name);
    };
    TQTablePaletteOutlets o;
    o.border_edgeSelector = TQNamedControl(new TQTableEdgeSelector(QSize(64, 64), s), "border_edgeSelector");
    o.border_edgeTypePopup = TQNamedControl(new TQStrokeTypePopup(s), "border_edgeTypePopup");
    o.border_edgeThicknessCombo = TQNamedControl(new TQLineThicknessCombo(s), "border_edgeThicknessCombo");
    o.border_edgeColor = TQNamedControl(new TQColorSwatchButton(s), "border_edgeColor");
    o.cells_padding = TQNamedControl(new TQCellPaddingPopup(s), "cells_padding");
    o.cells_verticalAlignment = TQNamedControl(new TQCellVerticalAlignmentPopup(s), "cells_verticalAlignment");
    o.cells_backgroundColorPopup = TQNamedControl(new QComboBox(s), "cells_backgroundColorPopup");
    // The order is relied on elsewhere: adjust selects index 1 for a drawn background, and the
    // handler takes every index but 0 as drawn.
    o.cells_backgroundColorPopup->addItems({PalettesTr::tr("None"), PalettesTr::tr("Color")});
    o.cells_backgroundColor = TQNamedControl(new TQColorSwatchButton(s), "cells_backgroundColor");
    o.options_direction = TQNamedControl(new TQParagraphDirectionPopup(s), "options_direction");
    o.options_splitHorizontally = button("options_splitHorizontally", PalettesTr::tr("Split Horizontally"));
    o.options_splitVertically = button("options_splitVertically", PalettesTr::tr("Split Vertically"));
    o.options_mergeCells = button("options_mergeCells", PalettesTr::tr("Merge"));
    o.options_deleteCells = button("options_deleteCells", PalettesTr::tr("Delete"));
    o.options_equlizeCells = button("options_equlizeCells", PalettesTr::tr("Equalize"));
    o.options_addRow = button("options_addRow", PalettesTr::tr("Add Row"));
    o.options_addColumn = button("options_addColumn", PalettesTr::tr("Add Column"));
    o.options_selectRow = button("options_selectRow", PalettesTr::tr("Select Row"));
    o.options_selectColumn = button("options_selectColumn", PalettesTr::tr("Select Column"));
    o.options_selectAll = button("options_selectAll", PalettesTr::tr("Select All"));

    int row = 0;
    // The selector spans rows 0 to 2 in the first column, beside type, thickness and colour. row
    // goes up with the last widget of each line, so the padding label lands in row 3.
    grid->addWidget(o.border_edgeSelector, row, 0, 3, 1);
    grid->addWidget(o.border_edgeTypePopup, row++, 1, 1, 2);
    grid->addWidget(o.border_edgeThicknessCombo, row++, 1, 1, 2);
    grid->addWidget(o.border_edgeColor, row++, 1);
    grid->addWidget(new QLabel(PalettesTr::tr("Padding:"), s), row, 0);
    grid->addWidget(o.cells_padding, row++, 1, 1, 2);
    grid->addWidget(new QLabel(PalettesTr::tr("Alignment:"), s), row, 0);
    grid->addWidget(o.cells_verticalAlignment, row++, 1, 1, 2);
    grid->addWidget(new QLabel(PalettesTr::tr("Background:"), s), row, 0);
    // row is not raised here, because the colour well shares this line in column 2.
    grid->addWidget(o.cells_backgroundColorPopup, row, 1);
    grid->addWidget(o.cells_backgroundColor, row++, 2);
    grid->addWidget(new QLabel(PalettesTr::tr("Direction:"), s), row, 0);
    grid->addWidget(o.options_direction, row++, 1, 1, 2);
    // The commands two a row, in halves of the surface's width.
    auto* commands = new QGridLayout;
    commands->setHorizontalSpacing(4);
    int column = 0, commandRow = 0;
    // The list order gives the places: the split buttons fill row 0, Merge and Delete row 1, and
    // the ten buttons end with Select All in row 4, column 1.
    for (QPushButton* b : {o.options_splitHorizontally, o.options_splitVertically, o.options_mergeCells,
                           o.options_deleteCells, o.options_equlizeCells, o.options_addRow, o.options_addColumn,
                           o.options_selectRow, o.options_selectColumn, o.options_selectAll}) {
        commands->addWidget(b, commandRow, column);
        if (++column == 2) {
            column = 0;
            ++commandRow;
        }
    }
    commands->setColumnStretch(0, 1);
    commands->setColumnStretch(1, 1);
    grid->addLayout(commands, row++, 0, 1, 3);
    // row now names the empty row under the commands; its stretch takes spare height, so the
    // controls stay together at the top.
    grid->setRowStretch(row, 1);
    TQFitPaletteControls(*surface_);
    o_ = o;
    connectActions();
    adjust();
}

// Also serves as the short title and as the title of the single surface, so a change here shows in
// all three.
QString TQTablePalette::paletteTitle() const { return PalettesTr::tr("Table"); }

TQInterfaceImage TQTablePalette::smallIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_table_24"));
}

TQInterfaceImage TQTablePalette::normalIcon() const {
    return TQInterfaceImage::named(QStringLiteral("palette_icon_table_32"));
}

}  // namespace kavrit

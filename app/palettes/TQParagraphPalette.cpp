/*
 * Keeps one set of paragraph controls pointed at whichever paragraph client is in front. Clients
 * register, resign and ask for a refresh here, and those calls go to the registry under the
 * Paragraph family. The registry answers through two callbacks, one that changes the target and
 * one that shows the current target again. The widgets are built when the surface is first asked
 * for, so a front client may be set long before any control exists.
 */
#include "app/palettes/TQParagraphPalette.h"
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQPaletteSurface.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQStylePopups.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "model/vocabulary/TQEnum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace kavrit {

TQParagraphPalette::TQParagraphPalette(TQAttributesUIRegistry& registry) : registry_(registry) {
    // The first callback receives the new front client and retargets. The second ignores its
    // argument and shows the present target again. Both capture this, and the address of
    // registryContext_ is the key that later removes them.
    registry_.connectFamily(
        TQFrontClientFamily::Paragraph, &registryContext_, [this](TQFrontClient* front) { frontClientChanged(front); },
        [this](TQFrontClient*) { adjust(); });
}

TQParagraphPalette::~TQParagraphPalette() {
    // Disconnecting comes first, so the registry cannot call into a palette whose surface is
    // already gone. If no surface was ever built, the delete acts on null and does nothing.
    registry_.disconnect(&registryContext_);
    delete surface_.data();
}

TQParagraphPalette& TQParagraphPalette::sharedPalette() {
    // Made on the first call and never deleted, so no destructor runs for it at exit, when the
    // widgets or the registry may already be gone.
    static TQParagraphPalette* shared = new TQParagraphPalette(TQAttributesUIRegistry::shared());
    return *shared;
}

void TQParagraphPalette::registerFrontParagraphAttributesUIClient(TQParagraphAttributesUIClient* client) {
    registry_.registerFrontClient(TQFrontClientFamily::Paragraph, client);
}

void TQParagraphPalette::resignFrontParagraphAttributesUIClient(TQParagraphAttributesUIClient* client) {
    registry_.resignFrontClient(TQFrontClientFamily::Paragraph, client);
}

void TQParagraphPalette::adjustForParagraphAttributesUIClient(TQParagraphAttributesUIClient* client) {
    registry_.adjustForClient(TQFrontClientFamily::Paragraph, client);
}

TQParagraphAttributesUIClient* TQParagraphPalette::frontClient() const {
    // The paragraph stack holds paragraph clients only.
    return static_cast<TQParagraphAttributesUIClient*>(registry_.frontClient(TQFrontClientFamily::Paragraph));
}

void TQParagraphPalette::frontClientChanged(TQFrontClient* front) {
    // The target must be set before adjusting, because setting it shows nothing by itself. With a
    // null front the controls fall back to their disabled defaults.
    setTargetEditor(static_cast<TQParagraphAttributesUIClient*>(front));
    adjust();
}

QWidget* TQParagraphPalette::paletteSurface() {
    if (!surface_) buildSurface();
    return surface_;
}

// Fills the grid from row 0 and returns plain pointers to the controls. The widgets belong to the
// surface, so the outlets are valid only while it lives. No action is connected here: the caller
// passes the result to awakeFromNib. Each control is named after its outlet field.
TQParagraphAttributesOutlets TQBuildParagraphAttributesControls(QWidget& surface, QGridLayout& grid) {
    int row = 0;
    QWidget* s = &surface;
    // Adds one row: the label in column 0, then up to three controls in columns 1 to 3, the last
    // one widened to fill the rest. One control spans 1 to 3; with two, the second spans 2 and 3.
    // Pass c only together with b, since a alone would already cover column 3.
    const auto line = [&](const QString& text, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        if (!text.isEmpty()) grid.addWidget(new QLabel(text, s), row, 0);
        grid.addWidget(a, row, 1, 1, b ? 1 : 3);
        if (b) grid.addWidget(b, row, 2, 1, c ? 1 : 2);
        if (c) grid.addWidget(c, row, 3);
        ++row;
    };
    const auto button = [&](const char* name, const QString& title) {
        auto* b = TQNamedControl(new QToolButton(s), name);
        b->setText(title);
        return b;
    };
    const auto field = [&](const char* name) { return TQNamedControl(new QLineEdit(s), name); };
    const auto stepper = [&](const char* name) { return TQNamedControl(new QDoubleSpinBox(s), name); };
    const auto checkbox = [&](const char* name, const QString& title) {
        return TQNamedControl(new QCheckBox(title, s), name);
    };

    TQParagraphAttributesOutlets o;
    o.align_direction = button("align_direction", PalettesTr::tr("Direction"));
    line(PalettesTr::tr("Direction:"), o.align_direction);
    // A row takes at most three controls, so the four buttons share one container that counts as a
    // single control.
    auto* alignment = new QWidget(s);
    auto* alignmentRow = new QHBoxLayout(alignment);
    alignmentRow->setContentsMargins(0, 0, 0, 0);
    o.align_left = button("align_left", PalettesTr::tr("Left"));
    o.align_center = button("align_center", PalettesTr::tr("Center"));
    o.align_right = button("align_right", PalettesTr::tr("Right"));
    o.align_justify = button("align_justify", PalettesTr::tr("Justify"));
    for (QAbstractButton* b : {o.align_left, o.align_center, o.align_right, o.align_justify}) {
        b->setParent(alignment);
        alignmentRow->addWidget(b);
    }
    line(PalettesTr::tr("Alignment:"), alignment);
    o.margin_start = field("margin_start");
    o.margin_end = field("margin_end");
    o.margin_indent = field("margin_indent");
    line(PalettesTr::tr("Start:"), o.margin_start);
    line(PalettesTr::tr("First line:"), o.margin_indent);
    line(PalettesTr::tr("End:"), o.margin_end);
    o.margin_tabLeaderType = TQNamedControl(new TQTabLeaderTypePopup(s), "margin_tabLeaderType");
    o.margin_tabPosition = field("margin_tabPosition");
    o.margin_tabAlignmentCharacter = field("margin_tabAlignmentCharacter");
    o.margin_tabAlignmentCharacter->setMaxLength(1);
    line(PalettesTr::tr("Tab:"), o.margin_tabPosition, o.margin_tabLeaderType, o.margin_tabAlignmentCharacter);
    o.space_lineMethod = TQNamedControl(new TQLineSpacingMethodPopup(s), "space_lineMethod");
    o.space_lineNumber = field("space_lineNumber");
    o.space_lineNumberStepper = stepper("space_lineNumberStepper");
    line(PalettesTr::tr("Line spacing:"), o.space_lineNumber, o.space_lineNumberStepper, o.space_lineMethod);
    o.space_aboveNumber = field("space_aboveNumber");
    o.space_aboveStepper = stepper("space_aboveStepper");
    line(PalettesTr::tr("Above:"), o.space_aboveNumber, o.space_aboveStepper);
    o.space_aboveAtColumnTop = checkbox("space_aboveAtColumnTop", PalettesTr::tr("At the top of a column"));
    // The empty text leaves column 0 blank, as the checkbox carries its own title.
    line({}, o.space_aboveAtColumnTop);
    o.space_belowNumber = field("space_belowNumber");
    o.space_belowStepper = stepper("space_belowStepper");
    line(PalettesTr::tr("Below:"), o.space_belowNumber, o.space_belowStepper);
    o.whitespace_compression_number = field("whitespace_compression_number");
    o.whitespace_compression_stepper = stepper("whitespace_compression_stepper");
    line(PalettesTr::tr("Compression:"), o.whitespace_compression_number, o.whitespace_compression_stepper);
    o.associatedCharacterStylePopup = TQNamedControl(new TQCharacterStylePopup(s), "associatedCharacterStylePopup");
    line(PalettesTr::tr("Character style:"), o.associatedCharacterStylePopup);
    o.nextParagraphStyle = TQNamedControl(new TQPopupButton(s), "nextParagraphStyle");
    line(PalettesTr::tr("Next style:"), o.nextParagraphStyle);
    o.keepLinesTogetherCheckbox = checkbox("keepLinesTogetherCheckbox", PalettesTr::tr("Keep lines together"));
    o.keepLinesTogetherType = TQNamedControl(new QComboBox(s), "keepLinesTogetherType");
    // The order matters: index 0 is all lines, index 1 first and last.
    o.keepLinesTogetherType->addItems({PalettesTr::tr("All lines"), PalettesTr::tr("First and last")});
    line({}, o.keepLinesTogetherCheckbox, o.keepLinesTogetherType);
    o.keepLinesAtStartField = field("keepLinesAtStartField");
    o.keepLinesAtEndField = field("keepLinesAtEndField");
    line(PalettesTr::tr("First, last:"), o.keepLinesAtStartField, o.keepLinesAtEndField);
    o.keepWithNumber = field("keepWithNumber");
    line(PalettesTr::tr("Keep with next:"), o.keepWithNumber);
    o.hyphenOn = checkbox("hyphenOn", PalettesTr::tr("Hyphenate"));
    o.hyphenDictionary = TQNamedControl(new TQHyphenationDictionaryPopup(s), "hyphenDictionary");
    line({}, o.hyphenOn, o.hyphenDictionary);
    o.hyphenCustomizeOn = checkbox("hyphenCustomizeOn", PalettesTr::tr("Custom minimums"));
    line({}, o.hyphenCustomizeOn);
    o.hyphenMinWordLength = field("hyphenMinWordLength");
    o.hyphenMinBeforeHyphen = field("hyphenMinBeforeHyphen");
    o.hyphenMinAfterHyphen = field("hyphenMinAfterHyphen");
    line(PalettesTr::tr("Word, before, after:"), o.hyphenMinWordLength, o.hyphenMinBeforeHyphen,
         o.hyphenMinAfterHyphen);
    o.hyphenZone = field("hyphenZone");
    o.hyphenLimit = field("hyphenLimit");
    line(PalettesTr::tr("Zone, limit:"), o.hyphenZone, o.hyphenLimit);
    // Here row is one past the last line, 20 after rows 0 to 19. That empty row takes the spare
    // height and keeps the controls together at the top.
    grid.setRowStretch(row, 1);

    return o;
}

void TQParagraphPalette::buildSurface() {
    const TQPaletteSurface made = TQMakePaletteSurface(520);
    surface_ = made.widget;
    const TQParagraphAttributesOutlets o = TQBuildParagraphAttributesControls(*surface_, *made.grid);
    TQFitPaletteControls(*surface_);
    awakeFromNib(o);
    // A client may have come to the front before the controls existed, so its values are shown
    // now. This has to follow awakeFromNib, which hands over the outlets.
    adjust();
}

}  // namespace kavrit

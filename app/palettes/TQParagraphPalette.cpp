#include "app/palettes/TQParagraphPalette.h"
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
    registry_.setObserver(TQFrontClientFamily::Paragraph,
                          {.frontClientChanged = [this](TQFrontClient* front) { frontClientChanged(front); },
                           .adjustFrontClient = [this](TQFrontClient*) { adjust(); }});
}

TQParagraphPalette::~TQParagraphPalette() {
    registry_.setObserver(TQFrontClientFamily::Paragraph, {});
    delete surface_.data();
}

TQParagraphPalette& TQParagraphPalette::sharedPalette() {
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
    setTargetEditor(static_cast<TQParagraphAttributesUIClient*>(front));
    adjust();
}

QWidget* TQParagraphPalette::paletteSurface() {
    if (!surface_) buildSurface();
    return surface_;
}

void TQParagraphPalette::buildSurface() {
    const TQPaletteSurface made = TQMakePaletteSurface(520);
    surface_ = made.widget;
    QGridLayout* grid = made.grid;
    int row = 0;
    QWidget* s = surface_;
    const auto line = [&](const char* text, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        if (text) grid->addWidget(new QLabel(TQEnumLocalizedString(text), s), row, 0);
        grid->addWidget(a, row, 1, 1, b ? 1 : 3);
        if (b) grid->addWidget(b, row, 2, 1, c ? 1 : 2);
        if (c) grid->addWidget(c, row, 3);
        ++row;
    };
    const auto button = [&](const char* name, const char* title) {
        auto* b = TQNamedControl(new QToolButton(s), name);
        b->setText(TQEnumLocalizedString(title));
        return b;
    };
    const auto field = [&](const char* name) { return TQNamedControl(new QLineEdit(s), name); };
    const auto stepper = [&](const char* name) { return TQNamedControl(new QDoubleSpinBox(s), name); };
    const auto checkbox = [&](const char* name, const char* title) {
        return TQNamedControl(new QCheckBox(TQEnumLocalizedString(title), s), name);
    };

    TQParagraphAttributesOutlets o;
    o.align_direction = button("align_direction", "Direction");
    line("Direction:", o.align_direction);
    auto* alignment = new QWidget(s);
    auto* alignmentRow = new QHBoxLayout(alignment);
    alignmentRow->setContentsMargins(0, 0, 0, 0);
    o.align_left = button("align_left", "Left");
    o.align_center = button("align_center", "Center");
    o.align_right = button("align_right", "Right");
    o.align_justify = button("align_justify", "Justify");
    for (QAbstractButton* b : {o.align_left, o.align_center, o.align_right, o.align_justify}) {
        b->setParent(alignment);
        alignmentRow->addWidget(b);
    }
    line("Alignment:", alignment);
    o.margin_start = field("margin_start");
    o.margin_end = field("margin_end");
    o.margin_indent = field("margin_indent");
    line("Start:", o.margin_start);
    line("First line:", o.margin_indent);
    line("End:", o.margin_end);
    o.margin_tabLeaderType = TQNamedControl(new TQTabLeaderTypePopup(s), "margin_tabLeaderType");
    o.margin_tabPosition = field("margin_tabPosition");
    o.margin_tabAlignmentCharacter = field("margin_tabAlignmentCharacter");
    o.margin_tabAlignmentCharacter->setMaxLength(1);
    line("Tab:", o.margin_tabPosition, o.margin_tabLeaderType, o.margin_tabAlignmentCharacter);
    o.space_lineMethod = TQNamedControl(new TQLineSpacingMethodPopup(s), "space_lineMethod");
    o.space_lineNumber = field("space_lineNumber");
    o.space_lineNumberStepper = stepper("space_lineNumberStepper");
    line("Line spacing:", o.space_lineNumber, o.space_lineNumberStepper, o.space_lineMethod);
    o.space_aboveNumber = field("space_aboveNumber");
    o.space_aboveStepper = stepper("space_aboveStepper");
    line("Above:", o.space_aboveNumber, o.space_aboveStepper);
    o.space_aboveAtColumnTop = checkbox("space_aboveAtColumnTop", "At the top of a column");
    line(nullptr, o.space_aboveAtColumnTop);
    o.space_belowNumber = field("space_belowNumber");
    o.space_belowStepper = stepper("space_belowStepper");
    line("Below:", o.space_belowNumber, o.space_belowStepper);
    o.whitespace_compression_number = field("whitespace_compression_number");
    o.whitespace_compression_stepper = stepper("whitespace_compression_stepper");
    line("Compression:", o.whitespace_compression_number, o.whitespace_compression_stepper);
    o.associatedCharacterStylePopup = TQNamedControl(new TQCharacterStylePopup(s), "associatedCharacterStylePopup");
    line("Character style:", o.associatedCharacterStylePopup);
    o.nextParagraphStyle = TQNamedControl(new TQPopupButton(s), "nextParagraphStyle");
    line("Next style:", o.nextParagraphStyle);
    o.keepLinesTogetherCheckbox = checkbox("keepLinesTogetherCheckbox", "Keep lines together");
    o.keepLinesTogetherType = TQNamedControl(new QComboBox(s), "keepLinesTogetherType");
    o.keepLinesTogetherType->addItems({TQEnumLocalizedString("All lines"), TQEnumLocalizedString("First and last")});
    line(nullptr, o.keepLinesTogetherCheckbox, o.keepLinesTogetherType);
    o.keepLinesAtStartField = field("keepLinesAtStartField");
    o.keepLinesAtEndField = field("keepLinesAtEndField");
    line("First, last:", o.keepLinesAtStartField, o.keepLinesAtEndField);
    o.keepWithNumber = field("keepWithNumber");
    line("Keep with next:", o.keepWithNumber);
    o.hyphenOn = checkbox("hyphenOn", "Hyphenate");
    o.hyphenDictionary = TQNamedControl(new TQHyphenationDictionaryPopup(s), "hyphenDictionary");
    line(nullptr, o.hyphenOn, o.hyphenDictionary);
    o.hyphenCustomizeOn = checkbox("hyphenCustomizeOn", "Custom minimums");
    line(nullptr, o.hyphenCustomizeOn);
    o.hyphenMinWordLength = field("hyphenMinWordLength");
    o.hyphenMinBeforeHyphen = field("hyphenMinBeforeHyphen");
    o.hyphenMinAfterHyphen = field("hyphenMinAfterHyphen");
    line("Word, before, after:", o.hyphenMinWordLength, o.hyphenMinBeforeHyphen, o.hyphenMinAfterHyphen);
    o.hyphenZone = field("hyphenZone");
    o.hyphenLimit = field("hyphenLimit");
    line("Zone, limit:", o.hyphenZone, o.hyphenLimit);
    grid->setRowStretch(row, 1);

    awakeFromNib(o);
    adjust();
}

}  // namespace kavrit

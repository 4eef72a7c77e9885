#include "app/palettes/TQTablePalette.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQLineThicknessCombo.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQTableEdgeSelector.h"
#include "app/services/TQAttributesUIRegistry.h"

#include "base/archive/TQColorValue.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kavrit::tablepalettetest {
namespace {

using Edge = TQTableEdgeSelector::Edge;

class RecordingClient final : public TQTableUIClient {
public:
    void userClickedCell(const TQCellSpec&) override {}
    void userDraggedToCell(const TQCellSpec*) override {}
    void selectAllCellsStaringFrom(const TQCellSpec&) override {}
    void hasEdgesVerticalHorizontal(bool& v, bool& h) const override {
        v = vertical;
        h = horizontal;
    }
    Ref<const TQCellBorder> getCellBorders(TQTableBorderSet borders) const override {
        asked.push_back(TQSelectedBorders::pack(borders));
        return border;
    }
    double getCellPadding() const override { return 2; }
    std::int32_t getCellVerticalAlignment() const override { return 1; }
    Ref<const TQBackgroundColor> getCellBackgroundColor() const override { return background; }
    bool canMergeCells() const override { return true; }
    bool canSplitCellsHorizontally() const override { return true; }
    bool canSplitCellsVertically() const override { return false; }
    const TQParagraphDirection* getTableDirection() const override { return TQParagraphDirection::rightToLeft(); }
    bool canDeleteCells() const override { return true; }
    bool canEqualizeCells() const override { return true; }
    void setCellBorderTypeSelectedBorders(std::int32_t type, TQTableBorderSet b) override {
        calls << QStringLiteral("type %1 on %2").arg(type).arg(TQSelectedBorders::pack(b));
    }
    void setCellBorderWidthSelectedBorders(double width, TQTableBorderSet b) override {
        calls << QStringLiteral("width %1 on %2").arg(width).arg(TQSelectedBorders::pack(b));
    }
    void setCellBorderColorSelectedBorders(Ref<const TQColorValue>, TQTableBorderSet) override {}
    void setCellPadding(double) override {}
    void setCellVerticalAlignment(std::int32_t) override {}
    void setBackgroundColor(Ref<const TQBackgroundColor> color) override {
        const TQRGBAColor c = color->color()->rgba();
        calls << QStringLiteral("background %1 %2").arg(color->isDrawn()).arg(c.Red);
    }
    void mergeCells(bool all) override { calls << QStringLiteral("merge %1").arg(all); }
    void splitCellsHorizontally() override {}
    void splitCellsVertically() override {}
    void setTableDirection(const TQParagraphDirection*) override {}
    void deleteSelectedCells() override { calls << QStringLiteral("delete"); }
    void equalizeCells() override {}
    void addRow() override {}
    void addColumn() override {}
    void deleteSelectedCellsContent() override {}
    void selectRow() override {}
    void selectColumn() override {}
    void selectAllCells() override {}

    bool vertical = false, horizontal = false;
    Ref<const TQCellBorder> border =
        TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 2.0, TQColorValue::withRGBA(1, 0, 0, 1));
    Ref<const TQBackgroundColor> background =
        TQBackgroundColor::backgroundColorWithColor(TQColorValue::withRGBA(1, 0, 0, 1));
    mutable std::vector<std::uint32_t> asked;
    QStringList calls;
};

class TablePalette : public ::testing::Test {
protected:
    void SetUp() override {
        surface = palette.paletteSurfaces().front();
        surface->show();
    }
    const TQTablePaletteOutlets& o() const { return palette.outlets(); }
    std::vector<Edge> visibleEdges() const {
        std::vector<Edge> edges;
        for (int i = 0; i < Edge::EdgeCount; ++i)
            if (o().border_edgeSelector->edge(Edge(i)).visible()) edges.push_back(Edge(i));
        return edges;
    }

    TQTablePalette palette;
    QWidget* surface = nullptr;
    RecordingClient client;
};

TEST_F(TablePalette, TheSelectorShowsTheEdgesOfTheSelection) {
    palette.adjust();
    EXPECT_TRUE(visibleEdges().empty());
    EXPECT_FALSE(o().border_edgeSelector->isEnabled());

    palette.registerFrontTableUIClient(&client);  // a single cell
    EXPECT_EQ(visibleEdges(), (std::vector<Edge>{Edge::Top, Edge::Bottom, Edge::Left, Edge::Right, Edge::DiagonalLTR,
                                                 Edge::DiagonalRTL}));
    const std::uint32_t outer =
        TQSelectedBorders::Top | TQSelectedBorders::Bottom | TQSelectedBorders::Left | TQSelectedBorders::Right;
    EXPECT_EQ(client.asked, std::vector<std::uint32_t>{outer});
    EXPECT_EQ(o().border_edgeThicknessCombo->lineThickness(), 2.0);
    EXPECT_TRUE(o().border_edgeColor->isEnabled());

    client.vertical = true;  // two cells side by side
    palette.adjustForTableUIClient(client);
    EXPECT_EQ(visibleEdges(), (std::vector<Edge>{Edge::Top, Edge::Bottom, Edge::Left, Edge::Right, Edge::Vertical}));
    EXPECT_EQ(client.asked.back(), outer | TQSelectedBorders::Vertical);
}

TEST_F(TablePalette, BorderControlsWithoutALineToShowAreNeutral) {
    struct Case {
        const char* what;
        Ref<const TQCellBorder> border;
        bool typeEnabled;
    };
    const Case cases[] = {
        {"type none", TQCellBorder::cellBorderWithBorderTypeWidthColor(0, 3.0, TQColorValue::withRGBA(1, 0, 0, 1)),
         true},
        {"no border reported", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        palette.registerFrontTableUIClient(nullptr);
        palette.registerFrontTableUIClient(&client);  // red, 2 points first
        client.border = c.border;
        palette.adjustForTableUIClient(client);
        EXPECT_EQ(o().border_edgeTypePopup->strokeType()->value(), 0);
        EXPECT_EQ(o().border_edgeTypePopup->isEnabled(), c.typeEnabled);
        EXPECT_DOUBLE_EQ(o().border_edgeThicknessCombo->lineThickness(), 1.0);
        EXPECT_FALSE(o().border_edgeThicknessCombo->isEnabled());
        EXPECT_EQ(o().border_edgeColor->color(), QColor(Qt::black));
        EXPECT_FALSE(o().border_edgeColor->isEnabled());
    }
}

TEST_F(TablePalette, BorderActionsApplyToTheChosenEdgesOnly) {
    palette.registerFrontTableUIClient(&client);
    o().border_edgeThicknessCombo->setLineThickness(3);
    emit o().border_edgeThicknessCombo->activated(8);  // "3 pt"
    for (int i = 0; i < Edge::EdgeCount; ++i) o().border_edgeSelector->edge(Edge(i)).setSelected(false);
    emit o().border_edgeThicknessCombo->activated(9);
    emit o().border_edgeTypePopup->activated(1);
    const std::uint32_t outer =
        TQSelectedBorders::Top | TQSelectedBorders::Bottom | TQSelectedBorders::Left | TQSelectedBorders::Right;
    EXPECT_EQ(client.calls, QStringList{QStringLiteral("width 3 on %1").arg(outer)});
}

TEST_F(TablePalette, TheBackgroundPopupSwitchesDrawingOfTheSameColour) {
    palette.registerFrontTableUIClient(&client);
    ASSERT_EQ(o().cells_backgroundColorPopup->currentIndex(), 1);
    emit o().cells_backgroundColorPopup->activated(0);
    client.background = TQBackgroundColor::backgroundColorWithColor(TQColorValue::withRGBA(1, 0, 0, 1))
                            ->backgroundColorWithIsDrawn(false);
    palette.adjustForTableUIClient(client);
    EXPECT_FALSE(o().cells_backgroundColor->isEnabled());
    emit o().cells_backgroundColorPopup->activated(1);
    EXPECT_EQ(client.calls, (QStringList{"background 0 1", "background 1 1"}));
}

TEST_F(TablePalette, DisabledWithAClientEveryControlIsDisabled) {
    palette.registerFrontTableUIClient(&client);
    EXPECT_TRUE(o().options_deleteCells->isEnabled());
    EXPECT_FALSE(o().options_splitVertically->isEnabled());  // the client cannot
    o().options_mergeCells->click();
    o().options_deleteCells->click();
    EXPECT_EQ(client.calls, (QStringList{"merge 1", "delete"}));

    palette.setPaletteEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*>{
             o().border_edgeSelector, o().border_edgeTypePopup, o().cells_padding, o().cells_backgroundColorPopup,
             o().options_direction, o().options_mergeCells, o().options_deleteCells, o().options_equlizeCells,
             o().options_addRow, o().options_selectAll})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    palette.resignFrontTableUIClient(client);
    EXPECT_EQ(palette.frontClient(), nullptr);
    EXPECT_TRUE(visibleEdges().empty());
}

TEST(TablePaletteStack, TheFrontClientStandsAloneOnTheRegistrysTableStack) {
    TQAttributesUIRegistry registry;
    TQTablePalette palette(&registry);
    RecordingClient first, second;
    palette.registerFrontTableUIClient(&first);
    palette.registerFrontTableUIClient(&second);
    EXPECT_EQ(palette.frontClient(), &second);
    EXPECT_EQ(registry.clients(TQFrontClientFamily::Table).size(), 1u) << "a registration replaces";
    palette.resignFrontTableUIClient(first);
    EXPECT_EQ(palette.frontClient(), &second) << "not the front client";
    palette.resignFrontTableUIClient(second);
    EXPECT_EQ(palette.frontClient(), nullptr) << "none below it";

    palette.registerFrontTableUIClient(&first);
    // What blocking the palettes does: the stack emptied from outside.
    registry.resignFrontClient(TQFrontClientFamily::Table, registry.frontClient(TQFrontClientFamily::Table));
    EXPECT_EQ(palette.frontClient(), nullptr);
    palette.registerFrontTableUIClient(&first);
    EXPECT_EQ(palette.frontClient(), &first) << "registered again afterwards";
    palette.registerFrontTableUIClient(nullptr);
    EXPECT_TRUE(registry.clients(TQFrontClientFamily::Table).empty());
}

}  // namespace
}  // namespace kavrit::tablepalettetest

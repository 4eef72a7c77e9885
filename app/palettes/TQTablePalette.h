#pragma once
// The floating palette "table": the lines of the chosen edges of the selected cells (which edges,
// through the edge selector; line type, thickness and colour), cell padding, vertical alignment
// and background, the table's direction and the table commands, all acting on the front
// TQTableUIClient. The table editors reach it through TQTableUIManagerHook, which the palette
// start-up binds. The front client stands on the table stack of the front-client registry, alone:
// a registration replaces it, and emptying the stack (as the palettes' blocking does) empties
// the palette. Nothing the client answers is kept beyond one showing.
// Main thread only.
#include "app/palettes/TQTPalette.h"

#include "editing/tables/TQTableUIClient.h"

#include <QPointer>

#include <map>
#include <memory>

class QComboBox;
class QPushButton;

namespace kavrit {

class TQAttributesUIRegistry;
class TQCellPaddingPopup;
class TQFrontClient;
class TQColorSwatchButton;
class TQEnumChoicePopupBase;
class TQLineThicknessCombo;
class TQStrokeTypePopup;
class TQTableEdgeSelector;

struct TQTablePaletteOutlets {
    TQTableEdgeSelector* border_edgeSelector = nullptr;
    TQStrokeTypePopup* border_edgeTypePopup = nullptr;
    TQLineThicknessCombo* border_edgeThicknessCombo = nullptr;
    TQColorSwatchButton* border_edgeColor = nullptr;
    TQCellPaddingPopup* cells_padding = nullptr;
    // A TQCellVerticalAlignmentPopup.
    TQEnumChoicePopupBase* cells_verticalAlignment = nullptr;
    // Index 0 no background, 1 a colour.
    QComboBox* cells_backgroundColorPopup = nullptr;
    TQColorSwatchButton* cells_backgroundColor = nullptr;
    // A TQParagraphDirectionPopup.
    TQEnumChoicePopupBase* options_direction = nullptr;
    QPushButton* options_splitHorizontally = nullptr;
    QPushButton* options_splitVertically = nullptr;
    QPushButton* options_mergeCells = nullptr;
    QPushButton* options_deleteCells = nullptr;
    QPushButton* options_equlizeCells = nullptr;
    QPushButton* options_addRow = nullptr;
    QPushButton* options_addColumn = nullptr;
    QPushButton* options_selectRow = nullptr;
    QPushButton* options_selectColumn = nullptr;
    QPushButton* options_selectAll = nullptr;
};

class TQTablePalette final : public TQTPalette, public TQTableUIManager {
public:
    // Over the registry's table stack for its whole life; null: a registry of its own.
    explicit TQTablePalette(TQAttributesUIRegistry* registry = nullptr);
    ~TQTablePalette() override;
    static TQTablePalette& sharedPalette();

    // ---- the registration of the table editors; null empties the palette
    void registerFrontTableUIClient(TQTableUIClient* client) override;
    void resignFrontTableUIClient(TQTableUIClient& client) override;
    void adjustForTableUIClient(TQTableUIClient& client) override;
    TQTableUIClient* frontClient() const { return front_; }
    // Shows the front client (every control disabled without one).
    void adjust();
    const TQTablePaletteOutlets& outlets() const { return o_; }

    // ---- TQTPalette
    QString paletteIdentification() const override { return QStringLiteral("table"); }
    QString paletteTitle() const override;
    QString paletteShortTitle() const override { return paletteTitle(); }
    TQInterfaceImage smallIcon() const override;
    TQInterfaceImage normalIcon() const override;
    // Built on the first call.
    std::vector<QWidget*> paletteSurfaces() override;
    QStringList paletteSurfacesTitles() const override { return {paletteTitle()}; }
    int selectedSurfaceIndex() const override { return 0; }
    void setSelectedSurfaceIndex(int) override {}
    void setPaletteEnabled(bool enabled) override;
    bool paletteEnabled() const { return enabled_; }

private:
    void buildSurface();
    void connectActions();
    void adjustWithoutClient();
    void adjustBorders(TQTableUIClient& client);
    void showBorder(std::int32_t type, double width, const QColor& color, bool typeEnabled, bool lineEnabled);
    // The chosen edges, when there are any.
    std::optional<TQTableBorderSet> chosenEdges() const;

    class StackedClient;
    void frontClientChanged(TQFrontClient* front);
    void resignAll();

    std::unique_ptr<TQAttributesUIRegistry> ownRegistry_;
    TQAttributesUIRegistry& registry_;
    // The context of the registry's connections: they end with the palette.
    QObject registryContext_;
    std::map<TQTableUIClient*, std::unique_ptr<StackedClient>> stacked_;
    TQTableUIClient* front_ = nullptr;
    bool enabled_ = true;
    TQTablePaletteOutlets o_;
    QPointer<QWidget> surface_;
};

}  // namespace kavrit

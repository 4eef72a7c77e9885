#pragma once
// The view settings of one document, one value saved with it: the zoom, the spread mode, the
// window and document view options, the panes and their widths. The document model holds it and
// reports the changes the window shows (TQKavritDocumentModel::setViewSettings and the setters of
// the reported fields).

#include <QString>

#include <cstdint>

namespace kavrit {

class TQSpreadMode;

// Window view option sets are kept per window kind.
enum class TQWindowKind { normal, fullScreen };

struct TQDocumentViewSettings {
    // A percentage, or 1 and 2 for the fitting modes.
    double nominalZoomPercent = 100.0;
    // Null: one-up.
    const TQSpreadMode* spreadMode = nullptr;
    bool annotationsPaneVisible = false;
    bool compactViewMode = false;
    bool wantsFullScreen = false;
    std::uint32_t documentViewOptions = 0xFF000000;
    std::uint32_t normalWindowViewOptions = 7;
    std::uint32_t fullscreenWindowViewOptions = 0;
    bool outlineViewOpen = false;
    std::int64_t outlineViewWidth = 150;
    QString auxPaneName;
    QString selectedStorySubpane;
    QString selectedDocumentIndexID;

    std::uint32_t windowViewOptions(TQWindowKind kind) const {
        return kind == TQWindowKind::fullScreen ? fullscreenWindowViewOptions : normalWindowViewOptions;
    }
    std::uint32_t& windowViewOptions(TQWindowKind kind) {
        return kind == TQWindowKind::fullScreen ? fullscreenWindowViewOptions : normalWindowViewOptions;
    }
};

}  // namespace kavrit

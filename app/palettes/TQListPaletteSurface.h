#pragma once
// The surface of a palette that is a list over a row of push buttons: the list draws check marks
// and images from its data source and takes the surface's spare height; the buttons stand at the
// leading end, a stretch, then those of the trailing end. Controls above the list are made first,
// so that the focus passes through them before the list. Main thread only.
#include <QString>

#include <functional>
#include <vector>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kavrit {

class TQTableView;
class TQTableViewDataSource;

struct TQListPaletteButton {
    const char* objectName;
    QString title;
    std::function<void()> clicked;
};

struct TQListPaletteSurfaceParts {
    const char* listObjectName;
    std::vector<TQListPaletteButton> leading;
    std::vector<TQListPaletteButton> trailing;
    // Adds the controls above the list to the surface's column.
    std::function<void(QWidget& surface, QVBoxLayout& column)> above;
};

struct TQListPaletteSurface {
    QWidget* surface = nullptr;  // parentless, owned by the caller
    QVBoxLayout* column = nullptr;
    TQTableView* list = nullptr;
    std::vector<QPushButton*> leading;
    std::vector<QPushButton*> trailing;
};

// The list is awake over the source; each button's click runs its function.
TQListPaletteSurface TQMakeListPaletteSurface(TQTableViewDataSource& source, const TQListPaletteSurfaceParts& parts);

}  // namespace kavrit

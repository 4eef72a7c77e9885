#pragma once
// The floating palette "Bibliography": the live bibliography's checkbox, the citations the front
// document uses (a double click inserts the row's citation, with Ctrl finds it in the document,
// with Alt in the reference manager; a row drags as plain text), and the buttons of the
// Bibliography menu's commands, each enabled as the command is. Acts through the shared
// TQBibliographyPalette on its front client. Main thread only.

#include "app/palettes/TQTPalette.h"

#include <QObject>
#include <QPointer>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace kavrit {

class TQBibliographyPalette;

class TQBibliographyTPalette final : public TQTPalette {
public:
    static TQBibliographyTPalette& sharedPalette();
    explicit TQBibliographyTPalette(TQBibliographyPalette& palette);
    ~TQBibliographyTPalette() override;

    QString paletteIdentification() const override { return QStringLiteral("bibliography"); }
    QString paletteTitle() const override;
    QString paletteShortTitle() const override { return paletteTitle(); }
    TQInterfaceImage smallIcon() const override;
    TQInterfaceImage normalIcon() const override;
    std::vector<QWidget*> paletteSurfaces() override { return {surface()}; }
    QStringList paletteSurfacesTitles() const override { return {paletteTitle()}; }
    int selectedSurfaceIndex() const override { return 0; }
    void setSelectedSurfaceIndex(int) override {}
    void setPaletteEnabled(bool enabled) override;
    void willBecomeSelectedPalette() override { adjust(); }

    // The controls from the palette and its front client.
    void adjust();
    QWidget* surface();
    QListWidget* citationList() const { return list_; }
    QCheckBox* liveBibliographyCheckbox() const { return live_; }
    // The row double-clicked with the keyboard's modifiers.
    void activateRow(int row, Qt::KeyboardModifiers modifiers);

private:
    TQBibliographyPalette& palette_;
    QPointer<QWidget> surface_;
    QCheckBox* live_ = nullptr;
    QListWidget* list_ = nullptr;
    std::vector<std::pair<QPushButton*, int>> buttons_;
    bool paletteEnabled_ = true;
    QMetaObject::Connection changed_;
};

}  // namespace kavrit

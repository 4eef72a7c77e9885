#pragma once
// The style list palettes and the floating palettes that show them beside the attribute palettes.
//
// A style list palette (one for each of the character, paragraph, list, section and page kinds) lists the styles the front client of its
// kind's style manager can use: the set's styles in their order (a style named "-" an empty row
// that cannot be chosen), then after a blank row the client's private styles as "◆ Name"; a
// client that can have no style gets its null style's row and a blank row first, whose Apply
// hands it the null style; the
// styles of the client's selection are checked, mixed when there are two or more, an overridden
// one titled "Name+". Apply (or a double-click) applies the chosen style, smartly unless Alt is
// held without Ctrl; Alt with a double-click edits it; Edit opens its editor; Delete asks first,
// refuses a locked set with the locked-set alert and never removes the last style of the kind;
// New makes a style from the selection; Save Changes saves the selection's overrides. While its
// floating palette is not the selected one of its heap it shows nothing and does nothing.
//
// TQStyleKindTPalette is the floating palette of a kind: "Attributes" (the attribute palette's
// surface) and "Styles" (the list), the shown one kept under "TQCharacterTPaletteSelectedSurface"
// or its siblings of the other kinds (any other stored value reads 0). They stand before the
// one-surface palettes of app/palettes. Main thread only.

#include "app/styleui/TQStyleManagers.h"

#include "app/palettes/TQTPalette.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

namespace kavrit {

class UserDefaults;

inline const QString kTQCharacterTPaletteSelectedSurfaceKey = QStringLiteral("TQCharacterTPaletteSelectedSurface");
inline const QString kTQParagraphTPaletteSelectedSurfaceKey = QStringLiteral("TQParagraphTPaletteSelectedSurface");
inline const QString kTQListTPaletteSelectedSurfaceKey = QStringLiteral("TQListTPaletteSelectedSurface");
inline const QString kTQSectionTPaletteSelectedSurfaceKey = QStringLiteral("TQSectionTPaletteSelectedSurface");
inline const QString kTQPageTPaletteSelectedSurfaceKey = QStringLiteral("TQPageTPaletteSelectedSurface");

class TQStyleListPalette final : public QObject {
    Q_OBJECT
public:
    // Listens to the kind's manager for its whole life.
    TQStyleListPalette(TQStyleMenuKind kind, TQStyleMenuManager& manager);
    ~TQStyleListPalette() override;
    // Over the shared manager of the kind.
    static TQStyleListPalette& shared(TQStyleMenuKind kind);

    // Built on the first call; owned by the palette while no heap shows it.
    QWidget* paletteSurface();
    bool activated() const { return activated_; }
    void setActivated(bool activated);
    bool paletteEnabled() const { return enabled_; }
    void setPaletteEnabled(bool enabled);

    // ---- Rows
    struct Row {
        // A style, or null for a blank row or the null row.
        Ref<TQStyle> style;
        bool isPrivate = false;
        // The client's null style ("<any character style>" of a find expression).
        bool isNull = false;
    };
    const std::vector<Row>& rows() const { return rows_; }
    QListWidget* styleList() const { return list_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* saveChangesButton() const { return saveChanges_; }

    // ---- Actions on the chosen row
    void applyStyle(Qt::KeyboardModifiers modifiers);
    void rowDoubleClicked(int row, Qt::KeyboardModifiers modifiers);
    void editStyle();
    void deleteStyle();
    void createNewStyle();
    void saveChangesToStyle();

    void rebuild();
    void adjust();

private:
    void build();
    TQStyleUIClient* client() const;
    const Row* chosenRow() const;
    bool isSelected(const TQStyle& style) const;
    bool isNullSelected() const;
    bool isOverridden(const TQStyle& style) const;
    void adjustButtons();

    TQStyleMenuKind kind_;
    TQStyleMenuManager& manager_;
    bool activated_ = false;
    bool enabled_ = true;
    std::vector<Row> rows_;
    Ref<TQStyleSet> set_;
    QString nullName_;
    TQSelectedStyles selected_;
    QPointer<QWidget> surface_;
    QListWidget* list_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* saveChanges_ = nullptr;
};

class TQStyleKindTPalette final : public TQTPalette {
public:
    // Null defaults: the standard ones.
    TQStyleKindTPalette(TQStyleMenuKind kind, TQStyleListPalette& styles, UserDefaults* defaults = nullptr);
    // "character", "paragraph", "list", "section" and "page"; null for another identification.
    static TQTPalette* sharedPaletteWithID(const QString& identification);

    QString paletteIdentification() const override;
    QString paletteTitle() const override;
    QString paletteShortTitle() const override { return paletteTitle(); }
    TQInterfaceImage smallIcon() const override;
    TQInterfaceImage normalIcon() const override;
    std::vector<QWidget*> paletteSurfaces() override;
    QStringList paletteSurfacesTitles() const override;
    std::optional<std::vector<TQInterfaceImage>> paletteSurfacesIcons() const override;
    int selectedSurfaceIndex() const override { return selectedSurfaceIndex_; }
    void setSelectedSurfaceIndex(int index) override;
    void setPaletteEnabled(bool enabled) override;
    void willBecomeSelectedPalette() override;
    void didResignSelectedPalette() override;

private:
    UserDefaults& defaults() const;
    const QString& surfaceKey() const;
    QWidget* attributesSurface() const;

    TQStyleMenuKind kind_;
    TQStyleListPalette& styles_;
    UserDefaults* defaults_;
    int selectedSurfaceIndex_ = 0;
};

}  // namespace kavrit

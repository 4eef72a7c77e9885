#pragma once
// The style a popover or editor works on, shown in a one-line field: the style's name, bold and
// followed by a grey "+" when the shown attributes differ from the style; a menu of the other
// styles from the arrow at the right end; a click on the name renames the style in place, ended
// by the two small buttons (cancel, OK) that replace the arrow while editing. The menu may offer
// a null style that stands for no style at all. Choosing from the menu tells styleChosen;
// renaming changes the style and tells nothing. Main thread only.

#include "model/styles/TQStyle.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QMenu;
class QPainter;

namespace kavrit {

// What the combo shows: a style, the null style, or nothing.
struct TQShownStyle {
    TQShownStyle() = default;
    TQShownStyle(Ref<TQStyle> shown) : style(std::move(shown)) {}
    static TQShownStyle nullStyle() {
        TQShownStyle shown;
        shown.isNullStyle = true;
        return shown;
    }
    bool isEmpty() const { return !style && !isNullStyle; }
    // The same style object, or both the null style, or both nothing.
    friend bool operator==(const TQShownStyle& a, const TQShownStyle& b) {
        return a.style.get() == b.style.get() && a.isNullStyle == b.isNullStyle;
    }

    Ref<TQStyle> style;
    bool isNullStyle = false;
};

class TQStyleNameCombo final : public QWidget {
    Q_OBJECT
public:
    explicit TQStyleNameCombo(QWidget* parent = nullptr);
    ~TQStyleNameCombo() override;

    // Plain accessors: they do not redraw.
    const TQShownStyle& selectedStyle() const { return selectedStyle_; }
    void setSelectedStyle(TQShownStyle style) { selectedStyle_ = std::move(style); }
    bool hasOverrides() const { return hasOverrides_; }
    void setHasOverrides(bool overrides) { hasOverrides_ = overrides; }
    // A style named "-" stands for a separator.
    const std::vector<Ref<TQStyle>>& styleList() const { return styleList_; }
    void setStyleList(std::vector<Ref<TQStyle>> list) { styleList_ = std::move(list); }
    bool supportsNullAttributes() const { return supportsNullAttributes_; }
    void setSupportsNullAttributes(bool supports) { supportsNullAttributes_ = supports; }
    const QString& nullStyleName() const { return nullStyleName_; }
    void setNullStyleName(const QString& name) { nullStyleName_ = name; }

    // The owner shows a style: editing ends without renaming, the overrides flag is stored
    // (never for the null style) and the control redrawn.
    void setSelectedStyleHasOverrides(TQShownStyle style, bool overrides);

    // Starts editing with the whole name selected; owners call it right after making a style.
    void editName();
    bool editingName() const { return editField_ != nullptr; }
    void setEditingName(bool editing);
    // Does nothing unless editing; keeping sets the typed text as the shown style's name.
    void exitEditingMode(bool keepName);
    // The field while editing, else null.
    QLineEdit* editField() const { return editField_; }
    // Stores and redraws only when the highlight changes; otherwise the button flag is kept too.
    void setEditButtonHilightOkButton(bool hilight, bool okButton);
    bool editButtonHilight() const { return hilight_; }
    bool editButtonHilightIsOK() const { return hilightOK_; }

    // A new menu of the choices, its items checked for the shown style and sending dudeGogo.
    std::unique_ptr<QMenu> styleMenu();
    // A menu choice: shown without overrides, redrawn, the action sent.
    void dudeGogo(const TQShownStyle& chosen);

    // The parts, full height, in widget coordinates.
    QRectF stylePopupRect() const;
    QRectF editButtonsRect() const;
    QRectF cancelButtonRect() const;
    QRectF okButtonRect() const;
    QRectF styleNameRect() const;
    QRectF editFieldFrame() const;

    // How the name is drawn: the text and its rectangle, then the mark ("+" or empty) right after.
    struct NameLayout {
        QString text;
        QFont font;
        QRectF textRect;
        QString mark;
        QRectF markRect;
    };
    // Nothing when no style is shown.
    std::optional<NameLayout> nameLayout() const;

    QSize sizeHint() const override { return {160, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

signals:
    // The user picked from the menu.
    void styleChosen();

private:
    // The name of the shown style as the field and the menu show it.
    QString displayName(const TQShownStyle& shown) const;
    bool listContains(const TQStyle* style) const;
    void popUpMenu();
    void drawStyleName(QPainter& painter) const;
    void drawPopupArrow(QPainter& painter) const;
    void drawEditButtons(QPainter& painter) const;

    TQShownStyle selectedStyle_;
    std::vector<Ref<TQStyle>> styleList_;
    bool hasOverrides_ = false;
    bool supportsNullAttributes_ = false;
    QString nullStyleName_;
    QPointer<QLineEdit> editField_;
    bool hilight_ = false;
    bool hilightOK_ = false;
    // The edit button pressed and tracked until the release: whether it is OK.
    std::optional<bool> trackedButtonIsOK_;
};

}  // namespace kavrit

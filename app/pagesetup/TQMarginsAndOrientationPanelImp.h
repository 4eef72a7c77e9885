#pragma once
// The margins and orientation panel of the page palette: portrait or landscape, facing pages and
// the four margins of the owner's current page style, in the user's unit. It keeps no value: each
// edit sends the owner a changed copy of the owner's current margins and orientation, and the
// controls show the owner's value again at the next adjust. Clicking the orientation shown, or a
// margin text the formatter refuses, sends nothing. With facing pages the side margins are
// "Inside:" and "Outside:", else "Left:" and "Right:". A margin or orientation that would leave the
// owner's paper a text area narrower or lower than the layout keeps is refused, sends nothing and
// says why under the fields until the next change is sent. Every control is disabled while the owner
// says so (no front client, as while the palettes are blocked). The window is made on the first
// showing and kept its frame under "MarginsAndOrientationPanel". Main thread only.

#include "app/controls/TQPageSetupPanels.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kavrit {

class TQPageSetupPanelWindow;
class UserDefaults;

class TQMarginsAndOrientationPanelImp final : public TQMarginsAndOrientationPanel {
public:
    explicit TQMarginsAndOrientationPanelImp(TQMarginsAndOrientationPanelOwner& owner);
    TQMarginsAndOrientationPanelImp(TQMarginsAndOrientationPanelOwner& owner, UserDefaults& defaults);
    ~TQMarginsAndOrientationPanelImp() override;
    TQMarginsAndOrientationPanelImp(const TQMarginsAndOrientationPanelImp&) = delete;
    TQMarginsAndOrientationPanelImp& operator=(const TQMarginsAndOrientationPanelImp&) = delete;

    void showPanel() override;
    // Nothing before the first showing.
    void adjust() override;

    // Null before the first showing.
    TQPageSetupPanelWindow* panel() const { return panel_; }
    QCheckBox* facingPagesCheckbox() const { return facingPages_; }
    QToolButton* portraitOrientationButton() const { return portrait_; }
    QToolButton* landscapeOrientationButton() const { return landscape_; }
    QLineEdit* topMarginField() const { return top_; }
    QLineEdit* bottomMarginField() const { return bottom_; }
    QLineEdit* outerMarginField() const { return outer_; }
    QLineEdit* innerMarginField() const { return inner_; }
    QLabel* outerMarginCaption() const { return outerCaption_; }
    QLabel* innerMarginCaption() const { return innerCaption_; }
    // Empty while nothing was refused.
    QLabel* refusalLabel() const { return refusal_; }

private:
    using Setter = Ref<const TQPageMarginsAndOrientation> (TQPageMarginsAndOrientation::*)(double) const;
    void loadPanel();
    void setOrientation(bool landscape);
    void marginEntered(QLineEdit* field, Setter setter);
    // Sends the change, or refuses it with its reason when it leaves no text area.
    void sendOrRefuse(const Ref<const TQPageMarginsAndOrientation>& changed);
    void send(const Ref<const TQPageMarginsAndOrientation>& changed);

    TQMarginsAndOrientationPanelOwner& owner_;
    UserDefaults& defaults_;
    TQMeasureUnitFormatter formatter_;
    ObserverToken observers_;
    QPointer<TQPageSetupPanelWindow> panel_;
    QCheckBox* facingPages_ = nullptr;
    QToolButton* portrait_ = nullptr;
    QToolButton* landscape_ = nullptr;
    QLineEdit* top_ = nullptr;
    QLineEdit* bottom_ = nullptr;
    QLineEdit* outer_ = nullptr;
    QLineEdit* inner_ = nullptr;
    QLabel* outerCaption_ = nullptr;
    QLabel* innerCaption_ = nullptr;
    QLabel* refusal_ = nullptr;
};

}  // namespace kavrit

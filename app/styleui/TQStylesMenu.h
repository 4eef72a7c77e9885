#pragma once
// The application's Styles menu wired to the style managers: items 0-3 the submenus Character
// Style, Paragraph Style, Section Style and Page Style, each filled by the shared style manager of
// its kind, then the style-set part of the style-set manager; every item performs through the
// command chain. The managers show the style-set manager's factory set without a client. While the
// object lives; its end takes the menus from the managers. Main thread only.

#include <QPointer>

#include <array>

class QMenu;

namespace kavrit {

class TQResponderChain;
class TQStyleSetManager;

class TQStylesMenu {
public:
    // The menu should be empty and a notifying menu; the submenus are made here.
    TQStylesMenu(QMenu& styles, TQStyleSetManager& styleSets, const TQResponderChain& chain);
    ~TQStylesMenu();
    TQStylesMenu(const TQStylesMenu&) = delete;
    TQStylesMenu& operator=(const TQStylesMenu&) = delete;

    QMenu& characterStyleMenu() const { return *submenus_[0]; }
    QMenu& paragraphStyleMenu() const { return *submenus_[1]; }
    QMenu& sectionStyleMenu() const { return *submenus_[2]; }
    QMenu& pageStyleMenu() const { return *submenus_[3]; }

private:
    TQStyleSetManager& styleSets_;
    std::array<QPointer<QMenu>, 4> submenus_;
};

}  // namespace kavrit

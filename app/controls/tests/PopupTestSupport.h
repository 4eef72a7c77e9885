#pragma once
// The entries of a popup as the user reads them, separators as "-", and the owner's action
// counted when the user chooses with the keyboard in the open list.
#include <QComboBox>
#include <QStringList>

namespace kavrit::popuptest {

QStringList entries(const QComboBox& popup);
// Opens the list, moves down the given number of items and presses Return.
void chooseWithKeys(QComboBox& popup, int downs);

}  // namespace kavrit::popuptest

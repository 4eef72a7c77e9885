#pragma once
// Migration of an older installation. The older installations this looks for kept their files in
// folders that do not exist on this system, so none is ever found: start-up offers nothing and
// the menu command shows the pane that says there is nothing to migrate.

#include <QString>

class QWidget;

namespace kavrit {

class UserDefaults;

inline const QString kTQDidMigrateOldSettings = QStringLiteral("did-migrate-old-settings");
inline const QString kTQDontMigrateOldSettings = QStringLiteral("dont-migrate-old-settings");

enum class TQOldKavritInstallationType : int { None = 0 };

TQOldKavritInstallationType TQDetectOldInstallation();
// Unforced: none once migrated or declined, else what is detected.
TQOldKavritInstallationType TQOldInstallationToOffer(const UserDefaults& defaults, bool forced);
// The menu command: the no-migration pane when nothing is found. Answers the pane's text.
QString TQRunMigrationAssistant(const UserDefaults& defaults, bool forced, QWidget* parent);

}  // namespace kavrit

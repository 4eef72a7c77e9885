#include "app/shell/TQMigrationAssistant.h"

#include "app/shell/ShellTr.h"

#include "platform/foundation/UserDefaults.h"

#include <QMessageBox>

namespace kavrit {

TQOldKavritInstallationType TQDetectOldInstallation() { return TQOldKavritInstallationType::None; }

TQOldKavritInstallationType TQOldInstallationToOffer(const UserDefaults& defaults, bool forced) {
    if (!forced && (defaults.boolForKey(kTQDidMigrateOldSettings) || defaults.boolForKey(kTQDontMigrateOldSettings)))
        return TQOldKavritInstallationType::None;
    return TQDetectOldInstallation();
}

QString TQRunMigrationAssistant(const UserDefaults& defaults, bool forced, QWidget* parent) {
    if (TQOldInstallationToOffer(defaults, forced) != TQOldKavritInstallationType::None) return {};
    const QString text = ShellTr::tr("No older Kavrit installation was found, so there is nothing to migrate.");
    if (parent) {
        auto* box = new QMessageBox(QMessageBox::Information, ShellTr::tr("Migrate Older Installation"), text,
                                    QMessageBox::Ok, parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    return text;
}

}  // namespace kavrit

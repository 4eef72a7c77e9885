#pragma once
// The per-user support folder: "kavrit" in the XDG data folder ($XDG_DATA_HOME, else
// ~/.local/share; QStandardPaths' GenericDataLocation). Everything the program keeps for its user
// outside the settings (style sets, templates, backups, dictionaries, mappings) and every
// program's log go there. Read anew on each call; any thread.

#include <QString>

namespace kavrit {

// Empty when the platform names no data folder. Nothing is created.
QString TQSupportFolderPath();

}  // namespace kavrit

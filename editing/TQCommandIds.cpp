// The selector names of the commands, and the commands of names read from outside.

#include "editing/TQCommandIds.h"

#include <QHash>

namespace kavrit {

QString TQCommandSelector(TQCommandId id) { return QString::fromLatin1(TQCommandInfoOf(id).selector); }

std::optional<TQCommandId> TQCommandIdForSelector(QStringView selector) {
    static const QHash<QString, TQCommandId> bySelector = [] {
        QHash<QString, TQCommandId> hash;
        for (const TQCommandInfo& info : kTQCommands) hash.insert(QString::fromLatin1(info.selector), info.id);
        return hash;
    }();
    const auto it = bySelector.constFind(selector.toString());
    if (it == bySelector.cend()) return std::nullopt;
    return *it;
}

}  // namespace kavrit

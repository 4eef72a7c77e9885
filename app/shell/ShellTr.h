#pragma once
// The translation context of app/shell: every interface string of the row is ShellTr::tr(...), or
// QT_TRANSLATE_NOOP("kavrit::ShellTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct ShellTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::ShellTr)
};

}  // namespace kavrit

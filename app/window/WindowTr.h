#pragma once
// The translation context of app/window: every interface string of the row is WindowTr::tr(...), or
// QT_TRANSLATE_NOOP("kavrit::WindowTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct WindowTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::WindowTr)
};

}  // namespace kavrit

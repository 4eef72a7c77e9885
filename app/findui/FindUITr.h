#pragma once
// The translation context of app/findui: every interface string of the row is FindUITr::tr(...),
// or QT_TRANSLATE_NOOP("kavrit::FindUITr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct FindUITr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::FindUITr)
};

}  // namespace kavrit

#pragma once
// The translation context of app/controls: every interface string of the row is ControlsTr::tr(...), or
// QT_TRANSLATE_NOOP("kavrit::ControlsTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct ControlsTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::ControlsTr)
};

}  // namespace kavrit

#pragma once
// The translation context of controller: every interface string of the layer is
// ControllerTr::tr(...), or QT_TRANSLATE_NOOP("kavrit::ControllerTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct ControllerTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::ControllerTr)
};

}  // namespace kavrit

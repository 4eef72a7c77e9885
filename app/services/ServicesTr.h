#pragma once
// The translation context of app/services: every interface string of the row is ServicesTr::tr(...), or
// QT_TRANSLATE_NOOP("kavrit::ServicesTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct ServicesTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::ServicesTr)
};

}  // namespace kavrit

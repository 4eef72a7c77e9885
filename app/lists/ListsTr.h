#pragma once
// The translation context of app/lists: every interface string of the row is ListsTr::tr(...),
// or QT_TRANSLATE_NOOP("kavrit::ListsTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct ListsTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::ListsTr)
};

}  // namespace kavrit

#pragma once
// The translation context of app/views: every interface string of the row is ViewsTr::tr(...), or
// QT_TRANSLATE_NOOP("kavrit::ViewsTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct ViewsTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::ViewsTr)
};

}  // namespace kavrit

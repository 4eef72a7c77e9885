#pragma once
// The translation context of app/styleui: every interface string of the row is StyleUITr::tr(...),
// or QT_TRANSLATE_NOOP("kavrit::StyleUITr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct StyleUITr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::StyleUITr)
};

}  // namespace kavrit

#pragma once
// The translation context of app/index: every interface string of the row is IndexTr::tr(...),
// or QT_TRANSLATE_NOOP("kavrit::IndexTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct IndexTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::IndexTr)
};

}  // namespace kavrit

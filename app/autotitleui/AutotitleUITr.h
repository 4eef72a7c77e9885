#pragma once
// The translation context of app/autotitleui: every interface string of the row is
// AutotitleUITr::tr(...), or QT_TRANSLATE_NOOP("kavrit::AutotitleUITr", ...) where only the text
// is kept.

#include <QCoreApplication>

namespace kavrit {

struct AutotitleUITr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::AutotitleUITr)
};

}  // namespace kavrit

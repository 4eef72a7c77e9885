#pragma once
// The translation context of app/pagesetup: every interface string of the row is PageSetupTr::tr(...),
// or QT_TRANSLATE_NOOP("kavrit::PageSetupTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct PageSetupTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::PageSetupTr)
};

}  // namespace kavrit

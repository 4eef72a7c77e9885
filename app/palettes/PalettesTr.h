#pragma once
// The translation context of app/palettes: every interface string of the row is PalettesTr::tr(...), or
// QT_TRANSLATE_NOOP("kavrit::PalettesTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct PalettesTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::PalettesTr)
};

}  // namespace kavrit

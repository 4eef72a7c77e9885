#pragma once
// The translation context of editing and of the libraries under it (editing/tables,
// editing/graphics, editing/multipart): every interface string they show is EditingTr::tr(...), or
// QT_TRANSLATE_NOOP("kavrit::EditingTr", ...) where only the text is kept.

#include <QCoreApplication>

namespace kavrit {

struct EditingTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::EditingTr)
};

}  // namespace kavrit

#pragma once
// The translation context of findsets: every interface string of the row is FindSetsTr::tr(...).

#include <QCoreApplication>

namespace kavrit {

struct FindSetsTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::FindSetsTr)
};

}  // namespace kavrit

#pragma once
// The translation context of model/styles: the few names of its built-in styles that menus show.

#include <QCoreApplication>

namespace kavrit {

struct StylesTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::StylesTr)
};

}  // namespace kavrit

#pragma once
// The translation context of the bibliography's interface strings.

#include <QCoreApplication>

namespace kavrit {

struct BibliographyTr {
    Q_DECLARE_TR_FUNCTIONS(kavrit::BibliographyTr)
};

}  // namespace kavrit

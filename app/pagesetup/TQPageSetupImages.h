#pragma once
// The named pictures of the page set-up row's buttons (":/kavrit/images/NAME.png", drawn by
// tools/images/generate_page_setup_images.py): a button's icon of its normal picture with the
// pressed one shown while the pointer is over it or presses it. Main thread only.

#include <QIcon>
#include <QString>

namespace kavrit {

// A null icon when the normal picture is missing.
QIcon TQPageSetupButtonIcon(const QString& normalName, const QString& pressedName);

}  // namespace kavrit

/*
 * Gives format elements without a menu title of their own a fixed one, logging each call.
 */
#include "model/vocabulary/TQFormatElement.h"

#include "base/Log.h"

namespace kavrit {

QString TQFormatElement::menuTitle() const {
    TQLog_imp(1, QStringLiteral("TQFormatElement:menuTitle not implemented"));
    return QStringLiteral("???");
}

}  // namespace kavrit

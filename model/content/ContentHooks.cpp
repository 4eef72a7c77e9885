#include "model/content/ContentHooks.h"

#include "model/content/TQImageData.h"

#include "model/styles/TQStyleModelServices.h"

namespace kavrit {

void bindContentHooks() {
    TQStyleModelServices::setImageDataBuilder([] { return TQImageData::xmlBuilder(); });
}

}  // namespace kavrit

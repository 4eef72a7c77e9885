#include "model/content/ContentHooks.h"

#include "model/content/TQImageData.h"
#include "model/content/TQIndex.h"
#include "model/content/TQIndexModelUtilities.h"
#include "model/content/TQStory.h"

#include "model/styles/TQStyleModelServices.h"

namespace kavrit {

void bindContentHooks() {
    TQStyleModelServices::setImageDataBuilder([] { return TQImageData::xmlBuilder(); });
    // The soup record kinds: the document index's, then the story's.
    TQIndex::registerSoupModels();
    TQStory::registerSoupModels();
    TQInstallIndexStyleServices();
}

}  // namespace kavrit

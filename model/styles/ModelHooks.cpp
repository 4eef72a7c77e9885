#include "model/styles/ModelHooks.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"

namespace kavrit {

void bindModelHooks() {
    TQInstallDeepEqualityFallbackLogging();
    TQIndexStyle::installDefaultIndexStyleFactory();
    // The built-in styles are made on first use, once start-up has also bound the font kind.
    TQStyleModelServices::setDefaultStyles([] { return ObjectRef(TQCharacterStyle::defaultCharacterStyle()); },
                                           [] { return ObjectRef(TQParagraphStyle::defaultParagraphStyle()); });
    TQStyleModelServices::setDefaultLineNumberingCharacterStyle(
        [] { return ObjectRef(TQCharacterStyle::defaultLineNumberingCharactareStyle()); });
}

}  // namespace kavrit

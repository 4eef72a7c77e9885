#pragma once
// The character attributes of comments: a dictionary of overrides kept in the support folder
// ("Comments/Character.attributes", an archive of their XML names) and applied to a copy of the
// default annotation style, which becomes the annotation character style. Main thread only.
#include "platform/foundation/Value.h"

namespace kavrit {

class TQApplicationSupportResourceManager;

// The stored overrides; empty when the file is missing or unreadable.
Ref<const Dictionary> TQAnnotationsCharacterAttributes(const TQApplicationSupportResourceManager& support);
// Writes the overrides atomically (a failure is logged), then applies them.
void TQSetAnnotationsCharacterAttributes(const TQApplicationSupportResourceManager& support,
                                         const Dictionary& attributes);
// The default annotation style with the overrides in its base variation becomes the annotation
// character style.
void TQApplyAnnotationCharacterAttributes(const Dictionary& attributes);

}  // namespace kavrit

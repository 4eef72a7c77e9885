#pragma once
// The bibliography's binder, called once by the start-up.

namespace kavrit {

// Installs the resolved-citation builder and the temporary-citation filter as the scan's
// TQCitationBuilderServices.
void bindBibliographyHooks();

}  // namespace kavrit

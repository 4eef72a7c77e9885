#pragma once
// The content model's part of start-up: binds the hooks whose implementations the content model
// holds itself.

namespace kavrit {

// The image-data builder of TQStyleModelServices (TQImageData, so page backgrounds read their
// pictures), the soup record kinds (the document index's, then the story's) and the index model's
// values in TQIndexStyleServices.
void bindContentHooks();

}  // namespace kavrit

#pragma once
// The content model's part of start-up: binds the hooks whose implementations the content model
// holds itself.

namespace kavrit {

// The image-data builder of TQStyleModelServices (TQImageData, so page backgrounds read their
// pictures).
void bindContentHooks();

}  // namespace kavrit

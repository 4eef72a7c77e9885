#include "app/views/TQAnnotationBubbleOptions.h"

namespace kavrit {

TQAnnotationBubbleOptions& TQAnnotationBubbleOptions::shared() {
    static TQAnnotationBubbleOptions* const options = new TQAnnotationBubbleOptions;  // lives as long as the program
    return *options;
}

}  // namespace kavrit

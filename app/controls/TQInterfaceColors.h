#pragma once
// The fixed colours of the interface, opaque, in device RGB. Components given as fractions of 255
// are single-precision values, as the stored settings of earlier versions hold them.
#include "platform/graphics/TQGraphicsContext.h"

namespace kavrit {

TQContextColor kavritTableSelectionBackgroundColor();
TQContextColor rulerSeperatorColor();
TQContextColor splitSeparatorColor();
TQContextColor trackChangesStripBackgroundGradientStartColor();
TQContextColor trackChangesStripBackgroundGradientEndColor();
TQContextColor fieldBorderColor();
TQContextColor storyPointDetailsColor();
TQContextColor popoverSeperatorColor();
TQContextColor fileBrowserBackgroundColor();
TQContextColor alternateTableCellBackgroundColor();
// The platform's grey (white 0.5), which colour lookups answer when they find nothing.
TQContextColor TQPlatformGrayColor();

}  // namespace kavrit

/*
 * Builds the interface's fixed colours from plain numbers through three small helpers, each of
 * which sets alpha to 1.
 */
#include "app/controls/TQInterfaceColors.h"

namespace kavrit {

namespace {

// The detour through float drops the digits a double would keep, so 172 / 255 comes out as the
// nearest single-precision value to 0.6745 and compares equal to one held in that precision.
double f255(int v) { return double(float(v / 255.0)); }
TQContextColor grey(double white) { return {white, white, white, 1}; }
TQContextColor rgb255(int r, int g, int b) { return {f255(r), f255(g), f255(b), 1}; }

}  // namespace

TQContextColor kavritTableSelectionBackgroundColor() { return grey(f255(172)); }
TQContextColor rulerSeperatorColor() { return rgb255(136, 136, 136); }
TQContextColor splitSeparatorColor() { return rgb255(136, 136, 136); }
TQContextColor trackChangesStripBackgroundGradientStartColor() { return grey(0.8156); }
TQContextColor trackChangesStripBackgroundGradientEndColor() { return grey(0.7254); }
TQContextColor fieldBorderColor() { return grey(0.7725); }
TQContextColor storyPointDetailsColor() { return rgb255(76, 149, 233); }
TQContextColor popoverSeperatorColor() { return rgb255(76, 149, 233); }
TQContextColor fileBrowserBackgroundColor() { return rgb255(0, 92, 160); }
TQContextColor alternateTableCellBackgroundColor() { return grey(0.95); }
TQContextColor TQPlatformGrayColor() { return grey(0.5); }

}  // namespace kavrit

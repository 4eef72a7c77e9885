#pragma once
// The render library's start-up binding: layout's rendering factory of table bands
// (TQLayoutRenderingFactory::install with TQTableRenderingFactory). startUp() calls it after the
// layout binder.

namespace kavrit {

void bindRenderHooks();

}  // namespace kavrit

#pragma once
// The maps' start-up binding: the string model's autotitle length predictor
// (TQAutotitleModelLengthPredictorHook: the run length of an autotitle from its title and its
// flow's regular format) and its cross-reference services (TQXRefServices::install: the record of
// an autotitle target; reference lengths wait for the reference formats). startUp() calls it
// after the layout binder.

namespace kavrit {

void bindMapsHooks();

}  // namespace kavrit

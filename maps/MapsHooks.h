#pragma once
// The maps' start-up binding: the string model's autotitle length predictor
// (TQAutotitleModelLengthPredictorHook: the run length of an autotitle from its title and its
// flow's regular format), its cross-reference services (TQXRefServices::install: the records of
// autotitle and picture targets, reference lengths from their formats), glyph generation's
// reference renderer (TQReferenceRendererHook) and the autotitle map of the old layout of
// page-model documents (TQConversionAutotitleMapMakerHook). startUp() calls it after the layout binder.

namespace kavrit {

void bindMapsHooks();

}  // namespace kavrit

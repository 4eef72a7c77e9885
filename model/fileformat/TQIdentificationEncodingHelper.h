#pragma once
// The identification helper lives with the story points that write it.
#include "model/content/TQIdentificationEncodingHelper.h"

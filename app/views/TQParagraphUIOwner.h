#pragma once
// The paragraph clients and their owner live with the palettes' front clients.
#include "app/services/TQParagraphAttributesUIClient.h"

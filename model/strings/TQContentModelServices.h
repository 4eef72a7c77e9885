#pragma once
// The content model's objects that model-text passes use; the model text holds them as attribute
// values under the inline keys. The inline ones derive from the contract of model/content
// (TQInlineElement.h); the classes (notes, tables and cells, text boxes, floating elements,
// hyperlinks, citations, story points, live locators, dates, tag sets, comments, change authors,
// tracked-change records, autotitles with their formats, flows and setup, ...) are included from there.
//
// The objects are immutable model objects (held as Ref<const T>). The texts some of them hold are
// the exception: the methods that say so answer the object's own string, which the caller may
// change in place, and the cache operations drop state kept inside the object.

#include "model/content/TQAnnotation.h"
#include "model/content/TQAttributesChange.h"
#include "model/content/TQAuthorColor.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQInlineElement.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQNote.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTable.h"
#include "model/content/TQTagSet.h"
#include "model/content/TQTextBox.h"

#include "model/styles/TQStyle.h"

#include "model/vocabulary/TQTextLocation.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <vector>

#pragma once
// Collecting the styles that model values refer to into a style set. A value that can hold styles
// (a style, a value object holding one, a content object holding text) adopts
// TQRelatedStylesAdding; dictionaries and arrays forward the request to their values.

#include "platform/foundation/Value.h"

class TQStyleSet;

class TQRelatedStylesAdding {
public:
    virtual ~TQRelatedStylesAdding() = default;
    // Adds every style the receiver refers to (a style also adds itself) to the set; a null set
    // takes nothing.
    virtual void addRelatedStylesToStyleSet(TQStyleSet* styleSet) const = 0;
};

// Sends the request to a value when it adopts TQRelatedStylesAdding; a dictionary or an array
// forwards it to its values. Anything else, a null value and a null set are passed over.
void TQAddRelatedStylesOfValue(const Object* value, TQStyleSet* styleSet);
inline void TQAddRelatedStylesOfValue(const ObjectRef& value, TQStyleSet* styleSet) {
    TQAddRelatedStylesOfValue(value.get(), styleSet);
}

// Every value that can hold styles adds its styles, in the dictionary's (array's) order.
void addRelatedStylesToStyleSet(const Dictionary& attributes, TQStyleSet* styleSet);
void addRelatedStylesToStyleSet(const Array& values, TQStyleSet* styleSet);

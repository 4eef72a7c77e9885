/*
 * Hands TQNote the factory function that makes notes for editing.
 */
#include "editing/EditingHooks.h"

#include "editing/TQNoteEditingImp.h"

#include "model/content/TQNote.h"

namespace kavrit {

void bindEditingHooks() { TQNote::setConcreteSubclass(&TQNoteEditingImp::make); }

}  // namespace kavrit

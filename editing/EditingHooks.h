#pragma once
// The editing engine's binding, for the programs that edit (the window, kavrit-edit, kavrit-view,
// the editing benchmarks and the window tests): the note class of editing programs
// (TQNoteEditingImp, TQNote::setConcreteSubclass) in place of the layout's default. The start-up
// does not link the editing engine, so these programs call it before startUp(), on the main
// thread; the document format's attribute archiver of editing is the start-up's.

namespace kavrit {

void bindEditingHooks();

}  // namespace kavrit

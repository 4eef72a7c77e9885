#include "app/story/TQOutlineOpenItemEditor.h"

namespace kavrit {

Hook<TQOutlineOpenItemEditorMaker>& TQOutlineBookmarkEditorMakerHook() {
    static Hook<TQOutlineOpenItemEditorMaker> hook("TQOutlineBookmarkEditorMakerHook");
    return hook;
}

Hook<TQOutlineOpenItemEditorMaker>& TQOutlineAutotitleEditorMakerHook() {
    static Hook<TQOutlineOpenItemEditorMaker> hook("TQOutlineAutotitleEditorMakerHook");
    return hook;
}

}  // namespace kavrit

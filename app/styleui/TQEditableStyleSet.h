#pragma once
// The working copy through which the style-sets editor changes a style set without touching it
// until Save: a deep copy of a global or a document's set (each style it holds or refers to copied
// with its identifier, the references between them pointing at the copies), the original of every copied style, and
// the write-back that keeps the original style objects wherever they survive. A new set wraps
// itself; a duplicated set is a copy with new identifiers. Neither has an original, so applying
// them changes nothing. Main thread only.
//
// Styles added from elsewhere are taken as the same objects, or duplicated: a copy with a new
// identifier whose referred styles are the set's equal ones (by content, whatever their
// identifiers) or copies added with it.

#include "model/styles/TQStyleSet.h"

#include <map>

namespace kavrit {

class TQEditableStyleSet final {
public:
    // A copy of an existing set; document is the open document whose set it is (null for a
    // global set), not retained.
    static std::unique_ptr<TQEditableStyleSet> withExistingStyleSet(const Ref<TQStyleSet>& set,
                                                                    const void* document = nullptr);
    // A set the editor made: its own editable set.
    static std::unique_ptr<TQEditableStyleSet> withNewStyleSet(const Ref<TQStyleSet>& set);
    // A copy with new style identifiers and a new set identifier.
    static std::unique_ptr<TQEditableStyleSet> byDuplicatingSet(const TQStyleSet& set);

    const Ref<TQStyleSet>& editableSet() const { return editableSet_; }
    const Ref<TQStyleSet>& originalSet() const { return originalSet_; }
    // The original set's related styles of the seven kinds, kind after kind.
    const TQStyleArray& originalStylesArray() const { return originalStyles_; }
    const void* containerDocument() const { return containerDocument_; }
    void setContainerDocument(const void* document) { containerDocument_ = document; }
    const void* globalizedFrom() const { return globalizedFrom_; }
    void setGlobalizedFrom(const void* document) { globalizedFrom_ = document; }
    bool isLocked() const { return editableSet_->isLocked(); }

    // The original a copied style stands for; null for a style added during editing.
    TQStyle* originalOfStyle(const TQStyle& copy) const;

    // ---- Editing: the style object itself appended (a style already there is ignored)
    void addStyle(const Ref<TQStyle>& style);
    // A duplicate of a style of another set, with the styles it refers to that the set lacks
    // (paragraph: character; list: character; page: character, paragraph, list; note: character,
    // paragraph; index: character, paragraph, section). Nothing when the set holds an equal style
    // already; a character or paragraph duplicate whose key another style of its kind holds loses
    // it. The duplicate, or the equal style the set holds.
    Ref<TQStyle> addDuplicateOfStyle(const TQStyle& style);
    void deleteStyleOfKindAtIndex(TQStyleKind kind, std::size_t index);
    std::size_t moveStyleOfKindFromTo(TQStyleKind kind, std::size_t from, std::size_t to);

    // Every change written onto the original in one modification; true when an original style's
    // attributes changed. Without an original: false, nothing changed.
    bool applyChangesOnOriginal();

private:
    TQEditableStyleSet() = default;
    // Each style of the copy's array as its original, or itself when it has none.
    TQStyleArray mappedBack(const TQStyleArray& copies) const;

    Ref<TQStyleSet> originalSet_;
    Ref<TQStyleSet> editableSet_;
    std::map<const TQStyle*, Ref<TQStyle>> copyToOriginal_;
    TQStyleArray originalStyles_;
    const void* containerDocument_ = nullptr;
    const void* globalizedFrom_ = nullptr;
};

}  // namespace kavrit

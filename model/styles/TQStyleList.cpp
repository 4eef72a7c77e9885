/*
 * Searches style lists from front to back for the first hit. The three content matches share
 * matchEqual and differ only in the comparison flags they pass, while the pruning of unused styles
 * goes by reference count.
 */
#include "model/styles/TQStyleList.h"

namespace kavrit {

namespace {

Ref<TQStyle> matchEqual(const TQStyleArray& styles, const TQStyle& style, const TQStyleComparison& comparison) {
    // Identity is tried over the whole list first. In a single pass an equal style nearer the
    // front would be returned in place of the very object asked for.
    for (const auto& s : styles)
        if (s.get() == &style) return s;
    for (const auto& s : styles)
        if (s->isEqualToStyle(style, comparison)) return s;
    return nullptr;
}

}  // namespace

Ref<TQStyle> TQStyleArrayMatchStyleWithAttributesOfStyle(const TQStyleArray& styles, const TQStyle& style) {
    return matchEqual(styles, style, {.ignoreName = true, .ignoreID = true});
}

Ref<TQStyle> TQStyleArrayMatchStyleIgnoringID(const TQStyleArray& styles, const TQStyle& style) {
    return matchEqual(styles, style, {.ignoreID = true});
}

Ref<TQStyle> TQStyleArrayMatchStyle(const TQStyleArray& styles, const TQStyle& style) {
    return matchEqual(styles, style, {});
}

Ref<TQStyle> TQStyleArrayMatchStyleWithID(const TQStyleArray& styles, const QString& styleID) {
    for (const auto& s : styles)
        if (s->styleID() == styleID) return s;
    return nullptr;
}

Ref<TQStyle> TQStyleArrayMatchStyleWithName(const TQStyleArray& styles, const QString& name) {
    for (const auto& s : styles)
        if (s->styleName() == name) return s;
    return nullptr;
}

bool TQStyleArrayContainsStyle(const TQStyleArray& styles, const TQStyle& style) {
    for (const auto& s : styles)
        if (s.get() == &style) return true;
    return false;
}

void TQStyleArrayUnloadUnusedStyles(TQStyleArray& styles) {
    TQStyleArray kept;
    kept.reserve(styles.size());
    // A style held only by this list has a count of one (the list's own reference).
    for (const auto& s : styles)
        if (s->retainCount() > 1) kept.push_back(s);
    // Styles are only left out, not added or reordered, so equal sizes mean that nothing was
    // dropped and the list can stay as it is.
    if (kept.size() < styles.size()) styles = std::move(kept);
}

}  // namespace kavrit

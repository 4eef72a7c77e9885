#pragma once
// Look-ups over lists of styles: by identity, by content (with or without name and ID), by ID and
// by name; each answers the first hit in list order, or null. TQStyleList wraps one list for the
// mapping contexts; the free functions serve any TQStyleArray (style sets, environments).

#include "model/styles/TQStyle.h"

#include "platform/foundation/Object.h"

#include <QString>

namespace kavrit {

// The style itself when the list holds it, else the first equal with name and ID ignored.
Ref<TQStyle> TQStyleArrayMatchStyleWithAttributesOfStyle(const TQStyleArray& styles, const TQStyle& style);
// The style itself when held, else the first equal with the ID ignored.
Ref<TQStyle> TQStyleArrayMatchStyleIgnoringID(const TQStyleArray& styles, const TQStyle& style);
// The style itself when held, else the first equal with nothing ignored.
Ref<TQStyle> TQStyleArrayMatchStyle(const TQStyleArray& styles, const TQStyle& style);
Ref<TQStyle> TQStyleArrayMatchStyleWithID(const TQStyleArray& styles, const QString& styleID);
Ref<TQStyle> TQStyleArrayMatchStyleWithName(const TQStyleArray& styles, const QString& name);
bool TQStyleArrayContainsStyle(const TQStyleArray& styles, const TQStyle& style);
// Keeps, in order, only the styles something besides the list also holds; the list is replaced
// only when that removes at least one.
void TQStyleArrayUnloadUnusedStyles(TQStyleArray& styles);

class TQStyleList final : public Object {
public:
    TQStyleArray& styleArray() { return styles_; }
    const TQStyleArray& styleArray() const { return styles_; }
    bool containsStyle(const TQStyle& style) const { return TQStyleArrayContainsStyle(styles_, style); }
    // Appends; duplicates allowed.
    void addStyle(const Ref<TQStyle>& style) {
        if (style) styles_.push_back(style);
    }
    Ref<TQStyle> matchStyle(const TQStyle& style) const { return TQStyleArrayMatchStyle(styles_, style); }
    Ref<TQStyle> matchStyleWithAttributesOfStyle(const TQStyle& style) const {
        return TQStyleArrayMatchStyleWithAttributesOfStyle(styles_, style);
    }
    Ref<TQStyle> matchStyleIgnoringID(const TQStyle& style) const {
        return TQStyleArrayMatchStyleIgnoringID(styles_, style);
    }
    void unloadUnusedStyles() { TQStyleArrayUnloadUnusedStyles(styles_); }

private:
    TQStyleArray styles_;
};

}  // namespace kavrit

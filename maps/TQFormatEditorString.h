#pragma once
// The format editor's string of a format (autotitle or reference formats): free text as text,
// every other element one token (U+F701 carrying the element under kCustomInlineKey), each with
// its character attributes or {kCharacterStyleKey: the surrounding style}, then an end-of-text
// character. Reading back walks the string before its last character by runs of equal
// attributes; a run in the surrounding character style keeps no character attributes.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace kavrit {

class TQFormatEditorStringBuilder {
public:
    explicit TQFormatEditorStringBuilder(const ObjectRef& characterStyle);
    // Null attributes: the surrounding character style alone. Empty text adds nothing.
    void appendText(const QString& text, const Dictionary* attributes);
    void appendToken(const ObjectRef& element, const Dictionary* attributes);
    // The end-of-text character with the last piece's attributes (the style alone when empty).
    Ref<AttributedString> finish();

private:
    Ref<Dictionary> styleOnly_;
    Ref<AttributedString> result_;
};

// onToken gets a run's token, its attributes without the token (null in the surrounding style
// with no character attribute set over it) and the run's length (equal neighbouring tokens share
// a run); it answers false for a token that is not the caller's kind, whose run is then read as
// text. onText gets a text run and its attributes (null as for tokens).
void TQEnumerateFormatEditorString(
    const AttributedString& string, const Object* surroundingCharacterStyle,
    const std::function<bool(const Object& token, const Dictionary* attributes, std::uint64_t count)>& onToken,
    const std::function<void(const QString& text, const Dictionary* attributes)>& onText);

}  // namespace kavrit

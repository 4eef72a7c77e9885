/*
 * Builds the editor's string piece by piece and walks such a string back into tokens and texts.
 * The builder collects pieces in one result string, and finish closes it with the end character.
 * TQEnumerateFormatEditorString leaves that last character out and hands each run to one of two
 * callbacks.
 */
#include "maps/TQFormatEditorString.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <algorithm>

namespace kavrit {

TQFormatEditorStringBuilder::TQFormatEditorStringBuilder(const ObjectRef& characterStyle)
    : styleOnly_(Dictionary::make()), result_(makeRef<AttributedString>()) {
    styleOnly_->setObjectForKey(characterStyle, kCharacterStyleKey);
}

void TQFormatEditorStringBuilder::appendText(const QString& text, const Dictionary* attributes) {
    if (text.isEmpty()) return;
    result_->appendAttributedString(
        AttributedString(text, attributes ? Ref<const Dictionary>(attributes) : styleOnly_));
}

// The attributes are copied first, because the token key must not get into styleOnly_, which later
// text shares.
void TQFormatEditorStringBuilder::appendToken(const ObjectRef& element, const Dictionary* attributes) {
    auto token = makeRef<Dictionary>(attributes ? *attributes : *styleOnly_);
    token->setObjectForKey(element, kCustomInlineKey);
    result_->appendAttributedString(AttributedString(QString(QChar(TQCustomInlineCharacter)), token));
}

// Call it once, after the last piece: it returns the builder's own string, and a second call would
// add a second end character. The token key is removed so that the end character does not carry
// the element of a token before it.
Ref<AttributedString> TQFormatEditorStringBuilder::finish() {
    if (result_->length() > 0) {
        auto last = makeRef<Dictionary>(*result_->attributesAtIndex(result_->length() - 1));
        last->removeObjectForKey(kCustomInlineKey);
        result_->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter)), last));
    } else {
        result_->appendAttributedString(AttributedString(QString(QChar(TQEndOfTextCharacter)), styleOnly_));
    }
    return result_;
}

void TQEnumerateFormatEditorString(
    const AttributedString& string, const Object* surroundingCharacterStyle,
    const std::function<bool(const Object& token, const Dictionary* attributes, std::uint64_t count)>& onToken,
    const std::function<void(const QString& text, const Dictionary* attributes)>& onText) {
    // "ab" with its end character has length 3 and is read over {0, 2}. The test for 0 keeps the
    // unsigned subtraction from wrapping on an empty string.
    const std::uint64_t length = string.length() > 0 ? string.length() - 1 : 0;
    string.enumerateAttributesInRange(Range{0, length}, [&](const AttributedString::Attributes& a, Range range, bool&) {
        const Dictionary& attributes = a ? *a : Dictionary();
        // The surrounding style counts as no attributes unless something is set over it.
        const bool surroundingStyle =
            TQObjectsOrNilsEqual(attributes.rawObjectForKey(kCharacterStyleKey), surroundingCharacterStyle) &&
            std::ranges::none_of(allCharacterOverrideKeys(),
                                 [&](const QString& key) { return attributes.rawObjectForKey(key) != nullptr; });
        if (const Object* token = attributes.rawObjectForKey(kCustomInlineKey)) {
            // This copy is held only by the local Ref, so a callback that needs the dictionary
            // later must keep its own.
            auto own = makeRef<Dictionary>(attributes);
            own->removeObjectForKey(kCustomInlineKey);
            if (onToken(*token, surroundingStyle ? nullptr : own.get(), range.length)) return;
        }
        // A refused token arrives here as its placeholder characters, with the token key still
        // among the attributes unless null is passed.
        onText(string.string().mid(static_cast<qsizetype>(range.location), static_cast<qsizetype>(range.length)),
               surroundingStyle ? nullptr : &attributes);
    });
}

}  // namespace kavrit

#pragma once
// The text before a citation that the reference manager gets as context: the paragraph before the
// citation up to it, or the whole paragraph before when the citation begins its own, as plain
// text, at most its last 150 characters (149 where the cut would split a surrogate pair).

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAutotitleSetup;
class TQNoteStreamContainer;
class TQTextVariableProvider;
class TQXReferenceResolver;

inline constexpr qsizetype kTQCitationPreTextLength = 150;

struct TQCitationPreTextContext {
    const TQTextVariableProvider* variableProvider = nullptr;
    const TQAutotitleSetup* autotitleSetup = nullptr;
    const TQNoteStreamContainer* noteStreamContainer = nullptr;
    const TQXReferenceResolver* referenceResolver = nullptr;
    bool expandStoryPointsInline = false;
};

// "<citation at the beginning of text>" (translated) for a citation at the start of the text, or
// at the start of a paragraph after an empty one.
QString TQExtractCitationPreText(const AttributedString& text, std::uint64_t offset,
                                 const TQCitationPreTextContext& context);
// The last 150 characters of a text, 149 when the cut would split a surrogate pair.
QString TQCitationPreTextTail(const QString& text);

}  // namespace kavrit

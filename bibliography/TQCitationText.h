#pragma once
// Citation text as it is typed, sent by the reference manager or found between delimiters: the
// enclosing marks and option characters of a temporary citation, its prefix and suffix, the
// citations of a group, and the short form the palette lists. Pure functions of their arguments.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>
#include <QStringList>

namespace kavrit {

class TQExternalCitation;

struct TQCitationOptions {
    bool selfRemove = false;
    bool dontEnclose = false;
    bool suppressSuperscript = false;
};

// The text without an enclosing "[...]" or "|...|" pair, and without every "{", "}" and "~".
QString TQFilterForTempCitation(const QString& text);
// The same, then leading white space removed and the option runs read and removed in their order:
// "!" self-remove, "*" don't-enclose, "_" suppress-superscript.
QString TQFilterForTempCitationExtractingOptions(const QString& text, TQCitationOptions* options);
// The same on attributed text: the characters kept keep their attributes.
Ref<AttributedString> TQFilterForTempCitationExtractingOptions(const AttributedString& text,
                                                               TQCitationOptions* options);
// The text before the first "@".
QString TQStripCitationExtras(const QString& text);
// The citations of a group: split at ";", each stripped of its extras and of spaces and tabs
// around it, empty ones dropped.
QStringList TQBreakToIndividualCitationsAndStripExtras(const QString& text);
// The palette's short form: "#..." words dropped, " and " as " & ", " et al." as "+", the first
// 19xx and 20xx as 'xx, leading spaces and trailing " ,.:;" removed.
QString TQStringByStrippingCitationForDisplay(const QString& text);
// A citation of typed text (with exactly two end-of-text characters: prefix, citation, suffix),
// its temporary text filtered with the attributes and its options read; null when nothing is
// left. The prefix and suffix are set (empty without them) when asked.
Ref<const TQExternalCitation> TQStringToCitation(const QString& text, const Dictionary& attributes, QString* prefixText,
                                                 QString* suffixText);

}  // namespace kavrit

/*
 * Converts between inline types, their placeholder characters, the attribute keys that hold their
 * objects, and digging-place flags. The three conversions for variable-length inlines read one
 * shared table, so a type's character and key cannot drift apart. Location types and digging
 * places have switches of their own because they cover other sets, tables for instance. Nothing
 * here changes state, and unknown input ends in a default result.
 */
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <iterator>

namespace kavrit {

namespace {

using VL = TQVariableLengthInlineType;

// The key is held by address and read only during a lookup, so setting up the table does not
// depend on the key strings having been constructed already.
struct VariableLengthInline {
    VL type;
    char16_t character;
    const QString* key;
};

// Indexed by type value - 1.
const VariableLengthInline kVariableLengthInlines[] = {
    {VL::Autotitle, TQAutotitleCharacter, &kInlineAutotitleKey},
    {VL::Citation, TQCitationCharacter, &kInlineExternalCitationKey},
    {VL::Hyperlink, TQHyperlinkCharacter, &kHyperlinkKey},
    {VL::LiveLocator, TQLiveLocatorCharacter, &xml_live_locator},
    {VL::CrossReference, TQReferenceCharacter, &kInlineReferenceKey},
    {VL::Bookmark, TQBookmarkCharacter, &kInlineBookmarkKey},
    {VL::IndexMark, TQIndexMarkCharacter, &kInlineIndexMarkKey},
    {VL::StoryPoint, TQStoryPointCharacter, &kInlineStoryPointKey},
    {VL::Note, TQNoteCharacter, &kInlineNoteKey},
    {VL::Date, TQDateCharacter, &kInlineDateKey},
    {VL::GraphicObject, TQGraphicObjectCharacter, &kInlineElementObjectKey},
    {VL::CustomInline, TQCustomInlineCharacter, &kCustomInlineKey},
};

// Finds the row by position alone: 12 reads index 11, while 0 and 13 give null. A new type
// therefore needs its row at exactly its value minus one, because the type stored in the row is
// not compared here.
const VariableLengthInline* variableLengthInline(VL type) {
    const auto v = static_cast<std::uint32_t>(type);
    if (v == 0 || v > std::size(kVariableLengthInlines)) return nullptr;
    return &kVariableLengthInlines[v - 1];
}

}  // namespace

char16_t TQVariableLengthInlineTypeCharacter(TQVariableLengthInlineType type) {
    if (type == VL::None) {
        TQLog_imp(1, QStringLiteral("TQVariableLengthInlineTypeCharacter, type must not be none"));
        return 0;
    }
    const VariableLengthInline* entry = variableLengthInline(type);
    // Converting to a character and back is only faithful for 1-12: a value of 13 comes back as
    // Autotitle.
    return entry ? entry->character : TQAutotitleCharacter;
}

QString TQVariableLengthInlineTypeKey(TQVariableLengthInlineType type) {
    if (type == VL::None) {
        TQLog_imp(1, QStringLiteral("TQVariableLengthInlineTypeKey, type must not be none"));
        return {};
    }
    const VariableLengthInline* entry = variableLengthInline(type);
    return entry ? *entry->key : QString();
}

TQVariableLengthInlineType TQVariableLengthInlineTypeWithCharacter(char16_t c) {
    for (const VariableLengthInline& entry : kVariableLengthInlines)
        if (entry.character == c) return entry.type;
    return VL::None;
}

QString TQInlineLocationTypeAttributeKey(TQInlineLocationType type) {
    using T = TQInlineLocationType;
    switch (type) {
    case T::Annotation: return kAnnotationsKey;
    case T::Autotitle: return kInlineAutotitleKey;
    case T::Citation: return kInlineExternalCitationKey;
    // These three share one key, so the key alone does not tell which of them a location was.
    case T::InlineElement:
    case T::WrappableInline:
    case T::TextBox: return kInlineElementObjectKey;
    case T::Hyperlink: return kHyperlinkKey;
    case T::Table: return kInlineTableKey;
    case T::CrossReference: return kInlineReferenceKey;
    case T::Bookmark: return kInlineBookmarkKey;
    case T::IndexMark: return kInlineIndexMarkKey;
    case T::StoryPoint: return kInlineStoryPointKey;
    case T::CustomInline: return kCustomInlineKey;
    case T::NoteReference: return kInlineNoteKey;
    case T::Date: return kInlineDateKey;
    case T::Plain: break;
    }
    return {};
}

// Not the same set as the variable-length inlines: tables have a flag, while bookmarks, index
// marks and custom inlines have none and end in the default.
TQDiggingPlaceType TQDiggingPlaceTypeWithCharacter(char16_t c) {
    switch (c) {
    case TQTableCharacter: return TQDiggingPlaceTable;
    case TQNoteCharacter: return TQDiggingPlaceNote;
    case TQAutotitleCharacter: return TQDiggingPlaceAutotitle;
    case TQCitationCharacter: return TQDiggingPlaceCitation;
    case TQHyperlinkCharacter: return TQDiggingPlaceHyperlink;
    case TQLiveLocatorCharacter: return TQDiggingPlaceLiveLocator;
    case TQDateCharacter: return TQDiggingPlaceDate;
    case TQReferenceCharacter: return TQDiggingPlaceCrossReference;
    case TQStoryPointCharacter: return TQDiggingPlaceStoryPoint;
    case TQGraphicObjectCharacter: return TQDiggingPlaceGraphicObject;
    default: return TQDiggingPlaceNone;
    }
}

}  // namespace kavrit

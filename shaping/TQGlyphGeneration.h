#pragma once
// Glyph generation: one paragraph of model text becomes a shaped glyph array. Pushing walks the
// paragraph's attribute runs and characters and appends one record per character, expanding
// inline elements (notes, references, autotitles, citations, hyperlinks, story points, live
// locators) into their display texts, each glyph of which carries the element's object
// dictionary in its run; shaping then runs a fixed sequence of steps over the array: levels,
// mirroring, the glyphers of fields and objects, superscript and subscript, case, OpenType or
// regular shaping per run, line-break opportunities.
//
// Everything runs on the calling thread; the level work buffers are per thread.

#include "shaping/TQGlyphArray.h"
#include "shaping/TQGlyphGenerationServices.h"
#include "shaping/TQInlineAccessString.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>

namespace kavrit {

class TQAutotitle;
class TQEffectiveCharacterAttributes;
class TQExternalCitation;
class TQHyperlink;
class TQLiveLocator;
class TQNote;
class TQReference;
class TQStoryPoint;

// Keys of an inline element's object dictionary.
inline const QString kTQInlineDictCitationKey = QStringLiteral("citation");
inline const QString kTQInlineDictHyperlinkKey = QStringLiteral("hyperlink");
inline const QString kTQInlineDictLiveLocatorKey = QStringLiteral("livelocator");
inline const QString kTQInlineDictStoryPointKey = QStringLiteral("storypoint");
inline const QString kTQInlineDictBuildExpandedKey = QStringLiteral("buildExpanded");
inline const QString kTQInlineDictMarkerKey = QStringLiteral("marker");
inline const QString kTQInlineDictReferenceKey = QStringLiteral("reference");
inline const QString kTQInlineDictKimboaInfoKey = QStringLiteral("kimboa-info");
inline const QString kTQInlineDictOriginalStringKey = QStringLiteral("original-string");
inline const QString kTQInlineDictAutotitleKey = QStringLiteral("autotitle");
// An Array of two numbers: location and length (location kNotFound when not found).
inline const QString kTQInlineDictTitleRangeKey = QStringLiteral("title-range");
inline const QString kTQInlineDictRenderingInfoKey = QStringLiteral("rendering-info");
inline const QString kTQInlineDictXRefTargetIDKey = QStringLiteral("xref-target-id");
inline const QString kTQInlineDictInsertionDeletionTypeKey = QStringLiteral("insertion-deletion-type");
inline const QString kTQInlineDictAuthorIDKey = QStringLiteral("author-id");
// A String: the text the element shows, which its glyphs' offsets index from the element's start.
inline const QString kTQInlineDictDisplayTextKey = QStringLiteral("display-text");

// Directional markers pushed around runs with a direction override.
inline constexpr std::uint32_t kTQLeftToRightEmbedding = 0x202A;
inline constexpr std::uint32_t kTQRightToLeftEmbedding = 0x202B;
inline constexpr std::uint32_t kTQPopDirectionalFormatting = 0x202C;

// What an autotitle shows when there is no resolver.
inline const QString kTQUnresolvedAutotitleText = QStringLiteral("<#???#>");
// What a date of an unknown type shows.
inline const QString kTQUnknownDateText = QStringLiteral("???");

// Bits of GG_ScanForShapingNeeds.
enum TQShapingNeeds : std::uint32_t {
    kTQNeedsRTL = 0x001,
    kTQNeedsArabic = 0x002,
    kTQNeedsMarkers = 0x004,
    kTQNeedsVariables = 0x008,
    kTQNeedsCustomInlines = 0x010,
    kTQNeedsCase = 0x020,
    kTQNeedsSupersub = 0x040,
    kTQNeedsGraphicObjects = 0x080,
    kTQNeedsHiddenText = 0x100,
    kTQNeedsAll = 0x1FF,
};

// Superscript and subscript: the raise (of the size) and the scale.
inline constexpr double kTQSuperscriptRise = 0.42000000000000004;
inline constexpr double kTQSubscriptRise = -0.125;
inline constexpr double kTQSupersubScale = 0.58;

// ---- Paragraph entry ----------------------------------------------------------------------------

// Pushes the paragraph of model text that starts at offset into glyphs (emptied first and given
// the base direction: 0 left to right, 3 right to left), then shapes it. The inline access string,
// when given, is cleared and receives every inline element's display string. Answers the offset
// after the paragraph: after its paragraph break, or the string's length. The frame width is not
// used by glyph generation.
std::uint64_t NEW_GetParagraphGlyphsAtOffset(const AttributedString& string, std::uint64_t offset,
                                             std::int32_t direction, TQGlyphArray* glyphs,
                                             TQInlineAccessString* inlineAccessString,
                                             const TQTextVariableProvider* variableProvider,
                                             TQAutotitleResolver* autotitleResolver,
                                             const TQXReferenceResolver* xrefResolver, double frameWidth,
                                             bool expandStoryPointsInline);

// What pushing a paragraph's text asks for besides the text (every pointer may be null).
struct TQParagraphPushSpec {
    std::int32_t direction = 0;  // base direction: 0 left to right, 3 right to left
    TQInlineAccessString* inlineAccessString = nullptr;
    const TQTextVariableProvider* variableProvider = nullptr;
    TQAutotitleResolver* autotitleResolver = nullptr;
    const TQXReferenceResolver* xrefResolver = nullptr;
    bool expandStoryPointsInline = false;
};

// The pushing of NEW_GetParagraphGlyphsAtOffset without the shaping, from offset up to limit (an
// offset outside every inline element) or the paragraph's end, whichever comes first: answers the
// offset reached.
std::uint64_t NEW_PushParagraphGlyphsInRange(const AttributedString& string, std::uint64_t offset, std::uint64_t limit,
                                             TQGlyphArray* glyphs, const TQParagraphPushSpec& spec);

// ---- Inline pushes: each answers the offset after the element's placeholder run ----------------

std::uint64_t pushNoteStartingAt(const AttributedString& string, std::uint64_t start, const Dictionary& attributes,
                                 TQGlyphArray* glyphs);
std::uint64_t pushReferenceStartingAt(const AttributedString& string, std::uint64_t start, const TQReference& reference,
                                      const TQGlyphRunAttributes& surroundingRun, TQGlyphArray* glyphs,
                                      const TQXReferenceResolver* xrefResolver,
                                      TQInlineAccessString* inlineAccessString);
std::uint64_t pushAutotitleStartingAt(const AttributedString& string, std::uint64_t start, const TQAutotitle& autotitle,
                                      const TQGlyphRunAttributes& surroundingRun, TQGlyphArray* glyphs,
                                      TQAutotitleResolver* autotitleResolver, const TQXReferenceResolver* xrefResolver,
                                      const TQTextVariableProvider* variableProvider,
                                      TQInlineAccessString* inlineAccessString);
std::uint64_t pushExternalCitationStartingAt(const AttributedString& string, std::uint64_t start,
                                             const TQExternalCitation& citation,
                                             const TQGlyphRunAttributes& surroundingRun, TQGlyphArray* glyphs,
                                             TQInlineAccessString* inlineAccessString);
std::uint64_t pushHyperlinkStartingAt(const AttributedString& string, std::uint64_t start, const TQHyperlink& hyperlink,
                                      const TQGlyphRunAttributes& surroundingRun, TQGlyphArray* glyphs,
                                      TQInlineAccessString* inlineAccessString);
std::uint64_t pushStoryPointStartingAt(const AttributedString& string, std::uint64_t start,
                                       const TQStoryPoint& storyPoint, const TQGlyphRunAttributes& surroundingRun,
                                       const Dictionary& surroundingAttributes, TQGlyphArray* glyphs,
                                       TQInlineAccessString* inlineAccessString, bool buildExpanded);
std::uint64_t pushLiveLocatorStartingAt(const AttributedString& string, std::uint64_t start,
                                        const TQLiveLocator& liveLocator, const TQGlyphRunAttributes& surroundingRun,
                                        const Dictionary& surroundingAttributes, TQGlyphArray* glyphs,
                                        TQInlineAccessString* inlineAccessString);
// The common worker: the display text over the placeholder run [start, end). A shorter text makes
// its last glyph cover the rest of the run, a longer one is cut at end; an empty one pushes one
// hidden zero-width glyph over the whole run.
std::uint64_t pushInlineAttributedString(const AttributedString& string, const AttributedString& displayText,
                                         std::uint64_t start, std::uint64_t end, const Ref<Dictionary>& objectDict,
                                         const TQGlyphRunAttributes& surroundingRun, TQGlyphArray* glyphs,
                                         TQInlineAccessString* inlineAccessString, bool isHyperlink,
                                         bool isExpandedStoryPoint);

// The end of the run of characters from start that carry the identical object under key.
std::uint64_t find_inline_end(const AttributedString& string, std::uint64_t start, const QString& key);

// ---- Glyph pushing ------------------------------------------------------------------------------

// Empties the array, sets the base direction, clears the pushed direction and the scripts-resolved,
// break-before and annotations flags.
void GG_ResetForCharacterPushing(TQGlyphArray* glyphs, std::int32_t baseDirection);
// Appends a record of a run with these attributes, with the markers of a change of direction
// override before it; U+F700 goes through GG_PushInlineStringGlyph.
void GG_PushCharacter(TQGlyphArray* glyphs, TQGlyphRecord& record, const TQEffectiveCharacterAttributes& attributes);
void GG_PushMarker(TQGlyphArray* glyphs, std::uint32_t codePoint);
// The glyph of an inline string takes its string's bidirectional class (its first strong or
// number class) and a string glypher.
void GG_PushInlineStringGlyph(TQGlyphArray* glyphs, const TQGlyphRecord& record,
                              const TQEffectiveCharacterAttributes& attributes);
void GG_SetBreakLineBeforeNextCharacter(TQGlyphArray* glyphs, bool flag);
void GG_SetHasAnnotations(TQGlyphArray* glyphs, bool flag);
// Asks the resolver for each autotitle of a text box's text at its place in the text, and for those
// of the boxes it holds at theirs (TQInnerTextAutotitleResolver), in text order, as laying the
// text out would, without laying it out; the resolver is the box's, over the map of the text
// holding it.
void GG_AskTextBoxAutotitles(const AttributedString& text, TQAutotitleResolver& resolver,
                             const TQTextVariableProvider* variableProvider);

// ---- Shaping ------------------------------------------------------------------------------------

// Variables, dates, bookmarks and index marks are made only with a variable provider; a text box's
// text is laid out with all the providers.
void GG_ShapeGlyphs(TQGlyphArray* glyphs, const AttributedString* string, const TQTextProviders& providers);
std::uint32_t GG_ScanForShapingNeeds(const TQGlyphArray* glyphs);
void GG_ResolveDirectionsAndRemoveMarkers(TQGlyphArray* glyphs);
void GG_GenerateVariableGlyphs(TQGlyphArray* glyphs, const AttributedString& string,
                               const TQTextVariableProvider& variableProvider,
                               const TQXReferenceResolver* xrefResolver);
void GG_GenerateHiddenTextGlyphs(TQGlyphArray* glyphs);
void GG_GenerateInlineObjectGlyphs(TQGlyphArray* glyphs, const AttributedString& string,
                                   const TQTextProviders& providers);
void GG_GenerateCustomInlineGlyphs(TQGlyphArray* glyphs, const AttributedString& string);
void GG_ApplySupersub(TQGlyphArray* glyphs);
void GG_PerformCaseMappings(TQGlyphArray* glyphs);
// The end of the shaping run from glyph start; isOpenType tells whether its glypher is an
// OpenType font.
std::uint64_t GG_FindNextShapingRun(const TQGlyphArray* glyphs, std::uint64_t start, bool* isOpenType);
void GG_MarkLineBreaksAndHideInvisibles(TQGlyphArray* glyphs);
// A debugging hook; does nothing.
void GG_LogGlyphs(const TQGlyphArray* glyphs);

}  // namespace kavrit

/*
 * Turns a paragraph of an attributed string into a TQGlyphArray of shaped glyphs, in two stages.
 * NEW_PushParagraphGlyphsInRange walks the attribute runs and appends one record per character,
 * sending inline elements to push functions that put display text in place of the placeholder
 * characters. GG_ShapeGlyphs then resolves directions, swaps in glyphers for variables and
 * objects, maps case, shapes run by run and marks line breaks. The stages share state kept in the
 * array: the open embedding direction, the pending line break and the run attribute table. Shaping
 * has to follow pushing, because it closes the last embedding and removes the direction markers
 * that pushing left among the glyphs.
 */
#include "shaping/TQGlyphGeneration.h"

#include "shaping/TQBidiAlgorithm.h"
#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQFontManager.h"
#include "shaping/TQLineBreakStateMachine.h"
#include "shaping/TQOpenTypeShaping.h"
#include "shaping/TQRegularShaping.h"
#include "shaping/TQRunResolution.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQGraphicObject.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQIndexMark.h"
#include "model/content/TQInlineDate.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQTextBox.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/unicode/TQUDB.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kavrit {

namespace {

using Attributes = AttributedString::Attributes;

// The scripts a push carries on: the paragraph's last script (TQUDBResolveCharacterScript), and
// the script of the run's last letter (0 for a letter of no listed script; kNoLetter before the
// run's first letter: reset at each run).
struct PushScripts {
    static constexpr std::int32_t kNoLetter = -1;
    std::uint32_t last = 0;
    // Zero is a real value here, a letter of no listed script, so the state before the first
    // letter needs a value of its own.
    std::int32_t run = kNoLetter;
};

// Pushes the characters [from, limit) of text, each at model offset offsetBase + position, as
// glyphs of one run; text holds the units of [from, limit). With endsParagraph, stops after a
// paragraph break and reports it. Answers the position after the last character pushed.
std::uint64_t pushCharacters(TQGlyphArray* glyphs, QStringView text, std::uint64_t from, std::uint64_t limit,
                             std::uint64_t offsetBase, const TQEffectiveCharacterAttributes& attributes,
                             std::uint64_t runIndex, PushScripts* scripts, bool* endsParagraph) {
    const char16_t* units = text.utf16();
    // Positions run in the coordinates of from and limit while text begins at from, so with from
    // 10 position 12 reads units[2].
    const auto at = [&](std::uint64_t i) { return units[i - from]; };
    const auto characterAt = [&](std::uint64_t i, std::uint32_t* used) {
        *used = 1;
        // A pair is joined when both halves lie before limit. A surrogate without its partner
        // there is pushed by itself as one unit, so callers that cut text into pieces must not cut
        // inside a pair.
        if (QChar::isHighSurrogate(at(i)) && i + 1 < limit && QChar::isLowSurrogate(at(i + 1))) {
            *used = 2;
            return QChar::surrogateToUcs4(at(i), at(i + 1));
        }
        return char32_t(at(i));
    };
    // The context of a character of script 0: the script of the run's last letter before it, else
    // (before the run's first letter) of its next letter in the text pushed, the scan made once for
    // all of them. The letters of other runs are in other fonts.
    std::uint64_t aheadUntil = from;
    // With aheadUntil equal to from, the first character that lacks a context triggers the forward
    // scan.
    std::int32_t aheadScript = 0;
    std::uint64_t i = from;
    while (i < limit) {
        std::uint32_t used = 1;
        const char32_t c = characterAt(i, &used);
        const std::int32_t script = std::int32_t(TQUDBResolveCharacterScript(c, &scripts->last));
        // A letter of no listed script has script 0 but is not common or inherited, so it still
        // replaces the run's script. Digits, spaces and marks leave the value alone and inherit it
        // as their context.
        if (script != 0 || !TQIsCommonOrInheritedCharacter(c)) scripts->run = script;
        std::int32_t context = scripts->run;
        if (context == PushScripts::kNoLetter) {
            // For "12 ab" pushed from 0, the scan at position 0 stops at the letter at 3.
            // Positions 1 and 2 are below aheadUntil and reuse its script, and from 3 on the run
            // has a letter of its own. If no letter is found, aheadUntil becomes limit and the
            // context stays 0, without a second scan.
            if (i >= aheadUntil) {
                aheadScript = 0;
                aheadUntil = limit;
                for (std::uint64_t j = i; j < limit;) {
                    std::uint32_t n = 1;
                    const char32_t next = characterAt(j, &n);
                    if (const auto s = TQUDBGetCharacterScript(next); s != 0 || !TQIsCommonOrInheritedCharacter(next)) {
                        aheadScript = std::int32_t(s);
                        aheadUntil = j;
                        break;
                    }
                    j += n;
                }
            }
            context = aheadScript;
        }
        TQGlyphRecord record;
        // The record's offset is offsetBase + i and its character count is used, so a surrogate
        // pair becomes one glyph covering two units of the model.
        attributes.fillGlyphGlyphForCharacter(c, {script, context}, offsetBase + i, used, &record, runIndex);
        GG_PushCharacter(glyphs, record, attributes);
        i += used;
        // The break character has been pushed and i moved past it, so the returned position is the
        // start of the next paragraph. Callers that push display text or a note symbol pass null,
        // and a break character there does not stop the loop.
        if (endsParagraph && TQUDBCharacterIsParagraphBreak(c)) {
            *endsParagraph = true;
            break;
        }
    }
    return i;
}

// The resolved attributes and run entry of a dictionary made for one push, never shared.
TQResolvedRun resolveRun(const Dictionary& d) {
    TQResolvedRun r;
    r.attributes = makeRef<TQEffectiveCharacterAttributes>(d, 1.0);
    r.attributes->fillGlyphRunAttributes(&r.entry);
    return r;
}

const TQMarkerType* markerOf(const Dictionary& attributes) { return attributes.valueForKey<TQMarkerType>(kMarkerKey); }

// Looks the key up among cross-reference targets. A null resolver, an empty key, an unknown key
// and an item without info all end at nullKimboaInfo().
Ref<const TQXRefKimboaInfo> kimboaInfoFor(const TQXReferenceResolver* resolver, const QString& key) {
    if (resolver && !key.isEmpty())
        if (const TQXRefItem* item = resolver->xRefItemForKey(key))
            if (Ref<const TQXRefKimboaInfo> info = item->kimboaInfo()) return info;
    return Ref<const TQXRefKimboaInfo>(TQXRefKimboaInfo::nullKimboaInfo());
}

// Differs from kimboaInfoFor in the lookup: the key is the unique ID of the reference itself,
// searched with referenceItemForKey, not the ID of its target.
Ref<const TQXRefKimboaInfo> referenceKimboaInfo(const TQXReferenceResolver* resolver, const QString& uniqueID) {
    if (resolver && !uniqueID.isEmpty())
        if (const TQXRefItem* item = resolver->referenceItemForKey(uniqueID))
            if (Ref<const TQXRefKimboaInfo> info = item->kimboaInfo()) return info;
    return Ref<const TQXRefKimboaInfo>(TQXRefKimboaInfo::nullKimboaInfo());
}

// The record takes a plain pointer, so the array has to retain the glypher before the caller's Ref
// goes out of scope.
void setGlypher(TQGlyphArray* glyphs, std::uint64_t index, const Ref<const TQGlypher>& glypher) {
    glyphs->fGlyphs[index].fGlyphGlypher = glypher.get();
    GG_RetainGlypher(glyphs, glypher.get());
}

// An object's glypher replaces the glyph's: a run of its metrics (scaled by the glyph's scale when
// it scales), glyph identifier 1, and scale 1 when it does not scale.
void applyObjectGlypher(TQGlyphArray* glyphs, std::uint64_t index, const Ref<const TQGlypher>& glypher) {
    TQGlyphRecord& g = glyphs->fGlyphs[index];
    TQFontMetrics metrics = glypher->metrics();
    const bool scaleable = glypher->isScaleable();
    // The metrics are scaled while the record still has its scale and run index. Both are
    // overwritten below, so this step and the run duplication must come first.
    if (scaleable) ScaleMetrics(&metrics, g.fGlyphScale);
    const std::uint64_t run =
        GRA_DuplicateAttributesAtIndexWithFontMetrics(glyphs->fRunAttributes, g.fGlyphRunIndex, metrics);
    setGlypher(glyphs, index, glypher);
    g.fGlyphGID = kTQGIDObject;
    g.fGlyphRunIndex = run;
    if (!scaleable) g.fGlyphScale = 1.0;
}

TQFontMetrics metricsOfGlypher(const TQGlypher* glypher) { return glypher ? glypher->metrics() : TQFontMetrics{}; }

// An offset at or past the end gives an empty Attributes, so a caller that dereferences the result
// must pass an offset inside the string.
Attributes attributesAt(const AttributedString& string, std::uint64_t offset) {
    return offset < string.length() ? string.attributesAtIndex(offset) : Attributes();
}

// Level resolution's work storage, kept for the thread's next paragraph.
struct LevelBuffers {
    std::vector<std::int32_t> classes;
    std::vector<std::int16_t> levels;
};

// The two vectors are resized together, so testing one covers both. They do not shrink, and they
// keep the values of an earlier paragraph, so the caller must write the classes it passes on.
// Pointers into them hold until a later call on the same thread asks for more room.
LevelBuffers& levelBuffers(std::uint64_t capacity) {
    thread_local LevelBuffers buffers;
    if (buffers.classes.size() < capacity) {
        buffers.classes.resize(capacity);
        buffers.levels.resize(capacity);
    }
    return buffers;
}

}  // namespace

// ---- Glyph pushing ------------------------------------------------------------------------------

void GG_ResetForCharacterPushing(TQGlyphArray* glyphs, std::int32_t baseDirection) {
    if (!glyphs) return;
    GG_RemoveAllGlyphs(glyphs);
    glyphs->fBaseDirection = baseDirection;
    glyphs->fPushedDirection = 0;
    glyphs->fScriptsResolved = false;
    glyphs->fBreakBeforeNextCharacter = false;
    glyphs->fHasAnnotations = false;
}

void GG_PushMarker(TQGlyphArray* glyphs, std::uint32_t codePoint) {
    if (!glyphs) return;
    TQGlyphRecord r;
    r.fGlyphUnicode = codePoint;
    // A marker stands for no character of the string, so its offset is the largest value, which
    // fails the checks against the string's length in later steps.
    r.fGlyphOffset = ~std::uint64_t(0);
    r.fGlyphScript = TQOTTag("DFLT");
    r.fGlyphScale = 1.0;
    const TQGlyphRunAttributesTable* table = glyphs->fRunAttributes;
    // Markers start no run of their own. They join the table's latest run, or index 0 when the
    // table is missing or empty.
    r.fGlyphRunIndex = table && table->fCount ? table->fCount - 1 : 0;
    // The class of the formatting character itself is what makes level resolution open or close an
    // embedding here. GG_ResolveDirectionsAndRemoveMarkers drops the marker afterwards, finding it
    // by fGlyphIsMarker.
    r.fGlyphDirection = std::int16_t(TQUDBGetCharacaterDirection(codePoint));
    r.fGlyphJoiningClass = 4;
    r.fGlyphCharacterCount = 1;
    r.fGlyphContextualFormType = kTQFormIsolated;
    r.fGlyphGID = kTQGIDNoGlyph;
    r.fGlyphIsMarker = 1;
    GG_AppendGlyph(glyphs, r);
}

namespace {

// The bidirectional class the glyph of an inline string stands in with: its text's first strong
// class, else its first number class, else a neutral's: a number keeps its reading order with
// the numbers and points around it in a right-to-left paragraph ("3.1", not "1.3").
std::int16_t inlineStringDirection(const QString& text) {
    // Empty text, or text of spaces and punctuation alone, leaves this neutral value in place.
    std::int16_t number = kTQBidiON;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i).unicode(), text.at(i + 1).unicode());
            ++i;
        }
        const auto d = std::int16_t(TQUDBGetCharacaterDirection(c));
        // A strong class ends the search even after a number: "12 km" gives left-to-right from the
        // k, while "3.1" has no strong character and gives the class of the 3.
        if (d == kTQBidiL || d == kTQBidiR || d == kTQBidiAL || d == kTQBidiHebrew) return d;
        if ((d == kTQBidiEN || d == kTQBidiAN) && number == kTQBidiON) number = d;
    }
    return number;
}

}  // namespace

namespace {

// The string glyphers last made on the thread in its open run resolution scope, by the factory and
// the resolved attributes (shared there by equal runs) they were made from.
struct MadeStringGlypher {
    std::uint64_t scope = 0;
    const TQInlineGlypherFactory* factory = nullptr;
    // Entries are matched by the address of the attributes. Holding a Ref keeps that object alive,
    // so its address cannot come to belong to other attributes while the entry stands.
    Ref<const TQEffectiveCharacterAttributes> attributes;
    std::int32_t direction = 0;
    Ref<const TQGlypher> glypher;
};

// Makes the glypher for the inline string that the attributes carry, or finds it among the last
// eight made. The text needs no part in the key, because it is read from the same attributes
// object that is compared.
Ref<const TQGlypher> stringGlypherFor(const TQEffectiveCharacterAttributes& attributes, std::int32_t direction) {
    const std::uint64_t scope = TQRunResolutionScopeID();
    const TQInlineGlypherFactory& factory = TQInlineGlypherFactory::factory();
    // The entries form a ring: next moves from 0 to 7 and back to 0, so the ninth glypher made
    // replaces the first.
    thread_local std::array<MadeStringGlypher, 8> made;
    thread_local std::size_t next = 0;
    // Scope 0 means that no resolution scope is open. Nothing is then looked up or stored, and a
    // new glypher is made for the call.
    if (scope != 0)
        for (const MadeStringGlypher& m : made)
            if (m.scope == scope && m.factory == &factory && m.attributes.get() == &attributes &&
                m.direction == direction)
                return m.glypher;
    Ref<const TQGlypher> glypher =
        factory.makeStringGlyphGlypher(attributes, attributes.inlineStringGlyphString(), direction, false, false);
    if (scope != 0) {
        made[next] = {scope, &factory, Ref<const TQEffectiveCharacterAttributes>(&attributes), direction, glypher};
        next = (next + 1) % made.size();
    }
    return glypher;
}

}  // namespace

// Appends one glyph that draws a whole string, such as a number standing for one character. It
// works on a copy of the record, so the caller's is unchanged. With a null string the copy is
// appended with the direction and glypher it came with. GG_PushCharacter has already checked
// glyphs for null.
void GG_PushInlineStringGlyph(TQGlyphArray* glyphs, const TQGlyphRecord& record,
                              const TQEffectiveCharacterAttributes& attributes) {
    TQGlyphRecord r = record;
    if (!attributes.inlineStringGlyphString().isNull())
        r.fGlyphDirection = inlineStringDirection(attributes.inlineStringGlyphString());
    // Alike elements of a scope (many references to one page) share one glypher.
    if (!attributes.inlineStringGlyphString().isNull())
        if (Ref<const TQGlypher> glypher = stringGlypherFor(attributes, glyphs->fBaseDirection)) {
            r.fGlyphGlypher = glypher.get();
            GG_RetainGlypher(glyphs, glypher.get());
        }
    GG_AppendGlyph(glyphs, r);
}

// Appends a character and wraps stretches of explicit direction in embedding markers. Characters
// with directions 0, 2, 2, 1, 0 give: character, right-to-left embedding, two characters, pop,
// left-to-right embedding, character, pop, character. An embedding still open at the paragraph's
// end is closed in GG_ShapeGlyphs.
void GG_PushCharacter(TQGlyphArray* glyphs, TQGlyphRecord& record, const TQEffectiveCharacterAttributes& attributes) {
    if (!glyphs) return;
    const std::int32_t direction = attributes.direction();
    if (direction != glyphs->fPushedDirection) {
        // The open embedding is popped before the next one begins, so a change from 2 to 1 gives
        // two embeddings side by side and not one inside the other.
        if (glyphs->fPushedDirection != 0) GG_PushMarker(glyphs, kTQPopDirectionalFormatting);
        if (direction == 2)
            GG_PushMarker(glyphs, kTQRightToLeftEmbedding);
        else if (direction == 1)
            GG_PushMarker(glyphs, kTQLeftToRightEmbedding);
    }
    // The request is met here, after the markers, so the break falls on a character that stays in
    // the array and not on a marker that is removed later. Clearing the flag limits it to one
    // character.
    if (glyphs->fBreakBeforeNextCharacter) {
        record.fForceBreakBefore = 1;
        glyphs->fBreakBeforeNextCharacter = false;
    }
    if (record.fGlyphUnicode == kTQInlineStringGlyphCharacter)
        GG_PushInlineStringGlyph(glyphs, record, attributes);
    else
        GG_AppendGlyph(glyphs, record);
    glyphs->fPushedDirection = direction;
    // Clears the break in the caller's record once the glyph is appended, so that a record used
    // again does not force a second break.
    record.fForceBreakBefore = 0;
}

// The request waits until GG_PushCharacter next appends a character, whatever run or element that
// character belongs to.
void GG_SetBreakLineBeforeNextCharacter(TQGlyphArray* glyphs, bool flag) {
    if (glyphs) glyphs->fBreakBeforeNextCharacter = flag;
}

void GG_SetHasAnnotations(TQGlyphArray* glyphs, bool flag) {
    if (glyphs) glyphs->fHasAnnotations = flag;
}

// ---- Inline pushes ------------------------------------------------------------------------------

std::uint64_t find_inline_end(const AttributedString& string, std::uint64_t start, const QString& key) {
    const std::uint64_t length = string.length();
    if (start >= length) return start;
    Range run;
    const ObjectRef object = string.attributeAtIndex(key, start, &run);
    std::uint64_t end = run.location + run.length;
    // Runs are merged by content equality; the element is the identical object.
    while (end < length) {
        Range next;
        const ObjectRef other = string.attributeAtIndex(key, end, &next);
        if (other.get() != object.get()) break;
        end = next.location + next.length;
    }
    return end;
}

// Walks a box's text in order and asks the resolver for its autotitles, going into boxes nested in
// it. The strings returned are dropped, since the asking itself is what takes the numbers in
// sequence.
void GG_AskTextBoxAutotitles(const AttributedString& text, TQAutotitleResolver& resolver,
                             const TQTextVariableProvider* variableProvider) {
    for (std::uint64_t i = 0; i < text.length();) {
        const char16_t unit = text.unitAtIndex(i);
        if (unit != TQAutotitleCharacter && unit != TQGraphicObjectCharacter) {
            ++i;
            continue;
        }
        const Attributes attributes = text.attributesAtIndex(i);
        if (const auto* autotitle = attributes->valueForKey<TQAutotitle>(kInlineAutotitleKey);
            autotitle && unit == TQAutotitleCharacter) {
            Range title{};
            ObjectRef info;
            resolver.getStringForAutotitle(*autotitle, *attributes, i, variableProvider, &title, &info,
                                           TQSecondAlternateEndOfTextCharacter);
            // One element may cover several placeholder characters and must be asked for once, so
            // the walk jumps to its end. The i + 1 guarantees that the loop moves on.
            i = std::max(i + 1, find_inline_end(text, i, kInlineAutotitleKey));
            continue;
        }
        if (const auto* box = attributes->valueForKey<TQTextBox>(kInlineElementObjectKey);
            box && unit == TQGraphicObjectCharacter && box->text()) {
            // The wrapper ties requests from the inner text to the box's position i in this text,
            // since offsets inside the box count from its own start.
            TQInnerTextAutotitleResolver inside(resolver, i, 0);
            GG_AskTextBoxAutotitles(*box->text(), inside, variableProvider);
        }
        ++i;
    }
}

// Pushes display text in place of the placeholders [start, end) and returns end, so that the
// caller resumes after the element. Display unit i takes the model offset start + i. With start
// 20, end 25 and "ab", glyphs go to 20 and 21 and the last is inflated by 3 to cover the rest;
// with seven units of display text, the first five are pushed. The call adds entries to
// objectDict, so each element needs a new dictionary.
std::uint64_t pushInlineAttributedString(const AttributedString& string, const AttributedString& displayText,
                                         std::uint64_t start, std::uint64_t end, const Ref<Dictionary>& objectDict,
                                         const TQGlyphRunAttributes& surroundingRun, TQGlyphArray* glyphs,
                                         TQInlineAccessString* inlineAccessString, bool isHyperlink,
                                         bool isExpandedStoryPoint) {
    if (end <= start) return start;
    // The element is recorded even when its display text is empty, before the branch that pushes a
    // hidden glyph.
    if (inlineAccessString) inlineAccessString->addInlineWithRange(Range{start, end - start}, displayText.string());
    if (displayText.length() > 0)
        objectDict->setObjectForKey(String::with(displayText.string()), kTQInlineDictDisplayTextKey);
    // The revision comes from the text around the element, not from the display text's attributes.
    // The author is stored along with a type other than 0.
    if (surroundingRun.characterInsertionDeletionType != 0) {
        objectDict->setObjectForKey(Number::withInt(surroundingRun.characterInsertionDeletionType),
                                    kTQInlineDictInsertionDeletionTypeKey);
        objectDict->setObjectForKey(Number::withUInt(surroundingRun.characterInsertionDeletionAuthorID),
                                    kTQInlineDictAuthorIDKey);
    }
    const Ref<const Dictionary> dictionary = objectDict;
    // Marks a run as belonging to this element. The runs of one element share the dictionary and
    // the start offset, so a glyph in any of them leads back to the whole element.
    auto fillEntry = [&](TQGlyphRunAttributes& entry) {
        entry.isHyperlink = isHyperlink;
        entry.isExpandedStoryPoint = isExpandedStoryPoint;
        entry.inlineDictionary = dictionary.get();
        entry.inlineStartOffset = start;
    };

    const std::uint64_t length = displayText.length();
    const std::uint64_t span = end - start;
    if (length == 0) {
        // Nothing to show: one hidden glyph of no width stands for the whole placeholder run.
        TQResolvedRun r = TQResolveRun(attributesAt(string, start));
        fillEntry(r.entry);
        const std::uint64_t runIndex = GG_StartNewRun(glyphs, r.entry);
        std::uint32_t lastScript = 0;
        const char32_t placeholder = string.unitAtIndex(start);
        TQGlyphRecord record;
        // The character count is the full span, so this glyph alone accounts for the model offsets
        // from start to end.
        r.attributes->fillGlyphGlyphForCharacter(placeholder,
                                                 std::int32_t(TQUDBResolveCharacterScript(placeholder, &lastScript)),
                                                 start, std::uint32_t(span), &record, runIndex);
        // Hiding comes after the fill, which writes the record, and before the push, which copies
        // it into the array.
        TQGGMakeHidden(&record);
        GG_PushCharacter(glyphs, record, *r.attributes);
        return end;
    }

    const QString& text = displayText.string();
    // Display text starts with fresh script state, so the script of the text before the element
    // does not carry into it, nor its own into the text after.
    PushScripts scripts;
    std::uint64_t i = 0;
    while (i < length && i < span) {
        Attributes attributes;
        Range run{0, length};
        // Display text of one unit takes the attributes of the placeholder in the string; its own
        // are not read. Longer text is styled by its own runs.
        if (length == 1)
            attributes = attributesAt(string, start);
        else
            attributes = displayText.attributesAtIndex(i, &run);
        // Shared with equal runs of the scope: the runs of many elements showing alike texts are
        // resolved once.
        TQResolvedRun r = TQResolveRun(attributes);
        // The resolved attributes may be shared, but the entry changed here is this call's copy,
        // so other users of the resolution do not see the element's fields.
        fillEntry(r.entry);
        const std::uint64_t runIndex = GG_StartNewRun(glyphs, r.entry);
        // The piece ends at the nearest of three limits: the display run, the display text and the
        // placeholders. The last one keeps offsets from passing end, where the next element or
        // character begins.
        const std::uint64_t limit = std::min({run.location + run.length, length, span});
        scripts.run = PushScripts::kNoLetter;
        // Positions count within the display text and start is passed as the offset base, which
        // turns them into offsets of the string.
        i = pushCharacters(glyphs, QStringView(text).mid(qsizetype(i), qsizetype(limit - i)), i, limit, start,
                           *r.attributes, runIndex, &scripts, nullptr);
    }
    // Display text shorter than the placeholders would leave offsets that no glyph covers. The
    // last glyph takes the remaining span - i units.
    if (i < span) GG_InflateLastGlyph(glyphs, span - i);
    return end;
}

// Pushes the note character itself, with no display text and no inline dictionary. The style comes
// from the note's stream, which can derive symbol attributes from those around the note. Without a
// note, a stream or a result from it, the surrounding attributes are used. One unit is consumed,
// so notes next to each other are pushed one by one.
std::uint64_t pushNoteStartingAt(const AttributedString& string, std::uint64_t start, const Dictionary& attributes,
                                 TQGlyphArray* glyphs) {
    const auto* note = attributes.valueForKey<TQNote>(kInlineNoteKey);
    Ref<const Dictionary> symbolAttributes;
    if (note && note->stream())
        symbolAttributes = note->stream()->referenceSymbolAttributesWithSurroundingAttributes(&attributes);
    if (!symbolAttributes) symbolAttributes = Ref<const Dictionary>(&attributes);
    TQResolvedRun r = resolveRun(*symbolAttributes);
    const std::uint64_t runIndex = GG_StartNewRun(glyphs, r.entry);
    PushScripts scripts;
    QString scratch;
    // The positions passed are offsets of the string already, so the offset base is 0.
    pushCharacters(glyphs, string.viewOfRange({start, 1}, scratch), start, start + 1, 0, *r.attributes, runIndex,
                   &scripts, nullptr);
    return start + 1;
}

// Renders the reference with the attributes at start, then pushes the result over its
// placeholders. The display string goes into the dictionary with its attributes, while
// pushInlineAttributedString adds the bare text under another key.
std::uint64_t pushReferenceStartingAt(const AttributedString& string, std::uint64_t start, const TQReference& reference,
                                      const TQGlyphRunAttributes& surroundingRun, TQGlyphArray* glyphs,
                                      const TQXReferenceResolver* xrefResolver,
                                      TQInlineAccessString* inlineAccessString) {
    const std::uint64_t end = find_inline_end(string, start, kInlineReferenceKey);
    const Ref<const AttributedString> display =
        TQGenerateReferenceRenderedString(reference, xrefResolver, *attributesAt(string, start));
    Ref<Dictionary> dict = Dictionary::make();
    dict->setObjectForKey(referenceKimboaInfo(xrefResolver, reference.uniqueID()), kTQInlineDictKimboaInfoKey);
    dict->setObjectForKey(ObjectRef(&reference), kTQInlineDictReferenceKey);
    dict->setObjectForKey(display, kTQInlineDictOriginalStringKey);
    return pushInlineAttributedString(string, *display, start, end, dict, surroundingRun, glyphs, inlineAccessString,
                                      false, false);
}

// Asks the resolver for the title's text and pushes it. This request takes part in the numbering,
// so it must be made once for an element and in text order.
std::uint64_t pushAutotitleStartingAt(const AttributedString& string, std::uint64_t start, const TQAutotitle& autotitle,
                                      const TQGlyphRunAttributes& surroundingRun, TQGlyphArray* glyphs,
                                      TQAutotitleResolver* autotitleResolver, const TQXReferenceResolver* xrefResolver,
                                      const TQTextVariableProvider* variableProvider,
                                      TQInlineAccessString* inlineAccessString) {
    const std::uint64_t end = find_inline_end(string, start, kInlineAutotitleKey);
    const Attributes attributes = attributesAt(string, start);
    // The location stays at kNotFound unless the resolver sets it, so a reader of the dictionary
    // can tell a title without a range from one whose range starts at 0.
    Range titleRange{std::uint64_t(kNotFound), 0};
    ObjectRef renderingInfo;
    Ref<const AttributedString> display;
    if (autotitleResolver)
        display = autotitleResolver->getStringForAutotitle(autotitle, *attributes, start, variableProvider, &titleRange,
                                                           &renderingInfo, TQSecondAlternateEndOfTextCharacter);
    else
        display = makeRef<AttributedString>(kTQUnresolvedAutotitleText,
                                            dictionaryByExtractingCharacterAttributes(*attributes));
    // A resolver may answer null. The empty string put in its place leads to the hidden glyph, so
    // the placeholders keep a glyph.
    if (!display) display = makeRef<AttributedString>();
    Ref<Dictionary> dict = Dictionary::make();
    dict->setObjectForKey(ObjectRef(&autotitle), kTQInlineDictAutotitleKey);
    // The range is stored as an array of two numbers, location first and length second.
    dict->setObjectForKey(makeRef<Array>(std::vector<ObjectRef>{Number::withUInt(titleRange.location),
                                                                Number::withUInt(titleRange.length)}),
                          kTQInlineDictTitleRangeKey);
    if (const TQMarkerType* marker = markerOf(*attributes))
        dict->setObjectForKey(ObjectRef(marker), kTQInlineDictMarkerKey);
    if (renderingInfo) dict->setObjectForKey(renderingInfo, kTQInlineDictRenderingInfoKey);
    if (!autotitle.xRefTargetID().isEmpty()) {
        // The target ID is stored even when there is no resolver or no item for it. The info is
        // added when an item is found, and otherwise the key stays absent.
        dict->setObjectForKey(String::with(autotitle.xRefTargetID()), kTQInlineDictXRefTargetIDKey);
        if (xrefResolver)
            if (const TQXRefItem* item = xrefResolver->xRefItemForKey(autotitle.xRefTargetID()))
                dict->setObjectForKey(item->kimboaInfo(), kTQInlineDictKimboaInfoKey);
    }
    return pushInlineAttributedString(string, *display, start, end, dict, surroundingRun, glyphs, inlineAccessString,
                                      false, false);
}

std::uint64_t pushExternalCitationStartingAt(const AttributedString& string, std::uint64_t start,
                                             const TQExternalCitation& citation,
                                             const TQGlyphRunAttributes& surroundingRun, TQGlyphArray* glyphs,
                                             TQInlineAccessString* inlineAccessString) {
    const std::uint64_t end = find_inline_end(string, start, kInlineExternalCitationKey);
    const Ref<const AttributedString> display = citation.renderedString();
    Ref<Dictionary> dict = Dictionary::make();
    dict->setObjectForKey(ObjectRef(&citation), kTQInlineDictCitationKey);
    // A citation without a rendered string is pushed as empty text and so becomes one hidden glyph
    // over its placeholders.
    return pushInlineAttributedString(string, display ? *display : AttributedString(), start, end, dict, surroundingRun,
                                      glyphs, inlineAccessString, false, false);
}

std::uint64_t pushHyperlinkStartingAt(const AttributedString& string, std::uint64_t start, const TQHyperlink& hyperlink,
                                      const TQGlyphRunAttributes& surroundingRun, TQGlyphArray* glyphs,
                                      TQInlineAccessString* inlineAccessString) {
    const std::uint64_t end = find_inline_end(string, start, kHyperlinkKey);
    Ref<Dictionary> dict = Dictionary::make();
    dict->setObjectForKey(ObjectRef(&hyperlink), kTQInlineDictHyperlinkKey);
    // The hyperlink's own setting decides whether its runs are flagged as links. The dictionary
    // holds the hyperlink object in either case.
    return pushInlineAttributedString(string, *hyperlink.renderedString(), start, end, dict, surroundingRun, glyphs,
                                      inlineAccessString, hyperlink.displayAsLink(), false);
}

// Shows a story point as its name in a style of its own when expanded, or as one closing character
// in the surrounding style. Both forms have display text, so neither takes the hidden glyph
// branch. Breaking the line around an expanded one is left to the caller.
std::uint64_t pushStoryPointStartingAt(const AttributedString& string, std::uint64_t start,
                                       const TQStoryPoint& storyPoint, const TQGlyphRunAttributes& surroundingRun,
                                       const Dictionary& surroundingAttributes, TQGlyphArray* glyphs,
                                       TQInlineAccessString* inlineAccessString, bool buildExpanded) {
    const std::uint64_t end = find_inline_end(string, start, kInlineStoryPointKey);
    Ref<AttributedString> display;
    if (buildExpanded) {
        Ref<Dictionary> style = Dictionary::make();
        style->setObjectForKey(TQCharacterStyle::storyPointCharacterStyle(), kCharacterStyleKey);
        const QString& name = storyPoint.name();
        // An expanded point with an empty name shows TQAlternateEndOfTextCharacter alone. A point
        // with a name shows the name followed by TQSecondAlternateEndOfTextCharacter.
        display = makeRef<AttributedString>(name.isEmpty() ? QString(QChar(TQAlternateEndOfTextCharacter))
                                                           : name + QChar(TQSecondAlternateEndOfTextCharacter),
                                            style);
    } else {
        display = makeRef<AttributedString>(QString(QChar(TQSecondAlternateEndOfTextCharacter)),
                                            Ref<const Dictionary>(&surroundingAttributes));
    }
    Ref<Dictionary> dict = Dictionary::make();
    dict->setObjectForKey(ObjectRef(&storyPoint), kTQInlineDictStoryPointKey);
    dict->setObjectForKey(Number::withBool(buildExpanded), kTQInlineDictBuildExpandedKey);
    if (const TQMarkerType* marker = markerOf(surroundingAttributes))
        dict->setObjectForKey(ObjectRef(marker), kTQInlineDictMarkerKey);
    return pushInlineAttributedString(string, *display, start, end, dict, surroundingRun, glyphs, inlineAccessString,
                                      false, buildExpanded);
}

std::uint64_t pushLiveLocatorStartingAt(const AttributedString& string, std::uint64_t start,
                                        const TQLiveLocator& liveLocator, const TQGlyphRunAttributes& surroundingRun,
                                        const Dictionary& surroundingAttributes, TQGlyphArray* glyphs,
                                        TQInlineAccessString* inlineAccessString) {
    const std::uint64_t end = find_inline_end(string, start, xml_live_locator);
    // The surrounding dictionary belongs to the string, so attributes are removed from a copy of
    // it.
    Ref<Dictionary> attributes = makeRef<Dictionary>(surroundingAttributes);
    removeNonCharacterAttributes(*attributes, true);
    const AttributedString display(liveLocator.displayText(), attributes);
    Ref<Dictionary> dict = Dictionary::make();
    dict->setObjectForKey(ObjectRef(&liveLocator), kTQInlineDictLiveLocatorKey);
    return pushInlineAttributedString(string, display, start, end, dict, surroundingRun, glyphs, inlineAccessString,
                                      false, false);
}

// ---- Paragraph entry ----------------------------------------------------------------------------

namespace {

// A new run for the characters from c on. Every table has attributes of its own, so each would
// start a run: a table right after another shares the other's run while the two are equal.
std::uint64_t startRun(TQGlyphArray* glyphs, const TQGlyphRunAttributes& entry, char16_t c) {
    if (c == TQTableCharacter && glyphs->fCount > 0) {
        const TQGlyphRecord& previous = glyphs->fGlyphs[glyphs->fCount - 1];
        const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(glyphs, previous);
        // Sharing needs the glyph just before to be a table and its run entry to equal the new
        // one. The existing index is then returned and the run table does not grow.
        if (previous.fGlyphUnicode == TQTableCharacter && run && *run == entry) return previous.fGlyphRunIndex;
    }
    return GG_StartNewRun(glyphs, entry);
}

}  // namespace

namespace {

// An inline element's run differs from its neighbours' by the element alone, which effective
// character attributes never read: resolved without it, the runs of many elements in like text
// share one resolution (the element's push reads only the revision of the text around it).
Attributes withoutInlineElement(const Attributes& attributes, char16_t unit) {
    const QString* key = nullptr;
    switch (unit) {
    case TQReferenceCharacter: key = &kInlineReferenceKey; break;
    case TQAutotitleCharacter: key = &kInlineAutotitleKey; break;
    case TQCitationCharacter: key = &kInlineExternalCitationKey; break;
    case TQHyperlinkCharacter: key = &kHyperlinkKey; break;
    case TQStoryPointCharacter: key = &kInlineStoryPointKey; break;
    case TQLiveLocatorCharacter: key = &xml_live_locator; break;
    default: return attributes;
    }
    // Without an element there is nothing to remove. Returning the same dictionary avoids a copy
    // and lets the character be resolved like plain text.
    if (!attributes->rawObjectForKey(*key)) return attributes;
    // The removal is made in a copy, because the original is still read for the element itself
    // after this call.
    auto stripped = makeRef<Dictionary>(*attributes);
    stripped->removeObjectForKey(*key);
    return stripped;
}

}  // namespace

// Pushes from offset to the first paragraph break, or to limit if none comes, and returns the
// position after the last character consumed. The array is left unshaped, and an embedding may
// still be open. With offset at or past the end, the array is reset to empty and offset comes
// back.
std::uint64_t NEW_PushParagraphGlyphsInRange(const AttributedString& string, std::uint64_t offset, std::uint64_t limit,
                                             TQGlyphArray* glyphs, const TQParagraphPushSpec& spec) {
    if (!glyphs) return offset;
    GG_ResetForCharacterPushing(glyphs, spec.direction);
    TQInlineAccessString* inlineAccessString = spec.inlineAccessString;
    if (inlineAccessString) inlineAccessString->clear();
    const std::uint64_t length = std::min<std::uint64_t>(string.length(), limit);
    std::uint64_t a = offset;
    bool annotations = false;
    // Set by plain characters alone: a break character within an element's display text does not
    // end the paragraph.
    bool ended = false;
    constexpr std::uint64_t kUnitsAPush = 512;
    QString scratch;
    PushScripts scripts;
    while (a < length && !ended) {
        Range run;
        const Attributes attributes = string.attributesAtIndex(a, &run);
        const Dictionary& d = *attributes;
        const TQResolvedRun r = TQResolveRun(withoutInlineElement(attributes, string.unitAtIndex(a)));
        // One non-empty annotation set is enough for the paragraph's flag, so the lookup stops
        // after the first.
        if (!annotations)
            if (const Set* set = d.valueForKey<Set>(kAnnotationsKey)) annotations = set->count() > 0;

        // Stays at kNotFound when the character has no push function or its attributes hold no
        // element of the expected type. The character is then pushed below like plain text.
        std::uint64_t next = kNotFound;
        switch (string.unitAtIndex(a)) {
        case TQNoteCharacter:
            if (d.valueForKey<TQNote>(kInlineNoteKey)) next = pushNoteStartingAt(string, a, d, glyphs);
            break;
        case TQReferenceCharacter:
            if (const auto* o = d.valueForKey<TQReference>(kInlineReferenceKey))
                next = pushReferenceStartingAt(string, a, *o, r.entry, glyphs, spec.xrefResolver, inlineAccessString);
            break;
        case TQAutotitleCharacter:
            if (const auto* o = d.valueForKey<TQAutotitle>(kInlineAutotitleKey))
                next = pushAutotitleStartingAt(string, a, *o, r.entry, glyphs, spec.autotitleResolver,
                                               spec.xrefResolver, spec.variableProvider, inlineAccessString);
            break;
        case TQCitationCharacter:
            if (const auto* o = d.valueForKey<TQExternalCitation>(kInlineExternalCitationKey))
                next = pushExternalCitationStartingAt(string, a, *o, r.entry, glyphs, inlineAccessString);
            break;
        case TQHyperlinkCharacter:
            if (const auto* o = d.valueForKey<TQHyperlink>(kHyperlinkKey))
                next = pushHyperlinkStartingAt(string, a, *o, r.entry, glyphs, inlineAccessString);
            break;
        case TQStoryPointCharacter:
            if (const auto* o = d.valueForKey<TQStoryPoint>(kInlineStoryPointKey)) {
                // The first character of the story point uses up this request, which puts the
                // point at the start of a line. The second request, after the push, does the same
                // for the text that follows it.
                if (spec.expandStoryPointsInline) GG_SetBreakLineBeforeNextCharacter(glyphs, true);
                next = pushStoryPointStartingAt(string, a, *o, r.entry, d, glyphs, inlineAccessString,
                                                spec.expandStoryPointsInline);
                if (spec.expandStoryPointsInline) GG_SetBreakLineBeforeNextCharacter(glyphs, true);
            }
            break;
        case TQLiveLocatorCharacter:
            if (const auto* o = d.valueForKey<TQLiveLocator>(xml_live_locator))
                next = pushLiveLocatorStartingAt(string, a, *o, r.entry, d, glyphs, inlineAccessString);
            break;
        case TQGraphicObjectCharacter:
            // A box's text is laid out once the paragraph is pushed (GG_GenerateInlineObjectGlyphs),
            // and the map numbers in the order it is asked: its autotitles are asked here, before
            // the paragraph's later ones. The character itself is pushed as any other.
            if (const auto* box = d.valueForKey<TQTextBox>(kInlineElementObjectKey);
                box && box->text() && spec.autotitleResolver) {
                // Offsets inside the box count from its own start, so the wrapper ties its
                // requests to the box character's position a in the string.
                TQInnerTextAutotitleResolver inside(*spec.autotitleResolver, a, 0);
                GG_AskTextBoxAutotitles(*box->text(), inside, spec.variableProvider);
            }
            break;
        default: break;
        }
        // An element push has started its own runs and consumed its placeholders, so the loop goes
        // on behind them, where other attributes may apply.
        if (next != std::uint64_t(kNotFound)) {
            a = next;
            continue;
        }
        // The run is started after the element cases, since they start runs themselves and one
        // made earlier would stay in the table without characters.
        const std::uint64_t runIndex = startRun(glyphs, r.entry, string.unitAtIndex(a));
        // The run's units a piece at a time (a run may hold many paragraphs), a surrogate pair never
        // cut, each piece read in place where the text allows.
        const std::uint64_t runEnd = std::min<std::uint64_t>(run.location + run.length, length);
        // Reset once for the run and not for each piece, so a space that opens a later piece keeps
        // the script of the last letter before it.
        scripts.run = PushScripts::kNoLetter;
        while (a < runEnd && !ended) {
            std::uint64_t stop = std::min(runEnd, a + kUnitsAPush);
            // With a at 0, stop is 512. If unit 511 is the first half of a pair, stop becomes 513
            // and the pair stays whole. The test against runEnd keeps the increment inside the
            // run.
            if (stop < runEnd && QChar::isHighSurrogate(string.unitAtIndex(stop - 1))) ++stop;
            a = pushCharacters(glyphs, string.viewOfRange({a, stop - a}, scratch), a, stop, 0, *r.attributes, runIndex,
                               &scripts, &ended);
        }
    }
    GG_SetHasAnnotations(glyphs, annotations);
    return a;
}

// Pushes and shapes one paragraph. The returned offset is where the next paragraph starts, so a
// caller can pass it back in to walk the string. A null array returns offset with nothing done.
std::uint64_t NEW_GetParagraphGlyphsAtOffset(const AttributedString& string, std::uint64_t offset,
                                             std::int32_t direction, TQGlyphArray* glyphs,
                                             TQInlineAccessString* inlineAccessString,
                                             const TQTextVariableProvider* variableProvider,
                                             TQAutotitleResolver* autotitleResolver,
                                             const TQXReferenceResolver* xrefResolver, double frameWidth,
                                             bool expandStoryPointsInline) {
    (void)frameWidth;
    if (!glyphs) return offset;
    const std::uint64_t end = NEW_PushParagraphGlyphsInRange(string, offset, string.length(), glyphs,
                                                             {.direction = direction,
                                                              .inlineAccessString = inlineAccessString,
                                                              .variableProvider = variableProvider,
                                                              .autotitleResolver = autotitleResolver,
                                                              .xrefResolver = xrefResolver,
                                                              .expandStoryPointsInline = expandStoryPointsInline});
    // Shaping gets the same string and providers as the push, because it reads attributes again at
    // the offsets stored in the glyphs.
    GG_ShapeGlyphs(glyphs, &string, {variableProvider, autotitleResolver, xrefResolver});
    return end;
}

// ---- Shaping ------------------------------------------------------------------------------------

std::uint32_t GG_ScanForShapingNeeds(const TQGlyphArray* glyphs) {
    if (!glyphs) return 0;
    // A paragraph with a right-to-left base needs its levels resolved even when its characters are
    // plain Latin, because the base changes their levels.
    std::uint32_t needs = glyphs->fBaseDirection == 3 ? std::uint32_t(kTQNeedsRTL) : 0u;
    std::uint64_t lastRun = kTQNoGlyphIndex;
    for (std::uint64_t i = 0; i < glyphs->fCount && needs != kTQNeedsAll; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        const std::int32_t d = g.fGlyphDirection;
        const std::uint32_t c = g.fGlyphUnicode;
        // The soft hyphen, U+00AD, asks for this step in left-to-right text too, since hyphens are
        // resolved in the same function as mirroring.
        if (d == kTQBidiR || d == kTQBidiHebrew || d == kTQBidiAL || c == 0x00AD) needs |= kTQNeedsRTL;
        if (d == kTQBidiAL) needs |= kTQNeedsArabic;
        if (g.fGlyphIsMarker) needs |= kTQNeedsMarkers;
        if ((c >= TQFirstDocumentVariableCharacter && c <= TQLastDocumentVariableCharacter) ||
            c == TQBookmarkCharacter || c == TQDateCharacter || c == TQIndexMarkCharacter)
            needs |= kTQNeedsVariables;
        if (c == TQCustomInlineCharacter) needs |= kTQNeedsCustomInlines;
        if (c == TQGraphicObjectCharacter) needs |= kTQNeedsGraphicObjects;
        if (c == kTQHiddenTextGlyphCharacter) needs |= kTQNeedsHiddenText;
        // Run attributes are looked up when the index changes, not for each glyph. The starting
        // value matches no run, so the first glyph's run is read.
        if (g.fGlyphRunIndex != lastRun) {
            lastRun = g.fGlyphRunIndex;
            if (const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(glyphs, g)) {
                if (run->caseType != 0) needs |= kTQNeedsCase;
                if (run->supersubType != 0) needs |= kTQNeedsSupersub;
            }
        }
    }
    return needs;
}

// Gives each remaining glyph its embedding level and closes the gaps the markers leave. The
// markers must take part in the resolution, as they carry the embeddings, so they are removed
// after it.
void GG_ResolveDirectionsAndRemoveMarkers(TQGlyphArray* glyphs) {
    if (!glyphs || glyphs->fCount == 0) return;
    const std::uint64_t n = glyphs->fCount;
    // Asks for the array's capacity when that exceeds the count, so a longer paragraph that fits
    // in the same array needs no new storage.
    LevelBuffers& buffers = levelBuffers(std::max(n, glyphs->fCapacity));
    std::int32_t* classes = buffers.classes.data();
    std::int16_t* levels = buffers.levels.data();
    const std::int32_t base = glyphs->fBaseDirection == 3 ? kTQBidiR : kTQBidiL;
    for (std::uint64_t i = 0; i < n; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        switch (g.fGlyphUnicode) {
        // Tabs, U+2028 and the other characters listed count as strong characters of the base
        // direction, whatever class their records hold. A tab between two Latin words in a
        // right-to-left paragraph thus separates them and does not join their stretch.
        case 0x0009:
        case 0x2028:
        case kTQStoryPointMarkerGlyphCharacter:
        case TQDirectionBreakSpaceCharacter:
        case TQCustomInlineCharacter: classes[i] = base; break;
        default: classes[i] = g.fGlyphDirection; break;
        }
    }
    TQBidiAlgorithm::resolveDirectionsUnicode(glyphs->fBaseDirection == 3 ? 1 : 0, classes, levels, n);
    // Glyphs move forward in place. As kept is at most i, no unread glyph is overwritten. For
    // marker, a, marker, b, the a moves from 1 to 0 with levels[1], the b from 3 to 1 with
    // levels[3], and the array is cut to 2. Levels are indexed by the old position i, not by kept.
    std::uint64_t kept = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        if (glyphs->fGlyphs[i].fGlyphIsMarker) continue;
        if (kept != i) glyphs->fGlyphs[kept] = glyphs->fGlyphs[i];
        glyphs->fGlyphs[kept].fGlyphDirLevel = levels[i];
        ++kept;
    }
    if (kept != n) GG_ShortenToLength(glyphs, kept);
}

// Replaces the glyphers of document variables, bookmarks, index marks and dates. The glyph count,
// run index and scale stay as they were, unlike in applyObjectGlypher. Levels must be resolved
// first, because the strings are laid out in the direction of their glyph's level.
void GG_GenerateVariableGlyphs(TQGlyphArray* glyphs, const AttributedString& string,
                               const TQTextVariableProvider& variableProvider,
                               const TQXReferenceResolver* xrefResolver) {
    if (!glyphs) return;
    const TQInlineGlypherFactory& factory = TQInlineGlypherFactory::factory();
    auto stringGlypher = [&](const TQGlyphRecord& g, const QString& text) {
        const Ref<const TQEffectiveCharacterAttributes> attributes =
            makeRef<TQEffectiveCharacterAttributes>(*attributesAt(string, g.fGlyphOffset), 1.0);
        // Odd levels are right-to-left, so levels 1 and 3 give direction 3, and levels 0 and 2
        // give direction 0.
        return factory.makeStringGlyphGlypher(*attributes, text, (g.fGlyphDirLevel & 1) ? 3 : 0, false, false);
    };
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        const std::uint32_t c = g.fGlyphUnicode;
        if (g.fGlyphOffset >= string.length()) continue;
        Ref<const TQGlypher> glypher;
        if (c >= TQFirstDocumentVariableCharacter && c <= TQLastDocumentVariableCharacter) {
            // Indexes count down from the top of the range: 0xF7FF gives 0xF800 - 0xF7FF - 1 = 0,
            // and 0xF7FE gives 1.
            const QString value = variableProvider.getVariableStringWithIndex(0xF800 - c - 1);
            // A null value leaves the glyph with its present glypher. An empty value that is not
            // null still gets one, so a variable set to nothing is told apart from one that is not
            // known.
            if (!value.isNull()) glypher = stringGlypher(g, value);
        } else if (c == TQBookmarkCharacter || c == TQIndexMarkCharacter || c == TQDateCharacter) {
            const Attributes attributes = string.attributesAtIndex(g.fGlyphOffset);
            if (c == TQBookmarkCharacter) {
                if (const auto* bookmark = attributes->valueForKey<TQBookmark>(kInlineBookmarkKey))
                    glypher = factory.makeBookmarkRendering(*bookmark, metricsOfGlypher(g.fGlyphGlypher),
                                                            markerOf(*attributes),
                                                            kimboaInfoFor(xrefResolver, bookmark->xRefTargetID()));
            } else if (c == TQIndexMarkCharacter) {
                if (const auto* mark = attributes->valueForKey<TQIndexMark>(kInlineIndexMarkKey))
                    glypher = factory.makeIndexMarkRendering(*mark, metricsOfGlypher(g.fGlyphGlypher));
            } else if (const auto* date = attributes->valueForKey<TQInlineDate>(kInlineDateKey)) {
                QString text;
                // Type 1 shows the creation date and type 2 the opening date. Any other type shows
                // a fixed text for an unknown date.
                if (date->dateType() == 1)
                    text = date->getStringForDate(variableProvider.creationDate());
                else if (date->dateType() == 2)
                    text = date->getStringForDate(variableProvider.openingDate());
                else
                    text = kTQUnknownDateText;
                if (!text.isNull()) glypher = stringGlypher(g, text);
            }
        }
        if (glypher) setGlypher(glyphs, i, glypher);
    }
}

void GG_GenerateHiddenTextGlyphs(TQGlyphArray* glyphs) {
    if (!glyphs) return;
    const TQInlineGlypherFactory& factory = TQInlineGlypherFactory::factory();
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        if (g.fGlyphUnicode != kTQHiddenTextGlyphCharacter) continue;
        const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(glyphs, g);
        // The new glypher takes its size from the one it replaces and receives the ID of the
        // revision's author, or 0 when the run has no attributes.
        if (Ref<const TQGlypher> glypher = factory.makeHiddenTextGlypher(
                metricsOfGlypher(g.fGlyphGlypher), run ? run->characterInsertionDeletionAuthorID : 0))
            setGlypher(glyphs, i, glypher);
    }
}

// Gives graphic object characters the glypher that draws their object. Text inside a box is laid
// out during this step, which is why the providers are needed here as well.
void GG_GenerateInlineObjectGlyphs(TQGlyphArray* glyphs, const AttributedString& string,
                                   const TQTextProviders& providers) {
    if (!glyphs) return;
    const TQInlineGlypherFactory& factory = TQInlineGlypherFactory::factory();
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        if (g.fGlyphUnicode != TQGraphicObjectCharacter || g.fGlyphOffset >= string.length()) continue;
        const Attributes attributes = string.attributesAtIndex(g.fGlyphOffset);
        const auto* object = attributes->valueForKey<TQGraphicObject>(kInlineElementObjectKey);
        if (!object) continue;
        QString targetID;
        // A target that is not an inline image leaves the ID empty, and kimboaInfoFor then answers
        // with its null info.
        if (const auto* target = dynamic_cast<const TQInlineImage*>(object->xrefTarget()))
            targetID = target->xRefTargetID();
        const Ref<const TQXRefKimboaInfo> kimboaInfo = kimboaInfoFor(providers.xrefResolver, targetID);
        const TQInnerTextRequest request{.providers = providers, .offset = g.fGlyphOffset};
        Ref<const TQGlypher> glypher;
        // Wrapping is tested before the kind of object, so an image or a text box that text flows
        // around gets the wrappable glypher and not the one for its kind.
        if (object->wrapAroundType() && object->wrapAroundType()->value() != 0)
            glypher = factory.makeWrappableInlineGraphicObjectGlypher(*object, metricsOfGlypher(g.fGlyphGlypher),
                                                                      kimboaInfo, request);
        else if (const auto* image = dynamic_cast<const TQInlineImage*>(object))
            glypher = factory.makeInlineImageRendering(*image, kimboaInfo);
        else if (const auto* box = dynamic_cast<const TQTextBox*>(object))
            glypher = factory.makeTextBoxRendering(*box, request);
        // An object that wraps nothing and is neither an image nor a text box has no glypher here,
        // and its glyph stays as it was pushed.
        if (glypher) applyObjectGlypher(glyphs, i, glypher);
    }
}

void GG_GenerateCustomInlineGlyphs(TQGlyphArray* glyphs, const AttributedString& string) {
    if (!glyphs) return;
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        if (g.fGlyphUnicode != TQCustomInlineCharacter || g.fGlyphOffset >= string.length()) continue;
        const Attributes attributes = string.attributesAtIndex(g.fGlyphOffset);
        // The value under this key can be an object of any class that implements the glyphing
        // interface, so it is fetched raw and cast. An object of another kind is skipped.
        const auto* custom = dynamic_cast<const TQCustomInlineGlyphing*>(attributes->rawObjectForKey(kCustomInlineKey));
        if (!custom) continue;
        if (Ref<const TQGlypher> glypher = custom->copyGlypher()) applyObjectGlypher(glyphs, i, glypher);
    }
}

// Raises or lowers the glyphs of type 1 and 2 runs and makes them smaller. It must run once for a
// paragraph, because the scale is multiplied in place and a second pass would shrink the glyphs
// again.
void GG_ApplySupersub(TQGlyphArray* glyphs) {
    if (!glyphs) return;
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        TQGlyphRecord& g = glyphs->fGlyphs[i];
        const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(glyphs, g);
        if (!run || (run->supersubType != 1 && run->supersubType != 2)) continue;
        if (g.fGlyphGID == kTQGIDInlineContainer || g.fGlyphGID == kTQGIDNoteSymbol) continue;
        // The rise is taken from the full scale, before the next line reduces it. A glyph of scale
        // 2 in a type 1 run rises by 2 * kTQSuperscriptRise and ends with scale 2 *
        // kTQSupersubScale. In the other order the rise would shrink too.
        g.fGlyphYExtra = g.fGlyphScale * (run->supersubType == 1 ? kTQSuperscriptRise : kTQSubscriptRise);
        g.fGlyphScale *= kTQSupersubScale;
    }
}

void GG_PerformCaseMappings(TQGlyphArray* glyphs) {
    if (!glyphs) return;
    for (std::uint64_t i = 0; i < glyphs->fCount;) {
        const std::uint64_t runIndex = glyphs->fGlyphs[i].fGlyphRunIndex;
        // Finds the stretch of neighbouring glyphs with one run index, so the case of a run is
        // changed in one call that sees whole words.
        std::uint64_t e = i + 1;
        while (e < glyphs->fCount && glyphs->fGlyphs[e].fGlyphRunIndex == runIndex) ++e;
        const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(glyphs, glyphs->fGlyphs[i]);
        std::int64_t added = 0;
        if (run && run->caseType != 0) added = TQUSUB_ChangeCaseInRun(glyphs, run->caseType, i, e);
        // A mapping can change the number of glyphs, as when one letter becomes two. For the run
        // [4,7) with one glyph added, the next run starts at 8. The i + 1 keeps the loop moving
        // when glyphs were removed.
        i = std::max<std::uint64_t>(i + 1, std::uint64_t(std::int64_t(e) + added));
    }
}

// Finds how far the glyphs from start can be shaped in one call, and by which shaper. With start
// at or past the count, the answer is start itself and not OpenType.
std::uint64_t GG_FindNextShapingRun(const TQGlyphArray* glyphs, std::uint64_t start, bool* isOpenType) {
    if (!glyphs || start >= glyphs->fCount) {
        if (isOpenType) *isOpenType = false;
        return start;
    }
    auto openType = [](const TQGlypher* glypher) {
        return glypher && (glypher->glypherFlags(nullptr) & kTQGlypherOpenTypeFont) != 0;
    };
    const TQGlyphRecord* g = glyphs->fGlyphs;
    const TQGlyphRecord& first = g[start];
    const TQGlyphRunAttributes* firstRun = GG_RunAttributesOfGlyph(glyphs, first);
    const bool ot = openType(first.fGlyphGlypher);
    if (isOpenType) *isOpenType = ot;
    std::uint64_t e = start + 1;
    for (; e < glyphs->fCount; ++e) {
        const TQGlyphRecord& next = g[e];
        const bool sameRun = next.fGlyphRunIndex == first.fGlyphRunIndex;
        const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(glyphs, next);
        // Two different runs count as alike in tracking when both have attributes and the values
        // are equal. This also means that neither pointer is null where the supersub types are
        // compared below.
        const bool sameTracking = sameRun || (run && firstRun && run->tracking == firstRun->tracking);
        if (ot) {
            // An OpenType call works with one font, one size and one direction, so a change in any
            // of these ends the stretch. Runs that differ in other ways, such as colour, can still
            // be shaped together, which lets ligatures and kerning cross their border.
            if (next.fGlyphGlypher != first.fGlyphGlypher || next.fGlyphScale != first.fGlyphScale ||
                next.fGlyphDirLevel != first.fGlyphDirLevel)
                break;
            if (!sameRun && !(sameTracking && run->supersubType == firstRun->supersubType)) break;
        } else {
            // Regular stretches are looser: fonts and levels may change inside one. The first
            // OpenType glypher or a change in tracking ends it.
            if (openType(next.fGlyphGlypher) || !sameTracking) break;
        }
    }
    return e;
}

// Runs after shaping, when the array has its final glyphs. The break state goes from glyph to
// glyph across run borders, so a break rule holds between runs as it does within one.
void GG_MarkLineBreaksAndHideInvisibles(TQGlyphArray* glyphs) {
    if (!glyphs) return;
    std::uint32_t state = 0;
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        TQGlyphRecord& g = glyphs->fGlyphs[i];
        if (TQLineBreakMarkStep(state, TQUDBGetCharacterLineBreakClass(g.fGlyphUnicode)))
            g.fGlyphCanBreakLineBefore = 1;
        // U+200C and U+200D, the zero width non-joiner and joiner, steer joining and ligatures
        // while shaping runs, so they become zero width glyphs after it.
        if (g.fGlyphUnicode == 0x200C || g.fGlyphUnicode == 0x200D) g.fGlyphGID = kTQGIDZeroWidth;
    }
}

void GG_LogGlyphs(const TQGlyphArray*) {}

// Runs the steps that the scan asked for, in an order that matters. Levels come first, since
// mirroring and variable strings read them. Glyphers are replaced before the runs are split,
// because the split depends on them. Case mapping precedes shaping, so fonts shape the letters
// that will be shown.
void GG_ShapeGlyphs(TQGlyphArray* glyphs, const AttributedString* string, const TQTextProviders& providers) {
    if (!glyphs) return;
    const std::uint32_t needs = GG_ScanForShapingNeeds(glyphs);
    if (needs & kTQNeedsMarkers) {
        // Pushing leaves the last embedding open. It is closed before the levels are resolved, and
        // the direction is cleared so that a second call adds no second pop.
        if (glyphs->fPushedDirection != 0) {
            GG_PushMarker(glyphs, kTQPopDirectionalFormatting);
            glyphs->fPushedDirection = 0;
        }
        GG_ResolveDirectionsAndRemoveMarkers(glyphs);
    } else if (needs & kTQNeedsRTL) {
        GG_ResolveDirectionsAndRemoveMarkers(glyphs);
    }
    // The count is read again here, since removing the markers has made the array shorter.
    if (needs & kTQNeedsRTL) EUSUB_ResolveRTLHyphensAndMirroring(glyphs, 0, glyphs->fCount);
    if (string && providers.variableProvider && (needs & kTQNeedsVariables))
        GG_GenerateVariableGlyphs(glyphs, *string, *providers.variableProvider, providers.xrefResolver);
    if (needs & kTQNeedsHiddenText) GG_GenerateHiddenTextGlyphs(glyphs);
    if (string && (needs & kTQNeedsGraphicObjects)) GG_GenerateInlineObjectGlyphs(glyphs, *string, providers);
    if (string && (needs & kTQNeedsCustomInlines)) GG_GenerateCustomInlineGlyphs(glyphs, *string);
    if (needs & kTQNeedsSupersub) GG_ApplySupersub(glyphs);
    if (needs & kTQNeedsCase) GG_PerformCaseMappings(glyphs);
    // Each run is shaped with the glyphs after it set aside but for a few, so that a glyph its
    // shaping adds or removes moves the rest of the run, not the rest of the paragraph. The first
    // OpenType run resolves the scripts of the whole array (GG_ResolveScripts): all of it is back
    // for that.
    constexpr std::uint64_t kGlyphsPastRun = 64;
    TQGlyphTail tail(glyphs);
    // The saving starts to matter with length, so paragraphs of up to 1024 glyphs are shaped with
    // the whole array in place.
    if (glyphs->fCount > 16 * kGlyphsPastRun) tail.setAside(kGlyphsPastRun);
    for (std::uint64_t a = 0;;) {
        bool openType = false;
        std::uint64_t end = GG_FindNextShapingRun(glyphs, a, &openType);
        // A run that ends near the last glyph present may go on in the part set aside, so its end
        // counts once 64 glyphs follow it or nothing is left to bring back. The amount grows with
        // the stretch from a: with a at 0 and 64 glyphs present, 64 return, then 128, then 256,
        // which keeps the repeated searches few. The end is searched again after each step.
        while (tail.remaining() > 0 && end + kGlyphsPastRun > glyphs->fCount) {
            tail.bringBack(std::max(kGlyphsPastRun, glyphs->fCount - a));
            end = GG_FindNextShapingRun(glyphs, a, &openType);
        }
        // Tested after the loop above, which brings glyphs back when a reaches the end of those
        // present. The break is therefore taken when nothing is left aside as well.
        if (a >= glyphs->fCount) break;
        if (openType && !glyphs->fScriptsResolved && tail.remaining() > 0) {
            tail.bringBack(tail.remaining());
            GG_ResolveScripts(glyphs);
            // The scripts now cover the whole array, so the glyphs beyond the current run and its
            // margin can be set aside again. The end found before stays valid, as the glyphs up to
            // it were present then too.
            tail.setAside(end + kGlyphsPastRun);
        }
        const std::int64_t added =
            openType ? GG_ShapeOpenTypeRun(glyphs, a, end) : GG_ShapeRegularRun(glyphs, a, end, needs);
        // The next run starts where this one now ends: a run [10,20) that lost two glyphs to
        // ligatures continues at 18. The a + 1 keeps the loop moving if a run shrinks to nothing.
        a = std::max<std::uint64_t>(a + 1, std::uint64_t(std::int64_t(end) + added));
    }
    GG_MarkLineBreaksAndHideInvisibles(glyphs);
    GG_LogGlyphs(glyphs);
}

}  // namespace kavrit

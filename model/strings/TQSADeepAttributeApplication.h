#pragma once
// Character and paragraph attribute edits of model text that go on "deeply": after changing the
// runs of a range they enter the texts the inline elements of that range carry (the styled
// components of a cross reference's format, an autotitle's title, a citation's rendered text, a
// hyperlink's display text, a text box's text, and with digInTables the cells of tables), one
// level deep; a table inside a cell is not entered, nor are notes. Paragraph edits enter only
// table cells.
//
// With a change author every changed run first has its tracked attribute change recorded, and
// deleted text (runs carrying a tracked deletion, paragraphs deleted in full) is left alone.
// Nothing here records undo: the string model does that around these edits. Inline elements
// are immutable, so a changed element is a new object set over its run; a table part is copied
// before its cells change. Font conversions are the registered character-font kind's.
//
// Time stamps are seconds since 1 January 2001 00:00:00 UTC. A range outside the string raises
// kRangeException. The paragraph walks read the character database (TQUDB_Initialize).

#include "model/strings/TQContentModelServices.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAutotitleSetup;

// Now, in seconds since 1 January 2001 00:00:00 UTC.
double TQCurrentTimeStamp();

// The operations of the deep bottleneck.
enum TQDeepApplyOperation : std::int32_t {
    kTQDeepApplyAttribute = 0,
    kTQDeepRemoveAttributes = 1,
    kTQDeepApplyCharacterStyle = 2,
    kTQDeepApplyCharacterStyleVariation = 3,
    kTQDeepApplyFont = 4,
    kTQDeepResolveGenericFonts = 5,
    kTQDeepMakeBold = 6,
    kTQDeepMakeItalic = 7,
    kTQDeepApplyOpenTypeFeatureBits = 8,
    kTQDeepReplaceAttributesOfGroup = 9,
};

// One operation of the bottleneck with its arguments.
struct TQDeepApplyCall {
    TQDeepApplyOperation operation = kTQDeepApplyAttribute;
    // 0: the key; 4: the font key.
    QString key;
    // 0: the value (null removes); 2: the character style; 3: the variation; 4: the font;
    // 6, 7: a TQBool.
    ObjectRef value;
    // 1, 9: the keys of the group.
    TQAttributeKeyGroup keys;
    // 9: the new attributes.
    Ref<const Dictionary> attributes;
    // 8: the feature bits and the mask.
    std::uint32_t bits = 0;
    std::uint32_t mask = 0;
    bool applyFontByResolving = false;
    bool paragraphAttribute = false;
    bool smartCharacterStyleApplication = false;
    // Marker edits also reach the titles of autotitles whose format fixes the title's attributes.
    bool markerOperation = false;
};

// What every deep operation is given besides its own arguments.
struct TQDeepApplyOptions {
    bool digInTables = false;
    // Null: autotitle titles stay unchanged.
    const TQAutotitleSetup* autotitleFlow = nullptr;
    // Null: the change is not tracked.
    Ref<const TQChangeAuthor> changeAuthor = nullptr;
    double timeStamp = 0;
};

// ---- Flat operations: the receiver's own runs only

void applyCharacterAttributeKeyRange(AttributedString& s, const ObjectRef& value, const QString& key, Range range,
                                     const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
void applyParagraphAttributeKeyRange(AttributedString& s, const ObjectRef& value, const QString& key, Range range,
                                     const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
void removeCharacterAttributesRange(AttributedString& s, const TQAttributeKeyGroup& keys, Range range,
                                    const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
void removeParagraphAttributesRange(AttributedString& s, const TQAttributeKeyGroup& keys, Range range,
                                    const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
void replaceCharacterAttributesFromGroupWithAttributesRange(AttributedString& s, const TQAttributeKeyGroup& group,
                                                            const Dictionary& attributes, Range range,
                                                            const Ref<const TQChangeAuthor>& changeAuthor,
                                                            double timeStamp);
void replaceParagraphAttributesFromGroupWithAttributesRange(AttributedString& s, const TQAttributeKeyGroup& group,
                                                            const Dictionary& attributes, Range range,
                                                            const Ref<const TQChangeAuthor>& changeAuthor,
                                                            double timeStamp);
// Sets the style and drops the character overrides of each run. Smart: a run bold, italic,
// underlined or raised through overrides takes the style's variation that looks the same.
void applyCharacterStyleRangeSmart(AttributedString& s, const Ref<const TQCharacterStyle>& style, Range range,
                                   bool smart, const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
void applyVariationRange(AttributedString& s, const TQCharacterStyleVariation* variation, Range range,
                         const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
// Each run's font (its effective one when applyByResolving) converted by applying the font.
void applyCharacterFontRangeIsMainFontApplyByResolving(AttributedString& s, const Ref<const TQCharacterFont>& font,
                                                       Range range, bool isMainFont, bool applyByResolving,
                                                       const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
// Sets the font under the key over the range; the null font removes the key. oldAttributes are
// the run's, for the tracked record.
void applyNewCharacterFontFontKeyRangeOldAttributes(AttributedString& s, const Ref<const TQCharacterFont>& font,
                                                    const QString& fontKey, Range range,
                                                    const Dictionary& oldAttributes,
                                                    const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
// A generic font override becomes the run's style font converted by it (or goes). Not tracked.
void resolveGenericFontsInRange(AttributedString& s, Range range);
void convertFontFaceToTraitItalicRangeApplyByResolving(AttributedString& s, bool on, bool italic, Range range,
                                                       bool applyByResolving,
                                                       const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
void applyOpentypeFeatureBitsMaskRange(AttributedString& s, std::uint32_t bits, std::uint32_t mask, Range range,
                                       const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);

// ---- The bottleneck and the deep operations

// The flat operation over the range, then, with dig and a non-empty range, the digging places.
void deepApplyBottleneck(AttributedString& s, const TQDeepApplyCall& call, Range range, bool dig,
                         const TQDeepApplyOptions& options);

void deepApplyAttribute(AttributedString& s, const QString& key, const ObjectRef& value, Range range,
                        bool paragraphAttribute, const TQDeepApplyOptions& options);
void deepRemoveAttributes(AttributedString& s, const TQAttributeKeyGroup& keys, Range range, bool paragraphAttribute,
                          const TQDeepApplyOptions& options);
// Over the whole receiver.
void deepRemoveCharacterOverrides(AttributedString& s, const TQDeepApplyOptions& options);
void deepRemoveParagraphOverrides(AttributedString& s, const TQDeepApplyOptions& options);
void deepApplyCharacterFont(AttributedString& s, const Ref<const TQCharacterFont>& font, const QString& fontKey,
                            Range range, bool applyByResolving, const TQDeepApplyOptions& options);
void deepResolveGenericFontsInRange(AttributedString& s, Range range, bool digInTables);
void deepConvertFontFaceToBold(AttributedString& s, bool bold, Range range, bool applyByResolving,
                               const TQDeepApplyOptions& options);
void deepConvertFontFaceToItalic(AttributedString& s, bool italic, Range range, bool applyByResolving,
                                 const TQDeepApplyOptions& options);
void deepApplyOpentypeFeatureBits(AttributedString& s, std::uint32_t bits, std::uint32_t mask, Range range,
                                  const TQDeepApplyOptions& options);
void deepReplaceAttributesFromGroup(AttributedString& s, const TQAttributeKeyGroup& group,
                                    const Ref<const Dictionary>& attributes, Range range, bool paragraphAttribute,
                                    const TQDeepApplyOptions& options);
void deepApplyCharacterStyle(AttributedString& s, const Ref<const TQCharacterStyle>& style, Range range, bool smart,
                             const TQDeepApplyOptions& options);
void deepApplyCharacterStyleVariation(AttributedString& s, const TQCharacterStyleVariation* variation, Range range,
                                      const TQDeepApplyOptions& options);

}  // namespace kavrit

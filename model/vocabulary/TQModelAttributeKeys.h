#pragma once
// The attribute keys of model text and the named groups of them. Each key constant's value is the
// key used in the attributed string; paragraph keys are their own XML names (xml_...), all other
// keys have separate XML names kept by the file format.
//
// Groups are process-wide vectors built once on first use (thread-safe to build and to read) and
// list their keys in a fixed order that callers rely on: where two keys of a group end up writing
// the same place, the later one wins.

#include <QString>

#include <array>
#include <initializer_list>
#include <vector>

namespace kavrit {

// Character run keys.
inline const QString kCharacterStyleKey = QStringLiteral("characterStyle");
inline const QString kCharacterStyleVariationKey = QStringLiteral("characterStyleVariation");
inline const QString kTextLanguageKey = QStringLiteral("language");
inline const QString kMarkerKey = QStringLiteral("marker");
// The language value of old documents; still in the character group.
inline const QString kCharacterLanguageKey_deprecated = QStringLiteral("characterLanguage");
inline const QString kAnnotationsKey = QStringLiteral("annotations");
inline const QString kCharacterSpellingKey = QStringLiteral("characterSpellingKey");
// Marks the selection sentinel characters while saving.
inline const QString kSelectionSentinelKey = QStringLiteral("selectionSentinel");

// Character override keys, in group order.
inline const QString kCharacterMainFontKey = QStringLiteral("characterMainFont");
inline const QString kCharacterMainSizeKey = QStringLiteral("characterMainFontSize");
inline const QString kCharacterSecondaryFontScriptKey = QStringLiteral("characterSecondaryFontScript");
inline const QString kCharacterSecondaryFontKey = QStringLiteral("characterSecondaryFont");
inline const QString kCharacterSecondaryFontScaleKey = QStringLiteral("characterSecondaryFontScale");
inline const QString kCharacterDirectionKey = QStringLiteral("characterDirection");
inline const QString kCharacterFillTypeKey = QStringLiteral("characterFillType");
inline const QString kCharacterColorKey = QStringLiteral("characterColor");
inline const QString kCharacterStrokeTypeKey = QStringLiteral("characterStrokeType");
inline const QString kCharacterStrokeColorKey = QStringLiteral("characterStrokeColor");
inline const QString kCharacterStrokeWeightKey = QStringLiteral("characterStrokeWeight");
inline const QString kCharacterLineTypeKey = QStringLiteral("characterLineType");
inline const QString kCharacterLineStrokeTypeKey = QStringLiteral("characterLineStrokeType");
inline const QString kCharacterLineStrokeColorKey = QStringLiteral("characterLineStrokeColor");
inline const QString kCharacterLineStrokeWeightKey = QStringLiteral("characterLineStrokeWeight");
inline const QString kCharacterBackgroundTypeKey = QStringLiteral("characterBackgroundType");
inline const QString kCharacterBackgroundColorKey = QStringLiteral("characterBackgroundColor");
inline const QString kCharacterSupersubKey = QStringLiteral("characterSupersub");
inline const QString kCharacterBaselineShiftKey = QStringLiteral("characterBaselineShift");
inline const QString kCharacterTrackingKey = QStringLiteral("characterTracking");
inline const QString kCharacterLigaturesKey = QStringLiteral("characterLigatures");
inline const QString kCharacterKashidaKey = QStringLiteral("characterKashida");
inline const QString kCharacterOpenTypeFeatureKey = QStringLiteral("characterOpentype");
inline const QString kCharacterCaseTypeKey = QStringLiteral("characterCaseType");

// Inline keys: the object an inline placeholder character carries.
inline const QString kInlineTableKey = QStringLiteral("inlineTablekey");
inline const QString kInlineNoteKey = QStringLiteral("inlineNotekey");
inline const QString kInlineAutotitleKey = QStringLiteral("inlineAutonumberingItemKey");
inline const QString kInlineExternalCitationKey = QStringLiteral("inlineExternalCitationKey");
inline const QString kHyperlinkKey = QStringLiteral("hyperlinkKey");
inline const QString kInlineDateKey = QStringLiteral("inlineDateKey");
inline const QString kInlineBookmarkKey = QStringLiteral("inlineBookmarkKey");
inline const QString kInlineReferenceKey = QStringLiteral("inlineReferenceKey");
inline const QString kInlineIndexMarkKey = QStringLiteral("inlineIndexMarkKey");
inline const QString kInlineStoryPointKey = QStringLiteral("inlineStoryPointKey");
// A graphic object: an inline image or a text box.
inline const QString kInlineElementObjectKey = QStringLiteral("inlineElementObjectKey");
inline const QString kCustomInlineKey = QStringLiteral("custom-inline");
// A string drawn as one inline glyph.
inline const QString kInlineStringGlyphKey = QStringLiteral("inlineStringGlyphKey");
inline const QString xml_live_locator = QStringLiteral("live-locator");

// Track-changes keys.
inline const QString kCharacterDeletionKey = QStringLiteral("characterDeletion");
inline const QString kCharacterInsertionKey = QStringLiteral("characterInsertion");
inline const QString kCharacterAttributesChange = QStringLiteral("characterAttributesChange");
inline const QString kParagraphAttributesChange = QStringLiteral("paragraphAttributesChange");
inline const QString kListAttributesChange = QStringLiteral("listAttributesChange");
inline const QString kSectionAttributesChange = QStringLiteral("sectionAttributesChange");
inline const QString kPageAttributesChange = QStringLiteral("pageAttributesChange");

// Paragraph keys (key = XML name).
inline const QString xml_direction = QStringLiteral("direction");
inline const QString xml_paragraph_style = QStringLiteral("paragraph-style");
// Paragraph overrides, in group order.
inline const QString xml_alignment = QStringLiteral("alignment");
inline const QString xml_margins = QStringLiteral("margins");
inline const QString xml_tab_stops = QStringLiteral("tab-stops");
inline const QString xml_line_spacing = QStringLiteral("line-spacing");
inline const QString xml_space_above = QStringLiteral("space-above");
inline const QString xml_space_below = QStringLiteral("space-below");
inline const QString xml_space_above_top = QStringLiteral("space-above-top");
inline const QString xml_whitespace_compression_limit = QStringLiteral("whitespace-compression-limit");
inline const QString xml_x_associated_character_style = QStringLiteral("x-associated-character-style");
inline const QString xml_x_next_style_name = QStringLiteral("x-next-style-name");
inline const QString xml_keep_lines_together = QStringLiteral("keep-lines-together");
inline const QString xml_keep_line_together_type = QStringLiteral("keep-line-together-type");
inline const QString xml_keep_first_lines_count = QStringLiteral("keep-first-lines-count");
inline const QString xml_keep_last_lines_count = QStringLiteral("keep-last-lines-count");
inline const QString xml_keep_next_lines_count = QStringLiteral("keep-next-lines-count");
inline const QString xml_hyphenate = QStringLiteral("hyphenate");
inline const QString xml_hyphenation_dictionary_name = QStringLiteral("hyphenation-dictionary-name");
inline const QString xml_use_custom_min_values = QStringLiteral("use-custom-min-values");
inline const QString xml_custom_min_word_length = QStringLiteral("custom-min-word-length");
inline const QString xml_custom_min_before_hyphen = QStringLiteral("custom-min-before-hyphen");
inline const QString xml_custom_min_after_hyphen = QStringLiteral("custom-min-after-hyphen");
inline const QString xml_hyphenation_zone = QStringLiteral("hyphenation-zone");
inline const QString xml_hyphenation_limit = QStringLiteral("hyphenation-limit");
// Continuation keys: a paragraph that continues a list item.
inline const QString xml_continuation_level = QStringLiteral("continuation-level");
inline const QString xml_continuation_indent = QStringLiteral("continuation-indent");
inline const QString xml_continuation_margin = QStringLiteral("continuation-margin");

// List keys; one override and one start number per list level 1-9.
inline const QString kListStyleKey = QStringLiteral("listStyle");
inline const QString kListLevel = QStringLiteral("listLevel");
inline const QString kListAttributeOverride_1 = QStringLiteral("ListAttributeOverride_1");
inline const QString kListAttributeOverride_2 = QStringLiteral("ListAttributeOverride_2");
inline const QString kListAttributeOverride_3 = QStringLiteral("ListAttributeOverride_3");
inline const QString kListAttributeOverride_4 = QStringLiteral("ListAttributeOverride_4");
inline const QString kListAttributeOverride_5 = QStringLiteral("ListAttributeOverride_5");
inline const QString kListAttributeOverride_6 = QStringLiteral("ListAttributeOverride_6");
inline const QString kListAttributeOverride_7 = QStringLiteral("ListAttributeOverride_7");
inline const QString kListAttributeOverride_8 = QStringLiteral("ListAttributeOverride_8");
inline const QString kListAttributeOverride_9 = QStringLiteral("ListAttributeOverride_9");
inline const QString kListStartAt_1 = QStringLiteral("ListStartAt_1");
inline const QString kListStartAt_2 = QStringLiteral("ListStartAt_2");
inline const QString kListStartAt_3 = QStringLiteral("ListStartAt_3");
inline const QString kListStartAt_4 = QStringLiteral("ListStartAt_4");
inline const QString kListStartAt_5 = QStringLiteral("ListStartAt_5");
inline const QString kListStartAt_6 = QStringLiteral("ListStartAt_6");
inline const QString kListStartAt_7 = QStringLiteral("ListStartAt_7");
inline const QString kListStartAt_8 = QStringLiteral("ListStartAt_8");
inline const QString kListStartAt_9 = QStringLiteral("ListStartAt_9");

// Section keys.
inline const QString kSectionStyleKey = QStringLiteral("sectionStyleKey");
inline const QString kColumnOrderKey = QStringLiteral("columnOrderKey");
inline const QString kSectionStartOnKey = QStringLiteral("sectionStartOnKey");
inline const QString kSectionTagKey = QStringLiteral("sectionTagKey");
// Section overrides, in group order.
inline const QString kColumnCountOverride = QStringLiteral("columnCountOverride");
inline const QString kBalanceColumnOverride = QStringLiteral("balanceColumnOverride");
inline const QString kColumnGutterWidthOverride = QStringLiteral("columnGutterWidthOverride");
inline const QString kColumnGutterLineTypeOverride = QStringLiteral("columnGutterLineTypeOverride");
inline const QString kColumnGutterLineColorOverride = QStringLiteral("columnGutterLineColorOverride");
inline const QString kColumnGutterLineWidthOverride = QStringLiteral("columnGutterLineWidthOverride");
inline const QString kColumnGutterLineTopDistanceOverride = QStringLiteral("columnGutterLineTopDistanceOverride");
inline const QString kColumnGutterLineBottomDistanceOverride = QStringLiteral("columnGutterLineBottomDistanceOverride");
inline const QString kColumnBackColorOverride = QStringLiteral("columnBackColorOverride");
inline const QString kSpaceAboveColumns = QStringLiteral("spaceAboveColumns");
inline const QString kLineNumbering = QStringLiteral("lineNumbering");
inline const QString kLineNumberingStartAt = QStringLiteral("lineNumberingStartAt");

// Page keys.
inline const QString kPageStyleKey = QStringLiteral("pageStyleKey");
inline const QString kPageNumberingRestartOn = QStringLiteral("pageNumberingRestartOn");
inline const QString kPageNumberingRestartOrigin = QStringLiteral("pageNumberingRestartOrigin");
inline const QString kPageRangeStartOn = QStringLiteral("pageRangeStartOn");
inline const QString kFloatingElementsKey = QStringLiteral("floatingElements");
// Page overrides.
inline const QString kPageNumberTypeOverride = QStringLiteral("pageNumberTypeOverride");
inline const QString kMarginsAndOrientationOverride = QStringLiteral("marginsAndOrientationOverride");
inline const QString kDifferentFirstPageOverride = QStringLiteral("differentFirstPageOverride");
inline const QString kDifferentOddAndEvenPagesOverride = QStringLiteral("differentOddAndEvenPagesOverride");
// Spread-part keys: the same ten properties for odd, even and first pages. The automatic-height
// constants read "HeaderAutoHeight" while their values put "Auto" first.
inline const QString kOddBackgroundColor = QStringLiteral("oddBackgroundColor");
inline const QString kOddBackgroundImage = QStringLiteral("oddBackgroundImage");
inline const QString kOddHeaderVisibleOverride = QStringLiteral("oddHeaderVisibleOverride");
inline const QString kOddHeaderHeightOverride = QStringLiteral("oddHeaderHeightOverride");
inline const QString kOddHeaderAutoHeightOverride = QStringLiteral("oddAutoHeaderHeightOverride");
inline const QString kOddHeaderTextOverride = QStringLiteral("oddHeaderTextOverride");
inline const QString kOddFooterVisibleOverride = QStringLiteral("oddFooterVisibleOverride");
inline const QString kOddFooterHeightOverride = QStringLiteral("oddFooterHeightOverride");
inline const QString kOddFooterAutoHeightOverride = QStringLiteral("oddAutoFooterHeightOverride");
inline const QString kOddFooterTextOverride = QStringLiteral("oddFooterTextOverride");
inline const QString kEvenBackgroundColor = QStringLiteral("evenBackgroundColor");
inline const QString kEvenBackgroundImage = QStringLiteral("evenBackgroundImage");
inline const QString kEvenHeaderVisibleOverride = QStringLiteral("evenHeaderVisibleOverride");
inline const QString kEvenHeaderHeightOverride = QStringLiteral("evenHeaderHeightOverride");
inline const QString kEvenHeaderAutoHeightOverride = QStringLiteral("evenAutoHeaderHeightOverride");
inline const QString kEvenHeaderTextOverride = QStringLiteral("evenHeaderTextOverride");
inline const QString kEvenFooterVisibleOverride = QStringLiteral("evenFooterVisibleOverride");
inline const QString kEvenFooterHeightOverride = QStringLiteral("evenFooterHeightOverride");
inline const QString kEvenFooterAutoHeightOverride = QStringLiteral("evenAutoFooterHeightOverride");
inline const QString kEvenFooterTextOverride = QStringLiteral("evenFooterTextOverride");
inline const QString kFirstPageBackgroundColor = QStringLiteral("firstPageBackgroundColor");
inline const QString kFirstPageBackgroundImage = QStringLiteral("firstPageBackgroundImage");
inline const QString kFirstPageHeaderVisibleOverride = QStringLiteral("firstPageHeaderVisibleOverride");
inline const QString kFirstPageHeaderHeightOverride = QStringLiteral("firstPageHeaderHeightOverride");
inline const QString kFirstPageHeaderAutoHeightOverride = QStringLiteral("firstPageAutoHeaderHeightOverride");
inline const QString kFirstPageHeaderTextOverride = QStringLiteral("firstPageHeaderTextOverride");
inline const QString kFirstPageFooterVisibleOverride = QStringLiteral("firstPageFooterVisibleOverride");
inline const QString kFirstPageFooterHeightOverride = QStringLiteral("firstPageFooterHeightOverride");
inline const QString kFirstPageFooterAutoHeightOverride = QStringLiteral("firstPageAutoFooterHeightOverride");
inline const QString kFirstPageFooterTextOverride = QStringLiteral("firstPageFooterTextOverride");
// Keys of old documents that belong to no group.
inline const QString kPageStyleTypeOverride_deprecated = QStringLiteral("pageStyleTypeOverride");
inline const QString kFirstHeaderVisibleOverride_deprecated = QStringLiteral("firstHeaderVisibleOverride");
inline const QString kFirstFooterVisibleOverride_deprecated = QStringLiteral("firstFooterVisibleOverride");

// Note keys (of a note's attribute dictionary).
inline const QString kNoteStyleKey = QStringLiteral("noteStyle");
// Note overrides, in group order.
inline const QString kNoteReferenceSymbolAttributesOverride = QStringLiteral("noteReferenceSymbolAttributesOverride");
inline const QString kNoteSymbolAttributesOverride = QStringLiteral("noteSymbolAttributesOverride");
inline const QString kNoteSymbolSuffixOverride = QStringLiteral("noteSymbolSuffixOverride");
inline const QString kNoteTextAttributesOverride = QStringLiteral("noteTextAttributesOverride");
inline const QString kNotePositionOverride = QStringLiteral("notePositionOverride");
inline const QString kNoteSplittingPermission = QStringLiteral("noteSplittingPermission");
inline const QString kIndexingTypeOverride = QStringLiteral("indexingTypeOverride");
inline const QString kMaySeparateOverride = QStringLiteral("maySeperateOverride");
inline const QString kSpaceAboveSeperatorOverride = QStringLiteral("spaceAboveSeperatorOverride");
inline const QString kSpaceBelowSeperatorOverride = QStringLiteral("spaceBelowSeperatorOverride");
inline const QString kSeperatorPlacmentOverride = QStringLiteral("seperatorPlacmentOverride");
inline const QString kSeperatorLineTypeOverride = QStringLiteral("seperatorLineTypeOverride");
inline const QString kSeperatorColorOverride = QStringLiteral("seperatorColorOverride");
inline const QString kSeperatorLineWidthOverride = QStringLiteral("seperatorLineWidthOverride");
inline const QString kSeperatorCoverageOverride = QStringLiteral("seperatorCoverageOverride");
// A key of old documents that belongs to no group.
inline const QString kNoteSymbolTabOverride_deprecated = QStringLiteral("noteSymbolTabOverride");

using TQAttributeKeyGroup = std::vector<QString>;

// The groups' keys one after another, in order.
TQAttributeKeyGroup TQAttributeKeyGroupJoining(std::initializer_list<TQAttributeKeyGroup> groups);
// The group holds the key.
bool TQAttributeKeyGroupContains(const TQAttributeKeyGroup& group, const QString& key);

// Character level.
// The four run keys (style, variation, language, marker), the 24 overrides, "characterLanguage".
const TQAttributeKeyGroup& allCharacterAttributeKeys();
const TQAttributeKeyGroup& allCharacterOverrideKeys();
// What a character style variation holds: the 24 override keys.
const TQAttributeKeyGroup& allCharacterStyleAttributeKeys();
// Ligatures, kashida and OpenType features; a new vector on each call.
TQAttributeKeyGroup allCharacterOverridesUnsupportedByRegex();
// Every inline key, the spelling key among them.
const TQAttributeKeyGroup& allInlineAttributes();

// Paragraph level.
// "direction", "paragraph-style", then the 23 paragraph overrides.
const TQAttributeKeyGroup& allParagraphAttributeKeys();
const TQAttributeKeyGroup& allParagraphOverrideKeys();
// The 15 paragraph overrides that do not change how text looks.
const TQAttributeKeyGroup& allNonTextParagraphOverrides();
const TQAttributeKeyGroup& allContinuationAttributeKeys();

// Lists.
const TQAttributeKeyGroup& allListLevelOverrideKeys();
const TQAttributeKeyGroup& allListStartAtKeys();
// "listStyle", "listLevel" (only with withLevel), the nine level overrides, the nine start-at keys.
const TQAttributeKeyGroup& allListAttributeKeys(bool withLevel);

// Sections.
const TQAttributeKeyGroup& allSectionAttributeKeys();
const TQAttributeKeyGroup& allSectionOverrideKeys();
// The gutter-line keys and the column background colour.
const TQAttributeKeyGroup& allCosmeticSectionAttributeKeys();

// Page ranges. allPageAttributeKeys lists each page kind's spread-part keys as background colour,
// background image, header visible, height, auto height, text, then the same for the footer;
// allPageOverrideKeys lists them as background colour, background image, header visible, text,
// height, auto height, then the same for the footer.
const TQAttributeKeyGroup& allPageAttributeKeys();
const TQAttributeKeyGroup& allPageOverrideKeys();
// The ten spread-part keys of one page kind, in the order of allPageAttributeKeys.
const TQAttributeKeyGroup& allOddAttributesOverrides();
const TQAttributeKeyGroup& allEvenAttributesOverrides();
const TQAttributeKeyGroup& allFirstPageAttributesOverrides();
// Header and footer text keys: odd header, odd footer, even header, even footer, first-page
// header, first-page footer; the visibility keys in the same order.
const TQAttributeKeyGroup& allHooterTextOverrideKeys();
const TQAttributeKeyGroup& allHooterVisibilityOverrideKeys();
// "pageStyleKey", "marginsAndOrientationOverride".
const TQAttributeKeyGroup& allNonCosmeticPageAttributeKeys();

// Notes, track changes and index styles.
const TQAttributeKeyGroup& allNoteOverrideKeys();
// Deletion, insertion, then the character, paragraph, list, section and page attribute changes.
const TQAttributeKeyGroup& allTrackChangesAttributes();
// The 40 keys of an index style's display settings.
const TQAttributeKeyGroup& allIndexDisplayAttributeKeys();
// "character-attributes".
const TQAttributeKeyGroup& indexLocatorTypeOptionalAttributes();

// Spread parts. Page kinds: 0 first page, 1 odd, 2 even.
// One property's keys for odd, even and first pages, in that order.
using TQSpreadPartKeyGroup = std::array<QString, 3>;
// Ten groups: background colour, background image, header visible, header height, header auto
// height, header text, footer visible, footer height, footer auto height, footer text.
const std::vector<TQSpreadPartKeyGroup>& spreadPartKeyGroups();
// The group that holds the key; raises kInternalInconsistencyException when none does.
const TQSpreadPartKeyGroup& spreadPartKeyGroupForKey(const QString& key);
// The same property's key for another page kind: "oddHeaderTextOverride" for kind 0 is
// "firstPageHeaderTextOverride". Raises kInternalInconsistencyException for a key of no group or
// an unknown page kind.
QString stringByConvertingSpreadPartAttributeToPageType(const QString& key, int pageType);
// The header (header true) or footer key of one property for a page kind; an unknown kind raises
// kInternalInconsistencyException.
const QString& hooterTextOverrideKeyForPageTypeHeader(int pageType, bool header);
const QString& hooterVisibilityOverrideKeyForPageTypeHeader(int pageType, bool header);
const QString& hooterHeightOverrideKeyForPageTypeHeader(int pageType, bool header);
const QString& hooterAutoHeightOverrideKeyForPageTypeHeader(int pageType, bool header);

}  // namespace kavrit

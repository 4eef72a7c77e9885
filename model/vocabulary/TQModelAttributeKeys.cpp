/*
 * Supplies the ordered lists of attribute keys that belong together, for characters, inline
 * objects, paragraphs, lists, sections, pages, notes, tracked changes and indexes. Larger lists
 * are joined from smaller ones, so a key added to a base list also reaches the lists built from
 * it. Nearly all are built on the first call and then shared by reference. The header, footer and
 * background keys are special: they exist once per page kind in a common ten-slot layout, and the
 * functions at the end translate between page kinds by position in that layout.
 */
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace kavrit {

namespace {

// Index of a spread-part property inside a page kind's ten keys (allPageAttributeKeys order).
enum SpreadPart {
    // The values count from 0 and serve as indexes, so the order here and the order of each row in
    // spreadPartKeysByKind must change together. HeaderText is 5, the sixth key of a row.
    BackgroundColor,
    BackgroundImage,
    HeaderVisible,
    HeaderHeight,
    HeaderAutoHeight,
    HeaderText,
    FooterVisible,
    FooterHeight,
    FooterAutoHeight,
    FooterText,
};

// One page kind's ten keys: the first word of every value.
enum SpreadKind { Odd, Even, FirstPage };

// The rows follow SpreadKind: odd, even, first page. Each row must list its keys in SpreadPart
// order; a swapped pair would make conversions between page kinds answer the key of another part
// without any error.
const std::array<TQAttributeKeyGroup, 3>& spreadPartKeysByKind() {
    static const std::array<TQAttributeKeyGroup, 3> keys = {
        TQAttributeKeyGroup{kOddBackgroundColor, kOddBackgroundImage, kOddHeaderVisibleOverride,
                            kOddHeaderHeightOverride, kOddHeaderAutoHeightOverride, kOddHeaderTextOverride,
                            kOddFooterVisibleOverride, kOddFooterHeightOverride, kOddFooterAutoHeightOverride,
                            kOddFooterTextOverride},
        TQAttributeKeyGroup{kEvenBackgroundColor, kEvenBackgroundImage, kEvenHeaderVisibleOverride,
                            kEvenHeaderHeightOverride, kEvenHeaderAutoHeightOverride, kEvenHeaderTextOverride,
                            kEvenFooterVisibleOverride, kEvenFooterHeightOverride, kEvenFooterAutoHeightOverride,
                            kEvenFooterTextOverride},
        TQAttributeKeyGroup{kFirstPageBackgroundColor, kFirstPageBackgroundImage, kFirstPageHeaderVisibleOverride,
                            kFirstPageHeaderHeightOverride, kFirstPageHeaderAutoHeightOverride,
                            kFirstPageHeaderTextOverride, kFirstPageFooterVisibleOverride,
                            kFirstPageFooterHeightOverride, kFirstPageFooterAutoHeightOverride,
                            kFirstPageFooterTextOverride},
    };
    return keys;
}

// The ten keys of a kind in allPageOverrideKeys order.
TQAttributeKeyGroup spreadPartOverrideOrder(SpreadKind kind) {
    // Differs from the stored order in one respect: the text of a header or footer comes before
    // its height and auto height. Picking by SpreadPart keeps the keys themselves in a single
    // table.
    const TQAttributeKeyGroup& k = spreadPartKeysByKind()[kind];
    return {k[BackgroundColor],  k[BackgroundImage], k[HeaderVisible], k[HeaderText],   k[HeaderHeight],
            k[HeaderAutoHeight], k[FooterVisible],   k[FooterText],    k[FooterHeight], k[FooterAutoHeight]};
}

// Page kind 0 first page, 1 odd, 2 even; -1 for others.
int spreadKindOfPageType(int pageType) {
    // The numbers callers use are not the row indexes: page type 0 maps to row 2, 1 to row 0 and 2
    // to row 1. Never index the table with a page type directly.
    switch (pageType) {
    case 0: return FirstPage;
    case 1: return Odd;
    case 2: return Even;
    default: return -1;
    }
}

// Shared by the four header and footer lookups, which differ only in the pair of parts they pass.
// For page type 1, header false and the text pair, the answer is kOddFooterTextOverride. The
// function name is used only in the error text.
const QString& hooterKey(const char* function, int pageType, SpreadPart headerPart, SpreadPart footerPart,
                         bool header) {
    const int kind = spreadKindOfPageType(pageType);
    // Has to come before the table access, because -1 is no valid row.
    if (kind < 0)
        TQRaise(kInternalInconsistencyException,
                TQFormat(QStringLiteral("%1 unknown page type %2"), function, pageType));
    // Refers into the static table, so the reference stays valid after the call.
    return spreadPartKeysByKind()[kind][header ? headerPart : footerPart];
}

// Searches the groups one by one and answers null for a key that is not a header, footer or
// background key, such as kPageStyleKey. The pointer leads into the static list and stays valid.
const TQSpreadPartKeyGroup* findSpreadPartKeyGroup(const QString& key) {
    for (const TQSpreadPartKeyGroup& group : spreadPartKeyGroups())
        if (std::find(group.begin(), group.end(), key) != group.end()) return &group;
    return nullptr;
}

}  // namespace

// The base list for characters: what a style can define and text can override. Style reference,
// language and marker are left out here and added by allCharacterAttributeKeys, so a key put here
// also becomes a character style key.
const TQAttributeKeyGroup& allCharacterOverrideKeys() {
    static const TQAttributeKeyGroup keys = {
        kCharacterMainFontKey,
        kCharacterMainSizeKey,
        kCharacterSecondaryFontScriptKey,
        kCharacterSecondaryFontKey,
        kCharacterSecondaryFontScaleKey,
        kCharacterDirectionKey,
        kCharacterFillTypeKey,
        kCharacterColorKey,
        kCharacterStrokeTypeKey,
        kCharacterStrokeColorKey,
        kCharacterStrokeWeightKey,
        kCharacterLineTypeKey,
        kCharacterLineStrokeTypeKey,
        kCharacterLineStrokeColorKey,
        kCharacterLineStrokeWeightKey,
        kCharacterBackgroundTypeKey,
        kCharacterBackgroundColorKey,
        kCharacterSupersubKey,
        kCharacterBaselineShiftKey,
        kCharacterTrackingKey,
        kCharacterLigaturesKey,
        kCharacterKashidaKey,
        kCharacterOpenTypeFeatureKey,
        kCharacterCaseTypeKey,
    };
    return keys;
}

// The overrides stand between the keys that are not overrides: style, variation, language and
// marker before them, the deprecated language key last. That makes 4 + 24 + 1 = 29 keys.
const TQAttributeKeyGroup& allCharacterAttributeKeys() {
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({{kCharacterStyleKey, kCharacterStyleVariationKey, kTextLanguageKey, kMarkerKey},
                                    allCharacterOverrideKeys(),
                                    {kCharacterLanguageKey_deprecated}});
    return keys;
}

// Equal in content to the overrides but a separate list, so the two must not be compared by
// address.
const TQAttributeKeyGroup& allCharacterStyleAttributeKeys() {
    static const TQAttributeKeyGroup keys = allCharacterOverrideKeys();
    return keys;
}

// Built anew for each call and owned by the caller, unlike the shared lists around it. All three
// keys are also in allCharacterOverrideKeys.
TQAttributeKeyGroup allCharacterOverridesUnsupportedByRegex() {
    return {kCharacterLigaturesKey, kCharacterKashidaKey, kCharacterOpenTypeFeatureKey};
}

// A single flat list; the two columns are only layout and are read row by row.
const TQAttributeKeyGroup& allInlineAttributes() {
    static const TQAttributeKeyGroup keys = {
        kInlineElementObjectKey, kInlineExternalCitationKey,
        kHyperlinkKey,           kInlineDateKey,
        kInlineBookmarkKey,      kInlineIndexMarkKey,
        kInlineStoryPointKey,    kInlineStringGlyphKey,
        kCustomInlineKey,        kInlineNoteKey,
        kInlineTableKey,         kCharacterSpellingKey,
        kInlineAutotitleKey,     kInlineReferenceKey,
        xml_live_locator,
    };
    return keys;
}

// The base list for paragraphs. The first eight keys concern alignment, margins, tabs and spacing;
// those from xml_x_associated_character_style on are repeated in allNonTextParagraphOverrides, so
// a change there has to be made in both places.
const TQAttributeKeyGroup& allParagraphOverrideKeys() {
    static const TQAttributeKeyGroup keys = {
        xml_alignment,
        xml_margins,
        xml_tab_stops,
        xml_line_spacing,
        xml_space_above,
        xml_space_below,
        xml_space_above_top,
        xml_whitespace_compression_limit,
        xml_x_associated_character_style,
        xml_x_next_style_name,
        xml_keep_lines_together,
        xml_keep_line_together_type,
        xml_keep_first_lines_count,
        xml_keep_last_lines_count,
        xml_keep_next_lines_count,
        xml_hyphenate,
        xml_hyphenation_dictionary_name,
        xml_use_custom_min_values,
        xml_custom_min_word_length,
        xml_custom_min_before_hyphen,
        xml_custom_min_after_hyphen,
        xml_hyphenation_zone,
        xml_hyphenation_limit,
    };
    return keys;
}

// Adds the two keys that are no overrides, the direction and the reference to the style. The
// continuation keys are not included.
const TQAttributeKeyGroup& allParagraphAttributeKeys() {
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({{xml_direction, xml_paragraph_style}, allParagraphOverrideKeys()});
    return keys;
}

// Holds the last fifteen of the paragraph overrides, in the same order. It is written out instead
// of derived, so a key added to the longer list does not appear here by itself.
const TQAttributeKeyGroup& allNonTextParagraphOverrides() {
    static const TQAttributeKeyGroup keys = {
        xml_x_associated_character_style,
        xml_x_next_style_name,
        xml_keep_lines_together,
        xml_keep_line_together_type,
        xml_keep_first_lines_count,
        xml_keep_last_lines_count,
        xml_keep_next_lines_count,
        xml_hyphenate,
        xml_hyphenation_dictionary_name,
        xml_use_custom_min_values,
        xml_custom_min_word_length,
        xml_custom_min_before_hyphen,
        xml_custom_min_after_hyphen,
        xml_hyphenation_zone,
        xml_hyphenation_limit,
    };
    return keys;
}

// Kept apart from the other paragraph lists; code that needs both has to ask for both.
const TQAttributeKeyGroup& allContinuationAttributeKeys() {
    static const TQAttributeKeyGroup keys = {xml_continuation_level, xml_continuation_indent, xml_continuation_margin};
    return keys;
}

// The position carries the list level: element 0 belongs to level 1, element 8 to level 9. Sorting
// or inserting would break a lookup by level.
const TQAttributeKeyGroup& allListLevelOverrideKeys() {
    static const TQAttributeKeyGroup keys = {
        kListAttributeOverride_1, kListAttributeOverride_2, kListAttributeOverride_3,
        kListAttributeOverride_4, kListAttributeOverride_5, kListAttributeOverride_6,
        kListAttributeOverride_7, kListAttributeOverride_8, kListAttributeOverride_9,
    };
    return keys;
}

// Uses the same positions as allListLevelOverrideKeys, so one index addresses the same level in
// both lists.
const TQAttributeKeyGroup& allListStartAtKeys() {
    static const TQAttributeKeyGroup keys = {
        kListStartAt_1, kListStartAt_2, kListStartAt_3, kListStartAt_4, kListStartAt_5,
        kListStartAt_6, kListStartAt_7, kListStartAt_8, kListStartAt_9,
    };
    return keys;
}

// The flag adds only kListLevel, directly after the style key. This shifts the level keys by one:
// kListAttributeOverride_1 is element 1 without it and element 2 with it. Both lists are built on
// the first call, whichever is asked for.
const TQAttributeKeyGroup& allListAttributeKeys(bool withLevel) {
    static const TQAttributeKeyGroup withoutLevelKeys =
        TQAttributeKeyGroupJoining({{kListStyleKey}, allListLevelOverrideKeys(), allListStartAtKeys()});
    static const TQAttributeKeyGroup withLevelKeys =
        TQAttributeKeyGroupJoining({{kListStyleKey, kListLevel}, allListLevelOverrideKeys(), allListStartAtKeys()});
    return withLevel ? withLevelKeys : withoutLevelKeys;
}

// Holds kLineNumbering but not kLineNumberingStartAt, which is an attribute of the section and no
// override.
const TQAttributeKeyGroup& allSectionOverrideKeys() {
    static const TQAttributeKeyGroup keys = {
        kColumnCountOverride,
        kBalanceColumnOverride,
        kColumnGutterWidthOverride,
        kColumnGutterLineTypeOverride,
        kColumnGutterLineColorOverride,
        kColumnGutterLineWidthOverride,
        kColumnGutterLineTopDistanceOverride,
        kColumnGutterLineBottomDistanceOverride,
        kColumnBackColorOverride,
        kSpaceAboveColumns,
        kLineNumbering,
    };
    return keys;
}

// The style, column order, start and tag keys come first and the start number of the line
// numbering comes last, around the eleven overrides: sixteen keys in all.
const TQAttributeKeyGroup& allSectionAttributeKeys() {
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({{kSectionStyleKey, kColumnOrderKey, kSectionStartOnKey, kSectionTagKey},
                                    allSectionOverrideKeys(),
                                    {kLineNumberingStartAt}});
    return keys;
}

// A subset of the section overrides: the gutter line and the column background. Column count,
// balancing, gutter width and the space above the columns are not in it.
const TQAttributeKeyGroup& allCosmeticSectionAttributeKeys() {
    static const TQAttributeKeyGroup keys = {
        kColumnGutterLineTypeOverride,        kColumnGutterLineColorOverride,          kColumnGutterLineWidthOverride,
        kColumnGutterLineTopDistanceOverride, kColumnGutterLineBottomDistanceOverride, kColumnBackColorOverride,
    };
    return keys;
}

// Answers the table row itself, not a copy, so its order is that of SpreadPart.
const TQAttributeKeyGroup& allOddAttributesOverrides() { return spreadPartKeysByKind()[Odd]; }

const TQAttributeKeyGroup& allEvenAttributesOverrides() { return spreadPartKeysByKind()[Even]; }

// The first page is the last row of the table, although its page type number is 0.
const TQAttributeKeyGroup& allFirstPageAttributesOverrides() { return spreadPartKeysByKind()[FirstPage]; }

// Nine keys of the page as a whole, then ten for each page kind in table order, 39 together.
// Within a page kind the heights precede the text, unlike in allPageOverrideKeys.
const TQAttributeKeyGroup& allPageAttributeKeys() {
    static const TQAttributeKeyGroup keys = TQAttributeKeyGroupJoining(
        {{kPageStyleKey, kPageNumberingRestartOn, kPageNumberingRestartOrigin, kPageRangeStartOn, kFloatingElementsKey,
          kPageNumberTypeOverride, kMarginsAndOrientationOverride, kDifferentFirstPageOverride,
          kDifferentOddAndEvenPagesOverride},
         allOddAttributesOverrides(),
         allEvenAttributesOverrides(),
         allFirstPageAttributesOverrides()});
    return keys;
}

// Leaves out the style reference, the page numbering restarts, the range start and the floating
// elements. The 4 + 30 remaining keys use the override order, in which the text precedes the
// heights, so positions cannot be carried over from allPageAttributeKeys.
const TQAttributeKeyGroup& allPageOverrideKeys() {
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({{kPageNumberTypeOverride, kMarginsAndOrientationOverride,
                                     kDifferentFirstPageOverride, kDifferentOddAndEvenPagesOverride},
                                    spreadPartOverrideOrder(Odd),
                                    spreadPartOverrideOrder(Even),
                                    spreadPartOverrideOrder(FirstPage)});
    return keys;
}

// Header and footer alternate, for odd, even and first page in turn.
const TQAttributeKeyGroup& allHooterTextOverrideKeys() {
    static const TQAttributeKeyGroup keys = {kOddHeaderTextOverride,       kOddFooterTextOverride,
                                             kEvenHeaderTextOverride,      kEvenFooterTextOverride,
                                             kFirstPageHeaderTextOverride, kFirstPageFooterTextOverride};
    return keys;
}

// Runs parallel to allHooterTextOverrideKeys: the same index means the same header or footer in
// both, for example index 3 for the footer of even pages.
const TQAttributeKeyGroup& allHooterVisibilityOverrideKeys() {
    static const TQAttributeKeyGroup keys = {kOddHeaderVisibleOverride,       kOddFooterVisibleOverride,
                                             kEvenHeaderVisibleOverride,      kEvenFooterVisibleOverride,
                                             kFirstPageHeaderVisibleOverride, kFirstPageFooterVisibleOverride};
    return keys;
}

// Both keys are also in allPageAttributeKeys. This is a short list of its own, so a new page key
// is not included unless it is added here.
const TQAttributeKeyGroup& allNonCosmeticPageAttributeKeys() {
    static const TQAttributeKeyGroup keys = {kPageStyleKey, kMarginsAndOrientationOverride};
    return keys;
}

// Covers the symbols, texts and placement of notes as well as the separator line. A few keys lack
// "Override" in their names, such as kNoteSplittingPermission, yet belong to the list.
const TQAttributeKeyGroup& allNoteOverrideKeys() {
    static const TQAttributeKeyGroup keys = {
        kNoteReferenceSymbolAttributesOverride,
        kNoteSymbolAttributesOverride,
        kNoteSymbolSuffixOverride,
        kNoteTextAttributesOverride,
        kNotePositionOverride,
        kNoteSplittingPermission,
        kIndexingTypeOverride,
        kMaySeparateOverride,
        kSpaceAboveSeperatorOverride,
        kSpaceBelowSeperatorOverride,
        kSeperatorPlacmentOverride,
        kSeperatorLineTypeOverride,
        kSeperatorColorOverride,
        kSeperatorLineWidthOverride,
        kSeperatorCoverageOverride,
    };
    return keys;
}

// Two keys for deleted and inserted text, then one for changed attributes at each level:
// character, paragraph, list, section and page.
const TQAttributeKeyGroup& allTrackChangesAttributes() {
    static const TQAttributeKeyGroup keys = {
        kCharacterDeletionKey, kCharacterInsertionKey,   kCharacterAttributesChange, kParagraphAttributesChange,
        kListAttributesChange, kSectionAttributesChange, kPageAttributesChange};
    return keys;
}

// The keys are spelled out here as literals instead of named constants, so the list is the place
// to look when a key is to be added.
const TQAttributeKeyGroup& allIndexDisplayAttributeKeys() {
    static const TQAttributeKeyGroup keys = [] {
        // The spelling is part of each key. One entry has "seperator" where its neighbours have
        // "separator"; changing it would make it a different key.
        static const char* const names[] = {
            "index-language",
            "index-sorting-type",
            "index-group-on",
            "index-group-heading-format",
            "index-group-heading-paragraph-attributes",
            "index-group-heading-on-separate-line",
            "index-group-numbers-and-symbols-group-handling",
            "index-group-numbers-heading",
            "index-group-symbols-heading",
            "index-group-numbers-and-symbols-heading",
            "index-heading-on",
            "index-character-attributes",
            "index-section-attributes",
            "index-paragraph-attributes",
            "index-layout-type",
            "index-layout-run-in-first",
            "index-layout-run-in-first-separator",
            "index-layout-run-in-from-level",
            "index-layout-indent-major-records",
            "index-layout-run-in-separator",
            "index-layout-run-in-seperator-no-locators",
            "index-layout-level-attributes",
            "index-layout-last-level-indent-on",
            "index-layout-last-level-indent",
            "index-layout-last-level-run-over",
            "index-xref-see-prefix",
            "index-xref-see-also-prefix",
            "index-xref-from-main-format",
            "index-xref-from-main-capitalize",
            "index-xref-from-sub-format",
            "index-xref-from-sub-capitalize",
            "index-xref-to-main-format",
            "index-xref-to-sub-format",
            "index-xref-to-sub-same-name-on",
            "index-xref-to-sub-same-name-format",
            "index-locator-range-abbreviation-type",
            "index-locator-prefix",
            "index-locator-separator",
            "index-locator-range-separator",
            "index-locator-type-attributes",
        };
        TQAttributeKeyGroup group;
        group.reserve(std::size(names));
        // The names are plain ASCII, for which the Latin-1 conversion is exact.
        for (const char* name : names) group.push_back(QString::fromLatin1(name));
        return group;
    }();
    return keys;
}

// A list with a single key, in the same form as the others so that it can be joined and searched
// like them.
const TQAttributeKeyGroup& indexLocatorTypeOptionalAttributes() {
    static const TQAttributeKeyGroup keys = {QStringLiteral("character-attributes")};
    return keys;
}

// Turns the table around: instead of ten parts per page kind, one group of three page kinds per
// part. Group 5 holds kOddHeaderTextOverride, kEvenHeaderTextOverride and
// kFirstPageHeaderTextOverride, in that order.
const std::vector<TQSpreadPartKeyGroup>& spreadPartKeyGroups() {
    static const std::vector<TQSpreadPartKeyGroup> groups = [] {
        const auto& byKind = spreadPartKeysByKind();
        std::vector<TQSpreadPartKeyGroup> result;
        // The bound is taken from the odd row, so all three rows must have the same length. The
        // order inside a group has to remain that of SpreadKind, because the conversion below
        // indexes groups with it.
        for (std::size_t part = 0; part < byKind[Odd].size(); ++part)
            result.push_back({byKind[Odd][part], byKind[Even][part], byKind[FirstPage][part]});
        return result;
    }();
    return groups;
}

// For keys known to be header, footer or background keys; any other key raises an exception
// instead of giving an empty group. The reference leads into the static list.
const TQSpreadPartKeyGroup& spreadPartKeyGroupForKey(const QString& key) {
    if (const TQSpreadPartKeyGroup* group = findSpreadPartKeyGroup(key)) return *group;
    TQRaise(kInternalInconsistencyException,
            TQFormat(QStringLiteral("spreadPartKeyGroupForKey couldn't group for key: %1"), key));
}

// Finds the same part for another page kind: kOddFooterTextOverride with page type 0 gives row 2
// of its group, kFirstPageFooterTextOverride. A key that already belongs to the wanted page kind
// comes back unchanged.
QString stringByConvertingSpreadPartAttributeToPageType(const QString& key, int pageType) {
    const TQSpreadPartKeyGroup* group = findSpreadPartKeyGroup(key);
    if (!group)
        TQRaise(
            kInternalInconsistencyException,
            TQFormat(QStringLiteral("stringByConvertingSpreadPartAttributeToPageType no key group for key %1"), key));
    // The key has been checked by now, so a call with both a wrong key and a wrong page type
    // reports the key.
    const int kind = spreadKindOfPageType(pageType);
    if (kind < 0)
        TQRaise(
            kInternalInconsistencyException,
            TQFormat(QStringLiteral("stringByConvertingSpreadPartAttributeToPageType unknown page type %1"), pageType));
    return (*group)[kind];
}

// Page type 2 with header true gives kEvenHeaderTextOverride; a page type outside 0-2 raises an
// exception, as in the three lookups that follow.
const QString& hooterTextOverrideKeyForPageTypeHeader(int pageType, bool header) {
    return hooterKey("hooterTextOverrideKeyForPageType", pageType, HeaderText, FooterText, header);
}

// Its answers are the keys listed in allHooterVisibilityOverrideKeys.
const QString& hooterVisibilityOverrideKeyForPageTypeHeader(int pageType, bool header) {
    return hooterKey("hooterVisibilityOverrideKeyForPageType", pageType, HeaderVisible, FooterVisible, header);
}

// Concerns the height itself; whether the height is automatic is a separate key with its own
// lookup.
const QString& hooterHeightOverrideKeyForPageTypeHeader(int pageType, bool header) {
    return hooterKey("hooterHeightOverrideKeyForPageType", pageType, HeaderHeight, FooterHeight, header);
}

// The two parts passed must be a header and footer pair of the same property, since nothing in the
// shared helper checks that they belong together.
const QString& hooterAutoHeightOverrideKeyForPageTypeHeader(int pageType, bool header) {
    return hooterKey("hooterAutoHeightOverrideKeyForPageType", pageType, HeaderAutoHeight, FooterAutoHeight, header);
}

// Appends the groups in the order given and removes no duplicates: a key present in two groups
// appears twice. The result is a new list, independent of its sources.
TQAttributeKeyGroup TQAttributeKeyGroupJoining(std::initializer_list<TQAttributeKeyGroup> groups) {
    TQAttributeKeyGroup keys;
    for (const TQAttributeKeyGroup& group : groups) keys.insert(keys.end(), group.begin(), group.end());
    return keys;
}

// An exact, case-sensitive comparison with each key in turn. The time grows with the length of the
// group, which matters when it is called in a loop over many keys.
bool TQAttributeKeyGroupContains(const TQAttributeKeyGroup& group, const QString& key) {
    return std::find(group.begin(), group.end(), key) != group.end();
}

}  // namespace kavrit

/*
 * Applies, removes or replaces character and paragraph attributes over a range, and repeats the
 * same operation in the texts held by inline elements. The deep functions pack their arguments
 * into a TQDeepApplyCall and hand it to deepApplyBottleneck, which runs the matching flat
 * operation on the string itself and then, if asked, dig. dig looks for placeholder characters,
 * and digAt sends a copy of the nested text back through deepApplyBottleneck and stores a rebuilt
 * object as the new attribute value. Nothing is kept between calls: the change author and time
 * stamp travel in the options, so nested texts are tracked like the outer one.
 */
#include "model/strings/TQSADeepAttributeApplication.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQRangingAttributes.h"
#include "model/strings/TQSATrackChanges.h"
#include "model/strings/TQSegmentNavigation.h"

#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQTextLanguage.h"

#include <QDateTime>

#include <algorithm>
#include <functional>

namespace kavrit {

namespace {

// The inline elements whose texts character operations enter; tables are added when asked for.
constexpr std::uint32_t kCharacterDiggingPlaces = TQDiggingPlaceAutotitle | TQDiggingPlaceCitation |
                                                  TQDiggingPlaceHyperlink | TQDiggingPlaceCrossReference |
                                                  TQDiggingPlaceGraphicObject;

char16_t unitAt(const AttributedString& s, std::uint64_t i) { return s.unitAtIndex(i); }

// An absent value reads as 0, so callers cannot tell a missing key from a stored 0.
std::int32_t enumValue(const Dictionary& attributes, const QString& key) {
    const auto* value = attributes.valueForKey<TQEnum>(key);
    return value ? value->value() : 0;
}

// Calls fn with each run of the range (its longest effective range clipped to the range) and a
// copy of its attributes.
void forEachRun(AttributedString& s, Range range, const std::function<void(Range, const Dictionary&)>& fn) {
    // Checked before the first call of fn, so that a bad range raises while the string is still
    // unchanged.
    TQRaiseIfRangeOutsideString(s, range, "deep attribute application");
    for (std::uint64_t offset = range.location; offset < range.end();) {
        Range run;
        const AttributedString::Attributes attributes =
            s.attributesAtIndexLongestEffectiveRangeInRange(offset, &run, range);
        // fn writes to s while it is still reading the old values, so it gets a copy that its own
        // writes cannot alter. Pointers it takes from the copy also stay valid for the whole call.
        const Dictionary copy(*attributes);
        fn(run, copy);
        // The offset moves on by at least one character even if the run came back empty, otherwise
        // the loop could stay in place.
        offset = std::max(run.end(), offset + 1);
    }
}

// Calls fn with each paragraph from the range's start while it starts before the range's end (the
// last may reach past it) and a copy of the attributes at its start.
void forEachParagraph(AttributedString& s, Range range, const std::function<void(Range, const Dictionary&)>& fn) {
    // The first piece starts at range.location even when that lies inside a paragraph, and the
    // last one is not clipped. With paragraphs ending at 10 and 25 and the range {3, 10}, fn gets
    // {3, 7} and then {10, 15}, because 10 is still below the range's end of 13.
    TQRaiseIfRangeOutsideString(s, range, "deep attribute application");
    for (std::uint64_t offset = range.location; offset < range.end();) {
        const std::uint64_t end = std::max(findParagraphEnd(s, offset), offset + 1);
        // Only the attributes of the piece's first character are read, and they stand for the
        // whole paragraph. A key that first appears later in the paragraph is not seen by fn.
        const Dictionary copy(*s.attributesAtIndex(offset));
        fn(Range{offset, end - offset}, copy);
        offset = end;
    }
}

// The pointer is borrowed from the dictionary, so the dictionary must outlive its use.
const TQCharacterStyle* characterStyleOf(const Dictionary& attributes) {
    return attributes.valueForKey<TQCharacterStyle>(kCharacterStyleKey);
}

// Writes the language of the style's variation as an attribute of the run itself. Without a style,
// or when the style names no language, the run keeps the language it has. Callers remove the
// overrides first, so that this removal cannot take the new language away again.
void setLanguageOfStyle(AttributedString& s, const TQCharacterStyle* style, std::int32_t variation, Range run) {
    if (!style) return;
    const Ref<const TQTextLanguage> language = style->textLanguageInVariation(variation);
    if (language && !language->isNone()) s.addAttributeValueRange(kTextLanguageKey, language, run);
}

// ---- Digging

// Runs the bottleneck over a copy of an inline's text: character operations only, one level deep.
Ref<AttributedString> changedInlineText(const AttributedString& text, const TQDeepApplyCall& call,
                                        const TQDeepApplyOptions& options) {
    // The text belongs to an object reached through a const reference, so the operation works on a
    // copy and the caller builds a new object around it. Passing false for digging is what stops
    // the descent: a citation inside a title, for example, keeps its own text. The author and time
    // stamp stay in the options, so the change is tracked inside the copy as well.
    const auto copy = makeRef<AttributedString>(text);
    TQDeepApplyOptions inner = options;
    inner.digInTables = false;
    TQDeepApplyCall innerCall = call;
    innerCall.paragraphAttribute = false;
    deepApplyBottleneck(*copy, innerCall, Range{0, copy->length()}, false, inner);
    return copy;
}

bool isEmptyDictionary(const Ref<const Dictionary>& d) { return !d || d->isEmpty(); }

// Visits the digging place at f; answers where the search goes on.
std::uint64_t digAt(AttributedString& s, std::uint64_t f, const TQDeepApplyCall& call,
                    const TQDeepApplyOptions& options) {
    // dig lets a paragraph operation stop only at tables, so the inline cases below are reached by
    // character operations and paragraph attributes get into table cells alone.
    const bool character = !call.paragraphAttribute;
    switch (unitAt(s, f)) {
    case TQReferenceCharacter: {
        const auto reference = refCast<const TQReference>(s.attributeAtIndex(kInlineReferenceKey, f));
        if (!reference) return f + 1;
        // A reference can cover several placeholder characters that carry one object. The new
        // object must go over the whole extent, because writing it at f alone would split the run
        // in two.
        const Range extent = getReferenceRangeAtOffset(s, f);
        if (character && reference->format()) {
            std::vector<Ref<const AttributedString>> components = reference->format()->styledComponants();
            if (!components.empty()) {
                // Null components stay where they are, so the list handed to the new format has
                // the same length and order as the old one.
                for (Ref<const AttributedString>& component : components)
                    if (component) component = changedInlineText(*component, call, options);
                const Ref<const TQReferenceFormat> format =
                    reference->format()->formatWithNewStyledComponants(components);
                s.addAttributeValueRange(kInlineReferenceKey, reference->referenceWithNewFormat(format), extent);
            }
        }
        // The search goes on after the whole run, otherwise the operation would be applied again
        // at its next character. With a run {5, 3} and a range starting at 6, the placeholder is
        // found at 6, the object is replaced over 5 to 7 and the search resumes at 8. The maximum
        // keeps the search moving if the extent is empty.
        return std::max(extent.end(), f + 1);
    }
    case TQAutotitleCharacter: {
        const Range extent = getAutotitleRangeAtOffset(s, f);
        // Titles are entered only when the options bring an autotitle flow. Without one the
        // autotitle is stepped over unchanged.
        if (options.autotitleFlow && character) {
            const auto autotitle = refCast<const TQAutotitle>(s.attributeAtIndex(kInlineAutotitleKey, f));
            if (autotitle && autotitle->attributedTitle()) {
                const Ref<const TQAutotitleFlow> flow =
                    options.autotitleFlow->autotitleFlowForSpec(autotitle->streamSpec());
                const Ref<const TQAutotitleFormat> format = flow ? flow->regularFormat() : nullptr;
                // The title's own text is changed for a marker operation, or when the flow's
                // regular format has no attributes for the title element. If the format does have
                // such attributes, other operations leave the title as it is. A missing flow or
                // format counts as having none, so the title is changed then.
                if (call.markerOperation || !format || isEmptyDictionary(format->titleElementAttributes())) {
                    const Ref<AttributedString> title = changedInlineText(*autotitle->attributedTitle(), call, options);
                    if (const auto changed = autotitle->autotitleByReplacingAttributedTitleModelStringLength(
                            title, autotitle->modelStringLength()))
                        s.addAttributeValueRange(kInlineAutotitleKey, changed, extent);
                }
            }
        }
        return std::max(extent.end(), f + 1);
    }
    case TQCitationCharacter: {
        const auto citation = refCast<const TQExternalCitation>(s.attributeAtIndex(kInlineExternalCitationKey, f));
        if (!citation) return f + 1;
        const Range extent = getCitationRangeAtOffset(s, f);
        const Ref<const AttributedString> rendered = citation->renderedString();
        // A rendered text of one unit or less is left alone, and so is a citation that answers no
        // changed object. The hyperlink case applies the same length test to its display text.
        if (character && rendered && rendered->length() > 1)
            if (const auto changed =
                    citation->citationBySettingNewRenderedString(changedInlineText(*rendered, call, options)))
                s.addAttributeValueRange(kInlineExternalCitationKey, changed, extent);
        return std::max(extent.end(), f + 1);
    }
    case TQHyperlinkCharacter: {
        const auto hyperlink = refCast<const TQHyperlink>(s.attributeAtIndex(kHyperlinkKey, f));
        if (!hyperlink) return f + 1;
        const Range extent = getHyperlinkRangeAtOffset(s, f);
        const Ref<const AttributedString>& display = hyperlink->displayText();
        if (character && display && display->length() > 1)
            s.addAttributeValueRange(
                kHyperlinkKey, hyperlink->hyperlinkBySettingDisplayText(*changedInlineText(*display, call, options)),
                extent);
        return std::max(extent.end(), f + 1);
    }
    case TQGraphicObjectCharacter: {
        if (const auto box = refCast<const TQTextBox>(s.attributeAtIndex(kInlineElementObjectKey, f))) {
            if (const Ref<const AttributedString> text = box->text()) {
                const auto copy = makeRef<AttributedString>(*text);
                TQDeepApplyOptions inner = options;
                // The text of a box is changed one level deep as well: digging is switched off in
                // the call below, so inline elements and tables inside the box are not entered.
                inner.digInTables = false;
                inner.autotitleFlow = nullptr;
                deepApplyBottleneck(*copy, call, Range{0, copy->length()}, false, inner);
                s.addAttributeValueRange(kInlineElementObjectKey, box->textBoxByReplacingText(*copy), Range{f, 1});
            }
        }
        return f + 1;
    }
    // Tables are handled one placeholder character at a time, so the new value is written over {f,
    // 1} and not over a longer run as for references.
    case TQTableCharacter: {
        const auto table = refCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, f));
        if (!table || table->cells().empty()) return f + 1;
        Ref<TQTable> copy;
        TQDeepApplyOptions inner = options;
        // Cells are dug into, unlike the other nested texts, so a hyperlink in a cell is reached
        // too. Clearing digInTables limits this to one level of tables: a table inside a cell is
        // stepped over.
        inner.digInTables = false;
        for (std::size_t i = 0; i < table->cells().size(); ++i) {
            const Ref<const TQTableCell>& cell = (copy ? copy->cells() : table->cells())[i];
            if (!cell || !cell->contents()) continue;
            const auto contents = makeRef<AttributedString>(*cell->contents());
            deepApplyBottleneck(*contents, call, Range{0, contents->length()}, true, inner);
            // The table is copied at the first cell that has contents, and later cells are then
            // read from and written to that one copy. A table in which no cell has contents keeps
            // its old object.
            if (!copy) {
                copy = table->copy();
                s.addAttributeValueRange(kInlineTableKey, copy, Range{f, 1});
            }
            copy->cells()[i]->willChangeContents()->setAttributedString(*contents);
        }
        return f + 1;
    }
    default: return f + 1;
    }
}

void dig(AttributedString& s, const TQDeepApplyCall& call, Range range, const TQDeepApplyOptions& options) {
    // For a paragraph operation the mask starts empty, so without digInTables there is nothing to
    // look for and the search is skipped.
    std::uint32_t mask = call.paragraphAttribute ? 0u : kCharacterDiggingPlaces;
    if (options.digInTables) mask |= TQDiggingPlaceTable;
    if (mask == 0) return;
    for (std::uint64_t position = range.location; position < range.end();) {
        const std::uint64_t found = searchForNextDigginingPlace(s, mask, position, false);
        // Only the placeholder that is found has to lie inside the range. An inline that begins
        // inside and runs past the end is changed as a whole, since its characters share one
        // object.
        if (found == kNotFound || found >= range.end()) return;
        position = digAt(s, found, call, options);
    }
}

// The value over the range, or the key removed where the value is null.
void setOrRemoveAttribute(AttributedString& s, const QString& key, const ObjectRef& value, Range range) {
    if (value)
        s.addAttributeValueRange(key, value, range);
    else
        s.removeAttributeRange(key, range);
}

}  // namespace

// Seconds since the start of 2001 in UTC, with milliseconds as the fraction: 90500 ms after that
// moment gives 90.5. The value follows the system clock, so it can go backwards when the clock is
// set back.
double TQCurrentTimeStamp() {
    static const qint64 reference = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch() - reference) / 1000.0;
}

// ---- Flat operations

void applyCharacterAttributeKeyRange(AttributedString& s, const ObjectRef& value, const QString& key, Range range,
                                     const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    const auto set = [&](Range r) { setOrRemoveAttribute(s, key, value, r); };
    // Without an author nothing has to be recorded, so the range is written in one step and its
    // runs are not looked at.
    if (!changeAuthor) {
        TQRaiseIfRangeOutsideString(s, range, "applyCharacterAttribute:key:range:changeAuthor:timeStamp:");
        set(range);
        return;
    }
    // A change is recorded together with the attributes that were there before, and these differ
    // from run to run, so each run is asked about separately. A false answer leaves that run
    // unchanged and the walk goes on.
    forEachRun(s, range, [&](Range run, const Dictionary& attributes) {
        if (doCharacterTrackChangesInRange(s, run, attributes, changeAuthor, timeStamp)) set(run);
    });
}

void applyParagraphAttributeKeyRange(AttributedString& s, const ObjectRef& value, const QString& key, Range range,
                                     const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    const auto set = [&](Range r) { setOrRemoveAttribute(s, key, value, r); };
    if (!changeAuthor) {
        TQRaiseIfRangeOutsideString(s, range, "applyParagraphAttribute:key:range:changeAuthor:timeStamp:");
        set(range);
        return;
    }
    // Whole pieces from forEachParagraph are written here, so the last paragraph is changed up to
    // its end even when the range stops inside it, whereas the path without an author writes
    // exactly the range. Ranges made of whole paragraphs give the same extent on both paths.
    forEachParagraph(s, range, [&](Range paragraph, const Dictionary& attributes) {
        if (doParagraphTrackChangesInRange(s, paragraph, attributes, changeAuthor, timeStamp)) set(paragraph);
    });
}

void removeCharacterAttributesRange(AttributedString& s, const TQAttributeKeyGroup& keys, Range range,
                                    const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    if (!changeAuthor) {
        TQRaiseIfRangeOutsideString(s, range, "removeCharacterAttributes:range:changeAuthor:timeStamp:");
        s.removeAttributesRange(keys, range);
        return;
    }
    forEachRun(s, range, [&](Range run, const Dictionary& attributes) {
        // Text already marked as deleted keeps its attributes while changes are tracked.
        if (attributes.containsKey(kCharacterDeletionKey)) return;
        bool recorded = false;
        for (const QString& key : keys) {
            if (!attributes.containsKey(key)) continue;
            // The change is recorded once per run, before the first removal and from the copied
            // attributes, however many keys are removed. A run that has none of the keys gets no
            // record.
            if (!recorded) {
                recorded = true;
                doCharacterTrackChangesInRange(s, run, attributes, changeAuthor, timeStamp);
            }
            s.removeAttributeRange(key, run);
        }
    });
}

void removeParagraphAttributesRange(AttributedString& s, const TQAttributeKeyGroup& keys, Range range,
                                    const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    if (!changeAuthor) {
        TQRaiseIfRangeOutsideString(s, range, "removeParagraphAttributes:range:changeAuthor:timeStamp:");
        s.removeAttributesRange(keys, range);
        return;
    }
    forEachParagraph(s, range, [&](Range paragraph, const Dictionary& attributes) {
        bool asked = false;
        for (const QString& key : keys) {
            if (!attributes.containsKey(key)) continue;
            // Tracking is asked once per paragraph, and only if one of the keys is present. A
            // refusal leaves this paragraph with all its keys, and the next one is still visited.
            if (!asked) {
                asked = true;
                if (!doParagraphTrackChangesInRange(s, paragraph, attributes, changeAuthor, timeStamp)) return;
            }
            s.removeAttributeRange(key, paragraph);
        }
    });
}

void replaceCharacterAttributesFromGroupWithAttributesRange(AttributedString& s, const TQAttributeKeyGroup& group,
                                                            const Dictionary& attributes, Range range,
                                                            const Ref<const TQChangeAuthor>& changeAuthor,
                                                            double timeStamp) {
    if (!changeAuthor) {
        replaceAttributesFromGroupWithAttributesRange(s, group, attributes, range);
        return;
    }
    // The removal has to come first, because it would otherwise take away new values whose keys
    // are in the group. Each application walks the runs again and so sees the attributes as the
    // earlier steps left them. Keys outside the group are applied too.
    removeCharacterAttributesRange(s, group, range, changeAuthor, timeStamp);
    for (const auto& [key, value] : attributes)
        applyCharacterAttributeKeyRange(s, value, key, range, changeAuthor, timeStamp);
}

void replaceParagraphAttributesFromGroupWithAttributesRange(AttributedString& s, const TQAttributeKeyGroup& group,
                                                            const Dictionary& attributes, Range range,
                                                            const Ref<const TQChangeAuthor>& changeAuthor,
                                                            double timeStamp) {
    if (!changeAuthor) {
        replaceAttributesFromGroupWithAttributesRange(s, group, attributes, range);
        return;
    }
    // The same order as for characters: the old values of the group go before the new ones are
    // set.
    removeParagraphAttributesRange(s, group, range, changeAuthor, timeStamp);
    for (const auto& [key, value] : attributes)
        applyParagraphAttributeKeyRange(s, value, key, range, changeAuthor, timeStamp);
}

void applyCharacterStyleRangeSmart(AttributedString& s, const Ref<const TQCharacterStyle>& style, Range range,
                                   bool smart, const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    // Runs are visited one by one even without an author, because the variation is chosen from
    // what each run carries.
    forEachRun(s, range, [&](Range run, const Dictionary& attributes) {
        if (!doCharacterTrackChangesInRange(s, run, attributes, changeAuthor, timeStamp)) return;
        const TQCharacterStyleVariation* variation =
            attributes.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
        if (smart && style) {
            // The run's main font, line type and superscript or subscript value are condensed into
            // one matching value, for which the style is asked for a variation of its own. A
            // variation found this way can keep the look of the overrides that are removed below.
            // A value of 0 skips the matching, and the run's present variation stays in force.
            const std::uint64_t matching =
                TQCharacterStyle::calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(
                    attributes.valueForKey<TQCharacterFont>(kCharacterMainFontKey),
                    enumValue(attributes, kCharacterLineTypeKey), enumValue(attributes, kCharacterSupersubKey));
            if (matching != 0) {
                variation = style->matchVariationWithVariationMatcingValue(matching);
                if (variation) s.addAttributeValueRange(kCharacterStyleVariationKey, ObjectRef(variation), run);
            }
        }
        // Overrides would hide the new style, so they are removed before it is set. This happens
        // with a null style too, where the style key is then removed and the language is left
        // alone.
        s.removeAttributesRange(allCharacterOverrideKeys(), run);
        setLanguageOfStyle(s, style.get(), variation ? variation->value() : 0, run);
        if (style)
            s.addAttributeValueRange(kCharacterStyleKey, style, run);
        else
            s.removeAttributeRange(kCharacterStyleKey, run);
    });
}

void applyVariationRange(AttributedString& s, const TQCharacterStyleVariation* variation, Range range,
                         const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    forEachRun(s, range, [&](Range run, const Dictionary& attributes) {
        if (!doCharacterTrackChangesInRange(s, run, attributes, changeAuthor, timeStamp)) return;
        if (variation)
            s.addAttributeValueRange(kCharacterStyleVariationKey, ObjectRef(variation), run);
        else
            s.removeAttributeRange(kCharacterStyleVariationKey, run);
        s.removeAttributesRange(allCharacterOverrideKeys(), run);
        // The style comes from the copied attributes, as this operation does not change it. A null
        // variation takes the style's language in variation 0.
        setLanguageOfStyle(s, characterStyleOf(attributes), variation ? variation->value() : 0, run);
    });
}

void applyCharacterFontRangeIsMainFontApplyByResolving(AttributedString& s, const Ref<const TQCharacterFont>& font,
                                                       Range range, bool isMainFont, bool applyByResolving,
                                                       const Ref<const TQChangeAuthor>& changeAuthor,
                                                       double timeStamp) {
    const QString& key = isMainFont ? kCharacterMainFontKey : kCharacterSecondaryFontKey;
    forEachRun(s, range, [&](Range run, const Dictionary& attributes) {
        Ref<const TQCharacterFont> current;
        // With resolving, the conversion starts from the font that the resolver answers for the
        // run's attributes. Without it, only a font stored directly on the run under the key
        // counts.
        if (applyByResolving)
            current = isMainFont ? resolveMainFont(attributes) : resolveSecondaryFont(attributes);
        else
            current = refCast<const TQCharacterFont>(attributes.objectForKey(key));
        // A run without a current font takes the given font as it is.
        const Ref<const TQCharacterFont> converted = current ? current->convertByApplyingCharacterFont(font) : font;
        // The same object coming back means that nothing changed, so the run gets neither a new
        // value nor a tracked change.
        if (converted && converted.get() != current.get())
            applyNewCharacterFontFontKeyRangeOldAttributes(s, converted, key, run, attributes, changeAuthor, timeStamp);
    });
}

void applyNewCharacterFontFontKeyRangeOldAttributes(AttributedString& s, const Ref<const TQCharacterFont>& font,
                                                    const QString& fontKey, Range range,
                                                    const Dictionary& oldAttributes,
                                                    const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    // A font object that says it is the null font asks for the override to be removed. The
    // reference itself must not be null, because it is used here without a test.
    if (font->isNullFont()) {
        // Removing the font is tracked like any removal of an override.
        if (changeAuthor && (!oldAttributes.containsKey(fontKey) ||
                             !doCharacterTrackChangesInRange(s, range, oldAttributes, changeAuthor, timeStamp)))
            return;
        s.removeAttributeRange(fontKey, range);
        return;
    }
    if (!doCharacterTrackChangesInRange(s, range, oldAttributes, changeAuthor, timeStamp)) return;
    s.addAttributeValueRange(fontKey, font, range);
}

// Replaces generic fonts set on runs by concrete ones. It takes no author and asks for no
// tracking, so the text changes without a record.
void resolveGenericFontsInRange(AttributedString& s, Range range) {
    forEachRun(s, range, [&](Range run, const Dictionary& attributes) {
        for (const bool main : {true, false}) {
            const QString& key = main ? kCharacterMainFontKey : kCharacterSecondaryFontKey;
            const auto* font = attributes.valueForKey<TQCharacterFont>(key);
            if (!font || !font->isGenericFont()) continue;
            Ref<const TQCharacterFont> resolved;
            // The generic font is applied on top of the style's font in the run's variation. If
            // the run has no style, or the style has no such font, there is nothing to build on
            // and the generic override is removed.
            if (const TQCharacterStyle* style = characterStyleOf(attributes)) {
                const std::int32_t variation = enumValue(attributes, kCharacterStyleVariationKey);
                const Ref<const TQCharacterFont> styleFont =
                    main ? style->mainFontInVariation(variation) : style->secondaryFontInVariation(variation);
                if (styleFont) resolved = styleFont->convertByApplyingCharacterFont(Ref<const TQCharacterFont>(font));
            }
            if (resolved)
                s.addAttributeValueRange(key, resolved, run);
            else
                s.removeAttributeRange(key, run);
        }
    });
}

void convertFontFaceToTraitItalicRangeApplyByResolving(AttributedString& s, bool on, bool italic, Range range,
                                                       bool applyByResolving,
                                                       const Ref<const TQChangeAuthor>& changeAuthor,
                                                       double timeStamp) {
    forEachRun(s, range, [&](Range run, const Dictionary& attributes) {
        // Both fonts are converted from the same copied attributes, so the second one is tracked
        // against the state before the first was written.
        for (const bool main : {true, false}) {
            const QString& key = main ? kCharacterMainFontKey : kCharacterSecondaryFontKey;
            Ref<const TQCharacterFont> font;
            if (applyByResolving) {
                font = main ? resolveMainFont(attributes) : resolveSecondaryFont(attributes);
            } else {
                font = refCast<const TQCharacterFont>(attributes.objectForKey(key));
                // A run without a font of its own starts from the null font, so that the trait can
                // be set on it without fixing any resolved font. If the conversion ends in a null
                // font, the override is removed by the function called below.
                if (!font) font = TQCharacterFont::nullFont();
            }
            if (!font) continue;
            const Ref<const TQCharacterFont> converted =
                italic ? font->convertMakeItalic(on) : font->convertMakeBold(on);
            if (converted && converted.get() != font.get())
                applyNewCharacterFontFontKeyRangeOldAttributes(s, converted, key, run, attributes, changeAuthor,
                                                               timeStamp);
        }
    });
}

void applyOpentypeFeatureBitsMaskRange(AttributedString& s, std::uint32_t bits, std::uint32_t mask, Range range,
                                       const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    forEachRun(s, range, [&](Range run, const Dictionary& attributes) {
        Ref<const TQOpenTypeFeatures> features = opentypeFeatures(attributes);
        if (!features) features = TQOpenTypeFeatures::noFeatures();
        const Ref<const TQOpenTypeFeatures> changed = features->featuresWithBitsMask(bits, mask);
        // Compared before tracking is asked, so that a run whose features already fit gets no
        // record.
        if (!changed || changed.get() == features.get()) return;
        if (doCharacterTrackChangesInRange(s, run, attributes, changeAuthor, timeStamp))
            s.addAttributeValueRange(kCharacterOpenTypeFeatureKey, changed, run);
    });
}

// ---- The bottleneck

void deepApplyBottleneck(AttributedString& s, const TQDeepApplyCall& call, Range range, bool digFlag,
                         const TQDeepApplyOptions& options) {
    const Ref<const TQChangeAuthor>& author = options.changeAuthor;
    const double time = options.timeStamp;
    switch (call.operation) {
    case kTQDeepApplyAttribute:
        if (call.paragraphAttribute)
            applyParagraphAttributeKeyRange(s, call.value, call.key, range, author, time);
        else
            applyCharacterAttributeKeyRange(s, call.value, call.key, range, author, time);
        break;
    case kTQDeepRemoveAttributes:
        if (call.paragraphAttribute)
            removeParagraphAttributesRange(s, call.keys, range, author, time);
        else
            removeCharacterAttributesRange(s, call.keys, range, author, time);
        break;
    case kTQDeepApplyCharacterStyle:
        // A value that is missing or is no character style arrives as null, which removes the
        // style from the range. The variation case below treats null the same way.
        applyCharacterStyleRangeSmart(s, refCast<const TQCharacterStyle>(call.value), range,
                                      call.smartCharacterStyleApplication, author, time);
        break;
    case kTQDeepApplyCharacterStyleVariation:
        applyVariationRange(s, dynamic_cast<const TQCharacterStyleVariation*>(call.value.get()), range, author, time);
        break;
    case kTQDeepApplyFont:
        // Here a missing font skips the flat operation instead of removing anything. Any key other
        // than kCharacterMainFontKey is taken to mean the secondary font.
        if (const auto font = refCast<const TQCharacterFont>(call.value))
            applyCharacterFontRangeIsMainFontApplyByResolving(s, font, range, call.key == kCharacterMainFontKey,
                                                              call.applyFontByResolving, author, time);
        break;
    case kTQDeepResolveGenericFonts: resolveGenericFontsInRange(s, range); break;
    case kTQDeepMakeBold:
    case kTQDeepMakeItalic: {
        // A missing value, or one that is not a TQBool, counts as switching the trait off.
        const auto* on = dynamic_cast<const TQBool*>(call.value.get());
        convertFontFaceToTraitItalicRangeApplyByResolving(s, on && on->boolValue(), call.operation == kTQDeepMakeItalic,
                                                          range, call.applyFontByResolving, author, time);
        break;
    }
    case kTQDeepApplyOpenTypeFeatureBits:
        applyOpentypeFeatureBitsMaskRange(s, call.bits, call.mask, range, author, time);
        break;
    case kTQDeepReplaceAttributesOfGroup: {
        // Missing attributes count as an empty set, which leaves only the removal of the group's
        // keys.
        const Dictionary empty;
        const Dictionary& attributes = call.attributes ? *call.attributes : empty;
        if (call.paragraphAttribute)
            replaceParagraphAttributesFromGroupWithAttributesRange(s, call.keys, attributes, range, author, time);
        else
            replaceCharacterAttributesFromGroupWithAttributesRange(s, call.keys, attributes, range, author, time);
        break;
    }
    }
    // Digging comes after the flat operation and uses the same range. An empty range still goes
    // through the operation above, but has no placeholders to enter.
    if (digFlag && range.length > 0) dig(s, call, range, options);
}

// ---- Deep operations

void deepApplyAttribute(AttributedString& s, const QString& key, const ObjectRef& value, Range range,
                        bool paragraphAttribute, const TQDeepApplyOptions& options) {
    TQDeepApplyCall call;
    call.operation = kTQDeepApplyAttribute;
    call.key = key;
    call.value = value;
    call.paragraphAttribute = paragraphAttribute;
    // Marks the call so that digAt changes autotitle texts even where the flow's format has
    // attributes for the title element.
    call.markerOperation = !paragraphAttribute && key == kMarkerKey;
    deepApplyBottleneck(s, call, range, true, options);
}

void deepRemoveAttributes(AttributedString& s, const TQAttributeKeyGroup& keys, Range range, bool paragraphAttribute,
                          const TQDeepApplyOptions& options) {
    TQDeepApplyCall call;
    call.operation = kTQDeepRemoveAttributes;
    call.keys = keys;
    call.paragraphAttribute = paragraphAttribute;
    // Only the last key is looked at, so a group that is meant as a marker operation must have
    // kMarkerKey at its end.
    call.markerOperation = !paragraphAttribute && !keys.empty() && keys.back() == kMarkerKey;
    deepApplyBottleneck(s, call, range, true, options);
}

void deepRemoveCharacterOverrides(AttributedString& s, const TQDeepApplyOptions& options) {
    deepRemoveAttributes(s, allCharacterOverrideKeys(), Range{0, s.length()}, false, options);
}

// As a paragraph operation this goes into table cells when the options ask for tables, and into no
// other inline element.
void deepRemoveParagraphOverrides(AttributedString& s, const TQDeepApplyOptions& options) {
    deepRemoveAttributes(s, allParagraphOverrideKeys(), Range{0, s.length()}, true, options);
}

void deepApplyCharacterFont(AttributedString& s, const Ref<const TQCharacterFont>& font, const QString& fontKey,
                            Range range, bool applyByResolving, const TQDeepApplyOptions& options) {
    TQDeepApplyCall call;
    call.operation = kTQDeepApplyFont;
    call.value = font;
    call.key = fontKey;
    call.applyFontByResolving = applyByResolving;
    deepApplyBottleneck(s, call, range, true, options);
}

void deepResolveGenericFontsInRange(AttributedString& s, Range range, bool digInTables) {
    TQDeepApplyCall call;
    call.operation = kTQDeepResolveGenericFonts;
    deepApplyBottleneck(s, call, range, true, {.digInTables = digInTables});
}

void deepConvertFontFaceToBold(AttributedString& s, bool bold, Range range, bool applyByResolving,
                               const TQDeepApplyOptions& options) {
    TQDeepApplyCall call;
    call.operation = kTQDeepMakeBold;
    // The call carries its value as an object, so the flag is wrapped here and read back in
    // deepApplyBottleneck.
    call.value = ObjectRef(TQBool::boolWithValue(bold ? 1 : 0));
    call.applyFontByResolving = applyByResolving;
    deepApplyBottleneck(s, call, range, true, options);
}

void deepConvertFontFaceToItalic(AttributedString& s, bool italic, Range range, bool applyByResolving,
                                 const TQDeepApplyOptions& options) {
    TQDeepApplyCall call;
    call.operation = kTQDeepMakeItalic;
    call.value = ObjectRef(TQBool::boolWithValue(italic ? 1 : 0));
    call.applyFontByResolving = applyByResolving;
    deepApplyBottleneck(s, call, range, true, options);
}

void deepApplyOpentypeFeatureBits(AttributedString& s, std::uint32_t bits, std::uint32_t mask, Range range,
                                  const TQDeepApplyOptions& options) {
    TQDeepApplyCall call;
    call.operation = kTQDeepApplyOpenTypeFeatureBits;
    call.bits = bits;
    call.mask = mask;
    deepApplyBottleneck(s, call, range, true, options);
}

// The attributes may be null, in which case the group's keys are removed and nothing is put in
// their place.
void deepReplaceAttributesFromGroup(AttributedString& s, const TQAttributeKeyGroup& group,
                                    const Ref<const Dictionary>& attributes, Range range, bool paragraphAttribute,
                                    const TQDeepApplyOptions& options) {
    TQDeepApplyCall call;
    call.operation = kTQDeepReplaceAttributesOfGroup;
    call.keys = group;
    call.attributes = attributes;
    call.paragraphAttribute = paragraphAttribute;
    deepApplyBottleneck(s, call, range, true, options);
}

void deepApplyCharacterStyle(AttributedString& s, const Ref<const TQCharacterStyle>& style, Range range, bool smart,
                             const TQDeepApplyOptions& options) {
    TQDeepApplyCall call;
    call.operation = kTQDeepApplyCharacterStyle;
    call.value = style;
    call.smartCharacterStyleApplication = smart;
    deepApplyBottleneck(s, call, range, true, options);
}

// A null variation removes the variation key from the runs, and their character overrides go with
// it.
void deepApplyCharacterStyleVariation(AttributedString& s, const TQCharacterStyleVariation* variation, Range range,
                                      const TQDeepApplyOptions& options) {
    TQDeepApplyCall call;
    call.operation = kTQDeepApplyCharacterStyleVariation;
    call.value = ObjectRef(variation);
    deepApplyBottleneck(s, call, range, true, options);
}

}  // namespace kavrit

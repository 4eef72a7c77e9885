/*
 * Reads and changes the list attributes around the owner's selection. The changing methods refuse
 * a blocker first, then widen the selection to paragraphs or to the bounds of a list, apply one
 * change to the string under the owner's change author, and end by telling the owner. Start number
 * and override changes share one template that finds the list and its level. Saving and creating
 * styles hand callbacks to the shared style helpers, which are given the style to work on. Blocked
 * styles turn off the style operations, while level changes, overrides, copy and paste still work.
 */
#include "editing/TQListEditorImp.h"

#include "editing/TQPasteboard.h"

#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQString.h"

#include "base/TQValueTypes.h"

namespace kavrit {

// Comes last in a change, after the string has been altered, because these calls make the owner
// catch up with the new state.
void TQListEditorImp::didChange() {
    owner()->synchNullStyleForAttributesEditor(*this);
    owner()->adjustStatusForAttributeEditor(*this);
    owner()->scrollToSelectionForAttributesEditor(*this);
    owner()->clearTypingSequanceForAttributesEditor(*this);
}

// The step is applied to the range from paragraphRange, not to the bare selection. The string
// receives a fallback list style along with it, chosen below.
void TQListEditorImp::changeCurrentListLevel(std::int64_t step) {
    if (isBlocker()) return;
    TQString* string = stringModel(true);
    if (!string) return;
    const Range range = paragraphRange(*string);
    if (range.location == kNotFound) return;
    Ref<const TQListStyle> defaultListStyle = placeholderListStyle_;
    // The placeholder holds only while styles are blocked. Otherwise it is replaced by the style
    // set's default, even when that is null because there is no style set or its default is not a
    // list style.
    if (!blockStyles_) {
        const TQStyleSet* styleSet = owner()->styleSetForAttributesEditor(*this);
        defaultListStyle =
            styleSet
                ? Ref<const TQListStyle>(dynamic_cast<const TQListStyle*>(styleSet->getDefaultListStyle(true).get()))
                : nullptr;
    }
    string->changeListLevelInRange(range, step, defaultListStyle, owner()->changeAuthorForEditor(*this));
    didChange();
}

// One lookup yields the attributes, the start number and the direction together, so the two small
// getters below cannot disagree with it. Either out pointer may be null.
Ref<const TQListLevelAttributes> TQListEditorImp::getCurrentListLevelAttributes(std::int64_t* startAtIndex,
                                                                                bool* isRTL) {
    bool rtl = false;
    std::int64_t start = -1;
    Ref<const TQListLevelAttributes> attributes;
    const TQString* string = isBlocker() ? nullptr : stringModel(false);
    const Range range = selection();
    // A caret at the very end has no character to read: location 10 in a string of length 10 gives
    // null attributes, start -1 and left-to-right.
    if (string && range.location != kNotFound && range.location < string->length())
        attributes = string->listLevelAttributesAt(range.location, &rtl, &start);
    // The lookup may have written to its out parameters although it found nothing, so both are put
    // back to their "no list" values.
    if (!attributes) {
        rtl = false;
        start = -1;
    }
    if (startAtIndex) *startAtIndex = start;
    if (isRTL) *isRTL = rtl;
    return attributes;
}

std::int64_t TQListEditorImp::getStartAtIndex() {
    std::int64_t start = -1;
    getCurrentListLevelAttributes(&start, nullptr);
    return start;
}

bool TQListEditorImp::getIsRTL() {
    bool rtl = false;
    getCurrentListLevelAttributes(nullptr, &rtl);
    return rtl;
}

// Finds the list first and asks for the string with true only after every early return, so a
// selection outside a list leaves with no change announced. The apply callback gets the string,
// the range of the whole list and a zero-based level index.
template <class Apply>
void TQListEditorImp::changeListAtSelection(Apply apply) {
    if (isBlocker()) return;
    TQString* string = stringModel(false);
    const Range selected = selection();
    if (!string || selected.location == kNotFound || selected.location >= string->length()) return;
    const TQListLevel* level = string->listLevelAt(selected.location);
    if (!level) return;
    const Range list = string->extendRangeToListBounds(selected);
    if (list.location == kNotFound) return;
    string = stringModel(true);
    willMakeChange(continuous_);
    // Level values count from 1 and the key groups from 0: a level of value 3 uses index 2. The
    // value must be at least 1, since the result is cast to an unsigned index.
    apply(*string, list, std::size_t(level->value() - 1));
    // Closes the bracket opened by willMakeChange with the same continuous_ object. The two calls
    // must stay paired around apply, and the owner is notified only after the bracket is closed.
    didMakeChange(continuous_);
    didChange();
}

void TQListEditorImp::setCurrentListStartAtIndex(std::int64_t start) {
    changeListAtSelection([&](TQString& string, Range list, std::size_t level) {
        // Each level has a start key of its own. With the selection start on level 2, the number
        // is stored under allListStartAtKeys()[1] over the whole list, and the other levels' keys
        // are not written.
        string.setListAttribute(Number::withInt(start), allListStartAtKeys()[level], list,
                                owner()->changeAuthorForEditor(*this));
    });
}

void TQListEditorImp::setCurrentListLevelOverride(const Ref<const TQListLevelAttributesOverride>& override) {
    changeListAtSelection([&](TQString& string, Range list, std::size_t level) {
        string.setListOverride(override, allListLevelOverrideKeys()[level], list,
                               owner()->changeAuthorForEditor(*this));
    });
}

void TQListEditorImp::setCurrentListStyle(const Ref<const TQListStyle>& style) {
    if (isBlocker() || blockStyles_) return;
    TQString* string = stringModel(true);
    if (!string) return;
    Range range = paragraphRange(*string);
    if (range.location == kNotFound) return;
    if (range.location > 0) {
        // An empty range on the character before the paragraphs finds a list that touches them.
        // For paragraphs at 20 to 30 after a list at 5 to 20, the probe is at 19 and the range
        // grows to 5 to 30.
        const Range before = string->extendRangeToListBounds({range.location - 1, 0});
        if (before.location != kNotFound && before.length > 0) range = UnionRange(range, before);
    }
    if (MaxRange(range) + 1 < string->length()) {
        // Probes from the end of the range as it now stands. If the paragraphs lay inside a list,
        // the first union may already have moved that end to the end of the list.
        const Range after = string->extendRangeToListBounds({MaxRange(range), 0});
        if (after.location != kNotFound && after.length > 0) range = UnionRange(range, after);
    }
    string->setListStyle(style, range, owner()->changeAuthorForEditor(*this));
    didChange();
}

TQSelectedStyles TQListEditorImp::getSelectedListStyles() {
    if (isBlocker() || blockStyles_) return {};
    // Two readers are passed, one collecting styles over a range of the string and one reading a
    // single attribute dictionary. Both also report what is overridden.
    return selectedStyles(
        *attributesAtSelectionStart(),
        [](const TQString& string, Range range, std::vector<ObjectRef>& overridden) {
            return string.collectListStylesInRange(range, overridden);
        },
        [](const Dictionary& d, bool& overridden) { return getListStyle(d, overridden); });
}

TQStyleArray TQListEditorImp::getPrivateListStyles() {
    if (isBlocker() || blockStyles_) return {};
    return privateStyles(nullptr);
}

// Null means there is nothing to save. The style name and the save itself both start from this
// result, so a name is not offered where saving would do nothing.
AttributedString::Attributes TQListEditorImp::attributesToSave() {
    if (isBlocker() || blockStyles_) return nullptr;
    AttributedString::Attributes attributes = attributesAtSelectionStart();
    return hasListStyleOverrides(*attributes) ? attributes : nullptr;
}

QString TQListEditorImp::getSaveListStyleChangesStyleName() {
    const AttributedString::Attributes attributes = attributesToSave();
    const auto* style = attributes ? attributes->valueForKey<TQListStyle>(kListStyleKey) : nullptr;
    return style ? style->name() : QString();
}

void TQListEditorImp::saveListStyleChanges() {
    const AttributedString::Attributes attributes = attributesToSave();
    if (!attributes) return;
    // Taken before saveStyle runs, so the levels are resolved at the position where the overrides
    // were found. The callback holds this local by reference and must therefore run before the
    // method returns.
    const std::uint64_t start = selection().location;
    saveStyle({.attributes = attributes,
               .style = attributes->valueForKey<TQListStyle>(kListStyleKey),
               .noStyleMessage = QStringLiteral("saveListStyleChanges: no list style in text!"),
               .writeOverrides =
                   [&](TQStyle& style) {
                       // Writes the fully resolved levels, with the overrides at that position
                       // merged in, into the style. The cast relies on the style handed over above
                       // being a list style.
                       if (const TQString* string = stringModel(true))
                           static_cast<TQListStyle&>(style).setLevelAttributes(string->resolvedListAttributesAt(start));
                   },
               .followUp = [&] { owner()->scrollToSelectionForAttributesEditor(*this); }});
}

Ref<TQStyle> TQListEditorImp::createNewListStyle(const TQListStyle* defaultBase) {
    if (isBlocker() || blockStyles_) return nullptr;
    const TQString* string = stringModel(false);
    const Range range = selection();
    if (!string || range.location == kNotFound || range.location >= string->length()) return nullptr;
    const AttributedString::Attributes attributes = attributesAtSelectionStart();
    // The presence of a level attribute decides what counts as being in a list. There the text's
    // own style is the base and defaultBase is ignored, even if the text has no style and the
    // result is then null.
    const bool inList = attributes->rawObjectForKey(kListLevel) != nullptr;
    const TQListStyle* base = inList ? attributes->valueForKey<TQListStyle>(kListStyleKey) : defaultBase;
    if (!base) return nullptr;
    TQListStyle::LevelArray levels;
    // Resolved before createStyle is called, so the copy gets the levels of the text as it was.
    // Outside a list the array stays empty and the new style keeps the levels of its base.
    if (inList) levels = string->resolvedListAttributesAt(range.location);
    return createStyle(
        *base,
        [&](TQStyle& style) {
            if (!levels.empty()) static_cast<TQListStyle&>(style).setLevelAttributes(levels);
        },
        [&](const TQStyle& style) {
            // Applying the new style goes through the normal setter, so lists directly before and
            // after the selected paragraphs take it too.
            setCurrentListStyle(Ref<const TQListStyle>(static_cast<const TQListStyle*>(&style)));
        });
}

bool TQListEditorImp::canCopyRelevantAttributes(const QString&) const {
    if (isBlocker()) return false;
    // The string and selection accessors are not const. The cast serves only to read through them,
    // and the string is asked for with false.
    auto& self = const_cast<TQListEditorImp&>(*this);
    const TQString* string = self.stringModel(false);
    const Range range = self.selection();
    return string && range.location != kNotFound && range.location < string->length() &&
           string->listLevelAt(range.location);
}

void TQListEditorImp::copyRelevantAttributesToPasteboard(TQPasteboard& pasteboard, const QString& key) {
    if (isBlocker()) return;
    // A blocker has already left silently, so the beep is heard only when the selection start is
    // not on a list item.
    if (!canCopyRelevantAttributes(key)) {
        TQSystemBeep();
        return;
    }
    copyAttributesToPasteboard(*dictionaryByExtractingListAttributes(*attributesAtSelectionStart(), false),
                               TQAttributesFamily::List, pasteboard);
}

bool TQListEditorImp::tryToPasteRelevantAttributesFromPasteboard(const TQPasteboard& pasteboard, const QString&) {
    if (isBlocker()) return false;
    const Ref<const Dictionary> pasted = attributesFromPasteboard(pasteboard, TQAttributesFamily::List);
    // The string is asked for with true only if the pasteboard held list attributes. Each false
    // return comes before the string's attributes are touched.
    TQString* string = pasted ? stringModel(true) : nullptr;
    const Range selected = selection();
    if (!string || selected.location == kNotFound) return false;
    // Outside a list there is nothing to replace: the copied attributes hold no level.
    const Range list = string->extendRangeToListBounds(selected);
    if (list.location == kNotFound || list.length == 0) return false;
    string->replaceListAttributes(*pasted, list, owner()->changeAuthorForEditor(*this));
    owner()->scrollToSelectionForAttributesEditor(*this);
    owner()->clearTypingSequanceForAttributesEditor(*this);
    return true;
}

}  // namespace kavrit

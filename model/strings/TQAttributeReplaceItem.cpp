/*
 * Keeps a list of the distinct attribute combinations found in text, each with an optional
 * replacement, and gives each a title, a description and a sort position. An item reads its style,
 * direction or variation and its override count from the source attributes once, in its
 * constructor; titles and descriptions are built from these on first request and then kept. The
 * list drops an item whose combination it already holds, so a later lookup by source attributes
 * can match one item at most. Adding and lookup share the same equality test, and both depend on
 * it staying the same. Items without a replacement are meant to be removed only after the
 * replacements have been set.
 */
#include "model/strings/TQAttributeReplaceItem.h"

#include "model/strings/TQAttributeDescriptions.h"
#include "model/strings/TQAttributeResolution.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"

#include <QStringList>

#include <algorithm>

namespace kavrit {

namespace {

// Tab groups are compared tab by tab without their identification, so two runs with the same tab
// stops count as one combination even if their tabs were created separately. Every other value
// uses its own isEqual.
bool sameValue(const Object& a, const Object& b) {
    if (&a == &b) return true;
    const auto* tabsA = dynamic_cast<const TQTabGroup*>(&a);
    const auto* tabsB = dynamic_cast<const TQTabGroup*>(&b);
    if (tabsA && tabsB) {
        // The count test also protects the loop, which uses the index of the first group on the
        // second.
        if (tabsA->count() != tabsB->count()) return false;
        for (std::size_t i = 0; i < tabsA->count(); ++i)
            if (!tabsA->array()[i]->isEqualToTabIgnoringIdentification(*tabsB->array()[i])) return false;
        return true;
    }
    return a.isEqual(b);
}

// A localized format: the main string table's text for the English key, unsigned placeholders
// filled as signed ones.
QString localizedFormat(const char* english) {
    QString format = TQEnumLocalizedString(english);
    // The replacement has to follow the lookup, because the English text with its original
    // placeholder is the key in the string table. It also covers a translation that uses the
    // unsigned placeholder.
    format.replace(QLatin1String("%lu"), QLatin1String("%ld"));
    return format;
}

QString fill(const char* english, std::initializer_list<TQFormatArgument> arguments) {
    return TQEnumFillFormat(localizedFormat(english), arguments);
}

QString describe(const Object& value) { return TQAttributeValueStringDescription(value); }

// Gives one half of a font's name, the family or the face, so that the caller can place both in a
// translated format. A font without that name yields an empty text, and a value that is not a font
// falls back to its interface text.
QString fontText(const Object& value, bool family) {
    const auto* font = dynamic_cast<const TQCharacterFont*>(&value);
    if (!font) return describe(value);
    const TQFontName& name = family ? font->family() : font->face();
    return name.value_or(QString());
}

// "Stroke weight: %.2f%@": the number, then " pt" when absolute, else "%".
QString weightLine(const char* english, const Object& value) {
    // A plain number has no unit of its own and is taken as absolute. The number 1.5 therefore
    // reads "1.50 pt" in English, as does an absolute weight of 1.5, while a relative weight with
    // the value 50 reads "50.00%".
    const auto* weight = dynamic_cast<const TQAbsorelativeFloat*>(&value);
    const double number = weight ? weight->value() : TQAttributeValueFloat(value);
    const bool absolute = weight ? weight->isAbsolute() : true;
    return fill(english, {number, absolute ? TQEnumLocalizedString(" pt") : QStringLiteral("%")});
}

// Keys that need a number, a unit or two font names are handled first, and the table serves those
// shown by interface text alone. A key in neither gives an empty string, so a key added to
// characterDescriptionKeys also needs a case or a row here, or the description gets a blank line.
QString characterLine(const QString& key, const Object& value) {
    struct Row {
        const QString& key;
        const char* format;
    };
    // Keys whose single value is the value's interface text.
    static const Row described[] = {
        {kCharacterSecondaryFontScriptKey, "Secondary font script: %@"},
        {kCharacterDirectionKey, "Direction: %@"},
        {kTextLanguageKey, "Language: %@"},
        {kCharacterFillTypeKey, "Fill type: %@"},
        {kCharacterColorKey, "Fill colour: %@"},
        {kCharacterStrokeTypeKey, "Stroke type: %@"},
        {kCharacterStrokeColorKey, "Stroke colour: %@"},
        {kCharacterLineTypeKey, "Line: %@"},
        {kCharacterLineStrokeTypeKey, "Line stroke type: %@"},
        {kCharacterLineStrokeColorKey, "Line stroke colour: %@"},
        {kCharacterBackgroundTypeKey, "Background type: %@"},
        {kCharacterBackgroundColorKey, "Background colour: %@"},
        {kCharacterSupersubKey, "Position: %@"},
        {kCharacterLigaturesKey, "Ligatures: %@"},
        {kCharacterKashidaKey, "Kashida: %@"},
        {kCharacterOpenTypeFeatureKey, "OpenType: %@"},
        {kCharacterCaseTypeKey, "Case: %@"},
        {kMarkerKey, "Marker: %@"},
    };
    if (key == kCharacterMainFontKey) return fill("Main font: %@ %@", {fontText(value, true), fontText(value, false)});
    if (key == kCharacterMainSizeKey) return fill("Main font size: %.3f", {TQAttributeValueFloat(value)});
    if (key == kCharacterSecondaryFontKey)
        return fill("Secondary font: %@ %@", {fontText(value, true), fontText(value, false)});
    if (key == kCharacterSecondaryFontScaleKey)
        return fill("Secondary font scale: %.1f%%", {TQAttributeValueFloat(value)});
    if (key == kCharacterStrokeWeightKey) return weightLine("Stroke weight: %.2f%@", value);
    if (key == kCharacterLineStrokeWeightKey) return weightLine("Line stroke weight: %.2f%@", value);
    if (key == kCharacterBaselineShiftKey) return fill("Baseline shift: %.0f pt", {TQAttributeValueFloat(value)});
    // Tracking may be negative: shown signed.
    if (key == kCharacterTrackingKey) return fill("Tracking: %lu", {TQAttributeValueFloat(value)});
    for (const Row& row : described)
        if (row.key == key) return fill(row.format, {describe(value)});
    return {};
}

// The description order of the character keys.
const std::vector<QString>& characterDescriptionKeys() {
    // This list decides which attributes are described as well as their order; a key missing here
    // never reaches characterLine. The style and its variation are absent because the title shows
    // them.
    static const std::vector<QString> keys{
        kCharacterMainFontKey,
        kCharacterMainSizeKey,
        kCharacterSecondaryFontScriptKey,
        kCharacterSecondaryFontKey,
        kCharacterSecondaryFontScaleKey,
        kCharacterDirectionKey,
        kTextLanguageKey,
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
        kMarkerKey,
    };
    return keys;
}

// Global styles come before all others, and within each group the names decide. The comparison is
// case-sensitive and ignores the interface language, so "Zebra" sorts before "apple". A missing
// style counts as an empty name. Two different styles with the same name give 0, and the callers
// return that without looking at further criteria.
int styleOrder(const TQStyle* a, bool aGlobal, const TQStyle* b, bool bGlobal) {
    if (aGlobal != bGlobal) return aGlobal ? -1 : 1;
    const QString nameA = a ? a->styleName() : QString();
    const QString nameB = b ? b->styleName() : QString();
    const int c = nameA.compare(nameB);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Compares instead of subtracting, because the difference of two unsigned 64-bit counts can wrap
// around and need not fit an int.
int countOrder(std::uint64_t a, std::uint64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Without overrides the suffix is dropped: "Body (Bold)" for 0 and "Body (Bold)+3" for 3. Both
// forms are formats from the string table, so a translation can rearrange them.
QString titleWith(const QString& styleName, const QString& second, std::uint64_t overrides) {
    if (overrides == 0) return fill("%@ (%@)", {styleName, second});
    return fill("%@ (%@)+%lu", {styleName, second, static_cast<double>(overrides)});
}

}  // namespace

// Equal counts together with a match for every key of the first dictionary are enough, so the
// second one is not walked as well. The order of entries plays no part.
bool TQAttributeCombinationsEqual(const Dictionary& a, const Dictionary& b) {
    if (&a == &b) return true;
    if (a.count() != b.count()) return false;
    for (const auto& [key, value] : a) {
        const Object* other = b.rawObjectForKey(key);
        // A null pointer must be caught before sameValue, which takes references. Null matches
        // only null.
        if (!other || !value) {
            if (other != value.get()) return false;
            continue;
        }
        if (!sameValue(*value, *other)) return false;
    }
    return true;
}

// ---- TQAttributeReplaceItem

TQAttributeReplaceItem::TQAttributeReplaceItem(Ref<const Dictionary> sourceAttributes, Ref<const TQStyleSet> styleSet)
    : sourceAttributes_(sourceAttributes ? std::move(sourceAttributes) : makeRef<Dictionary>()),
      styleSet_(std::move(styleSet)) {}

void TQAttributeReplaceItem::setReplacementAttributes(const Dictionary& attributes) {
    if (!replacementAttributes_) replacementAttributes_ = makeRef<Dictionary>();
    // Without the copy, passing the item's own replacement would empty the argument before its
    // entries are read.
    const Dictionary copy(attributes);  // the argument may be the replacement itself
    replacementAttributes_->removeAllObjects();
    replacementAttributes_->addEntriesFromDictionary(copy);
}

void TQAttributeReplaceItem::clearReplacementAttributes() {
    // Empties the dictionary but keeps the object, so a later setReplacementAttributes fills the
    // same one again.
    if (replacementAttributes_) replacementAttributes_->removeAllObjects();
}

QString TQAttributeReplaceItem::title() const {
    // The base versions of title, stringDescription and compare only log and return a neutral
    // result. A new kind of item must override all three.
    TQLog_imp(1,
              QStringLiteral("TQAttributeReplaceItem: titleForCharacterAttributes should be implemented by subclass"));
    return {};
}

QString TQAttributeReplaceItem::stringDescription() const {
    TQLog_imp(1, QStringLiteral(
                     "TQAttributeReplaceItem: descriptionForCharacterAttributes should be implemented by subclass"));
    return {};
}

int TQAttributeReplaceItem::compare(const TQAttributeReplaceItem&) const {
    TQLog_imp(1, QStringLiteral("TQAttributeReplaceItem: compare should be implemented by subclass"));
    // Zero means a tie, so a stable sort leaves such items in the order they were added.
    return 0;
}

// ---- TQCharacterAttributeReplaceItem

TQCharacterAttributeReplaceItem::TQCharacterAttributeReplaceItem(Ref<const Dictionary> sourceAttributes,
                                                                 Ref<const TQStyleSet> styleSet)
    : TQAttributeReplaceItem(std::move(sourceAttributes), std::move(styleSet)) {
    // Reads the member, not the parameter, which has been moved into the base class by now. The
    // base has replaced a null source by an empty dictionary, so the dereferences here need no
    // test.
    characterStyle_ = sourceAttributes_->valueForKey<TQStyle>(kCharacterStyleKey);
    characterStyleVariation_ = sourceAttributes_->valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
    // Text without a variation gets the one for value 0, so title and compare can use the
    // variation without a null test.
    if (!characterStyleVariation_)
        characterStyleVariation_ = TQCharacterStyleVariation::characterStyleVariationWithValue(0);
    // Without a style or a style set this is false, and the item sorts after those with global
    // styles.
    isGlobalStyle_ = characterStyle_ && styleSet_ && styleSet_->containsCharacterStyle(*characterStyle_);
    numOfOverrides_ = countCharacterStyleOverrides(*sourceAttributes_);
}

QString TQCharacterAttributeReplaceItem::title() const {
    // The text is made once and kept. The source attributes are held as const and belong to the
    // item from its construction, which is what makes keeping it workable.
    if (!title_) {
        const QString style = characterStyle_ ? characterStyle_->uiName(styleSet_.get()) : QString();
        title_ = titleWith(style, characterStyleVariation_->variationName(), numOfOverrides_);
    }
    return *title_;
}

QString TQCharacterAttributeReplaceItem::stringDescription() const {
    if (!description_) {
        QStringList lines;
        // Only keys present in the source give a line, so source attributes with none of the
        // listed keys yield an empty description.
        for (const QString& key : characterDescriptionKeys())
            if (const Object* value = sourceAttributes_->rawObjectForKey(key)) lines << characterLine(key, *value);
        description_ = lines.join(QLatin1Char('\n'));
    }
    return *description_;
}

// The criteria are the style, then the variation, then the number of overrides, and the first
// difference decides. Items of another kind reach the base version, which logs and reports a tie,
// so a list should hold one kind of item.
int TQCharacterAttributeReplaceItem::compare(const TQAttributeReplaceItem& other) const {
    const auto* o = dynamic_cast<const TQCharacterAttributeReplaceItem*>(&other);
    if (!o) return TQAttributeReplaceItem::compare(other);
    // Styles are told apart by object, not by name. Once they differ, styleOrder alone gives the
    // result.
    if (characterStyle_ != o->characterStyle_)
        return styleOrder(characterStyle_, isGlobalStyle_, o->characterStyle_, o->isGlobalStyle_);
    // Variations are shared instances, never null here.
    if (characterStyleVariation_ != o->characterStyleVariation_)
        return characterStyleVariation_->value() < o->characterStyleVariation_->value() ? -1 : 1;
    return countOrder(numOfOverrides_, o->numOfOverrides_);
}

// ---- TQParagraphAttributeReplaceItem

TQParagraphAttributeReplaceItem::TQParagraphAttributeReplaceItem(Ref<const Dictionary> sourceAttributes,
                                                                 Ref<const TQStyleSet> styleSet)
    : TQAttributeReplaceItem(std::move(sourceAttributes), std::move(styleSet)) {
    paragraphStyle_ = sourceAttributes_->valueForKey<TQStyle>(xml_paragraph_style);
    paragraphDirection_ = sourceAttributes_->valueForKey<TQParagraphDirection>(xml_direction);
    // As for characters, the flag says whether the item's style belongs to the style set, and it
    // puts such items first when sorting.
    isGlobalStyle_ = paragraphStyle_ && styleSet_ && styleSet_->containsParagraphStyle(*paragraphStyle_);
    numOfOverrides_ = countParagraphStyleOverrides(*sourceAttributes_);
}

QString TQParagraphAttributeReplaceItem::title() const {
    if (!title_) {
        const QString style = paragraphStyle_ ? paragraphStyle_->uiName(styleSet_.get()) : QString();
        // The direction may be missing, unlike the variation of a character item, so it is tested
        // here and shown as empty parentheses.
        const QString direction = paragraphDirection_ ? paragraphDirection_->stringDescription() : QString();
        title_ = titleWith(style, direction, numOfOverrides_);
    }
    return *title_;
}

QString TQParagraphAttributeReplaceItem::stringDescription() const {
    if (!description_) {
        const TQMeasureUnitFormatter formatter;
        QStringList lines;
        const Dictionary& a = *sourceAttributes_;
        if (const Object* v = a.rawObjectForKey(xml_alignment)) lines << fill("Alignment: %@", {describe(*v)});
        if (const Object* v = a.rawObjectForKey(xml_margins)) lines << fill("Margins: %@", {describe(*v)});
        if (const Object* v = a.rawObjectForKey(xml_line_spacing)) lines << fill("Line spacing: %@", {describe(*v)});
        // The two spacing values go through the measure unit formatter, which writes number and
        // unit together; the format therefore has a text placeholder and no fixed unit.
        if (const Object* v = a.rawObjectForKey(xml_space_above))
            lines << fill("Space above: %@", {formatter.stringForObjectValue(v)});
        if (const Object* v = a.rawObjectForKey(xml_space_below))
            lines << fill("Space below: %@", {formatter.stringForObjectValue(v)});
        // Presence is tested separately because an absent key and a stored false mean different
        // things: the first gives no line, the second gives the "Don't use" text.
        if (a.containsKey(xml_space_above_top))
            lines << TQEnumLocalizedString(a.boolForKey(xml_space_above_top)
                                               ? "Use space above in column/page tops"
                                               : "Don't use space above in column/page tops");
        if (const Object* v = a.rawObjectForKey(xml_whitespace_compression_limit))
            lines << fill("Whitespace compression limit: %.0f%%", {TQAttributeValueFloat(*v)});
        if (const Object* v = a.rawObjectForKey(xml_tab_stops)) lines << fill("Tabs: %@", {describe(*v)});
        description_ = lines.join(QLatin1Char('\n'));
    }
    return *description_;
}

int TQParagraphAttributeReplaceItem::compare(const TQAttributeReplaceItem& other) const {
    const auto* o = dynamic_cast<const TQParagraphAttributeReplaceItem*>(&other);
    if (!o) return TQAttributeReplaceItem::compare(other);
    // As with character items, a different style settles the order, and the number of overrides
    // matters only when style and direction are both the same.
    if (paragraphStyle_ != o->paragraphStyle_)
        return styleOrder(paragraphStyle_, isGlobalStyle_, o->paragraphStyle_, o->isGlobalStyle_);
    if (paragraphDirection_ != o->paragraphDirection_)
        return (!paragraphDirection_ || paragraphDirection_->value() == 0) ? -1 : 1;
    return countOrder(numOfOverrides_, o->numOfOverrides_);
}

// ---- TQAttributeReplaceItemArray

void TQAttributeReplaceItemArray::addAttributeReplaceItem(const Ref<TQAttributeReplaceItem>& item) {
    if (!item) return;
    // The first item of a combination stays and the later one is dropped, together with any
    // replacement it carries. Each addition scans the whole list, so the cost grows with the
    // number of distinct combinations.
    for (const Ref<TQAttributeReplaceItem>& existing : items_)
        if (TQAttributeCombinationsEqual(*existing->sourceAttributes(), *item->sourceAttributes())) return;
    items_.push_back(item);
}

const Ref<TQAttributeReplaceItem>& TQAttributeReplaceItemArray::objectAtIndex(std::uint64_t index) const {
    // With three items, index 2 is the last valid one and 3 raises. The returned reference points
    // into the list, so do not hold it across adding, sorting or removing.
    if (index >= items_.size())
        TQRaise(kRangeException,
                QStringLiteral("TQAttributeReplaceItemArray: index %1 beyond count %2").arg(index).arg(items_.size()));
    return items_[index];
}

void TQAttributeReplaceItemArray::sort() {
    // Stable sorting matters because compare can report a tie for items that differ, for example
    // in which attributes they override; those keep the order in which they were added.
    std::stable_sort(
        items_.begin(), items_.end(),
        [](const Ref<TQAttributeReplaceItem>& a, const Ref<TQAttributeReplaceItem>& b) { return a->compare(*b) < 0; });
}

bool TQAttributeReplaceItemArray::hasReplacedItems() const {
    return std::any_of(items_.begin(), items_.end(), [](const auto& item) { return item->hasReplacement(); });
}

void TQAttributeReplaceItemArray::removeNonReplacedItems() {
    // Dropped items can no longer be found by findReplacmentForSourceAttributes, which then
    // returns null for their combinations.
    std::erase_if(items_, [](const auto& item) { return !item->hasReplacement(); });
}

Ref<const Dictionary>
TQAttributeReplaceItemArray::findReplacmentForSourceAttributes(const Dictionary& attributes) const {
    // Uses the same equality as adding, so tab stops match here without regard to their
    // identification. Null is returned when no item has this combination.
    for (const Ref<TQAttributeReplaceItem>& item : items_)
        if (TQAttributeCombinationsEqual(*item->sourceAttributes(), attributes)) return item->replacementAttributes();
    return nullptr;
}

}  // namespace kavrit

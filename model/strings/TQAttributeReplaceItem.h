#pragma once
// One combination of character or paragraph attributes found in a document, with the
// replacement the user chooses for it in the replace-styles sheet, its title and a description of
// every attribute in it; and the list of such items (one per combination) that the collecting and
// replacing passes fill and read (TQAttributeReplace.h).
//
// Combinations are compared as dictionaries with tab stops compared without their
// identifications (TQAttributeCombinationsEqual): an explicit comparison, never the class-wide
// tab comparison mode. Items live on the main thread; titles and descriptions are made on first
// request and kept (the source attributes never change).

#include "model/styles/TQStyleSet.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQCharacterStyleVariation;
class TQParagraphDirection;

// The dictionaries hold the same keys with equal values, tab groups compared tab by tab without
// identifications.
bool TQAttributeCombinationsEqual(const Dictionary& a, const Dictionary& b);

class TQAttributeReplaceItem : public Object {
public:
    TQAttributeReplaceItem(Ref<const Dictionary> sourceAttributes, Ref<const TQStyleSet> styleSet);

    const Ref<const Dictionary>& sourceAttributes() const { return sourceAttributes_; }
    // Null until the first setReplacementAttributes; empty means no replacement.
    Ref<const Dictionary> replacementAttributes() const { return replacementAttributes_; }
    // Replaces the whole replacement with the given entries.
    void setReplacementAttributes(const Dictionary& attributes);
    void clearReplacementAttributes();
    // The replacement holds at least one entry.
    bool hasReplacement() const { return replacementAttributes_ && !replacementAttributes_->isEmpty(); }
    const Ref<const TQStyleSet>& styleSet() const { return styleSet_; }

    // Abstract: the base logs an error line and answers an empty text (the same order).
    virtual QString title() const;
    virtual QString stringDescription() const;
    // -1, 0 or 1 against another item of the same class.
    virtual int compare(const TQAttributeReplaceItem& other) const;

protected:
    Ref<const Dictionary> sourceAttributes_;
    Ref<Dictionary> replacementAttributes_;
    Ref<const TQStyleSet> styleSet_;
};

class TQCharacterAttributeReplaceItem final : public TQAttributeReplaceItem {
public:
    TQCharacterAttributeReplaceItem(Ref<const Dictionary> sourceAttributes, Ref<const TQStyleSet> styleSet);

    const TQStyle* characterStyle() const { return characterStyle_; }
    // The base variation (value 0) when the combination names none.
    const TQCharacterStyleVariation* characterStyleVariation() const { return characterStyleVariation_; }
    bool isGlobalStyle() const { return isGlobalStyle_; }
    std::uint64_t numOfOverrides() const { return numOfOverrides_; }

    // "<style> (<variation>)", with "+<overrides>" when there are any.
    QString title() const override;
    // One line per attribute present, in the fixed order of the character keys.
    QString stringDescription() const override;
    // Set styles first, then by style name; one style by variation value, then override count.
    int compare(const TQAttributeReplaceItem& other) const override;

private:
    mutable std::optional<QString> title_;
    mutable std::optional<QString> description_;
    const TQStyle* characterStyle_;  // held by the source attributes
    const TQCharacterStyleVariation* characterStyleVariation_;
    bool isGlobalStyle_;
    std::uint64_t numOfOverrides_;
};

class TQParagraphAttributeReplaceItem final : public TQAttributeReplaceItem {
public:
    TQParagraphAttributeReplaceItem(Ref<const Dictionary> sourceAttributes, Ref<const TQStyleSet> styleSet);

    const TQStyle* paragraphStyle() const { return paragraphStyle_; }
    // Null when the combination names no direction.
    const TQParagraphDirection* paragraphDirection() const { return paragraphDirection_; }
    bool isGlobalStyle() const { return isGlobalStyle_; }
    std::uint64_t numOfOverrides() const { return numOfOverrides_; }

    // "<style> (<direction>)", with "+<overrides>" when there are any.
    QString title() const override;
    QString stringDescription() const override;
    // Set styles first, then by style name; one style: left to right (or none) first, then
    // override count.
    int compare(const TQAttributeReplaceItem& other) const override;

private:
    mutable std::optional<QString> title_;
    mutable std::optional<QString> description_;
    const TQStyle* paragraphStyle_;  // held by the source attributes
    const TQParagraphDirection* paragraphDirection_;
    bool isGlobalStyle_;
    std::uint64_t numOfOverrides_;
};

// The items of one kind, without two of the same combination.
class TQAttributeReplaceItemArray final : public Object {
public:
    // Adds the item unless one with an equal combination is already in the list.
    void addAttributeReplaceItem(const Ref<TQAttributeReplaceItem>& item);
    std::uint64_t count() const { return items_.size(); }
    // Raises kRangeException past the end.
    const Ref<TQAttributeReplaceItem>& objectAtIndex(std::uint64_t index) const;
    const std::vector<Ref<TQAttributeReplaceItem>>& items() const { return items_; }
    // By the items' compare (stable).
    void sort();
    bool hasReplacedItems() const;
    // Keeps, in order, only the items with a replacement.
    void removeNonReplacedItems();
    // The replacement of the first item of an equal combination (empty when it was cleared), or
    // null.
    Ref<const Dictionary> findReplacmentForSourceAttributes(const Dictionary& attributes) const;

private:
    std::vector<Ref<TQAttributeReplaceItem>> items_;
};

}  // namespace kavrit

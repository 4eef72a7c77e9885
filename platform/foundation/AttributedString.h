#pragma once
// Attributed string: UTF-16 text (whose offsets are the model's offsets) with a run array of
// shared, immutable attribute dictionaries. The text of a long string may be kept with a gap
// (AttributedStringText.h): readers that take a unit, a copy or a view of a range never make it
// whole; string() does, until the next edit. A const object is the immutable form; the
// non-const methods are the mutable form. Neighbouring runs with equal dictionaries are always
// merged, so a run is also the longest effective range of its attributes.
//
// Look-ups are O(log runs); an edit costs the text's own move (of what lies between it and the
// previous edit, on a long text not read whole in between) plus O(runs it touches + runs / 32).
// Const methods change nothing and may run concurrently on one object.
//
// An index or range outside the text raises kRangeException; a dictionary given as Ref<Dictionary>
// (the mutable form) is copied, one given as Ref<const Dictionary> is shared (and must not change
// while shared). Debug builds check the run array after every edit.

#include "platform/foundation/AttributedStringRunArray.h"
#include "platform/foundation/AttributedStringText.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kavrit {

// Attribute dictionaries as keys by content, so that equal ones made apart find one entry: a pass
// that derives a dictionary a run gives equal runs one shared result.
struct AttributesContentHash {
    std::size_t operator()(const Ref<const Dictionary>& d) const { return d ? d->hash() : 0; }
};
struct AttributesContentEqual {
    bool operator()(const Ref<const Dictionary>& a, const Ref<const Dictionary>& b) const {
        return a.get() == b.get() || (a && b && a->isEqual(*b));
    }
};
template <class Value>
using AttributesContentMap =
    std::unordered_map<Ref<const Dictionary>, Value, AttributesContentHash, AttributesContentEqual>;

// Equal dictionaries made one for the life of the object (a pass over texts): share answers the
// first dictionary of its content it was given. A sharing of at most `most` dictionaries forgets
// those it keeps once it is full (a reader's many small texts then share their few dictionaries
// without the sharing holding every one a long text made).
class AttributesSharing {
public:
    explicit AttributesSharing(std::size_t most = std::numeric_limits<std::size_t>::max()) : most_(most) {}
    Ref<const Dictionary> share(Ref<const Dictionary> attributes) {
        if (const auto it = kept_.find(attributes); it != kept_.end()) return *it;
        if (kept_.size() >= most_) kept_.clear();
        return *kept_.insert(std::move(attributes)).first;
    }
    void clear() { kept_.clear(); }

private:
    std::unordered_set<Ref<const Dictionary>, AttributesContentHash, AttributesContentEqual> kept_;
    std::size_t most_;
};

class AttributedString : public Object {
public:
    using Attributes = Ref<const Dictionary>;
    // Called once a run (longest effective range, cut to the enumerated range); set stop to end.
    using AttributesBlock = std::function<void(const Attributes& attributes, Range range, bool& stop)>;
    // Called once a longest range of one value of a key (null when the key is absent).
    using AttributeBlock = std::function<void(const ObjectRef& value, Range range, bool& stop)>;

    AttributedString() = default;
    explicit AttributedString(QString string);
    AttributedString(QString string, Attributes attributes);
    AttributedString(QString string, const Ref<Dictionary>& attributes);
    AttributedString(const AttributedString&) = default;
    AttributedString& operator=(const AttributedString&) = default;

    template <class... Args>
    static Ref<AttributedString> make(Args&&... args) {
        return makeRef<AttributedString>(std::forward<Args>(args)...);
    }
    // The dictionary of text without attributes, shared by every such run.
    static const Attributes& emptyAttributes();

    // The whole text; on a long text edited since it was last asked for, made now (a copy).
    const QString& string() const { return text_.string(); }
    // The whole text read in place (never made whole); valid until the next edit.
    SplitTextView textPieces() const { return text_.pieces(); }
    std::uint64_t length() const { return static_cast<std::uint64_t>(text_.size()); }
    // The UTF-16 unit at index (< length(), unchecked).
    char16_t unitAtIndex(std::uint64_t index) const { return text_.at(static_cast<qsizetype>(index)); }
    QString substringFromRange(Range range) const;
    // The units over range, viewing the text or, where it is kept apart, scratch; valid until the
    // next edit or use of scratch.
    QStringView viewOfRange(Range range, QString& scratch) const;
    // The first offset at or after from holding unit; kNotFound when there is none.
    std::uint64_t indexOfUnit(char16_t unit, std::uint64_t from = 0) const {
        if (from >= length()) return kNotFound;
        const qsizetype found = text_.indexOf(unit, static_cast<qsizetype>(from));
        return found < 0 ? kNotFound : static_cast<std::uint64_t>(found);
    }
    // The text about to be typed into at index (AttributedStringText::prepareForEdits).
    void prepareForEdits(std::uint64_t index) { text_.prepareForEdits(static_cast<qsizetype>(index)); }
    // Number of runs; neighbouring runs always differ.
    std::size_t runCount() const { return runs_.runCount(); }

    // The attributes of the character at index (never null) and the range of its run.
    Attributes attributesAtIndex(std::uint64_t index, Range* effectiveRange = nullptr) const;
    // The same, with the longest range around index, cut to limit, over which they are equal.
    Attributes attributesAtIndexLongestEffectiveRangeInRange(std::uint64_t index, Range* range, Range limit) const;
    // The value of key at index (null when absent); effectiveRange is the range of its run.
    ObjectRef attributeAtIndex(const QString& key, std::uint64_t index, Range* effectiveRange = nullptr) const;
    // The same, with the longest range around index, cut to limit, over which the value is equal
    // (or absent throughout).
    ObjectRef attributeAtIndexLongestEffectiveRangeInRange(const QString& key, std::uint64_t index, Range* range,
                                                           Range limit) const;
    Ref<AttributedString> attributedSubstringFromRange(Range range) const;

    // fn may edit the receiver; enumeration goes on after the range it was given.
    void enumerateAttributesInRange(Range range, const AttributesBlock& fn) const;
    void enumerateAttributeInRange(const QString& key, Range range, const AttributeBlock& fn) const;

    bool isEqualToAttributedString(const AttributedString& other) const;
    bool isEqual(const Object& other) const override;
    // Of the text only, so it also serves deep equality, which compares the texts first.
    std::size_t hash() const override;
    std::size_t deepHash() const override { return hash(); }
    QString description() const override;

    // ---- Mutable form

    // Replaces the attributes over range (null means none).
    void setAttributesRange(Attributes attributes, Range range);
    void setAttributesRange(const Ref<Dictionary>& attributes, Range range);
    void setAttributesRange(std::nullptr_t, Range range) { setAttributesRange(Attributes(), range); }
    // Sets one key over range; a null value raises kInvalidArgumentException.
    void addAttributeValueRange(const QString& key, ObjectRef value, Range range);
    void addAttributesRange(const Dictionary& attributes, Range range);
    // The same, its results shared with equal ones the sharing holds (of other texts too).
    void addAttributesRange(const Dictionary& attributes, Range range, AttributesSharing& across);
    void removeAttributeRange(const QString& key, Range range);
    // Removes a group of keys in one pass.
    void removeAttributesRange(const std::vector<QString>& keys, Range range);

    // The new text takes the attributes of the first replaced character or, for an empty range,
    // of the character before it (of the first character at offset 0).
    void replaceCharactersInRangeWithString(Range range, const QString& string);
    void replaceCharactersInRangeWithAttributedString(Range range, const AttributedString& string);
    void insertAttributedStringAtIndex(const AttributedString& string, std::uint64_t index);
    void appendAttributedString(const AttributedString& string);
    // Appends text with its runs in one edit: the runs' lengths add up to the text's, null
    // attributes are none, equal neighbours merge.
    void appendRuns(const QString& text, std::vector<AttributedStringRunArray::Run> runs);
    // Once done appending: gives back the spare room appending left in the text's buffer.
    void releaseSpareRoom() { text_.releaseSpareRoom(); }
    void deleteCharactersInRange(Range range);
    void setAttributedString(const AttributedString& string);
    // Edits need no batching here.
    void beginEditing() {}
    void endEditing() {}

private:
    void checkIndex(std::uint64_t index, const char* method) const;
    void checkRange(Range range, const char* method) const;
    // Whether a run over range holds any of the keys: a removal that finds none rewrites nothing,
    // so it is told without copying the runs.
    bool anyRunHolds(Range range, const std::function<bool(const Dictionary&)>& holds) const;
    // Rewrites the dictionary of every run over range; transform answers null to keep one.
    void modifyAttributes(Range range, const std::function<Attributes(const Dictionary&)>& transform,
                          AttributesSharing* across = nullptr);
    void replace(Range range, const QString& text, std::vector<AttributedStringRunArray::Run> runs);
    bool sameText(const AttributedString& other) const;
    // The end of every edit: counts it and, in debug builds, checks the runs against the text.
    void didEdit();

    // The edit count lies in the text's tail padding.
    [[no_unique_address]] AttributedStringText text_;
    std::uint32_t editCount_ = 0;  // lets an enumeration notice edits made by its callback (modular)
    AttributedStringRunArray runs_;
};

}  // namespace kavrit

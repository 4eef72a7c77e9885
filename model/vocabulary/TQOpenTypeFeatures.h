#pragma once
// The optional OpenType features of a run: an immutable set of feature bits in one 32-bit word.
// A table maps each bit (or pair of bits) to the XML element that stands for it; the set is
// written as one empty child element per feature that is on.

#include "model/vocabulary/TQStringDescribing.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQXMLObjectBuilding;

struct TQOpenTypeFeatureEntry {
    std::uint32_t bits;
    QString tag;
    // False for entries that are only recognised when reading.
    bool written;
};

class TQOpenTypeFeatures final : public Object, public TQXMLCoding, public TQStringDescribing {
public:
    explicit TQOpenTypeFeatures(std::uint32_t value) : value_(value) {}

    static Ref<const TQOpenTypeFeatures> featuresWithValue(std::uint32_t value);
    // The shared set with every feature off.
    static Ref<const TQOpenTypeFeatures> noFeatures();

    std::uint32_t value() const { return value_; }

    // The bits under the mask replaced by bits (which callers keep inside the mask): the receiver
    // when nothing changes, noFeatures() for 0, else a new set.
    Ref<const TQOpenTypeFeatures> featuresWithBitsMask(std::uint32_t bits, std::uint32_t mask) const;

    bool isEqualToOpentypeFeatures(const TQOpenTypeFeatures* other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return value_; }
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;

    // The localized names of the features that are on, in the order of the feature menus;
    // "All features off" for none. Standard ligatures are never named.
    QString stringDescription() const override;

    // The 22 entries in table order.
    static const std::vector<TQOpenTypeFeatureEntry>& valueAndTagMapping();

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQOpenTypeFeatures> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // One shared builder.
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQVocabularyLegacyClasses.h); nothing is written in it.
    static Ref<const TQOpenTypeFeatures> initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    std::uint32_t value_;
};

}  // namespace kavrit

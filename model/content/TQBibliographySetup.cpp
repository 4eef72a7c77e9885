#include "model/content/TQBibliographySetup.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"

namespace kavrit {

namespace {

const QString kParagraphStyleTag = QStringLiteral("bibliography-paragraph-style");
const QString kCharacterStyleTag = QStringLiteral("bibliography-character-style");
const QString kBibliographyMappingsTag = QStringLiteral("bibliography-style-mappings");
const QString kCitationMappingActiveTag = QStringLiteral("citation-style-mapping-active");
const QString kCitationMappingsTag = QStringLiteral("citation-style-mappings");
const QString kMappingTag = QStringLiteral("mapping");

// A copy of the list (none is an empty one) with fillers appended up to the count.
Ref<const Array> completed(const Array* mappings, std::size_t count, const std::function<ObjectRef()>& filler) {
    auto list = mappings ? makeRef<Array>(*mappings) : Array::make();
    while (list->count() < count) list->addObject(filler());
    return list;
}

void encodeMappings(TQXMLEncoder& coder, const Array& mappings, const QString& tag) {
    const TQXMLTagMappings& names = TQStyleModelServices::characterAttributeCoding().internalToXML;
    coder.startChildWithTag(tag);
    for (const ObjectRef& mapping : mappings) {
        static const Dictionary empty;
        const auto* attributes = objectCast<const Dictionary>(mapping.get());
        coder.encodeDictionaryWithTagKeyMappings(attributes ? *attributes : empty, kMappingTag, names);
    }
    coder.endChild();
}

}  // namespace

TQBibliographySetup::TQBibliographySetup(Ref<TQParagraphStyle> bibliographyParagraphStyle,
                                         Ref<TQCharacterStyle> bibliographyCharacterStyle,
                                         const Array* bibliographyCharacterStyleMappings,
                                         bool citationStyleMappingActive, const Array* citationStyleMappings)
    : bibliographyParagraphStyle_(std::move(bibliographyParagraphStyle)),
      bibliographyCharacterStyle_(std::move(bibliographyCharacterStyle)),
      bibliographyCharacterStyleMappings_(
          completed(bibliographyCharacterStyleMappings, kBibliographyMappingCount, [] { return Dictionary::make(); })),
      citationStyleMappingActive_(citationStyleMappingActive),
      citationStyleMappings_(completed(citationStyleMappings, kCitationMappingCount, [] {
          return makeRef<Dictionary>(
              Dictionary{{kCharacterStyleVariationKey,
                          ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0))}});
      })) {}

Ref<const TQBibliographySetup> TQBibliographySetup::setupWithStyleSet(const TQStyleSet* styleSet) {
    if (!styleSet) return nullptr;
    return makeRef<TQBibliographySetup>(TQStyleCast<TQParagraphStyle>(styleSet->getDefaultParagraphStyle(true)),
                                        TQStyleCast<TQCharacterStyle>(styleSet->getDefaultCharacterStyle(true)),
                                        nullptr, false, nullptr);
}

bool TQBibliographySetup::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* s = objectCast<const TQBibliographySetup>(&other);
    return s && TQObjectIsDeeplyEqual(bibliographyParagraphStyle_, s->bibliographyParagraphStyle_, ignoreStyleIDs) &&
           TQObjectIsDeeplyEqual(bibliographyCharacterStyle_, s->bibliographyCharacterStyle_, ignoreStyleIDs) &&
           bibliographyCharacterStyleMappings_->isDeeplyEqual(*s->bibliographyCharacterStyleMappings_,
                                                              ignoreStyleIDs) &&
           citationStyleMappingActive_ == s->citationStyleMappingActive_ &&
           citationStyleMappings_->isDeeplyEqual(*s->citationStyleMappings_, ignoreStyleIDs);
}

std::size_t TQBibliographySetup::deepHash() const {
    return TQHashCombine(bibliographyCharacterStyleMappings_->deepHash(), citationStyleMappings_->deepHash());
}

void TQBibliographySetup::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (bibliographyParagraphStyle_) coder.encodeObjectWithTag(bibliographyParagraphStyle_.get(), kParagraphStyleTag);
    if (bibliographyCharacterStyle_) coder.encodeObjectWithTag(bibliographyCharacterStyle_.get(), kCharacterStyleTag);
    encodeMappings(coder, *bibliographyCharacterStyleMappings_, kBibliographyMappingsTag);
    coder.encodeBoolWithTag(citationStyleMappingActive_, kCitationMappingActiveTag);
    encodeMappings(coder, *citationStyleMappings_, kCitationMappingsTag);
}

Ref<const TQBibliographySetup> TQBibliographySetup::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    Ref<TQParagraphStyle> paragraphStyle = TQStyleCast<TQParagraphStyle>(coder.decodeObjectForKey(kParagraphStyleTag));
    if (!paragraphStyle) return nullptr;
    const auto* active = objectCast<const Number>(coder.decodeObjectForKey(kCitationMappingActiveTag).get());
    return makeRef<TQBibliographySetup>(
        std::move(paragraphStyle), TQStyleCast<TQCharacterStyle>(coder.decodeObjectForKey(kCharacterStyleTag)),
        objectCast<const Array>(coder.decodeObjectForKey(kBibliographyMappingsTag).get()),
        active && active->boolValue(), objectCast<const Array>(coder.decodeObjectForKey(kCitationMappingsTag).get()));
}

Ref<TQXMLObjectBuilding> TQBibliographySetup::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = [] {
        // Mappings read with the character coding installed when the element is read.
        const auto mappings = [] {
            return TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(
                TQStyleModelServices::characterAttributesDictionaryBuilder(), kMappingTag);
        };
        return TQXMLObjectBuilder::forClass<TQBibliographySetup>({
            {kParagraphStyleTag, TQParagraphStyle::xmlBuilder()},
            {kCharacterStyleTag, TQCharacterStyle::xmlBuilder()},
            {kBibliographyMappingsTag, mappings()},
            {kCitationMappingActiveTag, numberXMLBuilder()},
            {kCitationMappingsTag, mappings()},
        });
    }();
    return shared;
}

}  // namespace kavrit

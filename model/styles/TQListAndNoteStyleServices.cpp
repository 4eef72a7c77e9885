/*
 * Keeps the one paragraph-and-character coding shared by the whole process and hands out builders
 * that read attribute dictionary elements. A builder holds a getter function, not a coding, and
 * calls it as each element starts. The tables then drive an inner dictionary builder that does the
 * parsing and makes the object.
 */
#include "model/styles/TQListAndNoteStyleServices.h"

#include "base/Log.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

namespace {

struct Services {
    TQListAndNoteStyleServices::AttributeCoding paragraphAndCharacter;
};

// Constructed on the first call, so code running during static initialisation elsewhere gets a
// usable, empty coding.
Services& services() {
    static Services s;
    return s;
}

// Reads one dictionary element through a dictionary builder made, when the element starts, from
// the coding installed at that time.
class CodingDictionaryBuilder final : public TQXMLObjectBuilding {
public:
    using CodingGetter = const TQListAndNoteStyleServices::AttributeCoding& (*)();
    explicit CodingDictionaryBuilder(CodingGetter coding) : coding_(coding) {}

    void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override {
        const TQListAndNoteStyleServices::AttributeCoding& coding = coding_();
        // A new inner builder for each element, so nothing read for an earlier element carries
        // over.
        inner_ = TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(coding.builders, coding.xmlToInternal);
        inner_->attachToParserAttributes(parser, attributes);
    }
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override {
        // Null when no element was started, or when the object of the last one was already taken.
        if (!inner_) return nullptr;
        // The member is emptied before the object is built, while the local keeps the inner
        // builder alive until the return.
        Ref<TQXMLDictionaryBuilder> inner = std::move(inner_);
        inner_.reset();
        return inner->makeObject(context);
    }

private:
    CodingGetter coding_;
    Ref<TQXMLDictionaryBuilder> inner_;
};

}  // namespace

const TQListAndNoteStyleServices::AttributeCoding& TQListAndNoteStyleServices::paragraphAndCharacterAttributeCoding() {
    return services().paragraphAndCharacter;
}

void TQListAndNoteStyleServices::setParagraphAndCharacterAttributeCoding(AttributeCoding coding) {
    services().paragraphAndCharacter = std::move(coding);
}

Ref<TQXMLObjectBuilding> TQListAndNoteStyleServices::characterAttributesDictionaryBuilder() {
    return makeRef<CodingDictionaryBuilder>(&TQListAndNoteStyleServices::characterAttributeCoding);
}

Ref<TQXMLObjectBuilding> TQListAndNoteStyleServices::paragraphAndCharacterAttributesDictionaryBuilder() {
    return makeRef<CodingDictionaryBuilder>(&TQListAndNoteStyleServices::paragraphAndCharacterAttributeCoding);
}

Ref<const Dictionary> TQTranslatedDictionaryWithMapping(const Dictionary* dictionary, const TQXMLTagMappings& mapping) {
    if (!dictionary) return nullptr;
    auto out = Dictionary::make();
    // The key is also passed as the default, which is how unmapped keys stay. Keys that end up
    // with the same name share one entry: with a mapped to b, a dictionary holding both a and b
    // gives only b.
    for (const auto& [key, value] : *dictionary) out->setObjectForKey(value, mapping.value(key, key));
    return out;
}

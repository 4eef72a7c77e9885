/*
 * Keeps a document's setup in one dictionary and moves it to and from XML. The accessors work on
 * that dictionary directly, so no separate fields have to be kept in step. One table, kMapping,
 * yields the key translations for both directions. Decoding goes through withTQXMLCoder, which
 * takes over the decoded dictionary and then has verifyDictionary fill the gaps. Margins and
 * facing pages of older setups stay in the dictionary, where producePost29MarginsAndOrientation
 * reads them.
 */
#include "model/styles/TQDocumentSetup.h"

#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"

#include "base/TQFoundationAdditions.h"
#include "base/xml/TQXMLCGSizeBuilderAndEncoder.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <QLocale>

namespace kavrit {

namespace {

const QString kDictionaryTag = QStringLiteral("dictionary");

// Points at the keys instead of copying them; the strings are read when a mapping is first built.
// A key added here also needs a builder under the same XML name in
// document_setup_attributeXMLBuilders.
const std::pair<const QString*, const char*> kMapping[] = {
    {&kDSBindingDirection, "binding-direction"},      {&kDSBackgroundColorOn, "use-screen-background-color"},
    {&kDSBackgroundColor, "screen-background-color"}, {&xml_paper_size, "paper-size"},
    {&kDSInnerMargin_deprecated, "inner-margin"},     {&kDSOuterMargin_deprecated, "outer-margin"},
    {&kDSTopMargin_deprecated, "top-margin"},         {&kDSBottomMargin_deprecated, "bottom-margin"},
    {&kDSFacingPages_deprecated, "facing-pages"},
};

// encodeWithTQXMLCoder passes this object's address in its helper table, so the static Ref keeps
// the encoder alive beyond the call.
const TQXMLCGSizeBuilderAndEncoder& sizeEncoder() {
    static const Ref<TQXMLCGSizeBuilderAndEncoder> shared = TQXMLCGSizeBuilderAndEncoder::builder();
    return *shared;
}

// Going through float drops digits a double would keep: a stored 0.1 comes back as about
// 0.10000000149.
double numberFor(const Dictionary& d, const QString& key) {
    // Read in single precision, as the older files stored them.
    return static_cast<double>(static_cast<float>(d.doubleForKey(key)));
}

}  // namespace

const TQXMLTagMappings& document_setup_internalToXMLMaping() {
    static const TQXMLTagMappings map = [] {
        TQXMLTagMappings m;
        for (const auto& [key, xml] : kMapping) m.insert(*key, QString::fromLatin1(xml));
        return m;
    }();
    return map;
}

const TQXMLTagMappings& document_setup_xmlToInternalMapping() {
    static const TQXMLTagMappings map = [] {
        TQXMLTagMappings m;
        for (const auto& [key, xml] : kMapping) m.insert(QString::fromLatin1(xml), *key);
        return m;
    }();
    return map;
}

// The names must match the XML names in kMapping, since xmlBuilder uses the two tables together.
// Within one call the four margins share a number builder and the two flags a yes/no builder.
TQXMLBuilderMap document_setup_attributeXMLBuilders() {
    const Ref<TQXMLObjectBuilding> number = TQXMLNSNumberBuilder::builder();
    const Ref<TQXMLObjectBuilding> yesNo = TQBool::xmlBuilder();
    return {
        {QStringLiteral("binding-direction"), TQParagraphDirection::xmlBuilder()},
        {QStringLiteral("use-screen-background-color"), yesNo},
        {QStringLiteral("screen-background-color"), TQColorValue::xmlBuilder()},
        {QStringLiteral("paper-size"), TQXMLCGSizeBuilderAndEncoder::builder()},
        {QStringLiteral("inner-margin"), number},
        {QStringLiteral("outer-margin"), number},
        {QStringLiteral("top-margin"), number},
        {QStringLiteral("bottom-margin"), number},
        {QStringLiteral("facing-pages"), yesNo},
    };
}

TQKavritDocumentSetup::TQKavritDocumentSetup(const TQParagraphDirection* bindingDirection, bool backgroundColorOn,
                                             Ref<const TQColorValue> backgroundColor, Size paperSize)
    : dictionary_(makeRef<Dictionary>()) {
    // A null direction leaves the key out, so no null object enters the dictionary; the colour is
    // treated alike.
    if (bindingDirection) dictionary_->setObjectForKey(ObjectRef(bindingDirection), kDSBindingDirection);
    setBackgroundColorOn(backgroundColorOn);
    if (backgroundColor) dictionary_->setObjectForKey(std::move(backgroundColor), kDSBackgroundColor);
    setPaperSize(paperSize);
}

TQKavritDocumentSetup::TQKavritDocumentSetup()
    : TQKavritDocumentSetup(TQParagraphDirection::leftToRight(), false, TQColorValue::withWhiteAlpha(1),
                            defaultPaperSize()) {}

// Sizes are in points, 72 to the inch: 612 x 792 is 8.5 x 11 inches. The system locale is asked on
// each call, so new setups can differ between machines.
Size TQKavritDocumentSetup::defaultPaperSize() {
    // Stands in for the platform's print settings, which are not read here.
    switch (QLocale::system().territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Philippines: return Size{612, 792};
    default: return Size{595, 842};
    }
}

// Goes through the constructor, so the copy has its own dictionary, and a missing direction or
// colour stays missing.
Ref<TQKavritDocumentSetup> TQKavritDocumentSetup::copy() const {
    return makeRef<TQKavritDocumentSetup>(bindingDirection(), backgroundColorOn(), backgroundColor(), paperSize());
}

const TQParagraphDirection* TQKavritDocumentSetup::bindingDirection() const {
    return dictionary_->valueForKey<TQParagraphDirection>(kDSBindingDirection);
}

bool TQKavritDocumentSetup::backgroundColorOn() const {
    const auto* b = dictionary_->valueForKey<TQBool>(kDSBackgroundColorOn);
    return b && b->boolValue();
}

Ref<const TQColorValue> TQKavritDocumentSetup::backgroundColor() const {
    return refCast<const TQColorValue>(dictionary_->objectForKey(kDSBackgroundColor));
}

Size TQKavritDocumentSetup::paperSize() const { return tq_CGSizeValue(dictionary_->rawObjectForKey(xml_paper_size)); }

void TQKavritDocumentSetup::setBindingDirection(const TQParagraphDirection* v) {
    // Null is ignored, so a direction once set can be replaced but not removed.
    if (v) dictionary_->setObjectForKey(ObjectRef(v), kDSBindingDirection);
}

void TQKavritDocumentSetup::setBackgroundColorOn(bool v) {
    dictionary_->setObjectForKey(ObjectRef(v ? TQBool::yes() : TQBool::no()), kDSBackgroundColorOn);
}

void TQKavritDocumentSetup::setBackgroundColor(Ref<const TQColorValue> v) {
    if (v) dictionary_->setObjectForKey(std::move(v), kDSBackgroundColor);
}

void TQKavritDocumentSetup::setPaperSize(Size v) {
    dictionary_->setObjectForKey(tq_valueWithCGSize(v), xml_paper_size);
}

// Needed whenever dictionary_ has been replaced, since the constructor's defaults went with the
// old dictionary. A missing binding direction is not filled in.
void TQKavritDocumentSetup::verifyDictionary() {
    const ObjectRef on = dictionary_->objectForKey(kDSBackgroundColorOn);
    if (!on) {
        setBackgroundColorOn(false);
    } else if (!dynamic_cast<const TQBool*>(on.get())) {
        // A Number 1 becomes yes and 0 becomes no; an object of another type counts as no.
        const auto* n = objectCast<const Number>(on.get());
        setBackgroundColorOn(n && n->boolValue());
    }
    if (!dictionary_->containsKey(kDSBackgroundColor)) setBackgroundColor(TQColorValue::withWhiteAlpha(1));
    if (!dictionary_->containsKey(xml_paper_size)) {
        // Fixed rather than taken from defaultPaperSize, so a setup stored without a size decodes
        // alike in every locale.
        setPaperSize(Size{595, 842});
        paperSizeWasSynthesized_ = true;
    }
}

Ref<const TQPageMarginsAndOrientation> TQKavritDocumentSetup::producePost29MarginsAndOrientation() const {
    const ObjectRef facing = dictionary_->objectForKey(kDSFacingPages_deprecated);
    bool facingPages = false;
    if (const auto* b = dynamic_cast<const TQBool*>(facing.get()))
        facingPages = b->boolValue();
    else if (const auto* n = objectCast<const Number>(facing.get()))
        facingPages = n->boolValue();
    const Dictionary& d = *dictionary_;
    // The arguments run top, bottom, outer, inner. All four are doubles, so a swapped pair would
    // still compile.
    return makeRef<TQPageMarginsAndOrientation>(
        facingPages, false, numberFor(d, kDSTopMargin_deprecated), numberFor(d, kDSBottomMargin_deprecated),
        numberFor(d, kDSOuterMargin_deprecated), numberFor(d, kDSInnerMargin_deprecated));
}

// Compares the whole dictionaries, older keys included; paperSizeWasSynthesized_ does not count.
bool TQKavritDocumentSetup::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (this == &other) return true;
    const auto* o = dynamic_cast<const TQKavritDocumentSetup*>(&other);
    return o && dictionary_->isDeeplyEqual(*o->dictionary_, ignoreStyleIDs);
}

void TQKavritDocumentSetup::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeDictionaryWithTagKeyMappingsEncoderHelpers(
        *dictionary_, kDictionaryTag, document_setup_internalToXMLMaping(), {{xml_paper_size, &sizeEncoder()}});
}

Ref<TQKavritDocumentSetup> TQKavritDocumentSetup::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    const auto* decoded = objectCast<const Dictionary>(coder.decodeObjectForKey(kDictionaryTag).get());
    auto setup = makeRef<TQKavritDocumentSetup>();
    // Without a decoded dictionary an empty one is used, which verifyDictionary turns into no
    // background, white and 595 x 842. The order matters: verifying before the replacement would
    // examine the constructor's defaults and find nothing missing.
    setup->dictionary_ = makeRef<Dictionary>(decoded ? *decoded : Dictionary());
    setup->verifyDictionary();
    return setup;
}

// The tag and the key names have to agree with encodeWithTQXMLCoder, or a written setup could not
// be read back.
Ref<TQXMLObjectBuilding> TQKavritDocumentSetup::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQKavritDocumentSetup>({
        {kDictionaryTag, TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(
                             document_setup_attributeXMLBuilders(), document_setup_xmlToInternalMapping())},
    });
}

}  // namespace kavrit

#pragma once
// A document's setup: binding direction, the screen background colour and the paper size, kept
// in a string-keyed dictionary (the keys are part of the stored formats). Setups of documents
// before page margins moved into page styles also carry margins and facing pages, which
// producePost29MarginsAndOrientation turns into the present value.

#include "base/archive/TQColorValue.h"
#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQPageMarginsAndOrientation;

inline const QString kDSBindingDirection = QStringLiteral("dsBindingDirection");
inline const QString kDSBackgroundColorOn = QStringLiteral("dsBackgroundColorOn");
inline const QString kDSBackgroundColor = QStringLiteral("dsBackgroundColor");
inline const QString xml_paper_size = QStringLiteral("paper-size");
// Only in setups of documents before format 2.9; nothing writes them.
inline const QString kDSInnerMargin_deprecated = QStringLiteral("dsLeftMargin");
inline const QString kDSOuterMargin_deprecated = QStringLiteral("dsRightMargin");
inline const QString kDSTopMargin_deprecated = QStringLiteral("dsTopMargin");
inline const QString kDSBottomMargin_deprecated = QStringLiteral("dsBottomMargin");
inline const QString kDSFacingPages_deprecated = QStringLiteral("dsFacingPages");

// The setup's keys and their XML names, both ways, and the builders by XML name.
const TQXMLTagMappings& document_setup_internalToXMLMaping();
const TQXMLTagMappings& document_setup_xmlToInternalMapping();
TQXMLBuilderMap document_setup_attributeXMLBuilders();

class TQKavritDocumentSetup final : public Object, public TQXMLCoding {
public:
    TQKavritDocumentSetup(const TQParagraphDirection* bindingDirection, bool backgroundColorOn,
                          Ref<const TQColorValue> backgroundColor, Size paperSize);
    // Left to right, no background, white, the default paper size.
    TQKavritDocumentSetup();
    static Ref<TQKavritDocumentSetup> defaultDocumentSetup() { return makeRef<TQKavritDocumentSetup>(); }
    // The paper size a new setup takes: US Letter where the locale's territory uses it, else A4.
    static Size defaultPaperSize();
    // The four values only; older keys and paperSizeWasSynthesized are not carried over.
    Ref<TQKavritDocumentSetup> copy() const;

    const TQParagraphDirection* bindingDirection() const;
    bool backgroundColorOn() const;
    Ref<const TQColorValue> backgroundColor() const;
    Size paperSize() const;
    const Ref<Dictionary>& dictionary() const { return dictionary_; }
    void setBindingDirection(const TQParagraphDirection* v);
    void setBackgroundColorOn(bool v);
    void setBackgroundColor(Ref<const TQColorValue> v);
    void setPaperSize(Size v);

    // After every decoding: a missing or numeric background flag becomes a TQBool, a missing
    // colour white, a missing paper size 595 x 842 points (and paperSizeWasSynthesized is set).
    void verifyDictionary();
    bool paperSizeWasSynthesized() const { return paperSizeWasSynthesized_; }
    // Facing pages and the four margins of an older setup; landscape no.
    Ref<const TQPageMarginsAndOrientation> producePost29MarginsAndOrientation() const;

    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    QString className() const override { return QStringLiteral("TQKavritDocumentSetup"); }

    // One "dictionary" element under the XML names, the paper size as width and height.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<TQKavritDocumentSetup> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    Ref<Dictionary> dictionary_;
    bool paperSizeWasSynthesized_ = false;
};

}  // namespace kavrit

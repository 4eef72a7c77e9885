#pragma once
// A background colour that may be switched off: not drawn means no background whatever the
// colour. Written as the children "value" (the colour) and "opaque" (the flag).

#include "model/vocabulary/TQStringDescribing.h"

#include "base/TQValueTypes.h"
#include "base/archive/TQColorValue.h"
#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Object.h"

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQBackgroundColor final : public Object, public TQXMLCoding, public TQStringDescribing {
public:
    static inline const QString xml_opaque = QStringLiteral("opaque");

    TQBackgroundColor(Ref<const TQColorValue> color, bool isDrawn);
    // White, not drawn.
    static Ref<const TQBackgroundColor> clearColor();
    // The colour, drawn.
    static Ref<const TQBackgroundColor> backgroundColorWithColor(Ref<const TQColorValue> color);
    // The receiver when the flag is its own, else a copy with the flag.
    Ref<const TQBackgroundColor> backgroundColorWithIsDrawn(bool isDrawn) const;

    const Ref<const TQColorValue>& color() const { return color_; }
    bool isDrawn() const { return isDrawn_; }
    // The colour's RGB components; black when there is no colour.
    TQRGBColor tqRGBColor() const { return rgb_; }

    // Equal flags and equal colours, also when not drawn.
    bool isEqualToBackgroundColor(const TQBackgroundColor& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    // The localized "none" when not drawn, else the colour's description.
    QString stringDescription() const override;

    // Sets the context's fill colour (opaque) and answers true, or answers false when not drawn.
    // The drawing layer supplies TQRGBColorSetFillColor(context, color, alpha) for its context type.
    template <class Context>
    bool setInContext(Context& context) const {
        if (!isDrawn_) return false;
        TQRGBColorSetFillColor(context, rgb_, 1.0);
        return true;
    }

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQBackgroundColor> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQVocabularyLegacyClasses.h); nothing is written in it.
    static Ref<const TQBackgroundColor> initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    Ref<const TQColorValue> color_;
    bool isDrawn_;
    TQRGBColor rgb_;  // the colour is immutable, so this is computed once
};

}  // namespace kavrit

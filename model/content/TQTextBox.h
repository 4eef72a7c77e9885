#pragma once
// A framed rectangle of text: a graphic object whose content is a model string of its own, laid
// out inside the frame within a padding. Its text is a document part of its own for editing,
// find and the operations that dig into inline texts.

#include "model/content/TQGraphicObject.h"

#include "model/styles/TQStyle.h"

#include "platform/foundation/AttributedString.h"

namespace kavrit {

class TQTextBox : public TQGraphicObject, public TQStyleHolding {
public:
    // Keeps a mutable copy of the text.
    TQTextBox(const AttributedString& text, double padding, TQGraphicFrameValues frame, std::uint64_t runtimeID);
    // Takes the string itself as the box's text.
    TQTextBox(Ref<AttributedString> textNoCopy, double padding, TQGraphicFrameValues frame, std::uint64_t runtimeID);
    // Padding 2, a solid black frame line of width 1, a solid white fill, adjusting its line,
    // wrapped left and right, extra space 1, opaque, a new runtime identifier.
    static Ref<TQTextBox> textBoxWithText(const AttributedString& text, Size frameSize);

    // The same values and runtime identifier, with its own copy of the text.
    Ref<TQGraphicObject> copy() const override;
    // A copy (the same runtime identifier) holding a copy of the text.
    Ref<const TQTextBox> textBoxByReplacingText(const AttributedString& text) const;

    // The box's model text, ending with its end-of-text character.
    Ref<const AttributedString> text() const { return text_; }
    // The same text, for the editors changing a fresh copy in place.
    Ref<AttributedString> mutableTextString() const { return text_; }
    double padding() const { return padding_; }
    void setPadding(double padding) { padding_ = padding; }

    // The styles of the text.
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    QString className() const override { return QStringLiteral("TQTextBox"); }

    // The frame children, "text" (model text, flags 2) and "padding".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static TQXMLBuilderMap builderDictionary();
    // A missing padding reads 0.
    static Ref<const TQTextBox> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    Ref<AttributedString> text_;
    double padding_;
};

}  // namespace kavrit

#pragma once
// Hyperlinks: text that opens a URL. The reader sees the hyperlink's own display text (attributed,
// with character attributes of its own), not the characters of its run; the run has one
// TQHyperlinkCharacter (U+F702) per character shown plus one for the end mark, each carrying the
// hyperlink under kHyperlinkKey, and is tracked and annotated like its neighbours. Editing the
// display text replaces the hyperlink with a changed copy that keeps its runtime identification.

#include "model/content/TQInlineElement.h"

#include "model/styles/TQStyle.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQHyperlink final : public TQInlineElement, public TQStyleHolding, public TQXMLCoding {
public:
    // A null display text is the empty one; identification 0 draws a new one.
    TQHyperlink(const AttributedString* displayText, QString urlString, bool displayAsLink,
                std::uint64_t identification);
    static Ref<const TQHyperlink> hyperlinkWithDisplayText(const AttributedString& displayText,
                                                           const QString& urlString, bool displayAsLink = true) {
        return makeRef<TQHyperlink>(&displayText, urlString, displayAsLink, 0);
    }

    // Never null.
    const Ref<const AttributedString>& displayText() const { return displayText_; }
    const QString& urlString() const { return urlString_; }
    bool displayAsLink() const { return displayAsLink_; }
    std::uint64_t identification() const { return identification_; }

    // The display text and its end mark: U+F41B after a text, U+F41A alone for an empty one (the
    // mark takes the attributes of the last character shown). Made with the hyperlink.
    const Ref<const AttributedString>& renderedString() const { return renderedString_; }

    // The same URL, link flag and identification with another display text.
    Ref<const TQHyperlink> hyperlinkBySettingDisplayText(const AttributedString& displayText) const;
    // The rendered text less its end mark as the display text.
    Ref<const TQHyperlink> hyperlinkBySettingRenderedString(const AttributedString& renderedString) const;

    // renderedString's length of U+F702: character attributes those of the display text's first
    // character (the surrounding ones for an empty display text), the surrounding tracked changes,
    // annotations and marker.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;
    // The styles of the display text.
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;

    // Link flags, URLs and display texts (deeply); not the identification.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;

    // Attribute "display-as-link"; children "display-text" (model text, flags 0) and "url-string".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Shown as a link only for "yes" in any case; a new identification.
    static Ref<const TQHyperlink> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // Reads the display text with the model-text coder installed when the builder is made.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    Ref<const AttributedString> displayText_;
    QString urlString_;
    bool displayAsLink_;
    std::uint64_t identification_;
    Ref<const AttributedString> renderedString_;
};

}  // namespace kavrit

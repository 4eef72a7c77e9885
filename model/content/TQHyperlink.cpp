/*
 * Builds link objects whose content is fixed at construction, and writes and reads them. The
 * constructor copies the display text and derives the rendered text from it, so the two always
 * agree; every change therefore goes through a new object that is handed the old identification.
 * The run placed in model text is sized by the rendered text, while comparison, styles and storage
 * work on the display text alone.
 */
#include "model/content/TQHyperlink.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Hash.h"

#include <QHash>

namespace kavrit {

namespace {

// Separate from the counter of the graphic objects, so a hyperlink and a picture may carry the
// same number.
TQRuntimeIdentificationCounter gHyperlinkIdentifications;

const QString kDisplayAsLinkAttribute = QStringLiteral("display-as-link");
const QString kDisplayTextTag = QStringLiteral("display-text");
const QString kURLStringTag = QStringLiteral("url-string");
// The display text is written without page, section, paragraph or list elements.
constexpr std::uint32_t kDisplayTextCodingFlags = 0;

}  // namespace

// The rendered text is made from the member displayText_, not the parameter, which may be null.
// This relies on displayText_ being declared before renderedString_, as members are initialized in
// declaration order.
TQHyperlink::TQHyperlink(const AttributedString* displayText, QString urlString, bool displayAsLink,
                         std::uint64_t identification)
    : displayText_(displayText ? makeRef<AttributedString>(*displayText) : AttributedString::make()),
      urlString_(std::move(urlString)), displayAsLink_(displayAsLink),
      identification_(gHyperlinkIdentifications.identificationFor(identification)),
      renderedString_(TQShownTextWithEndMark(*displayText_)) {}

Ref<const TQHyperlink> TQHyperlink::hyperlinkBySettingDisplayText(const AttributedString& displayText) const {
    return makeRef<TQHyperlink>(&displayText, urlString_, displayAsLink_, identification_);
}

// Drops the last character without looking at it, so the argument must still have its end mark: a
// rendered length of 6 keeps range (0, 5). The test for 0 stops the unsigned length from wrapping
// around.
Ref<const TQHyperlink> TQHyperlink::hyperlinkBySettingRenderedString(const AttributedString& renderedString) const {
    const std::uint64_t length = renderedString.length();
    return hyperlinkBySettingDisplayText(
        *renderedString.attributedSubstringFromRange(MakeRange(0, length > 0 ? length - 1 : 0)));
}

// As the end mark is counted, a display text of 4 characters gives a run of 5, and an empty one
// still gives a run of 1.
Ref<AttributedString> TQHyperlink::modelString(const Dictionary& surroundingAttributes) const {
    return TQInlineRunShowingText(TQHyperlinkCharacter, *renderedString_, surroundingAttributes, kHyperlinkKey, *this);
}

void TQHyperlink::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    addRelatedStylesToStyleSetDoPagesAndSections(*displayText_, &styleSet, false);
}

// The rendered text needs no comparison, being derived from the display text.
bool TQHyperlink::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* h = objectCast<const TQHyperlink>(&other);
    return h && h->displayAsLink_ == displayAsLink_ && h->urlString_ == urlString_ &&
           TQAttributedStringIsDeeplyEqual(*displayText_, *h->displayText_, ignoreStyleIDs);
}

std::size_t TQHyperlink::deepHash() const { return TQHashCombine(qHash(urlString_), displayText_->hash()); }

void TQHyperlink::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeBoolValue(kDisplayAsLinkAttribute, displayAsLink_);
    coder.startChildWithTag(kDisplayTextTag);
    // Without an installed text coder the element is still opened and closed, but stays empty.
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        textCoder->encodeString(*displayText_, coder, kDisplayTextCodingFlags);
    coder.endChild();
    coder.encodeStringWithTag(urlString_, kURLStringTag);
}

Ref<const TQHyperlink> TQHyperlink::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) {
    const bool displayAsLink =
        attributes &&
        attributes->stringForKey(kDisplayAsLinkAttribute).compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    const auto* displayText = objectCast<const AttributedString>(coder.decodeObjectForKey(kDisplayTextTag).get());
    const auto* url = objectCast<const String>(coder.decodeObjectForKey(kURLStringTag).get());
    // No identification is stored, so 0 draws a new one: reading the same element twice gives
    // deeply equal hyperlinks with different identifications.
    return makeRef<TQHyperlink>(displayText, url ? url->string() : QString(), displayAsLink, 0);
}

// Made on each call rather than cached, because the text builder depends on the installed coder.
// Its flags must match those used for writing.
Ref<TQXMLObjectBuilding> TQHyperlink::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQHyperlink>(
        {{kURLStringTag, stringXMLBuilder()},
         {kDisplayTextTag, TQStyleModelServices::modelTextBuilder(kDisplayTextCodingFlags)}});
}

}  // namespace kavrit

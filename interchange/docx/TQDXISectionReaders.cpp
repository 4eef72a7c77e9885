/*
 * Turns the children of a section's properties into a break type, a page size and two dictionaries
 * of overrides, one for the section and one for the page. The start callback does the reading and
 * writes the dictionaries, which stay null until a value needs them. The const methods then lay
 * what was read over the context's defaults, so they are meant to be called once the section's
 * elements have been parsed. State lasts from one section to the next unless attachToParser or
 * clear resets it, and the previous section's headers and footers come in through the argument of
 * pageAttributes.
 */
#include "interchange/docx/TQDXISectionReaders.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"
#include "base/archive/TQColorValue.h"

#include "base/xml/TQXMLParserImp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavrit {

namespace {

// Twentieths of a point to points, so "1440" gives 72.0 and "15" gives 0.75.
double twips(const TQXMLAttributeList& attributes, const char* name) {
    return TQDXIAttributeNumber(attributes, QString::fromLatin1(name)) / 20.0;
}

}  // namespace

std::int32_t TQDXISectionStartFromType(const std::optional<QString>& value) {
    if (value == QStringLiteral("nextColumn")) return 1;
    if (value == QStringLiteral("continuous")) return 2;
    if (value == QStringLiteral("evenPage")) return 3;
    if (value == QStringLiteral("oddPage")) return 4;
    return 0;
}

int TQDXIHooterPageTypeFromType(const std::optional<QString>& value) {
    if (value == QStringLiteral("first")) return 0;
    if (value == QStringLiteral("even")) return 2;
    return 1;
}

// A null dictionary and an unset titlePage_ both mean "nothing read", which differs from a value
// read as off. pageAttributes depends on that difference for the first page.
void TQDXISectionAttributesReader::clear() {
    sectionType_ = 0;
    titlePage_.reset();
    pageAttributes_ = nullptr;
    sectionAttributes_ = nullptr;
}

void TQDXISectionAttributesReader::attachToParser(TQXMLParser& parser) {
    clear();
    parser.setDelegate(this);
}

// Both "w:pgSz" and "w:pgMar" start from this value and store their result under the same key. The
// second of the two therefore builds on the first, in whichever order they come; starting from the
// defaults instead would lose what the other one set.
Ref<const TQPageMarginsAndOrientation> TQDXISectionAttributesReader::marginsAndOrientation() const {
    if (pageAttributes_)
        if (auto read = refCast<const TQPageMarginsAndOrientation>(
                pageAttributes_->objectForKey(kMarginsAndOrientationOverride)))
            return read;
    return TQPageMarginsAndOrientation::defaultMarginsAndOrientation();
}

Ref<Dictionary> TQDXISectionAttributesReader::sectionAttributes() const {
    Ref<Dictionary> attributes = context_.defaultSectionAttributes();
    if (sectionAttributes_) attributes->addEntriesFromDictionary(*sectionAttributes_);
    return attributes;
}

// Builds a fresh dictionary in layers, where a later layer wins: defaults, then the previous
// section's header and footer keys, then this section's own. Swapping the last two would let an
// old header replace a new one.
Ref<Dictionary> TQDXISectionAttributesReader::pageAttributes(const Dictionary* lastPageAttributes) const {
    Ref<Dictionary> attributes = context_.defaultPageAttributes();
    // Two places, three page kinds and four keys make up to 24 entries carried over. Other page
    // attributes of the previous section, such as its margins, are not carried.
    if (lastPageAttributes)
        for (const bool header : {true, false})
            for (int kind = 0; kind < 3; ++kind)
                for (const QString& key : {hooterTextOverrideKeyForPageTypeHeader(kind, header),
                                           hooterVisibilityOverrideKeyForPageTypeHeader(kind, header),
                                           hooterAutoHeightOverrideKeyForPageTypeHeader(kind, header),
                                           hooterHeightOverrideKeyForPageTypeHeader(kind, header)})
                    if (ObjectRef value = lastPageAttributes->objectForKey(key))
                        attributes->setObjectForKey(std::move(value), key);
    // Looks at pageAttributes_ and not at the merged dictionary, which may also hold a first-page
    // header from the previous section. A first-page reference to a hidden part stores "no" and so
    // does not count. With no "w:titlePg" and no such header or footer, the key keeps whatever the
    // defaults gave it.
    bool ownFirstPage = false;
    if (pageAttributes_) {
        attributes->addEntriesFromDictionary(*pageAttributes_);
        for (const bool header : {true, false})
            if (const auto* first =
                    pageAttributes_->valueForKey<TQBool>(hooterVisibilityOverrideKeyForPageTypeHeader(0, header)))
                ownFirstPage |= first->boolValue();
    }
    // "w:titlePg" says whether the first page differs; without it, a first-page header or footer
    // of the section's own does (one it keeps from the previous section does not).
    if (titlePage_ ? *titlePage_ : ownFirstPage)
        attributes->setObjectForKey(ObjectRef(TQBool::yes()), kDifferentFirstPageOverride);
    else if (titlePage_)
        attributes->setObjectForKey(ObjectRef(TQBool::no()), kDifferentFirstPageOverride);
    return attributes;
}

void TQDXISectionAttributesReader::readHooterReference(const TQXMLAttributeList& attributes, bool header) {
    const int kind = TQDXIHooterPageTypeFromType(TQDXIAttribute(attributes, QStringLiteral("w:type")));
    const TQDXIHooter hooter =
        context_.hooterWithID(TQDXIAttribute(attributes, QStringLiteral("r:id")).value_or(QString()));
    // Returns before pageAttributes_ is touched, so no key of this kind is written and the
    // previous section's text shows through in pageAttributes.
    if (hooter.kind == TQDXIHooter::Kind::Unreadable) {
        TQLog_imp(1, QStringLiteral("DOCX: header or footer left out"));
        return;
    }
    if (!pageAttributes_) pageAttributes_ = Dictionary::make();
    const QString& visibleKey = hooterVisibilityOverrideKeyForPageTypeHeader(kind, header);
    // Writes the visibility and nothing else. A text carried over from the previous section may
    // remain in the merged dictionary, but this "no" replaces the visibility that came with it.
    if (hooter.kind == TQDXIHooter::Kind::Hidden) {
        pageAttributes_->setObjectForKey(ObjectRef(TQBool::no()), visibleKey);
        return;
    }
    pageAttributes_->setObjectForKey(hooter.text, hooterTextOverrideKeyForPageTypeHeader(kind, header));
    // Needed even though a text is set: the previous section may have hidden this kind, and its
    // "no" would otherwise be carried over.
    pageAttributes_->setObjectForKey(ObjectRef(TQBool::yes()), visibleKey);
    pageAttributes_->setObjectForKey(ObjectRef(TQBool::yes()),
                                     hooterAutoHeightOverrideKeyForPageTypeHeader(kind, header));
}

bool TQDXISectionAttributesReader::parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                                                      const TQXMLAttributeList& attributes) {
    // Hands over the element's content before looking at its name. This suits every branch below,
    // as each takes its values from the attribute list alone.
    TQDXIDummyReader::shared().attachToParser(parser);
    const auto page = [this]() -> Dictionary& {
        if (!pageAttributes_) pageAttributes_ = Dictionary::make();
        return *pageAttributes_;
    };
    const auto section = [this]() -> Dictionary& {
        if (!sectionAttributes_) sectionAttributes_ = Dictionary::make();
        return *sectionAttributes_;
    };
    if (TQDXIIsName(name, u"w:type")) {
        sectionType_ = TQDXISectionStartFromType(TQDXIAttribute(attributes, QStringLiteral("w:val")));
    } else if (TQDXIIsName(name, u"w:pgSz")) {
        // Orientation comes from comparing the two lengths: 15840 by 12240 is 792 by 612 points
        // and landscape, while a square page or one without sizes counts as portrait. The size
        // itself is stored as read, without swapping its sides.
        const double width = twips(attributes, "w:w"), height = twips(attributes, "w:h");
        page().setObjectForKey(
            marginsAndOrientation()->marginsAndOrierntationBySettingLandscapeOrientation(width > height),
            kMarginsAndOrientationOverride);
        pageSize_ = Size{width, height};
    } else if (TQDXIIsName(name, u"w:pgMar")) {
        // A negative top or bottom margin lets headers and footers overlap the text: the text keeps
        // its distance from the edge. Side margins are never negative.
        const TQPageMargins margins =
            TQPageMarginsMake(false, std::fabs(twips(attributes, "w:top")), std::max(0.0, twips(attributes, "w:left")),
                              std::fabs(twips(attributes, "w:bottom")), std::max(0.0, twips(attributes, "w:right")));
        // With a top of -1440 and a left of -200 the margins become 72 and 0 points.
        page().setObjectForKey(marginsAndOrientation()->marginsAndOrierntationBySettingPageMargins(margins),
                               kMarginsAndOrientationOverride);
        // The two distances are written whenever "w:pgMar" is present. A missing attribute
        // therefore stores 0 and does not leave the default in place.
        page().setObjectForKey(TQFloat::floatWithNumber(twips(attributes, "w:header")), kOddHeaderHeightOverride);
        page().setObjectForKey(TQFloat::floatWithNumber(twips(attributes, "w:footer")), kOddFooterHeightOverride);
    } else if (TQDXIIsName(name, u"w:cols")) {
        // A count below one is one column, one past the largest a section holds that largest.
        if (TQDXIAttribute(attributes, QStringLiteral("w:num")))
            section().setObjectForKey(Number::withInt(static_cast<std::int32_t>(
                                          std::clamp(TQDXIAttributeNumber(attributes, QStringLiteral("w:num")), 1.0,
                                                     double(std::numeric_limits<std::int32_t>::max())))),
                                      kColumnCountOverride);
        // Unlike the page margins, a missing gutter width writes nothing, so the section default
        // stays.
        if (TQDXIAttribute(attributes, QStringLiteral("w:space")))
            section().setObjectForKey(TQFloat::floatWithNumber(twips(attributes, "w:space")),
                                      kColumnGutterWidthOverride);
        // A separator that is given but off still stores stroke type 0, which overrides a line the
        // defaults might have. Without the attribute the defaults decide.
        if (const std::optional<QString> separator = TQDXIAttribute(attributes, QStringLiteral("w:sep"))) {
            const bool line = *separator == u"true" || *separator == u"1";
            section().setObjectForKey(ObjectRef(TQStrokeType::strokeTypeWithValue(line ? 1 : 0)),
                                      kColumnGutterLineTypeOverride);
            // Color and width are written just for a drawn line: black and 1 point wide.
            if (line) {
                section().setObjectForKey(TQColorValue::blackColor(), kColumnGutterLineColorOverride);
                section().setObjectForKey(TQFloat::floatWithNumber(1.0), kColumnGutterLineWidthOverride);
            }
        }
    } else if (TQDXIIsName(name, u"w:bidi")) {
        const bool rtl = TQDXIOnOffFromValue(TQDXIAttribute(attributes, QStringLiteral("w:val")), true);
        section().setObjectForKey(ObjectRef(TQColumnOrder::columnOrderWithValue(rtl ? 1 : 0)), kColumnOrderKey);
    } else if (TQDXIIsName(name, u"w:titlePg")) {
        // Makes titlePage_ hold a value, after which pageAttributes no longer looks at the
        // first-page references. An explicit "off" thus wins over a visible first-page header.
        titlePage_ = TQDXIOnOffFromValue(TQDXIAttribute(attributes, QStringLiteral("w:val")), true);
    } else if (TQDXIIsName(name, u"w:headerReference") || TQDXIIsName(name, u"w:footerReference")) {
        readHooterReference(attributes, TQDXIIsName(name, u"w:headerReference"));
    }
    return true;
}

}  // namespace kavrit

/*
 * Supplies the style name, the description and the popover of the paragraph and section attributes
 * buttons. The two classes follow the same path with different keys. The style object is read
 * straight from attributes(), while the described values go through the resolve functions. Values
 * that are missing or of an unexpected class leave their part of the text out.
 */
#include "app/palettes/TQStyleAttributesButtons.h"

#include "app/palettes/PalettesTr.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQStyle.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <optional>

namespace kavrit {

namespace {

// Takes a number from either of the two numeric classes. An object of another class gives nullopt,
// which lets callers tell "no value" from a real 0.
std::optional<double> optionalNumberOf(const ObjectRef& value) {
    if (const auto* n = objectCast<const Number>(value.get())) return n->doubleValue();
    if (const auto* f = objectCast<const TQFloat>(value.get())) return f->number();
    return std::nullopt;
}

QString overriddenStyleName(const ObjectRef& style, bool overridden) {
    const auto* named = objectCast<const TQStyle>(style.get());
    const QString name = named ? named->displayName() : QString();
    // The mark of overrides goes with a style's name; without a style there is nothing to mark.
    return overridden && named ? name + QLatin1Char('+') : name;
}

}  // namespace

QString TQParagraphAttributesButton::styleName() const {
    return overriddenStyleName(attributes().objectForKey(xml_paragraph_style),
                               hasParagraphStyleOverrides(attributes()));
}

QString TQParagraphAttributesButton::attributesDescription() const {
    const auto* alignment = objectCast<const TQEnum>(resolveParagraphAttribute(attributes(), xml_alignment).get());
    // Only the parts that are known; a space part after no alignment drops its leading separator.
    QString description =
        alignment ? TQEnumFillFormat(PalettesTr::tr("Align %@"), {alignment->stringDescription()}) : QString();
    const TQMeasureUnitFormatter formatter;
    // Appends to description through the captured reference, so the order of the calls below is
    // the order of the text.
    const auto addSpace = [&](const QString& key, const QString& format) {
        const std::optional<double> space = optionalNumberOf(resolveParagraphAttribute(attributes(), key));
        // Spaces of 0 or less are left out in the same way as unknown ones.
        if (!space || *space <= 0) return;
        const QString part = TQEnumFillFormat(format, {formatter.stringForPointValue(*space)});
        qsizetype start = 0;
        // Strips leading punctuation and spaces only while nothing stands before this part:
        // without an alignment ", above 6 pt" becomes "above 6 pt", and a following ", below 6 pt"
        // keeps its comma. Classes of characters are tested rather than a fixed ", ", so a
        // translation may use another separator.
        while (description.isEmpty() && start < part.size() && (part[start].isPunct() || part[start].isSpace()))
            ++start;
        description += part.mid(start);
    };
    addSpace(xml_space_above, PalettesTr::tr(", above %@"));
    addSpace(xml_space_below, PalettesTr::tr(", below %@"));
    return description;
}

QString TQParagraphAttributesButton::buttonCaption() const { return PalettesTr::tr("Paragraph Attributes"); }

std::unique_ptr<TQAttributesPopover> TQParagraphAttributesButton::makePopover() {
    return makePopoverWith(TQParagraphAttributesPopoverMakerHook().get());
}

QString TQSectionAttributesButton::styleName() const {
    return overriddenStyleName(attributes().objectForKey(kSectionStyleKey), hasSectionStyleOverrides(attributes()));
}

QString TQSectionAttributesButton::attributesDescription() const {
    const std::optional<double> count = optionalNumberOf(resolveSectionAttribute(attributes(), kColumnCountOverride));
    if (!count) return {};
    // The singular is a text of its own, since the format below is worded for the plural.
    if (*count == 1) return PalettesTr::tr("One Column");
    return TQEnumFillFormat(PalettesTr::tr("%ld Columns"), {*count});
}

QString TQSectionAttributesButton::buttonCaption() const { return PalettesTr::tr("Section Attributes"); }

std::unique_ptr<TQAttributesPopover> TQSectionAttributesButton::makePopover() {
    return makePopoverWith(TQSectionAttributesPopoverMakerHook().get());
}

}  // namespace kavrit

/*
 * Holds one Settings value behind an immutable object and moves it to and from XML and the
 * platform's dictionary form. Both readers start from the default settings and overwrite just what
 * the input holds, so partial input still gives a complete object. The XML reader applies the
 * typed-stream dictionary first and the single children after it. The element names are the
 * dictionary keys, shared by writer, reader and builder; a new setting has to be added to each of
 * them.
 */
#include "base/archive/TQPrintInfo.h"

#include "base/Log.h"
#include "base/TQFoundationAdditions.h"
#include "base/archive/TQArchiveLegacyClasses.h"
#include "base/xml/TQXMLCGSizeBuilderAndEncoder.h"
#include "base/xml/TQXMLNSDataBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <functional>

namespace kavrit {

Ref<const TQPrintInfo> TQPrintInfo::defaultPrintInfo() {
    // One shared instance, made on the first call.
    static const Ref<const TQPrintInfo> shared = withSettings(Settings());
    return shared;
}

Ref<const TQPrintInfo> TQPrintInfo::withSettings(const Settings& settings) {
    return adoptNew(new TQPrintInfo(settings));
}

// Copies the whole Settings, changes one field and wraps the copy; this object stays as it was. An
// equal size returns the same object, so callers can compare pointers to see whether anything
// changed.
Ref<const TQPrintInfo> TQPrintInfo::printInfoBySettingPaperSize(Size size) const {
    if (s_.paperSize == size) return Ref<const TQPrintInfo>(this);
    Settings s = s_;
    s.paperSize = size;
    return withSettings(s);
}

// Only the flag changes: the paper size is not swapped, so 595 x 842 stays 595 x 842 in landscape.
Ref<const TQPrintInfo> TQPrintInfo::printInfoBySettingOrientation(Orientation orientation) const {
    if (s_.orientation == orientation) return Ref<const TQPrintInfo>(this);
    Settings s = s_;
    s.orientation = orientation;
    return withSettings(s);
}

void TQPrintInfo::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeStringWithTag(s_.paperName, kTQPrintInfoPaperName);
    // The size is the one setting with two numbers, so it gets an element with two attributes
    // instead of a single "value".
    coder.startChildWithTag(kTQPrintInfoPaperSize);
    coder.addAttributeFloatValue(QStringLiteral("width"), s_.paperSize.width);
    coder.addAttributeFloatValue(QStringLiteral("height"), s_.paperSize.height);
    coder.endChild();
    coder.encodeFloatWithTag(s_.leftMargin, kTQPrintInfoLeftMargin);
    coder.encodeFloatWithTag(s_.rightMargin, kTQPrintInfoRightMargin);
    coder.encodeFloatWithTag(s_.topMargin, kTQPrintInfoTopMargin);
    coder.encodeFloatWithTag(s_.bottomMargin, kTQPrintInfoBottomMargin);
    // Written as the enumerator's number, 0 or 1. The readers compare with 1, so the enum values
    // are part of the file format.
    coder.encodeIntegerWithTag(static_cast<std::int64_t>(s_.orientation), kTQPrintInfoOrientation);
    coder.encodeBoolWithTag(s_.horizontallyCentered, kTQPrintInfoHorizontallyCentered);
    coder.encodeBoolWithTag(s_.verticallyCentered, kTQPrintInfoVerticallyCentered);
    coder.encodeFloatWithTag(s_.scalingFactor, kTQPrintInfoScalingFactor);
}

// Each key is taken only when it is present with the expected class; otherwise the field keeps
// what the caller put in it. This lets both callers pass in defaults and get a full set back.
void TQPrintInfo::applyPrintInfoDictionary(const Dictionary& d, Settings& s) {
    if (const auto* name = d.valueForKey<String>(kTQPrintInfoPaperName)) s.paperName = name->string();
    if (const auto* size = d.valueForKey<TQGeometryValue>(kTQPrintInfoPaperSize)) s.paperSize = size->sizeValue();
    auto number = [&d](const QString& key) { return d.valueForKey<Number>(key); };
    // Pairs each key with the field it fills. The pointers lead into s, so the assignment in the
    // loop body changes the caller's settings directly.
    for (auto [key, place] :
         {std::pair{&kTQPrintInfoLeftMargin, &s.leftMargin}, std::pair{&kTQPrintInfoRightMargin, &s.rightMargin},
          std::pair{&kTQPrintInfoTopMargin, &s.topMargin}, std::pair{&kTQPrintInfoBottomMargin, &s.bottomMargin},
          std::pair{&kTQPrintInfoScalingFactor, &s.scalingFactor}})
        if (const auto* n = number(*key)) *place = n->doubleValue();
    // Any number other than 1 reads as portrait.
    if (const auto* n = number(kTQPrintInfoOrientation))
        s.orientation = n->intValue() == 1 ? Orientation::Landscape : Orientation::Portrait;
    if (const auto* n = number(kTQPrintInfoHorizontallyCentered)) s.horizontallyCentered = n->boolValue();
    if (const auto* n = number(kTQPrintInfoVerticallyCentered)) s.verticallyCentered = n->boolValue();
}

// Later sources win: with a left margin of 36 in the stream and 50 in a child the result is 50,
// with the stream alone 36, with neither the default 72. The attributes are not used, as the
// settings are child elements.
Ref<const TQPrintInfo> TQPrintInfo::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    Settings s;
    // The platform's form: its dictionary as a typed stream; children of our own form win.
    if (const auto* data = objectCast<const Data>(coder.decodeObjectForKey(kTQPrintInfoData).get())) {
        Error error;
        const ObjectRef settings =
            TQTypedStreamUnarchiver::unarchiveObjectWithData(data->bytes(), TQArchiveLegacyClasses(), &error);
        // A stream that fails, or that holds something other than a dictionary, is logged and
        // leaves the defaults; the children below are read all the same.
        if (const auto* d = objectCast<const Dictionary>(settings.get()))
            applyPrintInfoDictionary(*d, s);
        else
            TQLog_imp(1, "TQPrintInfo: print settings not read: %1", error.text());
    }
    if (const auto* name = objectCast<const String>(coder.decodeObjectForKey(kTQPrintInfoPaperName).get()))
        s.paperName = name->string();
    // Presence is asked first here and in the helpers below, so that a missing child leaves the
    // value from the stream or the default in place.
    if (coder.containsValueForKey(kTQPrintInfoPaperSize))
        s.paperSize = tq_CGSizeValue(coder.decodeObjectForKey(kTQPrintInfoPaperSize).get());
    auto readFloat = [&coder](const QString& key, double& place) {
        if (coder.containsValueForKey(key)) place = coder.decodeFloatForKey(key);
    };
    auto readBool = [&coder](const QString& key, bool& place) {
        if (coder.containsValueForKey(key)) place = coder.decodeBoolForKey(key);
    };
    readFloat(kTQPrintInfoLeftMargin, s.leftMargin);
    readFloat(kTQPrintInfoRightMargin, s.rightMargin);
    readFloat(kTQPrintInfoTopMargin, s.topMargin);
    readFloat(kTQPrintInfoBottomMargin, s.bottomMargin);
    if (coder.containsValueForKey(kTQPrintInfoOrientation))
        s.orientation =
            coder.decodeIntegerForKey(kTQPrintInfoOrientation) == 1 ? Orientation::Landscape : Orientation::Portrait;
    readBool(kTQPrintInfoHorizontallyCentered, s.horizontallyCentered);
    readBool(kTQPrintInfoVerticallyCentered, s.verticallyCentered);
    readFloat(kTQPrintInfoScalingFactor, s.scalingFactor);
    return withSettings(s);
}

// Names the children that are decoded and the builder for each; the keys must match those
// withTQXMLCoder asks for. One number builder serves the margins, the orientation, the scaling and
// also the two centring flags.
Ref<TQXMLObjectBuilding> TQPrintInfo::xmlBuilder() {
    const Ref<TQXMLObjectBuilding> number = TQXMLNSNumberBuilder::builder();
    return TQXMLObjectBuilder::forClass<TQPrintInfo>({
        {kTQPrintInfoPaperName, TQXMLNSStringBuilder::builder()},
        {kTQPrintInfoPaperSize, TQXMLCGSizeBuilderAndEncoder::builder()},
        {kTQPrintInfoLeftMargin, number},
        {kTQPrintInfoRightMargin, number},
        {kTQPrintInfoTopMargin, number},
        {kTQPrintInfoBottomMargin, number},
        {kTQPrintInfoOrientation, number},
        {kTQPrintInfoHorizontallyCentered, number},
        {kTQPrintInfoVerticallyCentered, number},
        {kTQPrintInfoScalingFactor, number},
        {kTQPrintInfoData, makeRef<TQXMLNSDataBuilder>()},
    });
}

bool TQPrintInfo::isEqual(const Object& other) const {
    if (this == &other) return true;
    // Compares through the defaulted operator of Settings, so a field added there takes part
    // without a change here.
    return isMemberOfClassOf(other) && static_cast<const TQPrintInfo&>(other).s_ == s_;
}

// Uses the name, size and orientation only. Equal settings still get equal hashes; settings that
// differ just in margins, centring or scaling share a hash and are told apart by isEqual.
std::size_t TQPrintInfo::hash() const {
    return qHash(s_.paperName) ^ (std::hash<double>()(s_.paperSize.width) * 31u) ^
           (std::hash<double>()(s_.paperSize.height) * 131u) ^ static_cast<std::size_t>(s_.orientation);
}

QString TQPrintInfo::description() const {
    return QStringLiteral("TQPrintInfo %1 %2x%3 margins %4 %5 %6 %7 %8")
        .arg(s_.paperName)
        .arg(s_.paperSize.width)
        .arg(s_.paperSize.height)
        .arg(s_.leftMargin)
        .arg(s_.rightMargin)
        .arg(s_.topMargin)
        .arg(s_.bottomMargin)
        .arg(s_.orientation == Orientation::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
}

}  // namespace kavrit

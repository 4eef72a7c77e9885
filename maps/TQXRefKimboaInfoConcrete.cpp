/*
 * Makes, compares and prints the records of where a target or reference landed. The factories run
 * before layout and fill one field from a model object, leaving the rest at their defaults.
 * Equality and order look at different fields: equality weighs the shown strings, page and note,
 * with the text location on request, while order weighs just the note and the text location. So
 * two records can be equal and still have an order between them.
 */
#include "maps/TQXRefKimboaInfoConcrete.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQInlineImage.h"

#include <typeinfo>

namespace kavrit {

Ref<const TQXRefKimboaInfoConcrete> TQXRefKimboaInfoConcrete::kimboaInfoWithAutotitle(const TQAutotitle& autotitle) {
    return makeRef<TQXRefKimboaInfoConcrete>(
        TQXRefKimboaInfoFields{.autotitleRenderingInfo = TQAutotitleRenderingInfo::renderingInfoWithStreamSpec(
                                   autotitle.streamSpec(), nullptr, nullptr, autotitle.attributedTitle(), QString())});
}

Ref<const TQXRefKimboaInfoConcrete> TQXRefKimboaInfoConcrete::kimboaInfoWithInlineImage(const TQInlineImage& image) {
    return makeRef<TQXRefKimboaInfoConcrete>(TQXRefKimboaInfoFields{.imageTitle = image.imageTitle()});
}

Ref<const TQXRefKimboaInfoConcrete>
TQXRefKimboaInfoConcrete::kimboaInfoWithFloatingElement(const TQFloatingElement& element) {
    // An element without a graphic object, or whose target is not an inline image, still gets a
    // record, with a null title. A null result is left to kimboaInfoWithXRefTarget, for objects of
    // neither kind.
    const TQGraphicObject* object = element.graphicObject().get();
    const auto* target = object ? dynamic_cast<const TQInlineImage*>(object->xrefTarget()) : nullptr;
    return makeRef<TQXRefKimboaInfoConcrete>(
        TQXRefKimboaInfoFields{.imageTitle = target ? target->xrefTitle() : QString()});
}

Ref<const TQXRefKimboaInfoConcrete> TQXRefKimboaInfoConcrete::kimboaInfoWithXRefTarget(const Object& target) {
    if (const auto* image = dynamic_cast<const TQInlineImage*>(&target)) return kimboaInfoWithInlineImage(*image);
    if (const auto* element = dynamic_cast<const TQFloatingElement*>(&target))
        return kimboaInfoWithFloatingElement(*element);
    return {};
}

const TQXRefKimboaInfoFields& TQXRefKimboaInfoConcrete::fieldsOf(const TQXRefKimboaInfo* info) {
    // Static because a reference is returned. For a concrete record the reference points into the
    // record itself, so the caller must keep that record alive while using it.
    static const TQXRefKimboaInfoFields defaults{};
    const auto* concrete = dynamic_cast<const TQXRefKimboaInfoConcrete*>(info);
    return concrete ? concrete->fields_ : defaults;
}

namespace {

// QString's == takes a null and an empty string as equal. Here null means no value, so the null
// states must match as well.
bool sameString(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

bool sameInfo(const Ref<const TQAutotitleRenderingInfo>& a, const Ref<const TQAutotitleRenderingInfo>& b) {
    if (!a || !b) return !a && !b;
    return a == b || a->isEqualToAutotitleRenderingInfo(*b);
}

}  // namespace

bool TQXRefKimboaInfoConcrete::isEqualToKimboaInfo(const TQXRefKimboaInfo* other, bool compareTextLocation) const {
    if (other == this) return true;
    if (!other) return false;
    static const TQXRefKimboaInfoFields defaults{};
    const auto* concrete = dynamic_cast<const TQXRefKimboaInfoConcrete*>(other);
    // Just the exact base class reads as defaults; a record of some other subclass is unequal, as
    // its contents are unknown here.
    if (!concrete && typeid(*other) != typeid(TQXRefKimboaInfo)) return false;
    const TQXRefKimboaInfoFields& a = fields_;
    const TQXRefKimboaInfoFields& b = concrete ? concrete->fields_ : defaults;
    if (!sameString(a.noteNumberString, b.noteNumberString) || !sameString(a.pageNumberString, b.pageNumberString) ||
        !sameString(a.autotitleRangeEndString, b.autotitleRangeEndString) ||
        !sameInfo(a.autotitleRenderingInfo, b.autotitleRenderingInfo) || !sameString(a.imageTitle, b.imageTitle))
        return false;
    // The page index counts even when the page strings match: two pages both numbered "1", at
    // indexes 0 and 4, make unequal records.
    if (a.pageIndex != b.pageIndex || a.isOnOddPage != b.isOnOddPage) return false;
    if (compareTextLocation && !TQTextLocationsEqual(a.textLocation, b.textLocation)) return false;
    if (a.inNote != b.inNote) return false;
    // inNote is the same on both sides by now, so testing one is enough. Outside notes the spec
    // has no meaning and is ignored.
    return !a.inNote ||
           (a.noteSpec.streamIndex == b.noteSpec.streamIndex && a.noteSpec.noteIndex == b.noteSpec.noteIndex);
}

bool TQXRefKimboaInfoConcrete::isEqual(const Object& other) const {
    const auto* info = dynamic_cast<const TQXRefKimboaInfo*>(&other);
    return info && isEqualToKimboaInfo(info, false);
}

// Uses fields that isEqual compares too, so equal concrete records hash alike. The text location
// must stay out, since isEqual ignores it.
std::size_t TQXRefKimboaInfoConcrete::hash() const {
    return qHash(fields_.pageNumberString) ^ (std::size_t(fields_.pageIndex) * 31) ^ qHash(fields_.noteNumberString);
}

int TQXRefKimboaInfoConcrete::compareLocationWithKimboaInfo(const TQXRefKimboaInfo* other) const {
    if (!other) return 1;
    return compareLocationOfFields(fields_, fieldsOf(other));
}

int TQXRefKimboaInfoConcrete::compareLocationOfFields(const TQXRefKimboaInfoFields& a,
                                                      const TQXRefKimboaInfoFields& b) {
    if (a.inNote != b.inNote) return a.inNote ? 1 : -1;
    // The spec decides between different notes: stream 0, note 3 comes before stream 1, note 0.
    // Two records in one note fall through to their text locations.
    if (a.inNote &&
        (a.noteSpec.streamIndex != b.noteSpec.streamIndex || a.noteSpec.noteIndex != b.noteSpec.noteIndex)) {
        if (a.noteSpec.streamIndex != b.noteSpec.streamIndex)
            return a.noteSpec.streamIndex < b.noteSpec.streamIndex ? -1 : 1;
        return a.noteSpec.noteIndex < b.noteSpec.noteIndex ? -1 : 1;
    }
    const int order = TQTextLocationsCompare(a.textLocation, b.textLocation);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

QString TQXRefKimboaInfoConcrete::description() const {
    // Null prints as a dash, while a set but empty string prints as nothing.
    const auto orDash = [](const QString& s) { return s.isNull() ? QStringLiteral("-") : s; };
    const TQXRefKimboaInfoFields& f = fields_;
    return QStringLiteral(
               "%1 Page: %2, Note: %3, Autotitle range end: %4, Autotitle Rendering Info: %5, Image Title: %6")
        .arg(Object::description(), orDash(f.pageNumberString), orDash(f.noteNumberString),
             orDash(f.autotitleRangeEndString),
             f.autotitleRenderingInfo ? f.autotitleRenderingInfo->description() : QStringLiteral("-"),
             orDash(f.imageTitle));
}

}  // namespace kavrit

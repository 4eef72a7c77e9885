#pragma once
// What the model asks of the layout engine: the resolved section and page attributes of a run.
// The model cannot make the layout's objects itself, so the layout engine binds a
// TQLayoutServices at start-up; the preview build, which does no layout, binds none.

#include "model/styles/TQPageStyle.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

#include <cstdint>

namespace kavrit {

// A run's section style resolved with its overrides.
class TQEffectiveSectionAttributes : public Object {};

// A page range's page style resolved with its overrides.
class TQEffectivePageAttributes : public Object {
public:
    // The spread-part attributes of page kind 0 first page, 1 odd page or 2 even page.
    virtual ObjectRef spreadPartAttributesForPageType(int pageType) const = 0;
    // What the page palette shows.
    virtual bool differentFirstPage() const { return false; }
    virtual bool differentOddAndEven() const { return false; }
    // A TQPageNumberType value.
    virtual std::int32_t numberType() const { return 0; }
    virtual bool pageNumberingRestartOn() const { return false; }
    virtual std::int64_t pageNumberingRestartOrigin() const { return 1; }
    // A TQPageRangeStartOn value.
    virtual std::int32_t pageRangeStartsOn() const { return 0; }
    virtual Ref<const TQPageMarginsAndOrientation> marginsAndOrientationValue() const { return {}; }
};

class TQLayoutServices {
public:
    virtual ~TQLayoutServices() = default;
    // initWithTextAttributes: of the layout's effective section attributes.
    virtual Ref<const TQEffectiveSectionAttributes>
    makeEffectiveSectionAttributes(const Dictionary& textAttributes) const = 0;
    // initWithPageAttributes: of the layout's effective page attributes.
    virtual Ref<const TQEffectivePageAttributes>
    makeEffectivePageAttributes(const Dictionary& pageAttributes) const = 0;
    // The header or footer text of hooter type index 0-5 (2 x page kind + 1 for a footer) of the
    // page range of mainText that starts at pageRangeStart; null when there is none.
    virtual Ref<const AttributedString> hooterString(const Ref<const AttributedString>& mainText,
                                                     std::uint64_t pageRangeStart, int hooterTypeIndex) const {
        (void)mainText, (void)pageRangeStart, (void)hooterTypeIndex;
        return {};
    }

    // The services in use; nullptr until installed. The caller keeps them alive while installed.
    static const TQLayoutServices* installed();
    static void install(const TQLayoutServices* services);
    static Hook<const TQLayoutServices*>& servicesHook();
};

}  // namespace kavrit

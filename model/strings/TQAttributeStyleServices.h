#pragma once
// What attribute passes need of the style model's values: making a null font and telling null
// fonts and character styles apart from other attribute values. The style model binds one
// TQAttributeStyleServices at start-up.
//
// With none installed no font or style class exists in the process, so no value is a null font or
// a character style; only making a null font needs the services.
//
// Default styles of new text come from a style set through TQDefaultStringStyles
// (TQAttributeExtraction.h), which reads any style set that answers getDefaultCharacterStyle(bool)
// and its siblings.

#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

namespace kavrit {

class TQAttributeStyleServices {
public:
    virtual ~TQAttributeStyleServices() = default;
    // A new null font: a character font whose family and face are both the null marker.
    virtual ObjectRef nullFont() const = 0;
    // The value is a character font answering isNullFont.
    virtual bool isNullFont(const Object& value) const = 0;
    // The value is a character style.
    virtual bool isCharacterStyle(const Object& value) const = 0;

    // The services in use; nullptr until installed. The caller keeps them alive while installed.
    static const TQAttributeStyleServices* installed();
    static void install(const TQAttributeStyleServices* services);
    static Hook<const TQAttributeStyleServices*>& servicesHook();

    // Through the installed services; false for every value when none are installed.
    static bool valueIsNullFont(const Object& value);
    static bool valueIsCharacterStyle(const Object& value);
    // A new null font; raises kInternalInconsistencyException when no services are installed.
    static ObjectRef makeNullFont();
};

}  // namespace kavrit

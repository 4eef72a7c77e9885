#pragma once
// What the string model asks of the cross-reference maps, which sit above it: the document's
// cross-reference map (which identifiers are already taken), the maps' record of where a target
// landed and what it shows, and the services that turn such a record into the model length of a
// reference. The maps subclass the abstract classes and bind the services at start-up; until
// then reference runs keep their lengths (logged once).

#include "platform/foundation/Hook.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace kavrit {

class TQAutotitle;
class TQAutotitleSetup;
class TQReferenceFormat;

// Where a cross-reference target landed and what it shows, as the maps know it before and after
// layout. The maps subclass it; nullKimboaInfo is the shared record of a target not known.
class TQXRefKimboaInfo : public Object {
public:
    static const TQXRefKimboaInfo* nullKimboaInfo();
    // Both records show the same (the text location compared only when asked). The base holds
    // nothing: it equals itself and every record of its own class; subclasses compare their fields.
    virtual bool isEqualToKimboaInfo(const TQXRefKimboaInfo* other, bool compareTextLocation) const;
    QString className() const override { return QStringLiteral("TQXRefKimboaInfo"); }
};

// Target identifier to what the target now shows.
using TQXRefTargetInfos = std::map<QString, Ref<const TQXRefKimboaInfo>>;

// The items the maps have filed by identifier (references by unique identifier, targets by
// target identifier).
class TQXRefMap {
public:
    virtual ~TQXRefMap() = default;
    // The item filed under the identifier; null when none.
    virtual ObjectRef xRefItemForKey(const QString& key) const = 0;
    // True when no item is filed under the identifier, or the item there is of item type 2.
    virtual bool xRefItemIDIsUnique(const QString& identifier) const = 0;
};

class TQXRefServices {
public:
    virtual ~TQXRefServices() = default;
    // The length of the text the format renders for the target: the run length of a reference.
    // Nothing while the reference formats are not bound (the base): the run keeps its length.
    virtual std::optional<std::uint64_t>
    calculateModelStringLengthWithTargetInfo(const TQXRefKimboaInfo& info, const TQReferenceFormat* format,
                                             const TQAutotitleSetup* autotitleSetup) const;
    // What an autotitle shows to the references that point at it.
    virtual Ref<const TQXRefKimboaInfo> kimboaInfoWithAutotitle(const TQAutotitle& autotitle) const = 0;
    // What a picture target (a floating element's graphic object) shows to its references; null
    // leaves their lengths alone.
    virtual Ref<const TQXRefKimboaInfo> kimboaInfoWithXRefTarget(const Object& target) const {
        (void)target;
        return {};
    }

    // The services in use; nullptr until installed. The caller keeps them alive while installed.
    static const TQXRefServices* installed();
    static void install(const TQXRefServices* services);
    static Hook<const TQXRefServices*>& servicesHook();
};

}  // namespace kavrit

#pragma once
// What the page palette asks of every page client: the page attribute editor of document text
// and the page style editor. Page types are 0 first page, 1 odd pages (all pages while odd and even
// pages do not differ) and 2 even pages. Main thread only.
#include "app/services/TQFrontClient.h"

#include "model/strings/TQLayoutServices.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQPageAttributesUIClient : public TQFrontClient {
public:
    // The page attributes at the selection, resolved with their overrides; null when they cannot
    // be resolved.
    virtual Ref<const TQEffectivePageAttributes> getCurrentPageAttributes() = 0;
    virtual void setCurrentPageAttribute(const QString& key, const ObjectRef& value) = 0;
    // The page type whose spread part the client shows for editing.
    virtual std::int32_t selectedPageType() = 0;
    virtual void setSelectedPageType(std::int32_t type) = 0;
    // The paper the pages are laid out on, in points; none when the client does not know it.
    virtual std::optional<Size> paperSize() = 0;
};

}  // namespace kavrit

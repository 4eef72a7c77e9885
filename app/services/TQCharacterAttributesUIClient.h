#pragma once
// What every object that shows and edits character attributes answers to the character palette
// and the character attribute controls: the document text's character editor, the table editor,
// the find expression editor, the character style editor and its popover, the blocking editor.
// Main thread only.
#include "app/services/TQFrontClient.h"

#include "model/styles/TQAppliedCharacterAttributes.h"
#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQCharacterAttributesUIClient : public TQFrontClient {
public:
    // True when the attributes may be partial: not set is a state of its own.
    virtual bool supportsNilCharacterAttributes() const = 0;
    // The snapshot at the selection; null when there is nothing to show.
    virtual Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() = 0;
    // With nil attributes supported, TQUnsetAttribute::unset() removes the attribute.
    virtual void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) = 0;
    virtual void setMainFontFamily(const QString& family) = 0;
    virtual void setSecondaryFontFamily(const QString& family) = 0;
    virtual void convertCurrentFontFaceToBold(bool bold) = 0;
    virtual void convertCurrentFontFaceToItalic(bool italic) = 0;
    // The current features with the bits under the mask replaced.
    virtual void setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) = 0;
    virtual double getCurrentViewScale() { return 1.0; }
};

}  // namespace kavrit

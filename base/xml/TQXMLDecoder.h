#pragma once
// The view a class's withTQXMLCoder(coder, attributes) gets of the element being read: the objects
// its children produced, by tag, the element's text, and the reader's context.

#include "platform/foundation/ReadLimits.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQXMLDecoder {
public:
    virtual ~TQXMLDecoder() = default;

    // A child with that tag produced an object.
    virtual bool containsValueForKey(const QString& key) const = 0;
    virtual ObjectRef decodeObjectForKey(const QString& key) const = 0;
    virtual ObjectRef decodeObjectForKeyDefaultObject(const QString& key, ObjectRef defaultObject) const = 0;
    // The child object's value; false, 0 or 0.0 when absent.
    virtual bool decodeBoolForKey(const QString& key) const = 0;
    virtual std::int32_t decodeIntegerForKey(const QString& key) const = 0;
    virtual float decodeFloatForKey(const QString& key) const = 0;
    // The element's collected text; empty when it had none.
    virtual std::optional<QString> contentsString() const = 0;
    // Always null (logged): attributed text is read by builders of its own.
    virtual ObjectRef contentsAttributedString() const = 0;

    // Passed on to the reader's context.
    virtual ObjectRef decodePooledObjectForReference(const QString& reference) = 0;
    virtual Ref<const Dictionary> decodeBinaryObjectForReference(const QString& reference) = 0;
    virtual std::uint64_t archiveFormatVersion() const = 0;
    virtual bool wantsUniqueObjects() const = 0;
    // The document's decode budget (ReadLimits.h); null when there is none.
    virtual DecodeBudget* decodeBudget() const { return nullptr; }
};

}  // namespace kavrit

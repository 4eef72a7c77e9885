#pragma once
// The archive form of copied attributes: a dictionary of one family's attributes written with the
// document format's object archive as file-wrapper data, under the family's XML names, and read
// back with the family's value builders. The format lies above the editing engine: start-up binds
// the archiver (TQAttributesArchiverHook); without one nothing is copied and nothing pasted.
//
// Stateless; main thread only (the environment is the edited document's).

#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

#include <QByteArray>

namespace kavrit {

class TQStyleEnvironment;

enum class TQAttributesFamily { Character, Paragraph, List };

class TQAttributesArchiver {
public:
    virtual ~TQAttributesArchiver() = default;
    // The attributes (under their internal keys) archived; empty when they cannot be written.
    virtual QByteArray archivedAttributes(const Dictionary& attributes, TQAttributesFamily family) const = 0;
    // The attributes read back under their internal keys, their styles matched against the
    // environment's (may be null); null when the data is no archive of a dictionary.
    virtual Ref<const Dictionary> unarchivedAttributes(const QByteArray& data, TQAttributesFamily family,
                                                       TQStyleEnvironment* environment) const = 0;
};

// Defined here so that start-up binds it without linking the editing engine.
inline Hook<const TQAttributesArchiver*>& TQAttributesArchiverHook() {
    static Hook<const TQAttributesArchiver*> hook("TQAttributesArchiverHook");
    return hook;
}

}  // namespace kavrit

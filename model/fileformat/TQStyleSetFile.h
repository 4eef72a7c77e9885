#pragma once
// The style-set file (".sset"): a property-list dictionary holding the set's data under
// "StyleSet:<version>". Versions 1 to 5 are read, the highest first; only 5 is written (merged
// into the dictionary already there, so the keys of other versions stay). The data of version 5
// is this program's envelope: the magic "KAVRIT-SSET", one format byte (1), then the set's package
// folder ("main.xml" and the archive's data folders) zipped, as the model archiver writes it. What
// is read besides: the zipped package without the envelope, and a typed-stream archive whose root
// is a style set (the older form), decoded with the classes of the given registry only.
//
// Decoding never throws: data that is not a style set, a typed stream that fails, an archive that
// does not read answer a failure with its reason. While a set decodes, a fresh mapping context is
// each kind's style-context override (equal styles within the data become one object; with
// duplicating, every style also gets a new ID), removed however the decoding ends.
//
// Main thread only (the style-context overrides are the thread's).

#include "model/styles/TQStyleSet.h"

#include "platform/archives/TQTypedStreamUnarchiver.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

inline const QString kTQStyleSetFolder = QStringLiteral("Style Sets");
inline const QString kTQDisabledStyleSetFolder = QStringLiteral("Style Sets (Disabled)");
inline const QString kTQStyleSetFileExtension = QStringLiteral("sset");
inline const QString kTQStyleSetResourceKey = QStringLiteral("StyleSet");
inline constexpr std::uint64_t kTQStyleSetWrittenVersion = 5;
inline constexpr std::uint64_t kTQStyleSetOldestVersion = 1;
// The factory set's resource: "factoryStyleSet.sset".
inline const QString kTQFactoryStyleSetResourceName = QStringLiteral("factoryStyleSet");
inline const QByteArray kTQStyleSetEnvelopeMagic = QByteArrayLiteral("KAVRIT-SSET");
inline constexpr char kTQStyleSetEnvelopeFormat = 1;

// The envelope of the set (version 5's data).
QByteArray TQStyleSetEnvelopeData(const TQStyleSet& styleSet);

struct TQStyleSetDecoding {
    Ref<TQStyleSet> styleSet;
    // Why there is no set (empty with one).
    QString failure;
};

struct TQStyleSetDecodingOptions {
    // Every style a copy with a new ID, and the set a new ID (the factory set).
    bool duplicating = false;
    // The classes a typed stream may make (the style model's by default).
    const TQTypedStreamClassRegistry* legacyClasses = nullptr;
};

// The set of one version's data: the envelope, the zipped package or a typed stream.
TQStyleSetDecoding TQDecodeStyleSetData(const QByteArray& data, const TQStyleSetDecodingOptions& options = {});

// The data of the highest version (5 down to 1) the file's dictionary holds; none when it holds
// none of them (a newer version alone, other keys, a value that is not data).
struct TQStyleSetVersionData {
    std::uint64_t version = 0;
    QByteArray data;
};
std::optional<TQStyleSetVersionData> TQStyleSetDataOfFileDictionary(const Dictionary& dictionary);

// Why the name cannot name a set's file: empty, holding "/", "\\" or a NUL, or starting with ".";
// empty when it can.
QString TQStyleSetFileNameProblem(const QString& name);

}  // namespace kavrit

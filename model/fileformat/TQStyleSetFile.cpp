/*
 * Wraps a style set in the envelope for writing, and turns the bytes of a file back into a style
 * set. Reading takes two steps: TQStyleSetDataOfFileDictionary picks one version's bytes out of
 * the dictionary, and TQDecodeStyleSetData turns them into objects. The decoder installs the
 * mapping contexts, lets decodeRoot choose a reader from the leading bytes, and reports refusals
 * and caught exceptions alike as a failure text, so callers test styleSet rather than catch.
 */
#include "model/fileformat/TQStyleSetFile.h"

#include "model/fileformat/TQKavritXMLArchiver.h"

#include "model/styles/TQMappingStyleContext.h"
#include "model/styles/TQStyleLegacyClasses.h"

#include "platform/foundation/ScopeGuard.h"

#include <array>
#include <exception>

namespace kavrit {

namespace {

// Installs a fresh mapping context for each kind while it lives, and removes them however the
// decoding ends.
class MappingContextsScope {
public:
    explicit MappingContextsScope(bool duplicating) {
        for (const TQStyleKind kind : kTQAllStyleKinds) {
            auto context = makeRef<TQMappingStyleContext>();
            context->setIsDuplicating(duplicating);
            contexts_[static_cast<std::size_t>(kind)] = context;
            TQStyle::setStyleContextOverrideForKind(kind, context.get());
        }
    }
    ~MappingContextsScope() {
        // Sets null rather than restoring an earlier override, so two scopes must not overlap.
        // This body runs before contexts_ is destroyed, so the overrides are gone before the
        // references held here are.
        for (const TQStyleKind kind : kTQAllStyleKinds) TQStyle::setStyleContextOverrideForKind(kind, nullptr);
    }
    MappingContextsScope(const MappingContextsScope&) = delete;
    MappingContextsScope& operator=(const MappingContextsScope&) = delete;

private:
    std::array<Ref<TQMappingStyleContext>, kTQStyleKindCount> contexts_;
};

// Version 5 gives "StyleSet:5"; the earlier form below gives "StyleSet.v5".
QString storedKey(std::uint64_t version) { return QStringLiteral("%1:%2").arg(kTQStyleSetResourceKey).arg(version); }
// The form of files written before the key took its colon.
QString earlierStoredKey(std::uint64_t version) {
    return QStringLiteral("%1.v%2").arg(kTQStyleSetResourceKey).arg(version);
}

TQStyleSetDecoding failed(const QString& why) { return {.styleSet = nullptr, .failure = why}; }

ObjectRef decodePackageData(const QByteArray& zipped) {
    return TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperDataRootBuilderEnvironment<TQKavritXMLUnarchiver>(
        zipped, TQStyleSet::xmlBuilder(), nullptr);
}

TQStyleSetDecoding decodeRoot(const QByteArray& data, const TQStyleSetDecodingOptions& options) {
    ObjectRef root;
    if (data.startsWith(kTQStyleSetEnvelopeMagic)) {
        // The magic takes 11 bytes, so the format byte sits at index 11 and the package starts at
        // 12. Data that ends with the magic is refused before at() could read past the end.
        const qsizetype at = kTQStyleSetEnvelopeMagic.size();
        if (data.size() <= at || data.at(at) != kTQStyleSetEnvelopeFormat)
            return failed(QStringLiteral("an envelope of an unknown format"));
        root = decodePackageData(data.mid(at + 1));
        if (!root) return failed(QStringLiteral("the package does not read"));
    } else if (TQTypedStreamUnarchiver::isTypedStream(data)) {
        Error error;
        root = TQTypedStreamUnarchiver::unarchiveObjectWithData(
            data, options.legacyClasses ? *options.legacyClasses : TQStyleLegacyClasses(), &error);
        if (!root)
            return failed(error.code() != 0 ? error.text() : QStringLiteral("the typed stream holds no style set"));
    } else {
        root = decodePackageData(data);
        if (!root) return failed(QStringLiteral("neither an envelope, a package nor a typed stream"));
    }
    Ref<TQStyleSet> set = refCast<TQStyleSet>(Ref<Object>(const_cast<Object*>(root.get())));
    if (!set) return failed(QStringLiteral("the root is no style set but %1").arg(root->className()));
    return {.styleSet = std::move(set), .failure = {}};
}

}  // namespace

QByteArray TQStyleSetEnvelopeData(const TQStyleSet& styleSet) {
    QByteArray data = kTQStyleSetEnvelopeMagic;
    data.append(kTQStyleSetEnvelopeFormat);
    data.append(TQXMLArchiver::archivedFileWrapperDataWithRootObject<TQKavritXMLArchiver>(styleSet));
    return data;
}

TQStyleSetDecoding TQDecodeStyleSetData(const QByteArray& data, const TQStyleSetDecodingOptions& options) {
    if (data.isEmpty()) return failed(QStringLiteral("no data"));
    // Declared outside the try block so that the result outlives the contexts, which are removed
    // at the end of that block, before the set gets its new ID.
    TQStyleSetDecoding decoded;
    try {
        const MappingContextsScope contexts(options.duplicating);
        decoded = decodeRoot(data, options);
    } catch (const Exception& e) {
        return failed(e.reason());
    } catch (const std::exception& e) {
        return failed(QString::fromUtf8(e.what()));
    }
    if (decoded.styleSet && options.duplicating)
        decoded.styleSet->setStylesetID(TQStyleSet::generateUniqueStyleSetID());
    return decoded;
}

std::optional<TQStyleSetVersionData> TQStyleSetDataOfFileDictionary(const Dictionary& dictionary) {
    // The counter is unsigned, and the loop ends because the oldest version is above 0: after 1 it
    // becomes 0 and the test fails. With an oldest version of 0 it would wrap round and never end.
    for (std::uint64_t version = kTQStyleSetWrittenVersion; version >= kTQStyleSetOldestVersion; --version) {
        ObjectRef value = dictionary.objectForKey(storedKey(version));
        // The dotted key is tried only when the colon key has no value. A value that is not data
        // does not end the search; the next lower version is tried.
        if (!value) value = dictionary.objectForKey(earlierStoredKey(version));
        if (const auto* data = objectCast<const Data>(value.get()))
            return TQStyleSetVersionData{.version = version, .data = data->bytes()};
    }
    return std::nullopt;
}

QString TQStyleSetFileNameProblem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("an empty name");
    // This also refuses "." and "..".
    if (name.startsWith(u'.')) return QStringLiteral("a name starting with \".\"");
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return QStringLiteral("a name holding \"/\", \"\\\" or NUL");
    return {};
}

}  // namespace kavrit

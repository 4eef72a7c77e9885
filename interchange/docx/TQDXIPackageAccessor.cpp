/*
 * Reads parts out of a zipped package and follows the relationships between them. A lookup starts
 * from a source part, or from an empty name for the package itself: relationshipsOf loads and
 * caches that part's relationship table, targetForRelationship picks an entry from it, and
 * partDataForRelationship passes the entry's path to partData. Relationship parts are fetched
 * through partData as well, so they are charged to the same optional DecodeBudget as content
 * parts. Failures come back as an empty result with the Error set.
 */
#include "interchange/docx/TQDXIPackageAccessor.h"

#include "base/xml/TQXMLGenericXML.h"
#include "base/xml/TQXMLGenericXMLExtractor.h"

#include <QCoreApplication>
#include <QUrl>

namespace kavrit {

namespace {

// Relationship parts are flat: a root and its relationships.
constexpr std::size_t kRelationshipPartDepth = 16;

// A relationship type of the strict vocabulary as the transitional one of the same name.
QString transitionalType(const QString& type) {
    static const QString strict = QStringLiteral("http://purl.oclc.org/ooxml/officeDocument/relationships/");
    static const QString transitional =
        QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
    // Only the prefix is swapped, so a strict type ending in "styles" becomes the transitional
    // type ending in "styles"; other types pass unchanged.
    return type.startsWith(strict) ? transitional + type.mid(strict.size()) : type;
}

Error packageError(std::int64_t code, const QString& details = {}) {
    QString text = TQDXIPackageAccessor::stringFromErrorCode(code);
    // The two-argument arg fills both places at once, so a "%1" inside a part path is not replaced
    // in turn.
    if (!details.isEmpty()) text = QStringLiteral("%1 (%2)").arg(text, details);
    auto info = makeRef<Dictionary>(Dictionary{{TQZipAccessor::kFailureReasonKey, String::with(text)}});
    return Error(kTQDXIPackageAccessorErrorDomain, code, text, info);
}

ReadLimits limitsFor(DecodeBudget* budget) {
    ReadLimits limits;
    limits.perFile = kMaxReadFileSize;
    // The remaining budget is taken as it stands when the accessor is built; what is spent later
    // is checked in partData.
    limits.total = budget ? std::min(kMaxReadPackageSize, budget->remaining()) : kMaxReadPackageSize;
    return limits;
}

}  // namespace

TQDXIPackageAccessor::TQDXIPackageAccessor(const QString& packagePath, DecodeBudget* budget)
    : zip_(makeRef<TQZipAccessor>(packagePath)), budget_(budget) {
    zip_->setReadLimits(limitsFor(budget));
}

TQDXIPackageAccessor::TQDXIPackageAccessor(QByteArray zipData, DecodeBudget* budget)
    : zip_(TQZipAccessor::withZipData(std::move(zipData))), budget_(budget) {
    zip_->setReadLimits(limitsFor(budget));
}

QString TQDXIPackageAccessor::stringFromErrorCode(std::int64_t code) {
    // Indexed by error code, so the order must match the codes' values. A code outside the table
    // gives a null string.
    static const char* const texts[] = {"No Error", "Relationship Target Not found",
                                        "Relationship Target Outside Package", "Package Too Large"};
    if (code < 0 || code >= static_cast<std::int64_t>(std::size(texts))) return {};
    return QCoreApplication::translate("TQDXIPackageAccessor", texts[code]);
}

// Turns a target into a package path without a leading slash. From "word/document.xml",
// "media/a.png" gives "word/media/a.png" and "../a.xml" gives "a.xml", while "../../a.xml" climbs
// past the root and gives nothing. Decoding comes before splitting, so an escaped slash or dot
// counts like a plain one.
std::optional<QString> TQDXIPackageAccessor::resolveTarget(const QString& sourcePart, const QString& target) {
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    QStringList path;
    if (!decoded.startsWith(u'/')) {
        path = sourcePart.split(u'/', Qt::SkipEmptyParts);
        if (!path.isEmpty()) path.removeLast();  // the source's folder
    }
    for (const QString& component : decoded.split(u'/', Qt::SkipEmptyParts)) {
        if (component == u".") continue;
        if (component == u"..") {
            if (path.isEmpty()) return std::nullopt;
            path.removeLast();
        } else {
            path.append(component);
        }
    }
    if (path.isEmpty()) return std::nullopt;
    return path.join(u'/');
}

const TQDXIPackageAccessor::Relationships* TQDXIPackageAccessor::relationshipsOf(const QString& sourcePart,
                                                                                 Error* error) {
    // An empty entry stands for a part whose relationships were absent or unreadable; it answers
    // null without setting the error again.
    if (const auto found = relationships_.constFind(sourcePart); found != relationships_.constEnd())
        return found->has_value() ? &**found : nullptr;
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    // "word/document.xml" gives "word/_rels/document.xml.rels". For a part at the root, slash is
    // -1, so the folder is empty and the whole name is kept.
    const QString relationshipPart = sourcePart.isEmpty() ? QStringLiteral("_rels/.rels")
                                                          : sourcePart.left(slash + 1) + QStringLiteral("_rels/") +
                                                                sourcePart.mid(slash + 1) + QStringLiteral(".rels");
    // The entry is made before reading, so each early return below leaves it empty and the part is
    // not read a second time. The reference stays valid because partData does not touch
    // relationships_.
    std::optional<Relationships>& slot = relationships_[sourcePart];
    Error readError;
    const std::optional<QByteArray> data = partData(relationshipPart, &readError);
    if (!data) {
        // A part without relationships has none; only a failed read is an error.
        if (readError.isSet() && !(readError.domain() == kTQDXIPackageAccessorErrorDomain &&
                                   readError.code() == kTQDXIRelationshipTargetNotFound))
            TQSetError(error, readError);
        return nullptr;
    }
    Error parseError;
    const Ref<Dictionary> root = TQXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(
        *data, &parseError, TQXMLGenericXMLLimits{.maximumDepth = kRelationshipPartDepth});
    if (!root) {
        TQSetError(error, parseError);
        return nullptr;
    }
    Relationships relationships;
    const Dictionary* top = subelementNamed(*root, QStringLiteral("Relationships"));
    const Array* items = top ? subelements(*top) : nullptr;
    if (items) {
        for (const ObjectRef& item : *items) {
            const auto* element = objectCast<const Dictionary>(item.get());
            if (!element || element->stringForKey(TQGXEName) != u"Relationship") continue;
            const auto* attributes = element->valueForKey<Dictionary>(TQGXEAttributes);
            if (!attributes) continue;
            const auto* id = attributes->valueForKey<String>(QStringLiteral("Id"));
            const auto* type = attributes->valueForKey<String>(QStringLiteral("Type"));
            const auto* target = attributes->valueForKey<String>(QStringLiteral("Target"));
            // An incomplete relationship is passed over; the others still count.
            if (!id || !type || !target) continue;
            TQDXIRelationshipTarget entry;
            entry.external = attributes->stringForKey(QStringLiteral("TargetMode")) == u"External";
            // External targets and the literal text "null" are kept as written. A target that does
            // not resolve gets an empty path, which targetForRelationship reports when the entry
            // is asked for, so one bad entry does not spoil the table.
            if (entry.external || target->string() == u"null")
                entry.path = target->string();
            else
                entry.path = resolveTarget(sourcePart, target->string()).value_or(QString());
            relationships.byIdentifier.insert(id->string(), entry);
            // Keyed by the transitional name, so callers must ask with that one. When several
            // relationships share a type, the lookup finds the last.
            relationships.byType.insert(transitionalType(type->string()), entry);
        }
    }
    slot = std::move(relationships);
    // Points into relationships_, so use it before another source part is looked up.
    return &*slot;
}

// A non-empty identifier decides alone and type is then ignored. Nothing with no error set means
// there is no such relationship.
std::optional<TQDXIRelationshipTarget> TQDXIPackageAccessor::targetForRelationship(const QString& sourcePart,
                                                                                   const QString& type,
                                                                                   const QString& identifier,
                                                                                   Error* error) {
    TQSetError(error, Error());
    const Relationships* relationships = relationshipsOf(sourcePart, error);
    if (!relationships) return std::nullopt;
    const auto& table = identifier.isEmpty() ? relationships->byType : relationships->byIdentifier;
    const auto found = table.constFind(identifier.isEmpty() ? type : identifier);
    if (found == table.constEnd()) return std::nullopt;
    if (!found->external && found->path.isEmpty()) {
        TQSetError(error, packageError(kTQDXITargetOutsidePackage));
        return std::nullopt;
    }
    return *found;
}

std::optional<QByteArray> TQDXIPackageAccessor::partDataForRelationship(const QString& sourcePart, const QString& type,
                                                                        const QString& identifier, Error* error,
                                                                        QString* partPath) {
    const std::optional<TQDXIRelationshipTarget> target = targetForRelationship(sourcePart, type, identifier, error);
    if (!target) return std::nullopt;
    if (target->external) {
        TQSetError(error, packageError(kTQDXITargetOutsidePackage, target->path));
        return std::nullopt;
    }
    // Set before the read, so the caller knows the path even when reading fails.
    if (partPath) *partPath = target->path;
    return partData(target->path, error);
}

std::optional<QByteArray> TQDXIPackageAccessor::partData(const QString& path, Error* error) {
    TQSetError(error, Error());
    Error zipError;
    std::optional<QByteArray> data = zip_->fileWithPath(path, &zipError);
    // No data and no zip error means no entry has this exact name; a failed read skips the search
    // by case.
    if (!data && !zipError.isSet()) {
        // Part names compare without case.
        if (!names_) names_ = zip_->fileList(nullptr).value_or(QStringList());
        for (const QString& name : *names_)
            if (name.compare(path, Qt::CaseInsensitive) == 0 && name != path) {
                data = zip_->fileWithPath(name, &zipError);
                break;
            }
    }
    if (!data) {
        TQSetError(error, zipError.isSet() ? zipError : packageError(kTQDXIRelationshipTargetNotFound, path));
        return std::nullopt;
    }
    // Each successful read is charged, repeated ones too. When the budget refuses, the bytes
    // already decoded are dropped.
    if (budget_ && !budget_->take(data->size())) {
        TQSetError(error, packageError(kTQDXIPackageTooLarge, path));
        return std::nullopt;
    }
    return data;
}

}  // namespace kavrit

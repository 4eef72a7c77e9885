#pragma once
// The parts of a DOCX package (a zip file of the Open Packaging Conventions) found through its
// relationship parts: the package's own ("_rels/.rels") and each part's ("word/_rels/document.xml.rels").
// A part's relationship part is parsed once, on first use, and kept. A relationship is found by
// identifier or, without one, by type (the last of a type wins); its target resolves against the
// source part's folder ("media/a.png" from "word/document.xml" is "word/media/a.png"; ".." goes up
// one folder; a target that starts with "/" is taken from the package root; %-escapes are decoded).
//
// Failures: a relationship that is not there answers nothing without an error of its own; a
// target that leaves the package (".." above the root) fails with kTQDXITargetOutsidePackage; a
// part that is not in the package fails with kTQDXIRelationshipTargetNotFound; the zip accessor's
// errors come as they are. Every part is inflated within the limits (ReadLimits.h): one part at
// most kMaxReadFileSize, all parts together at most what the document's decode budget holds, and
// the bytes read are taken from that budget (kTQDXIPackageTooLarge when it is spent). An accessor serves one import on one thread.

#include "base/zip/TQZipAccessor.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/ReadLimits.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace kavrit {

inline const QString kTQDXIPackageAccessorErrorDomain = QStringLiteral("TQDXIPackageAccessor");
inline constexpr std::int64_t kTQDXIPackageNoError = 0;
inline constexpr std::int64_t kTQDXIRelationshipTargetNotFound = 1;
inline constexpr std::int64_t kTQDXITargetOutsidePackage = 2;
inline constexpr std::int64_t kTQDXIPackageTooLarge = 3;

struct TQDXIRelationshipTarget {
    QString path;           // the resolved package path, or the target as written when external
    bool external = false;  // TargetMode "External": outside the package (a web address)
};

class TQDXIPackageAccessor final {
public:
    // Over the DOCX file at the path, or over zipped bytes; the budget is not retained (null: none).
    TQDXIPackageAccessor(const QString& packagePath, DecodeBudget* budget);
    TQDXIPackageAccessor(QByteArray zipData, DecodeBudget* budget);

    // The text of code 0 to 3 of the accessor's domain.
    static QString stringFromErrorCode(std::int64_t code);
    // The target resolved against the source part ("" for the package itself); nothing when it
    // leaves the package (outside set).
    static std::optional<QString> resolveTarget(const QString& sourcePart, const QString& target);

    // The relationship of the source part with the identifier (when not empty), else of the type.
    std::optional<TQDXIRelationshipTarget> targetForRelationship(const QString& sourcePart, const QString& type,
                                                                 const QString& identifier, Error* error);
    // The bytes of the part the relationship names (never of an external target).
    std::optional<QByteArray> partDataForRelationship(const QString& sourcePart, const QString& type,
                                                      const QString& identifier, Error* error,
                                                      QString* partPath = nullptr);
    // The bytes of the part at the package path.
    std::optional<QByteArray> partData(const QString& path, Error* error);

private:
    struct Relationships {
        QHash<QString, TQDXIRelationshipTarget> byIdentifier, byType;
    };
    const Relationships* relationshipsOf(const QString& sourcePart, Error* error);

    Ref<TQZipAccessor> zip_;
    DecodeBudget* budget_;
    QHash<QString, std::optional<Relationships>> relationships_;
    std::optional<QStringList> names_;
};

}  // namespace kavrit

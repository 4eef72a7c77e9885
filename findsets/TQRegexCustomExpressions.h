#pragma once
// The user's custom find expressions: named pieces of find expressions kept as ".findex" files in
// the support folder's "Find Expressions" (subfolders group them), seeded from the program's
// factory expressions while that folder holds nothing, listed for menus and read back by name.
//
// A file is find's XML form (TQRegexXML.h) of a group around exactly one element, the saved
// expression with its own name, flags and elements; its name is the file's name (a file renamed on
// disk reads under the new name). Reading keeps the XML form's limits; a file whose root group is
// empty is refused with its reason. Names become file names: "/", "\\", a leading "." and control
// characters are refused, so nothing is written outside the folder. Listings are sorted by name
// (QCollator, numbers by value) at every level.
//
// Every save, written or not, posts kTQRegexCustomExpressionsChangedNotification once (no object).
// Main thread only (the notification reaches the fields of every window).

#include "find/TQRegex.h"

#include "platform/foundation/Exception.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kavrit {

class TQApplicationSupportResourceManager;

inline const QString kTQRegexCustomExpressionsChangedNotification =
    QStringLiteral("TQregexCustomExpressionsChangedNotification");
inline const QString kTQCustomExpressionsFolder = QStringLiteral("Find Expressions");
inline const QString kTQCustomExpressionExtension = QStringLiteral("findex");
// The program's factory expressions (a resource folder laid out as "Find Expressions").
inline const QString kTQFactoryCustomExpressionsFolder = QStringLiteral(":/kavrit/findsets/Factory Find Expressions");

inline const QString kTQCustomExpressionsErrorDomain = QStringLiteral("TQRegexCustomExpressionsErrorDomain");
enum : std::int64_t {
    kTQCustomExpressionEmptyError = 1,
    kTQCustomExpressionNameError = 2,
    kTQCustomExpressionWriteError = 3,
    kTQCustomExpressionReadError = 4,
};

// One saved expression, or a subfolder with the expressions anywhere below it.
struct TQCustomExpressionItem {
    QString name;
    bool isFolder = false;
    QString fullPath;
    std::vector<TQCustomExpressionItem> contents;
};

// The file form of a saved expression, and its reading: the saved group (with its name as stored)
// or null with the reason.
QByteArray TQCustomExpressionFileData(const TQRegexGroup& expression);
[[nodiscard]] Ref<const TQRegexGroup> TQCustomExpressionWithFileData(const QByteArray& data, Error* error);

class TQRegexCustomExpressionsManager {
public:
    // Seeds the folder from the factory folder when it holds no item.
    explicit TQRegexCustomExpressionsManager(const TQApplicationSupportResourceManager& support,
                                             QString factoryFolder = kTQFactoryCustomExpressionsFolder);
    // Over the shared support folder, made (and seeded) on first use.
    static TQRegexCustomExpressionsManager& sharedManager();

    // The reason the name cannot name a saved expression; empty when it can.
    static QString nameRefusalReason(const QString& name);
    bool expressionWithNameExists(const QString& name) const;
    // Writes the named group (replacing a file of its name); false with the reason. Posts the
    // change notification in every case.
    bool saveExpression(const TQRegexGroup& expression, Error* error);
    // The saved expression of the file, named after the item; null with the reason.
    Ref<const TQRegexGroup> loadExpressionWithNamePath(const QString& name, const QString& path, Error* error) const;
    // Expressions and subfolders of "Find Expressions", sorted by name.
    std::vector<TQCustomExpressionItem> items() const;
    QString folderPath() const;

private:
    void seedFromFactory();

    const TQApplicationSupportResourceManager& support_;
    QString factoryFolder_;
};

}  // namespace kavrit

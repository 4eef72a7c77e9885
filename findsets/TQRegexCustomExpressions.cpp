/*
 * Lists, loads and saves the user's expression files through a support manager that the
 * expressions manager only refers to, so that object must outlive it. The constructor fills an
 * itemless folder from the factory folder before any other method can run. After that nothing is
 * cached: a listing walks the folder and a load reads the file again, so changes made on disk show
 * up at the next call. Saving wraps the expression in an outer group and loading takes that
 * wrapper off, which makes the two file-data functions a pair that must change together.
 */
#include "findsets/TQRegexCustomExpressions.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "find/TQRegexXML.h"

#include "base/Log.h"

#include "platform/foundation/FileWrapper.h"

#include "platform/foundation/NotificationCenter.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace kavrit {

namespace {

// Folders and expressions are sorted together by name, not folders first. The stable sort keeps
// the listed order of names that compare equal, such as "date" and "Date" without case.
void sortByName(std::vector<TQCustomExpressionItem>& items) {
    // The C locale's collation knows no numbers: names sort as in English there.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    // Digits compare by value, so "item 9" comes before "item 10"; compared as text it would come
    // after.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const auto& a, const auto& b) { return collator.compare(a.name, b.name) < 0; });
    // The collator orders one level only, so the contents of each folder need their own pass.
    for (TQCustomExpressionItem& item : items) sortByName(item.contents);
}

// Copies the support manager's tree into menu items, one call per folder level. Only the last path
// component is kept as the name, while the full path stays whole because loading needs it.
std::vector<TQCustomExpressionItem> itemsOf(const std::vector<TQApplicationSupportItem>& listed) {
    std::vector<TQCustomExpressionItem> items;
    for (const TQApplicationSupportItem& item : listed)
        items.push_back({.name = QFileInfo(item.name).fileName(),
                         .isFolder = item.isFolder,
                         .fullPath = item.fullPath,
                         .contents = itemsOf(item.contents)});
    return items;
}

}  // namespace

// The outer group carries no name of its own; the expression's name and flags are written with the
// inner element. Without the wrapper the reader below would take the expression's first element
// for the whole expression.
QByteArray TQCustomExpressionFileData(const TQRegexGroup& expression) {
    return TQRegexXMLData(*TQRegexGroup::groupWithElements({Ref<const TQRegex>(&expression)}));
}

// Undoes the wrapping and returns the first element of the root. When the XML itself cannot be
// read, the error is the one the XML reader set.
Ref<const TQRegexGroup> TQCustomExpressionWithFileData(const QByteArray& data, Error* error) {
    const Ref<const TQRegexGroup> root = TQRegexWithXMLData(data, error);
    if (!root) return nullptr;
    // An empty root such as "<regex/>" parses without error, so it has to be caught here, before
    // front() is called on an empty list.
    if (root->elements().empty()) {
        TQSetError(error, Error(kTQCustomExpressionsErrorDomain, kTQCustomExpressionEmptyError,
                                QStringLiteral("The file holds no expression")));
        return nullptr;
    }
    // Anything after the first element is ignored.
    const Ref<const TQRegex>& first = root->elements().front();
    if (const auto* group = objectCast<const TQRegexGroup>(first.get())) return Ref<const TQRegexGroup>(group);
    // A saved expression that is one element of another kind is that element in a group.
    return TQRegexGroup::groupWithElements({first});
}

TQRegexCustomExpressionsManager::TQRegexCustomExpressionsManager(const TQApplicationSupportResourceManager& support,
                                                                 QString factoryFolder)
    : support_(support), factoryFolder_(std::move(factoryFolder)) {
    // An empty subfolder already counts as an item and prevents seeding. Files with another
    // extension are not listed, so a folder holding only those is still seeded.
    if (support_
            .enumerateApplicationSupportItemsInFolderExtension(kTQCustomExpressionsFolder, kTQCustomExpressionExtension)
            .empty())
        seedFromFactory();
}

TQRegexCustomExpressionsManager& TQRegexCustomExpressionsManager::sharedManager() {
    // Built at the first call, so the folder is looked at and perhaps seeded then, not at program
    // start.
    static TQRegexCustomExpressionsManager shared(TQApplicationSupportResourceManager::sharedManager());
    return shared;
}

QString TQRegexCustomExpressionsManager::folderPath() const {
    return support_.composeReasourceFolderPathWhileCreatingFolders(kTQCustomExpressionsFolder);
}

// Every entry of the factory folder copied to the same place; what exists already stays.
void TQRegexCustomExpressionsManager::seedFromFactory() {
    const QString target = folderPath();
    // An empty target means that the folder could not be made. A missing factory folder leaves the
    // user's folder without items, which is no error.
    if (target.isEmpty() || !QFileInfo(factoryFolder_).isDir()) return;
    const QDir factory(factoryFolder_);
    QDirIterator entries(factoryFolder_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        // The path below the factory folder is kept: "Arabic/Arabic Word.findex" there becomes
        // "Arabic/Arabic Word.findex" under the target.
        const QString relative = factory.relativeFilePath(path);
        const QString copy = QDir(target).filePath(relative);
        // Folders are made for their own sake too, so that one without files is also carried over.
        if (entries.fileInfo().isDir()) {
            QDir().mkpath(copy);
            continue;
        }
        // The iterator promises no order, so the parent folder is made here instead of relying on
        // its entry having come first.
        QDir().mkpath(QFileInfo(copy).absolutePath());
        // Files in Qt resources are read-only and a copy takes over their permissions. Without the
        // owner's write permission the user would get files marked read-only.
        if (!QFileInfo::exists(copy) && QFile::copy(path, copy))
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
    }
}

QString TQRegexCustomExpressionsManager::nameRefusalReason(const QString& name) {
    if (name.trimmed().isEmpty()) return QStringLiteral("The name is empty.");
    if (name.startsWith(QLatin1Char('.'))) return QStringLiteral("The name cannot start with \".\".");
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("The name cannot hold \"/\" or \"\\\".");
        if (c.category() == QChar::Other_Control) return QStringLiteral("The name cannot hold control characters.");
    }
    return {};
}

bool TQRegexCustomExpressionsManager::expressionWithNameExists(const QString& name) const {
    // The name is checked first, so one with a separator is never made into a path; such a name
    // simply does not exist.
    return nameRefusalReason(name).isEmpty() && support_.resourceFileExistsWithFolderFileExtension(
                                                    kTQCustomExpressionsFolder, name, kTQCustomExpressionExtension);
}

bool TQRegexCustomExpressionsManager::saveExpression(const TQRegexGroup& expression, Error* error) {
    // Called once on each way out of the method, so a new early return needs its own call.
    const auto posted = [] {
        NotificationCenter::defaultCenter().postNotification(
            {.name = kTQRegexCustomExpressionsChangedNotification, .object = nullptr, .userInfo = {}});
    };
    if (const QString reason = nameRefusalReason(expression.name()); !reason.isEmpty()) {
        TQSetError(error, Error(kTQCustomExpressionsErrorDomain, kTQCustomExpressionNameError, reason));
        posted();
        return false;
    }
    const QString path = support_.composeFullResourceFilePathWithFolderFileExtension(
        kTQCustomExpressionsFolder, expression.name(), kTQCustomExpressionExtension);
    Error failure;
    const bool written =
        !path.isEmpty() && AtomicFileWriter::writeWhole(path, TQCustomExpressionFileData(expression), &failure);
    if (!written) {
        const QString reason = path.isEmpty() ? QStringLiteral("The folder cannot be made.") : failure.text();
        TQLog_imp(1, QStringLiteral("Custom expression not saved to \"%1\": %2"), path, reason);
        TQSetError(error, Error(kTQCustomExpressionsErrorDomain, kTQCustomExpressionWriteError, reason));
    }
    // Posted after the write, so an observer that lists the folder again finds the new file.
    posted();
    return written;
}

Ref<const TQRegexGroup> TQRegexCustomExpressionsManager::loadExpressionWithNamePath(const QString& name,
                                                                                    const QString& path,
                                                                                    Error* error) const {
    // A pipe or device in the file's place is refused at once, never waited on.
    Error readError;
    // The size limit of the XML form goes to the read itself, so it applies before there is any
    // data to parse.
    const std::optional<QByteArray> data =
        FileWrapper::contentsOfRegularFile(path, std::int64_t(kTQRegexXMLMaximumLength), &readError);
    if (!data) {
        TQSetError(error, Error(kTQCustomExpressionsErrorDomain, kTQCustomExpressionReadError, readError.text()));
        return nullptr;
    }
    Error reason;
    const Ref<const TQRegexGroup> saved = TQCustomExpressionWithFileData(*data, &reason);
    if (!saved) {
        TQLog_imp(1, QStringLiteral("Custom expression \"%1\" skipped: %2"), path, reason.text());
        // Passed on unchanged, so the caller can tell an empty file or an XML error from a read
        // failure, which gets the read error code above.
        TQSetError(error, reason);
        return nullptr;
    }
    // The caller's name replaces the one stored in the file, while the stored displayAsName
    // setting is handed on as it was.
    return saved->regexGroupBySettingName(name, saved->displayAsName());
}

std::vector<TQCustomExpressionItem> TQRegexCustomExpressionsManager::items() const {
    std::vector<TQCustomExpressionItem> items = itemsOf(support_.enumerateApplicationSupportItemsInFolderExtension(
        kTQCustomExpressionsFolder, kTQCustomExpressionExtension));
    sortByName(items);
    return items;
}

}  // namespace kavrit

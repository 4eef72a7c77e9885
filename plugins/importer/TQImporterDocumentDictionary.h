#pragma once
// The result both readers of the importer give the plug-in entry: strings under the keys below,
// and lists of strings (the document variables) under their own keys.

#include <QString>

#include <map>
#include <vector>

namespace kavrit::importer {

inline const QString MainTextKey = QStringLiteral("MainTextKey");
inline const QString TitleKey = QStringLiteral("TitleKey");
inline const QString SubjectKey = QStringLiteral("SubjectKey");
inline const QString AuthorKey = QStringLiteral("AuthorKey");
inline const QString KeywordsKey = QStringLiteral("KeywordsKey");
inline const QString CategoryKey = QStringLiteral("CategoryKey");
inline const QString CommentsKey = QStringLiteral("CommentsKey");
// The list of document variables; the first three are title, subject and author.
inline const QString VariablesKey = QStringLiteral("variables");

struct TQImporterDocumentDictionary {
    std::map<QString, QString> strings;
    std::map<QString, std::vector<QString>> lists;

    // The string under the key, or null when there is none.
    const QString* stringForKey(const QString& key) const {
        const auto it = strings.find(key);
        return it == strings.end() ? nullptr : &it->second;
    }
    const std::vector<QString>* listForKey(const QString& key) const {
        const auto it = lists.find(key);
        return it == lists.end() ? nullptr : &it->second;
    }
};

}  // namespace kavrit::importer

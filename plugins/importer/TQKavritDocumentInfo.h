#pragma once
// The document information of a legacy single-file document, reduced to what the importer reads:
// twenty document variables (the first three are title, subject and author), keywords,
// category, comments, the template's description and image, in one dictionary under the "di*"
// keys. Version 0 archives go through fixDictionary (placeholders for what is missing, the older
// "diTitle", "diSubject" and "diAuthor" moved into the variables); later versions are taken as
// stored.

#include "platform/archives/TQTypedStreamUnarchiver.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit::importer {

inline const QString kDIDocumentVariables = QStringLiteral("diDocumentVariables");
inline const QString kDIKeywords = QStringLiteral("diKeywords");
inline const QString kDICategory = QStringLiteral("diCategory");
inline const QString kDIComments = QStringLiteral("diComments");
inline const QString kDITemplateDescription = QStringLiteral("templateDescription");
inline const QString kDITitle = QStringLiteral("diTitle");
inline const QString kDISubject = QStringLiteral("diSubject");
inline const QString kDIAuthor = QStringLiteral("diAuthor");

class TQKavritDocumentInfo final : public Object {
public:
    static constexpr std::int32_t kVersion = 1;
    static constexpr std::size_t kVariableCount = 20;

    // An empty dictionary, normalised by fixDictionary.
    TQKavritDocumentInfo();
    // The dictionary as it is, not normalised.
    explicit TQKavritDocumentInfo(Ref<Dictionary> stored) : dictionary_(std::move(stored)) {}
    // Decodes the archived form: version 0 the dictionary alone, fixed; later versions the
    // template image (data, or null) and then the dictionary as stored.
    static Ref<TQKavritDocumentInfo> initWithCoder(TQTypedStreamUnarchiver& coder);

    // "<title>", "<subject>", "<author>", "<variable#4>" ... "<variable#20>".
    static const std::vector<QString>& defaultDocumentVariableValues();

    // Fills in what is missing: the placeholders "<keywords>", "<category>" and "<comments>"
    // (an empty text stays), an empty template description, the default variables; then moves
    // "diTitle", "diSubject" and "diAuthor" into variables 0-2 and removes them.
    void fixDictionary();

    // Variable 0-19; the empty string for a variable the list does not hold; an index above 19
    // logs "TQKavritDocumentInfo:variableWithIndex:ilegal variable index" and gives the empty
    // string too.
    QString variableWithIndex(std::size_t index) const;
    std::vector<QString> variablesArray() const;
    void setVariablesArray(const std::vector<QString>& variables);
    // Replaces variable 0-19 (the list grows with empty strings to reach it); a larger index logs
    // "TQKavritDocumentInfo:setVariable:withIndex:ilegal variable index" and changes nothing.
    void setVariableWithIndex(const QString& value, std::size_t index);

    // The stored texts, or nothing when the dictionary has none.
    std::optional<QString> keywords() const { return stringForKey(kDIKeywords); }
    std::optional<QString> category() const { return stringForKey(kDICategory); }
    std::optional<QString> comments() const { return stringForKey(kDIComments); }
    std::optional<QString> templateDescription() const { return stringForKey(kDITemplateDescription); }
    void setKeywords(const QString& s) { setCountedString(s, kDIKeywords); }
    void setCategory(const QString& s) { setCountedString(s, kDICategory); }
    void setComments(const QString& s) { setCountedString(s, kDIComments); }
    // Not counted as a change.
    void setTemplateDescription(const QString& s) {
        dictionary_->setObjectForKey(String::with(s), kDITemplateDescription);
    }

    // The template's image as it was stored (the bytes of an image file), or nothing.
    const std::optional<QByteArray>& templateImage() const { return templateImage_; }
    void setTemplateImage(std::optional<QByteArray> image) { templateImage_ = std::move(image); }
    // No image and an empty description.
    void clearTemplateInfo();

    const Dictionary& dictionary() const { return *dictionary_; }
    // One more for each change of the keywords, category, comments or variables.
    std::uint64_t changeCount() const { return changeCount_; }

    QString className() const override { return QStringLiteral("TQKavritDocumentInfo"); }

private:
    std::optional<QString> stringForKey(const QString& key) const;
    void setCountedString(const QString& s, const QString& key);
    // The variables list, made from the defaults when the dictionary has none.
    Ref<Array> mutableVariables();

    Ref<Dictionary> dictionary_;
    std::uint64_t changeCount_ = 0;
    std::optional<QByteArray> templateImage_;
};

}  // namespace kavrit::importer

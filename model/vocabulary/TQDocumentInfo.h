#pragma once
// What a document says about itself: twenty document variables (title, subject, author and
// seventeen free ones), keywords, category, comments, and the description and picture a template
// shows in the template chooser. Values live in a string-keyed dictionary whose keys are part of
// the stored formats.

#include "model/vocabulary/TQPictureExtensions.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQTypedStreamUnarchiver;

inline const QString kDIDocumentVariables = QStringLiteral("diDocumentVariables");
inline const QString kDIKeywords = QStringLiteral("diKeywords");
inline const QString kDICategory = QStringLiteral("diCategory");
inline const QString kDIComments = QStringLiteral("diComments");
inline const QString kDITemplateDescription = QStringLiteral("templateDescription");
// Keys of older documents, moved into variables 0 to 2 when read.
inline const QString kDITitle_deprecated = QStringLiteral("diTitle");
inline const QString kDISubject_deprecated = QStringLiteral("diSubject");
inline const QString kDIAuthor_deprecated = QStringLiteral("diAuthor");

// The template files in the document package.
inline const QString TQTemplateInfoFolder = QStringLiteral("Template info");
inline const QString TQTemplateImageFilename = QStringLiteral("template-image");
inline const QString TQTemplateDescriptionFilename = QStringLiteral("template-description");

// A template picture, kept as the bytes it was read from. PDF and EPS pictures are told by their
// signatures; everything else is a bitmap when the image coding (TQImageCoding.h) can read it.
class TQTemplateImage final : public Object {
public:
    enum class Form { PDF, EPS, Bitmap, Unreadable };

    explicit TQTemplateImage(QByteArray bytes);
    static Ref<const TQTemplateImage> withData(const QByteArray& bytes) { return makeRef<TQTemplateImage>(bytes); }

    const QByteArray& bytes() const { return bytes_; }
    Form form() const;
    // The size the image readers report (read once, on first use); empty for PDF, EPS and
    // unreadable data.
    QSize size() const;
    // The data and extension to store: PDF and EPS as they are, a bitmap as PNG, and data no
    // reader understands as it is, under "tiff".
    QByteArray bestData(QString* extension) const;

    QString className() const override { return QStringLiteral("TQTemplateImage"); }

private:
    QByteArray bytes_;
    mutable std::optional<QSize> size_;
};

class TQKavritDocumentInfo final : public Object, public TQXMLCoding {
public:
    // The dictionary is copied and completed (fixDictionary); the change count starts from the
    // object's address, so two objects never share a count.
    explicit TQKavritDocumentInfo(const Dictionary& dictionary);
    TQKavritDocumentInfo() : TQKavritDocumentInfo(Dictionary()) {}
    // A new object from the dictionary; the template picture is not carried over.
    Ref<TQKavritDocumentInfo> copy() const;

    // "<title>", "<subject>", "<author>", "<variable#4>" ... "<variable#20>", localized.
    static std::vector<QString> defaultDocumentVariableValues();
    // Fills what is missing, moves the older title, subject and author keys into the variables,
    // and pads a variable list shorter than twenty with the defaults.
    void fixDictionary();

    // Indexes above 19 log "TQKavritDocumentInfo:variableWithIndex:ilegal variable index" and
    // answer an empty string.
    QString variableWithIndex(std::size_t index) const;
    // Indexes of 20 and more log "TQKavritDocumentInfo:setVariable:withIndex:ilegal variable index"
    // and change nothing.
    void setVariableWithIndex(const QString& variable, std::size_t index);
    Ref<const Array> variablesArray() const;
    void setVariablesArray(const Array& variables);

    QString keywords() const { return stringFor(kDIKeywords); }
    QString category() const { return stringFor(kDICategory); }
    QString comments() const { return stringFor(kDIComments); }
    QString templateDescription() const { return stringFor(kDITemplateDescription); }
    void setKeywords(const QString& v);
    void setCategory(const QString& v);
    void setComments(const QString& v);
    // The template description and picture leave the change count alone.
    void setTemplateDescription(const QString& v);
    const Ref<const TQTemplateImage>& templateImage() const { return templateImage_; }
    void setTemplateImage(Ref<const TQTemplateImage> image) { templateImage_ = std::move(image); }
    void clearTemplateInfo();

    std::uint64_t changeCount() const { return changeCount_; }
    const Ref<Dictionary>& dictionary() const { return dictionary_; }

    // The picture's data in its best stored form and the extension to use; nothing without one.
    Ref<const Data> getBestImageData(QString* extension) const;

    // Equal pictures (the same object, or both present with equal sizes) and equal dictionaries.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    QString className() const override { return QStringLiteral("TQKavritDocumentInfo"); }

    // The picture and a non-empty description go to "Template info" as named binaries; then
    // "variables", "keywords", "category" and "comments".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Defaults first; elements that are present replace them.
    static Ref<TQKavritDocumentInfo> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQVocabularyLegacyClasses.h); nothing is written in it.
    static Ref<TQKavritDocumentInfo> initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    QString stringFor(const QString& key) const;
    void setStringCounting(const QString& key, const QString& value);
    void padVariables();

    Ref<Dictionary> dictionary_;
    std::uint64_t changeCount_ = 0;
    Ref<const TQTemplateImage> templateImage_;
};

}  // namespace kavrit

/*
 * Holds a document's descriptive texts in one dictionary, with the template picture beside it, and
 * carries both to and from XML. Construction copies the incoming dictionary and completes it, so
 * that it ends with a variable list of at least twenty strings. The setters for variables,
 * keywords, category and comments replace the stored value and raise the change count, while
 * template edits and XML loading write without counting. Saving picks a storage form for the
 * picture from its leading bytes, and loading starts from a default object and overwrites only
 * what the file supplies.
 */
#include "model/vocabulary/TQDocumentInfo.h"

#include "model/vocabulary/TQEnum.h"

#include "base/Log.h"
#include "base/xml/TQKavritObjectBuildingParserContext.h"
#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLNSStringBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/graphics/TQImageCoding.h"

#include "platform/foundation/StringFormat.h"

#include <QStringDecoder>

namespace kavrit {

namespace {

// The encoder, the decoder and the XML builder share these tags, so renaming one here also stops
// its element in existing files from being found.
const QString kVariablesTag = QStringLiteral("variables");
const QString kVariableTag = QStringLiteral("variable");
const QString kKeywordsTag = QStringLiteral("keywords");
const QString kCategoryTag = QStringLiteral("category");
const QString kCommentsTag = QStringLiteral("comments");
const QString kTextExtension = QStringLiteral("txt");

QString fileName(const QString& base, const QString& extension) {
    return TQFormat(QStringLiteral("%1.%2"), base, extension);
}

// Strict decoding: malformed input gives nullopt rather than text with replacement characters. The
// Stateless flag makes a sequence cut off at the end an error too, instead of input still waiting
// for its next bytes.
std::optional<QString> utf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = decoder.decode(bytes);
    // decode() is lazy and the conversion to QString above does the work, so the error state can
    // be asked for only after it.
    if (decoder.hasError()) return std::nullopt;
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TQTemplateImage

TQTemplateImage::TQTemplateImage(QByteArray bytes) : bytes_(std::move(bytes)) {}

// Signatures are tested first, so PDF and EPS data never reach the bitmap reader from here. EPS
// has two: the plain text header and the four-byte header of the binary variant. For the rest, a
// non-empty decoded size is what makes the data a bitmap.
TQTemplateImage::Form TQTemplateImage::form() const {
    if (bytes_.startsWith("%PDF")) return Form::PDF;
    if (bytes_.startsWith("%!PS") || bytes_.startsWith("\xC5\xD0\xD3\xC6")) return Form::EPS;
    return size().isEmpty() ? Form::Unreadable : Form::Bitmap;
}

QSize TQTemplateImage::size() const {
    if (!size_) {
        // The empty size is stored before decoding, so data that cannot be read is remembered as
        // such and not decoded again on each call.
        size_ = QSize();
        if (!bytes_.startsWith("%PDF") && !bytes_.startsWith("%!PS")) {
            const TQPixelImage image = TQDecodeImage(bytes_, {});
            if (!image.isNull()) *size_ = QSize(image.width(), image.height());
        }
    }
    return *size_;
}

// The extension always matches the returned bytes; callers that need only the data may pass null.
QByteArray TQTemplateImage::bestData(QString* extension) const {
    switch (form()) {
    case Form::PDF:
        if (extension) *extension = TQPDFExtension;
        return bytes_;
    case Form::EPS:
        if (extension) *extension = TQEPSExtension;
        return bytes_;
    case Form::Bitmap: {
        if (extension) *extension = TQPNGExtension;
        // Data that is already PNG goes out byte for byte, which avoids a needless decode and
        // encode.
        if (bytes_.startsWith("\x89PNG\r\n\x1a\n")) return bytes_;
        const QByteArray png = TQEncodePNG(TQDecodeImage(bytes_, {}));
        if (!png.isEmpty()) return png;
        // When encoding fails, control leaves the switch and the "png" set above is replaced by
        // the fallback extension below.
        break;
    }
    case Form::Unreadable: break;
    }
    // Kept as read rather than lost.
    if (extension) *extension = TQTIFFExtension;
    return bytes_;
}

// ---------------------------------------------------------------------------------------------
// TQKavritDocumentInfo

TQKavritDocumentInfo::TQKavritDocumentInfo(const Dictionary& dictionary)
    : dictionary_(makeRef<Dictionary>(dictionary)) {
    fixDictionary();
    // Set after fixDictionary, whose setters raise the count for each default they fill in; the
    // starting value therefore does not depend on how complete the dictionary was.
    changeCount_ = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
}

// The constructor builds the new dictionary, and the copy gets a starting count of its own instead
// of this object's.
Ref<TQKavritDocumentInfo> TQKavritDocumentInfo::copy() const { return makeRef<TQKavritDocumentInfo>(*dictionary_); }

std::vector<QString> TQKavritDocumentInfo::defaultDocumentVariableValues() {
    std::vector<QString> values = {TQEnumLocalizedString("<title>"), TQEnumLocalizedString("<subject>"),
                                   TQEnumLocalizedString("<author>")};
    // Names count from 1 and indexes from 0: "<variable#4>" lands at index 3 and "<variable#20>"
    // at index 19.
    for (int i = 4; i <= 20; ++i) {
        const QByteArray english = "<variable#" + QByteArray::number(i) + ">";
        values.push_back(TQEnumLocalizedString(english.constData()));
    }
    return values;
}

void TQKavritDocumentInfo::fixDictionary() {
    // Only a missing key gets the default text; a value the user has emptied is still present and
    // stays empty.
    if (!dictionary_->containsKey(kDIKeywords)) setKeywords(TQEnumLocalizedString("<keywords>"));
    if (!dictionary_->containsKey(kDICategory)) setCategory(TQEnumLocalizedString("<category>"));
    if (!dictionary_->containsKey(kDIComments)) setComments(TQEnumLocalizedString("<comments>"));
    if (!dictionary_->containsKey(kDITemplateDescription)) setTemplateDescription(QString());
    if (!dictionary_->valueForKey<Array>(kDIDocumentVariables)) {
        auto variables = makeRef<Array>();
        for (const QString& v : defaultDocumentVariableValues()) variables->addObject(String::with(v));
        dictionary_->setObjectForKey(variables, kDIDocumentVariables);
    }
    // Must come before the older keys are moved, since setVariableWithIndex refuses an index
    // beyond the end of the stored list.
    padVariables();
    // The order here is the target index: title goes to 0, subject to 1, author to 2.
    const QString legacy[] = {kDITitle_deprecated, kDISubject_deprecated, kDIAuthor_deprecated};
    for (std::size_t i = 0; i < 3; ++i) {
        if (const auto* s = dictionary_->valueForKey<String>(legacy[i])) {
            const QString value = s->string();
            // Moving an old value is not an edit, so the count raised by the setter is put back.
            const std::uint64_t count = changeCount_;
            setVariableWithIndex(value, i);
            changeCount_ = count;
        }
    }
    // Removed once moved; otherwise another call would write the old title over a newer variable
    // 0.
    for (const QString& key : legacy) dictionary_->removeObjectForKey(key);
}

void TQKavritDocumentInfo::padVariables() {
    // Layout asks for all twenty variables: a shorter list from a file is completed with the
    // defaults, and entries that are not strings become empty strings.
    const auto* stored = dictionary_->valueForKey<Array>(kDIDocumentVariables);
    if (!stored) return;
    // A list of twenty or more strings is left alone, extra entries included.
    bool fine = stored->count() >= kTQDocumentVariableCount;
    for (const ObjectRef& item : *stored) fine = fine && objectCast<const String>(item.get());
    if (fine) return;
    const std::vector<QString> defaults = defaultDocumentVariableValues();
    auto variables = makeRef<Array>();
    for (const ObjectRef& item : *stored) {
        const auto* s = objectCast<const String>(item.get());
        variables->addObject(String::with(s ? s->string() : QString()));
    }
    // Defaults are taken by position: a list of five keeps its entries and gains "<variable#6>" to
    // "<variable#20>" at indexes 5 to 19.
    for (std::size_t i = variables->count(); i < kTQDocumentVariableCount; ++i)
        variables->addObject(String::with(defaults[i]));
    dictionary_->setObjectForKey(variables, kDIDocumentVariables);
}

QString TQKavritDocumentInfo::variableWithIndex(std::size_t index) const {
    const auto* variables = dictionary_->valueForKey<Array>(kDIDocumentVariables);
    // The fixed limit applies even when the stored list is longer, so extra entries are kept and
    // saved but cannot be read here.
    if (index >= kTQDocumentVariableCount || !variables || index >= variables->count()) {
        TQLog_imp(1, QStringLiteral("TQKavritDocumentInfo:variableWithIndex:ilegal variable index"));
        return QString();
    }
    const auto* s = objectCast<const String>(variables->objectAtIndex(index).get());
    return s ? s->string() : QString();
}

void TQKavritDocumentInfo::setVariableWithIndex(const QString& variable, std::size_t index) {
    const auto* variables = dictionary_->valueForKey<Array>(kDIDocumentVariables);
    if (index >= kTQDocumentVariableCount || !variables || index >= variables->count()) {
        TQLog_imp(1, QStringLiteral("TQKavritDocumentInfo:setVariable:withIndex:ilegal variable index"));
        return;
    }
    // The list is rebuilt with one entry exchanged, and the stored array itself is not modified.
    // The count rises even if the new text equals the old.
    auto changed = makeRef<Array>();
    for (std::size_t i = 0; i < variables->count(); ++i)
        changed->addObject(i == index ? ObjectRef(String::with(variable)) : variables->objectAtIndex(i));
    dictionary_->setObjectForKey(changed, kDIDocumentVariables);
    ++changeCount_;
}

// Hands out a new array, so adding to or removing from it leaves the stored list as it is. The
// result is never null, which the encoder relies on when it dereferences it.
Ref<const Array> TQKavritDocumentInfo::variablesArray() const {
    const auto* variables = dictionary_->valueForKey<Array>(kDIDocumentVariables);
    return variables ? Ref<const Array>(makeRef<Array>(*variables)) : Ref<const Array>(makeRef<Array>());
}

void TQKavritDocumentInfo::setVariablesArray(const Array& variables) {
    dictionary_->setObjectForKey(makeRef<Array>(variables), kDIDocumentVariables);
    // Works on the list in the dictionary, hence after the store. The whole replacement counts as
    // one change, however many entries differ.
    padVariables();
    ++changeCount_;
}

QString TQKavritDocumentInfo::stringFor(const QString& key) const { return dictionary_->stringForKey(key); }

void TQKavritDocumentInfo::setStringCounting(const QString& key, const QString& value) {
    dictionary_->setObjectForKey(String::with(value), key);
    ++changeCount_;
}

void TQKavritDocumentInfo::setKeywords(const QString& v) { setStringCounting(kDIKeywords, v); }
void TQKavritDocumentInfo::setCategory(const QString& v) { setStringCounting(kDICategory, v); }
void TQKavritDocumentInfo::setComments(const QString& v) { setStringCounting(kDIComments, v); }
void TQKavritDocumentInfo::setTemplateDescription(const QString& v) {
    dictionary_->setObjectForKey(String::with(v), kDITemplateDescription);
}

void TQKavritDocumentInfo::clearTemplateInfo() {
    templateImage_ = nullptr;
    setTemplateDescription(QString());
}

Ref<const Data> TQKavritDocumentInfo::getBestImageData(QString* extension) const {
    if (!templateImage_) {
        // Cleared so that a caller reusing its string does not keep the extension of an earlier
        // picture.
        if (extension) extension->clear();
        return nullptr;
    }
    return Data::with(templateImage_->bestData(extension));
}

bool TQKavritDocumentInfo::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (this == &other) return true;
    const auto* o = dynamic_cast<const TQKavritDocumentInfo*>(&other);
    if (!o) return false;
    const TQTemplateImage* a = templateImage_.get();
    const TQTemplateImage* b = o->templateImage_.get();
    // The first test also covers two absent pictures; one present and one absent are unequal.
    // Change counts take no part in the comparison.
    const bool imagesEqual = a == b || (a && b && a->size() == b->size());
    return imagesEqual && dictionary_->isDeeplyEqual(*o->dictionary_, ignoreStyleIDs);
}

void TQKavritDocumentInfo::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    QString extension;
    // This call also fills in the extension, so it has to run before the file name is put
    // together.
    if (const Ref<const Data> image = getBestImageData(&extension))
        coder.encodeNamedBinaryNameFolder(image, fileName(TQTemplateImageFilename, extension), TQTemplateInfoFolder);
    const QString description = templateDescription();
    // An empty description writes no binary; on loading, the default object already holds an empty
    // one.
    if (!description.isEmpty())
        coder.encodeNamedBinaryNameFolder(Data::with(description.toUtf8()),
                                          fileName(TQTemplateDescriptionFilename, kTextExtension),
                                          TQTemplateInfoFolder);
    coder.encodeArrayWithTagElementTags(*variablesArray(), kVariablesTag, kVariableTag);
    coder.encodeStringWithTag(keywords(), kKeywordsTag);
    coder.encodeStringWithTag(category(), kCategoryTag);
    coder.encodeStringWithTag(comments(), kCommentsTag);
}

Ref<TQKavritDocumentInfo> TQKavritDocumentInfo::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    auto info = makeRef<TQKavritDocumentInfo>();
    auto binary = [&](const QString& reference) -> const Data* {
        const Ref<const Dictionary> entry = coder.decodeBinaryObjectForReference(reference);
        return entry ? entry->valueForKey<Data>(TQXMLBinaryObjectDictObjectKey) : nullptr;
    };
    if (const Data* image = binary(TQTemplateImageFilename))
        info->templateImage_ = TQTemplateImage::withData(image->bytes());
    // Text that is not valid UTF-8 is ignored and the description stays empty.
    if (const Data* text = binary(TQTemplateDescriptionFilename))
        if (std::optional<QString> description = utf8(text->bytes())) info->setTemplateDescription(*description);
    Dictionary& d = *info->dictionary_;
    if (const auto* variables = objectCast<const Array>(coder.decodeObjectForKey(kVariablesTag).get())) {
        // Written straight to the dictionary, so loading leaves the change count at its starting
        // value. The list from the file may be short or hold other objects, hence the padding
        // right after.
        d.setObjectForKey(makeRef<Array>(*variables), kDIDocumentVariables);
        info->padVariables();
    }
    const std::pair<const QString*, const QString*> strings[] = {
        {&kKeywordsTag, &kDIKeywords}, {&kCategoryTag, &kDICategory}, {&kCommentsTag, &kDIComments}};
    // An absent element, or one that is not a string, leaves the localized default in place.
    for (const auto& [tag, key] : strings)
        if (const auto* s = objectCast<const String>(coder.decodeObjectForKey(*tag).get()))
            d.setObjectForKey(String::with(s->string()), *key);
    return info;
}

// One string builder serves the three text elements and the entries of the variable list. The
// picture and description have no entry because they travel as named binaries.
Ref<TQXMLObjectBuilding> TQKavritDocumentInfo::xmlBuilder() {
    const Ref<TQXMLObjectBuilding> string = TQXMLNSStringBuilder::builder();
    return TQXMLObjectBuilder::forClass<TQKavritDocumentInfo>({
        {kVariablesTag, TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(string, kVariableTag)},
        {kKeywordsTag, string},
        {kCategoryTag, string},
        {kCommentsTag, string},
    });
}

}  // namespace kavrit

/*
 * Keeps the document's texts in one dictionary and brings archives of different versions into that
 * form. initWithCoder gives each new object its own copy of the decoded dictionary. Only version 0
 * and the default constructor pass through fixDictionary, so in later versions a key may be
 * absent, and the getters then answer with nothing or an empty string. Changes to single variables
 * go through mutableVariables, which puts a fresh list into the dictionary before it is edited.
 */
#include "plugins/importer/TQKavritDocumentInfo.h"

#include "plugins/importer/TQImporterLog.h"

namespace kavrit::importer {

TQKavritDocumentInfo::TQKavritDocumentInfo() : dictionary_(Dictionary::make()) { fixDictionary(); }

Ref<TQKavritDocumentInfo> TQKavritDocumentInfo::initWithCoder(TQTypedStreamUnarchiver& coder) {
    if (coder.versionForClassNameOrZero(QStringLiteral("TQKavritDocumentInfo")) == 0) {
        const Ref<const Dictionary> stored = coder.decodeObjectOfKind<Dictionary>();
        auto info = makeRef<TQKavritDocumentInfo>(stored ? makeRef<Dictionary>(*stored) : Dictionary::make());
        info->fixDictionary();
        return info;
    }
    const ObjectRef image = coder.decodeObject();
    // The dictionary follows the image in the stream, so the image has to be decoded first even if
    // it turns out to be of no use.
    const Ref<const Dictionary> stored = coder.decodeObjectOfKind<Dictionary>();
    auto info = makeRef<TQKavritDocumentInfo>(stored ? makeRef<Dictionary>(*stored) : Dictionary::make());
    if (const auto* data = objectCast<const Data>(image.get())) info->templateImage_ = data->bytes();
    return info;
}

const std::vector<QString>& TQKavritDocumentInfo::defaultDocumentVariableValues() {
    static const std::vector<QString> values = [] {
        std::vector<QString> v{QStringLiteral("<title>"), QStringLiteral("<subject>"), QStringLiteral("<author>")};
        // Numbers count from 1 and indexes from 0: the text numbered 4 lands at index 3, the one
        // numbered 20 at index 19.
        for (std::size_t n = 4; n <= kVariableCount; ++n) v.push_back(QStringLiteral("<variable#%1>").arg(n));
        return v;
    }();
    return values;
}

void TQKavritDocumentInfo::fixDictionary() {
    // These three setters count as changes, so a default-built object already has a changeCount()
    // of 3; only the difference between two readings tells of a later edit.
    if (!keywords()) setKeywords(QStringLiteral("<keywords>"));
    if (!category()) setCategory(QStringLiteral("<category>"));
    if (!comments()) setComments(QStringLiteral("<comments>"));
    if (!templateDescription()) setTemplateDescription(QString());
    Ref<Array> variables = mutableVariables();
    const QString older[] = {kDITitle, kDISubject, kDIAuthor};
    // The order of the older keys gives the variable each one fills, so the author goes to index
    // 2. An older value replaces whatever the list holds there; an absent key leaves the variable
    // alone.
    for (std::size_t i = 0; i < 3; ++i) {
        ObjectRef value = dictionary_->objectForKey(older[i]);
        if (!value) continue;
        // A stored list shorter than the variable it should take grows to reach it.
        while (variables->count() <= i) variables->addObject(String::with(QString()));
        variables->replaceObjectAtIndex(i, std::move(value));
    }
    // With the older keys gone, another run finds nothing to move and cannot overwrite variables
    // set since.
    for (const QString& key : older) dictionary_->removeObjectForKey(key);
}

Ref<Array> TQKavritDocumentInfo::mutableVariables() {
    Ref<Array> variables;
    if (const auto* stored = dictionary_->valueForKey<Array>(kDIDocumentVariables)) {
        // A new list is built from the stored items, so another holder of the old list does not
        // see the edits.
        variables = Array::make(stored->items());
    } else {
        variables = Array::make();
        for (const QString& v : defaultDocumentVariableValues()) variables->addObject(String::with(v));
    }
    // Stored before the callers edit it: they write through the returned reference and do not
    // store the list again.
    dictionary_->setObjectForKey(variables, kDIDocumentVariables);
    return variables;
}

QString TQKavritDocumentInfo::variableWithIndex(std::size_t index) const {
    if (index >= kVariableCount) {
        TQImporterLog(QStringLiteral("TQKavritDocumentInfo:variableWithIndex:ilegal variable index"));
        return {};
    }
    const auto* variables = dictionary_->valueForKey<Array>(kDIDocumentVariables);
    if (!variables || index >= variables->count()) return {};
    const auto* value = objectCast<const String>(variables->objectAtIndex(index).get());
    return value ? value->string() : QString();
}

// The result is as long as the stored list, which need not be kVariableCount, and empty when there
// is none; check its size before taking an index.
std::vector<QString> TQKavritDocumentInfo::variablesArray() const {
    std::vector<QString> out;
    if (const auto* variables = dictionary_->valueForKey<Array>(kDIDocumentVariables))
        for (std::size_t i = 0; i < variables->count(); ++i) out.push_back(variableWithIndex(i));
    return out;
}

void TQKavritDocumentInfo::setVariablesArray(const std::vector<QString>& values) {
    auto variables = Array::make();
    for (const QString& v : values) variables->addObject(String::with(v));
    dictionary_->setObjectForKey(variables, kDIDocumentVariables);
    ++changeCount_;
}

void TQKavritDocumentInfo::setVariableWithIndex(const QString& value, std::size_t index) {
    if (index >= kVariableCount) {
        TQImporterLog(QStringLiteral("TQKavritDocumentInfo:setVariable:withIndex:ilegal variable index"));
        return;
    }
    Ref<Array> variables = mutableVariables();
    while (variables->count() <= index) variables->addObject(String::with(QString()));
    variables->replaceObjectAtIndex(index, String::with(value));
    ++changeCount_;
}

void TQKavritDocumentInfo::clearTemplateInfo() {
    // Neither step raises changeCount_.
    templateImage_.reset();
    setTemplateDescription(QString());
}

std::optional<QString> TQKavritDocumentInfo::stringForKey(const QString& key) const {
    const auto* value = dictionary_->valueForKey<String>(key);
    // A missing text stays distinct from an empty one; fixDictionary relies on this to give
    // placeholders only to what is missing.
    if (!value) return std::nullopt;
    return value->string();
}

void TQKavritDocumentInfo::setCountedString(const QString& s, const QString& key) {
    dictionary_->setObjectForKey(String::with(s), key);
    ++changeCount_;
}

}  // namespace kavrit::importer

#pragma once
// Reads a legacy single-file document: a typed-stream archive whose root is a dictionary with the
// document text under "textModel" (data holding a nested archive whose root is a TQTextModel)
// and the document information under "documentInfo".
//
// The importer has none of the model's code. Each model class that occurs in such archives has a
// reduced decoder here that reads exactly the items the application wrote, in order, checking
// their types, and keeps nothing but a few texts: notes, table cells, citations and autotitles
// hand theirs to the call's InlineTextCollector, the text model keeps the document text. Objects
// of the platform's own classes that the reader does not know (colours, fonts) are passed over by
// their type codes. Everything is bounded by the typed-stream reader's limits (size, nesting,
// counts, references to finished objects only), and the collected texts by the size of the file,
// so that back-references cannot multiply them.

#include "plugins/importer/TQImporterDocumentDictionary.h"

#include "platform/archives/TQTypedStreamUnarchiver.h"
#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Object.h"

#include <QByteArray>
#include <QString>

namespace kavrit::importer {

// The texts of inline objects, in the order their decoders finish (a note inside a cell comes
// before the cell), one space between two. One collector serves one call.
class InlineTextCollector {
public:
    explicit InlineTextCollector(qsizetype limit) : limit_(limit) {}

    void resetCollection();
    // Appends " " when the collection is not empty, then the text; a text that would take the
    // collection past its limit is left out, and so is everything after it.
    void appendString(const QString& text);
    const QString& collectedString() const { return collected_; }
    // True once a text was left out for the limit.
    bool isFull() const { return full_; }

private:
    qsizetype limit_;
    QString collected_;
    bool full_ = false;
};

// The root of the nested "textModel" archive: only its text is kept.
class TQTextModel final : public Object {
public:
    static constexpr std::int32_t kVersion = 6;

    explicit TQTextModel(Ref<const AttributedString> text) : text_(std::move(text)) {}
    static Ref<TQTextModel> initWithText(Ref<const AttributedString> text) {
        return makeRef<TQTextModel>(std::move(text));
    }
    const Ref<const AttributedString>& text() const { return text_; }
    QString className() const override { return QStringLiteral("TQTextModel"); }

private:
    Ref<const AttributedString> text_;
};

// The reduced decoders of the model classes, the document information and the platform's own
// classes; the four collecting classes append to the collector.
TQTypedStreamClassRegistry TQImporterLegacyClasses(InlineTextCollector& collector);

// The result of a legacy document: MainTextKey (the document text followed directly by the
// collected texts, without the placeholders of notes, tables, citations, hyperlinks and
// autotitles and without end-of-text characters), TitleKey, SubjectKey, AuthorKey (variables 0-2),
// KeywordsKey, CategoryKey and CommentsKey, all present (empty without document information).
// Raises an Exception (kInvalidArgumentException) for data that is not such a document or does
// not decode.
TQImporterDocumentDictionary KavritFileToDictionary(const QByteArray& data);

}  // namespace kavrit::importer

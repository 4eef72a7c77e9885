#pragma once
// The document's outline written as OPML 1.0. TQOPMLExporter walks the model text for the
// autotitles of structure flows (flow index 0): each becomes an "outline" element nested by its
// level under "body" (a level a heading skips gets a placeholder "outline" without attributes),
// its "text" the autotitle's title; with content exported, the text between one heading's
// paragraph and the next heading goes as plain text (TQPlainTextExporter, list symbols on) into
// the heading's "_note", with every paragraph end, page-style and section break, form feed and
// line separator as a line feed and tabs as spaces. Text before the first heading is not written; headings of tag flows stay in
// the body text around them. TQOPMLBuffer writes the elements through the XML output buffer;
// characters XML 1.0 cannot hold (below U+0020 other than tab, line feed and carriage return) are
// left out of every text it writes.
//
// Failures: none; a document without structure headings gives an empty "body". Threads: one
// exporter serves one export on one thread; the text and the objects given must stay unchanged
// while it runs.

#include "interchange/text/TQPlainTextExporter.h"

#include "base/xml/TQXMLBuffer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

class TQOPMLBuffer {
public:
    // A new document: the XML declaration, "opml" with "head" and "title", and "body" opened.
    void startWithDocumentTitle(const QString& title);
    // Closes or opens outlines until level are open, then opens one titled title.
    void addOutlineWithTitle(const QString& title, std::int64_t level);
    // The "_note" of the outline added last; only right after addOutlineWithTitle.
    void addOutlineNote(const QString& note);
    // Closes every outline, "body" and "opml".
    void finish();
    QByteArray produceData() const;
    std::int64_t currentLevel() const { return currentLevel_; }

    // The text without the characters XML 1.0 cannot hold.
    static QString xmlSafe(const QString& text);

private:
    std::optional<TQXMLBuffer> buffer_;
    std::int64_t currentLevel_ = 0;
};

struct TQOPMLExportOptions {
    bool exportContent = true;
    // Only with content.
    bool includeURLWithHyperlinks = false;
    bool expandStoryPointsInline = false;
};

class TQOPMLExporter {
public:
    // None of the objects is retained; all but the text may be null.
    TQOPMLExporter(QString documentTitle, const AttributedString& documentText, const TQAutotitleSetup* autotitleSetup,
                   const TQTrackChangesDisplayMode* trackChangesDisplayMode,
                   const TQXReferenceResolver* referenceResolver, const TQNoteStreamContainer* noteStreamContainer,
                   const TQTextVariableProvider* variableProvider, TQOPMLExportOptions options);

    // The OPML bytes; the phase "Writing OPML..." goes to the progress (may be null).
    QByteArray produceOpmlWithProgressIndicator(TQOperationProgressNotifier* progress);
    // The plain body text of a range of the text, ready for "_note".
    QString extractPlainTextContent(std::uint64_t offset, std::uint64_t length) const;

private:
    QString documentTitle_;
    const AttributedString* documentText_;
    const TQAutotitleSetup* autotitleSetup_;
    const TQTrackChangesDisplayMode* trackChangesDisplayMode_;
    const TQXReferenceResolver* referenceResolver_;
    const TQNoteStreamContainer* noteStreamContainer_;
    const TQTextVariableProvider* variableProvider_;
    TQOPMLExportOptions options_;
    TQOPMLBuffer output_;
};

}  // namespace kavrit

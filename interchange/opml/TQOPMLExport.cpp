/*
 * Writes a document's headings as an OPML outline, with the text under each heading as its note if
 * content is wanted. The exporter scans the text for title characters and passes each heading on
 * with its level; the buffer turns that flat sequence into nested elements, keeping the number of
 * open ones between calls. A note is an attribute of the heading opened last, so it has to be
 * written before the next heading. The bytes are complete only after finish().
 */
#include "interchange/opml/TQOPMLExport.h"

#include "model/content/TQAutotitle.h"
#include "model/strings/TQOperationProgressNotifier.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

#include <QCoreApplication>

namespace kavrit {

// ---- buffer ---------------------------------------------------------------------------------

QString TQOPMLBuffer::xmlSafe(const QString& text) {
    // The characters of XML 1.0: no controls but tab and line ends, no U+FFFE or U+FFFF, surrogates
    // only in pairs.
    QString safe;
    // Characters that XML cannot hold are dropped, not replaced, so the result is never longer
    // than the text.
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A proper pair is copied whole and the index moved past its second half. A surrogate that
        // gets beyond this test is alone and is left out below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe.append(c).append(text.at(++i));
        } else if ((u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r') && u != 0xFFFE && u != 0xFFFF &&
                   !c.isSurrogate()) {
            safe.append(c);
        }
    }
    return safe;
}

void TQOPMLBuffer::startWithDocumentTitle(const QString& title) {
    // Replaces whatever was written before, so the level must go back to 0 with it.
    buffer_.emplace();
    currentLevel_ = 0;
    buffer_->addXMLDeclaration();
    buffer_->openElement("opml");
    buffer_->addStringAttributeValue("version", "1.0");
    buffer_->openElement("head");
    buffer_->openElement("title");
    buffer_->pushString(xmlSafe(title));
    buffer_->closeElement("title");
    buffer_->closeElement("head");
    buffer_->openElement("body");
}

// currentLevel_ counts the open outline elements, and a heading of level n sits inside n of them.
// After a heading of level 0 the count is 1; one of level 2 then opens an outline without a title
// to fill the gap, and its own makes 3. A further heading of level 0 closes all three first.
void TQOPMLBuffer::addOutlineWithTitle(const QString& title, std::int64_t level) {
    if (!buffer_) startWithDocumentTitle(QString());
    while (currentLevel_ > level) {
        buffer_->closeElement("outline");
        --currentLevel_;
    }
    while (currentLevel_ < level) {
        buffer_->openElement("outline");
        ++currentLevel_;
    }
    buffer_->openElement("outline");
    buffer_->addStringAttributeValue("text", xmlSafe(title));
    ++currentLevel_;
}

// Must directly follow addOutlineWithTitle(), while that element's start tag can still take
// attributes.
void TQOPMLBuffer::addOutlineNote(const QString& note) {
    if (buffer_) buffer_->addStringAttributeValue("_note", xmlSafe(note));
}

void TQOPMLBuffer::finish() {
    // Finishing without a start still gives a well-formed document with an empty body.
    if (!buffer_) startWithDocumentTitle(QString());
    for (; currentLevel_ >= 1; --currentLevel_) buffer_->closeElement("outline");
    buffer_->closeElement("body");
    buffer_->closeElement("opml");
}

QByteArray TQOPMLBuffer::produceData() const {
    if (!buffer_) return {};
    const std::string_view bytes = buffer_->bytes();
    // Copies the bytes, so the result does not depend on the buffer's life.
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// ---- exporter -------------------------------------------------------------------------------

TQOPMLExporter::TQOPMLExporter(QString documentTitle, const AttributedString& documentText,
                               const TQAutotitleSetup* autotitleSetup,
                               const TQTrackChangesDisplayMode* trackChangesDisplayMode,
                               const TQXReferenceResolver* referenceResolver,
                               const TQNoteStreamContainer* noteStreamContainer,
                               const TQTextVariableProvider* variableProvider, TQOPMLExportOptions options)
    : documentTitle_(std::move(documentTitle)), documentText_(&documentText), autotitleSetup_(autotitleSetup),
      trackChangesDisplayMode_(trackChangesDisplayMode), referenceResolver_(referenceResolver),
      noteStreamContainer_(noteStreamContainer), variableProvider_(variableProvider), options_(options) {
    // Link addresses could appear only in the notes, and without content no notes are made.
    if (!options_.exportContent) options_.includeURLWithHyperlinks = false;
}

QString TQOPMLExporter::extractPlainTextContent(std::uint64_t offset, std::uint64_t length) const {
    // The plain text exporter handles a whole string, so the body is first cut out as one of its
    // own.
    const Ref<AttributedString> range = documentText_->attributedSubstringFromRange(Range{offset, length});
    TQPlainTextExporter exporter(*range, autotitleSetup_, trackChangesDisplayMode_, referenceResolver_,
                                 noteStreamContainer_,
                                 {.doListAttributes = true,
                                  .includeURLWithHyperlinks = options_.includeURLWithHyperlinks,
                                  .expandStoryPointsInline = options_.expandStoryPointsInline});
    QString text =
        exporter.producePlainTextBuffer(variableProvider_, nullptr, TQPlainTextLastCharacter::keep).getString();
    // Each kind of break becomes one line feed, one for one, so a note has a single sort of line
    // end.
    for (const char16_t lineEnd : {u'\r', TQPageStyleBreakCharacter, u'\f', TQSectionBreakCharacter, char16_t(0x2028)})
        text.replace(QChar(lineEnd), QChar(u'\n'));
    text.replace(QChar(u'\t'), QChar(u' '));
    return text;
}

QByteArray TQOPMLExporter::produceOpmlWithProgressIndicator(TQOperationProgressNotifier* progress) {
    if (progress) progress->phaseDidStart(QCoreApplication::translate("TQOPMLExporter", "Writing OPML..."));
    output_.startWithDocumentTitle(documentTitle_);
    const QString& text = documentText_->string();
    // The last character is left out of the scan. An empty text gives 0 instead of wrapping round,
    // and the loop is then skipped.
    const std::uint64_t e = documentText_->length() > 0 ? documentText_->length() - 1 : 0;
    std::uint64_t p = 0;
    // Where the body of the latest heading starts; 0 means no heading yet, as a heading ends at 1
    // or later. Text before the first heading is therefore not exported. With a heading at 10 that
    // ends at 11 and a paragraph break at 11, the body starts at 12.
    std::uint64_t c = 0;
    while (p < e) {
        const qsizetype found = text.indexOf(QChar(TQAutotitleCharacter), qsizetype(p));
        if (found < 0 || std::uint64_t(found) >= e) break;
        const auto f = std::uint64_t(found);
        const Range range = getAutotitleRangeAtOffset(*documentText_, f);
        // At least one past the title character, so the scan moves on even if the range found is
        // empty.
        const std::uint64_t end = std::max(f + 1, range.location + range.length);
        const Ref<const Object> object = documentText_->attributeAtIndex(kInlineAutotitleKey, f);
        // Titles of other streams make no outline; they are passed over and stay part of the body
        // around them.
        if (const auto* autotitle = objectCast<const TQAutotitle>(object.get());
            autotitle && autotitle->streamSpec().index == 0) {
            if (options_.exportContent && c != 0) {
                // Belongs to the previous heading, so it is written before the new one is opened.
                // The length is 0 when no text lies between the two.
                const QString note = extractPlainTextContent(c, f - c);
                if (!note.isEmpty()) output_.addOutlineNote(note);
            }
            QString title = autotitle->attributedTitle() ? autotitle->attributedTitle()->string() : QString();
            if (title.endsWith(QChar(TQEndOfTextCharacter))) title.chop(1);
            output_.addOutlineWithTitle(title, autotitle->streamSpec().level);
            // The body starts after the heading's own paragraph end.
            c = end < e && TQUDBCharacterIsParagraphBreak(text.at(qsizetype(end)).unicode()) ? end + 1 : end;
        }
        p = end;
        // e is above 0 whenever the loop runs, so the division is sound.
        if (progress) progress->updatePhaseProgress(double(std::min(p, e)) / double(e) * 100);
    }
    // The last heading has no successor to write its note, so that is done here, unless the
    // heading itself reaches the end.
    if (options_.exportContent && c != 0 && c < e) {
        const QString note = extractPlainTextContent(c, e - c);
        if (!note.isEmpty()) output_.addOutlineNote(note);
    }
    output_.finish();
    if (progress) progress->phaseDidFinish();
    return output_.produceData();
}

}  // namespace kavrit

#pragma once
// The DOCX import: a WordprocessingML package (ECMA-376, transitional) read into model text. The
// importer finds the main document part through the package's relationships, parses it with the
// reader tree (TQDXITextReaders.h) and answers the readers' questions (TQDXIBuilderContext): it
// reads the settings, styles, numbering, footnotes and endnotes parts once each, the first time a
// reader needs them, through the main part's relationships.
//
// Contract: runImport answers true when the main document part was found and parsed to its end;
// documentString (ending with the end-of-text character), pageSize and noteStreams (the given
// streams and those the import made) are then the results. It answers false with error() when the
// file is not a zip package, has no main document part, or the main part is not well-formed XML or
// too large. Everything else is logged, recorded (recordedErrors) and falls back: a missing or
// broken settings part means the defaults, a missing styles part the built-in styles, a missing
// numbering or notes part no lists or notes, an unknown style, numbering or note none, a header or
// footer part that cannot be read or parsed none of its kind, a missing or undecodable image no
// picture. After the parse the header and footer heights and the margins of every page range are
// fitted to their texts (adjustHooterHeights). Errors are
// of kTQDXIImporterErrorDomain (codes below, text under "NSLocalizedFailureReasonErrorKey", with
// the cause's reason as "%@ (%@)"), of the package accessor's domain and of the XML parser's.
// Everything read is bounded by one decode budget of the document (ReadLimits.h). An importer
// serves one import on one thread.

#include "interchange/docx/TQDXIPackageAccessor.h"
#include "interchange/docx/TQDXIReader.h"

#include "model/content/TQImageData.h"

#include "model/content/TQNoteStream.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "platform/foundation/Geometry.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kavrit {

inline const QString kTQDXIImporterErrorDomain = QStringLiteral("TQDXIImporterErrorDomain");

class TQDXIStylesReader;

enum class TQDXIImporterError : std::int64_t {
    NoError = 0,
    CantFindOfficeDocument = 1,
    CantReadHooter = 2,
    CantParseHooter = 3,
    CantReadNotes = 4,
    CantParseNotes = 5,
    CantReadNumbering = 6,
    CantParseNumbering = 7,
    CantParseSettings = 8,
    CantReadSettings = 9,
    CantLoadImage = 10,
    CantFindImagePath = 11,
    CantParseStyles = 12,
    CantReadStyles = 13,
    StylesGuardHit = 14,
    CantFindHyperlink = 15,
};

// The relationship types of the parts the import reads.
inline const QString kTQDXIOfficeDocumentType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
inline const QString kTQDXISettingsType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings");
inline const QString kTQDXIStylesType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");
inline const QString kTQDXINumberingType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering");
inline const QString kTQDXIFootnotesType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes");
inline const QString kTQDXIEndnotesType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes");

class TQDXIImporter final : public TQDXIBuilderContext {
public:
    struct Setup {
        Ref<TQStyleSet> styleSet;                    // new note streams are made for it; may be null
        std::vector<Ref<TQNoteStream>> noteStreams;  // the template's, reused by note position
        const TQParagraphDirection* defaultDirection = TQParagraphDirection::leftToRight();
        // What the document may decode in all; null: a budget of the document setting's size.
        Ref<DecodeBudget> decodeBudget;
    };
    TQDXIImporter(const QString& packagePath, Setup setup);
    // Over the zipped bytes of a package (tests, fuzzing).
    TQDXIImporter(QByteArray packageData, Setup setup);
    ~TQDXIImporter() override;

    static QString errorStringFromErrorCode(std::int64_t code);

    [[nodiscard]] bool runImport();
    const Ref<const AttributedString>& documentString() const { return documentString_; }
    Size pageSize() const { return pageSize_; }
    const std::vector<Ref<TQNoteStream>>& noteStreams() const { return noteStreams_; }
    // Paragraphs of the body.
    std::uint64_t paragraphCount() const { return paragraphCount_; }
    // Styles of the styles part made: those the text names and their bases.
    std::size_t stylesMade() const;
    // The error of a failed import (the last recorded, see setError).
    const Error& error() const { return error_; }
    // Every error recorded on the way, also after a successful import.
    const std::vector<Error>& recordedErrors() const { return recorded_; }
    // The hyperlink relationship of the part being read (the main part after the import), nothing
    // when there is none (recorded, code 15).

    // TQDXIBuilderContext
    Ref<Dictionary> defaultParagraphAttributes() override;
    Ref<Dictionary> defaultCharacterAttributes() override;
    Ref<Dictionary> defaultSectionAttributes() override;
    Ref<Dictionary> defaultPageAttributes() override;
    Ref<const AttributedString> footnoteTextForID(const QString& identifier) override;
    Ref<const AttributedString> endnoteTextForID(const QString& identifier) override;
    Ref<TQNoteStream> footnoteStream() override;
    Ref<TQNoteStream> endnoteStream() override;
    Ref<const Dictionary> listAttributesForNumberingID(const QString& identifier) override;
    Ref<TQListStyle> defaultListStyle() override;
    std::optional<std::int64_t> numberOfListItem(const QString& identifier, std::int32_t level) override;
    Ref<TQStyle> styleForID(const QString& identifier) override;
    std::optional<TQDXIStyleNumbering> numberingOfParagraphStyle(const Object& style) override;
    std::optional<bool> rightToLeftOfParagraphStyle(const Object& style) override;
    std::optional<bool> pageBreakBeforeOfParagraphStyle(const Object& style) override;
    TQDXIComplexScriptFont complexScriptFontOfCharacterStyle(const Object& style) override;
    Ref<TQTextLanguage> languageForTag(const QString& tag) override;
    TQDXIHooter hooterWithID(const QString& identifier) override;
    Ref<const TQImageData> imageDataWithID(const QString& identifier) override;
    std::optional<TQDXIHyperlinkTarget> hyperlinkTargetWithID(const QString& identifier) override;

private:
    // Replaces the recorded error, except that the XML parser's "Delegate aborted" keeps an earlier one.
    void setError(const Error& error);
    void setErrorCode(TQDXIImporterError code, const Error* cause);
    // The bytes of the part the main document part relates by type; nothing with code recorded.
    std::optional<QByteArray> readRelatedPart(const QString& type, TQDXIImporterError missing, QString* path);
    // Parses a part with a reader; false with the parser's error recorded under the code.
    bool parsePart(const QByteArray& data, TQDXIObjectReader& reader, const QString& rootName,
                   TQDXIImporterError parseCode, ObjectRef* result);
    const Dictionary& settings();
    // The styles part's reader, read on first use; null without a readable styles part (and while
    // the part is read).
    TQDXIStylesReader* stylesReader();
    const Dictionary& notes(bool endnotes);
    Ref<TQNoteStream> noteStream(bool endnotes);
    Ref<TQCharacterStyle> defaultCharacterStyle();
    Ref<TQParagraphStyle> defaultParagraphStyle();
    const QString& currentPartPath() const;
    // Fits the header and footer heights and the margins of every page range to their texts.
    void adjustHooterHeights();
    // The text of a page kind without a header or footer: the end-of-text character alone.
    Ref<const AttributedString> emptyHooterText();

    std::unique_ptr<TQDXIPackageAccessor> package_;
    Ref<DecodeBudget> budget_;
    Setup setup_;
    Ref<const AttributedString> documentString_;
    Size pageSize_{612, 792};
    std::uint64_t paragraphCount_ = 0;
    Error error_;
    std::vector<Error> recorded_;
    QString mainPath_;
    std::vector<QString> partPaths_;
    std::optional<Ref<const Dictionary>> settings_, footnotes_, endnotes_, numbering_;
    // What each numbering counts from, the last number of each level of each definition (none for
    // a level not counted since the level above it was) and the numberings met.
    std::map<QString, TQDXINumberingCount> numberingCounts_;
    std::map<QString, std::array<std::optional<std::int64_t>, 9>> listNumbers_;
    std::set<QString> numberingsCounted_;
    std::unique_ptr<TQDXIStylesReader> stylesReader_;
    bool stylesRead_ = false;
    int stylesGuard_ = 0;
    Ref<TQNoteStream> footnoteStream_, endnoteStream_;
    Ref<TQListStyle> defaultListStyle_;
    Ref<TQStyle> defaultSectionStyle_, defaultPageStyle_;
    std::vector<Ref<TQNoteStream>> noteStreams_;
    std::map<QString, Ref<TQTextLanguage>> languages_;
    // The pictures read, by their part's path: drawings of one part show one picture.
    std::map<QString, Ref<const TQImageData>> images_;
};

}  // namespace kavrit

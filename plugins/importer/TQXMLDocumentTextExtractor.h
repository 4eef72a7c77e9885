#pragma once
// Reads the main file of a document package ("main.xml", or "main.xml.gz" in a package folder, or
// the entry "main.xml" of a zipped package) and collects what the search index is given: the
// plain text, the document variables (the first three are title, subject and author), keywords,
// category and comments. Each element's effect comes from a small action table; every element
// not in it, and every attribute, passes without effect. No document model is built.
//
// Only outside input is read here, so the route is guarded: a package folder's main file must be a
// regular file, opened without following a link; every read, expansion and zip entry stops at the
// per-file limit of ReadLimits; a zip entry is read to its exact declared size and its CRC-32 is
// checked; elements nested deeper than kMaximumDepth stop the parse ("Bad document structure").
// The main text and each other value stop at the lengths of TQImporterLimits.h. Every way of
// giving nothing leaves its reason in failure(), for hosts that ask; only the zip route logs.

#include "plugins/importer/TQImporterAutotitles.h"
#include "plugins/importer/TQImporterDocumentDictionary.h"
#include "plugins/importer/TQImporterXMLParser.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kavrit::importer {

// What one element of the main file does; the comments name the keys of the action records.
struct TQImporterAction {
    bool addReturn = false;            // "add-return": a line feed to the main text at the end
    bool addCharactersToMain = false;  // "add-characters-to-main": direct text to the main text
    QString setCharactersKey;          // "set-character-key": direct text to the string under the key
    QString setCharactersArray;        // "set-character-array": a new string in the list under the key at
                                       // the start; direct text to that string
    QString addCharacter;              // "add-character": appended to the main text at the end
    QString addCharacterAtStart;       // "add-character-at-start": appended to the main text at the start
    bool holdsFormatText = false;      // a style's or format's strings inside: no document text
};

class TQXMLDocumentTextExtractor final : public TQEXMParserDelegate {
public:
    // As deep as the application itself reads elements.
    static constexpr std::size_t kMaximumDepth = 1000;

    // Loads the main file of the package at the path (a folder or a zipped file, in the file
    // system's encoding). A failed load leaves no file data and its reason in failure(); the
    // extractor is made all the same.
    explicit TQXMLDocumentTextExtractor(const QByteArray& packagePath);
    // An extractor over main file bytes already read.
    struct FromData {};
    TQXMLDocumentTextExtractor(FromData, std::optional<QByteArray> fileData);
    TQXMLDocumentTextExtractor(const TQXMLDocumentTextExtractor&) = delete;
    TQXMLDocumentTextExtractor& operator=(const TQXMLDocumentTextExtractor&) = delete;

    const std::optional<QByteArray>& fileData() const { return fileData_; }

    // Parses the main file once and answers the result, owned by the extractor; null without file
    // data or when the parse failed (parseError() and parseOffset() then hold the code and the
    // byte offset). Fewer than three variables give empty strings for the missing ones of title,
    // subject and author.
    const TQImporterDocumentDictionary* extractDocumentDictionary();
    int parseError() const { return parseError_; }
    std::uint64_t parseOffset() const { return parseOffset_; }
    // Why there is no file data or no result, in words; empty while there is no failure.
    const QString& failure() const { return failure_; }

    // The bytes of the entry "main.xml" (exactly that name, at the top) of a zipped package, or
    // nothing; failures are logged, and their reason stored in *failure when given.
    static std::optional<QByteArray> extractMainFromZip(const QByteArray& zipPath, QString* failure = nullptr);
    // The main file of a package folder: the expanded "main.xml.gz" if it expands to something,
    // else "main.xml"; nothing when neither is a readable regular file, with the reasons for both
    // in *failure when given. Logs nothing.
    static std::optional<QByteArray> extractMainFromFolder(const QByteArray& folderPath, QString* failure = nullptr);

    // Element name to action; elements not in it have no effect.
    static const std::map<QString, TQImporterAction>& scheme();

    // TQEXMParserDelegate: all answer true but a start nested too deep.
    bool parserDidStartElementAttributes(TQImporterXMLParser& parser, const QString& name,
                                         const TQImporterAttributes* attributes) override;
    bool parserDidEndElement(TQImporterXMLParser& parser, const QString& name) override;
    bool parserFoundCharacters(TQImporterXMLParser& parser, const QString& text) override;
    bool parserFoundCDATA(TQImporterXMLParser& parser, const QByteArray& data) override;
    bool parserFoundComment(TQImporterXMLParser& parser, const QString& text) override;
    bool parserFoundProcessingInstructionWithTargetContent(TQImporterXMLParser& parser, const QString& target,
                                                           const QString& content) override;

private:
    void reset();
    void appendToMain(QStringView text);

    std::optional<QByteArray> fileData_;
    TQImporterDocumentDictionary documentDictionary_;
    QString* mainText_ = nullptr;  // the string under MainTextKey
    std::vector<const TQImporterAction*> stack_;
    std::size_t formatDepth_ = 0;        // open elements holding format text
    std::size_t documentTextDepth_ = 0;  // open "document-text" elements
    std::size_t setupDepth_ = 0;         // open elements from "auto-title-setup" down
    TQImporterAutotitleSetupReader setup_;
    std::vector<TQImporterAutotitlePlace> autotitles_;
    enum class State { NotRun, Succeeded, Failed } state_ = State::NotRun;
    int parseError_ = 0;
    std::uint64_t parseOffset_ = 0;
    QString failure_;
};

}  // namespace kavrit::importer

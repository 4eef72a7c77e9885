#pragma once
// OPML outlines read into model text. TQOPMLParser is a state machine over the program's XML
// event parser (outside "opml", inside "opml", inside "body", inside an "outline"); every
// "outline" element becomes a structure heading of the autotitle setup at the depth it is nested
// (depth 0 directly under "body", or directly under "opml" without a "body"; deeper than 9 stays
// 9), titled with its "text" attribute, and its "_note" attribute becomes body paragraphs under
// the heading (each line feed a paragraph break); the model's placeholder characters and the
// controls in them are dropped and characters no XML holds become U+FFFD. TQOPMLDocumentBuilder appends the headings and
// paragraphs: each heading takes its format's paragraph attributes, and the text after it the
// format's next paragraph style when the style set has it (else the heading's attributes); the
// text ends with the end-of-text character. Everything else in the file is ignored.
//
// Usage:
//   TQOPMLDocumentBuilder builder(styleSet, autotitleSetup, initialAttributes);
//   TQOPMLParser parser(data, builder);
//   if (parser.parseOPML()) use(builder.documentText()); else report(parser.error());
//
// Failures: malformed XML fails with the XML parser's error (TQXMLParserErrorDomain); a well-formed
// file whose root is not "opml" fails with code 22 "Delegate aborted", a file without any element
// (empty) with kTQOPMLImportErrorDomain, one with more outlines or text than the bounds below with
// kTQOPMLTooLarge, stopping where it passes them; the text built so far is then to be dropped. Nesting and size are bounded by the XML parser's limits. Threads: one
// parser and one builder serve one import on one thread.

#include "base/xml/TQEXMParserDelegate.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/styles/TQStyleSet.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Exception.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

// The deepest heading level an outline gets.
inline constexpr std::int64_t kTQOPMLMostLevel = 9;
// The domain of a file that parses but holds no "opml" element (an empty file), or passes the
// bounds below.
inline const QString kTQOPMLImportErrorDomain = QStringLiteral("TQOPMLImport");
// What one outline may hold, so that its document stays within the memory a document is allowed:
// every heading is an autotitle with its own model string (a few kilobytes each), and text takes
// about ten times its bytes in the model and its package. A file past them is refused whole.
inline constexpr std::int64_t kTQOPMLMostOutlines = 50'000;
inline constexpr std::int64_t kTQOPMLMostTextUnits = std::int64_t(8) << 20;  // UTF-16 units of titles and notes
// The largest file read at all (the parse holds the file's bytes besides what it builds).
inline constexpr std::int64_t kTQOPMLMostFileBytes = std::int64_t(64) << 20;
struct TQOPMLBounds {
    std::int64_t outlines = kTQOPMLMostOutlines;
    std::int64_t textUnits = kTQOPMLMostTextUnits;
};
// Error codes of kTQOPMLImportErrorDomain.
inline constexpr int kTQOPMLNoOPMLElement = 1;
inline constexpr int kTQOPMLTooLarge = 2;

// The kTQOPMLTooLarge error of an outline file of `bytes` past kTQOPMLMostFileBytes, checked before
// the file is read; an unset error when it fits.
Error TQOPMLFileSizeError(std::int64_t bytes);

class TQOPMLDocumentBuilder {
public:
    // The style set and setup may be null (no next styles; headings without formats).
    TQOPMLDocumentBuilder(Ref<const TQStyleSet> styleSet, Ref<const TQAutotitleSetup> autotitleSetup,
                          const Dictionary& initialAttributes);

    void startBuilding() {}
    // Appends the end-of-text character.
    void endBuilding();
    // A heading paragraph; a null title takes the autotitle's placeholder title.
    void insertAutotitleWithSpec(TQAutotitleFlowSpec spec, const std::optional<QString>& title);
    // Appended with the current attributes; a paragraph break follows unless it ends with one.
    void insertText(const QString& text);

    const Ref<AttributedString>& documentText() const { return documentText_; }

private:
    Ref<AttributedString> documentText_;
    Ref<Dictionary> currentAttributes_;
    Ref<const TQStyleSet> styleSet_;
    Ref<const TQAutotitleSetup> autotitleSetup_;
};

class TQOPMLParser final : public TQEXMParserDelegate {
public:
    TQOPMLParser(QByteArray opmlData, TQOPMLDocumentBuilder& builder, TQOPMLBounds bounds = {});

    // False with error() set when the file could not be read whole.
    [[nodiscard]] bool parseOPML();
    const Error& error() const { return error_; }

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

private:
    enum class State { outside, inOPML, inBody, inOutline };
    // False, with tooLarge_ set, when the outline passes the bounds.
    bool openOutline(const Ref<const Dictionary>& attributes, std::int64_t level);

    QByteArray opmlData_;
    TQOPMLDocumentBuilder* builder_;
    State state_ = State::outside;
    std::int64_t level_ = 0;
    bool sawOPML_ = false;
    TQOPMLBounds bounds_;
    std::int64_t outlines_ = 0;
    std::int64_t textUnits_ = 0;
    std::optional<QString> tooLarge_;  // what passed its bound
    Error error_;
};

}  // namespace kavrit

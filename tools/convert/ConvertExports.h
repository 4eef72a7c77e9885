#pragma once
// The conversions of kavrit-convert to the plain interchange formats: a document as plain text or
// as its outline in OPML (reading them is the opener's, interchange/open). An opened
// document (openKavritDocument), when it holds cross references, is laid out once so that they
// show their numbers and pages. Output is written atomically; a failure raises TQConvertFailure
// and writes nothing.
//
// Plain text ends its lines with LF unless another ending is asked for. An encoding that cannot
// hold every character of the text fails, naming how many it lacks, unless the text may be lossy:
// then each such character is written as "?" and the count is given back as a note.
//
// Stateless; on the calling thread; the program's start-up and the tool's global edit delegate
// must be in place.

#include "base/encoding/TQEncodingNumbers.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace kavrit {

enum class TQConvertLineEnding { lf, cr, crlf };

struct TQConvertTextOptions {
    std::int32_t encoding = TQEncodingNumber::UTF8;
    TQConvertLineEnding lineEnding = TQConvertLineEnding::lf;
    bool lossy = false;
    bool urls = false;
    bool notes = true;
    // OPML: the body text under each heading.
    bool content = true;
};

struct TQOpenedDocument;

// The document written as plain text to out; a note for the user (characters the encoding lacked)
// or empty.
QString TQConvertWritePlainText(const TQOpenedDocument& document, const QString& out,
                                const TQConvertTextOptions& options);
// The document's outline written as OPML to out.
void TQConvertWriteOPML(const TQOpenedDocument& document, const QString& out, const TQConvertTextOptions& options);

// The TQEncoding value of a name; nothing for an unknown name.
std::optional<std::int32_t> TQConvertEncodingForName(const QString& name);

}  // namespace kavrit

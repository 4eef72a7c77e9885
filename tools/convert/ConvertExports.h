#pragma once
// The conversions of kavrit-convert from and to the plain interchange formats:
//   kavrit-convert IN.kavrit OUT.txt [--encoding NAME] [--urls] [--no-notes]
//       plain text (default UTF8), hyperlinks with their URLs, without the notes
//   kavrit-convert IN.kavrit OUT.opml [--no-content] [--urls]
//       the outline as OPML, with the body text under each heading unless --no-content
//   kavrit-convert IN.opml OUT.kavrit
//       an OPML outline as headings and text
// A document is opened in any of its forms (openKavritDocument) and, when it holds cross
// references, laid out once so that they show their numbers and pages. NAME is an encoding name
// of the document format ("Roman-Windows", "Hebrew-Mac", ...; case ignored) or one of UTF-8,
// UTF-16LE, CP1252, MacRoman, MacHebrew. Output is written atomically; a failure writes nothing.
//
// Stateless; on the calling thread; the program's start-up and the tool's global edit delegate
// must be in place.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace kavrit {

// The usage lines of these forms.
extern const char* const kTQConvertExportsUsage;

// Nothing when the arguments are none of these forms; else the exit status (0 done, 1 failed with
// the reason on err, 2 bad arguments).
std::optional<int> runConvertExport(const QStringList& arguments, QString& out, QString& err);

// The TQEncoding value of a name; nothing for an unknown name.
std::optional<std::int32_t> TQConvertEncodingForName(const QString& name);

}  // namespace kavrit

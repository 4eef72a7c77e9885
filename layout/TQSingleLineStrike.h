#pragma once
// Glyph arrays made into render objects. GG_BuildSingleLineStrike makes one laid-out line of glyph
// runs (one a style run) without line setting, for interface strings, list symbols, line numbers
// and string glyphs; TQBuildLineStrikeFromGlyphs is the same builder with a direction and the
// spelling marks of flagged runs, for inline text segments. GG_BuildInlineContainers replaces each
// inline element's glyphs on a line by one glyph whose glypher is the element's segment holding
// a packed copy of them; GG_ResolveAllNotes gives each note placeholder of a paragraph its
// numbered symbol ("<missing note>" without a note or note streams); stringGlyphFromGlyphGG makes
// a glyph draw a short string in place of another.
//
// Plain functions on the calling thread; the arrays are the caller's.

#include "layout/TQLineStrike.h"

#include "strikes/TQCGStrike.h"

#include "shaping/TQGlyphArray.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQNoteState;
class TQNoteStreamContainer;

inline const QString kTQMissingNoteText = QStringLiteral("<missing note>");

struct TQLineFromGlyphsOptions {
    bool rightToLeft = false;
    bool spellingMarks = false;  // marks over the glyphs of runs carrying the spelling-mark flag
    // The text the glyphs' offsets index, so that a ligature shows all its characters; without
    // it each glyph shows its own character.
    QStringView text{};
};

// Characters of glyphs [first, end): a whole glyph its count, a group of partial glyphs one.
std::uint64_t TQCountLineCharacters(const TQGlyphArray* glyphs, std::uint64_t first, std::uint64_t end);

// The characters glyphs [first, end) show, for the text of their glyph-run strikes, with each
// glyph's share (lengths[k] for glyph first + k: a partial group's on its first glyph). A glyph
// shows the model's characters at its offset when the model holds its character there (a ligature
// its characters, lam and alef), else its own character (the display text of inline elements);
// characters that are not text (controls, private-use placeholders, object replacements) and
// other glyphs of no characters show none, but the hyphen a line breaks a word with (automatic,
// or a soft hyphen the line broke at) shows the hyphen it draws; a mark glyph inside a cluster gives its
// characters to the glyph before it that shows some, its base. model may be empty; it holds the model's
// units from modelStart on.
QString TQStrikeTextOfGlyphs(const TQGlyphArray* glyphs, std::uint64_t first, std::uint64_t end, QStringView model,
                             std::uint16_t* lengths, std::uint64_t modelStart = 0);
// The line's text shared by its strikes: a run's glyphs get their shares, the strike's
// description the text and where the run's part starts; at answers where the next run's part
// starts.
void TQSetStrikeText(TQCGStrikeSpec& spec, const QString& lineText, const std::uint16_t* lengths, qsizetype* at);
// Appends the record's glyph to the run, with its shift when it has one.
void TQAddStrikeGlyph(TQCGStrikeSpec& spec, const TQGlyphRecord& record);
// The kashida of the run of glyphs [start, end) (GG_StrikeRunEnd): the extension of its lengthened
// glyphs and which they are, or, when none is, its first glyph's mark and extension.
void TQSetStrikeKashida(TQCGStrikeSpec& spec, const TQGlyphArray* glyphs, std::uint64_t start, std::uint64_t end);

Ref<TQLineStrike> TQBuildLineStrikeFromGlyphs(const TQGlyphArray* glyphs, TQLineFromGlyphsOptions options);
// Automatic spacing of 1.0, left to right, laid out; text is what the glyphs were made from.
Ref<TQLineStrike> GG_BuildSingleLineStrike(const TQGlyphArray* glyphs, QStringView text);

// Answers the new glyph count of the line.
std::uint64_t GG_BuildInlineContainers(TQGlyphArray* line, std::int16_t paragraphLevel);

// Each U+F600 glyph gets a note symbol glypher, numbered by the note state (when given), which is
// also added to symbols.
void GG_ResolveAllNotes(TQGlyphArray* glyphs, const TQNoteStreamContainer* noteStreamContainer,
                        const AttributedString* modelString, TQLineNotes* symbols, TQNoteState* noteState);

// The glyph drawing string in its place: the model's attributes at the glyph's offset, the
// glyph's level's direction, no frames; its advance the string's width. The array retains the
// glypher.
TQGlyphRecord stringGlyphFromGlyphGG(const AttributedString& model, TQGlyphArray* glyphs, const TQGlyphRecord& glyph,
                                     const QString& string);

}  // namespace kavrit

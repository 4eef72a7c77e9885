#pragma once
// Editing the text a location counts in. Cells and inline texts are immutable objects held by a
// placeholder character, so the string for a cell is taken from a private copy of its table,
// placed over the table character first; an access cache lets a series of edits in one table
// copy it once. TQTextLocationAdapter opens the cell and inline texts of a location as string
// models and writes their changes back as changed copies.

#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQString.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Hook.h"

#include <cstdint>
#include <functional>

namespace kavrit {

class TQAutotitleFormat;
class TQAutotitleSetup;
class TQTable;

// Which table of which string an earlier access already copied; none of it retained.
struct TQTextLocationAccessCache {
    const void* owner = nullptr;
    std::uint64_t tableOffset = 0;
    const TQTable* table = nullptr;
};
constexpr TQTextLocationAccessCache TQTextLocationAccessCacheInit() { return {}; }

// The receiver outside cells; in a cell, the cell's contents in a private copy of the table set
// over the table character (directly, without undo). cache may be null.
Ref<AttributedString> mutableAttributedStringEnclosingTextLocation(const Ref<AttributedString>& s,
                                                                   TQTextLocation location,
                                                                   TQTextLocationAccessCache* cache);
// The same over a string model: the copy is applied with undo and damage, the cell's contents
// attached to a new string model inside a table.
Ref<TQString> editableTQStringEnclosingTextLocation(TQString& s, TQTextLocation location,
                                                    TQTextLocationAccessCache* cache);
// For a note part the note's text, for the main column s; any other part logs and uses s.
Ref<TQString> editableTQStringEnclosingDocumentPart(TQString& s, const TQDocumentPart& part, TQTextLocation location,
                                                    TQTextLocationAccessCache* cache);

// A note's text as a string model: attached to the text itself, without undo.
Ref<TQString> TQNoteStringModel(const TQNote& note);

// In a cell: a new string model over a copy of the cell's contents (no undo manager, no page and
// section attributes, inside a table) that writes every change back into s's table at once,
// through s's undo and damage; it keeps s alive. Elsewhere s itself.
Ref<TQString> oneOffAutoUpdatingTQStringEnclosingTextLocation(TQString& s, TQTextLocation location);

// The cookie key of the one-off cell strings.
inline const QString kOneOffCellStringCookieKey = QStringLiteral("oneOffAutoUpdatingTQStringEnclosingTextLocation");

// The model length of an autotitle showing title in format; the cross-reference maps install
// it. Without one an edited autotitle keeps its model length (logged once).
using TQAutotitleModelLengthPredictor =
    std::function<std::uint64_t(const AttributedString& title, const TQAutotitleFormat* format)>;
Hook<TQAutotitleModelLengthPredictor>& TQAutotitleModelLengthPredictorHook();
// The installed predictor's length for the title in the format, at least 1; fallback without one
// (logged once).
std::uint64_t TQAutotitleCalculateStringModelLength(const AttributedString& title, const TQAutotitleFormat* format,
                                                    std::uint64_t fallback);

// Removes the comment with the identifier, taken from the attributes at the range's location,
// from the text that holds the location (a cell, a note's cell, an inline text) over the range's
// fine range; changes reach s as changed copies, with undo. An identifier no comment there carries
// logs and changes nothing.
void deleteAnnotationWithIDAtTextLocationRange(TQString& s, std::uint64_t annotationID, TQTextLocationRange range);

class TQTextLocationAdapter final : public Object, public TQStringClient {
public:
    TQTextLocationAdapter(Ref<TQString> partString, TQTextLocation location, const TQAutotitleSetup* autotitleSetup);
    ~TQTextLocationAdapter() override;

    // The string callers edit: the inline text's, else the cell's, else the part string.
    TQString& textWrapper() const { return *textWrapper_; }
    TQString* cellWrapper() const { return cellWrapper_.get(); }
    TQString* inlineWrapper() const { return inlineWrapper_.get(); }

    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;

private:
    void writeCell();
    void writeInline();

    Ref<TQString> cellWrapper_;
    Ref<TQString> inlineWrapper_;
    TQString* textWrapper_;
    Ref<TQString> partString_;
    TQTextLocation location_;
    const TQAutotitleSetup* autotitleSetup_;
};

}  // namespace kavrit

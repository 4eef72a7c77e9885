#pragma once
// Model text to plain text. TQPlainTextExporter walks a model string and writes it into a
// TQPlainTextBuffer: list paragraphs get their tabs and symbols, autotitles, references,
// citations, hyperlinks, dates, variables, story points and live locators their rendered text,
// tables are written cell by cell (one line a row: cells joined by tabs, paragraph breaks inside
// a cell as U+2028), note references become marks ("*1*" in the first stream, "**1**" in the
// second) and the notes follow the text under the same marks. The buffer keeps one UTF-16 unit
// and one direction flag a character and encodes them at the end: Unicode as UTF-16LE after
// FF FE, Hebrew-Mac and Arabic-Mac after a bidirectional pass (so neutral characters in
// right-to-left paragraphs take the right-to-left codes), every other encoding through the
// converters of base/encoding (the Windows code pages end paragraphs with CR LF, the others with
// CR). Placeholders with nothing to show in plain text are written readably: a section break as
// a paragraph end, the page number and page count as "#", pictures and custom inlines not at all.
//
// Failures: none are reported. A missing object, stream or provider writes nothing for its
// element; characters an encoding lacks follow the no-mapping behaviour (kTQNoMapping...).
// Threads: an exporter and its buffer serve one export on one thread; the string, setup,
// resolver and container must stay unchanged while it runs.

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include "shaping/TQGlyphGenerationServices.h"

#include "platform/foundation/AttributedString.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQAutotitleMap;
class TQOperationProgressNotifier;
class TQTable;

class TQPlainTextBuffer {
public:
    void addUnicode(char16_t unit, bool isRTL);
    void addString(const QString& string, bool isRTL, Range range);
    void addString(const QString& string, bool isRTL);

    std::size_t length() const { return units_.size(); }
    const std::vector<char16_t>& units() const { return units_; }
    const std::vector<std::int8_t>& directions() const { return directions_; }
    QString getString() const;
    // The text in the encoding (a TQEncoding value) with the no-mapping behaviour.
    QByteArray getDataForEncoding(std::int32_t encoding, int noMappingBehaviour) const;

private:
    std::vector<char16_t> units_;
    std::vector<std::int8_t> directions_;
};

struct TQPlainTextExportOptions {
    bool doListAttributes = true;
    bool includeURLWithHyperlinks = false;
    bool expandStoryPointsInline = false;
};

// Whether the string's last character (the end-of-text character of a document) is written.
enum class TQPlainTextLastCharacter { keep, drop };

class TQPlainTextExporter {
public:
    // None of the objects is retained; setup, mode, resolver and container may be null (a null
    // container drops the notes).
    TQPlainTextExporter(const AttributedString& documentString, const TQAutotitleSetup* autotitleSetup,
                        const TQTrackChangesDisplayMode* trackChangesDisplayMode,
                        const TQXReferenceResolver* referenceResolver, const TQNoteStreamContainer* noteStreamContainer,
                        TQPlainTextExportOptions options);

    // The encoded text; the phase "Writing Plain Text..." goes to the progress (may be null).
    QByteArray producePlainText(const TQTextVariableProvider* variableProvider, TQOperationProgressNotifier* progress,
                                std::int32_t encoding, int noMappingBehaviour, TQPlainTextLastCharacter last);
    TQPlainTextBuffer producePlainTextBuffer(const TQTextVariableProvider* variableProvider,
                                             TQOperationProgressNotifier* progress, TQPlainTextLastCharacter last);

    // The string as plain text without list symbols and hyperlink URLs, last character kept;
    // notes appended when a container is given.
    static QString convertKavritStringToPlainString(const AttributedString& string,
                                                    const TQTextVariableProvider* variableProvider,
                                                    const TQAutotitleSetup* autotitleSetup,
                                                    const TQTrackChangesDisplayMode* trackChangesDisplayMode,
                                                    const TQXReferenceResolver* referenceResolver,
                                                    const TQNoteStreamContainer* noteStreamContainer,
                                                    bool expandStoryPointsInline);

private:
    struct Context {
        const TQTextVariableProvider* variableProvider = nullptr;
        // The export's autotitle map, or for a table cell's text the resolver of its places over
        // it; null: autotitles write nothing.
        TQAutotitleResolver* autotitleMap = nullptr;
        TQPlainTextBuffer* out = nullptr;
        TQOperationProgressNotifier* progress = nullptr;
        bool isInline = false;
        bool containingIsRTL = false;
        bool insideTable = false;
        bool truncateLastCharacter = false;
    };
    struct NoteMark {
        std::int64_t index = -1;
        std::int64_t streamIndex = -1;
    };

    void processString(const AttributedString& string, const Context& context);
    // The table stands at offset of the text the context writes.
    void writeTable(const TQTable& table, std::uint64_t offset, const Context& context, bool isRTL);
    NoteMark addNote(const TQNote& note);
    void writeNotes(const TQTextVariableProvider* variableProvider, TQPlainTextBuffer& out);
    static void writeNoteMark(NoteMark mark, TQPlainTextBuffer& out);

    const AttributedString* documentString_;
    const TQAutotitleSetup* autotitleSetup_;
    const TQTrackChangesDisplayMode* trackChangesDisplayMode_;
    const TQXReferenceResolver* referenceResolver_;
    const TQNoteStreamContainer* noteStreamContainer_;
    TQPlainTextExportOptions options_;
    // One list per stream of the container, the notes in the order met.
    std::vector<std::vector<Ref<const TQNote>>> notes_;
};

}  // namespace kavrit

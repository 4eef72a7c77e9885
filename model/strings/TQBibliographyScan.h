#pragma once
// Writing the reference manager's results into model text (TQString::applyBibliographyScan): the
// citations met in walk order (the text in order, each note's citations at the note's place, each
// table row group's cells in cell order) get new temporary texts, final texts (RTF turned into
// model text by the citation builder) and records; the bibliography goes into its own section
// tagged "bibliography" at the end of the text, replaces it there, or removes it.
//
// The scan changes the string model directly (undoable, without track changes) inside the
// caller's modification bracket. A row group whose cells change is first replaced by a copy, so
// the row group undo holds keeps its old texts. With justProbe nothing changes and the answer is
// whether something would.
//
// The result lists come from another program: a list shorter than the citations met leaves the
// missing citations' fields as they were (logged once per scan).

#include "model/strings/TQRTFReading.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Hook.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kavrit {

class TQDocumentPart;
class TQElementLengthChangeNotificationClient;
class TQNote;
class TQString;

// What the index and bibliography layer offers the scan.
class TQResolvedCitationRTFBuilder : public TQRTFIDocumentBuilder {
public:
    // The formatted citation as model text: enclosed in the bracket character (0: none), partly
    // enclosed, as superscript.
    virtual Ref<AttributedString> buildResultWithBracketCharacterPartialEncloseSuperscript(char bracketCharacter,
                                                                                           bool partialEnclose,
                                                                                           bool superscript) = 0;
};

class TQCitationBuilderServices {
public:
    virtual ~TQCitationBuilderServices() = default;
    // initWithBaseAttributes:styleMappings:suppressSuperscript: (mappings may be null).
    virtual Ref<TQResolvedCitationRTFBuilder> makeResolvedCitationRTFBuilder(const Dictionary& baseAttributes,
                                                                             const ObjectRef& styleMappings,
                                                                             bool suppressSuperscript) const = 0;
    // The temporary-citation form of a text the reference manager gave.
    virtual QString stringByFilteringForTempCitation(const QString& text) const = 0;

    // The services in use; nullptr until installed. The caller keeps them alive while installed.
    static const TQCitationBuilderServices* installed() { return servicesHook().get(); }
    static Hook<const TQCitationBuilderServices*>& servicesHook();
};

// The string model over a note's text through which the scan changes the note in place (the
// editing note's tqStringWrapper). Unbound: a string model attached to the note's text without
// undo (TQNoteStringModel).
using TQNoteStringWrapperProvider = std::function<Ref<TQString>(const TQNote& note)>;
Hook<TQNoteStringWrapperProvider>& TQNoteStringWrapperHook();

struct TQBibliographyScanResults {
    // Per citation in walk order; absent keeps each citation's own.
    std::optional<QStringList> tempCitations;
    std::optional<QStringList> finalCitations;  // RTF
    std::optional<QStringList> xmlRecords;
    // Character attributes per text style for citations; null when citation mapping is off.
    ObjectRef citationStyleMappings;
    char bracketCharacter = 0;
    bool superscript = false;
    bool partialEncloseEnabled = false;
    bool forceRenderAsFinal = false;
    // Empty removes the bibliography; null leaves it alone.
    Ref<const AttributedString> bibliographyString;
};

struct TQBibliographyScanOptions {
    // Told of every change of length; may be null.
    TQElementLengthChangeNotificationClient* lengthChangeClient = nullptr;
    bool digInNotes = false;
    bool digInTables = false;
    // The part this string is, for the ranges given to the client.
    Ref<const TQDocumentPart> documentPart{};
    // This string's start in its part; its fine offset is replaced by each changed offset.
    TQTextLocation textLocation{};
    bool justProbe = false;
};

}  // namespace kavrit

/*
 * Builds the bytes of old single-file documents in memory, so that tests can read them without
 * sample files. A document starts as a list of entries, each a key with a function that writes its
 * value, and the list goes out as one root dictionary. The text model, print settings and
 * selection are first finished as streams of their own and then stored as data values; the other
 * entries write straight into the root's writer. Everything is positional: a begin call needs its
 * endObject, and values must go out in the order in which they are to be read.
 */
#pragma once
// Typed streams of whole single-file documents: the root dictionary under the older keys, with the
// text model, print settings and selection as archives of their own.

#include "model/content/TQContentLegacyClasses.h"
#include "model/content/TQTextModel.h"
#include "model/content/tests/LegacyTextModelStreams.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/archives/TQTypedStreamUnarchiver.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace kavrit::legacystreams {

// One entry of a dictionary: its key and what writes its value.
using EntryWriter = std::pair<QString, std::function<void(TypedStreamWriter&)>>;

// The count goes out before the pairs, so each function must write exactly one value; writing none
// or two would shift every key after it. Duplicate keys are not checked, and an empty list gives a
// dictionary of count 0. A value function may call this again on the same writer to nest a
// dictionary.
inline void writeDictionary(TypedStreamWriter& w, const std::vector<EntryWriter>& entries) {
    w.beginDictionary(static_cast<std::int32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        w.string(key);
        value(w);
    }
    w.endObject();
}

// The class chain runs from the class itself up to its root, with a version for each. The type
// code comes before the value: "c" announces one char, so true is stored as the char 1.
inline void writeBoolNumber(TypedStreamWriter& w, bool v) {
    w.beginObject({{"NSNumber", 0}, {"NSValue", 0}, {"NSObject", 0}});
    w.cString("c");
    w.c(v ? 1 : 0);
    w.endObject();
}

// The encoding goes out twice, first as a C string and then as the type of what follows. It names
// two floats, so exactly two reals must come after it, width before height.
inline void writeSizeValue(TypedStreamWriter& w, float width, float height) {
    w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
    w.cString("{_NSSize=ff}");
    w.type("{_NSSize=ff}");
    w.real(width, false);
    w.real(height, false);
    w.endObject();
}

// A flow spec as the platform's structure value.
inline void writeFlowSpecValue(TypedStreamWriter& w, std::int32_t level, std::int32_t index) {
    // Same layout as the size value, but the encoding names two ints, so level and index go out as
    // integers, level first.
    w.beginObject({{"NSValue", 0}, {"NSObject", 0}});
    w.cString("{_TQAutotitleFlowSpec=ii}");
    w.type("{_TQAutotitleFlowSpec=ii}");
    w.integer(level);
    w.integer(index);
    w.endObject();
}

// The text model a text model stream holds; null when it holds none.
inline Ref<TQTextModel> textModelOfStream(const QByteArray& bytes) {
    // The unarchived root is a temporary that lives until the end of this statement, by which time
    // the returned Ref has been made from the cast.
    return TQTextModelCast(TQTypedStreamUnarchiver::unarchiveObjectWithData(bytes, TQContentLegacyClasses()).get());
}

// A version 6 text model (no page models) whose text the function writes.
inline QByteArray textModelStreamWithText(const std::function<void(TypedStreamWriter&)>& writeText) {
    // The function must write one attributed string and nothing else, because the container, flow
    // structure and style set after it are placed by order alone.
    TypedStreamWriter w;
    w.beginObject({{"TQTextModel", 6}, {"NSObject", 0}});
    writeText(w);
    writeNoteStreamContainer(w, 1);
    writeFlowStructure(w);
    writeStyleSet(w, 3);
    w.endObject();
    return w.bytes();
}

// "Intro ", a note "n", a 2 x 2 table, an old citation "A", a date, a picture, the end of text:
// 12 characters as stored.
inline QByteArray richTextModelStream() {
    // The stored length is 6 for "Intro " plus 1 for each of the six runs after it, which makes
    // 12.
    return textModelStreamWithText([](TypedStreamWriter& w) {
        // Makes a run of one character with one attribute. The 1 matches the single key and value
        // that the function writes; plain runs pass 0 and no function. The key and the value
        // function are copied into the run because it outlives this call, while the writer is held
        // by reference and must outlive the run.
        auto objectRun = [&w](char16_t c, const QString& key, std::function<void()> write) {
            return Run{QString(QChar(c)), 1, [&w, key, write] {
                           w.string(key);
                           write();
                       }};
        };
        writeAttributedString(
            w, {{QStringLiteral("Intro "), 0},
                objectRun(TQNoteCharacter, kInlineNoteKey,
                          [&w] {
                              writeNote(w, 1, QStringLiteral("n"), [&w] {
                                  writeNoteStream(w, QStringLiteral("Footnotes"), QStringLiteral("NS-1"), -1);
                              });
                          }),
                objectRun(TQTableCharacter, kInlineTableKey, [&w] { writeTable(w, 2); }),
                oldCitationRun(w, QStringLiteral("A")),
                objectRun(TQDateCharacter, kInlineDateKey, [&w] { writeInlineDate(w, 1, QStringLiteral("%e")); }),
                objectRun(TQGraphicObjectCharacter, kInlineElementObjectKey,
                          [&w] { writeInlineImage(w, 4, pngOfSize(2, 2)); }),
                {QString(QChar(TQEndOfTextCharacter)), 0}});
    });
}

// The platform's print settings: a dictionary of paper name, size and orientation, and a printer
// this reader does not know.
inline QByteArray printInfoStream(float width, float height) {
    TypedStreamWriter w;
    w.beginObject({{"NSPrintInfo", 0}, {"NSObject", 0}});
    writeDictionary(
        w,
        {{QStringLiteral("NSPaperName"), [](TypedStreamWriter& v) { v.string(QStringLiteral("Letter")); }},
         {QStringLiteral("NSPaperSize"), [width, height](TypedStreamWriter& v) { writeSizeValue(v, width, height); }},
         {QStringLiteral("NSOrientation"), [](TypedStreamWriter& v) { v.number(1); }},
         {QStringLiteral("NSPrinter"), [](TypedStreamWriter& v) {
              // The printer is a complete object with content of its own, so a reader has to step
              // over that content to find the end of the dictionary.
              v.beginObject({{"NSPrinter", 0}, {"NSObject", 0}});
              v.cString("Office");
              v.endObject();
          }}});
    w.endObject();
    return w.bytes();
}

// The editor's selection: an object it drops, anchor, end, leading edge.
inline QByteArray selectionStream(std::uint32_t anchor, std::uint32_t end, bool leadingEdge) {
    TypedStreamWriter w;
    w.beginObject({{"TQSelection", 0}, {"NSObject", 0}});
    // The nil fills the slot of the dropped object. Without it the anchor would sit one place too
    // early.
    w.nil();
    w.I(anchor);
    w.I(end);
    w.c(leadingEdge ? 1 : 0);
    w.endObject();
    return w.bytes();
}

// A setup of the older form: no paper size.
inline void writeOldDocumentSetup(TypedStreamWriter& w) {
    w.beginObject({{"TQKavritDocumentSetup", 0}, {"NSObject", 0}});
    writeDictionary(w, {{QStringLiteral("dsBackgroundColorOn"), [](TypedStreamWriter& v) { v.tqBool(true); }}});
    w.endObject();
}

inline void writeOldDocumentInfo(TypedStreamWriter& w, const QString& title) {
    w.beginObject({{"TQKavritDocumentInfo", 1}, {"NSObject", 0}});
    // The first slot is nil and the dictionary takes the second. The title is the only element of
    // its array, so it has index 0.
    w.nil();
    writeDictionary(w, {{QStringLiteral("diDocumentVariables"), [title](TypedStreamWriter& v) {
                             v.beginArray(1);
                             v.string(title);
                             v.endObject();
                         }}});
    w.endObject();
}

// The outline state: two disclosure states, one tree of flow 1:2 (open), tags shown separately.
inline void writeOldOutlineState(TypedStreamWriter& w) {
    // The nested functions get the same writer under the names v and x, so what they write lands
    // inside the innermost open array or dictionary. The array counts, 2 and 1, must match the
    // values written between begin and end.
    writeDictionary(
        w, {{QStringLiteral("mainMapDisclosureStates"),
             [](TypedStreamWriter& v) {
                 v.beginArray(2);
                 writeBoolNumber(v, true);
                 writeBoolNumber(v, false);
                 v.endObject();
             }},
            {QStringLiteral("treeDictionaries"),
             [](TypedStreamWriter& v) {
                 v.beginArray(1);
                 writeDictionary(
                     v, {{QStringLiteral("treeSpec"), [](TypedStreamWriter& x) { writeFlowSpecValue(x, 1, 2); }},
                         {QStringLiteral("treeOpenState"), [](TypedStreamWriter& x) { writeBoolNumber(x, true); }}});
                 v.endObject();
             }},
            {QStringLiteral("kDisplayTagsSeparately"), [](TypedStreamWriter& v) { writeBoolNumber(v, true); }}});
}

// The whole document of the entries.
inline QByteArray legacyDocumentStream(const std::vector<EntryWriter>& entries) {
    TypedStreamWriter w;
    // The dictionary is the root object itself, with no class around it.
    writeDictionary(w, entries);
    return w.bytes();
}

// The three inner streams are built once and captured as byte arrays by value, so the entries stay
// valid after this function returns and can be written more than once.
inline std::vector<EntryWriter> standardLegacyDocumentEntries() {
    const QByteArray textModel = richTextModelStream();
    // 612 by 792 points is the size of the Letter paper that the stream also names.
    const QByteArray printInfo = printInfoStream(612, 792);
    // The end, 400, lies far beyond the 12 characters of the rich text, so this selection does not
    // fit the text stored beside it.
    const QByteArray selection = selectionStream(3, 400, false);
    return {
        {QStringLiteral("textModel"), [textModel](TypedStreamWriter& v) { v.data(textModel); }},
        {QStringLiteral("documentSetup"), writeOldDocumentSetup},
        {QStringLiteral("documentInfo"),
         [](TypedStreamWriter& v) { writeOldDocumentInfo(v, QStringLiteral("Old title")); }},
        {QStringLiteral("printInfo"), [printInfo](TypedStreamWriter& v) { v.data(printInfo); }},
        {QStringLiteral("selection"), [selection](TypedStreamWriter& v) { v.data(selection); }},
        {QStringLiteral("outlineViewState"), writeOldOutlineState},
        {QStringLiteral("auxViewOpen"), [](TypedStreamWriter& v) { writeBoolNumber(v, true); }},
        {QStringLiteral("auxViewWidth"), [](TypedStreamWriter& v) { v.number(180); }},
        {QStringLiteral("DefaultDocumentViewOptions"), [](TypedStreamWriter& v) { v.number(0x5); }},
        {QStringLiteral("documentViewMode"), [](TypedStreamWriter& v) { v.number(1); }},
        {QStringLiteral("zoomPercent"), [](TypedStreamWriter& v) { v.numberDouble(125.5); }},
        {QStringLiteral("documentWindowFrame"),
         [](TypedStreamWriter& v) { v.string(QStringLiteral("10 20 800 600")); }},
        {QStringLiteral("autonumberingSheetRTL"), [](TypedStreamWriter& v) { v.number(1); }},
        {QStringLiteral("ignoredWords"),
         [](TypedStreamWriter& v) {
             // The array mixes a string with a number, so whoever reads the ignored words meets an
             // element that is not a word.
             v.beginArray(2);
             v.string(QStringLiteral("kavrit"));
             v.number(5);
             v.endObject();
         }},
    };
}

// The standard entries with some replaced (same key) or added.
inline std::vector<EntryWriter> legacyDocumentEntriesWith(const std::vector<EntryWriter>& changes) {
    std::vector<EntryWriter> entries = standardLegacyDocumentEntries();
    // A replaced entry keeps its place in the order and a new key goes to the end. The search runs
    // afresh for each change, so when a key appears twice in the changes, the later one wins.
    // Entries can be replaced but not removed.
    for (const EntryWriter& change : changes) {
        auto it =
            std::find_if(entries.begin(), entries.end(), [&](const EntryWriter& e) { return e.first == change.first; });
        if (it != entries.end())
            it->second = change.second;
        else
            entries.push_back(change);
    }
    return entries;
}

}  // namespace kavrit::legacystreams

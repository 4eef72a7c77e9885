#pragma once
// The RTF writer: a model string (a document's main text or a copied piece) written as one RTF
// file. The body is written run by run against a writer state that mirrors what a reader has in
// force, so only changed formatting is written; embedded texts (notes, cells, text boxes, headers
// and footers, list numbers, reference, autotitle and hyperlink texts, comments) are written by
// nested calls in their own groups with a fresh state. Tables become rows, pictures \pict groups
// (stored JPEG and PNG bytes, other pictures converted to PNG), graphic objects and floating
// elements shapes; tracked changes revision groups with the revision table; comments \atrfstart,
// \atrfend and \annotation. The head (fonts, colours, page, revisions, note settings) is written
// after the body, since the body fills its tables.
//
// Nothing fails: missing objects give missing output. An exporter produces one file; it and its
// buffers belong to the thread that uses it (exporters on several threads share nothing).

#include "interchange/rtf/TQRTFBuffer.h"

#include "layout/TQListSymbol.h"

#include "model/content/TQChangeAuthor.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQColorValue.h"
#include "base/encoding/TQEncodingNumbers.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQAutotitleMap;
class TQAutotitleResolver;
class TQAutotitleSetup;
class TQGraphicObject;
class TQInlineImage;
class TQLineType;
class TQOperationProgressNotifier;
class TQParagraphAlignment;
class TQParagraphDirection;
class TQReference;
class TQReferenceFormatElement;
class TQXRefKimboaInfo;
class TQStrokeType;
class TQSupersubType;
class TQTable;
class TQTextVariableProvider;
class TQXReferenceResolver;

struct TQRTFExporterOptions {
    // Font table entries are fonts named by their PostScript names and faces are never written as
    // \b and \i; otherwise entries are families and bold and italic are written.
    bool produceCocoaRTF = false;
    // List paragraphs get their number as text ending in a tab, and list margins.
    bool doListAttributes = true;
    // A run's marker colour is written as its highlight.
    bool exportMarkings = false;
    // Text languages are written as \lang with RTF language codes of the global edit delegate.
    bool exportLanguages = false;
    bool expandStoryPointsInline = false;
    // Every section gets \sftntj instead of \sftnbj.
    bool footnotesBelowText = false;
    // A TQEncodingNumber: kept when it has a Windows code page, otherwise Mac Roman.
    std::int32_t outputEncoding = TQEncodingNumber::RomanMac;
    // Pixels per inch of pictures converted to PNG.
    std::uint64_t rasterImageResolution = 300;
};

// A floating element written between the chunks of the body, at a text offset.
struct TQRTFFloaterMapEntry {
    Ref<const TQFloatingElement> element;
    std::uint64_t offset = 0;
};

// What the reader has in force at the current point of the output.
struct TQRTFExporterState {
    bool lastCharWasParagraphBreak = true;
    bool lastCharWasSectionBreak = true;
    bool lastCharWasPageStyleBreak = true;
    bool breakEveryParagraph = false;
    // \plain has started the character formatting of this state.
    bool plainWritten = false;
    Ref<const TQTextLanguage> language;
    Ref<const TQCharacterFont> font;
    std::uint32_t fontTraits = 0;
    std::int32_t fontIndex = -1;
    double fontSize = 0;
    const TQLineType* lineType = nullptr;
    const TQStrokeType* lineStrokeType = nullptr;
    bool lineStrokeIsThick = false;
    Ref<const TQColorValue> lineStrokeColor;
    Ref<const TQColorValue> color;
    std::optional<double> baselineShift;
    std::int64_t tracking = 0;
    const TQSupersubType* supersub = nullptr;
    const TQParagraphAlignment* paragraphAlignment = nullptr;
    const TQParagraphDirection* paragraphDirection = nullptr;
    bool paragraphWritten = false;
    Ref<const TQParagraphMargins> paragraphMargins;
    Ref<const TQTabGroup> paragraphTabs;
    Ref<const TQLineSpacing> lineSpacing;
    Ref<const Object> spaceBefore;
    Ref<const Object> spaceAfter;
    Ref<const Set> annotations;
    TQListStatus listStatus;
    bool insideInsertion = false;
    bool insideDeletion = false;

    bool insideInsertionOrDeletion() const { return insideInsertion || insideDeletion; }
};

class TQRTFExporter {
public:
    // The notes written: whether any footnote or endnote was, and the stream of the first of each
    // (the document's other streams of that kind hold none of them).
    struct WrittenNotes {
        bool footnotes = false;
        bool endnotes = false;
        const TQNoteStream* footnoteStream = nullptr;
        const TQNoteStream* endnoteStream = nullptr;
    };
    // What a call of the run loop writes and where its notes are reported.
    struct WriteContext {
        const TQTextVariableProvider* variableProvider = nullptr;
        // The export's autotitle map, or for the text of a box or a cell the resolver of its places
        // over it; null: autotitles write nothing.
        TQAutotitleResolver* autotitleMap = nullptr;
        const TQXReferenceResolver* referenceResolver = nullptr;
        WrittenNotes* writtenNotes = nullptr;
        TQOperationProgressNotifier* progress = nullptr;
        bool insideTable = false;
        bool ignoreParagraphAttributes = false;
        bool ignoreSectionAttributes = false;
        bool ignorePageAttributes = false;
        bool ignoreAnnotations = false;
        // A revision group continues its caller's range: comments open at its end stay open.
        bool keepAnnotationsOpen = false;
    };

    // An empty author table turns change tracking off; the floater map is in increasing offsets.
    TQRTFExporter(Ref<const AttributedString> documentString, Ref<const TQAutotitleSetup> autotitleSetup,
                  std::vector<Ref<const TQChangeAuthor>> authorTable, Ref<const TQNoteStreamContainer> noteStreams,
                  Ref<const TQKavritDocumentSetup> documentSetup, std::vector<TQRTFFloaterMapEntry> floaterMap,
                  const TQRTFExporterOptions& options);
    ~TQRTFExporter();
    TQRTFExporter(const TQRTFExporter&) = delete;
    TQRTFExporter& operator=(const TQRTFExporter&) = delete;

    // The RTF file; each argument may be null.
    QByteArray produceRTF(const TQTextVariableProvider* variableProvider, const TQXReferenceResolver* resolver,
                          TQOperationProgressNotifier* progress);

    // The clipboard form: the default document setup, Cocoa RTF, list attributes, Mac Roman, 300
    // pixels per inch.
    static QByteArray produceRTFData(Ref<const AttributedString> string, Ref<const TQAutotitleSetup> autotitleSetup,
                                     std::vector<Ref<const TQChangeAuthor>> authorTable,
                                     Ref<const TQNoteStreamContainer> noteStreams,
                                     const TQTextVariableProvider* variableProvider,
                                     const TQXReferenceResolver* resolver, std::vector<TQRTFFloaterMapEntry> floaterMap,
                                     bool expandStoryPointsInline, bool footnotesBelowText);

    // The run loop over a range of a model string; a null state starts fresh.
    void processString(const AttributedString& string, Range range, TQRTFExporterState* state,
                       const WriteContext& context, TQRTFBuffer& buffer);

    // Table numbers, appended on first use. Colour 0 is the automatic colour: the first colour
    // used is 1.
    std::int32_t getFontNumber(const TQCharacterFont& font);
    std::int32_t getColorNumber(const TQColorValue& color);

    std::int32_t outputEncoding() const { return options_.outputEncoding; }
    const TQRTFExporterOptions& options() const { return options_; }
    bool doTrackChanges() const { return doTrackChanges_; }

private:
    // The fonts a run's characters are written in.
    struct RunFonts {
        Ref<const TQCharacterFont> main, secondary;
        double mainSize = 12, secondarySize = 12;
        std::int32_t secondaryScript = 0;
        double tracking = 0;
    };
    RunFonts runFonts(const Dictionary& attributes) const;
    // Font, size and tracking of one character, written when they change.
    void writeFontFor(char16_t c, const RunFonts& fonts, TQRTFExporterState& state, TQRTFBuffer& buffer);

    void writeSectionBlock(const Dictionary& attributes, bool atStart, TQRTFExporterState& state,
                           const WriteContext& context, TQRTFBuffer& buffer);
    void writeParagraphBlock(const Dictionary& attributes, TQRTFExporterState& state, const WriteContext& context,
                             TQRTFBuffer& buffer);
    // Answers whether a highlight group was opened.
    bool writeCharacterFormatting(const Dictionary& attributes, TQRTFExporterState& state, TQRTFBuffer& buffer);
    std::uint64_t writeCharacters(const AttributedString& string, Range run, const Dictionary& attributes,
                                  TQRTFExporterState& state, const WriteContext& context, TQRTFBuffer& buffer);
    // An inline element at the run's start; answers the characters consumed, 0 when the run is
    // not one.
    std::uint64_t processInline(const AttributedString& string, Range run, std::uint64_t rangeEnd,
                                const Dictionary& attributes, TQRTFExporterState& state, const WriteContext& context,
                                TQRTFBuffer& buffer);
    std::uint64_t processRevision(const AttributedString& string, Range run, Range limit, const Dictionary& attributes,
                                  TQRTFExporterState& state, const WriteContext& context, TQRTFBuffer& buffer);

    // A nested call over a text in its own group with a fresh state.
    void writeEmbedded(const AttributedString& text, const WriteContext& context, TQRTFBuffer& buffer);
    // writeEmbedded of a text of one run, its bytes kept for the next text alike (the texts of
    // references to one target repeat).
    void writeEmbeddedRun(const QString& text, const Ref<const Dictionary>& attributes, const WriteContext& context,
                          TQRTFBuffer& buffer);
    WriteContext embeddedContext(const WriteContext& outer, bool keepProvider, bool writeParagraphs) const;

    void processNote(const AttributedString& string, std::uint64_t offset, const Dictionary& attributes,
                     const WriteContext& context, TQRTFBuffer& buffer);
    void processReference(const TQReference& reference, const WriteContext& context, const Dictionary& attributes,
                          TQRTFBuffer& buffer);
    // One element's text for a reference to targetInfo in the surrounding character attributes,
    // made once for alike references.
    Ref<const AttributedString> referenceElementText(const Ref<const TQReferenceFormatElement>& element,
                                                     const Ref<const TQXRefKimboaInfo>& targetInfo,
                                                     const TQXReferenceResolver* resolver,
                                                     const TQTextVariableProvider* variableProvider,
                                                     const Ref<const Dictionary>& characters);
    void writeFieldResult(const char* instruction, const QString& argument, TQRTFBuffer& buffer);
    void writeAnnotationStart(const Object& annotation, TQRTFBuffer& buffer);
    void writeAnnotationEnd(const Object& annotation, TQRTFBuffer& buffer);
    void writeAnnotationChange(const Set* from, const Set* to, TQRTFBuffer& buffer);
    std::int32_t authorNumber(const TQChangeAuthor* author) const;
    std::size_t firstListedAuthor() const;

    // Answers the characters consumed: the table's, and the paragraph break a reader makes after it.
    std::uint64_t writeTableRun(const AttributedString& string, Range run, std::uint64_t rangeEnd,
                                TQRTFExporterState& state, const WriteContext& context, TQRTFBuffer& buffer);
    // The table stands at offset of the text the context writes.
    void writeTable(const TQTable& table, std::uint64_t offset, const WriteContext& context, TQRTFBuffer& buffer);
    // A text box's autotitles are asked of autotitles (null: they write nothing).
    void processInlineGraphicObject(const TQGraphicObject& object, TQAutotitleResolver* autotitles,
                                    TQRTFBuffer& buffer);
    void processFloatingElement(const TQFloatingElement& element, std::uint64_t offset, TQAutotitleResolver* autotitles,
                                TQRTFBuffer& buffer);
    void writeShapeProperties(const TQGraphicObject& object, TQRTFBuffer& buffer);
    void writeShapeContent(const TQGraphicObject& object, TQAutotitleResolver* autotitles, TQRTFBuffer& buffer);
    void writePicture(const TQInlineImage& image, TQRTFBuffer& buffer);

    void writeFontTable(TQRTFBuffer& buffer) const;
    void writeColorTable(TQRTFBuffer& buffer) const;
    void writeTrackChangesInfo(TQRTFBuffer& buffer) const;
    void writeNoteSettings(const WrittenNotes& notes, TQRTFBuffer& buffer) const;
    void outputPageRangeAttributes(const Dictionary& attributes, const WriteContext& context, TQRTFBuffer& buffer);
    void writeHooter(const AttributedString* text, const char* keyword, const WriteContext& context,
                     TQRTFBuffer& buffer);
    Ref<const AttributedString> expanded(const Ref<const AttributedString>& text) const;

    Ref<const AttributedString> documentString_;
    Ref<const TQAutotitleSetup> autotitleSetup_;
    std::vector<Ref<const TQChangeAuthor>> authorTable_;
    Ref<const TQNoteStreamContainer> noteStreams_;
    Ref<const TQKavritDocumentSetup> documentSetup_;
    std::vector<TQRTFFloaterMapEntry> floaterMap_;
    TQRTFExporterOptions options_;
    bool doTrackChanges_ = false;
    std::vector<Ref<const TQCharacterFont>> fontTable_;
    std::vector<QString> familyTable_;
    std::vector<Ref<const TQColorValue>> colorTable_;
    std::uint64_t runCounter_ = 0;
    // Reference format elements' texts made in this export, by the surrounding character
    // attributes: references of one element and one target show one text (page elements are
    // written as fields and kept out). At most kReferenceTextsLimit are kept, then forgotten.
    struct ReferenceElementText {
        ObjectRef element;
        ObjectRef target;
        const TQTextVariableProvider* variableProvider = nullptr;
        const TQXReferenceResolver* resolver = nullptr;
        Ref<const AttributedString> text;
    };
    static constexpr std::size_t kReferenceTextsLimit = 1024;
    AttributesContentMap<std::vector<ReferenceElementText>> referenceTexts_;
    std::size_t referenceTextCount_ = 0;
    // The bytes of embedded one-run texts written in this export, by their attributes: an
    // embedded text starts from a fresh state, so what it writes depends only on its characters,
    // their attributes and whether it stands in a table (the font and colour numbers it takes
    // stay). At most kReferenceTextsLimit are kept, then forgotten.
    struct EmbeddedRunBytes {
        QString text;
        bool insideTable = false;
        TQRTFBuffer bytes;
    };
    AttributesContentMap<std::vector<EmbeddedRunBytes>> embeddedRuns_;
    std::size_t embeddedRunCount_ = 0;
};

// Shape values: points as English Metric Units; a colour as red + green * 256 + blue * 65536 (0
// for none).
std::uint64_t TQRTFPointsToEMU(double points);
std::uint64_t TQRTFColorToShapeColor(const TQColorValue* color);

}  // namespace kavrit

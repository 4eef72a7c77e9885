/*
 * Runs the import of a DOCX package and serves the readers as their context. runImport parses the
 * main part with the document reader, which calls back here for styles, lists, notes, headers,
 * images and links; most related parts are read on first request and kept. The path of the part
 * being parsed lies on partPaths_, because relationship IDs have a meaning only within their own
 * part. A main part that is missing or does not parse ends the import, while trouble in a related
 * part is recorded and defaults or nothing take its place. Header and footer heights are fitted
 * last, on the finished text.
 */
#include "interchange/docx/TQDXIImporter.h"

#include "interchange/docx/TQDXIStyleReaders.h"
#include "interchange/docx/TQDXITextReaders.h"

#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQModelString.h"

#include "model/styles/TQListStyle.h"
#include "model/styles/TQNoteEnums.h"
#include "model/styles/TQNoteStyle.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/Log.h"

#include "base/xml/TQXMLParserImp.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace kavrit {

namespace {

QString localized(const char* text) { return QCoreApplication::translate("TQDXIImporter", text); }

// The delegate of a part's parse: gives the part's root element to its reader.
class TQDXIPartReader final : public TQEXMParserDelegate {
public:
    // The name may list alternatives divided by "|": "w:hdr|w:ftr" accepts either root.
    TQDXIPartReader(TQDXIObjectReader& reader, QString rootName) : reader_(reader), rootName_(std::move(rootName)) {}
    bool parserDidStartElementAttributeList(TQXMLParser& parser, const QString& name,
                                            const TQXMLAttributeList& attributes) override {
        // Only the first matching element reaches the reader. Another root goes to the dummy
        // reader and leaves found_ false, which parsePart turns into a null result without an
        // error.
        if (!found_ && rootName_.split(u'|').contains(name)) {
            found_ = true;
            reader_.attachToParser(parser, attributes);
        } else {
            TQDXIDummyReader::shared().attachToParser(parser);
        }
        return true;
    }
    bool found() const { return found_; }

private:
    // Held by reference: the reader must outlive the parse.
    TQDXIObjectReader& reader_;
    QString rootName_;
    bool found_ = false;
};

// Prefers the reason stored in the error's user info, where setErrorCode puts its text as well, to
// the error's plain text.
QString failureReason(const Error& error) {
    if (const Ref<const Dictionary>& info = error.userInfo())
        if (const auto* reason = info->valueForKey<String>(TQZipAccessor::kFailureReasonKey)) return reason->string();
    return error.text();
}

}  // namespace

// Members are initialized in the order of their declaration, not of this list: budget_ has to come
// before setup_, which empties the parameter it reads, and noteStreams_ after setup_. The package
// accessor and the parsers get the same budget by plain pointer, so what they decode counts
// against one limit for the whole import.
TQDXIImporter::TQDXIImporter(const QString& packagePath, Setup setup)
    : budget_(setup.decodeBudget ? setup.decodeBudget : DecodeBudget::forDocument()), setup_(std::move(setup)),
      noteStreams_(setup_.noteStreams) {
    package_ = std::make_unique<TQDXIPackageAccessor>(packagePath, budget_.get());
}

TQDXIImporter::TQDXIImporter(QByteArray packageData, Setup setup)
    : budget_(setup.decodeBudget ? setup.decodeBudget : DecodeBudget::forDocument()), setup_(std::move(setup)),
      noteStreams_(setup_.noteStreams) {
    package_ = std::make_unique<TQDXIPackageAccessor>(std::move(packageData), budget_.get());
}

TQDXIImporter::~TQDXIImporter() = default;

// The code is the index into the table, so the texts must keep the order of TQDXIImporterError.
// The 16 entries answer codes 0 to 15 (10 gives "Can't load image file"); a code outside gives an
// empty string.
QString TQDXIImporter::errorStringFromErrorCode(std::int64_t code) {
    static const char* const texts[] = {
        "No Error",
        "Can't find officeDocument part in package",
        "Can't read header or footer part",
        "Can't parse header or footer part",
        "Can't read footnotes or endnotes part",
        "Can't parse footnotes or endnotes part",
        "Can't read numbering part",
        "Can't parse numbering part",
        "Can't parse settings part",
        "Can't read settings part",
        "Can't load image file",
        "Can't find path for image",
        "Can't parse styles part",
        "Can't read styles part",
        "Document Styles Guard Hit",
        "Can't find hyperlink data",
    };
    if (code < 0 || code >= static_cast<std::int64_t>(std::size(texts))) return {};
    return QCoreApplication::translate("TQDXIImporter", texts[code]);
}

// ---- Errors

void TQDXIImporter::setError(const Error& error) {
    // The list keeps every error in order, while error_ holds the one last set. The exception is
    // code 22 of the XML parser's domain, which does not displace an error already there.
    recorded_.push_back(error);
    if (error.domain() == TQXMLParserErrorDomain && error.code() == 22 && error_.isSet()) return;
    error_ = error;
}

void TQDXIImporter::setErrorCode(TQDXIImporterError code, const Error* cause) {
    QString text = errorStringFromErrorCode(static_cast<std::int64_t>(code));
    // The cause goes in parentheses after the text. Callers may pass an error that was never set,
    // as for an external image; then the text stands alone.
    if (cause && cause->isSet()) text = QStringLiteral("%1 (%2)").arg(text, failureReason(*cause));
    TQLog_imp(1, QStringLiteral("DOCX import: %1"), text);
    auto info = makeRef<Dictionary>(Dictionary{{TQZipAccessor::kFailureReasonKey, String::with(text)}});
    setError(Error(kTQDXIImporterErrorDomain, static_cast<std::int64_t>(code), text, info));
}

// ---- The import

bool TQDXIImporter::runImport() {
    error_ = Error();
    Error error;
    QString path;
    const std::optional<QByteArray> data =
        package_->partDataForRelationship(QString(), kTQDXIOfficeDocumentType, QString(), &error, &path);
    if (!data) {
        // The lookup can come back without data and without an error; the importer's own code then
        // says what is missing.
        if (error.isSet())
            setError(error);
        else
            setErrorCode(TQDXIImporterError::CantFindOfficeDocument, nullptr);
        return false;
    }
    // Must be set before the parse: the readers ask for styles, numbering and notes during it, and
    // readRelatedPart looks those up from the main part.
    mainPath_ = path;
    TQXMLParserImp parser(*data);
    parser.setDecodeBudget(budget_.get());
    TQDXIDocumentReader reader(*this);
    parser.setDelegate(&reader);
    // IDs of images and links in the body are resolved against this path. It is taken off again
    // before the result is tested, so a failed parse leaves the stack as it was.
    partPaths_.push_back(mainPath_);
    const bool parsed = parser.parse();
    partPaths_.pop_back();
    if (!parsed) {
        setError(parser.error());
        return false;
    }
    // Must precede adjustHooterHeights, which works out the paper width from it.
    pageSize_ = reader.pageSize();
    paragraphCount_ = reader.paragraphCount();
    documentString_ = reader.documentString();
    if (!documentString_) {
        // No body: a text of the end-of-text character alone.
        TQDXIStringReader empty(*this, TQDXIStringReader::Sections::Read);
        documentString_ = refCast<const AttributedString>(empty.makeObject());
    }
    adjustHooterHeights();
    return true;
}

// The innermost part being parsed. While the footnotes part is read from within the body, an image
// ID in a note is looked up in the notes' relationships and not in the body's.
const QString& TQDXIImporter::currentPartPath() const { return partPaths_.empty() ? mainPath_ : partPaths_.back(); }

// NoError as the code marks a part that may be absent: no error is recorded and the caller only
// sees that there is no data.
std::optional<QByteArray> TQDXIImporter::readRelatedPart(const QString& type, TQDXIImporterError missing,
                                                         QString* path) {
    Error error;
    std::optional<QByteArray> data = package_->partDataForRelationship(mainPath_, type, QString(), &error, path);
    if (!data && missing != TQDXIImporterError::NoError) setErrorCode(missing, &error);
    return data;
}

// There are three outcomes: false with the error recorded and the result untouched; true with null
// when the root element has another name; true with the reader's object. Callers therefore test
// the result as well as the return value.
bool TQDXIImporter::parsePart(const QByteArray& data, TQDXIObjectReader& reader, const QString& rootName,
                              TQDXIImporterError parseCode, ObjectRef* result) {
    TQXMLParserImp parser(data);
    // Each part gets a parser of its own but draws on the import's one budget.
    parser.setDecodeBudget(budget_.get());
    TQDXIPartReader root(reader, rootName);
    parser.setDelegate(&root);
    if (!parser.parse()) {
        setErrorCode(parseCode, &parser.error());
        return false;
    }
    *result = root.found() ? reader.makeObject() : nullptr;
    return true;
}

// ---- Settings, styles, numbering, notes

const Dictionary& TQDXIImporter::settings() {
    if (!settings_) {
        // The empty dictionary is stored before reading, so a part that is missing or fails to
        // parse is not tried again and later calls find no entries.
        settings_ = Ref<const Dictionary>(Dictionary::make());
        // A package without settings has the defaults.
        if (const std::optional<QByteArray> data =
                readRelatedPart(kTQDXISettingsType, TQDXIImporterError::NoError, nullptr)) {
            // Only two settings are collected: w:evenAndOddHeaders as a bool for the default page
            // style, and w:pos inside w:footnotePr as a string for the footnotes' position.
            TQDXIDictionaryReader::Subreaders footnoteProperties;
            footnoteProperties.emplace(QStringLiteral("w:pos"), std::make_unique<TQDXIStringValueReader>(*this));
            TQDXIDictionaryReader::Subreaders subreaders;
            subreaders.emplace(QStringLiteral("w:evenAndOddHeaders"), std::make_unique<TQDXIBoolValueReader>(*this));
            subreaders.emplace(QStringLiteral("w:footnotePr"),
                               std::make_unique<TQDXIDictionaryReader>(*this, std::move(footnoteProperties)));
            TQDXIDictionaryReader reader(*this, std::move(subreaders));
            ObjectRef result;
            if (parsePart(*data, reader, QStringLiteral("w:settings"), TQDXIImporterError::CantParseSettings, &result))
                if (auto dictionary = refCast<const Dictionary>(result)) settings_ = dictionary;
        }
    }
    return **settings_;
}

std::size_t TQDXIImporter::stylesMade() const { return stylesReader_ ? stylesReader_->madeCount() : 0; }

// Reads the styles part once. stylesRead_ is set after a failure too, so a null reader is then
// final and callers fall back to built-in styles. stylesGuard_ is above zero only during the read
// and catches calls that come back in from it.
TQDXIStylesReader* TQDXIImporter::stylesReader() {
    if (stylesRead_) return stylesReader_.get();
    if (stylesGuard_ > 0) {
        // A style asked for while the styles part is read (a style naming a character style).
        setErrorCode(TQDXIImporterError::StylesGuardHit, nullptr);
        return nullptr;
    }
    ++stylesGuard_;
    QString path;
    if (const std::optional<QByteArray> data =
            readRelatedPart(kTQDXIStylesType, TQDXIImporterError::CantReadStyles, &path)) {
        auto reader = std::make_unique<TQDXIStylesReader>(*this);
        ObjectRef result;
        // Pushed for the time of the parse, so that relationship IDs met in it belong to the
        // styles part.
        partPaths_.push_back(path);
        // A part without its w:styles root made no styles: the document has the built-in ones.
        if (parsePart(*data, *reader, QStringLiteral("w:styles"), TQDXIImporterError::CantParseStyles, &result) &&
            result)
            stylesReader_ = std::move(reader);
        partPaths_.pop_back();
    }
    --stylesGuard_;
    // Set only after the parse: were it set before, a call from within would get null as if the
    // document had no styles, without the guard's error.
    stylesRead_ = true;
    return stylesReader_.get();
}

Ref<TQStyle> TQDXIImporter::styleForID(const QString& identifier) {
    TQDXIStylesReader* reader = stylesReader();
    // stylesRead_ is still false here only when the guard was hit. Null is returned then, not a
    // built-in style, because the part may yet define the one asked for.
    if (!stylesRead_) return nullptr;
    if (ObjectRef style = reader ? reader->styleWithIdentifier(identifier) : nullptr)
        return TQDXIStyleCast<TQStyle>(style);
    // Without a style of the part: the document defaults are the built-in ones, the defaults of
    // each kind the document defaults.
    if (identifier == kTQDXIDocumentDefaultCharacterStyleID) return TQCharacterStyle::defaultCharacterStyle();
    if (identifier == kTQDXIDocumentDefaultParagraphStyleID) return TQParagraphStyle::defaultParagraphStyle();
    // The default of a kind goes on to the document default and from there, if the part has none
    // either, to the built-in style. The recursion ends after one step, as the two document
    // defaults are answered above.
    if (identifier == kTQDXIDefaultCharacterStyleID) return styleForID(kTQDXIDocumentDefaultCharacterStyleID);
    if (identifier == kTQDXIDefaultParagraphStyleID) return styleForID(kTQDXIDocumentDefaultParagraphStyleID);
    return nullptr;
}

// No styles reader means no answer. This holds for the two queries below as well, so the caller
// can tell "not stated" from a definite value.
std::optional<TQDXIStyleNumbering> TQDXIImporter::numberingOfParagraphStyle(const Object& style) {
    const TQDXIStylesReader* reader = stylesReader();
    return reader ? reader->numberingOfStyle(style) : std::nullopt;
}

std::optional<bool> TQDXIImporter::rightToLeftOfParagraphStyle(const Object& style) {
    const TQDXIStylesReader* reader = stylesReader();
    return reader ? reader->directionOfStyle(style) : std::nullopt;
}

std::optional<bool> TQDXIImporter::pageBreakBeforeOfParagraphStyle(const Object& style) {
    const TQDXIStylesReader* reader = stylesReader();
    return reader ? reader->pageBreakBeforeOfStyle(style) : std::nullopt;
}

// Without a styles reader the answer is a font value with nothing filled in.
TQDXIComplexScriptFont TQDXIImporter::complexScriptFontOfCharacterStyle(const Object& style) {
    const TQDXIStylesReader* reader = stylesReader();
    return reader ? reader->complexScriptFontOfStyle(style) : TQDXIComplexScriptFont{};
}

// The part is read at the first request, and the empty dictionary stored beforehand keeps a failed
// read from being repeated.
Ref<const Dictionary> TQDXIImporter::listAttributesForNumberingID(const QString& identifier) {
    if (!numbering_) {
        numbering_ = Ref<const Dictionary>(Dictionary::make());
        QString path;
        if (const std::optional<QByteArray> data =
                readRelatedPart(kTQDXINumberingType, TQDXIImporterError::CantReadNumbering, &path)) {
            TQDXINumberingReader reader(*this);
            ObjectRef result;
            partPaths_.push_back(path);
            if (parsePart(*data, reader, QStringLiteral("w:numbering"), TQDXIImporterError::CantParseNumbering,
                          &result))
                if (auto dictionary = refCast<const Dictionary>(result)) {
                    numbering_ = dictionary;
                    // Taken together with the dictionary: numberOfListItem knows a numbering only
                    // once this has run.
                    numberingCounts_ = reader.takeCounts();
                }
            partPaths_.pop_back();
        }
    }
    return refCast<const Dictionary>((*numbering_)->objectForKey(identifier));
}

// Advances the count, so it has to be called once for each list paragraph, in document order. With
// all starts at 1, the levels 1, 2, 2, 1, 2 give 1, 1, 2, 2, 1. An unknown numbering or a level
// outside 1 to 9 gives nothing and changes no count.
std::optional<std::int64_t> TQDXIImporter::numberOfListItem(const QString& identifier, std::int32_t level) {
    const auto count = numberingCounts_.find(identifier);
    if (count == numberingCounts_.end() || level < 1 || level > 9) return std::nullopt;
    const TQDXINumberingCount& numbering = count->second;
    // The counts belong to the definition, not to the numbering ID: two numberings of one
    // definition continue each other unless the later one overrides a start.
    std::array<std::optional<std::int64_t>, 9>& numbers = listNumbers_[numbering.definition];
    // A numbering that starts levels anew does so where its first paragraph stands.
    if (numberingsCounted_.insert(identifier).second)
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (numbering.startOverrides[i]) numbers[i].reset();
    const auto index = static_cast<std::size_t>(level - 1);
    // The numbering's own start goes before the definition's. It is used only while the level has
    // no number; after that the number is one more than the last.
    const std::int64_t start = numbering.startOverrides[index].value_or(numbering.starts[index]);
    const std::int64_t number = numbers[index] ? *numbers[index] + 1 : start;
    numbers[index] = number;
    // A new item ends the lists below it, so the next deeper paragraph begins at its start value
    // again.
    for (std::size_t deeper = index + 1; deeper < numbers.size(); ++deeper) numbers[deeper].reset();
    return number;
}

// Both kinds go through the same code; the reference picks the member to fill. The empty
// dictionary is stored first, so a missing or broken part is read and reported once.
const Dictionary& TQDXIImporter::notes(bool endnotes) {
    std::optional<Ref<const Dictionary>>& slot = endnotes ? endnotes_ : footnotes_;
    if (!slot) {
        slot = Ref<const Dictionary>(Dictionary::make());
        QString path;
        if (const std::optional<QByteArray> data = readRelatedPart(endnotes ? kTQDXIEndnotesType : kTQDXIFootnotesType,
                                                                   TQDXIImporterError::CantReadNotes, &path)) {
            // One string reader makes the text of each note, and the note's w:id becomes its key.
            // Section properties are ignored there, as a note has no sections of its own.
            TQDXIDictionaryReader reader(
                *this, std::make_unique<TQDXIStringReader>(*this, TQDXIStringReader::Sections::Ignored),
                endnotes ? QStringLiteral("w:endnote") : QStringLiteral("w:footnote"), QStringLiteral("w:id"));
            ObjectRef result;
            partPaths_.push_back(path);
            if (parsePart(*data, reader, endnotes ? QStringLiteral("w:endnotes") : QStringLiteral("w:footnotes"),
                          TQDXIImporterError::CantParseNotes, &result))
                if (auto dictionary = refCast<const Dictionary>(result)) slot = dictionary;
            partPaths_.pop_back();
        }
    }
    return **slot;
}

// The first request reads the whole footnotes part; later ones are plain lookups.
Ref<const AttributedString> TQDXIImporter::footnoteTextForID(const QString& identifier) {
    return refCast<const AttributedString>(notes(false).objectForKey(identifier));
}

Ref<const AttributedString> TQDXIImporter::endnoteTextForID(const QString& identifier) {
    return refCast<const AttributedString>(notes(true).objectForKey(identifier));
}

// ---- Note streams

Ref<TQNoteStream> TQDXIImporter::footnoteStream() {
    // Made once, so that all footnotes of the document land in the same stream.
    if (!footnoteStream_) footnoteStream_ = noteStream(false);
    return footnoteStream_;
}

Ref<TQNoteStream> TQDXIImporter::endnoteStream() {
    if (!endnoteStream_) endnoteStream_ = noteStream(true);
    return endnoteStream_;
}

Ref<TQNoteStream> TQDXIImporter::noteStream(bool endnotes) {
    // Endnotes use position 2. Footnotes use 1 when the settings place them "beneathText" and 0
    // for any other value or none.
    std::int32_t position = 2;
    if (!endnotes) {
        const auto* properties = settings().valueForKey<Dictionary>(QStringLiteral("w:footnotePr"));
        position = properties && properties->stringForKey(QStringLiteral("w:pos")) == u"beneathText" ? 1 : 0;
    }
    Ref<TQNoteStream> stream;
    // The first stream given by the caller whose note style has this position is taken over, and
    // the settings below are then made on that stream itself. Streams without a note style or a
    // position are passed over.
    for (const Ref<TQNoteStream>& given : setup_.noteStreams)
        if (const Ref<TQNoteStyle> style = given->noteStyle())
            if (style->notePosition() && style->notePosition()->value() == position) {
                stream = given;
                break;
            }
    if (!stream) {
        const QString name = endnotes ? localized("Endnotes") : localized("Footnotes");
        // With a style set the stream is made from it; otherwise it starts with only a name and a
        // new identification.
        stream = setup_.styleSet
                     ? TQNoteStream::noteStreamWithNameStyleSet(name, *setup_.styleSet)
                     : makeRef<TQNoteStream>(name, TQNoteStream::uniqueIdentification(), nullptr, QString(), 1);
        // Only a new stream is added, since the given ones were copied into the list by the
        // constructor.
        noteStreams_.push_back(stream);
    }
    // Set on reused and new streams alike, so either way the notes follow the document's default
    // styles and position.
    auto noteStyle = TQNoteStyle::withNoteStyleNameCharacterStyleParagraphStyle(
        endnotes ? localized("Default Endnote") : localized("Default Footnote"), defaultCharacterStyle(),
        defaultParagraphStyle());
    noteStyle->setIndexingType(TQNoteIndexingType::serial());
    noteStyle->setNotePosition(TQNotePosition::notePositionWithValue(position));
    noteStyle->setNoteSymbolSuffix(TQNoteSymbolSuffix::noteSymbolSuffixWithValue(2));
    stream->setAttributeForKey(noteStyle, kNoteStyleKey);

    const QString prefix = endnotes ? QStringLiteral("Endnote") : QStringLiteral("Footnote");
    // The style IDs are put together from the prefix: "FootnoteReference" here, "FootnoteTextChar"
    // and "FootnoteText" below, and likewise for endnotes. A style the document lacks leaves that
    // part of the stream as it was.
    if (auto* reference = objectCast<TQCharacterStyle>(styleForID(prefix + QStringLiteral("Reference")).get())) {
        const Dictionary attributes{{kCharacterStyleKey, Ref<TQCharacterStyle>(reference)}};
        // The symbol in the note and the one in the body text are separate attributes of the
        // stream, so the reference style has to be put on both.
        if (const Ref<const TQNoteSymbolAttributes> symbol = stream->noteSymbolAttributes())
            stream->setAttributeForKey(symbol->noteSymbolAttributesWithCharacterAttributes(&attributes),
                                       kNoteSymbolAttributesOverride);
        if (const Ref<const TQNoteSymbolAttributes> symbol = stream->referenceSymbolAttributes())
            stream->setAttributeForKey(symbol->noteSymbolAttributesWithCharacterAttributes(&attributes),
                                       kNoteReferenceSymbolAttributesOverride);
    }
    const Ref<const Dictionary> text = stream->noteTextAttributes();
    // Works on a copy; the stream gets it through the override key below, and only if a style was
    // found.
    auto textAttributes = text ? makeRef<Dictionary>(*text) : Dictionary::make();
    bool changed = false;
    if (auto* character = objectCast<TQCharacterStyle>(styleForID(prefix + QStringLiteral("TextChar")).get())) {
        // Character overrides the stream brought along would lie over the document's style and
        // hide it, so they go before the style is set. The paragraph keys below are treated the
        // same way.
        for (const QString& key : allCharacterOverrideKeys()) textAttributes->removeObjectForKey(key);
        textAttributes->setObjectForKey(Ref<TQCharacterStyle>(character), kCharacterStyleKey);
        changed = true;
    }
    if (auto* paragraph = objectCast<TQParagraphStyle>(styleForID(prefix + QStringLiteral("Text")).get())) {
        for (const QString& key : allParagraphOverrideKeys()) textAttributes->removeObjectForKey(key);
        textAttributes->setObjectForKey(Ref<TQParagraphStyle>(paragraph), xml_paragraph_style);
        changed = true;
    }
    if (changed) stream->setAttributeForKey(textAttributes, kNoteTextAttributesOverride);
    return stream;
}

// ---- Defaults

Ref<TQCharacterStyle> TQDXIImporter::defaultCharacterStyle() {
    // Null here covers a style of another kind and a call during the read of the styles part; the
    // built-in style serves for both.
    if (auto style = TQDXIStyleCast<TQCharacterStyle>(styleForID(kTQDXIDefaultCharacterStyleID))) return style;
    return TQCharacterStyle::defaultCharacterStyle();
}

Ref<TQParagraphStyle> TQDXIImporter::defaultParagraphStyle() {
    if (auto style = TQDXIStyleCast<TQParagraphStyle>(styleForID(kTQDXIDefaultParagraphStyleID))) return style;
    return TQParagraphStyle::defaultParagraphStyle();
}

// The direction comes from the setup, left to right without one.
Ref<Dictionary> TQDXIImporter::defaultParagraphAttributes() {
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(defaultParagraphStyle(), xml_paragraph_style);
    attributes->setObjectForKey(
        ObjectRef(setup_.defaultDirection ? setup_.defaultDirection : TQParagraphDirection::leftToRight()),
        xml_direction);
    return attributes;
}

// A new dictionary for each call, so callers may add to it without touching later ones.
Ref<Dictionary> TQDXIImporter::defaultCharacterAttributes() {
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(defaultCharacterStyle(), kCharacterStyleKey);
    return attributes;
}

Ref<Dictionary> TQDXIImporter::defaultSectionAttributes() {
    // Kept after the first call, so the sections made from these defaults share one style: the
    // style set's default, or a plain new one when there is no set or the set gives none.
    if (!defaultSectionStyle_) {
        if (setup_.styleSet) defaultSectionStyle_ = setup_.styleSet->getDefaultSectionStyle(true);
        if (!defaultSectionStyle_) defaultSectionStyle_ = makeRef<TQSectionStyle>(localized("Sec. style"));
    }
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(ObjectRef(TQColumnOrder::leftToRight()), kColumnOrderKey);
    attributes->setObjectForKey(defaultSectionStyle_, kSectionStyleKey);
    return attributes;
}

Ref<Dictionary> TQDXIImporter::defaultPageAttributes() {
    // Made on the first call and then shared. That call can set off the reading of the settings
    // and the styles part.
    if (!defaultPageStyle_) {
        auto style = makeRef<TQPageStyle>(localized("Default"), ObjectRef(defaultParagraphStyle()),
                                          ObjectRef(defaultCharacterStyle()));
        // Even-page headers and footers show only when the settings say so.
        if (const auto* evenAndOdd = settings().valueForKey<Number>(QStringLiteral("w:evenAndOddHeaders")))
            if (evenAndOdd->boolValue()) style->setDifferentOddAndEven(TQBool::yes());
        defaultPageStyle_ = style;
    }
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(defaultPageStyle_, kPageStyleKey);
    return attributes;
}

Ref<TQListStyle> TQDXIImporter::defaultListStyle() {
    // Kept, so lists without a style of their own refer to one and the same object.
    if (!defaultListStyle_)
        defaultListStyle_ = TQListStyle::withListStyleNameCharacterStyle(localized("Default"), defaultCharacterStyle());
    return defaultListStyle_;
}

Ref<TQTextLanguage> TQDXIImporter::languageForTag(const QString& tag) {
    // Each tag is looked up once an import (runs repeat their languages).
    if (const auto found = languages_.find(tag); found != languages_.end()) return found->second;
    // This enters null for the tag at once. A tag that does not match the form below is thereby
    // remembered as unknown and not matched again.
    Ref<TQTextLanguage>& slot = languages_[tag];
    // Language, optional script and optional region ("en-US", "sr-Latn-RS", "es-419").
    static const QRegularExpression form(
        QStringLiteral("^([A-Za-z]{2,3})(?:-[A-Za-z]{4})?(?:-([A-Za-z]{2}|[0-9]{3}))?$"));
    const QRegularExpressionMatch match = form.match(tag);
    if (!match.hasMatch()) return nullptr;
    const QString language = match.captured(1).toLower();
    const QString region = match.captured(2).toUpper();
    // The script is dropped and the case made uniform: "en-us" gives "en_US", "sr-Latn-RS" gives
    // "sr_RS" and "zh-Hant" gives "zh". Tags that differ only in these points end at the same
    // identifier, and so at the same language object.
    const QString identifier = region.isEmpty() ? language : language + u'_' + region;
    if (Ref<TQTextLanguage> known = TQTextLanguage::registeredLanguageWithIdentifier(identifier)) return slot = known;
    // A language the program does not know is the document's own: made once an import and not
    // registered, so files cannot fill the program's list of languages.
    for (const auto& [otherTag, made] : languages_)
        if (made && made->identifier() == identifier) return slot = made;
    // The display name comes from Qt, such as "German (Liechtenstein)" for "de_LI". QLocale falls
    // back to the C locale for a language it does not know; the identifier is the name then.
    const QLocale locale(identifier);
    QString name = locale.language() == QLocale::C ? identifier : QLocale::languageToString(locale.language());
    if (!region.isEmpty() && locale.territory() != QLocale::AnyTerritory)
        name += QStringLiteral(" (%1)").arg(QLocale::territoryToString(locale.territory()));
    return slot = makeRef<TQTextLanguage>(name, identifier, 0, identifier, std::nullopt);
}

// ---- Headers, footers and images

TQDXIHooter TQDXIImporter::hooterWithID(const QString& identifier) {
    // Text, hidden and failed are three different answers. The empty value returned on failure
    // comes with a recorded error, while a hidden one is a normal result.
    Error error;
    const std::optional<TQDXIRelationshipTarget> target =
        package_->targetForRelationship(currentPartPath(), QString(), identifier, &error);
    if (!target) {
        setErrorCode(TQDXIImporterError::CantReadHooter, &error);
        return {};
    }
    // A reference to "null" hides the header or footer of its page kind.
    if (target->path == u"null" || target->path.endsWith(QStringLiteral("/null")))
        return {TQDXIHooter::Kind::Hidden, {}};
    // An external target is not fetched; it is reported like a part that cannot be read.
    const std::optional<QByteArray> data = target->external ? std::nullopt : package_->partData(target->path, &error);
    if (!data) {
        setErrorCode(TQDXIImporterError::CantReadHooter, &error);
        return {};
    }
    TQDXIStringReader reader(*this, TQDXIStringReader::Sections::Ignored);
    ObjectRef result;
    // Images and links in the header are looked up in the header's own relationships, hence its
    // path on the stack while it is parsed.
    partPaths_.push_back(target->path);
    const bool parsed =
        parsePart(*data, reader, QStringLiteral("w:hdr|w:ftr"), TQDXIImporterError::CantParseHooter, &result);
    partPaths_.pop_back();
    auto text = refCast<const AttributedString>(result);
    if (!parsed || !text) {
        // parsePart has already recorded a failed parse. Only a part that parsed but held no
        // header or footer root still needs an error here.
        if (parsed) setErrorCode(TQDXIImporterError::CantParseHooter, nullptr);
        return {};
    }
    return {TQDXIHooter::Kind::Text, text};
}

Ref<const TQImageData> TQDXIImporter::imageDataWithID(const QString& identifier) {
    Error error;
    const std::optional<TQDXIRelationshipTarget> target =
        package_->targetForRelationship(currentPartPath(), QString(), identifier, &error);
    // An image outside the package is not loaded; it is recorded like one whose path is not found.
    if (!target || target->external) {
        setErrorCode(TQDXIImporterError::CantFindImagePath, &error);
        return nullptr;
    }
    // Looked up by path and not by ID, since the same ID can mean different images in the body and
    // in a header. An image used many times is read and held once.
    if (const auto read = images_.find(target->path); read != images_.end()) return read->second;
    const std::optional<QByteArray> data = package_->partData(target->path, &error);
    if (!data) {
        setErrorCode(TQDXIImporterError::CantLoadImage, &error);
        return nullptr;
    }
    // "word/media/image1.PNG" gives the name "image1.PNG" and the type "png". A name without a dot
    // is its own type.
    const QString name = target->path.section(u'/', -1);
    auto image = makeRef<TQImageData>(Data::with(*data), name.section(u'.', -1).toLower(), name);
    if (!image->isShowablePicture()) {
        // A failed image is not entered in the map, so each further use tries it again and records
        // another error.
        setErrorCode(TQDXIImporterError::CantLoadImage, nullptr);
        return nullptr;
    }
    images_.emplace(target->path, image);
    return image;
}

// ---- Header and footer heights

void TQDXIImporter::adjustHooterHeights() {
    // The readers leave the header's and footer's distance from the paper edge in the odd height
    // keys. This turns those distances into the model's form, page range by page range: real
    // heights for the texts, and margins that run only to the header or footer.
    if (!documentString_) return;
    // Works on a copy that replaces the document's text at the end. Only attributes change, never
    // characters, so the ranges found in the plain string stay right throughout.
    auto text = makeRef<AttributedString>(*documentString_);
    const QString& plain = text->string();
    const std::uint64_t length = text->length();
    std::uint64_t start = 0;
    // Each page range ends after its break; every step moves on by at least one character.
    while (start < length) {
        const std::uint64_t end = std::max(start + 1, findPageRangeEnd(plain, start));
        const Range range{start, end - start};
        // The first character speaks for the whole range. The copy matters: fit writes heights
        // under keys it also reads the distance from, and it must go on seeing the values from
        // before.
        const Dictionary attributes(*text->attributesAtIndex(start));
        const auto visible = [&](bool header) {
            for (int kind = 0; kind < 3; ++kind)
                if (const auto* on =
                        attributes.valueForKey<TQBool>(hooterVisibilityOverrideKeyForPageTypeHeader(kind, header)))
                    if (on->boolValue()) return true;
            return false;
        };
        const bool headers = visible(true), footers = visible(false);
        // Without a header or footer the stored distances would be taken for heights, so they are
        // removed and the margins stay as they are.
        if (!headers && !footers) {
            text->removeAttributeRange(kOddHeaderHeightOverride, range);
            text->removeAttributeRange(kOddFooterHeightOverride, range);
            start = end;
            continue;
        }
        auto margins = refCast<const TQPageMarginsAndOrientation>(
            resolvePageAttribute(attributes, kMarginsAndOrientationOverride));
        if (!margins) margins = TQPageMarginsAndOrientation::defaultMarginsAndOrientation();
        // The paper is the last section's, turned as this page range is.
        const double shortSide = std::min(pageSize_.width, pageSize_.height);
        const double longSide = std::max(pageSize_.width, pageSize_.height);
        // A page size of 595 by 842 gives 595 for an upright range and 842 for a landscape one,
        // whichever way round the size was stored. With side margins of 72 each, the upright frame
        // is 451 wide.
        const double paperWidth = margins->landscapeOrientation() ? longSide : shortSide;
        const double frameWidth = paperWidth - margins->innerMargin() - margins->outerMargin();
        // Fits the three page kinds of the header or of the footer, then changes margins, which it
        // shares by reference: the footer's pass starts from the header's result, and one object
        // with both changes is stored after them.
        const auto fit = [&](bool header) {
            const double margin = header ? margins->topMargin() : margins->bottomMargin();
            const auto* distanceValue =
                attributes.valueForKey<TQFloat>(header ? kOddHeaderHeightOverride : kOddFooterHeightOverride);
            const double distance = distanceValue ? distanceValue->number() : 0;
            for (int kind = 0; kind < 3; ++kind) {
                // A kind its section hides stays hidden.
                if (const auto* shown =
                        attributes.valueForKey<TQBool>(hooterVisibilityOverrideKeyForPageTypeHeader(kind, header)))
                    if (!shown->boolValue()) continue;
                const QString& textKey = hooterTextOverrideKeyForPageTypeHeader(kind, header);
                auto hooter = refCast<const AttributedString>(attributes.objectForKey(textKey));
                // A kind without text gets an empty one, so that it too has something to measure
                // and keeps its place above or below the body.
                if (!hooter) {
                    hooter = emptyHooterText();
                    text->addAttributeValueRange(textKey, hooter, range);
                }
                const double height = TQSingleFrameLayoutEngine::frameHeightForText(hooter, frameWidth);
                // A header that fits between its distance and the margin keeps the body where the
                // margin put it.
                const double fitted = distance + height < margin ? margin - distance : height;
                text->addAttributeValueRange(hooterHeightOverrideKeyForPageTypeHeader(kind, header),
                                             TQFloat::floatWithNumber(fitted), range);
                // A kind that states no visibility is switched on here; one that is expressly off
                // was skipped above.
                text->addAttributeValueRange(hooterVisibilityOverrideKeyForPageTypeHeader(kind, header),
                                             ObjectRef(TQBool::yes()), range);
            }
            // From here on the margin reaches only to the header or footer, whose height covers
            // the rest. This must follow the loop, which compares with the old margin for every
            // kind.
            margins = header ? margins->marginsAndOrierntationBySettingTopMargin(distance)
                             : margins->marginsAndOrierntationBySettingBottomMargin(distance);
        };
        if (headers) fit(true);
        if (footers) fit(false);
        text->addAttributeValueRange(kMarginsAndOrientationOverride, margins, range);
        start = end;
    }
    documentString_ = text;
}

// Consists of the end-of-text character alone, carrying the default character and paragraph
// attributes so that the layout has styles to measure it with.
Ref<const AttributedString> TQDXIImporter::emptyHooterText() {
    Ref<Dictionary> attributes = defaultCharacterAttributes();
    attributes->addEntriesFromDictionary(*defaultParagraphAttributes());
    return makeRef<AttributedString>(QString(QChar(TQEndOfTextCharacter)), attributes);
}

// Nothing, with an error, when the relationship is missing. A target that exists but may not
// become a link comes back with linkable false and no error, and the hyperlink reader then keeps
// the plain text.
std::optional<TQDXIHyperlinkTarget> TQDXIImporter::hyperlinkTargetWithID(const QString& identifier) {
    Error error;
    const std::optional<TQDXIRelationshipTarget> target =
        package_->targetForRelationship(currentPartPath(), QString(), identifier, &error);
    if (!target) {
        setErrorCode(TQDXIImporterError::CantFindHyperlink, &error);
        return std::nullopt;
    }
    TQDXIHyperlinkTarget link{target->path, false};
    const QString scheme = target->path.section(u':', 0, 0).toLower();
    // The scheme is compared in lower case, so "HTTPS:" counts too. The test for a colon is needed
    // because section() returns the whole string when there is none: a target named just "http"
    // would otherwise pass as a scheme.
    link.linkable = target->external && target->path.contains(u':') &&
                    (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
    return link;
}

}  // namespace kavrit

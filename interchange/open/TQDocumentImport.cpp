/*
 * Turns RTF, OPML, DOCX, plain text and HTML into a document dictionary by putting the converted
 * text into a mutable copy of the import template's. A reader first has the template loaded into
 * the shared TQDocumentImport, which fills its dictionary, style environment and text model, and
 * then changes that same model and dictionary in place. HTML is rewritten as RTF and handed to the
 * RTF reader, while DOCX normally goes out to a package and is read back. Readers return false
 * with the error set, and a failed import may leave the dictionary holding template content or
 * nothing, so it is of use only after true.
 */
#include "interchange/open/TQDocumentImport.h"
#include "interchange/open/TQHTMLReading.h"

#include "interchange/docx/TQDXIImporter.h"
#include "interchange/opml/TQOPMLImport.h"
#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFParser.h"

#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQEditGlobalDelegate.h"

#include "model/content/TQAuthorColor.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEncoding.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQPrintInfo.h"
#include "base/encoding/TQEncodingNumbers.h"

#include "platform/foundation/FileWrapper.h"

#include <QFileInfo>

#include <algorithm>

namespace kavrit {

namespace {

// The result is false in every case, so that a reader can set its error and leave in one return
// statement.
bool importFailed(Error* error, Error e) {
    TQSetError(error, std::move(e));
    return false;
}

Error importError(std::int64_t code, const QString& reason) {
    return Error(kTQDocumentImportErrorDomain, code, reason);
}

// The template read as a template with the options' defaults.
TQPackageReadOptions templateReadOptions(const TQDocumentOpenOptions& options, const TQTextLanguage* language) {
    // The language goes in as a bare pointer, so the caller has to keep its own Ref to it until
    // the read is over.
    return {.styleSetResolver = options.styleSetResolver,
            .matchingMethod = options.matchingMethod,
            .applyDefaults = true,
            .defaultLanguage = language,
            .defaultNominalZoomPercent = options.defaultNominalZoomPercent,
            .defaultSpreadMode = options.defaultSpreadMode};
}

// The template's dictionary made ready for the converted content: a mutable copy without the
// stored selection, and its text model.
bool prepare(TQDocumentImport& import, Error* error) {
    // The loader has already set the error when it returns null, so nothing is added here. The
    // style environment lands in the import at the same time as the dictionary.
    const Ref<Dictionary> loaded = loadDefaultTemplateDocumentDictionary(import.options, &import.environment, error);
    if (!loaded) return false;
    import.dictionary = makeRef<Dictionary>(*loaded);
    // The stored selection refers to positions in the template's text. That text is about to be
    // replaced, so a kept range could point past the end of the converted one.
    for (const QString& key :
         {kDocumentDictSelectionDocumentPartKey, kDocumentDictSelectionRangeKey, kDocumentDictNewSelectionKey})
        import.dictionary->removeObjectForKey(key);
    import.textModel = TQTextModelCast(import.dictionary->rawObjectForKey(kDocumentDictTextModelKey));
    // The readers dereference import.textModel without testing it, so a template lacking a text
    // model has to be turned away here.
    if (!import.textModel)
        return importFailed(error,
                            importError(kTQImportBadTemplateError, QStringLiteral("the import template has no text")));
    if (!import.textModel->noteStreamContainer()) {
        // A template without notes: the imported notes' streams need a container to stand in.
        const TQTextModel& model = *import.textModel;
        // The container is given at construction, so a second model is built that takes over every
        // other part of the first. It must also go back into the dictionary: otherwise the readers
        // would fill a model that the dictionary does not hold, and the converted text would be
        // lost.
        auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{}, TQFloat::floatWithNumber(60), TQBool::yes(),
                                                        TQBool::no(), nullptr, nullptr);
        import.textModel = makeRef<TQTextModel>(model.text(), std::move(container), model.autotitleSetup(),
                                                model.styleSet(), model.bibliographySetup(), model.soup(),
                                                model.documentIndexes(), model.story(), model.encodedVersion());
        import.dictionary->setObjectForKey(import.textModel, kDocumentDictTextModelKey);
    }
    // From here on import.textModel and the dictionary's text model entry are the same object,
    // which is why the readers can change the text without storing the model again.
    return true;
}

// The attributes of the template text's first character, in the default language.
Ref<Dictionary> initialAttributes(const TQTextModel& model) {
    // An empty template text has no character to ask, so the attributes then start out empty. In
    // the other case they are a copy, and setting the language below leaves the template's own run
    // alone.
    const AttributedString& text = model.text();
    auto attributes = text.length() > 0 ? makeRef<Dictionary>(*text.attributesAtIndex(0)) : Dictionary::make();
    if (const Ref<TQTextLanguage> language = TQImportDefaultLanguage())
        attributes->setObjectForKey(ObjectRef(language), kTextLanguageKey);
    // With no default language, whatever language the template's first character carries stays in
    // force.
    return attributes;
}

// The paper size is kept in two entries, the document setup and the print info, and both are
// written here so that they agree. An entry the template lacks is made from its default.
void setPaperSize(Dictionary& dictionary, Size paperSize) {
    const auto* current = dictionary.valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey);
    // The setup is copied before it is changed, because the dictionary gives it out as const and
    // other holders may share it.
    auto setup = current ? current->copy() : TQKavritDocumentSetup::defaultDocumentSetup();
    setup->setPaperSize(paperSize);
    dictionary.setObjectForKey(setup, kDocumentDictDocumentSetupKey);
    const auto* info = dictionary.valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey);
    const Ref<const TQPrintInfo> printInfo = info ? Ref<const TQPrintInfo>(info) : TQPrintInfo::defaultPrintInfo();
    // The print info is not changed in place: a new one with the size is made and replaces the
    // entry.
    dictionary.setObjectForKey(ObjectRef(printInfo->printInfoBySettingPaperSize(paperSize)), kDocumentDictPrintInfoKey);
}

// The character style variation on every run that names none, as a package's reader sets it.
void spellOutBaseVariation(AttributedString& text) {
    // The bare ranges are gathered first and changed afterwards, since adding attributes during
    // the walk would alter the very runs being enumerated. With characters 0 to 4 bare, 5 to 7
    // carrying a variation and 8 to 11 bare, two ranges are gathered and the middle one keeps its
    // value.
    std::vector<Range> without;
    text.enumerateAttributeInRange(kCharacterStyleVariationKey, Range{0, text.length()},
                                   [&](const ObjectRef& value, Range range, bool&) {
                                       if (!value) without.push_back(range);
                                   });
    // One object serves for all the ranges.
    const ObjectRef base(TQCharacterStyleVariation::characterStyleVariationWithValue(0));
    for (const Range& range : without) text.addAttributeValueRange(kCharacterStyleVariationKey, base, range);
}

}  // namespace

// Null is an ordinary answer, so callers have to allow for it, as initialAttributes does.
Ref<TQTextLanguage> TQImportDefaultLanguage() {
    TQEditGlobalDelegate* delegate = TQEditGlobalDelegateManager::delegateHook().get();
    return delegate ? delegate->defaultLanguage() : nullptr;
}

Ref<Dictionary> loadDefaultTemplateDocumentDictionary(const TQDocumentOpenOptions& options,
                                                      Ref<TQDocumentStyleEnvironment>* environment, Error* error) {
    // The factory path stands in only when the option is unset. An option set to an empty string
    // is not replaced and ends in the "no import template" error below.
    const QString path = options.importTemplatePath.value_or(TQFactoryImportTemplatePath());
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        TQSetError(error, importError(kTQImportNoTemplateError,
                                      path.isEmpty() ? QStringLiteral("no import template")
                                                     : QStringLiteral("no import template at %1").arg(path)));
        return nullptr;
    }
    Error readError;
    Ref<FileWrapper> wrapper = FileWrapper::readFromPath(path, &readError);
    // A template that is there but cannot be read keeps the file reader's own error, unlike a
    // missing one, which gets kTQImportNoTemplateError.
    if (!wrapper) {
        TQSetError(error, readError);
        return nullptr;
    }
    // A zipped template goes to the reader as it is, as every package is read.
    const TQKavritDocumentForm form =
        wrapper->isDirectory() ? TQKavritDocumentForm::packageFolder : TQKavritDocumentForm::zippedPackage;
    // Held in a local Ref so that the bare pointer in the read options stays valid through
    // openKavritPackage.
    const Ref<TQTextLanguage> language = TQImportDefaultLanguage();
    TQOpenedDocument opened;
    if (!openKavritPackage(std::move(wrapper), form, templateReadOptions(options, language.get()), &opened,
                           &readError)) {
        TQSetError(error, readError);
        return nullptr;
    }
    // The caller's environment is written only once the read has succeeded, so an early return
    // leaves it as it was.
    if (environment) *environment = opened.styleEnvironment;
    return opened.dictionary;
}

bool loadOPMLDataRepresentation(TQDocumentImport& import, const QByteArray& data, Error* error) {
    if (!prepare(import, error)) return false;
    TQTextModel& model = *import.textModel;
    // The builder starts from the template's style set, autotitle setup and first-character
    // attributes, so the outline takes on the template's look. The parser below feeds it, and the
    // finished text is fetched from the builder, not from the parser.
    TQOPMLDocumentBuilder builder(model.styleSet(), model.autotitleSetup(), *initialAttributes(model));
    TQOPMLParser parser(data, builder);
    if (!parser.parseOPML()) return importFailed(error, parser.error());
    // The text is replaced whole, and only after the parse has succeeded.
    model.skankyGetMutableAttributedString().setAttributedString(*builder.documentText());
    return true;
}

bool loadRTFDataRepresentation(TQDocumentImport& import, const QByteArray& data, Error* error) {
    // The HTML reader prepares the import itself before it comes here. Preparing again would load
    // the template a second time and discard the dictionary already in hand.
    if (!import.dictionary && !prepare(import, error)) return false;
    const TQDocumentOpenOptions& options = import.options;
    TQTextModel& model = *import.textModel;
    // The builder gets its author, encoding, note container, language and font matching settings
    // before the parser exists, because parsing already calls on them.
    auto builder = makeRef<TQRTFDocumentBuilderImp>(import.environment);
    // When the options name no color, the author gets the color of value 0.
    builder->setDefaultAuthorNameColor(options.defaultAuthorName, options.defaultAuthorColor
                                                                      ? options.defaultAuthorColor
                                                                      : TQAuthorColor::authorColorWithValue(0));
    builder->setForcedEncoding(options.rtfEncoding);
    builder->setNoteStreamContextForceMatchNoteStreams(Ref<Object>(model.noteStreamContainer()), false);
    builder->setLanguageOverride(options.ignoreImportedLanguages ? TQTextLanguage::noneLanguage().get() : nullptr);
    builder->setBlockFontMatchingPanel(!options.fontMatchingMayAsk);
    // Parsing and style building both stand inside the try, so an exception from either becomes an
    // ordinary false return. The model's text and the dictionary's settings are written after it,
    // once neither has thrown.
    try {
        TQRTFParserImp parser(data, *builder, nullptr, options.progress);
        parser.parseRTF();
        // The styles are built after the whole file is parsed and before the text is taken from
        // the builder.
        builder->buildStylesWithProgressNotifier(options.progress);
    } catch (const Exception& e) {
        // The cancellation arrives as an exception like any failure and is told apart by name.
        // Without this test a user who cancels would be told that the file is not valid RTF.
        if (e.name() == kTQRTFUserCanceledException)
            return importFailed(
                error, importError(kTQImportCancelledError, QStringLiteral("the font matching was cancelled")));
        return importFailed(error, importError(kTQImportRTFParseError,
                                               e.reason().isEmpty()
                                                   ? QStringLiteral("not a valid RTF file")
                                                   : QStringLiteral("not a valid RTF file: %1").arg(e.reason())));
    }
    // The template's streams, then the builder's new ones.
    if (const Ref<TQNoteStreamContainer>& container = model.noteStreamContainer()) {
        // A stream already in the container is not added twice, and the template's order comes
        // first: with A and B in the container and B and C from the builder, the result is A, B,
        // C.
        TQNoteStreamList streams = container->streams();
        for (const Ref<TQNoteStream>& stream : builder->noteStreams())
            if (std::find(streams.begin(), streams.end(), stream) == streams.end()) streams.push_back(stream);
        container->setStreams(std::move(streams));
    }
    model.skankyGetMutableAttributedString().setAttributedString(*builder->text());
    Dictionary& dictionary = *import.dictionary;
    setPaperSize(dictionary, Size{builder->pageWidth(), builder->pageHeight()});
    // The mode, the authors and the display mode are stored as one entry, and the annotations pane
    // is shown along with it. The authors key is left out when the file names none, rather than
    // stored as an empty array.
    if (builder->trackChangesOn()) {
        auto track = Dictionary::make();
        track->setObjectForKey(String::with(stringWithTrackChangesMode(1)), kTrackChangesModeKey);
        const std::vector<Ref<const TQChangeAuthor>> authors = builder->documentAuthors();
        if (!authors.empty())
            track->setObjectForKey(Array::make(std::vector<ObjectRef>(authors.begin(), authors.end())),
                                   kTrackChangesAuthorsKey);
        track->setObjectForKey(ObjectRef(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1)),
                               kTrackChangesDisplayModeKey);
        dictionary.setObjectForKey(track, kDocumentDictTrackChangesKey);
        dictionary.setObjectForKey(ObjectRef(TQBool::yes()), kDocumentDictAnnotationsPaneVisibleKey);
    }
    // The view options are copied so that the template's other settings survive. The strip's
    // visibility is written for both answers, so a template that shows the strip does not show it
    // for a file without tracked changes.
    const auto* viewOptions = dictionary.valueForKey<Dictionary>(kDocumentDictViewOptionsKey);
    auto view = viewOptions ? makeRef<Dictionary>(*viewOptions) : Dictionary::make();
    view->setObjectForKey(ObjectRef(builder->trackChangesOn() ? TQBool::yes() : TQBool::no()),
                          kViewTrackChangesStripVisibleKey);
    dictionary.setObjectForKey(view, kDocumentDictViewOptionsKey);
    return true;
}

bool readFromDOCX(TQDocumentImport& import, const QString& path, Error* error) {
    if (!prepare(import, error)) return false;
    TQTextModel& model = *import.textModel;
    // Only the binding direction is wanted from the setup. A template without a setup counts as
    // left to right.
    const auto* setup = import.dictionary->valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey);
    const Ref<TQNoteStreamContainer>& container = model.noteStreamContainer();
    {
        // The importer's own text goes with it, before the package is written.
        TQDXIImporter importer(
            path, {.styleSet = model.styleSet(),
                   .noteStreams = container ? container->streams() : TQNoteStreamList{},
                   .defaultDirection = setup ? setup->bindingDirection() : TQParagraphDirection::leftToRight()});
        if (!importer.runImport()) return importFailed(error, importer.error());
        model.skankyGetMutableAttributedString().setAttributedString(*importer.documentString());
        // The importer was given the container's streams at the start, so its list replaces
        // theirs, where the RTF reader merges two lists.
        if (container) container->setStreams(importer.noteStreams());
        setPaperSize(*import.dictionary, importer.pageSize());
    }
    // The short way out: the imported styles stay as they are, and the model just filled is the
    // result. The runs need their base variation spelled out here because no package reader will
    // do it for them.
    if (import.options.docxAsImported) {
        spellOutBaseVariation(model.skankyGetMutableAttributedString());
        // The environment a read back without shared sets ends with, less its private styles.
        import.environment = makeRef<TQDocumentStyleEnvironment>(model.styleSet());
        return true;
    }
    // Through a package, so that the imported styles are matched as a saved document's are.
    Error archiveError;
    // The dictionary has to be complete by now, with text, streams and paper size, since whatever
    // is not in it cannot come back from the package.
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*import.dictionary, &archiveError);
    // The package holds it all: the imported model is let go before the package is read.
    import.textModel = nullptr;
    import.dictionary = nullptr;
    // From here on model, setup and container refer to objects that may be gone and must not be
    // used. A failure at this point or below leaves the import without a dictionary.
    if (!package)
        return importFailed(
            error,
            Error(archiveError.domain(), archiveError.code(),
                  QStringLiteral("the imported document cannot be written as a package: %1").arg(archiveError.text()),
                  archiveError.userInfo()));
    const Ref<TQTextLanguage> language = TQImportDefaultLanguage();
    Error readError;
    // The environment from the template is replaced by the one this read produces. The matching
    // method is fixed at 0 here, whatever import.options.matchingMethod holds.
    const Ref<Dictionary> dictionary =
        documentDictionaryFromPackageFileWrapper(package,
                                                 {.styleEnvironment = &import.environment,
                                                  .styleSetResolver = import.options.styleSetResolver,
                                                  .matchingMethod = 0,
                                                  .defaultLanguage = language.get(),
                                                  .defaultNominalZoomPercent = import.options.defaultNominalZoomPercent,
                                                  .defaultSpreadMode = import.options.defaultSpreadMode},
                                                 &readError);
    // The reader's domain, code and user information are kept and only the text is prefixed, so
    // callers can still tell the errors apart by code.
    if (!dictionary)
        return importFailed(
            error,
            Error(readError.domain(), readError.code(),
                  QStringLiteral("the imported document does not read back as a package: %1").arg(readError.text()),
                  readError.userInfo()));
    import.dictionary = dictionary;
    import.textModel = TQTextModelCast(dictionary->rawObjectForKey(kDocumentDictTextModelKey));
    return true;
}

bool loadPlainTextFileDataRepresentation(TQDocumentImport& import, const QByteArray& data, Error* error) {
    const TQEncoding* opening = TQEncoding::defaultForPlainTextOpen();
    // The encoding asked for in the options and a fallback both go into the choice. The fallback
    // is the program's default for opening plain text, or RomanMac when there is none.
    const std::int32_t encoding = plainTextEncodingOfData(data, import.options.plainTextEncoding,
                                                          opening ? opening->value() : TQEncodingNumber::RomanMac);
    // The encoding is passed on with the decoded string because it also decides the paragraph
    // direction.
    return loadPlainTextString(import, stringWithFileDataEncoding(data, encoding), encoding, error);
}

bool loadPlainTextString(TQDocumentImport& import, const QString& text, std::int32_t encoding, Error* error) {
    if (!prepare(import, error)) return false;
    TQTextModel& model = *import.textModel;
    const Ref<Dictionary> attributes = initialAttributes(model);
    removeInlineAttributes(*attributes, true);
    // The direction follows from the encoding alone; the characters of the text are not looked at.
    attributes->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithEncodingValue(encoding)),
                                xml_direction);
    // The end-of-text character is added to what was read, so "ab" becomes three characters and an
    // empty file still gives one, which carries the attributes.
    const AttributedString plain(text + QChar(TQEndOfTextCharacter), Ref<const Dictionary>(attributes));
    model.skankyGetMutableAttributedString().setAttributedString(plain);
    return true;
}

bool loadHTMLDataRepresentation(TQDocumentImport& import, const QByteArray& data, Error* error) {
    // The template is needed before the conversion, because its main font goes into the RTF that
    // is written.
    if (!prepare(import, error)) return false;
    // As RTF, in the template's font where the page names none.
    const Ref<const TQCharacterFont> font = resolveMainFont(*initialAttributes(*import.textModel));
    // Without a font or a family name the converter gets an empty family.
    const QString family = font && font->family() ? *font->family() : QString();
    // A failure past this point carries the RTF reader's codes and wording, even though the file
    // was HTML.
    return loadRTFDataRepresentation(import, rtfDataWithHTMLPage(htmlPageOfData(data), family), error);
}

}  // namespace kavrit

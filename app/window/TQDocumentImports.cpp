#include "app/window/TQDocumentImports.h"
#include "app/window/TQKavritDocument.h"

#include "app/controls/TQProgressPanel.h"
#include "app/services/TQStringAdditions.h"

#include "interchange/docx/TQDXIImporter.h"
#include "interchange/opml/TQOPMLImport.h"
#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFParser.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/TQRichTextConversion.h"
#include "model/fileformat/TQStyleSetResolver.h"

#include "model/strings/TQEditGlobalDelegate.h"

#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQDocumentStyleEnvironment.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEncoding.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQPrintInfo.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <atomic>

namespace kavrit {

namespace {

QString importText(const char* text) { return QCoreApplication::translate("TQKavritDocument", text); }

std::atomic<bool> rtfBlock{false};
std::atomic<std::int32_t> rtfEncoding{kTQNoImportEncoding};
std::atomic<std::int32_t> plainTextEncoding{kTQNoImportEncoding};

class NoSharedStyleSets final : public TQStyleSetResolver {
public:
    Ref<TQStyleSet> styleSetWithID(const QString&) const override { return nullptr; }
    Ref<TQStyleSet> defaultStyleSet() const override { return nullptr; }
};

bool fail(Error* error, Error e) {
    TQSetError(error, std::move(e));
    return false;
}

// The template's dictionary made ready for the converted content: a mutable copy without the
// stored selection, and its text model.
struct Prepared {
    Ref<Dictionary> dictionary;
    Ref<TQDocumentStyleEnvironment> environment;
    Ref<TQTextModel> textModel;
};

bool prepare(TQKavritDocument& document, Prepared* prepared, Error* error) {
    const Ref<Dictionary> loaded = loadDefaultTemplateDocumentDictionary(document, &prepared->environment, error);
    if (!loaded) return false;
    prepared->dictionary = makeRef<Dictionary>(*loaded);
    for (const QString& key :
         {kDocumentDictSelectionDocumentPartKey, kDocumentDictSelectionRangeKey, kDocumentDictNewSelectionKey})
        prepared->dictionary->removeObjectForKey(key);
    prepared->textModel = TQTextModelCast(prepared->dictionary->rawObjectForKey(kDocumentDictTextModelKey));
    if (!prepared->textModel) return fail(error, kavritDocumentErrorWithCode(kTQKavritDocumentMissingTextModelError));
    return true;
}

// The attributes of the template text's first character, in the default language.
Ref<Dictionary> initialAttributes(const TQTextModel& model) {
    const AttributedString& text = model.text();
    auto attributes = text.length() > 0 ? makeRef<Dictionary>(*text.attributesAtIndex(0)) : Dictionary::make();
    if (const Ref<TQTextLanguage> language = TQEditGlobalDelegateManager::delegate().defaultLanguage())
        attributes->setObjectForKey(ObjectRef(language), kTextLanguageKey);
    return attributes;
}

void setPaperSize(Dictionary& dictionary, Size paperSize) {
    const auto* current = dictionary.valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey);
    auto setup = current ? current->copy() : TQKavritDocumentSetup::defaultDocumentSetup();
    setup->setPaperSize(paperSize);
    dictionary.setObjectForKey(setup, kDocumentDictDocumentSetupKey);
    const auto* info = dictionary.valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey);
    const Ref<const TQPrintInfo> printInfo = info ? Ref<const TQPrintInfo>(info) : TQPrintInfo::defaultPrintInfo();
    dictionary.setObjectForKey(ObjectRef(printInfo->printInfoBySettingPaperSize(paperSize)), kDocumentDictPrintInfoKey);
}

bool load(TQKavritDocument& document, Prepared& prepared, Error* error) {
    return document.loadDocumentDictionary(*prepared.dictionary, prepared.environment, error);
}

QByteArray readFile(const QString& path, Error* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxReadFileSize) {
        TQSetError(error, Error(kTQCocoaErrorDomain, 260,
                                importText("The file \"%1\" couldn't be opened.").arg(QFileInfo(path).fileName())));
        return {};
    }
    return file.readAll();
}

// The text of an RTFD package: its TXT.rtf.
bool readRTFD(TQKavritDocument& document, const QString& path, Error* error) {
    const QString rtf = QDir(path).filePath(QStringLiteral("TXT.rtf"));
    if (!QFileInfo(path).isDir() || !QFileInfo::exists(rtf))
        return fail(error, kavritDocumentErrorWithCode(kTQKavritDocumentConversionError));
    Error readError;
    const QByteArray data = readFile(rtf, &readError);
    if (readError.isSet()) return fail(error, readError);
    return loadRTFDataRepresentation(document, data, error);
}

}  // namespace

bool TQDocumentImportSettings::rtfOpeningBlock() { return rtfBlock; }
void TQDocumentImportSettings::setRTFOpeningBlock(bool block) { rtfBlock = block; }
std::int32_t TQDocumentImportSettings::tempRTFEncoding() { return rtfEncoding; }
void TQDocumentImportSettings::setTempRTFEncoding(std::int32_t encoding) { rtfEncoding = encoding; }
std::int32_t TQDocumentImportSettings::tempPlainTextEncoding() { return plainTextEncoding; }
void TQDocumentImportSettings::setTempPlainTextEncoding(std::int32_t encoding) { plainTextEncoding = encoding; }

Ref<Dictionary> loadDefaultTemplateDocumentDictionary(TQKavritDocument& document,
                                                      Ref<TQDocumentStyleEnvironment>* environment, Error* error) {
    const QString path = document.host().defaultImportTemplatePath();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        TQSetError(error, Error(kTQKavritDocumentErrorDomain, kTQKavritDocumentNoDefaultTemplateError,
                                kavritDocumentErrorCodeStringForCode(kTQKavritDocumentNoDefaultTemplateError)));
        return nullptr;
    }
    Error readError;
    Ref<FileWrapper> wrapper = FileWrapper::readFromPath(path, &readError);
    if (!wrapper) {
        TQSetError(error, readError);
        return nullptr;
    }
    // A zipped template goes to the reader as it is, as every tool reads a package.
    if (!wrapper->isDirectory() && !isZippedPackageFileWrapper(*wrapper)) {
        TQSetError(error, kavritDocumentErrorWithCodeAndReason(kTQKavritDocumentBadZipError,
                                                               importText("The file is not a zipped package.")));
        return nullptr;
    }
    const NoSharedStyleSets styleSets;
    const TQKavritDocumentPreferences& preferences = document.preferences();
    const Ref<TQTextLanguage> language = TQEditGlobalDelegateManager::delegate().defaultLanguage();
    Ref<Dictionary> dictionary = documentDictionaryFromPackageFileWrapper(
        std::move(wrapper), environment, nullptr, &styleSets, preferences.changedStylesMatchingMethod(), true,
        language.get(), std::int64_t(preferences.defaultNominalZoomPercent()), preferences.defaultSpreadMode(),
        &readError);
    if (!dictionary) TQSetError(error, TQKavritPackageReadError(std::move(readError)));
    return dictionary;
}

bool readImportFromPath(TQKavritDocument& document, const QString& path, const QString& type, Error* error) {
    TQSetError(error, Error());
    if (type == kWordXUTI) return readFromDOCX(document, path, error);
    if (type == kTQRTFDType) return readRTFD(document, path, error);
    if (type == kKavritOPMLFile)
        if (const Error tooLarge = TQOPMLFileSizeError(QFileInfo(path).size()); tooLarge.isSet())
            return fail(error, tooLarge);
    Error readError;
    const QByteArray data = readFile(path, &readError);
    if (readError.isSet()) return fail(error, readError);
    if (type == kTQHTMLType) return loadHTMLDataRepresentation(document, data, error);
    if (type == kKavritOPMLFile) return loadOPMLDataRepresentation(document, data, error);
    if (type == kTQRTFType) {
        if (TQDocumentImportSettings::rtfOpeningBlock()) return false;
        return loadRTFDataRepresentation(document, data, error);
    }
    if (type == kMicrosoftWordUTI) {
        if (data.size() >= 6 && data.startsWith("{\\rtf")) return loadRTFDataRepresentation(document, data, error);
        // Word's binary format has no reader here.
        return fail(error, kavritDocumentErrorWithCode(kTQKavritDocumentConversionError));
    }
    return loadPlainTextFileDataRepresentation(document, data, error);
}

bool loadOPMLDataRepresentation(TQKavritDocument& document, const QByteArray& data, Error* error) {
    Prepared prepared;
    if (!prepare(document, &prepared, error)) return false;
    TQTextModel& model = *prepared.textModel;
    TQOPMLDocumentBuilder builder(model.styleSet(), model.autotitleSetup(), *initialAttributes(model));
    TQOPMLParser parser(data, builder);
    if (!parser.parseOPML()) return fail(error, parser.error());
    model.skankyGetMutableAttributedString().setAttributedString(*builder.documentText());
    return load(document, prepared, error);
}

bool loadRTFDataRepresentation(TQKavritDocument& document, const QByteArray& data, Error* error) {
    Prepared prepared;
    if (!prepare(document, &prepared, error)) return false;
    TQTextModel& model = *prepared.textModel;
    const TQKavritDocumentPreferences& preferences = document.preferences();
    auto builder = makeRef<TQRTFDocumentBuilderImp>(prepared.environment);
    builder->setDefaultAuthorNameColor(preferences.defaultAuthorName(), preferences.defaultAuthorColor());
    builder->setForcedEncoding(TQDocumentImportSettings::tempRTFEncoding());
    builder->setNoteStreamContextForceMatchNoteStreams(Ref<Object>(model.noteStreamContainer()), false);
    builder->setLanguageOverride(
        preferences.ignoreLanguageSettingsForImportedDocuments() ? TQTextLanguage::noneLanguage().get() : nullptr);
    TQProgressPanel& progress = TQProgressPanel::sharedPanel();
    progress.operationDidStart(importText("RTF Import"));
    struct OperationEnd {
        TQProgressPanel& progress;
        ~OperationEnd() { progress.operationDidFinish(); }
    } operationEnd{progress};
    try {
        TQRTFParserImp parser(data, *builder, nullptr, &progress);
        parser.parseRTF();
        builder->buildStylesWithProgressNotifier(&progress);
    } catch (const Exception& e) {
        if (e.name() == kTQRTFUserCanceledException) return fail(error, TQUserCancelledErrorMake());
        return fail(error,
                    kavritDocumentErrorWithCodeAndReason(kTQKavritDocumentRTFParseError,
                                                         e.reason().isEmpty() ? importText("Unknown") : e.reason()));
    }
    // The template's streams, then the builder's new ones.
    if (const Ref<TQNoteStreamContainer>& container = model.noteStreamContainer()) {
        TQNoteStreamList streams = container->streams();
        for (const Ref<TQNoteStream>& stream : builder->noteStreams())
            if (std::find(streams.begin(), streams.end(), stream) == streams.end()) streams.push_back(stream);
        container->setStreams(std::move(streams));
    }
    model.skankyGetMutableAttributedString().setAttributedString(*builder->text());
    setPaperSize(*prepared.dictionary, Size{builder->pageWidth(), builder->pageHeight()});
    Dictionary& dictionary = *prepared.dictionary;
    if (builder->trackChangesOn()) {
        auto track = Dictionary::make();
        track->setObjectForKey(String::with(stringWithTrackChangesMode(1)), kTrackChangesModeKey);
        const auto& authors = builder->changeAuthors();
        if (authors.size() >= 2)
            track->setObjectForKey(Array::make(std::vector<ObjectRef>(authors.begin() + 1, authors.end())),
                                   kTrackChangesAuthorsKey);
        track->setObjectForKey(ObjectRef(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1)),
                               kTrackChangesDisplayModeKey);
        dictionary.setObjectForKey(track, kDocumentDictTrackChangesKey);
        dictionary.setObjectForKey(ObjectRef(TQBool::yes()), kDocumentDictAnnotationsPaneVisibleKey);
    }
    const auto* viewOptions = dictionary.valueForKey<Dictionary>(kDocumentDictViewOptionsKey);
    auto view = viewOptions ? makeRef<Dictionary>(*viewOptions) : Dictionary::make();
    view->setObjectForKey(ObjectRef(builder->trackChangesOn() ? TQBool::yes() : TQBool::no()),
                          kViewTrackChangesStripVisibleKey);
    dictionary.setObjectForKey(view, kDocumentDictViewOptionsKey);
    return load(document, prepared, error);
}

bool readFromDOCX(TQKavritDocument& document, const QString& path, Error* error) {
    Prepared prepared;
    if (!prepare(document, &prepared, error)) return false;
    TQTextModel& model = *prepared.textModel;
    const auto* setup = prepared.dictionary->valueForKey<TQKavritDocumentSetup>(kDocumentDictDocumentSetupKey);
    const Ref<TQNoteStreamContainer>& container = model.noteStreamContainer();
    TQDXIImporter importer(
        path, {.styleSet = model.styleSet(),
               .noteStreams = container ? container->streams() : TQNoteStreamList{},
               .defaultDirection = setup ? setup->bindingDirection() : TQParagraphDirection::leftToRight()});
    if (!importer.runImport()) return fail(error, importer.error());
    model.skankyGetMutableAttributedString().setAttributedString(*importer.documentString());
    if (container) container->setStreams(importer.noteStreams());
    setPaperSize(*prepared.dictionary, importer.pageSize());
    // Through a package, so that the imported styles are matched as a saved document's are.
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*prepared.dictionary, error);
    if (!package) return false;
    const NoSharedStyleSets styleSets;
    const TQKavritDocumentPreferences& preferences = document.preferences();
    const Ref<TQTextLanguage> language = TQEditGlobalDelegateManager::delegate().defaultLanguage();
    Ref<TQDocumentStyleEnvironment> environment;
    const Ref<Dictionary> dictionary = documentDictionaryFromPackageFileWrapper(
        package, &environment, nullptr, &styleSets, 0, false, language.get(),
        std::int64_t(preferences.defaultNominalZoomPercent()), preferences.defaultSpreadMode(), error);
    if (!dictionary) return false;
    return document.loadDocumentDictionary(*dictionary, environment, error);
}

bool loadPlainTextFileDataRepresentation(TQKavritDocument& document, const QByteArray& data, Error* error) {
    std::int32_t encoding = TQDocumentImportSettings::tempPlainTextEncoding();
    if (encoding == kTQNoImportEncoding) {
        const TQEncoding* fallback = TQEncoding::defaultForPlainTextOpen();
        encoding = fallback ? fallback->value() : 1;
    }
    return loadPlainTextString(document, stringWithFileDataEncoding(data, encoding), encoding, error);
}

bool loadPlainTextString(TQKavritDocument& document, const QString& text, std::int32_t encoding, Error* error) {
    Prepared prepared;
    if (!prepare(document, &prepared, error)) return false;
    TQTextModel& model = *prepared.textModel;
    const Ref<Dictionary> attributes = initialAttributes(model);
    removeInlineAttributes(*attributes, true);
    attributes->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithEncodingValue(encoding)),
                                xml_direction);
    const AttributedString plain(text + QChar(TQEndOfTextCharacter), Ref<const Dictionary>(attributes));
    model.skankyGetMutableAttributedString().setAttributedString(plain);
    return load(document, prepared, error);
}

bool loadHTMLDataRepresentation(TQKavritDocument& document, const QByteArray& data, Error* error) {
    Prepared prepared;
    if (!prepare(document, &prepared, error)) return false;
    TQTextModel& model = *prepared.textModel;
    QTextDocument html;
    html.setHtml(QString::fromUtf8(data));
    TQRichText runs;
    for (QTextBlock block = html.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            TQRichTextRun run;
            run.text = fragment.text();
            const QStringList families = format.fontFamilies().toStringList();
            run.postScriptName = families.isEmpty() ? QString() : families.first();
            run.pointSize = format.fontPointSize();
            run.traits = (format.fontWeight() >= QFont::Bold ? kTQRichTextBoldTrait : 0u) |
                         (format.fontItalic() ? kTQRichTextItalicTrait : 0u);
            run.underlineStyle = format.fontUnderline() ? 1 : 0;
            if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor color = format.foreground().color();
                run.foregroundColor = TQColorValue::withRGBA(color.redF(), color.greenF(), color.blueF());
            }
            if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) run.superscript = 1;
            if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) run.superscript = -1;
            runs.push_back(std::move(run));
        }
        if (block.next().isValid()) runs.push_back({.text = QStringLiteral("\n")});
    }
    const Ref<Dictionary> attributes = initialAttributes(model);
    const Ref<const TQParagraphStyle> paragraphStyle(attributes->valueForKey<TQParagraphStyle>(xml_paragraph_style));
    const Ref<const TQCharacterStyle> characterStyle(attributes->valueForKey<TQCharacterStyle>(kCharacterStyleKey));
    const Ref<AttributedString> converted = attributedStringByConvertingToKavritWithCharacterStyleMappings(
        runs, nullptr, paragraphStyle, characterStyle,
        objectCast<const TQParagraphDirection>(attributes->rawObjectForKey(xml_direction)));
    AttributedString& text = model.skankyGetMutableAttributedString();
    // The template's end-of-text character stays.
    text.replaceCharactersInRangeWithAttributedString(Range{0, text.length() > 0 ? text.length() - 1 : 0}, *converted);
    return load(document, prepared, error);
}

}  // namespace kavrit

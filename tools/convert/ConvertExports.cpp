#include "tools/convert/ConvertExports.h"
#include "tools/convert/ConvertPackage.h"

#include "interchange/opml/TQOPMLExport.h"
#include "interchange/opml/TQOPMLImport.h"
#include "interchange/text/TQDocumentVariables.h"
#include "interchange/text/TQPlainTextExporter.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQPageMap.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentOpening.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/strings/TQEditGlobalDelegate.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleModelServices.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQEncoding.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/encoding/TQEncodingNumbers.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace kavrit {

const char* const kTQConvertExportsUsage =
    "       kavrit-convert IN.kavrit OUT.txt [--encoding NAME] [--urls] [--no-notes]\n"
    "       kavrit-convert IN.kavrit OUT.opml [--no-content] [--urls]\n"
    "       kavrit-convert IN.opml OUT.kavrit\n"
    "\n"
    "Writes a document as plain text (in the encoding NAME, default UTF8: a name such as\n"
    "Roman-Windows, Hebrew-Mac, Unicode, or UTF-8, UTF-16LE, CP1252, MacRoman, MacHebrew; the notes\n"
    "after the text unless --no-notes) or its outline as OPML with the text under each heading\n"
    "(none with --no-content), hyperlinks followed by their URLs with --urls; or reads an OPML\n"
    "outline into a document.\n";

namespace {

struct Failure {
    QString reason;
};

bool hasSuffix(const QString& path, const char* suffix) {
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// A document opened, laid out when its references need page numbers.
struct OpenedForExport {
    TQOpenedDocument document;
    std::unique_ptr<TQDocumentInfoVariableProvider> variables;
    std::unique_ptr<TQPageMap> pageMap;
    std::unique_ptr<TQDocumentFlow> flow;
    const TQXReferenceResolver* resolver() const { return flow ? flow->xrefMap().get() : nullptr; }
};

void open(const QString& path, OpenedForExport* opened) {
    Error error;
    if (!openKavritDocument(path, &opened->document, &error))
        throw Failure{QStringLiteral("%1: %2").arg(path, error.text())};
    const Dictionary* dictionary = opened->document.dictionary.get();
    opened->variables = std::make_unique<TQDocumentInfoVariableProvider>(Ref<const TQKavritDocumentInfo>(
        dictionary ? dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey) : nullptr));
    if (opened->document.textModel->text().string().contains(QChar(TQReferenceCharacter))) {
        opened->pageMap = std::make_unique<TQPageMap>();
        opened->pageMap->setPaperSize(opened->document.paperSize, false);
        opened->flow = std::make_unique<TQDocumentFlow>(*opened->document.textModel, *opened->pageMap);
        opened->flow->flowOwner().setVariableProvider(opened->variables.get());
        (void)opened->flow->flowUntilSettled();
    }
}

void writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Failure{QStringLiteral("%1: %2").arg(path, file.errorString())};
}

// The options of the command line.
struct ExportOptions {
    std::int32_t encoding = TQEncodingNumber::UTF8;
    bool urls = false;
    bool notes = true;
    bool content = true;
};

void exportPlainText(const QString& in, const QString& out, const ExportOptions& options) {
    OpenedForExport opened;
    open(in, &opened);
    const TQTextModel& model = *opened.document.textModel;
    TQPlainTextExporter exporter(model.text(), model.autotitleSetup().get(), nullptr, opened.resolver(),
                                 options.notes ? model.noteStreamContainer().get() : nullptr,
                                 {.doListAttributes = true, .includeURLWithHyperlinks = options.urls});
    writeAtomically(out, exporter.producePlainText(opened.variables.get(), nullptr, options.encoding,
                                                   kTQNoMappingQuestion, TQPlainTextLastCharacter::drop));
}

void exportOPML(const QString& in, const QString& out, const ExportOptions& options) {
    OpenedForExport opened;
    open(in, &opened);
    const TQTextModel& model = *opened.document.textModel;
    TQOPMLExporter exporter(QFileInfo(out).completeBaseName(), model.text(), model.autotitleSetup().get(), nullptr,
                            opened.resolver(), model.noteStreamContainer().get(), opened.variables.get(),
                            {.exportContent = options.content, .includeURLWithHyperlinks = options.urls});
    writeAtomically(out, exporter.produceOpmlWithProgressIndicator(nullptr));
}

void importOPML(const QString& in, const QString& out) {
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly)) throw Failure{QStringLiteral("%1: %2").arg(in, file.errorString())};
    if (file.size() > kMaxReadFileSize)
        throw Failure{QStringLiteral("%1: larger than %2 bytes").arg(in).arg(kMaxReadFileSize)};
    const QByteArray data = file.readAll();

    // The text's styles belong to the document's style set (built-in styles are in none).
    const Ref<TQStyleSet> styleSet = TQEditGlobalDelegateManager::delegate().getDefaultStyleSet();
    Ref<TQStyle> character = styleSet->getDefaultCharacterStyle(false);
    if (!character) {
        character = makeRef<TQCharacterStyle>();
        styleSet->addCharacterStyle(character);
        styleSet->setDefaultCharacterStyle(character.get());
    }
    Ref<TQStyle> paragraph = styleSet->getDefaultParagraphStyle(false);
    if (!paragraph) {
        paragraph = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
        styleSet->addParagraphStyle(paragraph);
        styleSet->setDefaultParagraphStyle(paragraph.get());
    }
    const auto setup = makeRef<TQAutotitleSetup>(styleSet.get());
    const Ref<const AttributedString> empty = TQStyleModelServices::emptyModelText(character, paragraph);
    // With the section and page styles a document text starts with.
    auto initial = makeRef<Dictionary>(*empty->attributesAtIndex(0));
    Ref<TQStyle> section = styleSet->getDefaultSectionStyle(true);
    if (!section) section = makeRef<TQSectionStyle>(QStringLiteral("Sec. style"));
    initial->setObjectForKey(ObjectRef(TQColumnOrder::leftToRight()), kColumnOrderKey);
    initial->setObjectForKey(section, kSectionStyleKey);
    initial->setObjectForKey(
        makeRef<TQPageStyle>(QStringLiteral("Page style"), ObjectRef(paragraph), ObjectRef(character)), kPageStyleKey);
    TQOPMLDocumentBuilder builder(styleSet, setup, *initial);
    TQOPMLParser parser(data, builder);
    if (!parser.parseOPML())
        throw Failure{QStringLiteral("%1: not a readable OPML file: %2").arg(in, parser.error().text())};

    const auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{}, TQFloat::floatWithNumber(60),
                                                          TQBool::yes(), TQBool::no(), nullptr, nullptr);
    const auto model = makeRef<TQTextModel>(*builder.documentText(), container, setup, styleSet, nullptr, nullptr,
                                            TQIndexList{}, nullptr, 0);
    auto dictionary = Dictionary::make();
    dictionary->setObjectForKey(model, kDocumentDictTextModelKey);
    dictionary->setObjectForKey(TQKavritDocumentSetup::defaultDocumentSetup(), kDocumentDictDocumentSetupKey);
    Error error;
    if (!TQConvertWritePackage(*dictionary, out, &error))
        throw Failure{QStringLiteral("%1: %2").arg(out, error.text())};
}

}  // namespace

std::optional<std::int32_t> TQConvertEncodingForName(const QString& name) {
    struct Alias {
        const char* name;
        std::int32_t value;
    };
    static constexpr Alias kAliases[] = {
        {"UTF-8", TQEncodingNumber::UTF8},          {"UTF-16LE", TQEncodingNumber::Unicode},
        {"UTF-16", TQEncodingNumber::Unicode},      {"CP1252", TQEncodingNumber::RomanWindows},
        {"MacRoman", TQEncodingNumber::RomanMac},   {"MacHebrew", TQEncodingNumber::HebrewMac},
        {"MacArabic", TQEncodingNumber::ArabicMac},
    };
    for (const Alias& alias : kAliases)
        if (name.compare(QLatin1String(alias.name), Qt::CaseInsensitive) == 0) return alias.value;
    for (const TQEncoding* encoding : TQEncoding::allInstances()) {
        // Import only: detection has no export form.
        if (encoding->value() == TQEncodingNumber::AutoDetect) continue;
        if (name.compare(encoding->tqxmlValue(), Qt::CaseInsensitive) == 0) return encoding->value();
    }
    return std::nullopt;
}

std::optional<int> runConvertExport(const QStringList& arguments, QString& out, QString& err) {
    (void)out;
    if (arguments.size() < 2) return std::nullopt;
    const QString& in = arguments[0];
    const QString& target = arguments[1];
    const bool fromDocument = !hasSuffix(in, ".opml") && !hasSuffix(in, ".rtf") && !hasSuffix(in, ".docx");
    const bool text = fromDocument && hasSuffix(target, ".txt");
    const bool toOPML = fromDocument && hasSuffix(target, ".opml");
    const bool fromOPML = hasSuffix(in, ".opml");
    if (!text && !toOPML && !fromOPML) return std::nullopt;
    if (in.startsWith(u'-') || target.startsWith(u'-')) return std::nullopt;
    ExportOptions options;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (text && option == u"--encoding" && i + 1 < arguments.size()) {
            const std::optional<std::int32_t> named = TQConvertEncodingForName(arguments[++i]);
            if (!named) {
                err += QStringLiteral("kavrit-convert: unknown encoding %1\n").arg(arguments[i]);
                return 2;
            }
            options.encoding = *named;
        } else if ((text || toOPML) && option == u"--urls") {
            options.urls = true;
        } else if (text && option == u"--no-notes") {
            options.notes = false;
        } else if (toOPML && option == u"--no-content") {
            options.content = false;
        } else {
            return 2;
        }
    }
    try {
        if (text)
            exportPlainText(in, target, options);
        else if (toOPML)
            exportOPML(in, target, options);
        else
            importOPML(in, target);
    } catch (const Failure& failure) {
        err += failure.reason + u'\n';
        return 1;
    }
    return 0;
}

}  // namespace kavrit

/*
 * Writes an opened document as plain text or OPML. Both exports first prepare the document, which
 * lays it out if its text holds references, so that the exporter can be given a resolver. Plain
 * text then has its paragraph ends converted, is checked for characters the encoding lacks, and is
 * encoded; OPML comes from its exporter as finished bytes. Both end in one atomic write, and
 * anything that fails before it leaves the output untouched. Line endings are shared work between
 * this code and the Windows code pages' converters, so the steps that handle them must be changed
 * together.
 */
#include "tools/convert/ConvertExports.h"
#include "tools/convert/ConvertPackage.h"

#include "interchange/opml/TQOPMLExport.h"
#include "interchange/text/TQDocumentVariables.h"
#include "interchange/text/TQPlainTextExporter.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQPageMap.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQKavritDocumentOpening.h"
#include "model/vocabulary/TQEncoding.h"

#include "base/encoding/TQEncodingNumbers.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace kavrit {

namespace {

// A document opened, laid out when its references need page numbers.
struct OpenedForExport {
    TQOpenedDocument document;
    // Declared before the flow, which is handed this pointer and the page map: members are
    // destroyed in reverse order, so the flow goes first.
    std::unique_ptr<TQDocumentInfoVariableProvider> variables;
    std::unique_ptr<TQPageMap> pageMap;
    std::unique_ptr<TQDocumentFlow> flow;
    // Null when no layout was needed. The resolver belongs to the flow, so it is used while this
    // struct lives.
    const TQXReferenceResolver* resolver() const { return flow ? flow->xrefMap().get() : nullptr; }
};

void prepare(const TQOpenedDocument& document, OpenedForExport* opened) {
    opened->document = document;
    const Dictionary* dictionary = opened->document.dictionary.get();
    // Without a dictionary the provider is made with null document information.
    opened->variables = std::make_unique<TQDocumentInfoVariableProvider>(Ref<const TQKavritDocumentInfo>(
        dictionary ? dictionary->valueForKey<TQKavritDocumentInfo>(kDocumentDictDocumentInfoKey) : nullptr));
    // Layout is the costly step, so a text without a single reference character skips it.
    if (opened->document.textModel->text().string().contains(QChar(TQReferenceCharacter))) {
        opened->pageMap = std::make_unique<TQPageMap>();
        opened->pageMap->setPaperSize(opened->document.paperSize, false);
        opened->flow = std::make_unique<TQDocumentFlow>(*opened->document.textModel, *opened->pageMap);
        // The provider has to be set before the flow runs, so that it is there while the text is
        // laid out.
        opened->flow->flowOwner().setVariableProvider(opened->variables.get());
        (void)opened->flow->flowUntilSettled();
    }
}

void writeAtomically(const QString& path, const QByteArray& bytes) {
    Error failure;
    if (!AtomicFileWriter::writeWhole(path, bytes, &failure)) throw TQConvertFailure{failure.text()};
}

// The buffer with its paragraph ends (CR) in the asked line ending; the Windows code pages' converters
// write a CR as CR LF themselves.
TQPlainTextBuffer withLineEndings(const TQPlainTextBuffer& buffer, std::int32_t encoding, TQConvertLineEnding ending) {
    TQPlainTextBuffer out;
    // For such an encoding an LF added here would come out as CR LF LF, so CR LF is left to the
    // converter.
    const bool converterAddsLF = TQEncodingWritesCRLF(encoding);
    for (std::size_t i = 0; i < buffer.length(); ++i) {
        const char16_t unit = buffer.units()[i];
        const bool rtl = buffer.directions()[i] != 0;
        if (unit != u'\r') {
            out.addUnicode(unit, rtl);
        } else if (ending == TQConvertLineEnding::lf) {
            out.addUnicode(u'\n', rtl);
        } else {
            // Written for both cr and crlf. When cr is asked for and the converter adds an LF,
            // TQConvertWritePlainText takes it out again after encoding.
            out.addUnicode(u'\r', rtl);
            if (ending == TQConvertLineEnding::crlf && !converterAddsLF) out.addUnicode(u'\n', rtl);
        }
    }
    return out;
}

// The characters the encoding cannot hold: where writing them as "?" and as a space differ.
qsizetype lostCharacters(const TQPlainTextBuffer& buffer, std::int32_t encoding) {
    // These two hold every character, so there is no need to encode twice.
    if (encoding == TQEncodingNumber::UTF8 || encoding == TQEncodingNumber::Unicode) return 0;
    const QByteArray question = buffer.getDataForEncoding(encoding, kTQNoMappingQuestion);
    const QByteArray space = buffer.getDataForEncoding(encoding, kTQNoMappingSpace);
    qsizetype lost = 0;
    if (question.size() == space.size()) {
        for (qsizetype i = 0; i < question.size(); ++i) lost += question[i] != space[i] ? 1 : 0;
    } else {
        // With different sizes the bytes no longer line up, so the surplus of "?" is counted
        // instead, and at least 1 is reported because a difference is itself a loss.
        lost = std::max<qsizetype>(1, question.count('?') - space.count('?'));
    }
    return lost;
}

QString encodingName(std::int32_t value) {
    for (const TQEncoding* encoding : TQEncoding::allInstances())
        if (encoding->value() == value) return encoding->tqxmlValue();
    // A value the vocabulary does not know is shown as its number, so a message can still name it.
    return QString::number(value);
}

void exportOPML(const TQOpenedDocument& document, const QString& out, const TQConvertTextOptions& options) {
    OpenedForExport opened;
    prepare(document, &opened);
    const TQTextModel& model = *opened.document.textModel;
    // The outline's title is the output file's name without its folder and last extension.
    TQOPMLExporter exporter(QFileInfo(out).completeBaseName(), model.text(), model.autotitleSetup().get(), nullptr,
                            opened.resolver(), model.noteStreamContainer().get(), opened.variables.get(),
                            {.exportContent = options.content, .includeURLWithHyperlinks = options.urls});
    writeAtomically(out, exporter.produceOpmlWithProgressIndicator(nullptr));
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
    // The aliases come before the vocabulary's own names and win over them; both are compared
    // without regard to case.
    for (const Alias& alias : kAliases)
        if (name.compare(QLatin1String(alias.name), Qt::CaseInsensitive) == 0) return alias.value;
    for (const TQEncoding* encoding : TQEncoding::allInstances()) {
        // Import only: detection has no export form.
        if (encoding->value() == TQEncodingNumber::AutoDetect) continue;
        if (name.compare(encoding->tqxmlValue(), Qt::CaseInsensitive) == 0) return encoding->value();
    }
    return std::nullopt;
}

QString TQConvertWritePlainText(const TQOpenedDocument& document, const QString& out,
                                const TQConvertTextOptions& options) {
    OpenedForExport opened;
    prepare(document, &opened);
    const TQTextModel& model = *opened.document.textModel;
    // Null in place of the note container is what leaves the notes out.
    TQPlainTextExporter exporter(model.text(), model.autotitleSetup().get(), nullptr, opened.resolver(),
                                 options.notes ? model.noteStreamContainer().get() : nullptr,
                                 {.doListAttributes = true, .includeURLWithHyperlinks = options.urls});
    const TQPlainTextBuffer buffer = withLineEndings(
        exporter.producePlainTextBuffer(opened.variables.get(), nullptr, TQPlainTextLastCharacter::drop),
        options.encoding, options.lineEnding);
    // Counted before anything is written, so a refusal leaves an existing output file as it was.
    const qsizetype lost = lostCharacters(buffer, options.encoding);
    if (lost > 0 && !options.lossy)
        throw TQConvertFailure{QStringLiteral("%1: the encoding %2 cannot hold %3 of the text's characters; nothing "
                                              "was written (--lossy writes each of them as \"?\", --encoding UTF-8 "
                                              "keeps them all)")
                                   .arg(out, encodingName(options.encoding))
                                   .arg(lost)};
    QByteArray bytes = buffer.getDataForEncoding(options.encoding, kTQNoMappingQuestion);
    // The converter wrote each CR as CR LF; the LF is removed here, as the buffer could not
    // prevent it.
    if (options.lineEnding == TQConvertLineEnding::cr && TQEncodingWritesCRLF(options.encoding))
        bytes.replace("\r\n", "\r");
    writeAtomically(out, bytes);
    if (lost == 0) return {};
    return QStringLiteral("%1: %2 characters the encoding %3 cannot hold were written as \"?\"")
        .arg(out)
        .arg(lost)
        .arg(encodingName(options.encoding));
}

// Of the options only content and urls have an effect here; encoding, line ending, lossy and notes
// are not read.
void TQConvertWriteOPML(const TQOpenedDocument& document, const QString& out, const TQConvertTextOptions& options) {
    exportOPML(document, out, options);
}

}  // namespace kavrit

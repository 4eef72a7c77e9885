/*
 * Flows a document in a document model without a window and appends the text of one of its indexes
 * to the caller's output. The arguments are settled first, so a usage error returns 2 before the
 * document is opened. The opened document's dictionary then supplies both the print info the owner
 * hands out and the content the model loads. The index is chosen before the flow, so a wrong name
 * costs no layout, and its text is generated after it, because the locators are read from laid-out
 * pages.
 */
#include "tools/index/IndexTool.h"

#include "startup/front/ProgramTexts.h"

#include "controller/TQDocumentIndexRecords.h"
#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"
#include "controller/TQKavritDocumentModelOwner.h"

#include "index/TQIndexText.h"

#include "interchange/open/TQDocumentOpening.h"

#include "model/content/TQIndex.h"

#include "model/fileformat/TQDocumentDictionary.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQPrintInfo.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

namespace {

// The model asks its owner for the print info, so this owner holds the document's own and hands it
// back.
class IndexDocument final : public TQQuietDocumentModelOwner {
public:
    Ref<const TQPrintInfo> printInfo;
    Ref<const TQPrintInfo> printInfoForDocumentModel(TQKavritDocumentModel&) override { return printInfo; }
};

}  // namespace

int runKavritIndex(const QStringList& arguments, QString& out, QString& err) {
    QStringList positional;
    for (const QString& argument : arguments) {
        // The comma expression appends the text first and then yields the exit status.
        if (argument == u"--help" || argument == u"-h") return out += QString::fromLatin1(kKavritIndexUsage), 0;
        if (argument == u"--version")
            return out += QStringLiteral("kavrit-index %1\n").arg(QLatin1String(KAVRIT_VERSION)), 0;
        // A lone "-" is one character long and so passes as a document name.
        if (argument.startsWith(u'-') && argument.size() > 1)
            return err += QStringLiteral("kavrit-index: unknown option %1\n").arg(argument) +
                          QString::fromLatin1(kKavritIndexUsage),
                   2;
        positional << argument;
    }
    if (positional.isEmpty() || positional.size() > 2) return err += QString::fromLatin1(kKavritIndexUsage), 2;

    TQOpenedDocument document;
    Error error;
    if (!openKavritDocument(positional[0], {}, &document, &error)) {
        err += QStringLiteral("kavrit-index: %1\n").arg(error.text());
        return 1;
    }
    IndexDocument owner;
    owner.printInfo = Ref<const TQPrintInfo>(document.dictionary->valueForKey<TQPrintInfo>(kDocumentDictPrintInfoKey));
    // The model starts with just an end-of-text character; the document's content comes with
    // loadDocumentDictionary.
    const auto model = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                                      TQInertPartEditorMakers());
    model->setOwner(&owner);
    // The document is flowed once: no shaping is kept for a later flow.
    model->setKeptShapingBytes(0);
    int status = 0;
    // The steps run in a lambda so that an early return still reaches the setOwner(nullptr) below.
    [&] {
        if (!model->loadDocumentDictionary(*document.dictionary, nullptr)) {
            err += QStringLiteral("kavrit-index: %1: the document has no text model\n").arg(positional[0]);
            status = 1;
            return;
        }
        const auto& indexes = model->textModel().documentIndexes();
        const Ref<const TQIndex>* chosen = indexes.empty() ? nullptr : &indexes.front();
        if (positional.size() == 2) {
            chosen = nullptr;
            bool number = false;
            // The argument is tried as a number and as a name together, and the first match in
            // document order wins. "2" picks the second index, unless the first one is named "2".
            const qsizetype n = positional[1].toLongLong(&number);
            for (qsizetype i = 0; i < qsizetype(indexes.size()) && !chosen; ++i) {
                const Ref<const AttributedString> name = indexes[std::size_t(i)]->name();
                QString plain = name ? name->string() : QString();
                // A stored name may end with the end-of-text character, which would keep it from
                // equalling the typed one.
                if (plain.endsWith(QChar(TQEndOfTextCharacter))) plain.chop(1);
                if ((number && n == i + 1) || plain == positional[1]) chosen = &indexes[std::size_t(i)];
            }
        }
        if (!chosen) {
            err += positional.size() == 2
                       ? QStringLiteral("kavrit-index: %1: no index %2\n").arg(positional[0], positional[1])
                       : QStringLiteral("kavrit-index: %1: the document has no index\n").arg(positional[0]);
            status = 1;
            return;
        }
        model->textNeedsReflow();
        model->reflowIfNeeded();
        TQDocumentIndexRecords& records = model->indexRecords();
        const Ref<AttributedString> text =
            records.generateIndexString(**chosen, records.indexLocatorsMap(), Dictionary(), false, false);
        for (const QString& line : TQIndexTextLines(*text)) out += line + u'\n';
    }();
    // The owner is a local of this function, so the model lets go of it before both are destroyed.
    model->setOwner(nullptr);
    return status;
}

}  // namespace kavrit

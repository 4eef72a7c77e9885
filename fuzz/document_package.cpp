// fuzz-libs: startup model_fileformat
// A whole document from outside: the input is a zipped package (unzipped within the document's
// decode budget), a gzip "main.xml.gz" or a "main.xml", read into a document dictionary with every
// content kind of the program; the pictures of the text are then decoded within the same budget.
// Reading either fails with an error or gives a dictionary; nothing crashes or leaks.
#include "startup/KavritStartUp.h"

#include "model/fileformat/TQDocumentDictionary.h"

#include "model/content/TQInlineImage.h"
#include "model/content/TQTextModel.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    // Private defaults with a budget of 32 MiB a document, so that inputs that pass it fail fast.
    static QTemporaryDir folder;
    UserDefaults::setStandardDefaultsFile(folder.filePath(QStringLiteral("defaults")));
    UserDefaults::standardUserDefaults().setIntegerForKey(std::int64_t(32) << 20,
                                                          QString::fromLatin1(kDocumentDecodeBudgetKey));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Ref<const FileWrapper> package;
    if (bytes.startsWith("PK")) {
        const Ref<DecodeBudget> budget = DecodeBudget::forDocument();
        try {
            package = fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(bytes), {.budget = budget.get()});
        } catch (const Exception&) {
            return 0;
        }
    } else {
        const auto folder = FileWrapper::directoryWithFileWrappers({});
        folder->addRegularFileWithContents(bytes, bytes.startsWith("\x1F\x8B") ? QStringLiteral("main.xml.gz")
                                                                               : QStringLiteral("main.xml"));
        package = folder;
    }
    Error error;
    const Ref<Dictionary> dictionary =
        documentDictionaryFromPackageFileWrapper(package, {.applyDefaults = true}, &error);
    if (!dictionary) {
        if (!error.isSet()) std::abort();
        return 0;
    }
    const auto* model = dictionary->valueForKey<TQTextModel>(kDocumentDictTextModelKey);
    if (!model) return 0;
    const AttributedString& text = model->text();
    const QString string = text.string();
    for (qsizetype at = 0; (at = string.indexOf(QChar(TQGraphicObjectCharacter), at)) >= 0; ++at)
        if (const auto* picture =
                objectCast<const TQInlineImage>(text.attributeAtIndex(kInlineElementObjectKey, at).get()))
            if (picture->imageData()) (void)picture->imageData()->image();
    return 0;
}

}  // namespace kavrit

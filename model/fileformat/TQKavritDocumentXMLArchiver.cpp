/*
 * Archives document dictionaries as packages and reads them back with their styles matched. A read
 * goes through readPackage, which sets up one unarchiver; the unarchiver's start and end hooks for
 * the archive element install and remove the style context around the parsing.
 * unarchivedRootObjectWithFileWrapper reads once, and when no style environment came out it passes
 * the result through the writer and reads that. It then completes the environment, so that a
 * dictionary is handed out together with one.
 */
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"

#include "model/fileformat/TQDocumentDictionary.h"

#include "base/Log.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include <utility>

namespace kavrit {

namespace {

const QString kReader = QStringLiteral("TQKavritDocumentXMLUnarchiver");

// One read of a package.
struct PackageRead {
    Ref<Dictionary> dictionary;
    Ref<TQDocumentStyleEnvironment> environment;
    std::int64_t delta = 0;
    // Set whenever dictionary is null: readPackage supplies a bad-structure error where the reader
    // reported none.
    Error error;
};

PackageRead readPackage(Ref<const FileWrapper> wrapper, std::int32_t matchingMethod,
                        const TQStyleSetResolver* resolver) {
    // Each read decodes within a budget of its own (its pictures keep taking from it).
    auto reader = std::make_unique<TQKavritDocumentXMLUnarchiver>();
    reader->setDecodeBudget(DecodeBudget::forDocument());
    reader->initWithFileWrapper(std::move(wrapper));
    reader->setStyleSetResolver(resolver);
    reader->setRootBuilder(TQXMLDictionaryBuilder::builderWithElementBuilders(documentDictionaryBuildersDict()));
    reader->setMatchingMethod(matchingMethod);
    // The resolver and the matching method must be set before this call, because
    // archiveElementStart uses both while the archive is being parsed.
    const ObjectRef root = reader->unarchiveRootObject();
    PackageRead read;
    read.environment = reader->styleEnvironment();
    read.delta = reader->formatVersionDelta();
    read.error = reader->error();
    if (const auto* dictionary = objectCast<const Dictionary>(root.get())) {
        // The copy gives the caller a dictionary of its own that it may change; the root is only
        // seen as const.
        read.dictionary = makeRef<Dictionary>(*dictionary);
    } else if (!read.error.isSet()) {
        // A package without an archive reads as nothing: that is a broken document, not success.
        read.error = Error(TQXMLUnarchiverErrorDomain, TQXMLUnarchiver::kBadDocumentStructure,
                           TQXMLUnarchiver::stringFromErrorCode(TQXMLUnarchiver::kBadDocumentStructure));
    }
    return read;
}

}  // namespace

// ---- Writer

Ref<const Dictionary> TQKavritDocumentXMLArchiver::customArchiveAttributes() const {
    // Without an ID the attribute is left out. archiveElementStart then makes no environment, and
    // that is the sign on which the reader writes the package again.
    if (styleSetID_.isEmpty()) return nullptr;
    return makeRef<Dictionary>(
        std::initializer_list<Dictionary::Entry>{{kTQStyleSetIDArchiveAttribute, box(styleSetID_)}});
}

Ref<FileWrapper> TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(const Dictionary& dictionary,
                                                                                        Error* error) {
    if (error) *error = Error();
    // The entries reading adds are never stored.
    Dictionary stored;
    for (const auto& [key, value] : dictionary)
        if (key != kDocumentDictSelectionDocumentPartKey && key != kDocumentDictSelectionRangeKey)
            stored.setObjectForKey(value, key);
    TQKavritDocumentXMLArchiver archiver;
    // A text model without a style set leaves the ID empty, so even a rewritten package can lack
    // the attribute.
    if (const Ref<TQStyleSet> set = TQDocumentTextModelStyleSet(dictionary)) archiver.setStyleSetID(set->stylesetID());
    try {
        archiver.encodeRootObject(stored);
        archiver.makeMainBuffer();
    } catch (const Exception& e) {
        TQSetError(error, Error(kTQKavritDocumentArchiveErrorDomain, kTQKavritDocumentUnwritableContentError,
                                QStringLiteral("The document could not be saved: %1").arg(e.reason())));
        return {};
    }
    // The count is final only once the content has been encoded. With 2 placeholders lacking their
    // objects the caller gets null and a text ending in "2 inline objects are missing", although
    // encoding threw nothing.
    if (const std::size_t invalid = archiver.invalidPlaceholderCount(); invalid != 0) {
        TQSetError(
            error,
            Error(kTQKavritDocumentArchiveErrorDomain, kTQKavritDocumentInvalidPlaceholdersError,
                  QStringLiteral("The document could not be saved: %1 inline objects are missing").arg(invalid)));
        return {};
    }
    return archiver.makeFileWrapper(false);
}

// ---- Reader

TQKavritDocumentXMLUnarchiver::~TQKavritDocumentXMLUnarchiver() { uninstall(); }

// Runs at the end of the archive element and again from the destructor, where the flag makes it do
// nothing the second time. The destructor's call matters when parsing stops before that end, since
// the context would otherwise stay installed on the thread. styleEnvironment_ is kept, because
// readPackage fetches it after parsing.
void TQKavritDocumentXMLUnarchiver::uninstall() {
    if (!installed_) return;
    installed_ = false;
    styleEnvironment_->uninstallAsContext();
}

void TQKavritDocumentXMLUnarchiver::archiveElementStart(const Ref<const Dictionary>& attributes) {
    const auto* styleSetID = attributes ? attributes->valueForKey<String>(kTQStyleSetIDArchiveAttribute) : nullptr;
    // A start that comes while a context is installed is ignored, so one uninstall is enough to
    // balance it.
    if (!styleSetID || styleSetID->string().isEmpty() || installed_) return;
    // An unknown ID still gives an environment, only one with a null set. It therefore causes no
    // second read.
    Ref<TQStyleSet> styleSet = styleSetResolver_ ? styleSetResolver_->styleSetWithID(styleSetID->string()) : nullptr;
    styleEnvironment_ = makeRef<TQDocumentStyleEnvironment>(std::move(styleSet));
    // Method 1 installs the context with 0 and any other value with 1, so the default method 0
    // passes 1.
    styleEnvironment_->installAsContext(matchingMethod_ == 1 ? 0 : 1);
    installed_ = true;
}

void TQKavritDocumentXMLUnarchiver::archiveElementEnd() { uninstall(); }

Ref<Dictionary> TQKavritDocumentXMLUnarchiver::unarchivedRootObjectWithFileWrapper(
    Ref<const FileWrapper> wrapper, std::int32_t matchingMethod, std::int64_t* formatVersionDelta,
    Ref<TQDocumentStyleEnvironment>* styleEnvironment, const TQStyleSetResolver* styleSetResolver, Error* error) {
    PackageRead read = readPackage(std::move(wrapper), matchingMethod, styleSetResolver);
    if (read.dictionary && !read.environment) {
        // Without a style set ID the styles were not matched: write the package again, now with
        // the text model's ID, and read that. The first read's delta is the file's own.
        Error writeError;
        if (const Ref<FileWrapper> again =
                TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(*read.dictionary, &writeError)) {
            // With no resolver the ID written a moment ago finds no set. The environment comes
            // back without one and takes the text model's own set below.
            PackageRead second = readPackage(again, matchingMethod, nullptr);
            if (second.dictionary) {
                second.delta = read.delta;
                read = std::move(second);
            } else {
                TQLog_imp(1, "%1: second read failed, styles kept as read: %2", kReader, second.error.text());
            }
        } else {
            TQLog_imp(1, "%1: package not written again, styles kept as read: %2", kReader, writeError.text());
        }
    }
    if (read.dictionary) {
        // Looked up after the possible second read, so that it belongs to the dictionary that is
        // handed out.
        const Ref<TQStyleSet> modelSet = TQDocumentTextModelStyleSet(*read.dictionary);
        const auto fallbackSet = [&]() -> Ref<TQStyleSet> {
            if (modelSet) return modelSet;
            TQLog_imp(1, "%1 no style set encoded in text model", kReader);
            return styleSetResolver ? styleSetResolver->defaultStyleSet() : Ref<TQStyleSet>();
        };
        // Still null when the second read failed, the package could not be written again, or the
        // rewritten one had no ID either.
        if (!read.environment) {
            TQLog_imp(1, "%1 no style context...", kReader);
            read.environment = makeRef<TQDocumentStyleEnvironment>(fallbackSet());
        }
        if (!read.environment->styleSet()) read.environment->setStyleSet(fallbackSet());
        // Must follow the choice of the set, since its related styles are what is taken out of the
        // environment. With no set from the model or the resolver, nothing is subtracted.
        if (const Ref<TQStyleSet> set = read.environment->styleSet())
            read.environment->subtractWithSet(*set->allRelatedStyles());
    }
    if (styleEnvironment) *styleEnvironment = read.dictionary ? read.environment : Ref<TQDocumentStyleEnvironment>();
    if (formatVersionDelta) *formatVersionDelta = read.delta;
    // A dictionary counts as success: the error is then cleared even if the reader had set one.
    // The delta above is given out in both cases.
    if (error) *error = read.dictionary ? Error() : read.error;
    return read.dictionary;
}

}  // namespace kavrit

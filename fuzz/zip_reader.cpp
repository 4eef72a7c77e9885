// fuzz-libs: startup base_zip
// Zip archives from outside: the accessor lists and reads every entry, and unzipping into a file
// wrapper either fails cleanly or gives a tree that zips and unzips to itself.
#include "startup/KavritStartUp.h"

#include "base/zip/TQFileWrapperAdditions.h"
#include "base/zip/TQZipAccessor.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

namespace {

bool sameTree(const FileWrapper& a, const FileWrapper& b) {
    if (a.kind() != b.kind() || a.regularFileContents() != b.regularFileContents() ||
        a.fileWrappers().size() != b.fileWrappers().size())
        return false;
    for (const auto& [name, child] : a.fileWrappers()) {
        Ref<FileWrapper> other = b.fileWrapperNamed(name);
        if (!FileWrapper::isValidChildName(name) || !other || !sameTree(*child, *other)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    Ref<TQZipAccessor> accessor = TQZipAccessor::withZipData(bytes);
    if (const std::optional<QStringList> names = accessor->fileList(nullptr)) {
        for (const QString& name : *names) {
            const std::optional<QByteArray> first = accessor->fileWithPath(name, nullptr);
            if (first && accessor->fileWithPath(name, nullptr) != first) std::abort();
        }
    }

    Ref<FileWrapper> unzipped;
    try {
        unzipped = fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(bytes));
    } catch (const Exception&) {
        return 0;
    }
    Ref<FileWrapper> again = fileWrapperByUnzipping(*fileWrapperByZipping(*unzipped));
    if (!sameTree(*unzipped, *again)) std::abort();
    return 0;
}

}  // namespace kavrit

/*
 * Holds one minizip handle from constructor to destructor and maps minizip's results to the
 * reader's own. On a closed reader the calls fail at once instead of passing on a null handle.
 */
#include "base/zip/TQZipReader.h"

#include <minizip/unzip.h>

namespace kavrit {

TQZipReader::TQZipReader(const QByteArray& nativePath) : archive_(TQUnzOpenRegularFile(nativePath)) {}

TQZipReader::~TQZipReader() {
    if (archive_) unzClose(archive_);
}

bool TQZipReader::currentEntry(TQZipEntryInfo* info, QByteArray* name) {
    return archive_ && TQUnzipCurrentEntryBytes(archive_, info, name);
}

TQUnzipReadResult TQZipReader::readCurrentEntry(const TQZipEntryInfo& info, QByteArray* out, std::uint64_t limit,
                                                TQZipDataRanges* ranges) {
    if (!archive_) return TQUnzipReadResult::OpenFailed;
    return TQUnzipReadCurrentEntry(archive_, info, out, limit, ranges);
}

TQZipReader::Step TQZipReader::goToNextEntry() {
    if (!archive_) return Step::Failed;
    const int step = unzGoToNextFile(archive_);
    if (step == UNZ_OK) return Step::Moved;
    // The end is kept apart from other codes so that a caller can tell a complete walk from one
    // cut short.
    return step == UNZ_END_OF_LIST_OF_FILE ? Step::End : Step::Failed;
}

}  // namespace kavrit

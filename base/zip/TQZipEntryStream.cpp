/*
 * Expands one entry through minizip in pieces, counting them in done_ against the declared size.
 * rewind() must come before the first read(): until then no entry is open and read() answers 0, as
 * it does after the end. A failure closes the archive and makes read() answer -1 until the next
 * rewind().
 */
#include "base/zip/TQZipEntryStream.h"

#include "base/zip/ZipMemoryIO.h"

#include <algorithm>
#include <utility>

#include <minizip/unzip.h>

namespace kavrit {

TQZipEntryStream::TQZipEntryStream(QByteArray zip, TQZipEntryPosition position, TQZipEntryInfo info)
    : zip_(std::move(zip)), position_(position), info_(info) {}

TQZipEntryStream::~TQZipEntryStream() { close(); }

void TQZipEntryStream::close() {
    if (!archive_) return;
    if (entryOpen_) unzCloseCurrentFile(archive_);
    entryOpen_ = false;
    unzClose(archive_);
    archive_ = nullptr;
}

std::int64_t TQZipEntryStream::fail(TQZipFailure failure) {
    failure_ = failure;
    close();
    return -1;
}

bool TQZipEntryStream::rewind() {
    close();
    failure_ = TQZipFailure::None;
    done_ = 0;
    archive_ = TQUnzOpenMemory(&zip_);
    if (!archive_) {
        fail(TQZipFailure::CannotOpenZip);
        return false;
    }
    unz64_file_pos position{position_.directoryOffset, position_.entryNumber};
    if (unzGoToFilePos64(archive_, &position) != UNZ_OK || unzOpenCurrentFile(archive_) != UNZ_OK) {
        fail(TQZipFailure::CannotOpenEntry);
        return false;
    }
    entryOpen_ = true;
    return true;
}

std::int64_t TQZipEntryStream::read(char* to, std::int64_t most) {
    if (failure_ != TQZipFailure::None) return -1;
    if (!entryOpen_) return 0;
    const std::uint64_t left = info_.uncompressedSize - done_;
    if (left == 0) {
        // Having read the whole declared size, minizip compares the CRC-32 here.
        entryOpen_ = false;
        // entryOpen_ is already false here, so the close() inside fail() does not close the entry
        // a second time.
        if (unzCloseCurrentFile(archive_) != UNZ_OK) return fail(TQZipFailure::CannotCloseEntry);
        close();
        return 0;
    }
    // The cap keeps the count within the int that minizip returns. With 10 bytes left and most
    // 4096 it asks for 10; a negative most becomes 0.
    const auto want = unsigned(
        std::min<std::uint64_t>({left, std::uint64_t(std::max<std::int64_t>(most, 0)), std::uint64_t(1) << 30}));
    if (want == 0) return 0;
    const int n = unzReadCurrentFile(archive_, to, want);
    // Data that cannot be expanded, or that ends before the declared size.
    if (n <= 0) return fail(TQZipFailure::CannotReadEntry);
    TQZipCountExpanded(std::uint64_t(n));
    done_ += std::uint64_t(n);
    return n;
}

}  // namespace kavrit

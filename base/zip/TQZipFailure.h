#pragma once
// The numbered failures of the zip functions (Zip.h, ZipEntries.h, TQFileWrapperAdditions.h).
// Exception reasons hold the number ("error = 12"), so the numbers never change.

namespace kavrit {

enum class TQZipFailure : int {
    None = 0,
    DestinationNotRemovable = 1,   // the destination exists and cannot be removed
    CannotOpenZip = 2,             // the zip file cannot be opened
    CannotCreateZip = 3,           // the zip file cannot be created
    CannotOpenEntry = 4,           // an entry cannot be opened (to write or to read)
    CannotWriteEntry = 5,          // writing into an entry failed
    CannotReadFile = 6,            // a file to be added cannot be read
    CannotCloseEntry = 7,          // an entry cannot be closed (or its CRC is wrong)
    CannotCloseZip = 8,            // the zip file cannot be closed
    CannotCreateFolder = 9,        // a folder entry cannot be created on disk
    CannotCreateDestination = 10,  // the destination folder cannot be created
    CannotReadEntry = 11,          // reading an entry failed
    CannotCreateFile = 12,         // a file entry cannot be created on disk
    CannotReadEntryInfo = 13,      // the current entry's information cannot be read
    CannotStepToNextEntry = 14,    // stepping to the next entry failed
    TooLarge = 15,                 // the entries expand past the read limits or the document's budget
};

// The number written in exception reasons.
constexpr int TQZipFailureNumber(TQZipFailure failure) { return static_cast<int>(failure); }

}  // namespace kavrit

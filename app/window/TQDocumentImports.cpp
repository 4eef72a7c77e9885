#include "app/window/TQDocumentImports.h"

#include <atomic>

namespace kavrit {

namespace {

std::atomic<bool> rtfBlock{false};
std::atomic<std::int32_t> rtfEncoding{kTQNoImportEncoding};
std::atomic<std::int32_t> plainTextEncoding{kTQNoImportEncoding};

}  // namespace

bool TQDocumentImportSettings::rtfOpeningBlock() { return rtfBlock; }
void TQDocumentImportSettings::setRTFOpeningBlock(bool block) { rtfBlock = block; }
std::int32_t TQDocumentImportSettings::tempRTFEncoding() { return rtfEncoding; }
void TQDocumentImportSettings::setTempRTFEncoding(std::int32_t encoding) { rtfEncoding = encoding; }
std::int32_t TQDocumentImportSettings::tempPlainTextEncoding() { return plainTextEncoding; }
void TQDocumentImportSettings::setTempPlainTextEncoding(std::int32_t encoding) { plainTextEncoding = encoding; }

}  // namespace kavrit

/*
 * Answers variable look-ups during a conversion from the document information it keeps a reference
 * to, with an empty string when there is none; the two dates are stored as given.
 */
#include "model/fileformat/TQPageModelConversion.h"

#include "model/vocabulary/TQDocumentInfo.h"

namespace kavrit {

TQPRE19ConversionTextVariableProvider::TQPRE19ConversionTextVariableProvider(
    Ref<const TQKavritDocumentInfo> documentInfo, QDateTime creationDate, QDateTime openingDate)
    : creationDate_(std::move(creationDate)), openingDate_(std::move(openingDate)),
      documentInfo_(std::move(documentInfo)) {}

QString TQPRE19ConversionTextVariableProvider::getVariableStringWithIndex(std::size_t index) const {
    return documentInfo_ ? documentInfo_->variableWithIndex(index) : QString();
}

}  // namespace kavrit

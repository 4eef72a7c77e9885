/*
 * Builds the text of exceptions and errors; what_ is composed once at construction, so what() can
 * return a pointer without allocating or throwing.
 */
#include "platform/foundation/Exception.h"

namespace kavrit {

Exception::Exception(QString name, QString reason)
    : name_(std::move(name)), reason_(std::move(reason)),
      what_((name_ + QStringLiteral(": ") + reason_).toStdString()) {}

void TQRaise(const QString& name, const QString& reason) { throw Exception(name, reason); }

QString Error::description() const {
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"").arg(domain_).arg(code_).arg(text_);
}

}  // namespace kavrit

#pragma once
// Misuse of a type raises an Exception that carries a name and a reason; expected failures are
// Error values with a domain, a code and a text.

#include "platform/foundation/Value.h"

#include <QString>

#include <exception>
#include <string>

namespace kavrit {

class Exception : public std::exception {
public:
    Exception(QString name, QString reason);
    const QString& name() const { return name_; }
    const QString& reason() const { return reason_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString name_;
    QString reason_;
    std::string what_;
};

[[noreturn]] void TQRaise(const QString& name, const QString& reason);

inline const QString kInvalidArgumentException = QStringLiteral("NSInvalidArgumentException");
inline const QString kRangeException = QStringLiteral("NSRangeException");
inline const QString kInternalInconsistencyException = QStringLiteral("NSInternalInconsistencyException");
inline const QString kGenericException = QStringLiteral("NSGenericException");

// User-info keys of errors.
inline const QString kLocalizedFailureReasonErrorKey = QStringLiteral("NSLocalizedFailureReasonErrorKey");

class Error {
public:
    Error() = default;
    Error(QString domain, std::int64_t code, QString text, Ref<const Dictionary> userInfo = {})
        : domain_(std::move(domain)), code_(code), text_(std::move(text)), userInfo_(std::move(userInfo)) {}

    const QString& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    // The localized description.
    const QString& text() const { return text_; }
    const Ref<const Dictionary>& userInfo() const { return userInfo_; }
    bool isSet() const { return !domain_.isEmpty(); }
    QString description() const;

private:
    QString domain_;
    std::int64_t code_ = 0;
    QString text_;
    Ref<const Dictionary> userInfo_;
};

// Stores an error in an optional out-parameter.
inline void TQSetError(Error* out, Error e) {
    if (out) *out = std::move(e);
}

}  // namespace kavrit

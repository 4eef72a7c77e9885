#pragma once
// The HMAC-MD5 digest that proves a submitted form comes from the program. The key is a C string:
// its bytes up to the first zero byte.
#include <QByteArray>
#include <QString>

namespace kavrit {

// The 16 bytes of HMAC-MD5 of the data under the key's bytes before its first zero byte.
QByteArray TQHmacMd5(const QByteArray& data, const QByteArray& key);
// hmacMd5WithData:hmacKey: — the key string's UTF-8.
QByteArray TQHmacMd5WithKeyString(const QByteArray& data, const QString& key);

}  // namespace kavrit

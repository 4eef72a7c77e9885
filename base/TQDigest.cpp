/*
 * Computes HMAC-MD5 after cutting the key at its first zero byte; a key without one is used whole,
 * and string keys become UTF-8 first.
 */
#include "base/TQDigest.h"

#include <QMessageAuthenticationCode>

namespace kavrit {

QByteArray TQHmacMd5(const QByteArray& data, const QByteArray& key) {
    const qsizetype end = key.indexOf('\0');
    return QMessageAuthenticationCode::hash(data, end < 0 ? key : key.left(end), QCryptographicHash::Md5);
}

QByteArray TQHmacMd5WithKeyString(const QByteArray& data, const QString& key) { return TQHmacMd5(data, key.toUtf8()); }

}  // namespace kavrit

/*
 * Splits a URL string into the parts the hyperlink panel shows and joins edited parts into a
 * string again. withURLString cuts at the first colon and then by scheme; the three joining
 * functions go the other way. The anchor, subject and file path are percent coded, while web and
 * mail addresses pass through as written.
 */
#include "app/pagesetup/TQHyperlinkURL.h"

#include <QStringDecoder>
#include <QUrl>

namespace kavrit {

// "mailto:me?subject=Hi%20all&cc=you" gives the address "me", the subject "Hi all" and the other
// parameter "cc=you". Without a colon the whole string is the address and the scheme is "http".
TQHyperlinkURLComponents TQHyperlinkURLComponents::withURLString(const QString& urlString) {
    TQHyperlinkURLComponents c;
    const qsizetype colon = urlString.indexOf(u':');
    QString rest = urlString;
    c.scheme = QStringLiteral("http");
    if (colon >= 0) {
        if (colon > 0) c.scheme = urlString.left(colon);
        rest = urlString.mid(colon + 1);
    }
    if (rest.startsWith(QStringLiteral("//"))) rest = rest.mid(2);
    if (c.scheme == QStringLiteral("file")) {
        // What stands before the first slash is the host, and the path keeps its slash:
        // "//server/a%20b" gives "server" and "/a b", "///a" an empty host.
        if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
            c.fileHost = rest.left(slash);
            rest = TQPercentDecodedURLPart(rest.mid(slash));
        }
    } else if (c.scheme == QStringLiteral("mailto")) {
        if (const qsizetype question = rest.indexOf(u'?'); question >= 0) {
            QStringList parameters = rest.mid(question + 1).split(u'&');
            // split returns at least one element, so first() is valid even after a bare "?". The
            // reference points into the list, so the subject must be read before removeFirst.
            const QString& first = parameters.first();
            const qsizetype equals = first.indexOf(u'=');
            if (equals >= 0 && first.left(equals) == QStringLiteral("subject")) {
                c.subject = TQPercentDecodedURLPart(first.mid(equals + 1));
                parameters.removeFirst();
            }
            for (const QString& p : parameters)
                if (!p.isEmpty()) c.otherParameters.append(p);
            rest = rest.left(question);
        }
    } else if (c.scheme == QStringLiteral("http") || c.scheme == QStringLiteral("https")) {
        if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0) {
            const QString anchor = rest.mid(hash + 1);
            if (!anchor.isEmpty()) c.anchor = TQPercentDecodedURLPart(anchor);
            rest = rest.left(hash);
        }
    }
    c.address = rest;
    return c;
}

QString TQPercentEncodedURLPart(const QString& string) {
    return QString::fromLatin1(QUrl::toPercentEncoding(string, "/"));
}

QString TQPercentDecodedURLPart(const QString& string) {
    if (!string.contains(u'%')) return string;
    const QByteArray bytes = QByteArray::fromPercentEncoding(string.toUtf8());
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError() tells something only after
    // it. "%FF" fails as UTF-8 and comes back unchanged.
    const QString decoded = decoder.decode(bytes);
    return decoder.hasError() ? string : decoded;
}

QString TQWebURLString(const QString& typedURL, const QString& anchor) {
    const qsizetype colon = typedURL.indexOf(u':');
    QString scheme = QStringLiteral("http");
    QString rest = typedURL;
    if (colon >= 0) {
        scheme = typedURL.left(colon);
        rest = typedURL.mid(colon + 1);
    }
    qsizetype slashes = 0;
    while (slashes < rest.size() && rest.at(slashes) == u'/') ++slashes;
    // However many slashes followed the colon, the result has two.
    QString url = scheme + QStringLiteral("://") + rest.mid(slashes);
    if (!anchor.isEmpty()) url += u'#' + TQPercentEncodedURLPart(anchor);
    return url;
}

QString TQMailURLString(const QString& address, const QString& subject, const QStringList& otherParameters) {
    QStringList parameters;
    // The subject goes first, which is where withURLString looks for it.
    if (!subject.isEmpty()) parameters.append(QStringLiteral("subject=") + TQPercentEncodedURLPart(subject));
    parameters += otherParameters;
    QString url = QStringLiteral("mailto") + u':' + address;
    if (!parameters.isEmpty()) url += u'?' + parameters.join(u'&');
    return url;
}

QString TQFileURLString(const QString& path, const QString& host) {
    return QStringLiteral("file://") + host + TQPercentEncodedURLPart(path);
}

}  // namespace kavrit

#pragma once
// The hyperlink panel's reading and writing of URL strings: a web address with an anchor, a mail
// address with a subject, a file path. Splitting keeps what the panel does not show (a file URL's
// host, a mail URL's parameters other than its subject, verbatim and in order) so that joining
// gives it back. Percent coding is UTF-8, escaping all but letters, digits, "-._~" and "/".
// Stateless; any thread.

#include <QString>
#include <QStringList>

#include <optional>

namespace kavrit {

struct TQHyperlinkURLComponents {
    // "http" when the string names none; compared exactly.
    QString scheme;
    // A file URL's decoded path; else as written.
    QString address;
    std::optional<QString> subject;
    std::optional<QString> anchor;
    // Kept for joining: the host of a file URL, a mail URL's other parameters ("key=value").
    QString fileHost;
    QStringList otherParameters;

    static TQHyperlinkURLComponents withURLString(const QString& urlString);
};

// The escaped form; decoding gives the string back.
QString TQPercentEncodedURLPart(const QString& string);
// The decoded form; the string unchanged when its escapes are no UTF-8.
QString TQPercentDecodedURLPart(const QString& string);

// The URL strings the panel builds from its fields.
QString TQWebURLString(const QString& typedURL, const QString& anchor);
QString TQMailURLString(const QString& address, const QString& subject, const QStringList& otherParameters = {});
QString TQFileURLString(const QString& path, const QString& host = {});

}  // namespace kavrit

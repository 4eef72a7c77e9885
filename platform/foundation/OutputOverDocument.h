#pragma once
// Whether a program's output would replace the document it reads. Header only: the thumbnailer's
// host, which links Qt Core alone, asks it as the tools do.

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace kavrit {

// Whether writing the output (a file or a folder, there or not) would replace the document file or
// write into the document's package folder: the output is the document, or lies inside it, links
// resolved. False when the document is not there.
inline bool TQOutputWritesOverDocument(const QString& document, const QString& output) {
    const QString in = QFileInfo(document).canonicalFilePath();
    if (in.isEmpty()) return false;
    const QFileInfo info(output);
    QString out = info.canonicalFilePath();
    if (out.isEmpty()) {
        const QString folder = info.absoluteDir().canonicalPath();
        if (folder.isEmpty()) return false;
        out = folder + u'/' + info.fileName();
    }
    return out == in || out.startsWith(in + u'/');
}

}  // namespace kavrit

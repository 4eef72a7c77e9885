#pragma once
// Documents for the preview tests: the generated corpus written in each form of the program
// (package folder, zipped package, templates, legacy single file) on Letter or A4 paper.

#include "tools/corpus/CorpusTool.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/tests/LegacyDocumentStreams.h"
#include "model/styles/TQDocumentSetup.h"

#include "base/archive/TQPrintInfo.h"
#include "base/zip/TQFileWrapperAdditions.h"

#include "platform/foundation/FileWrapper.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit::previewtest {

enum class Form { folder, zipped };

// The corpus of the pages (sections off: one range, no header), Letter when asked.
inline Ref<Dictionary> corpusDocument(int pages, bool letter = false) {
    Error error;
    Ref<Dictionary> document = makeCorpusDocument({.pages = pages, .seed = 3}, nullptr, &error);
    EXPECT_TRUE(document) << error.text().toStdString();
    if (document && letter) {
        auto setup = TQKavritDocumentSetup::defaultDocumentSetup();
        setup->setPaperSize({612, 792});
        document->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
        document->removeObjectForKey(kDocumentDictPrintInfoKey);
    }
    return document;
}

inline QString writePackage(const QTemporaryDir& dir, const QString& name, const Dictionary& document, Form form) {
    Error error;
    const Ref<FileWrapper> package =
        TQKavritDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(document, &error);
    EXPECT_TRUE(package) << error.text().toStdString();
    if (!package) return {};
    const Ref<FileWrapper> written = form == Form::zipped ? fileWrapperByZipping(*package) : package;
    const QString path = dir.filePath(name);
    EXPECT_TRUE(written->writeToPath(path, true, &error)) << error.text().toStdString();
    return path;
}

inline QString writeBytes(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

inline QString writeLegacy(const QTemporaryDir& dir, const QString& name) {
    return writeBytes(dir, name, legacystreams::legacyDocumentStream(legacystreams::standardLegacyDocumentEntries()));
}

// The standard output of a program; empty when it cannot run or fails. Its standard error goes
// to errors when given.
inline QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                   QString* errors = nullptr) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(300000)) return {};
    if (exitCode) *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors) *errors = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages pdfinfo counts; 0 when it cannot read the file.
inline std::size_t pdfPageCount(const QString& path) {
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toULongLong();
    return 0;
}

}  // namespace kavrit::previewtest

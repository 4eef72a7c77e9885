// kavrit-convert in process: the package it writes reads back, --dump, and invalid input.
#include "tools/convert/ConvertTool.h"
#include "tools/convert/tests/ConvertTestSupport.h"

#include "interchange/docx/tests/DOCXTestSupport.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQStyleSetResolver.h"

#include "model/content/TQTextModel.h"

#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/Hook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

class NoStyleSets final : public TQStyleSetResolver {
public:
    Ref<TQStyleSet> styleSetWithID(const QString&) const override { return nullptr; }
    Ref<TQStyleSet> defaultStyleSet() const override { return nullptr; }
};

class Convert : public ::testing::Test {
protected:
    QString write(const char* name, const QByteArray& contents) const {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }
    int run(const QStringList& arguments) { return runKavritConvert(arguments, out, err); }

    TQConvertGlobalDelegate delegate;
    ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &delegate};
    QTemporaryDir dir;
    QString out, err;
};

}  // namespace

TEST_F(Convert, WritesAPackageThatReadsBack) {
    QFile fixture(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/rtf/libreoffice-sample.rtf"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString in = write("in.rtf", fixture.readAll());
    const QString package = dir.filePath(QStringLiteral("out.kavrit"));
    ASSERT_EQ(run({in, package}), 0) << err.toStdString();

    Error error;
    const Ref<FileWrapper> wrapper = FileWrapper::readFromPath(package, &error);
    ASSERT_TRUE(wrapper && wrapper->isDirectory()) << error.text().toStdString();
    const NoStyleSets resolver;
    const Ref<Dictionary> dictionary = documentDictionaryFromPackageFileWrapper(wrapper, nullptr, nullptr, &resolver, 2,
                                                                                false, nullptr, 0, nullptr, &error);
    ASSERT_TRUE(dictionary) << error.domain().toStdString() << " " << error.code() << " " << error.text().toStdString();
    const Ref<TQTextModel> model = TQTextModelCast(dictionary->rawObjectForKey(kDocumentDictTextModelKey));
    ASSERT_TRUE(model);
    const QString text = model->text().string();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Plain bold italic underlined red big.\r"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("זהו טקסט בעברית.\r")));
    EXPECT_TRUE(dictionary->containsKey(kDocumentDictTrackChangesKey));
}

TEST_F(Convert, DumpPrintsRunsParagraphsAndRevisions) {
    const QString in =
        write("in.rtf", "{\\rtf1{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;}"
                        "{\\*\\revtbl{Unknown;}{Ann;}}\\f0\\li720\\tqc\\tldot\\tx1440 "
                        "{\\b\\cf1 bold}{\\revised\\revauth1 new}\\par}");
    ASSERT_EQ(run({QStringLiteral("--dump"), in}), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("author 2 \"Ann\""))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("paragraph start=36 end=0 indent=36 align=start direction=ltr")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("tabs=5:72:1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("run \"bold\" font=\"DejaVu Sans\" face=\"Bold\" size=12 bold=1 italic=0 "
                                            "underline=0/0 color=#ff0000")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("inserted=\"Ann\"@"))) << out.toStdString();
}

TEST_F(Convert, InvalidRTFWritesNothing) {
    const QString package = dir.filePath(QStringLiteral("out.kavrit"));
    const struct {
        const char* name;
        QByteArray contents;
        const char* reason;
    } cases[] = {
        {"text.rtf", "just text", "File is not a valid RTF file"},
        {"open.rtf", "{\\rtf1 unclosed", "unmached brace"},
        {"hex.rtf", "{\\rtf1 \\'zz}", "invalid hex"},
        {"deep.rtf", QByteArray(5000, '{'), "group nesting deeper than 1000 levels"},
    };
    for (const auto& c : cases) {
        err.clear();
        EXPECT_EQ(run({write(c.name, c.contents), package}), 1) << c.name;
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.reason))) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(package)) << c.name;
    }
    err.clear();
    EXPECT_EQ(run({dir.filePath(QStringLiteral("missing.rtf")), package}), 1);
    EXPECT_EQ(run({QStringLiteral("only-one")}), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("usage: kavrit-convert")));
}

}  // namespace kavrit

namespace kavrit {

TEST_F(Convert, ReadsDOCXPackages) {
    const QString in = QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/libreoffice-sample.docx");
    const QString package = dir.filePath(QStringLiteral("out.kavrit"));
    ASSERT_EQ(run({in, package}), 0) << err.toStdString();
    Error error;
    const Ref<FileWrapper> wrapper = FileWrapper::readFromPath(package, &error);
    ASSERT_TRUE(wrapper && wrapper->isDirectory()) << error.text().toStdString();
    const NoStyleSets resolver;
    const Ref<Dictionary> dictionary = documentDictionaryFromPackageFileWrapper(wrapper, nullptr, nullptr, &resolver, 2,
                                                                                false, nullptr, 0, nullptr, &error);
    ASSERT_TRUE(dictionary) << error.text().toStdString();
    const Ref<TQTextModel> model = TQTextModelCast(dictionary->rawObjectForKey(kDocumentDictTextModelKey));
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->text().string().startsWith(QStringLiteral("Plain bold italic underlined red big.\r")));

    ASSERT_EQ(run({QStringLiteral("--dump"), QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/pandoc-features.docx")}),
              0);
    EXPECT_TRUE(out.contains(QStringLiteral("list=\"Default 99412\":1:0:1"))) << out.toStdString();

    // Tables nested deeper than a package holds: the package would not read back, so none is written.
    QByteArray nested;
    for (int i = 0; i < 150; ++i) nested += "<w:tbl><w:tr><w:tc>";
    nested += "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
    for (int i = 0; i < 150; ++i) nested += "</w:tc></w:tr></w:tbl><w:p/>";
    err.clear();
    const QString deep = write("deep.docx", docxtest::zipParts(docxtest::withRelationships(
                                                {{QStringLiteral("word/document.xml"), docxtest::body(nested)}})));
    EXPECT_EQ(run({deep, package + u'3'}), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("does not read back"))) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(package + u'3'));
    for (const QString& name : QDir(dir.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();

    // Files named .docx that are not packages, or have no main part, write nothing.
    const QByteArray parts[] = {"not a zip file", QByteArray()};
    for (const QByteArray& contents : parts) {
        err.clear();
        QString path = write("bad.docx", contents);
        EXPECT_EQ(run({path, package + u'2'}), 1);
        EXPECT_TRUE(err.contains(QStringLiteral("not a readable DOCX package"))) << err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(package + u'2'));
    }
}

}  // namespace kavrit

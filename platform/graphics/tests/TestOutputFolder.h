#pragma once
// Where a test writes the pictures and PDFs it draws: a temporary folder of its own, removed with
// the folder object; or, when KAVRIT_TEST_OUTPUT names a folder, that folder (made when missing),
// where the files stay for a person to look at. No test writes into the working folder.
//     const TestOutputFolder output;
//     ASSERT_TRUE(image->writePNG(output.filePath(QStringLiteral("page-tree.png"))));

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>

namespace kavrit {

class TestOutputFolder {
public:
    TestOutputFolder() {
        const QString kept = qEnvironmentVariable("KAVRIT_TEST_OUTPUT");
        if (!kept.isEmpty() && QDir().mkpath(kept)) {
            path_ = QDir(kept).absolutePath();
        } else {
            temporary_.emplace();
            if (!temporary_->isValid()) qFatal("TestOutputFolder: no temporary folder");
            path_ = temporary_->path();
        }
    }
    TestOutputFolder(const TestOutputFolder&) = delete;
    TestOutputFolder& operator=(const TestOutputFolder&) = delete;

    QString filePath(const QString& name) const { return QDir(path_).filePath(name); }

private:
    std::optional<QTemporaryDir> temporary_;
    QString path_;
};

}  // namespace kavrit

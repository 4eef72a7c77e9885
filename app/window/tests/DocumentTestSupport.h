#pragma once
// The ground of the document tests: a host that records the alerts and errors and answers them
// from a queue, defaults of the test's own, the generated document (kavrit-corpus, run once a
// test program) and documents opened in windows that are not shown unless a test shows them.

#include "app/window/TQKavritDocumentWindow.h"

#include "editing/TQNoteEditingImp.h"
#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQNote.h"

#include "base/TQIdleBeatManager.h"

#include "platform/foundation/Hook.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit::documenttest {

class RecordingHost final : public TQKavritDocumentHost {
public:
    std::vector<TQAlert> alerts;
    std::deque<int> answers;  // the next alerts' answers; the first button when empty
    std::vector<Error> errors;
    QString savePath;  // the save panel's answer
    int savePanels = 0;
    QString backupFolder;
    QStringList trashed;
    QString importTemplate;  // the template imports start from

    int runAlert(const TQAlert& alert) override {
        alerts.push_back(alert);
        if (answers.empty()) return kTQAlertFirstButtonReturn;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void presentError(const Error& error, const QString&) override { errors.push_back(error); }
    QString savePathForDocument(TQKavritDocument&, const QString&) override {
        ++savePanels;
        return savePath;
    }
    QString backupFolderPath() override {
        QDir().mkpath(backupFolder);
        return backupFolder;
    }
    bool moveToTrash(const QString& path) override {
        trashed << path;
        return QFile::remove(path);
    }
    QString defaultImportTemplatePath() const override { return importTemplate; }
};

// The none language, a style set of its own, blue links.
class TestEditDelegate final : public TQEditGlobalDelegate {
public:
    QString learnedWordListFilePath() const override { return {}; }
    Ref<TQTextLanguage> defaultLanguage() const override { return TQTextLanguage::noneLanguage(); }
    Ref<TQStyleSet> getDefaultStyleSet() const override { return styleSet_; }
    Ref<const TQAutotitleSetup> getDefaultAutotitleSetup(const TQStyleSet&) const override { return nullptr; }
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t) const override { return defaultLanguage(); }
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage&) const override { return 1024; }
    // False: the user cancelled the font matching.
    bool resolveRTFFontTable(Object&, bool, bool) const override { return !cancelFontMatching; }
    Ref<const TQColorValue> defaultHyperlinkColor() const override { return TQColorValue::withRGBA(0, 0, 1); }

    bool cancelFontMatching = false;

private:
    Ref<TQStyleSet> styleSet_ = makeRef<TQStyleSet>(QStringLiteral("Default"));
};

inline QString program(const char* relative) { return QStringLiteral(KAVRIT_BINARY_DIR "/") + QLatin1String(relative); }

// Runs a program of the build; its standard error on failure.
inline QString runProgram(const char* relative, const QStringList& arguments) {
    QProcess process;
    process.start(program(relative), arguments);
    if (!process.waitForFinished(120000)) return QStringLiteral("%1 did not finish").arg(relative);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError());
    return {};
}

// A generated document of about two pages, made once.
inline const QString& generatedDocument() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString made = folder.filePath(QStringLiteral("generated.kavrit"));
        const QString error = runProgram("tools/corpus/kavrit-corpus", {QStringLiteral("2"), made});
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return made;
    }();
    return path;
}

class DocumentTest : public ::testing::Test {
protected:
    // The standard defaults in a file of the test's folder until the test ends.
    void useStandardDefaultsInFolder() { standardDefaultsInFolder.emplace(path(QStringLiteral("standard-defaults"))); }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        host.backupFolder = folder.filePath(QStringLiteral("support/Backup"));
        TQKavritDocumentPreferences::registerDefaults(defaults);
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    // A copy of the generated document.
    QString copyOfGenerated(const QString& name) {
        const QString copy = path(name);
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(generatedDocument(), copy));
        return copy;
    }
    TQKavritDocumentOptions options() { return {.defaults = &defaults, .autosave = &autosave}; }
    std::unique_ptr<TQKavritDocument> newDocument() { return std::make_unique<TQKavritDocument>(host, options()); }
    std::unique_ptr<TQKavritDocumentWindow> openWindow(const QString& file) {
        Error error;
        auto window = TQKavritDocumentWindow::open(file, host, &error, options());
        EXPECT_TRUE(window) << error.text().toStdString();
        return window;
    }
    // Typed at the caret as one event, the undo group closed by the idle beat that follows.
    static void type(TQKavritDocument& document, const QString& text) {
        TQTextEditor* editor = document.documentModel().editor().currentEventResponderEditor();
        ASSERT_TRUE(editor);
        editor->typeStringAtSelection(text, nullptr);
        TQIdleBeatManager::sharedManager()->idleBeat();
        document.documentModel().reflowIfNeeded();
    }
    static QString text(TQKavritDocument& document) { return document.documentModel().textWrapper().getString(); }

    TestEditDelegate editDelegate;
    const ScopedHook<TQEditGlobalDelegate*> installed{TQEditGlobalDelegateManager::delegateHook(), &editDelegate};
    const ScopedHook<TQNote::ConcreteSubclass> noteClass{TQNote::concreteSubclassHook(), &TQNoteEditingImp::make};
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults"))};
    TQAutosaveSettings autosave;
    RecordingHost host;
    std::optional<ScopedStandardDefaultsFile> standardDefaultsInFolder;  // ends before the folder goes
};

}  // namespace kavrit::documenttest

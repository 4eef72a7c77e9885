/*
 * Checks that the stores for find actions, custom expressions and resource files report a failed
 * write and keep their earlier file. All three work in one temporary folder through a shared
 * support manager. A table pairs each store's file path with a save function, and one loop runs
 * the same steps on each pair: save a short value, read the bytes, save a long value under a
 * file-size limit, compare.
 */
#include "findsets/TQFindActionManager.h"
#include "findsets/TQRegexCustomExpressions.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "platform/foundation/tests/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kavrit {
namespace {

Ref<const TQRegexGroup> storedLiteral(const QString& text, const QString& name = {}) {
    return TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(text)}, {.name = name});
}

// Answers "<missing>" when the file cannot be opened, which keeps that case apart from an empty
// file.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each store of the support folder, stored once, then again with a larger value where the file
// cannot be written whole (past the file-size limit, as on a full disk): the second store fails
// with a reason and the file stays as the first one wrote it.
TEST(SupportFolderStores, AStoreNotWrittenWholeFailsAndLeavesTheOldFile) {
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
    TQFindActionManager actions{support};
    TQRegexCustomExpressionsManager expressions{support};
    const auto action = [](const QString& find) {
        return makeRef<TQFindAction>(
            TQFindActionFields{.findExpression = storedLiteral(find), .matchLocation = kTQMatchLocationEverywhere});
    };
    // The first case calls setFindAction on FA-1, so an action with that identifier is added
    // beforehand.
    ASSERT_TRUE(actions.addFindAction(*action(QStringLiteral("first")), QStringLiteral("FA-1"), QStringLiteral("one")));
    const struct {
        const char* store;
        QString path;
        std::function<bool(const QString& text, Error* error)> save;
    } cases[] = {
        {"find action", root.path() + "/New Find Actions/FA-1.findact",
         [&](const QString& text, Error* error) { return actions.setFindAction(*action(text), "FA-1", error); }},
        {"custom expression", support.rootFolder() + "/Find Expressions/Dates.findex",
         [&](const QString& text, Error* error) {
             return expressions.saveExpression(*storedLiteral(text, QStringLiteral("Dates")), error);
         }},
        {"resource file", root.path() + "/Resources/Store.plist",
         [&](const QString& text, Error* error) {
             return support.saveResourceWithKeyVersionFolderFileExtension(
                 String::with(text), QStringLiteral("value"), 1, QStringLiteral("Resources"), QStringLiteral("Store"),
                 QStringLiteral("plist"), error);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        Error error;
        ASSERT_TRUE(c.save(QStringLiteral("old"), &error)) << error.text().toStdString();
        const QByteArray before = contents(c.path);
        // With a wrong path both reads would give "<missing>", and the comparison after the failed
        // save would pass without testing anything.
        ASSERT_NE(before, "<missing>");
        bool saved = true;
        {
            // The text grows from 3 characters to 4000, far past the 8 spare bytes: a 300-byte
            // file may reach only 308. The block ends before the checks, so they run without the
            // limit.
            const ScopedFileSizeLimit limit(rlim_t(before.size()) + 8);
            ASSERT_TRUE(limit.isSet());
            saved = c.save(QString(4000, u'n'), &error);
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.text().isEmpty());
        EXPECT_EQ(contents(c.path), before);
        // Hidden is needed because the names looked for start with a dot, which entryList
        // otherwise leaves out on Unix.
        const QStringList left = QDir(QFileInfo(c.path).path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : left) EXPECT_FALSE(name.startsWith(u'.')) << "left behind: " << name.toStdString();
    }
}

}  // namespace
}  // namespace kavrit

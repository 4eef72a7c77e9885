/*
 * Checks that preferences come back from their file with value and type intact, that changes are
 * announced, and that a write that fails leaves the old file alone; one more test covers filtering
 * and removal in the notification center. Files live in a QTemporaryDir, whose destructor deletes
 * the folder. The standard defaults and the default center are shared by the whole process, so the
 * tests that use them take out the observers and the stored value they added.
 */
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/tests/FileSizeLimit.h"

#include <QFile>

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {

TEST(UserDefaults, RegistrationDomainStoredValuesAndTypesSurviveReopen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults"));
    {
        UserDefaults d(path);
        // A registered value answers until one is stored: 2 here, 5 after the set below. The
        // reopened object registers nothing, so its 5 can come from the file alone.
        d.registerDefaults(Dictionary{{QStringLiteral("tqdefaultUnits"), boxInt(2)}});
        EXPECT_EQ(d.integerForKey(QStringLiteral("tqdefaultUnits")), 2);
        // A key neither registered nor stored reads as false, 0 and a null object, so the number
        // alone does not tell an absent key from a stored zero.
        EXPECT_FALSE(d.boolForKey(QStringLiteral("never-set")));
        EXPECT_EQ(d.integerForKey(QStringLiteral("never-set")), 0);
        EXPECT_FALSE(d.objectForKey(QStringLiteral("never-set")));
        d.setIntegerForKey(5, QStringLiteral("tqdefaultUnits"));
        // The value comes first and the key second: the key is the text with the dot and the
        // slash, which must come back as one unchanged key.
        d.setStringForKey(QStringLiteral("v"), QStringLiteral("TQDefaultTextLanguage.v2/with slash"));
        d.setObjectForKey(makeRef<Array>(Array{boxInt(1), box("a")}), QStringLiteral("list"));
        d.synchronize();
    }
    UserDefaults d(path);
    // Cast to Number to check the stored type as well as the value.
    auto n = refCast<const Number>(d.objectForKey(QStringLiteral("tqdefaultUnits")));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->intValue(), 5);
    EXPECT_EQ(d.stringForKey(QStringLiteral("TQDefaultTextLanguage.v2/with slash")), QStringLiteral("v"));
    auto list = d.arrayForKey(QStringLiteral("list"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isEqual(Array{boxInt(1), box("a")}));
    d.removeObjectForKey(QStringLiteral("tqdefaultUnits"));
    EXPECT_FALSE(d.hasStoredValueForKey(QStringLiteral("tqdefaultUnits")));
}

TEST(UserDefaults, ChangePostsNoticeWithKey) {
    QTemporaryDir dir;
    UserDefaults d(dir.filePath(QStringLiteral("defaults")));
    QStringList keys;
    // Declared last and so destroyed first, while the defaults and the list its handler refers to
    // still exist.
    ObserverToken token;
    token.observe(kUserDefaultsDidChangeNotification, &d,
                  [&](const Notification& n) { keys << n.userInfo->stringForKey(QStringLiteral("key")); });
    d.setBoolForKey(true, QStringLiteral("a"));
    d.removeObjectForKey(QStringLiteral("a"));
    // The set and the removal each post one notice.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("a"), QStringLiteral("a")}));
}

// At the scope's end the standard defaults are in their file and let go of it, their registered
// values kept: a later write does not make the removed folder again.
TEST(UserDefaults, AScopedStandardFileIsWrittenAndLetGoAtItsEnd) {
    const QString stored = QStringLiteral("scoped-stored"), registered = QStringLiteral("scoped-registered");
    QString folderPath;
    {
        QTemporaryDir folder;
        folderPath = folder.path();
        const QString file = folder.filePath(QStringLiteral("defaults"));
        {
            const ScopedStandardDefaultsFile scoped(file);
            UserDefaults::standardUserDefaults().registerDefaults(Dictionary{{registered, boxInt(3)}});
            UserDefaults::standardUserDefaults().setIntegerForKey(5, stored);
        }
        // Nothing above called synchronize, so a fresh object finding 5 shows that the end of the
        // scope wrote the file.
        EXPECT_EQ(UserDefaults(file).integerForKey(stored), 5);
    }
    UserDefaults& after = UserDefaults::standardUserDefaults();
    EXPECT_EQ(after.integerForKey(registered), 3);
    after.setIntegerForKey(6, stored);
    after.synchronize();
    EXPECT_FALSE(QFileInfo::exists(folderPath));
    // Takes the 6 out of the shared object, where later tests could find it.
    after.removeObjectForKey(stored);
}

TEST(NotificationCenter, FiltersByNameAndSenderAndToleratesRemovalDuringPost) {
    auto& c = NotificationCenter::defaultCenter();
    int a = 0, b = 0, any = 0;
    // Only the addresses of these two matter, as the senders' identities.
    int senderA = 0, senderB = 0;
    c.addObserver(&a, QStringLiteral("N"), &senderA, [&](const Notification&) {
        ++a;
        c.removeObserver(&b);
    });
    // A null sender matches every sender, and the empty name below matches every name. The post
    // from senderB thus reaches b and any but not a; the one from senderA reaches a, which removes
    // b, and then any.
    c.addObserver(&b, QStringLiteral("N"), nullptr, [&](const Notification&) { ++b; });
    c.addObserver(&any, QString(), nullptr, [&](const Notification&) { ++any; });
    c.postNotificationName(QStringLiteral("N"), &senderB);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    c.postNotificationName(QStringLiteral("N"), &senderA);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);  // removed by a's handler before its turn
    EXPECT_EQ(any, 2);
    // The handlers refer to locals of this test, so none may stay in the shared center after it
    // returns.
    c.removeObserver(&a);
    c.removeObserver(&any);
}

// Preferences that cannot be written whole (past the file-size limit, as on a full disk) leave the
// old file as it was, and synchronizing says so; they are written once they can be.
TEST(UserDefaults, PreferencesThatCannotBeWrittenWholeLeaveTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults"));
    const auto contents = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    UserDefaults d(path);
    d.setStringForKey(QStringLiteral("old"), QStringLiteral("kept"));
    ASSERT_TRUE(d.synchronize());
    const QByteArray before = contents();
    d.setStringForKey(QString(2000, u'n'), QStringLiteral("long"));
    {
        // Sixteen bytes more than the old file would hold the old contents again but not the 2000
        // characters added above, so the write starts within the limit and cannot end there.
        const ScopedFileSizeLimit limit(rlim_t(before.size()) + 16);
        ASSERT_TRUE(limit.isSet());
        EXPECT_FALSE(d.synchronize());
    }
    EXPECT_EQ(contents(), before);
    // A further change after the failure; the long value from before it must reach the file too,
    // as the fresh object below checks.
    d.setStringForKey(QStringLiteral("again"), QStringLiteral("kept"));
    EXPECT_TRUE(d.synchronize());
    EXPECT_EQ(UserDefaults(path).stringForKey(QStringLiteral("long")), QString(2000, u'n'));
}

}  // namespace kavrit

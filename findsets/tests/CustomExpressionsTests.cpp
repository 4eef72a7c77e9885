/*
 * Checks the custom expressions manager against real files in a temporary support folder. Each
 * case puts its files in place before it builds the manager, because the constructor decides then
 * whether to seed the factory expressions. Results are compared through the listing, through
 * loading a file again, or through the count of posted notifications.
 */
#include "findsets/TQRegexCustomExpressions.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "find/TQRegexXML.h"

#include "platform/foundation/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kavrit {
namespace {

// Sets the name only; the other group settings keep their defaults.
Ref<const TQRegexGroup> named(const QString& name, TQRegex::Elements elements) {
    return TQRegexGroup::groupWithElements(std::move(elements), {.name = name});
}

// Flattens the tree to one text per top-level item, so a single comparison covers order and
// nesting. A folder with one expression reads "Arabic/(Arabic Word)" and an empty one "Mine/()".
QStringList namesOf(const std::vector<TQCustomExpressionItem>& items) {
    QStringList names;
    for (const TQCustomExpressionItem& item : items)
        names << (item.isFolder ? item.name + "/(" + namesOf(item.contents).join(",") + ")" : item.name);
    return names;
}

class CustomExpressions : public testing::Test {
protected:
    QString folder() const { return support.rootFolder() + "/Find Expressions"; }
    void write(const QString& relative, const QByteArray& data) const {
        QDir().mkpath(QFileInfo(folder() + "/" + relative).absolutePath());
        QFile file(folder() + "/" + relative);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // Declared before the support manager, which is built from its path; members are initialized
    // in this order.
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
};

TEST_F(CustomExpressions, AnEmptyFolderIsSeededFromTheFactoryExpressionsSubfoldersIncluded) {
    const TQRegexCustomExpressionsManager manager(support);
    // The expected names are those of the program's own factory expressions, so adding or renaming
    // one there changes this line.
    EXPECT_EQ(namesOf(manager.items()), QStringList({"Arabic/(Arabic Word)", "Date", "Double Space"}));
    // Kept in a local because the reference below points into it.
    const std::vector<TQCustomExpressionItem> items = manager.items();
    // Index 1 follows from the sorted order above, where the "Arabic" folder comes first.
    const TQCustomExpressionItem& date = items[1];
    Error error;
    const Ref<const TQRegexGroup> loaded = manager.loadExpressionWithNamePath(date.name, date.fullPath, &error);
    ASSERT_TRUE(loaded) << error.text().toStdString();
    EXPECT_EQ(loaded->name(), QStringLiteral("Date"));
    EXPECT_FALSE(loaded->elements().empty());
}

TEST_F(CustomExpressions, AFolderHoldingOnlyAnEmptySubfolderIsNotSeeded) {
    // Made before the manager, whose constructor must find the subfolder to leave the seeding out.
    QDir().mkpath(folder() + "/Mine");
    const TQRegexCustomExpressionsManager manager(support);
    EXPECT_EQ(namesOf(manager.items()), QStringList({"Mine/()"}));
}

TEST_F(CustomExpressions, SavingWritesTheNamedFileAndAgainReplacesIt) {
    // One existing file keeps the factory expressions away, so the final listing holds only what
    // this case wrote.
    write("Keep.findex", TQCustomExpressionFileData(*named("Keep", {TQRegexDigit::make()})));
    TQRegexCustomExpressionsManager manager(support);
    int posted = 0;
    NotificationCenter::defaultCenter().addObserver(this, kTQRegexCustomExpressionsChangedNotification, nullptr,
                                                    [&posted](const Notification&) { ++posted; });
    Error error;
    EXPECT_TRUE(manager.saveExpression(*named("Dates", {TQRegexDigit::make()}), &error));
    EXPECT_TRUE(QFile::exists(folder() + "/Dates.findex"));
    EXPECT_TRUE(manager.expressionWithNameExists("Dates"));
    EXPECT_TRUE(manager.saveExpression(*named("Dates", {TQRegexLiteral::literalWithString("x")}), &error));
    const Ref<const TQRegexGroup> back =
        manager.loadExpressionWithNamePath("Dates", folder() + "/Dates.findex", &error);
    ASSERT_TRUE(back);
    // The literal "x" has taken the place of the digit saved first under the same name.
    EXPECT_TRUE(back->isEqual(*named("Dates", {TQRegexLiteral::literalWithString("x")})));
    // One notification for each of the two saves; the load in between posts none.
    EXPECT_EQ(posted, 2);
    // A name that is no file name is refused, posted all the same.
    for (const QString& name : {QStringLiteral("a/b"), QStringLiteral("..\\up"), QStringLiteral(".hidden"),
                                QStringLiteral("tab\there"), QStringLiteral("")}) {
        SCOPED_TRACE(name.toStdString());
        Error refused;
        EXPECT_FALSE(manager.saveExpression(*named(name, {TQRegexDigit::make()}), &refused));
        EXPECT_FALSE(refused.text().isEmpty());
    }
    // The two saves above and the five refused names make seven.
    EXPECT_EQ(posted, 7);
    // The expressions folder lies one level below the root, so a file found directly in the root
    // would have been written outside it.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files).size(), 0);
    EXPECT_EQ(namesOf(manager.items()), QStringList({"Dates", "Keep"}));
    NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(CustomExpressions, AFileReadsUnderItsNameOnDiskAndOnlyFindexFilesAreListed) {
    // The stored name and the file name differ on purpose, to show which of them wins on loading.
    write("Renamed.findex", TQCustomExpressionFileData(*named("Original", {TQRegexDigit::make()})));
    write("notes.txt", "not an expression");
    write("item 10.findex", TQCustomExpressionFileData(*named("x", {TQRegexDigit::make()})));
    write("item 9.findex", TQCustomExpressionFileData(*named("y", {TQRegexDigit::make()})));
    const TQRegexCustomExpressionsManager manager(support);
    // "item" sorts before "Renamed" without regard to case, and 9 before 10 by value. The text
    // file does not appear.
    EXPECT_EQ(namesOf(manager.items()), QStringList({"item 9", "item 10", "Renamed"}));
    Error error;
    const Ref<const TQRegexGroup> loaded =
        manager.loadExpressionWithNamePath("Renamed", folder() + "/Renamed.findex", &error);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), QStringLiteral("Renamed"));
}

TEST_F(CustomExpressions, AFileWhoseRootIsEmptyOrNoExpressionIsRefusedWithAReason) {
    // Two different refusals: this one is well-formed with nothing in it and fails the check for
    // an empty root, while the next breaks off inside its tags and fails as XML.
    write("Empty.findex", "<regex/>");
    write("Broken.findex", "<regex><group>");
    const TQRegexCustomExpressionsManager manager(support);
    for (const QString& name : {QStringLiteral("Empty"), QStringLiteral("Broken")}) {
        Error error;
        EXPECT_FALSE(manager.loadExpressionWithNamePath(name, folder() + "/" + name + ".findex", &error));
        EXPECT_FALSE(error.text().isEmpty()) << name.toStdString();
    }
}

// A pipe or a device named as an expression file is refused at once with the reason.
TEST_F(CustomExpressions, APipeOrADeviceIsRefusedAtOnce) {
    // mkfifo makes no parent folders, so the folder has to exist first.
    QDir().mkpath(folder());
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder() + "/Pipe.findex").constData(), 0600), 0);
    // Reached through a link, so the check has to look at the link's target; read to its end, the
    // device would never finish.
    ASSERT_TRUE(QFile::link("/dev/zero", folder() + "/Zero.findex"));
    const TQRegexCustomExpressionsManager manager(support);
    for (const QString& name : {QStringLiteral("Pipe"), QStringLiteral("Zero")}) {
        Error error;
        EXPECT_FALSE(manager.loadExpressionWithNamePath(name, folder() + "/" + name + ".findex", &error));
        // The text comes from the file reader and must survive being wrapped in the manager's own
        // read error.
        EXPECT_TRUE(error.text().contains("not a regular file")) << error.text().toStdString();
    }
}

}  // namespace
}  // namespace kavrit

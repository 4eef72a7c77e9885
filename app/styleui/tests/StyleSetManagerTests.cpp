/*
 * Checks how a style-set manager loads sets from a support folder, stores them back, and shows
 * them in a styles menu. The storage tests put files in the folder, load them with one manager,
 * change the sets and store them, often loading again with a second manager to see what reached
 * the disk. Stores that fail are counted through a callback that the fixture gives to its
 * managers. The menu tests register document clients and call notifyingMenuClientUpdate before
 * reading the items, and the last tests follow open documents and bracketed changes through
 * signals and notices.
 */
#include "app/styleui/TQStyleSetManager.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include "app/controls/TQStylePopups.h"

#include "editing/TQAttributesEditor.h"

#include "model/styles/tests/LegacyStreams.h"

#include "base/tests/LogCapture.h"
#include "base/xml/TQPropertyList.h"

#include <QFile>
#include <QLocale>
#include <QSignalSpy>

#include <QDateTime>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace kavrit::styleuitest {

namespace {

// A Qt message handler is a plain function pointer and cannot capture a test's variables, so the
// lines go to a variable at namespace scope. It outlives a single test and has to be cleared
// before use.
QStringList consoleLines;
void recordConsole(QtMsgType, const QMessageLogContext&, const QString& message) { consoleLines << message; }

class StyleSets : public testing::Test {
protected:
    // Sorting by collation depends on the locale. Fixing English here makes the expected order the
    // same on machines with other settings.
    StyleSets() { QLocale::setDefault(QLocale(QLocale::English)); }
    ~StyleSets() override { QLocale::setDefault(QLocale::system()); }

    // A manager over the folder that counts the stores that failed and remembers their lines.
    std::unique_ptr<TQStyleSetManager> manager() {
        // Another call makes an independent manager over the same folder. The callback holds this,
        // so the managers must not outlive the fixture. It runs once per failed store and receives
        // one line per problem, which is why stores and lines are counted separately.
        return std::make_unique<TQStyleSetManager>(TQStyleSetManagerOptions{
            .supportFolder = &support.manager, .showStoreFailure = [this](const QString&, const QStringList& lines) {
                ++failedStores;
                failures << lines;
            }});
    }
    // Reads the folder afresh, so a test can use it after a store to see what is on disk and not
    // what the first manager still holds in memory.
    std::unique_ptr<TQStyleSetManager> loaded() {
        auto m = manager();
        m->loadStyleSets();
        return m;
    }
    static QStringList names(const TQStyleSetManager& m) {
        QStringList out;
        for (const Ref<TQStyleSet>& set : m.styleSets()) out << set->name();
        return out;
    }
    // The keys of the file's dictionary.
    QStringList keysOf(const QString& name) const {
        // Gives an empty list both for a file that cannot be opened and for one that holds no
        // dictionary. The keys are sorted so that the comparison does not depend on the
        // dictionary's own order.
        QFile file(support.file(name));
        if (!file.open(QIODevice::ReadOnly)) return {};
        Error error;
        const auto dictionary = refCast<const Dictionary>(TQPropertyListWithData(file.readAll(), &error));
        QStringList keys;
        if (dictionary)
            for (const auto& [key, value] : dictionary->entries()) keys << key;
        keys.sort();
        return keys;
    }

    Support support;
    int failedStores = 0;
    QStringList failures;
};

TEST_F(StyleSets, FilesLoadInCollatedOrderEachSetNamedByItsFile) {
    for (const char* name : {"gamma", "Beta", "alpha"})
        support.storeSet(QString::fromLatin1(name), *validSet(QString::fromLatin1(name)));
    // The set inside is called Essay but the file is called Novel. The file's name wins on
    // loading, so the next store writes to Novel again and leaves no second file.
    support.storeSet(QStringLiteral("Novel"), *validSet(QStringLiteral("Essay")));
    auto sets = loaded();
    EXPECT_EQ(names(*sets), (QStringList{"alpha", "Beta", "gamma", "Novel"}));

    ASSERT_TRUE(sets->storeStyleSets());
    // The folder listing puts capitals first, while the manager's list above ignores case: alpha
    // comes before Beta there and after Novel here.
    EXPECT_EQ(support.files(), (QStringList{"Beta", "Novel", "alpha", "gamma"})) << "no file Essay";
    EXPECT_EQ(loaded()->styleSetNamed(QStringLiteral("Novel"))->name(), u"Novel");
}

TEST_F(StyleSets, TheHighestVersionLoadsAndTheOtherKeysStay) {
    // Both versions go into the same file under separate keys, with different style names so that
    // the one loaded can be recognised.
    support.storeSet(QStringLiteral("Mixed"), *validSet(QStringLiteral("Four"), {QStringLiteral("Four's")}), 4);
    support.storeSet(QStringLiteral("Mixed"), *validSet(QStringLiteral("Five"), {QStringLiteral("Five's")}), 5);
    legacystreams::TypedStreamWriter old;
    legacystreams::writeStyleSet(old, 3);
    support.store(QStringLiteral("Old"), old.bytes(), 2);

    auto sets = loaded();
    ASSERT_EQ(names(*sets), (QStringList{"Mixed", "Old"})) << "version 2 alone loads, the typed stream's set";
    EXPECT_EQ(sets->styleSetNamed(QStringLiteral("Mixed"))->characterStyles().front()->name(), u"Five's");
    ASSERT_TRUE(sets->storeStyleSets());
    // Storing writes version 5 and keeps the other keys: Mixed still has its version 4, and Old,
    // which began with version 2 alone, now has 2 and 5.
    EXPECT_EQ(keysOf(QStringLiteral("Mixed")), (QStringList{"StyleSet:4", "StyleSet:5"}));
    EXPECT_EQ(keysOf(QStringLiteral("Old")), (QStringList{"StyleSet:2", "StyleSet:5"}));
}

// An undecodable file, a truncated typed stream among them, is logged and moved aside once the
// folder is read, over an older file of its name there; files without data of versions 1-5 stay
// where they are through loading and storing.
TEST_F(StyleSets, UndecodableFilesAreDisabledUnreadableOnesStay) {
    // Has to exist before the load, since the messages checked below are logged while the folder
    // is read.
    LogCapture log;
    support.storeSet(QStringLiteral("Good"), *validSet(QStringLiteral("Good")));
    support.store(QStringLiteral("Broken"), QByteArrayLiteral("no style set"));
    legacystreams::TypedStreamWriter old;
    legacystreams::writeStyleSet(old, 3);
    // Cuts the last nine bytes, so the stream starts correctly and ends too early. That is a
    // different failure from the plain text in Broken.
    support.store(QStringLiteral("Truncated"), old.bytes().left(old.bytes().size() - 9), 3);
    // Version 6 lies outside the range that is read, so the file holds nothing to decode and does
    // not count as broken.
    support.store(QStringLiteral("Later"), QByteArrayLiteral("from a later version"), 6);
    support.writeRaw(QStringLiteral("Unreadable"), QByteArrayLiteral("not a property list"));
    QDir().mkpath(support.folder(kTQDisabledStyleSetFolder));
    // Puts a file called Broken in the disabled folder beforehand, to make the move meet a name
    // already taken.
    QFile older(support.file(QStringLiteral("Broken"), kTQDisabledStyleSetFolder));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();

    auto sets = loaded();
    EXPECT_EQ(names(*sets), QStringList{"Good"});
    EXPECT_TRUE(log.messages().contains(u"unable to load style set from data: Broken, disabling style set"));
    EXPECT_TRUE(log.messages().contains(u"unable to load style set from data: Truncated, disabling style set"));
    EXPECT_EQ(support.files(kTQDisabledStyleSetFolder), (QStringList{"Broken", "Truncated"}));
    QFile moved(support.file(QStringLiteral("Broken"), kTQDisabledStyleSetFolder));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    // Different content shows that the file just moved has replaced the older one.
    EXPECT_NE(moved.readAll(), "older");

    // Storing must not treat the two files that gave no set as leftovers of removed sets and
    // delete them.
    ASSERT_TRUE(sets->storeStyleSets());
    EXPECT_EQ(support.files(), (QStringList{"Good", "Later", "Unreadable"}));
    EXPECT_EQ(keysOf(QStringLiteral("Later")), QStringList{"StyleSet:6"});
}

TEST_F(StyleSets, OnlyTheFilesOfSetsRemovedOrRenamedAreDeleted) {
    for (const char* name : {"Kept", "Removed", "Renamed"})
        support.storeSet(QString::fromLatin1(name), *validSet(QString::fromLatin1(name)));
    support.writeRaw(QStringLiteral("Foreign"), QByteArrayLiteral("not a property list"));
    auto sets = loaded();
    // This is a copy of the list, but its references point to the manager's own sets. The erase
    // takes effect with setStyleSetArray, while the rename changes the shared set at once.
    std::vector<Ref<TQStyleSet>> list = sets->styleSets();
    // The sets load as Kept, Removed, Renamed. Erasing index 1 takes out Removed and moves Renamed
    // down to index 1, where the next line finds it.
    list.erase(list.begin() + 1);
    list[1]->setName(QStringLiteral("New name"));
    sets->setStyleSetArray(list);
    ASSERT_TRUE(sets->storeStyleSets());
    // Foreign survives because no set was ever loaded from it; the files called Removed and
    // Renamed are gone because their sets no longer use those names.
    EXPECT_EQ(support.files(), (QStringList{"Foreign", "Kept", "New name"}));
}

// A set whose file already holds what it would write is not written again.
TEST_F(StyleSets, OnlyChangedSetsAreWrittenAgain) {
    for (const char* name : {"Kept", "Changed"})
        support.storeSet(QString::fromLatin1(name), *validSet(QString::fromLatin1(name)));
    auto sets = loaded();
    // The first store may rewrite files that the test support wrote in another form. Without it,
    // the second store could write Kept for that reason and the comparison of times would fail.
    ASSERT_TRUE(sets->storeStyleSets()) << "the loaded sets written once in this program's form";
    // A full day back makes a new write stand out, even on a file system that records times
    // coarsely.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    for (const char* name : {"Kept", "Changed"}) {
        QFile file(support.file(QString::fromLatin1(name)));
        // QFile sets a file's time through its open handle, so the file has to be open here
        // although nothing is written to it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    sets->styleSetNamed(QStringLiteral("Changed"))->characterStyles()[0]->setStyleName(QStringLiteral("Renamed"));
    ASSERT_TRUE(sets->storeStyleSets());
    // An unchanged time is the proof that the file was left alone; equal content alone would not
    // show that.
    EXPECT_EQ(QFileInfo(support.file(QStringLiteral("Kept"))).lastModified(), old);
    EXPECT_GT(QFileInfo(support.file(QStringLiteral("Changed"))).lastModified(), old);
    auto again = loaded();
    EXPECT_EQ(again->styleSetNamed(QStringLiteral("Changed"))->characterStyles()[0]->styleName(),
              QStringLiteral("Renamed"));
}

// Refused names and a second set of a name are not written; the store says so once, naming each.
TEST_F(StyleSets, UnusableAndRepeatedNamesAreRefusedAndShownOnce) {
    // Nothing is loaded first; the list set below is what the manager stores.
    auto sets = manager();
    const Ref<TQStyleSet> first = validSet(QStringLiteral("Twin"), {QStringLiteral("First")});
    // Five sets, one of which can be stored. The second Twin, the set without a name, the one with
    // a slash and the one with a leading dot give the four lines expected below, in a single
    // report.
    sets->setStyleSetArray({first, validSet(QStringLiteral("Twin"), {QStringLiteral("Second")}), validSet(QString()),
                            validSet(QStringLiteral("a/b")), validSet(QStringLiteral(".dot"))});
    EXPECT_FALSE(sets->storeStyleSets());
    EXPECT_EQ(failedStores, 1);
    EXPECT_EQ(failures.size(), 4);
    EXPECT_EQ(support.files(), QStringList{"Twin"});
    // Of two sets with one name, the earlier in the list gets the file.
    EXPECT_EQ(loaded()->styleSets().front()->characterStyles().front()->name(), u"First");
}

// A write that fails (here past the process's file-size limit) keeps the file as it was.
TEST_F(StyleSets, AFailedWriteIsShownOnceAndTheOldFileKept) {
    support.storeSet(QStringLiteral("Old"), *validSet(QStringLiteral("Old")));
    support.storeSet(QStringLiteral("Other"), *validSet(QStringLiteral("Other")));
    auto sets = loaded();
    // Changed, so that both are written.
    for (const Ref<TQStyleSet>& set : sets->styleSets()) set->characterStyles()[0]->setStyleName(QStringLiteral("New"));
    QFile file(support.file(QStringLiteral("Old")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are kept before the limit is lowered, for comparison once the store has failed.
    const QByteArray before = file.readAll();
    file.close();
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    // Half of the file's present size, so a file of 8000 bytes would give a limit of 4000 and the
    // write breaks off partway. Only the soft limit is changed, which lets the process raise it
    // again afterwards.
    limit.rlim_cur = rlim_t(before.size() / 2);
    // Writing past the limit sends SIGXFSZ, which ends the process by default. Ignoring it turns
    // the overrun into an ordinary write error, so this has to come before the limit is lowered.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The result is kept and checked later. An assertion that returned at this point would leave
    // the limit and the signal setting in force for the tests that follow.
    const bool stored = sets->storeStyleSets();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(stored);
    EXPECT_EQ(failedStores, 1);
    // One failed store with two lines, because neither changed set fits within the limit.
    EXPECT_EQ(failures.size(), 2);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// A pipe or a device in a set's place is never read (opening the pipe would wait for a writer,
// the device would never end) nor written over: the store names it in the way and goes on.
TEST_F(StyleSets, APipeOrADeviceInASetsPlaceIsInTheWay) {
    support.storeSet(QStringLiteral("Good"), *validSet(QStringLiteral("Good")));
    // A pipe without a writer blocks a plain open for reading, so a load that tried it would hang
    // here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(support.file(QStringLiteral("Pipe"))).constData(), 0600), 0);
    // A symbolic link, so the manager has to judge what the link points to. Reading the target
    // would go on without end.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), support.file(QStringLiteral("Zero"))));
    auto sets = loaded();
    EXPECT_EQ(names(*sets), QStringList{"Good"});
    // Sets with these two names make the store aim at the pipe and the device, which the load had
    // passed over.
    sets->setStyleSetArray({sets->styleSetNamed(QStringLiteral("Good")), validSet(QStringLiteral("Pipe")),
                            validSet(QStringLiteral("Zero"))});
    EXPECT_FALSE(sets->storeStyleSets());
    EXPECT_EQ(failures.size(), 2) << failures.join(u'\n').toStdString();
    for (const QString& failure : failures)
        EXPECT_TRUE(failure.contains(u"cannot be read is in the way")) << failure.toStdString();
    EXPECT_TRUE(QFileInfo(support.file(QStringLiteral("Pipe"))).exists());
    // Checks the link itself: replacing it with an ordinary file would also leave something of
    // that name in the folder.
    EXPECT_TRUE(QFileInfo(support.file(QStringLiteral("Zero"))).isSymLink());
}

TEST_F(StyleSets, LookUpsAndTheDefaultSet) {
    auto sets = manager();
    // With a single character style and nothing else, this set does not count as valid. It stands
    // first in the list, so firstValidSet has to pass over it.
    const Ref<TQStyleSet> partial = makeRef<TQStyleSet>(QStringLiteral("Partial"));
    partial->addCharacterStyle(TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body")));
    const Ref<TQStyleSet> whole = validSet(QStringLiteral("Whole"));
    sets->setStyleSetArray({partial, whole});
    EXPECT_EQ(sets->firstValidSet(), whole);
    EXPECT_EQ(sets->styleSetWithID(whole->stylesetID()), whole);
    // The flag decides what a missing name gives: null when false, the default set when true.
    EXPECT_EQ(sets->styleSetWithNameMustReturn(QStringLiteral("None"), false), nullptr);
    const Ref<TQStyleSet> factory = sets->styleSetWithNameMustReturn(QStringLiteral("None"), true);
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory, sets->getDefaultStyleSet());
    EXPECT_EQ(factory, sets->defaultStyleSet());
    EXPECT_TRUE(factory->isValidStyleSet());
    // The default set is handed out without joining the list, so it is not among the sets that the
    // manager holds.
    EXPECT_FALSE(sets->containsStyleSet(factory.get()));
    EXPECT_NE(factory->stylesetID(), manager()->getDefaultStyleSet()->stylesetID()) << "a new ID each time it is made";
}

class StyleSetMenu : public StyleSets {
protected:
    // Four submenus go in first, because the sets are placed after them; that is why titles are
    // read from index 4. The responder answers two commands, which is enough for the set items and
    // the editor item.
    StyleSetMenu() {
        for (const char* title : {"Character Style", "Paragraph Style", "Section Style", "Page Style"})
            menu.addMenu(QString::fromLatin1(title));
        chain.setResponder(TQResponderChain::Link::Document, &responder);
        responder.answered = {TQCommandId::SetStyleSet, TQCommandId::ShowStyleSetsEditorWindow};
        // The set in the middle has no styles and gets no item. Menu positions and list positions
        // therefore differ: Letter is the second set shown but index 2 in the list.
        sets->setStyleSetArray({validSet(QStringLiteral("Book")), empty, validSet(QStringLiteral("Letter"))});
        sets->setStylesMenu(&menu);
        sets->setCommandChain(&chain);
    }
    // Starts at the first index used for sets, so the four submenus do not appear in the result.
    QStringList enabled() const {
        QStringList out;
        for (qsizetype i = kTQStyleSetMenuFirstIndex; i < menu.actions().size(); ++i)
            if (menu.actions()[i]->isEnabled()) out << titleOf(*menu.actions()[i]);
        return out;
    }

    QMenu menu;
    Ref<TQStyleSet> empty = makeRef<TQStyleSet>(QStringLiteral("Empty"));
    RecordingResponder responder;
    TQResponderChain chain;
    // Declared after the menu and the chain, so the manager is destroyed before the objects it was
    // given pointers to.
    std::unique_ptr<TQStyleSetManager> sets = manager();
    // Destroyed before the manager, which drops a client that goes away while still registered.
    SetClient document;
};

TEST_F(StyleSetMenu, TheSetsThenADocumentsOwnSetThenTheEditor) {
    // This set is not in the manager's list, so it gets an item of its own in a separate group,
    // with a diamond before its name.
    document.set = validSet(QStringLiteral("Corpus"));
    sets->registerFrontClient(&document);
    sets->notifyingMenuClientUpdate();
    EXPECT_EQ(titles(menu, 4), (QStringList{"-", "[Style Sets]", "Book", "Letter", "-",
                                            QString::fromUtf8("\u25C6 Corpus"), "-", "Edit style sets..."}));
    QAction* edit = itemWithTag(menu, kTQEditStyleSetsMenuItemTag);
    ASSERT_TRUE(edit);
    // The key shown; the command's action in the windows binds it.
    EXPECT_EQ(shownKey(*edit), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A).toString(QKeySequence::NativeText));
    EXPECT_TRUE(edit->shortcut().isEmpty());
    EXPECT_TRUE(item(menu, QString::fromUtf8("\u25C6 Corpus"))->isChecked());

    item(menu, QStringLiteral("Letter"))->trigger();
    ASSERT_EQ(responder.performed.size(), 1u);
    EXPECT_EQ(responder.performed[0].first, TQCommandId::SetStyleSet);
    // Index 2, because the empty set without an item still holds index 1.
    EXPECT_EQ(responder.performed[0].second.get(), sets->styleSets()[2].get());

    // The document took a global set: no item of its own, the set's item checked.
    document.set = sets->styleSets()[0];
    // The client has changed its set by itself, so the manager is told to look at it again before
    // the menu is refreshed.
    sets->adjustForClient(&document);
    sets->notifyingMenuClientUpdate();
    EXPECT_EQ(titles(menu, 4), (QStringList{"-", "[Style Sets]", "Book", "Letter", "-", "Edit style sets..."}));
    EXPECT_TRUE(item(menu, QStringLiteral("Book"))->isChecked());
}

// The editor item does not need a front client, but it does follow one: with no client it is
// enabled, with a client that cannot take a set it is disabled along with the sets, and with a
// willing client everything is enabled.
TEST_F(StyleSetMenu, WithoutAFrontClientOnlyTheEditorIsEnabled) {
    sets->notifyingMenuClientUpdate();
    EXPECT_EQ(enabled(), QStringList{"Edit style sets..."});
    document.set = sets->styleSets()[0];
    document.canSet = false;
    sets->registerFrontClient(&document);
    sets->notifyingMenuClientUpdate();
    EXPECT_EQ(enabled(), QStringList{}) << "a client that takes no set now";
    // Being disabled does not clear the check mark, so the menu still shows which set the document
    // uses.
    EXPECT_TRUE(item(menu, QStringLiteral("Book"))->isChecked());
    document.canSet = true;
    sets->adjustForClient(&document);
    sets->notifyingMenuClientUpdate();
    EXPECT_EQ(enabled(), (QStringList{"Book", "Letter", "Edit style sets..."}));

    // Without a responder of the style-sets editor (not built yet) its item is disabled.
    responder.answered = {TQCommandId::SetStyleSet};
    sets->adjustForClient(&document);
    sets->notifyingMenuClientUpdate();
    EXPECT_EQ(enabled(), (QStringList{"Book", "Letter"}));
}

TEST_F(StyleSetMenu, AClientGoneLeavesTheMenuDisabled) {
    auto gone = std::make_unique<SetClient>();
    gone->set = sets->styleSets()[0];
    sets->registerFrontClient(gone.get());
    // Registered in both roles, as front client and as open document, since destruction has to
    // clear both.
    sets->registerDocument(gone.get());
    // Destroyed without resigning or unregistering first. The manager has to forget the pointer by
    // itself, or the calls below would reach a dead object.
    gone.reset();
    EXPECT_EQ(sets->frontClient(), nullptr);
    EXPECT_TRUE(sets->openDocuments().empty());
    sets->notifyingMenuClientUpdate();
    EXPECT_EQ(enabled(), QStringList{"Edit style sets..."});
}

TEST_F(StyleSets, EachOpenDocumentIsToldInOnceAndOutOnceAlsoWhenDestroyed) {
    auto sets = manager();
    // The spies must exist before the first registration, because they count only signals sent
    // after they connect.
    QSignalSpy registered(sets.get(), &TQStyleSetManager::documentRegistered);
    QSignalSpy unregistered(sets.get(), &TQStyleSetManager::documentUnregistered);
    SetClient kept;
    auto gone = std::make_unique<SetClient>();
    sets->registerDocument(&kept);
    sets->registerDocument(&kept);
    sets->registerDocument(gone.get());
    // Three calls but two documents: the repeated registration of kept sends no signal.
    EXPECT_EQ(registered.count(), 2);
    gone.reset();
    EXPECT_EQ(unregistered.count(), 1);
    EXPECT_EQ(sets->openDocuments(), std::vector<TQStyleSetManagerClient*>{&kept});
    sets->unregisterDocument(&kept);
    sets->unregisterDocument(&kept);
    // One signal came from the destruction and one from the first explicit call; the second call
    // finds nothing to remove.
    EXPECT_EQ(unregistered.count(), 2);
    EXPECT_TRUE(sets->openDocuments().empty());
}

// Two kinds changed inside one bracket: one store, one notice a kind, character first; a set
// named "/" makes each store report, so the failures count the stores.
TEST_F(StyleSets, ChangesInOneBracketStoreOnceAndAnnounceEachKind) {
    auto sets = manager();
    const Ref<TQStyleSet> set = validSet(QStringLiteral("/"));
    sets->setStyleSetArray({set});
    std::vector<TQStyleKind> notices;
    // The signal comes from a shared object that outlives this test. Tying the connection to a
    // local context ends it when the test returns, before the notices vector it writes to is
    // destroyed.
    const QObject context;
    QObject::connect(&TQStyleContainmentChanges::shared(), &TQStyleContainmentChanges::containmentChanged, &context,
                     [&notices](TQStyleKind kind) { notices.push_back(kind); });

    // The set announces each change at the end of its own bracket, the paragraph styles first.
    const auto change = [&set](const std::function<void()>& edit) {
        set->startModification();
        edit();
        set->endModification();
    };
    // Opens the manager's own bracket around the two changes. Each change still closes a bracket
    // of the set, but the failure count stays at 0 until the outer one ends.
    sets->startModification();
    change([&] { set->addParagraphStyle(TQParagraphStyle::withParagraphStyleName(QStringLiteral("Added"))); });
    change([&] { set->addCharacterStyle(TQCharacterStyle::withCharacterStyleName(QStringLiteral("Added"))); });
    EXPECT_EQ(failedStores, 0);
    sets->endModification();
    EXPECT_EQ(failedStores, 1);
    // The paragraph style was added first, yet the character notice comes first, so the order is
    // fixed by kind and not by the order of the edits.
    EXPECT_EQ(notices, (std::vector<TQStyleKind>{TQStyleKind::Character, TQStyleKind::Paragraph}));

    change([&] { set->addIndexStyle(set->indexStyles().front()->copyStyle(true)); });
    EXPECT_EQ(failedStores, 1) << "index styles alone: no store";
    // Posted outside a bracket, so the store follows at once and the count goes from 1 to 2.
    NotificationCenter::defaultCenter().postNotificationName(kTQStylesHasBeenModifiedNotification);
    EXPECT_EQ(failedStores, 2) << "a saved style stores";

    consoleLines.clear();
    // Installed around this one call and put back before the checks, so that messages from
    // elsewhere are not recorded and later ones take their usual way.
    const QtMessageHandler previous = qInstallMessageHandler(recordConsole);
    // No bracket is open here. The call has to log its complaint and stop there, without another
    // store.
    sets->endModification();
    qInstallMessageHandler(previous);
    EXPECT_EQ(consoleLines, QStringList{"TQStyleSetManager: Ilegal modification nesting"});
    EXPECT_EQ(failedStores, 2);
}

}  // namespace

}  // namespace kavrit::styleuitest

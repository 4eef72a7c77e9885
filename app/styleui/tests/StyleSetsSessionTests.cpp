#include "app/styleui/TQStyleEditorFrame.h"
#include "app/styleui/TQStyleSetsSession.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include "editing/TQAttributesEditor.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

class StyleSetsSession : public testing::Test {
protected:
    StyleSetsSession() : saved(TQStyleUIServices::shared()) {
        TQStyleUIServices& services = TQStyleUIServices::shared();
        services.beep = [this] { ++beeps; };
        services.blockManagersAndPalettes = [this] { ++blocks; };
        services.unblockManagersAndPalettes = [this] { --blocks; };
        support.storeSet(QStringLiteral("Novel"), *validSet(QStringLiteral("Novel")));
        support.storeSet(QStringLiteral("Report"), *validSet(QStringLiteral("Report")));
        manager->loadStyleSets();
        observers.observe(kTQStylesHasBeenModifiedNotification, nullptr, [this](const Notification&) { ++notices; });
        own.set = validSet(QStringLiteral("Letter"));
        global.set = manager->styleSets()[0];
        manager->registerDocument(&global);
        manager->registerDocument(&own);
    }
    ~StyleSetsSession() override {
        session.reset();
        manager->unregisterDocument(&own);
        manager->unregisterDocument(&global);
        TQStyleUIServices::shared() = saved;
    }
    QStringList names() const {
        QStringList out;
        for (std::size_t row = 0; row < session->rowCount(); ++row)
            out << session->setAtRow(row)->editableSet()->name();
        return out;
    }

    TQStyleUIServices saved;
    Support support;
    std::unique_ptr<TQStyleSetManager> manager =
        std::make_unique<TQStyleSetManager>(TQStyleSetManagerOptions{.supportFolder = &support.manager});
    SetClient global, own;
    std::unique_ptr<TQStyleSetsSession> session = std::make_unique<TQStyleSetsSession>(*manager);
    ObserverToken observers;
    int beeps = 0, blocks = 0, notices = 0;
};

TEST_F(StyleSetsSession, TheDocumentsSetIsSelectedAndAnOwnSetFollowsTheGlobalOnes) {
    session->start(&global);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(names(), (QStringList{"Novel", "Report", "Letter"}));
    EXPECT_EQ(session->current(), session->setAtRow(0));
    EXPECT_FALSE(session->canMakeCurrentSetGlobal());
    session->cancel();
    session->start(&own);
    EXPECT_EQ(session->current(), session->setAtRow(2));
    EXPECT_TRUE(session->canMakeCurrentSetGlobal());
    EXPECT_FALSE(session->canDeleteCurrentSet()) << "a document's own set is never deleted";
    session->cancel();
    EXPECT_EQ(blocks, 0);
}

TEST_F(StyleSetsSession, CancelLeavesTheSetsTheFilesAndTheDocuments) {
    const std::vector<Ref<TQStyleSet>> before = manager->styleSets();
    const QStringList files = support.files();
    session->start(nullptr);
    session->addStyleSet();
    session->selectRow(1);
    session->deleteStyleSet();
    session->selectRow(0);
    EXPECT_EQ(session->renameCurrentSet(QStringLiteral("Renamed")), QString());
    session->cancel();
    EXPECT_EQ(manager->styleSets(), before);
    EXPECT_EQ(manager->styleSets()[0]->name(), QStringLiteral("Novel"));
    EXPECT_EQ(support.files(), files);
    EXPECT_EQ(own.set->name(), QStringLiteral("Letter"));
    EXPECT_EQ(notices, 0);
}

TEST_F(StyleSetsSession, SaveAfterOneChangedStyleNoticesOnceAndStores) {
    const Ref<TQStyle> text = manager->styleSets()[1]->paragraphStyles()[0];
    session->start(nullptr);
    session->selectRow(1);
    auto& copy = static_cast<TQParagraphStyle&>(*session->current()->editableSet()->paragraphStyles()[0]);
    const TQParagraphAlignment* centred = TQParagraphAlignment::alignmentWithValue(1);
    copy.setAttributeForKey(ObjectRef(centred), xml_alignment);
    session->save();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(manager->styleSets()[1]->paragraphStyles()[0].get(), text.get()) << "changed in place";
    EXPECT_EQ(static_cast<const TQParagraphStyle&>(*text).attributes().objectForKey(xml_alignment).get(), centred);
    // Stored: a manager of the folder reads the change.
    TQStyleSetManager reread({.supportFolder = &support.manager});
    reread.loadStyleSets();
    ASSERT_EQ(reread.styleSets().size(), 2u);
    const auto& stored = static_cast<const TQParagraphStyle&>(*reread.styleSets()[1]->paragraphStyles()[0]);
    EXPECT_TRUE(stored.attributes().objectForKey(xml_alignment)->isEqual(*centred));
}

TEST_F(StyleSetsSession, NewAndDuplicatedSetsTakeUniqueNames) {
    session->start(nullptr);
    session->addStyleSet();
    session->addStyleSet();
    session->selectRow(0);
    session->duplicateStyleSet();
    session->selectRow(0);
    session->duplicateStyleSet();
    session->duplicateStyleSet();
    EXPECT_EQ(names(), (QStringList{"Novel", "Report", "untitled style set", "untitled style set 2", "Novel copy",
                                    "Novel copy 2", "Novel copy 2 copy", "Letter"}));
    session->selectRow(2);
    EXPECT_FALSE(session->message().isEmpty()) << "an empty set is not valid";
    EXPECT_FALSE(session->renameCurrentSet(QStringLiteral("Novel")).isEmpty()) << "a name another set has";
    EXPECT_FALSE(session->renameCurrentSet(QStringLiteral("a/b")).isEmpty()) << "no file name";
    EXPECT_FALSE(session->renameCurrentSet(QString()).isEmpty());
    EXPECT_EQ(session->current()->editableSet()->name(), QStringLiteral("untitled style set"));
    session->save();
    EXPECT_EQ(manager->styleSets().size(), 7u);
    EXPECT_EQ(notices, 0) << "no existing style changed";
}

TEST_F(StyleSetsSession, TheLastValidGlobalSetIsNeverDeleted) {
    session->start(nullptr);
    session->selectRow(1);
    session->deleteStyleSet();
    EXPECT_EQ(names(), (QStringList{"Novel", "Letter"}));
    EXPECT_EQ(session->current(), session->setAtRow(0)) << "the new last global row";
    EXPECT_FALSE(session->canDeleteCurrentSet());
    session->deleteStyleSet();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(session->globalCount(), 1u);
    session->cancel();
}

TEST_F(StyleSetsSession, ALockedSetSaysSo) {
    session->start(nullptr);
    session->selectRow(0);
    session->setCurrentSetLocked(true);
    EXPECT_TRUE(session->current()->isLocked());
    EXPECT_EQ(session->message(), QStringLiteral("This style set is locked, you cannot modify a locked set"));
    session->cancel();
    EXPECT_FALSE(manager->styleSets()[0]->isLocked());
}

TEST_F(StyleSetsSession, MakeGlobalSwitchesTheDocumentAtSave) {
    std::vector<std::pair<TQStyleSetManagerClient*, Ref<TQStyleSet>>> switched;
    session->switchDocumentToSet = [&](TQStyleSetManagerClient& document, const Ref<TQStyleSet>& set) {
        switched.emplace_back(&document, set);
    };
    session->start(&own);
    session->makeGlobal();
    EXPECT_EQ(names(), (QStringList{"Novel", "Report", "Letter"}));
    EXPECT_EQ(session->globalCount(), 3u);
    session->save();
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_EQ(switched[0].first, &own);
    EXPECT_EQ(switched[0].second->name(), QStringLiteral("Letter"));
    EXPECT_TRUE(manager->containsStyleSet(switched[0].second.get()));
    EXPECT_EQ(support.files(), (QStringList{"Letter", "Novel", "Report"}));
}

TEST_F(StyleSetsSession, ASessionDestroyedUnendedLeavesNoBlock) {
    session->start(nullptr);
    EXPECT_EQ(blocks, 1);
    session.reset();
    EXPECT_EQ(blocks, 0);
}

}  // namespace

}  // namespace kavrit::styleuitest

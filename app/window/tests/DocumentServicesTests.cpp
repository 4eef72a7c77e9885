// The document's undo levels, function keys and statistics cache.

#include "app/window/tests/DocumentTestSupport.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQUndoManager.h"

#include "platform/foundation/UndoManager.h"

namespace kavrit::documenttest {
namespace {

using DocumentServices = DocumentTest;

// The manager is fetched once and read again after each change of the defaults, so the limit has
// to follow a changed default while the document stays open. A level count of 0 means no limit.
TEST_F(DocumentServices, UndoIsUnlimitedWhenClearedAtEverySaveElseThirtySteps) {
    const auto window = openWindow(copyOfGenerated("undo.kavrit"));
    ASSERT_TRUE(window);
    const UndoManager& undo = *window->document().documentModel().undoManager().undoManager();
    EXPECT_EQ(undo.levelsOfUndo(), 0u);
    // No step limit has been stored by the test yet, so the 30 is what applies without one; the 5
    // stored next replaces it.
    defaults.setBoolForKey(false, TQClearsUndoWhenSaving);
    EXPECT_EQ(undo.levelsOfUndo(), 30u);
    defaults.setIntegerForKey(5, TQUndoStepsLimit);
    EXPECT_EQ(undo.levelsOfUndo(), 5u);
}

TEST_F(DocumentServices, FunctionKeysSetTheCharacterStyleVariation) {
    const auto window = openWindow(copyOfGenerated("keys.kavrit"));
    ASSERT_TRUE(window);
    TQKavritDocument& document = window->document();
    // Keys count from zero: 7 is F8 and 0 is F1. The order matters, because the first round leaves
    // variation 7 on and the second then shows that F1 takes it off again.
    for (const auto& [key, variation] : {std::pair{7u, 7}, std::pair{0u, 0}}) {
        document.functionKey(key);
        type(document, QStringLiteral("Z"));
        const ObjectRef typed =
            document.documentModel().textWrapper().attributedString().attributeAtIndex(kCharacterStyleVariationKey, 0);
        const auto* found = dynamic_cast<const TQCharacterStyleVariation*>(typed.get());
        // The base variation may be stored as no attribute at all.
        EXPECT_EQ(found ? found->value() : 0, variation) << "F" << key + 1;
        // Puts the caret back before the typed Z, so that the next round's Z lands at index 0 too,
        // where the attribute is read.
        window->view().doCommandBySelector(TQCommandId::MoveLeft);
    }
}

TEST_F(DocumentServices, StatisticsAreCountedOnceForRequestsWithinASecondWithTheSameOptions) {
    const auto window = openWindow(copyOfGenerated("stats.kavrit"));
    ASSERT_TRUE(window);
    TQKavritDocument& document = window->document();
    TQGeneralStatistics first;
    TQGeneralStatistics second;
    document.collectDocumentStatistics(&first, 0);
    document.collectDocumentStatistics(&second, 0);
    EXPECT_EQ(document.documentStatisticsComputations(), 1u);
    EXPECT_EQ(first, second);
    EXPECT_GT(first.documentWordCount, 100u);
    EXPECT_GT(first.documentLineCount, 10u);
    // Other options must not be answered from the cached result, so the count of computations goes
    // from 1 to 2.
    document.collectDocumentStatistics(&second, kTQStatisticsCountBlanks);
    EXPECT_EQ(document.documentStatisticsComputations(), 2u);
    EXPECT_GT(second.documentCharacterCount, first.documentCharacterCount) << "blanks counted";
    // A cache that was used is dropped by the timer; the next request counts again.
    document.collectDocumentStatistics(&second, kTQStatisticsCountBlanks);
    document.statsTimerFired();
    document.collectDocumentStatistics(&second, kTQStatisticsCountBlanks);
    // Five requests, three computations: the first without blanks, the first with blanks, and the
    // one after the timer. The request just before the timer was answered from the cache and
    // marked it as used.
    EXPECT_EQ(document.documentStatisticsComputations(), 3u);
}

}  // namespace
}  // namespace kavrit::documenttest

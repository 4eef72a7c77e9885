/*
 * Runs lists of find actions over a short text and checks order, counts, progress, the text handed
 * back and how a stop ends. Actions are stored in a manager, their identifiers are resolved into
 * steps, and the context is started with callbacks that record what they are told. Since the end
 * is reported while events are processed, the fixture's run function keeps the event loop going
 * until the result arrives. Resolving steps and the progress formula are also tested alone,
 * without starting a run.
 */
#include "findsets/TQFindSetRunContext.h"

#include "findsets/TQFindActionManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// An empty find text gives a group with no elements, not a group with an empty literal. Such an
// action cannot run, and the skipping test depends on that.
Ref<const TQFindAction> replacing(const QString& find, const QString& replace,
                                  std::uint16_t location = kTQMatchLocationEverywhere) {
    return makeRef<TQFindAction>(TQFindActionFields{
        .findExpression = find.isEmpty() ? TQRegexGroup::groupWithElements({})
                                         : TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(find)}),
        .replaceExpression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(replace)}),
        .matchLocation = location});
}

// Filled by the callbacks during a run. The result stays unset until the run reports its end, so
// it doubles as the signal to stop waiting.
struct Recorded {
    std::vector<QString> willRun;
    std::vector<std::pair<QString, std::uint64_t>> didRun;
    std::vector<double> progress;
    std::optional<TQFindSetRunResult> result;
    // When it finished, the holders of the text handed in and of the text handed back.
    std::size_t inputHolders = 0, resultHolders = 0;
};

class FindSetRun : public testing::Test {
protected:
    // Event processing needs an application object, and there may be just one per process, so an
    // existing one is reused. The arguments are static because the application refers to them for
    // as long as it lives.
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "findsets_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication application(argc, argv);
        }
    }
    QString add(const QString& name, const Ref<const TQFindAction>& action) {
        const QString identifier = actions.generateUniqueID();
        // The function returns a value, which rules out the ASSERT form; a failure here is
        // recorded and the test goes on.
        EXPECT_TRUE(actions.addFindAction(*action, identifier, name));
        return identifier;
    }
    // Runs to the end; the document string is Arabic and Hebrew text.
    Recorded run(const std::vector<QString>& identifiers, bool stopAtOnce = false,
                 const Ref<const TQFindAction>& overriding = nullptr) {
        Recorded out;
        // Declared after the record its callbacks write to, so it is destroyed before that record
        // is.
        TQFindSetRunContext context;
        const Ref<const AttributedString> input = makeRef<AttributedString>(source);
        context.start({.documentString = input},
                      TQFindSetRunContext::resolveSteps(identifiers, actions, overriding, {}),
                      {.willRun = [&](std::size_t, const TQFindSetRunStep& step) { out.willRun.push_back(step.name); },
                       .didRun = [&](std::size_t, const TQFindSetRunStep& step,
                                     std::uint64_t count) { out.didRun.emplace_back(step.name, count); },
                       .progress = [&](double fraction) { out.progress.push_back(fraction); },
                       .finished =
                           [&](const TQFindSetRunResult& result) {
                               out.inputHolders = input->retainCount();
                               // The holders must be counted before the next line, because copying
                               // the result adds a holder of the same text. Zero stands for a run
                               // that handed back no text.
                               out.resultHolders = result.documentString ? result.documentString->retainCount() : 0;
                               out.result = result;
                           }});
        // The stop comes before this function processes any events. The loop below still waits,
        // since a stopped run must report its end too.
        if (stopAtOnce) context.abort();
        QElapsedTimer timer;
        timer.start();
        // Gives up after ten seconds, so a run that never ends leaves the result unset and fails
        // the test instead of hanging it.
        while (!out.result && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_FALSE(context.running());
        return out;
    }
    QString source = QStringLiteral("سلام שלום سلام abc");
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
    TQFindActionManager actions{support};
};

TEST_F(FindSetRun, ActionsRunInOrderOnEachOthersResultsAndAMissingOneCountsNothing) {
    const QString first = add("Arabic", replacing(QStringLiteral("سلام"), QStringLiteral("שלום")));
    const QString none = add("Nothing", replacing("xyz", "q"));
    const QString third = add("Hebrew", replacing(QStringLiteral("שלום"), "ok"));
    // The first action turns two Arabic words into the Hebrew one already there once, so the third
    // finds 3 and the total is 2 + 0 + 0 + 3 = 5. The unknown identifier keeps its place as a step
    // with no name and a count of 0.
    const Recorded r = run({first, none, QStringLiteral("FA-gone"), third});
    EXPECT_EQ(r.willRun, (std::vector<QString>{"Arabic", "Nothing", QString(), "Hebrew"}));
    EXPECT_EQ(r.didRun, (std::vector<std::pair<QString, std::uint64_t>>{
                            {"Arabic", 2}, {"Nothing", 0}, {QString(), 0}, {"Hebrew", 3}}));
    ASSERT_TRUE(r.result && r.result->completed);
    EXPECT_EQ(r.result->replaceCount, 5u);
    ASSERT_TRUE(r.result->documentString);
    EXPECT_EQ(r.result->documentString->string(), QStringLiteral("ok ok ok abc"));
    // Guards the next line, as back() on an empty vector is undefined.
    ASSERT_FALSE(r.progress.empty());
    EXPECT_DOUBLE_EQ(r.progress.back(), 1.0);
}

TEST_F(FindSetRun, ARunThatReplacesNothingHandsBackNoText) {
    const Recorded r = run({add("Nothing", replacing("xyz", "q"))});
    ASSERT_TRUE(r.result && r.result->completed);
    EXPECT_EQ(r.result->replaceCount, 0u);
    // A null text tells the caller that there is nothing to write back, even though the run
    // completed.
    EXPECT_FALSE(r.result->documentString);
}

// Its count stands, but there is nothing to write back.
TEST_F(FindSetRun, ARunWhoseReplacementsUndoOneAnotherHandsBackNoText) {
    // The first action makes abcQ out of abc and the second turns it back: one replacement each, 2
    // in all, and a text equal to the one handed in.
    const QString there = add("There", replacing("abc", "abcQ"));
    const QString back = add("Back", replacing("abcQ", "abc"));
    const Recorded r = run({there, back});
    ASSERT_TRUE(r.result && r.result->completed);
    EXPECT_EQ(r.result->replaceCount, 2u);
    EXPECT_FALSE(r.result->documentString);
}

// The caller writes the text back and lays it out while the run is still there: the run keeps
// no copy of the text to be held beside the new layout.
TEST_F(FindSetRun, AFinishedRunHoldsNoCopyOfTheText) {
    const Recorded changed = run({add("Arabic", replacing(QStringLiteral("سلام"), "x"))});
    ASSERT_TRUE(changed.result && changed.result->documentString);
    // The one remaining holder is the test's own reference, so the run has let go of its input by
    // the time it reports. In the same way the text handed back is held by the result alone.
    EXPECT_EQ(changed.inputHolders, 1u);
    EXPECT_EQ(changed.resultHolders, 1u);
    const Recorded unchanged = run({add("Nothing", replacing("xyz", "q"))});
    EXPECT_EQ(unchanged.inputHolders, 1u);
}

TEST_F(FindSetRun, AStoppedRunIsNotCompletedAndHandsBackNoText) {
    const QString first = add("Arabic", replacing(QStringLiteral("سلام"), "x"));
    const Recorded r = run({first, first, first}, true);
    ASSERT_TRUE(r.result);
    EXPECT_FALSE(r.result->completed);
    EXPECT_FALSE(r.result->documentString);
    // How many steps were reported before the stop took effect is not fixed; the bound merely says
    // that it cannot exceed the three that were asked for.
    EXPECT_LT(r.didRun.size(), 3u + 1);
}

TEST_F(FindSetRun, AnOverridingActionRunsAtEveryPositionUnderTheStoredNames) {
    const QString a = add("A", replacing("xyz", "q"));
    const QString b = add("B", replacing("xyz", "q"));
    // The stored actions look for xyz, which the text does not contain, so counts of 1 can come
    // from the overriding action alone. Run twice, it makes abcd and then abcdd.
    const Recorded r = run({a, b}, false, replacing("abc", "abcd"));
    EXPECT_EQ(r.didRun, (std::vector<std::pair<QString, std::uint64_t>>{{"A", 1}, {"B", 1}}));
    ASSERT_TRUE(r.result && r.result->documentString);
    EXPECT_TRUE(r.result->documentString->string().endsWith(QStringLiteral("abcdd")));
}

TEST_F(FindSetRun, ActionsThatCannotRunAreSkippedWithTheirReason) {
    const auto steps = TQFindSetRunContext::resolveSteps(
        {add("Selection", replacing("a", "b", kTQMatchLocationSelection)), add("Nowhere", replacing("a", "b", 0)),
         add("Empty", replacing("", "b")), add("Runs", replacing("a", "b"))},
        actions, nullptr, {});
    // Skipped actions stay in the list with a reason, so steps and identifiers keep matching
    // positions.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_FALSE(steps[0].skipReason.isEmpty());
    EXPECT_FALSE(steps[1].skipReason.isEmpty());
    EXPECT_FALSE(steps[2].skipReason.isEmpty());
    EXPECT_TRUE(steps[3].skipReason.isEmpty());
}

TEST(FindSetRunProgress, EachStepHasItsShareOfTheWhole) {
    struct Case {
        std::size_t phase, count;
        double fraction, overall;
    };
    // Steps count from 1 and share the whole equally: (phase - 1 + fraction) / count. Step 2 of 4
    // runs from 1/4 = 0.25 to 2/4 = 0.5, which is where step 3 begins, so progress does not jump
    // between steps.
    for (const Case& c : {Case{2, 4, 0.0, 0.25}, Case{2, 4, 1.0, 0.5}, Case{1, 1, 0.5, 0.5}, Case{3, 3, 1.0, 1.0}})
        EXPECT_DOUBLE_EQ(TQFindSetRunContext::overallProgress(c.phase, c.count, c.fraction), c.overall)
            << c.phase << " of " << c.count;
}

}  // namespace
}  // namespace kavrit

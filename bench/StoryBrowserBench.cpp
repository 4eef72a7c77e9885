// The story points list's model over 10,000 story points with characters, times, importances,
// markers and tags: BM_StoryBrowserFilterKeystroke/<sorting> is one filter keystroke (the text
// filter grown by one letter, the rows rebuilt and sorted or grouped) for each of the seven
// sorting types; counter "rows" listed after the keystroke. BM_StoryElementBrowserFilterKeystroke/
// <sorting> is the same keystroke over 2,000 characters (names and comments) mentioned in 1,000
// story points, for the five orderings of the characters list.

#include "app/story/TQStoryElementBrowserController.h"
#include "app/story/TQStoryPointBrowserController.h"

#include "base/TQUndoManager.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStoryElement.h"
#include "model/vocabulary/TQMarkerType.h"

#include <benchmark/benchmark.h>

namespace kavrit {

namespace {

// Measures how long the two browser controllers take to answer a changed text filter, on data made
// by formula so that every run sees the same rows. Story and Cast each fill a soup, a story and a
// point map once, as static fixtures shared by all runs of their benchmark. A run first sets its
// sorting type on the shared story, then attaches a new browser to story and map, and switches the
// filter between two texts inside the timed loop.
constexpr int kPoints = 10000;

struct Story {
    Story() {
        soup->setUndoManager(&undo);
        story = TQStory::storyWithSoup(*soup);
        std::vector<QString> characters;
        for (int i = 0; i < 40; ++i) {
            const auto record = TQStoryCharacter::storyCharacterWithSoup(*soup);
            record->setName(QStringLiteral("Character %1").arg(i));
            story->addCharacter(*record);
            characters.push_back(record->soupKey());
        }
        const QStringList words = {QStringLiteral("arrival"), QStringLiteral("battle"), QStringLiteral("crossing"),
                                   QStringLiteral("departure"), QStringLiteral("escape")};
        for (int i = 0; i < kPoints; ++i) {
            // The remainders spread the values without a random source: point 3 gets characters 3
            // and 21, time 23757, importance 3 and tag3. 7919 shares no factor with 100000, so the
            // 10,000 times are all different and out of insertion order, which gives sorting by
            // time real work. When i is a multiple of 20 both character keys are the same.
            auto point = makeRef<TQStoryPoint>(
                QStringLiteral("%1 %2").arg(words[i % words.size()]).arg(i),
                std::vector<QString>{characters[std::size_t(i) % 40], characters[std::size_t(i * 7) % 40]},
                std::nullopt, double((i * 7919) % 100000), std::uint64_t(i % 11), nullptr,
                TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("tag%1").arg(i % 13))}), 0);
            // The map is handed a bare pointer, so this vector holds a reference to each point for
            // as long as the fixture lives.
            points.push_back(point);
            map->addStoryPoint(point.get(), TQMarkerType::markerTypeWithValue(i % 9), std::uint64_t(i) * 10);
        }
    }
    // The undo manager is a plain member that dies with the fixture, while the soup is reference
    // counted, so the soup lets go of it first.
    ~Story() { soup->setUndoManager(nullptr); }

    TQUndoManager undo{nullptr, false};
    Ref<TQSoup> soup = makeRef<TQSoup>();
    Ref<const TQStory> story;
    Ref<TQStoryPointMap> map = makeRef<TQStoryPointMap>();
    std::vector<Ref<const TQStoryPoint>> points;
};

void BM_StoryBrowserFilterKeystroke(benchmark::State& state) {
    static Story fixture;
    // The story outlives the run and keeps the type set by the run before, so the type has to be
    // set anew here.
    fixture.story->setPointsSortingType(TQStorySortingType::storySortingTypeWithValue(std::int32_t(state.range(0))));
    TQStoryPointBrowserController browser;
    browser.setStory(fixture.story);
    browser.setStoryPointMap(fixture.map);
    browser.setTextFilter(QStringLiteral("a"));
    bool longer = true;
    for (auto _ : state) {
        // Each pass must change the filter, so it goes from "a" to "ar" and back; half the timed
        // keystrokes therefore shorten the text.
        browser.setTextFilter(longer ? QStringLiteral("ar") : QStringLiteral("a"));
        longer = !longer;
        benchmark::DoNotOptimize(browser.storyPointItems().data());
    }
    // The count belongs to the filter set last: "ar" after an odd number of iterations, "a" after
    // an even one.
    state.counters["rows"] = double(browser.storyPointItems().size());
}
// The range includes both ends, and its values are passed on as the sorting type values.
BENCHMARK(BM_StoryBrowserFilterKeystroke)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

constexpr int kCharacters = 2000;

struct Cast {
    Cast() {
        soup->setUndoManager(&undo);
        story = TQStory::storyWithSoup(*soup);
        const QStringList names = {QStringLiteral("Anna"), QStringLiteral("Boris"), QStringLiteral("Clara"),
                                   QStringLiteral("Dmitri"), QStringLiteral("Elena")};
        std::vector<QString> keys;
        for (int i = 0; i < kCharacters; ++i) {
            const auto record = TQStoryCharacter::storyCharacterWithSoup(*soup);
            // 7919 shares no factor with 2000, so each number from 0 to 1999 occurs once and no
            // two names are equal: i = 1 gives "Boris 1919", i = 2 "Clara 1838".
            record->setName(QStringLiteral("%1 %2").arg(names[i % names.size()]).arg((i * 7919) % kCharacters));
            record->setImportance(std::uint64_t(i % 11));
            record->setComment(TQMetadataComment::metadataCommentWithContent(QStringLiteral("role %1").arg(i % 17)));
            story->addCharacter(*record);
            keys.push_back(record->soupKey());
        }
        // Stepping by 3 through 2,000 keys does not repeat within 1,000 points, so 1,000
        // characters are mentioned once and the other 1,000 not at all; point 667 wraps round to
        // key 1.
        for (int i = 0; i < kCharacters / 2; ++i) {
            auto point = makeRef<TQStoryPoint>(QStringLiteral("scene %1").arg(i),
                                               std::vector<QString>{keys[std::size_t(i * 3) % keys.size()]},
                                               std::nullopt, double((i * 104729) % 100000), 5, nullptr, nullptr, 0);
            points.push_back(point);
            map->addStoryPoint(point.get(), nullptr, std::uint64_t(i) * 10);
        }
    }
    ~Cast() { soup->setUndoManager(nullptr); }

    TQUndoManager undo{nullptr, false};
    Ref<TQSoup> soup = makeRef<TQSoup>();
    Ref<const TQStory> story;
    Ref<TQStoryPointMap> map = makeRef<TQStoryPointMap>();
    std::vector<Ref<const TQStoryPoint>> points;
};

void BM_StoryElementBrowserFilterKeystroke(benchmark::State& state) {
    static Cast fixture;
    fixture.story->setCharactersSortingType(
        TQStorySortingType::storySortingTypeWithValue(std::int32_t(state.range(0))));
    // The qualified kCharacters is the controller's own constant, which picks the kind of element
    // listed, not the count of 2000 declared above.
    TQStoryElementBrowserController browser(TQStoryElementBrowserController::kCharacters, nullptr);
    browser.setStory(fixture.story);
    browser.setStoryPointMap(fixture.map);
    browser.setTextFilter(QStringLiteral("a"));
    bool longer = true;
    for (auto _ : state) {
        browser.setTextFilter(longer ? QStringLiteral("an") : QStringLiteral("a"));
        longer = !longer;
        // Reading the items inside the loop keeps the result in use and counts any work put off
        // until the rows are asked for.
        benchmark::DoNotOptimize(browser.storyElementItems().data());
    }
    state.counters["rows"] = double(browser.storyElementItems().size());
}
BENCHMARK(BM_StoryElementBrowserFilterKeystroke)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit

// The document's undo levels, function keys, statistics and note streams.

#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQKavritDocument.h"

#include "document/TQEditableTextModel.h"
#include "editing/TQCharacterEditorImp.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "layout/TQPlannedPage.h"

#include "model/content/TQNoteStreamContainer.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQUndoManager.h"

#include "platform/foundation/UndoManager.h"

#include <QDateTime>

namespace kavrit {

namespace {

// A result may be handed out again for one second. The timer looks twice in that time whether a
// cached answer was given.
constexpr double kStatisticsCacheSeconds = 1.0;
constexpr int kStatisticsTimerMilliseconds = 500;

double secondsNow() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

}  // namespace

// Clearing on save sets the level to 0 whatever limit is stored. Otherwise the stored limit
// counts, with negatives raised to 0 first: cast directly to the unsigned size, -1 would become an
// enormous limit.
void TQKavritDocument::adjustUndoManagerToPreferences() {
    clearWhenSaving_ = preferences_.clearUndoWhenSaving();
    model_->undoManager().undoManager()->setLevelsOfUndo(
        clearWhenSaving_ ? 0 : std::size_t(std::max<std::int64_t>(0, preferences_.undoCacheStepsLimit())));
}

// The key number is the value of the style variation, 0 to 7. A higher number, an unknown value or
// a missing character target leaves the text as it is.
void TQKavritDocument::functionKey(unsigned key) {
    const TQCharacterStyleVariation* variation =
        key < 8 ? TQCharacterStyleVariation::characterStyleVariationWithValue(std::int32_t(key)) : nullptr;
    TQAttributesEditor* characters = model_->editor().characterEditor();
    TQCharacterAttributesTarget* editor = characters ? characters->characterTarget() : nullptr;
    if (!variation || !editor) return;
    editor->setCurrentCharacterAttribute(kCharacterStyleVariationKey, ObjectRef(variation));
}

std::uint64_t TQKavritDocument::countLines() const {
    std::uint64_t lines = 0;
    for (const Ref<TQPlannedPage>& page : model_->plannedPages())
        if (page) lines += page->countLines();
    return lines;
}

// Answers from the cache while it is under a second old and the options are the same. For example,
// figures computed at 10.0 are given again at 10.4 and counted as a hit; a request at 11.2, or one
// with other options, computes anew. With a null pointer only the cache is brought up to date.
void TQKavritDocument::collectDocumentStatistics(TQGeneralStatistics* statistics, std::uint64_t options) {
    if (!statisticsTimer_) {
        statisticsTimer_ = std::make_unique<QTimer>();
        // The timer starts with the first request and repeats. Having context_ as receiver ends
        // the connection when that object goes.
        QObject::connect(statisticsTimer_.get(), &QTimer::timeout, &context_, [this] { statsTimerFired(); });
        statisticsTimer_->start(kStatisticsTimerMilliseconds);
    }
    const double now = secondsNow();
    // A timestamp of 0 means that there is no usable result.
    if (statisticsTimestamp_ != 0 && now - statisticsTimestamp_ < kStatisticsCacheSeconds &&
        options == statisticsOptions_) {
        ++statisticsHits_;
    } else {
        statisticsCache_ = {};
        model_->textWrapper().collectGeneralStatisticsAutotitleSetupOptions(&statisticsCache_, model_->autotitleSetup(),
                                                                            options);
        statisticsCache_.documentLineCount = countLines();
        statisticsTimestamp_ = now;
        statisticsOptions_ = options;
        statisticsHits_ = 0;
        ++statisticsComputations_;
    }
    if (statistics) *statistics = statisticsCache_;
}

void TQKavritDocument::statsTimerFired() {
    // Without hits nobody was given a cached figure since the last computation, so there is
    // nothing to correct.
    if (statisticsHits_ == 0) return;
    // Reset before the palette is adjusted, so that a request made from there computes fresh
    // figures instead of getting the cached ones again.
    statisticsTimestamp_ = 0;
    statisticsHits_ = 0;
    TQKavritDocumentManagers::shared().adjustStatisticsPalette(*this);
}

// ---- Notes

std::vector<Ref<TQNoteStream>> TQKavritDocument::getNoteStreams() {
    // The list is a copy, so a caller can walk it while the container changes; without a container
    // it is empty.
    const Ref<TQNoteStreamContainer>& container = model_->textModel().noteStreamContainer();
    return container ? std::vector<Ref<TQNoteStream>>(container->streams().begin(), container->streams().end())
                     : std::vector<Ref<TQNoteStream>>{};
}

void TQKavritDocument::insertNoteForStream(const Ref<TQNoteStream>& stream) {
    commands().performCommandWithSender(TQCommandId::InsertNoteForStream, {.representedObject = stream});
}

bool TQKavritDocument::canInsertNotes() { return commands().review().canInsertNotes(); }

void TQKavritDocument::editNoteStreams() { commands().performCommand(TQCommandId::EditNoteStreams); }

}  // namespace kavrit

// The track-changes strip over a recording owner: enabling by mode, the author popup's selection
// and rebuilds, and the actions sent to the owner.
#include "app/pagesetup/TQTrackChangesStrip.h"

#include "app/services/TQPopupButton.h"

#include "model/content/TQAuthorColor.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"

#include "platform/foundation/Hook.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Plays the document behind the strip. Mode and pane visibility are stored, so the strip reads
// back what it set; a display mode is only recorded and the current one stays as it was.
class RecordingStripOwner final : public TQTrackChangesStripOwner {
public:
    std::int32_t trackChangesMode() const override { return mode; }
    // The assignment inside the call stores the mode first and then records that same value, so
    // both agree.
    void setTrackChangesMode(std::int32_t m) override { modes.push_back(mode = m); }
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override { return displayMode; }
    void setTrackChangesDisplayMode(const TQTrackChangesDisplayMode* m) override { displayModes.push_back(m); }
    std::vector<Ref<const TQChangeAuthor>> changeAuthorsList(bool ensureCurrent) override {
        // Ensuring the current author adds it once and reports it, as the document does.
        if (ensureCurrent && addOnEnsure) {
            // Cleared before the strip is told, because the strip may ask for the list again from
            // within that call and a second author would be added.
            addOnEnsure = false;
            authors.push_back(author(QStringLiteral("Current"), 9, true));
            // This calls back into the strip while it is still waiting for the list, which is the
            // re-entry the rebuild test depends on.
            if (strip) strip->authorListChanged();
        }
        return authors;
    }
    void setMarkupVisibleForAuthor(const TQChangeAuthor* a) override { visibleFor.push_back(a); }
    bool jumpToNextRevisionOfAuthor(const TQChangeAuthor*, bool forward) override {
        jumps.push_back(forward);
        // The answer decides whether the strip beeps after a jump.
        return hasFurtherChange;
    }
    bool annotationsPaneVisible() const override { return pane; }
    void setAnnotationsPaneVisible(bool v) override { pane = v; }

    static Ref<const TQChangeAuthor> author(const QString& name, std::uint64_t id, bool visible) {
        return TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(
            name, TQAuthorColor::authorColorWithValue(1), id, visible);
    }

    // In these tests mode 0 is off, 1 is tracking and 2 is paused.
    std::int32_t mode = 1;
    const TQTrackChangesDisplayMode* displayMode = TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1);
    std::vector<Ref<const TQChangeAuthor>> authors;
    bool addOnEnsure = false;
    bool hasFurtherChange = true;
    bool pane = false;
    // Null until SetUp fills it in, because the owner has to exist before the strip that is built
    // over it.
    TQTrackChangesStrip* strip = nullptr;
    std::vector<std::int32_t> modes;
    std::vector<const TQTrackChangesDisplayMode*> displayModes;
    std::vector<const TQChangeAuthor*> visibleFor;
    std::vector<bool> jumps;
};

int& beeps() {
    static int count = 0;
    return count;
}

class TrackChangesStrip : public ::testing::Test {
protected:
    void SetUp() override {
        beeps() = 0;
        ASSERT_TRUE(dir.isValid());
        // Set before the log calls that follow, so that anything kept under the user's data
        // directory goes to the temporary folder.
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        TQLogSetProgramIdentifier(QStringLiteral("track-changes-strip-test"));
        TQLogClear();
        owner.strip = &strip;
    }
    template <class W>
    W* control(const char* name) {
        W* w = strip.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString log() {
        // Flushing first makes lines still held in memory readable from the file. A file that
        // cannot be opened reads as an empty log.
        TQLogFlush();
        QFile f(TQLogFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString shownAuthor() { return control<TQPopupButton>("authorPopup")->currentText(); }

    QTemporaryDir dir;
    RecordingStripOwner owner;
    TQTrackChangesStrip strip{owner};
    ScopedHook<TQSystemBeepFunction> beep_{TQSystemBeepHook(), [] { ++beeps(); }};
};

TEST_F(TrackChangesStrip, TrackingOffDisablesAllButTheStripAndPauseOnlyRefreshes) {
    owner.mode = 0;
    // The mode was changed behind the strip's back, so adjust is what makes it read the owner
    // again.
    strip.adjust();
    for (const char* name : {"pauseButton", "prevButton", "nextButton", "showPaneCheckbox"})
        EXPECT_FALSE(control<QToolButton>(name)->isEnabled()) << name;
    EXPECT_FALSE(control<QWidget>("displayModePopup")->isEnabled());
    EXPECT_FALSE(control<QWidget>("authorPopup")->isEnabled());
    EXPECT_TRUE(strip.isEnabled());
    EXPECT_EQ(strip.paneImageName(), QStringLiteral("TC_showhidpane_OpenN"));
    control<QToolButton>("pauseButton")->click();  // disabled: nothing reaches the owner
    EXPECT_TRUE(owner.modes.empty());
    // A display mode chosen while off changes nothing.
    auto* modes = control<TQPopupButton>("displayModePopup");
    // Emitting the signal directly gets past the disabled popup, so the strip itself has to check
    // the mode before it passes the choice on.
    emit modes->activated(0);
    EXPECT_TRUE(owner.displayModes.empty());
}

TEST_F(TrackChangesStrip, PauseSwitchesBetweenTrackingAndPaused) {
    strip.adjust();
    EXPECT_EQ(strip.pauseImageName(), QStringLiteral("TC_pause_buttonN"));
    control<QToolButton>("pauseButton")->click();
    EXPECT_EQ(owner.modes, std::vector<std::int32_t>{2});
    // The test does not call adjust after the click, so the strip refreshes its picture by itself
    // once the owner has the new mode.
    EXPECT_EQ(strip.pauseImageName(), QStringLiteral("TC_paused_buttonN"));
    EXPECT_FALSE(control<QToolButton>("pauseButton")->icon().isNull());
    control<QToolButton>("pauseButton")->click();
    // The second click goes back to 1 because the owner kept the 2 and the strip reads the mode
    // from it.
    EXPECT_EQ(owner.modes, (std::vector<std::int32_t>{2, 1}));
}

TEST_F(TrackChangesStrip, TheAuthorPopupShowsAllTheFirstVisibleOrAllWithALogLine) {
    struct Case {
        std::vector<bool> visible;
        const char* shown;
        bool logged;
    };
    // With all visible the popup shows "All"; with Ada hidden the first visible author is Bea;
    // with none visible it falls back to "All" and logs that.
    for (const Case& c : {Case{{true, true, true}, "All", false}, Case{{false, true, true}, "Bea", false},
                          Case{{false, false, false}, "All", true}}) {
        // The log is emptied for each case, so a line left by one cannot satisfy or spoil the
        // next.
        TQLogClear();
        owner.authors = {RecordingStripOwner::author(QStringLiteral("Ada"), 1, c.visible[0]),
                         RecordingStripOwner::author(QStringLiteral("Bea"), 2, c.visible[1]),
                         RecordingStripOwner::author(QStringLiteral("Cy"), 3, c.visible[2])};
        strip.authorListChanged();
        EXPECT_EQ(shownAuthor(), QString::fromLatin1(c.shown));
        // Comparing with the expected flag also checks that the line is absent in the first two
        // cases.
        EXPECT_EQ(log().contains(QStringLiteral("TQTrackChangesStripController: adjustAuthorsPopup, no user selected")),
                  c.logged)
            << c.shown;
    }
}

TEST_F(TrackChangesStrip, AnAuthorAddedWhileThePopupIsFilledCausesNoSecondRebuild) {
    owner.authors = {RecordingStripOwner::author(QStringLiteral("Ada"), 1, true)};
    owner.addOnEnsure = true;
    // Filling the popup makes the owner add "Current" and report it at once. The strip must take
    // that report as part of the same fill, so the count stays at one and the new author is
    // already listed.
    strip.adjust();
    EXPECT_EQ(strip.authorPopupRebuilds(), 1);
    EXPECT_EQ(control<TQPopupButton>("authorPopup")->count(), 4);  // All, separator, Ada, Current
    strip.adjust();
    // Adjusting again with the same authors must not fill the popup anew.
    EXPECT_EQ(strip.authorPopupRebuilds(), 1);
    // Added at any other time, an author fills it again.
    owner.authors.push_back(RecordingStripOwner::author(QStringLiteral("Bea"), 2, true));
    strip.authorListChanged();
    EXPECT_EQ(strip.authorPopupRebuilds(), 2);
}

TEST_F(TrackChangesStrip, NextWithoutAFurtherChangeBeepsAndTheAuthorChosenIsSent) {
    owner.authors = {RecordingStripOwner::author(QStringLiteral("Ada"), 1, true)};
    strip.adjust();
    auto* authors = control<TQPopupButton>("authorPopup");
    // Rows 0 and 1 are "All" and the separator, so the first author is at row 2.
    authors->setCurrentIndex(2);
    emit authors->activated(2);
    ASSERT_EQ(owner.visibleFor.size(), 1u);
    // The owner receives the very author object from its list, not merely one with an equal name.
    EXPECT_EQ(owner.visibleFor[0], owner.authors[0].get());
    control<QToolButton>("nextButton")->click();
    EXPECT_EQ(beeps(), 0);
    owner.hasFurtherChange = false;
    control<QToolButton>("nextButton")->click();
    control<QToolButton>("prevButton")->click();
    // The first jump found a change and was silent; the two that followed found none and beeped
    // once each, whatever their direction.
    EXPECT_EQ(beeps(), 2);
    // Next passes true for forward and Previous passes false.
    EXPECT_EQ(owner.jumps, (std::vector<bool>{true, true, false}));
    control<QToolButton>("showPaneCheckbox")->click();
    EXPECT_TRUE(owner.pane);
    // The picture names what a click would do next, so an open pane shows the Close one.
    EXPECT_EQ(strip.paneImageName(), QStringLiteral("TC_showhidpane_CloseN"));
}

}  // namespace
}  // namespace kavrit

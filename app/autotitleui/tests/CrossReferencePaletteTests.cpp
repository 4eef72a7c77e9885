/*
 * Drives the palette through its own buttons and checks two outcomes: which controls are enabled,
 * and what reaches a client that logs its calls. Enabling depends on a registered client, on that
 * client's answer to canInsertCrossReferences and on the palette's own switch. The palette is
 * given a raw client pointer, so the tests also cover a client destroyed while still in front.
 */
#include "app/autotitleui/TQCrossReferencePalette.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {
namespace {

class RecordingReferenceClient final : public TQCrossReferencePaletteClient {
public:
    bool canInsertCrossReferences() override { return canInsert; }
    void insertBookmark() override { calls.push_back("bookmark"); }
    void insertReference() override { calls.push_back("reference"); }
    // The flag stored with the kind is the direction, true for backward, so one list keeps both
    // sorts of find in call order.
    void findNextReference(TQReferenceFindKind kind) override { found.push_back({kind, false}); }
    void findPreviousReference(TQReferenceFindKind kind) override { found.push_back({kind, true}); }

    bool canInsert = true;
    std::vector<std::string> calls;
    std::vector<std::pair<TQReferenceFindKind, bool>> found;
};

TEST(CrossReferencePalette, ControlsFollowTheFrontClient) {
    TQCrossReferencePalette palette;
    // Which controls are enabled: the two inserts, and the finds with their kinds.
    struct Controls {
        bool bookmark = false, reference = false, previous = false, next = false, kinds = false;
        bool operator==(const Controls&) const = default;
    };
    const auto enabled = [&] {
        return Controls{.bookmark = palette.insertBookmarkButton()->isEnabled(),
                        .reference = palette.insertReferenceButton()->isEnabled(),
                        .previous = palette.findPreviousButton()->isEnabled(),
                        .next = palette.findNextButton()->isEnabled(),
                        .kinds = palette.findRadio()->button(1)->isEnabled()};
    };
    constexpr Controls none{};
    constexpr Controls findsOnly{.previous = true, .next = true, .kinds = true};
    constexpr Controls all{.bookmark = true, .reference = true, .previous = true, .next = true, .kinds = true};
    EXPECT_EQ(enabled(), none) << "no client";

    auto client = std::make_unique<RecordingReferenceClient>();
    client->canInsert = false;
    palette.registerFrontClient(client.get());
    EXPECT_EQ(enabled(), findsOnly);
    // Setting the field tells the palette nothing; adjustForClient makes it ask again.
    client->canInsert = true;
    palette.adjustForClient(client.get());
    EXPECT_EQ(enabled(), all);
    palette.setPaletteEnabled(false);
    EXPECT_EQ(enabled(), none);
    palette.setPaletteEnabled(true);

    // The client goes without being resigned first, so the palette has to forget the pointer by
    // itself.
    client.reset();
    EXPECT_EQ(palette.frontClient(), nullptr);
    EXPECT_EQ(enabled(), none);
}

TEST(CrossReferencePalette, ButtonsActOnTheClientWithTheChosenKind) {
    TQCrossReferencePalette palette;
    RecordingReferenceClient client;
    palette.registerFrontClient(&client);
    palette.insertBookmarkButton()->click();
    palette.insertReferenceButton()->click();
    EXPECT_EQ(client.calls, (std::vector<std::string>{"bookmark", "reference"}));

    palette.findNextButton()->click();
    // No radio button was clicked before the first find, which therefore reports kind 0; button 2
    // changes the next one to kind 2.
    palette.findRadio()->button(2)->click();
    palette.findPreviousButton()->click();
    EXPECT_EQ(client.found, (std::vector<std::pair<TQReferenceFindKind, bool>>{{0, false}, {2, true}}));
}

}  // namespace
}  // namespace kavrit

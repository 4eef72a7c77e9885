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
    void findNextReference(TQReferenceFindKind kind) override { found.push_back({kind, false}); }
    void findPreviousReference(TQReferenceFindKind kind) override { found.push_back({kind, true}); }

    bool canInsert = true;
    std::vector<std::string> calls;
    std::vector<std::pair<TQReferenceFindKind, bool>> found;
};

TEST(CrossReferencePalette, ControlsFollowTheFrontClient) {
    TQCrossReferencePalette palette;
    const auto enabled = [&] {
        return std::vector<bool>{palette.insertBookmarkButton()->isEnabled(),
                                 palette.insertReferenceButton()->isEnabled(),
                                 palette.findPreviousButton()->isEnabled(), palette.findNextButton()->isEnabled(),
                                 palette.findRadio()->button(1)->isEnabled()};
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false})) << "no client";

    auto client = std::make_unique<RecordingReferenceClient>();
    client->canInsert = false;
    palette.registerFrontClient(client.get());
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true, true}));
    client->canInsert = true;
    palette.adjustForClient(client.get());
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, true}));
    palette.setPaletteEnabled(false);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false}));
    palette.setPaletteEnabled(true);

    client.reset();
    EXPECT_EQ(palette.frontClient(), nullptr);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false}));
}

TEST(CrossReferencePalette, ButtonsActOnTheClientWithTheChosenKind) {
    TQCrossReferencePalette palette;
    RecordingReferenceClient client;
    palette.registerFrontClient(&client);
    palette.insertBookmarkButton()->click();
    palette.insertReferenceButton()->click();
    EXPECT_EQ(client.calls, (std::vector<std::string>{"bookmark", "reference"}));

    palette.findNextButton()->click();
    palette.findRadio()->button(2)->click();
    palette.findPreviousButton()->click();
    EXPECT_EQ(client.found, (std::vector<std::pair<TQReferenceFindKind, bool>>{{0, false}, {2, true}}));
}

}  // namespace
}  // namespace kavrit

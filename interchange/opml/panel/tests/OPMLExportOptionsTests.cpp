// The OPML export options under the offscreen platform.
#include "interchange/opml/panel/TQOPMLExportOptions.h"

#include <QApplication>
#include <QCheckBox>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {

namespace {

// One application for the program's tests, gone before the leak check.
class Application final : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    // QApplication keeps references to argc and argv, so they are members that live as long as
    // app_, and are declared before it so that they are destroyed after it.
    int argc_ = 1;
    // 28 characters and the terminating null.
    char name_[29] = "interchange_opml_panel_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
// Registered during static initialization, before the tests run; googletest takes ownership of the
// object and deletes it, so nothing here does.
[[maybe_unused]] ::testing::Environment* const kApplication = ::testing::AddGlobalTestEnvironment(new Application);

}  // namespace

TEST(OPMLExportOptions, TheTwoCheckBoxesAreIndependent) {
    // Widgets cannot be made without a QApplication, so the test stops here if the environment did
    // not set one up.
    ASSERT_TRUE(qobject_cast<QApplication*>(QCoreApplication::instance()));
    TQOPMLExportOptions options;
    EXPECT_EQ(options.rootView(), &options);
    EXPECT_FALSE(options.exportContent());
    EXPECT_FALSE(options.includeURLWithHyperlinks());

    struct Case {
        bool content, urls;
    };
    // All four combinations, so a setter that touched the other box would show. The last one
    // leaves both boxes off, which the clicks below start from.
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        options.setExportContent(c.content);
        options.setIncludeURLWithHyperlinks(c.urls);
        EXPECT_EQ(options.exportContent(), c.content);
        EXPECT_EQ(options.includeURLWithHyperlinks(), c.urls);
        EXPECT_TRUE(options.includeURLWithHyperlinksCheckbox()->isEnabled()) << "enabled while the text is off";
    }

    // Goes through the box as a user would, showing that the getters read the live state and not a
    // value kept by the setters.
    options.exportContentCheckbox()->click();
    EXPECT_TRUE(options.exportContent()) << "a click turns the text on";
    EXPECT_FALSE(options.includeURLWithHyperlinks());
    options.includeURLWithHyperlinksCheckbox()->click();
    EXPECT_TRUE(options.includeURLWithHyperlinks());
}

}  // namespace kavrit

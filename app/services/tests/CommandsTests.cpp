#include "app/services/TQCommands.h"
#include "app/services/TQNotifyingMenu.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using Link = TQResponderChain::Link;

// A responder that answers a fixed set of commands and records what it performed.
class Answering : public TQCommandTable {
public:
    Answering(const QString& name, QStringList& log, std::initializer_list<const char*> selectors) {
        for (const char* selector : selectors)
            addCommand(selector, [&log, name, selector] { log.append(name + ":" + selector); });
    }
};

TEST(ResponderChain, TheFirstAnsweringResponderGetsTheCommand) {
    QStringList log;
    Answering editor("editor", log, {"copy:", "bold:"});
    Answering view("view", log, {"copy:", "zoomIn:"});
    Answering document("document", log, {"save:", "zoomIn:"});
    Answering application("application", log, {"save:", "newDocument:"});
    TQResponderChain chain;
    chain.setResponder(Link::FrontEditor, &editor);
    chain.setResponder(Link::View, &view);
    chain.setResponder(Link::Document, &document);
    chain.setResponder(Link::Application, &application);

    struct Case {
        const char* selector;
        const char* performedBy;  // empty: disabled
    };
    for (const Case& c : {Case{"copy:", "editor"}, Case{"zoomIn:", "view"}, Case{"save:", "document"},
                          Case{"newDocument:", "application"}, Case{"print:", ""}}) {
        SCOPED_TRACE(c.selector);
        log.clear();
        EXPECT_EQ(chain.validateCommand(c.selector).enabled, *c.performedBy != 0);
        EXPECT_EQ(chain.performCommand(c.selector), *c.performedBy != 0);
        EXPECT_EQ(log, *c.performedBy ? QStringList{QString(c.performedBy) + ":" + c.selector} : QStringList{});
    }
    // Without a front editor, the view answers copy.
    chain.setResponder(Link::FrontEditor, nullptr);
    EXPECT_EQ(chain.targetForCommand("copy:"), &view);
}

class Rebuilding : public TQNotifyingMenuClient {
public:
    explicit Rebuilding(QMenu& menu, TQCommandRegistry& registry) : menu_(menu), registry_(registry) {}
    void notifyingMenuClientUpdate() override {
        ++updates;
        menu_.addAction(registry_.addCommand("applyStyle:", "Style"));
    }
    int updates = 0;

private:
    QMenu& menu_;
    TQCommandRegistry& registry_;
};

TEST(CommandRegistry, MenusRebuildThenValidate) {
    QStringList log;
    TQCommandTable document;
    bool canSave = false;
    document.addCommand(
        "save:", [&] { log.append("save"); }, [&] { return TQCommandValidation{.enabled = canSave}; });
    document.addCommand(
        "toggleRuler:", [] {}, [] { return TQCommandValidation{.checked = true, .title = "Hide Ruler"}; });
    TQResponderChain chain;
    chain.setResponder(Link::Document, &document);
    TQCommandRegistry registry(chain);
    TQNotifyingMenu menu("File", &registry);
    QAction* save = registry.addCommand("save:", "Save", QKeySequence::Save);
    QAction* ruler = registry.addCommand("toggleRuler:", "Show Ruler");
    QAction* print = registry.addCommand("print:", "Print");
    menu.addActions({save, ruler, print});
    EXPECT_EQ(registry.addCommand("save:", "Other"), save);
    Rebuilding client(menu, registry);
    TQNotifyingMenu::addClient(&client);

    emit menu.aboutToShow();
    EXPECT_EQ(client.updates, 1);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(ruler->isChecked());
    EXPECT_EQ(ruler->text(), "Hide Ruler");
    EXPECT_FALSE(print->isEnabled());
    // The client's new item was validated too: nothing answers it.
    EXPECT_FALSE(registry.actionForCommand("applyStyle:")->isEnabled());

    // Closed, the actions are judged when triggered: a shortcut reaches the document.
    emit menu.aboutToHide();
    EXPECT_TRUE(save->isEnabled());
    canSave = true;
    save->trigger();
    EXPECT_EQ(log, QStringList{"save"});

    TQNotifyingMenu::removeClient(&client);
    TQNotifyingMenu other("Edit");
    emit other.aboutToShow();
    EXPECT_EQ(client.updates, 1);
}

}  // namespace
}  // namespace kavrit

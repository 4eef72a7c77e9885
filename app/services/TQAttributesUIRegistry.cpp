#include "app/services/TQAttributesUIRegistry.h"

#include "app/services/TQPageAttributesUIClient.h"
#include "app/services/TQParagraphAttributesUIClient.h"
#include "app/services/TQTextLanguageManager.h"

#include "editing/TQAttributesTargets.h"
#include "editing/TQAttributesUIManagers.h"
#include "editing/TQPageEditorImp.h"

#include "strikes/TQStrikeContainer.h"

#include <algorithm>

namespace kavrit {

namespace {

// A registered editor as a front client.
class EditorClient : public TQFrontClient {
public:
    explicit EditorClient(TQAttributesEditor& editor) : editor_(editor) {}
    TQAttributesEditor& editor() const { return editor_; }

private:
    TQAttributesEditor& editor_;
};

// A character editor (of text or of selected table cells) as a character attributes client.
class CharacterEditorClient final : public TQCharacterAttributesUIClient {
public:
    explicit CharacterEditorClient(TQCharacterAttributesTarget& editor) : editor_(editor) {}

    bool supportsNilCharacterAttributes() const override { return editor_.supportsNilCharacterAttributes(); }
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() override {
        return editor_.getCurrentCharacterAttributes();
    }
    void setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) override {
        editor_.setCurrentCharacterAttribute(key, value);
    }
    void setMainFontFamily(const QString& family) override { editor_.setMainFontFamily(family); }
    void setSecondaryFontFamily(const QString& family) override { editor_.setSecondaryFontFamily(family); }
    void convertCurrentFontFaceToBold(bool bold) override { editor_.convertCurrentFontFaceToBold(bold); }
    void convertCurrentFontFaceToItalic(bool italic) override { editor_.convertCurrentFontFaceToItalic(italic); }
    void setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) override {
        editor_.setOpentypeFeatureBits(bits, mask);
    }
    double getCurrentViewScale() override { return editor_.getCurrentViewScale(); }

private:
    TQCharacterAttributesTarget& editor_;
};

// A paragraph editor (of text or of selected table cells) as a paragraph attributes client.
class ParagraphEditorClient final : public TQParagraphAttributesUIClient {
public:
    explicit ParagraphEditorClient(TQParagraphAttributesTarget& editor) : editor_(editor) {}

    std::optional<Rect> paragraphContainerRectInView(const QWidget&) override { return std::nullopt; }
    AttributedString::Attributes paragraphAttributes() override { return editor_.paragraphAttributes(); }
    std::uint64_t getSelectedTab() override { return editor_.getSelectedTab(); }
    void setSelectedTab(std::uint64_t identification) override { editor_.setSelectedTab(identification); }
    void setCurrentParagraphAttribute(const QString& key, const ObjectRef& value) override {
        editor_.setCurrentParagraphAttribute(key, value);
    }
    void startContinuesChanges() override { editor_.startContinuesChanges(); }
    void finishContinuesChanges() override { editor_.finishContinuesChanges(); }
    double paragraphContainerWidth() override {
        const TQStrikeContainer* container = editor_.getParagraphContainer();
        return container ? container->getBounds().width : 0;
    }
    double getAverageTextHeight() override { return editor_.getAverageTextHeight(); }
    Ref<const TQStyleSet> styleSet() override { return Ref<const TQStyleSet>(editor_.targetStyleSet()); }

private:
    TQParagraphAttributesTarget& editor_;
};

// The page editor as a page attributes client.
class PageEditorClient final : public TQPageAttributesUIClient {
public:
    explicit PageEditorClient(TQPageEditorImp& editor) : editor_(editor) {}

    Ref<const TQEffectivePageAttributes> getCurrentPageAttributes() override {
        return editor_.getCurrentPageAttributes();
    }
    void setCurrentPageAttribute(const QString& key, const ObjectRef& value) override {
        editor_.setCurrentPageAttribute(key, value);
    }
    std::int32_t selectedPageType() override { return editor_.selectedPageType(); }
    void setSelectedPageType(std::int32_t type) override { editor_.setSelectedPageType(type); }
    std::optional<Size> paperSize() override { return editor_.paperSize(); }

private:
    TQPageEditorImp& editor_;
};

}  // namespace

// The editors of one family, each with the client that stands for it while it is registered.
class TQAttributesUIRegistry::EditorManager final : public TQAttributesUIManager {
public:
    EditorManager(TQAttributesUIRegistry& registry, TQFrontClientFamily family)
        : registry_(registry), family_(family) {}

    void registerFrontClient(TQAttributesEditor* editor) override {
        if (!editor) return;
        auto found = clients_.find(editor);
        if (found == clients_.end()) found = clients_.emplace(editor, makeClient(*editor)).first;
        registry_.registerFrontClient(family_, found->second.get());
    }
    void resignFrontClient(TQAttributesEditor& editor) override {
        const auto found = clients_.find(&editor);
        if (found == clients_.end()) return;
        const std::unique_ptr<TQFrontClient> client = std::move(found->second);
        clients_.erase(found);
        registry_.resignFrontClient(family_, client.get());
    }
    void adjustForClient(TQAttributesEditor& editor) override {
        if (TQFrontClient* client = clientFor(editor)) registry_.adjustForClient(family_, client);
    }
    TQFrontClient* clientFor(const TQAttributesEditor& editor) const {
        const auto found = clients_.find(&editor);
        return found == clients_.end() ? nullptr : found->second.get();
    }

private:
    std::unique_ptr<TQFrontClient> makeClient(TQAttributesEditor& editor) const {
        // The character and paragraph families' managers hear editors with targets of their kind.
        if (family_ == TQFrontClientFamily::Character)
            if (TQCharacterAttributesTarget* target = editor.characterTarget())
                return std::make_unique<CharacterEditorClient>(*target);
        if (family_ == TQFrontClientFamily::Paragraph)
            if (TQParagraphAttributesTarget* target = editor.paragraphTarget())
                return std::make_unique<ParagraphEditorClient>(*target);
        // The page family's only page editors.
        if (family_ == TQFrontClientFamily::Page)
            return std::make_unique<PageEditorClient>(static_cast<TQPageEditorImp&>(editor));
        return std::make_unique<EditorClient>(editor);
    }

    TQAttributesUIRegistry& registry_;
    TQFrontClientFamily family_;
    std::map<const TQAttributesEditor*, std::unique_ptr<TQFrontClient>> clients_;
};

TQAttributesUIRegistry::TQAttributesUIRegistry() {
    editorManagers_[0] = std::make_unique<EditorManager>(*this, TQFrontClientFamily::Character);
    editorManagers_[1] = std::make_unique<EditorManager>(*this, TQFrontClientFamily::Paragraph);
    editorManagers_[2] = std::make_unique<EditorManager>(*this, TQFrontClientFamily::Page);
}

TQAttributesUIRegistry::~TQAttributesUIRegistry() {
    // The editor managers' clients go with the registry and tell nothing.
    for (Stack& s : stacks_)
        for (const auto& [client, watch] : s.watches) disconnect(watch);
}

TQAttributesUIRegistry& TQAttributesUIRegistry::shared() {
    static TQAttributesUIRegistry registry;
    return registry;
}

void TQAttributesUIRegistry::registerFrontClient(TQFrontClientFamily family, TQFrontClient* client) {
    Stack& s = stack(family);
    if (!client || (!s.clients.empty() && s.clients.back() == client)) return;
    std::erase(s.clients, client);
    s.clients.push_back(client);
    if (!s.watches.contains(client))
        s.watches[client] =
            connect(client->lifetime(), &TQFrontClientLifetime::gone, this, [this, &s](TQFrontClient* gone) {
                s.watches.erase(gone);
                remove(s, gone);
            });
    emit frontClientChanged(family, client);
}

void TQAttributesUIRegistry::resignFrontClient(TQFrontClientFamily family, TQFrontClient* client) {
    Stack& s = stack(family);
    if (!client || std::ranges::find(s.clients, client) == s.clients.end()) return;
    disconnect(s.watches[client]);
    s.watches.erase(client);
    remove(s, client);
}

void TQAttributesUIRegistry::remove(Stack& s, TQFrontClient* client) {
    const bool wasFront = !s.clients.empty() && s.clients.back() == client;
    std::erase(s.clients, client);
    if (wasFront) emit frontClientChanged(familyOf(s), s.clients.empty() ? nullptr : s.clients.back());
}

void TQAttributesUIRegistry::adjustForClient(TQFrontClientFamily family, TQFrontClient* client) {
    if (client != frontClient(family)) return;
    emit frontClientAdjustRequested(family, client);
}

TQFrontClient* TQAttributesUIRegistry::frontClient(TQFrontClientFamily family) const {
    const Stack& s = stack(family);
    return s.clients.empty() ? nullptr : s.clients.back();
}

const std::vector<TQFrontClient*>& TQAttributesUIRegistry::clients(TQFrontClientFamily family) const {
    return stack(family).clients;
}

TQAttributesUIManagers TQAttributesUIRegistry::editorManagers() {
    TQAttributesUIManagers managers;
    managers.character.attributes = editorManagers_[0].get();
    managers.paragraph.attributes = editorManagers_[1].get();
    managers.page.attributes = editorManagers_[2].get();
    return managers;
}

TQFrontClient* TQAttributesUIRegistry::clientForEditor(const TQAttributesEditor& editor) const {
    for (const auto& manager : editorManagers_)
        if (TQFrontClient* client = manager->clientFor(editor)) return client;
    return nullptr;
}

void bindAttributesUIRegistryHooks(const TQAttributesUIManagers& styleManagers) {
    TQAttributesUIManagers managers = TQAttributesUIRegistry::shared().editorManagers();
    for (TQAttributesUIFamilyManagers TQAttributesUIManagers::*family :
         {&TQAttributesUIManagers::character, &TQAttributesUIManagers::paragraph, &TQAttributesUIManagers::list,
          &TQAttributesUIManagers::section, &TQAttributesUIManagers::page}) {
        (managers.*family).styles = (styleManagers.*family).styles;
        // The families without a stack here (list, section) take the attributes manager given.
        if (!(managers.*family).attributes) (managers.*family).attributes = (styleManagers.*family).attributes;
    }
    managers.textLanguage = &TQTextLanguageManager::sharedManager();
    TQAttributesUIManagersHook().bind(managers);
}

}  // namespace kavrit

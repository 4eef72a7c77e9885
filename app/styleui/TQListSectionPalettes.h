#pragma once
// The attribute surfaces of the list and section palettes, each acting on one front client: the
// list or section editor of the focused text (registered through editing's attribute managers, the
// palette standing for the editor with a client of its own) or the list or section style editor
// while it runs. Registering the front client again changes nothing; resigning another client is
// ignored; registering none (the application's block while a modal editor runs) leaves no client.
//
// TQListPalette: buttons that move the current paragraphs one level deeper, one level up or back
// to the top level (laid out for the list's direction: in a right-to-left list the right button
// decreases the level), the current level's margin, indent and symbol positions in the user's
// unit, its symbol notation, format and character attributes and the list's start-at number.
// Each control sends one override with exactly that field active. Without a list at the selection
// only the level buttons work; without a client or while disabled nothing does; the style editor
// as client shows start-at 1, disabled.
//
// TQSectionPalette: the section attribute controls over its front client.
//
// Main thread only; one shared instance of each.

#include "app/styleui/TQListLevelFields.h"
#include "app/styleui/TQSectionAttributesUIController.h"

#include "app/services/TQParagraphAttributesUIClient.h"

#include "editing/TQAttributesUIManagers.h"

#include "model/styles/TQListLevelAttributes.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QLineEdit;
class QToolButton;
class QWidget;

namespace kavrit {

class TQAttributesEditor;
class TQCharacterAttributesButton;
class TQEnumChoicePopupBase;
class TQMeasureUnitFormatter;

// What the list palette asks of its client.
class TQListPaletteClient : public TQListAttributesUIClient {
public:
    // Whose character styles the symbol button offers: the client's answer, given when it is made.
    TQStyleSet* listPaletteStyleSet() const { return symbolStyleSet_(); }
    // The list style editor: start-at cannot be edited.
    virtual bool isStyleEditorWindow() { return false; }
    // The level attributes of the current list level, null without a list at the selection.
    virtual Ref<const TQListLevelAttributes> getCurrentListLevelAttributes(std::int64_t* startAtIndex, bool* isRTL) = 0;
    virtual void incrementListLevel() = 0;
    virtual void decrementListLevel() = 0;
    virtual void resetListLevelToLevelZero() = 0;
    virtual void setCurrentListStartAtIndex(std::int64_t start) = 0;

protected:
    explicit TQListPaletteClient(std::function<TQStyleSet*()> symbolStyleSet)
        : symbolStyleSet_(std::move(symbolStyleSet)) {}

private:
    std::function<TQStyleSet*()> symbolStyleSet_;
};

class TQListPalette final : public TQAttributesUIManager {
public:
    TQListPalette();
    ~TQListPalette() override;
    TQListPalette(const TQListPalette&) = delete;
    TQListPalette& operator=(const TQListPalette&) = delete;
    static TQListPalette& sharedPalette();

    void registerFrontListAttributesUIClient(TQListPaletteClient* client);
    void resignFrontListAttributesUIClient(TQListPaletteClient* client);
    void adjustForListAttributesUIClient(TQListPaletteClient* client);
    TQListPaletteClient* frontClient() const { return front_; }
    void adjust() { adjust(front_); }

    // ---- the editors of document text
    void registerFrontClient(TQAttributesEditor* editor) override;
    void resignFrontClient(TQAttributesEditor& editor) override;
    void adjustForClient(TQAttributesEditor& editor) override;

    // Built on the first call; owned by the palette while no heap shows it.
    QWidget* paletteSurface();
    bool paletteEnabled() const { return enabled_; }
    void setPaletteEnabled(bool enabled);
    bool isRTL() const { return isRTL_; }

    QToolButton* levelRightButton() const { return levelRight_; }
    QToolButton* levelLeftButton() const { return levelLeft_; }
    QToolButton* levelResetButton() const { return levelReset_; }
    QLineEdit* marginField() const { return marginPosition_; }
    QLineEdit* indentField() const { return indentPosition_; }
    QLineEdit* symbolField() const { return symbolPosition_; }
    TQEnumChoicePopupBase* symbolTypePopup() const { return symbolType_; }
    TQEnumChoicePopupBase* symbolFormatPopup() const { return symbolFormat_; }
    TQCharacterAttributesButton* symbolAttributesButton() const { return symbolAttributes_; }
    QLineEdit* startAtField() const { return startAt_; }

    // ---- Actions
    void levelRight();
    void levelLeft();
    void levelReset();
    void startAtEdited();

private:
    class EditorClient;
    void build();
    void adjust(TQListPaletteClient* client);
    void adjustToDirection(bool isRTL);
    void showNeutral(bool enableLevels);
    void measureUnitsChanged();

    TQListPaletteClient* front_ = nullptr;
    std::map<const TQAttributesEditor*, std::unique_ptr<EditorClient>> editorClients_;
    bool enabled_ = true;
    bool isRTL_ = false;
    TQListLevelFields fields_;
    QPointer<QWidget> surface_;
    QToolButton* levelRight_ = nullptr;
    QToolButton* levelLeft_ = nullptr;
    QToolButton* levelReset_ = nullptr;
    QLineEdit* marginPosition_ = nullptr;
    QLineEdit* indentPosition_ = nullptr;
    QLineEdit* symbolPosition_ = nullptr;
    TQEnumChoicePopupBase* symbolType_ = nullptr;
    TQEnumChoicePopupBase* symbolFormat_ = nullptr;
    TQCharacterAttributesButton* symbolAttributes_ = nullptr;
    QLineEdit* startAt_ = nullptr;
    ObserverToken observers_;
};

class TQSectionPalette final : public TQSectionAttributesUIController, public TQAttributesUIManager {
public:
    TQSectionPalette();
    ~TQSectionPalette() override;
    static TQSectionPalette& sharedPalette();

    void registerFrontSectionAttributesUIClient(TQSectionAttributesUIClient* client);
    void resignFrontSectionAttributesUIClient(TQSectionAttributesUIClient* client);
    void adjustForSectionAttributesUIClient(TQSectionAttributesUIClient* client);
    TQSectionAttributesUIClient* frontClient() const { return front_; }
    void setPaletteEnabled(bool enabled) { setEnabled(enabled); }

    // ---- the editors of document text
    void registerFrontClient(TQAttributesEditor* editor) override;
    void resignFrontClient(TQAttributesEditor& editor) override;
    void adjustForClient(TQAttributesEditor& editor) override;

    QWidget* paletteSurface();

private:
    class EditorClient;
    TQSectionAttributesUIClient* front_ = nullptr;
    std::map<const TQAttributesEditor*, std::unique_ptr<EditorClient>> editorClients_;
    QPointer<QWidget> surface_;
};

// The style managers of the five families with the list and section palettes as the attributes
// managers of their families: what the application binds editing's managers to.
TQAttributesUIManagers TQStyleInterfaceUIManagers();

}  // namespace kavrit

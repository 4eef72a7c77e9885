#pragma once
// The frame every attribute editor (character, paragraph, list, section, page) shares: the keys
// under which a host keeps them, the calls a host makes to them (TQAttributesEditor) and what
// they ask of their host (TQAttributesEditorOwner). The editors themselves are not written yet;
// the blocker, which answers nothing and ignores every command, is.
//
// Main thread only.

#include "model/strings/TQString.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAttributesEditor;
class TQAutotitleSetup;
class TQChangeAuthor;
class TQStrikeContainerProvider;
class TQStyle;
class TQStyleEnvironment;
class TQStyleSet;

inline const QString kTQCharacterAttributesEditorKey = QStringLiteral("TQCharacterAttributesEditorKey");
inline const QString kTQParagraphAttributesEditorKey = QStringLiteral("TQParagraphAttributesEditorKey");
inline const QString kTQPageAttributesEditorKey = QStringLiteral("TQPageAttributesEditorKey");
inline const QString kTQSectionAttributesEditorKey = QStringLiteral("TQSectionAttributesEditorKey");
inline const QString kTQListAttributesEditorKey = QStringLiteral("TQListAttributesEditorKey");

// What an attribute editor asks of its host (the text editor, later the multipart editor), in
// the order hosts answer it.
class TQAttributesEditorOwner {
public:
    virtual ~TQAttributesEditorOwner() = default;
    virtual void adjustStatusForAttributeEditor(TQAttributesEditor& editor) = 0;
    virtual void clearTypingSequanceForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual void scrollToSelectionForAttributesEditor(TQAttributesEditor& editor) = 0;
    // Null when the host has no text to edit; willEdit first announces the edit to the host's
    // owner.
    virtual TQString* stringModelForAttributesEditorWillEdit(TQAttributesEditor& editor, bool willEdit) = 0;
    // Length 0 is a caret.
    virtual Range selectionRangeForAttributesEditor(TQAttributesEditor& editor) = 0;
    // The typing attributes, to read and to change in place.
    virtual Dictionary& nullStyleMutableDictionaryForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual TQStyleSet* styleSetForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual const TQAutotitleSetup* autotitleSetupForEditor(TQAttributesEditor& editor) = 0;
    virtual void blockTriggersForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual void unblockTriggersForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual void leaveUndoManagerOpenForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual void synchNullStyleForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual const TQStrikeContainerProvider* containerProviderForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual void checkAndAbortDangelingHooterEditor(TQAttributesEditor& editor) = 0;
    virtual TQStyleEnvironment* styleEnvironmentForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual Ref<const TQChangeAuthor> changeAuthorForEditor(TQAttributesEditor& editor) = 0;
    virtual double hooterHeightOverrideValueForEditor(TQAttributesEditor& editor) = 0;
    // Empty when the host edits no header or footer.
    virtual QString hooterHeightKeyForEditor(TQAttributesEditor& editor) = 0;
    virtual void setHooterHeightOverrideValueAutoHeightForEditor(double height, bool autoHeight,
                                                                 TQAttributesEditor& editor) = 0;
    // Page kinds: 0 first, 1 odd, 2 even.
    virtual void showFirstPageOfTypeForAttributesEditor(std::int32_t type, TQAttributesEditor& editor) = 0;
    virtual std::int32_t selectedPageTypeForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual bool editingEnabledForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual void showLockedStyleSetAlertForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual bool editStyleInStyleSetForAttributesEditor(TQStyle& style, TQStyleSet& styleSet,
                                                        TQAttributesEditor& editor) = 0;
};

// What a host tells its attribute editors; every call carries the key the host keeps the editor
// under. The pasteboard and key-equivalent calls come with the pasteboard.
class TQAttributesEditor : public Object {
public:
    QString className() const override { return QStringLiteral("TQAttributesEditor"); }
    virtual void statusAdjust(const QString& key) = 0;
    virtual void registerWithManagers(const QString& key) = 0;
    virtual void resignWithManagers(const QString& key) = 0;
    virtual void stringModelChanged(const QString& key) = 0;
    virtual void selectionChanged(const QString& key) = 0;
    virtual bool isBlocker() const = 0;
};

// The editor a host puts under a key whose family must not be edited there.
class TQAttributesEditorBlocker final : public TQAttributesEditor {
public:
    static Ref<TQAttributesEditor> blockerEditor() { return makeRef<TQAttributesEditorBlocker>(); }
    QString className() const override { return QStringLiteral("TQAttributesEditorBlocker"); }
    void statusAdjust(const QString&) override {}
    void registerWithManagers(const QString&) override {}
    void resignWithManagers(const QString&) override {}
    void stringModelChanged(const QString&) override {}
    void selectionChanged(const QString&) override {}
    bool isBlocker() const override { return true; }
};

}  // namespace kavrit

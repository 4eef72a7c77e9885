#pragma once
// The frame every attribute editor (character, paragraph, list, section, page) shares: the keys
// under which a host keeps them, the calls a host makes to them (TQAttributesEditor), what they
// ask of their host (TQAttributesEditorOwner), the base of the working editors
// (TQAttributesEditorImp) with continuous changes, and the generic blocker, which answers nothing
// and ignores every command. An editor holds no text and no selection: it works through its owner.
//
// Main thread only.

#include "editing/TQAttributesArchiver.h"
#include "editing/TQAttributesUIManagers.h"

#include "model/strings/TQString.h"
#include "model/styles/TQStyle.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kavrit {

class TQAttributesEditor;
class TQAutotitleSetup;
class TQCharacterAttributesTarget;
class TQParagraphAttributesTarget;
class TQChangeAuthor;
class TQPasteboard;
class TQStrikeContainer;
class TQStrikeContainerProvider;
class TQStyle;
class TQStyleEnvironment;
class TQStyleSet;

inline const QString kTQCharacterAttributesEditorKey = QStringLiteral("TQCharacterAttributesEditorKey");
inline const QString kTQParagraphAttributesEditorKey = QStringLiteral("TQParagraphAttributesEditorKey");
inline const QString kTQPageAttributesEditorKey = QStringLiteral("TQPageAttributesEditorKey");
inline const QString kTQSectionAttributesEditorKey = QStringLiteral("TQSectionAttributesEditorKey");
inline const QString kTQListAttributesEditorKey = QStringLiteral("TQListAttributesEditorKey");

// Posted, with the editor as object, when an editor has saved the attributes of the selection
// into a style; the style-set manager then stores the style sets. Posted by TQModifyStyle, the
// user info holds the style (kTQModifiedStyleKey) and its copy from before the change
// (kTQStyleBeforeModificationKey): the document whose style set holds the style makes the change
// an undoable edit of its own.
inline const QString kTQStylesHasBeenModifiedNotification = QStringLiteral("TQStylesHasBeenModifiedNotification");
inline const QString kTQModifiedStyleKey = QStringLiteral("TQModifiedStyle");
inline const QString kTQStyleBeforeModificationKey = QStringLiteral("TQStyleBeforeModification");

// Changes the style in place through change and posts kTQStylesHasBeenModifiedNotification with
// the poster as object and the style with its former copy; nothing is posted when change answers
// false (nothing changed).
bool TQModifyStyle(const void* poster, TQStyle& style, const std::function<bool()>& change);
// The style and its former copy of a notification TQModifyStyle posted; nulls for another.
struct TQStyleModification {
    Ref<TQStyle> style;
    Ref<const TQStyle> before;
};
TQStyleModification TQStyleModificationOfNotification(const Dictionary* userInfo);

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
    // The paper of the host's pages in points; none when the host lays out no pages.
    virtual std::optional<Size> paperSizeForAttributesEditor(TQAttributesEditor&) { return std::nullopt; }
    virtual bool editingEnabledForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual void showLockedStyleSetAlertForAttributesEditor(TQAttributesEditor& editor) = 0;
    virtual bool editStyleInStyleSetForAttributesEditor(TQStyle& style, TQStyleSet& styleSet,
                                                        TQAttributesEditor& editor) = 0;
};

// The value that stands for an unset attribute in partial-attribute mode (a field that edits a
// partial set of character attributes): setting it removes the attribute. It is not the null
// value, which other callers (search) take for "any value".
class TQUnsetAttribute final : public Object {
public:
    static const ObjectRef& unset() {
        static const ObjectRef value = makeRef<TQUnsetAttribute>();
        return value;
    }
    static bool isUnset(const Object* value) { return value && value == unset().get(); }
    QString className() const override { return QStringLiteral("TQUnsetAttribute"); }
};

// The styles of the selection that the style managers show: every style in it (null stands for
// the null style of an editor with an ignored style), those of them that are overridden, and for
// character styles the variations.
struct TQSelectedStyles {
    std::vector<ObjectRef> styles;
    std::vector<ObjectRef> overridden;
    std::vector<ObjectRef> variations;
};

// What the style managers ask of their front client, the attribute editor of their kind
// (TQAttributesEditor::styleUIClient).
class TQStyleUIClient {
public:
    virtual ~TQStyleUIClient() = default;
    // The set the client's styles come from; null for none.
    virtual TQStyleSet* styleUIStyleSet() = 0;
    // The styles of the client's text its set does not hold.
    virtual TQStyleArray styleUIPrivateStyles() = 0;
    virtual TQSelectedStyles styleUISelectedStyles() = 0;
    // The name of the style that saving the selection's overrides would change; empty for none.
    virtual QString styleUISaveChangesStyleName() = 0;
    virtual bool styleUICanEditStyles() = 0;
    // The title of the null style's item; empty when the client offers no null style.
    virtual QString styleUINullStyleName() = 0;
    virtual bool styleUIEditingEnabled() = 0;
};

// A key equivalent as the host receives it: the key-cap character with Shift as pressed.
struct TQKeyEquivalent {
    QChar character;
    bool command = false;
};

// What a host tells its attribute editors; every call carries the key the host keeps the editor
// under. The pasteboard calls come with the pasteboard.
class TQAttributesEditor : public Object {
public:
    QString className() const override { return QStringLiteral("TQAttributesEditor"); }
    virtual void statusAdjust(const QString& key) = 0;
    virtual void registerWithManagers(const QString& key) = 0;
    virtual void resignWithManagers(const QString& key) = 0;
    virtual void stringModelChanged(const QString& key) = 0;
    virtual void selectionChanged(const QString& key) = 0;
    virtual bool isBlocker() const = 0;
    // Whether it edits the attributes of page ranges, which live in the main text.
    virtual bool editsPageAttributes() const { return false; }
    // The family's attributes at the selection onto the pasteboard (the families without a
    // pasteboard type copy nothing).
    virtual void copyRelevantAttributesToPasteboard(TQPasteboard&, const QString&) {}
    // Whether the copy-attributes command of the family would copy anything.
    virtual bool canCopyRelevantAttributes(const QString&) const { return false; }
    // True when the pasteboard held attributes of the family and they were applied; anything
    // else (no item of the family's type, data that does not read) changes nothing.
    virtual bool tryToPasteRelevantAttributesFromPasteboard(const TQPasteboard&, const QString&) { return false; }
    // The host offers each key equivalent to its editors in turn and stops at the first true.
    virtual bool performKeyEquivalent(const TQKeyEquivalent&) { return false; }
    // What the character and paragraph palettes change through the editor; null for an editor of
    // another family.
    virtual TQCharacterAttributesTarget* characterTarget() { return nullptr; }
    virtual TQParagraphAttributesTarget* paragraphTarget() { return nullptr; }
    // What the family's style manager asks; null for an editor of no style family.
    virtual TQStyleUIClient* styleUIClient() { return nullptr; }
};

// The editor's character or paragraph target; null for no editor or one of another family.
inline TQCharacterAttributesTarget* TQCharacterTargetOf(TQAttributesEditor* editor) {
    return editor ? editor->characterTarget() : nullptr;
}
inline TQParagraphAttributesTarget* TQParagraphTargetOf(TQAttributesEditor* editor) {
    return editor ? editor->paragraphTarget() : nullptr;
}

// Continuous changes (a ruler drag, a stepper held down): every change after the first of a
// sequence joins the undo group of the first. The sequence ends at finish or, when the finish
// never comes (a cancelled drag, an exception), with the guard of start, so that later edits do
// not join the group.
class TQContinuousChanges {
public:
    class [[nodiscard]] Sequence {
    public:
        explicit Sequence(TQContinuousChanges* changes) : changes_(changes) {}
        Sequence(Sequence&& other) noexcept : changes_(std::exchange(other.changes_, nullptr)) {}
        Sequence(const Sequence&) = delete;
        Sequence& operator=(const Sequence&) = delete;
        Sequence& operator=(Sequence&&) = delete;
        ~Sequence() {
            if (changes_) changes_->finish();
        }

    private:
        TQContinuousChanges* changes_;
    };
    void start() {
        inSequence_ = true;
        madeFirstChange_ = false;
    }
    void finish() { inSequence_ = false; }
    bool inSequence() const { return inSequence_; }
    // Before each change: true when the change must join the group the sequence opened.
    bool willChange() {
        const bool join = inSequence_ && madeFirstChange_;
        madeFirstChange_ = true;
        return join;
    }

private:
    bool inSequence_ = false;
    bool madeFirstChange_ = false;
};

// The base of the working editors and of the kinds' blockers (a kind's blocker has no owner and
// answers the kind's blocker answers).
class TQAttributesEditorImp : public TQAttributesEditor, public TQStyleUIClient {
public:
    // Null makes a blocker.
    explicit TQAttributesEditorImp(TQAttributesEditorOwner* owner) : owner_(owner) {}
    bool isBlocker() const final { return owner_ == nullptr; }
    // The kinds answer the rest of the style managers' questions; a blocker has no style set and
    // no editing.
    TQStyleUIClient* styleUIClient() override { return this; }
    TQStyleSet* styleUIStyleSet() override { return owner_ ? owner_->styleSetForAttributesEditor(*this) : nullptr; }
    bool styleUIEditingEnabled() override { return owner_ && owner_->editingEnabledForAttributesEditor(*this); }
    QString styleUINullStyleName() override { return {}; }
    TQAttributesEditorOwner* owner() const { return owner_; }
    // The managers of the family: the editor (a character blocker too; other blockers register
    // no client) becomes their front client, and resigns from them.
    void registerWithManagers(const QString&) override;
    void resignWithManagers(const QString&) override;
    // For a working editor: the style manager hears of changed private styles (unless styles are
    // blocked) and of the selected styles, the attributes manager adjusts for the editor.
    void statusAdjust(const QString&) override;
    // For a working editor whose family has private styles (unless styles are blocked): the style
    // manager hears that they changed.
    void stringModelChanged(const QString&) override;
    void selectionChanged(const QString&) override {}
    bool canCopyRelevantAttributes(const QString&) const override { return !isBlocker(); }

protected:
    // The family's managers and style kind, and how the family's editors take part.
    struct Family {
        TQAttributesUIFamilyManagers TQAttributesUIManagers::*managers;
        TQStyleKind styleKind;
        bool blockerRegisters = false;          // the character blocker registers itself
        bool blockerResigns = false;            // the character blocker resigns too
        bool hasPrivateStyles = true;           // the list family's string-model change tells nobody
        bool selectedStylesWhenBlocked = true;  // the paragraph and list families: not while blocked
    };
    virtual Family family() const = 0;
    // An editor that is destroyed leaves no manager holding it as front client; every kind's
    // destructor calls this (a blocker that registered no client resigns nothing).
    void resignWhenDestroyed();
    virtual bool stylesBlocked() const { return false; }
    // After the managers of a status adjustment.
    virtual void didAdjustStatus() {}
    TQAttributesUIFamilyManagers managers() const;

    // Null for a blocker and while the owner has no text to edit.
    TQString* stringModel(bool willEdit) {
        return owner_ ? owner_->stringModelForAttributesEditorWillEdit(*this, willEdit) : nullptr;
    }
    Range selection() { return owner_ ? owner_->selectionRangeForAttributesEditor(*this) : Range{kNotFound, 0}; }
    // The attributes at the selection start (empty past the text or without one).
    AttributedString::Attributes attributesAtSelectionStart();
    // The selection widened to whole paragraphs; a caret takes its paragraph.
    Range paragraphRange(const TQString& string);
    // Over a range the collected styles, at a caret the style of the attributes (none: nothing)
    // and, when they override it, the same as overridden.
    template <class Collect, class Get>
    TQSelectedStyles selectedStyles(const Dictionary& caretAttributes, Collect collect, Get get) {
        TQSelectedStyles selected;
        const TQString* string = stringModel(false);
        const Range range = selection();
        if (!string || range.location == kNotFound) return selected;
        if (range.length > 0) {
            selected.styles = collect(*string, range, selected.overridden);
            return selected;
        }
        bool overridden = false;
        if (ObjectRef style = get(caretAttributes, overridden)) {
            if (overridden) selected.overridden.push_back(style);
            selected.styles.push_back(std::move(style));
        }
        return selected;
    }
    // The ignored style becomes the null style (null) in the styles and leaves the overridden.
    static void showIgnoredStyleAsNull(TQSelectedStyles& selected, const TQStyle* ignored);
    // The rendered container of the selection start, from the owner's provider; null for none.
    const TQStrikeContainer* containerAtSelectionStart();
    // The scale of the view that shows the selection start: the length of the first column of the
    // container's transform; 1 without a container.
    double viewScaleAtSelectionStart();
    // The environment's private styles of the family, less the ignored style.
    TQStyleArray privateStyles(const TQStyle* ignored);

    // Around a change: a change that joins a continuous sequence asks the owner to leave the
    // undo group open before it, every change of a sequence after it too (so that the idle beat
    // after the change does not close the group).
    void willMakeChange(TQContinuousChanges& changes) {
        if (changes.willChange()) owner_->leaveUndoManagerOpenForAttributesEditor(*this);
    }
    void didMakeChange(const TQContinuousChanges& changes) {
        if (changes.inSequence()) owner_->leaveUndoManagerOpenForAttributesEditor(*this);
    }

    // Saving the attributes of the selection into their style: the attributes that carry
    // overrides of the kind (null: nothing to save), their style of the kind, and the kind's
    // steps.
    struct StyleSave {
        AttributedString::Attributes attributes;
        const TQStyle* style = nullptr;
        QString noStyleMessage;
        bool beepWhenNothingToSave = true;
        std::function<void(TQStyle&)> writeOverrides;
        std::function<void()> followUp;
    };
    // Nothing to save beeps (or not), no style logs the message, a locked style set holding the
    // style shows the owner's alert; else the overrides go into the style under blocked triggers,
    // the styles-modified notice is posted and the follow-up runs. True when saved.
    bool saveStyle(const StyleSave& save);
    // Copying: the family's attributes (under their internal keys) archived onto the pasteboard
    // under the family's type, then the end of the typing sequence.
    void copyAttributesToPasteboard(const Dictionary& attributes, TQAttributesFamily family, TQPasteboard& pasteboard);
    // Pasting: the attributes of the pasteboard's item of the family's type, their styles matched
    // against the owner's environment; null when there is none or it does not read.
    Ref<const Dictionary> attributesFromPasteboard(const TQPasteboard& pasteboard, TQAttributesFamily family);

    // A copy of the base style with a new identifier, named "<name> copy", given the overrides;
    // added to the style set and applied when the user accepts it in the owner's style editor.
    // Null when the style set is locked (after the alert) or the user declines.
    Ref<TQStyle> createStyle(const TQStyle& base, const std::function<void(TQStyle&)>& writeOverrides,
                             const std::function<void(const TQStyle&)>& apply);

private:
    TQAttributesEditorOwner* owner_;  // not retained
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

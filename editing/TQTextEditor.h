#pragma once
// The editor of one editable string of a document (the main text, a note, a header or footer, a
// text box, an annotation, a field's rich text): its caret and selection (TQSelection), the input
// method's marked range (TQMarkedText), the typing attributes (the null style), and every edit of
// the string through its string model, so that each edit is undoable, tracked when changes are
// tracked and reported as damage. It never holds the string: it asks its provider for the string
// model on every use. What it needs of the document it asks of its owner (TQTextEditorOwner).
//
// Triggers: work a change asks for (scroll to the selection, scroll to an edge, palette
// registration, status adjust, spelling-marks update) runs at once at level 0, else once at the
// outermost enable, in that order. An unbalanced enable logs "TQTextEditor: Illigal disabling
// level", leaves the level at 0 (so later work still runs) and is an invariant violation in debug
// builds.
//
// Typing runs: typed steps that each start at the caret the last one left make one run, and one
// run one undo group. The first step of a run opens a fresh group (willChange closes a group left
// open from an earlier beat) and marks it to survive the idle beat (leaveOpen); every further step
// at the recorded caret marks it again before its change. A caret move, a click or any other edit
// ends the run; the next typed step then starts a new group.
//
// Main thread only.

#include "editing/TQAttributesEditor.h"
#include "editing/TQContextualActionItem.h"
#include "editing/TQEditorProtocols.h"
#include "editing/TQMarkedText.h"
#include "editing/TQPasteboard.h"
#include "editing/TQSelection.h"
#include "editing/TQSorting.h"
#include "editing/TQTextEditorOwner.h"
#include "editing/TQTypographerQuotesOptions.h"

#include "model/strings/TQString.h"

#include "model/vocabulary/TQTextLanguage.h"

#include "base/TQTypingRunEditor.h"

#include "platform/foundation/NotificationCenter.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQXRefKimboaInfo;

class TQExternalCitation;
class TQAutotitle;
class TQGraphicObject;
class TQImageData;
class TQInlineElement;
class TQNote;
class TQNoteStream;
class TQParagraphDirection;
class TQStrikeContainer;
class TQStrikeContainerProvider;

// A view that can scroll a rectangle of its own into the middle of its scroll view: centred when
// it is not wholly visible, or always with force. Views that show strike containers adopt it.
class TQCenteringView {
public:
    virtual ~TQCenteringView() = default;
    virtual void scrollToCenterRect(const Rect& rect, bool force) = 0;
};

// What may go into the string (the six-argument string model setter).
struct TQTextEditorStringOptions {
    bool allowNormalInlines = false;
    bool allowCustomInlines = false;
    bool allowParagraphs = false;
    bool pageAndSectionAttributes = false;
    bool allowEditingAutotitleTitles = false;
};

struct TQDeletionOptions {
    bool forward = false;
    // A smart selection goes with one space beside it.
    bool smart = false;
    // Ends the typing run instead of continuing it.
    bool atomic = false;
};

class TQTextEditor : public Object,
                     public TQCurrentEditor,
                     public TQBackgroundDrawer,
                     public TQSelectionOwner,
                     public TQMarkedTextOwner,
                     public TQAttributesEditorOwner,
                     public TQTypingRunEditor,
                     public TQContextualActionTarget {
public:
    // ---- Class defaults (user defaults of the application domain)
    static std::int32_t defaultSpellAsYouTypeMode();  // "tqSpellAsYouTypeMode", registered 0
    static void setDefaultSpellAsYouTypeMode(std::int32_t mode);
    static bool fixHebrewQuotes();           // "fix-hebrew-quotes", registered YES
    static bool typographerQuotesEnabled();  // "typographer quotes enabled", NO when absent
    static void setTypographerQuotesEnabled(bool enabled);
    // "default typorgrapher quotes options"; absent or unreadable: the straight quotes.
    static Ref<const TQTypographerQuotesOptions> defaultTypographeQuotesOptions();
    static void setDefaultTypographeQuotesOptions(const TQTypographerQuotesOptions& options);

    // The owner is not retained. Takes the typing attributes from offset 0 (once a provider is set).
    explicit TQTextEditor(TQTextEditorOwner* owner);
    ~TQTextEditor() override;
    TQTextEditor(const TQTextEditor&) = delete;
    TQTextEditor& operator=(const TQTextEditor&) = delete;
    QString className() const override { return QStringLiteral("TQTextEditor"); }

    // ---- String
    // Not retained.
    void setStringModelProvider(TQStringModelProvider* provider) { stringModelProvider_ = provider; }
    // Also allows spelling marks, ends the typing run and takes the typing attributes from 0.
    void setStringModelProvider(TQStringModelProvider* provider, const TQTextEditorStringOptions& options);
    TQString* stringModel() const;
    // The owner replaced the string: selection and marked text start again.
    void adaptToNewString();
    // The string changed length from outside: the selection is clamped.
    void adpatToNewStringLength();
    void userDefaultsChanged();
    std::int32_t spellAsYouTypeMode();
    void setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key);
    TQAttributesEditor* attributesEditorForKey(const QString& key) const;
    // The editor under the key when it is of that kind (a blocker of the kind included).
    template <class Editor>
    Editor* attributesEditorOfKind(const QString& key) const {
        return dynamic_cast<Editor*>(attributesEditorForKey(key));
    }
    // The five working attribute editors, with this editor as their owner; made with the editor.
    void makeAttributeEditors();
    // Offered to the attribute editors in turn; true at the first that handles it.
    bool performKeyEquivalent(const TQKeyEquivalent& key);
    const TQTextEditorStringOptions& stringOptions() const { return stringOptions_; }
    bool allowSpellingMarks() const { return allowSpellingMarks_; }
    const Dictionary& nullStyle() const { return *nullStyle_; }
    TQTextEditorOwner* owner() const { return owner_; }

    // ---- Selection
    TQSelection& selection() { return selection_; }
    const TQSelection& selection() const { return selection_; }
    TQMarkedText& markedText() { return markedText_; }
    void setSelection(const TQSelection& other);
    Range selectedRange() const override { return selection_.asNSRange(); }
    // Length 0: a caret on the leading edge; else a plain range.
    void setSelectedRange(Range range) override;
    // A plain range without the selection-change notices.
    void setSelectionRange(Range range);
    void rawSetSelection(TQAnchoredSelectionSpec spec);
    TQAnchoredSelectionSpec anchoredSelectionSpec() const { return selection_.anchoredSelectionSpec(); }
    bool hasSelection() const { return selection_.isRange(); }
    bool characterEdgeInsideSelection(TQCharacterEdge edge) const { return selection_.containesCharacterEdge(edge); }
    void selectAll();
    std::uint64_t textLength() const;
    AttributedString::Attributes selectionAttributes() const;
    // Null (empty) at a caret.
    Ref<AttributedString> getSelectionAsAttributedString() const;
    QString getStringOfRange(Range range) const;
    Ref<const TQTextLanguage> selectionLanguage() const;
    Ref<Dictionary> snapshotDictionary() const override { return selection_.snapshotDictionary(); }
    void setSnapshotDictionary(const Dictionary* snapshot) override;
    void setSelectionEndEdge(TQCharacterEdge edge, bool extend);
    void setSelectionCharacterEdge(TQCharacterEdge edge);
    void extendSelectionToCharacterEdge(TQCharacterEdge edge);

    // ---- Mouse (the views turn points into edges)
    void userClickedEdge(TQCharacterEdge edge, std::int64_t clickCount, bool clickForMenu, std::uint64_t modifierFlags);
    void userDraggedToEdge(TQCharacterEdge edge);
    void userReleasedMouseButton();
    void willChangeSelection();
    void didChangeSelection();

    // ---- Selection and marked-text owner
    void selectionOwnerSelectionRangeChanged() override;
    void selectionOwnerRefreshRenderingInRange(Range range) override { refreshRenderingInRange(range); }
    const TQPlainStringModel* stringModelForSelection(const TQSelection&) override { return stringModel(); }
    void markedTextOwnerRefreshRenderingInRange(Range range) override { refreshRenderingInRange(range); }

    // ---- Focus and work
    void startWorking() override;
    void stopWorking() override;
    bool isWorking() const { return working_; }
    bool isFocused() const override { return focused_; }
    void setIsFocused(bool focused) override;
    void resignClients();
    void renderingWillBegin() override;
    void renderingFinished() override;

    // ---- Triggers
    void disableEditorTriggers() override;
    void enableEditorTriggers() override;
    std::int64_t triggerNestingLevel() const { return triggerNestingLevel_; }
    void triggerScrollToSelection(std::int32_t behaviour);
    void scrollToShowSelection(std::int32_t behaviour) override { triggerScrollToSelection(behaviour); }
    void triggerScrollToShowCharacterEdge(TQCharacterEdge edge);
    void triggerPaletteRegistration();
    void triggerStatusAdjust() override;
    void triggerSpellingMarksUpdate();
    void scrollToShowCharacterEdge(TQCharacterEdge edge, std::int32_t behaviour);
    // The pending spelling update: the word being edited is never shown as misspelled.
    virtual void updateSpellingMarksAroundSelection();

    // ---- Rendering
    void refreshRenderingInRange(Range range);
    const TQStrikeContainer* getContainerForOffset(std::uint64_t offset) const;
    void drawBackgroundForObject(const Object& object, TQGraphicsContext* context,
                                 std::uint32_t renderOptions) override;
    void drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                 std::uint32_t renderOptions) override;
    void addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object,
                                      Point viewTranslation) override;

    // ---- Typing attributes
    void setNullStyleFromIndex(std::uint64_t offset);
    // A leading-edge caret takes the character after it, a trailing-edge caret the one before.
    void pickNullStyleFromCaret() override;
    void setNullStyleLanguage(const TQTextLanguage* language);

    // ---- Typing (TQTextEditorTyping.cpp)
    // Each UTF-16 unit of the string in order, as one typing step. A run of units that break no
    // paragraph, typed with no marked text, goes in as one insertion with its spelling marks made
    // once, as typing it unit by unit would leave them; so a long run costs its length.
    void typeStringAtSelection(const QString& string, const TQTextLanguage* language);
    void typeCharacterAtSelection(char16_t unit, const TQTextLanguage* language);
    // Without conversions; ends the typing run.
    void insertStringAtSelection(const QString& string);
    // A string whose first character is a break character.
    void insertBreak(const QString& breakString);
    void replaceSelectionWithString(const QString& string);
    void replaceSelectionWithAttributedString(const AttributedString& string, bool blockTrackChanges);
    // Count 1: the range the removed text still occupies; other counts: {kNotFound, 0}.
    Range deleteTextAtSelection(const TQDeletionOptions& options, std::int64_t count = 1);
    void deleteWordBackward();
    void deleteWordForward();
    struct InsertionOptions {
        // The selection becomes the inserted text, else a caret after it.
        bool select = false;
        bool clearTypingSequance = false;
    };
    void insertCharactersAtSelection(const QString& characters, const InsertionOptions& options,
                                     const TQTextLanguage* language);
    void insertAttributedCharactersAtSelection(const AttributedString& characters, bool respectRangingAttributes,
                                               const InsertionOptions& options, bool blockTrackChanges);
    // Typing runs.
    void willContinueTyping(bool force) override;
    void willContinueTyping() { willContinueTyping(false); }
    void didType();
    void clearTypingSequance() { inTypingSequance_ = false; }
    bool inTypingSequance() const { return inTypingSequance_; }
    // Text commands; each but the word deletions may be taken over by the owner.
    void insertNewline();
    void insertTab();
    void insertBacktab();
    void deleteBackward();
    void deleteForward();

    // ---- Copy, cut and paste (TQTextEditorPasteboard.cpp)
    struct CopyOptions {
        bool plainTextOnly = false;
        // A section break goes after a selection that reaches the last offset before the end.
        bool appendSectionBreakAtEOT = false;
    };
    // With the general pasteboard.
    void copy() { copyToPasteboard(TQPasteboard::generalPasteboard()); }
    void cut() { cutToPasteboard(TQPasteboard::generalPasteboard()); }
    bool paste() { return pasteFromPasteboard(TQPasteboard::generalPasteboard(), false); }
    // A selected citation alone, else the text in the program's type, RTF and plain text, and
    // the smart-paste marker after a word selection; a caret (or only deleted text) clears it.
    void copyToPasteboard(TQPasteboard& pasteboard);
    void copyToPasteboard(TQPasteboard& pasteboard, const CopyOptions& options);
    void copyCitationToPasteboard(TQPasteboard& pasteboard);
    void cutToPasteboard(TQPasteboard& pasteboard);
    bool canCut();
    // The range that vanished from the text (empty when it stays as a shown tracked deletion).
    Range clear();
    // Citation, copied text, attributes, graphic objects, RTF, HTML, picture, plain text: the first
    // the pasteboard offers that can go here (HTML that reads as nothing, or with no editing
    // platform to read it, gives way to the next); nothing usable beeps and answers false.
    bool pasteFromPasteboard(TQPasteboard& pasteboard, bool select);
    bool pasteKavritStringFromPasteboard(TQPasteboard& pasteboard, bool select);
    bool pasteRTFFromPasteboard(TQPasteboard& pasteboard, bool select);
    bool pasteRTFData(const QByteArray& data, bool select, bool smart);
    // As the editing platform reads it (TQEditingPlatform.h); false when nothing is read.
    bool pasteHTMLFromPasteboard(TQPasteboard& pasteboard, bool select);
    bool pastePlainTextFromPasteboard(TQPasteboard& pasteboard, bool select);
    // Null when the pasteboard holds none; the prefix and suffix texts of typed citation text.
    Ref<const TQExternalCitation> extractCitationFromPasteboard(const TQPasteboard& pasteboard, QString* prefixText,
                                                                QString* suffixText);
    // Flattens what may not go into this string, then lets the owner filter it.
    void filterMutableAttributedStringForPaste(AttributedString& string);
    // Every paragraph break replaced by one space.
    static QString filterPastedStringForPlainTextEditor(const QString& string);
    QString convertKavritStringToPlainText(const AttributedString& string, bool containsParagraphBreaks);
    // The plain text alone; the attributes or plain text of the general pasteboard converted.
    void kavritCopyPlainText() { copyToPasteboard(TQPasteboard::generalPasteboard(), {.plainTextOnly = true}); }
    bool kavritPasteConverted(TQPasteboardConversion conversion);
    // Whether the pasteboard holds a type pasteFromPasteboard reads here, by its types alone (the
    // data is not read): the menus validate Paste with it.
    bool canPasteFromPasteboard(const TQPasteboard& pasteboard) const;
    // The menu commands of the pasteboard side, for their validation. The pasting ones ask the
    // general pasteboard for its types.
    enum class PasteboardCommand {
        paste,
        copy,
        copyPlainText,
        cut,
        clear,
        lookupInDictionary,
        copyCharacterAttributes,
        copyParagraphAttributes,
        copyListAttributes,
        pastePlainText,
        pasteCharacterAttributes,
        pasteParagraphAttributes,
        pasteListAttributes,
        other,
    };
    bool validatePasteboardCommand(PasteboardCommand command);
    // Citations may go here: normal inlines are allowed.
    bool canInsertCitations() const { return stringOptions_.allowNormalInlines; }

    // ---- Inline elements (TQTextEditorInlines.cpp)
    // The selection is exactly one citation run, or one hyperlink run.
    bool selectionIsCitation() const;
    bool selectionIsHyperlink() const;
    // With merging, a caret on a citation run joins it as its first member, right after one as
    // its last.
    void insertExternalCitationAtSelection(const TQExternalCitation& citation, bool allowMergeWithGroup);
    // A table of one U+F400 a row sharing one identification, across the width of the container
    // at the caret (600 without one), its cells holding the row strings' texts (or an empty
    // paragraph), with a paragraph break after it and, unless at a paragraph start, before it.
    // The offset of its first row; kNotFound when refused.
    using TQTableRowStrings = std::vector<std::vector<Ref<const AttributedString>>>;
    std::uint64_t insertTableAtSelection(std::int64_t rowCount, std::int64_t columnCount, bool isRTL,
                                         const TQTableRowStrings* rowStrings = nullptr);
    // A hyperlink, bookmark, cross reference or other element: its model string with the typing
    // attributes over the selection.
    void insertInlineElementAtSelection(const TQInlineElement& element);
    // Before the selected text, replacing nothing.
    void insertIndexMarkAtSelection(const TQInlineElement& indexMark);
    // Always at the start of a paragraph.
    void insertStoryPointAtSelection(const TQInlineElement& storyPoint);
    // One U+F6FC carrying the date.
    void insertDateAtSelection(const TQInlineElement& date);
    // One U+F701 carrying the object, where custom inlines are allowed.
    void insertCustomInlineAtSelection(const ObjectRef& customInline, bool select);
    // A note of the stream, its text started by the stream, edited at once; with a note selected,
    // that note moves to the stream instead.
    void insertNoteFromStream(const Ref<TQNoteStream>& stream, const TQParagraphDirection* direction);
    void changeSelectedNoteStreamToStream(const Ref<TQNoteStream>& stream);
    // The selected paragraphs as rows, their tabs separating cells.
    void makeTableFromSelection();
    // The selected text between two section breaks: the paragraph break before it and the one
    // after it become section breaks, or one is inserted where there is none.
    void makeSectionFromSelection();
    // The selected citation or hyperlink (one whole run) as the owner edits it, replaced untracked
    // and selected.
    void editSelectedCitation();
    void editSelectedHyperlink();
    // The selected cross reference as the owner edits it, inserted over the selection.
    void editSelectedReference();
    // The hyperlink's shown text in its place (nothing for an empty one).
    void removeSelectedHyperlink();
    // The autotitle's run over the selection (a selected final paragraph break survives), with a
    // paragraph break after it when another autotitle follows (the caret stays before it); the
    // paragraph then gets the attributes, with the direction of the text when they name none.
    // The run's range; {kNotFound, 0} when refused.
    Range insertAutotitleAtSelection(const TQAutotitle& autotitle, const Dictionary* paragraphAttributes,
                                     std::int32_t prefixType);
    // The selected autotitle moved into the given flow (the mention format where titles may not be
    // edited), its paragraph in the format's paragraph attributes; untracked, the run selected.
    void changeSelectedAutotitleSpecToSpec(TQAutotitleFlowSpec spec);
    // One U+FFFC carrying a copy of the object, shrunk to the owner's limiting size.
    void insertInlineGraphicObjectAtSelection(const TQGraphicObject& object, bool select);
    // An inline image of the picture at its natural size.
    void insertInlineImageAtSelectionWithImageData(const Ref<const TQImageData>& imageData, bool select);
    // The string holds more than its end-of-text character.
    bool canAddAnnotation() const;
    // Over the selection, at a caret over the word before it (or after it, past a space).
    void addAnnotation();
    // The note at a one-character selection, else the note being edited (the owner's part).
    Ref<const TQNote> selectedNote() const;
    // The autotitle whose whole run is selected; null otherwise.
    Ref<const TQAutotitle> selectedAutotitle() const;
    // The selection is one whole inline carrying a cross reference or a bookmark, or a selected
    // autotitle that is a cross-reference target; that object, else null.
    ObjectRef selectionIsAnXRefItem() const;
    // The selection is one whole inline carrying a story point.
    bool selectionIsStoryPoint() const;

    // ---- Spelling as one types (TQTextEditorSpelling.cpp)
    // The word at the offset, else the one before it, when it starts with a letter; kNotFound.
    Range getWordRelevantToOffset(std::uint64_t offset) const;
    void removeSpellingMarksForOffset(std::uint64_t offset);
    // Gives the references to the target in this text their new lengths (inside the caller's
    // modification); the selection stays on its text when references before it change length.
    void updateReferencesToTarget(const QString& identifier, const Ref<const TQXRefKimboaInfo>& info);
    void setSpellingMarksForOffset(std::uint64_t offset);
    void updateSpellingMarksForMoveFromTo(std::uint64_t from, std::uint64_t to);
    void updateSpellingMarksBeforeLeavingEditor();
    // The offset of a typed trigger character (just after the word it ends).
    void spellingTriggerAtOffset(std::uint64_t offset, bool isParagraphTrigger);
    // After a run typed at once (typed; words the stretch from its first unit that is no trigger
    // to its last, kNotFound for none): the marks typing it unit by unit takes off go, the words
    // the triggers (offsets as above, ascending) end are checked, and the paragraphs are drawn once.
    void updateSpellingMarksForTypedRun(Range typed, Range words, const std::vector<std::uint64_t>& triggers);
    void checkSpellingInSelection();
    bool selectionIsSingleWord() const;
    bool selectionIsSingleMissplelledWord();
    void kavritCorrectSpelling(const QString& guess) { replaceSelectionWithString(guess); }
    void kavritIgnoreSpelling();
    void kavritLearnSpelling();
    void lookupInDictionary() {
        if (owner_) owner_->lookupSelectedWordInDictionaryForTextEditor(*this);
    }
    // The contextual menu: the selected element, the selected word, "Look Up in Dictionary".
    void addItemsForContextualActions(std::vector<Ref<TQContextualActionItem>>& items);
    void addNoteChangeItemsToArray(std::vector<Ref<TQContextualActionItem>>& items);
    // One item a named structure flow of the setup, then (where titles may be edited) a separator
    // and one a named tag flow; each changes the selected autotitle to its flow.
    void addAutotitleChangeItemsToArray(std::vector<Ref<TQContextualActionItem>>& items);
    // Note-stream items are checked for the selected note's stream, and disabled without one.
    std::optional<bool> validateContextualActionItem(TQContextualActionItem& item) override;
    bool respondsToContextualAction(TQCommandId action) const override;
    void performContextualAction(TQCommandId action, TQContextualActionItem& item) override;

    // ---- Sorting the selection (TQTextEditorSorting.cpp)
    bool canSort() const;
    // Paragraphs where the string has them, else words.
    std::int32_t preferredSortItemDelimiter() const;
    // The selection's items in text order; trailing texts hold the delimiters.
    std::vector<TQSortItem> fetchSelectedSortItemsWithOptions(const TQSortingOptions& options);
    // A selection of more than one item sorted, as one tracked, undoable replacement.
    void sortSelectionWithOptions(const TQSortingOptions& options);
    void applySortItemsOnSelection(const std::vector<TQSortItem>& items);

    // ---- Marked text (TQTextEditorTyping.cpp)
    bool hasMarkedText() const { return markedText_.hasRange(); }
    Range markedRange() const { return markedText_.range(); }
    // selectedRange is inside the string; a replacement range of location kNotFound means the
    // selection.
    void setMarkedText(const QString& string, Range selectedRange, Range replacementRange,
                       const TQTextLanguage* language);
    // The marked text stays, unmarked.
    void unmarkText();
    // The marked text goes, untracked.
    void abortMarkedText();
    // The input method's replacement of a range by typed text.
    void typeStringInRange(const QString& string, Range range, const TQTextLanguage* language);

    // ---- Typographer quotes and typed-character conversion
    // The options while typographer quotes are on, else null; cached until the defaults change.
    Ref<const TQTypographerQuotesOptions> typographerQuotesOptions();
    struct TypedCharacter {
        char16_t unit = 0;
        QString stringToInsert;
        bool isSpellingTrigger = false;
        bool paragraphTrigger = false;
    };
    // previous is the unit the character follows.
    TypedCharacter convertTypedCharacter(char16_t c, char16_t previous);
    // The unit before the marked text (with typographer quotes on), else before the selection; 0
    // at the start.
    char16_t unitBeforeTyping();
    // Units that go through typeCharacterAtSelection one by one: those that break a paragraph.
    static bool typesAlone(char16_t unit);
    // A run of units none of which types alone, with no marked text.
    void typeRunAtSelection(QStringView run, const TQTextLanguage* language);

    // ---- Attribute editor owner
    void adjustStatusForAttributeEditor(TQAttributesEditor&) override { triggerStatusAdjust(); }
    void clearTypingSequanceForAttributesEditor(TQAttributesEditor&) override { clearTypingSequance(); }
    void scrollToSelectionForAttributesEditor(TQAttributesEditor&) override { triggerScrollToSelection(1); }
    TQString* stringModelForAttributesEditorWillEdit(TQAttributesEditor& editor, bool willEdit) override;
    Range selectionRangeForAttributesEditor(TQAttributesEditor&) override { return selectedRange(); }
    Dictionary& nullStyleMutableDictionaryForAttributesEditor(TQAttributesEditor&) override { return *nullStyle_; }
    TQStyleSet* styleSetForAttributesEditor(TQAttributesEditor&) override;
    const TQAutotitleSetup* autotitleSetupForEditor(TQAttributesEditor&) override;
    void blockTriggersForAttributesEditor(TQAttributesEditor&) override { disableEditorTriggers(); }
    void unblockTriggersForAttributesEditor(TQAttributesEditor&) override { enableEditorTriggers(); }
    void leaveUndoManagerOpenForAttributesEditor(TQAttributesEditor&) override;
    void synchNullStyleForAttributesEditor(TQAttributesEditor&) override { pickNullStyleFromCaret(); }
    const TQStrikeContainerProvider* containerProviderForAttributesEditor(TQAttributesEditor&) override;
    void checkAndAbortDangelingHooterEditor(TQAttributesEditor&) override {}
    TQStyleEnvironment* styleEnvironmentForAttributesEditor(TQAttributesEditor&) override;
    Ref<const TQChangeAuthor> changeAuthorForEditor(TQAttributesEditor&) override { return changeAuthor(); }
    double hooterHeightOverrideValueForEditor(TQAttributesEditor&) override { return 0.0; }
    QString hooterHeightKeyForEditor(TQAttributesEditor&) override { return {}; }
    void setHooterHeightOverrideValueAutoHeightForEditor(double, bool, TQAttributesEditor&) override {}
    void showFirstPageOfTypeForAttributesEditor(std::int32_t type, TQAttributesEditor&) override;
    std::int32_t selectedPageTypeForAttributesEditor(TQAttributesEditor&) override;
    std::optional<Size> paperSizeForAttributesEditor(TQAttributesEditor&) override;
    bool editingEnabledForAttributesEditor(TQAttributesEditor&) override;
    void showLockedStyleSetAlertForAttributesEditor(TQAttributesEditor&) override;
    bool editStyleInStyleSetForAttributesEditor(TQStyle& style, TQStyleSet& styleSet, TQAttributesEditor&) override;

    // The owner's current change author (null when changes are not tracked) and whether
    // deletions are packed out of sight.
    Ref<const TQChangeAuthor> changeAuthor() const;
    bool shouldHideDeletions() const;

private:
    TQUndoManager* undoManager() { return owner_ ? owner_->undoManagerForTextEditor(*this) : nullptr; }
    const TQStrikeContainerProvider* containerProvider() const;
    const TQAutotitleSetup* autotitleSetup() const;
    void willPerformEdit();
    template <class Fn>
    void forEachAttributeEditor(Fn fn) const {
        for (const auto& [key, editor] : attributeEditors_) fn(key, *editor);
    }
    // The paragraph style typing Return at the end of a paragraph gives the new paragraph; null
    // for none.
    Ref<TQStyle> nextParagraphStyleForReturn() const;
    void deleteOnce(const TQDeletionOptions& options, Range& result);
    // The selected inline run replaced by the element's model string, not tracked, and selected.
    void replaceSelectedRunUntracked(const TQInlineElement& element);
    void typeOneUnit(char16_t unit, const TQTextLanguage* language);

    std::vector<std::pair<QString, Ref<TQAttributesEditor>>> attributeEditors_;
    TQTextEditorOwner* owner_;                              // not retained
    TQStringModelProvider* stringModelProvider_ = nullptr;  // not retained
    TQTextEditorStringOptions stringOptions_;
    bool disableTablePalette_ = true;
    bool allowSpellingMarks_ = false;
    Ref<Dictionary> nullStyle_;
    TQSelection selection_;
    TQMarkedText markedText_;
    bool working_ = false;
    bool focused_ = false;
    std::int64_t triggerNestingLevel_ = 0;
    bool spellingMarksUpdate_ = false;
    bool scrollToShowSelection_ = false;
    std::int32_t scrollToShowBehaviour_ = 0;
    bool palettesRegistration_ = false;
    bool statusAdjust_ = false;
    bool scrollToShowCharacterEdge_ = false;
    TQCharacterEdge lastCharacterEdgeToScrollTo_{};
    bool inTypingSequance_ = false;
    bool willStartTyping_ = false;
    std::uint64_t caretOffset_ = 0;
    std::uint64_t selectionLowerOffsetBeforeMove_ = 0;
    Ref<const TQTypographerQuotesOptions> typographerQuotesOptions_;
    bool typographerQuotesValid_ = false;
    std::int32_t spellAsYouTypeMode_ = 0;
    bool spellAsYouTypeModeValid_ = false;
    ObserverToken defaultsObserver_;
};

}  // namespace kavrit

#pragma once
// The four tabs that edit an index's display attributes: sorting, grouping, layout (with the ten
// record levels), "see" references and locators (with the twelve locator types in their sort
// order), each with a preview of its sample index. The controller keeps no values: every control
// shows its owner's value (TQIndexDisplayAttributesControllerOwner, the index attributes panel or
// the index style editor) and every change goes back to the owner, which then calls adjust().
// While adjusting is blocked (a field being typed in) adjust() refreshes only the previews.
//
// The levels and the locator types are arrays of dictionaries: entry 0 is the base, the other
// levels hold only what they override, the other types only their optional "character-attributes"
// besides their own fields. A locator type row is moved by a drag inside its own table
// ("application/x-kavrit-locator-type": the table's token and the row); drops from elsewhere are
// refused, rows beyond the arrays skipped. Main thread only.

#include "app/styleui/TQIndexStyleEditor.h"
#include "app/views/TQHooterViewOwner.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace kavrit {

class TQCharacterAttributesButton;
class TQEnumPopup;
class TQIndexDisplayAttributesPreview;
class TQIndexGroupFormatEditor;
class TQIndexRecordReferenceFormatEditor;
class TQParagraphAttributesButton;
class TQSectionAttributesButton;
class TQTextLanuagePopup;

inline const QString kTQLocatorTypeDragType = QStringLiteral("application/x-kavrit-locator-type");

class TQIndexDisplayAttributesController final : public TQIndexDisplayAttributesControls, public TQHooterViewOwner {
public:
    struct Controls {
        QTabWidget* tabs = nullptr;
        // Sorting
        TQTextLanuagePopup* language = nullptr;
        TQEnumPopup* sortingType = nullptr;
        // Grouping
        QCheckBox* groupOn = nullptr;
        TQIndexGroupFormatEditor* groupHeadingFormat = nullptr;
        QCheckBox* groupHeadingOnSeparateLine = nullptr;
        TQParagraphAttributesButton* groupParagraphAttributes = nullptr;
        TQEnumPopup* groupHandling = nullptr;
        QLabel* specialTitle1 = nullptr;
        TQHooterView* specialField1 = nullptr;
        QLabel* specialTitle2 = nullptr;
        TQHooterView* specialField2 = nullptr;
        // Layout
        QCheckBox* headingOn = nullptr;
        TQCharacterAttributesButton* headingCharacterAttributes = nullptr;
        TQSectionAttributesButton* sectionAttributes = nullptr;
        TQParagraphAttributesButton* paragraphAttributes = nullptr;
        QRadioButton* indented = nullptr;
        QRadioButton* runIn = nullptr;
        QCheckBox* runInFirst = nullptr;
        QLineEdit* runInFirstSeparator = nullptr;
        QComboBox* runInFromLevel = nullptr;
        QCheckBox* indentMajorRecords = nullptr;
        QLineEdit* runInSeparator = nullptr;
        QLineEdit* runInSeparatorNoLocators = nullptr;
        QTableWidget* levels = nullptr;
        TQCharacterAttributesButton* levelCharacterAttributes = nullptr;
        QLineEdit* levelPrefix = nullptr;
        QLineEdit* levelIndent = nullptr;
        QLineEdit* levelRunOver = nullptr;
        QPushButton* clearAllLevels = nullptr;
        QPushButton* clearCurrentLevel = nullptr;
        QCheckBox* lastLevelIndentOn = nullptr;
        QLineEdit* lastLevelIndent = nullptr;
        QLineEdit* lastLevelRunOver = nullptr;
        // See and see also
        TQHooterView* seePrefix = nullptr;
        TQHooterView* seeAlsoPrefix = nullptr;
        TQIndexRecordReferenceFormatEditor* fromMainFormat = nullptr;
        QCheckBox* fromMainCapitalize = nullptr;
        TQIndexRecordReferenceFormatEditor* fromSubFormat = nullptr;
        QCheckBox* fromSubCapitalize = nullptr;
        TQIndexRecordReferenceFormatEditor* toMainFormat = nullptr;
        TQIndexRecordReferenceFormatEditor* toSubFormat = nullptr;
        QCheckBox* toSubSameNameOn = nullptr;
        TQIndexRecordReferenceFormatEditor* toSubSameNameFormat = nullptr;
        // Locators
        QLineEdit* locatorPrefix = nullptr;
        QLineEdit* locatorSeparator = nullptr;
        QLineEdit* locatorRangeSeparator = nullptr;
        TQEnumPopup* rangeAbbreviation = nullptr;
        QTableWidget* locatorTypes = nullptr;
        TQCharacterAttributesButton* typeCharacterAttributes = nullptr;
        QLineEdit* typePrefix = nullptr;
        QLineEdit* typeSuffix = nullptr;
        QCheckBox* typeDisplaySeparately = nullptr;
        QCheckBox* typeJoinMarksToRanges = nullptr;
        QPushButton* clearAllTypes = nullptr;
        QPushButton* clearCurrentType = nullptr;
        // One a tab, in the tabs' order.
        std::array<TQIndexDisplayAttributesPreview*, 4> previews{};
    };

    TQIndexDisplayAttributesController(QWidget* parent, TQIndexDisplayAttributesControllerOwner& owner);
    ~TQIndexDisplayAttributesController() override;
    TQIndexDisplayAttributesController(const TQIndexDisplayAttributesController&) = delete;
    TQIndexDisplayAttributesController& operator=(const TQIndexDisplayAttributesController&) = delete;

    const Controls& controls() const { return c_; }

    // ---- TQIndexDisplayAttributesControls
    QWidget* view() override { return view_; }
    void adjust() override;

    void blockAdjusting() { ++adjustmentBlock_; }
    void unblockAdjusting() { --adjustmentBlock_; }
    void adjustPreview();
    // Raises kInternalInconsistencyException ("no preview for id: %1") for an unknown identifier.
    void adjustPreviewForID(const QString& previewID);

    // The level's base entry with its own entries over it; null for no level or one beyond the
    // array. Only a level above 0 with entries of its own has overrides.
    Ref<Dictionary> resolvedLevelAttributes(int level, bool* hasOverrides) const;
    void setLevelAttribute(const ObjectRef& value, const QString& key, int level);
    // The type standing at a row of the sorted table (0 when none has the row's priority).
    int typeIndexForSortedTypeIndex(int row) const;
    Ref<Dictionary> resolvedLocatorTypeAttributes(int row, bool* hasOverrides) const;
    void setLocatorTypeAttribute(const ObjectRef& value, const QString& key, int row);
    // The drag data of a row of the locator types table; null beyond the table.
    std::unique_ptr<QMimeData> locatorTypeDragData(int row) const;
    // A drop between rows: the dragged type moved to stand before the row; false when refused
    // (another source or kind, a row beyond the table) or nothing moves.
    bool acceptLocatorTypeDrop(const QMimeData& data, int proposedRow);

    // ---- TQHooterViewOwner
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override;
    void hooterViewTextDidChange(TQHooterView& field) override;
    bool hooterViewDoCommandBySelector(TQHooterView& field, TQCommandId command) override;

private:
    void build(QWidget* parent);
    QWidget* buildSortingTab();
    QWidget* buildGroupingTab();
    QWidget* buildLayoutTab();
    QWidget* buildXrefTab();
    QWidget* buildLocatorsTab();
    void adjustSortingTab();
    void adjustGroupingTab();
    void adjustSpecialGroupWidgets();
    void adjustLayoutTab();
    void adjustLayoutLevelsToSelectedLevel();
    void adjustLastLevelIndent();
    void adjustXrefTab();
    void adjustLocatorsTab();
    void adjustLocatorsTypeAttributesToSelectedType();
    void reloadLevels();
    void reloadLocatorTypes();

    ObjectRef value(const QString& key) const;
    bool boolValue(const QString& key) const;
    int intValue(const QString& key) const;
    Ref<const Array> arrayValue(const QString& key) const;
    void set(const ObjectRef& value, const QString& key);
    // A change while adjusting is blocked: the field being typed in keeps its caret.
    void setWhileTyping(const ObjectRef& value, const QString& key);
    int selectedLevel() const;
    int selectedTypeRow() const;
    int handling() const;
    void levelsClearCurrent();
    void levelsClearAll();
    void typesClearCurrent();
    void typesClearAll();

    TQIndexDisplayAttributesControllerOwner& owner_;
    QWidget* view_ = nullptr;
    Controls c_;
    std::int64_t adjustmentBlock_ = 0;
    // Names this controller's drags.
    QString dragToken_;
};

}  // namespace kavrit

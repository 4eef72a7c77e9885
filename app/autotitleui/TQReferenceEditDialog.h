#pragma once
// The dialog that inserts or edits a cross reference: the target picked from one of four views
// (existing targets, autotitles, images, a virtual target), the reference format edited in a
// format field, stored formats loaded or saved. An autotitle or image that is no target yet is
// proposed a unique target ID ("Intro" taken: "Intro 1"; "Chapter 3" taken: "Chapter 4"; an
// untitled image at index 0: "image #1"), which the result hands back as an extra assignment for
// the caller to give before it inserts the reference. An ID a map item already has is refused with
// the alert "Target ID already Used". The existing targets and the autotitles are filtered by
// text, tags and markers (a virtual target, or a target whose element is not found, stays under
// any filter), the images by text. One dialog serves one run. Main thread only.

#include "app/autotitleui/TQDocumentImageMap.h"
#include "app/autotitleui/TQReferenceTargetRows.h"
#include "app/autotitleui/TQXRefTargetPreview.h"
#include "app/lists/TQFilterButtons.h"

#include "model/content/TQReference.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kavrit {

class TQAutotitleMap;
class TQStyleEnvironment;
class TQXRefMapConcrete;
class TQXrefFormatEditor;
class TQXrefFormatManager;

// Target types: the views of the dialog.
enum class TQReferenceTargetType : int { None = 0, Existing = 1, Autotitles = 2, Images = 3, Virtual = 4 };

struct TQReferenceEditInputs {
    const TQXRefMapConcrete* xrefMap = nullptr;
    TQAutotitleMap* autotitleMap = nullptr;
    Ref<const AttributedString> documentString;
    TQStyleEnvironment* styleEnvironment = nullptr;
    const TQXrefFormatManager* formats = nullptr;
};

// Extra assignment kinds: 1 give the autotitle the target ID, 2 give the image.
struct TQReferenceEditResult {
    Ref<const TQReference> reference;
    int extraAssignment = 0;
    TQTextLocation assignmentLocation = TQTextLocationMakePlain(kNotFound);
    Ref<const TQDocumentPart> assignmentPart;
    QString assignmentTargetID;
};

class TQReferenceEditDialog final : public QDialog, public TQXRefTargetPreviewDataSource, public TQTagFilterOwner {
    Q_OBJECT
public:
    TQReferenceEditDialog(TQReferenceEditInputs inputs, QWidget* parent = nullptr);
    ~TQReferenceEditDialog() override;

    // Runs the dialog on the reference; none when cancelled or failed (nothing to change).
    static std::optional<TQReferenceEditResult>
    editReference(const TQReference& reference, TQReferenceEditInputs inputs, bool rightToLeft, QWidget* parent);

    // Sets the dialog up for the reference: Existing Targets shown, its target (or the first)
    // selected, its format in the field.
    void startWithReference(const TQReference& reference, bool rightToLeft);
    // The reference of the controls as they stand (after OK); none when no valid target is chosen.
    std::optional<TQReferenceEditResult> chosenReference() const;

    void setCurrentTargetType(TQReferenceTargetType type);
    TQReferenceTargetType currentTargetType() const { return currentType_; }
    // True when OK may finish.
    bool canDoOK() const;
    // OK: refused (the alert shown, the dialog open) for an ID already used.
    void okButton();
    // The proposal made unique against the map.
    QString ensureUniquenessForTargetID(const QString& targetID) const;

    // ---- for the tests
    QListWidget* targetList(TQReferenceTargetType type) const;
    QLineEdit* textFilterField(TQReferenceTargetType type) const;
    // The existing targets' and the autotitles' (null for the others).
    TQTagFilter* tagFilterButton(TQReferenceTargetType type) const;
    TQMarkerFilter* markerFilterButton(TQReferenceTargetType type) const;
    QLineEdit* targetIDField(TQReferenceTargetType type) const;
    QLineEdit* virtualField() const { return virtualField_; }
    QPushButton* okPushButton() const { return okButton_; }
    TQXrefFormatEditor* formatEditor() const { return formatEditor_; }
    TQXRefTargetPreview* preview(TQReferenceTargetType type) const;
    QStringList loadAndSaveItems() const;
    // Loads the stored format into the field; false when none loads (the field kept).
    bool loadFormatNamed(const QString& name);
    // The alert shown instead of a message box, for the tests.
    void setAlertHook(std::function<void(const QString& message, const QString& informative)> hook) {
        alertHook_ = std::move(hook);
    }

    // ---- TQXRefTargetPreviewDataSource
    std::int32_t selectedTargetItemType() const override;
    TQTextLocation targetTextLocation() const override;
    Ref<const TQDocumentPart> targetDocumentPart() const override;
    Ref<const AttributedString> documentString() const override { return inputs_.documentString; }
    const TQTextVariableProvider* variableProvider() const override;
    TQAutotitleMap* autotitleMap() const override { return inputs_.autotitleMap; }

    // ---- TQTagFilterOwner: the tags of every existing target or of every autotitle, sorted by
    // their values; none for another filter.
    Ref<const TQTagSet> tagRepertoireForTagFilter(TQTagFilter& filter) override;
    void tagFilterChanged(TQTagFilter& filter) override;

private:
    void buildInterface();
    void buildFormatPopups();
    void reloadExistingTable();
    void reloadAutotitleTable();
    void reloadImagesTable();
    // Stores the rows keeping the selected row's key.
    void setRows(TQReferenceTargetType type, const std::vector<TQReferenceTargetRow>& rows,
                 const QList<QVariant>& keys);
    void adjustToSelected(TQReferenceTargetType type);
    void selectionChanged(TQReferenceTargetType type);
    void adjust();
    void showAlert(const QString& message, const QString& informative);
    void saveFormat();
    int selectedRow(TQReferenceTargetType type) const;
    // The selected autotitle map index or image map index; none without a selection.
    std::optional<std::uint64_t> selectedIndex(TQReferenceTargetType type) const;
    const TQDocumentImageMap& imageMap() const;
    QString imageNameForIndex(std::uint64_t index) const;
    ObjectRef modelObjectForExistingTargetID(const QString& targetID, const TQMarkerType** marker) const;
    Ref<const TQTagSet> tagRepertoireForTargetType(TQReferenceTargetType type) const;
    // The view's filters as they stand; false when all three are empty.
    bool hasFilters(TQReferenceTargetType type) const;
    // Stored and the list reloaded only when it differs from the stored one.
    void setTagFilter(TQReferenceTargetType type, Ref<const TQTagSet> tags);
    void setMarkerFilter(TQReferenceTargetType type, const std::optional<TQMarkerFilter::MarkerSet>& markers);
    void reload(TQReferenceTargetType type);
    bool targetIDIsUsed(const QString& targetID) const;

    TQReferenceEditInputs inputs_;
    Ref<const TQReference> reference_;
    TQReferenceTargetType currentType_ = TQReferenceTargetType::None;
    mutable std::unique_ptr<TQDocumentImageMap> imageMap_;

    QListWidget* typeList_ = nullptr;
    QStackedWidget* pane_ = nullptr;
    struct View {
        QListWidget* table = nullptr;
        QLineEdit* filter = nullptr;
        TQTagFilter* tagFilterButton = nullptr;
        TQMarkerFilter* markerFilterButton = nullptr;
        Ref<const TQTagSet> tagFilter;
        // Null for any marker.
        Ref<Set> markerFilter;
        QLineEdit* targetID = nullptr;
        TQXRefTargetPreview* preview = nullptr;
    };
    View views_[3];
    QLineEdit* virtualField_ = nullptr;
    TQXrefFormatEditor* formatEditor_ = nullptr;
    QToolButton* elementPopup_ = nullptr;
    QToolButton* loadAndSavePopup_ = nullptr;
    QToolButton* directionButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    std::function<void(const QString&, const QString&)> alertHook_;
};

}  // namespace kavrit

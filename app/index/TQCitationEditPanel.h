#pragma once
// The modal panel that writes a new citation or edits one: its temporary and final texts in rich
// text fields, which of them the document shows, its three options, and a verification of the
// temporary text by the reference manager (the panel is that job's client). Both texts are edited
// under the track-changes rules of the text that holds the citation (TQPanelTextTracking).
// Main thread only.

#include "app/views/TQHooterViewOwner.h"
#include "app/views/TQPanelTextTracking.h"

#include "bibliography/link/TQBibliographyScanJob.h"

#include "platform/foundation/Value.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kavrit {

class TQBibliographyPalette;
class TQExternalCitation;
class TQStyleEnvironment;

class TQCitationEditPanel final : public QDialog, public TQHooterViewOwner, public TQBibliographyScanJobClient {
    Q_OBJECT
public:
    struct Setup {
        // Null for a new citation.
        Ref<const TQExternalCitation> citation;
        // The character attributes of the text around the citation; an empty text takes them.
        Ref<const Dictionary> surroundingAttributes;
        // Not retained; may be null.
        TQStyleEnvironment* styleEnvironment = nullptr;
        // The document's rules (not retained; null: nothing tracked) and the author typing in
        // the panel does not track for.
        TQTrackChangesInfoProvider* trackChanges = nullptr;
        Ref<const TQChangeAuthor> blockedChangeAuthor;
        // The text before the citation, sent with a verification.
        QString preText;
    };

    explicit TQCitationEditPanel(TQBibliographyPalette& palette, QWidget* parent = nullptr);
    ~TQCitationEditPanel() override;

    // The controls show the citation of the setup.
    void load(const Setup& setup);
    // The citation the controls describe, its texts in the document's display mode: the temporary
    // text filtered, its runs kept, and its option marks read (a mark sets its option whatever its
    // box says), the final text, the record when the text is the one last verified, the edited
    // citation's identification.
    Ref<const TQExternalCitation> citation() const;
    // load, then modal; the citation on OK, null when cancelled.
    Ref<const TQExternalCitation> run(const Setup& setup);

    // The verify button's action: starts a verification, or cancels the running one.
    void verifyOrCancel();
    bool isVerifying() const { return blocking_ > 0; }

    TQHooterView& tempCitationField() const { return *tempField_; }
    TQHooterView& finalCitationField() const { return *finalField_; }
    QComboBox& displayModePopup() const { return *displayMode_; }
    QCheckBox& selfRemoveBox() const { return *selfRemove_; }
    QCheckBox& dontEncloseBox() const { return *dontEnclose_; }
    QCheckBox& suppressSuperscriptBox() const { return *suppressSuperscript_; }
    QToolButton& verifyButton() const { return *verify_; }
    QPushButton& okButton() const { return *ok_; }
    QPushButton& cancelButton() const { return *cancel_; }

    // The temporary field's plain text.
    QString tempCitationText() const;

    // ---- TQHooterViewOwner
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return styleEnvironment_; }
    TQTrackChangesInfoProvider* trackChangesInfoProviderForHooterView(TQHooterView&) override { return &tracking_; }
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) override {
        return tracking_.getChangesAuthorColorForID(color, authorID);
    }
    void hooterViewTextDidChange(TQHooterView& field) override;

    // ---- TQBibliographyScanJobClient
    void startBlockForBibliographyScanJob(TQBibliographyScanJob& job) override;
    void stopBlockingForBibliographyScanJob(TQBibliographyScanJob& job) override;
    std::vector<Ref<const TQExternalCitation>> bibliographyScanJobCitations(TQBibliographyScanJob& job) override;
    QStringList bibliographyScanJobCitationPreTexts(TQBibliographyScanJob& job) override;
    QString bibliographyScanJobFormatName(TQBibliographyScanJob&) override { return {}; }
    bool bibliographyScanJobShouldGenerateBibliography(TQBibliographyScanJob&) override { return false; }
    void bibliographyScanJobSetFormatName(TQBibliographyScanJob&, const QString&) override {}
    void bibliographyScanJobSetShouldGenerateBibliography(TQBibliographyScanJob&, bool) override {}
    void bibliographyScanJobSetLiveBibliographyOn(TQBibliographyScanJob&, bool) override {}
    void bibliographyScanJobApply(TQBibliographyScanJob& job, const TQBibliographyScanApplication& result) override;

private:
    void adjustDisplayModePopup();
    void adjustVerifyButton();
    void adjustToVerificationStatus();
    Ref<const AttributedString> fieldText(const TQHooterView& field) const;

    TQBibliographyPalette& palette_;
    TQHooterView* tempField_;
    TQHooterView* finalField_;
    QComboBox* displayMode_;
    QCheckBox* selfRemove_;
    QCheckBox* dontEnclose_;
    QCheckBox* suppressSuperscript_;
    QToolButton* verify_;
    QProgressBar* progress_;
    QPushButton* ok_;
    QPushButton* cancel_;
    TQStyleEnvironment* styleEnvironment_ = nullptr;
    TQPanelTextTracking tracking_;
    Ref<const Dictionary> surroundingAttributes_;
    QString preText_;
    std::uint64_t identification_ = 0;
    bool preferFinal_ = false;
    QString lastVerifiedCitation_;
    QString lastVerifiedXML_;
    int blocking_ = 0;
};

}  // namespace kavrit

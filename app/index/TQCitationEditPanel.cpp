// The citation edit panel: the fields, the display popup, the options and the verification.

#include "app/index/TQCitationEditPanel.h"

#include "app/index/IndexTr.h"
#include "app/index/TQBibliographyPalette.h"
#include "app/views/TQHooterView.h"

#include "bibliography/TQCitationText.h"

#include "model/content/TQExternalCitation.h"

#include "base/TQSpecialStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// Both fields share these flags: characters can be formatted, but paragraph attributes, inlines
// and a second paragraph are refused. The panel becomes the field's owner, through which the field
// gets its style environment and tracking rules and reports its edits.
TQHooterView* makeField(TQCitationEditPanel& owner) {
    auto* field = new TQHooterView(&owner);
    field->setOwner(&owner);
    TQHooterViewFlags flags;
    flags.allowEditingCharacterAttributes = true;
    flags.partialCharacterAttributes = false;
    flags.allowEditingParagraphAttributes = false;
    flags.allowNormalInlines = false;
    flags.allowAutotitles = false;
    flags.allowCustomInlines = false;
    flags.allowMultipleParagraphs = false;
    flags.tabMovesToNextField = true;
    flags.singleLine = false;
    field->setFlags(flags);
    field->setUsesFixedFrame(true);
    field->setMinimumSize(320, 44);
    return field;
}

// The text and the end-of-text character the field keeps, shown with changes; an empty text's
// takes the surrounding attributes.
Ref<AttributedString> withEndOfText(const AttributedString* text, const Ref<const Dictionary>& surrounding) {
    return TQPanelTextTracking::preprocessText(text, surrounding.get());
}

}  // namespace

TQCitationEditPanel::TQCitationEditPanel(TQBibliographyPalette& palette, QWidget* parent)
    : QDialog(parent), palette_(palette) {
    setWindowTitle(IndexTr::tr("Citation"));
    tempField_ = makeField(*this);
    finalField_ = makeField(*this);
    displayMode_ = new QComboBox(this);
    displayMode_->addItems({IndexTr::tr("Temporary Citation"), IndexTr::tr("Final Citation")});
    selfRemove_ = new QCheckBox(IndexTr::tr("Leave out of the final text"), this);
    dontEnclose_ = new QCheckBox(IndexTr::tr("Do not enclose in brackets"), this);
    suppressSuperscript_ = new QCheckBox(IndexTr::tr("Never as superscript"), this);
    verify_ = new QToolButton(this);
    verify_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    progress_ = new QProgressBar(this);
    // An empty range makes Qt show a busy indicator, since the length of a verification is not
    // known.
    progress_->setRange(0, 0);
    progress_->setMaximumWidth(80);
    progress_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // activated fires for the user's choice and not for setCurrentIndex(), so preferFinal_ keeps
    // the wish while the popup is forced to the temporary text. If the user picks the final text
    // and then empties that field, the popup falls back to index 0; typing there again brings back
    // index 1.
    connect(displayMode_, &QComboBox::activated, this, [this](int index) { preferFinal_ = index == 1; });
    connect(verify_, &QToolButton::clicked, this, [this] { verifyOrCancel(); });

    auto* tempRow = new QHBoxLayout;
    tempRow->addWidget(tempField_, 1);
    tempRow->addWidget(verify_);
    tempRow->addWidget(progress_);
    auto* form = new QFormLayout;
    form->addRow(IndexTr::tr("Temporary citation:"), tempRow);
    form->addRow(IndexTr::tr("Final citation:"), finalField_);
    form->addRow(IndexTr::tr("Show:"), displayMode_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(selfRemove_);
    layout->addWidget(dontEnclose_);
    layout->addWidget(suppressSuperscript_);
    layout->addWidget(buttons);
}

TQCitationEditPanel::~TQCitationEditPanel() {
    // A verification ends with the panel: its answer finds no client.
    palette_.connection().removeClient(*this);
    // The fields are child widgets and are deleted later, by the QWidget destructor, when this
    // class's part of the object is gone. Without the reset they would still point to it as their
    // owner.
    tempField_->setOwner(nullptr);
    finalField_->setOwner(nullptr);
}

// The order matters. The environment, tracking and surrounding attributes are set before the texts
// that depend on them, the final text and preferFinal_ before the display popup is adjusted, and
// the last verified pair before the verify button is.
void TQCitationEditPanel::load(const Setup& setup) {
    styleEnvironment_ = setup.styleEnvironment;
    tracking_ =
        TQPanelTextTracking({.trackChanges = setup.trackChanges, .blockedChangeAuthor = setup.blockedChangeAuthor});
    surroundingAttributes_ = setup.surroundingAttributes;
    preText_ = setup.preText;
    const TQExternalCitation* citation = setup.citation.get();
    // A new citation has the identification 0; an edited one keeps its own through to citation().
    identification_ = citation ? citation->identification() : 0;
    tempField_->setText(*withEndOfText(citation ? citation->tempCitation().get() : nullptr, surroundingAttributes_));
    finalField_->setText(*withEndOfText(citation ? citation->finalCitation().get() : nullptr, surroundingAttributes_));
    tempField_->selectAll();
    preferFinal_ = citation && citation->renderAsFinal();
    adjustDisplayModePopup();
    selfRemove_->setChecked(citation && citation->selfRemove());
    dontEnclose_->setChecked(citation && citation->dontEnclose());
    suppressSuperscript_->setChecked(citation && citation->suppressSuperscript());
    // Cleared first, so that a record from an earlier load cannot be attached to this citation.
    lastVerifiedCitation_.clear();
    lastVerifiedXML_.clear();
    if (citation && citation->isVerified()) {
        lastVerifiedCitation_ = citation->tempCitation() ? citation->tempCitation()->string() : QString();
        lastVerifiedXML_ = citation->xmlRecord();
    }
    adjustToVerificationStatus();
}

Ref<const TQExternalCitation> TQCitationEditPanel::run(const Setup& setup) {
    load(setup);
    tempField_->setFocus();
    const bool accepted = exec() == QDialog::Accepted;
    hide();
    return accepted ? citation() : nullptr;
}

// Cuts the end-of-text character off when the field has one; a text without it comes back
// unchanged. With a one-character end string, a field text of length 4 gives the range {0, 3}.
Ref<const AttributedString> TQCitationEditPanel::fieldText(const TQHooterView& field) const {
    const Ref<AttributedString> text = field.getText();
    if (text->string().endsWith(eotString()))
        return text->attributedSubstringFromRange({0, text->length() - std::uint64_t(eotString().size())});
    return text;
}

QString TQCitationEditPanel::tempCitationText() const { return fieldText(*tempField_)->string(); }

Ref<const TQExternalCitation> TQCitationEditPanel::citation() const {
    TQCitationOptions marks;
    // Tracking is resolved first and the filter then takes the option marks out of the result, so
    // the comparison with the verified text below sees neither.
    const Ref<AttributedString> temp =
        TQFilterForTempCitationExtractingOptions(*tracking_.postprocessText(*tempField_->getText()), &marks);
    const QString filtered = temp->string();
    TQExternalCitation::Flags flags;
    // The popup is disabled while the final text is empty, so a citation without a final text is
    // not marked to render as final.
    flags.renderAsFinal = displayMode_->isEnabled() && displayMode_->currentIndex() == 1;
    flags.selfRemove = marks.selfRemove || selfRemove_->isChecked();
    flags.dontEnclose = marks.dontEnclose || dontEnclose_->isChecked();
    flags.suppressSuperscript = marks.suppressSuperscript || suppressSuperscript_->isChecked();
    // The record belongs to one exact text: if "{A, 1999}" was verified and the field now reads
    // "{A, 2000}", the citation gets an empty record.
    const QString record = filtered == lastVerifiedCitation_ ? lastVerifiedXML_ : QString();
    return makeRef<TQExternalCitation>(temp, tracking_.postprocessText(*finalField_->getText()), record, flags,
                                       identification_);
}

// The final text decides whether the display popup has a choice, the temporary text whether there
// is something to verify; neither edit affects the other control.
void TQCitationEditPanel::hooterViewTextDidChange(TQHooterView& field) {
    if (&field == finalField_) adjustDisplayModePopup();
    if (&field == tempField_) adjustVerifyButton();
}

void TQCitationEditPanel::adjustDisplayModePopup() {
    // Measured through fieldText(), because the end-of-text character would give even an empty
    // field a length above 0.
    const bool hasFinal = fieldText(*finalField_)->length() > 0;
    displayMode_->setEnabled(hasFinal && !isVerifying());
    displayMode_->setCurrentIndex(hasFinal && preferFinal_ ? 1 : 0);
}

// Running is tested first, since the button must stay usable as the way to cancel. A text already
// verified leaves it disabled, as there is nothing to ask again. Otherwise it needs a text and a
// running reference manager.
void TQCitationEditPanel::adjustVerifyButton() {
    verify_->setVisible(palette_.supportsCitationVerification());
    QString tip;
    bool enabled = false;
    if (isVerifying()) {
        tip = IndexTr::tr("Cancel Verification");
        enabled = true;
    } else if (tempCitationText() == lastVerifiedCitation_ && !lastVerifiedCitation_.isEmpty()) {
        tip = IndexTr::tr("Citation Verified");
    } else {
        tip = IndexTr::tr("Verify Citation");
        enabled = !tempCitationText().isEmpty() && palette_.managerRunning();
    }
    verify_->setToolTip(tip);
    verify_->setText(tip);
    verify_->setEnabled(enabled);
}

// OK and Cancel are disabled as well during a verification, so the verify button is the control
// left to stop it. The popup and that button are adjusted by their own methods because more than
// the idle state decides them.
void TQCitationEditPanel::adjustToVerificationStatus() {
    const bool idle = !isVerifying();
    for (QWidget* control :
         std::initializer_list<QWidget*>{ok_, cancel_, selfRemove_, dontEnclose_, suppressSuperscript_})
        control->setEnabled(idle);
    tempField_->setEnabled(idle);
    finalField_->setEnabled(idle);
    adjustDisplayModePopup();
    adjustVerifyButton();
}

void TQCitationEditPanel::verifyOrCancel() {
    if (isVerifying()) return palette_.connection().removeClient(*this);
    // The method is public and can be called without a click, so the disabled state, which would
    // stop a click, is checked here too.
    if (!verify_->isEnabled()) return palette_.beep();
    if (!palette_.connection().startJob(TQBibliographyScanJobType::Verify, *this, {})) palette_.beep();
}

void TQCitationEditPanel::startBlockForBibliographyScanJob(TQBibliographyScanJob&) {
    // Blocks are counted, and only the first one switches the controls. After two starts, one stop
    // leaves the count at 1 and the panel still verifying; the second brings it to 0 and frees the
    // controls.
    if (blocking_++ > 0) return;
    progress_->show();
    adjustToVerificationStatus();
}

void TQCitationEditPanel::stopBlockingForBibliographyScanJob(TQBibliographyScanJob&) {
    // A stop without a start is ignored, so the count does not go below 0, which would make the
    // next start go unnoticed.
    if (blocking_ == 0 || --blocking_ > 0) return;
    progress_->hide();
    adjustToVerificationStatus();
}

// The job gets one citation made of the field's plain text, without final text, record, options or
// identification. The pre-texts below therefore also hold one entry.
std::vector<Ref<const TQExternalCitation>> TQCitationEditPanel::bibliographyScanJobCitations(TQBibliographyScanJob&) {
    return {makeRef<TQExternalCitation>(AttributedString::make(tempCitationText()), nullptr, QString(),
                                        TQExternalCitation::Flags{}, 0)};
}

QStringList TQCitationEditPanel::bibliographyScanJobCitationPreTexts(TQBibliographyScanJob&) { return {preText_}; }

void TQCitationEditPanel::bibliographyScanJobApply(TQBibliographyScanJob&,
                                                   const TQBibliographyScanApplication& result) {
    // A result without citations leaves the field and the last verified pair as they were.
    if (!result.tempCitations || result.tempCitations->isEmpty()) return;
    // The pair is stored before the field changes, since adjustVerifyButton() compares the field's
    // text with it. When no record came along, the old one is replaced by an empty string and not
    // left to describe the new text.
    lastVerifiedCitation_ = result.tempCitations->last();
    lastVerifiedXML_ = result.xmlRecords && !result.xmlRecords->isEmpty() ? result.xmlRecords->last() : QString();
    // The verified text replaces the typed one, undoably, in the typed text's attributes; the
    // field is enabled for the change only (the verification still blocks).
    const Ref<const AttributedString> typed = fieldText(*tempField_);
    // Index 0 exists only in a text that is not empty, hence the fallback. The first character's
    // attributes go to the whole verified text, so mixed formatting in the typed text becomes
    // uniform.
    const Ref<const Dictionary> attributes = typed->length() > 0 ? typed->attributesAtIndex(0) : surroundingAttributes_;
    const Ref<AttributedString> verified = AttributedString::make(lastVerifiedCitation_, attributes);
    tempField_->setEnabled(true);
    tempField_->applyText(*withEndOfText(verified.get(), surroundingAttributes_));
    // Back to the state the blocking asks for: still disabled while the job runs, until the last
    // stop enables the controls.
    tempField_->setEnabled(!isVerifying());
    adjustVerifyButton();
}

}  // namespace kavrit

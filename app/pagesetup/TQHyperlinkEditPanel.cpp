/*
 * Lets the user edit one hyperlink in a modal dialog and builds a new one from the fields. The
 * constructor makes the widgets, then has the given hyperlink's URL split into shown_, from which
 * the fields are filled. Typing in an address field goes through addressEdited, which tidies a web
 * address, and on to the display text while synthesized_ holds. On the way out, urlString joins
 * the fields with the pieces of shown_ that have no field. settingDisplayText_ tells the panel's
 * own writes to the display text from the user's.
 */
#include "app/pagesetup/TQHyperlinkEditPanel.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/views/TQHooterView.h"

#include "find/TQAttributedSearch.h"

#include "model/content/TQHyperlink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// addRow makes the label a buddy of the field, so the ampersand in a caption such as "&Subject:"
// gives a shortcut that focuses it.
QLineEdit* addField(QFormLayout* form, const QString& label, const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    form->addRow(label, field);
    return field;
}

}  // namespace

// The steps depend on each other: the fields and ok_ must exist before adjustToHyperlink fills and
// checks them, and surrounding_ must hold attributes, if only an empty dictionary, because a
// synthesized display text is made with it.
TQHyperlinkEditPanel::TQHyperlinkEditPanel(const TQHyperlink& hyperlink, const TQPanelTextContext& context,
                                           QWidget* parent)
    : QDialog(parent), surrounding_(context.surroundingAttributes ? context.surroundingAttributes
                                                                  : AttributedString::Attributes(Dictionary::make())),
      styleEnvironment_(context.styleEnvironment), tracking_(context) {
    setObjectName(QStringLiteral("hyperlinkPanel"));
    setWindowTitle(PageSetupTr::tr("Hyperlink"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    layout->addLayout(top);
    typePopup_ = new QComboBox(this);
    typePopup_->setObjectName(QStringLiteral("typePopup"));
    typePopup_->addItems({PageSetupTr::tr("Web Page"), PageSetupTr::tr("E-mail"), PageSetupTr::tr("File")});
    top->addRow(PageSetupTr::tr("Link to:"), typePopup_);
    // activated reports a choice by the user and not a setCurrentIndex call, so setPanelMode can
    // set the popup without being called back. Index 1, "E-mail", becomes mode 2, Mail.
    connect(typePopup_, &QComboBox::activated, this, [this](int index) { setPanelMode(index + 1); });

    host_ = new QStackedWidget(this);
    auto* web = new QWidget(host_);
    auto* webForm = new QFormLayout(web);
    webForm->setContentsMargins({});
    webURL_ = addField(webForm, PageSetupTr::tr("&Address:"), "web_url", web);
    webAnchor_ = addField(webForm, PageSetupTr::tr("A&nchor:"), "web_anchor", web);
    auto* mail = new QWidget(host_);
    auto* mailForm = new QFormLayout(mail);
    mailForm->setContentsMargins({});
    emailAddress_ = addField(mailForm, PageSetupTr::tr("&Address:"), "email_address", mail);
    emailSubject_ = addField(mailForm, PageSetupTr::tr("&Subject:"), "email_subject", mail);
    auto* file = new QWidget(host_);
    auto* fileRow = new QHBoxLayout(file);
    fileRow->setContentsMargins({});
    auto* fileForm = new QFormLayout;
    filePath_ = addField(fileForm, PageSetupTr::tr("&File:"), "file_path", file);
    browse_ = new QPushButton(PageSetupTr::tr("&Browse..."), file);
    browse_->setObjectName(QStringLiteral("file_browseButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then open
    // the file dialog instead of pressing OK.
    browse_->setAutoDefault(false);
    fileRow->addLayout(fileForm, 1);
    fileRow->addWidget(browse_, 0, Qt::AlignTop);
    // The pages follow the order of the popup's items and of Mode, since setPanelMode uses mode -
    // 1 as the index of both: File, 3, is page 2.
    host_->addWidget(web);
    host_->addWidget(mail);
    host_->addWidget(file);
    layout->addWidget(host_);
    // textEdited stays silent when code calls setText, so addressEdited can rewrite its own field
    // without recursion, and filling the fields does not touch the display text.
    for (QLineEdit* field : {webURL_, emailAddress_, filePath_})
        connect(field, &QLineEdit::textEdited, this, [this, field] { addressEdited(field); });
    connect(browse_, &QPushButton::clicked, this, &TQHyperlinkEditPanel::chooseFile);

    auto* bottom = new QFormLayout;
    layout->addLayout(bottom);
    displayText_ = new TQHooterView(this);
    displayText_->setObjectName(QStringLiteral("displayTextField"));
    displayText_->setOwner(this);
    displayText_->setFlags({.allowEditingCharacterAttributes = true,
                            .partialCharacterAttributes = false,
                            .allowEditingParagraphAttributes = false,
                            .allowNormalInlines = false,
                            .allowAutotitles = false,
                            .allowCustomInlines = false,
                            .allowMultipleParagraphs = false,
                            .tabMovesToNextField = true,
                            .singleLine = false});
    displayText_->setUsesFixedFrame(true);
    displayText_->setMinimumSize(320, 30);
    displayText_->setEnabled(true);
    bottom->addRow(PageSetupTr::tr("&Display text:"), displayText_);
    displayAsLink_ = new QCheckBox(PageSetupTr::tr("Show as &link"), this);
    displayAsLink_->setObjectName(QStringLiteral("displayAsLinkCheckbox"));
    bottom->addRow(displayAsLink_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    // finishedOK_ has to be set before accept() ends the dialog, because result() goes by it.
    // Cancel and Escape leave it false.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        finishedOK_ = true;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // textChanged, unlike textEdited, also follows setText, so a path put in by chooseFile enables
    // OK as well.
    for (QLineEdit* field : {webURL_, emailAddress_, filePath_})
        connect(field, &QLineEdit::textChanged, this, &TQHyperlinkEditPanel::adjustOKButton);

    identification_ = hyperlink.identification();
    adjustToHyperlink(hyperlink);
    displayText_->selectAll();
    // A hyperlink without an address starts at the address, which OK waits for; the display text
    // follows what is typed there.
    if (hyperlink.urlString().isEmpty())
        (mode_ == Mail ? emailAddress_ : mode_ == File ? filePath_ : webURL_)->setFocus();
    else
        displayText_->setFocus();
}

// The display text view is a child widget, deleted by the QWidget destructor after this class's
// own part is gone. Clearing the owner first keeps it from calling back into a half-destroyed
// panel.
TQHyperlinkEditPanel::~TQHyperlinkEditPanel() { displayText_->setOwner(nullptr); }

// The panel lives on the stack and exec() blocks until it is closed, so the answer is read from
// the fields while they still exist.
Ref<const TQHyperlink> TQHyperlinkEditPanel::runPanel(const TQHyperlink& hyperlink, const TQPanelTextContext& context,
                                                      QWidget* parent) {
    TQHyperlinkEditPanel panel(hyperlink, context, parent);
    panel.setWindowModality(Qt::ApplicationModal);
    panel.exec();
    return panel.result();
}

void TQHyperlinkEditPanel::adjustToHyperlink(const TQHyperlink& hyperlink) {
    shown_ = TQHyperlinkURLComponents::withURLString(hyperlink.urlString());
    // Schemes other than file and mailto, https for one, fall to Web. So does an empty URL string,
    // which splits to the scheme "http".
    const std::int32_t mode = shown_.scheme == QStringLiteral("file")     ? File
                              : shown_.scheme == QStringLiteral("mailto") ? Mail
                                                                          : Web;
    synthesized_ = false;
    setPanelMode(mode);
    for (QLineEdit* field : {webURL_, webAnchor_, emailAddress_, emailSubject_, filePath_}) field->clear();
    // A new hyperlink has no address to show: its web field starts empty, not as "http://".
    if (mode == Web && !hyperlink.urlString().isEmpty()) {
        // The scheme is shown as part of the address, so the user can change it; TQWebURLString
        // reads it back from there.
        webURL_->setText(shown_.scheme + QStringLiteral("://") + shown_.address);
        webAnchor_->setText(shown_.anchor.value_or(QString()));
    } else if (mode == Mail) {
        emailAddress_->setText(shown_.address);
        emailSubject_->setText(shown_.subject.value_or(QString()));
    } else if (mode == File) {
        filePath_->setText(shown_.address);
    }
    const Ref<const AttributedString> display = hyperlink.displayText();
    // An empty display text is made from the address, and follows it (a new hyperlink's too).
    const bool synthesize = !display || display->length() == 0;
    if (synthesize)
        showDisplayText(AttributedString::make(shown_.address, surrounding_).get());
    else
        showDisplayText(display.get());
    synthesized_ = synthesize;
    displayAsLink_->setChecked(hyperlink.displayAsLink());
    adjustOKButton();
}

// mode must be 1 to 3. mode_ starts at 0, so the first call gets past the early return and sets up
// the page. Fields of the other kinds keep their text, and the display text is left as it is.
void TQHyperlinkEditPanel::setPanelMode(std::int32_t mode) {
    if (mode == mode_) return;
    mode_ = mode;
    host_->setCurrentIndex(mode - 1);
    typePopup_->setCurrentIndex(mode - 1);
    adjustOKButton();
}

// Reduces a web entry to the first URL detected in it, then moves what follows "#" to the anchor
// field: pasting "page#top" leaves "page" here and "top" there. Mail and file entries go straight
// to the display text.
void TQHyperlinkEditPanel::addressEdited(QLineEdit* field) {
    if (field == webURL_) {
        const QStringList links = detectURLs(webURL_->text());
        QString text = links.isEmpty() ? webURL_->text() : links.first();
        if (const qsizetype hash = text.indexOf(u'#'); hash >= 0) {
            if (hash + 1 < text.size()) webAnchor_->setText(text.mid(hash + 1));
            text = text.left(hash);
        }
        // setText moves the cursor to the end, so the field is written only when its text really
        // changed; otherwise typing in the middle would lose its place.
        if (text != webURL_->text()) webURL_->setText(text);
    }
    synchronizeDisplayText(field);
}

// Does nothing once the user has written a display text. Otherwise a web address appears without
// its scheme and with escapes decoded ("a%20b" as "a b"), and a file as its name alone
// ("/tmp/plan.txt" as "plan.txt").
void TQHyperlinkEditPanel::synchronizeDisplayText(QLineEdit* field) {
    if (!synthesized_) return;
    QString display;
    if (field == webURL_)
        display = TQPercentDecodedURLPart(TQHyperlinkURLComponents::withURLString(webURL_->text()).address);
    else if (field == emailAddress_)
        display = emailAddress_->text();
    else if (field == filePath_)
        display = QFileInfo(filePath_->text()).fileName();
    showDisplayText(AttributedString::make(display, surrounding_).get());
}

// The flag must cover the whole setText call: a change reported while it is off counts as the
// user's typing and stops the display text from following the address.
void TQHyperlinkEditPanel::showDisplayText(const AttributedString* text) {
    settingDisplayText_ = true;
    displayText_->setText(*TQPanelTextTracking::preprocessText(text, surrounding_.get()));
    settingDisplayText_ = false;
}

void TQHyperlinkEditPanel::hooterViewTextDidChange(TQHooterView&) {
    // The user's own display text is never overwritten again.
    if (!settingDisplayText_) synthesized_ = false;
}

void TQHyperlinkEditPanel::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, PageSetupTr::tr("Link to file"), filePath_->text());
    if (path.isEmpty()) return;
    filePath_->setText(path);
    // setText does not emit textEdited, so the display text has to be brought up to date by hand.
    synchronizeDisplayText(filePath_);
}

void TQHyperlinkEditPanel::adjustOKButton() {
    // Calls that come before the button exists or a mode is set have nothing to judge. An address
    // made of blanks counts as empty.
    if (!ok_ || mode_ == 0) return;
    const QLineEdit* address = mode_ == Mail ? emailAddress_ : mode_ == File ? filePath_ : webURL_;
    ok_->setEnabled(!address->text().trimmed().isEmpty());
}

QString TQHyperlinkEditPanel::urlString() const {
    switch (mode_) {
    case Mail:
        // shown_ still holds the split form of the URL the panel was opened with, so a mail link's
        // "cc=you" comes back behind the edited subject, and a file link gets its host back.
        return TQMailURLString(emailAddress_->text(), emailSubject_->text(),
                               shown_.scheme == QStringLiteral("mailto") ? shown_.otherParameters : QStringList());
    case File:
        return TQFileURLString(filePath_->text(),
                               shown_.scheme == QStringLiteral("file") ? shown_.fileHost : QString());
    default: return TQWebURLString(webURL_->text(), webAnchor_->text());
    }
}

// Reads the fields as they stand, whether or not OK was pressed; result() adds that condition. The
// display text goes back through tracking_, as showDisplayText sent it through preprocessText on
// the way in.
Ref<const TQHyperlink> TQHyperlinkEditPanel::readLinkFromUI() const {
    const Ref<const AttributedString> display = tracking_.postprocessText(*displayText_->getText());
    return makeRef<TQHyperlink>(display.get(), urlString(), displayAsLink_->isChecked(), identification_);
}

Ref<const TQHyperlink> TQHyperlinkEditPanel::result() const { return finishedOK_ ? readLinkFromUI() : nullptr; }

}  // namespace kavrit

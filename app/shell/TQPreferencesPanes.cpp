// The Typography and Hyphenation panes of the preferences window.

#include "app/shell/TQPreferencesWindow.h"

#include "app/controls/TQFontPopups.h"
#include "app/controls/TQSmallPopups.h"
#include "app/shell/ShellTr.h"
#include "app/shell/TQKavritAppController.h"
#include "app/story/TQOutlinePaneViewController.h"
#include "app/window/TQAllDocuments.h"
#include "app/window/TQKavritDocumentPreferences.h"

#include "editing/TQTextEditor.h"
#include "editing/TQTypographerQuotesOptions.h"

#include "strikes/TQCGStrike.h"

#include "layout/hyphenation/TQHyphenationDictionary.h"
#include "layout/hyphenation/TQHyphenationManager.h"

#include "model/styles/TQTab.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace kavrit {

namespace {

// The four quotes of a set of options, in the pane's order.
enum QuoteField { primaryOpening, primaryClosing, alternativeOpening, alternativeClosing };

// Turns a field number of the pane into the matching string of the options: the double quotes are
// the primary pair, the single quotes the alternative one. The default branch serves
// alternativeClosing, and any number outside the enum would also end there, so callers keep to 0
// through 3.
QString quoteOf(const TQTypographerQuotesOptions& options, int field) {
    switch (field) {
    case primaryOpening: return options.doubleOpeningQuotes();
    case primaryClosing: return options.doubleClosingQuotes();
    case alternativeOpening: return options.singleOpeningQuotes();
    default: return options.singleClosingQuotes();
    }
}

// Builds a whole new set of options in which one quote is replaced. The other three are read back
// through quoteOf: with field 1, q[1] becomes the new quote while q[0], q[2] and q[3] keep what
// the options had.
TQTypographerQuotesOptions withQuote(const TQTypographerQuotesOptions& options, int field, const QString& quote) {
    std::array<QString, 4> q{};
    for (int f = 0; f < 4; ++f) q[std::size_t(f)] = f == field ? quote : quoteOf(options, f);
    // The constructor takes the single pair before the double pair, so the array goes in as q[2],
    // q[3], q[0], q[1]. Passing it in array order would swap the primary and the alternative
    // quotes.
    return TQTypographerQuotesOptions(q[alternativeOpening], q[alternativeClosing], q[primaryOpening],
                                      q[primaryClosing]);
}

}  // namespace

// ---- Typography

QWidget* TQPreferencesWindowController::makeTypographyPane() {
    // Creates and connects the controls but gives them no values; adjustTypography does that, and
    // it dereferences these members, so it can run only after this. The pane is the context of the
    // connections, which end with it, while the slots use the controller through this and need it
    // alive as long as the pane is.
    auto* pane = new QWidget;
    auto* layout = new QFormLayout(pane);
    quotesEnabled_ = new QCheckBox(ShellTr::tr("Use typographer's quotes"));
    layout->addRow(quotesEnabled_);
    quotesPopup_ = new TQTypographerQuotesTypePopup;
    layout->addRow(ShellTr::tr("Quotes:"), quotesPopup_);
    // The titles are only marked for translation here and are looked up by ShellTr::tr in the
    // loop. Their order has to follow QuoteField, because the loop index serves both as title
    // index and as field number.
    const char* quoteTitles[] = {QT_TRANSLATE_NOOP("kavrit::ShellTr", "Primary opening:"),
                                 QT_TRANSLATE_NOOP("kavrit::ShellTr", "Primary closing:"),
                                 QT_TRANSLATE_NOOP("kavrit::ShellTr", "Alternative opening:"),
                                 QT_TRANSLATE_NOOP("kavrit::ShellTr", "Alternative closing:")};
    for (int field = 0; field < 4; ++field) {
        auto* edit = new QLineEdit;
        edit->setFixedWidth(40);
        quoteFields_[std::size_t(field)] = edit;
        layout->addRow(ShellTr::tr(quoteTitles[field]), edit);
        // editingFinished comes on Return and on loss of focus, so this slot can run although
        // nothing was typed. The field number and the edit are captured by value because both are
        // locals of the loop.
        QObject::connect(edit, &QLineEdit::editingFinished, pane, [this, field, edit] {
            if (edit->text().isEmpty()) {
                beep();
            } else {
                // The options are read at the moment of the commit, not when the pane is built, so
                // changing one quote keeps the changes made to the others since then.
                const Ref<const TQTypographerQuotesOptions> now = TQTextEditor::defaultTypographeQuotesOptions();
                if (edit->text() != quoteOf(*now, field))
                    TQTextEditor::setDefaultTypographeQuotesOptions(withQuote(*now, field, edit->text()));
            }
            // Runs after a refusal too: an emptied field gets its former quote back, and after a
            // change the quotes popup is set to match the new options.
            adjustTypography();
        });
    }
    decimalTabCharacter_ = new QLineEdit;
    decimalTabCharacter_->setFixedWidth(40);
    layout->addRow(ShellTr::tr("Decimal tab character:"), decimalTabCharacter_);
    showSubstituteFonts_ = new QCheckBox(ShellTr::tr("Highlight characters drawn from substitute fonts"));
    layout->addRow(showSubstituteFonts_);
    outlineFontSize_ = new TQSizePopup;
    outlineFontSize_->configureMenu();
    layout->addRow(ShellTr::tr("Outline font size:"), outlineFontSize_);
    outlineRealFonts_ = new QCheckBox(ShellTr::tr("Edit the outline with the text's own fonts"));
    layout->addRow(outlineRealFonts_);
    truncateOutlineLines_ = new QCheckBox(ShellTr::tr("Truncate outline lines"));
    layout->addRow(truncateOutlineLines_);
    storyPointFontSize_ = new TQSizePopup;
    storyPointFontSize_->configureMenu();
    layout->addRow(ShellTr::tr("Story point font size:"), storyPointFontSize_);

    // clicked comes from the user alone, whereas toggled would also come from the setChecked call
    // in adjustTypography and bring the slot back in.
    QObject::connect(quotesEnabled_, &QCheckBox::clicked, pane, [this](bool on) {
        TQTextEditor::setTypographerQuotesEnabled(on);
        adjustTypography();
    });
    QObject::connect(quotesPopup_, &QComboBox::activated, pane, [this] {
        const QString id = quotesPopup_->selectedOptionsID();
        // An id without options gives null; then nothing is stored and adjustTypography sets the
        // popup back. Otherwise the options go to the text editor and the id to the defaults, from
        // where adjustTypography hands both to the popup again.
        if (const Ref<const TQTypographerQuotesOptions> options =
                TQTypographerQuotesTypePopup::optionsForOptionsID(id)) {
            TQTextEditor::setDefaultTypographeQuotesOptions(*options);
            defaults().setStringForKey(id, kTQTypographerQuotesOptionsID);
        }
        adjustTypography();
    });
    // A single UTF-16 unit is kept, the first one typed: entering ",." stores "," and the field
    // then shows "," alone. An empty field beeps and regains the current character.
    QObject::connect(decimalTabCharacter_, &QLineEdit::editingFinished, pane, [this] {
        const QString typed = decimalTabCharacter_->text();
        if (typed.isEmpty())
            beep();
        else if (typed.at(0).unicode() != TQTab::defaultAlignmentCharacter())
            TQTab::setDefaultAlignmentCharacter(typed.at(0).unicode());
        adjustTypography();
    });
    QObject::connect(showSubstituteFonts_, &QCheckBox::clicked, pane, [](bool on) { TQCGStrike::setAntiCubeOn(on); });
    // Shared path of the two size popups. The popup works out the size from the user's choice and
    // the size now stored under the key; a negative result means there is nothing to store, and
    // the adjust that follows shows the old size again. The slots below capture this lambda by
    // copy, since the local is gone once the pane has been built.
    const auto sizeChosen = [this](TQSizePopup* popup, const QString& key, auto store) {
        const double size = popup->getSizeWithCurrentSize(defaults().doubleForKey(key));
        if (size >= 0) store(size);
        adjustTypography();
    };
    QObject::connect(outlineFontSize_, &QComboBox::activated, pane, [this, sizeChosen] {
        sizeChosen(outlineFontSize_, kTQOutlineFontSizeKey,
                   [this](double size) { TQOutlinePaneViewController::setOutlineFontSize(size, &defaults()); });
    });
    // The box says the opposite of the setting: ticking it turns the forced font and size off.
    // adjustTypography negates the value once more when it reads it, and the two negations have to
    // stay paired.
    QObject::connect(outlineRealFonts_, &QCheckBox::clicked, pane, [this](bool on) {
        TQOutlinePaneViewController::setForceOutlineFontAndSize(!on, &defaults());
        adjustTypography();
    });
    QObject::connect(truncateOutlineLines_, &QCheckBox::clicked, pane, [this](bool on) {
        TQOutlinePaneViewController::setTruncateOutlineLines(on, &defaults());
        adjustTypography();
    });
    QObject::connect(storyPointFontSize_, &QComboBox::activated, pane, [this, sizeChosen] {
        sizeChosen(storyPointFontSize_, kTQStoryPointFontSizeKey,
                   [this](double size) { TQKavritDocumentPreferences(defaults()).setDefaultStoryPointFontSize(size); });
    });
    return pane;
}

// Reads the values back from their owners into the controls, so a rejected or altered entry is
// replaced by what is really in force. The slots may call it freely: they hang on clicked,
// activated and editingFinished, which setChecked, setText and a change of index from code do not
// emit.
void TQPreferencesWindowController::adjustTypography() {
    const bool quotes = TQTextEditor::typographerQuotesEnabled();
    quotesEnabled_->setChecked(quotes);
    const Ref<const TQTypographerQuotesOptions> options = TQTextEditor::defaultTypographeQuotesOptions();
    quotesPopup_->setOptions(*options, defaults().stringForKey(kTQTypographerQuotesOptionsID));
    quotesPopup_->setEnabled(quotes);
    for (int field = 0; field < 4; ++field) {
        quoteFields_[std::size_t(field)]->setText(quoteOf(*options, field));
        quoteFields_[std::size_t(field)]->setEnabled(quotes);
    }
    decimalTabCharacter_->setText(QString(QChar(TQTab::defaultAlignmentCharacter())));
    showSubstituteFonts_->setChecked(TQCGStrike::antiCubeOn());
    outlineFontSize_->adjustToSize(TQOutlinePaneViewController::outlineFontSize(&defaults()));
    outlineRealFonts_->setChecked(!TQOutlinePaneViewController::forceOutlineFontAndSize(&defaults()));
    truncateOutlineLines_->setChecked(TQOutlinePaneViewController::truncateOutlineLines(&defaults()));
    storyPointFontSize_->adjustToSize(TQKavritDocumentPreferences(defaults()).defaultStoryPointFontSize());
}

// ---- Hyphenation

TQHyphenationManager& TQPreferencesWindowController::hyphenation() const {
    // A manager given in the window's options takes precedence over the shared one. The pane's
    // code reaches the manager through here, so that reading, editing and saving concern the same
    // dictionary.
    return options_.hyphenation ? *options_.hyphenation : TQHyphenationManager::sharedManager();
}

// Lays out the word list and the dictionary list and connects them; reloadHyphenation fills both.
// A row number of the word list doubles as the index into the user dictionary, so the two must
// keep the same order.
QWidget* TQPreferencesWindowController::makeHyphenationPane() {
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(new QLabel(ShellTr::tr("Words hyphenated your way (a \"-\" at each break):")));
    hyphenationEntries_ = new QListWidget;
    layout->addWidget(hyphenationEntries_);
    auto* buttons = new QHBoxLayout;
    hyphenationAdd_ = new QPushButton(QStringLiteral("+"));
    hyphenationDelete_ = new QPushButton(QStringLiteral("-"));
    buttons->addWidget(hyphenationAdd_);
    buttons->addWidget(hyphenationDelete_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(ShellTr::tr("Dictionaries:")));
    hyphenationDictionaries_ = new QListWidget;
    layout->addWidget(hyphenationDictionaries_);
    hyphenationCredit_ = new QLabel;
    hyphenationCredit_->setWordWrap(true);
    layout->addWidget(hyphenationCredit_);
    hyphenationRefresh_ = new QPushButton(ShellTr::tr("Refresh Documents"));
    layout->addWidget(hyphenationRefresh_, 0, Qt::AlignLeft);

    QObject::connect(hyphenationEntries_, &QListWidget::itemChanged, pane, [this](QListWidgetItem* item) {
        // itemChanged is also emitted when reloadHyphenation sets an item's flags. Without this
        // return, refilling a list of 200 words would write 200 entries back and save the
        // dictionary 200 times.
        if (reloadingHyphenation_) return;
        const int row = hyphenationEntries_->row(item);
        const Ref<TQUserHyphenationDictionary> user = hyphenation().userDictionary();
        // row() gives -1 for an item that is not in the list, and the upper bound keeps a row with
        // no entry behind it from indexing past the end of the dictionary.
        if (row < 0 || std::size_t(row) >= user->numberOfEntries()) return;
        user->setEntryAtIndex(item->text(), std::size_t(row));
        saveUserHyphenationDictionary();
    });
    // The row is -1 when no row is current, for example after the list has been cleared, and the
    // delete button goes grey with it.
    QObject::connect(hyphenationEntries_, &QListWidget::currentRowChanged, pane,
                     [this](int row) { hyphenationDelete_->setEnabled(row >= 0); });
    QObject::connect(hyphenationAdd_, &QPushButton::clicked, pane, [this] { addHyphenationEntry(); });
    QObject::connect(hyphenationDelete_, &QPushButton::clicked, pane, [this] { deleteHyphenationEntry(); });
    // The dictionary list is filled in the manager's order, so its row indexes the vector
    // directly. With no current row, or one past the end, the credit text is emptied.
    QObject::connect(hyphenationDictionaries_, &QListWidget::currentRowChanged, pane, [this](int row) {
        const std::vector<Ref<TQHyphenationDictionary>> dictionaries = hyphenation().hyphenatationDictionaries();
        hyphenationCredit_->setText(
            row >= 0 && std::size_t(row) < dictionaries.size() ? dictionaries[std::size_t(row)]->credit() : QString());
    });
    QObject::connect(hyphenationRefresh_, &QPushButton::clicked, pane, [this] {
        // Ending the edit first lets the word being typed reach the dictionary through itemChanged
        // before the documents are asked to refresh.
        endEditingIn(hyphenationEntries_);
        emit TQAllDocuments::shared().refreshRequested();
    });
    return pane;
}

// Rebuilds the word list from the user dictionary. The flag is up from the clearing to the last
// insertion and must come down again on leaving, or later edits by the user would be ignored; an
// early return added here would have to reset it.
void TQPreferencesWindowController::reloadHyphenation() {
    reloadingHyphenation_ = true;
    hyphenationEntries_->clear();
    const Ref<TQUserHyphenationDictionary> user = hyphenation().userDictionary();
    for (std::size_t at = 0; at < user->numberOfEntries(); ++at) {
        auto* item = new QListWidgetItem(user->entryAtIndex(at), hyphenationEntries_);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    hyphenationDelete_->setEnabled(hyphenationEntries_->currentRow() >= 0);
    // The dictionary list is filled while it is still empty and left alone afterwards, so its
    // current row and the credit shown below it survive the reloads caused by adding and deleting
    // words.
    if (hyphenationDictionaries_->count() == 0)
        for (const Ref<TQHyphenationDictionary>& dictionary : hyphenation().hyphenatationDictionaries())
            new QListWidgetItem(dictionary->name(), hyphenationDictionaries_);
    reloadingHyphenation_ = false;
}

// Adds an empty word and opens it for typing. The new entry is taken to be the last row. The save
// at the end stores the dictionary with the still empty entry; the typed text follows later, when
// the edit is committed and the itemChanged slot saves again.
void TQPreferencesWindowController::addHyphenationEntry() {
    // Has to come before the reload, which deletes the list items and with them any cell still
    // being edited.
    endEditingIn(hyphenationEntries_);
    hyphenation().userDictionary()->addEntry(QString());
    reloadHyphenation();
    const int last = hyphenationEntries_->count() - 1;
    hyphenationEntries_->setCurrentRow(last);
    QListWidgetItem* added = hyphenationEntries_->item(last);
    hyphenationEntries_->scrollToItem(added);
    hyphenationEntries_->editItem(added);
    hyphenationDelete_->setEnabled(true);
    saveUserHyphenationDictionary();
}

// Deletes the current word and selects a neighbour, so that the button can be pressed repeatedly.
void TQPreferencesWindowController::deleteHyphenationEntry() {
    endEditingIn(hyphenationEntries_);
    const int row = hyphenationEntries_->currentRow();
    const Ref<TQUserHyphenationDictionary> user = hyphenation().userDictionary();
    if (row >= 0 && std::size_t(row) < user->numberOfEntries()) {
        user->deleteEntryAtIndex(std::size_t(row));
        reloadHyphenation();
        if (const int count = hyphenationEntries_->count(); count > 0) {
            // The same row now holds the word that followed. With five words, deleting row 1
            // selects row 1 again, while deleting row 4 leaves four words and selects min(4, 3) =
            // 3. An emptied list skips this and leaves the button disabled.
            hyphenationEntries_->setCurrentRow(std::min(row, count - 1));
            hyphenationEntries_->scrollToItem(hyphenationEntries_->currentItem());
        }
    }
    hyphenationDelete_->setEnabled(hyphenationEntries_->currentRow() >= 0);
    saveUserHyphenationDictionary();
}

// A failed save is logged and goes no further: the edit is not undone and the callers get no
// result to check.
void TQPreferencesWindowController::saveUserHyphenationDictionary() {
    Error error;
    if (!hyphenation().saveUserDictionary(&error))
        TQLog_imp(1, QStringLiteral("could not save the user hyphenation dictionary: %1").arg(error.description()));
}

// A cell being edited commits its text first.
void TQPreferencesWindowController::endEditingIn(QListWidget* list) {
    if (QListWidgetItem* item = list->currentItem(); item && list->isPersistentEditorOpen(item))
        list->closePersistentEditor(item);
    // focusWidget() may be null or the list itself, neither of which is an open cell; what counts
    // is a widget inside the list.
    if (QWidget* editor = list->focusWidget(); editor && editor != list && list->isAncestorOf(editor)) {
        list->setFocus();  // the delegate commits the editor's text as it loses focus
    }
}

}  // namespace kavrit

/*
 * Carries requests from the open documents to the reference manager and the manager's events back
 * to the front document. Outgoing commands pass through performCommand, which validates them and
 * then calls either the client or the connection; incoming events arrive through the connection
 * owner's overrides and act on frontClient_. clients_ and frontClient_ hold plain pointers that
 * are not owned, so a document has to call removeClient before it is destroyed. Refusals and
 * failures end in a beep, and changes of the link or the front client end in changed(), from which
 * views refresh themselves.
 */
#include "app/index/TQBibliographyPalette.h"

#include "app/index/IndexTr.h"

#include "base/TQValueTypes.h"
#include "bibliography/TQCitationText.h"

#include "model/content/TQExternalCitation.h"

#include "base/Log.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

namespace kavrit {

namespace {

QString storedSignature() {
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    return defaults.hasStoredValueForKey(kTQBibliographySignatureKey)
               ? defaults.stringForKey(kTQBibliographySignatureKey)
               : QStringLiteral("BERB");
}

// A missing, zero or negative value falls back to kTQBibliographyJobTimeout; a stored 90 gives
// 90000 milliseconds.
std::chrono::milliseconds storedTimeout() {
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const std::int64_t seconds = defaults.hasStoredValueForKey(kTQBibliographyScanTimeoutKey)
                                     ? defaults.integerForKey(kTQBibliographyScanTimeoutKey)
                                     : 0;
    return seconds > 0 ? std::chrono::milliseconds(std::chrono::seconds(seconds)) : kTQBibliographyJobTimeout;
}

}  // namespace

void TQBibliographyPaletteSignals::beep() { TQSystemBeep(); }

void TQBibliographyPaletteSignals::alert(const QString& title, const QString& text, QWidget* window) {
    // On the heap because open() returns at once and the box has to outlive this call;
    // WA_DeleteOnClose then frees it. Without a window there is nothing to be modal to, so exec()
    // holds the caller until the box is dismissed.
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setInformativeText(QString());
    if (window) {
        box->setWindowModality(Qt::WindowModal);
        box->open();
    } else {
        box->exec();
    }
}

TQBibliographyPalette& TQBibliographyPalette::sharedPalette() {
    // The initialiser runs once, on the first call. The object is not deleted at exit, so the
    // observer below can keep the plain pointer and no destructor runs after the application
    // object is gone.
    static TQBibliographyPalette* palette = [] {
        auto* made =
            new TQBibliographyPalette(QString(), storedSignature(), std::make_unique<TQBibliographyPaletteSignals>());
        made->connection().setJobTimeout(storedTimeout());
        // The preferences' choice of manager re-checks the link.
        made->observers_.observe(kUserDefaultsDidChangeNotification, nullptr, [made](const Notification&) {
            // The handler does not look at which default changed, so both values are read again on
            // each notification.
            made->setSignature(storedSignature());
            made->connection().setJobTimeout(storedTimeout());
        });
        return made;
    }();
    return *palette;
}

// Members are made in the order of their declaration: signals_ exists when the connection gets its
// owner, but clients_, frontClient_ and alive_ do not yet. The connection's constructor may
// therefore keep the owner but not call it.
TQBibliographyPalette::TQBibliographyPalette(const QString& busAddress, const QString& signature,
                                             std::unique_ptr<TQBibliographyPaletteSignals> signalsToUser)
    : signals_(std::move(signalsToUser)),
      connection_(std::make_unique<TQBibliographyConnection>(TQBibliographyBus(busAddress), signature,
                                                             static_cast<TQBibliographyConnectionOwner&>(*this))) {}

// The flag goes down first, so an insertion still queued by bibliographyCite does nothing. The
// connection is then ended by hand while the other members still exist, in case its end calls back
// into its owner.
TQBibliographyPalette::~TQBibliographyPalette() {
    *alive_ = false;
    connection_.reset();
}

void TQBibliographyPalette::setSignature(const QString& signature) { connection_->setSignature(signature); }

bool TQBibliographyPalette::isClient(const TQBibliographyPaletteClient* client) const {
    return client && std::find(clients_.begin(), clients_.end(), client) != clients_.end();
}

void TQBibliographyPalette::addClient(TQBibliographyPaletteClient& client) {
    if (!isClient(&client)) clients_.push_back(&client);
}

// The connection lets go of the client before the list does. changed() is emitted only when the
// front client went, since removing a document behind it alters nothing the palette shows.
void TQBibliographyPalette::removeClient(TQBibliographyPaletteClient& client) {
    connection_->removeClient(client);
    std::erase(clients_, &client);
    if (frontClient_ == &client) {
        frontClient_ = nullptr;
        notifyChanged();
    }
}

// Also adds the client, so a document can come to the front without an earlier addClient.
// Registering the one already in front emits nothing.
void TQBibliographyPalette::registerFrontClient(TQBibliographyPaletteClient& client) {
    addClient(client);
    if (frontClient_ == &client) return;
    frontClient_ = &client;
    notifyChanged();
}

void TQBibliographyPalette::resignFrontClient(TQBibliographyPaletteClient& client) {
    // The calls of two windows may overlap: if B registers before A resigns, A's late call finds B
    // in front and leaves it there.
    if (frontClient_ != &client) return;
    frontClient_ = nullptr;
    notifyChanged();
}

// Returns without a beep when the manager is away or lacks support, unlike the commands, because
// it follows an edit and not a request to the manager.
void TQBibliographyPalette::liveBibliographyScanClient(TQBibliographyPaletteClient& client) {
    const TQBibliographyLinkPreferences& preferences = connection_->preferences();
    if (!managerRunning() || !preferences.targetApplicationSupportsLiveBibliography) return;
    connection_->startJob(TQBibliographyScanJobType::LiveRescan, client, connection_->scanOptions(false));
}

void TQBibliographyPalette::usedCitationsListChangedForClient(TQBibliographyPaletteClient& client) {
    if (frontClient_ == &client) notifyChanged();
}

void TQBibliographyPalette::findCitationInManager(const QString& citation) {
    // Each step depends on the one before, and the first that fails beeps and ends the call, so no
    // citation is sent to a manager that could not be brought forward.
    if (!managerRunning()) return signals_->beep();
    if (!connection_->managerSwitchesItself() && !connection_->switchToManager()) return signals_->beep();
    if (!connection_->sendFindCitation(citation)) signals_->beep();
}

bool TQBibliographyPalette::validateCommand(TQCommandId command, TQBibliographyPaletteClient& client) const {
    using C = TQCommandId;
    const bool running = managerRunning();
    switch (command) {
    case C::SwitchToReferenceDatabase:
    case C::FindInReferenceDatabase: return running;
    case C::EnterCitationManually:
    case C::ConvertTextToCitations: return client.canInsertCitations() && client.editingEnabled();
    // Unscanning is refused only while a running manager keeps the bibliography live. With the
    // manager gone, a document whose live bibliography is still on can be unscanned.
    case C::UnscanDocument: return client.editingEnabled() && !(running && client.liveBibliographyOn());
    case C::ScanDocument: return running && client.editingEnabled() && !client.liveBibliographyOn();
    case C::VerifyCitations:
    case C::SynchronizeDatabase: return running && supportsCitationVerification() && client.editingEnabled();
    case C::EditBibliographyStyleMappings: return client.editingEnabled();
    default: return false;
    }
}

void TQBibliographyPalette::performCommand(TQCommandId command, TQBibliographyPaletteClient& client) {
    // Checked again here, since the manager may have quit or the document been locked after the
    // menu item was enabled.
    if (!validateCommand(command, client)) return signals_->beep();
    using C = TQCommandId;
    switch (command) {
    case C::SwitchToReferenceDatabase:
        if (!connection_->switchToManager()) signals_->beep();
        return;
    case C::FindInReferenceDatabase: return switchAndFind(client);
    case C::EnterCitationManually: return client.enterCitationManually();
    case C::ConvertTextToCitations: return client.convertTextToCitations();
    case C::UnscanDocument: return client.unscanDocument();
    case C::EditBibliographyStyleMappings: return client.editBibliographySetup();
    case C::ScanDocument: return scanDocument(client);
    case C::VerifyCitations:
        connection_->startJob(TQBibliographyScanJobType::Verify, client, connection_->scanOptions(false));
        return;
    case C::SynchronizeDatabase: {
        const QStringList records = client.citationXMLRecords();
        // A document without records sends nothing and does not beep; only a failed send does.
        if (!records.isEmpty() && !connection_->sendSynchronize(records)) signals_->beep();
        return;
    }
    default: return signals_->beep();
    }
}

// The protocol decides the job: a manager that supports verification gets a Scan with options,
// another one a Resolve with none.
void TQBibliographyPalette::scanDocument(TQBibliographyPaletteClient& client) {
    if (supportsCitationVerification())
        connection_->startJob(TQBibliographyScanJobType::Scan, client, connection_->scanOptions(false));
    else
        connection_->startJob(TQBibliographyScanJobType::Resolve, client, {});
}

void TQBibliographyPalette::switchAndFind(TQBibliographyPaletteClient& client) {
    // Read before the switch, so the text does not depend on what bringing the manager forward
    // does to the document.
    const QString text = client.selectionAsString();
    if (!connection_->managerSwitchesItself() && !connection_->switchToManager()) return signals_->beep();
    if (!connection_->sendFind(text)) signals_->beep();
}

// Switching off takes effect here and is announced at once. Switching on only starts a scan with
// the option set to true; the client's state is not touched here, so a checkbox should follow
// liveBibliographyOn() and not the click.
void TQBibliographyPalette::toggleLiveBibliography(TQBibliographyPaletteClient& client) {
    if (client.liveBibliographyOn()) {
        client.setLiveBibliographyOn(false);
        return notifyChanged();
    }
    if (!managerRunning() || !connection_->preferences().targetApplicationSupportsLiveBibliography)
        return signals_->beep();
    connection_->startJob(TQBibliographyScanJobType::Scan, client, connection_->scanOptions(true));
}

void TQBibliographyPalette::bibliographyConnectionChanged() { notifyChanged(); }

void TQBibliographyPalette::bibliographyCite(const TQBibliographyEvent& cite) {
    TQBibliographyPaletteClient* client = frontClient_;
    if (!client || !client->canInsertCitations()) return signals_->beep();
    const Ref<const Dictionary> attributes = client->characterAttributesAtSelection();
    QString prefix, suffix;
    // Only the first temporary citation is used; value(0) gives an empty string for an empty list,
    // where an index would be out of range. Null attributes are replaced by an empty dictionary,
    // and text that yields no citation ends in a beep.
    Ref<const TQExternalCitation> citation =
        TQStringToCitation(cite.tempCitations.value(0), attributes ? *attributes : Dictionary(), &prefix, &suffix);
    if (!citation) return signals_->beep();
    if (!cite.citationsXML.isEmpty()) citation = citation->citationBySettingNewXMLRecord(cite.citationsXML.last());
    // After the event has been handled, on the document that is still in front.
    QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(alive_), client, citation, prefix, suffix] {
        const auto living = alive.lock();
        if (!living || !*living || frontClient_ != client) return;
        client->insertExternalCitation(*citation, true, prefix, suffix);
    });
}

void TQBibliographyPalette::bibliographyPaste() {
    if (frontClient_) frontClient_->pasteFormattedCitation();
}

void TQBibliographyPalette::bibliographyBeep() { signals_->beep(); }

void TQBibliographyPalette::bibliographyAlert(const QString& title, const QString& text) {
    TQBibliographyPaletteClient* client = frontClient_;
    // Without a front client the window is null, and the default signals then show a blocking box.
    signals_->alert(title, text, client ? client->bibliographyWindow() : nullptr);
}

}  // namespace kavrit

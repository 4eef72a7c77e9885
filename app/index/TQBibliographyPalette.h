#pragma once
// The application's end of the link with the reference manager: one shared object over the
// session bus that acts on the front document (TQBibliographyPaletteClient), performs and
// validates the Bibliography menu's commands, inserts the citations the manager sends (after the
// event has been handled), and starts the scan jobs. Main thread only.

#include "app/index/TQBibliographyPaletteClient.h"

#include "bibliography/link/TQBibliographyConnection.h"

#include "editing/TQCommandIds.h"

#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kavrit {

// The user default naming the reference manager: "BERB" (the default) or "SntE".
inline const QString kTQBibliographySignatureKey = QStringLiteral("TQBibliographyApplicationSignature");
// The user default of how long a scan job waits for the manager, in seconds (600 when not set).
inline const QString kTQBibliographyScanTimeoutKey = QStringLiteral("TQBibliographyScanJobTimeout");

// How the palette tells the user; the application's default beeps and shows window-modal alerts.
class TQBibliographyPaletteSignals {
public:
    virtual ~TQBibliographyPaletteSignals() = default;
    virtual void beep();
    virtual void alert(const QString& title, const QString& text, QWidget* window);
};

class TQBibliographyPalette final : public QObject, private TQBibliographyConnectionOwner {
    Q_OBJECT
public:
    // Over the session bus with the signature of the user defaults; made on first use.
    static TQBibliographyPalette& sharedPalette();
    // Over the bus at the address (the session bus for an empty one).
    TQBibliographyPalette(const QString& busAddress, const QString& signature,
                          std::unique_ptr<TQBibliographyPaletteSignals> signalsToUser);
    ~TQBibliographyPalette() override;
    TQBibliographyPalette(const TQBibliographyPalette&) = delete;
    TQBibliographyPalette& operator=(const TQBibliographyPalette&) = delete;

    // The preferences chose another manager: the link is checked again.
    void setSignature(const QString& signature);
    TQBibliographyConnection& connection() { return *connection_; }
    bool managerRunning() const { return connection_->managerRunning(); }
    bool supportsCitationVerification() const { return connection_->preferences().markIIProtocol; }

    // ---- Clients: every open document, the front one acted on.
    void addClient(TQBibliographyPaletteClient& client);
    // Its jobs end; it is no longer the front client.
    void removeClient(TQBibliographyPaletteClient& client);
    void registerFrontClient(TQBibliographyPaletteClient& client);
    void resignFrontClient(TQBibliographyPaletteClient& client);
    TQBibliographyPaletteClient* frontClient() const { return frontClient_; }
    // The client's citations changed while its live bibliography is on: a rescan when the manager
    // supports it.
    void liveBibliographyScanClient(TQBibliographyPaletteClient& client);
    void usedCitationsListChangedForClient(TQBibliographyPaletteClient& client);

    // ---- Commands, on the client given (the document whose command it is).
    bool validateCommand(TQCommandId command, TQBibliographyPaletteClient& client) const;
    void performCommand(TQCommandId command, TQBibliographyPaletteClient& client);
    // The live bibliography's checkbox: on switches it off; off starts a scan that switches it on.
    void toggleLiveBibliography(TQBibliographyPaletteClient& client);
    // A listed citation found in the manager (FNDN), the manager brought forward unless it comes
    // by itself; a beep when that fails.
    void findCitationInManager(const QString& citation);
    bool supportsLiveBibliography() const {
        return managerRunning() && connection_->preferences().targetApplicationSupportsLiveBibliography;
    }
    void beep() { signals_->beep(); }

signals:
    // The manager, its preferences, the front client or its citations changed.
    void changed();

private:
    void bibliographyConnectionChanged() override;
    void bibliographyCite(const TQBibliographyEvent& cite) override;
    void bibliographyPaste() override;
    void bibliographyBeep() override;
    void bibliographyAlert(const QString& title, const QString& text) override;
    void scanDocument(TQBibliographyPaletteClient& client);
    void switchAndFind(TQBibliographyPaletteClient& client);
    bool isClient(const TQBibliographyPaletteClient* client) const;
    void notifyChanged() { emit changed(); }

    std::unique_ptr<TQBibliographyPaletteSignals> signals_;
    std::unique_ptr<TQBibliographyConnection> connection_;
    std::vector<TQBibliographyPaletteClient*> clients_;
    TQBibliographyPaletteClient* frontClient_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ObserverToken observers_;
};

}  // namespace kavrit

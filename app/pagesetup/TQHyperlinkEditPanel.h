#pragma once
// The hyperlink panel: a hyperlink's address in one of three kinds (a web address with an anchor,
// a mail address with a subject, a file), its display text and whether it shows as a link. It
// answers a new hyperlink with the edited one's identification, or none when cancelled; the caller
// inserts it. A display text made from the address follows the address until the user types one.
// The display text is a rich-text field with character attributes, edited under the track-changes
// rules of the text that holds the hyperlink (TQPanelTextTracking). OK stays disabled while the
// shown kind's address is empty. Main thread only.

#include "app/pagesetup/TQHyperlinkURL.h"

#include "app/views/TQHooterViewOwner.h"
#include "app/views/TQPanelTextTracking.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Object.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace kavrit {

class TQHyperlink;

class TQHyperlinkEditPanel final : public QDialog, public TQHooterViewOwner {
    Q_OBJECT
public:
    // 1 web, 2 mail, 3 file.
    enum Mode : std::int32_t { Web = 1, Mail = 2, File = 3 };

    TQHyperlinkEditPanel(const TQHyperlink& hyperlink, const TQPanelTextContext& context, QWidget* parent = nullptr);
    ~TQHyperlinkEditPanel() override;

    // Application-modal; the edited hyperlink, or null when cancelled.
    static Ref<const TQHyperlink> runPanel(const TQHyperlink& hyperlink, const TQPanelTextContext& context,
                                           QWidget* parent);

    TQHooterView& displayTextField() const { return *displayText_; }

    std::int32_t panelMode() const { return mode_; }
    bool displayTextSynthesized() const { return synthesized_; }
    // The hyperlink the fields describe now.
    Ref<const TQHyperlink> readLinkFromUI() const;
    // After OK, the hyperlink; else null.
    Ref<const TQHyperlink> result() const;

    // ---- TQHooterViewOwner
    void hooterViewAdjustUI(TQHooterView&) override {}
    TQStyleEnvironment* styleEnvironmentForHooterView(TQHooterView&) override { return styleEnvironment_; }
    TQTrackChangesInfoProvider* trackChangesInfoProviderForHooterView(TQHooterView&) override { return &tracking_; }
    bool getChangesAuthorColorForID(TQRGBColor* color, std::uint64_t authorID) override {
        return tracking_.getChangesAuthorColorForID(color, authorID);
    }
    void hooterViewTextDidChange(TQHooterView&) override;

private:
    void adjustToHyperlink(const TQHyperlink& hyperlink);
    void setPanelMode(std::int32_t mode);
    void addressEdited(QLineEdit* field);
    void synchronizeDisplayText(QLineEdit* field);
    void chooseFile();
    void adjustOKButton();
    QString urlString() const;

    void showDisplayText(const AttributedString* text);

    AttributedString::Attributes surrounding_;
    TQStyleEnvironment* styleEnvironment_ = nullptr;
    TQPanelTextTracking tracking_;
    std::uint64_t identification_ = 0;
    TQHyperlinkURLComponents shown_;
    std::int32_t mode_ = 0;
    bool synthesized_ = false;
    bool settingDisplayText_ = false;
    bool finishedOK_ = false;

    QComboBox* typePopup_ = nullptr;
    QStackedWidget* host_ = nullptr;
    QLineEdit* webURL_ = nullptr;
    QLineEdit* webAnchor_ = nullptr;
    QLineEdit* emailAddress_ = nullptr;
    QLineEdit* emailSubject_ = nullptr;
    QLineEdit* filePath_ = nullptr;
    QPushButton* browse_ = nullptr;
    TQHooterView* displayText_ = nullptr;
    QCheckBox* displayAsLink_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace kavrit

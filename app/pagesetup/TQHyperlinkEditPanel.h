#pragma once
// The hyperlink panel: a hyperlink's address in one of three kinds (a web address with an anchor,
// a mail address with a subject, a file), its display text and whether it shows as a link. It
// answers a new hyperlink with the edited one's identification, or none when cancelled; the caller
// inserts it. A display text made from the address follows the address until the user types one.
// OK stays disabled while the shown kind's address is empty. Main thread only.

#include "app/pagesetup/TQHyperlinkURL.h"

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

class TQHyperlinkEditPanel final : public QDialog {
    Q_OBJECT
public:
    // 1 web, 2 mail, 3 file.
    enum Mode : std::int32_t { Web = 1, Mail = 2, File = 3 };

    TQHyperlinkEditPanel(const TQHyperlink& hyperlink, AttributedString::Attributes surrounding,
                         QWidget* parent = nullptr);

    // Application-modal; the edited hyperlink, or null when cancelled.
    static Ref<const TQHyperlink> runPanel(const TQHyperlink& hyperlink,
                                           const AttributedString::Attributes& surrounding, QWidget* parent);

    std::int32_t panelMode() const { return mode_; }
    bool displayTextSynthesized() const { return synthesized_; }
    // The hyperlink the fields describe now.
    Ref<const TQHyperlink> readLinkFromUI() const;
    // After OK, the hyperlink; else null.
    Ref<const TQHyperlink> result() const;

private:
    void adjustToHyperlink(const TQHyperlink& hyperlink);
    void setPanelMode(std::int32_t mode);
    void addressEdited(QLineEdit* field);
    void synchronizeDisplayText(QLineEdit* field);
    void chooseFile();
    void adjustOKButton();
    QString urlString() const;

    AttributedString::Attributes surrounding_;
    Ref<const AttributedString> originalDisplayText_;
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
    QLineEdit* displayText_ = nullptr;
    QCheckBox* displayAsLink_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace kavrit

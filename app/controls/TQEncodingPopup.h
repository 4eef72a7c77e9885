#pragma once
// The text encoding popup of the import and export panels: the optional automatic detection,
// Unicode and UTF-8 entries, then the code pages grouped by script, each group after a separator.
// Items carry the shared TQEncoding instance of their value. Main thread only.
#include "app/services/TQPopupButton.h"

namespace kavrit {

class TQEncoding;

struct TQEncodingPopupEntries {
    bool showUnicode = false;
    bool showUTF8 = false;
    bool showAutoDetect = false;
    bool operator==(const TQEncodingPopupEntries&) const = default;
};

class TQEncodingPopup final : public TQPopupButton {
    Q_OBJECT
public:
    explicit TQEncodingPopup(QWidget* parent = nullptr);

    // Rebuilds only when an entry changed; a rebuild selects the first item.
    void setEntries(const TQEncodingPopupEntries& entries);
    const TQEncoding* encoding() const;
    // A value without an item selects none.
    void setEncoding(const TQEncoding* encoding);

private:
    void buildEncodingMenu();
    TQEncodingPopupEntries entries_;
};

}  // namespace kavrit

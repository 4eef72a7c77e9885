#include "app/controls/TQEncodingPopup.h"

#include "model/vocabulary/TQEncoding.h"

#include <initializer_list>
#include <utility>

namespace kavrit {

namespace {

using Entry = std::pair<const char*, int>;

// The titles are the keys as they stand, "ISO8853" included.
const std::initializer_list<std::initializer_list<Entry>> kCodePageGroups = {
    {{"Arabic (Mac)", 16}, {"Arabic (ISO8859-6)", 17}, {"Arabic (Windows)", 18}},
    {{"Baltic (ISO8853-4)", 26}, {"Baltic (Windows)", 27}},
    {{"Central European (Mac)", 13}, {"Central European (ISO8859-2)", 14}, {"Central European (Windows)", 15}},
    {{"Cyrillic (Mac)", 10}, {"Cyrillic (ISO8859-5)", 11}, {"Cyrillic (Windows)", 12}},
    {{"Farsi (Mac)", 19}},
    {{"Greek (Mac)", 7}, {"Greek (ISO8859-7)", 8}, {"Greek (Windows)", 9}},
    {{"Hebrew (Mac)", 4}, {"Hebrew (ISO8859-8)", 5}, {"Hebrew (Windows)", 6}},
    {{"Japanese (Mac)", 33}, {"Japanese (Windows)", 34}, {"Japanese (Shift-JIS)", 35}, {"Japanese (EUC)", 36}},
    {{"Korean (Mac)", 42}, {"Korean (Windows)", 43}, {"Korean (ISO 2022-KR)", 44}, {"Korean (EUC)", 45}},
    {{"Roman (Mac)", 1}, {"Roman (ISO8859-1)", 2}, {"Roman (Windows)", 3}},
    {{"Turkish (Mac)", 23}, {"Turkish (ISO8853-9)", 24}, {"Turkish (Windows)", 25}},
    {{"Croatian (Mac)", 28}, {"Icelandic (Mac)", 29}, {"Romanian (Mac)", 30}},
    {{"Simplified Chinese (Mac)", 39}, {"Simplified Chinese (Windows)", 40}},
    {{"Traditional Chinese (Mac)", 37},
     {"Traditional Chinese (Windows)", 38},
     {"Chinese (GB 18030)", 41},
     {"Traditional Chinese (DOS)", 46}},
    {{"Ukrainian (ISO8853-5)", 31}},
};

}  // namespace

TQEncodingPopup::TQEncodingPopup(QWidget* parent) : TQPopupButton(parent) { buildEncodingMenu(); }

void TQEncodingPopup::setEntries(const TQEncodingPopupEntries& entries) {
    if (entries == entries_) return;
    entries_ = entries;
    buildEncodingMenu();
}

const TQEncoding* TQEncodingPopup::encoding() const {
    return static_cast<const TQEncoding*>(selectedRepresentedObject().get());
}

void TQEncodingPopup::setEncoding(const TQEncoding* encoding) {
    setCurrentIndex(indexOfItemWithRepresentedObject(ObjectRef(encoding)));
}

void TQEncodingPopup::buildEncodingMenu() {
    removeAllItems();
    const auto add = [this](const Entry& entry) {
        addItemWithTitle(TQEnumLocalizedString(entry.first), ObjectRef(TQEncoding::encodingWithValue(entry.second)));
    };
    const auto optional = [&](bool shown, const Entry& entry) {
        if (!shown) return;
        add(entry);
        addSeparatorItem();
    };
    optional(entries_.showAutoDetect, {"Auto detect", 65535});
    optional(entries_.showUnicode, {"Unicode", 0});
    optional(entries_.showUTF8, {"UTF-8", 20});
    bool first = true;
    for (const auto& group : kCodePageGroups) {
        if (!first) addSeparatorItem();
        first = false;
        for (const Entry& entry : group) add(entry);
    }
    setCurrentIndex(0);
}

}  // namespace kavrit

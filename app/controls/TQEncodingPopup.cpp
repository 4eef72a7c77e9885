/*
 * Fills a popup with text encodings from a fixed table, preceded by up to three optional entries.
 * Each item pairs a translated title with a TQEncoding object, and both reading and setting the
 * selection go through that object, so callers need not know positions, which shift with the
 * optional entries. A change of those entries rebuilds the whole menu.
 */
#include "app/controls/TQEncodingPopup.h"

#include "app/controls/ControlsTr.h"

#include "model/vocabulary/TQEncoding.h"

#include <initializer_list>
#include <utility>

namespace kavrit {

namespace {

using Entry = std::pair<const char*, int>;

// The titles are ControlsTr's texts as they stand, "ISO8853" included.
const std::initializer_list<std::initializer_list<Entry>> kCodePageGroups = {
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Arabic (Mac)"), 16},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Arabic (ISO8859-6)"), 17},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Arabic (Windows)"), 18}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Baltic (ISO8853-4)"), 26},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Baltic (Windows)"), 27}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Central European (Mac)"), 13},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Central European (ISO8859-2)"), 14},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Central European (Windows)"), 15}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Cyrillic (Mac)"), 10},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Cyrillic (ISO8859-5)"), 11},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Cyrillic (Windows)"), 12}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Farsi (Mac)"), 19}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Greek (Mac)"), 7},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Greek (ISO8859-7)"), 8},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Greek (Windows)"), 9}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Hebrew (Mac)"), 4},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Hebrew (ISO8859-8)"), 5},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Hebrew (Windows)"), 6}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Japanese (Mac)"), 33},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Japanese (Windows)"), 34},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Japanese (Shift-JIS)"), 35},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Japanese (EUC)"), 36}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Korean (Mac)"), 42},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Korean (Windows)"), 43},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Korean (ISO 2022-KR)"), 44},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Korean (EUC)"), 45}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Roman (Mac)"), 1},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Roman (ISO8859-1)"), 2},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Roman (Windows)"), 3}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Turkish (Mac)"), 23},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Turkish (ISO8853-9)"), 24},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Turkish (Windows)"), 25}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Croatian (Mac)"), 28},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Icelandic (Mac)"), 29},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Romanian (Mac)"), 30}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Simplified Chinese (Mac)"), 39},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Simplified Chinese (Windows)"), 40}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Traditional Chinese (Mac)"), 37},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Traditional Chinese (Windows)"), 38},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Chinese (GB 18030)"), 41},
     {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Traditional Chinese (DOS)"), 46}},
    {{QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Ukrainian (ISO8853-5)"), 31}},
};

}  // namespace

// The optional entries are off at first, so a new popup starts on the first table entry, Arabic
// (Mac).
TQEncodingPopup::TQEncodingPopup(QWidget* parent) : TQPopupButton(parent) { buildEncodingMenu(); }

void TQEncodingPopup::setEntries(const TQEncodingPopupEntries& entries) {
    if (entries == entries_) return;
    // Stored before the rebuild, which reads it. The rebuild also drops the user's choice, so a
    // caller who wants to keep it has to read encoding() first and set it again afterwards.
    entries_ = entries;
    buildEncodingMenu();
}

// The cast is unchecked and relies on buildEncodingMenu giving its items TQEncoding objects and
// nothing else. With no object selected the result is null.
const TQEncoding* TQEncodingPopup::encoding() const {
    return static_cast<const TQEncoding*>(selectedRepresentedObject().get());
}

// An optional encoding can be found only while its entry is shown: UTF-8, value 20, has no item
// when showUTF8 is off.
void TQEncodingPopup::setEncoding(const TQEncoding* encoding) {
    setCurrentIndex(indexOfItemWithRepresentedObject(ObjectRef(encoding)));
}

void TQEncodingPopup::buildEncodingMenu() {
    removeAllItems();
    // The table holds English source texts that are merely marked for translation; the lookup
    // happens here, at each build. The context named in the marks has to match that of ControlsTr,
    // or the translation is not found.
    const auto add = [this](const Entry& entry) {
        addItemWithTitle(ControlsTr::tr(entry.first), ObjectRef(TQEncoding::encodingWithValue(entry.second)));
    };
    // Each optional entry brings the separator that follows it. With showUnicode alone the menu
    // begins Unicode, separator, Arabic (Mac).
    const auto optional = [&](bool shown, const Entry& entry) {
        if (!shown) return;
        add(entry);
        addSeparatorItem();
    };
    optional(entries_.showAutoDetect, {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Auto detect"), 65535});
    optional(entries_.showUnicode, {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "Unicode"), 0});
    optional(entries_.showUTF8, {QT_TRANSLATE_NOOP("kavrit::ControlsTr", "UTF-8"), 20});
    // The first group gets no separator of its own: a shown optional entry has already added one,
    // and without such entries the menu would open with a line.
    bool first = true;
    for (const auto& group : kCodePageGroups) {
        if (!first) addSeparatorItem();
        first = false;
        for (const Entry& entry : group) add(entry);
    }
    // Position 0 is a real item in every setup, either an optional entry or Arabic (Mac), and not
    // a separator.
    setCurrentIndex(0);
}

}  // namespace kavrit

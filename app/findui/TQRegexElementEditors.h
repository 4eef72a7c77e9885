#pragma once
// The panels that edit one expression element: each shows the element's settings dictionary
// (TQRegex::attributesDictionary), the user changes it, and OK gives a new element of the same
// class made from the edited dictionary (copyWithAttributesDictionary); Cancel gives nothing.
// Keys a panel does not show pass through unchanged.
//
//   repeater          any character: the repetition type, minimum, maximum, greedy
//   group             a group: the repeater's, capturing, negated, name, display by name
//   character class   digit, whitespace, letter, alphanumeric, special character, citation,
//                     hyperlink, autotitle, bookmark, reference: the repeater's and negate
//   character set     the class editor's and the members
//   character range   the class editor's, start and end as U+ code points and as characters
//   backreference     the group number 1-9
//
// Panels run application-modal, centred on their window; controls carry object names ("type",
// "min", "max", "greedy", "capturing", "negated", "name", "displayName", "negate", "members",
// "startUnicode", "endUnicode", "startString", "endString", "index", "ok", "cancel"). A count or
// code point the rules refuse beeps and shows the stored value again. Main thread only.

#include "app/controls/TQModalPanels.h"

#include "find/TQRegex.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kavrit {

// ---- Code points as the Unicode fields show and read them

// "U+" and 4 uppercase hexadecimal digits below 0x10000, 8 from 0x10000 up.
QString TQUnicodeFormatterString(std::uint64_t codePoint);
// The run of hexadecimal digits after whatever precedes the first one ("U+00e9" and "e9" read
// 0xE9, "0x41" reads 0: the run stops at the x; more than 8 digits read 0); none with the reason
// "Bad formatting of unicode number" for a text without a digit, a value above U+10FFFF or a
// surrogate (U+D800-U+DFFF).
struct TQUnicodeReading {
    std::optional<std::uint32_t> codePoint;
    QString error;
};
TQUnicodeReading TQUnicodeFormatterRead(const QString& text);

// ---- Repetition types: 0 once, 1 optional, 2 zero or more, 3 once or more, 4 exactly, 5 this
// much or more, 6 range; a minimum above a non-zero maximum has none (logged, 0).
int TQRepeaterTypeWithMinMax(std::uint64_t minimum, std::uint64_t maximum);

class TQRegexElementEditor : public TQModalPanel {
    Q_OBJECT
public:
    // The element edited in the panel of its class, or null when cancelled or when its class has
    // no panel. The title is the panel's.
    static Ref<const TQRegex> editRegex(const TQRegex& element, const QString& panelTitle, QWidget* parentWindow);
    // The panel class of an element; null for literal text, alternation, anything, boundaries, text
    // start and end, found expression.
    static std::unique_ptr<TQRegexElementEditor> editorForElement(const TQRegex& element, QWidget* parent);

    explicit TQRegexElementEditor(QWidget* parent = nullptr);
    // Replaces the editor's dictionary with a copy of the given one and shows it.
    void setAttributesDictionary(const Dictionary& attributes);
    const Ref<Dictionary>& attributesDictionary() const { return attributes_; }
    // Runs the panel with the title; true for OK.
    bool runSession(const QString& title);
    // Shows the dictionary in the controls (each class its own, after its base's).
    virtual void adjustToDictionary() {}

protected:
    bool approve() override;
    // The last correction before OK.
    virtual void finalizeAttributes() {}
    // Sends the action of the field being typed in.
    virtual void commitEditing() {}
    void store(const QString& key, const ObjectRef& value) { attributes_->setObjectForKey(value, key); }
    std::int64_t integer(const QString& key) const;

private:
    Ref<Dictionary> attributes_;
};

class TQRegexRepeaterEditor : public TQRegexElementEditor {
    Q_OBJECT
public:
    explicit TQRegexRepeaterEditor(QWidget* parent = nullptr);
    void adjustToDictionary() override;
    void typeChosen(int type);
    void minRepeatsEntered();
    void maxRepeatsEntered();

protected:
    void commitEditing() override;

private:
    QComboBox* type_;
    QCheckBox* greedy_;
    QLineEdit* min_;
    QLineEdit* max_;
};

class TQRegexGroupEditor final : public TQRegexRepeaterEditor {
    Q_OBJECT
public:
    explicit TQRegexGroupEditor(QWidget* parent = nullptr);
    void adjustToDictionary() override;
    void nameEntered();
    // Every keystroke: an empty name turns display-by-name off and disables it at once.
    void nameEdited(const QString& text);

protected:
    void commitEditing() override;

private:
    QCheckBox* capturing_;
    QCheckBox* negated_;
    QLineEdit* name_;
    QCheckBox* displayName_;
};

class TQRegexCharacterClassEditor : public TQRegexRepeaterEditor {
    Q_OBJECT
public:
    explicit TQRegexCharacterClassEditor(QWidget* parent = nullptr);
    void adjustToDictionary() override;

private:
    QCheckBox* negate_;
};

class TQRegexCharacterSetEditor final : public TQRegexCharacterClassEditor {
    Q_OBJECT
public:
    explicit TQRegexCharacterSetEditor(QWidget* parent = nullptr);
    void adjustToDictionary() override;

protected:
    void commitEditing() override;

private:
    QLineEdit* members_;
};

class TQRegexCharacterRangeEditor final : public TQRegexCharacterClassEditor {
    Q_OBJECT
public:
    explicit TQRegexCharacterRangeEditor(QWidget* parent = nullptr);
    void adjustToDictionary() override;
    // A U+ field (end: the end field) read through the formatter; refused text beeps.
    void unicodeEntered(bool end);
    // A character field: its first code point, a surrogate pair counting as one.
    void stringEntered(bool end);

protected:
    void finalizeAttributes() override;
    void commitEditing() override;

private:
    QLineEdit* startUnicode_;
    QLineEdit* endUnicode_;
    QLineEdit* startString_;
    QLineEdit* endString_;
};

class TQRegexBackreferenceEditor final : public TQRegexElementEditor {
    Q_OBJECT
public:
    explicit TQRegexBackreferenceEditor(QWidget* parent = nullptr);
    void adjustToDictionary() override;

private:
    QComboBox* index_;
};

}  // namespace kavrit

#pragma once
// Readable texts of the attribute dictionaries of model text, one kind of attributes at a time:
// "Font: Helvetica, Font size: 12.0 pt." Track changes shows them for a formatting change.
//
// Each entry is "name: value" (or the name alone when the value has no text), entries joined by
// the separator, the terminator after the last one. Names and number formats come from the main
// string table (English text as key); each kind builds its tables once, on first use.

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQStringDescribing.h"

#include "platform/foundation/Value.h"

#include <QHash>
#include <QString>

namespace kavrit {

// Attribute key -> interface text (a name, or a number format such as "%.1f pt").
using TQAttributeTextTable = QHash<QString, QString>;

// The interface text of an attribute value: the stringDescription of a value that has one
// (TQStringDescribing: enumeration values, the vocabulary's value objects, styles, fonts, margins,
// tab groups, list level attributes) and of a colour; a text is itself, a number its digits; any
// other value has none (the empty string), so no object's debugging description reaches the user.
QString TQAttributeValueStringDescription(const Object& value);
// The number of a value: a number, the leading number of a text, a TQFloat; 0 for anything else.
double TQAttributeValueFloat(const Object& value);
// Fills the first number placeholder of a format with the number: "%d" (also "%i", "%ld") as a
// whole number, "%f" with an optional precision (".1") as a decimal number with a full stop; "%%"
// gives "%". Any other text, and placeholders after the first, stay as they are, so a bad
// translation cannot misread the argument.
QString TQAttributeFillNumberFormat(const QString& format, double number);

// The description of the keys of the list that the dictionary has a value for, in list order.
// A key without a name is shown as "Unknown"; a key whose name is empty is skipped. With a format
// entry the value text is the format filled with the value's number (an empty format: the name
// alone), else the value's interface text. An empty separator or terminator is none; the
// terminator follows only when something was written.
QString describeAttributesFromList(const Dictionary& attributes, const TQAttributeKeyGroup& keys,
                                   const TQAttributeTextTable& names, const TQAttributeTextTable& formats,
                                   const QString& seperator, const QString& terminator);

QString describeCharacterAttributesWithSeperator(const Dictionary& attributes, const QString& seperator,
                                                 const QString& terminator);
QString describeParagraphAttributesWithSeperator(const Dictionary& attributes, const QString& seperator,
                                                 const QString& terminator);
QString describeListAttributesWithSeperator(const Dictionary& attributes, const QString& seperator,
                                            const QString& terminator);
QString describeSectionAttributesWithSeperator(const Dictionary& attributes, const QString& seperator,
                                               const QString& terminator);
QString describePageAttributesWithSeperator(const Dictionary& attributes, const QString& seperator,
                                            const QString& terminator);

}  // namespace kavrit

#pragma once
// Small XML files as a tree of dictionaries. An element is a dictionary with "name", "attributes"
// (only when it has any) and "sub-elements" (once it has a child): an array of element
// dictionaries and strings in document order. The tree's top is a pseudo-element "root-element"
// whose sub-elements are the document's top-level elements.

#include "platform/foundation/Value.h"

#include <QString>

#include <optional>

namespace kavrit {

inline const QString TQGXEName = QStringLiteral("name");
inline const QString TQGXEAttributes = QStringLiteral("attributes");
inline const QString TQGXESubElements = QStringLiteral("sub-elements");
inline const QString TQGXERootElementName = QStringLiteral("root-element");

// The element's "sub-elements" array, or null.
const Array* subelements(const Dictionary& element);
// The first sub-element dictionary with that name, or null.
const Dictionary* subelementNamed(const Dictionary& element, const QString& name);
// The text of the named sub-element: its last sub-element when that is a string; otherwise
// nothing (logged).
std::optional<QString> textSubelementNamed(const Dictionary& element, const QString& name);

}  // namespace kavrit

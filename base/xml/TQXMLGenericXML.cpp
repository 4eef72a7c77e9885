#include "base/xml/TQXMLGenericXML.h"

#include "base/Log.h"

namespace kavrit {

const Array* subelements(const Dictionary& element) { return element.valueForKey<Array>(TQGXESubElements); }

const Dictionary* subelementNamed(const Dictionary& element, const QString& name) {
    const Array* children = subelements(element);
    if (!children) return nullptr;
    for (const ObjectRef& child : *children) {
        const auto* d = objectCast<const Dictionary>(child.get());
        if (d && d->stringForKey(TQGXEName) == name) return d;
    }
    return nullptr;
}

std::optional<QString> textSubelementNamed(const Dictionary& element, const QString& name) {
    if (const Dictionary* named = subelementNamed(element, name)) {
        if (const Array* children = subelements(*named)) {
            if (const auto* text = objectCast<const String>(children->lastObject().get())) return text->string();
        }
    }
    TQLog_imp(1, QStringLiteral("textSubelementNamed - not a text subelement: %1"), element.description());
    return std::nullopt;
}

}  // namespace kavrit

#pragma once
// The font of glyph runs as a drawing context takes it: an opaque, immutable, reference-counted
// handle made by a drawing back end (the Cairo back end's are made by platform fonts). A context
// draws only the fonts of its own back end; it keeps the handle while it is the state's font. The
// name is the font's PostScript name, for descriptions. Handles may be shared between threads
// and drawn into contexts of different threads at once.

#include "platform/foundation/Object.h"

#include <QString>

#include <utility>

namespace kavrit {

class TQGraphicsFont : public Object {
public:
    const QString& name() const { return name_; }
    QString className() const override { return QStringLiteral("TQGraphicsFont"); }

protected:
    explicit TQGraphicsFont(QString name) : name_(std::move(name)) {}

private:
    QString name_;
};

}  // namespace kavrit

#pragma once
// One line number beside a column: a single-line strike of the number written in the numbering's
// notation and character attributes, at a position whose y is the numbered line's baseline (the
// column sets x). Copies share the strike. Made and drawn by one thread at a time.

#include "strikes/TQLineNumbers.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"

#include <cstdint>

namespace kavrit {

class TQGraphicsContext;
class TQLineNumberingAttributes;
class TQLineStrike;

class TQLineNumberRendering final : public TQLineNumberRenderingBase {
public:
    TQLineNumberRendering(std::uint64_t lineNumber, const TQLineNumberingAttributes& attributes,
                          double verticalPosition);
    TQLineNumberRendering(Ref<TQLineStrike> strike, Point position);
    ~TQLineNumberRendering() override;

    static Ref<TQLineStrike> generateStrikeWithNumber(std::uint64_t number,
                                                      const TQLineNumberingAttributes& attributes);

    Ref<TQLineNumberRendering> copy() const { return makeRef<TQLineNumberRendering>(strike_, position_); }
    Ref<TQLineNumberRenderingBase> copyRendering() const override { return copy(); }
    const TQLineStrike* strike() const { return strike_.get(); }
    Point position() const override { return position_; }
    void setHorizontalPosition(double x) override { position_.x = x; }
    // The strike's size; zero without one.
    Size size() const override;
    // The strike's baseline on the position's y, drawn with render options 4.
    void drawInContext(TQGraphicsContext* context) const override;

    QString className() const override { return QStringLiteral("TQLineNumberRendering"); }

private:
    Ref<TQLineStrike> strike_;
    Point position_;
};

}  // namespace kavrit

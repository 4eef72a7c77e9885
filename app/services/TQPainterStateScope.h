#pragma once
// A QPainter's state saved for the length of a scope and restored however the scope ends (by
// return or by an exception). A scope must be named.

#include <QPainter>

namespace kavrit {

class TQPainterStateScope {
public:
    [[nodiscard]] explicit TQPainterStateScope(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~TQPainterStateScope() { painter_.restore(); }
    TQPainterStateScope(const TQPainterStateScope&) = delete;
    TQPainterStateScope& operator=(const TQPainterStateScope&) = delete;

private:
    QPainter& painter_;
};

}  // namespace kavrit

/*
 * Walks planned pages through their flachtas and columns to the main frame lines and writes one
 * message for each line taller than its column allows. The range function only gathers the
 * per-page results in page order, and both read the pages without changing them.
 */
#include "layout/TQCutLines.h"

#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedFlachta.h"
#include "layout/TQPlannedPage.h"

#include <cmath>
#include <optional>

namespace kavrit {

namespace {

// A height in whole points while a 64-bit count holds it, else in exponent form; nothing for an
// infinite one.
std::optional<QString> pointsText(double points) {
    // NaN also ends here, since llround has no usable result for either.
    if (!std::isfinite(points)) return std::nullopt;
    if (std::fabs(points) < 9.0e18) return QString::number(qint64(std::llround(points)));
    return QString::number(points, 'g', 6);
}

}  // namespace

QStringList TQLinesCutByTheirColumn(const TQPlannedPages& pages, std::int64_t first, std::int64_t last) {
    QStringList cut;
    // Page numbers count from 1 and the vector from 0; the range is not checked here, and first
    // above last gives an empty list.
    for (std::int64_t p = first; p <= last; ++p) cut << TQLinesCutOnPage(*pages[std::size_t(p - 1)], p);
    return cut;
}

QStringList TQLinesCutOnPage(const TQPlannedPage& page, std::int64_t number) {
    QStringList cut;
    for (const Ref<TQPlannedFlachta>& flachta : page.flachtas())
        for (const auto& column : flachta->columns()) {
            const double height = column->columnStatus().fHeight;
            std::uint64_t offset = column->logicalOffset();
            for (const Ref<TQLineStrike>& line : column->mainFrameLines()) {
                // In a 700 pt column a line of 700.4 pt passes, while one of 700.6 pt is reported
                // as 701 pt.
                if (TQLineIsCutByItsColumn(line->lineHeight(), height)) {
                    const QString column = pointsText(height).value_or(QString::number(height));
                    const std::optional<QString> tall = pointsText(line->lineHeight());
                    cut << (tall ? QStringLiteral(
                                       "page %1: the line at text offset %2 is %3 pt tall, cut to its column's %4 pt")
                                       .arg(number)
                                       .arg(offset)
                                       .arg(*tall, column)
                                 : QStringLiteral("page %1: the line at text offset %2 is too tall, cut to its "
                                                  "column's %3 pt")
                                       .arg(number)
                                       .arg(offset)
                                       .arg(column));
                }
                // Uncut lines advance the offset too: from 100, lines of 40 and 25 characters put
                // the third at 165.
                offset += line->logicalLength();
            }
        }
    return cut;
}

}  // namespace kavrit

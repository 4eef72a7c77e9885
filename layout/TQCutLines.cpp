#include "layout/TQCutLines.h"

#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedFlachta.h"
#include "layout/TQPlannedPage.h"

#include <cmath>

namespace kavrit {

QStringList TQLinesCutByTheirColumn(const TQPlannedPages& pages, std::int64_t first, std::int64_t last) {
    QStringList cut;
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
                if (TQLineIsCutByItsColumn(line->lineHeight(), height))
                    cut << QStringLiteral(
                               "page %1: the line at text offset %2 is %3 pt tall, cut to its column's %4 pt")
                               .arg(number)
                               .arg(offset)
                               .arg(qint64(std::llround(line->lineHeight())))
                               .arg(qint64(std::llround(height)));
                offset += line->logicalLength();
            }
        }
    return cut;
}

}  // namespace kavrit

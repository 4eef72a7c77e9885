#pragma once
// What the relayout tests compare: a plan written out line by line, and a flow from nothing of
// the same text to compare it with.

#include "maps/TQDocumentFlow.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPageMap.h"
#include "layout/TQPlannedColumn.h"
#include "layout/TQPlannedFlachta.h"
#include "layout/TQPlannedNoteFrame.h"
#include "layout/TQPlannedPage.h"
#include "layout/TQSimpleGlyphers.h"

#include "strikes/TQCGStrike.h"

#include "model/content/TQTextModel.h"

#include <QStringList>

#include <algorithm>
#include <string>

namespace kavrit {

// Everything the equality compares: pages (number, range start, blank), flachtas (columns,
// height), columns (line range, height), lines (range, height, slop) and note frames.
inline QString planSignature(const TQPlannedPages& pages) {
    QString s;
    for (const Ref<TQPlannedPage>& page : pages) {
        const TQNewPageModel* model = page->pageModel().get();
        s += QStringLiteral("P %1 %2 %3")
                 .arg(model ? model->getPageNumberString() : QString())
                 .arg(model ? model->pageRangeStart() : 0)
                 .arg(page->isBlank());
        // The copy of a header or footer being edited that the page lays out.
        if (model && model->hooterOverride()) s += QStringLiteral(" H \"%1\"").arg(model->hooterOverride()->string());
        s += QLatin1Char('\n');
        for (const Ref<TQPlannedFlachta>& f : page->flachtas()) {
            s += QStringLiteral(" F %1 %2\n").arg(f->columns().size()).arg(f->boundingSize().height, 0, 'f', 3);
            for (const Ref<TQPlannedColumn>& c : f->columns()) {
                s += QStringLiteral("  C %1.%2-%3.%4 %5\n")
                         .arg(c->startLineOffset().location)
                         .arg(c->startLineOffset().secondaryOffset)
                         .arg(c->endLineOffset().location)
                         .arg(c->endLineOffset().secondaryOffset)
                         .arg(c->columnStatus().fAdvance, 0, 'f', 3);
                for (const Ref<TQLineStrike>& l : c->mainFrameLines()) {
                    s += QStringLiteral("   %1+%2 %3 %4")
                             .arg(l->logicalOffset())
                             .arg(l->logicalLength())
                             .arg(l->lineHeight(), 0, 'f', 3)
                             .arg(l->slop(), 0, 'f', 3);
                    // What string glyphs show (page numbers).
                    for (const Ref<TQStrike>& word : l->strikes())
                        if (const auto* run = objectCast<const TQCGStrike>(word.get()))
                            if (const auto* g = dynamic_cast<const TQStringGlyphGlypher*>(&run->glypher()))
                                s += QStringLiteral(" \"%1\"").arg(g->string());
                    s += QLatin1Char('\n');
                }
                for (const Ref<TQPlannedNoteFrame>& n : c->plannedNoteFrames())
                    s += QStringLiteral("   N %1 %2 %3\n")
                             .arg(n->logicalOffset())
                             .arg(n->chunks().size())
                             .arg(n->totalHeight(), 0, 'f', 3);
            }
        }
    }
    return s;
}

// Empty when equal, else the first differing line of each with its line number.
inline std::string firstDifference(const QString& cached, const QString& cold) {
    const QStringList a = cached.split(QLatin1Char('\n')), b = cold.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QString(), y = i < b.size() ? b[i] : QString();
        if (x != y) return QStringLiteral("line %1: cached \"%2\" cold \"%3\"").arg(i).arg(x, y).toStdString();
    }
    return {};
}

// The plan of a flow from nothing on A4, with the header or footer being edited when given.
inline QString coldSignature(const TQTextModel& model, const TQEditableHooter& editableHooter = {}) {
    TQPageMap map;
    map.setPaperSize(MakeSize(595, 842), false);
    TQDocumentFlow flow(model, map);
    return planSignature(flow.flowUntilSettled({.editableHooter = editableHooter}));
}

}  // namespace kavrit

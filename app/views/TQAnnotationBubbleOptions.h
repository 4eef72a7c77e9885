#pragma once
// The header lines of the annotation bubbles every page view shares: the author's name and the
// date, each on unless the standard defaults say otherwise. Whoever stores a change emits
// changed, and every page view makes its pane again. Main thread only.
#include <QObject>
#include <QString>

namespace kavrit {

inline const QString kTQShowAnnotationBubbleUserName = QStringLiteral("TQShowAnnotationBubbleUserName");
inline const QString kTQShowAnnotationBubbleDates = QStringLiteral("TQShowAnnotationBubbleDates");

class TQAnnotationBubbleOptions final : public QObject {
    Q_OBJECT

public:
    static TQAnnotationBubbleOptions& shared();

signals:
    void changed();
};

}  // namespace kavrit

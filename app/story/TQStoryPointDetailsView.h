#pragma once
// The line of details under a story point row: the importance mark, the characters' and locations'
// names and the time, each after its icon. When the line does not fit, the longest name list loses
// its last name step by step (shown with "..."), then whole lists go; the importance and the time
// always stay. White while the row is drawn selected. Main thread only.

#include "app/story/TQStoryPointBrowserController.h"

#include <QFont>
#include <QWidget>

namespace kavrit {

class TQStoryPointDetailsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 26;
    static constexpr double kIconWidth = 12;
    static constexpr double kTextGap = 6;
    static constexpr double kEntryGap = 9;

    explicit TQStoryPointDetailsView(QWidget* parent = nullptr);

    void setStoryPoint(Ref<const TQStoryPoint> point) { point_ = std::move(point); }
    void setStory(Ref<const TQStory> story) { story_ = std::move(story); }
    // The entries as drawn at the width.
    std::vector<TQStoryPointDetailsEntry> entriesForWidth(double width) const;
    // The entries' width: icons, texts after a 6-point gap, 9 between entries.
    double widthOfEntries(const std::vector<TQStoryPointDetailsEntry>& entries) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool drawSelected() const;

    Ref<const TQStoryPoint> point_;
    Ref<const TQStory> story_;
    QFont font_;
};

}  // namespace kavrit

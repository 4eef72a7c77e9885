#pragma once
// TQLoadFindActionPanel: the modal dialog in which the user picks a stored find action to load into
// the find strip. A find set popup limits the list to one set's actions ("None": every saved
// action), a filter keeps the actions whose name, comment, find or replace text holds it (case
// ignored); Load (or a double click) ends it with the current action, Load is enabled only with one.
//
// TQFindSetProgressDisplay: the progress well of a find set run: the well, a translucent bar
// filling progress percent of its inner width while a run is in process, a bold caption above and
// a detail line below. Each setter repaints only when its value changed (the progress only while
// in process); repaints() counts them.
// Main thread only.

#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kavrit {

class TQFindActionManager;
class TQFindSetManager;
class TQFindSetPopup;

class TQLoadFindActionPanel final : public QDialog {
    Q_OBJECT
public:
    TQLoadFindActionPanel(TQFindActionManager& actions, TQFindSetManager& sets, QWidget* parent = nullptr);

    void setFindActionID(const QString& identifier);
    const QString& findActionID() const { return findActionID_; }
    // Null or empty: every saved action.
    void setFindSetID(const QString& identifier);
    const QString& findSetID() const { return findSetID_; }
    void setFilter(const QString& filter);
    // The listed identifiers, in the source's order.
    const std::vector<QString>& findActionsList();
    // Modal; true when the user chose Load.
    bool run();

    QListWidget& list() const { return *list_; }
    QLineEdit& filterField() const { return *filterField_; }
    TQFindSetPopup& findSetPopup() const { return *setPopup_; }
    QPushButton& loadButton() const { return *load_; }

private:
    void reload();
    void adjust();
    void selectCurrentFindAction();
    void validateFindActionSelection();
    void selectionChanged();

    TQFindActionManager& actions_;
    TQFindSetManager& sets_;
    QString findActionID_;
    QString findSetID_;
    QString filter_;
    std::vector<QString> listed_;
    bool listValid_ = false;
    bool reloading_ = false;
    QListWidget* list_ = nullptr;
    QLineEdit* filterField_ = nullptr;
    TQFindSetPopup* setPopup_ = nullptr;
    QPushButton* load_ = nullptr;
};

class TQFindSetProgressDisplay final : public QWidget {
    Q_OBJECT
public:
    explicit TQFindSetProgressDisplay(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    void setDetail(const QString& detail);
    // Percent, 0 to 100.
    void setProgress(double progress);
    void setInProcess(bool flag);
    const QString& caption() const { return caption_; }
    const QString& detail() const { return detail_; }
    double progress() const { return progress_; }
    bool inProcess() const { return inProcess_; }
    // The bar's rectangle: the inner bounds, progress percent of their width.
    QRectF barRect() const;
    std::uint64_t repaints() const { return repaints_; }

    QSize sizeHint() const override { return {496, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void redraw();

    QString caption_;
    QString detail_;
    double progress_ = 50.0;
    bool inProcess_ = false;
    std::uint64_t repaints_ = 0;
};

}  // namespace kavrit

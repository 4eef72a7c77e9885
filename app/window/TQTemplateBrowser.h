#pragma once
// The template browser: a source list of template folders under the headers "Default" and
// "Custom Templates" beside a grid of the selected folder's templates drawn as tiles.
// `TQFileBrowser` is the grid (a flipped view: row 0 at the top, a 10-point left margin),
// `TQFileBrowserController` joins it to the source list and tells its delegate.
//
// Main thread only.

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class QListWidget;
class QScrollArea;
class QSplitter;

namespace kavrit {

class TQTemplateManager;

// One template tile: id, name, description and preview.
class TQFileBrowserItem {
public:
    static QSizeF itemSize() { return {196, 226}; }
    static QSizeF imageLimitsSize() { return {160, 160}; }

    TQFileBrowserItem(QString itemID, QString itemName, QString itemDescription, QImage image = {},
                      bool imageIsCustom = false);
    // Name, description and preview from the template manager.
    static TQFileBrowserItem fromTemplateID(const QString& templateID, TQTemplateManager& manager);

    const QString& itemID() const { return itemID_; }
    const QString& itemName() const { return itemName_; }
    const QString& itemDescription() const { return itemDescription_; }
    const QImage& image() const { return image_; }
    bool imageIsCustom() const { return imageIsCustom_; }

    void drawInRect(QPainter& painter, const QRectF& rect, bool selected) const;

private:
    QString itemID_;
    QString itemName_;
    QString itemDescription_;
    QImage image_;
    bool imageIsCustom_;
};

struct TQFileBrowserSubfolder {
    QString subfolderID;
    QString localizedName;
    std::vector<TQFileBrowserItem> templateItems;
};

class TQFileBrowser;

class TQFileBrowserDataSource {
public:
    virtual ~TQFileBrowserDataSource() = default;
    virtual std::uint64_t numberOfItemsInFileBrowser(TQFileBrowser& browser) = 0;
    virtual const TQFileBrowserItem* fileBrowserItemAtIndex(TQFileBrowser& browser, std::int64_t index) = 0;
    virtual void selectedItemChangedInFileBrowser(TQFileBrowser& browser) = 0;
    virtual void doubleClickedItem(TQFileBrowser& browser) = 0;
};

// The grid. Its width follows its scroll area's viewport less 10 points.
class TQFileBrowser final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLeftMargin = 10;

    explicit TQFileBrowser(QWidget* parent = nullptr);

    // The whole number of items that fit, at least 1.
    static int numOfItemsPerRowForWidth(double width);

    void setDataSource(TQFileBrowserDataSource* dataSource) { dataSource_ = dataSource; }
    TQFileBrowserDataSource* dataSource() const { return dataSource_; }
    // The system beep unless replaced.

    void reloadData();
    std::uint64_t numberOfItems() const { return numberOfItems_; }
    std::int64_t selectedItemIndex() const { return selectedItem_; }
    // Stores and redraws without telling the data source; ignores an index past the items.
    void setSelectedItemIndex(std::int64_t index);
    // Stores, redraws, scrolls when asked and tells the data source.
    void selectItemWithIndex(std::int64_t index, bool scroll = true);
    void scrollToShowSelection();
    void adjustSize();
    QRectF itemRectForItemIndex(std::int64_t index) const;
    // -1 for a point in no item.
    std::int64_t hitTestItemAtPoint(const QPointF& point) const;
    // Row and column steps of the arrow keys; beeps at the edges.
    void adjustSelectionRow(int rowStep, int columnStep);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QScrollArea* enclosingScrollArea() const;
    int itemsPerRow() const;

    TQFileBrowserDataSource* dataSource_ = nullptr;
    std::uint64_t numberOfItems_ = 0;
    std::int64_t selectedItem_ = -1;
};

class TQFileBrowserController;

class TQFileBrowserControllerDelegate {
public:
    virtual ~TQFileBrowserControllerDelegate() = default;
    virtual void fileBrowserSelectionChanged(TQFileBrowserController& controller) = 0;
    virtual void fileBrowserDidDoubleClickItem(TQFileBrowserController& controller) = 0;
};

// The source list and the grid in a splitter. Rows: the header "Default", the folder of all
// templates, the built-in folders, the header "Custom Templates", the user folders. Reloads on
// the manager's templateFolderChanged and keeps the selected template selected.
class TQFileBrowserController final : private TQFileBrowserDataSource {
public:
    using SourceListRow = std::variant<QString, TQFileBrowserSubfolder>;

    explicit TQFileBrowserController(TQTemplateManager& manager, QWidget* parent = nullptr);
    ~TQFileBrowserController() override;

    void setDelegate(TQFileBrowserControllerDelegate* delegate) { delegate_ = delegate; }
    QSplitter* splitView() const { return splitView_; }
    TQFileBrowser& fileBrowser() const { return *fileBrowser_; }
    QListWidget& folderTable() const { return *folderTable_; }
    const std::vector<SourceListRow>& sourceListItems() const { return sourceListItems_; }

    void reloadData();
    void focusOnBrowser();
    const TQFileBrowserSubfolder* selectedSubfolder() const;
    const TQFileBrowserItem* selectedItem() const;
    // Empty without a selection.
    QString selectedItemID() const;
    QString selectedSubfolderID() const;
    // Without a folder id it comes from the item id ("SOURCE:FOLDER/NAME"); unknown ids fall
    // back to the first folder and its first item.
    void selectItemWithID(const QString& itemID, const QString& subfolderID = {});
    // The row a click on a proposed row selects: that row or the first folder after it; -1.
    std::int64_t filterNewSelection(std::int64_t proposedRow) const;
    void selectSourceListRow(std::int64_t row);

    static constexpr double kRowHeight = 27;
    static constexpr double kMinimumSourceListWidth = 110;
    static constexpr double kMinimumBrowserWidth = 150;
    double optimalSourceListWidth();
    // The divider position a drag proposes, snapped and limited.
    double constrainSplitPosition(double proposed);
    // The source list width kept on a resize.
    double constrainedSourceListWidth(double width) const;

private:
    std::uint64_t numberOfItemsInFileBrowser(TQFileBrowser& browser) override;
    const TQFileBrowserItem* fileBrowserItemAtIndex(TQFileBrowser& browser, std::int64_t index) override;
    void selectedItemChangedInFileBrowser(TQFileBrowser& browser) override;
    void doubleClickedItem(TQFileBrowser& browser) override;
    void templatesFolderDidChange();
    void sourceListSelectionChanged();

    TQTemplateManager& manager_;
    TQFileBrowserControllerDelegate* delegate_ = nullptr;
    QSplitter* splitView_;
    QListWidget* folderTable_;
    QScrollArea* scrollArea_;
    TQFileBrowser* fileBrowser_;
    std::vector<SourceListRow> sourceListItems_;
    double optimalSourceListWidth_ = -1;
    bool filtering_ = false;
};

}  // namespace kavrit

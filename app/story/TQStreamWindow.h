#pragma once
// The note streams sheet of a document: a window-modal dialog over a TQStreamChangeSession. The
// list shows each stream's name and Ctrl+Alt shortcut letter; the controls beside it show the
// current stream's effective settings (its override, else its note style's) and write overrides
// into the session's copy of it; the three document-wide settings write into the session. Nothing
// reaches the document: its owner applies the session when endSession answers true (OK). The
// preset buttons change the note styles of the style set at once, whatever the sheet ends with.
//
// The list never lacks a selection while a session runs. Rows are reordered by dragging one row
// between two others; the drag carries the window's token and the row, and drops from elsewhere,
// of several rows or out of range are refused. Controls carry object names for the programs that
// drive them. Main thread only.

#include "document/TQStreamChangeSession.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Object.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QMimeData;
class QPushButton;
class QTableView;

namespace kavrit {

class TQCharacterAttributesButton;
class TQColorSwatchButton;
class TQEnumChoicePopupBase;
class TQLineThicknessCombo;
class TQMeasureUnitFormatter;
class TQNoteNoteSymbolFormatPopup;
class TQParagraphAttributesButton;
class TQReferenceNoteSymbolFormatPopup;
class TQStrokeTypePopup;
class TQStyleNameCombo;
class TQStyleSet;

class TQStreamWindow;

// The list's rows: the session's streams, name and shortcut.
class TQNoteStreamListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    static inline const QString kDragType = QStringLiteral("application/x-tqnotestreamdragdata");
    enum Column { NameColumn = 0, ShortcutColumn = 1 };

    explicit TQNoteStreamListModel(TQStreamWindow& window);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    QStringList mimeTypes() const override { return {kDragType}; }
    // Only one row: several are refused (null).
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    // The row a drag of this window carries; none for another window's or a malformed one.
    std::optional<int> draggedRow(const QMimeData* data) const;

    TQStreamWindow& window_;
};

class TQStreamWindow final : public QDialog {
    Q_OBJECT
public:
    // Answers whether the user agreed (the shortcut clash question); a message box unless replaced.
    using Question = std::function<bool(const QString& title, const QString& message, const QString& agree)>;

    explicit TQStreamWindow(QWidget* documentWindow = nullptr);
    ~TQStreamWindow() override;

    // A new session on the sheet: the list reloaded, its first row current, one "note configure"
    // use counted. The style set is the session's, which the preset buttons change in place.
    void startSession(TQStreamChangeSession* session, TQStyleSet* styleSet);
    // Forgets the session; true when it ended with OK.
    bool endSession();
    // Shows the sheet over the document window until OK or Cancel; then stores the style sets.
    // Answers what endSession would.
    bool runSession();

    TQStreamChangeSession* session() const { return session_; }
    TQNoteStream* currentStream() const { return currentStream_; }
    int currentRow() const;
    TQStyleSet* styleSet() const { return styleSet_; }

    void setQuestion(Question question) { question_ = std::move(question); }

    // ---- Actions
    void addStream();
    void deleteStream();
    void selectRow(int row);
    // The shortcut of the row's stream: "" clears it; a letter another stream uses asks first.
    void setShortcutAtRow(int row, const QString& shortcut);
    void setNameAtRow(int row, const QString& name);
    // Moves the row's stream before the row dropped above (rows counted before the move).
    void moveRow(int from, int to);
    void savePreset();
    void newPreset();
    void deletePreset();
    void presetChosen();
    void ok();
    void cancel();

    // The controls, by their role.
    struct Controls {
        QTableView* streamList = nullptr;
        QPushButton* addStream = nullptr;
        QPushButton* deleteStream = nullptr;
        TQStyleNameCombo* styleNameCombo = nullptr;
        QPushButton* savePreset = nullptr;
        QPushButton* newPreset = nullptr;
        QPushButton* deletePreset = nullptr;
        QCheckBox* markNotesOnScreen = nullptr;
        QCheckBox* markNotesOnPrint = nullptr;
        QLineEdit* heightLimit = nullptr;
        TQEnumChoicePopupBase* notePosition = nullptr;
        TQEnumChoicePopupBase* indexingType = nullptr;
        QCheckBox* maySeparate = nullptr;
        TQEnumChoicePopupBase* maySplit = nullptr;
        QLineEdit* startAtIndex = nullptr;
        TQEnumChoicePopupBase* separatorPlacement = nullptr;
        TQStrokeTypePopup* separatorLineType = nullptr;
        TQLineThicknessCombo* separatorThickness = nullptr;
        QLineEdit* separatorWidth = nullptr;
        TQColorSwatchButton* separatorColor = nullptr;
        QLineEdit* spaceAboveSeparator = nullptr;
        QLineEdit* spaceBelowSeparator = nullptr;
        TQEnumChoicePopupBase* referenceSymbolType = nullptr;
        TQReferenceNoteSymbolFormatPopup* referenceSymbolFormat = nullptr;
        TQCharacterAttributesButton* referenceSymbolAttributes = nullptr;
        QCheckBox* referenceSymbolSuperscript = nullptr;
        TQEnumChoicePopupBase* noteSymbolType = nullptr;
        TQNoteNoteSymbolFormatPopup* noteSymbolFormat = nullptr;
        TQCharacterAttributesButton* noteSymbolAttributes = nullptr;
        QCheckBox* noteSymbolSuperscript = nullptr;
        TQCharacterAttributesButton* noteTextCharacterAttributes = nullptr;
        TQParagraphAttributesButton* noteTextParagraphAttributes = nullptr;
        QPushButton* ok = nullptr;
        QPushButton* cancel = nullptr;
    };
    const Controls& controls() const { return c_; }
    TQNoteStreamListModel& listModel() const { return *list_; }
    // What a drag of this window carries to tell it from another's.
    const QString& dragToken() const { return token_; }

    // Every control from the session and the current stream.
    void adjustToCurrentStream();

protected:
    void reject() override { cancel(); }

private:
    void build();
    void makeCurrent(int row);
    // One override written on the current stream, then the controls shown again.
    void setOverride(const ObjectRef& value, const QString& key);
    std::optional<double> numberIn(QLineEdit* field, bool withUnit) const;
    void finish(bool ok);

    // ---- Control actions
    void heightLimitEdited();
    void markingToggled();
    void positionChosen();
    void indexingTypeChosen();
    void startAtIndexEdited();
    void maySeparateToggled();
    void maySplitChosen();
    void separatorPlacementChosen();
    void separatorLineTypeChosen();
    void separatorThicknessChosen();
    void separatorWidthEdited();
    void separatorColorChosen();
    void spaceEdited(bool above);
    void referenceTypeChosen();
    void referenceFormatChosen();
    void referenceAttributesChosen();
    void referenceSuperscriptToggled();
    void symbolTypeChosen();
    void symbolFormatChosen();
    void symbolAttributesChosen();
    void symbolSuperscriptToggled();
    void textCharacterAttributesChosen();
    void textParagraphAttributesChosen();

    Controls c_;
    std::unique_ptr<TQNoteStreamListModel> list_;
    std::unique_ptr<TQMeasureUnitFormatter> formatter_;
    TQStreamChangeSession* session_ = nullptr;
    TQStyleSet* styleSet_ = nullptr;
    TQNoteStream* currentStream_ = nullptr;
    bool sessionOK_ = false;
    bool adjusting_ = false;
    QString token_;
    Question question_;
    ObserverToken unitsObserver_;
};

}  // namespace kavrit

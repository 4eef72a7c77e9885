#pragma once
// What every open document answers: a refresh of its rendering (a preference every document
// draws by changed) and the application's autosave and backup timers. Whoever asks emits; each
// document connects while it lives. Main thread only.
#include <QObject>

namespace kavrit {

class TQAllDocuments final : public QObject {
    Q_OBJECT

public:
    static TQAllDocuments& shared();

signals:
    void refreshRequested();
    // Timed autosave: titled, changed documents save (autosave mode 2).
    void autosaveDue();
    void autoBackupDue();
};

}  // namespace kavrit

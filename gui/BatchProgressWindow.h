#pragma once
// The window that shows how far a long batch of sentences has come, with
// Annuler to stop it (Esc too). It appears only once the batch has lasted
// half a second; until then the owner just repaints. Either is repainted
// twenty times a second at most, and a short batch not at all. The window
// takes no focus: the keys typed meanwhile are kept and handed to the owner
// once the batch has ended (KeptKeys.h).

#include <QElapsedTimer>
#include <QtGlobal>

#include <memory>

class QProgressBar;
class QProgressDialog;
class QWidget;

class BatchProgressWindow {
public:
    explicit BatchProgressWindow(QWidget* owner);
    ~BatchProgressWindow();

    // Hears of `done` sentences made out of `total`; false once the user
    // pressed Annuler or Esc.
    bool Report(qint32 done, qint32 total);

    // The batch has ended: the window goes. The kept keys are handed on
    // when this object goes, once the owner has written the batch.
    void Close();

private:
    void ShowCount(qint32 done);

    QWidget* owner_;
    QElapsedTimer clock_;
    qint64 lastRepaint_ = 0;  // on clock_
    std::unique_ptr<QProgressDialog> dialog_;
    QProgressBar* bar_ = nullptr;  // the dialog's
};

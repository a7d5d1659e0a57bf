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
    // pressed Annuler or Esc, or the system asked the program to end. The
    // same is looked at while a statement runs long: given up then, the
    // statement is stopped.
    bool Report(qint32 done, qint32 total);

    // The batch has ended: the window goes. The kept keys are handed on
    // when this object goes, once the owner has written the batch.
    void Close();

private:
    // Shows the window once due, repaints, and takes Annuler and Esc;
    // false once the batch is given up.
    bool Look(qint32 done, qint32 total);
    void ShowCount(qint32 done, qint32 total);
    void FixSize();
    void TellScreenReader();

    QWidget* owner_;
    QElapsedTimer clock_;
    qint64 lastRepaint_ = 0;  // on clock_
    qint32 done_ = 0;
    qint32 total_ = 0;  // 0 until the count is known
    std::unique_ptr<QProgressDialog> dialog_;
    QProgressBar* bar_ = nullptr;  // the dialog's
};

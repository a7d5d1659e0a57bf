#include "BatchProgressWindow.h"

#include "BatchProgress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>

namespace {

constexpr qint64 kShowAfterMilliseconds = 500;
// Repainting after every sentence would cost more than the sentences: a
// batch of 1,000 took two and a half times as long. Twenty times a second
// looks as smooth.
constexpr qint64 kRepaintEveryMilliseconds = 50;

}  // namespace

BatchProgressWindow::BatchProgressWindow(QWidget* owner) : owner_(owner) { clock_.start(); }

BatchProgressWindow::~BatchProgressWindow() = default;

void BatchProgressWindow::ShowCount(qint32 done)
{
    // The count so far: "1 phrase sur 40", "2 phrases sur 40".
    bar_->setFormat(BatchProgressText(done, dialog_->maximum()));
    dialog_->setValue(done);
}

bool BatchProgressWindow::Report(qint32 done, qint32 total)
{
    const qint64 now = clock_.elapsed();
    if (now - lastRepaint_ < kRepaintEveryMilliseconds)
        return !dialog_ || !dialog_->wasCanceled();
    lastRepaint_ = now;
    if (!dialog_ && now >= kShowAfterMilliseconds && done < total) {
        dialog_ = std::make_unique<QProgressDialog>(owner_);
        dialog_->setObjectName(QStringLiteral("dlgProgression"));
        dialog_->setWindowTitle(QStringLiteral("Tamberlune generator"));
        dialog_->setLabelText(QStringLiteral("Génération des phrases…"));
        dialog_->setCancelButtonText(QStringLiteral("Annuler"));
        bar_ = new QProgressBar;
        dialog_->setBar(bar_);
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        dialog_->setRange(0, total);
        ShowCount(done);
        dialog_->show();
    }
    if (!dialog_) {
        // Not yet worth a window: repaint, take no input.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }
    ShowCount(done);
    // The dialog is modal: only its Annuler and its own repainting get
    // through to the program.
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}

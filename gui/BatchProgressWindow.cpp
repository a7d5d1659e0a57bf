#include "BatchProgressWindow.h"

#include "BatchProgress.h"
#include "BusyCursor.h"
#include "KeptKeys.h"
#include "SessionEnd.h"
#include "StatementActivity.h"
#include "Twips.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace {

constexpr qint64 kShowAfterMilliseconds = 500;
// Repainting after every sentence would cost more than the sentences: a
// batch of 1,000 took two and a half times as long. Twenty times a second
// looks as smooth.
constexpr qint64 kRepaintEveryMilliseconds = 50;
// The bar is at least this wide beside the longest count, the batch's
// largest; and the window's margins.
constexpr int kUsefulBarTwips = 3000;
constexpr int kMarginTwips = 180;
constexpr qint32 kLongestCount = 32766;

}  // namespace

BatchProgressWindow::BatchProgressWindow(QWidget* owner) : owner_(owner)
{
    clock_.start();
    // A statement that runs long (the reset of a long list, the first
    // reading of a type's words) shows the window and takes Annuler too.
    BusyCursor::WhileStatementsRun([this] {
        if (!Look(done_, total_))
            StatementActivity::AskStop(true);
    });
}

BatchProgressWindow::~BatchProgressWindow()
{
    BusyCursor::WhileStatementsRun({});
    StatementActivity::AskStop(false);
    Close();
    // The program is ending: nothing more is typed into it.
    if (!Platform::SessionEndAsked())
        HandKeptKeys(owner_);
}

void BatchProgressWindow::Close()
{
    if (!dialog_)
        return;
    dialog_.reset();
    bar_ = nullptr;
    // The window system may have given the progress window the focus all
    // the same: it goes back to the owner, where the kept keys go.
    if (owner_)
        owner_->window()->activateWindow();
}

void BatchProgressWindow::FixSize()
{
    // Wide enough for the whole title, which the window system draws in a
    // font of its own beside an icon and its buttons (twice its width in
    // the program's font leaves them room), and for a bar of useful width
    // beside the longest count, where a style writes the count beside the
    // bar rather than in it. Fixed: nothing in it gains from more room.
    const QFontMetrics windowFont(dialog_->font());
    const QFontMetrics barFont(bar_->font());
    const int title = 2 * windowFont.horizontalAdvance(dialog_->windowTitle());
    const int barAndCount = TwipsToPixels(kUsefulBarTwips)
        + barFont.horizontalAdvance(BatchProgressText(kLongestCount, kLongestCount)) + 2 * TwipsToPixels(kMarginTwips);
    const QSize hint = dialog_->sizeHint();
    dialog_->setFixedSize(std::max({hint.width(), title, barAndCount}), hint.height());
}

void BatchProgressWindow::TellScreenReader()
{
    // The window takes no focus (the keys are kept for the owner), so no
    // window system event tells a screen reader of it: the bar is named
    // after what runs and given to it as the place of the focus, so that
    // it says a batch has started, and reads the count so far when asked.
    bar_->setAccessibleName(dialog_->labelText());
    QAccessibleEvent focus(bar_, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void BatchProgressWindow::ShowCount(qint32 done, qint32 total)
{
    // Until the count is known (the reset runs first), the bar only moves.
    if (total <= 0) {
        dialog_->setRange(0, 0);
        return;
    }
    if (dialog_->maximum() != total)
        dialog_->setRange(0, total);
    // The count so far: "1 phrase sur 40", "2 phrases sur 40".
    bar_->setFormat(BatchProgressText(done, total));
    dialog_->setValue(done);
}

bool BatchProgressWindow::Report(qint32 done, qint32 total)
{
    done_ = done;
    total_ = total;
    return Look(done, total);
}

bool BatchProgressWindow::Look(qint32 done, qint32 total)
{
    // The system asked the program to end: the batch is given up as
    // Annuler gives it up.
    if (Platform::SessionEndAsked())
        return false;
    const qint64 now = clock_.elapsed();
    if (now - lastRepaint_ < kRepaintEveryMilliseconds)
        return !dialog_ || !dialog_->wasCanceled();
    lastRepaint_ = now;
    if (!dialog_ && now >= kShowAfterMilliseconds && (total <= 0 || done < total)) {
        dialog_ = std::make_unique<QProgressDialog>(owner_);
        dialog_->setObjectName(QStringLiteral("dlgProgression"));
        dialog_->setWindowTitle(QStringLiteral("Tamberlune generator"));
        dialog_->setLabelText(QStringLiteral("Génération des phrases…"));
        bar_ = new QProgressBar;
        dialog_->setBar(bar_);
        // Not modal, and never active: the keys stay with the owner's
        // window, where they are kept, and nothing else of the program can
        // be reached while the batch lets events through.
        dialog_->setWindowModality(Qt::NonModal);
        dialog_->setAttribute(Qt::WA_ShowWithoutActivating);
        // A title and a close button (which gives the batch up), as the
        // program's other fixed windows have.
        dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                | Qt::WindowCloseButtonHint | Qt::WindowDoesNotAcceptFocus);
        auto* annuler = new QPushButton(QStringLiteral("Annuler"));
        annuler->setFocusPolicy(Qt::NoFocus);
        dialog_->setCancelButton(annuler);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        ShowCount(done, total);
        FixSize();
        dialog_->show();
        TellScreenReader();
    }
    if (!dialog_) {
        // Not yet worth a window: repaint, take no input.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }
    ShowCount(done, total);
    // Only Annuler, Esc and the repainting get through to the program; the
    // other keys are kept for after the batch.
    {
        QProgressDialog* dialog = dialog_.get();
        const KeyKeeper keeper(dialog, [dialog] { dialog->cancel(); });
        QCoreApplication::processEvents();
    }
    return !dialog_->wasCanceled() && !Platform::SessionEndAsked();
}

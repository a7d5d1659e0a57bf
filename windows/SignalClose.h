#pragma once
// Ending the program when the system asks it to: at logout (SIGHUP), on
// `kill` (SIGTERM) and on Ctrl+C in a terminal (SIGINT). The main window is
// closed as its close button closes it, so the word file is closed once,
// by its Unload. Open message boxes and modal windows are closed first,
// each as its close button would: a confirmation is answered No, a long
// batch is stopped. The main window closes only once no handler is under
// way, so the file is never closed beneath a running statement.
//
// The signal handler only writes one byte into a socket pair; the reading
// end wakes the event loop, which does the closing as ordinary program
// code. A signal that was ignored when the program started (nohup) stays
// ignored.

#include <QObject>
#include <QPointer>
#include <QWidget>

class QSocketNotifier;

class SignalClose : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; they are restored when this object goes.
    explicit SignalClose(QObject* parent = nullptr);
    ~SignalClose() override;
    SignalClose(const SignalClose&) = delete;
    SignalClose& operator=(const SignalClose&) = delete;

    // The window whose closing ends the program. Until there is one, a
    // signal only closes what is modal (the start failure box, after which
    // the program ends); the window is closed once it is there.
    void SetMainWindow(QWidget* window);

private slots:
    void OnSignal();
    void CloseNext();

private:
    QSocketNotifier* notifier_ = nullptr;
    QPointer<QWidget> mainWindow_;
    int modalsClosed_ = 0;
    bool closeWanted_ = false;
};

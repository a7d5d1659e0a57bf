#pragma once
// Ending the program when the system asks it to: at logout (SIGHUP), on
// `kill` (SIGTERM) and on Ctrl+C in a terminal (SIGINT). The main window is
// closed as its close button closes it, so the word file is closed once,
// by its Unload. Open message boxes and modal windows are closed first,
// each as its close button would: a confirmation is answered No, a long
// batch is stopped. The main window closes only once no handler is under
// way, so the file is never closed beneath a running statement.
//
// The system's request reaches the event loop through the platform layer,
// and the closing is done as ordinary program code. A request that was
// ignored when the program started (nohup) stays ignored.

#include "SessionEnd.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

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
    std::unique_ptr<Platform::SessionEndWatch> watch_;
    QPointer<QWidget> mainWindow_;
    int modalsClosed_ = 0;
    bool closeWanted_ = false;
};

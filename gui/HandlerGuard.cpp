/*
 * Runs a handler's work and turns the std::exception failures it throws into one message box,
 * taking the busy cursor away on each of these paths. The result is true only when the work ran to
 * its end; a batch given up or a stopped statement gives false without a box.
 */
#include "HandlerGuard.h"

#include "AdoError.h"
#include "BatchProgress.h"
#include "BusyCursor.h"
#include "FrenchText.h"
#include "Prompter.h"
#include "SentenceCount.h"

#include <QString>

#include <new>

namespace {

// A count rather than a flag: with one handler running inside another, the inner end brings 2 back
// to 1 and HandlerRunning stays true.
int handlersRunning = 0;

struct Running {
    Running() { ++handlersRunning; }
    ~Running() { --handlersRunning; }
    // A copy would lower the count at its end without having raised it.
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

}  // namespace

bool HandlerRunning() { return handlersRunning > 0; }

bool RunHandler(const std::function<void()>& work)
{
    // Lives until the return, so HandlerRunning is still true while the error box is open.
    const Running running;
    QString message;
    try {
        work();
        BusyCursor::HandlerEnded();
        return true;
    } catch (const BatchCancelled&) {
        BusyCursor::HandlerEnded();
        return false;
    } catch (const ADODB::AdoError& error) {
        // Stopped in its middle, as the batch given up or the end asked
        // stop it: undone, and no failure either.
        if (error.Kind() == ADODB::ErrorKind::Stopped) {
            BusyCursor::HandlerEnded();
            return false;
        }
        message = ADODB::UserText(error);
    } catch (const CountTextError&) {
        // CountTextError is a std::runtime_error: caught after std::exception, it would get the
        // general text instead of its own.
        message = CountTextError::UserText();
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Mémoire insuffisante pour terminer l'opération.");
    } catch (const std::exception& error) {
        message = FrenchText::Punctuated(QStringLiteral("Erreur inattendue : ")) + QString::fromLocal8Bit(error.what());
    }
    // The box comes with the ordinary cursor.
    BusyCursor::HandlerEnded();
    MsgBox(message, vbExclamation, QStringLiteral("Erreur"));
    return false;
}

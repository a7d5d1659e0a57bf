/*
 * Catches what a handler's work throws and turns it into a warning box and a false result.
 */
#include "HandlerGuard.h"

#include "AdoError.h"
#include "Prompter.h"
#include "SentenceCount.h"

#include <QString>

#include <new>

bool RunHandler(const std::function<void()>& work)
{
    const QString title = QStringLiteral("Erreur");
    try {
        work();
        return true;
    } catch (const ADODB::AdoError& error) {
        MsgBox(ADODB::UserText(error), vbExclamation, title);
    } catch (const CountTextError&) {
        MsgBox(CountTextError::UserText(), vbExclamation, title);
    } catch (const std::bad_alloc&) {
        // Must stay ahead of std::exception, its base class: the first matching catch wins, and
        // the general text would show instead.
        MsgBox(QStringLiteral("Mémoire insuffisante pour terminer l'opération."), vbExclamation, title);
    } catch (const std::exception& error) {
        MsgBox(QStringLiteral("Erreur inattendue : ") + QString::fromLocal8Bit(error.what()), vbExclamation, title);
    }
    return false;
}

#include "TextBoxKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

class AltLetterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        // AltGr comes as a modifier of its own on X11, and as Ctrl+Alt on
        // Windows: both type their character.
        const bool altAlone = (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
        const QString text = key->text();
        if (altAlone && !text.isEmpty() && text.at(0).isPrint())
            return true;  // swallowed: a menu access key that matched nothing
        return QObject::eventFilter(watched, event);
    }
};

AltLetterFilter* Filter()
{
    static AltLetterFilter* filter = new AltLetterFilter(QCoreApplication::instance());
    return filter;
}

}  // namespace

void IgnoreAltLetters(QWidget* textBox) { textBox->installEventFilter(Filter()); }

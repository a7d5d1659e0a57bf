#include "KeptKeys.h"

#include "HandlerGuard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <memory>

// The toolkit's own way to offer a key to the shortcuts before it reaches
// the focus, as the window system's keys are (the one its test library
// uses): true when a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace {

// How long the hand-over waits for the window to be active again, so that
// its shortcuts answer, and how often it looks.
constexpr qint64 kActivationWaitMilliseconds = 1000;
constexpr int kActivationLookMilliseconds = 10;

std::deque<std::unique_ptr<QKeyEvent>> kept;
int keepers = 0;
bool handing = false;

// While the window is being made active again: the keys typed meanwhile
// are kept after the others.
struct ActivationWait {
    QPointer<QWidget> window;
    QElapsedTimer clock;
    std::unique_ptr<KeyKeeper> keeper;
};
std::unique_ptr<ActivationWait> waiting;

// A click, or what else a pointer brings: a turn of the wheel, a menu of
// the context, a touch, a text dragged from another program and dropped.
bool IsPointerInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

bool IsEscape(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Whether `watched` is `widget`'s window or a widget in it.
bool Within(const QObject* watched, const QWidget* widget)
{
    const QWidget* top = widget->window();
    if (watched->isWindowType())
        return watched == top->windowHandle();
    const auto* other = qobject_cast<const QWidget*>(watched);
    return other && other->window() == top;
}

void Hand(QWidget* window, QKeyEvent& key)
{
    QWindow* target = window->window()->windowHandle();
    if (!target)
        return;
    if (key.type() == QEvent::KeyPress
        && qt_sendShortcutOverrideEvent(target, static_cast<ulong>(key.timestamp()), key.key(), key.modifiers(),
                                        key.text(), key.isAutoRepeat(), static_cast<ushort>(key.count())))
        return;
    // The window gives the key to its focus, or to a menu it has opened.
    QCoreApplication::sendEvent(target, &key);
}

void WaitForActivation(QWidget* window);

// Hands the keys on while the window is active; `evenInactive` once the
// wait for it has lasted long enough.
void HandWhileActive(QWidget* window, bool evenInactive)
{
    handing = true;
    while (!kept.empty()) {
        // A key may have started a batch, or opened a box, that took the
        // window's activation away; its shortcuts answer only once it is
        // back.
        if ((!evenInactive && !window->window()->isActiveWindow()) || HandlerRunning()) {
            handing = false;
            WaitForActivation(window);
            return;
        }
        const std::unique_ptr<QKeyEvent> key = std::move(kept.front());
        kept.pop_front();
        Hand(window, *key);
        if (!window)
            break;
    }
    handing = false;
}

void LookForActivation()
{
    if (!waiting)
        return;
    QWidget* window = waiting->window;
    const bool active = window && window->window()->isActiveWindow();
    // A handler under way (a batch, a box) comes first, however long it
    // lasts: the keys are for after it.
    if (window && (HandlerRunning() || (!active && waiting->clock.elapsed() < kActivationWaitMilliseconds))) {
        QTimer::singleShot(kActivationLookMilliseconds, LookForActivation);
        return;
    }
    waiting.reset();
    if (window)
        HandWhileActive(window, !active);
}

void WaitForActivation(QWidget* window)
{
    window->window()->activateWindow();
    waiting = std::make_unique<ActivationWait>();
    waiting->window = window;
    waiting->clock.start();
    waiting->keeper = std::make_unique<KeyKeeper>(nullptr, nullptr, window);
    QTimer::singleShot(kActivationLookMilliseconds, LookForActivation);
}

}  // namespace

KeyKeeper::KeyKeeper(QWidget* progressWindow, std::function<void()> escape, QWidget* keysOf)
    : progressWindow_(progressWindow), escape_(std::move(escape)), keysOf_(keysOf)
{
    ++keepers;
    qApp->installEventFilter(this);
}

KeyKeeper::~KeyKeeper()
{
    qApp->removeEventFilter(this);
    --keepers;
}

bool KeyKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool isKey = type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease;
    if (isKey && keysOf_ && !Within(watched, keysOf_))
        return false;  // a box's or another window's
    if (type == QEvent::ShortcutOverride) {
        // Taken as a plain key, so that no shortcut or menu runs now; the
        // key itself comes next.
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (escape_ && IsEscape(key)) {
            if (type == QEvent::KeyPress)
                escape_();
            return true;
        }
        // Stopped where it is first seen (the window, for a key the window
        // system gives), so kept once.
        kept.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(key->clone())));
        return true;
    }
    if (progressWindow_ && IsPointerInput(type)) {
        // A click goes first to its window, then to its widget; a drop
        // straight to its widget.
        if (watched->isWindowType())
            return watched != progressWindow_->windowHandle();
        auto* widget = qobject_cast<QWidget*>(watched);
        return !(widget && (widget == progressWindow_ || progressWindow_->isAncestorOf(widget)));
    }
    return false;
}

void HandKeptKeys(QWidget* window)
{
    // During a batch, while an earlier hand-over waits for the end of the
    // batch one of its keys started, or while it waits for the window to be
    // active again, the keys wait for that one.
    if (handing || keepers > 0 || waiting || !window || kept.empty())
        return;
    HandWhileActive(window, false);
}

bool KeysWaiting() { return !kept.empty() || waiting; }

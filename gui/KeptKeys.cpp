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

// How long the hand-over waits for the window that gets the next key to be
// active, so that its shortcuts answer, and how often it looks.
constexpr qint64 kActivationWaitMilliseconds = 1000;
constexpr int kActivationLookMilliseconds = 10;

std::deque<std::unique_ptr<QKeyEvent>> kept;
int keepers = 0;

// The hand-over under way: the window the keys were typed into, the window
// that the next key waits for and since when, and a keeper of the keys
// typed meanwhile, which come after the others.
struct HandOver {
    QPointer<QWidget> owner;
    QPointer<QWidget> awaited;
    QElapsedTimer clock;
    std::unique_ptr<KeyKeeper> keeper;
};
std::unique_ptr<HandOver> handOver;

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

void HandNext();

void HandNextLater(int milliseconds) { QTimer::singleShot(milliseconds, qApp, HandNext); }

// The window that has the focus now: the modal window or box in front, or
// else the active window; none while the window system is still moving
// the activation.
QWidget* FocusWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// One key at a time, each from the event loop, to the window that has the
// focus when it is handed, as if typed then: a key that opens a modal
// window or a box hands the next ones to it from that window's own loop,
// and Enter there closes it.
void HandNext()
{
    if (!handOver)
        return;
    if (kept.empty() || !handOver->owner) {
        handOver.reset();
        kept.clear();
        return;
    }
    // A batch that an earlier key started comes first, however long it
    // lasts: the keys are for after it. A box it shows takes them.
    if (HandlerRunning() && !QApplication::activeModalWidget()) {
        handOver->awaited = nullptr;
        HandNextLater(kActivationLookMilliseconds);
        return;
    }
    QWidget* target = FocusWindow();
    const bool active = target != nullptr;
    if (!target)
        target = handOver->owner->window();
    if (target != handOver->awaited) {
        handOver->awaited = target;
        handOver->clock.start();
        if (!active)
            target->activateWindow();
    }
    // A window just shown, or given back its activation, answers its
    // shortcuts once the window system has made it active.
    if (!target->isActiveWindow() && handOver->clock.elapsed() < kActivationWaitMilliseconds) {
        HandNextLater(kActivationLookMilliseconds);
        return;
    }
    const std::unique_ptr<QKeyEvent> key = std::move(kept.front());
    kept.pop_front();
    // Asked before the key goes: a key that opens a modal window does not
    // come back until it closes.
    HandNextLater(0);
    Hand(target, *key);
}

// At the end of the program, before the application goes: the keys and
// the wait go with it.
void EndHandOver()
{
    handOver.reset();
    kept.clear();
}

}  // namespace

KeyKeeper::KeyKeeper(QWidget* progressWindow, std::function<void()> escape)
    : progressWindow_(progressWindow), escape_(std::move(escape))
{
    ++keepers;
    static const bool endFollowed = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, EndHandOver);
        return true;
    }();
    Q_UNUSED(endFollowed);
    qApp->installEventFilter(this);
}

KeyKeeper::~KeyKeeper()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
    --keepers;
}

bool KeyKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool isKey = type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease;
    // The keys the window system brings are kept; a kept key that is
    // handed on comes from the program itself.
    if (isKey && !event->spontaneous())
        return false;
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
    // During a batch, or while an earlier hand-over goes on (it may wait
    // for the end of a batch one of its keys started), the keys wait for
    // that one.
    if (handOver || keepers > 0 || !window || kept.empty())
        return;
    handOver = std::make_unique<HandOver>();
    handOver->owner = window;
    handOver->keeper = std::make_unique<KeyKeeper>(nullptr, nullptr);
    // From the event loop, once the handler that ended the batch has.
    HandNextLater(0);
}

bool KeysWaiting() { return !kept.empty() || handOver; }

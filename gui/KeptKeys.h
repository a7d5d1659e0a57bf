#pragma once
// The keys typed while a batch of sentences runs. The batch lets events
// through now and then to show its progress; the keys that come meanwhile
// are kept, and handed on in the order they were typed once the batch has
// ended, as if typed then: each to the window that has the focus when it is
// handed, so a second Enter runs a second batch, a key that opens the word
// management window or a box hands the later ones to it, and Enter closes
// a box. Esc stops the batch instead, and clicks (and drops) go to its
// progress window only.

#include <QObject>

#include <functional>

class QWidget;

class KeyKeeper : public QObject {
public:
    // Keeps every key that the window system brings from now on until the
    // keeper goes, but Esc when `escape` is given, which calls it instead.
    // With a `progressWindow`, drops the clicks, and the texts dragged in,
    // but those on it.
    KeyKeeper(QWidget* progressWindow, std::function<void()> escape);
    ~KeyKeeper() override;
    KeyKeeper(const KeyKeeper&) = delete;
    KeyKeeper& operator=(const KeyKeeper&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* progressWindow_;
    std::function<void()> escape_;
};

// Hands the kept keys on, in order, from the event loop, through the
// shortcuts and the focus of the window that has the focus then, as keys
// typed then are: `window` (the one they were typed into) once it is active
// again, or the modal window or box that an earlier key opened. The keys
// typed meanwhile are kept after the others. A key that starts another
// batch runs it to its end before the next key is handed on; the keys kept
// during that batch come after those already waiting.
void HandKeptKeys(QWidget* window);

// Whether kept keys still wait to be handed on.
bool KeysWaiting();

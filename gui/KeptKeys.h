#pragma once
// The keys typed while a batch of sentences runs. The batch lets events
// through now and then to show its progress; the keys that come meanwhile
// are kept, and handed to the main window in the order they were typed
// once the batch has ended, as if typed then: a second Enter runs a second
// batch. Esc stops the batch instead, and clicks (and drops) go to its
// progress window only.

#include <QObject>

#include <functional>

class QWidget;

class KeyKeeper : public QObject {
public:
    // Keeps every key that reaches the program from now on until the keeper
    // goes (with `keysOf`, only those for that widget's window), but Esc
    // when `escape` is given, which calls it instead. With a
    // `progressWindow`, drops the clicks, and the texts dragged in, but
    // those on it.
    KeyKeeper(QWidget* progressWindow, std::function<void()> escape, QWidget* keysOf = nullptr);
    ~KeyKeeper() override;
    KeyKeeper(const KeyKeeper&) = delete;
    KeyKeeper& operator=(const KeyKeeper&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* progressWindow_;
    std::function<void()> escape_;
    QWidget* keysOf_;
};

// Hands the kept keys to `window`, in order, through its shortcuts and its
// focus as keys typed now are, once it is active again and no handler runs
// (meanwhile the keys typed into it are kept after the others). A key that
// starts another batch runs it to its end before the next key is handed
// on; the keys kept during that batch come after those already waiting.
void HandKeptKeys(QWidget* window);

// Whether kept keys still wait to be handed on.
bool KeysWaiting();

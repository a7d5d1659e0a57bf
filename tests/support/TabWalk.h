#pragma once
// The Tab key pressed again and again in a window, as the user presses it.

#include <QStringList>
#include <QTest>
#include <QWidget>

// The object names of the controls that the focus goes to, one per press,
// starting from `from`.
inline QStringList TabWalk(QWidget* window, QWidget* from, int presses)
{
    from->setFocus();
    QStringList walked;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        walked << window->focusWidget()->objectName();
    }
    return walked;
}

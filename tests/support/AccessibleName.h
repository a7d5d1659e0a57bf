#pragma once
// What a screen reader hears as the name of a window's control.

#include <QAccessible>
#include <QWidget>

// The empty text when there is no such control or it tells no name.
inline QString AccessibleName(const QWidget* window, const QString& control)
{
    QWidget* widget = window->findChild<QWidget*>(control);
    QAccessibleInterface* accessible = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

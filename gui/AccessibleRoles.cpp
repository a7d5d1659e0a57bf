#include "AccessibleRoles.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* RoleOf(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("SeparatorLine"))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    if (className == QLatin1String("ControlGroup"))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

void InstallRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(RoleOf);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

SeparatorLine::SeparatorLine(QWidget* parent) : QFrame(parent)
{
    InstallRoles();
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
}

ControlGroup::ControlGroup(QWidget* parent) : QWidget(parent) { InstallRoles(); }

void AnnounceStatus(QWidget* status, const QString& text, const QString& restName)
{
    const QString name = text.isEmpty() ? restName : text;
    if (status->accessibleName() != name) {
        status->setAccessibleName(name);  // tells the change itself
        return;
    }
    // The same text again is news all the same (a word found present twice).
    QAccessibleEvent event(status, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void NameQuietly(QWidget* widget, const QString& name)
{
    // Every event goes to the update handler while one is installed; this
    // one drops the one event the name gives.
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    widget->setAccessibleName(name);
    QAccessible::installUpdateHandler(previous);
}

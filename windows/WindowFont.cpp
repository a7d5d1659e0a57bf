/*
 * Supplies the windows' font and shrinks captions that are too wide for their controls.
 * FitCaptions walks the widgets, and Fit compares each text's measured width with the room its
 * control leaves. Widths have to be settled before the call; sizes only go down, so a later call
 * on wider controls does not enlarge them again.
 */
#include "WindowFont.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>

QFont WindowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(8.25);
    return font;
}

namespace {

constexpr double kSmallestPointSize = 6.0;

// Drops the shortcut marks, which take no width: "&Oui" gives "Oui", and "R&&D" gives "R&D", since
// only an & followed by another character is removed.
QString Caption(const QString& text)
{
    QString shown = text;
    shown.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    return shown;
}

// The room a caption's text gets inside its control.
int TextRoom(QWidget* widget)
{
    QStyle* style = widget->style();
    if (qobject_cast<QPushButton*>(widget))
        return widget->width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget);
    if (qobject_cast<QCheckBox*>(widget))
        return widget->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget)
            - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget) - 2;
    if (qobject_cast<QRadioButton*>(widget))
        return widget->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget)
            - style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget) - 2;
    if (qobject_cast<QGroupBox*>(widget))
        return widget->width() - 16;
    return widget->width() - 2;
}

QString TextOf(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return Caption(button->text());
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return Caption(box->title());
    // An empty text makes Fit leave the widget alone.
    return QString();
}

void Fit(QWidget* widget)
{
    const QString text = TextOf(widget);
    if (text.isEmpty())
        return;
    QFont font = widget->font();
    // Stops at the smallest size even if the text is still too wide: from 8.25 points that is at
    // most nine steps.
    while (QFontMetrics(font).horizontalAdvance(text) > TextRoom(widget) && font.pointSizeF() > kSmallestPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    // A caption that already fits gets no font set on it, so it keeps following its parent's font.
    if (font != widget->font())
        widget->setFont(font);
}

}  // namespace

void FitCaptions(QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QGroupBox*>(widget))
            Fit(widget);
    }
}

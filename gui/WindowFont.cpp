/*
 * Derives the window font and the layout scale from one point size, the larger of 8.25 and the
 * desktop's. The desktop's size stays in a static until TakeDesktopFont runs again, and has to be
 * read before the window font goes to the application, or that font would be measured in its
 * place. An event filter puts the window font back when something replaces it. Captions are fitted
 * last, against the widths their controls already have.
 */
#include "WindowFont.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

constexpr double kDrawnPointSize = 8.25;

double& DesktopPointSize()
{
    // Zero means not taken yet; TakeDesktopFont stores only sizes above zero, so WindowPointSize
    // calls it once at most.
    static double size = 0;
    return size;
}

double WindowPointSize()
{
    if (DesktopPointSize() <= 0)
        TakeDesktopFont();
    return std::max(kDrawnPointSize, DesktopPointSize());
}

}  // namespace

void TakeDesktopFont()
{
    const QFont desktop = QApplication::font();
    double size = desktop.pointSizeF();
    // A font set in pixels reports a point size of -1. Its size is worked out from the screen: 16
    // pixels at 96 dots per inch give 16 * 72 / 96 = 12 points.
    if (size <= 0 && desktop.pixelSize() > 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
        size = desktop.pixelSize() * 72.0 / dpi;
    }
    DesktopPointSize() = size > 0 ? size : kDrawnPointSize;
}

QFont WindowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(WindowPointSize());
    return font;
}

// A 12-point desktop gives about 1.45; a 7-point one gives 1, as the layout never shrinks.
double LayoutScale() { return WindowPointSize() / kDrawnPointSize; }

void UseWindowFontEverywhere()
{
    const QFont font = WindowFont();
    // Setting the font raises the very event FontKeeper answers by calling this function; without
    // the comparison the two would go on forever.
    if (QApplication::font() != font)
        QApplication::setFont(font);
}

namespace {

// Hears of each new font of the application.
class FontKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    // A filter on the application sees other objects' events too, hence the test on the watched
    // object; returning false lets them all through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once the change under way has been made, so that the font set
        // last is the window font.
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
            QTimer::singleShot(0, this, [] { UseWindowFontEverywhere(); });
        return false;
    }
};

}  // namespace

void KeepWindowFontEverywhere()
{
    UseWindowFontEverywhere();
    static FontKeeper* keeper = nullptr;
    if (!keeper) {
        keeper = new FontKeeper(qApp);
        qApp->installEventFilter(keeper);
    }
}

namespace {

constexpr double kSmallestPointSize = 6.0;
// Narrowed to this stretch at most before the size is made smaller.
constexpr int kNarrowestStretch = 85;

QString Caption(const QString& text)
{
    QString shown = text;
    // Measures what is drawn: "&Fermer" counts as "Fermer", and "A && B" as "A & B".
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
    return QString();
}

void Fit(QWidget* widget)
{
    const QString text = TextOf(widget);
    if (text.isEmpty())
        return;
    QFont font = widget->font();
    const int room = TextRoom(widget);
    // Captures the font by reference, so each call measures the latest step.
    auto tooWide = [&] { return QFontMetrics(font).horizontalAdvance(text) > room; };
    // A slightly narrower font first, so that the caption keeps the size of
    // the others; a smaller one only when that is not enough.
    for (int stretch = 99; tooWide() && stretch >= kNarrowestStretch; --stretch)
        font.setStretch(stretch);
    // Nine steps lead from 8.25 points to 6; a caption still too wide then stays so.
    while (tooWide() && font.pointSizeF() > kSmallestPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.25);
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

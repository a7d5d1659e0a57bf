#include "SentenceCount.h"

#include "FrenchText.h"

#include <QLocale>

#include <cmath>

CountTextError::CountTextError() : std::runtime_error("count text is not a usable number") {}

QString CountTextError::UserText()
{
    // Every count the box accepts, the negative ones too, which give no
    // sentence and no box.
    return FrenchText::Punctuated(QStringLiteral("Le nombre de phrases à générer n'est pas valide.\r\n\r\n"
                                                 "Tapez un nombre jusqu'à %1, par exemple 2 ; 0 ou un nombre "
                                                 "négatif, jusqu'à %2, ne donne aucune phrase."))
        .arg(FrenchText::Number(kLargestSentenceCount), FrenchText::Number(kSmallestSentenceCount));
}

namespace {

bool ReadNumber(QLocale locale, const QString& text, double& value)
{
    // Thousands separators are refused: "1,000" must never pass for 1.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    value = locale.toDouble(text, &ok);
    return ok;
}

}  // namespace

qint16 ReadSentenceCount(const QString& countText)
{
    const QString text = countText.trimmed();
    double value = 0;
    const QLocale regional;
    // The plain notation with a '.' is read too, unless the user's own
    // notation gives the '.' another meaning ("1.000" is a thousand in
    // German, and must not pass for one).
    const bool plainAlso =
        regional.decimalPoint() != QLatin1String(".") && regional.groupSeparator() != QLatin1String(".");
    if (!ReadNumber(regional, text, value) && !(plainAlso && ReadNumber(QLocale::c(), text, value)))
        throw CountTextError();
    if (!std::isfinite(value))
        throw CountTextError();
    const double whole = std::floor(value);
    if (whole < kSmallestSentenceCount || whole > kLargestSentenceCount)
        throw CountTextError();
    return static_cast<qint16>(whole);
}

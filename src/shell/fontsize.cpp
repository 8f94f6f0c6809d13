#include "fontsize.h"

#include <QRegularExpression>

namespace {

constexpr double SmallestSize = 1.0;
constexpr double LargestSize = 1638.0;

// Digits (leading zeros allowed: a typed "012" means 12) and an optional half.
const QRegularExpression &sizePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,6})([.,]([05]))?$"));
    return pattern;
}

} // namespace

bool isFontSize(const QString &text)
{
    const QRegularExpressionMatch match = sizePattern().match(text);
    if (!match.hasMatch())
        return false;
    const double points
            = match.captured(1).toDouble() + (match.captured(3) == QLatin1String("5") ? 0.5 : 0.0);
    return points >= SmallestSize && points <= LargestSize;
}

bool isFontSizeBeginning(const QString &text)
{
    if (text.isEmpty() || isFontSize(text))
        return true;
    static const QRegularExpression beginning(QStringLiteral("^([0-9]{1,6})[.,]?$"));
    const QRegularExpressionMatch match = beginning.match(text);
    if (!match.hasMatch())
        return false;
    const double whole = match.captured(1).toDouble();
    if (whole > LargestSize)
        return false;
    // Digits alone can still grow into a size ("0" into "012", "1" into "16") unless they
    // already exceed it; a separator can only be followed by a half.
    const bool endsInSeparator = !text.back().isDigit();
    if (endsInSeparator)
        return whole >= SmallestSize && whole <= LargestSize;
    return true;
}

QString storedFontSizeMessage(const QString &stored, const QString &key, const QString &used)
{
    return QStringLiteral("The stored font size \"%1\" (%2) is not a size from 1 to 1638 points; "
                          "%3 is used.")
            .arg(stored, key, used);
}

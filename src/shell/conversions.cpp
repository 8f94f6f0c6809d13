/*
 * Turns stored setting texts into a bool or a 32-bit integer, throwing typeMismatch rather than
 * guessing.
 */
#include "conversions.h"

#include "failure.h"

bool textToBool(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    // Any other text must parse as a number: "-1" is true, "0.0" false, "yes" throws.
    const double number = trimmed.toDouble(&isNumber);
    if (!isNumber)
        throw RuntimeFailure::typeMismatch();
    return number != 0.0;
}

std::int32_t textToLong(const QString &text)
{
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber, 10);
    if (!isNumber)
        throw RuntimeFailure::typeMismatch();
    return number;
}

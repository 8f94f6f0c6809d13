/*
 * Accepts complete sizes and lets the beginning of one through as unfinished. On fixup it replaces
 * any text that is not a complete size with the last accepted size.
 */
#include "fontsizevalidator.h"

#include "fontsize.h"

FontSizeValidator::FontSizeValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State FontSizeValidator::validate(QString &input, int &) const
{
    if (isFontSize(input))
        return Acceptable;
    return isFontSizeBeginning(input) ? Intermediate : Invalid;
}

void FontSizeValidator::fixup(QString &input) const
{
    if (!isFontSize(input))
        input = m_lastAccepted;
}

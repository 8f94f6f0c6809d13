#include "outputnames.h"

OutputNames::OutputNames(PathStyle style)
    : m_style(style)
{
}

QString OutputNames::keyOf(const QString &path) const
{
    return m_style == PathStyle::Windows ? path.toCaseFolded() : path;
}

QString OutputNames::claim(const QString &path)
{
    QString candidate = path;
    if (m_taken.contains(keyOf(candidate))) {
        const QString name = FileNameOf(path, m_style);
        const QString folder = path.left(path.size() - name.size());
        // The extension is what follows the last dot, unless the name only starts with one.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString extension = dot > 0 ? name.mid(dot) : QString();
        for (int number = 2; m_taken.contains(keyOf(candidate)); ++number)
            candidate = folder + stem + QStringLiteral(" (%1)").arg(number) + extension;
    }
    m_taken.insert(keyOf(candidate));
    return candidate;
}

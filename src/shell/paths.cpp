/*
 * Text-only path rules: one separator per style, collapsing doubled separators, taking the file
 * name and joining. None of them touch the file system.
 */
#include "paths.h"

namespace {

// One pass that never re-reads what it produced: "\\\\" -> "\\", "\\\\\\\\" -> "\\\\".
QString collapseDoubledSeparators(const QString &text, QChar separator)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text.at(i));
        // Skipping the second of a pair means three become two: "a///b" turns into "a//b", since
        // the lone third is copied.
        if (text.at(i) == separator && i + 1 < text.size() && text.at(i + 1) == separator)
            ++i;
    }
    return result;
}

} // namespace

QChar pathSeparator(PathStyle style)
{
    return style == PathStyle::Windows ? QChar(u'\\') : QChar(u'/');
}

QString NormalizePath(const QString &path, PathStyle style)
{
    const QChar separator = pathSeparator(style);
    if (path.isEmpty() || path.at(0) != separator)
        return collapseDoubledSeparators(path, separator);

    // The leading run is counted out first so the prefix can be rebuilt at a fixed width:
    // "///usr//lib" becomes "/usr/lib" under POSIX style.
    qsizetype firstOther = 0;
    while (firstOther < path.size() && path.at(firstOther) == separator)
        ++firstOther;
    const QString prefix = style == PathStyle::Windows ? QString(2, separator) : QString(separator);
    return prefix + collapseDoubledSeparators(path.mid(firstOther), separator);
}

QString FileNameOf(const QString &path, PathStyle style)
{
    const qsizetype last = path.lastIndexOf(pathSeparator(style));
    return last < 0 ? path : path.mid(last + 1);
}

QString JoinPath(const QString &folder, const QString &name, PathStyle style)
{
    // Example: "a/" and "b" first make "a//b", which normalising turns into "a/b".
    return NormalizePath(folder + pathSeparator(style) + name, style);
}

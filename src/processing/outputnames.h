#pragma once

#include "paths.h"

#include <QSet>
#include <QString>

// The output paths a run has given out. A run never replaces a result it wrote itself: a
// second document of the same name going to the same folder is written as "a (2).docx",
// then "a (3).docx", and so on. Names are compared as the platform does (without regard to
// case on Windows).
class OutputNames
{
public:
    explicit OutputNames(PathStyle style = nativePathStyle());

    // path when no earlier claim of this run took it, else the first free numbered name
    // beside it. The returned path is taken.
    QString claim(const QString &path);

private:
    QString keyOf(const QString &path) const;

    PathStyle m_style;
    QSet<QString> m_taken;
};

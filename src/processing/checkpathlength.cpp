/*
 * Length checks on paths: CheckPathLength gathers every over-limit path into one text, each
 * preceded by CR LF, which LongNamesMessage later wraps into a single message naming the limit,
 * while PathTooLongReason gives the first reason the system would refuse one path.
 */
#include "checkpathlength.h"

#include <QStringList>

bool CheckPathLength(const QString &path, QString &longNames, int limit)
{
    // A path of exactly limit characters passes; size counts UTF-16 code units, not bytes.
    if (path.size() <= limit)
        return false;
    longNames += QStringLiteral("\r\n") + path;
    return true;
}

QString LongNamesMessage(const QString &longNames, int limit)
{
    return QStringLiteral("The length of following filenames:\r\n") + longNames
            + QStringLiteral("\r\n\r\nis too long . The maximum folder and file length is %1 "
                             "symbols. \r\nPlease rename files or move them to a small folder.")
                      .arg(limit);
}

QString PathTooLongReason(const QString &path, int limit, PathStyle style)
{
    constexpr int NameLimit = 255;
    if (path.size() > limit)
        return QStringLiteral("%1 is too long: the system allows paths of up to %2 characters.")
                .arg(path)
                .arg(limit);
    // Names are measured in UTF-8 bytes, so a name of 100 three-byte characters (300 bytes) fails
    // even inside a short path; empty segments from doubled separators are skipped.
    for (const QString &name : path.split(pathSeparator(style), Qt::SkipEmptyParts)) {
        if (name.toUtf8().size() > NameLimit)
            return QStringLiteral("%1 is too long: the system allows names of up to %2 "
                                  "characters, and %3 has %4.")
                    .arg(path)
                    .arg(NameLimit)
                    .arg(name.left(20) + QStringLiteral("..."))
                    .arg(name.toUtf8().size());
    }
    return {};
}

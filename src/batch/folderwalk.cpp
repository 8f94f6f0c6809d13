#include "folderwalk.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <set>

namespace {

bool wildcardMatch(const QString &text, const QString &pattern)
{
    return QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive).match(text).hasMatch();
}

QFileInfoList entriesOf(const QString &folder, QDir::Filters filters)
{
    QDir dir(folder);
    return dir.entryInfoList(filters | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name | QDir::IgnoreCase);
}

bool isSkippedName(const QString &name)
{
    return name.startsWith(QLatin1Char('~')) || name.startsWith(QLatin1Char('.'));
}

} // namespace

bool MatchesExtension(const QString &fileName, const QString &extension)
{
    if (extension == QLatin1String("*"))
        return true;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString fileExtension = dot < 0 ? QString() : fileName.mid(dot + 1);
    if (wildcardMatch(fileExtension, extension))
        return true;
    return extension.size() == 3 && fileExtension.size() > 3
            && wildcardMatch(fileExtension.left(3), extension);
}

QStringList FindDocuments(const QString &folder, const QString &extension)
{
    QStringList documents;
    std::set<QString> entered;
    QStringList level = {folder};
    while (!level.isEmpty()) {
        QStringList nextLevel;
        for (const QString &current : level) {
            const QString realPath = QFileInfo(current).canonicalFilePath();
            if (realPath.isEmpty() || !entered.insert(realPath).second)
                continue;
            for (const QFileInfo &file : entriesOf(current, QDir::Files)) {
                if (!isSkippedName(file.fileName()) && MatchesExtension(file.fileName(), extension))
                    documents.append(QDir::cleanPath(file.absoluteFilePath()));
            }
            for (const QFileInfo &sub : entriesOf(current, QDir::Dirs))
                nextLevel.append(sub.absoluteFilePath());
        }
        level = nextLevel;
    }
    return documents;
}

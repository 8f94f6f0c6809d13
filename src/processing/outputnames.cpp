/*
 * Hands out output paths for a run so that no result replaces an earlier result or another listed
 * document. keepDocuments supplies the identify function and the listed identities; claim then
 * tests each candidate against the paths already taken, keyed through keyOf, and against those
 * identities, numbering the name until both tests pass.
 */
#include "outputnames.h"

OutputNames::OutputNames(PathStyle style)
    : m_style(style)
{
}

void OutputNames::keepDocuments(const QStringList &documents, Identify identify)
{
    m_identify = std::move(identify);
    for (const QString &document : documents)
        if (const QString identity = m_identify(document); !identity.isEmpty())
            m_documents.insert(identity);
}

QString OutputNames::keyOf(const QString &path) const
{
    return m_style == PathStyle::Windows ? path.toCaseFolded() : path;
}

bool OutputNames::isAnotherDocument(const QString &path, const QString &ownIdentity) const
{
    // If keepDocuments was never called, m_identify is empty, and returning early here keeps it
    // from being called.
    if (m_documents.isEmpty())
        return false;
    const QString identity = m_identify(path);
    return !identity.isEmpty() && identity != ownIdentity && m_documents.contains(identity);
}

OutputClaim OutputNames::claim(const QString &path, const QString &source)
{
    // An empty own identity means no listed document is this source's own, so every listed one
    // counts as another.
    const QString own = m_documents.isEmpty() || source.isEmpty() ? QString() : m_identify(source);
    const auto clashOf = [&](const QString &candidate) {
        if (m_taken.contains(keyOf(candidate)))
            return NameClash::EarlierResult;
        return isAnotherDocument(candidate, own) ? NameClash::ListedDocument : NameClash::None;
    };
    OutputClaim claimed{path, clashOf(path)};
    if (claimed.clash != NameClash::None) {
        const QString name = FileNameOf(path, m_style);
        const QString folder = path.left(path.size() - name.size());
        // The extension is what follows the last dot, unless the name only starts with one.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString extension = dot > 0 ? name.mid(dot) : QString();
        // Numbering starts at 2: with "out/a.docx" taken, "out/a (2).docx" is tried, then "out/a
        // (3).docx", until one is free.
        for (int number = 2; clashOf(claimed.path) != NameClash::None; ++number)
            claimed.path = folder + stem + QStringLiteral(" (%1)").arg(number) + extension;
    }
    m_taken.insert(keyOf(claimed.path));
    return claimed;
}

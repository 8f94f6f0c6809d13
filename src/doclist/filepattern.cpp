/*
 * Upper-cases the pattern once and derives its variants, then tests each name against them with a
 * wildcard match that backtracks to the last star; the variants carry the ".*", "." and
 * three-character-extension rules.
 */
#include "filepattern.h"

namespace {

QString upperCased(const QString &text)
{
    QString result = text;
    for (QChar &unit : result)
        unit = unit.toUpper();
    return result;
}

// Greedy match that backtracks to the last "*" only: linear for patterns with one star.
// The pattern is upper-cased already; the text is upper-cased as it is read.
bool wildcardMatch(QStringView pattern, QStringView text)
{
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype star = -1;
    qsizetype resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == text[t].toUpper())) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resumeAt = t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "DOC*" matches "DOC".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

FilePattern::FilePattern(const QString &pattern)
    : m_pattern(upperCased(pattern))
{
    if (m_pattern.endsWith(QLatin1String(".*"))) {
        m_ending = Ending::DotStar;
        m_withoutEnding = m_pattern.chopped(2);
    } else if (m_pattern.endsWith(u'.')) {
        m_ending = Ending::Dot;
        m_withoutEnding = m_pattern.chopped(1);
    }

    const qsizetype dot = m_pattern.lastIndexOf(u'.');
    // Worked: "*.doc" becomes "*.DOC", last dot at 1, size 5, so 5 - 1 - 1 = 3 and base "*" and
    // extension "DOC" are kept.
    m_hasThreeCharacterExtension = dot >= 0 && m_pattern.size() - dot - 1 == 3;
    if (m_hasThreeCharacterExtension) {
        m_base = m_pattern.left(dot);
        m_extension = m_pattern.mid(dot + 1);
    }
}

bool FilePattern::matches(const QString &name) const
{
    const QStringView text(name);
    if (wildcardMatch(m_pattern, text))
        return true;
    if (m_ending == Ending::DotStar && wildcardMatch(m_withoutEnding, text))
        return true;
    if (m_ending == Ending::Dot && !text.contains(u'.') && wildcardMatch(m_withoutEnding, text))
        return true;
    if (!m_hasThreeCharacterExtension)
        return false;

    // The short name keeps the first three characters of a longer extension.
    const qsizetype dot = text.lastIndexOf(u'.');
    // Extensions of three characters or fewer were already decided by the full match above.
    if (dot < 0 || text.size() - dot - 1 <= 3)
        return false;
    return wildcardMatch(m_base, text.left(dot))
            && wildcardMatch(m_extension, text.mid(dot + 1, 3));
}

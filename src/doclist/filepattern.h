#pragma once

#include <QString>

// A file-name pattern with the classic directory-search semantics: "*" stands for any run
// of characters, "?" for one, letters match without regard to case. A pattern ending in
// ".*" also matches names without an extension (so "*.*" matches every name), and one
// ending in "." matches only names without one. Short 8.3 names are emulated: a pattern
// whose extension has exactly three characters also matches a longer extension that
// begins with them, so "*.doc" finds .doc, .docx and .docm files.
class FilePattern
{
public:
    explicit FilePattern(const QString &pattern);

    bool matches(const QString &name) const;

private:
    enum class Ending { Plain, DotStar, Dot };

    QString m_pattern; // upper-cased, as the names it is matched with
    Ending m_ending = Ending::Plain;
    QString m_withoutEnding; // the pattern without its ".*" or "."
    bool m_hasThreeCharacterExtension = false;
    QString m_base; // the parts before and after the pattern's last dot
    QString m_extension;
};

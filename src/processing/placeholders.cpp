/*
 * Splits typed header or footer text into plain-text and field segments; one table of names serves
 * both the parsing and the hint list.
 */
#include "placeholders.h"

#include "wordautomation.h"

#include <QStringList>

#include <utility>

namespace {

const std::pair<const char *, int> kPlaceholders[] = {
        {"PAGE", WordConstants::wdFieldPage},
        {"NUMPAGES", WordConstants::wdFieldNumPages},
        {"SECTIONPAGES", WordConstants::wdFieldSectionPages},
        {"DATE", WordConstants::wdFieldDate},
        {"FILENAME", WordConstants::wdFieldFileName},
};

int fieldTypeOf(const QString &name)
{
    for (const auto &[placeholder, type] : kPlaceholders)
        if (name.compare(QLatin1String(placeholder), Qt::CaseInsensitive) == 0)
            return type;
    // Zero means no field: the caller then keeps the brace and its contents as text.
    return 0;
}

} // namespace

std::vector<TypedSegment> splitPlaceholders(const QString &typed)
{
    std::vector<TypedSegment> segments;
    QString text;
    const auto flushText = [&] {
        if (!text.isEmpty())
            segments.push_back({text, 0});
        text.clear();
    };
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        const QChar next = i + 1 < typed.size() ? typed.at(i + 1) : QChar();
        // A doubled brace gives one literal brace, so "{{PAGE}}" yields the text "{PAGE}" and no
        // field.
        if ((c == u'{' || c == u'}') && next == c) {
            text += c;
            ++i;
            continue;
        }
        if (c == u'{') {
            const qsizetype close = typed.indexOf(u'}', i + 1);
            // An unknown or unclosed name falls through: only the '{' is taken as text and
            // scanning goes on after it, so "{X}{PAGE}" gives the text "{X}" and then a page
            // field.
            if (close > i) {
                if (const int type = fieldTypeOf(typed.mid(i + 1, close - i - 1))) {
                    flushText();
                    segments.push_back({{}, type});
                    i = close;
                    continue;
                }
            }
        }
        text += c;
    }
    // Text after the last field is kept; an empty input yields no segments at all.
    flushText();
    return segments;
}

QStringList placeholderNames()
{
    QStringList names;
    for (const auto &placeholder : kPlaceholders)
        names << QStringLiteral("{%1}").arg(QLatin1String(placeholder.first));
    return names;
}

#pragma once

#include <QString>
#include <QValidator>

// Lets the size box take only what can become a font size a word processor takes. When
// the box is left (or Enter is pressed) with an unfinished text, the last accepted size
// comes back.
class FontSizeValidator : public QValidator
{
    Q_OBJECT

public:
    explicit FontSizeValidator(QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;

    // The size the box falls back to; kept up to date by the box's owner.
    void setLastAccepted(const QString &size) { m_lastAccepted = size; }
    QString lastAccepted() const { return m_lastAccepted; }

private:
    QString m_lastAccepted;
};

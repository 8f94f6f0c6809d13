#pragma once

#include <QProgressBar>

// A progress bar that shows its caption as given. QProgressBar's own format would replace
// "%p", "%v" and "%m" inside a file name.
class CaptionedProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    using QProgressBar::QProgressBar;

    void setCaption(const QString &caption)
    {
        m_caption = caption;
        update();
    }
    QString text() const override { return m_caption; }

private:
    QString m_caption;
};

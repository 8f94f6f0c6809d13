#include "qteventpump.h"

#include <QCoreApplication>
#include <QTest>

// The walk calls the pump once per folder; the pump must hand queued work to Qt on the
// first call and then not more often than its interval.
class TestQtEventPump : public QObject
{
    Q_OBJECT

private slots:
    void runsQueuedWorkAtMostOncePerInterval()
    {
        int delivered = 0;
        QtEventPump pump(std::chrono::hours(1));
        QMetaObject::invokeMethod(
                this, [&] { ++delivered; }, Qt::QueuedConnection);
        pump.processPendingMessages();
        QCOMPARE(delivered, 1);

        QMetaObject::invokeMethod(
                this, [&] { ++delivered; }, Qt::QueuedConnection);
        pump.processPendingMessages();
        QCOMPARE(delivered, 1);

        QtEventPump eager(std::chrono::milliseconds(0));
        eager.processPendingMessages();
        QCOMPARE(delivered, 2);
    }
};

QTEST_GUILESS_MAIN(TestQtEventPump)
#include "tst_qteventpump.moc"

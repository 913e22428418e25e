// The task progress windows: counts, the progress bar and when they close.

#include "ParamsView.h"
#include "TaskStatusDialog.h"
#include "TaskStatusForm.h"
#include "TestGuard.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QtTest>

#include <climits>
#include <functional>
#include <memory>

namespace {

// Both windows offer the same counting interface; the tests that hold for
// both run once per kind.
struct Window
{
    // Owns the window. The three functions capture its raw pointer, so they may be called only
    // while widget still holds it.
    std::unique_ptr<QWidget> widget;
    std::function<void(int)> setMaxValue;
    std::function<void(int)> recvProgress;
    std::function<int()> count;
};

// Any kind other than "dialog" produces a TaskStatusForm.
Window makeWindow(const QString &kind)
{
    Window w;
    if (kind == QLatin1String("dialog")) {
        auto *d = new TaskStatusDialog(nullptr);
        w.widget.reset(d);
        w.setMaxValue = [d](int m) { d->setMaxValue(m); };
        w.recvProgress = [d](int v) { d->recvProgress(v); };
        w.count = [d] { return d->count(); };
    } else {
        auto *f = new TaskStatusForm(nullptr);
        w.widget.reset(f);
        w.setMaxValue = [f](int m) { f->setMaxValue(m); };
        w.recvProgress = [f](int v) { f->recvProgress(v); };
        w.count = [f] { return f->count(); };
    }
    return w;
}

// Only the dialog's progress bar is looked up; the form is checked only through its count and its
// visibility.
QProgressBar *bar(TaskStatusDialog &d)
{
    return d.findChild<QProgressBar *>("progressBar");
}

} // namespace

class tst_TaskStatus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestGuard::install(); }

    // Both windows start with a maximum of 100 and a count of 0, and the dialog's button and the
    // form's label carry fixed Chinese texts.
    void forms()
    {
        TaskStatusDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.findChild<QPushButton *>("pushButton")->text(), QStringLiteral("确定"));
        QCOMPARE(dialog.maxValue(), 100);
        QCOMPARE(dialog.count(), 0);
        TaskStatusForm form(nullptr);
        QCOMPARE(form.findChild<QLabel *>("label")->text(), QStringLiteral("正在执行读写任务..."));
        QCOMPARE(form.maxValue(), 100);
        QCOMPARE(form.count(), 0);

        // The slots fit the parameter page's signals.
        const QMetaObject &page = ParamsView::staticMetaObject;
        // checkConnectArgs confirms that the parameter page's sendProgress and sendParam signals
        // can be connected to these slots by signature. A change to the argument types on either
        // side fails here.
        for (const QMetaObject *mo : {&TaskStatusDialog::staticMetaObject, &TaskStatusForm::staticMetaObject}) {
            QVERIFY(mo->indexOfSlot("recvProgress(int)") >= 0);
            QVERIFY(mo->indexOfSlot("recvParam(ParamMeta)") >= 0);
            QVERIFY(QMetaObject::checkConnectArgs(page.method(page.indexOfSignal("sendProgress(int)")),
                                                  mo->method(mo->indexOfSlot("recvProgress(int)"))));
            QVERIFY(QMetaObject::checkConnectArgs(page.method(page.indexOfSignal("sendParam(ParamMeta)")),
                                                  mo->method(mo->indexOfSlot("recvParam(ParamMeta)"))));
        }
    }

    // Without setMaxValue the maximum stays at 100. A count of 99 keeps the dialog open, while 100
    // or more closes it.
    void dialogWithoutMaximum_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("closes");
        QTest::newRow("99") << 99 << false;
        QTest::newRow("100") << 100 << true;
        QTest::newRow("250") << 250 << true;
    }

    void dialogWithoutMaximum()
    {
        QFETCH(int, count);
        QFETCH(bool, closes);
        TaskStatusDialog dialog(nullptr);
        dialog.show();
        // Before any count arrives, the default bar reads 24 on a range of 0 to 100.
        QCOMPARE(bar(dialog)->value(), 24);
        QCOMPARE(bar(dialog)->minimum(), 0);
        QCOMPARE(bar(dialog)->maximum(), 100);
        dialog.recvProgress(count);
        // count reports the last value received rather than a running sum.
        QCOMPARE(dialog.count(), count);
        QCOMPARE(dialog.isVisible(), !closes);
    }

    void dialogCountsToFive()
    {
        // The QPointer turns null if the dialog is deleted, which the check after closing relies
        // on.
        QPointer<TaskStatusDialog> dialog = new TaskStatusDialog(nullptr);
        // setMaxValue resets the bar to 0 and makes the new maximum its upper bound.
        dialog->setMaxValue(5);
        QCOMPARE(bar(*dialog)->value(), 0);
        QCOMPARE(bar(*dialog)->minimum(), 0);
        QCOMPARE(bar(*dialog)->maximum(), 5);
        dialog->show();
        for (int n = 1; n <= 4; ++n) {
            dialog->recvProgress(n);
            QCOMPARE(bar(*dialog)->value(), n);
            QVERIFY2(dialog->isVisible(), qPrintable(QString("closed at %1").arg(n)));
        }
        dialog->recvProgress(5);
        QCOMPARE(bar(*dialog)->value(), 5);
        QVERIFY(!dialog->isVisible());
        // Closing hides the window; it is not deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog.isNull());

        // A new maximum restarts the count.
        dialog->show();
        dialog->setMaxValue(3);
        QCOMPARE(dialog->count(), 0);
        QCOMPARE(bar(*dialog)->value(), 0);
        dialog->recvProgress(2);
        QVERIFY(dialog->isVisible());
        dialog->recvProgress(3);
        QVERIFY(!dialog->isVisible());
        // The dialog has no parent, so the test deletes it by hand.
        delete dialog;
    }

    // The confirm button hides the dialog before the maximum is reached and leaves the count at 3.
    void dialogConfirmCloses()
    {
        TaskStatusDialog dialog(nullptr);
        dialog.setMaxValue(10);
        dialog.show();
        dialog.recvProgress(3);
        QTest::mouseClick(dialog.findChild<QPushButton *>("pushButton"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.count(), 3);
    }

    // For both kinds, the window closes once a count reaches the maximum. A maximum of 0 closes on
    // 0 or 7, a maximum of 5 closes on 5 or on a jump to 9, and a maximum of -3 closes on -3 but
    // not on -4. Negative counts below the maximum leave the window open.
    void closing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<bool>("closes"); // after the last count
        for (const QString kind : {"dialog", "form"}) {
            const QByteArray k = kind.toLatin1();
            QTest::newRow(k + ": maximum 0, count 0") << kind << 0 << QList<int>{0} << true;
            QTest::newRow(k + ": maximum 0, count 7") << kind << 0 << QList<int>{7} << true;
            QTest::newRow(k + ": maximum 0, negative") << kind << 0 << QList<int>{-1, -100, INT_MIN} << false;
            QTest::newRow(k + ": maximum 5, negative") << kind << 5 << QList<int>{-5, INT_MIN} << false;
            QTest::newRow(k + ": maximum 5, 1 to 4") << kind << 5 << QList<int>{1, 2, 3, 4} << false;
            QTest::newRow(k + ": maximum 5, 1 to 5") << kind << 5 << QList<int>{1, 2, 3, 4, 5} << true;
            QTest::newRow(k + ": maximum 5, jump past") << kind << 5 << QList<int>{2, 9} << true;
            QTest::newRow(k + ": maximum INT_MAX") << kind << INT_MAX << QList<int>{INT_MAX - 1, INT_MAX} << true;
            QTest::newRow(k + ": maximum -3, negative above") << kind << -3 << QList<int>{-4, -3} << true;
        }
    }

    void closing()
    {
        QFETCH(QString, kind);
        QFETCH(int, maximum);
        QFETCH(QList<int>, counts);
        QFETCH(bool, closes);
        Window w = makeWindow(kind);
        w.setMaxValue(maximum);
        QCOMPARE(w.count(), 0);
        w.widget->show();
        // Every count except the last must leave the window open. Each row thus shows that the
        // window closes on its last value alone.
        for (int i = 0; i < counts.size(); ++i) {
            w.recvProgress(counts.at(i));
            QCOMPARE(w.count(), counts.at(i));
            if (i + 1 < counts.size())
                QVERIFY2(w.widget->isVisible(), qPrintable(QString("closed at %1").arg(counts.at(i))));
        }
        QCOMPARE(w.widget->isVisible(), !closes);
    }

    // Even with a maximum of 1, a parameter report neither counts nor closes either window, and
    // the dialog's bar stays at 0.
    void paramIgnored()
    {
        TaskStatusDialog dialog(nullptr);
        TaskStatusForm form(nullptr);
        dialog.setMaxValue(1);
        form.setMaxValue(1);
        dialog.show();
        form.show();
        ParamMeta meta(QStringList{"TRUE", "G01", "主要调试参数", "G01.01"});
        dialog.recvParam(meta);
        form.recvParam(meta);
        QVERIFY(dialog.isVisible());
        QVERIFY(form.isVisible());
        QCOMPARE(dialog.count(), 0);
        QCOMPARE(form.count(), 0);
        QCOMPARE(bar(dialog)->value(), 0);
    }
};

DRIVE_TEST_MAIN(tst_TaskStatus)
#include "tst_TaskStatus.moc"

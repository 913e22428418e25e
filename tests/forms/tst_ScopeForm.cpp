// The oscilloscope window against the simulated drive: its panel, the curves
// before and after a start, starts while disconnected or while a capture
// runs, single and continuous captures reaching the plot, and the main
// window's hidden oscilloscope entry.

#include "BoxCatcher.h"
#include "ChannelData.h"
#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "MainWindow_VQ1.h"
#include "PublicInfo.h"
#include "ScopeForm.h"
#include "StatusThread.h"
#include "TestGuard.h"
#include "WaveAxis.h"
#include "WaveCurve.h"
#include "Waveform.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QtTest>

#include <memory>

namespace {

// Looks up a descendant by object name and type; when none matches it warns and returns null, so
// callers that QVERIFY the result fail there, while callers that dereference it at once rely on
// the name existing.
template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qWarning("no child %s", name);
    return c;
}

// Returns the k-th curve of the form's plot; k must be a valid index, and the form holds two
// curves, 0 and 1, as panelAndFirstCurves checks.
WaveCurve *curve(ScopeForm &f, int k)
{
    return f.waveform()->curves().at(k);
}

} // namespace

// All slots share one simulator and one device; each slot that needs the drive connects itself,
// and cleanup disconnects and resets the simulator's switches so no case inherits another's state.
class tst_ScopeForm : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    // Created in initTestCase and published through PublicInfo::m_device before any form is built.
    DeviceBase *m_device = nullptr;

    // Connects over the simulator's port at 115200, then clears the recorded requests so writes()
    // and the capture counters see only what the test itself triggers.
    void connectDrive()
    {
        QVERIFY(m_device->connectDevice(m_sim.portPath(), 115200, 1));
        m_sim.clearRequests();
    }

    // Polls the device's busy flag for up to 30 s; cases call it before reading writes or curve 1
    // so that no exchange is still running on the link.
    void waitIdle() { QTRY_VERIFY_WITH_TIMEOUT(!m_device->m_modbusBusy, 30000); }

private slots:
    // The order matters: the simulator must be listening before the device exists, and the status
    // thread is stopped and joined so its polling adds no requests to what the cases count.
    void initTestCase()
    {
        TestGuard::install();
        QVERIFY(m_sim.start());
        m_device = new Device_VQ1();
        PublicInfo::m_device = m_device;
        // The poller is not under test; keep its frames off the line.
        m_device->m_statusThread->stop();
        QVERIFY(m_device->m_statusThread->wait(10000));
    }

    // Completion is switched back on first, so a capture left hanging by
    // startWhileRunningStartsNothing can end and waitIdle can return; line speed 0 undoes the
    // pacing set by the continuous case.
    void cleanup()
    {
        m_sim.setCaptureNeverCompletes(false);
        waitIdle();
        m_device->disconnectDevice();
        m_sim.setLineSpeed(0);
    }

    void cleanupTestCase()
    {
        m_device->disconnectDevice();
        m_sim.stop();
    }

    // Runs with no drive connected: it checks the panel as built and the two curves before any
    // start.
    void panelAndFirstCurves()
    {
        ScopeForm form;
        QCOMPARE(form.size(), QSize(1027, 478));
        for (const char *name : {"ChannelColor1", "ChannelColor2"}) {
            QComboBox *box = child<QComboBox>(&form, name);
            QVERIFY(box);
            QCOMPARE(box->count(), 18);
            QCOMPARE(box->currentIndex(), 0);
            QCOMPARE(box->itemText(0), QStringLiteral("#ff0000"));
            QCOMPARE(box->itemText(1), QStringLiteral("#ff5500"));
            QCOMPARE(box->itemText(9), QStringLiteral("#00ffff"));
            QCOMPARE(box->itemText(17), QColor::fromHsv(340, 255, 255).name());
            // Item 5 carries an icon but no user data, so the colour is held only in the item
            // text.
            QVERIFY(!box->itemIcon(5).isNull());
            QVERIFY(!box->itemData(5).isValid());
            QCOMPARE(box->iconSize(), QSize(20, 20));
            QCOMPARE(box->sizeAdjustPolicy(), QComboBox::AdjustToContents);
        }
        QCOMPARE(child<QComboBox>(&form, "ChannelName1")->count(), 0);
        QSpinBox *interval = child<QSpinBox>(&form, "numInterval");
        QCOMPARE(interval->minimum(), 1);
        QCOMPARE(interval->maximum(), 5);
        QCOMPARE(interval->value(), 1);
        QSpinBox *count = child<QSpinBox>(&form, "numSample");
        QCOMPARE(count->minimum(), 200);
        QCOMPARE(count->maximum(), 20000);
        QCOMPARE(count->value(), 200);
        QCOMPARE(child<QPushButton>(&form, "pushButton")->text(), QStringLiteral("还原"));

        // The plot sits in the lower left cell, a child of the form.
        QCOMPARE(child<QGridLayout>(&form, "gridLayout_2")->itemAtPosition(0, 0)->widget(),
                 form.waveform());
        QVERIFY(form.isAncestorOf(form.waveform()));

        QCOMPARE(form.waveform()->curves().size(), 2);
        QCOMPARE(curve(form, 0)->axis()->title(), QStringLiteral("通道1"));
        QCOMPARE(curve(form, 0)->axis()->color(), QColor(255, 0, 0));
        QCOMPARE(curve(form, 1)->axis()->title(), QStringLiteral("通道2"));
        QCOMPARE(curve(form, 1)->axis()->color(), QColor(0, 255, 255));
    }

    // The panel follows a language switch.
    void panelInEnglish()
    {
        ScopeForm form;
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/tr_en.qm")));
        QCoreApplication::installTranslator(&english);
        QTRY_COMPARE(child<QPushButton>(&form, "btnSingle")->text(), QStringLiteral("Start"));
        QCOMPARE(child<QPushButton>(&form, "pushButton")->text(), QStringLiteral("Restore"));
        QCOMPARE(child<QGroupBox>(&form, "groupBox_4")->title(), QStringLiteral("Continuous capture"));
        QCoreApplication::removeTranslator(&english);
        QTRY_COMPARE(child<QPushButton>(&form, "btnSingle")->text(), QStringLiteral("开始"));
        // The colour items are the form's own, not the generated form's.
        QCOMPARE(child<QComboBox>(&form, "ChannelColor1")->count(), 18);
    }

    // The counters are summed before the form exists, so any capture or stream the clicks started
    // would raise the total.
    void disconnectedStartsDoNothing()
    {
        const int started = m_sim.capturesStarted() + m_sim.streamsStarted();
        ScopeForm form;
        // Data handed to the form straight away is still plotted (sample 1 on curve 0); only the
        // starts are refused.
        form.recvData({ChannelData(1, 2)});
        QTest::mouseClick(child<QPushButton>(&form, "btnSingle"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&form, "btnMulti"), Qt::LeftButton);
        QVERIFY(!m_device->m_modbusBusy);
        // The title is unchanged, so the refused start never applied the panel's names to the
        // curves.
        QCOMPARE(curve(form, 0)->axis()->title(), QStringLiteral("通道1"));
        QCOMPARE(curve(form, 0)->samples(), QList<double>{1});
        QCOMPARE(m_sim.capturesStarted() + m_sim.streamsStarted(), started);
    }

    // ch1 holds i*3, so its largest sample is 1999*3 = 5997, the axis maximum checked below; ch2
    // holds 0xFFFF - i, so its first sample is 65535.
    void singleCapturePlots2000Samples()
    {
        connectDrive();
        QVector<quint16> ch1(2000), ch2(2000);
        for (int i = 0; i < 2000; ++i) {
            ch1[i] = quint16(i * 3);
            ch2[i] = quint16(0xFFFF - i);
        }
        m_sim.setCaptureWaveforms(ch1, ch2);

        ScopeForm form;
        form.show();
        // Exactly 2000 samples must be counted later, so this stale point must be discarded when
        // the start begins.
        form.recvData({ChannelData(9, 9)});   // from an earlier capture: dropped by the start
        // Item 9 is "#00ffff", which curve 1 must take at the start.
        child<QComboBox>(&form, "ChannelColor2")->setCurrentIndex(9);
        child<QSpinBox>(&form, "numInterval")->setValue(3);
        QTest::mouseClick(child<QPushButton>(&form, "btnSingle"), Qt::LeftButton);

        // The curves take the panel's (empty) names and colours.
        QCOMPARE(curve(form, 0)->axis()->title(), QString());
        QCOMPARE(curve(form, 0)->axis()->color(), QColor("#ff0000"));
        QCOMPARE(curve(form, 1)->axis()->color(), QColor("#00ffff"));

        // Only curve 0 is polled; curve 1 is compared once the device is idle, because the two
        // curves need not fill at the same moment.
        QTRY_COMPARE_WITH_TIMEOUT(curve(form, 0)->count(), 2000, 30000);
        waitIdle();
        QCOMPARE(curve(form, 1)->count(), 2000);
        // Stops at the first differing index and names it, instead of logging 2000 comparisons.
        for (int i = 0; i < 2000; ++i) {
            if (curve(form, 0)->samples()[i] != ch1[i] || curve(form, 1)->samples()[i] != ch2[i])
                QFAIL(qPrintable(QString("sample %1").arg(i)));
        }
        QCOMPARE(curve(form, 1)->samples().first(), 65535.0);
        const QList<QPair<int, quint16>> setup{{0x50, 4}, {0x51, 6}, {0x52, 3}, {0x55, 0}, {0x53, 1}};
        // The first five writes must match in both order and value; mid(0, 5) ignores any writes
        // after them.
        QCOMPARE(m_sim.writes().mid(0, 5), setup);

        // The plot shows the record: positions 0..2000.
        form.waveform()->resizeEvent(nullptr);
        // The resize is forced by calling it directly, so the plot lays out its range at once:
        // positions 0 to 2000, and an axis maximum of 5997 from ch1.
        QCOMPARE(form.waveform()->from(), 0);
        QCOMPARE(form.waveform()->to(), 2000);
        QCOMPARE(curve(form, 0)->axis()->max(), 5997);

        // "还原" shows the whole record as one zoom.
        QTest::mouseClick(child<QPushButton>(&form, "pushButton"), Qt::LeftButton);
        // A single zoom pair from 0.0 to 1.0, given as fractions of the record.
        QCOMPARE(form.waveform()->zoomStack(), (QList<QPair<double, double>>{{0.0, 1.0}}));
    }

    void continuousCaptureAppendsInArrivalOrder()
    {
        connectDrive();
        // At real line speed the frames arrive in several sendData lists; the check below on lists
        // > 1 proves that appending follows arrival order and not one whole batch.
        m_sim.setLineSpeed(115200);   // paced like a line: the frames come in many lists
        int lists = 0;
        QObject counter;
        // The counter object is the receiver, so the connection ends when the counter is destroyed
        // at the end of the slot.
        connect(m_device, &DeviceBase::sendData, &counter, [&lists](QList<ChannelData>) { ++lists; });

        ScopeForm form;
        form.show();
        child<QSpinBox>(&form, "numSample")->setValue(600);
        QTest::mouseClick(child<QPushButton>(&form, "btnMulti"), Qt::LeftButton);
        waitIdle();
        QTRY_COMPARE_WITH_TIMEOUT(curve(form, 0)->count(), 600, 10000);
        QVERIFY2(lists > 1, qPrintable(QString::number(lists)));
        for (int k = 0; k < 600; ++k) {
            if (curve(form, 0)->samples()[k] != k || curve(form, 1)->samples()[k] != -k)
                QFAIL(qPrintable(QString("frame %1").arg(k)));
        }
        // The single capture writes 0x53 during setup; a continuous capture writes only the sample
        // count, 600, once to 0x54.
        QCOMPARE(m_sim.writesTo(0x54), QList<quint16>{600});
        QCOMPARE(m_sim.writesTo(0x53), QList<quint16>{});
    }

    // A start while a capture runs says so and starts nothing, and the plot
    // keeps the running capture's curves.
    void startWhileRunningStartsNothing()
    {
        connectDrive();
        // With completion off, the busy flag stays set until the simulator lets the capture
        // finish.
        m_sim.setCaptureNeverCompletes(true);
        const int captures = m_sim.capturesStarted();
        const int streams = m_sim.streamsStarted();
        ScopeForm form;
        form.show();
        QTest::mouseClick(child<QPushButton>(&form, "btnSingle"), Qt::LeftButton);
        // The start goes out on the link's thread.
        QTRY_VERIFY(m_device->m_modbusBusy);
        // Changing the colour while a capture runs must not reach curve 0; the check below still
        // expects "#ff0000".
        child<QComboBox>(&form, "ChannelColor1")->setCurrentIndex(3);

        BoxCatcher catcher;
        QTest::mouseClick(child<QPushButton>(&form, "btnMulti"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&form, "btnSingle"), Qt::LeftButton);
        // One box for each refused click, the stream start and the second single start.
        QCOMPARE(catcher.texts.size(), 2);
        QCOMPARE(catcher.texts[0], QStringLiteral("正在采样，请等本次采样结束后再开始"));
        QCOMPARE(curve(form, 0)->axis()->color(), QColor("#ff0000"));
        QCOMPARE(m_sim.streamsStarted(), streams);
        // The first start reaches the drive in its own time; the boxes do
        // not wait for it.
        QTRY_COMPARE(m_sim.capturesStarted(), captures + 1);

        m_sim.setCaptureNeverCompletes(false);
        QTRY_COMPARE_WITH_TIMEOUT(curve(form, 0)->count(), 2000, 30000);
        waitIdle();
        // The count is still one more than before, so neither refused click started a capture,
        // even after the first one finished.
        QCOMPARE(m_sim.capturesStarted(), captures + 1);
    }

    // A capture that ends without the drive's data tells the user so; one
    // that completes does not.
    void failedCaptureIsReported()
    {
        connectDrive();
        ScopeForm form;
        form.show();
        BoxCatcher catcher;
        QTest::mouseClick(child<QPushButton>(&form, "btnSingle"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(curve(form, 0)->count(), 2000, 30000);
        waitIdle();
        // Flushes queued events so that a box posted late would still be caught before the empty
        // check.
        QCoreApplication::processEvents();
        QVERIFY(catcher.texts.isEmpty());

        m_sim.setCaptureNeverCompletes(true);
        const int timeout = m_device->m_singleTimeoutMs;
        // A 500 ms timeout makes the failure arrive quickly; it is restored right after the box
        // appears so that later cases keep the normal wait.
        m_device->m_singleTimeoutMs = 500;
        QTest::mouseClick(child<QPushButton>(&form, "btnSingle"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 30000);
        m_device->m_singleTimeoutMs = timeout;
        QCOMPARE(catcher.titles.first(), QStringLiteral("示波器：开始"));
        QCOMPARE(catcher.texts.first(), QStringLiteral("采样失败，未收到驱动器的完整数据"));
        // The start cleared the curve and no data arrived, so a failed capture leaves it empty.
        QCOMPARE(curve(form, 0)->count(), 0);
        QVERIFY(!m_device->m_modbusBusy);
    }

    // The entry is hidden and disabled; made reachable, each trigger opens one
    // more window, and every window receives every capture.
    void entryOpensWindowsThatAllReceive()
    {
        connectDrive();
        // Owned by a unique_ptr, so the main window is destroyed when the slot ends, after the
        // scopes below.
        auto main = std::make_unique<MainWindow_VQ1>(nullptr);
        main->show();
        QCoreApplication::processEvents();
        QAction *entry = main->findChild<QAction *>("action");
        QVERIFY(entry);
        QVERIFY(!entry->isVisible() && !entry->isEnabled());
        entry->setEnabled(true);
        entry->setVisible(true);

        // The snapshot makes sure only windows created by the two triggers are counted.
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        entry->trigger();
        entry->trigger();
        QList<ScopeForm *> scopes;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *s = qobject_cast<ScopeForm *>(w))
                if (!before.contains(w) && s->isVisible())
                    scopes << s;
        }
        QCOMPARE(scopes.size(), 2);
        // The windows have no parent, so they are top-level and nothing else deletes them;
        // qDeleteAll below does.
        QVERIFY(!scopes[0]->parent() && !scopes[1]->parent());

        // A start from the second window only; both windows must still fill, so the data goes to
        // every open scope.
        QTest::mouseClick(child<QPushButton>(scopes[1], "btnSingle"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(curve(*scopes[0], 0)->count(), 2000, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(curve(*scopes[1], 0)->count(), 2000, 30000);
        waitIdle();
        qDeleteAll(scopes);
    }
};

DRIVE_TEST_MAIN(tst_ScopeForm)
#include "tst_ScopeForm.moc"

// The panels at the foot of the navigation column against a simulated drive:
// fault lamps and state lamps show the status word, the alarm-clear button
// writes its register where the catalogue keeps it free and reports what the
// drive did not acknowledge, and the jog buttons write their registers and
// report a jog code the drive did not acknowledge.

#include "BoxCatcher.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "FaultWidget.h"
#include "ModbusSimplify.h"
#include "MotionWidget.h"
#include "PublicInfo.h"
#include "StatusWidget.h"
#include "TestDevices.h"
#include "TestGuard.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest/QtTest>

namespace {

const QString kGrey = QStringLiteral("background-color: rgb(115, 115, 115);");
const QString kYellow = QStringLiteral("background-color: rgb(255, 255, 0);");
const QString kGreen = QStringLiteral("background-color: rgb(170, 255, 127);");

QPushButton *button(QWidget &w, const QString &name)
{
    return w.findChild<QPushButton *>(name);
}

} // namespace

class tst_Panels : public QObject
{
    Q_OBJECT

private:
    DeviceBase *m_device = nullptr;
    DriveSimulator m_sim;
    QMap<QString, ParamMeta> m_catalogue;

private slots:
    void initTestCase()
    {
        TestGuard::install();
        m_device = new Device_VQ1();
        PublicInfo::m_device = m_device;
        m_catalogue = m_device->m_paramMetas;
        QVERIFY(m_sim.start());
        // Keep the status poller off the line: the recorded writes are the panels'.
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));
    }

    void init() { m_sim.clearRequests(); }

    void cleanup()
    {
        m_sim.clearFaults();
        m_device->m_modbus->setReplyPolls(TestGuard::SteadyReplyPolls);
        // Tests may take a parameter out of the catalogue.
        m_device->m_paramMetas = m_catalogue;
        // A test that held a reply back leaves the master wary of late
        // replies (it listens longer after one it gave up on): every test
        // starts on a fresh link, as after the user's reconnect.
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));
    }

    void faultLamps_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("lit"); // bit mask of the yellow lamps
        QTest::newRow("0: all grey") << 0 << 0x00;
        QTest::newRow("0x01: over current") << 0x01 << 0x01;
        QTest::newRow("0x80: motor phase loss") << 0x80 << 0x80;
        QTest::newRow("0xFF: all eight") << 0xFF << 0xFF;
        QTest::newRow("0x100: above bit 7") << 0x100 << 0x00;
        QTest::newRow("0x1A5") << 0x1A5 << 0xA5;
    }

    void faultLamps()
    {
        QFETCH(int, word);
        QFETCH(int, lit);
        FaultWidget panel;
        // An earlier word leaves nothing behind.
        panel.updateStatus(0xFF);
        panel.updateStatus(word);
        for (int k = 0; k < 8; ++k) {
            QPushButton *lamp = button(panel, QStringLiteral("btnbit_%1").arg(k));
            QVERIFY(lamp);
            QCOMPARE(lamp->styleSheet(), (lit >> k) & 1 ? kYellow : kGrey);
        }
        QCOMPARE(button(panel, "btnbit_0")->text(), QStringLiteral("过流"));
        QCOMPARE(button(panel, "btnbit_7")->text(), QStringLiteral("电机缺相"));
    }

    void faultPanelForBrushlessDrives_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("brushless");
        QTest::newRow("WHD") << "WHD" << true;
        QTest::newRow("whd") << "whd" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("VQ1") << "VQ1" << false;
    }

    void faultPanelForBrushlessDrives()
    {
        QFETCH(QString, type);
        QFETCH(bool, brushless);
        FaultWidget panel;
        panel.setDeviceType(type);
        panel.show();
        // The column retranslates its panel on every language change (and the
        // brushless window on its first show): the labels stay the family's.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(button(panel, "btnbit_3")->text(), brushless ? QStringLiteral("霍尔故障") : QStringLiteral("编码器故障"));
            QCOMPARE(button(panel, "btnbit_4")->text(), brushless ? QStringLiteral("超速") : QStringLiteral("位置超差"));
            QCOMPARE(button(panel, "btnbit_0")->text(), QStringLiteral("过流"));
            QCOMPARE(button(panel, "pushButton")->isVisible(), !brushless);
            panel.retranslateUi();
        }
    }

    void alarmClearNotSentOverAParameter_data()
    {
        QTest::addColumn<QString>("catalogue"); // empty: the source texts
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("Chinese") << "" << "“报警清除”不适用于此驱动器，未发送" << "报警清除";
        // The box quotes the button's name, not the blank after it.
        QTest::newRow("English") << ":/tr_en.qm"
                                 << "\"Clear alarm\" is not available for this drive; nothing was sent"
                                 << "Clear alarm";
    }

    // The built family's catalogue keeps the encoder lines (G01.04) on the
    // alarm-clear register: the button sends nothing and says why.
    void alarmClearNotSentOverAParameter()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue));
            QCoreApplication::installTranslator(&translator);
        }
        QVERIFY(m_device->m_paramMetas.value("G01.04").getAddress() == 0x0022);
        FaultWidget panel;
        BoxCatcher catcher;
        QTest::mouseClick(button(panel, "pushButton"), Qt::LeftButton);
        // The answer comes from the link's thread; the button waits for it.
        QTRY_COMPARE(catcher.texts.size(), 1);
        QVERIFY(button(panel, "pushButton")->isEnabled());
        QCOMPARE(catcher.texts, QStringList{text});
        QCOMPARE(catcher.titles, QStringList{title});
        QCOMPARE(m_sim.requestCount(), 0);
    }

    // Where the register is free: one write per click, and a box for each
    // one the drive did not acknowledge.
    void alarmClearWritesOnePerClick_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("text");   // empty: no box
        QTest::addColumn<int>("applied");    // writes the drive carried out
        QTest::newRow("acknowledged") << int(DriveSimulator::Fault::None) << "" << 2;
        QTest::newRow("refused") << int(DriveSimulator::Fault::Exception)
                                 << "“报警清除”失败：驱动器拒绝了该命令" << 0;
        QTest::newRow("unanswered") << int(DriveSimulator::Fault::Silent)
                                    << "“报警清除”失败：驱动器没有应答，命令可能已经执行" << 2;
    }

    void alarmClearWritesOnePerClick()
    {
        QFETCH(int, fault);
        QFETCH(QString, text);
        QFETCH(int, applied);
        m_device->m_paramMetas.remove("G01.04");
        if (DriveSimulator::Fault(fault) != DriveSimulator::Fault::None)
            m_sim.setPersistentFault(DriveSimulator::Fault(fault));
        // A silent drive answers neither click, late or not: the program's
        // short window spares the waits without changing what the panel sees.
        if (DriveSimulator::Fault(fault) == DriveSimulator::Fault::Silent)
            m_device->m_modbus->setReplyPolls(ModbusSimplify::DefaultReplyPolls);
        FaultWidget panel;
        BoxCatcher catcher;
        // The button is off until its answer came, as a user sees it.
        QTest::mouseClick(button(panel, "pushButton"), Qt::LeftButton);
        QVERIFY(!button(panel, "pushButton")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(button(panel, "pushButton")->isEnabled(), 30000);
        QCOMPARE(m_sim.requestCount(), 1);
        QTest::mouseClick(button(panel, "pushButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(button(panel, "pushButton")->isEnabled(), 30000);
        QVERIFY(m_sim.waitForRequests(2));
        QCOMPARE(m_sim.writesTo(0x0022), QVector<quint16>(applied, 1).toList());
        QCOMPARE(m_sim.requestCount(), 2);
        // One function-0x06 frame per click.
        QCOMPARE(m_sim.requests().first(), DriveSimulator::withCrc(QByteArray::fromHex("010600220001")));
        const QStringList boxes = text.isEmpty() ? QStringList() : QStringList{text, text};
        QCOMPARE(catcher.texts, boxes);
    }

    void stateLamps_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<QStringList>("texts"); // bits 0..4
        QTest::addColumn<QStringList>("sheets");
        QTest::newRow("0") << 0
                           << QStringList{"未到位", "回原点未完成", "静止", "正常", "使能"}
                           << QStringList{"", "", "", "", ""};
        QTest::newRow("0x1F") << 0x1F
                              << QStringList{"到位", "回原点完成", "运行中", "报警", "释放"}
                              << QStringList{kGreen, kGreen, kGreen, kYellow, kYellow};
        QTest::newRow("0x2A: bits 1 and 3, bit 5 not shown") << 0x2A
                              << QStringList{"未到位", "回原点完成", "静止", "报警", "使能"}
                              << QStringList{"", kGreen, "", kYellow, ""};
    }

    void stateLamps()
    {
        QFETCH(int, word);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, sheets);
        StatusWidget panel;
        QCOMPARE(button(panel, "btnBit_2")->text(), QStringLiteral("未完成")); // form text until the first word
        panel.updateStatus(0x1F);
        panel.updateStatus(word);
        for (int k = 0; k < 5; ++k) {
            QPushButton *lamp = button(panel, QStringLiteral("btnBit_%1").arg(k));
            QCOMPARE(lamp->text(), texts.at(k));
            QCOMPARE(lamp->styleSheet(), sheets.at(k));
        }
    }

    void jogPanelIsBuiltHidden()
    {
        QWidget column;
        auto *layout = new QVBoxLayout(&column);
        auto *panel = new MotionWidget();
        layout->addWidget(panel);
        column.show();
        QVERIFY(!panel->isVisible());
        QCOMPARE(panel->findChild<QGroupBox *>("groupBox")->title(), QStringLiteral("JOG模式"));
    }

    void jogButtonsWriteTheirCodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("forward by position") << "btn_Forward" << 0;
        QTest::newRow("backward by position") << "btn_Backward" << 1;
        QTest::newRow("back and forth") << "btnRepeat" << 2;
        QTest::newRow("forward at speed") << "btn_Forward_vel" << 3;
        QTest::newRow("backward at speed") << "btn_Backward_vel" << 4;
        QTest::newRow("stop") << "btnStop" << 5;
    }

    void jogButtonsWriteTheirCodes()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        MotionWidget panel;
        BoxCatcher boxes;
        panel.show();
        QTest::mouseClick(button(panel, name), Qt::LeftButton);
        QVERIFY(m_sim.waitForRequests(1));
        QTRY_COMPARE(m_sim.writesTo(0x00B8), QList<quint16>{quint16(code)});
        QCOMPARE(m_sim.requestCount(), 1);
        // Acknowledged: nothing to tell.
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(" | ")));
    }

    void jogFailuresReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("says");
        using F = DriveSimulator::Fault;
        QTest::newRow("forward refused") << "btn_Forward" << int(F::Exception) << "拒绝";
        QTest::newRow("forward unanswered") << "btn_Forward" << int(F::Silent) << "可能已经执行";
        QTest::newRow("stop refused") << "btnStop" << int(F::Exception) << "拒绝";
        QTest::newRow("stop unanswered") << "btnStop" << int(F::Silent) << "可能已经执行";
        QTest::newRow("stop, reply held") << "btnStop" << int(F::Held) << "可能已经执行";
    }

    void jogFailuresReported()
    {
        QFETCH(QString, name);
        QFETCH(int, fault);
        QFETCH(QString, says);
        MotionWidget panel;
        BoxCatcher boxes;
        panel.show();
        if (DriveSimulator::Fault(fault) == DriveSimulator::Fault::Held)
            TestDevices::holdReply(m_sim, m_device);
        else
            m_sim.queueFault(DriveSimulator::Fault(fault));
        QTest::mouseClick(button(panel, name), Qt::LeftButton);
        // The write goes out on the link's thread: the fault stays until its box.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 30000);
        m_sim.clearFaults();
        QVERIFY2(boxes.texts.first().contains(button(panel, name)->text()), qPrintable(boxes.texts.first()));
        QVERIFY2(boxes.texts.first().contains(says), qPrintable(boxes.texts.first()));
        QCOMPARE(m_sim.requestCount(), 1);
    }

    // The drive sees the stop last: a move clicked before it goes out
    // before it, or, when the stop overtook it, not at all, said so.
    void jogClicksArriveInClickOrder()
    {
        MotionWidget panel;
        BoxCatcher boxes;
        panel.show();
        QTest::mouseClick(button(panel, "btn_Forward_vel"), Qt::LeftButton);
        QTest::mouseClick(button(panel, "btnStop"), Qt::LeftButton);
        QTRY_VERIFY(m_sim.writesTo(0x00B8).contains(5));
        QTRY_VERIFY(m_device->pendingJobs() == 0);
        const QList<quint16> seen = m_sim.writesTo(0x00B8);
        // A move the stop overtook is said so: its box comes once its answer
        // is handed back.
        if (seen == QList<quint16>{5})
            QTRY_VERIFY(!boxes.texts.isEmpty());
        QVERIFY2(seen == (QList<quint16>{3, 5})
                     || (seen == QList<quint16>{5}
                         && boxes.texts == QStringList{QStringLiteral("“正方向速度运行”未发送：停止命令优先发送")}),
                 qPrintable(boxes.texts.join(" | ")));
        QCOMPARE(m_sim.reg(0x00B8), quint16(5));
    }

    void cleanupTestCase()
    {
        m_device->disconnectDevice();
        m_sim.stop();
    }
};

DRIVE_TEST_MAIN(tst_Panels)
#include "tst_Panels.moc"

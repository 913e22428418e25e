// The program itself: started with English stored, it builds the device and
// the window, installs the catalogue and shows the window in that order; its
// diagnostics show only when switched on; and it ends when its main window
// is closed, also once the work it was asked to wait for has ended.

#include "BoxCatcher.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "MainWindow_VQ1.h"
#include "ModbusForm.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "StatusThread.h"
#include "TestGuard.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// The program of this build folder; empty when it is not built here.
QString builtProgram()
{
    const QString built = QDir(QCoreApplication::applicationDirPath()).filePath("../../../bin/drivetool");
    return QFile::exists(built) ? built : QString();
}

// Runs a copy of `built` in a folder of its own (it keeps setup.ini beside
// itself) with English stored and QT_LOGGING_RULES set to `rules` (unset when
// empty), and collects what it prints until `until` shows, it ends, or a
// minute has passed. False when it could not be started.
bool runProgram(const QString &built, const QByteArray &until, const QString &rules, QByteArray *output)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("drivetool");
    if (!dir.isValid() || !QFile::copy(built, program))
        return false;
    {
        QSettings ini(dir.filePath("setup.ini"), QSettings::IniFormat);
        ini.setValue("Language/Text", "en");
    }

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("QT_LOGGING_RULES");
    if (!rules.isEmpty())
        env.insert("QT_LOGGING_RULES", rules);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, QStringList());
    if (!process.waitForStarted(10000))
        return false;

    QElapsedTimer timer;
    timer.start();
    while (!output->contains(until) && timer.elapsed() < 60000 && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        *output += process.readAll();
    }
    process.kill();
    process.waitForFinished(10000);
    *output += process.readAll();
    return true;
}

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestGuard::install(); }

    void startUpOrder()
    {
        // The program's diagnostics, switched on as the README says. The
        // first show retranslates the window ("on_action_triggered").
        const QString built = builtProgram();
        if (built.isEmpty())
            QSKIP("the program is not built in this build folder");
        QByteArray output;
        QVERIFY(runProgram(built, "on_action_triggered", "default.debug=true", &output));

        const QStringList lines = QString::fromUtf8(output).split('\n');
        auto at = [&](const QString &start, int from = 0) {
            for (int i = from; i < lines.size(); ++i)
                if (lines.at(i).startsWith(start))
                    return i;
            return -1;
        };
        const QStringList types = {"VQ", "VQ4418N", "WHD7214QE", "VQC", "RZ", "RZR", "RZC", "RZE"};
        const int first = lines.indexOf(types.first());
        QVERIFY2(first >= 0, output.constData());
        QCOMPARE(lines.mid(first, types.size()), types);

        const int constructed = at("MainWindow_VQ1 2", first);
        const int translator = at("PublicInfo::m_device->translateFile", first);
        const int selfTest = at(QStringLiteral("定时精度测试"), first);
        const int shown = at("on_action_triggered", first);
        QVERIFY2(constructed > first && translator > constructed && selfTest > translator && shown > selfTest,
                 output.constData());
        QVERIFY(lines.at(translator).contains(":/tr_en.qm"));
        bool isNumber = false;
        lines.at(selfTest).section(' ', 1).trimmed().toDouble(&isNumber);
        QVERIFY2(isNumber, qPrintable(lines.at(selfTest)));
    }

    // Started plainly from a terminal, the program prints its warnings but
    // none of its diagnostics. The offscreen platform's warning about size
    // hints comes when the window is first shown, after every start-up line.
    void diagnosticsAreOffByDefault()
    {
        const QByteArray shown = "This plugin does not support propagateSizeHints()";
        const QString built = builtProgram();
        if (built.isEmpty())
            QSKIP("the program is not built in this build folder");
        QByteArray output;
        QVERIFY(runProgram(built, shown, QString(), &output));
        if (!output.contains(shown))
            QSKIP("this platform gives no sign of the window being shown");
        const QStringList lines = QString::fromUtf8(output).split('\n');
        for (const QString &tag : {QStringLiteral("VQ"), QStringLiteral("translateFile"),
                                   QStringLiteral("MainWindow_VQ1 2"), QStringLiteral("定时精度测试")})
            for (const QString &line : lines)
                QVERIFY2(!line.startsWith(tag), output.constData());
    }

    // Closing the main window ends the program, also while a Modbus monitor
    // (a window of its own) is open: the event loop returns and the status
    // poller stops with it.
    void closingTheMainWindowEndsTheProgram()
    {
        auto *device = new Device_VQ1();
        PublicInfo::m_device = device;
        {
            MainWindow_VQ1 w(nullptr);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.findChild<QAction *>("actionModbus")->trigger();
            ModbusForm *monitor = nullptr;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *m = qobject_cast<ModbusForm *>(t))
                    monitor = m;
            QVERIFY(monitor && monitor->isVisible());

            QTimer::singleShot(0, &w, &QWidget::close);
            // Should the program not end, this ends the loop as a failure.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
            watchdog.start(60000);
            QCOMPARE(QApplication::exec(), 0);
            QVERIFY(!monitor->isVisible());
            QVERIFY(device->m_statusThread->isFinished());
            delete monitor;
        }
        delete device;
    }

    // Closed while its upload runs, the window asks; the user chooses to
    // wait: once the upload has ended the window closes by itself, and the
    // program ends.
    void waitingForTheWorkEndsTheProgram()
    {
        DriveSimulator sim;
        QVERIFY(sim.start());
        auto *device = new Device_VQ1();
        PublicInfo::m_device = device;
        {
            MainWindow_VQ1 w(nullptr);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(device->connectDevice(sim.portPath(), 115200, 1));
            BoxCatcher open(false);
            QVERIFY(w.m_paramsView->UploadAll());
            QVERIFY(!w.close());
            QCOMPARE(open.boxes.size(), 1);
            QAbstractButton *wait = nullptr;
            for (QAbstractButton *b : open.boxes.first()->buttons())
                if (b->text() == QStringLiteral("等待结束后关闭"))
                    wait = b;
            QVERIFY(wait);
            QTest::mouseClick(wait, Qt::LeftButton);
            QVERIFY(w.isVisible());

            // Should the program not end, this ends the loop as a failure.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
            watchdog.start(60000);
            QCOMPARE(QApplication::exec(), 0);
            QVERIFY(!w.isVisible());
            QVERIFY(!w.m_paramsView->isTransferRunning());
            QVERIFY(device->m_statusThread->isFinished());
            open.closeAll();
        }
        device->disconnectDevice();
        delete device;
    }
};

DRIVE_TEST_MAIN(tst_Startup)
#include "tst_Startup.moc"

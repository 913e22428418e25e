// The program itself: started with English stored, it builds the device and
// the window, installs the catalogue and shows the window in that order.

#include "TestGuard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QtTest>

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestGuard::install(); }

    void startUpOrder()
    {
        // The program keeps setup.ini beside itself: run a copy in a folder of its own.
        const QString built = QDir(QCoreApplication::applicationDirPath()).filePath("../../../bin/drivetool");
        if (!QFile::exists(built))
            QSKIP("the program is not built in this build folder");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath("drivetool");
        QVERIFY(QFile::copy(built, program));
        {
            QSettings ini(dir.filePath("setup.ini"), QSettings::IniFormat);
            ini.setValue("Language/Text", "en");
        }

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, QStringList());
        QVERIFY(process.waitForStarted(10000));

        // The first show retranslates the window ("on_action_triggered").
        QByteArray output;
        QElapsedTimer timer;
        timer.start();
        while (!output.contains("on_action_triggered") && timer.elapsed() < 60000
               && process.state() == QProcess::Running) {
            process.waitForReadyRead(200);
            output += process.readAll();
        }
        process.kill();
        process.waitForFinished(10000);
        output += process.readAll();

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
};

DRIVE_TEST_MAIN(tst_Startup)
#include "tst_Startup.moc"

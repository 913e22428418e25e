// The serial settings page, the Modbus monitor and the About window.

#include "AboutForm.h"
#include "BoxCatcher.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "FileSizeLimit.h"
#include "IniSettings.h"
#include "ModbusForm.h"
#include "PublicInfo.h"
#include "SerialSetting.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"
#include "WebLink.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest/QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

using TestFiles::settingsPath;

// Each call opens its own IniSettings on the test's settings path, so a test can seed values
// before it constructs the page under test.
void store(const QString &key, const QString &value)
{
    IniSettings(settingsPath()).write(key, value);
}

// Reads back through a fresh IniSettings, so it reports what the file holds rather than anything a
// page still has in its widgets.
QString stored(const QString &key)
{
    return IniSettings(settingsPath()).read(key);
}

QStringList browserLines(ModbusForm &monitor)
{
    // Empty parts are dropped, so a trailing newline after the last entry does not count as a
    // line.
    return monitor.findChild<QTextBrowser *>("textBrowser")->toPlainText().split('\n', Qt::SkipEmptyParts);
}

// Why a label does not show its whole text inside `form`, or empty when it does.
QString clipped(QLabel *label, QWidget *form)
{
    // The checks run in order (hidden, outside the form, too short, too narrow), and only the
    // first failing one is reported.
    const QString what = QStringLiteral("%1 \"%2\": ").arg(label->objectName(), label->text());
    if (!label->isVisible())
        return what + QStringLiteral("hidden");
    // The label's top-left corner is mapped into form coordinates, so its rectangle can be
    // compared with form->rect() even when the label sits inside nested layouts.
    const QRect inForm(label->mapTo(form, QPoint(0, 0)), label->size());
    if (!form->rect().contains(inForm))
        return what + QStringLiteral("outside the form");
    // A wrapped label needs the height its text takes at its current width. For example, if three
    // wrapped lines of 17 px each give 51 and the label has 34, this returns "needs 51 px of
    // height, has 34". An unwrapped label needs its size-hint height.
    const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                         : label->sizeHint().height();
    if (needed > label->height())
        return what + QStringLiteral("needs %1 px of height, has %2").arg(needed).arg(label->height());
    // Width is checked only for unwrapped labels, because a wrapped label turns too little width
    // into extra height, which the previous check already covers.
    if (!label->wordWrap() && label->sizeHint().width() > label->width())
        return what + QStringLiteral("needs %1 px of width, has %2")
                          .arg(label->sizeHint().width()).arg(label->width());
    return QString();
}

} // namespace

class tst_Dialogs : public QObject
{
    Q_OBJECT

private:
    // It is installed once in initTestCase and reloaded with the Chinese catalogue in init, so
    // each test starts in Chinese. A test that loads another catalogue affects only itself.
    QTranslator m_translator;

    // findChild returns null when no child has that object name.
    static QComboBox *combo(QWidget &w, const char *name) { return w.findChild<QComboBox *>(name); }
    static QSpinBox *spin(QWidget &w, const char *name) { return w.findChild<QSpinBox *>(name); }
    static QLabel *label(QWidget &w, const char *name) { return w.findChild<QLabel *>(name); }

private slots:
    void initTestCase()
    {
        // Runs once, before any test function.
        TestGuard::install();
        QCoreApplication::installTranslator(&m_translator);
    }

    void init()
    {
        // Runs before every test and every data row. A directory left by the "setup.ini a
        // directory" row is removed first, because QFile::remove only deletes files. After this
        // step no test inherits stored settings.
        if (QFileInfo(settingsPath()).isDir())
            QDir(settingsPath()).removeRecursively();
        QFile::remove(settingsPath());
        m_translator.load(QStringLiteral(":/tr_zh.qm"));
    }

    // ---- serial settings ----

    void settingsRoundTripSurvivesRetranslation()
    {
        // The values are stored before the page is built; the checks below show it displays them
        // as soon as it is constructed.
        store("SerialPort/PortName", "ttyNOSUCH7");
        store("SerialPort/Baudrate", "9600");
        store("SerialPort/SlaveId", "7");
        SerialSetting page(nullptr);
        // The title is in Chinese because init loaded tr_zh.qm.
        QCOMPARE(page.windowTitle(), QStringLiteral("通讯配置"));
        QCOMPARE(combo(page, "cboPortName")->currentText(), QStringLiteral("ttyNOSUCH7"));
        QCOMPARE(combo(page, "cboBaudrate")->currentText(), QStringLiteral("9600"));
        QCOMPARE(spin(page, "spinBoxSlaveId")->value(), 7);

        // The main window retranslates the page on every show and language
        // switch: the page keeps showing what is stored.
        combo(page, "comboBox_5")->setCurrentIndex(2);
        m_translator.load(QStringLiteral(":/tr_en.qm"));
        page.retranslateUi();
        // Retranslating twice checks that repeated retranslation keeps the selected parity, the
        // stored baud rate and the typed port instead of resetting them.
        page.retranslateUi();
        QCOMPARE(combo(page, "cboBaudrate")->currentText(), QStringLiteral("9600"));
        QCOMPARE(combo(page, "comboBox_5")->currentText(), QStringLiteral("Even"));
        QCOMPARE(combo(page, "cboPortName")->currentText(), QStringLiteral("ttyNOSUCH7"));
        QCOMPARE(page.findChild<QPushButton *>("btnApply")->text(), QStringLiteral("Apply"));
        QCOMPARE(page.windowTitle(), QStringLiteral("Communication config"));

        // send_finished carries the port name; the spy counts emissions per click.
        QSignalSpy spy(&page, SIGNAL(send_finished(QString)));
        QTest::mouseClick(page.findChild<QPushButton *>("btnApply"), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("ttyNOSUCH7"));
        QCOMPARE(stored("SerialPort/Baudrate"), QStringLiteral("9600"));
        QCOMPARE(stored("SerialPort/SlaveId"), QStringLiteral("7"));
        QCOMPARE(stored("SerialPort/PortName"), QStringLiteral("ttyNOSUCH7"));
    }

    // Each row pairs stored values with what the page must show and then store. An empty stored
    // value means the key is absent. For example, "14400" is not a listed rate and falls back to
    // 115200, and slave 200 shows as 128.
    void applyStoresWhatThePageShows_data()
    {
        QTest::addColumn<QString>("storedBaud");
        QTest::addColumn<QString>("storedSlave");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<int>("slave");
        QTest::newRow("missing keys") << "" << "" << "115200" << 1;
        QTest::newRow("baud not in the list") << "14400" << "3" << "115200" << 3;
        QTest::newRow("slave 0 shows as 1") << "1200" << "0" << "1200" << 1;
        QTest::newRow("slave above 128") << "57600" << "200" << "57600" << 128;
        QTest::newRow("slave no number") << "4800" << "x1" << "4800" << 1;
    }

    void applyStoresWhatThePageShows()
    {
        QFETCH(QString, storedBaud);
        QFETCH(QString, storedSlave);
        QFETCH(QString, baud);
        QFETCH(int, slave);
        // Empty strings skip the write, so the key stays absent rather than holding an empty
        // value.
        if (!storedBaud.isEmpty())
            store("SerialPort/Baudrate", storedBaud);
        if (!storedSlave.isEmpty())
            store("SerialPort/SlaveId", storedSlave);
        SerialSetting page(nullptr);
        QCOMPARE(combo(page, "cboBaudrate")->currentText(), baud);
        QCOMPARE(spin(page, "spinBoxSlaveId")->value(), slave);

        // A typed port name is stored as typed; the line settings are not stored.
        combo(page, "cboPortName")->setEditText("COM42");
        // A parity or line-setting change on comboBox_3 must not reach the file; the key count
        // below enforces that.
        combo(page, "comboBox_3")->setCurrentIndex(1);
        QTest::mouseClick(page.findChild<QPushButton *>("btnApply"), Qt::LeftButton);
        QCOMPARE(stored("SerialPort/PortName"), QStringLiteral("COM42"));
        QCOMPARE(stored("SerialPort/Baudrate"), baud);
        QCOMPARE(stored("SerialPort/SlaveId"), QString::number(slave));
        // The file is read with QSettings directly, so the test can count groups and keys. Exactly
        // one group and three keys are allowed.
        QSettings file(settingsPath(), QSettings::IniFormat);
        QCOMPARE(file.childGroups(), QStringList{"SerialPort"});
        QCOMPARE(file.allKeys().size(), 3);
    }

    // "应用" that cannot store the settings says so, leaves the file as it
    // was and shows what it holds, which is what the next connect uses.
    void applyThatCannotBeStored_data()
    {
        QTest::addColumn<bool>("fullDisk");     // else setup.ini is a directory
        QTest::addColumn<QString>("port");      // what the page shows after
        QTest::addColumn<QString>("baud");
        QTest::addColumn<int>("slave");
        // With a full disk, the earlier stored values stay on show. When the path is a directory
        // nothing can be read, so the page shows an empty port, 115200 and slave 1.
        QTest::newRow("full disk") << true << "ttyOLD1" << "9600" << 7;
        QTest::newRow("setup.ini a directory") << false << "" << "115200" << 1;
    }

    void applyThatCannotBeStored()
    {
        QFETCH(bool, fullDisk);
        QFETCH(QString, port);
        QFETCH(QString, baud);
        QFETCH(int, slave);
        // Holds the file's exact bytes, so the test can prove the failed apply left them
        // unchanged.
        QByteArray earlier;
        if (fullDisk) {
            store("SerialPort/PortName", "ttyOLD1");
            store("SerialPort/Baudrate", "9600");
            store("SerialPort/SlaveId", "7");
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            earlier = file.readAll();
        } else {
            // A directory at the settings path makes every write to that path fail.
            QVERIFY(QDir().mkpath(settingsPath()));
        }
        SerialSetting page(nullptr);
        combo(page, "cboPortName")->setEditText("COM42");
        combo(page, "cboBaudrate")->setCurrentText("38400");
        spin(page, "spinBoxSlaveId")->setValue(99);

        QSignalSpy spy(&page, SIGNAL(send_finished(QString)));
        // Its titles and texts lists are compared below against the single box the failed apply
        // must show.
        BoxCatcher boxes;
        {
            // The size limit exists only inside this block, around the click, so the reads that
            // follow are not constrained by it.
            std::unique_ptr<FileSizeLimit> full;
            if (fullDisk) {
                full.reset(new FileSizeLimit(16));
                QVERIFY(full->isActive());
            }
            QTest::mouseClick(page.findChild<QPushButton *>("btnApply"), Qt::LeftButton);
        }
        // The expected reason is the system message for EFBIG when the disk is full, and a fixed
        // text when the path is a directory.
        const QString reason = fullDisk ? QString::fromLocal8Bit(std::strerror(EFBIG))
                                        : QStringLiteral("Filename refers to a directory");
        QString box = QStringLiteral("串口设置未能保存，页面显示的是已保存的设置\n文件未保存：%1\n原因：%2")
                          .arg(QDir::toNativeSeparators(settingsPath()), reason);
        // Only the full-disk case has an earlier file that survives, so only that message gets the
        // extra line.
        if (fullDisk)
            box += QStringLiteral("\n原有的文件未改变");
        QCOMPARE(boxes.titles, QStringList{"通讯配置：应用"});
        QCOMPARE(boxes.texts, QStringList{box});
        // A failed apply must not emit send_finished, so nothing acts on settings that were never
        // stored.
        QCOMPARE(spy.size(), 0);
        if (fullDisk) {
            QFile file(settingsPath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), earlier);
        } else {
            QVERIFY(QFileInfo(settingsPath()).isDir());
        }
        QCOMPARE(combo(page, "cboPortName")->currentText(), port);
        QCOMPARE(combo(page, "cboBaudrate")->currentText(), baud);
        QCOMPARE(spin(page, "spinBoxSlaveId")->value(), slave);
        // Nor does any other part of the program read the values that were lost.
        QCOMPARE(stored("SerialPort/PortName"), port);
        // Reading a directory yields no value, so the baud rate is empty in that row.
        QCOMPARE(stored("SerialPort/Baudrate"), fullDisk ? baud : QString());
    }

    void settingsNoteShowsWhole_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("note");
        QTest::newRow("Chinese") << ":/tr_zh.qm" << "注：串口参数重新连接时生效";
        QTest::newRow("English") << ":/tr_en.qm" << "Note: The serial port parameters take effect when reconnected";
    }

    void settingsNoteShowsWhole()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, note);
        QVERIFY(m_translator.load(catalogue));
        SerialSetting page(nullptr);
        // At the form's width (its maximum), with the height its rows ask for
        // there, as the main window's page area gives it.
        auto *grid = qobject_cast<QGridLayout *>(page.layout());
        QVERIFY(grid);
        // The height is the larger of the current height and the grid's minimum height at width
        // 500, matching what the main window's page area grants.
        page.resize(500, qMax(page.height(), grid->minimumHeightForWidth(500)));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The width must stay exactly 500; a narrower form would make the clipping check too
        // lenient.
        QCOMPARE(page.width(), 500);
        QLabel *label9 = label(page, "label_9");
        QCOMPARE(label9->text(), note);
        const QString why = clipped(label9, &page);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void refreshListsTheSystemsPorts()
    {
        store("SerialPort/PortName", "ttyNOSUCH7");
        SerialSetting page(nullptr);
        // Both spin boxes are disabled on construction and stay so.
        QCOMPARE(spin(page, "spinBox_2")->isEnabled(), false);
        QCOMPARE(spin(page, "spinBox_3")->isEnabled(), false);
        QTest::mouseClick(page.findChild<QPushButton *>("btnUpdate"), Qt::LeftButton);
        const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
        QComboBox *box = combo(page, "cboPortName");
        QCOMPARE(box->count(), ports.size());
        // After refresh, the list matches the system's ports at that moment. The stored unknown
        // name is gone, and the first port, or an empty text if there are none, is selected.
        QCOMPARE(box->currentText(), ports.isEmpty() ? QString() : ports.first().portName());
    }

    // ---- Modbus monitor ----

    void monitorLineFormat()
    {
        const QDateTime t(QDate(2024, 3, 3), QTime(9, 5, 7, 870));
        // The milliseconds (870) are dropped, not rounded: the line reads 07 seconds.
        QCOMPARE(ModbusForm::formatLine(t, "sendbytes:01 03 00 00 00 06 C5 C8"),
                 QStringLiteral("2024-03-03 09:05:07 sendbytes:01 03 00 00 00 06 C5 C8"));
        // %-sequences in the text are not arguments.
        QCOMPARE(ModbusForm::formatLine(t, "%1 %2"), QStringLiteral("2024-03-03 09:05:07 %1 %2"));
    }

    void everyMonitorGetsEveryFrameLine()
    {
        DriveSimulator sim;
        QVERIFY(sim.start());
        auto *device = new Device_VQ1();
        // Monitors read the device through PublicInfo::m_device, so it is set before either
        // monitor is constructed.
        PublicInfo::m_device = device;
        // Created before connecting, so it also records the connect's traffic; the second monitor
        // is created after.
        ModbusForm first(nullptr);
        QVERIFY(TestDevices::connectWithoutPolls(device, sim.portPath()));
        ModbusForm second(nullptr);

        // One register read produces one send line and one receive line in each monitor.
        device->readRegister(0x0010);
        // Captures the text after the timestamp, so the send/receive prefixes can be checked.
        const QRegularExpression stamped(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)$"));
        QTRY_COMPARE(browserLines(second).size(), 2);
        const QStringList lines = browserLines(second);
        QVERIFY2(stamped.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
        QVERIFY2(stamped.match(lines.at(0)).captured(1).startsWith("sendbytes:"), qPrintable(lines.at(0)));
        QVERIFY2(stamped.match(lines.at(1)).captured(1).startsWith("recvbytes:"), qPrintable(lines.at(1)));
        // The first monitor also saw the connect's identity read.
        QCOMPARE(browserLines(first).size(), 4);
        QCOMPARE(browserLines(first).mid(2), lines);

        // Disconnect first, then clear the global pointer before deleting, so no monitor is left
        // pointing at a freed device.
        device->disconnectDevice();
        PublicInfo::m_device = nullptr;
        delete device;
    }

    void monitorKeepsTheNewestLines()
    {
        ModbusForm monitor(nullptr);
        for (int i = 0; i < ModbusForm::MaxLines + 50; ++i)
            monitor.recv_modbus(QStringLiteral("line %1").arg(i));
        const QStringList lines = browserLines(monitor);
        QCOMPARE(lines.size(), int(ModbusForm::MaxLines));
        QVERIFY(lines.first().endsWith(" line 50"));
        QVERIFY(lines.last().endsWith(QStringLiteral(" line %1").arg(ModbusForm::MaxLines + 49)));
    }

    // ---- About window ----

    void aboutWindowShowsTheConfiguredLink()
    {
        store(WebLink::SettingsKey, "https://drives.example.org/");
        AboutForm about(nullptr);
        QLabel *url = label(about, "labelURL");
        // The stored address becomes both the href and the visible text of the link.
        QCOMPARE(url->text(), QStringLiteral("<a href=\"https://drives.example.org/\">https://drives.example.org/</a>"));
        QCOMPARE(int(url->textInteractionFlags()), 13);
        QVERIFY(url->openExternalLinks());
        QVERIFY(label(about, "label_6")->wordWrap());
    }

    void aboutWindowDefaultLinkAndLogo()
    {
        AboutForm about(nullptr);
        // With no stored key, the link falls back to WebLink::DefaultAddress.
        QVERIFY(label(about, "labelURL")->text().contains(QLatin1String(WebLink::DefaultAddress)));
        about.show();
        QLabel *logo = label(about, "label_3");
        const QPixmap shown = logo->pixmap(Qt::ReturnByValue);
        QVERIFY(!shown.isNull());
        QVERIFY(logo->width() <= 160 && logo->height() <= 160);
        // In the picture's own proportions, as large as the label allows.
        const QSize picture = QPixmap(":/logo.png").size();
        QCOMPARE(logo->size(), shown.size());
        // The picture is scaled to fit 160×160 with its proportions kept; for example, a 320×200
        // picture shows as 160×100.
        QCOMPARE(shown.size(), picture.scaled(160, 160, Qt::KeepAspectRatio));
    }

    void aboutWindowShowsEveryLine_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("Chinese") << ":/tr_zh.qm";
        QTest::newRow("English") << ":/tr_en.qm";
    }

    // At the form's size every caption and value shows whole, the wrapped
    // address with all of its lines.
    void aboutWindowShowsEveryLine()
    {
        QFETCH(QString, catalogue);
        QVERIFY(m_translator.load(catalogue));
        AboutForm about(nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QLabel *address = label(about, "label_6");
        QVERIFY(!address->text().isEmpty());
        // Every caption and value label on the form must show whole in both languages.
        const char *const names[] = {"label_2", "label_4", "label_5", "label_6", "label_7",
                                     "label_8", "label_11", "labelURL", "label_9", "label_10"};
        for (const char *name : names) {
            const QString why = clipped(label(about, name), &about);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        // The rows stand one below the other.
        QVERIFY(address->geometry().bottom() < label(about, "label_8")->geometry().top());
    }

    void aboutWindowCaptions_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("title");
        // Both catalogues use the full-width colon in the captions.
        QTest::newRow("Chinese") << ":/tr_zh.qm" << QStringList{"公司：", "地址：", "电话：", "网站：", "邮箱："} << "关于";
        QTest::newRow("English") << ":/tr_en.qm"
                                 << QStringList{"Company：", "Address：", "TEL：", "Web：", "E-mail："} << "About";
    }

    void aboutWindowCaptions()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, captions);
        QFETCH(QString, title);
        QVERIFY(m_translator.load(catalogue));
        AboutForm about(nullptr);
        // Caption labels in the same order as the captions list.
        const char *const names[] = {"label_2", "label_5", "label_7", "label_11", "label_9"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(label(about, names[i])->text(), captions.at(i));
        QCOMPARE(about.windowTitle(), title);
    }
};

// The moc output is included after the class, because a Q_OBJECT class declared in a .cpp file
// needs it in the same translation unit.
DRIVE_TEST_MAIN(tst_Dialogs)
#include "tst_Dialogs.moc"

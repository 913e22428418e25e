// The status bar of every family's main window against a simulated drive:
// the communication label's link state in both languages before and after
// connecting, status items whose names read whole and stay as their values
// grow, values greyed once no reply confirms them, and an English bar in
// which every item has an English name.

#include "BoxCatcher.h"
#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "Device_VQR.h"
#include "Device_WHD.h"
#include "DriveSimulator.h"
#include "IniSettings.h"
#include "MainWindow_VQ1.h"
#include "MainWindow_VQR.h"
#include "MainWindow_WHD.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "StatusItem.h"
#include "StatusLabel.h"
#include "StatusThread.h"
#include "TestFiles.h"
#include "TestDevices.h"
#include "TestGuard.h"
#include "TestScreens.h"

#include <QAction>
#include <QScopeGuard>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QTranslator>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

namespace {

using TestFiles::besideProgram;
using TestFiles::copyCatalogue;
using TestFiles::settingsPath;

bool hasChinese(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Han)
            return true;
    return false;
}

} // namespace

class tst_StatusBar : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    QMap<QString, DeviceBase *> m_devices;
    QTranslator m_translator;

    void store(const QString &key, const QString &value) { IniSettings(settingsPath()).write(key, value); }

    // The family's window, shown, in Chinese; then switched to `language`
    // as the user does it.
    std::unique_ptr<MainWindow_Ex> shownWindow(const QString &family, const QString &language)
    {
        DeviceBase *device = m_devices.value(family);
        PublicInfo::m_device = device;
        device->languageText = QStringLiteral("cn");
        device->saveLanguage();
        std::unique_ptr<MainWindow_Ex> w;
        if (family == "built")
            w = std::make_unique<MainWindow_VQ1>(nullptr);
        else if (family == "R")
            w = std::make_unique<MainWindow_VQR>(nullptr);
        else
            w = std::make_unique<MainWindow_WHD>(nullptr);
        bool maximised = false;
        const QRect opening = MainWindow_Ex::openingGeometry(w->size(), TestScreens::FullHd, &maximised);
        w->openInto(TestScreens::FullHd);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        // The test platform maximises into its own 800 x 600 screen: the
        // window manager of a 1920 x 1080 one gives the window its area.
        if (maximised) {
            settled(w.get());
            w->setGeometry(opening);
        }
        if (language == "en")
            w->findChild<QAction *>("actionEnglish")->trigger();
        return w;
    }

    // Lets a rebuilt status bar and then the window lay themselves out.
    static void settled(QMainWindow *w)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }

    static QString translated(const QString &family, const char *text)
    {
        static const QMap<QString, const char *> contexts = {
            {"built", "MainWindow_VQ1"}, {"R", "MainWindow_VQR"}, {"brushless", "MainWindow_WHD"}};
        return QCoreApplication::translate(contexts.value(family), text);
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QFile::remove(settingsPath());
        QVERIFY(m_sim.start());
        store("SerialPort/PortName", m_sim.portPath());
        store("SerialPort/Baudrate", "115200");
        store("SerialPort/SlaveId", "1");
        store("Language/Text", "cn");

        m_devices.insert("built", new Device_VQ1());
        // The other families take the first catalogue beside the program.
        QVERIFY(copyCatalogue("VQ4418N_v1.0.csv"));
        m_devices.insert("R", new Device_VQR());
        QFile::remove(besideProgram("VQ4418N_v1.0.csv"));
        QVERIFY(copyCatalogue("WHD7214QE_v1.0.csv"));
        m_devices.insert("brushless", new Device_WHD());
        QFile::remove(besideProgram("WHD7214QE_v1.0.csv"));

        // The font of a desktop: the bar's fit is checked at 1366 px.
        TestScreens::useDesktopFont();
        QVERIFY(m_translator.load(m_devices.first()->translateFile));
        for (DeviceBase *device : qAsConst(m_devices)) {
            // The tests poll themselves.
            device->m_statusThread->setInterval(3600 * 1000);
            device->m_translator = &m_translator;
        }
        QCoreApplication::installTranslator(&m_translator);
    }

    void cleanupTestCase()
    {
        PublicInfo::m_device = nullptr;
        qDeleteAll(m_devices);
    }

    void cleanup()
    {
        if (PublicInfo::m_device)
            PublicInfo::m_device->disconnectDevice();
    }

    void leadTellsTheLinkState_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("notConnected");
        QTest::addColumn<QString>("normal");
        for (const char *family : {"built", "R", "brushless"}) {
            QTest::addRow("%s, Chinese", family) << family << "cn" << "通信状态：未连接" << "通信状态：正常";
            QTest::addRow("%s, English", family) << family << "en" << "Communication status: Not connected"
                                                 << "Communication status: Normal";
        }
    }

    // Before connecting, connected, and after disconnecting, by the tool bar.
    void leadTellsTheLinkState()
    {
        QFETCH(QString, family);
        QFETCH(QString, language);
        QFETCH(QString, notConnected);
        QFETCH(QString, normal);
        auto w = shownWindow(family, language);
        QCOMPARE(w->m_statusLabel->text(), notConnected);
        QCOMPARE(translated(family, "通信状态：未连接"), notConnected);

        BoxCatcher catcher;
        w->m_actionConnect->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w->m_statusLabel->text(), normal, 30000);
        // Whole as its tooltip also where a short bar shows the state alone.
        QCOMPARE(w->m_statusLabel->toolTip(), normal);
        QVERIFY(PublicInfo::m_device->m_connected);
        settled(w.get());
        // The items after the label do not move with the state.
        QLabel *first = PublicInfo::m_device->m_statusItems.first()->label();
        const int x = first->x();

        w->m_actionDisconnect->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w->m_statusLabel->text(), notConnected, 30000);
        settled(w.get());
        QCOMPARE(first->x(), x);
    }

    void toolBarAndBarTellOneLinkState_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("bar");     // normal, abnormal, not connected
        QTest::addColumn<QStringList>("toolBar"); // connected, no answer, port lost
        const QStringList barCn{"通信状态：正常", "通信状态：异常", "通信状态：未连接"};
        const QStringList barEn{"Communication status: Normal", "Communication status: abnormal",
                                "Communication status: Not connected"};
        const QStringList toolCn{"%1 连接成功", "%1 驱动器无应答", "%1 串口已丢失"};
        const QStringList toolEn{"%1 is connected", "%1 No answer from the drive", "%1 Port lost"};
        for (const char *family : {"built", "R", "brushless"}) {
            QTest::addRow("%s, Chinese", family) << family << "cn" << barCn << toolCn;
            QTest::addRow("%s, English", family) << family << "en" << barEn << toolEn;
        }
    }

    // The program polls and refreshes by itself, as it runs: the drive
    // stops answering, answers again, and its port goes away. Whenever the
    // window is looked at, the tool bar's link text tells what the status
    // bar's communication item tells, in the same colour family.
    void toolBarAndBarTellOneLinkState()
    {
        QFETCH(QString, family);
        QFETCH(QString, language);
        QFETCH(QStringList, bar);
        QFETCH(QStringList, toolBar);
        auto w = shownWindow(family, language);
        DeviceBase *device = PublicInfo::m_device;
        const QString port = m_sim.portPath();
        device->m_statusThread->setInterval(1000);
        auto restore = qScopeGuard([&] {
            device->m_statusThread->setInterval(3600 * 1000);
            m_sim.clearFaults();
            if (!m_sim.isRunning()) {
                m_sim.start();
                store("SerialPort/PortName", m_sim.portPath());
            }
        });
        const QString green = QStringLiteral("background-color: rgb(170, 255, 127);");
        const QString yellow = QStringLiteral("background-color: rgb(255, 255, 0);");
        const QString grey = QStringLiteral("background-color: rgb(210, 210, 210);");
        const QString connected = toolBar.at(0).arg(port);
        const QString silent = toolBar.at(1).arg(port);
        const QMap<QString, QString> barStyle{{bar.at(0), green}, {bar.at(1), yellow}, {bar.at(2), grey}};
        QStringList disagreements;
        // Waits until the bar shows `state`; at every look on the way both
        // labels must agree: the tool bar says connected (green) exactly
        // when the bar says normal, and that the drive does not answer
        // (yellow) exactly when the bar says abnormal.
        auto waitFor = [&](const QString &state) {
            return QTest::qWaitFor([&] {
                const QString shown = w->m_statusLabel->text();
                if (barStyle.contains(shown)) {
                    const QString tool = w->m_connectLabel->text();
                    const QString toolStyle = w->m_connectLabel->styleSheet();
                    const bool agree = w->m_statusLabel->styleSheet() == barStyle.value(shown)
                        && (tool == connected && toolStyle == green) == (shown == bar.at(0))
                        && (tool == silent && toolStyle == yellow) == (shown == bar.at(1))
                        && (toolStyle == green) == (shown == bar.at(0));
                    if (!agree)
                        disagreements << QStringLiteral("%1 | %2").arg(shown, tool);
                    // The tool bar holds the text beside all its commands.
                    auto *more = w->findChild<QToolButton *>("qt_toolbar_ext_button");
                    if (more && more->isVisible())
                        disagreements << QStringLiteral("%1: the tool bar is too short").arg(tool);
                }
                return shown == state;
            }, 30000);
        };

        BoxCatcher catcher;
        w->m_actionConnect->trigger();
        QVERIFY(waitFor(bar.at(0)));
        // The connect's upload ends before the drive falls silent.
        QTRY_VERIFY_WITH_TIMEOUT(!w->m_paramsView->isTransferRunning(), 60000);
        QVERIFY2(disagreements.isEmpty(), qPrintable(disagreements.join('\n')));

        m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
        QVERIFY(waitFor(bar.at(1)));
        QVERIFY2(disagreements.isEmpty(), qPrintable(disagreements.join('\n')));

        m_sim.clearFaults();
        QVERIFY(waitFor(bar.at(0)));
        QVERIFY2(disagreements.isEmpty(), qPrintable(disagreements.join('\n')));

        m_sim.stop();
        QVERIFY(waitFor(bar.at(2)));
        QVERIFY(!device->m_connected);
        QCOMPARE(w->m_connectLabel->text(), toolBar.at(2).arg(port));
        QCOMPARE(w->m_connectLabel->styleSheet(), yellow);
        QVERIFY2(disagreements.isEmpty(), qPrintable(disagreements.join('\n')));
    }

    // Whether the drive answered every read of the last poll.
    static bool pollAnswered()
    {
        DeviceBase *device = PublicInfo::m_device;
        const bool second = qobject_cast<Device_VQR *>(device) != nullptr;
        return device->m_modbusResult1.ok && (!second || device->m_modbusResult2.ok);
    }

    // Polls once and shows the result, as the window's timer does; the bar
    // then shows it.
    void poll(MainWindow_Ex *w, const std::function<bool()> &shown)
    {
        PublicInfo::m_device->readStatus();
        QVERIFY(QMetaObject::invokeMethod(w, "updateStatus"));
        settled(w);
        QVERIFY(shown());
    }

    // The registers of each item's value and the register contents, each
    // set in turn with the others at 0, up to the widest texts the item
    // can show.
    static QList<QPair<int, QVector<quint16>>> growingValues()
    {
        const quint16 lo = 0x8000; // the high word of the lowest 32-bit number
        return {
            {0x0010, {7, 65535}},                        // fault state
            {0x0011, {0x0000, 31600}}, {0x0011, {lo, 0}},  // command position (and the error)
            {0x0013, {0x0012, 0xD687}}, {0x0013, {lo, 0}}, // feedback position (and the error)
            {0x0015, {65535}},                             // error sub-code
            {0x0016, {800}}, {0x0016, {0x8000}},           // command speed
            {0x0017, {800}}, {0x0017, {0x8000}},           // feedback speed
            {0x0018, {2499}}, {0x0018, {65535}},           // bus voltage
            {0x0019, {65535}},                             // node number
            {0x001A, {1}}, {0x001A, {2}}, {0x001A, {3}}, {0x001A, {65535}}, // working mode
            {0x001C, {1}}, {0x001C, {65535}},              // run state
            {0x001D, {1}}, {0x001D, {65535}},              // run direction
        };
    }

    void namesStayAsValuesGrow_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("language");
        for (const char *family : {"built", "R", "brushless"}) {
            QTest::addRow("%s, Chinese", family) << family << "cn";
            QTest::addRow("%s, English", family) << family << "en";
        }
    }

    // At 1366 px every item shows its whole name where the bar holds every
    // whole name beside the widest values, else the short form chosen for
    // it, all of it, beside its whole value; the name is the same before
    // the first reply and stays as it is while the values grow from 0 to
    // the widest each item can show, and the window keeps its width.
    void namesStayAsValuesGrow()
    {
        QFETCH(QString, family);
        QFETCH(QString, language);
        auto w = shownWindow(family, language);
        w->showNormal();
        w->resize(1366, 740);
        settled(w.get());
        DeviceBase *device = PublicInfo::m_device;
        const bool whole = StatusLabel::wholeNamesFit(w->statusBar());
        QMap<QString, QString> names;
        for (auto it = device->m_statusItems.constBegin(); it != device->m_statusItems.constEnd(); ++it) {
            const QString name = it.value()->name();
            const QString shortForm = StatusItem::shortName(name);
            const QString shown = it.value()->shownName();
            QVERIFY2(shown == (whole || shortForm.isEmpty() ? name : shortForm), qPrintable(shown));
            // Every name of the families' own catalogues has its short form.
            QVERIFY2(!shortForm.isEmpty(), qPrintable(name));
            names.insert(it.key(), shown);
        }
        QVERIFY(device->connectDevice(m_sim.portPath(), 115200, 1));
        m_sim.setRegisters(0x0010, QVector<quint16>(16, 0));
        auto check = [&](const QString &when) {
            for (auto it = device->m_statusItems.constBegin(); it != device->m_statusItems.constEnd(); ++it) {
                auto *label = qobject_cast<StatusLabel *>(it.value()->label());
                QVERIFY(label);
                const QString text = label->shownText();
                const QString where = QStringLiteral("%1, %2: \"%3\"").arg(when, it.key(), text);
                QVERIFY2(text == names.value(it.key()) + ':' + label->text().section(':', 1),
                         qPrintable(where));
                QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(),
                         qPrintable(where));
                QVERIFY2(label->toolTip() == it.value()->name() + ':' + label->text().section(':', 1),
                         qPrintable(where));
            }
            QVERIFY2(w->width() == 1366, qPrintable(QStringLiteral("%1: %2 px").arg(when).arg(w->width())));
        };

        poll(w.get(), [&] { return pollAnswered(); });
        check(QStringLiteral("at 0"));
        if (QTest::currentTestFailed())
            return;
        for (const auto &step : growingValues()) {
            m_sim.setRegisters(0x0010, QVector<quint16>(16, 0));
            m_sim.setRegisters(step.first, step.second);
            poll(w.get(), [&] { return pollAnswered(); });
            check(QStringLiteral("register 0x%1 = %2").arg(step.first, 4, 16, QLatin1Char('0'))
                      .arg(step.second.first()));
            if (QTest::currentTestFailed())
                return;
        }
        // All of them at their widest at once.
        m_sim.setRegisters(0x0010, {65535, 0x8000, 0, 0x7FFF, 0xFFFF, 65535, 0x8000, 0x8000, 65535, 65535,
                                    65535, 65535, 65535, 65535});
        poll(w.get(), [&] { return pollAnswered(); });
        check(QStringLiteral("all at their widest"));
    }

    // Values no reply confirms any more stay in the bar, greyed: while the
    // drive does not answer, and once disconnected.
    void staleValuesAreGreyed()
    {
        auto w = shownWindow("R", "en");
        DeviceBase *device = PublicInfo::m_device;
        QVERIFY(device->connectDevice(m_sim.portPath(), 115200, 1));
        m_sim.setRegister32(0x0011, 12400);
        QLabel *position = device->m_statusItems.value("G15.01")->label();
        poll(w.get(), [&] { return position->text().endsWith(":12400"); });
        QVERIFY(position->text().endsWith(":12400"));
        for (StatusItem *item : qAsConst(device->m_statusItems))
            QVERIFY(item->label()->isEnabled());

        m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
        device->readStatus();
        QVERIFY(QMetaObject::invokeMethod(w.get(), "updateStatus"));
        m_sim.clearFaults();
        QCOMPARE(w->m_statusLabel->text(), QString("Communication status: abnormal"));
        QVERIFY(position->text().endsWith(":12400"));
        for (StatusItem *item : qAsConst(device->m_statusItems))
            QVERIFY(!item->label()->isEnabled());

        // The drive answers again: the next poll confirms the values.
        poll(w.get(), [&] { return position->isEnabled(); });
        device->disconnectDevice();
        QVERIFY(QMetaObject::invokeMethod(w.get(), "updateStatus"));
        QVERIFY(position->text().endsWith(":12400"));
        QVERIFY(!position->isEnabled());
    }

    void englishBarHasEnglishNames_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("silent");   // switched while the drive is silent
        QTest::newRow("built") << "built" << false;
        QTest::newRow("R") << "R" << false;
        QTest::newRow("brushless") << "brushless" << false;
        QTest::newRow("built, switched while silent") << "built" << true;
        QTest::newRow("R, switched while silent") << "R" << true;
    }

    // Every item has a name, in English; so has the communication label.
    // No value reads "null": an item not given one yet shows a dash, and a
    // bar rebuilt by a switch while the drive is silent keeps the values it
    // showed, greyed.
    void englishBarHasEnglishNames()
    {
        QFETCH(QString, family);
        QFETCH(bool, silent);
        auto w = shownWindow(family, silent ? "cn" : "en");
        DeviceBase *device = PublicInfo::m_device;
        if (silent) {
            QVERIFY(device->connectDevice(m_sim.portPath(), 115200, 1));
            m_sim.setRegisters(0x0010, QVector<quint16>(16, 0));
            m_sim.setRegister32(0x0011, 12400);
            poll(w.get(), [&] { return device->m_statusItems.value("G15.01")->label()->text().endsWith(":12400"); });
            m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
            device->readStatus();
            QVERIFY(QMetaObject::invokeMethod(w.get(), "updateStatus"));
            w->findChild<QAction *>("actionEnglish")->trigger();
            settled(w.get());
            QVERIFY(QMetaObject::invokeMethod(w.get(), "updateStatus"));
            m_sim.clearFaults();
        }
        QVERIFY(!device->m_statusItems.isEmpty());
        for (StatusItem *item : qAsConst(device->m_statusItems)) {
            const QString text = item->label()->text();
            QVERIFY2(!item->name().trimmed().isEmpty() && !text.startsWith(':'), qPrintable(text));
            QVERIFY2(!hasChinese(text), qPrintable(text));
            QVERIFY2(!hasChinese(item->label()->toolTip()), qPrintable(item->label()->toolTip()));
            QVERIFY2(!text.contains("null"), qPrintable(text));
            QVERIFY2(!item->label()->isEnabled(), qPrintable(text));   // no reply confirms it
        }
        for (QLabel *label : w->statusBar()->findChildren<QLabel *>())
            if (label->isVisible())
                QVERIFY2(!hasChinese(label->text()), qPrintable(label->text()));
        if (family == "built")
            QCOMPARE(device->m_statusItems.value("G15.01")->name(), QString("Command position"));
        if (silent) {
            const QString position = device->m_statusItems.value("G15.01")->label()->text();
            QVERIFY2(position.endsWith(":12400"), qPrintable(position));
        }
    }
};

DRIVE_TEST_MAIN(tst_StatusBar)
#include "tst_StatusBar.moc"

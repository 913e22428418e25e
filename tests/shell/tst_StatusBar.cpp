// The status bar of every family's main window against a simulated drive:
// the communication label's link state in both languages before and after
// connecting, status items that keep their width and name as their values
// grow, and an English bar in which every item has an English name.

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
#include "PublicInfo.h"
#include "StatusItem.h"
#include "StatusLabel.h"
#include "StatusThread.h"
#include "TestFiles.h"
#include "TestDevices.h"
#include "TestGuard.h"
#include "TestScreens.h"

#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTranslator>
#include <QtTest/QtTest>

#include <limits>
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
        w->openInto(TestScreens::FullHd);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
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

    void itemKeepsItsPlaceAsItsValueGrows_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");          // of the window; 0: as it opens
        QTest::addColumn<bool>("roomy");         // room for every item's widest value
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("address");        // of the value's register
        QTest::addColumn<QList<int>>("values");  // in the register, in turn
        QTest::addColumn<QStringList>("shown");  // the item's value, in turn
        const QList<int> positions{0, 31600, -1234567, std::numeric_limits<qint32>::min(), 5};
        const QStringList positionTexts{"0", "31600", "-1234567", "-2147483648", "5"};
        QTest::newRow("built, English") << "built" << "en" << 0 << false << "G15.02" << 0x0013
                                        << positions << positionTexts;
        QTest::newRow("built, Chinese") << "built" << "cn" << 0 << true << "G15.02" << 0x0013
                                        << positions << positionTexts;
        // Speeds in 1/8 units.
        QTest::newRow("brushless, English") << "brushless" << "en" << 1366 << true << "G15.05" << 0x0017
                                            << QList<int>{0, 800, -32768, 8}
                                            << QStringList{"0", "100", "-4096", "1"};
        // In English the bars do not give every item its widest value's room
        // (the R family's twelve not even on a full-HD screen): once a value
        // has been shown, its room stays, and values coming again move
        // nothing.
        QTest::newRow("R, English, 1366") << "R" << "en" << 1366 << false << "G15.02" << 0x0013
                                          << QList<int>{0, 31600, -1234567, 5}
                                          << QStringList{"0", "31600", "-1234567", "5"};
        QTest::newRow("R, English, full HD") << "R" << "en" << TestScreens::FullHd.width() - 16 << false
                                             << "G15.02" << 0x0013 << positions << positionTexts;
    }

    // A value changing under a resting mouse moves nothing: the item keeps
    // its width and its name, and the value stays whole.
    void itemKeepsItsPlaceAsItsValueGrows()
    {
        QFETCH(QString, family);
        QFETCH(QString, language);
        QFETCH(int, width);
        QFETCH(bool, roomy);
        QFETCH(QString, key);
        QFETCH(int, address);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, shown);
        auto w = shownWindow(family, language);
        if (width > 0) {
            w->showNormal();
            w->resize(width, 740);
        }
        DeviceBase *device = PublicInfo::m_device;
        QVERIFY(device->connectDevice(m_sim.portPath(), 115200, 1));
        auto *label = qobject_cast<StatusLabel *>(device->m_statusItems.value(key)->label());
        QVERIFY(label);

        int late = 0; // late replies already taken as evidence
        auto show = [&](int i) {
            if (address == 0x0013)
                m_sim.setRegister32(address, values.at(i));
            else
                m_sim.setRegister(address, quint16(values.at(i)));
            device->readStatus();
            QVERIFY(QMetaObject::invokeMethod(w.get(), "updateStatus"));
            settled(w.get());
            // The machine can hold the reply back past its window: that poll
            // fails, the item keeps the value before, and the next poll is made.
            for (int poll = 1; poll < 3 && !label->shownText().endsWith(':' + shown.at(i))
                               && TestDevices::lateRepliesCover(device, 1, late);
                 ++poll, ++late) {
                device->readStatus();
                QVERIFY(QMetaObject::invokeMethod(w.get(), "updateStatus"));
                settled(w.get());
            }
            const QString text = label->shownText();
            QVERIFY2(text.endsWith(':' + shown.at(i)), qPrintable(text));
            QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(),
                     qPrintable(text));
        };
        if (!roomy) {
            for (int i = 0; i < values.size(); ++i)
                show(i);
        }
        QString name;
        QRect place;
        for (int i = 0; i < values.size(); ++i) {
            show(i);
            const QString text = label->shownText();
            const QString current = text.chopped(shown.at(i).size() + 1);
            if (i == 0) {
                name = current;
                place = label->geometry();
                QVERIFY(!name.isEmpty());
                continue;
            }
            QCOMPARE(current, name);
            QCOMPARE(label->geometry(), place);
        }
        QCOMPARE(w->width(), width > 0 ? width : w->width());
    }

    void englishBarHasEnglishNames_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("built") << "built";
        QTest::newRow("R") << "R";
        QTest::newRow("brushless") << "brushless";
    }

    // Every item has a name, in English; so has the communication label.
    void englishBarHasEnglishNames()
    {
        QFETCH(QString, family);
        auto w = shownWindow(family, "en");
        DeviceBase *device = PublicInfo::m_device;
        QVERIFY(!device->m_statusItems.isEmpty());
        for (StatusItem *item : qAsConst(device->m_statusItems)) {
            const QString text = item->label()->text();
            QVERIFY2(!item->name().trimmed().isEmpty() && !text.startsWith(':'), qPrintable(text));
            QVERIFY2(!hasChinese(text), qPrintable(text));
        }
        for (QLabel *label : w->statusBar()->findChildren<QLabel *>())
            if (label->isVisible())
                QVERIFY2(!hasChinese(label->text()), qPrintable(label->text()));
        if (family == "built")
            QCOMPARE(device->m_statusItems.value("G15.01")->name(), QString("Command position"));
    }
};

QTEST_MAIN(tst_StatusBar)
#include "tst_StatusBar.moc"

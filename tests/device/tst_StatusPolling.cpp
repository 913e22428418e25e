// Status items, the status bar of each family, the decoding of the status
// block, and the poller against the drive simulator.

#include "CsvFile.h"
#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "IniSettings.h"
#include "PublicInfo.h"
#include "StatusItem.h"
#include "StatusThread.h"
#include "TestDevices.h"
#include "TestGuard.h"
#include "WebLink.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QMutexLocker>
#include <QStatusBar>
#include <QtTest/QtTest>

#include <algorithm>

typedef QMap<QString, QString> Shown;
Q_DECLARE_METATYPE(Shown)

namespace {

QStringList statusRow(int n, const QString &address, const QString &bytes = "2")
{
    const QString id = QString("G15.%1").arg(n, 2, 10, QChar('0'));
    return QStringList{"TRUE", "G15", "驱动器状态", id, address, QString("n%1").arg(n, 2, 10, QChar('0')),
                       "", "", "", "", "0", "65535", "ReadOnly", bytes == "4" ? "32" : "16", bytes, "", "", ""};
}

// The R family's status group G15.00 to G15.14 at the registers of the block.
QList<QStringList> rCatalogue()
{
    const int addr[15] = {0x10, 0x11, 0x13, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1C, 0x1D, 0x1B, 0x1E, 0x1F, 0x15};
    QList<QStringList> rows{PublicInfo::columnNames()};
    for (int n = 0; n <= 14; ++n)
        rows << statusRow(n, QString("0x%1").arg(addr[n], 4, 16, QChar('0')), (n == 1 || n == 2) ? "4" : "2");
    return rows;
}

// A brushless-like catalogue: status parameters G15.04 to G15.06 only.
QList<QStringList> brushlessCatalogue()
{
    return {PublicInfo::columnNames(), statusRow(4, "0x0016"), statusRow(5, "0x0017"), statusRow(6, "0x0018")};
}

QByteArray payload(const QVector<quint16> &regs)
{
    QByteArray b;
    for (quint16 r : regs) {
        b.append(char(r >> 8));
        b.append(char(r & 0xFF));
    }
    return b;
}

DeviceBase *makeDevice(const QString &family, const QList<QStringList> &rows = {}, bool keepCatalogue = false)
{
    DeviceBase *d = TestDevices::create(family);
    PublicInfo::m_device = d;
    if (!keepCatalogue) {
        d->m_paramMetas.clear();
        d->initParamMatas(rows);
    }
    return d;
}

// The device of the family with a catalogue by its test-row name: "compiled"
// keeps the one it read itself, "r" and "brushless" are the ones above, any
// other an empty one.
DeviceBase *makeDeviceWith(const QString &family, const QString &catalogue)
{
    if (catalogue == "compiled")
        return makeDevice(family, {}, true);
    return makeDevice(family, catalogue == "r" ? rCatalogue()
                              : catalogue == "brushless" ? brushlessCatalogue()
                                                         : QList<QStringList>{});
}

// What an item shows after its name and the colon.
QString shown(DeviceBase *d, const QString &key)
{
    StatusItem *item = d->m_statusItems.value(key, nullptr);
    if (!item)
        return "<no item>";
    const QString text = item->label()->text();
    return text.mid(text.indexOf(':') + 1);
}

// The bar's widgets from left to right, as laid out.
QList<QWidget *> laidOut(QStatusBar *bar)
{
    bar->setSizeGripEnabled(false);
    bar->resize(3000, 30);
    bar->show();
    QCoreApplication::processEvents();
    QList<QWidget *> list;
    for (QObject *o : bar->children()) {
        QWidget *w = qobject_cast<QWidget *>(o);
        if (w && !w->isHidden())
            list << w;
    }
    std::sort(list.begin(), list.end(),
              [](QWidget *a, QWidget *b) { return a->geometry().x() < b->geometry().x(); });
    return list;
}

QByteArray readRequest(int address, int count)
{
    QByteArray f;
    f.append(char(1)).append(char(3));
    f.append(char(address >> 8)).append(char(address & 0xFF));
    f.append(char(count >> 8)).append(char(count & 0xFF));
    return DriveSimulator::withCrc(f);
}

} // namespace

class tst_StatusPolling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void statusItem_data();
    void statusItem();
    void statusBarWidgets_data();
    void statusBarWidgets();
    void builtFamilyRebuildsItems();
    void rebuildReleasesOldItems_data();
    void rebuildReleasesOldItems();
    void linkAddressSetting();
    void decoding_data();
    void decoding();
    void emptyPayloadKeepsValues_data();
    void emptyPayloadKeepsValues();

    void pollsOnlyWhileConnectedAndIdle();
    void rFamilyPollsInOrder();
    void stopEndsThePoller();

private:
    bool connectSim(DeviceBase *d);

    DeviceBase *m_dev = nullptr;
    DriveSimulator m_sim;
};

void tst_StatusPolling::initTestCase()
{
    TestGuard::install();
    // This test is of the link's timing: the program's own window.
    TestGuard::useProgramWindow();
    // The R and brushless families load the first CSV beside the program.
    QVERIFY(CsvFile().write(QCoreApplication::applicationDirPath() + "/r_family.csv", rCatalogue()));
    QVERIFY(m_sim.start());
}

void tst_StatusPolling::cleanup()
{
    delete m_dev;
    m_dev = nullptr;
    m_sim.clearFaults();
}

bool tst_StatusPolling::connectSim(DeviceBase *d)
{
    m_sim.setRegisters(0x0000, {1, 2, 3, 4, 5, 6});
    return d->connectDevice(m_sim.portPath(), 115200, 1);
}

void tst_StatusPolling::statusItem_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain number") << "" << 1234 << "速度:1234";
    QTest::newRow("negative") << "" << -9 << "速度:-9";
    // The R catalogue's run state: two names, the second with a trailing blank.
    QTest::newRow("second name, blank kept") << "0-停止|1-运行 " << 1 << "速度:1-运行 ";
    QTest::newRow("past the names") << "0-停止|1-运行 " << 2 << "速度:2";
    QTest::newRow("negative with names") << "0-停止|1-运行 " << -1 << "速度:-1";
    QTest::newRow("empty name kept") << "a||c" << 1 << "速度:";
    QTest::newRow("no bar: always a number") << "0-停止" << 0 << "速度:0";
}

void tst_StatusPolling::statusItem()
{
    QFETCH(QString, options);
    QFETCH(int, value);
    QFETCH(QString, text);

    StatusItem item("速度", options);
    QCOMPARE(item.label()->text(), QString("速度:-"));
    QVERIFY(item.label()->parent() == nullptr);
    item.setValue(value);
    QCOMPARE(item.label()->text(), text);
    delete item.label();
}

void tst_StatusPolling::statusBarWidgets_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("trailer");

    QTest::newRow("VQ1, compiled-in") << "VQ1" << "compiled"
                                      << QStringList{"G15.01", "G15.02", "G15.03", "G15.04", "G15.05", "G15.06"}
                                      << true;
    QTest::newRow("WHD, brushless") << "WHD" << "brushless" << QStringList{"G15.04", "G15.05", "G15.06"} << true;
    QTest::newRow("WHD, no positions") << "WHD" << "r"
                                       << QStringList{"G15.00", "G15.04", "G15.05", "G15.06", "G15.07", "G15.08",
                                                      "G15.09", "G15.10", "G15.11", "G15.12", "G15.13", "G15.14"}
                                       << true;
    QTest::newRow("VQR, 12th to 14th skipped")
        << "VQR" << "r"
        << QStringList{"G15.00", "G15.01", "G15.02", "G15.03", "G15.04", "G15.05",
                       "G15.06", "G15.07", "G15.08", "G15.09", "G15.10", "G15.14"}
        << true;
    QTest::newRow("VQR, empty catalogue") << "VQR" << "empty" << QStringList{} << true;
    QTest::newRow("base") << "base" << "empty"
                          << QStringList{"0x0011", "0x0013", "0x0015", "0x0016", "0x0017", "0x0018", "0x0019",
                                         "0x001A"}
                          << false;
}

void tst_StatusPolling::statusBarWidgets()
{
    QFETCH(QString, family);
    QFETCH(QString, catalogue);
    QFETCH(QStringList, keys);
    QFETCH(bool, trailer);

    m_dev = makeDeviceWith(family, catalogue);

    QStatusBar bar;
    QLabel *comm = new QLabel("通讯状态");
    bar.addWidget(comm);
    m_dev->initStatusBar(&bar);

    QCOMPARE(m_dev->m_statusItems.keys(), keys);
    const QList<QWidget *> widgets = laidOut(&bar);
    QCOMPARE(widgets.size(), 1 + keys.size() + (trailer ? 2 : 0));
    QCOMPARE(widgets.first(), comm);
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(widgets.at(1 + i), m_dev->m_statusItems.value(keys.at(i))->label());
        QVERIFY(widgets.at(1 + i)->property("text").toString().endsWith(":-"));
    }
    if (trailer) {
        QWidget *spacer = widgets.at(1 + keys.size());
        QVERIFY(!qobject_cast<QLabel *>(spacer));
        QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QLabel *link = qobject_cast<QLabel *>(widgets.last());
        QVERIFY(link);
        QVERIFY(link->openExternalLinks());
        QVERIFY(link->text().contains(QString("href=\"%1\"").arg(WebLink::address())));
        QVERIFY(link->textInteractionFlags().testFlag(Qt::LinksAccessibleByKeyboard));
        QVERIFY(link->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
        QVERIFY(link->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    }
}

void tst_StatusPolling::builtFamilyRebuildsItems()
{
    // The built family's window rebuilds the bar on every show and language
    // switch: the old items go, the new ones carry the new names.
    m_dev = makeDevice("VQ1", {}, true);
    QStatusBar first;
    m_dev->initStatusBar(&first);
    StatusItem *old = m_dev->m_statusItems.value("G15.04");
    QVERIFY(old);

    m_dev->languageText = "en";
    QStatusBar second;
    m_dev->initStatusBar(&second);
    QCOMPARE(m_dev->m_statusItems.size(), 6);
    QVERIFY(m_dev->m_statusItems.value("G15.04") != old);
    // The catalogue's G15 rows have no English names: without a translation
    // installed the items keep their Chinese names rather than show none.
    QCOMPARE(m_dev->m_statusItems.value("G15.04")->label()->text(), QString("给定速度:-"));
}

void tst_StatusPolling::rebuildReleasesOldItems_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("VQ1") << "VQ1" << "compiled";
    QTest::newRow("VQR") << "VQR" << "r";
    QTest::newRow("WHD") << "WHD" << "brushless";
    QTest::newRow("base") << "base" << "empty";
}

void tst_StatusPolling::rebuildReleasesOldItems()
{
    // The windows rebuild the bar on language switches (the built family's
    // also on every show): each rebuild must leave one set of items, not add
    // another, and must leave the old labels to the bar that holds them.
    QFETCH(QString, family);
    QFETCH(QString, catalogue);
    m_dev = makeDeviceWith(family, catalogue);
    QStatusBar bar;
    m_dev->initStatusBar(&bar);
    const int count = m_dev->m_statusItems.size();
    QVERIFY(count > 0);
    QCOMPARE(m_dev->findChildren<StatusItem *>().size(), count);
    QPointer<QLabel> oldLabel = m_dev->m_statusItems.first()->label();

    for (int i = 0; i < 3; ++i)
        m_dev->initStatusBar(&bar);
    QCOMPARE(m_dev->m_statusItems.size(), count);
    QCOMPARE(m_dev->findChildren<StatusItem *>().size(), count);
    QVERIFY(!oldLabel.isNull());
    QCOMPARE(oldLabel->parent(), static_cast<QObject *>(&bar));
}

void tst_StatusPolling::linkAddressSetting()
{
    IniSettings ini(QString("%1//setup.ini").arg(QCoreApplication::applicationDirPath()));
    ini.write(WebLink::SettingsKey, "");
    QCOMPARE(WebLink::address(), QString(WebLink::DefaultAddress));
    QCOMPARE(ini.read(WebLink::SettingsKey), QString(WebLink::DefaultAddress));

    ini.write(WebLink::SettingsKey, "https://drive.invalid/support");
    QLabel *label = WebLink::createLabel();
    QCOMPARE(label->text(), QString("<a href=\"https://drive.invalid/support\">https://drive.invalid/support</a>"));
    delete label;
    ini.write(WebLink::SettingsKey, WebLink::DefaultAddress);
}

void tst_StatusPolling::decoding_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QByteArray>("block1");
    QTest::addColumn<QByteArray>("block2");
    QTest::addColumn<int>("status");
    QTest::addColumn<Shown>("expected");

    // Status 3; G15.01 = 0xFFFF 0xFFFE; G15.02 = 5; 0x0015 = 0x1234; command
    // speed -9, feedback speed -7; bus voltage 2499; 0x0019 = 25.
    const QByteArray block = payload({3, 0xFFFF, 0xFFFE, 0, 5, 0x1234, 0xFFF7, 0xFFF9, 2499, 25});

    QTest::newRow("VQ1: speeds undivided")
        << "VQ1" << block << QByteArray() << 3
        << Shown{{"G15.01", "-2"}, {"G15.02", "5"}, {"G15.03", "-7"}, {"G15.04", "-9"}, {"G15.05", "-7"},
                 {"G15.06", "24"}};
    QTest::newRow("WHD: speeds by 8 toward zero")
        << "WHD" << block << QByteArray() << 3
        << Shown{{"G15.04", "-1"}, {"G15.05", "0"}, {"G15.06", "24"}, {"G15.00", "-"}, {"G15.07", "-"}};
    QTest::newRow("VQR: both blocks")
        << "VQR" << block << payload({6, 0x0081, 1, 2}) << 0x81
        << Shown{{"G15.00", "3"}, {"G15.01", "-2"}, {"G15.02", "5"}, {"G15.03", "-7"}, {"G15.14", "4660"},
                 {"G15.04", "-1"}, {"G15.05", "0"}, {"G15.06", "24"}, {"G15.07", "25"}, {"G15.08", "6"},
                 {"G15.09", "1"}, {"G15.10", "2"}};
    QTest::newRow("VQR: empty second block reads 0")
        << "VQR" << block << QByteArray() << 0
        << Shown{{"G15.00", "3"}, {"G15.08", "0"}, {"G15.09", "0"}, {"G15.10", "0"}};

    // G15.02 at the largest int and G15.01 negative: the error wraps.
    const QByteArray wrap = payload({0, 0xFFFF, 0xFFFE, 0x7FFF, 0xFFFF, 0, 0, 0, 0, 0});
    QTest::newRow("VQ1: difference wraps") << "VQ1" << wrap << QByteArray() << 0
                                           << Shown{{"G15.03", "2147483647"}};
    QTest::newRow("VQR: difference wraps") << "VQR" << wrap << QByteArray() << 0
                                           << Shown{{"G15.03", "2147483647"}};

    QTest::newRow("base: twelve registers")
        << "base" << payload({9, 0xFFFF, 0xFFFE, 0, 5, 0, 0xFFF7, 0xFFF9, 2499, 300, 45, 0}) << QByteArray() << 9
        << Shown{{"0x0011", "-2"}, {"0x0013", "5"}, {"0x0015", "-7"}, {"0x0016", "-1"}, {"0x0017", "0"},
                 {"0x0018", "24"}, {"0x0019", "300"}, {"0x001A", "45"}};
    // A field cut by the end of the payload is the number of its remaining
    // bytes; one past the end reads 0.
    QTest::newRow("base: cut payload")
        << "base" << QByteArray::fromHex("00057f") << QByteArray() << 5
        << Shown{{"0x0011", "127"}, {"0x0013", "0"}, {"0x0015", "127"}, {"0x0016", "0"}, {"0x001A", "0"}};
    QTest::newRow("base: empty payload shows 0")
        << "base" << QByteArray() << QByteArray() << 0
        << Shown{{"0x0011", "0"}, {"0x0013", "0"}, {"0x0015", "0"}, {"0x0018", "0"}, {"0x001A", "0"}};
}

void tst_StatusPolling::decoding()
{
    QFETCH(QString, family);
    QFETCH(QByteArray, block1);
    QFETCH(QByteArray, block2);
    QFETCH(int, status);
    QFETCH(Shown, expected);

    m_dev = makeDevice(family, rCatalogue());
    QStatusBar bar;
    m_dev->initStatusBar(&bar);
    m_dev->m_driverstatus = -12345;
    m_dev->m_modbusResult1.bytes = block1;
    m_dev->m_modbusResult2.bytes = block2;
    m_dev->updateStatus();

    QCOMPARE(m_dev->m_driverstatus, status);
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QCOMPARE(shown(m_dev, it.key()), it.value());
}

void tst_StatusPolling::emptyPayloadKeepsValues_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("VQ1") << "VQ1";
    QTest::newRow("WHD") << "WHD";
    QTest::newRow("VQR") << "VQR";
}

void tst_StatusPolling::emptyPayloadKeepsValues()
{
    QFETCH(QString, family);

    m_dev = makeDevice(family, rCatalogue());
    QStatusBar bar;
    m_dev->initStatusBar(&bar);
    m_dev->m_modbusResult1.bytes = payload({7, 0, 100, 0, 50, 0, 80, 80, 2400, 1});
    m_dev->m_modbusResult2.bytes = payload({1, 7, 1, 1});
    m_dev->updateStatus();

    QMap<QString, QString> before;
    for (const QString &key : m_dev->m_statusItems.keys())
        before.insert(key, shown(m_dev, key));
    const int status = m_dev->m_driverstatus;
    QCOMPARE(status, 7);

    // A failed poll leaves an empty first payload (the second one too).
    m_dev->m_modbusResult1.bytes.clear();
    m_dev->m_modbusResult2.bytes.clear();
    m_dev->updateStatus();
    QCOMPARE(m_dev->m_driverstatus, status);
    for (const QString &key : before.keys())
        QCOMPARE(shown(m_dev, key), before.value(key));
}

void tst_StatusPolling::pollsOnlyWhileConnectedAndIdle()
{
    m_dev = makeDevice("VQ1", {}, true);
    QStatusBar bar;
    m_dev->initStatusBar(&bar);
    QVERIFY(connectSim(m_dev));
    m_sim.clearRequests();

    // About once a second while connected, reading the block from 0x0010.
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requestCount() >= 2, 10000);
    for (const QByteArray &req : m_sim.requests())
        QCOMPARE(req.toHex(), readRequest(0x0010, 10).toHex());

    // The GUI thread shows the last completed poll.
    m_sim.setRegister32(0x0011, -2);
    m_sim.setRegister(0x0018, 2499);
    QTRY_COMPARE_WITH_TIMEOUT(([this]() {
                                  m_dev->updateStatus();
                                  return shown(m_dev, "G15.01") + "/" + shown(m_dev, "G15.06");
                              }()),
                              QString("-2/24"), 10000);

    // Shorter pauses, so that silence below means something.
    m_dev->m_statusThread->setInterval(100);
    auto quietFor = [this](int ms) {
        QTest::qWait(300); // a poll already on the line finishes
        m_sim.clearRequests();
        QTest::qWait(ms);
        return m_sim.requestCount();
    };

    m_dev->m_modbusBusy = true;
    QCOMPARE(quietFor(1200), 0);
    m_dev->m_modbusBusy = false;
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requestCount() >= 1, 5000);

    // The port stays open; the flag alone stops the poll.
    m_dev->m_connected = false;
    QCOMPARE(quietFor(1200), 0);
    m_dev->m_connected = true;
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requestCount() >= 1, 5000);

    // No device in the holder yet (start-up still constructing): no poll.
    PublicInfo::m_device = nullptr;
    QCOMPARE(quietFor(1200), 0);
    PublicInfo::m_device = m_dev;
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requestCount() >= 1, 5000);

    // Paused: once the call returns no poll follows, not even one that was
    // already past its checks.
    m_dev->m_statusThread->pause();
    m_sim.clearRequests();
    QTest::qWait(1200);
    QCOMPARE(m_sim.requestCount(), 0);
    m_dev->m_statusThread->resume();
    QTRY_VERIFY_WITH_TIMEOUT(m_sim.requestCount() >= 1, 5000);

    m_dev->disconnectDevice();
    QCOMPARE(quietFor(1200), 0);
}

void tst_StatusPolling::rFamilyPollsInOrder()
{
    m_dev = makeDevice("VQR", rCatalogue());
    // The order of a poll's reads, not the link's timing: a window the
    // machine cannot miss, so that no read of the first poll fails.
    m_dev->m_modbus->setReplyPolls(TestGuard::SteadyReplyPolls);
    QVERIFY(connectSim(m_dev));
    m_dev->m_statusThread->setInterval(100);
    m_dev->m_statusThread->pause();
    m_sim.setRegister(0x001E, 0x0005);
    m_sim.setRegister(0x001F, 0x0003);
    m_sim.setRegister(0x001B, 0x0011);
    m_sim.clearRequests();
    m_dev->m_statusThread->resume();

    QVERIFY(m_sim.waitForRequests(4, 10000));
    const QList<QByteArray> req = m_sim.requests();
    QCOMPARE(req.at(0).toHex(), readRequest(0x001E, 1).toHex());
    QCOMPARE(req.at(1).toHex(), readRequest(0x001F, 1).toHex());
    QCOMPARE(req.at(2).toHex(), readRequest(0x0010, 10).toHex());
    QCOMPARE(req.at(3).toHex(), readRequest(0x001A, 4).toHex());

    QTRY_VERIFY_WITH_TIMEOUT(([this]() {
                                 QMutexLocker lock(&m_dev->m_statusMutex);
                                 return m_dev->m_diStateMeta.getValue() == 5 && m_dev->m_doStateMeta.getValue() == 3
                                        && m_dev->m_modbusResult2.bytes.size() == 8;
                             }()),
                             10000);
    m_dev->updateStatus();
    QCOMPARE(m_dev->m_driverstatus, 0x11);
}

void tst_StatusPolling::stopEndsThePoller()
{
    m_dev = makeDevice("base");
    StatusThread *poller = m_dev->m_statusThread;
    QVERIFY(poller);
    QTRY_VERIFY_WITH_TIMEOUT(poller->isRunning(), 5000);
    // Whoever waits for the poller's end, in either connect form, hears it.
    QSignalSpy ended(poller, SIGNAL(finished()));
    QSignalSpy endedFunctor(poller, &QThread::finished);
    QVERIFY(ended.isValid() && endedFunctor.isValid());
    poller->stop();
    // isFinished() turns true as the thread begins to finish, before it
    // emits finished(); wait() returns only after the emission.
    QVERIFY(poller->wait(5000));
    QVERIFY(poller->isFinished());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(endedFunctor.count(), 1);
}

DRIVE_TEST_MAIN(tst_StatusPolling)
#include "tst_StatusPolling.moc"

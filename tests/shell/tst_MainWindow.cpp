// The built family's main window against a simulated drive: the connect and
// disconnect commands, the communication label, the power-down commands'
// frames, navigation, retranslation on show and language switch, and the
// windows opened from the menus.

#include "AboutForm.h"
#include "BoxCatcher.h"
#include "ChildNode.h"
#include "CommandReport.h"
#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "DriverForm.h"
#include "FormControl.h"
#include "FaultWidget.h"
#include "HeldReplyRelease.h"
#include "IniSettings.h"
#include "LeftMenuWidget.h"
#include "LinkSettings.h"
#include "MainWindow_VQ1.h"
#include "ModbusSimplify.h"
#include "ModbusForm.h"
#include "MotionWidget.h"
#include "OptionList.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "SerialSetting.h"
#include "StatusThread.h"
#include "TableWidgetEx.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"
#include "TestScreens.h"
#include "TreeNode.h"
#include "TreeView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <QtTest/QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

const QString kGreen = QStringLiteral("background-color: rgb(170, 255, 127);");
const QString kYellow = QStringLiteral("background-color: rgb(255, 255, 0);");
const QString kGrey = QStringLiteral("background-color: rgb(210, 210, 210);");

using TestFiles::settingsPath;

// One request frame, decoded enough for ordering checks.
struct Frame
{
    int function;
    int address;
    int value; // written value (0x06) or register count (0x03)
};

QList<Frame> decode(const QList<QByteArray> &requests)
{
    QList<Frame> frames;
    for (const QByteArray &r : requests) {
        if (r.size() < 8)
            continue;
        auto word = [&](int i) { return (quint8(r.at(i)) << 8) | quint8(r.at(i + 1)); };
        frames.append({quint8(r.at(1)), word(2), word(4)});
    }
    return frames;
}

int indexOf(const QList<Frame> &frames, int function, int address, int value)
{
    for (int i = 0; i < frames.size(); ++i)
        if (frames.at(i).function == function && frames.at(i).address == address
            && frames.at(i).value == value)
            return i;
    return -1;
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    std::atomic<int> paints{0};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class tst_MainWindow : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    DeviceBase *m_device = nullptr;
    QTranslator m_translator;
    QList<QStringList> m_catalogueRows;
    // How many rows an upload's box reports unread for want of a reply:
    // 0 for "操作完成", -1 for anything else. Only its first line counts:
    // the lines after it name the edits the read kept.
    static int unanswered(const QString &box)
    {
        const QString text = box.section(QLatin1Char('\n'), 0, 0);
        if (text == QStringLiteral("操作完成"))
            return 0;
        static const QRegularExpression failed(QStringLiteral("^操作未完成：(\\d+) 个参数通讯失败$"));
        const QRegularExpressionMatch m = failed.match(text);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // Whether the upload whose box says `text` read every row.
    static bool uploadedEveryRow(const QString &text) { return unanswered(text) == 0; }

    // The boxes of a connect by the tool bar from `from` on: its own and its
    // upload's, in either order, and every row read.
    void checkConnected(MainWindow_VQ1 &w, BoxCatcher &catcher, int from)
    {
        QStringList two = catcher.texts.mid(from, 2);
        QVERIFY2(two.size() == 2 && two.removeOne(QStringLiteral("%1 连接成功").arg(m_sim.portPath())),
                 qPrintable(catcher.texts.join(" | ")));
        QVERIFY2(uploadedEveryRow(two.first()), qPrintable(catcher.texts.join(" | ")));
    }

    void store(const QString &key, const QString &value) { IniSettings(settingsPath()).write(key, value); }

    void storeSimulatorPort()
    {
        store("SerialPort/PortName", m_sim.portPath());
        store("SerialPort/Baudrate", "115200");
        store("SerialPort/SlaveId", "1");
    }

    void setLanguage(const QString &code)
    {
        m_device->languageText = code;
        m_device->saveLanguage();
    }

    static QMdiArea *mdi(MainWindow_VQ1 &w) { return w.findChild<QMdiArea *>("mdiArea"); }
    static QAction *action(MainWindow_VQ1 &w, const char *name) { return w.findChild<QAction *>(name); }
    static QMenu *menu(MainWindow_VQ1 &w, const char *name) { return w.findChild<QMenu *>(name); }
    static TreeView *tree(MainWindow_VQ1 &w) { return w.m_leftMenu->m_treeView; }
    static QPushButton *entryButton(MainWindow_VQ1 &w, int i)
    {
        return tree(w)->m_treeNodes.at(i)->findChild<QPushButton *>("pushButton");
    }
    static QPushButton *groupButton(MainWindow_VQ1 &w, int i)
    {
        return tree(w)->m_treeNodes.at(2)->m_childNodes.at(i)->findChild<QPushButton *>("pushButton");
    }
    static QString driverLabel(MainWindow_VQ1 &w, const char *name)
    {
        return w.m_driverForm->findChild<QLabel *>(name)->text();
    }
    static TableWidgetEx *grid(MainWindow_VQ1 &w) { return w.m_paramsView->findChild<TableWidgetEx *>("tableWidget"); }

    std::unique_ptr<MainWindow_VQ1> shownWindow()
    {
        auto w = std::make_unique<MainWindow_VQ1>(nullptr);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    // Connects without status polls among the frames and reads every row,
    // so that the page holds known values; waits for the upload's box.
    void connectAndUpload(MainWindow_VQ1 &w, BoxCatcher &catcher)
    {
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));
        w.m_paramsView->UploadAll();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 30000);
        QVERIFY2(uploadedEveryRow(catcher.texts.first()), qPrintable(catcher.texts.join(" | ")));
    }

    // Makes the G01 and G02 rows savable, each drive value one the row can
    // hold; returns their Ids.
    QStringList makeSavable()
    {
        QList<QStringList> rows = m_catalogueRows;
        QStringList saved;
        for (int i = 1; i < rows.size(); ++i)
            if (rows[i].value(3).startsWith("G01") || rows[i].value(3).startsWith("G02")) {
                rows[i][12] = QStringLiteral("Save");
                saved << rows[i].value(3);
                m_sim.setRegister(rows[i].value(4).toInt(nullptr, 16), quint16(rows[i].value(9).toInt()));
            }
        m_device->initParamMatas(rows);
        return saved;
    }

    // Gives each row a value other than the one it shows, as a user would.
    static void editRows(TableWidgetEx *t, const QStringList &ids)
    {
        for (int r = 0; r < t->rowCount(); ++r) {
            if (!ids.contains(t->cellText(r, t->m_idIndex)))
                continue;
            const int value = t->rowValue(r);
            const OptionList options = t->rowOptions(r);
            if (!options.isEmpty()) {
                t->setRowValue(r, options.valueAt((options.indexOf(value) + 1) % options.count()));
            } else {
                auto *spin = qobject_cast<QSpinBox *>(t->cellWidget(r, t->m_setValueIndex));
                t->setRowValue(r, value < spin->maximum() ? value + 1 : value - 1);
            }
        }
    }

    static int rowOf(TableWidgetEx *t, const QString &id)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->cellText(r, t->m_idIndex) == id)
                return r;
        return -1;
    }

    // Triggers a command of the tool bar and waits for its answer (and its
    // box, when it shows one).
    static bool answered(MainWindow_Ex &w, QAction *command)
    {
        QSignalSpy done(&w, &MainWindow_Ex::commandDone);
        command->trigger();
        return done.wait(30000);
    }

    // Connects through the tool bar and waits for the connect box and the
    // upload's box.
    void connectByToolBar(MainWindow_VQ1 &w, BoxCatcher &catcher)
    {
        const int before = catcher.texts.size();
        w.m_actionConnect->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), before + 2, 30000);
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QFile::remove(settingsPath());
        QVERIFY(m_sim.start());
        // Identity: version 18, stepper drive, model T638, V1.2 / V18.3 / V1.0.
        m_sim.setRegisters(0x0000, {18, 1, 0x0102, 0x0012, 0x0123, 0x0010});
        m_sim.setRegister(0x001F, 4000); // G01.01
        storeSimulatorPort();
        store("Language/Text", "cn");

        m_device = new Device_VQ1();
        PublicInfo::m_device = m_device;
        m_catalogueRows = m_device->m_paramRows;
        QVERIFY(m_translator.load(m_device->translateFile));
        m_device->m_translator = &m_translator;
        QCoreApplication::installTranslator(&m_translator);
    }

    void init()
    {
        m_sim.setSlaveId(1);
        m_sim.clearFaults();
        m_sim.setWriteHook({});
        m_sim.setRegister(0x0010, 0);
        storeSimulatorPort();
        setLanguage("cn");
    }

    void cleanup()
    {
        m_sim.clearFaults();
        m_device->disconnectDevice();
        m_device->m_statusThread->resume();
        m_device->initParamMatas(m_catalogueRows);
    }

    void connectReadsIdentityAndUploads()
    {
        auto w = shownWindow();
        BoxCatcher catcher;
        m_sim.clearRequests();
        connectByToolBar(*w, catcher);

        const QString port = m_sim.portPath();
        checkConnected(*w, catcher, 0);
        // The window's box is titled with its command, the upload's with
        // its page and command; in either order.
        const int connectBox = catcher.texts.indexOf(QStringLiteral("%1 连接成功").arg(port));
        QCOMPARE(catcher.titles.value(connectBox), QStringLiteral("连接"));
        QCOMPARE(catcher.titles.value(1 - connectBox), QStringLiteral("参数列表：上传"));
        QCOMPARE(w->m_connectLabel->text(), QStringLiteral("%1 连接成功").arg(port));
        QCOMPARE(w->m_connectLabel->styleSheet(), kGreen);

        // The drive information page was filled from the identity read.
        QCOMPARE(driverLabel(*w, "lbl_version"), QStringLiteral("18"));
        QCOMPARE(driverLabel(*w, "lbl_drivertype"), QStringLiteral("步进驱动器"));
        QCOMPARE(driverLabel(*w, "lbl_driverno"), QStringLiteral("T638"));
        QCOMPARE(driverLabel(*w, "lbl_hardver"), QStringLiteral("V1.2"));
        QCOMPARE(driverLabel(*w, "lbl_softver"), QStringLiteral("V18.3"));
        QCOMPARE(driverLabel(*w, "lbl_nstdver"), QStringLiteral("V1.0"));

        // Every row checked and uploaded.
        TableWidgetEx *t = grid(*w);
        for (int r = 0; r < t->rowCount(); ++r)
            QVERIFY(t->isRowMarked(r));
        bool found = false;
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->cellText(r, t->m_idIndex) == "G01.01") {
                QCOMPARE(t->cellText(r, t->m_curValueIndex), QStringLiteral("4000"));
                found = true;
            }
        QVERIFY(found);
        const QList<Frame> frames = decode(m_sim.requests());
        QCOMPARE(indexOf(frames, 3, 0x0000, 6), 0);      // identity first
        QVERIFY(indexOf(frames, 3, 0x001F, 1) > 0);      // then the upload
        QVERIFY(indexOf(frames, 3, 0x0011, 2) > 0);      // a 4-byte parameter

        // Disconnect: yellow, with its own box.
        const int boxes = catcher.texts.size();
        w->m_actionDisconnect->trigger();
        QTRY_COMPARE(catcher.texts.size(), boxes + 1);
        QCOMPARE(catcher.texts.last(), QStringLiteral("%1 已断开").arg(port));
        QCOMPARE(catcher.titles.last(), QStringLiteral("断开"));
        QCOMPARE(w->m_connectLabel->styleSheet(), kYellow);
        QVERIFY(!m_device->m_connected);
    }

    // With a catalogue that yields no parameter, a connect reads none and
    // says so instead of reporting an upload that completed.
    void connectWithoutParametersReadsNone()
    {
        m_device->m_paramMetas.clear();
        auto w = shownWindow();
        BoxCatcher catcher;
        m_sim.clearRequests();
        QVERIFY(answered(*w, w->m_actionConnect));
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("%1 连接成功\n参数文件中没有参数，未读取参数")
                                                .arg(m_sim.portPath())});
        QVERIFY(!w->m_paramsView->isTransferRunning());
        QCOMPARE(grid(*w)->rowCount(), 0);
    }

    // A connect while a group page is shown reads every row of the table:
    // after a reconnect to a drive that holds other values, no row shows
    // the earlier drive's, a download without edits on any page writes
    // nothing, and one edit writes exactly its register.
    void connectOnAGroupPageReadsEveryRow()
    {
        auto w = shownWindow();
        BoxCatcher catcher;
        TableWidgetEx *t = grid(*w);
        Node g02;
        for (const Node &n : m_device->createParamsNode().m_children)
            if (n.m_name.startsWith("G02"))
                g02 = n;
        QVERIFY(!g02.m_name.isEmpty());
        w->m_paramsView->setGroupNode(g02);
        connectByToolBar(*w, catcher);

        // The drive now connected holds other values (as another drive at
        // the same port would).
        QMap<QString, int> held;
        for (const ParamMeta &m : m_device->m_paramMetas) {
            if (m.cell("ByteNum") != "2" || m.getId() == "G20.01")
                continue;
            const OptionList options = OptionList::fromCell(m.cell("Options"));
            const int value = options.isEmpty() ? m.getMin() + 1 : options.valueAt(options.count() - 1);
            m_sim.setRegister(m.getAddress(), quint16(value));
            held.insert(m.getId(), value);
        }
        const int connectedAt = catcher.texts.size();
        connectByToolBar(*w, catcher);
        checkConnected(*w, catcher, connectedAt);
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString id = t->cellText(r, t->m_idIndex);
            if (held.contains(id))
                QCOMPARE(t->cellText(r, t->m_curValueIndex), QString::number(held.value(id)));
            else
                QVERIFY2(!t->cellText(r, t->m_curValueIndex).isEmpty(), qPrintable(id));
        }

        m_sim.clearRequests();
        w->m_paramsView->setGroupNode(Node(QString(), 0, Node::ParamsPage));
        int boxes = catcher.texts.size();
        w->m_paramsView->on_btnDownLoad_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), boxes + 1, 30000);
        QVERIFY2(catcher.texts.last().startsWith(QStringLiteral("操作完成：写入 0 个")), qPrintable(catcher.texts.last()));
        QVERIFY(m_sim.writes().isEmpty());

        const int r = rowOf(t, "G02.04");
        t->setRowValue(r, held.value("G02.04") + 1);
        boxes = catcher.texts.size();
        w->m_paramsView->on_btnDownLoad_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), boxes + 1, 30000);
        QVERIFY2(catcher.texts.last().startsWith(QStringLiteral("操作完成：写入 1 个")), qPrintable(catcher.texts.last()));
        const quint16 address = quint16(m_device->m_paramMetas.value("G02.04").getAddress());
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{address, quint16(held.value("G02.04") + 1)}}));
        m_sim.setRegister(0x001F, 4000);
    }

    // The box and the label name the cause, in the current language; after
    // a failure nothing talks to the drive.
    void failedConnectNamesTheCause_data()
    {
        QTest::addColumn<QString>("port"); // "sim": the simulator's port
        QTest::addColumn<QString>("cause"); // "silent", "refuses", "in use", or none
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text"); // %1 = port
        QTest::newRow("no port set") << "" << "" << "cn" << "连接失败：未设置串口";
        QTest::newRow("no port set, English") << "" << "" << "en" << "Connection failed: no serial port is set";
        QTest::newRow("no such port") << "/dev/no-such-drive-port" << "" << "cn" << "%1 连接失败：串口不存在";
        QTest::newRow("no such port, English")
            << "/dev/no-such-drive-port" << "" << "en" << "%1 Connection failed: the port does not exist";
        QTest::newRow("not a serial port") << "/dev/null" << "" << "cn" << "%1 连接失败：串口无法打开（%2）";
        QTest::newRow("port in use") << "sim" << "in use" << "cn" << "%1 连接失败：串口已被占用";
        QTest::newRow("port in use, English") << "sim" << "in use" << "en" << "%1 Connection failed: the port is in use";
        QTest::newRow("silent drive") << "sim" << "silent" << "cn" << "%1 连接失败：驱动器无应答（地址 1，波特率 115200）";
        QTest::newRow("silent drive, English")
            << "sim" << "silent" << "en" << "%1 Connection failed: no answer from the drive (address 1, 115200 baud)";
        // It answered: the text sends nobody to check address, rate or wiring.
        QTest::newRow("drive refuses the identity read")
            << "sim" << "refuses" << "cn" << "%1 连接失败：驱动器拒绝了读取请求（异常码 02，地址 1，波特率 115200）";
        QTest::newRow("drive refuses the identity read, English")
            << "sim" << "refuses" << "en"
            << "%1 Connection failed: the drive refused the read request (exception code 02, address 1, 115200 baud)";
    }

    void failedConnectNamesTheCause()
    {
        QFETCH(QString, port);
        QFETCH(QString, cause);
        QFETCH(QString, language);
        QFETCH(QString, text);
        if (port == "sim")
            port = m_sim.portPath();
        store("SerialPort/PortName", port);
        setLanguage(language);
        if (cause == "silent")
            m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
        if (cause == "refuses")
            m_sim.setPersistentFault(DriveSimulator::Fault::Exception, 2);
        ModbusSimplify holder; // another program holding the port
        if (cause == "in use") {
            holder.setPortName(port);
            QVERIFY(holder.Connect());
        }
        auto w = shownWindow();
        BoxCatcher catcher;
        m_sim.clearRequests();
        w->m_actionConnect->trigger();
        QTRY_COMPARE(catcher.texts.size(), 1);
        QString expected = text;
        if (text.contains("%2"))
            expected = text.arg(port, QString::fromLocal8Bit(strerror(ENOTTY)));
        else if (text.contains("%1"))
            expected = text.arg(port);
        QCOMPARE(catcher.texts.first(), expected);
        QCOMPARE(w->m_connectLabel->text(), expected);
        QCOMPARE(w->m_connectLabel->styleSheet(), kYellow);
        QVERIFY(!m_device->m_connected);
        // No upload was started and no status poll goes out.
        const int sent = m_sim.requestCount();
        QTest::qWait(2500);
        QCOMPARE(catcher.texts.size(), 1);
        QCOMPARE(m_sim.requestCount(), sent);
        // The drive was not reached: no identity on the information page.
        QCOMPARE(driverLabel(*w, "lbl_version"), QString());
        holder.Disconnect();
    }

    // The drive information page as the user meets it: empty until a drive
    // has answered, then the drive's identity, kept over a language switch
    // and over a minimise and restore (which the window sees as a hide and
    // a show), in both languages.
    void driveInformationStates_data()
    {
        QTest::addColumn<bool>("connect");
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("values");
        const QStringList none{"", "", "", "", "", ""};
        const QStringList chinese{"18", "步进驱动器", "T638", "V1.2", "V18.3", "V1.0"};
        const QStringList english{"18", "Stepper Drive", "T638", "V1.2", "V18.3", "V1.0"};
        QTest::newRow("before a connection") << false << "" << none;
        QTest::newRow("before a connection, language switch") << false << "language" << none;
        QTest::newRow("before a connection, minimise and restore") << false << "restore" << none;
        QTest::newRow("connected") << true << "" << chinese;
        QTest::newRow("connected, language switch") << true << "language" << english;
        QTest::newRow("connected, minimise and restore") << true << "restore" << chinese;
        QTest::newRow("connected, English, minimise and restore") << true << "language restore"
                                                                   << english;
    }

    void driveInformationStates()
    {
        QFETCH(bool, connect);
        QFETCH(QString, then);
        QFETCH(QStringList, values);
        // As at start-up, whatever earlier tests connected to.
        m_device->m_deviceInfoKnown = false;
        auto w = shownWindow();
        if (connect)
            QVERIFY(m_device->connectDevice(m_sim.portPath(), 115200, 1));
        if (then.contains("language"))
            action(*w, "actionEnglish")->trigger();
        if (then.contains("restore")) {
            w->hide();
            w->show();
            QCoreApplication::processEvents();
        }
        QStringList shown;
        for (const char *name : {"lbl_version", "lbl_drivertype", "lbl_driverno", "lbl_hardver",
                                 "lbl_softver", "lbl_nstdver"})
            shown << driverLabel(*w, name);
        QCOMPARE(shown, values);
    }

    // Settings applied while connected take effect at the next connect: the
    // disconnect names the port that was open, in its box and the label.
    void disconnectNamesThePortThatWasOpen()
    {
        auto w = shownWindow();
        BoxCatcher catcher;
        connectByToolBar(*w, catcher);
        w->m_serialSetting->findChild<QComboBox *>("cboPortName")->setEditText("/dev/ttyOTHER");
        QTest::mouseClick(w->m_serialSetting->findChild<QPushButton *>("btnApply"), Qt::LeftButton);
        const int before = catcher.texts.size();
        w->m_actionDisconnect->trigger();
        QTRY_COMPARE(catcher.texts.size(), before + 1);
        const QString text = QStringLiteral("%1 已断开").arg(m_sim.portPath());
        QCOMPARE(catcher.texts.last(), text);
        QCOMPARE(w->m_connectLabel->text(), text);
        QCOMPARE(w->m_connectLabel->styleSheet(), kYellow);
    }

    // The tool-bar label tells the link's true state in the current
    // language and colour, whatever rebuilt the tool bar.
    void connectionLabelStates_data()
    {
        QTest::addColumn<QString>("state"); // none, connected, failed, disconnected
        QTest::addColumn<QString>("then");  // nothing, English, restore, apply
        QTest::addColumn<QString>("text");  // %1 = the simulator's port
        QTest::addColumn<QString>("style");
        const QString none;
        QTest::newRow("before a connection") << "none" << "nothing" << "%1 未连接" << none;
        QTest::newRow("before a connection, English") << "none" << "English" << "%1 unconnect" << none;
        QTest::newRow("before a connection, restored") << "none" << "restore" << "%1 未连接" << none;
        QTest::newRow("before a connection, applied") << "none" << "apply" << "COM9 未连接" << none;
        QTest::newRow("connected") << "connected" << "nothing" << "%1 连接成功" << kGreen;
        QTest::newRow("connected, English") << "connected" << "English" << "%1 is connected" << kGreen;
        QTest::newRow("connected, restored") << "connected" << "restore" << "%1 连接成功" << kGreen;
        QTest::newRow("connected, applied") << "connected" << "apply" << "%1 连接成功" << kGreen;
        QTest::newRow("failed, English")
            << "failed" << "English" << "%1 Connection failed: no answer from the drive (address 1, 115200 baud)"
            << kYellow;
        QTest::newRow("failed, restored")
            << "failed" << "restore" << "%1 连接失败：驱动器无应答（地址 1，波特率 115200）" << kYellow;
        QTest::newRow("failed, applied") << "failed" << "apply" << "COM9 未连接" << none;
        QTest::newRow("disconnected, English") << "disconnected" << "English" << "%1 is disconnected " << kYellow;
        QTest::newRow("disconnected, restored") << "disconnected" << "restore" << "%1 已断开" << kYellow;
    }

    void connectionLabelStates()
    {
        QFETCH(QString, state);
        QFETCH(QString, then);
        QFETCH(QString, text);
        QFETCH(QString, style);
        auto w = shownWindow();
        BoxCatcher catcher;
        if (state == "connected" || state == "disconnected") {
            connectByToolBar(*w, catcher);
        } else if (state == "failed") {
            m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
            w->m_actionConnect->trigger();
            QTRY_COMPARE(catcher.texts.size(), 1);
        }
        if (state == "disconnected")
            w->m_actionDisconnect->trigger();

        if (then == "English") {
            action(*w, "actionEnglish")->trigger();
        } else if (then == "restore") {
            w->showMinimized();
            w->hide();
            w->showNormal();
            QCoreApplication::processEvents();
        } else if (then == "apply") {
            w->m_serialSetting->findChild<QComboBox *>("cboPortName")->setEditText("COM9");
            QTest::mouseClick(w->m_serialSetting->findChild<QPushButton *>("btnApply"), Qt::LeftButton);
        }
        // Only the rows that name the simulator's port take it.
        const QString expected = text.contains(QLatin1String("%1")) ? text.arg(m_sim.portPath()) : text;
        QCOMPARE(w->m_connectLabel->text(), expected);
        QCOMPARE(w->m_connectLabel->styleSheet(), style);
        QCOMPARE(m_device->m_connected.load(), state == "connected");
    }

    void communicationLabelStates()
    {
        auto w = std::make_unique<MainWindow_VQ1>(nullptr);
        // The state from the start, not only from the first refresh.
        QCOMPARE(w->m_statusLabel->text(), QStringLiteral("通信状态：未连接"));
        w->show();
        QTRY_COMPARE_WITH_TIMEOUT(w->m_statusLabel->text(), QStringLiteral("通信状态：未连接"), 5000);
        QCOMPARE(w->m_statusLabel->styleSheet(), kGrey);

        BoxCatcher catcher;
        m_sim.setRegister(0x0010, 0x0003); // over current, over voltage
        connectByToolBar(*w, catcher);
        QTRY_COMPARE_WITH_TIMEOUT(w->m_statusLabel->text(), QStringLiteral("通信状态：正常"), 10000);
        QCOMPARE(w->m_statusLabel->styleSheet(), kGreen);
        FaultWidget *lamps = w->m_leftMenu->m_faultWidget;
        QTRY_COMPARE_WITH_TIMEOUT(lamps->findChild<QPushButton *>("btnbit_1")->styleSheet(), kYellow, 10000);
        QCOMPARE(lamps->findChild<QPushButton *>("btnbit_2")->styleSheet(),
                 QStringLiteral("background-color: rgb(115, 115, 115);"));

        // The drive stops answering: abnormal, and the tool-bar label says so too.
        m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
        QTRY_COMPARE_WITH_TIMEOUT(w->m_statusLabel->text(), QStringLiteral("通信状态：异常"), 10000);
        QCOMPARE(w->m_statusLabel->styleSheet(), kYellow);
        QCOMPARE(w->m_connectLabel->text(), QStringLiteral("%1 驱动器无应答").arg(m_sim.portPath()));
        QCOMPARE(w->m_connectLabel->styleSheet(), kYellow);
        // The lamps keep the last good word.
        QCOMPARE(lamps->findChild<QPushButton *>("btnbit_1")->styleSheet(), kYellow);

        m_sim.clearFaults();
        w->m_actionDisconnect->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(w->m_statusLabel->text(), QStringLiteral("通信状态：未连接"), 10000);
        QCOMPARE(w->m_statusLabel->styleSheet(), kGrey);
    }

    void powerDownCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("read") << "readflash" << 0 << "读取掉电参数成功";
        QTest::newRow("save") << "saveflash" << 1 << "保存掉电参数成功";
        QTest::newRow("factory") << "resetflash" << 2 << "恢复出厂设置成功";
    }

    void powerDownCommands()
    {
        QFETCH(QString, command);
        QFETCH(int, code);
        QFETCH(QString, text);
        // Give the save command something to download: the G01 and G02 rows
        // become savable, and each write takes the drive a while.
        const QStringList saved = makeSavable();
        QVERIFY(saved.size() > 10);

        auto w = shownWindow();
        BoxCatcher catcher;
        // The save command writes only values the user changed.
        connectAndUpload(*w, catcher);
        const int from = catcher.texts.size();
        editRows(grid(*w), saved);
        m_sim.setWriteHook([](int addr, quint16) {
            if (addr != MainWindow_Ex::CommandRegister)
                QThread::msleep(25);
        });
        m_sim.clearRequests();

        QAction *trigger = command == "readflash"  ? w->m_actionReadflash
                           : command == "saveflash" ? w->m_actionSaveflash
                                                    : w->m_actionResetflash;
        trigger->trigger();
        // The save reports in its own box; the others' uploads in theirs.
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), from + (code == 1 ? 1 : 2), 30000);
        const QStringList boxes = catcher.texts.mid(from);
        if (code == 1) {
            QVERIFY2(boxes.last() == text, qPrintable(boxes.join(" | ")));
        } else {
            // The command's box and its upload's, in either order.
            const int upload = unanswered(boxes.at(0)) >= 0 ? 0 : 1;
            QVERIFY2(uploadedEveryRow(boxes.at(upload)), qPrintable(boxes.join(" | ")));
            QVERIFY2(boxes.at(1 - upload) == text, qPrintable(boxes.join(" | ")));
            // The command's read is not the page's own: the edits not
            // written yet stay, and its box names them.
            QVERIFY2(boxes.at(upload).contains(QStringLiteral("%1 个尚未写入的设置值保留").arg(saved.size())),
                     qPrintable(boxes.at(upload)));
            TableWidgetEx *t = grid(*w);
            for (const QString &id : saved) {
                const int r = rowOf(t, id);
                QVERIFY2(t->rowGiven(r) && t->rowChanged(r), qPrintable(id));
            }
        }

        const QList<Frame> frames = decode(m_sim.requests());
        const int commandAt = indexOf(frames, 6, MainWindow_Ex::CommandRegister, code);
        QVERIFY(commandAt >= 0);
        QCOMPARE(m_sim.writesTo(MainWindow_Ex::CommandRegister), QList<quint16>{quint16(code)});
        if (code == 1) {
            int writes = 0;
            int lastWrite = -1;
            for (int i = 0; i < frames.size(); ++i)
                if (frames.at(i).function == 6 && frames.at(i).address != MainWindow_Ex::CommandRegister) {
                    ++writes;
                    lastWrite = i;
                }
            QCOMPARE(writes, saved.size());
            // Every download write reaches the drive before the save command,
            // however long the download takes.
            QVERIFY2(lastWrite < commandAt, "a parameter was written after the save command");
            QCOMPARE(commandAt, frames.size() - 1);
        } else {
            // The upload of every parameter follows the command.
            QCOMPARE(commandAt, 0);
            int reads = 0;
            for (const Frame &f : frames)
                reads += f.function == 3;
            QCOMPARE(reads, grid(*w)->rowCount());
        }
    }

    // A command the drive refused is reported and nothing follows it. One
    // it did not answer (no reply, or one too late) is reported as perhaps
    // carried out, and the reload and the factory reset still re-read the
    // table, which then shows what the drive holds.
    void powerDownCommandsReportWhatTheDriveDidNotAcknowledge_data()
    {
        using F = DriveSimulator::Fault;
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("arg");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reread");
        const QString refused = QStringLiteral("“%1”失败：驱动器拒绝了该命令");
        const QString unanswered = QStringLiteral("“%1”失败：驱动器没有应答，命令可能已经执行");
        QTest::newRow("read, refused") << "readflash" << int(F::Exception) << -1 << refused.arg("读取掉电参数") << false;
        QTest::newRow("read, unanswered") << "readflash" << int(F::Silent) << -1 << unanswered.arg("读取掉电参数") << true;
        QTest::newRow("save, refused") << "saveflash" << int(F::Exception) << -1 << refused.arg("保存掉电参数") << false;
        QTest::newRow("save, unanswered") << "saveflash" << int(F::Silent) << -1 << unanswered.arg("保存掉电参数") << false;
        QTest::newRow("factory, refused") << "resetflash" << int(F::Exception) << -1 << refused.arg("恢复出厂设置") << false;
        QTest::newRow("factory, reply too late") << "resetflash" << int(F::Held) << -1 << unanswered.arg("恢复出厂设置") << true;
    }

    void powerDownCommandsReportWhatTheDriveDidNotAcknowledge()
    {
        QFETCH(QString, command);
        QFETCH(int, fault);
        QFETCH(int, arg);
        QFETCH(QString, text);
        QFETCH(bool, reread);
        m_sim.setRegister(0x001F, 4000);   // G01.01
        auto w = shownWindow();
        BoxCatcher catcher;
        connectAndUpload(*w, catcher);
        const int from = catcher.texts.size();
        TableWidgetEx *t = grid(*w);
        // A reload or reset the drive carries out changes G01.01.
        m_sim.setWriteHook([this](int addr, quint16 value) {
            if (addr == MainWindow_Ex::CommandRegister && value != 1)
                m_sim.setRegister(0x001F, 4321);
        });
        m_sim.queueFault(DriveSimulator::Fault(fault), arg, 1);
        m_sim.clearRequests();

        QAction *trigger = command == "readflash"  ? w->m_actionReadflash
                           : command == "saveflash" ? w->m_actionSaveflash
                                                    : w->m_actionResetflash;
        {
            // A held reply goes out once the master has given up on it.
            HeldReplyRelease release(m_sim, m_device->m_modbus);
            trigger->trigger();
            QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), from + (reread ? 2 : 1), 30000);
        }
        QVERIFY2(catcher.texts.contains(text), qPrintable(catcher.texts.join(" | ")));
        for (const QString &shown : catcher.texts)
            QVERIFY2(!shown.contains("成功"), qPrintable(shown));
        QTRY_VERIFY_WITH_TIMEOUT(!w->m_paramsView->isTransferRunning(), 30000);
        QVERIFY(m_sim.waitForRequests(1));

        const QList<Frame> frames = decode(m_sim.requests());
        QCOMPARE(frames.first().function, 6);
        QCOMPARE(frames.first().address, int(MainWindow_Ex::CommandRegister));
        // The save had no savable row to download in this catalogue.
        QCOMPARE(frames.size(), reread ? 1 + t->rowCount() : 1);
        if (reread) {
            QStringList uploads = catcher.texts.mid(from);
            uploads.removeOne(text);
            QVERIFY2(uploadedEveryRow(uploads.value(0)), qPrintable(catcher.texts.join(" | ")));
        }
        QCOMPARE(t->cellText(rowOf(t, "G01.01"), t->m_curValueIndex),
                 QString::number(reread ? 4321 : 4000));
        m_sim.setRegister(0x001F, 4000);
    }

    // With no drive connected the power-down commands send nothing and say so.
    void powerDownCommandsNeedADrive_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::newRow("read") << "readflash" << "读取掉电参数";
        QTest::newRow("save") << "saveflash" << "保存掉电参数";
        QTest::newRow("factory") << "resetflash" << "恢复出厂设置";
    }

    void powerDownCommandsNeedADrive()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        auto w = shownWindow();
        BoxCatcher catcher;
        m_device->disconnectDevice();
        m_sim.clearRequests();
        QAction *trigger = command == "readflash"  ? w->m_actionReadflash
                           : command == "saveflash" ? w->m_actionSaveflash
                                                    : w->m_actionResetflash;
        trigger->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 30000);
        QCOMPARE(catcher.texts.first(), QStringLiteral("“%1”未发送：未连接驱动器").arg(name));
        QCOMPARE(m_sim.requestCount(), 0);
    }

    // The save command writes only what the user changed in the table: a
    // change another page made on the drive since the table was read stays.
    void saveKeepsChangesMadeOutsideTheTable()
    {
        const QStringList saved = makeSavable();
        auto w = shownWindow();
        BoxCatcher catcher;
        connectAndUpload(*w, catcher);
        const quint16 address = quint16(m_device->m_paramMetas.value("G01.02").getAddress());
        const int outside = m_sim.reg(address) + 7;
        QCOMPARE(DeviceBase::outcomeOf(m_device->writeParam("G01.02", outside)), DeviceBase::WriteAcknowledged);
        const QVector<quint16> before = m_sim.regs(0, 0x100);
        m_sim.clearRequests();

        QVERIFY(answered(*w, w->m_actionSaveflash));
        QCOMPARE(catcher.texts.last(), QStringLiteral("保存掉电参数成功"));
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{MainWindow_Ex::CommandRegister, 1}}));
        QCOMPARE(m_sim.reg(address), quint16(outside));
        QVector<quint16> after = m_sim.regs(0, 0x100);
        after[MainWindow_Ex::CommandRegister] = before.at(MainWindow_Ex::CommandRegister);
        QCOMPARE(after, before);
        QVERIFY(saved.contains("G01.02"));
    }

    // Writes of the save's download that the drive did not take are reported,
    // and the store command is not sent behind them: those it refused as
    // failed, those a stop went ahead of as not sent.
    void saveSendsNoStoreAfterWritesNotTaken_data()
    {
        QTest::addColumn<QString>("cause");   // refused, stop
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << "refused" << QStringList{"G02.04", "G02.05"}
                                 << "保存掉电参数失败：2 个参数写入失败（G02.00, G02.01），未发送保存命令";
        QTest::newRow("cut by a stop")
            << "stop" << QStringList{"G02.00"}
            << "保存掉电参数失败：参数没有全部写入，未发送保存命令\n"
               "3 个参数未写入（G02.01, G02.04, G02.05）：停止命令优先发送，未发送";
    }

    void saveSendsNoStoreAfterWritesNotTaken()
    {
        QFETCH(QString, cause);
        QFETCH(QStringList, written);
        QFETCH(QString, text);
        makeSavable();
        auto w = shownWindow();
        BoxCatcher catcher;
        connectAndUpload(*w, catcher);
        const int from = catcher.texts.size();
        TableWidgetEx *t = grid(*w);
        const QStringList edited{"G02.00", "G02.01", "G02.04", "G02.05"};
        editRows(t, edited);
        MotionWidget jog;
        if (cause == "refused")
            m_sim.queueFault(DriveSimulator::Fault::Exception, -1, 2);
        else
            m_sim.queueFault(DriveSimulator::Fault::Late, 500);   // answered within its window
        m_sim.clearRequests();

        QSignalSpy done(w.get(), &MainWindow_Ex::commandDone);
        w->m_actionSaveflash->trigger();
        if (cause == "stop") {
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.requestCount(), 1, 30000);
            jog.findChild<QPushButton *>("btnStop")->click();
        }
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_device->pendingJobs() == 0, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), from + 1, 30000);
        QCOMPARE(catcher.texts.last(), text);
        QVERIFY(m_sim.writesTo(MainWindow_Ex::CommandRegister).isEmpty());
        if (cause == "stop") {
            const quint16 first = quint16(m_device->m_paramMetas.value("G02.00").getAddress());
            QCOMPARE(m_sim.writes().size(), 2);
            QCOMPARE(m_sim.writes().first().first, int(first));
            QCOMPARE(m_sim.writes().last(), (QPair<int, quint16>{0x00B8, 5}));
        } else {
            QCOMPARE(m_sim.requestCount(), edited.size());
        }
        // The writes the drive took show in the table; the others are still
        // to be written.
        for (const QString &id : edited)
            QCOMPARE(t->rowChanged(rowOf(t, id)), !written.contains(id));
        const int last = rowOf(t, written.last());
        QCOMPARE(t->cellText(last, t->m_curValueIndex), QString::number(t->rowValue(last)));
    }

    // While a transfer runs (the upload after connect takes seconds at low
    // baud rates), no drive command and no page transfer starts a second
    // job: nothing of it reaches the wire.
    void commandsWaitForARunningTransfer_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("read power-down parameters") << "readflash";
        QTest::newRow("save power-down parameters") << "saveflash";
        QTest::newRow("factory settings") << "resetflash";
        QTest::newRow("page download") << "btnDownLoad";
        QTest::newRow("page upload") << "btnUpload";
    }

    void commandsWaitForARunningTransfer()
    {
        QFETCH(QString, command);
        auto w = shownWindow();
        BoxCatcher catcher;
        // Values known everywhere, so that a download would have something
        // to write.
        connectAndUpload(*w, catcher);
        const int from = catcher.texts.size();
        m_sim.clearRequests();

        // The upload's result cannot arrive before the event loop runs
        // again, so the command below always meets a running transfer.
        w->m_paramsView->on_btnSelectAll_clicked();
        w->m_paramsView->on_btnUpload_clicked();
        QVERIFY(w->m_paramsView->isTransferRunning());
        if (command.startsWith("btn"))
            w->m_paramsView->findChild<QPushButton *>(command)->click();
        else
            (command == "readflash"   ? w->m_actionReadflash
             : command == "saveflash" ? w->m_actionSaveflash
                                      : w->m_actionResetflash)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), from + 2, 30000);
        QStringList boxes = catcher.texts.mid(from);
        QVERIFY2(boxes.removeOne(QStringLiteral("参数正在传输，请等待当前传输结束后再试")), qPrintable(boxes.join(" | ")));
        QVERIFY2(uploadedEveryRow(boxes.first()), qPrintable(boxes.join(" | ")));
        QTRY_VERIFY_WITH_TIMEOUT(!w->m_paramsView->isTransferRunning(), 30000);

        // On the wire: the one upload, nothing else.
        const QList<Frame> frames = decode(m_sim.requests());
        QCOMPARE(frames.size(), grid(*w)->rowCount());
        for (const Frame &f : frames)
            QCOMPARE(f.function, 3);
        QVERIFY(m_sim.writes().isEmpty());
    }

    void navigationActivatesPages()
    {
        auto w = shownWindow();
        QMdiArea *area = mdi(*w);
        QCOMPARE(area->viewMode(), QMdiArea::TabbedView);
        QCOMPARE(w->m_subWindows.size(), 3);
        QCOMPARE(w->m_subWindows.at(0)->widget(), static_cast<QWidget *>(w->m_serialSetting));
        QCOMPARE(w->m_subWindows.at(1)->widget(), static_cast<QWidget *>(w->m_driverForm));
        QCOMPARE(w->m_subWindows.at(2)->widget(), static_cast<QWidget *>(w->m_paramsView));

        QTest::mouseClick(entryButton(*w, 0), Qt::LeftButton);
        QCOMPARE(area->activeSubWindow(), w->m_subWindows.at(0));
        QTest::mouseClick(entryButton(*w, 1), Qt::LeftButton);
        QCOMPARE(area->activeSubWindow(), w->m_subWindows.at(1));

        // A group shows the parameter page filtered by that group.
        QTest::mouseClick(groupButton(*w, 2), Qt::LeftButton);
        QCOMPARE(area->activeSubWindow(), w->m_subWindows.at(2));
        QPushButton *selectAll = w->m_paramsView->findChild<QPushButton *>("btnSelectAll");
        QCOMPARE(selectAll->text(), QStringLiteral("页全选"));
        TableWidgetEx *t = grid(*w);
        for (int r = 0; r < t->rowCount(); ++r)
            QCOMPARE(t->isRowHidden(r), !t->cellText(r, t->m_idIndex).startsWith("G03"));
        QTest::mouseClick(entryButton(*w, 2), Qt::LeftButton);
        QCOMPARE(selectAll->text(), QStringLiteral("全选"));

        // Kinds 0 and 1 react only to group number 0; kind 3 has no page here.
        QTest::mouseClick(entryButton(*w, 0), Qt::LeftButton);
        QVERIFY(QMetaObject::invokeMethod(w.get(), "accepted", Q_ARG(Node, Node("x", 1, 1))));
        QVERIFY(QMetaObject::invokeMethod(w.get(), "accepted", Q_ARG(Node, Node("x", 0, 3))));
        QCOMPARE(area->activeSubWindow(), w->m_subWindows.at(0));
    }

    void closedPageComesBackThroughTheNavigation()
    {
        auto w = shownWindow();
        QApplication::setActiveWindow(w.get());
        QMdiArea *area = mdi(*w);
        QPointer<QMdiSubWindow> params = w->m_subWindows.at(2);
        area->setActiveSubWindow(params);
        QTest::keyClick(params->widget(), Qt::Key_F4, Qt::ControlModifier);
        QTRY_VERIFY(params && params->isHidden());
        QCOMPARE(area->subWindowList().size(), 3);

        // The window keeps working with the page: show, navigate, connect.
        w->hide();
        w->show();
        QTest::mouseClick(groupButton(*w, 0), Qt::LeftButton);
        QVERIFY(params && !params->isHidden());
        QCOMPARE(area->activeSubWindow(), params.data());
        BoxCatcher catcher;
        connectByToolBar(*w, catcher);
        checkConnected(*w, catcher, 0);
    }

    void showsAndLanguageSwitchesRebuildWithoutPilingUp()
    {
        auto w = shownWindow();
        BoxCatcher catcher;
        connectByToolBar(*w, catcher);
        const int actions = w->findChildren<QAction *>().size();
        const int barWidgets = w->statusBar()->findChildren<QWidget *>().size();

        action(*w, "actionEnglish")->trigger();
        action(*w, "actionChinese")->trigger();
        action(*w, "actionEnglish")->trigger();
        action(*w, "actionEnglish")->trigger(); // the active language again: still rebuilds
        for (int i = 0; i < 2; ++i) {
            w->hide();
            w->show();
            QCoreApplication::processEvents();
        }

        QCOMPARE(IniSettings(settingsPath()).read("Language/Text"), QStringLiteral("en"));
        QVERIFY(action(*w, "actionEnglish")->isChecked());
        QVERIFY(!action(*w, "actionChinese")->isChecked());
        QCOMPARE(w->windowTitle(), QStringLiteral("Driver Debuging Software"));
        QCOMPARE(menu(*w, "menu")->title(), QStringLiteral("File"));
        QCOMPARE(w->m_actionConnect->text(), QStringLiteral("Connect"));
        // Rebuilt tool bar: the label still tells the connection.
        QCOMPARE(w->m_connectLabel->text(), QStringLiteral("%1 is connected").arg(m_sim.portPath()));
        QCOMPARE(w->m_connectLabel->styleSheet(), kGreen);
        QVERIFY(m_device->m_connected);
        QTRY_COMPARE_WITH_TIMEOUT(w->m_statusLabel->text(), QStringLiteral("Communication status: Normal"), 10000);

        // Nothing piles up.
        QCOMPARE(w->findChildren<QToolBar *>().size(), 1);
        QCOMPARE(w->findChildren<QAction *>().size(), actions);
        QCOMPARE(w->statusBar()->findChildren<QWidget *>().size(), barWidgets);
        QCOMPARE(w->findChildren<TreeView *>().size(), 1);
        QCOMPARE(w->findChildren<TreeNode *>().size(), 3);
        QCOMPARE(entryButton(*w, 0)->text(), QStringLiteral("Communication config"));

        // The rebuilt tree still reaches the window.
        QTest::mouseClick(entryButton(*w, 1), Qt::LeftButton);
        QCOMPARE(mdi(*w)->activeSubWindow(), w->m_subWindows.at(1));

        action(*w, "actionChinese")->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("驱动器上位机调试软件"));
        QCOMPARE(w->m_actionConnect->text(), QStringLiteral("连接"));
        QCOMPARE(IniSettings(settingsPath()).read("Language/Text"), QStringLiteral("cn"));
    }

    void englishStoredShowsEnglishAtFirstShow()
    {
        // As at start-up: the window is built before the catalogue is loaded.
        m_device->m_translator = nullptr;
        setLanguage("en");
        m_translator.load(QString());
        auto w = std::make_unique<MainWindow_VQ1>(nullptr);
        QCOMPARE(menu(*w, "menu")->title(), QStringLiteral("文件"));
        QCOMPARE(w->windowTitle(), QStringLiteral("驱动器调试软件"));
        QVERIFY(m_translator.load(m_device->translateFile));
        m_device->m_translator = &m_translator;

        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Driver Debuging Software"));
        QCOMPARE(menu(*w, "menu")->title(), QStringLiteral("File"));
        QCOMPARE(menu(*w, "menu_2")->title(), QStringLiteral("Tool"));
        QCOMPARE(menu(*w, "menu_4")->title(), QStringLiteral("Help"));
        QCOMPARE(action(*w, "actionModbus")->text(), QStringLiteral("Modbus Monitor"));
        QCOMPARE(w->m_actionReadflash->text(), QStringLiteral("Read all parameters"));
        QCOMPARE(w->m_statusLabel->text(), QStringLiteral("Communication status: Not connected"));
        QCOMPARE(w->m_serialSetting->windowTitle(), QStringLiteral("Communication config"));
        QVERIFY(action(*w, "actionEnglish")->isChecked());
        QVERIFY(!action(*w, "actionChinese")->isChecked());
    }

    void storedBaudRateSurvivesTheFirstShow()
    {
        store("SerialPort/Baudrate", "19200");
        auto w = shownWindow();
        QCOMPARE(w->m_serialSetting->findChild<QComboBox *>("cboBaudrate")->currentText(), QStringLiteral("19200"));
        QCOMPARE(w->m_baudrate, 19200);
    }

    // A rate or address in setup.ini that the settings page does not offer
    // is replaced by what the page shows, the user is told once, and the
    // connect uses it: no frame for address 0 (a broadcast) ever goes out.
    void badStoredSerialSettings_data()
    {
        QTest::addColumn<QString>("baudText");
        QTest::addColumn<QString>("slaveText");
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("slave");
        QTest::newRow("SlaveId 0") << "115200" << "0" << 115200 << 1;
        QTest::newRow("SlaveId -1") << "115200" << "-1" << 115200 << 1;
        QTest::newRow("SlaveId 999") << "115200" << "999" << 115200 << 128;
        QTest::newRow("SlaveId 257") << "115200" << "257" << 115200 << 128;
        QTest::newRow("SlaveId abc") << "115200" << "abc" << 115200 << 1;
        QTest::newRow("Baudrate abc") << "abc" << "1" << 115200 << 1;
        QTest::newRow("Baudrate 12345, SlaveId 0") << "12345" << "0" << 115200 << 1;
    }

    void badStoredSerialSettings()
    {
        QFETCH(QString, baudText);
        QFETCH(QString, slaveText);
        QFETCH(int, baud);
        QFETCH(int, slave);

        store("SerialPort/Baudrate", baudText);
        store("SerialPort/SlaveId", slaveText);
        m_sim.setSlaveId(slave);
        m_sim.clearRequests();
        auto w = shownWindow();

        // What the page shows is what the window uses, and now what is stored.
        QComboBox *rates = w->m_serialSetting->findChild<QComboBox *>("cboBaudrate");
        QStringList offered;
        for (int rate : LinkSettings::baudRates())
            offered << QString::number(rate);
        QStringList items;
        for (int i = 0; i < rates->count(); ++i)
            items << rates->itemText(i);
        QCOMPARE(items, offered);
        QCOMPARE(rates->currentText(), QString::number(baud));
        QCOMPARE(w->m_serialSetting->findChild<QSpinBox *>("spinBoxSlaveId")->value(), slave);
        QCOMPARE(w->m_baudrate, baud);
        QCOMPARE(int(w->m_slaveId), slave);
        QCOMPARE(IniSettings(settingsPath()).read("SerialPort/Baudrate"), QString::number(baud));
        QCOMPARE(IniSettings(settingsPath()).read("SerialPort/SlaveId"), QString::number(slave));

        BoxCatcher catcher;
        w->m_actionConnect->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 2, 30000);
        // In the connect's own box, before its result.
        QStringList two = catcher.texts;
        QVERIFY2(two.removeOne(QStringLiteral("配置文件中的串口设置无效，已改用：波特率 %1，Modbus地址 %2\n%3 连接成功")
                                   .arg(baud).arg(slave).arg(m_sim.portPath())),
                 qPrintable(catcher.texts.join(" | ")));
        QVERIFY2(uploadedEveryRow(two.first()), qPrintable(two.first()));
        QCOMPARE(m_device->m_deviceInfo[0], 18);

        // Told once: the next connect says nothing about the settings.
        const int before = catcher.texts.size();
        connectByToolBar(*w, catcher);
        checkConnected(*w, catcher, before);

        const QList<QByteArray> frames = m_sim.requests();
        QVERIFY(!frames.isEmpty());
        for (const QByteArray &f : frames)
            QCOMPARE(int(quint8(f.at(0))), slave);
        m_sim.setSlaveId(1);
    }

    // The window is restored while the connect command's boxes are open: it
    // rebuilds its tool bar and status bar at once, as without a box (no
    // command waits under a box); the boxes stay open above it, and once
    // they are closed nothing of them or of the old bars is left.
    void showWhileACommandBoxIsOpen()
    {
        auto w = shownWindow();
        const int actions = w->findChildren<QAction *>().size();
        const int barWidgets = w->statusBar()->findChildren<QWidget *>().size();
        QPointer<QAction> command = w->m_actionConnect;
        QPointer<QToolBar> bar = w->m_toolBar;
        BoxCatcher open(false);
        QVERIFY(answered(*w, command));
        QCOMPARE(open.openCount(), open.boxes.size());
        QVERIFY(open.openCount() >= 1);

        w->hide();
        w->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!command && !bar);
        QCOMPARE(w->findChildren<QToolBar *>().size(), 1);
        QVERIFY(w->m_actionConnect->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(open.texts.size(), 2, 30000);
        checkConnected(*w, open, 0);
        QCOMPARE(open.openCount(), 2);
        for (const QPointer<QMessageBox> &box : qAsConst(open.boxes)) {
            QCOMPARE(box->parentWidget(), static_cast<QWidget *>(w.get()));
            QVERIFY(!box->isModal());
        }
        QCOMPARE(w->m_connectLabel->text(), QStringLiteral("%1 连接成功").arg(m_sim.portPath()));

        // Each goes with its OK, as the user closes it.
        for (const QPointer<QMessageBox> &box : qAsConst(open.boxes))
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(w->findChildren<QMessageBox *>().isEmpty());
        QCOMPARE(w->findChildren<QAction *>().size(), actions);
        QCOMPARE(w->statusBar()->findChildren<QWidget *>().size(), barWidgets);
        QVERIFY(m_device->m_connected);
    }

    // A command's new result replaces its open box; the boxes of two
    // commands stay open together and lie apart: the second does not cover
    // the first.
    void boxesOpenTogetherLieApart()
    {
        auto w = shownWindow();
        BoxCatcher open(false);
        QVERIFY(answered(*w, w->m_actionDisconnect));
        QVERIFY(answered(*w, w->m_actionDisconnect));
        QCOMPARE(open.boxes.size(), 2);
        QCOMPARE(open.openCount(), 1);
        QTRY_VERIFY(!open.boxes.at(0));
        open.boxes.removeFirst();
        QVERIFY(answered(*w, w->m_actionReadflash));
        QCOMPARE(open.openCount(), 2);
        QCOMPARE(open.boxes.at(0)->windowTitle(), QStringLiteral("断开"));
        QCOMPARE(open.boxes.at(1)->windowTitle(), QStringLiteral("读取掉电参数"));
        // Neither lies over the other, on whichever side the second went.
        const QRect first = open.boxes.at(0)->frameGeometry();
        const QRect second = open.boxes.at(1)->frameGeometry();
        QVERIFY2(!first.intersects(second),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 and %5,%6 %7x%8")
                                .arg(first.x()).arg(first.y()).arg(first.width()).arg(first.height())
                                .arg(second.x()).arg(second.y()).arg(second.width()).arg(second.height())));
        open.closeAll();
    }

    // Results of one command do not pile up: however often the user gives
    // it, one box of that command is open, its last result's; and one box
    // says a transfer is running, however often a transfer is asked for
    // meanwhile.
    void repeatedCommandsLeaveOneBox()
    {
        auto w = shownWindow();
        BoxCatcher open(false);
        m_device->disconnectDevice();
        for (int i = 0; i < 13; ++i)
            QVERIFY(answered(*w, w->m_actionReadflash));
        QCOMPARE(open.boxes.size(), 13);
        QCOMPARE(open.openCount(), 1);
        QVERIFY(open.boxes.last()->isVisible());
        QCOMPARE(open.boxes.last()->windowTitle(), QStringLiteral("读取掉电参数"));
        QCOMPARE(open.boxes.last()->text(), QStringLiteral("“读取掉电参数”未发送：未连接驱动器"));
        open.closeAll();
        QTRY_VERIFY(w->findChildren<QMessageBox *>().isEmpty());

        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));
        // Its result cannot come before the event loop runs again.
        QVERIFY(w->m_paramsView->UploadAll());
        const int from = open.boxes.size();
        QPushButton *upload = w->m_paramsView->findChild<QPushButton *>("btnUpload");
        upload->click();
        upload->click();
        w->m_actionReadflash->trigger();
        QCOMPARE(open.boxes.size(), from + 3);
        QCOMPARE(open.openCount(), 1);
        QCOMPARE(open.boxes.last()->text(), QStringLiteral("参数正在传输，请等待当前传输结束后再试"));
        QTRY_VERIFY_WITH_TIMEOUT(!w->m_paramsView->isTransferRunning(), 30000);
        open.closeAll();
        // Nothing but the one upload went out.
        QVERIFY(m_sim.writes().isEmpty());
    }

    // Open boxes follow a switch of language: the window's boxes of a
    // connect and a disconnect, and the upload's, read English after a
    // switch, their titles too.
    void openBoxesFollowALanguageSwitch()
    {
        auto w = shownWindow();
        BoxCatcher open(false);
        const QString port = m_sim.portPath();
        connectByToolBar(*w, open);
        QVERIFY(answered(*w, w->m_actionDisconnect));
        QCOMPARE(open.openCount(), 3);
        QCOMPARE(open.titles.last(), QStringLiteral("断开"));

        action(*w, "actionEnglish")->trigger();
        const auto hasChinese = [](const QString &text) {
            for (const QChar c : text)
                if (c.unicode() >= 0x3000)
                    return true;
            return false;
        };
        QStringList shown;
        for (const QPointer<QMessageBox> &box : qAsConst(open.boxes)) {
            QVERIFY(box);
            QTRY_VERIFY2(!hasChinese(box->windowTitle() + box->text()),
                         qPrintable(box->windowTitle() + ": " + box->text()));
            shown << box->windowTitle() + ": " + box->text();
        }
        QVERIFY2(shown.contains(QStringLiteral("Connect: %1 is connected").arg(port)), qPrintable(shown.join(" | ")));
        QVERIFY2(shown.contains(QStringLiteral("Disconnect: %1 is disconnected ").arg(port)),
                 qPrintable(shown.join(" | ")));
        open.closeAll();
    }

    // What the other pages keep of what the user gave, when a read that is
    // not theirs came (a connect, a reload, factory settings): the
    // command's box names it per page, in the language shown, every name in
    // its details.
    void keptValuesOfThePagesNamed_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("details");
        const QString chinese = QStringLiteral("试验页：7 个尚未写入的设置值保留，未被读取值替换，写入时写入"
                                               "（P1, P2, P3, P4, P5 等 7 项（全部见详细信息））");
        const QString details = QStringLiteral("试验页\nP1, P2, P3, P4, P5, P6, P7");
        QTest::newRow("connect") << "cn" << "connect" << chinese << details;
        QTest::newRow("reload") << "cn" << "readflash" << chinese << details;
        // Empty: the English of the window's "%1：%2" around the one kept text.
        QTest::newRow("factory, English") << "en" << "factory" << QString() << details;
    }

    void keptValuesOfThePagesNamed()
    {
        QFETCH(QString, language);
        QFETCH(QString, command);
        QFETCH(QString, line);
        QFETCH(QString, details);
        // A page that keeps what it was given; its names are its own.
        class KeepingPage : public FormControl
        {
        public:
            QStringList givenNotWritten() const override
            {
                return {"P1", "P2", "P3", "P4", "P5", "P6", "P7"};
            }
            QString writeCommand() const override { return QStringLiteral("写入"); }
            Text pageNameText() const override
            {
                return [] { return QStringLiteral("试验页"); };
            }
        };
        auto w = shownWindow();
        auto *page = new KeepingPage;
        w->m_subWindows.append(mdi(*w)->addSubWindow(page));
        page->show();
        if (language == "en") {
            action(*w, "actionEnglish")->trigger();
            QVERIFY(QCoreApplication::translate("MainWindow_Ex", "%1：%2") != QStringLiteral("%1：%2"));
            line = QCoreApplication::translate("MainWindow_Ex", "%1：%2")
                       .arg(QStringLiteral("试验页"),
                            CommandReport::keptText({"P1", "P2", "P3", "P4", "P5", "P6", "P7"}, QStringLiteral("写入")));
        }
        BoxCatcher open(false);
        if (command == "connect") {
            connectByToolBar(*w, open);
        } else {
            QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));
            QVERIFY(answered(*w, command == "readflash" ? w->m_actionReadflash : w->m_actionResetflash));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w->m_paramsView->isTransferRunning(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_device->pendingJobs() == 0, 30000);
        QMessageBox *box = nullptr;
        for (const QPointer<QMessageBox> &shown : qAsConst(open.boxes))
            if (shown && shown->text().contains(line))
                box = shown;
        QVERIFY2(box, qPrintable(open.texts.join(" | ")));
        QCOMPARE(box->text().split('\n').last(), line);
        QCOMPARE(box->detailedText(), details);
        open.closeAll();
    }

    // The window's event loop runs while the drive holds back its reply to
    // a read posted to the link: the drive answers only once a queued call
    // was served, a timer fired and the window repainted on the GUI thread.
    void eventLoopRunsWhileTheDriveHoldsAReply()
    {
        auto w = shownWindow();
        BoxCatcher catcher;
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));
        PaintCounter painted(w->m_connectLabel);
        std::atomic<bool> served{false};
        std::atomic<bool> ticked{false};
        std::atomic<bool> aliveWhileHeld{false};
        const quint16 g0101 = quint16(m_device->m_paramMetas.value("G01.01").getAddress());
        m_sim.setReadHook([&](int addr, int) {
            if (addr != g0101)
                return;
            // Bounded, so a window that waited on this read fails the test
            // rather than hanging it.
            QElapsedTimer held;
            held.start();
            while (!(served && ticked && painted.paints > 0) && !held.hasExpired(20000))
                QThread::msleep(1);
            aliveWhileHeld = served && ticked && painted.paints > 0;
        });
        bool answered = false;
        m_device->post(w.get(), [device = m_device]() { return device->readParam("G01.01"); },
                       [&answered](ParamMeta) { answered = true; });
        QMetaObject::invokeMethod(w.get(), [&served] { served = true; }, Qt::QueuedConnection);
        QTimer::singleShot(20, w.get(), [&ticked] { ticked = true; });
        w->m_connectLabel->update();
        QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
        m_sim.setReadHook({});
        QVERIFY(aliveWhileHeld);
        QVERIFY(catcher.texts.isEmpty());
    }

    // "断开" during an upload from a drive that stopped answering: the window
    // shows the link closed at once and waits for nothing; the upload ends
    // without sending its remaining reads and says they were not read, and
    // the disconnect's box says it ended the transfer.
    void disconnectEndsAnUploadAtOnce()
    {
        auto w = shownWindow();
        BoxCatcher catcher;
        connectByToolBar(*w, catcher);
        checkConnected(*w, catcher, 0);
        const int from = catcher.texts.size();
        m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
        m_sim.clearRequests();
        QVERIFY(w->m_paramsView->UploadAll());
        QVERIFY(m_sim.waitForRequests(1));

        PaintCounter painted(w.get());
        int servedAt = -1;
        QMetaObject::invokeMethod(w.get(), [&] { servedAt = catcher.texts.size(); }, Qt::QueuedConnection);
        w->update();
        w->m_actionDisconnect->trigger();
        // At once, before any answer.
        QVERIFY(!m_device->m_connected);
        QCOMPARE(w->m_connectLabel->text(), QStringLiteral("%1 已断开").arg(m_sim.portPath()));
        QCOMPARE(w->m_statusLabel->text(), QStringLiteral("通信状态：未连接"));
        QCOMPARE(catcher.texts.size(), from);

        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), from + 2, 30000);
        // The event loop ran before the answers came.
        QCOMPARE(servedAt, from);
        QVERIFY(painted.paints > 0);
        QStringList boxes = catcher.texts.mid(from);
        QVERIFY2(boxes.removeOne(QStringLiteral("%1 已断开\n已中止正在进行的参数传输").arg(m_sim.portPath())),
                 qPrintable(catcher.texts.join(" | ")));
        // Only the read under way may have gone out; the rest were not sent.
        static const QRegularExpression ended(QStringLiteral("^(?:操作未完成：([0-9]+) 个参数通讯失败\n)?"
                                                             "操作未完成：([0-9]+) 个参数未读取，未连接驱动器$"));
        const QRegularExpressionMatch m = ended.match(boxes.first());
        QVERIFY2(m.hasMatch(), qPrintable(boxes.first()));
        QVERIFY(m.captured(1).toInt() <= 3);
        QVERIFY(m_sim.requestCount() <= 3);
    }

    void settingsAppliedWhileConnected()
    {
        auto w = shownWindow();
        BoxCatcher catcher;
        connectByToolBar(*w, catcher);
        QComboBox *port = w->m_serialSetting->findChild<QComboBox *>("cboPortName");
        port->setEditText("COM9");
        QTest::mouseClick(w->m_serialSetting->findChild<QPushButton *>("btnApply"), Qt::LeftButton);
        QCOMPARE(w->m_portName, QStringLiteral("COM9"));
        // The open connection is not touched.
        bool ok = false;
        const int version = m_device->readRegister(0x0000, &ok);
        QVERIFY(ok);
        QCOMPARE(version, 18);
    }

    void resultBoxesInEitherLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("ok");
        QTest::newRow("Chinese") << "actionChinese" << QStringLiteral("确定");
        QTest::newRow("English") << "actionEnglish" << QStringLiteral("OK");
    }

    // Qt's own texts follow the language: the result boxes' button reads
    // "确定" in Chinese and, after a switch, "OK" in English. Each box is wide
    // enough for its title beside a title bar's icon and buttons, also the
    // upload's with its short "操作完成".
    void resultBoxesInEitherLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, ok);
        const QString qtCatalogue =
            QDir(QLibraryInfo::location(QLibraryInfo::TranslationsPath)).filePath("qtbase_zh_CN.qm");
        if (language == "actionChinese" && !QFile::exists(qtCatalogue))
            QSKIP("Qt's Chinese catalogue is not installed (qttranslations5-l10n)");
        auto w = shownWindow();
        action(*w, qPrintable(language))->trigger();

        BoxCatcher open(false);
        w->m_actionConnect->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(open.boxes.size(), 2, 30000);
        w->m_actionDisconnect->trigger();
        QTRY_COMPARE(open.boxes.size(), 3);
        // A connect's and a disconnect's are boxes of two commands: all open.
        QCOMPARE(open.openCount(), 3);

        struct Seen { QString title, text, button; int width, titleWidth; };
        QList<Seen> seen;
        for (const QPointer<QMessageBox> &box : qAsConst(open.boxes)) {
            QFont bold = box->font();
            bold.setBold(true);
            seen.append({box->windowTitle(), box->text(), box->button(QMessageBox::Ok)->text(),
                         box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle())});
        }
        open.closeAll();

        for (const Seen &box : qAsConst(seen)) {
            const QString what = QStringLiteral("%1 / %2").arg(box.title, box.text);
            QVERIFY2(box.button == ok, qPrintable(what + ": " + box.button));
            QVERIFY2(box.width >= box.titleWidth + 100,
                     qPrintable(what + QStringLiteral(": %1 px wide").arg(box.width)));
        }
    }

    void menuWindowsAndEntries()
    {
        auto w = shownWindow();
        auto topLevels = [] {
            QSet<QWidget *> set;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->isVisible())
                    set.insert(t);
            return set;
        };
        const QSet<QWidget *> before = topLevels();
        action(*w, "actionModbus_2")->trigger(); // does nothing
        QCOMPARE(topLevels(), before);

        action(*w, "actionModbus")->trigger();
        action(*w, "actionModbus")->trigger();
        action(*w, "actionAbout")->trigger();
        QList<ModbusForm *> monitors;
        QList<AboutForm *> abouts;
        for (QWidget *t : topLevels() - before) {
            if (auto *m = qobject_cast<ModbusForm *>(t))
                monitors << m;
            if (auto *a = qobject_cast<AboutForm *>(t))
                abouts << a;
        }
        QCOMPARE(monitors.size(), 2);
        QCOMPARE(abouts.size(), 1);
        QCOMPARE(monitors.first()->windowTitle(), QStringLiteral("Modbus监控"));
        QCOMPARE(abouts.first()->windowTitle(), QStringLiteral("关于"));

        // The oscilloscope entry is present but neither visible nor enabled.
        QAction *scope = action(*w, "action");
        QVERIFY(scope && !scope->isVisible() && !scope->isEnabled());
        QStringList shown;
        for (QAction *a : menu(*w, "menu_2")->actions())
            if (a->isVisible())
                shown << a->text();
        QCOMPARE(shown, (QStringList{"Modbus监控", "测试工具"}));

        // Open monitors and About windows follow a language switch, there and back.
        QLabel *company = abouts.first()->findChild<QLabel *>("label_2");
        action(*w, "actionEnglish")->trigger();
        for (ModbusForm *m : qAsConst(monitors))
            QTRY_COMPARE(m->windowTitle(), QStringLiteral("Modbus Monitor"));
        QTRY_COMPARE(abouts.first()->windowTitle(), QStringLiteral("About"));
        QCOMPARE(company->text(), QStringLiteral("Company："));
        action(*w, "actionChinese")->trigger();
        for (ModbusForm *m : qAsConst(monitors))
            QTRY_COMPARE(m->windowTitle(), QStringLiteral("Modbus监控"));
        QTRY_COMPARE(abouts.first()->windowTitle(), QStringLiteral("关于"));
        QCOMPARE(company->text(), QStringLiteral("公司："));

        qDeleteAll(monitors);
        qDeleteAll(abouts);
    }

    // The window opens inside the screen's available area: at its form's
    // size where that fits with a frame around it, maximised where not; the
    // first show does it with the screen the window opens on.
    void opensInsideTheScreen_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("fits");
        QTest::newRow("1366 x 768") << TestScreens::Small << false;
        QTest::newRow("1920 x 1080") << TestScreens::FullHd << true;
        QTest::newRow("the test platform's screen") << QRect() << false;
    }

    void opensInsideTheScreen()
    {
        QFETCH(QRect, area);
        QFETCH(bool, fits);
        MainWindow_VQ1 w(nullptr);
        QCOMPARE(w.size(), QSize(1366, 768));
        if (!area.isValid()) {
            TestScreens::checkShownInside(&w);
            return;
        }
        w.openInto(area);
        TestScreens::checkOpened(&w, QSize(1366, 768), area, fits);
    }

    // Monitors and the About window are windows of their own: closing the
    // main window closes them too, so the program ends.
    void closingTheWindowClosesItsMonitors()
    {
        auto w = shownWindow();
        action(*w, "actionModbus")->trigger();
        action(*w, "actionModbus")->trigger();
        action(*w, "actionAbout")->trigger();
        QList<QWidget *> opened;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (t->isVisible() && (qobject_cast<ModbusForm *>(t) || qobject_cast<AboutForm *>(t)))
                opened << t;
        QCOMPARE(opened.size(), 3);
        QVERIFY(w->close());
        for (QWidget *t : qAsConst(opened))
            QVERIFY(!t->isVisible());
        qDeleteAll(opened);
    }

    void cleanupTestCase()
    {
        m_device->disconnectDevice();
        m_sim.stop();
    }
};

DRIVE_TEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"

// The R family's and the brushless family's main windows and the C variant's
// window, each with its family's catalogue beside the program and a simulated
// drive: pages and their order, tool bars, navigation choices, activation
// re-reads, values given that only their own page's read takes back, the
// language actions, and the C window's empty frame.

#include "BoxCatcher.h"
#include "DeviceBase.h"
#include "Device_VQR.h"
#include "Device_WHD.h"
#include "DriveSimulator.h"
#include "DriverForm.h"
#include "FormHomingControl.h"
#include "FormIOControl.h"
#include "FormMotionControl.h"
#include "IniSettings.h"
#include "InputWidgetEx.h"
#include "LeftMenuWidget.h"
#include "MotionWidget.h"
#include "ModbusSimplify.h"
#include "OptionList.h"
#include "MainWindow_VQC.h"
#include "MainWindow_VQR.h"
#include "MainWindow_WHD.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "SegmentsForm.h"
#include "SerialSetting.h"
#include "StatusItem.h"
#include "LinkLabel.h"
#include "StatusLabel.h"
#include "StatusThread.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TableWidgetEx.h"
#include "TestGuard.h"
#include "TestScreens.h"
#include "UserInput.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QSizeGrip>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QTranslator>
#include <QtTest/QtTest>

#include <memory>

namespace {

const char kRCatalogue[] = "VQ4418N_v1.0.csv";
const char kBrushlessCatalogue[] = "WHD7214QE_v1.0.csv";

using TestFiles::besideProgram;
using TestFiles::copyCatalogue;
using TestFiles::settingsPath;

// The tool bar's items in order: action texts, and the label's text.
QStringList toolBarItems(QMainWindow &w)
{
    QStringList items;
    const QList<QToolBar *> bars = w.findChildren<QToolBar *>();
    for (QToolBar *bar : bars) {
        if (bar->isHidden() || w.toolBarArea(bar) == Qt::NoToolBarArea)
            continue;
        for (QAction *a : bar->actions()) {
            if (QWidget *widget = bar->widgetForAction(a)) {
                if (auto *label = qobject_cast<QLabel *>(widget)) {
                    items << label->text();
                    continue;
                }
            }
            items << a->text();
        }
    }
    return items;
}

QMdiArea *mdi(QMainWindow &w) { return w.findChild<QMdiArea *>("mdiArea"); }

// The action of the tool bar now shown that reads text.
QAction *toolBarAction(QMainWindow &w, const QString &text)
{
    for (QToolBar *bar : w.findChildren<QToolBar *>()) {
        if (bar->isHidden() || w.toolBarArea(bar) == Qt::NoToolBarArea)
            continue;
        for (QAction *a : bar->actions())
            if (a->text() == text)
                return a;
    }
    return nullptr;
}

int statusBarLabels(QMainWindow &w)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.statusBar()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).size();
}

QStringList menuTitles(QMainWindow &w)
{
    QStringList titles;
    for (QAction *a : w.menuBar()->actions())
        titles << a->text();
    return titles;
}

} // namespace

class tst_FamilyWindows : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    DeviceBase *m_r = nullptr;
    DeviceBase *m_brushless = nullptr;
    QTranslator m_translator;

    void store(const QString &key, const QString &value) { IniSettings(settingsPath()).write(key, value); }

    // Triggers a command of the tool bar and waits for its answer (and its
    // box, when it shows one).
    static bool answered(MainWindow_Ex &w, QAction *command)
    {
        QSignalSpy done(&w, &MainWindow_Ex::commandDone);
        command->trigger();
        return done.wait(30000);
    }

    void use(DeviceBase *device)
    {
        PublicInfo::m_device = device;
        device->languageText = QStringLiteral("cn");
        device->saveLanguage();
    }

    // Shown as the program shows it; `available` stands for the available
    // area of the screen the window opens on, where one is given.
    template <typename Window>
    std::unique_ptr<Window> shown(const QRect &available = QRect())
    {
        auto w = std::make_unique<Window>(nullptr);
        if (available.isValid())
            w->openInto(available);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        return w;
    }

    quint16 address(const QString &id) const { return quint16(PublicInfo::m_device->m_paramMetas.value(id).getAddress()); }

    // Lets a rebuilt status bar and then the window lay themselves out.
    static void settled(QMainWindow *w)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    // One status poll of the R family's device, shown in the status bar.
    void showPolledStatus(QMainWindow *w)
    {
        m_r->readStatus();
        QVERIFY(QMetaObject::invokeMethod(w, "updateStatus"));
        QVERIFY(!m_r->m_statusItems.value("G15.01")->label()->text().endsWith(":-"));
    }

    static int firstRowValue(QWidget *page)
    {
        return page->findChildren<InputWidgetEx *>().first()->value();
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

        // Each family takes the first catalogue beside the program.
        QVERIFY(copyCatalogue(kRCatalogue));
        m_r = new Device_VQR();
        QFile::remove(besideProgram(kRCatalogue));
        QVERIFY(copyCatalogue(kBrushlessCatalogue));
        m_brushless = new Device_WHD();
        QVERIFY(m_r->m_paramMetas.contains("G09.01"));
        QVERIFY(m_brushless->m_paramMetas.contains("G00.00"));
        QVERIFY(!m_brushless->m_paramMetas.contains("G09.01"));

        // Only this test talks to the drive.
        m_r->m_statusThread->setInterval(3600 * 1000);
        m_brushless->m_statusThread->setInterval(3600 * 1000);

        QVERIFY(m_translator.load(m_r->translateFile));
        m_r->m_translator = &m_translator;
        m_brushless->m_translator = &m_translator;
        QCoreApplication::installTranslator(&m_translator);
    }

    void cleanupTestCase()
    {
        PublicInfo::m_device = nullptr;
        delete m_r;
        delete m_brushless;
    }

    void init()
    {
        m_sim.clearFaults();
        m_sim.clearRequests();
    }

    void cleanup()
    {
        if (PublicInfo::m_device)
            PublicInfo::m_device->disconnectDevice();
    }

    // ---- R family ----------------------------------------------------------

    void rWindowPagesAndToolBar()
    {
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QCOMPARE(mdi(*w)->viewMode(), QMdiArea::TabbedView);
        QCOMPARE(w->m_subWindows.size(), 7);
        QCOMPARE(w->m_subWindows.at(0)->widget(), static_cast<QWidget *>(w->m_serialSetting));
        QCOMPARE(w->m_subWindows.at(1)->widget(), static_cast<QWidget *>(w->m_driverForm));
        QCOMPARE(w->m_subWindows.at(2)->widget(), static_cast<QWidget *>(w->m_paramsView));
        QVERIFY(qobject_cast<FormMotionControl *>(w->m_subWindows.at(3)->widget()));
        QVERIFY(qobject_cast<FormHomingControl *>(w->m_subWindows.at(4)->widget()));
        QVERIFY(qobject_cast<FormIOControl *>(w->m_subWindows.at(5)->widget()));
        QCOMPARE(w->m_subWindows.at(6)->widget(), static_cast<QWidget *>(w->m_segmentsForm));
        // The tabs read from page 0 to page 6.
        QCOMPARE(mdi(*w)->subWindowList(), w->m_subWindows);

        // Once shown, the serial settings page is the active one.
        QCOMPARE(mdi(*w)->activeSubWindow(), w->m_subWindows.at(0));
        QCOMPARE(toolBarItems(*w),
                 (QStringList{"连接", "断开", m_sim.portPath() + " 未连接", "清除位置", "清除报警",
                              "读取掉电参数", "保存掉电参数", "恢复出厂设置"}));
        QCOMPARE(menuTitles(*w), (QStringList{"文件", "编辑", "工具", "语言（language）", "帮助"}));
        QVERIFY(w->m_leftMenu->m_statusWidget);
        QVERIFY(!w->m_leftMenu->m_faultWidget);

        // The communication label tells the link's state (before connecting
        // here; the states of every family are tried in tst_StatusBar).
        QCOMPARE(w->m_statusLabel->text(), QString("通信状态：未连接"));
        QVERIFY(QMetaObject::invokeMethod(w.get(), "updateStatus"));
        QCOMPARE(w->m_statusLabel->text(), QString("通信状态：未连接"));

        // A hidden and shown again window makes the serial page active again.
        w->m_leftMenu->send(Node(QString(), 0, Node::HomingPage));
        QCOMPARE(mdi(*w)->activeSubWindow(), w->m_subWindows.at(4));
        w->hide();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(mdi(*w)->activeSubWindow(), w->m_subWindows.at(0));
    }

    // The save command writes the savable rows whose values are known (read,
    // chosen or imported), then the save register; never a value nobody saw.
    void rSaveAfterPartialImport_data()
    {
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::addColumn<QStringList>("written");   // Id=value, in order
        QTest::newRow("a row that is not savable") << QList<QStringList>{{"G08.00", "100"}} << QStringList{};
        QTest::newRow("a savable row") << QList<QStringList>{{"G08.00", "100"}, {"G09.01", "3"}}
                                       << QStringList{"G09.01=3"};
        QTest::newRow("a savable row beyond its limits")
                << QList<QStringList>{{"G09.01", "9"}} << QStringList{};
    }

    void rSaveAfterPartialImport()
    {
        QFETCH(QList<QStringList>, lines);
        QFETCH(QStringList, written);
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        TableWidgetEx *grid = w->m_paramsView->findChild<TableWidgetEx *>("tableWidget");
        grid->importRows(lines);
        m_sim.clearRequests();

        BoxCatcher catcher;
        QVERIFY(answered(*w, w->m_actionSaveflash));
        QVERIFY2(catcher.texts.contains(QStringLiteral("保存掉电参数成功")), qPrintable(catcher.texts.join(" | ")));

        QList<QPair<int, quint16>> expected;
        for (const QString &pair : written) {
            const QStringList kv = pair.split('=');
            expected << qMakePair(int(address(kv.at(0))), quint16(kv.at(1).toInt()));
        }
        expected << qMakePair(int(MainWindow_Ex::CommandRegister), quint16(1));
        QCOMPARE(m_sim.writes(), expected);
    }

    // One write per click; a box for a command the drive did not acknowledge.
    void rClearCommands_data()
    {
        using F = DriveSimulator::Fault;
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("box");   // empty: none
        QTest::newRow("position") << "清除位置" << "G16.06" << int(F::None) << "";
        QTest::newRow("alarm") << "清除报警" << "G16.05" << int(F::None) << "";
        QTest::newRow("position, refused") << "清除位置" << "G16.06" << int(F::Exception)
                                           << "“清除位置”失败：驱动器拒绝了该命令";
        QTest::newRow("alarm, unanswered") << "清除报警" << "G16.05" << int(F::Silent)
                                           << "“清除报警”失败：驱动器没有应答，命令可能已经执行";
        QTest::newRow("alarm, bad CRC") << "清除报警" << "G16.05" << int(F::BadCrc)
                                        << "“清除报警”失败：驱动器没有应答，命令可能已经执行";
    }

    void rClearCommands()
    {
        QFETCH(QString, text);
        QFETCH(QString, id);
        QFETCH(int, fault);
        QFETCH(QString, box);
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        m_sim.queueFault(DriveSimulator::Fault(fault));
        m_sim.clearRequests();
        QAction *action = toolBarAction(*w, text);
        QVERIFY(action);
        BoxCatcher catcher;
        QVERIFY(answered(*w, action));
        QCOMPARE(m_sim.requestCount(), 1);
        // A refused command changed nothing on the drive.
        QList<QPair<int, quint16>> applied;
        if (DriveSimulator::Fault(fault) != DriveSimulator::Fault::Exception)
            applied.append({address(id), 1});
        QTRY_COMPARE(m_sim.writes(), applied);
        const QStringList boxes = box.isEmpty() ? QStringList() : QStringList{box};
        QCOMPARE(catcher.texts, boxes);
    }

    // The command parameters (start, stop, enable, alarm and position clear,
    // homing) show what the drive holds and are never written by the table:
    // not after motion commands left them non-zero, not from a file.
    void rTableWritesNoCommand()
    {
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        TableWidgetEx *grid = w->m_paramsView->findChild<TableWidgetEx *>("tableWidget");
        const QStringList commands = m_r->commandParams();
        QCOMPARE(commands, (QStringList{"G09.00", "G16.02", "G16.03", "G16.04", "G16.05", "G16.06"}));
        BoxCatcher catcher;
        auto transfer = [&](const char *button) {
            const int boxes = catcher.texts.size();
            w->m_paramsView->findChild<QPushButton *>(button)->click();
            QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), boxes + 1, 60000);
        };
        auto upload = [&] {
            transfer("btnUpload");
            QCOMPARE(catcher.texts.last(), QStringLiteral("操作完成"));
        };
        upload();
        // The motion and homing pages have sent their commands since.
        for (const QString &id : commands)
            m_sim.setRegister(address(id), 1);
        m_sim.clearRequests();
        transfer("btnDownLoad");
        QVERIFY(catcher.texts.last().startsWith("操作完成：写入 0 个"));
        QCOMPARE(m_sim.requestCount(), 0);

        upload();
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (!grid->rowCommand(r))
                continue;
            QCOMPARE(grid->cellText(r, grid->m_curValueIndex), QStringLiteral("1"));
            QCOMPARE(grid->rowValue(r), 1);
            QVERIFY(!grid->cellWidget(r, grid->m_setValueIndex)->isEnabled());
        }
        for (const QStringList &line : grid->exportRows())
            QVERIFY2(!commands.contains(line.first()), qPrintable(line.first()));
        QStringList refused;
        grid->importRows({{"G16.02", "1"}, {"G09.00", "1"}, {"G08.00", "100"}}, &refused);
        QCOMPARE(refused, (QStringList{"G09.00", "G16.02"}));
        m_sim.clearRequests();
        transfer("btnDownLoad");
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{address("G08.00"), 100}}));
    }

    // What the inputs-and-outputs page and the homing page wrote since the
    // table was read survives the save command: the table writes only what
    // was changed in it.
    void rChangesOutsideTheTableSurviveTheSave()
    {
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        m_sim.setRegister(address("G10.10"), 1);
        m_sim.setRegister(address("G09.02"), 100);
        BoxCatcher catcher;
        w->m_paramsView->UploadAll();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 60000);
        QCOMPARE(DeviceBase::outcomeOf(m_r->writeParam("G10.10", 18)), DeviceBase::WriteAcknowledged);
        QCOMPARE(DeviceBase::outcomeOf(m_r->writeParam("G09.02", 777)), DeviceBase::WriteAcknowledged);
        m_sim.clearRequests();

        QVERIFY(answered(*w, w->m_actionSaveflash));
        QCOMPARE(catcher.texts.last(), QStringLiteral("保存掉电参数成功"));
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{MainWindow_Ex::CommandRegister, 1}}));
        QCOMPARE(m_sim.reg(address("G10.10")), quint16(18));
        QCOMPARE(m_sim.reg(address("G09.02")), quint16(777));
    }

    void rNavigation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("active");   // -1: unchanged
        QTest::newRow("serial") << 0 << 0 << 0;
        QTest::newRow("driver") << 1 << 0 << 1;
        QTest::newRow("driver, group number") << 1 << 2 << -1;
        QTest::newRow("parameters") << 2 << 0 << 2;
        QTest::newRow("parameter group") << 2 << 3 << 2;
        QTest::newRow("motion") << 3 << 0 << 3;
        QTest::newRow("homing") << 4 << 0 << 4;
        QTest::newRow("homing, group number") << 4 << 1 << -1;
        QTest::newRow("inputs and outputs") << 5 << 0 << 5;
        QTest::newRow("segments") << 6 << 0 << 6;
        QTest::newRow("unknown kind") << 7 << 0 << -1;
    }

    void rNavigation()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(int, active);
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        // Start from a page no row of the table names.
        w->m_leftMenu->send(Node(QString(), 0, Node::ParamsPage));
        QMdiSubWindow *before = mdi(*w)->activeSubWindow();
        w->m_leftMenu->send(Node(QStringLiteral("G03 滤波参数"), id, type));
        QMdiSubWindow *expected = active < 0 ? before : w->m_subWindows.at(active);
        QCOMPARE(mdi(*w)->activeSubWindow(), expected);
        // A group node filters the parameter page to its group.
        auto *selectAll = w->m_paramsView->findChild<QPushButton *>("btnSelectAll");
        QCOMPARE(selectAll->text(), QString(type == 2 && id != 0 ? "页全选" : "全选"));
    }

    void rActivationReadsThePage()
    {
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        m_sim.setRegister(address("G08.00"), 321);
        m_sim.setRegister(address("G09.01"), 5);
        m_sim.setRegister(address("G10.10"), 7);
        QWidget *motion = w->m_subWindows.at(3)->widget();
        QWidget *homing = w->m_subWindows.at(4)->widget();
        QWidget *io = w->m_subWindows.at(5)->widget();

        // By the navigation tree.
        // The pages read on the link: the rows fill once the answers are in.
        w->m_leftMenu->send(Node(QString(), 0, Node::MotionPage));
        QTRY_COMPARE(firstRowValue(motion), 321);
        QTRY_VERIFY(!static_cast<FormControl *>(motion)->linkJobsRunning());
        // Choosing the page that is already active reads nothing.
        m_sim.setRegister(address("G08.00"), 654);
        w->m_leftMenu->send(Node(QString(), 0, Node::MotionPage));
        QVERIFY(!static_cast<FormControl *>(motion)->linkJobsRunning());
        QCOMPARE(firstRowValue(motion), 321);

        // By the tabs.
        QTabBar *tabs = mdi(*w)->findChild<QTabBar *>();
        QVERIFY(tabs);
        tabs->setCurrentIndex(4);
        QCOMPARE(mdi(*w)->activeSubWindow(), w->m_subWindows.at(4));
        QTRY_COMPARE(firstRowValue(homing), 5);
        QTRY_VERIFY(!static_cast<FormControl *>(homing)->linkJobsRunning());
        // The inputs and outputs page reads on the link's thread.
        auto *ioPage = qobject_cast<FormIOControl *>(io);
        QVERIFY(ioPage);
        QSignalSpy ioRead(ioPage, &FormControl::linkJobsDone);
        tabs->setCurrentIndex(5);
        QVERIFY(!ioPage->linkJobsRunning() || ioRead.wait(60000));
        QCOMPARE(io->findChild<QComboBox *>("comboBox")->currentIndex(), 7);

        // The segment page's hook does nothing: no request, no other page read.
        m_sim.clearRequests();
        m_sim.setRegister(0x0071, 1);
        tabs->setCurrentIndex(6);
        QCOMPARE(mdi(*w)->activeSubWindow(), w->m_subWindows.at(6));
        QCOMPARE(m_sim.requestCount(), 0);
        // Nothing read: the mode shows no entry.
        QCOMPARE(w->m_segmentsForm->findChild<QComboBox *>("comboBox")->currentIndex(), -1);
    }

    // ---- R family: a value the user gave stays until its page reads it ------

    // The table holds values typed and not written (G08.01, G08.05, G09.02:
    // 150, where the drive holds 100), the motion page one of its own
    // (G08.06: 700, the drive 600). Then one thing happens. Only a page's
    // own read (the table's 上传; the motion page's activation read and its
    // 读取) takes back that page's values; any other read keeps them (and
    // the connect's upload names the table's); a write the drive
    // acknowledged (the motion page's 保存 of G08.05) supersedes them. The
    // table's next 下载 writes what stands, also after a download that a
    // stop cut and the motion page's reads that followed.
    void rGivenValuesStayUntilTheirPageReads_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("tableKept");    // the table's values stand
        QTest::addColumn<bool>("motionKept");   // the motion page's value stands
        QTest::addColumn<QStringList>("written");   // by the next 下载, in order
        const QStringList all{"G08.01", "G08.05", "G09.02"};
        QTest::newRow("motion page activated") << "motion activated" << true << false << all;
        QTest::newRow("motion page 读取") << "motion read" << true << false << all;
        QTest::newRow("homing page 读取") << "homing read" << true << true << all;
        QTest::newRow("status poll") << "status poll" << true << true << all;
        QTest::newRow("连接 while connected") << "connect" << true << true << all;
        QTest::newRow("断开, then 连接") << "disconnect, connect" << true << true << all;
        QTest::newRow("the table's 上传") << "table upload" << false << true << QStringList{};
        QTest::newRow("the motion page writes G08.05") << "motion save" << true << false
                                                        << QStringList{"G08.01", "G09.02"};
        QTest::newRow("下载 cut by 停止, then the motion page's reads")
                << "cut download" << true << false << QStringList{"G08.05", "G09.02"};
    }

    void rGivenValuesStayUntilTheirPageReads()
    {
        QFETCH(QString, what);
        QFETCH(bool, tableKept);
        QFETCH(bool, motionKept);
        QFETCH(QStringList, written);
        use(m_r);
        const QStringList edited{"G08.01", "G08.05", "G09.02"};
        for (const QString &id : edited)
            m_sim.setRegister(address(id), 100);
        m_sim.setRegister(address("G08.06"), 600);
        auto w = shown<MainWindow_VQR>();
        BoxCatcher catcher;
        TableWidgetEx *grid = w->m_paramsView->findChild<TableWidgetEx *>("tableWidget");
        auto *motion = static_cast<FormControl *>(w->m_subWindows.at(3)->widget());
        auto *homing = static_cast<FormControl *>(w->m_subWindows.at(4)->widget());
        const auto goTo = [&](int kind) {
            w->m_leftMenu->send(Node(QString(), 0, kind));
            QTRY_VERIFY_WITH_TIMEOUT(!motion->linkJobsRunning() && !homing->linkJobsRunning(), 30000);
        };
        // The connect by the tool bar: its box, then its upload's; the
        // connect's names what the other pages kept (`pagesKept`).
        const auto connectByToolBar = [&](const QString &upload, const QString &pagesKept = QString()) {
            const int from = catcher.texts.size();
            QVERIFY(answered(*w, w->m_actionConnect));
            QTRY_VERIFY_WITH_TIMEOUT(catcher.texts.size() >= from + 2 && !w->m_paramsView->isTransferRunning(),
                                     60000);
            QString connected = QStringLiteral("%1 连接成功").arg(m_sim.portPath());
            if (!pagesKept.isEmpty())
                connected += QLatin1Char('\n') + pagesKept;
            QVERIFY2(catcher.showedInAnyOrder({connected, upload}, from), qPrintable(catcher.texts.join(" | ")));
        };
        const auto tableRow = [&](const QString &id) {
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->cellText(r, grid->m_idIndex) == id)
                    return r;
            return -1;
        };
        const QList<ParamMeta> motionParams = m_r->getParamMetas(QStringLiteral("G08"));
        const auto motionRow = [&](const QString &id) {
            int i = 0;
            while (i < motionParams.size() && motionParams.at(i).getId() != id)
                ++i;
            return motion->findChildren<InputWidgetEx *>().value(i);
        };
        connectByToolBar(QStringLiteral("操作完成"));

        // The values given, each on its own page, as the user types them.
        goTo(Node::MotionPage);
        QCOMPARE(motionRow("G08.06")->value(), 600);
        UserInput::type(motionRow("G08.06")->findChild<QSpinBox *>(), "700");
        goTo(Node::ParamsPage);
        for (const QString &id : edited) {
            const int r = tableRow(id);
            grid->scrollToItem(grid->item(r, grid->m_idIndex));
            UserInput::type(qobject_cast<QSpinBox *>(grid->cellWidget(r, grid->m_setValueIndex)), "150");
            QVERIFY(grid->rowChanged(r));
        }

        const QString kept = QStringLiteral("操作完成\n3 个尚未写入的设置值保留，未被读取值替换，下载时写入"
                                            "（G08.01, G08.05, G09.02）");
        const QString motionNamed = QStringLiteral("运动演示：1 个尚未写入的设置值保留，未被读取值替换，保存时写入（目标速度）");
        if (what == "motion activated") {
            goTo(Node::MotionPage);
        } else if (what == "motion read") {
            goTo(Node::MotionPage);
            motion->findChild<QPushButton *>("pushButton_4")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!motion->linkJobsRunning(), 30000);
        } else if (what == "homing read") {
            goTo(Node::HomingPage);
            homing->findChild<QPushButton *>("pushButton_4")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!homing->linkJobsRunning(), 30000);
        } else if (what == "status poll") {
            showPolledStatus(w.get());
        } else if (what == "connect") {
            connectByToolBar(kept, motionNamed);
        } else if (what == "disconnect, connect") {
            QVERIFY(answered(*w, w->m_actionDisconnect));
            connectByToolBar(kept, motionNamed);
        } else if (what == "table upload") {
            const int from = catcher.texts.size();
            w->m_paramsView->findChild<QPushButton *>("btnUpload")->click();
            QTRY_VERIFY_WITH_TIMEOUT(catcher.texts.size() > from && !w->m_paramsView->isTransferRunning(), 60000);
            // The table's own read replaces its edits, and names them.
            QCOMPARE(catcher.texts.last(),
                     QStringLiteral("操作完成\n3 个尚未写入的设置值被读取值替换（G08.01, G08.05, G09.02）"));
        } else if (what == "motion save") {
            goTo(Node::MotionPage);
            UserInput::type(motionRow("G08.05")->findChild<QSpinBox *>(), "120");
            const int from = catcher.texts.size();
            motion->findChild<QPushButton *>("pushButton_7")->click();
            QTRY_VERIFY_WITH_TIMEOUT(catcher.texts.size() > from && !motion->linkJobsRunning(), 30000);
            QVERIFY2(catcher.texts.last().startsWith(QStringLiteral("已写入 1 项")), qPrintable(catcher.texts.last()));
        } else if (what == "cut download") {
            // While the drive holds its answer to the first write, the user
            // goes to the motion page (its activation read) and presses 停止.
            m_sim.queueFault(DriveSimulator::Fault::Held);
            m_sim.clearRequests();
            const int from = catcher.texts.size();
            w->m_paramsView->findChild<QPushButton *>("btnDownLoad")->click();
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.requestCount(), 1, 30000);
            w->m_leftMenu->send(Node(QString(), 0, Node::MotionPage));
            motion->findChild<QPushButton *>("pushButton_3")->click();
            m_sim.releaseHeldReply();
            const QString cut = QStringLiteral("2 个参数未写入（G08.05, G09.02）：停止命令优先发送");
            QTRY_VERIFY_WITH_TIMEOUT(catcher.texts.mid(from).join("\n").contains(cut)
                                         && !w->m_paramsView->isTransferRunning(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!motion->linkJobsRunning() && m_r->pendingJobs() == 0, 30000);
            QCOMPARE(m_sim.reg(address("G08.01")), quint16(150));
            QCOMPARE(m_sim.writesTo(address("G16.03")), QList<quint16>{1});
            motion->findChild<QPushButton *>("pushButton_4")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!motion->linkJobsRunning(), 30000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_r->pendingJobs() == 0, 30000);

        // Each row's 当前值 is the drive's; its editor holds what stands.
        const int g0805 = what == "motion save" ? 120 : 100;
        for (const QString &id : edited) {
            const int r = tableRow(id);
            const int held = id == "G08.05" ? g0805 : what == "cut download" && id == "G08.01" ? 150 : 100;
            QTRY_COMPARE(grid->cellText(r, grid->m_curValueIndex), QString::number(held));
            const bool stands = tableKept && written.contains(id);
            QCOMPARE(grid->rowValue(r), stands ? 150 : held);
            QCOMPARE(grid->rowChanged(r), stands);
        }
        QCOMPARE(motionRow("G08.06")->value(), motionKept ? 700 : 600);

        goTo(Node::ParamsPage);
        m_sim.clearRequests();
        const int from = catcher.texts.size();
        w->m_paramsView->findChild<QPushButton *>("btnDownLoad")->click();
        QTRY_VERIFY_WITH_TIMEOUT(catcher.texts.size() > from && !w->m_paramsView->isTransferRunning(), 60000);
        const QString box = catcher.texts.last();
        QVERIFY2(box.startsWith(QStringLiteral("操作完成：写入 %1 个").arg(written.size())), qPrintable(box));
        QList<QPair<int, quint16>> expected;
        for (const QString &id : written)
            expected << qMakePair(int(address(id)), quint16(150));
        QCOMPARE(m_sim.writes(), expected);
        for (const QString &id : edited)
            QCOMPARE(m_sim.reg(address(id)), quint16(!tableKept ? 100 : id == "G08.05" && what == "motion save" ? 120 : 150));
    }

    void rLanguageActions()
    {
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QAction *chinese = w->findChild<QAction *>("actionChinese");
        QAction *english = w->findChild<QAction *>("actionEnglish");
        QVERIFY(chinese->isChecked());
        QVERIFY(!english->isChecked());
        const int labels = statusBarLabels(*w);

        english->trigger();
        QVERIFY(!chinese->isChecked());
        QVERIFY(english->isChecked());
        // Stored, catalogue reloaded, window retranslated.
        QCOMPARE(IniSettings(settingsPath()).read("Language/Text"), QString("en"));
        QCOMPARE(w->windowTitle(), QString("Driver Debuging Software"));
        QCOMPARE(toolBarItems(*w).first(), QString("Connect"));
        QCOMPARE(toolBarItems(*w).at(2), m_sim.portPath() + " unconnect");
        QCOMPARE(menuTitles(*w).first(), QString("File"));
        QCOMPARE(w->m_segmentsForm->findChild<QPushButton *>("btnUpload")->text(), QString("Upload"));
        // The rebuilt tool bar still runs the commands.
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        m_sim.clearRequests();
        // Found by its text in the language now shown, whatever the catalogue
        // renders it as.
        QAction *clearAlarm = toolBarAction(*w, QCoreApplication::translate("MainWindow_VQR", "清除报警"));
        QVERIFY(clearAlarm);
        QVERIFY(answered(*w, clearAlarm));
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{address("G16.05"), 1}}));

        chinese->trigger();
        QVERIFY(chinese->isChecked());
        QVERIFY(!english->isChecked());
        QCOMPARE(IniSettings(settingsPath()).read("Language/Text"), QString("cn"));
        QCOMPARE(w->windowTitle(), QString("驱动器上位机调试软件"));
        QCOMPARE(toolBarItems(*w).first(), QString("连接"));
        QCOMPARE(w->m_statusLabel->text(), QString("通信状态：正常"));
        // One status bar's worth of items, not two, and the device keeps no
        // items of the bars it built before.
        QCOMPARE(statusBarLabels(*w), labels);
        QCOMPARE(m_r->findChildren<StatusItem *>().size(), m_r->m_statusItems.size());
    }

    void rStoredEnglishShownAtFirstShow()
    {
        use(m_r);
        m_r->languageText = "en";
        m_r->saveLanguage();
        // Built before the catalogue is installed, as at start-up.
        QCoreApplication::removeTranslator(&m_translator);
        auto w = std::make_unique<MainWindow_VQR>(nullptr);
        QCOMPARE(toolBarItems(*w).first(), QString("连接"));
        QCoreApplication::installTranslator(&m_translator);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(toolBarItems(*w).first(), QString("Connect"));
        QVERIFY(w->findChild<QAction *>("actionEnglish")->isChecked());
        QVERIFY(!w->findChild<QAction *>("actionChinese")->isChecked());
        QCOMPARE(mdi(*w)->activeSubWindow(), w->m_subWindows.at(0));
    }

    void rIoRowsFollowTheLanguage_data()
    {
        QTest::addColumn<bool>("englishStart");
        QTest::newRow("switch to English") << false;
        QTest::newRow("English at start") << true;
    }

    void rIoRowsFollowTheLanguage()
    {
        QFETCH(bool, englishStart);
        use(m_r);
        std::unique_ptr<MainWindow_VQR> w;
        if (englishStart) {
            m_r->languageText = "en";
            m_r->saveLanguage();
            // Built before the catalogue is installed, as at start-up.
            QCoreApplication::removeTranslator(&m_translator);
            w = std::make_unique<MainWindow_VQR>(nullptr);
            QCoreApplication::installTranslator(&m_translator);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        } else {
            w = shown<MainWindow_VQR>();
        }
        // The distinct texts of the rows' polarity boxes.
        auto polarities = [&w] {
            QStringList texts;
            for (QCheckBox *box : w->m_subWindows.at(5)->widget()->findChildren<QCheckBox *>("checkBox"))
                texts << box->text();
            texts.removeDuplicates();
            return texts;
        };
        QVERIFY(w->m_subWindows.at(5)->widget()->findChildren<QCheckBox *>("checkBox").size() > 1);
        if (!englishStart) {
            QCOMPARE(polarities(), QStringList{"极性"});
            w->findChild<QAction *>("actionEnglish")->trigger();
        }
        QCOMPARE(polarities(), QStringList{"Polarity"});
        // The rows keep their names, in the language shown.
        const QList<QLabel *> names = w->m_subWindows.at(5)->widget()->findChildren<QLabel *>("label");
        QCOMPARE(names.first()->text(), m_r->m_paramMetas.value("G10.10").getName());
        QVERIFY(names.first()->text() != "TextLabel");

        w->findChild<QAction *>("actionChinese")->trigger();
        QCOMPARE(polarities(), QStringList{"极性"});
    }

    void rWindowKeepsItsWidthInEnglish_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("not connected") << false;
        QTest::newRow("connected, status shown") << true;
    }

    // The status bar shares its width among its items: English names and
    // live values do not push the window, its tabs and the link off-screen.
    void rWindowKeepsItsWidthInEnglish()
    {
        QFETCH(bool, connected);
        use(m_r);
        // A screen on which the window opens at its form's size.
        auto w = shown<MainWindow_VQR>(TestScreens::FullHd);
        auto settle = [&w] { settled(w.get()); };
        auto showStatus = [&] {
            if (connected)
                showPolledStatus(w.get());
        };
        if (connected) {
            QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
            m_sim.setRegister32(0x0011, 1234567);
        }
        showStatus();
        settle();
        const int chinese = w->width();
        // The form's size.
        QCOMPARE(chinese, 1366);

        w->findChild<QAction *>("actionEnglish")->trigger();
        showStatus();
        settle();
        QCOMPARE(w->width(), chinese);
        QVERIFY(w->minimumSizeHint().width() <= chinese);

        // The link at the bar's end lies inside the window.
        QLabel *link = nullptr;
        for (QLabel *label : w->statusBar()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            if (label->isVisible() && label->text().contains("href"))
                link = label;
        QVERIFY(link);
        const QRect inWindow(link->mapTo(w.get(), QPoint(0, 0)), link->size());
        QVERIFY2(w->rect().contains(inWindow), qPrintable(QString("%1,%2 %3x%4").arg(inWindow.x())
                     .arg(inWindow.y()).arg(inWindow.width()).arg(inWindow.height())));
        // Whole, or elided with the whole address as its tooltip.
        auto *linkLabel = qobject_cast<LinkLabel *>(link);
        QVERIFY(linkLabel);
        QCOMPARE(link->toolTip(), linkLabel->url());
        QVERIFY(link->fontMetrics().horizontalAdvance(linkLabel->shownText()) <= link->contentsRect().width());

        // Every item shows its value whole beside its whole name or its short form.
        for (StatusItem *item : qAsConst(m_r->m_statusItems)) {
            auto *label = qobject_cast<StatusLabel *>(item->label());
            QVERIFY(label);
            const QString shown = label->shownText();
            QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width(),
                     qPrintable(shown));
        }
        if (connected) {
            const QString shown = qobject_cast<StatusLabel *>(m_r->m_statusItems.value("G15.01")->label())->shownText();
            QVERIFY2(shown.endsWith(":1234567"), qPrintable(shown));
        }
    }

    // In English the R family's items show the short forms the catalogue
    // gives them, each unlike every other, whole; the whole name is the
    // tooltip.
    void rEnglishStatusItemsStayDistinct()
    {
        use(m_r);
        auto w = shown<MainWindow_VQR>(TestScreens::FullHd);
        QCOMPARE(w->width(), 1366);
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        m_sim.setRegister32(0x0011, 31600);
        m_sim.setRegister32(0x0013, 31597);
        w->findChild<QAction *>("actionEnglish")->trigger();
        showPolledStatus(w.get());
        settled(w.get());
        QCOMPARE(m_r->m_statusItems.size(), 12);

        QStringList names;
        for (StatusItem *item : qAsConst(m_r->m_statusItems)) {
            auto *label = qobject_cast<StatusLabel *>(item->label());
            const QString text = label->text();
            const QString tail = text.mid(item->shownName().size());
            QVERIFY2(text.startsWith(item->shownName() + ':'), qPrintable(text));
            QVERIFY2(!StatusItem::shortName(item->name()).isEmpty(), qPrintable(item->name()));
            QCOMPARE(item->shownName(), StatusItem::shortName(item->name()));
            QCOMPARE(label->toolTip(), item->name() + tail);
            QCOMPARE(label->shownText(), text);
            names << item->shownName();
        }
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    }

    // ---- brushless family --------------------------------------------------

    void brushlessWindow()
    {
        use(m_brushless);
        auto w = shown<MainWindow_WHD>();
        QCOMPARE(w->m_subWindows.size(), 3);
        QCOMPARE(w->m_subWindows.at(2)->widget(), static_cast<QWidget *>(w->m_paramsView));
        QVERIFY(!w->m_segmentsForm);
        QCOMPARE(mdi(*w)->activeSubWindow(), w->m_subWindows.at(0));
        QCOMPARE(toolBarItems(*w),
                 (QStringList{"连接", "断开", m_sim.portPath() + " 未连接", "读取掉电参数",
                              "保存掉电参数", "恢复出厂设置"}));
        QCOMPARE(menuTitles(*w), (QStringList{"文件", "编辑", "工具", "语言（language）", "帮助"}));
        QVERIFY(w->findChild<QMenu *>("actionHelp"));
        QVERIFY(w->m_leftMenu->m_faultWidget);
        QCOMPARE(w->m_statusLabel->text(), QString("通信状态：未连接"));
    }

    void brushlessNavigation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("active");   // -1: unchanged
        QTest::newRow("driver") << 1 << 0 << 1;
        QTest::newRow("driver, group number") << 1 << 1 << -1;
        QTest::newRow("parameter group") << 2 << 4 << 2;
        QTest::newRow("motion") << 3 << 0 << -1;
        QTest::newRow("homing") << 4 << 0 << -1;
        QTest::newRow("inputs and outputs") << 5 << 0 << -1;
        QTest::newRow("segments, group number") << 6 << 1 << -1;
    }

    void brushlessNavigation()
    {
        QFETCH(int, type);
        QFETCH(int, id);
        QFETCH(int, active);
        use(m_brushless);
        auto w = shown<MainWindow_WHD>();
        BoxCatcher boxes;
        QMdiSubWindow *before = mdi(*w)->activeSubWindow();
        w->m_leftMenu->send(Node(QString(), id, type));
        QCOMPARE(mdi(*w)->activeSubWindow(), active < 0 ? before : w->m_subWindows.at(active));
        QVERIFY(boxes.texts.isEmpty());
    }

    void brushlessSegmentsNotImplemented()
    {
        use(m_brushless);
        auto w = shown<MainWindow_WHD>();
        w->m_leftMenu->send(Node(QString(), 0, Node::DriverInfoPage));
        BoxCatcher boxes;
        w->m_leftMenu->send(Node(QString(), 0, Node::SegmentsPage));
        QCOMPARE(boxes.texts, QStringList{"多段参数功能未实现"});
        QCOMPARE(boxes.titles, QStringList{"提示"});
        QCOMPARE(mdi(*w)->activeSubWindow(), w->m_subWindows.at(1));
    }

    void brushlessLanguageActions()
    {
        use(m_brushless);
        auto w = shown<MainWindow_WHD>();
        QAction *chinese = w->findChild<QAction *>("actionChinese");
        QAction *english = w->findChild<QAction *>("actionEnglish");
        english->trigger();
        QVERIFY(english->isChecked());
        QVERIFY(!chinese->isChecked());
        QCOMPARE(IniSettings(settingsPath()).read("Language/Text"), QString("en"));
        QCOMPARE(w->windowTitle(), QString("Driver Debuging Software"));
        QCOMPARE(toolBarItems(*w).last(), QString("Restore factory settings"));
        chinese->trigger();
        QVERIFY(chinese->isChecked());
        QVERIFY(!english->isChecked());
        QCOMPARE(w->windowTitle(), QString("驱动器上位机调试软件"));
        QCOMPARE(toolBarItems(*w).last(), QString("恢复出厂设置"));
        QCOMPARE(m_brushless->findChildren<StatusItem *>().size(), m_brushless->m_statusItems.size());
    }

    // ---- every family -------------------------------------------------------

    std::unique_ptr<MainWindow_Ex> unshownWindow(const QString &family)
    {
        if (family == "brushless") {
            use(m_brushless);
            return std::make_unique<MainWindow_WHD>(nullptr);
        }
        use(m_r);
        if (family == "R")
            return std::make_unique<MainWindow_VQR>(nullptr);
        return std::make_unique<MainWindow_VQC>(nullptr);
    }

    // A window opens inside the screen's available area: at its form's size
    // where that fits with a frame around it, maximised where it does not.
    void windowsOpenInsideTheScreen_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QSize>("form");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("fits");
        const QSize common(1366, 768);
        const QSize brushless(5116, 1757);
        QTest::newRow("R, 1366 x 768") << "R" << common << TestScreens::Small << false;
        QTest::newRow("R, 1920 x 1080") << "R" << common << TestScreens::FullHd << true;
        QTest::newRow("brushless, 1366 x 768") << "brushless" << brushless << TestScreens::Small << false;
        QTest::newRow("brushless, 1920 x 1080") << "brushless" << brushless << TestScreens::FullHd << false;
        QTest::newRow("C variant, 1366 x 768") << "C" << common << TestScreens::Small << false;
        QTest::newRow("C variant, 1920 x 1080") << "C" << common << TestScreens::FullHd << true;
    }

    void windowsOpenInsideTheScreen()
    {
        QFETCH(QString, family);
        QFETCH(QSize, form);
        QFETCH(QRect, area);
        QFETCH(bool, fits);
        std::unique_ptr<MainWindow_Ex> w = unshownWindow(family);
        QCOMPARE(w->size(), form);
        w->openInto(area);
        TestScreens::checkOpened(w.get(), form, area, fits);
    }

    // The first show does the same with the screen the window opens on (the
    // test platform's is 800 x 600, narrower than the R family's status bar
    // needs).
    void windowsShownInsideTheScreen_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("brushless") << "brushless";
        QTest::newRow("C variant") << "C";
    }

    void windowsShownInsideTheScreen()
    {
        QFETCH(QString, family);
        std::unique_ptr<MainWindow_Ex> w = unshownWindow(family);
        TestScreens::checkShownInside(w.get());
    }

    // ---- C variant ---------------------------------------------------------

    void cVariantEmptyFrame()
    {
        use(m_r);
        m_sim.clearRequests();
        auto w = shown<MainWindow_VQC>();
        QCOMPARE(w->windowTitle(), QString("驱动器上位机调试软件"));
        QVERIFY(w->findChildren<QToolBar *>().isEmpty());
        QVERIFY(w->findChild<QWidget *>("widget111")->findChildren<QWidget *>().isEmpty());
        QVERIFY(mdi(*w)->subWindowList().isEmpty());
        QCOMPARE(mdi(*w)->viewMode(), QMdiArea::SubWindowView);
        for (QWidget *child : w->statusBar()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(qobject_cast<QSizeGrip *>(child), qPrintable(child->metaObject()->className()));
        QVERIFY(w->m_subWindows.isEmpty());
        QVERIFY(!w->m_leftMenu);
        QCOMPARE(menuTitles(*w), (QStringList{"文件", "编辑", "工具", "语言（language）", "帮助"}));

        // The language entries only toggle their own check marks.
        QAction *english = w->findChild<QAction *>("actionEnglish");
        english->trigger();
        QVERIFY(english->isChecked());
        QVERIFY(w->findChild<QAction *>("actionChinese")->isChecked());
        QCOMPARE(IniSettings(settingsPath()).read("Language/Text"), QString("cn"));
        QCOMPARE(m_sim.requestCount(), 0);
    }

    // ---- R family: a stop goes first -----------------------------------------

    // Every stop the user gives reaches the drive at once while a power-down
    // command waits its 3 s for the drive: the wait is cut, and the
    // command's box says so rather than success.
    void rStopGoesFirst_data()
    {
        QTest::addColumn<QString>("page");      // motion, homing, jog
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("id");        // empty: the jog register
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("command");   // the tool bar's
        QTest::addColumn<QString>("box");
        const QString cut = QStringLiteral("%1：命令已发送，等待驱动器完成时停止命令优先发送，未确认驱动器已完成");
        const QString save = cut.arg("保存掉电参数");
        QTest::newRow("motion stop") << "motion" << "pushButton_3" << "G16.03" << 1 << "保存掉电参数" << save;
        QTest::newRow("motion release") << "motion" << "btnRelease" << "G16.04" << 1 << "保存掉电参数" << save;
        QTest::newRow("homing stop") << "homing" << "pushButton_3" << "G09.00" << 0 << "保存掉电参数" << save;
        QTest::newRow("jog stop") << "jog" << "btnStop" << "" << 5 << "保存掉电参数" << save;
        QTest::newRow("motion stop, reload") << "motion" << "pushButton_3" << "G16.03" << 1 << "读取掉电参数"
                                             << cut.arg("读取掉电参数") + "\n参数未读取，请稍后上传";
    }

    void rStopGoesFirst()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, id);
        QFETCH(int, value);
        QFETCH(QString, command);
        QFETCH(QString, box);
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        // The jog panel, as the built family's column holds it.
        MotionWidget jog;
        QWidget *host = page == "motion" ? w->m_subWindows.at(3)->widget()
                        : page == "homing" ? w->m_subWindows.at(4)->widget()
                                           : static_cast<QWidget *>(&jog);
        QPushButton *stop = host->findChild<QPushButton *>(button);
        QVERIFY(stop && stop->isEnabled());
        const int reg = id.isEmpty() ? 0x00B8 : address(id);
        const quint16 code = command == "保存掉电参数" ? 1 : 0;
        m_sim.clearRequests();
        BoxCatcher catcher;
        QSignalSpy done(w.get(), &MainWindow_Ex::commandDone);
        QAction *action = toolBarAction(*w, command);
        QVERIFY(action);
        action->trigger();
        // The drive has the command; the window waits for it to finish.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.writesTo(MainWindow_Ex::CommandRegister).contains(code), 30000);
        QVERIFY(m_sim.writesTo(reg).isEmpty());
        stop->click();
        // Well before the 3 s wait is over: the stop was not held behind it.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.writesTo(reg).contains(quint16(value)), 1500);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
        // The stop was acknowledged: the only box is the cut command's.
        QTRY_VERIFY_WITH_TIMEOUT(m_r->pendingJobs() == 0, 30000);
        QCOMPARE(catcher.texts, QStringList{box});
        // Nothing was read after the cut reload: the drive may still be at it.
        QCOMPARE(m_sim.requestCount(), 2);
    }

    // A move clicked while the save command waits, then a stop: the stop
    // goes first, and the move, posted before it, is never sent after it;
    // its box says so.
    void rMoveQueuedBeforeAStopIsNotSent()
    {
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        MotionWidget jog;
        m_sim.clearRequests();
        BoxCatcher catcher;
        QSignalSpy done(w.get(), &MainWindow_Ex::commandDone);
        toolBarAction(*w, "保存掉电参数")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.writesTo(MainWindow_Ex::CommandRegister).contains(1), 30000);
        jog.findChild<QPushButton *>("btn_Forward_vel")->click();
        jog.findChild<QPushButton *>("btnStop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.writesTo(0x00B8).contains(5), 1500);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_r->pendingJobs() == 0, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 2, 30000);
        QCOMPARE(m_sim.writesTo(0x00B8), QList<quint16>{5});
        QVERIFY2(catcher.showedInAnyOrder({QStringLiteral("保存掉电参数：命令已发送，等待驱动器完成时停止命令优先发送，未确认驱动器已完成"),
                                           QStringLiteral("“正方向速度运行”未发送：停止命令优先发送")}),
                 qPrintable(catcher.texts.join(" | ")));
    }

    void rStopTakesItsClickWithABoxOpen_data()
    {
        QTest::addColumn<QString>("opener");   // what opens the box
        QTest::newRow("motion page's save") << "save";
        QTest::newRow("parameter page's download") << "download";
        QTest::newRow("tool-bar command") << "command";
    }

    // A speed move runs and a result box has just opened: the user's click
    // on 停止, through the window system, reaches the drive at once, while
    // the box stays open.
    void rStopTakesItsClickWithABoxOpen()
    {
        QFETCH(QString, opener);
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        auto *motion = static_cast<FormControl *>(w->m_subWindows.at(3)->widget());
        QSignalSpy read(motion, &FormControl::linkJobsDone);
        w->m_leftMenu->send(Node(QString(), 0, Node::MotionPage));
        QVERIFY(!motion->linkJobsRunning() || read.wait(60000));
        QSignalSpy moved(motion, &FormControl::linkJobsDone);
        motion->findChild<QPushButton *>("btnSpeed")->click();
        QVERIFY(!motion->linkJobsRunning() || moved.wait(60000));
        QCOMPARE(m_sim.writesTo(address("G16.02")), QList<quint16>{2});

        BoxCatcher open(false);
        if (opener == "save") {
            InputWidgetEx *row = motion->findChildren<InputWidgetEx *>().first();
            UserInput::type(row->findChild<QSpinBox *>(), QString::number(row->value() + 1));
            motion->findChild<QPushButton *>("pushButton_7")->click();
        } else if (opener == "download") {
            w->m_paramsView->findChild<QPushButton *>("btnDownLoad")->click();
        } else {
            m_sim.queueFault(DriveSimulator::Fault::Exception);
            toolBarAction(*w, QStringLiteral("清除位置"))->trigger();
        }
        QTRY_COMPARE_WITH_TIMEOUT(open.boxes.size(), 1, 30000);
        const QPointer<QMessageBox> box = open.boxes.first();
        if (opener == "save")
            QVERIFY2(box->text().startsWith(QStringLiteral("已写入 1 项")), qPrintable(box->text()));
        QVERIFY(box->isVisible());

        // Where the user sees the button.
        QPushButton *stop = motion->findChild<QPushButton *>("pushButton_3");
        const QPoint at = stop->mapTo(w.get(), stop->rect().center());
        QCOMPARE(w->childAt(at), static_cast<QWidget *>(stop));
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.writesTo(address("G16.03")), QList<quint16>{1}, 30000);
        QVERIFY(box && box->isVisible());
        QTRY_VERIFY(m_r->pendingJobs() == 0);
        open.closeAll();
    }

    // ---- Closing while work runs --------------------------------------------

    void closeWhileADownloadRuns_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("answer");   // the question's button: 0 wait, 1 quit now
        QTest::newRow("wait for its end") << false << 0;
        QTest::newRow("quit now") << false << 1;
        QTest::newRow("停止 while asking, then quit now") << true << 1;
    }

    // The window is closed while the parameter page downloads many rows the
    // user edited: it stays and says what runs, a second close asks no
    // second time, and 停止 takes its click meanwhile. Waiting lets every
    // write reach the drive, and then the window closes by itself; quitting
    // closes it at once.
    void closeWhileADownloadRuns()
    {
        QFETCH(bool, stop);
        QFETCH(int, answer);
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        auto *motion = static_cast<FormControl *>(w->m_subWindows.at(3)->widget());
        QSignalSpy activated(motion, &FormControl::linkJobsDone);
        w->m_leftMenu->send(Node(QString(), 0, Node::MotionPage));
        QVERIFY(!motion->linkJobsRunning() || activated.wait(60000));
        TableWidgetEx *t = w->m_paramsView->findChild<TableWidgetEx *>("tableWidget");
        {
            BoxCatcher read;
            QVERIFY(w->m_paramsView->UploadAll());
            QTRY_COMPARE_WITH_TIMEOUT(read.texts.size(), 1, 60000);
        }

        // 48 rows given new values, as a user would; none the drive watches.
        QList<QPair<QPair<quint16, int>, int>> edits;
        for (int r = 0; r < t->rowCount() && edits.size() < 48; ++r) {
            const QPair<quint16, int> at = t->rowRegisters(r);
            if (t->rowReadOnly(r) || t->rowCommand(r) || !t->rowKnown(r)
                || (at.first + at.second > DriveSimulator::RegScopeChannel1
                    && at.first <= DriveSimulator::RegScopeMode))
                continue;
            const int value = t->rowValue(r);
            const OptionList options = t->rowOptions(r);
            int given = value;
            if (!options.isEmpty()) {
                given = options.valueAt((options.indexOf(value) + 1) % options.count());
            } else if (auto *spin = qobject_cast<QSpinBox *>(t->cellWidget(r, t->m_setValueIndex))) {
                given = value < spin->maximum() ? value + 1 : value - 1;
            }
            if (given == value || !t->setRowValue(r, given) || !t->rowChanged(r))
                continue;
            edits.append({at, t->rowValue(r)});
        }
        QCOMPARE(edits.size(), 48);

        BoxCatcher open(false);
        m_sim.clearRequests();
        w->m_paramsView->on_btnSelectAll_clicked();
        w->m_paramsView->findChild<QPushButton *>("btnDownLoad")->click();
        // The download's answer cannot come before the event loop runs.
        QVERIFY(w->m_paramsView->isTransferRunning());
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(open.boxes.size(), 1);
        const QPointer<QMessageBox> box = open.boxes.first();
        QCOMPARE(box->windowTitle(), QStringLiteral("关闭窗口"));
        QVERIFY2(box->text().contains(QStringLiteral("参数列表：参数传输")), qPrintable(box->text()));
        QVERIFY(box->windowModality() == Qt::NonModal);
        QVERIFY(!w->close());
        QCOMPARE(open.boxes.size(), 1);
        QVERIFY(box && box->isVisible());

        if (stop) {
            // Where the user sees it, clear of the question.
            QPushButton *button = motion->findChild<QPushButton *>("pushButton_3");
            QVERIFY(!box->frameGeometry().intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
            const QPoint at = button->mapTo(w.get(), button->rect().center());
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
            QTRY_COMPARE_WITH_TIMEOUT(m_sim.writesTo(address("G16.03")), QList<quint16>{1}, 30000);
            QVERIFY(box && box->isVisible());
            QVERIFY(w->isVisible());
        }

        const QList<QAbstractButton *> buttons = box->buttons();
        QAbstractButton *choice = nullptr;
        for (QAbstractButton *b : buttons)
            if (b->text() == (answer == 0 ? QStringLiteral("等待结束后关闭") : QStringLiteral("立即退出")))
                choice = b;
        QVERIFY(choice);
        const bool downloading = w->m_paramsView->isTransferRunning();
        QTest::mouseClick(choice, Qt::LeftButton);
        if (answer == 1) {
            // At once, whatever still runs.
            QVERIFY(!w->isVisible());
            QCOMPARE(w->m_paramsView->isTransferRunning(), downloading);
            QVERIFY(stop || downloading);
            QTRY_VERIFY(!box);
            QTRY_VERIFY_WITH_TIMEOUT(!w->m_paramsView->isTransferRunning(), 60000);
        } else {
            QVERIFY(w->isVisible());
            QTRY_VERIFY(!box);
            QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 60000);
            QVERIFY(!w->m_paramsView->isTransferRunning());
            for (const auto &edit : qAsConst(edits)) {
                const int address = edit.first.first;
                if (edit.first.second == 2)
                    QCOMPARE(m_sim.reg32(address), qint32(edit.second));
                else
                    QCOMPARE(m_sim.reg(address), quint16(edit.second));
            }
            // Nothing more was asked or told but the download's own result.
            QCOMPARE(open.boxes.size(), 2);
        }
        QTRY_VERIFY(m_r->pendingJobs() == 0);
        open.closeAll();
    }

    // With nothing running the window closes at once, without a question.
    void closeWithNothingRunningClosesAtOnce()
    {
        use(m_r);
        auto w = shown<MainWindow_VQR>();
        QVERIFY(m_r->connectDevice(m_sim.portPath(), 115200, 1));
        BoxCatcher open(false);
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QVERIFY(open.boxes.isEmpty());
    }
};

DRIVE_TEST_MAIN(tst_FamilyWindows)
#include "tst_FamilyWindows.moc"

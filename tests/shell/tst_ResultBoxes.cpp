// Result boxes lie over no command of the R family's window: with a speed
// move running, boxes opened by the motion page's save (twice), by the tool
// bar's flash commands and by several pages each cover no push button or
// tool button of the window and no other open box, on a 1366 x 768 and a
// 1920 x 1080 screen, in either language; and a click on 停止 where the user
// sees it, through the window system, stops the drive with the boxes open.
//
// The screens are told to the window as tst_ScreenFit tells them (the
// window opened into the screen's available area); the test runs again
// under X on a virtual screen of each size (tst_ResultBoxes_X_*).

#include "BoxCatcher.h"
#include "DeviceBase.h"
#include "Device_VQR.h"
#include "DriveSimulator.h"
#include "FormControl.h"
#include "IniSettings.h"
#include "InputIOCustomWidget.h"
#include "LeftMenuWidget.h"
#include "MainWindow_VQR.h"
#include "ModbusSimplify.h"
#include "Node.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "StatusThread.h"
#include "TestFiles.h"
#include "TestGuard.h"
#include "TestScreens.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>
#include <QtTest/QtTest>

#include <memory>

namespace {

const char kRCatalogue[] = "VQ4418N_v1.0.csv";

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where a button shows on the screen: the part of it not hidden.
QRect shownRect(const QWidget *w)
{
    const QRect shown = w->visibleRegion().boundingRect();
    return shown.isEmpty() ? QRect() : QRect(w->mapToGlobal(shown.topLeft()), shown.size());
}

// The window the window system gives a click at `global`: an open box over
// the main window takes it before the main window does.
QWidget *windowAt(const QPoint &global, QWidget *main)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != main && top->isVisible() && top->frameGeometry().contains(global))
            return top;
    return main->frameGeometry().contains(global) ? main : nullptr;
}

} // namespace

class tst_ResultBoxes : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    DeviceBase *m_r = nullptr;
    QTranslator m_translator;

    quint16 address(const QString &id) const { return quint16(m_r->m_paramMetas.value(id).getAddress()); }

    static FormControl *page(MainWindow_Ex *w, int kind)
    {
        return static_cast<FormControl *>(w->m_subWindows.at(kind)->widget());
    }

    // Shows a control page, as its navigation entry does, once its read is in.
    static void goTo(MainWindow_Ex *w, int kind)
    {
        FormControl *shown = page(w, kind);
        QSignalSpy read(shown, &FormControl::linkJobsDone);
        w->m_leftMenu->send(Node(QString(), 0, kind));
        QVERIFY(!shown->linkJobsRunning() || read.wait(60000));
    }

    static void settled()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }

    // The R family's window opened on the screen as the program opens it,
    // in `language`, connected, its motion page shown and a speed move running.
    std::unique_ptr<MainWindow_VQR> running(int screen, const QString &language)
    {
        const QRect available = screen == 1920 ? TestScreens::FullHd : TestScreens::Small;
        auto w = std::make_unique<MainWindow_VQR>(nullptr);
        bool maximised = false;
        const QRect opening = MainWindow_Ex::openingGeometry(w->size(), available, &maximised);
        w->openInto(available);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        settled();
        // The platform maximises into its own screen: the window manager of
        // the named one gives the window its area (and the test platform's
        // window takes clicks all over it only when not maximised).
        if (maximised) {
            w->showNormal();
            w->setGeometry(opening);
        }
        if (language == "en")
            w->findChild<QAction *>("actionEnglish")->trigger();
        settled();
        if (!m_r->connectDevice(m_sim.portPath(), 115200, 1))
            qWarning("no drive");
        m_r->m_modbus->setReplyPolls(TestGuard::SteadyReplyPolls);
        goTo(w.get(), Node::MotionPage);
        FormControl *motion = page(w.get(), Node::MotionPage);
        QSignalSpy moved(motion, &FormControl::linkJobsDone);
        motion->findChild<QPushButton *>("btnSpeed")->click();
        if (motion->linkJobsRunning() && !moved.wait(60000))
            qWarning("the move did not go out");
        settled();
        return w;
    }

    static bool commandAnswered(MainWindow_Ex *w, QAction *command)
    {
        QSignalSpy done(w, &MainWindow_Ex::commandDone);
        command->trigger();
        return done.wait(60000);
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QFile::remove(TestFiles::settingsPath());
        QVERIFY(m_sim.start());
        IniSettings settings(TestFiles::settingsPath());
        settings.write("SerialPort/PortName", m_sim.portPath());
        settings.write("SerialPort/Baudrate", "115200");
        settings.write("SerialPort/SlaveId", "1");
        settings.write("Language/Text", "cn");
        QVERIFY(TestFiles::copyCatalogue(kRCatalogue));
        m_r = new Device_VQR();
        QVERIFY(m_r->m_paramMetas.contains("G16.03"));
        // Only this test talks to the drive.
        m_r->m_statusThread->setInterval(3600 * 1000);
        QVERIFY(m_translator.load(m_r->translateFile));
        m_r->m_translator = &m_translator;
        QCoreApplication::installTranslator(&m_translator);
        PublicInfo::m_device = m_r;
    }

    void cleanupTestCase()
    {
        PublicInfo::m_device = nullptr;
        delete m_r;
    }

    void init()
    {
        m_r->languageText = QStringLiteral("cn");
        m_r->saveLanguage();
        m_sim.clearFaults();
        m_sim.clearRequests();
    }

    void cleanup()
    {
        m_sim.clearFaults();
        m_r->disconnectDevice();
    }

    void boxesClearOfCommands_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("open");   // boxes left open, at least
        for (const QString sequence : {"motion save twice", "flash save, flash read", "pages"}) {
            for (int screen : {1366, 1920}) {
                for (const QString language : {"cn", "en"}) {
                    const int open = sequence == "pages" ? 3 : sequence == "flash save, flash read" ? 2 : 1;
                    QTest::addRow("%s, %d, %s", qPrintable(sequence), screen, qPrintable(language))
                        << sequence << screen << language << open;
                }
            }
        }
    }

    void boxesClearOfCommands()
    {
        QFETCH(QString, sequence);
        QFETCH(int, screen);
        QFETCH(QString, language);
        QFETCH(int, open);
        auto w = running(screen, language);
        QCOMPARE(m_sim.writesTo(address("G16.02")), QList<quint16>{2});
        FormControl *motion = page(w.get(), Node::MotionPage);

        BoxCatcher boxes(false);
        if (sequence == "motion save twice") {
            for (int i = 1; i <= 2; ++i) {
                motion->findChild<QPushButton *>("pushButton_7")->click();
                QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), i, 60000);
                QTRY_VERIFY_WITH_TIMEOUT(!motion->linkJobsRunning(), 60000);
            }
            // The second replaced the first: boxes do not pile up.
            QTRY_VERIFY(!boxes.boxes.first());
        } else if (sequence == "flash save, flash read") {
            QVERIFY(commandAnswered(w.get(), w->m_actionSaveflash));
            QVERIFY(commandAnswered(w.get(), w->m_actionReadflash));
            QTRY_VERIFY_WITH_TIMEOUT(m_r->pendingJobs() == 0, 60000);
        } else {
            goTo(w.get(), Node::HomingPage);
            FormControl *homing = page(w.get(), Node::HomingPage);
            homing->findChild<QPushButton *>("pushButton")->click();
            QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 1, 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!homing->linkJobsRunning(), 60000);

            // A polarity the drive's word cannot be read for.
            goTo(w.get(), Node::IoPage);
            auto *row = page(w.get(), Node::IoPage)->findChildren<InputIOCustomWidget *>().first();
            m_sim.setPersistentFault(DriveSimulator::Fault::Exception);
            row->findChild<QCheckBox *>("checkBox")->click();
            QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 2, 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!row->linkJobsRunning(), 60000);
            m_sim.clearFaults();

            w->m_leftMenu->send(Node(QString(), 0, Node::ParamsPage));
            w->m_paramsView->findChild<QPushButton *>("btnUpload")->click();
            QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes.size(), 3, 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!w->m_paramsView->isTransferRunning(), 60000);
            goTo(w.get(), Node::MotionPage);
        }
        settled();
        QTRY_VERIFY(boxes.openCount() >= open);
        const int opened = boxes.openCount();

        // Each box clear of every button and tool button the window shows,
        // and of the other boxes.
        QList<QRect> shown;
        for (const QPointer<QMessageBox> &box : qAsConst(boxes.boxes))
            if (box && box->isVisible())
                shown << box->frameGeometry();
        const QList<QAbstractButton *> buttons = w->findChildren<QAbstractButton *>();
        for (int i = 0; i < shown.size(); ++i) {
            for (QAbstractButton *b : buttons) {
                if (b->window() != w.get() || !b->isVisible()
                    || !(qobject_cast<QPushButton *>(b) || qobject_cast<QToolButton *>(b)))
                    continue;
                const QRect at = shownRect(b);
                QVERIFY2(!shown.at(i).intersects(at),
                         qPrintable(QStringLiteral("box %1 over \"%2\" (%3) at %4")
                                        .arg(text(shown.at(i)), b->text(), b->objectName(), text(at))));
            }
            for (int j = 0; j < i; ++j)
                QVERIFY2(!shown.at(i).intersects(shown.at(j)),
                         qPrintable(QStringLiteral("box %1 over box %2").arg(text(shown.at(i)), text(shown.at(j)))));
        }

        // 停止 where the user sees it takes the click, and the drive stops.
        QPushButton *stop = motion->findChild<QPushButton *>("pushButton_3");
        const QPoint at = stop->mapToGlobal(stop->rect().center());
        QWidget *target = windowAt(at, w.get());
        QVERIFY(target);
        QCOMPARE(target->childAt(target->mapFromGlobal(at)), static_cast<QWidget *>(stop));
        QTest::mouseClick(target->windowHandle(), Qt::LeftButton, Qt::NoModifier, target->mapFromGlobal(at));
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.writesTo(address("G16.03")), QList<quint16>{1}, 30000);
        QCOMPARE(boxes.openCount(), opened);
        QTRY_VERIFY_WITH_TIMEOUT(m_r->pendingJobs() == 0, 60000);
        boxes.closeAll();
    }
};

DRIVE_TEST_MAIN(tst_ResultBoxes)
#include "tst_ResultBoxes.moc"

// What the main windows show at 1366 x 768 with a desktop's font reads whole:
// the built family's English parameter names, the R family's English page
// tabs and its state lamps; and a group page keeps its own select texts
// through a language switch.

#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "Device_VQR.h"
#include "IniSettings.h"
#include "LeftMenuWidget.h"
#include "MainWindow_VQ1.h"
#include "MainWindow_VQR.h"
#include "Node.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "StatusThread.h"
#include "TableWidgetEx.h"
#include "TestFiles.h"
#include "TestGuard.h"
#include "TestScreens.h"

#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTranslator>
#include <QtTest/QtTest>

#include <memory>

using TestFiles::besideProgram;
using TestFiles::copyCatalogue;
using TestFiles::settingsPath;

class tst_ScreenFit : public QObject
{
    Q_OBJECT

private:
    QMap<QString, DeviceBase *> m_devices;
    QTranslator m_translator;

    // The family's window at 1366 x 740, shown, in `language` as the user
    // switches to it.
    std::unique_ptr<MainWindow_Ex> shownWindow(const QString &family, const QString &language,
                                               const QSize &size = QSize(1366, 740))
    {
        DeviceBase *device = m_devices.value(family);
        PublicInfo::m_device = device;
        device->languageText = QStringLiteral("cn");
        device->saveLanguage();
        std::unique_ptr<MainWindow_Ex> w;
        if (family == "built")
            w = std::make_unique<MainWindow_VQ1>(nullptr);
        else
            w = std::make_unique<MainWindow_VQR>(nullptr);
        w->openInto(TestScreens::FullHd);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        w->resize(size);
        if (language == "en")
            w->findChild<QAction *>("actionEnglish")->trigger();
        settled();
        return w;
    }

    static void settled()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QFile::remove(settingsPath());
        IniSettings(settingsPath()).write("Language/Text", "cn");
        m_devices.insert("built", new Device_VQ1());
        QVERIFY(copyCatalogue("VQ4418N_v1.0.csv"));
        m_devices.insert("R", new Device_VQR());
        QFile::remove(besideProgram("VQ4418N_v1.0.csv"));
        TestScreens::useDesktopFont();
        QVERIFY(m_translator.load(m_devices.first()->translateFile));
        for (DeviceBase *device : qAsConst(m_devices)) {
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

    // The value columns take what they need, the name column the rest: no
    // English name of the built family is elided; every name carries its
    // whole text as tooltip.
    void builtEnglishNamesWhole()
    {
        auto w = shownWindow("built", "en");
        auto *table = w->m_paramsView->findChild<TableWidgetEx *>("tableWidget");
        QVERIFY(table);
        const int column = table->m_enNameIndex;
        QVERIFY(!table->isColumnHidden(column));
        const int room = table->columnWidth(column);
        QVERIFY(room > 0);
        const QFontMetrics metrics(table->font());
        // The view's own margin around a cell's text.
        const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int r = 0; r < table->rowCount(); ++r) {
            QTableWidgetItem *item = table->item(r, column);
            QVERIFY(item);
            QCOMPARE(item->toolTip(), item->text());
            QVERIFY2(metrics.horizontalAdvance(item->text()) + margin <= room,
                     qPrintable(QStringLiteral("%1 (%2 px)").arg(item->text()).arg(room)));
        }
    }

    // All seven tabs lie inside the bar, no scroll arrows; a title that is
    // elided has its whole text as tooltip.
    void rEnglishTabsHeld()
    {
        auto w = shownWindow("R", "en");
        auto *tabs = w->findChild<QMdiArea *>("mdiArea")->findChild<QTabBar *>();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 7);
        QVERIFY(!tabs->usesScrollButtons());
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect rect = tabs->tabRect(i);
            QVERIFY2(tabs->rect().contains(rect), qPrintable(tabs->tabText(i)));
            QCOMPARE(tabs->tabToolTip(i), tabs->tabText(i));
        }
    }

    void rLampsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("word");
        for (const char *language : {"cn", "en"}) {
            for (const QSize &size : {QSize(1366, 740), QSize(1366, 768), QSize(1904, 1012)}) {
                QTest::addRow("%s, %dx%d, 0", language, size.width(), size.height()) << language << size << 0;
                QTest::addRow("%s, %dx%d, 0x1F", language, size.width(), size.height()) << language << size << 0x1F;
            }
        }
    }

    // Every lamp's text fits its lamp, whichever state it shows.
    void rLampsWhole()
    {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(int, word);
        auto w = shownWindow("R", language, size);
        w->m_leftMenu->updateStatus(word);
        settled();
        const QList<QPushButton *> lamps = w->m_leftMenu->findChildren<QPushButton *>(QRegularExpression("^btnBit_"));
        QCOMPARE(lamps.size(), 5);
        for (QPushButton *lamp : lamps) {
            const int room = lamp->contentsRect().width()
                - 2 * lamp->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, lamp);
            QVERIFY2(lamp->fontMetrics().horizontalAdvance(lamp->text()) <= room,
                     qPrintable(QStringLiteral("%1: %2 px").arg(lamp->text()).arg(room)));
        }
    }

    void groupPageKeepsItsTexts_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("none");
        QTest::newRow("to English") << "en" << "Select all on page " << "Unselect all on page ";
        QTest::newRow("to Chinese") << "cn" << "页全选" << "页全不选";
    }

    // A language switch while a group page is shown keeps that page's
    // button texts, in the new language; the all-parameters page keeps its own.
    void groupPageKeepsItsTexts()
    {
        QFETCH(QString, to);
        QFETCH(QString, all);
        QFETCH(QString, none);
        auto w = shownWindow("built", to == "en" ? "cn" : "en");
        ParamsView *page = w->m_paramsView;
        auto *selectAll = page->findChild<QPushButton *>("btnSelectAll");
        auto *selectNone = page->findChild<QPushButton *>("btnSelectNone");
        page->setGroupNode(Node(QStringLiteral("G01 x"), 2, Node::ParamsPage));
        w->findChild<QAction *>(to == "en" ? "actionEnglish" : "actionChinese")->trigger();
        QCOMPARE(selectAll->text(), all);
        QCOMPARE(selectNone->text(), none);

        page->setGroupNode(Node(QString(), 0, Node::ParamsPage));
        w->findChild<QAction *>(to == "en" ? "actionChinese" : "actionEnglish")->trigger();
        QCOMPARE(selectAll->text(), QCoreApplication::translate("ParamsView", "全选"));
    }
};

DRIVE_TEST_MAIN(tst_ScreenFit)
#include "tst_ScreenFit.moc"

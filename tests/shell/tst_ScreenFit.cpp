// What the main windows of the three families show reads whole in either
// language, laid out on a 1366 x 768 and a 1920 x 1080 screen with a
// desktop's 9-point font: every value of the parameter table on every page,
// however the page was reached, with the names taking the rest; the choice
// boxes fill their cells; the lamps at the window's opening size; the R
// family's English page tabs; the status names whole where the bar holds
// them, else their short forms; and a group page keeps its own select texts
// through a language switch.
//
// The built family is also connected to a simulated drive, its values
// uploaded as the connect does it.
//
// The screens: Qt 5's offscreen platform has a single 800 x 600 screen and
// no option to change it (nor has the minimal one), so the window is opened
// as the program opens it on a screen of the size the row names (openInto
// with that screen's available area), and a window that opens maximised is
// then given that area less the frame, as a window manager would. Nothing
// else of the window's layout follows the screen's size (the document
// area's size hint does, and the window's layout gives the left column its
// own width and the document area the rest); laid out so, the windows
// measure as they do under X on a screen of that size. The tests run again
// under X on a virtual screen of each size (tst_ScreenFit_X_*), where the
// fonts are laid out as on a desktop.

#include "BoxCatcher.h"
#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "Device_VQR.h"
#include "Device_WHD.h"
#include "DriveSimulator.h"
#include "IniSettings.h"
#include "LeftMenuWidget.h"
#include "MainWindow_VQ1.h"
#include "MainWindow_VQR.h"
#include "MainWindow_WHD.h"
#include "Node.h"
#include "OptionList.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "StatusItem.h"
#include "StatusLabel.h"
#include "StatusThread.h"
#include "TableWidgetEx.h"
#include "TestFiles.h"
#include "TestGuard.h"
#include "TestScreens.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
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
    DriveSimulator m_sim;
    QMap<QString, DeviceBase *> m_devices;
    QTranslator m_translator;

    // The available area of a named screen: 1366 x 768 or 1920 x 1080.
    static QRect available(int screen) { return screen == 1920 ? TestScreens::FullHd : TestScreens::Small; }

    // The family's window opened on the named screen at its opening size,
    // shown, in `language` as the user switches to it.
    std::unique_ptr<MainWindow_Ex> openedOn(const QString &family, const QString &language, int screen)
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
        const QRect opening = MainWindow_Ex::openingGeometry(w->size(), available(screen), &maximised);
        w->openInto(available(screen));
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        settled();
        // The platform maximises into its own screen: the window manager
        // of the named one gives the window its area, less the frame.
        if (maximised)
            w->setGeometry(opening);
        settled();
        // (Taller where the window cannot be as low as that area.)
        if (w->width() != opening.width() || w->height() < opening.height())
            qWarning("the window is not where it opens");
        if (language == "en")
            w->findChild<QAction *>("actionEnglish")->trigger();
        settled();
        return w;
    }

    // The family's window at `size`, shown, in `language`.
    std::unique_ptr<MainWindow_Ex> shownWindow(const QString &family, const QString &language,
                                               const QSize &size = QSize(1366, 740))
    {
        auto w = openedOn(family, "cn", 1920);
        w->resize(size);
        if (language == "en")
            w->findChild<QAction *>("actionEnglish")->trigger();
        settled();
        return w;
    }

    static void settled()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    }

    static TableWidgetEx *table(MainWindow_Ex *w)
    {
        return w->m_paramsView->findChild<TableWidgetEx *>("tableWidget");
    }

    // Every row as read with its widest value: a choice row its widest
    // entry, a number row the longer of its limits.
    static void readWidest(TableWidgetEx *t)
    {
        for (int r = 0; r < t->rowCount(); ++r) {
            const OptionList options = t->rowOptions(r);
            if (!options.isEmpty()) {
                auto *combo = qobject_cast<QComboBox *>(t->cellWidget(r, t->m_setValueIndex));
                int widest = 0;
                for (int i = 1; combo && i < combo->count(); ++i)
                    if (combo->fontMetrics().horizontalAdvance(combo->itemText(i))
                        > combo->fontMetrics().horizontalAdvance(combo->itemText(widest)))
                        widest = i;
                t->showReadValue(r, options.valueAt(widest));
            } else {
                const int max = t->cellText(r, t->m_maxIndex).toInt();
                const int min = t->cellText(r, t->m_minIndex).toInt();
                t->showReadValue(r, QString::number(min).size() > QString::number(max).size() ? min : max);
            }
        }
    }

    // The value columns of the page's rows show their values whole; the
    // choice boxes in view fill their cells; most names read whole.
    static void checkPage(TableWidgetEx *t, const QString &page)
    {
        // Until the table has fitted its columns to what it shows now.
        settled();
        const QFontMetrics metrics(t->font());
        const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        const int grid = t->showGrid() ? 1 : 0;
        const int textColumns[] = {t->m_idIndex, t->m_curValueIndex, t->m_defValueIndex, t->m_minIndex,
                                   t->m_maxIndex};
        const int names = t->isColumnHidden(t->m_nameIndex) ? t->m_enNameIndex : t->m_nameIndex;
        QVERIFY(!t->isColumnHidden(names));
        int rows = 0;
        int elided = 0;
        const QRect view = t->viewport()->rect();
        for (int r = 0; r < t->rowCount(); ++r) {
            if (t->isRowHidden(r))
                continue;
            ++rows;
            const QString where = QStringLiteral("%1, %2").arg(page, t->cellText(r, t->m_idIndex));
            for (int c : textColumns) {
                const QString text = t->cellText(r, c);
                // As the font's advances give it, and as the view lays the
                // text out to draw it.
                QStyleOptionViewItem option;
                option.initFrom(t);
                option.widget = t;
                const int laidOut = t->itemDelegate()->sizeHint(option, t->model()->index(r, c)).width();
                QVERIFY2(qMax(metrics.horizontalAdvance(text) + margin, laidOut) <= t->columnWidth(c) - grid,
                         qPrintable(QStringLiteral("%1: \"%2\" in %3 px").arg(where, text).arg(t->columnWidth(c))));
            }
            if (metrics.horizontalAdvance(t->cellText(r, names)) + margin > t->columnWidth(names) - grid)
                ++elided;
            QWidget *editor = t->cellWidget(r, t->m_setValueIndex);
            QVERIFY(editor);
            const QRect cell = t->visualRect(t->model()->index(r, t->m_setValueIndex));
            if (auto *combo = qobject_cast<QComboBox *>(editor)) {
                QStyleOptionComboBox option;
                option.initFrom(combo);
                option.frame = combo->hasFrame();
                option.rect = QRect(QPoint(0, 0), QSize(t->columnWidth(t->m_setValueIndex) - grid, cell.height()));
                const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                   QStyle::SC_ComboBoxEditField, combo);
                const QString text = combo->currentText();
                QVERIFY2(combo->fontMetrics().horizontalAdvance(text) + 2 <= field.width(),
                         qPrintable(QStringLiteral("%1: \"%2\" in %3 px").arg(where, text).arg(field.width())));
                // In view: the box fills its cell.
                if (view.intersects(cell) && combo->isVisible())
                    QVERIFY2(combo->geometry() == cell,
                             qPrintable(QStringLiteral("%1: box %2x%3 in a cell of %4x%5").arg(where)
                                            .arg(combo->width()).arg(combo->height())
                                            .arg(cell.width()).arg(cell.height())));
            } else {
                auto *spin = qobject_cast<QSpinBox *>(editor);
                QVERIFY(spin);
                // Its text field holds the value shown and every value of
                // its range (two pixels either side, one for the cursor).
                const int field = spin->findChild<QLineEdit *>()->width();
                for (const QString &text : {spin->text(), QString::number(spin->minimum()),
                                            QString::number(spin->maximum())})
                    QVERIFY2(spin->fontMetrics().horizontalAdvance(text) + 5 <= field,
                             qPrintable(QStringLiteral("%1: %2 in %3 px").arg(where, text).arg(field)));
            }
        }
        QVERIFY(rows > 0);
        // Most names whole: nine in ten.
        QString widths;
        for (int c = 0; c < t->columnCount(); ++c)
            if (!t->isColumnHidden(c))
                widths += QStringLiteral(" %1:%2").arg(t->horizontalHeaderItem(c)->text()).arg(t->columnWidth(c));
        QVERIFY2(elided * 10 <= rows, qPrintable(QStringLiteral("%1: %2 of %3 names elided in %4 px (view %5;%6)")
                                                     .arg(page).arg(elided).arg(rows).arg(t->columnWidth(names))
                                                     .arg(t->viewport()->width()).arg(widths)));
    }

    // Whether a push button's text lies inside the part of it the style
    // draws its text into.
    static bool textFits(QPushButton *button)
    {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return button->fontMetrics().horizontalAdvance(button->text()) <= contents.width();
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QFile::remove(settingsPath());
        IniSettings(settingsPath()).write("Language/Text", "cn");
        QVERIFY(m_sim.start());
        IniSettings(settingsPath()).write("SerialPort/PortName", m_sim.portPath());
        IniSettings(settingsPath()).write("SerialPort/Baudrate", "115200");
        IniSettings(settingsPath()).write("SerialPort/SlaveId", "1");
        m_devices.insert("built", new Device_VQ1());
        QVERIFY(copyCatalogue("VQ4418N_v1.0.csv"));
        m_devices.insert("R", new Device_VQR());
        QFile::remove(besideProgram("VQ4418N_v1.0.csv"));
        QVERIFY(copyCatalogue("WHD7214QE_v1.0.csv"));
        m_devices.insert("brushless", new Device_WHD());
        QFile::remove(besideProgram("WHD7214QE_v1.0.csv"));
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

    void valuesWhole_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("way");
        for (const char *family : {"built", "R", "brushless"})
            for (const char *language : {"cn", "en"})
                for (int screen : {1366, 1920})
                    for (const char *way : {"read", "group", "switch", "scroll", "failed"})
                        QTest::addRow("%s, %s, %d, %s", family, language, screen, way)
                            << family << language << screen << way;
    }

    // The values as a read gave them, the widest each row can show; then
    // the all-parameters page, every group page chosen in turn, a group
    // page through a language switch, the page scrolled to its end, or
    // the reads failed.
    void valuesWhole()
    {
        QFETCH(QString, family);
        QFETCH(QString, language);
        QFETCH(int, screen);
        QFETCH(QString, way);
        auto w = openedOn(family, way == "switch" ? (language == "en" ? "cn" : "en") : language, screen);
        ParamsView *page = w->m_paramsView;
        TableWidgetEx *t = table(w.get());
        QVERIFY(t);
        QVERIFY(QMetaObject::invokeMethod(w.get(), "accepted", Q_ARG(Node, Node(QString(), 0, Node::ParamsPage))));
        settled();
        if (way == "failed") {
            for (int r = 0; r < t->rowCount(); ++r)
                t->showReadFailed(r);
        } else {
            readWidest(t);
        }
        const QStringList groups = PublicInfo::m_device->getGroupTitles();
        QVERIFY(!groups.isEmpty());
        if (way == "read" || way == "failed") {
            checkPage(t, "all");
        } else if (way == "group") {
            for (int i = 0; i < groups.size(); ++i) {
                QVERIFY(QMetaObject::invokeMethod(w.get(), "accepted",
                                                  Q_ARG(Node, Node(groups.at(i), i + 1, Node::ParamsPage))));
                checkPage(t, groups.at(i));
                if (QTest::currentTestFailed())
                    return;
            }
        } else if (way == "switch") {
            QVERIFY(QMetaObject::invokeMethod(w.get(), "accepted",
                                              Q_ARG(Node, Node(groups.first(), 1, Node::ParamsPage))));
            settled();
            w->findChild<QAction *>(language == "en" ? "actionEnglish" : "actionChinese")->trigger();
            checkPage(t, groups.first());
        } else {
            settled();
            t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
            checkPage(t, "all, scrolled");
        }
        Q_UNUSED(page)
    }

    // All seven tabs lie inside the bar, no scroll arrows; a title that is
    // elided has its whole text as tooltip.
    void groupPagesAfterAConnect_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("screen");
        for (const char *language : {"cn", "en"})
            for (int screen : {1366, 1920})
                QTest::addRow("%s, %d", language, screen) << language << screen;
    }

    // The built family connected through the tool bar to a drive that holds
    // its defaults: after the connect's upload every group page, chosen in
    // turn, shows its values whole.
    void groupPagesAfterAConnect()
    {
        QFETCH(QString, language);
        QFETCH(int, screen);
        auto w = openedOn("built", language, screen);
        TableWidgetEx *t = table(w.get());
        for (int r = 0; r < t->rowCount(); ++r) {
            const QPair<quint16, int> registers = t->rowRegisters(r);
            const int value = t->cellText(r, t->m_defValueIndex).toInt();
            if (registers.second == 2)
                m_sim.setRegister32(registers.first, value);
            else
                m_sim.setRegister(registers.first, quint16(value));
        }
        BoxCatcher catcher;
        w->m_actionConnect->trigger();
        // The connect's box and the upload's.
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->m_paramsView->isTransferRunning(), 30000);
        const int g0400 = [t] {
            for (int r = 0; r < t->rowCount(); ++r)
                if (t->cellText(r, t->m_idIndex) == "G04.00")
                    return r;
            return -1;
        }();
        QVERIFY(g0400 >= 0);
        QCOMPARE(t->cellText(g0400, t->m_curValueIndex), QString("1500"));
        const QStringList groups = PublicInfo::m_device->getGroupTitles();
        for (int i = 0; i < groups.size(); ++i) {
            QVERIFY(QMetaObject::invokeMethod(w.get(), "accepted",
                                              Q_ARG(Node, Node(groups.at(i), i + 1, Node::ParamsPage))));
            checkPage(t, groups.at(i));
            if (QTest::currentTestFailed())
                break;
        }
        PublicInfo::m_device->disconnectDevice();
    }

    void rEnglishTabsHeld_data()
    {
        QTest::addColumn<int>("screen");
        QTest::newRow("1366") << 1366;
        QTest::newRow("1920") << 1920;
    }

    void rEnglishTabsHeld()
    {
        QFETCH(int, screen);
        auto w = openedOn("R", "en", screen);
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

    void lampsWhole_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("word");
        for (const char *family : {"built", "R", "brushless"})
            for (const char *language : {"cn", "en"})
                for (int screen : {1366, 1920})
                    for (int word : {0, 0xFF})
                        QTest::addRow("%s, %s, %d, 0x%x", family, language, screen, word)
                            << family << language << screen << word;
    }

    // At the window's opening size every lamp's text fits its lamp,
    // whichever state it shows.
    void lampsWhole()
    {
        QFETCH(QString, family);
        QFETCH(QString, language);
        QFETCH(int, screen);
        QFETCH(int, word);
        auto w = openedOn(family, language, screen);
        w->m_leftMenu->updateStatus(word);
        settled();
        const QList<QPushButton *> lamps =
            w->m_leftMenu->findChildren<QPushButton *>(QRegularExpression("^btn[Bb]it_"));
        QCOMPARE(lamps.size(), family == "R" ? 5 : 8);
        // The left column is as wide as it asks to be, whatever the screen:
        // the document area's wish (a share of the screen) takes nothing
        // from it.
        auto *column = w->findChild<QWidget *>("widget111");
        QVERIFY(column);
        QCOMPARE(column->width(), qMax(column->minimumWidth(), column->sizeHint().width()));
        for (QPushButton *lamp : lamps)
            QVERIFY2(textFits(lamp), qPrintable(QStringLiteral("%1: %2 px").arg(lamp->text()).arg(lamp->width())));
    }

    void statusNamesAsTheBarHolds_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("expected"); // whole, short, or either as the bar holds
        for (const char *family : {"built", "R", "brushless"})
            for (const char *language : {"cn", "en"})
                for (int screen : {1366, 1920}) {
                    QString expected = "either";
                    if (QByteArray(family) == "brushless" && screen == 1920)
                        expected = "whole"; // a bar of three items, 1900 px wide
                    if (QByteArray(family) == "R" && QByteArray(language) == "en")
                        expected = "short"; // twelve items: no room for their whole names
                    QTest::addRow("%s, %s, %d", family, language, screen)
                        << family << language << screen << expected;
                }
    }

    // Every item of the bar at the window's opening size shows its whole
    // name where the bar holds all of them whole beside their widest
    // values, else its short form; none is elided.
    void statusNamesAsTheBarHolds()
    {
        QFETCH(QString, family);
        QFETCH(QString, language);
        QFETCH(int, screen);
        QFETCH(QString, expected);
        auto w = openedOn(family, language, screen);
        QStatusBar *bar = w->statusBar();
        const bool whole = StatusLabel::wholeNamesFit(bar);
        if (expected != "either")
            QCOMPARE(whole, expected == "whole");
        DeviceBase *device = PublicInfo::m_device;
        QVERIFY(!device->m_statusItems.isEmpty());
        for (StatusItem *item : qAsConst(device->m_statusItems)) {
            auto *label = qobject_cast<StatusLabel *>(item->label());
            QVERIFY(label);
            const QString shortForm = StatusItem::shortName(item->name());
            QVERIFY2(!shortForm.isEmpty(), qPrintable(item->name()));
            QCOMPARE(item->shownName(), whole ? item->name() : shortForm);
            QCOMPARE(label->shownText(), label->text());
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

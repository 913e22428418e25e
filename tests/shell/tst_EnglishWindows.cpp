// Every family's main window in English, reached as the user reaches it: no
// text on screen with a Chinese character, and no name left empty. Before
// connecting and with a drive connected, its values read and its status shown.
//
// Two kinds of Chinese text are accepted: the "中文" entry of the language
// menu (a language is offered in its own name, so that a reader of Chinese
// finds the way back), and a name, group name or option of the drive's
// catalogue for which the catalogue itself holds no English.

#include "BoxCatcher.h"
#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "IniSettings.h"
#include "MainWindow_VQ1.h"
#include "MainWindow_VQC.h"
#include "MainWindow_VQR.h"
#include "MainWindow_WHD.h"
#include "FormControl.h"
#include "InputWidgetEx.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "SegmentsForm.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"
#include "TestScreens.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QtTest/QtTest>

#include <memory>

namespace {

using TestFiles::besideProgram;
using TestFiles::copyCatalogue;
using TestFiles::settingsPath;

bool hasChinese(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F)     // CJK punctuation
            || (u >= 0x3400 && u <= 0x4DBF)  // extension A
            || (u >= 0x4E00 && u <= 0x9FFF)  // unified ideographs
            || (u >= 0xFF00 && u <= 0xFFEF)) // full-width forms
            return true;
    }
    return false;
}

// What the walk found wrong, one line each.
class Findings
{
public:
    // Catalogue texts without English in the catalogue: shown as they are.
    QStringList untranslatable;

    // A text on screen; `named` where it is (or starts with) a name.
    void check(const QString &where, const QString &text, bool named)
    {
        if (named && nameMissing(text))
            m_lines << QStringLiteral("%1: empty name \"%2\"").arg(where, text);
        if (hasChinese(stripUntranslatable(text)))
            m_lines << QStringLiteral("%1: \"%2\"").arg(where, text);
    }

    QStringList lines() const
    {
        QStringList unique = m_lines;
        unique.removeDuplicates();
        return unique;
    }

private:
    QStringList m_lines;

    static bool nameMissing(const QString &text)
    {
        const QString t = text.trimmed();
        // "", ":25700" (a value without its name), "G03" (a group without its name).
        static const QRegularExpression groupOnly(QStringLiteral("^G\\d\\d$"));
        return t.isEmpty() || t.startsWith(QLatin1Char(':')) || groupOnly.match(t).hasMatch();
    }

    QString stripUntranslatable(QString text) const
    {
        for (const QString &s : untranslatable)
            text.remove(s);
        return text;
    }
};

void checkMenu(Findings &f, const QString &where, QMenu *menu)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        // The language's own name.
        if (a->objectName() == QLatin1String("actionChinese") && a->text() == QStringLiteral("中文"))
            continue;
        f.check(where + " > menu entry", a->text(), true);
        if (a->menu())
            checkMenu(f, where + " > " + a->text(), a->menu());
    }
}

void checkView(Findings &f, const QString &where, QAbstractItemView *view)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    auto *table = qobject_cast<QTableView *>(view);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (table && table->isColumnHidden(c))
            continue;
        if (!table || table->horizontalHeader()->isVisible())
            f.check(where + " column header",
                    model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), true);
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        if (table && table->isRowHidden(r))
            continue;
        if (table && table->verticalHeader()->isVisible())
            f.check(where + " row header", model->headerData(r, Qt::Vertical, Qt::DisplayRole).toString(),
                    true);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (table && table->isColumnHidden(c))
                continue;
            const QModelIndex index = model->index(r, c);
            f.check(where + " cell", index.data(Qt::DisplayRole).toString(), false);
            f.check(where + " cell tooltip", index.data(Qt::ToolTipRole).toString(), false);
        }
    }
}

// A widget in a cell of a table (such as a row's check box) is named by its row.
bool inCell(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

// Every widget shown now inside `root`.
void checkShownWidgets(Findings &f, QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : qAsConst(widgets)) {
        if (!w->isVisible())
            continue;
        const QString where = QStringLiteral("%1 \"%2\"").arg(w->metaObject()->className(), w->objectName());
        f.check(where + " tooltip", w->toolTip(), false);
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // A button with a picture or an arrow needs no words.
            auto *tool = qobject_cast<QToolButton *>(w);
            const bool pictured = !button->icon().isNull() || (tool && tool->arrowType() != Qt::NoArrow);
            f.check(where, button->text(), !pictured && !inCell(w));
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->pixmap(Qt::ReturnByValue).isNull() && !label->text().isEmpty())
                f.check(where, label->text(), true);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            f.check(where, group->title(), false);
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                f.check(where + " item", combo->itemText(i), true);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            f.check(where, edit->text(), false);
            f.check(where + " placeholder", edit->placeholderText(), false);
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                f.check(where + " tab", tabs->tabText(i), true);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            // A header is walked with its table.
            if (!qobject_cast<QHeaderView *>(w))
                checkView(f, where, view);
        }
        if (auto *spin = qobject_cast<QSpinBox *>(w)) {
            f.check(where + " prefix", spin->prefix(), false);
            f.check(where + " suffix", spin->suffix(), false);
            f.check(where + " special value", spin->specialValueText(), false);
        }
    }
}

void checkWindow(Findings &f, QMainWindow *w)
{
    f.check(QStringLiteral("window title"), w->windowTitle(), true);
    for (QAction *a : w->menuBar()->actions()) {
        f.check(QStringLiteral("menu title"), a->text(), true);
        if (a->menu())
            checkMenu(f, a->text(), a->menu());
    }
    for (QToolBar *bar : w->findChildren<QToolBar *>()) {
        if (bar->isHidden() || w->toolBarArea(bar) == Qt::NoToolBarArea)
            continue;
        for (QAction *a : bar->actions()) {
            if (a->isSeparator() || bar->widgetForAction(a) == nullptr)
                continue;
            if (!qobject_cast<QLabel *>(bar->widgetForAction(a)))
                f.check(QStringLiteral("tool-bar action"), a->text(), true);
        }
    }
    // Each page as its tab brings it to the front.
    auto *mdi = w->findChild<QMdiArea *>(QStringLiteral("mdiArea"));
    const QList<QMdiSubWindow *> pages = mdi ? mdi->subWindowList() : QList<QMdiSubWindow *>();
    QMdiSubWindow *active = mdi ? mdi->activeSubWindow() : nullptr;
    for (QMdiSubWindow *page : pages) {
        mdi->setActiveSubWindow(page);
        f.check(QStringLiteral("page title"), page->windowTitle(), true);
        checkShownWidgets(f, w);
    }
    if (pages.isEmpty())
        checkShownWidgets(f, w);
    if (active)
        mdi->setActiveSubWindow(active);
}

} // namespace

class tst_EnglishWindows : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    DeviceBase *m_device = nullptr;
    QTranslator m_translator;
    QString m_catalogue;

    void store(const QString &key, const QString &value) { IniSettings(settingsPath()).write(key, value); }

    // The catalogue's texts that have no English beside them in the catalogue.
    QStringList untranslatable() const
    {
        QStringList texts;
        auto pair = [&texts](const ParamMeta &meta, const char *chinese, const char *english) {
            const QString cn = meta.cell(QLatin1String(chinese)).trimmed();
            if (!cn.isEmpty() && meta.cell(QLatin1String(english)).trimmed().isEmpty())
                texts << cn;
        };
        for (const ParamMeta &meta : qAsConst(m_device->m_paramMetas)) {
            pair(meta, "Name", "EnName");
            pair(meta, "GroupName", "GroupEnName");
            if (meta.cell(QStringLiteral("EnOptions")).trimmed().isEmpty())
                for (const QString &option : meta.cell(QStringLiteral("Options")).split(QLatin1Char('|')))
                    if (!option.trimmed().isEmpty())
                        texts << option.trimmed();
        }
        texts.removeDuplicates();
        // Longest first, so that a longer text goes before a part of it.
        std::sort(texts.begin(), texts.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });
        return texts;
    }

    std::unique_ptr<MainWindow_Ex> window(const QString &family)
    {
        if (family == "VQ1")
            return std::make_unique<MainWindow_VQ1>(nullptr);
        if (family == "VQR")
            return std::make_unique<MainWindow_VQR>(nullptr);
        if (family == "WHD")
            return std::make_unique<MainWindow_WHD>(nullptr);
        return std::make_unique<MainWindow_VQC>(nullptr);
    }

    // What the walk found, each line also written out (a failure message
    // is cut short).
    QStringList walk(QMainWindow *w, const char *when)
    {
        Findings f;
        f.untranslatable = untranslatable();
        checkWindow(f, w);
        const QStringList lines = f.lines();
        for (const QString &line : lines)
            qInfo("%s: %s", when, qPrintable(line));
        return lines;
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QFile::remove(settingsPath());
        QVERIFY(m_sim.start());
        // Identity of a drive the families know, so that its page names it.
        m_sim.setRegisters(0x0000, {18, 1, 0x0102, 0x0012, 0x0123, 0x0010});
        store("SerialPort/PortName", m_sim.portPath());
        store("SerialPort/Baudrate", "115200");
        store("SerialPort/SlaveId", "1");
    }

    void cleanup()
    {
        TestDevices::release(m_device);
        QCoreApplication::removeTranslator(&m_translator);
        if (!m_catalogue.isEmpty())
            QFile::remove(besideProgram(m_catalogue));
        m_catalogue.clear();
    }

    void everyTextIsEnglish_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("catalogue");   // beside the program; empty: built in
        QTest::newRow("built family") << "VQ1" << "VQ1" << "";
        QTest::newRow("R family") << "VQR" << "VQR" << "VQ4418N_v1.0.csv";
        QTest::newRow("brushless family") << "WHD" << "WHD" << "WHD7214QE_v1.0.csv";
        QTest::newRow("C variant") << "VQC" << "VQR" << "VQ4418N_v1.0.csv";
    }

    void everyTextIsEnglish()
    {
        QFETCH(QString, family);
        QFETCH(QString, device);
        QFETCH(QString, catalogue);
        if (!catalogue.isEmpty()) {
            QVERIFY(copyCatalogue(catalogue));
            m_catalogue = catalogue;
        }
        // The C variant's language entries have no handlers: English is the
        // language stored by an earlier run, which start-up installs.
        const bool stored = family == "VQC";
        store("Language/Text", stored ? "en" : "cn");
        m_device = TestDevices::createQuiet(device);
        QVERIFY(m_translator.load(m_device->translateFile));
        m_device->m_translator = &m_translator;
        QCoreApplication::installTranslator(&m_translator);

        std::unique_ptr<MainWindow_Ex> w = window(family);
        w->openInto(TestScreens::FullHd);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (!stored) {
            QAction *english = w->findChild<QAction *>("actionEnglish");
            QVERIFY(english);
            english->trigger();
            QCOMPARE(IniSettings(settingsPath()).read("Language/Text"), QString("en"));
        }
        // Rebuilt parts (the tree, the tool bar) show once the loop runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QStringList found = walk(w.get(), "not connected");
        QVERIFY2(found.isEmpty(), qPrintable(QString("not connected: %1 texts, first: %2").arg(found.size()).arg(found.value(0))));
        if (family == "VQC")
            return;

        // Connected, every value read, the status shown.
        BoxCatcher boxes;
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));
        w->m_paramsView->UploadAll();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 60000);
        m_device->readStatus();
        QVERIFY(QMetaObject::invokeMethod(w.get(), "updateStatus"));
        QVERIFY(QMetaObject::invokeMethod(w.get(), "updateStatus"));
        QCoreApplication::processEvents();
        for (const QString &text : qAsConst(boxes.texts))
            QVERIFY2(!hasChinese(text), qPrintable(text));
        found = walk(w.get(), "connected");
        QVERIFY2(found.isEmpty(), qPrintable(QString("connected: %1 texts, first: %2").arg(found.size()).arg(found.value(0))));
    }

    // Marks the pages gave their rows while Chinese was shown (the drive
    // refused every read) read English after the switch, on every page,
    // shown or not: the marks beside the rows and the marked editors'
    // tooltips.
    void marksReadEnglishAfterASwitch()
    {
        QVERIFY(copyCatalogue("VQ4418N_v1.0.csv"));
        m_catalogue = "VQ4418N_v1.0.csv";
        store("Language/Text", "cn");
        m_device = TestDevices::createQuiet("VQR");
        QVERIFY(m_translator.load(m_device->translateFile));
        m_device->m_translator = &m_translator;
        QCoreApplication::installTranslator(&m_translator);
        std::unique_ptr<MainWindow_Ex> w = window("VQR");
        w->openInto(TestScreens::FullHd);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        BoxCatcher boxes;
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));

        m_sim.setPersistentFault(DriveSimulator::Fault::Exception);
        for (QMdiSubWindow *sub : qAsConst(w->m_subWindows)) {
            if (auto *segments = qobject_cast<SegmentsForm *>(sub->widget()))
                segments->findChild<QPushButton *>("btnUpload")->click();
            else if (auto *page = qobject_cast<FormControl *>(sub->widget()))
                page->updateActivated();
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_device->pendingJobs() == 0, 30000);
        QCoreApplication::processEvents();
        m_sim.clearFaults();
        // What the pages marked, as the user can read it.
        auto marks = [&w] {
            QStringList texts;
            for (QWidget *widget : w->findChildren<QWidget *>()) {
                if (widget->property("valueMark").toBool())
                    texts << widget->toolTip();
                if (qobject_cast<InputWidgetEx *>(widget->parentWidget()) && widget->objectName() == "label_2")
                    texts << static_cast<QLabel *>(widget)->text() << widget->toolTip();
            }
            texts.removeAll(QString());
            return texts;
        };
        const QStringList before = marks();
        // The motion, homing, I/O and segment pages each marked rows.
        QVERIFY2(before.size() > 20, qPrintable(before.join(" | ")));
        QVERIFY2(hasChinese(before.join(QString())), qPrintable(before.join(" | ")));

        w->findChild<QAction *>("actionEnglish")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY2(!hasChinese(marks().join(QString())), qPrintable(marks().join(" | ")));
        QCOMPARE(marks().size(), before.size());
    }
};

DRIVE_TEST_MAIN(tst_EnglishWindows)
#include "tst_EnglishWindows.moc"

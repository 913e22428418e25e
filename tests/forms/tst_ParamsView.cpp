// The parameter page against a simulated drive: uploads fill editors and
// CurValue cells, downloads write only the marked rows of the page whose
// values were chosen or imported and differ from what the drive connected
// now holds (also after a reconnect or a factory reset), failed exchanges
// are reported and mark their rows, clicks that cannot act say why, export
// and import round trip through a file, and a language change refills the
// option lists.

#include "BoxCatcher.h"
#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "KnownValues.h"
#include "FileSizeLimit.h"
#include "ModbusSimplify.h"
#include "ModbusThread.h"
#include "MotionWidget.h"
#include "Node.h"
#include "OptionList.h"
#include "ParamMeta.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "TableWidgetEx.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"
#include "UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest/QtTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

// Answers the windows a slot under test opens: records and closes each
// message box as it is shown (BoxCatcher), hands each file dialog to
// fileHandler (rejected when unset).
class ModalCatcher : public BoxCatcher
{
public:
    explicit ModalCatcher(bool closeBoxes = true)
        : BoxCatcher(closeBoxes)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(20);
    }

    std::function<void(QFileDialog *)> fileHandler;
    // Each box's details (QMessageBox's detailed text), as texts.
    QStringList details;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const int before = texts.size();
        const bool filtered = BoxCatcher::eventFilter(watched, event);
        if (texts.size() > before)
            details << static_cast<QMessageBox *>(watched)->detailedText();
        return filtered;
    }

private:
    void poll()
    {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            if (fileHandler)
                fileHandler(dialog);
            else
                dialog->reject();
        }
    }
    QTimer m_timer;
};

// A file dialog handler that types the absolute path into the name field and
// accepts (typing does not depend on the dialog's directory listing).
std::function<void(QFileDialog *)> chooseFile(const QString &path)
{
    return [path](QFileDialog *d) {
        // Replacing a file: as if the user confirmed it.
        d->setOption(QFileDialog::DontConfirmOverwrite);
        if (QLineEdit *name = d->findChild<QLineEdit *>("fileNameEdit"))
            name->setText(path);
        static_cast<QDialog *>(d)->accept();
    };
}

// The values the simulated drive holds for the catalogue: inside each
// parameter's limits, different from row to row.
int driveValue(const ParamMeta &m)
{
    const QString id = m.getId();
    if (id == "G01.00")
        return 3;   // the option "3-角位闭环"
    if (id == "G15.01")
        return -123456;
    if (id == "G15.02")
        return 7654321;
    if (!m.cell("Options").isEmpty())
        return 1;
    const int span = m.getMax() - m.getMin();
    return m.getMin() + (m.getAddress() * 7) % (span + 1);
}

// What a second drive (or the same drive after a factory reset) holds:
// inside the limits, different from driveValue wherever the row allows.
int otherValue(const ParamMeta &m)
{
    const OptionList options = OptionList::fromCell(m.cell("Options"));
    if (!options.isEmpty())
        return options.valueAt((options.indexOf(driveValue(m)) + 1) % options.count());
    const int value = driveValue(m);
    return value < m.getMax() ? value + 1 : value - 1;
}

} // namespace

class tst_ParamsView : public QObject
{
    Q_OBJECT

private:
    DeviceBase *m_device = nullptr;
    DriveSimulator m_sim;
    // A second drive, with other values (otherValue).
    DriveSimulator m_simB;
    QMap<QString, ParamMeta> m_metas;
    QList<QStringList> m_catalogueRows;
    QTemporaryDir m_dir;

    static QString writeText(int written, int unchanged, int skipped)
    {
        return QStringLiteral("操作完成：写入 %1 个，未改变 %2 个，跳过 %3 个（未读取、只读或命令参数）")
                .arg(written).arg(unchanged).arg(skipped);
    }

    void loadDriveValues(DriveSimulator &sim, int (*value)(const ParamMeta &) = driveValue)
    {
        for (const ParamMeta &m : m_metas) {
            if (m.cell("ByteNum") == "4")
                sim.setRegister32(m.getAddress(), value(m));
            else
                sim.setRegister(m.getAddress(), quint16(value(m)));
        }
    }
    void loadDriveValues() { loadDriveValues(m_sim); }

    // The reads a read box says failed: 0 for a whole read, -1 for any other box.
    static int failedReads(const QString &box)
    {
        if (box == QStringLiteral("操作完成"))
            return 0;
        const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^操作未完成：(\\d+) 个参数通讯失败$")).match(box);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    static int rowsMarkedFailed(TableWidgetEx *t)
    {
        int n = 0;
        for (int r = 0; r < t->rowCount(); ++r)
            n += t->cellText(r, t->m_curValueIndex) == QStringLiteral("读取失败");
        return n;
    }
    // The page's own upload (every row, or the page's), waited for: every
    // row reads whole (and the box says `box`).
    void readUntilWhole(ParamsView &view, ModalCatcher &catcher, bool all,
                        const QString &box = QStringLiteral("操作完成"))
    {
        const int boxes = catcher.texts.size();
        if (all)
            QVERIFY(view.UploadAll());
        else
            view.on_btnUpload_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), boxes + 1, 60000);
        QCOMPARE(catcher.texts.last(), box);
    }
    void uploadAll(ParamsView &view, ModalCatcher &catcher) { readUntilWhole(view, catcher, true); }
    // A download of the marked rows, waited for; its box.
    static QString download(ParamsView &view, ModalCatcher &catcher)
    {
        const int boxes = catcher.texts.size();
        view.on_btnDownLoad_clicked();
        if (!QTest::qWaitFor([&] { return catcher.texts.size() > boxes; }, 60000))
            return QStringLiteral("no box");
        return catcher.texts.last();
    }
    // Back on drive A after a test that connected elsewhere or let go.
    void connectToA()
    {
        m_device->m_modbusBusy = false;
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));
    }

    // Retranslates the page the way the main window does: the English
    // catalogue is installed for the call only, the stored language says which
    // names and options the rows take.
    void switchLanguage(ParamsView &view, bool english)
    {
        QTranslator translator;
        QVERIFY(translator.load(":/tr_en.qm"));
        if (english)
            QCoreApplication::installTranslator(&translator);
        m_device->languageText = english ? "en" : "cn";
        view.retranslateUi();
        QCoreApplication::removeTranslator(&translator);
    }

    static TableWidgetEx *grid(ParamsView &v) { return v.findChild<TableWidgetEx *>("tableWidget"); }
    static QPushButton *button(ParamsView &v, const char *name)
    {
        return v.findChild<QPushButton *>(name);
    }
    static int rowOf(TableWidgetEx *t, const QString &id)
    {
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->cellText(r, t->m_idIndex) == id)
                return r;
        return -1;
    }
    static QComboBox *combo(TableWidgetEx *t, const QString &id)
    {
        return qobject_cast<QComboBox *>(t->cellWidget(rowOf(t, id), t->m_setValueIndex));
    }
    // Editor value and CurValue text of every row.
    static QStringList snapshot(TableWidgetEx *t)
    {
        QStringList list;
        for (int r = 0; r < t->rowCount(); ++r)
            list << QStringLiteral("%1=%2/%3").arg(t->cellText(r, t->m_idIndex))
                            .arg(t->rowValue(r)).arg(t->cellText(r, t->m_curValueIndex));
        return list;
    }
    static Node groupNode(const QString &group, int id)
    {
        for (const Node &n : PublicInfo::m_device->createParamsNode().m_children)
            if (n.m_name.startsWith(group))
                return n;
        return Node(group + " ?", id, Node::ParamsPage);
    }

    // One row of each type the registers hold: a signed and an unsigned 16-bit
    // value, a signed and an unsigned 32-bit one (as far as the editor
    // reaches), each at registers of its own.
    void useRowTypes()
    {
        QList<QStringList> rows = m_catalogueRows;
        for (QStringList &row : rows) {
            const QString id = row.value(3);
            if (id == "G07.00") {
                row[10] = "-32768";
                row[11] = "32767";
            } else if (id == "G07.01") {
                row[10] = "0";
                row[11] = "65535";
            } else if (id == "G07.02" || id == "G07.03") {
                row[4] = id == "G07.02" ? "0x0070" : "0x0072";
                row[10] = id == "G07.02" ? "-2147483648" : "0";
                row[11] = "2147483647";
                row[13] = "32";
                row[14] = "4";
            }
        }
        m_device->initParamMatas(rows);
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QVERIFY(m_dir.isValid());
        m_device = new Device_VQ1();
        PublicInfo::m_device = m_device;
        m_metas = m_device->paramMetas();
        m_catalogueRows = m_device->m_paramRows;
        QCOMPARE(m_metas.size(), 59);
        QVERIFY(m_sim.start());
        QVERIFY(m_simB.start());
        // Keep the status poller off the line: the recorded frames are the page's.
        TestDevices::connectWithoutPolls(m_device, m_sim.portPath());
    }

    void cleanup()
    {
        m_device->initParamMatas(m_catalogueRows);
        PublicInfo::m_device = m_device;
        connectToA();
    }

    void init()
    {
        m_device->languageText = "cn";
        m_sim.clearFaults();
        // Each case on a fresh link: a request an earlier case left
        // unanswered would hold the line for its reply.
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));
        loadDriveValues();
        loadDriveValues(m_simB, otherValue);
        m_sim.clearRequests();
        m_simB.clearRequests();
    }

    void constructedOnAllParameters()
    {
        ParamsView view;
        TableWidgetEx *t = grid(view);
        QCOMPARE(view.windowTitle(), QStringLiteral("参数列表"));
        QCOMPARE(t->rowCount(), 58);
        QCOMPARE(rowOf(t, "G20.01"), -1);
        for (int r = 0; r < t->rowCount(); ++r) {
            QVERIFY(t->isRowMarked(r));
            QVERIFY(!t->isRowHidden(r));
        }
        QVERIFY(t->verticalHeader()->isHidden());
        QVERIFY(button(view, "btnImport")->isEnabled());
        QVERIFY(button(view, "btnExport")->isEnabled());
        QCOMPARE(button(view, "btnSelectAll")->text(), QStringLiteral("全选"));
    }

    void uploadAllFillsEveryRow()
    {
        ParamsView view;
        TableWidgetEx *t = grid(view);
        // UploadAll reads marked and unmarked rows alike.
        view.on_btnSelectNone_clicked();
        ModalCatcher catcher;
        // The job's thread: a caller may wait for the transfer to end.
        ModbusThread *job = view.UploadAll();
        QVERIFY(job);
        QVERIFY(job->wait(60000));
        QCOMPARE(m_sim.requestCount(), 58);
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 30000);
        QCOMPARE(catcher.titles.first(), QStringLiteral("参数列表：上传"));
        QCOMPARE(catcher.texts.first(), QStringLiteral("操作完成"));
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString id = t->cellText(r, t->m_idIndex);
            const int expected = driveValue(m_metas.value(id));
            QCOMPARE(t->rowValue(r), expected);
            QCOMPARE(t->cellText(r, t->m_curValueIndex), QString::number(expected));
        }
        QCOMPARE(combo(t, "G01.00")->currentText(), QStringLiteral("3-角位闭环"));
        QCOMPARE(m_sim.requestCount(), 58);
    }

    // Entries that begin with their number stand for that value.
    void choiceRowShowsTheValueRead_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << "0-自发脉冲";
        QTest::newRow("3") << 3 << "3-角位闭环";
        QTest::newRow("4") << 4 << "4-矢量闭环";
        QTest::newRow("2: no entry carries it") << 2 << "";
    }

    void choiceRowShowsTheValueRead()
    {
        QFETCH(int, value);
        QFETCH(QString, shown);
        m_sim.setRegister(0x001E, quint16(value));
        ParamsView view;
        TableWidgetEx *t = grid(view);
        view.setGroupNode(groupNode("G01", 1));
        ModalCatcher catcher;
        readUntilWhole(view, catcher, false);
        QCOMPARE(combo(t, "G01.00")->currentText(), shown);
        QCOMPARE(t->cellText(rowOf(t, "G01.00"), t->m_curValueIndex), QString::number(value));
    }

    void downloadOnGroupPageWritesItsMarkedRows()
    {
        ParamsView view;
        TableWidgetEx *t = grid(view);
        const Node g02 = groupNode("G02", 2);
        view.setGroupNode(g02);
        QCOMPARE(button(view, "btnSelectAll")->text(), QStringLiteral("页全选"));
        QCOMPARE(button(view, "btnSelectNone")->text(), QStringLiteral("页全不选"));
        QVERIFY(!button(view, "btnImport")->isEnabled());
        QVERIFY(!button(view, "btnExport")->isEnabled());
        // "Select all on page" checks every row of every group.
        view.on_btnSelectAll_clicked();
        t->rowCheckBox(rowOf(t, "G02.05"))->setChecked(false);
        t->setRowValue(rowOf(t, "G02.00"), 1);
        t->setRowValue(rowOf(t, "G02.04"), 17);
        t->setRowValue(rowOf(t, "G01.02"), 33);   // another group: not written

        QList<int> progress;
        connect(&view, &ParamsView::sendProgress, this, [&progress](int n) { progress << n; });
        ModalCatcher catcher;
        QTest::mouseClick(button(view, "btnDownLoad"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 30000);
        QCOMPARE(progress.size(), 58);
        QCOMPARE(progress.last(), 58);

        // Only the two rows given a value are written; the others of the
        // page were never read and are left out.
        QVERIFY2(catcher.texts.first() == writeText(2, 0, 5), qPrintable(catcher.texts.first()));
        const QList<QPair<int, quint16>> expected{
            qMakePair(m_metas.value("G02.00").getAddress(), quint16(1)),
            qMakePair(m_metas.value("G02.04").getAddress(), quint16(17))};
        QTRY_COMPARE(m_sim.writes(), expected);
        for (const QByteArray &frame : m_sim.requests())
            QCOMPARE(int(quint8(frame.at(1))), 0x06);
    }

    void failedReadsAreReportedAndMarkTheirRows_data()
    {
        QTest::addColumn<int>("silent");   // requests without reply; -1: all
        QTest::addColumn<QString>("text");
        QTest::newRow("silent drive") << -1 << "操作未完成：10 个参数通讯失败";
        QTest::newRow("first two unanswered") << 2 << "操作未完成：2 个参数通讯失败";
    }

    void failedReadsAreReportedAndMarkTheirRows()
    {
        QFETCH(int, silent);
        QFETCH(QString, text);
        ParamsView view;
        TableWidgetEx *t = grid(view);
        view.setGroupNode(groupNode("G01", 1));
        t->setRowValue(rowOf(t, "G01.01"), 123);
        t->item(rowOf(t, "G01.01"), t->m_curValueIndex)->setText("old");
        const QStringList before = snapshot(t);
        if (silent < 0) {
            m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
            // No reply comes at all, late or not: the program's short window
            // spares the wait without changing what the upload sees.
            m_device->m_modbus->setReplyPolls(ModbusSimplify::DefaultReplyPolls);
        } else {
            m_sim.queueFault(DriveSimulator::Fault::Silent, -1, silent);
        }

        ModalCatcher catcher;
        view.on_btnUpload_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 60000);
        m_device->m_modbus->setReplyPolls(TestGuard::SteadyReplyPolls);
        QCOMPARE(failedReads(catcher.texts.first()), failedReads(text));
        // Every row's read goes out: a drive that stopped answering is asked
        // again after a short wait, so one that is back is read at once.
        QCOMPARE(m_sim.requestCount(), 10);

        // A row not read is marked, and its editor shows no drive value:
        // neither the old one nor a 0 may pass for the drive's.
        const QStringList after = snapshot(t);
        const QStringList failedRows = silent < 0
                ? QStringList{"G01.00", "G01.01", "G01.02", "G01.03", "G01.04", "G01.05",
                              "G01.06", "G01.07", "G01.08", "G01.09"}
                : QStringList{"G01.00", "G01.01"};
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString id = t->cellText(r, t->m_idIndex);
            if (failedRows.contains(id)) {
                QCOMPARE(t->cellText(r, t->m_curValueIndex), QStringLiteral("读取失败"));
                // A failure is no read: the value the user gave stays his.
                QVERIFY2(t->rowKnown(r) == (id == "G01.01"), qPrintable(id));
            } else if (id.startsWith("G01")) {
                const int expected = driveValue(m_metas.value(id));
                QCOMPARE(t->rowValue(r), expected);
                QCOMPARE(t->cellText(r, t->m_curValueIndex), QString::number(expected));
            } else {
                QCOMPARE(after.at(r), before.at(r));
            }
        }
        // The mark follows the language until a good read replaces it.
        switchLanguage(view, true);
        QCOMPARE(t->cellText(rowOf(t, "G01.01"), t->m_curValueIndex), QStringLiteral("Read failed"));
        switchLanguage(view, false);
        m_sim.clearFaults();
        // The drive answers again; the lost replies can no longer come.
        QTRY_VERIFY_WITH_TIMEOUT(!m_device->m_modbus->replyMayStillCome(), 30000);
        // The page's own read replaces the value the user gave, and says so.
        readUntilWhole(view, catcher, false, QStringLiteral("操作完成\n1 个尚未写入的设置值被读取值替换（G01.01）"));
        QVERIFY(!t->rowGiven(rowOf(t, "G01.01")));
        view.retranslateUi();
        QCOMPARE(t->cellText(rowOf(t, "G01.01"), t->m_curValueIndex),
                 QString::number(driveValue(m_metas.value("G01.01"))));
    }

    void failedWritesAreReported()
    {
        ParamsView view;
        TableWidgetEx *t = grid(view);
        view.setGroupNode(groupNode("G03", 3));
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->cellText(r, t->m_idIndex).startsWith("G03"))
                t->setRowValue(r, 0);
        m_sim.queueFault(DriveSimulator::Fault::Exception, -1, 1);
        ModalCatcher catcher;
        view.on_btnDownLoad_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 30000);
        QCOMPARE(catcher.texts.first(), QStringLiteral("操作未完成：写入 6 个，1 个通讯失败（G03.00），未改变 0 个，跳过 0 个"
                                                       "（未读取、只读或命令参数）"));
        QCOMPARE(m_sim.writes().size(), 6);
        // The acknowledged rows now show the value written; the next
        // download writes only the row the drive refused.
        QCOMPARE(t->cellText(rowOf(t, "G03.01"), t->m_curValueIndex), QStringLiteral("0"));
        m_sim.clearRequests();
        view.on_btnDownLoad_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 2, 30000);
        QVERIFY2(catcher.texts.last() == writeText(1, 6, 0), qPrintable(catcher.texts.last()));
        QTRY_COMPARE(m_sim.writes().value(0), qMakePair(m_metas.value("G03.00").getAddress(), quint16(0)));
        QCOMPARE(m_sim.writes().size(), 1);
    }

    // The choice of an entry writes the number it begins with.
    void choosingAnEntryWritesItsNumber()
    {
        QList<QStringList> rows = m_catalogueRows;
        for (QStringList &row : rows)
            if (row.value(3) == "G01.00")
                row[12] = QStringLiteral("WriteRead");
        m_device->initParamMatas(rows);
        ParamsView view;
        TableWidgetEx *t = grid(view);
        view.setGroupNode(groupNode("G01", 1));
        ModalCatcher catcher;
        readUntilWhole(view, catcher, false);
        QComboBox *box = combo(t, "G01.00");
        QCOMPARE(box->currentText(), QStringLiteral("3-角位闭环"));
        view.on_btnSelectNone_clicked();
        t->rowCheckBox(rowOf(t, "G01.00"))->setChecked(true);
        const QStringList choices{"4-矢量闭环", "3-角位闭环", "0-自发脉冲"};
        const QList<quint16> values{4, 3, 0};
        for (int i = 0; i < choices.size(); ++i) {
            box->setCurrentIndex(box->findText(choices.at(i)));
            m_sim.clearRequests();
            QCOMPARE(download(view, catcher), writeText(1, 0, 0));
            QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{0x001E, values.at(i)}}));
            QCOMPARE(t->cellText(rowOf(t, "G01.00"), t->m_curValueIndex), QString::number(values.at(i)));
        }
    }

    void emptyJobsStillReport()
    {
        ParamsView view;
        ModalCatcher catcher;
        // No row of access type "Save" in this catalogue.
        view.DownloadAll();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 30000);
        view.on_btnSelectNone_clicked();
        view.on_btnUpload_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 2, 30000);
        QCOMPARE(catcher.texts, (QStringList{writeText(0, 0, 0), "操作完成"}));
        QCOMPARE(m_sim.requestCount(), 0);
    }

    void exportImportRoundTrip()
    {
        const QString path = m_dir.filePath("export.csv");
        ParamsView view;
        TableWidgetEx *t = grid(view);
        view.on_btnSelectNone_clicked();
        const QList<QPair<QString, int>> chosen{{"G01.00", 3}, {"G01.02", 5}, {"G07.15", 2999}, {"G15.01", -9}};
        for (const auto &c : chosen) {
            const int r = rowOf(t, c.first);
            t->rowCheckBox(r)->setChecked(true);
            t->setRowValue(r, c.second);
        }
        t->setRowValue(rowOf(t, "G02.04"), 44);   // unchecked: not exported

        ModalCatcher catcher;
        catcher.fileHandler = chooseFile(path);
        view.findChild<QPushButton *>("btnExport")->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(file.readAll()).split(QRegularExpression("\r?\n")),
                 (QStringList{"G01.00,3", "G01.02,5", "G07.15,2999", "G15.01,-9", ""}));
        file.close();

        // Change everything, then import the file back. The read-only rows
        // (G01.00, G15.01) are exported as they show, and an import gives
        // them no value: the drive takes none there.
        view.on_btnSelectAll_clicked();
        for (int r = 0; r < t->rowCount(); ++r)
            t->setRowValue(r, 1);
        const QStringList changed = snapshot(t);
        view.findChild<QPushButton *>("btnImport")->click();
        QCOMPARE(catcher.titles, QStringList{"参数列表：导入"});
        QCOMPARE(catcher.texts, QStringList{"导入完成：2 行的数值未采用（只读参数）：G01.00, G15.01"});
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString id = t->cellText(r, t->m_idIndex);
            bool named = false;
            for (const auto &c : chosen) {
                if (c.first == id && !t->rowReadOnly(r)) {
                    named = true;
                    QCOMPARE(t->rowValue(r), c.second);
                }
            }
            QCOMPARE(t->isRowMarked(r), named);
            // Rows the file does not name keep what they showed.
            if (!named)
                QCOMPARE(snapshot(t).at(r), changed.at(r));
        }
    }

    // An export onto a disk that cannot take it leaves the earlier file as
    // it was, and no other file, and says which file and why.
    void exportOntoFullDisk_data()
    {
        QTest::addColumn<QByteArray>("earlier");   // empty: no earlier file
        QTest::newRow("earlier file") << QByteArray("G01.01,300\r\nG01.02,5\r\n").repeated(8);
        QTest::newRow("new file") << QByteArray();
    }

    void exportOntoFullDisk()
    {
        QFETCH(QByteArray, earlier);
        QTemporaryDir dir;
        const QString path = dir.filePath("full.csv");
        if (!earlier.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        ParamsView view;
        TableWidgetEx *t = grid(view);
        // Each row with a value: more than the disk takes.
        for (int r = 0; r < t->rowCount(); ++r)
            t->setRowValue(r, 1);
        ModalCatcher catcher;
        catcher.fileHandler = chooseFile(path);
        {
            FileSizeLimit full(64);
            QVERIFY(full.isActive());
            view.findChild<QPushButton *>("btnExport")->click();
        }
        QString box = "文件未保存：" + QDir::toNativeSeparators(path) + "\n原因："
                + QString::fromLocal8Bit(std::strerror(EFBIG));
        if (!earlier.isEmpty())
            box += "\n原有的文件未改变";
        QCOMPARE(catcher.titles, QStringList{"参数列表：导出"});
        QCOMPARE(catcher.texts, QStringList{box});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 earlier.isEmpty() ? QStringList() : QStringList{"full.csv"});
        if (!earlier.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), earlier);
        }
    }

    // A file saved again by an editor that puts a UTF-8 byte-order mark in
    // front: every line is taken, the first too.
    void importSkipsUtf8Mark()
    {
        const QString path = m_dir.filePath("mark.csv");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("\xEF\xBB\xBFG01.02,5\r\nG04.04,1234\r\n");
        out.close();

        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        catcher.fileHandler = chooseFile(path);
        view.findChild<QPushButton *>("btnImport")->click();
        QCOMPARE(catcher.texts, QStringList());
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString id = t->cellText(r, t->m_idIndex);
            QCOMPARE(t->isRowMarked(r), id == "G01.02" || id == "G04.04");
        }
        QCOMPARE(t->rowValue(rowOf(t, "G01.02")), 5);
        QCOMPARE(t->rowValue(rowOf(t, "G04.04")), 1234);
    }

    // A file that gives no row a value says so and changes nothing: the
    // marks stay as the user set them, and so do the values.
    void importThatTakesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("box");
        const QString nothing = QStringLiteral("导入的文件中没有可导入的参数");
        QTest::newRow("empty file") << QByteArray() << nothing;
        QTest::newRow("unknown ids") << QByteArray("foo,1\r\n\r\nbar,2\r\n") << nothing;
        QTest::newRow("another family's file")
                << QByteArray("G00.01,4000\r\nG05.00,1\r\nG08.00,5\r\n") << nothing;
        QTest::newRow("no value taken")
                << QByteArray("G01.01,999999\r\nG01.02,x\r\n")
                << nothing + QStringLiteral("\n2 行的数值未采用（不是十进制数或超出范围）：G01.01, G01.02");
        QTest::newRow("read-only rows only")
                << QByteArray("G15.01,1\r\nG15.02,2\r\nG01.00,3\r\n")
                << nothing + QStringLiteral("\n3 行的数值未采用（只读参数）：G01.00, G15.01, G15.02");
    }

    void importThatTakesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, box);
        const QString path = m_dir.filePath("nothing.csv");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
        out.close();

        ParamsView view;
        TableWidgetEx *t = grid(view);
        for (int r = 0; r < t->rowCount(); ++r)
            t->setRowValue(r, 1);
        t->rowCheckBox(rowOf(t, "G02.04"))->setChecked(false);
        const QStringList before = snapshot(t);

        ModalCatcher catcher;   // first a cancelled dialog: nothing changes
        view.findChild<QPushButton *>("btnImport")->click();
        QCOMPARE(snapshot(t), before);
        QCOMPARE(catcher.texts, QStringList());

        catcher.fileHandler = chooseFile(path);
        view.findChild<QPushButton *>("btnImport")->click();
        QTRY_COMPARE(catcher.texts, QStringList{box});
        for (int r = 0; r < t->rowCount(); ++r)
            QCOMPARE(t->isRowMarked(r), t->cellText(r, t->m_idIndex) != "G02.04");
        QCOMPARE(snapshot(t), before);
    }

    // What the rows compare with is what the drive connected now is known
    // to hold. After a reconnect to another drive, or a reload or factory
    // reset (the device forgets every value, the drive's values change), a
    // row shows no drive value until read again; a download without edits
    // writes nothing, and one edit writes exactly its register.
    void downloadComparesWithTheDriveConnectedNow_data()
    {
        QTest::addColumn<bool>("otherDrive");   // else the same drive, values replaced
        QTest::addColumn<bool>("reread");
        QTest::newRow("other drive, not read") << true << false;
        QTest::newRow("other drive, read") << true << true;
        QTest::newRow("factory reset, not read") << false << false;
        QTest::newRow("factory reset, read") << false << true;
    }

    void downloadComparesWithTheDriveConnectedNow()
    {
        QFETCH(bool, otherDrive);
        QFETCH(bool, reread);
        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        readUntilWhole(view, catcher, true);

        DriveSimulator &now = otherDrive ? m_simB : m_sim;
        if (otherDrive) {
            QVERIFY(TestDevices::connectWithoutPolls(m_device, m_simB.portPath()));
        } else {
            // What the tool bar's reload and factory reset do to the device.
            loadDriveValues(m_sim, otherValue);
            m_device->forgetValues();
        }
        for (int r = 0; r < t->rowCount(); ++r) {
            QVERIFY2(!t->rowKnown(r), qPrintable(t->cellText(r, t->m_idIndex)));
            QCOMPARE(t->cellText(r, t->m_curValueIndex), QString());
        }
        if (reread) {
            readUntilWhole(view, catcher, true);
            for (int r = 0; r < t->rowCount(); ++r) {
                const int held = otherValue(m_metas.value(t->cellText(r, t->m_idIndex)));
                QCOMPARE(t->cellText(r, t->m_curValueIndex), QString::number(held));
            }
        }
        const QVector<quint16> before = now.regs(0, 0x100);
        now.clearRequests();

        // 8 read-only rows; without a read every row is without a value.
        const int rows = t->rowCount();
        const int skipped = reread ? 8 : rows;
        QCOMPARE(download(view, catcher), writeText(0, rows - skipped, skipped));
        QCOMPARE(now.requestCount(), 0);

        const int r = rowOf(t, "G02.04");
        const ParamMeta &meta = m_metas.value("G02.04");
        const int edited = driveValue(meta);   // A's value: not what the drive holds now
        t->setRowValue(r, edited);
        const QString box = download(view, catcher);
        QCOMPARE(box, reread ? writeText(1, rows - skipped - 1, skipped) : writeText(1, 0, skipped - 1));
        QTRY_COMPARE(now.writes(), (QList<QPair<int, quint16>>{{meta.getAddress(), quint16(edited)}}));
        QVector<quint16> expected = before;
        expected[meta.getAddress()] = quint16(edited);
        QTRY_COMPARE(now.regs(0, 0x100), expected);
        if (otherDrive)
            QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{}));
    }

    // What the user types into a row's number editor stays on screen as
    // typed. A text that is no value the row can take (beyond Max or Min,
    // not a whole number, a separator) is no value: nothing is written, the
    // editor says why, and the download's box counts it as an invalid value,
    // not as done. A text that is one writes exactly that value; "−" (U+2212)
    // and the full-width "－" are minus. Return or the focus moving on.
    void typedTextIsTheValueOrNone_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("why");      // empty: a value
        QTest::addColumn<int>("value");
        const QString above = QStringLiteral("大于最大值 %1");
        const QString below = QStringLiteral("小于最小值 %1");
        const QString notWhole = QStringLiteral("不是整数");
        // G01.01: 100..51200; G01.04: 200..10000.
        QTest::newRow("above Max, Return") << "VQ1" << "G01.01" << 4000 << "60000" << true << true << above.arg(51200) << 0;
        QTest::newRow("above Max, focus on") << "VQ1" << "G01.01" << 4000 << "60000" << true << false << above.arg(51200) << 0;
        QTest::newRow("decimal point") << "VQ1" << "G01.01" << 4000 << "1.5" << true << true << notWhole << 0;
        QTest::newRow("decimal comma") << "VQ1" << "G01.01" << 4000 << "1,5" << true << false << notWhole << 0;
        QTest::newRow("thousands separator") << "VQ1" << "G01.01" << 4000 << "12,000" << true << true << notWhole << 0;
        QTest::newRow("blank inside") << "VQ1" << "G01.01" << 4000 << "12 000" << true << true << notWhole << 0;
        QTest::newRow("at Max") << "VQ1" << "G01.01" << 4000 << "51200" << true << true << "" << 51200;
        QTest::newRow("a value, focus on") << "VQ1" << "G01.01" << 4000 << "4500" << true << false << "" << 4500;
        QTest::newRow("below Min, read, Return") << "VQ1" << "G01.04" << 4000 << "50" << true << true << below.arg(200) << 0;
        QTest::newRow("below Min, read, focus on") << "VQ1" << "G01.04" << 4000 << "50" << true << false << below.arg(200) << 0;
        QTest::newRow("below Min, never read, Return") << "VQ1" << "G01.04" << 4000 << "50" << false << true << below.arg(200) << 0;
        QTest::newRow("below Min, never read, focus on") << "VQ1" << "G01.04" << 4000 << "50" << false << false << below.arg(200) << 0;
        QTest::newRow("a value, never read") << "VQ1" << "G01.04" << 4000 << "250" << false << true << "" << 250;
        // The drive's own Modbus address, 1..247.
        QTest::newRow("brushless slave address") << "WHD" << "G08.00" << 9 << "0" << true << false << below.arg(1) << 0;
        // G02.03: -1000..1000.
        QTest::newRow("below a negative Min") << "WHD" << "G02.03" << 9 << "-1001" << true << true << below.arg(-1000) << 0;
        QTest::newRow("minus sign") << "WHD" << "G02.03" << 9 << "−5" << true << true << "" << -5;
        QTest::newRow("full-width minus") << "WHD" << "G02.03" << 9 << "－5" << true << false << "" << -5;
        QTest::newRow("hyphen minus") << "WHD" << "G02.03" << 9 << "-1000" << true << true << "" << -1000;
        QTest::newRow("minus sign below Min") << "WHD" << "G02.03" << 9 << "−1001" << true << false << below.arg(-1000) << 0;
        QTest::newRow("minus alone") << "WHD" << "G02.03" << 9 << "-" << true << true << notWhole << 0;
    }

    void typedTextIsTheValueOrNone()
    {
        QFETCH(QString, family);
        QFETCH(QString, id);
        QFETCH(int, held);
        QFETCH(QString, typed);
        QFETCH(bool, read);
        QFETCH(bool, enter);
        QFETCH(QString, why);
        QFETCH(int, value);
        DeviceBase *other = nullptr;
        DriveSimulator &sim = family == "VQ1" ? m_sim : m_simB;
        if (family != "VQ1") {
            // The family takes the first catalogue beside the program.
            QVERIFY(TestFiles::copyCatalogue("WHD7214QE_v1.0.csv"));
            other = TestDevices::createQuiet(family);
            QFile::remove(TestFiles::besideProgram("WHD7214QE_v1.0.csv"));
            QVERIFY(TestDevices::connectWithoutPolls(other, m_simB.portPath()));
        }
        const ParamMeta meta = PublicInfo::m_device->paramMetas().value(id);
        sim.setRegister(meta.getAddress(), quint16(held));
        {
            ParamsView view;
            TableWidgetEx *t = grid(view);
            ModalCatcher catcher;
            if (read) {
                QVERIFY(view.UploadAll());
                QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 60000);
            }
            view.on_btnSelectNone_clicked();
            const int r = rowOf(t, id);
            t->rowCheckBox(r)->setChecked(true);
            auto *spin = qobject_cast<QSpinBox *>(t->cellWidget(r, t->m_setValueIndex));
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            UserInput::typeText(spin, typed, enter);
            if (!enter) {
                // The user moves on to the next control.
                button(view, "btnUpload")->setFocus();
                QVERIFY(!spin->hasFocus());
            }
            if (!why.isEmpty()) {
                QCOMPARE(spin->text(), typed);
                QCOMPARE(t->rowProblem(r), why);
                QCOMPARE(spin->toolTip(), why);
                QVERIFY(!t->rowKnown(r));
            } else {
                QCOMPARE(spin->text().toInt(), value);
                QCOMPARE(t->rowValue(r), value);
                QVERIFY(t->rowProblem(r).isEmpty());
            }
            sim.clearRequests();
            const QString box = download(view, catcher);
            if (!why.isEmpty()) {
                QCOMPARE(box, QStringLiteral("操作未完成：写入 0 个，未改变 0 个，跳过 0 个（未读取、只读或命令参数）\n"
                                             "1 个无效值未写入：%1（%2）").arg(id, why));
                QCOMPARE(sim.requestCount(), 0);
                QCOMPARE(sim.reg(meta.getAddress()), quint16(held));
                // The text stays what the user typed.
                QCOMPARE(spin->text(), typed);
            } else {
                QCOMPARE(box, writeText(1, 0, 0));
                QTRY_COMPARE(sim.writes(), (QList<QPair<int, quint16>>{{meta.getAddress(), quint16(value)}}));
            }
        }
        if (other)
            TestDevices::release(other);
    }

    // Another page's exchange of a row's register, then the table's
    // download or the save command's: the CurValue cell shows what the
    // device knows of the drive (the value written or read, or none after a
    // write without an answer); an edit a write the drive acknowledged
    // superseded is not written, one another page merely read or made
    // unknown still is; without an edit nothing is written.
    void anotherPagesExchange_data()
    {
        QTest::addColumn<QString>("other");   // write, unanswered, read
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("save");       // the save command's download, else 下载
        for (const bool save : {false, true}) {
            const char *how = save ? ", save" : ", download";
            QTest::newRow(qPrintable(QStringLiteral("written, no edit%1").arg(how))) << "write" << false << save;
            QTest::newRow(qPrintable(QStringLiteral("written, edit%1").arg(how))) << "write" << true << save;
            QTest::newRow(qPrintable(QStringLiteral("unanswered, no edit%1").arg(how))) << "unanswered" << false << save;
            QTest::newRow(qPrintable(QStringLiteral("unanswered, edit%1").arg(how))) << "unanswered" << true << save;
            QTest::newRow(qPrintable(QStringLiteral("read, edit%1").arg(how))) << "read" << true << save;
        }
    }

    void anotherPagesExchange()
    {
        QFETCH(QString, other);
        QFETCH(bool, edit);
        QFETCH(bool, save);
        // The row is one the save command stores.
        QList<QStringList> rows = m_catalogueRows;
        for (QStringList &row : rows)
            if (row.value(3) == "G02.04")
                row[12] = QStringLiteral("Save");
        m_device->initParamMatas(rows);
        const ParamMeta meta = m_device->paramMetas().value("G02.04");
        const quint16 address = quint16(meta.getAddress());
        const int first = driveValue(meta);
        const int typed = first + 1;
        const int theirs = first + 2;

        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        uploadAll(view, catcher);
        const int r = rowOf(t, "G02.04");
        QCOMPARE(t->cellText(r, t->m_curValueIndex), QString::number(first));
        if (edit) {
            t->setRowValue(r, typed);
            QVERIFY(t->rowChanged(r));
        }

        // The other page's job on the link, as a page posts it.
        if (other == "read")
            m_sim.setRegister(address, quint16(theirs));   // the drive changed it itself
        else if (other == "unanswered")
            m_sim.queueFault(DriveSimulator::Fault::Silent, -1, 1);
        auto outcome = std::make_shared<std::optional<DeviceBase::WriteOutcome>>();
        DeviceBase *device = m_device;
        const bool write = other != "read";
        m_device->post(this, [device, write, theirs] {
            return DeviceBase::outcomeOf(write ? device->writeParam("G02.04", theirs)
                                               : device->readParam("G02.04"));
        }, [outcome](DeviceBase::WriteOutcome o) { *outcome = o; });
        QTRY_VERIFY_WITH_TIMEOUT(outcome->has_value(), 30000);
        const bool answered = **outcome == DeviceBase::WriteAcknowledged;
        QCOMPARE(answered, other != "unanswered");
        QCOMPARE(m_sim.reg(address), quint16(theirs));

        // Only a write the drive took supersedes the edit.
        const bool editStands = edit && (!answered || other == "read");
        QCOMPARE(t->cellText(r, t->m_curValueIndex), answered ? QString::number(theirs) : QString());
        QCOMPARE(t->rowGiven(r), editStands);
        QCOMPARE(t->rowKnown(r), answered || edit);
        if (t->rowKnown(r))
            QCOMPARE(t->rowValue(r), editStands ? typed : theirs);
        const bool written = editStands;

        m_sim.clearRequests();
        if (save) {
            auto summary = std::make_shared<std::optional<ParamsView::WriteSummary>>();
            view.downloadSavable([summary](const ParamsView::WriteSummary &s) { *summary = s; });
            QVERIFY(view.isTransferRunning());
            QTRY_VERIFY_WITH_TIMEOUT(summary->has_value(), 30000);
            QCOMPARE((*summary)->written + (*summary)->failed.size(), written ? 1 : 0);
        } else {
            const QString box = download(view, catcher);
            QVERIFY2(box.contains(QStringLiteral("写入 %1 个").arg(written ? 1 : 0)), qPrintable(box));
        }
        QTRY_VERIFY(!view.isTransferRunning());
        QCOMPARE(m_sim.writes(), written ? (QList<QPair<int, quint16>>{{address, quint16(typed)}})
                                         : (QList<QPair<int, quint16>>{}));
        QCOMPARE(m_sim.reg(address), quint16(written ? typed : theirs));
    }

    // Another page's write acknowledged while the table's download runs,
    // after the download took its rows: the row it wrote is left out (the
    // drive's newer value supersedes the older edit), the rows before it go.
    // Another page's read meanwhile leaves out nothing.
    void editSupersededWhileTheDownloadRuns_data()
    {
        QTest::addColumn<bool>("written");   // else read
        QTest::newRow("written") << true;
        QTest::newRow("read") << false;
    }

    void editSupersededWhileTheDownloadRuns()
    {
        QFETCH(bool, written);
        const ParamMeta first = m_metas.value("G02.04");
        const ParamMeta later = m_metas.value("G04.04");
        const int theirs = driveValue(later) + 2;
        const int mine = driveValue(later) + 1;
        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        readUntilWhole(view, catcher, true);
        t->setRowValue(rowOf(t, "G02.04"), driveValue(first) + 1);
        t->setRowValue(rowOf(t, "G04.04"), mine);
        // While the drive takes the first write, the other page's write of
        // G04.04 is taken too (or its read finds the drive changed it
        // itself), and the device records it.
        KnownValues *known = m_device->knownValues();
        m_sim.setWriteHook([this, known, first, later, theirs, written](int address, quint16) {
            if (address != first.getAddress())
                return;
            m_sim.setRegister(later.getAddress(), quint16(theirs));
            known->record(known->generation(), quint16(later.getAddress()), 1, quint32(theirs), written);
        });
        m_sim.clearRequests();
        const QString box = download(view, catcher);
        m_sim.setWriteHook(nullptr);
        const int r = rowOf(t, "G04.04");
        if (!written) {
            // A read takes no edit back: both rows are written.
            QCOMPARE(box, writeText(2, t->rowCount() - 8 - 2, 8));
            QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{
                                         {first.getAddress(), quint16(driveValue(first) + 1)},
                                         {later.getAddress(), quint16(mine)}}));
            QCOMPARE(m_sim.reg(later.getAddress()), quint16(mine));
            QTRY_COMPARE(t->cellText(r, t->m_curValueIndex), QString::number(mine));
            QVERIFY(!t->rowChanged(r));
            return;
        }
        // The row left out is named.
        const QStringList lines = box.split('\n');
        QVERIFY2(lines.first() == writeText(1, t->rowCount() - 8 - 1, 8)
                     && lines.last() == QStringLiteral("1 个参数跳过（G04.04）：下载期间其他页面已写入驱动器的值，旧的修改未写入"),
                 qPrintable(box));
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{first.getAddress(), quint16(driveValue(first) + 1)}}));
        QCOMPARE(m_sim.reg(later.getAddress()), quint16(theirs));
        QCOMPARE(t->cellText(r, t->m_curValueIndex), QString::number(theirs));
        QCOMPARE(t->rowValue(r), theirs);
        QVERIFY(!t->rowChanged(r));
    }

    // Values imported or typed and not written yet stay the user's through
    // the connect's upload, whether given while no drive was connected or
    // before a reconnect (the box names them, with one text); the download
    // then writes exactly those that differ from the drive's. The page's own
    // upload replaces a value given.
    void valuesGivenSurviveTheConnect_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("given offline") << true;
        QTest::newRow("given while connected, reconnect") << false;
    }

    void valuesGivenSurviveTheConnect()
    {
        QFETCH(bool, offline);
        const QString path = m_dir.filePath("offline.csv");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // G04.04 other than the drive's, G02.04 the drive's own; read-only
        // rows, other than the drive's too, take no value.
        out.write(QStringLiteral("G04.04,1234\r\nG15.01,1\r\nG02.04,%1\r\nG15.02,2\r\nG15.03,3\r\n")
                      .arg(driveValue(m_metas.value("G02.04"))).toLatin1());
        out.close();

        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        if (offline)
            m_device->disconnectDevice();
        else
            uploadAll(view, catcher);
        const int boxes = catcher.texts.size();
        catcher.fileHandler = chooseFile(path);
        view.findChild<QPushButton *>("btnImport")->click();
        QTRY_VERIFY(t->rowGiven(rowOf(t, "G04.04")));
        QTRY_COMPARE(catcher.texts.size(), boxes + 1);
        QCOMPARE(catcher.texts.last(), QStringLiteral("导入完成：3 行的数值未采用（只读参数）：G15.01, G15.02, G15.03"));
        for (const char *id : {"G15.01", "G15.02", "G15.03"})
            QVERIFY(!t->rowGiven(rowOf(t, id)));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *spin = qobject_cast<QSpinBox *>(t->cellWidget(rowOf(t, "G01.01"), t->m_setValueIndex));
        UserInput::type(spin, "4321");

        // What the tool bar's connect does.
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()));
        m_sim.clearRequests();
        view.on_btnSelectAll_clicked();
        QVERIFY(view.uploadKeepingGiven());
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), boxes + 2, 60000);
        // What it names is what the download writes, register by register.
        const QString kept = QStringLiteral("2 个尚未写入的设置值保留，未被读取值替换，下载时写入（G01.01, G04.04）");
        QVERIFY2(catcher.texts.last() == QStringLiteral("操作完成\n") + kept
                         || catcher.texts.last().endsWith(kept), qPrintable(catcher.texts.last()));
        for (const QString &id : {QStringLiteral("G01.01"), QStringLiteral("G04.04"), QStringLiteral("G02.04")}) {
            const int r = rowOf(t, id);
            if (t->cellText(r, t->m_curValueIndex) != QStringLiteral("读取失败"))
                QCOMPARE(t->cellText(r, t->m_curValueIndex), QString::number(driveValue(m_metas.value(id))));
        }
        QCOMPARE(t->rowValue(rowOf(t, "G04.04")), 1234);
        QCOMPARE(t->rowValue(rowOf(t, "G01.01")), 4321);
        QVERIFY(t->rowChanged(rowOf(t, "G04.04")));
        QVERIFY(!t->rowChanged(rowOf(t, "G02.04")));

        m_sim.clearRequests();
        const QString box = download(view, catcher);
        QVERIFY2(box.contains(QStringLiteral("写入 2 个")) || box.startsWith(QStringLiteral("操作未完成")),
                 qPrintable(box));
        QTRY_COMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{
                                         {m_metas.value("G01.01").getAddress(), 4321},
                                         {m_metas.value("G04.04").getAddress(), 1234}}));
        QCOMPARE(m_sim.reg(m_metas.value("G04.04").getAddress()), quint16(1234));
        // Written: the drive's value is the row's now.
        QTRY_VERIFY(!t->rowGiven(rowOf(t, "G04.04")) || !t->cellText(rowOf(t, "G04.04"), t->m_curValueIndex).isEmpty());

        // The page's own upload: the drive's value replaces the edit, and
        // its box says so.
        const int r = rowOf(t, "G04.04");
        t->setRowValue(r, 999);
        const int before = catcher.texts.size();
        view.on_btnUpload_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), before + 1, 60000);
        QCOMPARE(catcher.titles.last(), QStringLiteral("参数列表：上传"));
        QCOMPARE(catcher.texts.last(), QStringLiteral("操作完成\n1 个尚未写入的设置值被读取值替换（G04.04）"));
        QCOMPARE(t->rowValue(r), 1234);
        QVERIFY(!t->rowGiven(r));
        QCOMPARE(t->cellText(r, t->m_curValueIndex), QStringLiteral("1234"));
    }

    // Clicks that cannot act say why and change no row: the oscilloscope
    // holds the link, or no drive is connected. Nothing reaches the wire.
    void clicksThatCannotActSayWhy_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("command");
        QTest::newRow("oscilloscope, upload") << true << "btnUpload" << "上传";
        QTest::newRow("oscilloscope, download") << true << "btnDownLoad" << "下载";
        QTest::newRow("not connected, upload") << false << "btnUpload" << "上传";
        QTest::newRow("not connected, download") << false << "btnDownLoad" << "下载";
    }

    void clicksThatCannotActSayWhy()
    {
        QFETCH(bool, busy);
        QFETCH(QString, button);
        QFETCH(QString, command);
        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        uploadAll(view, catcher);
        t->setRowValue(rowOf(t, "G02.04"), otherValue(m_metas.value("G02.04")));   // the user's edit
        if (busy)
            m_device->m_modbusBusy = true;
        else
            m_device->disconnectDevice();
        const QStringList before = snapshot(t);
        m_sim.clearRequests();

        const int boxes = catcher.texts.size();
        view.findChild<QPushButton *>(button.toLatin1().constData())->click();
        QTRY_COMPARE(catcher.texts.size(), boxes + 1);
        const QString why = busy ? QStringLiteral("未发送：通讯正在被示波器使用") : QStringLiteral("未发送：未连接驱动器");
        QCOMPARE(catcher.titles.last(), QStringLiteral("参数列表：") + command);
        QCOMPARE(catcher.texts.last(), QStringLiteral("“%1”").arg(command) + why);
        QCOMPARE(snapshot(t), before);
        QVERIFY(t->rowKnown(rowOf(t, "G02.04")));
        QVERIFY(!view.isTransferRunning());
        QCOMPARE(m_sim.requestCount(), 0);
        // The commands' own transfers refuse alike.
        QVERIFY(!view.UploadAll());
        QTRY_COMPARE(catcher.texts.size(), boxes + 2);
        QCOMPARE(catcher.texts.last(), QStringLiteral("“上传”") + why);
        QCOMPARE(snapshot(t), before);
    }

    // The port closes while an upload runs: the reads after it sent
    // nothing, and their rows say so; the ones read before it are of a
    // link now gone and show no drive value.
    void readsAfterThePortClosedAreMarkedNotConnected()
    {
        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        // The port closes once the second answer is in, on the job's own
        // thread between its exchanges' steps (the link's lock is its own).
        int answers = 0;
        const QMetaObject::Connection close = connect(
            m_device->m_modbus, &ModbusSimplify::send_modbus, m_device->m_modbus,
            [this, &answers](const QString &line) {
                if (line.startsWith(QLatin1String("recvbytes:")) && ++answers == 2)
                    m_device->disconnectDevice();
            },
            Qt::DirectConnection);
        QVERIFY(view.UploadAll());
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 60000);
        disconnect(close);
        // Only the exchange under way when the port closed may have failed.
        const QRegularExpression box(QStringLiteral("^(?:操作未完成：([01]) 个参数通讯失败\n)?"
                                                    "操作未完成：(\\d+) 个参数未读取，未连接驱动器$"));
        const QRegularExpressionMatch match = box.match(catcher.texts.last());
        QVERIFY2(match.hasMatch(), qPrintable(catcher.texts.last()));
        int failed = 0;
        int notConnected = 0;
        for (int r = 0; r < t->rowCount(); ++r) {
            QVERIFY(!t->rowKnown(r));
            const QString shown = t->cellText(r, t->m_curValueIndex);
            if (r == 0)
                QCOMPARE(shown, QString());   // read, then forgotten
            else if (shown == QStringLiteral("读取失败"))
                ++failed;
            else if (shown == QStringLiteral("未连接驱动器"))
                ++notConnected;
        }
        QCOMPARE(match.captured(1).toInt(), failed);
        QCOMPARE(match.captured(2).toInt(), notConnected);
        QVERIFY(notConnected >= t->rowCount() - 2);
        QCOMPARE(m_sim.requestCount(), 2);
        switchLanguage(view, true);
        QCOMPARE(t->cellText(t->rowCount() - 1, t->m_curValueIndex), QStringLiteral("No drive connected"));
        switchLanguage(view, false);
    }

    // The drive engineer's invariant: reading the whole table and writing it
    // back changes nothing on the drive, whatever it holds and however the
    // reads went: a download writes only what differs from the drive's
    // value. Rows without a value (beyond the limits, off the list, read
    // failed) and read-only rows are counted as skipped. One edit then
    // writes exactly that register.
    void uploadThenDownloadChangesNothing_data()
    {
        using F = DriveSimulator::Fault;
        QTest::addColumn<QString>("held");        // Id=value the drive holds, ';' between
        QTest::addColumn<int>("fault");           // on the first reads
        QTest::addColumn<int>("faulted");         // how many reads get it
        QTest::addColumn<bool>("retranslate");    // a language change between
        QTest::addColumn<int>("skipped");         // rows left out of the download
        // 8 read-only rows: G01.00 and G15.00..G15.06. The first reads are
        // G01.00, G01.01, G01.02.
        QTest::newRow("values inside the limits") << "" << int(F::None) << 0 << false << 8;
        QTest::newRow("values at the limits")
                << "G01.01=100;G01.05=60000;G04.04=5000;G03.03=2" << int(F::None) << 0 << false << 8;
        QTest::newRow("values beyond the limits")
                << "G01.02=200;G01.04=0;G04.04=10;G01.01=65535" << int(F::None) << 0 << false << 12;
        QTest::newRow("choices off the list")
                << "G03.00=7;G03.03=3;G01.00=5" << int(F::None) << 0 << true << 10;
        QTest::newRow("reads silenced") << "G01.02=200" << int(F::Silent) << 2 << false << 10;
        QTest::newRow("bad CRC") << "" << int(F::BadCrc) << 2 << false << 9;
        QTest::newRow("exception") << "" << int(F::Exception) << 3 << false << 10;
        QTest::newRow("held reply") << "" << int(F::Held) << 1 << false << 8;
        QTest::newRow("silenced, beyond limits, retranslated")
                << "G01.04=0;G03.00=7" << int(F::Silent) << 2 << true << 11;
    }

    void uploadThenDownloadChangesNothing()
    {
        QFETCH(QString, held);
        QFETCH(int, fault);
        QFETCH(int, faulted);
        QFETCH(bool, retranslate);
        QFETCH(int, skipped);
        for (const QString &pair : held.split(';', Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split('=');
            m_sim.setRegister(m_metas.value(kv.at(0)).getAddress(), quint16(kv.at(1).toInt()));
        }
        const auto kind = DriveSimulator::Fault(fault);
        const QVector<quint16> before = m_sim.regs(0, 0x100);

        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        {
            QMetaObject::Connection release;
            if (faulted > 0)
                m_sim.queueFault(kind, -1, faulted);
            if (kind == DriveSimulator::Fault::Held) {
                // The held reply goes once the master has given up on it: it
                // arrives while the next read waits for its own answer.
                release = connect(m_device->m_modbus, &ModbusSimplify::send_modbus, this,
                                  [this](const QString &line) {
                                      if (line.startsWith(QLatin1String("recvbytes:")))
                                          m_sim.releaseHeldReply(20);
                                  }, Qt::DirectConnection);
            }
            view.on_btnUpload_clicked();
            QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 60000);
            disconnect(release);
            // The faulted reads alone fail.
            QCOMPARE(failedReads(catcher.texts.last()), faulted);
        }
        // What the drive holds is shown as it is, also where the editor
        // cannot take it.
        for (const QString &pair : held.split(';', Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split('=');
            const int r = rowOf(t, kv.at(0));
            if (t->cellText(r, t->m_curValueIndex) != QStringLiteral("读取失败"))
                QCOMPARE(t->cellText(r, t->m_curValueIndex), kv.at(1));
        }
        if (retranslate) {
            switchLanguage(view, true);
            switchLanguage(view, false);
        }

        m_sim.clearRequests();
        QCOMPARE(download(view, catcher), writeText(0, t->rowCount() - skipped, skipped));
        QCOMPARE(m_sim.requestCount(), 0);
        QCOMPARE(m_sim.regs(0, 0x100), before);

        // One edit: exactly that register changes, and the row shows it.
        const int r = rowOf(t, "G02.04");
        const ParamMeta &meta = m_metas.value("G02.04");
        const int edited = t->rowValue(r) < meta.getMax() ? t->rowValue(r) + 1 : t->rowValue(r) - 1;
        t->setRowValue(r, edited);
        const QString box = download(view, catcher);
        QVERIFY2(box == writeText(1, t->rowCount() - skipped - 1, skipped), qPrintable(box));
        QTRY_COMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{meta.getAddress(), quint16(edited)}}));
        QVector<quint16> expected = before;
        expected[meta.getAddress()] = quint16(edited);
        QCOMPARE(m_sim.regs(0, 0x100), expected);
        QCOMPARE(t->cellText(r, t->m_curValueIndex), QString::number(edited));
    }

    // An import changes only the rows it names with a value they can hold;
    // the download after it writes exactly those rows.
    void partialImportWritesTheNamedRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("writes");       // address=value, ';' between
        QTest::addColumn<QString>("importBox");    // empty: no box
        QTest::addColumn<QString>("importDetails");
        QTest::newRow("one line") << "G04.04,1234\r\n" << "64=1234" << "" << "";
        QTest::newRow("a choice and a number")
                << "G03.03,2\r\nG01.02,0\r\n" << "32=0;54=2" << "" << "";
        QTest::newRow("values not taken")
                << "G01.01,999999\r\nG04.02,-5\r\nG04.01,0x10\r\nG03.00,5\r\nG02.01,7\r\nG01.03\r\n"
                   "G01.05,1e3\r\nG01.06, 12\r\n"
                << "36=12;41=7"
                << "导入完成：6 行的数值未采用（不是十进制数或超出范围）：G01.01, G01.03, G01.05, G03.00, G04.01 "
                   "等 6 项（全部见详细信息）"
                << "数值未采用的行（不是十进制数或超出范围）\nG01.01, G01.03, G01.05, G03.00, G04.01, G04.02";
        QTest::newRow("read-only rows")
                << "G15.01,5\r\nG04.04,1234\r\nG15.03,1\r\nG15.02,9\r\n" << "64=1234"
                << "导入完成：3 行的数值未采用（只读参数）：G15.01, G15.02, G15.03" << "";
    }

    void partialImportWritesTheNamedRows()
    {
        QFETCH(QString, file);
        QFETCH(QString, writes);
        QFETCH(QString, importBox);
        QFETCH(QString, importDetails);
        const QString path = m_dir.filePath("partial.csv");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file.toLatin1());
        out.close();

        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        // Everything read first: known rows the file does not name must
        // still stay off the wire.
        readUntilWhole(view, catcher, false);
        const int read = catcher.texts.size();
        const QStringList before = snapshot(t);
        catcher.fileHandler = chooseFile(path);
        view.findChild<QPushButton *>("btnImport")->click();
        if (importBox.isEmpty())
            QCOMPARE(catcher.texts.size(), read);
        else
            QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.value(read), importBox, 10000);
        QCOMPARE(catcher.details.value(read), importDetails);
        // Unnamed rows keep their values.
        const QStringList after = snapshot(t);
        for (int r = 0; r < t->rowCount(); ++r)
            if (!t->isRowMarked(r))
                QCOMPARE(after.at(r), before.at(r));

        const int boxes = catcher.texts.size();
        m_sim.clearRequests();
        view.on_btnDownLoad_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), boxes + 1, 60000);
        QList<QPair<int, quint16>> expected;
        for (const QString &pair : writes.split(';', Qt::SkipEmptyParts)) {
            const QStringList kv = pair.split('=');
            expected << qMakePair(kv.at(0).toInt(), quint16(kv.at(1).toInt()));
        }
        QVERIFY2(catcher.texts.last() == writeText(expected.size(), 0, 0), qPrintable(catcher.texts.last()));
        QTRY_COMPARE(m_sim.writes(), expected);
    }

    void languageChangeRefillsOptionLists()
    {
        ParamsView view;
        TableWidgetEx *t = grid(view);
        view.setGroupNode(groupNode("G01", 1));
        combo(t, "G01.00")->setCurrentIndex(2);   // "3-角位闭环"

        switchLanguage(view, true);

        QComboBox *box = combo(t, "G01.00");
        QCOMPARE(box->count(), 4);
        QCOMPARE(box->itemText(3), QStringLiteral("4-VectorCloseLoop"));
        // The choice survives: a download after the change writes the same value.
        QCOMPARE(box->currentText(), QStringLiteral("3-CloseLoop"));
        QCOMPARE(t->rowValue(rowOf(t, "G01.00")), 3);
        QCOMPARE(combo(t, "G03.03")->itemText(2), QStringLiteral("2-BRK "));
        QVERIFY(!t->isColumnHidden(t->m_enNameIndex));
        QVERIFY(t->isColumnHidden(t->m_nameIndex));
        QCOMPARE(t->horizontalHeaderItem(t->m_curValueIndex)->text(), QStringLiteral("Present value"));
        QCOMPARE(view.windowTitle(), QStringLiteral("Parameters list"));
        // The form's own texts; a group page keeps its select texts.
        QCOMPARE(button(view, "btnSelectAll")->text(), QStringLiteral("Select all on page "));
        QCOMPARE(button(view, "btnUpload")->text(), QStringLiteral("Upload"));

        switchLanguage(view, false);
        QCOMPARE(combo(t, "G01.00")->itemText(3), QStringLiteral("4-矢量闭环"));
        QCOMPARE(combo(t, "G01.00")->currentText(), QStringLiteral("3-角位闭环"));
        QCOMPARE(button(view, "btnSelectAll")->text(), QStringLiteral("页全选"));
        QVERIFY(t->isColumnHidden(t->m_enNameIndex));
    }

    // Every value from Min to Max of each row type, typed (with "-" or
    // U+2212), goes whole through the editor, the download, the drive's
    // own value shown back, an upload, the export and the import and its
    // download: the editor never shows a group separator, and the drive's
    // registers hold the value each time.
    void rowTypesRoundTrip_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        const QString minus(QChar(0x2212));
        QTest::newRow("16-bit signed, Min") << "G07.00" << "-32768" << -32768;
        QTest::newRow("16-bit signed, Min with U+2212") << "G07.00" << minus + "32768" << -32768;
        QTest::newRow("16-bit signed, above Min") << "G07.00" << "-32767" << -32767;
        QTest::newRow("16-bit signed, below Max") << "G07.00" << "32766" << 32766;
        QTest::newRow("16-bit signed, Max") << "G07.00" << "32767" << 32767;
        QTest::newRow("16-bit unsigned, Min") << "G07.01" << "0" << 0;
        QTest::newRow("16-bit unsigned, above Min") << "G07.01" << "1" << 1;
        QTest::newRow("16-bit unsigned, below Max") << "G07.01" << "65534" << 65534;
        QTest::newRow("16-bit unsigned, Max") << "G07.01" << "65535" << 65535;
        QTest::newRow("32-bit signed, Min") << "G07.02" << "-2147483648" << std::numeric_limits<int>::min();
        QTest::newRow("32-bit signed, Min with U+2212") << "G07.02" << minus + "2147483648"
                                                        << std::numeric_limits<int>::min();
        QTest::newRow("32-bit signed, above Min") << "G07.02" << "-2147483647" << -2147483647;
        QTest::newRow("32-bit signed, below Max") << "G07.02" << "2147483646" << 2147483646;
        QTest::newRow("32-bit signed, Max") << "G07.02" << "2147483647" << 2147483647;
        QTest::newRow("32-bit unsigned, Min") << "G07.03" << "0" << 0;
        QTest::newRow("32-bit unsigned, above Min") << "G07.03" << "1" << 1;
        QTest::newRow("32-bit unsigned, Max") << "G07.03" << "2147483647" << 2147483647;
    }

    void rowTypesRoundTrip()
    {
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(int, value);
        useRowTypes();
        const ParamMeta meta = m_device->paramMetas().value(id);
        const int address = meta.getAddress();
        const bool wide = meta.cell("ByteNum") == "4";
        const auto setDrive = [&](int v) {
            if (wide)
                m_sim.setRegister32(address, v);
            else
                m_sim.setRegister(address, quint16(v));
        };
        const auto held = [&] {
            if (wide)
                return int(m_sim.reg32(address));
            return meta.getMin() < 0 ? int(qint16(m_sim.reg(address))) : int(m_sim.reg(address));
        };
        const int other = value == meta.getMax() ? value - 1 : value + 1;
        setDrive(other);

        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        view.on_btnSelectNone_clicked();
        const int r = rowOf(t, id);
        QVERIFY(r >= 0);
        t->rowCheckBox(r)->setChecked(true);
        auto *spin = qobject_cast<QSpinBox *>(t->cellWidget(r, t->m_setValueIndex));
        QVERIFY(spin);
        QCOMPARE(spin->minimum(), meta.getMin());
        QCOMPARE(spin->maximum(), meta.getMax());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        UserInput::typeText(spin, typed);
        QVERIFY2(!spin->text().contains(','), qPrintable(spin->text()));
        QVERIFY2(t->rowKnown(r), qPrintable(spin->text()));
        QCOMPARE(t->rowValue(r), value);
        QCOMPARE(t->rowProblem(r), QString());

        // The value typed is written.
        QCOMPARE(download(view, catcher), writeText(1, 0, 0));
        QCOMPARE(held(), value);
        // The drive's value as the row shows it: plain digits, a value.
        QCOMPARE(spin->text(), QString::number(value));
        QVERIFY(t->rowKnown(r));

        // Read from the drive after a forget, the same.
        m_device->forgetValues();
        QTRY_VERIFY(!t->rowKnown(r));
        const int boxes = catcher.texts.size();
        view.on_btnUpload_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), boxes + 1, 60000);
        QCOMPARE(catcher.texts.last(), QStringLiteral("操作完成"));
        QCOMPARE(spin->text(), QString::number(value));
        QVERIFY(t->rowKnown(r));
        QCOMPARE(t->cellText(r, t->m_curValueIndex), QString::number(value));

        // Exported, then imported over another drive value: written again.
        const QString path = m_dir.filePath("types.csv");
        QFile::remove(path);
        catcher.fileHandler = chooseFile(path);
        button(view, "btnExport")->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(file.readAll()).split(QRegularExpression("\r?\n")),
                 (QStringList{id + "," + QString::number(value), ""}));
        file.close();
        setDrive(other);
        m_device->forgetValues();
        QTRY_VERIFY(!t->rowKnown(r));
        const int before = catcher.texts.size();
        button(view, "btnImport")->click();
        QCOMPARE(catcher.texts.size(), before);
        QVERIFY(t->isRowMarked(r));
        QVERIFY(t->rowKnown(r));
        QCOMPARE(t->rowValue(r), value);
        QCOMPARE(spin->text(), QString::number(value));
        QCOMPARE(download(view, catcher), writeText(1, 0, 0));
        QCOMPARE(held(), value);
    }

    // "导出" with nothing to export (not connected, nothing read; or no row
    // marked) writes no file, leaves an earlier one as it was, and says why.
    void exportOfNothing_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QByteArray>("earlier");   // empty: no earlier file
        const QByteArray earlier("G01.01,300\r\nG01.02,5\r\n");
        QTest::newRow("no value, earlier file") << true << earlier;
        QTest::newRow("no value, no file") << true << QByteArray();
        QTest::newRow("nothing marked, earlier file") << false << earlier;
    }

    void exportOfNothing()
    {
        QFETCH(bool, marked);
        QFETCH(QByteArray, earlier);
        QTemporaryDir dir;
        const QString path = dir.filePath("earlier.csv");
        if (!earlier.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        ParamsView view;
        TableWidgetEx *t = grid(view);
        if (marked) {
            m_device->disconnectDevice();
        } else {
            for (int r = 0; r < t->rowCount(); ++r)
                t->setRowValue(r, 1);
            view.on_btnSelectNone_clicked();
        }
        ModalCatcher catcher;
        catcher.fileHandler = chooseFile(path);
        button(view, "btnExport")->click();
        QTRY_COMPARE(catcher.texts.size(), 1);
        QCOMPARE(catcher.titles, QStringList{"参数列表：导出"});
        QCOMPARE(catcher.texts.first(),
                 marked ? QStringLiteral("未导出：选中的参数都没有值（未读取、读取失败或输入的不是有效值），没有写入文件")
                        : QStringLiteral("未导出：没有选中的参数，没有写入文件"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 earlier.isEmpty() ? QStringList() : QStringList{"earlier.csv"});
        if (!earlier.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), earlier);
        }
    }

    // A click while a transfer runs names the command it refused; the
    // transfer's own box follows under its command.
    void clickWhileATransferRuns()
    {
        ParamsView view;
        ModalCatcher catcher;
        QVERIFY(view.UploadAll());
        button(view, "btnDownLoad")->click();
        QCOMPARE(catcher.titles.value(0), QStringLiteral("参数列表：下载"));
        QCOMPARE(catcher.texts.value(0), QStringLiteral("参数正在传输，请等待当前传输结束后再试"));
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 2, 60000);
        QCOMPARE(catcher.titles.last(), QStringLiteral("参数列表：上传"));
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{}));
    }

    // The page's own upload replaces the values the user gave and names
    // them: the first few in its text, all in its details; an open box
    // reads in the language shown, again after a switch.
    void replacedValuesNamedInEitherLanguage()
    {
        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher(false);
        uploadAll(view, catcher);
        QStringList ids;
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString id = t->cellText(r, t->m_idIndex);
            if (id.startsWith("G03")) {
                t->setRowValue(r, otherValue(m_metas.value(id)));
                ids << id;
            }
        }
        QCOMPARE(ids.size(), 7);
        view.on_btnUpload_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 2, 60000);
        const QString first = QStringList(ids.mid(0, 5)).join(QStringLiteral(", "));
        QCOMPARE(catcher.titles.last(), QStringLiteral("参数列表：上传"));
        QCOMPARE(catcher.texts.last(),
                 QStringLiteral("操作完成\n7 个尚未写入的设置值被读取值替换（%1 等 7 项（全部见详细信息））").arg(first));
        QCOMPARE(catcher.details.last(), QStringLiteral("被读取值替换的设置值\n") + ids.join(QStringLiteral(", ")));
        for (const QString &id : ids)
            QCOMPARE(t->rowValue(rowOf(t, id)), driveValue(m_metas.value(id)));

        const QPointer<QMessageBox> box = catcher.boxes.last();
        QVERIFY(box && box->isVisible());
        QTranslator english;
        QVERIFY(english.load(":/tr_en.qm"));
        QCoreApplication::installTranslator(&english);
        QTRY_COMPARE(box->windowTitle(), QStringLiteral("Parameters list: Upload"));
        QCOMPARE(box->text(), QStringLiteral("Operation completed\n7 set value(s) not written yet were replaced by "
                                             "the values read (%1 and others: 7 in all (see the details))").arg(first));
        QCOMPARE(box->detailedText(),
                 QStringLiteral("Set values replaced by the values read\n") + ids.join(QStringLiteral(", ")));
        QCoreApplication::removeTranslator(&english);
        QTRY_COMPARE(box->windowTitle(), QStringLiteral("参数列表：上传"));
        QCOMPARE(box->text(), catcher.texts.last());
        catcher.closeAll();
    }

    void cleanupTestCase()
    {
        m_sim.stop();
    }

    // Another page's save in flight when the table's download comes to the
    // same row, acknowledged while the download waits for the link: the
    // check that the user's older edit still stands is made once that write
    // is recorded, in the same hold of the link as the download's write, so
    // the older edit is not written over it.
    void pageSaveInFlightSupersedesTheDownloadsRow()
    {
        const ParamMeta meta = m_metas.value("G02.04");
        const quint16 address = quint16(meta.getAddress());
        const int older = driveValue(meta) + 1;
        const int theirs = driveValue(meta) + 2;
        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        uploadAll(view, catcher);
        const int r = rowOf(t, "G02.04");
        t->setRowValue(r, older);
        QVERIFY(t->rowChanged(r));

        // The other page's save goes out first; the drive answers it late,
        // within the reply window.
        m_sim.clearRequests();
        m_sim.queueFault(DriveSimulator::Fault::Late, 600);
        auto outcome = std::make_shared<std::optional<DeviceBase::WriteOutcome>>();
        DeviceBase *device = m_device;
        m_device->post(this, [device, theirs] {
            return DeviceBase::outcomeOf(device->writeParam("G02.04", theirs));
        }, [outcome](DeviceBase::WriteOutcome o) { *outcome = o; });
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.requestCount(), 1, 30000);
        const QString box = download(view, catcher);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->has_value(), 30000);
        QCOMPARE(**outcome, DeviceBase::WriteAcknowledged);

        // The drive holds the page's value, and the older edit never went out.
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{address, quint16(theirs)}}));
        QCOMPARE(m_sim.reg(address), quint16(theirs));
        QCOMPARE(m_device->knownParam("G02.04"), std::optional<int>(theirs));
        QCOMPARE(t->cellText(r, t->m_curValueIndex), QString::number(theirs));
        QCOMPARE(t->rowValue(r), theirs);
        QVERIFY(!t->rowChanged(r));
        QCOMPARE(box, writeText(0, t->rowCount() - 8, 8)
                          + QStringLiteral("\n1 个参数跳过（G02.04）：下载期间其他页面已写入驱动器的值，旧的修改未写入"));
    }

    // A download into a drive that went silent: the writes that went out are
    // named as unconfirmed (the drive may have taken them, and it did), and
    // once the link takes the drive as gone the rows left are not sent, said
    // so at once. They keep the user's values: the next download writes them.
    void downloadIntoASilentDrive()
    {
        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        uploadAll(view, catcher);
        view.setGroupNode(groupNode("G03", 3));
        QStringList ids;
        QList<QPair<int, quint16>> expected;
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString id = t->cellText(r, t->m_idIndex);
            if (!id.startsWith("G03"))
                continue;
            const ParamMeta meta = m_metas.value(id);
            t->setRowValue(r, otherValue(meta));
            QVERIFY(t->rowChanged(r));
            ids << id;
            expected << qMakePair(meta.getAddress(), quint16(otherValue(meta)));
        }
        QVERIFY(ids.size() > 2);

        m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
        m_sim.clearRequests();
        const QString box = download(view, catcher);
        // Two writes went out before the drive was taken as gone; it took both.
        QCOMPARE(m_sim.requestCount(), 2);
        QCOMPARE(m_sim.writes(), expected.mid(0, 2));
        QCOMPARE(box, QStringLiteral("操作未完成：写入 0 个，未改变 0 个，跳过 0 个（未读取、只读或命令参数）\n"
                                     "2 个参数未确认（%1）：驱动器没有应答，可能已经写入\n"
                                     "%2 个参数未写入（%3）：驱动器已停止应答，未发送")
                          .arg(ParamsView::idList(ids.mid(0, 2))).arg(ids.size() - 2)
                          .arg(ParamsView::idList(ids.mid(2))));
        for (const QString &id : ids)
            QVERIFY2(t->rowChanged(rowOf(t, id)), qPrintable(id));

        // The drive answers again: the next download writes every row.
        m_sim.clearFaults();
        QTRY_VERIFY_WITH_TIMEOUT(!m_device->m_modbus->replyMayStillCome(), 30000);
        m_sim.clearRequests();
        QCOMPARE(download(view, catcher), writeText(ids.size(), 0, 0));
        QCOMPARE(m_sim.writes(), expected);
    }

    // The jog panel's stop clicked while a download runs: the write on the
    // wire ends first, then the stop goes out, and the download sends none
    // of its rows after it; its box names them.
    void stopGoesAheadOfADownload()
    {
        ParamsView view;
        TableWidgetEx *t = grid(view);
        ModalCatcher catcher;
        uploadAll(view, catcher);
        view.setGroupNode(groupNode("G03", 3));
        QStringList ids;
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString id = t->cellText(r, t->m_idIndex);
            if (id.startsWith("G03")) {
                t->setRowValue(r, otherValue(m_metas.value(id)));
                ids << id;
            }
        }
        QVERIFY(ids.size() > 1);
        const ParamMeta first = m_metas.value(ids.first());
        MotionWidget jog;
        // The first write is answered late, within its window.
        m_sim.queueFault(DriveSimulator::Fault::Late, 500);
        m_sim.clearRequests();
        const int boxes = catcher.texts.size();
        view.on_btnDownLoad_clicked();
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.requestCount(), 1, 30000);
        jog.findChild<QPushButton *>("btnStop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.writesTo(0x00B8).contains(5), 1500);
        QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), boxes + 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(m_device->pendingJobs() == 0, 30000);
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{
                                     {first.getAddress(), quint16(otherValue(first))}, {0x00B8, 5}}));
        QCOMPARE(catcher.texts.last(),
                 writeText(1, 0, 0).replace(QStringLiteral("操作完成"), QStringLiteral("操作未完成"))
                     + QStringLiteral("\n%1 个参数未写入（%2）：停止命令优先发送，未发送")
                           .arg(ids.size() - 1).arg(ParamsView::idList(ids.mid(1))));
        // The text names the first few; the details every one.
        QVERIFY(ids.size() - 1 > 5);
        QVERIFY2(catcher.texts.last().contains(QStringLiteral("等 %1 项（全部见详细信息）").arg(ids.size() - 1)),
                 qPrintable(catcher.texts.last()));
        QCOMPARE(catcher.details.last(),
                 QStringLiteral("未写入的参数（停止命令优先发送）\n") + ids.mid(1).join(QStringLiteral(", ")));
        // The rows not sent keep the user's values.
        for (const QString &id : ids.mid(1))
            QVERIFY2(t->rowChanged(rowOf(t, id)), qPrintable(id));
    }
};

DRIVE_TEST_MAIN(tst_ParamsView)
#include "tst_ParamsView.moc"

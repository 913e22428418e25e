// The status register view: fault lamps from a fault word, the fixed register
// table, and which texts the English catalogue renders.

#include "StatusView.h"
#include "TestGuard.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest/QtTest>

namespace {

// These are the style sheets the lamps are compared against: kGreen for a clear bit and kYellow
// for a set one.
const QString kGreen = QStringLiteral("background-color: rgb(170, 255, 127);");
const QString kYellow = QStringLiteral("background-color: rgb(255, 255, 0);");

// Finds the lamp for a bit by its object name, btnbit_ followed by the bit number. It returns null
// when there is no such child, which is why lamps checks each one before using it.
QPushButton *lamp(QWidget &w, int bit)
{
    return w.findChild<QPushButton *>(QStringLiteral("btnbit_%1").arg(bit));
}

// Returns an empty string for a cell that has no item. A missing cell then compares unequal
// instead of dereferencing null.
QString cellText(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// Returns false when the invocation fails, for instance if the slot is renamed or stops taking an
// int. Each caller therefore wraps it in QVERIFY.
bool showStatus(StatusView &view, int flags)
{
    // A private slot: reachable only through the meta-object, as a connection would.
    return QMetaObject::invokeMethod(&view, "showStatus", Q_ARG(int, flags));
}

} // namespace

class tst_StatusView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestGuard::install(); }

    // Each row gives a fault word and the mask of lamps expected yellow. Only bits 0 to 7 have
    // lamps, so higher bits are dropped: 0x15A leaves 0x5A, which lights lamps 1, 3, 4 and 6, and
    // -1 lights all eight.
    void lamps_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("lit"); // bit mask of the yellow lamps
        QTest::newRow("0: all green") << 0 << 0x00;
        QTest::newRow("0xFF: all yellow") << 0xFF << 0xFF;
        QTest::newRow("0x80: brake fault") << 0x80 << 0x80;
        QTest::newRow("0x100: above bit 7") << 0x100 << 0x00;
        QTest::newRow("0x15A: low byte only") << 0x15A << 0x5A;
        QTest::newRow("-1: every bit") << -1 << 0xFF;
    }

    void lamps()
    {
        QFETCH(int, flags);
        QFETCH(int, lit);
        StatusView view(nullptr);
        for (int k = 0; k < 8; ++k) {
            QVERIFY(lamp(view, k));
            QVERIFY2(lamp(view, k)->styleSheet().isEmpty(), "default look before the first word");
        }
        // An earlier word leaves nothing behind.
        QVERIFY(showStatus(view, ~flags));
        // The complement is shown first, so every lamp starts in the opposite colour and has to
        // switch for the checks below to pass.
        QVERIFY(showStatus(view, flags));
        for (int k = 0; k < 8; ++k)
            QCOMPARE(lamp(view, k)->styleSheet(), (lit >> k) & 1 ? kYellow : kGreen);
        // No translator is installed here, so lamp 7 shows its Chinese source text.
        QCOMPARE(lamp(view, 7)->text(), QStringLiteral("刹车故障"));
        // The table keeps its fixed texts.
        QTableWidget *table = view.findChild<QTableWidget *>("tableWidget");
        QCOMPARE(cellText(table, 0, 3), QStringLiteral("1"));
    }

    // The table is expected to have seven rows and five columns with Chinese headers, a hidden row
    // header and a stretched last column. Each row's number, name and address are fixed, every
    // status value reads 1, and every description is empty.
    void fixedTable()
    {
        StatusView view(nullptr);
        QTableWidget *table = view.findChild<QTableWidget *>("tableWidget");
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 5);
        QCOMPARE(table->rowCount(), 7);
        const QStringList headers = {"序号", "名称", "地址", "状态值", "说明"};
        for (int c = 0; c < 5; ++c)
            QCOMPARE(table->horizontalHeaderItem(c)->text(), headers.at(c));
        QVERIFY(!table->verticalHeader()->isVisibleTo(&view));
        QVERIFY(table->horizontalHeader()->stretchLastSection());

        const QStringList names = {"驱动器状态", "拨码状态", "给定位置", "反馈位置",
                                   "给定速度", "反馈速度", "母线电压"};
        // 0x0011 is left out.
        const QStringList addresses = {"0x0010", "0x0012", "0x0013", "0x0014",
                                       "0x0015", "0x0016", "0x0017"};
        for (int r = 0; r < 7; ++r) {
            QCOMPARE(cellText(table, r, 0), QString::number(r + 1));
            QCOMPARE(cellText(table, r, 1), names.at(r));
            QCOMPARE(cellText(table, r, 2), addresses.at(r));
            QCOMPARE(cellText(table, r, 3), QStringLiteral("1"));
            QVERIFY(cellText(table, r, 4).isEmpty());
        }
    }

    void tableNotEditable()
    {
        StatusView view(nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableWidget *table = view.findChild<QTableWidget *>("tableWidget");
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);

        // Tries three ways to start editing the current cell: a double click, F2 and typing. An
        // open editor would appear as a QLineEdit inside the viewport, and the cell's text must
        // stay as it was.
        table->setCurrentCell(1, 1);
        const QPoint centre = table->visualItemRect(table->item(1, 1)).center();
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::keyClick(table, Qt::Key_F2);
        QTest::keyClicks(table, "x");
        QVERIFY(!table->viewport()->findChild<QLineEdit *>());
        QCOMPARE(cellText(table, 1, 1), QStringLiteral("拨码状态"));
    }

    void english()
    {
        QTranslator translator;
        // The catalogue comes from the resources and is installed only while the view is built.
        // Only texts set during construction can therefore appear in English.
        QVERIFY(translator.load(QStringLiteral(":/tr_en.qm")));
        QCoreApplication::installTranslator(&translator);
        StatusView view(nullptr);
        QCoreApplication::removeTranslator(&translator);

        const QStringList lampTexts = {"Over current", "Over voltage", "Under voltage",
                                       "Encoder fault", "Position deviation", "EEPROM fault",
                                       "Temperature protect", "Brake fault"};
        for (int k = 0; k < 8; ++k)
            QCOMPARE(lamp(view, k)->text(), lampTexts.at(k));
        // Only the lamps are rendered; the table stays in Chinese.
        QTableWidget *table = view.findChild<QTableWidget *>("tableWidget");
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("名称"));
        QCOMPARE(cellText(table, 6, 1), QStringLiteral("母线电压"));
        QCOMPARE(view.windowTitle(), QStringLiteral("Form"));
    }
};

DRIVE_TEST_MAIN(tst_StatusView)
#include "tst_StatusView.moc"

/*
 * Tests how OptionList::fromCell turns a "|"-separated cell into choices. When every entry starts
 * with a distinct number, each choice maps to that number; otherwise it maps to its position.
 * valueAt of an index out of range, and indexOf of a value that no entry has, both return -1.
 */
#include <QtTest>

#include "OptionList.h"
#include "TestGuard.h"

// Choice lists map entries to drive values: by the number each entry begins
// with where all of them carry one, else by position.
class tst_OptionList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestGuard::install(); }

    // "-" and ":" both end the number. A single entry without a number, or a repeated number,
    // switches the whole list to position values.
    void mapping_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QList<int>>("values");
        QTest::newRow("numbered with a gap") << "0-自发脉冲|1-开环|3-角位闭环|4-矢量闭环" << true
                                             << QList<int>{0, 1, 3, 4};
        QTest::newRow("numbered in order") << "0:off|1:on" << true << QList<int>{0, 1};
        QTest::newRow("two-digit numbers") << "10-a|20-b|5-c" << true << QList<int>{10, 20, 5};
        QTest::newRow("plain texts") << "低|高" << false << QList<int>{0, 1};
        QTest::newRow("one entry without a number") << "0-a|b|2-c" << false << QList<int>{0, 1, 2};
        QTest::newRow("repeated number") << "1-a|1-b" << false << QList<int>{0, 1};
        QTest::newRow("empty cell") << "" << false << QList<int>{};
    }
    // Checks each mapping both ways, from index to value and back, plus both ends just out of
    // range.
    void mapping()
    {
        QFETCH(QString, cell);
        QFETCH(bool, numbered);
        QFETCH(QList<int>, values);
        const OptionList list = OptionList::fromCell(cell);
        QCOMPARE(list.numbered(), numbered);
        QCOMPARE(list.count(), values.size());
        for (int i = 0; i < values.size(); ++i) {
            QCOMPARE(list.valueAt(i), values.at(i));
            QCOMPARE(list.indexOf(values.at(i)), i);
        }
        QCOMPARE(list.valueAt(-1), -1);
        QCOMPARE(list.valueAt(values.size()), -1);
    }

    // 2 falls in the gap between 1 and 3 in the numbered list, so it matches no entry.
    void valueNoEntryCarries()
    {
        const OptionList list = OptionList::fromCell("0-自发脉冲|1-开环|3-角位闭环|4-矢量闭环");
        QCOMPARE(list.indexOf(2), -1);
        QVERIFY(!list.contains(2));
        QCOMPARE(list.indexOf(-1), -1);
        QCOMPARE(list.indexOf(65535), -1);
    }
};

DRIVE_TEST_MAIN(tst_OptionList)
#include "tst_OptionList.moc"

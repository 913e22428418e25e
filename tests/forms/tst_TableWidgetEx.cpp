// The parameter grid: rows and columns from the catalogue, read-only and
// command rows, option values, node filtering, select all (also Ctrl+A) and
// none, which values are the user's, and the lines of the parameter export file.

#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "Node.h"
#include "OptionList.h"
#include "ParamMeta.h"
#include "PublicInfo.h"
#include "TableWidgetEx.h"
#include "TestGuard.h"
#include "TestWheel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest/QtTest>

namespace {

struct Row
{
    QString id;
    QString group;   // GroupNo cell
    QString options;
    QString rwType;
    int min;
    int max;
};

ParamMeta record(const Row &r)
{
    return ParamMeta(QStringList{"TRUE", r.group, "组" + r.group, r.id, "0x0100", "名" + r.id,
                                 "Name " + r.id, "", "", "0", QString::number(r.min),
                                 QString::number(r.max), r.rwType, "16", "2", r.options,
                                 r.options.isEmpty() ? QString() : "en|options", ""});
}

QMap<QString, ParamMeta> catalogue(const QList<Row> &rows)
{
    QMap<QString, ParamMeta> map;
    for (const Row &r : rows)
        map.insert(r.id, record(r));
    return map;
}

// A small catalogue: two groups, a model list, a read-only row, a choice row
// whose option numbers skip 2, a row without group.
QList<Row> sampleRows()
{
    return {
        {"G02.00", "G02", "", "WriteRead", 0, 100},
        {"G01.1", "G01", "", "WriteRead", 0, 1000},
        {"G20.01", "G20", "0x0101-T614", "ReadOnly", 0, 65535},
        {"G01.00", "G01", "0-自发脉冲|1-开环|3-角位闭环|4-矢量闭环", "WriteRead", 0, 5},
        {"G15.00", "G15", "", "ReadOnly", 0, 6},
        {"X.01", "", "", "WriteRead", -50, 50},
    };
}

QStringList ids(TableWidgetEx &t)
{
    QStringList list;
    for (int r = 0; r < t.rowCount(); ++r)
        list << t.cellText(r, t.m_idIndex);
    return list;
}

int rowOf(TableWidgetEx &t, const QString &id)
{
    return ids(t).indexOf(id);
}

QStringList visibleIds(TableWidgetEx &t)
{
    QStringList list;
    for (int r = 0; r < t.rowCount(); ++r)
        if (!t.isRowHidden(r))
            list << t.cellText(r, t.m_idIndex);
    return list;
}

QStringList markedIds(TableWidgetEx &t)
{
    QStringList list;
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.isRowMarked(r))
            list << t.cellText(r, t.m_idIndex);
    return list;
}

QStringList visibleColumns(TableWidgetEx &t)
{
    QStringList list;
    for (int c = 0; c < t.columnCount(); ++c)
        if (!t.isColumnHidden(c))
            list << t.m_headers.at(c);
    return list;
}

} // namespace

class tst_TableWidgetEx : public QObject
{
    Q_OBJECT

private:
    DeviceBase *m_device = nullptr;

private slots:
    void initTestCase()
    {
        TestGuard::install();
        m_device = new Device_VQ1();
        PublicInfo::m_device = m_device;
    }

    void init()
    {
        m_device->languageText = "cn";
    }

    void rowsAndColumns()
    {
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        // The model list has no row; the rest follow in Id order, all checked.
        QCOMPARE(ids(t), (QStringList{"G01.00", "G01.1", "G02.00", "G15.00", "X.01"}));
        QCOMPARE(markedIds(t), ids(t));
        QCOMPARE(t.columnCount(), 18);
        QCOMPARE(visibleColumns(t), (QStringList{"Selected", "Id", "Name", "SetValue", "CurValue",
                                                 "DefValue", "Min", "Max"}));
        QCOMPARE(t.horizontalHeaderItem(t.m_curValueIndex)->text(), QStringLiteral("当前值"));
        QCOMPARE(t.horizontalHeaderItem(t.m_addressIndex)->text(), QStringLiteral("Address"));
        QCOMPARE(t.horizontalHeader()->sectionResizeMode(t.m_idIndex), QHeaderView::Fixed);
        QCOMPARE(t.horizontalHeader()->sectionResizeMode(t.m_nameIndex), QHeaderView::Stretch);
        // Cells by position; the catalogue's CurValue cell is empty.
        const int r = rowOf(t, "G02.00");
        QCOMPARE(t.cellText(r, t.m_nameIndex), QStringLiteral("名G02.00"));
        QCOMPARE(t.cellText(r, t.m_curValueIndex), QString());
        QVERIFY(!t.item(r, 0));
        QVERIFY(!t.item(r, t.m_setValueIndex));
        QVERIFY(qobject_cast<QSpinBox *>(t.cellWidget(r, t.m_setValueIndex)));
        QVERIFY(qobject_cast<QComboBox *>(t.cellWidget(rowOf(t, "G01.00"), t.m_setValueIndex)));
        QCOMPARE(t.editTriggers(), QAbstractItemView::NoEditTriggers);

        TableWidgetEx plain;
        QList<Row> rows = sampleRows();
        rows.removeAt(2);
        plain.setParamMetas(catalogue(rows));
        QCOMPARE(plain.rowCount(), rows.size());
    }

    void shortCatalogueRow()
    {
        // A 17-column catalogue row has no cell for GroupEnName.
        QStringList cells = record({"G01.05", "G01", "", "WriteRead", 0, 9}).m_row;
        cells.removeLast();
        QMap<QString, ParamMeta> metas;
        metas.insert("G01.05", ParamMeta(cells));
        TableWidgetEx t;
        t.setParamMetas(metas);
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.cellText(0, t.m_groupEnNameIndex), QString());
    }

    void readOnlyRows()
    {
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        const int ro = rowOf(t, "G15.00");
        const int rw = rowOf(t, "G02.00");
        for (int c = 1; c < t.columnCount(); ++c) {
            if (c == t.m_setValueIndex)
                continue;
            QCOMPARE(t.item(ro, c)->flags(), Qt::NoItemFlags);
            QVERIFY(t.item(rw, c)->flags() & Qt::ItemIsEnabled);
        }
        QVERIFY(!t.cellWidget(ro, t.m_setValueIndex)->isEnabled());
        QVERIFY(t.cellWidget(rw, t.m_setValueIndex)->isEnabled());
        QCheckBox *check = t.rowCheckBox(ro);
        QVERIFY(check->isEnabled());
        check->setChecked(false);
        QVERIFY(!t.isRowMarked(ro));
        check->setChecked(true);
        QVERIFY(t.isRowMarked(ro));
    }

    // Entries that begin with their number stand for that number; other
    // lists for the entry's position.
    void optionValues_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");   // empty: the box shows no entry
        const QString numbered = "0-自发脉冲|1-开环|3-角位闭环|4-矢量闭环";
        QTest::newRow("numbered 3") << numbered << 3 << "3-角位闭环";
        QTest::newRow("numbered 4") << numbered << 4 << "4-矢量闭环";
        QTest::newRow("numbered, the gap") << numbered << 2 << "";
        QTest::newRow("plain list by position") << "低|中|高" << 2 << "高";
        QTest::newRow("plain list, past the end") << "低|中|高" << 3 << "";
    }

    void optionValues()
    {
        QFETCH(QString, options);
        QFETCH(int, value);
        QFETCH(QString, shown);
        TableWidgetEx t;
        t.setParamMetas(catalogue({{"G01.00", "G01", options, "WriteRead", 0, 5}}));
        QComboBox *box = qobject_cast<QComboBox *>(t.cellWidget(0, t.m_setValueIndex));
        QCOMPARE(t.setRowValue(0, value), !shown.isEmpty());
        QCOMPARE(box->currentText(), shown);
        QCOMPARE(t.rowKnown(0), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(t.rowValue(0), value);
        // The user's choice: the entry's own value.
        box->setCurrentIndex(box->count() - 1);
        QCOMPARE(t.rowValue(0), OptionList::fromCell(options).valueAt(box->count() - 1));
    }

    // Command rows show what the drive holds and never take a value from
    // the user, an import or an export; nor do read-only rows from an
    // import, each named apart.
    void commandRows()
    {
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()), {"G02.00"});
        const int r = rowOf(t, "G02.00");
        QVERIFY(t.rowCommand(r));
        QVERIFY(!t.rowCommand(rowOf(t, "G01.1")));
        QVERIFY(!t.cellWidget(r, t.m_setValueIndex)->isEnabled());
        QVERIFY(t.rowCheckBox(r)->isEnabled());
        t.showReadValue(r, 7);
        QCOMPARE(t.rowValue(r), 7);
        QCOMPARE(t.cellText(r, t.m_curValueIndex), QStringLiteral("7"));
        t.setRowValue(rowOf(t, "G01.1"), 5);
        QCOMPARE(t.exportRows(), (QList<QStringList>{{"G01.1", "5"}}));

        QStringList commands;
        QStringList readOnly;
        int taken = -1;
        const int g15 = rowOf(t, "G15.00");
        t.showReadValue(g15, 3);
        QCOMPARE(t.importRows({{"G02.00", "1"}, {"G15.00", "4"}, {"G01.1", "6"}}, &commands, &taken, &readOnly),
                 QStringList());
        QCOMPARE(commands, QStringList{"G02.00"});
        QCOMPARE(readOnly, QStringList{"G15.00"});
        QCOMPARE(taken, 1);
        QCOMPARE(markedIds(t), QStringList{"G01.1"});
        QCOMPARE(t.rowValue(r), 7);
        QCOMPARE(t.rowValue(g15), 3);
        QVERIFY(!t.rowGiven(g15));
    }

    // A row has something to write only where the user or an import gave
    // it a value (here no drive is connected: the device knows no value); a
    // value taken from a read is the drive's, never one to write back.
    void givenValues()
    {
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        const int r = rowOf(t, "G02.00");
        auto *spin = qobject_cast<QSpinBox *>(t.cellWidget(r, t.m_setValueIndex));
        QVERIFY(!t.rowChanged(r));        // no value at all
        t.setRowValue(r, 5);
        QVERIFY(t.rowGiven(r));
        QVERIFY(t.rowChanged(r));         // given one, drive's value unknown
        t.showReadValue(r, 5);
        QVERIFY(!t.rowGiven(r));
        QVERIFY(!t.rowChanged(r));
        spin->setValue(6);                // the user steps or types
        QVERIFY(t.rowChanged(r));
        t.showWrittenValue(r, 6);
        QCOMPARE(t.cellText(r, t.m_curValueIndex), QStringLiteral("6"));
        // A drive value the editor cannot hold: nothing to write until the
        // user gives one.
        t.showReadValue(r, 500);
        QVERIFY(!t.rowKnown(r));
        QVERIFY(!t.rowChanged(r));
        t.setRowValue(r, 50);
        QVERIFY(t.rowChanged(r));
        // A failed read tells nothing of the drive: the user's value stays.
        t.showReadFailed(r);
        QVERIFY(t.rowChanged(r));
        t.showReadValue(r, 40);
        t.showReadFailed(r);
        QVERIFY(!t.rowKnown(r));

        // A choice the user makes is given; a language refill is not.
        const int c = rowOf(t, "G01.00");
        t.showReadValue(c, 3);
        QVERIFY(!t.rowChanged(c));
        qobject_cast<QComboBox *>(t.cellWidget(c, t.m_setValueIndex))->setCurrentIndex(0);
        QVERIFY(t.rowChanged(c));

        // Forgotten drive values: the rows that showed one show none, the
        // values the user gave stay.
        const int x = rowOf(t, "X.01");
        t.showReadValue(x, 7);
        t.forgetDriveValues();
        QVERIFY(!t.rowKnown(x));
        QCOMPARE(t.cellText(x, t.m_curValueIndex), QString());
        QVERIFY(t.rowChanged(c));
        QCOMPARE(t.rowValue(c), 0);
    }

    void nodeFiltering_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("visible");
        QTest::newRow("all parameters") << "" << 0 << QStringList{"G01.00", "G01.1", "G02.00", "G15.00", "X.01"};
        QTest::newRow("group G01") << "G01 组G01" << 1 << QStringList{"G01.00", "G01.1", "X.01"};
        QTest::newRow("group G02") << "G02 组G02" << 2 << QStringList{"G02.00", "X.01"};
        QTest::newRow("unknown group") << "G09 其他" << 7 << QStringList{"X.01"};
        QTest::newRow("id 0 shows all") << "G09 其他" << 0 << QStringList{"G01.00", "G01.1", "G02.00", "G15.00", "X.01"};
    }

    void nodeFiltering()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(QStringList, visible);
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        t.setNode(Node(name, id, Node::ParamsPage));
        QCOMPARE(visibleIds(t), visible);
        QCOMPARE(t.m_node.m_id, id);
    }

    void nodeHidesEveryRow()
    {
        QList<Row> rows = sampleRows();
        rows.removeLast();   // no row without group
        TableWidgetEx t;
        t.setParamMetas(catalogue(rows));
        t.setNode(Node("G09 其他", 7, Node::ParamsPage));
        QCOMPARE(visibleIds(t), QStringList());
    }

    void selectAllAndNoneReachHiddenRows()
    {
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        t.setNode(Node("G02 组G02", 2, Node::ParamsPage));
        t.selectNone();
        QCOMPARE(markedIds(t), QStringList());
        t.selectAll();
        QCOMPARE(markedIds(t), ids(t));
    }

    void ctrlAChecksEveryRow()
    {
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        t.setNode(Node("G01 组G01", 1, Node::ParamsPage));
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        t.selectNone();
        QTest::keyClick(&t, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(markedIds(t), ids(t));
    }

    void exportRows()
    {
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        t.setRowValue(rowOf(t, "G01.00"), 4);
        t.setRowValue(rowOf(t, "G02.00"), 42);
        t.setRowValue(rowOf(t, "X.01"), -7);
        t.rowCheckBox(rowOf(t, "G01.1"))->setChecked(false);
        // The CurValue cell is not what is exported.
        t.item(rowOf(t, "G02.00"), t.m_curValueIndex)->setText("99");
        // G15.00 was never given a value: nothing to export for it.
        QCOMPARE(t.exportRows(), (QList<QStringList>{
                                     {"G01.00", "4"}, {"G02.00", "42"}, {"X.01", "-7"}}));

        // A group node exports the marked rows whose title is the node's name.
        t.setNode(Node("G02 组G02", 2, Node::ParamsPage));
        QCOMPARE(t.exportRows(), (QList<QStringList>{{"G02.00", "42"}}));
    }

    void importRows_data()
    {
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QList<int>>("values");   // G01.00, G01.1, G02.00, G15.00, X.01
        QTest::addColumn<QStringList>("skipped");

        // Rows the file does not name keep their value (1). Lines that give
        // no row a value leave every mark as it was.
        const QStringList all{"G01.00", "G01.1", "G02.00", "G15.00", "X.01"};
        QTest::newRow("round trip") << QList<QStringList>{{"G01.00", "3"}, {"G02.00", "42"}, {"X.01", "-7"}}
                                    << QStringList{"G01.00", "G02.00", "X.01"} << QList<int>{3, 1, 42, 1, -7}
                                    << QStringList{};
        QTest::newRow("first field must equal the id")
                << QList<QStringList>{{"G01.10", "7"}} << all << QList<int>{1, 1, 1, 1, 1}
                << QStringList{};
        QTest::newRow("any field names the row, the second must be a number")
                << QList<QStringList>{{"5", "G01.1"}} << all << QList<int>{1, 1, 1, 1, 1}
                << QStringList{"G01.1"};
        QTest::newRow("one field") << QList<QStringList>{{"G02.00"}} << all
                                   << QList<int>{1, 1, 1, 1, 1} << QStringList{"G02.00"};
        QTest::newRow("first line wins, bad number not taken")
                << QList<QStringList>{{"G02.00", "x"}, {"G02.00", "9"}, {""}, {"G01.1", "12", "extra"}}
                << QStringList{"G01.1"} << QList<int>{1, 12, 1, 1, 1} << QStringList{"G02.00"};
        QTest::newRow("names nothing") << QList<QStringList>{{"foo", "1"}, {""}} << all
                                       << QList<int>{1, 1, 1, 1, 1} << QStringList{};
        QTest::newRow("values beyond the limits not taken")
                << QList<QStringList>{{"G02.00", "1000"}, {"X.01", "-1000"}, {"G01.00", "2"}, {"G01.1", "1000"}}
                << QStringList{"G01.1"} << QList<int>{1, 1000, 1, 1, 1}
                << QStringList{"G01.00", "G02.00", "X.01"};
        QTest::newRow("hex not taken")
                << QList<QStringList>{{"G01.1", "0x10"}, {"X.01", "50"}}
                << QStringList{"X.01"} << QList<int>{1, 1, 1, 1, 50} << QStringList{"G01.1"};
        // The drive takes no value there, though the value is inside the limits.
        QTest::newRow("read-only row not taken")
                << QList<QStringList>{{"G15.00", "6"}, {"G02.00", "5"}}
                << QStringList{"G02.00"} << QList<int>{1, 1, 5, 1, 1} << QStringList{"G15.00"};
    }

    void importRows()
    {
        QFETCH(QList<QStringList>, lines);
        QFETCH(QStringList, marked);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, skipped);
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        // Every row starts marked with a value that is not 0; hidden rows count too.
        for (int r = 0; r < t.rowCount(); ++r)
            t.setRowValue(r, 1);
        t.setNode(Node("G15 组G15", 4, Node::ParamsPage));
        QCOMPARE(t.importRows(lines), skipped);
        QCOMPARE(markedIds(t), marked);
        QList<int> got;
        for (int r = 0; r < t.rowCount(); ++r) {
            got << t.rowValue(r);
            QVERIFY(t.rowKnown(r));
        }
        QCOMPARE(got, values);
    }

    // A value the editor cannot hold is not clamped or replaced by the
    // first option: the editor shows no value, the CurValue cell the value.
    void readValueTheEditorCannotHold_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("held");
        QTest::newRow("choice in the list") << "G01.00" << 4 << true;
        QTest::newRow("choice off the list") << "G01.00" << 2 << false;
        QTest::newRow("negative choice") << "G01.00" << -1 << false;
        QTest::newRow("at the maximum") << "G02.00" << 100 << true;
        QTest::newRow("above the maximum") << "G02.00" << 101 << false;
        QTest::newRow("below the minimum") << "X.01" << -51 << false;
    }

    void readValueTheEditorCannotHold()
    {
        QFETCH(QString, id);
        QFETCH(int, value);
        QFETCH(bool, held);
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        const int r = rowOf(t, id);
        QVERIFY(!t.rowKnown(r));   // nothing read yet
        t.setRowValue(r, 1);
        t.showReadValue(r, value);
        QCOMPARE(t.cellText(r, t.m_curValueIndex), QString::number(value));
        QCOMPARE(t.rowKnown(r), held);
        if (held)
            QCOMPARE(t.rowValue(r), value);
        QWidget *editor = t.cellWidget(r, t.m_setValueIndex);
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            QCOMPARE(combo->currentIndex(), held ? t.rowOptions(r).indexOf(value) : -1);
        else if (auto *spin = qobject_cast<QSpinBox *>(editor))
            QCOMPARE(spin->text(), held ? QString::number(value) : QString());
        t.showReadFailed(r);
        QVERIFY(!t.rowKnown(r));
        QCOMPARE(t.cellText(r, t.m_curValueIndex), QStringLiteral("读取失败"));
    }

    // Scrolling over the grid changes no set value: an editor without
    // keyboard focus passes the wheel on, and the grid scrolls as it does
    // over its other columns. A focused editor steps its value.
    void wheelOverTheEditorsScrollsTheGrid_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("value");
        QTest::newRow("spin box") << "G02.00" << 50;
        QTest::newRow("choice box") << "G01.00" << 1;
    }

    void wheelOverTheEditorsScrollsTheGrid()
    {
        QFETCH(QString, id);
        QFETCH(int, value);
        QList<Row> rows = sampleRows();
        for (int i = 0; i < 40; ++i)
            rows << Row{QStringLiteral("G03.%1").arg(i, 2, 10, QLatin1Char('0')), "G03", "",
                        "WriteRead", 0, 100};
        TableWidgetEx t;
        t.setParamMetas(catalogue(rows));
        t.resize(700, 250);
        t.show();
        QApplication::setActiveWindow(&t);
        QVERIFY(QTest::qWaitForWindowActive(&t));
        const int r = rowOf(t, id);
        t.setRowValue(r, value);
        QWidget *editor = t.cellWidget(r, t.m_setValueIndex);
        QScrollBar *bar = t.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);

        // The step the grid takes for one notch over a cell of the Id column.
        const QRect idCell = t.visualRect(t.model()->index(r, t.m_idIndex));
        QVERIFY(TestWheel::turnAt(t.viewport(), idCell.center()));
        const int step = bar->value();
        QVERIFY(step > 0);
        bar->setValue(0);

        QVERIFY(!editor->hasFocus());
        QVERIFY(TestWheel::turn(editor));
        QCOMPARE(bar->value(), step);
        QCOMPARE(t.rowValue(r), value);

        bar->setValue(0);
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QVERIFY(TestWheel::turn(editor));
        QVERIFY(t.rowValue(r) != value);
        QCOMPARE(bar->value(), 0);
    }

    void languageColumns_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("english");
        QTest::newRow("en") << "en" << true;
        QTest::newRow("cn") << "cn" << false;
        QTest::newRow("other text") << "CN" << false;
    }

    void languageColumns()
    {
        QFETCH(QString, language);
        QFETCH(bool, english);
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        m_device->languageText = language;
        t.refreshLanguage();
        QCOMPARE(t.isColumnHidden(t.m_enNameIndex), !english);
        QCOMPARE(t.isColumnHidden(t.m_nameIndex), english);
        // The shown name column gives each whole name as tooltip, for names
        // the column cuts.
        const int names = english ? t.m_enNameIndex : t.m_nameIndex;
        for (int r = 0; r < t.rowCount(); ++r) {
            QVERIFY(!t.item(r, names)->text().isEmpty());
            QCOMPARE(t.item(r, names)->toolTip(), t.item(r, names)->text());
        }
    }

    void englishHeaderTexts()
    {
        QTranslator translator;
        QVERIFY(translator.load(":/tr_en.qm"));
        QCoreApplication::installTranslator(&translator);
        TableWidgetEx t;
        t.setParamMetas(catalogue(sampleRows()));
        t.refreshHeaderTexts();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(t.horizontalHeaderItem(t.m_selectedIndex)->text(), QStringLiteral("Options"));
        QCOMPARE(t.horizontalHeaderItem(t.m_idIndex)->text(), QStringLiteral("serial number"));
        QCOMPARE(t.horizontalHeaderItem(t.m_curValueIndex)->text(), QStringLiteral("Present value"));
        QCOMPARE(t.horizontalHeaderItem(t.m_maxIndex)->text(), QStringLiteral("Max value"));
        QCOMPARE(t.horizontalHeaderItem(t.m_rwTypeIndex)->text(), QStringLiteral("RWType"));
    }
};

DRIVE_TEST_MAIN(tst_TableWidgetEx)
#include "tst_TableWidgetEx.moc"

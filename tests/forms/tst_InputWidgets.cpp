// The form base's row rules (building a row from a catalogue record, reading
// and saving all rows), the two editor rows, and the wheel-proof boxes.

#include "ComboBoxEx.h"
#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "FormControl.h"
#include "InputComboBoxWidget.h"
#include "InputSpinBoxWidget.h"
#include "ParamMeta.h"
#include "PublicInfo.h"
#include "SpinBoxEx.h"
#include "TestDevices.h"
#include "TestGuard.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QtTest>

namespace {

// One 18-column catalogue record.
ParamMeta record(const QString &id, const QString &address, const QString &options,
                 int min = 0, int max = 100, const QString &enName = QStringLiteral("English"))
{
    return ParamMeta(QStringList{"TRUE", id.left(3), "组", id, address, "中文" + id, enName, "", "",
                                 "0", QString::number(min), QString::number(max), "WriteRead",
                                 "16", "2", options, "", ""});
}

// A page that exposes the base's row rules and counts its refresh hook.
class RowPage : public FormControl
{
public:
    RowPage() : layout(new QVBoxLayout(this)) {}
    void updateStatus() override { ++statusCalls; }

    using FormControl::addParamRow;
    using FormControl::m_widgets;
    using FormControl::readRows;
    using FormControl::saveRows;

    QVBoxLayout *layout;
    int statusCalls = 0;
};

QComboBox *comboOf(InputWidgetEx *row) { return row->findChild<QComboBox *>("comboBox"); }
QSpinBox *spinOf(InputWidgetEx *row) { return row->findChild<QSpinBox *>("spinBox"); }
QString labelOf(InputWidgetEx *row) { return row->findChild<QLabel *>("label")->text(); }

QStringList items(QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

bool sendWheel(QWidget *w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setAccepted(false);
    QApplication::sendEvent(w, &event);
    return event.isAccepted();
}

// Start address of each parameter request (the page's own frames).
QList<int> requestAddresses(const DriveSimulator &sim)
{
    QList<int> list;
    for (const QByteArray &frame : sim.requests())
        if (frame.size() >= 4)
            list << ((quint8(frame[2]) << 8) | quint8(frame[3]));
    return list;
}

} // namespace

class tst_InputWidgets : public QObject
{
    Q_OBJECT

private:
    DeviceBase *m_device = nullptr;
    DriveSimulator m_sim;

private slots:
    void initTestCase()
    {
        TestGuard::install();
        m_device = new Device_VQ1();
        PublicInfo::m_device = m_device;
        QVERIFY(m_sim.start());
        // Keep the status poller off the line: the recorded frames are the page's.
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()) || m_device->m_connected);
    }

    void init()
    {
        m_device->languageText = "cn";
        m_sim.clearFaults();
        m_sim.clearRequests();
    }

    void rowKindFromOptions_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("empty: numeric") << "" << false << QStringList();
        QTest::newRow("no bar: one entry") << "0-开" << true << QStringList{"0-开"};
        QTest::newRow("two bars: empty between") << "a||b" << true << QStringList{"a", "", "b"};
        QTest::newRow("trailing bar: empty last") << "a|b|" << true << QStringList{"a", "b", ""};
    }

    void rowKindFromOptions()
    {
        QFETCH(QString, options);
        QFETCH(bool, choice);
        QFETCH(QStringList, entries);
        RowPage page;
        InputWidgetEx *row = page.addParamRow(page.layout, record("G09.01", "0x12345", options));
        QCOMPARE(page.m_widgets.value("G09.01"), row);
        QCOMPARE(row->parentWidget(), &page);
        QCOMPARE(bool(qobject_cast<InputComboBoxWidget *>(row)), choice);
        QCOMPARE(bool(qobject_cast<InputSpinBoxWidget *>(row)), !choice);
        // The address is cut to 16 bits.
        QCOMPARE(row->address(), quint16(0x2345));
        QCOMPARE(labelOf(row), QStringLiteral("中文G09.01"));
        if (choice)
            QCOMPARE(items(comboOf(row)), entries);
    }

    void choiceOutOfRange()
    {
        InputWidgetEx *row = FormControl::createParamRow(record("G09.01", "0x10", "a|b|c"));
        row->setValue(2);
        QCOMPARE(row->value(), 2);
        row->setValue(3);
        QCOMPARE(row->value(), -1);
        QCOMPARE(comboOf(row)->currentText(), QString());
        delete row;
    }

    void numericLimits_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("shown");
        QTest::newRow("inside") << -200 << 300 << -150 << -150;
        QTest::newRow("above max") << 0 << 80 << 81 << 80;
        QTest::newRow("below min") << 100 << 51200 << 0 << 100;
        QTest::newRow("min above max: fixed at min") << 10 << 5 << 7 << 10;
        QTest::newRow("32-bit limits") << INT_MIN << INT_MAX << INT_MIN << INT_MIN;
    }

    void numericLimits()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, set);
        QFETCH(int, shown);
        InputWidgetEx *row = FormControl::createParamRow(record("G09.02", "0x10", "", min, max));
        row->setValue(set);
        QCOMPARE(row->value(), shown);
        delete row;
    }

    void spinBoxDefaultsBeforeRange()
    {
        InputSpinBoxWidget row;
        QCOMPARE(spinOf(&row)->minimum(), 0);
        QCOMPARE(spinOf(&row)->maximum(), 99);
        QCOMPARE(labelOf(&row), QStringLiteral("TextLabel"));
    }

    void englishLabels()
    {
        m_device->languageText = "en";
        InputWidgetEx *named = FormControl::createParamRow(record("G09.01", "0x10", "0-开|1-关"));
        InputWidgetEx *unnamed = FormControl::createParamRow(record("G09.02", "0x11", "", 0, 9, ""));
        QCOMPARE(labelOf(named), QStringLiteral("English"));
        QCOMPARE(labelOf(unnamed), QString());
        // Choice entries stay Chinese: the value is the entry's position.
        QCOMPARE(items(comboOf(named)), (QStringList{"0-开", "1-关"}));
        delete named;
        delete unnamed;
    }

    void readAndSaveRowsInIdOrder()
    {
        const QMap<QString, ParamMeta> metas = m_device->paramMetas();
        RowPage page;
        // Added out of order: the rows are handled in id order all the same.
        for (const char *id : {"G15.01", "G01.02", "G01.00"})
            page.addParamRow(page.layout, metas.value(id));
        m_sim.setRegister(0x001E, 3);              // G01.00: index 3, "4-矢量闭环"
        m_sim.setRegister(0x0020, 55);             // G01.02
        m_sim.setRegister32(0x0011, -123456);      // G15.01, two registers

        page.readRows();
        QCOMPARE(requestAddresses(m_sim), (QList<int>{0x001E, 0x0020, 0x0011}));
        QCOMPARE(page.m_widgets.value("G01.00")->value(), 3);
        QCOMPARE(comboOf(page.m_widgets.value("G01.00"))->currentText(), QStringLiteral("4-矢量闭环"));
        QCOMPARE(page.m_widgets.value("G01.02")->value(), 55);
        QCOMPARE(page.m_widgets.value("G15.01")->value(), -123456);

        m_sim.clearRequests();
        page.m_widgets.value("G01.00")->setValue(1);
        page.m_widgets.value("G01.02")->setValue(66);
        page.m_widgets.value("G15.01")->setValue(70000);
        page.saveRows();
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{
                                     {0x001E, 1}, {0x0020, 66}, {0x0011, 0x0001}, {0x0012, 0x1170}}));
    }

    void refreshHookRunsWhileHidden()
    {
        RowPage page;
        QVERIFY(!page.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(page.statusCalls >= 1, 10000);
    }

    void wheelChangesNothing()
    {
        // A plain spin box takes the same event: it would have changed.
        QSpinBox plain;
        plain.setValue(5);
        plain.resize(80, 22);
        sendWheel(&plain);
        QVERIFY(plain.value() != 5);

        SpinBoxEx spin;
        spin.setValue(5);
        spin.resize(80, 22);
        QVERIFY(sendWheel(&spin));
        QCOMPARE(spin.value(), 5);

        ComboBoxEx combo;
        combo.addItems({"a", "b", "c"});
        combo.setCurrentIndex(1);
        combo.resize(80, 22);
        QVERIFY(sendWheel(&combo));
        QCOMPARE(combo.currentIndex(), 1);

        // A turn of the wheel gives neither box the focus it would need.
        QCOMPARE(spin.focusPolicy(), Qt::StrongFocus);
        QCOMPARE(combo.focusPolicy(), Qt::StrongFocus);
    }

    // With keyboard focus the wheel works as the user expects.
    void wheelChangesAFocusedBox()
    {
        QWidget window;
        auto *spin = new SpinBoxEx(&window);
        spin->setValue(5);
        spin->setGeometry(0, 0, 80, 22);
        auto *combo = new ComboBoxEx(&window);
        combo->addItems({"a", "b", "c"});
        combo->setCurrentIndex(1);
        combo->setGeometry(0, 30, 80, 22);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        sendWheel(spin);
        QVERIFY(spin->value() != 5);
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        sendWheel(combo);
        QVERIFY(combo->currentIndex() != 1);
    }

    void cleanupTestCase()
    {
        m_sim.stop();
    }
};

DRIVE_TEST_MAIN(tst_InputWidgets)
#include "tst_InputWidgets.moc"

// The form base's row rules (building a row from a catalogue record, reading
// all rows, saving the changed ones, compared with what the device knows of
// the drive connected now), the two editor rows (no value until one is given,
// never a clamped or off-list one), and the wheel-proof boxes.

#include "ComboBoxEx.h"
#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "FormControl.h"
#include "InputComboBoxWidget.h"
#include "InputSpinBoxWidget.h"
#include "ParamSpinBox.h"
#include "ParamMeta.h"
#include "PublicInfo.h"
#include "SegmentSpinBox.h"
#include "SpinBoxEx.h"
#include "TypedValue.h"

#include <QLineEdit>
#include "TestDevices.h"
#include "TestGuard.h"
#include "TestWheel.h"
#include "UserInput.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest/QtTest>

#include <limits>
#include <memory>

namespace {

// One 18-column catalogue record.
ParamMeta record(const QString &id, const QString &address, const QString &options,
                 int min = 0, int max = 100, const QString &enName = QStringLiteral("English"),
                 const QString &enOptions = QString())
{
    // The 18 columns hold, in order, "TRUE", the first three characters of the id as its group, a
    // fixed group word, the id, the address text, a Chinese name made from the id, the English
    // name, two empty columns, "0", min and max in decimal, "WriteRead", "16", "2", the Chinese
    // options, the English options and an empty last column. So record("G09.01", "0x12345", "a|b")
    // gives a row labelled "中文G09.01" whose entries are "a" and "b".
    return ParamMeta(QStringList{"TRUE", id.left(3), "组", id, address, "中文" + id, enName, "", "",
                                 "0", QString::number(min), QString::number(max), "WriteRead",
                                 "16", "2", options, enOptions, ""});
}

// A page that exposes the base's row rules and counts its refresh hook.
class RowPage : public FormControl
{
public:
    // The layout is built with the page as its parent widget, so rows added through
    // addParamRow(page.layout, ...) end up as children of the page, as rowKindFromOptions checks.
    RowPage() : layout(new QVBoxLayout(this)) {}
    // Counting calls lets refreshHookRunsWhileHidden see that the base runs this hook on a page
    // that was never shown.
    void updateStatus() override { ++statusCalls; }

    using FormControl::addParamRow;
    using FormControl::m_widgets;

    // The base's read and save run on the link: each waits for its job.
    bool read()
    {
        // The spy exists before readRows starts, so an emission of linkJobsDone during that call
        // is recorded and not missed.
        QSignalSpy done(this, &FormControl::linkJobsDone);
        readRows();
        // If no link job is running once readRows returns, there is nothing left to wait for and
        // the read counts as ended; otherwise this waits up to 30 s for linkJobsDone. A failed
        // read still ends its job, so failedReadLeavesRowEmpty expects true here.
        return !linkJobsRunning() || done.wait(30000);
    }
    SaveResult save()
    {
        // Stays default-constructed unless the callback below runs before this method returns.
        SaveResult result;
        QSignalSpy done(this, &FormControl::linkJobsDone);
        saveRows([&result](const SaveResult &saved) { result = saved; });
        // A save that never signals only logs a warning, and the caller gets whatever result the
        // callback managed to store.
        if (!done.wait(30000))
            qWarning("the save did not end");
        return result;
    }

    // Every test page adds its rows into this layout.
    QVBoxLayout *layout;
    int statusCalls = 0;
};

// The rows' inner boxes are found by object name; the pointer is null when the row has no such
// box, which give uses to tell a choice row from a numeric one.
QComboBox *comboOf(InputWidgetEx *row) { return row->findChild<QComboBox *>("comboBox"); }
QSpinBox *spinOf(InputWidgetEx *row) { return row->findChild<QSpinBox *>("spinBox"); }

// The user gives the row a value: types it, or steps through the list to
// the entry that stands for it.
void give(InputWidgetEx *row, int value)
{
    // Home selects the first entry, then each Down moves one entry until the row reports the
    // wanted number. For entries 0, 1, 3 and 4, giving 4 goes Home to 0, then Down to 1, 3 and 4
    // and stops there. At most count() presses are made, so a value not on the list leaves the
    // last entry selected.
    if (QComboBox *box = comboOf(row)) {
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && row->value() != value; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        return;
    }
    // A numeric row gets the digits of the value as text through UserInput.
    UserInput::type(spinOf(row), QString::number(value));
}
QString labelOf(InputWidgetEx *row) { return row->findChild<QLabel *>("label")->text(); }
// The mark is the row's second label; tests read its text and its tooltip to see whether and why a
// value was refused.
QLabel *markOf(InputWidgetEx *row) { return row->findChild<QLabel *>("label_2"); }

QStringList items(QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

bool sendWheel(QWidget *w)
{
    // The event lands at the widget's centre and carries an angle delta of one notch (120) upward
    // with no pixel delta.
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event starts out unaccepted, so the return value tells whether the widget itself took
    // the wheel (true) or left it for its parent (false).
    event.setAccepted(false);
    QApplication::sendEvent(w, &event);
    return event.isAccepted();
}

// Start address of each parameter request (the page's own frames).
QList<int> requestAddresses(const DriveSimulator &sim)
{
    // Bytes 2 and 3 of each frame form a big-endian start address; frame bytes 0x00 and 0x1E give
    // 0x001E. The quint8 casts stop bytes of 0x80 and above from sign-extending, and frames
    // shorter than four bytes are skipped.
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
    // One device and one simulator serve every test case; init resets the parts of them that the
    // tests change.
    DeviceBase *m_device = nullptr;
    DriveSimulator m_sim;

private slots:
    void initTestCase()
    {
        TestGuard::install();
        m_device = new Device_VQ1();
        // The device the tests set up, including its language, is the one published through
        // PublicInfo.
        PublicInfo::m_device = m_device;
        QVERIFY(m_sim.start());
        // Keep the status poller off the line: the recorded frames are the page's.
        QVERIFY(TestDevices::connectWithoutPolls(m_device, m_sim.portPath()) || m_device->m_connected);
    }

    void init()
    {
        // englishLabels switches to "en", so each test starts in Chinese again, with no queued
        // faults and no recorded frames.
        m_device->languageText = "cn";
        m_sim.clearFaults();
        m_sim.clearRequests();
    }

    void rowKindFromOptions_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<QStringList>("entries");
        // Options split on '|' keep empty parts: "a||b" gives three entries and "a|b|" ends in an
        // empty entry, while an empty options text makes a numeric row.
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
        // The address text is deliberately wider than 16 bits.
        InputWidgetEx *row = page.addParamRow(page.layout, record("G09.01", "0x12345", options));
        QCOMPARE(page.m_widgets.value("G09.01"), row);
        QCOMPARE(row->parentWidget(), &page);
        // Exactly one of the two casts succeeds, and the options decide which.
        QCOMPARE(bool(qobject_cast<InputComboBoxWidget *>(row)), choice);
        QCOMPARE(bool(qobject_cast<InputSpinBoxWidget *>(row)), !choice);
        // The address is cut to 16 bits.
        QCOMPARE(row->address(), quint16(0x2345));
        QCOMPARE(labelOf(row), QStringLiteral("中文G09.01"));
        if (choice)
            QCOMPARE(items(comboOf(row)), entries);
    }

    void rowsStartWithoutValue()
    {
        // The static factory builds rows outside any page; unique_ptr owns them for the test.
        std::unique_ptr<InputWidgetEx> choice(FormControl::createParamRow(record("G09.01", "0x10", "a|b|c")));
        std::unique_ptr<InputWidgetEx> number(FormControl::createParamRow(record("G09.02", "0x11", "", 5, 9)));
        QVERIFY(!choice->isKnown());
        // A fresh choice row selects no entry, and value() reports -1 for that.
        QCOMPARE(comboOf(choice.get())->currentIndex(), -1);
        QCOMPARE(choice->value(), -1);
        QVERIFY(!number->isKnown());
        QCOMPARE(spinOf(number.get())->text(), QString());
        // Nothing went wrong yet: no mark.
        QCOMPARE(markOf(choice.get())->text(), QString());
        QCOMPARE(markOf(number.get())->text(), QString());
    }

    void choiceValues_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("drive");
        QTest::addColumn<QString>("shown");   // empty: no entry
        // Numbered entries carry their own number before the dash, and 2 is left out so that a gap
        // can be tested.
        const QString modes = QStringLiteral("0-自发脉冲|1-开环|3-角位闭环|4-矢量闭环");
        QTest::newRow("numbered: its own entry") << modes << 3 << "3-角位闭环";
        QTest::newRow("numbered: last") << modes << 4 << "4-矢量闭环";
        QTest::newRow("numbered: a gap") << modes << 2 << "";
        QTest::newRow("numbered: 0xFFFF") << modes << 65535 << "";
        // Entries without a number stand for their position: 2 selects "c", the third entry, and 3
        // is past the end.
        QTest::newRow("by position") << "a|b|c" << 2 << "c";
        QTest::newRow("by position: past the end") << "a|b|c" << 3 << "";
        QTest::newRow("by position: negative") << "a|b|c" << -1 << "";
    }

    void choiceValues()
    {
        QFETCH(QString, options);
        QFETCH(int, drive);
        QFETCH(QString, shown);
        std::unique_ptr<InputWidgetEx> row(FormControl::createParamRow(record("G09.01", "0x10", options)));
        // The second set has to clear the first. With the numbered modes, 1 selects "1-开环", and a
        // following 2 must leave no entry selected instead of keeping that one.
        row->setValue(1);   // an earlier value leaves nothing behind
        row->setValue(drive);
        QCOMPARE(comboOf(row.get())->currentText(), shown);
        QCOMPARE(row->isKnown(), !shown.isEmpty());
        if (shown.isEmpty()) {
            QCOMPARE(row->value(), -1);
            QVERIFY(!markOf(row.get())->text().isEmpty());
            // The tooltip names the number the drive holds, for example 65535, so the user can see
            // what was refused.
            QVERIFY2(markOf(row.get())->toolTip().contains(QString::number(drive)),
                     qPrintable(markOf(row.get())->toolTip()));
        } else {
            QCOMPARE(row->value(), drive);
            QCOMPARE(markOf(row.get())->text(), QString());
        }
    }

    // The user's choice stands for its entry's own number and clears the mark.
    void choiceByUser()
    {
        // Value 2 falls into the gap between entries 1 and 3, so the row starts out marked.
        std::unique_ptr<InputWidgetEx> row(FormControl::createParamRow(
            record("G01.00", "0x10", "0-自发脉冲|1-开环|3-角位闭环|4-矢量闭环")));
        row->setValue(2);
        QVERIFY(!markOf(row.get())->text().isEmpty());
        QComboBox *box = comboOf(row.get());
        // End selects the fourth entry, and the row's value is that entry's number 4, not its
        // index 3.
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(box->currentText(), QStringLiteral("4-矢量闭环"));
        QVERIFY(row->isKnown());
        QCOMPARE(row->value(), 4);
        QCOMPARE(markOf(row.get())->text(), QString());
    }

    void numericLimits_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("set");
        QTest::addColumn<bool>("known");
        // The cases cover the edges: 65535 with max 3000 is refused as read, not taken as -1. With
        // min above max, only min itself is accepted. The full 32-bit range accepts INT_MIN.
        QTest::newRow("inside") << -200 << 300 << -150 << true;
        QTest::newRow("at max") << 0 << 80 << 80 << true;
        QTest::newRow("above max") << 0 << 80 << 81 << false;
        QTest::newRow("below min") << 100 << 51200 << 0 << false;
        QTest::newRow("0xFFFF read unsigned") << 0 << 3000 << 65535 << false;
        QTest::newRow("min above max: fixed at min") << 10 << 5 << 10 << true;
        QTest::newRow("min above max: anything else") << 10 << 5 << 7 << false;
        QTest::newRow("32-bit limits") << INT_MIN << INT_MAX << INT_MIN << true;
        QTest::newRow("32-bit soft limit") << INT_MIN << INT_MAX << -500000 << true;
    }

    // A value beyond the limits is never clamped to one the drive does not
    // hold: the row shows none and says what the drive holds.
    void numericLimits()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, set);
        QFETCH(bool, known);
        std::unique_ptr<InputWidgetEx> row(FormControl::createParamRow(record("G09.02", "0x10", "", min, max)));
        // A value outside the limits leaves the box empty instead of clamping it. For example, 81
        // against a max of 80 shows no text, and the mark's tooltip names 81.
        row->setValue(set);
        QCOMPARE(row->isKnown(), known);
        if (known) {
            QCOMPARE(row->value(), set);
            QVERIFY(!spinOf(row.get())->text().isEmpty());
            QCOMPARE(markOf(row.get())->text(), QString());
        } else {
            QCOMPARE(spinOf(row.get())->text(), QString());
            QVERIFY(!markOf(row.get())->text().isEmpty());
            QVERIFY2(markOf(row.get())->toolTip().contains(QString::number(set)),
                     qPrintable(markOf(row.get())->toolTip()));
        }
    }

    // A number the user types gives the row a value and clears the mark.
    void numberTypedByUser()
    {
        std::unique_ptr<InputWidgetEx> row(FormControl::createParamRow(record("G09.02", "0x10", "", 0, 3000)));
        // 5000 is above the max of 3000, so the row starts empty and marked, and the typed "12"
        // goes into an empty box.
        row->setValue(5000);
        QVERIFY(!markOf(row.get())->text().isEmpty());
        QTest::keyClicks(spinOf(row.get()), "12");
        QVERIFY(row->isKnown());
        QCOMPARE(row->value(), 12);
        QCOMPARE(markOf(row.get())->text(), QString());
    }

    void spinBoxDefaultsBeforeRange()
    {
        // Before any record or range is applied, the row keeps the spin box defaults of 0 to 99
        // and its label keeps the placeholder text.
        InputSpinBoxWidget row;
        QCOMPARE(spinOf(&row)->minimum(), 0);
        QCOMPARE(spinOf(&row)->maximum(), 99);
        QCOMPARE(labelOf(&row), QStringLiteral("TextLabel"));
    }

    void englishLabels()
    {
        // The language is read when a row is created, so it has to be set before the factory calls
        // below.
        m_device->languageText = "en";
        std::unique_ptr<InputWidgetEx> named(FormControl::createParamRow(
            record("G09.01", "0x10", "0-开|2-关", 0, 9, "English", "0-On|2-Off")));
        std::unique_ptr<InputWidgetEx> unnamed(FormControl::createParamRow(
            record("G09.02", "0x11", "", 0, 9, "")));
        std::unique_ptr<InputWidgetEx> untranslated(FormControl::createParamRow(
            record("G09.03", "0x12", "0-开|2-关")));
        QCOMPARE(labelOf(named.get()), QStringLiteral("English"));
        // No English name: the Chinese one, never an empty label.
        QCOMPARE(labelOf(unnamed.get()), QStringLiteral("中文G09.02"));
        // Entries in the current language; the Chinese ones carry the values.
        QCOMPARE(items(comboOf(named.get())), (QStringList{"0-On", "2-Off"}));
        // 2 picks "2-Off" because the English entry at the same position as "2-关" is shown.
        named->setValue(2);
        QCOMPARE(comboOf(named.get())->currentText(), QStringLiteral("2-Off"));
        // With no English options, the Chinese entries are shown even in English.
        QCOMPARE(items(comboOf(untranslated.get())), (QStringList{"0-开", "2-关"}));
    }

    void readAndSaveRowsInIdOrder()
    {
        const QMap<QString, ParamMeta> metas = m_device->paramMetas();
        RowPage page;
        // Added out of order: the rows are handled in id order all the same.
        for (const char *id : {"G15.01", "G01.02", "G01.00"})
            page.addParamRow(page.layout, metas.value(id));
        // The register values here match the frame addresses checked below: G01.00 at 0x001E,
        // G01.02 at 0x0020, and G15.01 across 0x0011 and 0x0012.
        m_sim.setRegister(0x001E, 3);              // G01.00: mode 3, "3-角位闭环"
        m_sim.setRegister(0x0020, 55);             // G01.02
        m_sim.setRegister32(0x0011, -123456);      // G15.01, two registers

        QVERIFY(page.read());
        for (InputWidgetEx *row : qAsConst(page.m_widgets))
            QVERIFY(row->isKnown());
        // One request per row, in id order G01.00, G01.02, G15.01, although the rows were added in
        // the opposite order.
        QCOMPARE(requestAddresses(m_sim), (QList<int>{0x001E, 0x0020, 0x0011}));
        QCOMPARE(page.m_widgets.value("G01.00")->value(), 3);
        QCOMPARE(comboOf(page.m_widgets.value("G01.00"))->currentText(), QStringLiteral("3-角位闭环"));
        QCOMPARE(page.m_widgets.value("G01.02")->value(), 55);
        QCOMPARE(page.m_widgets.value("G15.01")->value(), -123456);

        // What was read is not written back.
        m_sim.clearRequests();
        // Every row still holds what was read, so the save sends no frame and counts all three
        // rows as unchanged.
        FormControl::SaveResult saved = page.save();
        QCOMPARE(m_sim.requestCount(), 0);
        QCOMPARE(saved.unchanged, 3);

        give(page.m_widgets.value("G01.00"), 4);
        give(page.m_widgets.value("G01.02"), 66);
        give(page.m_widgets.value("G15.01"), 70000);
        saved = page.save();
        // Writes also follow id order. 70000 is 0x00011170, so the high word 0x0001 goes to 0x0011
        // and the low word 0x1170 goes to 0x0012.
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{
                                     {0x001E, 4}, {0x0020, 66}, {0x0011, 0x0001}, {0x0012, 0x1170}}));
        QCOMPARE(saved.written, 3);
        QVERIFY(saved.allAcknowledged());
    }

    // A read that failed leaves the row empty and marked: it is not saved.
    void failedReadLeavesRowEmpty_data()
    {
        QTest::addColumn<int>("fault");
        // Each fault stands for a different way a read can fail: no reply, a corrupted reply, or a
        // refusal.
        QTest::newRow("silent") << int(DriveSimulator::Fault::Silent);
        QTest::newRow("bad CRC") << int(DriveSimulator::Fault::BadCrc);
        QTest::newRow("exception") << int(DriveSimulator::Fault::Exception);
    }

    void failedReadLeavesRowEmpty()
    {
        QFETCH(int, fault);
        RowPage page;
        InputWidgetEx *row = page.addParamRow(page.layout, m_device->paramMetas().value("G01.02"));
        m_sim.setRegister(0x0020, 55);
        QVERIFY(page.read());
        QCOMPARE(row->value(), 55);
        // The queued fault hits the next request, which is this row's second read, after the first
        // read has shown 55.
        m_sim.queueFault(DriveSimulator::Fault(fault));
        // read() still returns true because the job ends even when the read fails; what matters is
        // the row's state afterwards.
        QVERIFY(page.read());
        QVERIFY(!row->isKnown());
        QCOMPARE(spinOf(row)->text(), QString());
        QVERIFY(!markOf(row)->text().isEmpty());
        m_sim.clearRequests();
        const FormControl::SaveResult saved = page.save();
        QCOMPARE(m_sim.requestCount(), 0);
        // The failed row is reported by name in skipped and not written, so 55 cannot be written
        // back over what the drive now holds.
        QCOMPARE(saved.skipped, QStringList{m_device->paramMetas().value("G01.02").getName()});
    }

    // What the device forgets (another drive, a reload, a factory reset) the
    // rows no longer show: a save writes none of it, and a value set again
    // is written even where it equals the earlier read.
    void forgottenValuesEmptyTheRows()
    {
        RowPage page;
        const QMap<QString, ParamMeta> metas = m_device->paramMetas();
        InputWidgetEx *choice = page.addParamRow(page.layout, metas.value("G01.00"));
        InputWidgetEx *number = page.addParamRow(page.layout, metas.value("G01.02"));
        m_sim.setRegister(0x001E, 3);
        m_sim.setRegister(0x0020, 55);
        // G01.00 is requested first in id order, so the queued refusal hits its read and G01.02
        // still reads 55.
        m_sim.queueFault(DriveSimulator::Fault::Exception);   // G01.00: refused, marked
        QVERIFY(page.read());
        QVERIFY(!markOf(choice)->text().isEmpty());
        QCOMPARE(number->value(), 55);

        // Forgetting empties both rows and also clears the choice row's mark, since what that mark
        // said no longer applies.
        m_device->forgetValues();
        QVERIFY(!choice->isKnown());
        QVERIFY(!number->isKnown());
        QCOMPARE(spinOf(number)->text(), QString());
        QCOMPARE(markOf(choice)->text(), QString());
        m_sim.clearRequests();
        FormControl::SaveResult saved = page.save();
        QCOMPARE(m_sim.requestCount(), 0);
        QCOMPARE(saved.skipped.size(), 2);

        // 55 equals the earlier read, but since that read was forgotten, the save writes it
        // anyway.
        give(number, 55);
        saved = page.save();
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{0x0020, 55}}));
        QCOMPARE(saved.written, 1);
    }

    // The rows' boxes, as a page shows them: the wheel without focus passes
    // on and changes nothing, and gives no focus.
    void rowBoxesTakeNoWheelWithoutFocus()
    {
        RowPage page;
        InputWidgetEx *choice = page.addParamRow(page.layout, record("G09.01", "0x10", "a|b|c"));
        InputWidgetEx *number = page.addParamRow(page.layout, record("G09.02", "0x11", "", 0, 100));
        choice->setValue(1);
        number->setValue(50);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.setFocus();
        for (QWidget *box : {static_cast<QWidget *>(comboOf(choice)), static_cast<QWidget *>(spinOf(number))}) {
            // With StrongFocus the boxes take focus from clicks and Tab but not from the wheel (as
            // WheelFocus would), so a turn over an unfocused box cannot focus it first.
            QCOMPARE(box->focusPolicy(), Qt::StrongFocus);
            box->clearFocus();
            // false means the box left the event to its parent, so the page can scroll instead.
            QVERIFY(!TestWheel::turn(box));
            QVERIFY(!box->hasFocus());
        }
        QCOMPARE(choice->value(), 1);
        QCOMPARE(number->value(), 50);
    }

    void refreshHookRunsWhileHidden()
    {
        RowPage page;
        QVERIFY(!page.isVisible());
        // The page is never shown, and the hook must still run at least once within 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(page.statusCalls >= 1, 10000);
    }

    void wheelChangesNothing()
    {
        // A plain spin box takes the same event: it would have changed.
        QSpinBox plain;
        // The plain box is the control case: the same event changes a QSpinBox even without focus,
        // so unchanged values below come from the boxes themselves.
        plain.setValue(5);
        plain.resize(80, 22);
        sendWheel(&plain);
        QVERIFY(plain.value() != 5);

        // Without focus the boxes pass the wheel on (left to the parent).
        SpinBoxEx spin;
        spin.setValue(5);
        spin.resize(80, 22);
        QVERIFY(!sendWheel(&spin));
        QCOMPARE(spin.value(), 5);

        ComboBoxEx combo;
        combo.addItems({"a", "b", "c"});
        combo.setCurrentIndex(1);
        combo.resize(80, 22);
        QVERIFY(!sendWheel(&combo));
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
        // The window must be active for setFocus to take effect; QTRY_VERIFY then waits until
        // focus has actually arrived before the wheel is sent.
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

    // Text that is no value the box can hold is no value: never the number
    // kept behind it, also once Return or leaving the box has passed.
    void textOutsideRangeIsNoValue_data()
    {
        QTest::addColumn<bool>("readBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("finishKey");
        // "\b" erases the selected text, and Tab moves focus to the second box so that leaving is
        // tested too.
        QTest::newRow("below min, box read") << true << "50" << int(Qt::Key_Return);
        QTest::newRow("below min, never read") << false << "50" << int(Qt::Key_Return);
        QTest::newRow("below min, leaving") << true << "5" << int(Qt::Key_Tab);
        QTest::newRow("emptied") << true << "\b" << int(Qt::Key_Enter);
        QTest::newRow("in range") << true << "300" << int(Qt::Key_Return);
    }

    void textOutsideRangeIsNoValue()
    {
        QFETCH(bool, readBefore);
        QFETCH(QString, typed);
        QFETCH(int, finishKey);
        QWidget window;
        auto *spin = new SpinBoxEx(&window);
        // The range puts 50 and 5 below the minimum, and 300 inside it.
        spin->setRange(200, 5000);
        // A second focusable box gives Tab somewhere to go.
        auto *next = new SpinBoxEx(&window);
        next->move(0, 40);
        if (readBefore)
            spin->setValue(4000);
        else
            spin->setUnknown();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        spin->setFocus();
        QTRY_VERIFY(spin->hasFocus());
        // Selecting everything makes the typed text replace 4000 instead of adding to it.
        spin->selectAll();
        QTest::keyClicks(spin, typed);
        const bool holds = typed == "300";
        // The value is checked before and after the finishing key, because Return or losing focus
        // must not bring back 4000 or clamp to 200.
        QCOMPARE(spin->isKnown(), holds);
        QTest::keyClick(spin, Qt::Key(finishKey));
        if (finishKey == Qt::Key_Tab)
            QTRY_VERIFY(!spin->hasFocus());
        QCOMPARE(spin->isKnown(), holds);
        // After the finishing key, a bare SpinBoxEx shows no text for text that held no value.
        QCOMPARE(spin->text(), holds ? QString("300") : QString());
        if (holds)
            QCOMPARE(spin->value(), 300);
    }

    // What the user types stays as typed. Only a plain whole number inside
    // the limits is a value, written exactly; any other text is no value:
    // nothing written, the row says why, and the save counts it apart.
    void typedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("value");
        QTest::addColumn<int>("written");
        // The range is -1000 to 51200. U+2212 and the full-width minus count as a minus sign and a
        // leading plus is accepted, while separators, blanks, letters and a lone minus are not
        // whole numbers.
        QTest::newRow("above max") << "60000" << false << 0;
        QTest::newRow("at max") << "51200" << true << 51200;
        QTest::newRow("below min") << "-1001" << false << 0;
        QTest::newRow("at min") << "-1000" << true << -1000;
        QTest::newRow("decimal point") << "1.5" << false << 0;
        QTest::newRow("decimal comma") << "1,5" << false << 0;
        QTest::newRow("group separator") << "1,000" << false << 0;
        QTest::newRow("blank between") << "1 000" << false << 0;
        QTest::newRow("letters") << "12a" << false << 0;
        QTest::newRow("minus alone") << "-" << false << 0;
        QTest::newRow("minus sign U+2212") << QString::fromUtf8("\u22125") << true << -5;
        QTest::newRow("full-width minus") << QString::fromUtf8("\uFF0D5") << true << -5;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("emptied") << "\b" << false << 0;
    }

    void typedText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, value);
        QFETCH(int, written);
        // The record is a copy, so changing its Min and Max columns narrows only this page's row.
        ParamMeta meta = m_device->paramMetas().value("G15.01");   // 32 bits, two registers
        meta.m_columns["Min"] = "-1000";
        meta.m_columns["Max"] = "51200";
        RowPage page;
        InputWidgetEx *row = page.addParamRow(page.layout, meta);
        // A known 300 is read first, so the typed text has something to replace, and a refused
        // text must not fall back to it.
        m_sim.setRegister32(0x0011, 300);
        QVERIFY(page.read());
        QCOMPARE(row->value(), 300);
        m_sim.clearRequests();

        // As the keyboard or an input method gives it, character by character.
        QSpinBox *spin = spinOf(row);
        // Selecting everything in the line edit makes the first typed character replace "300".
        spin->findChild<QLineEdit *>()->selectAll();
        for (const QChar c : typed) {
            // ASCII characters go through keyClick, while others are sent as key events that carry
            // only text, the way an input method delivers them.
            if (c.unicode() < 0x80)
                QTest::keyClick(spin, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, spin, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        QTest::keyClick(spin, Qt::Key_Return);
        // "\b" only erases, so the expected text is empty.
        const QString shown = typed == "\b" ? QString() : typed;
        QCOMPARE(row->isKnown(), value);
        if (value) {
            QCOMPARE(row->value(), written);
            QCOMPARE(markOf(row)->text(), QString());
            QCOMPARE(row->typedProblem(), QString());
        } else {
            // As typed, also after Return; marked unless merely emptied.
            QCOMPARE(spinOf(row)->text(), shown);
            // An emptied box is no value but no error, so it gets neither a mark nor a typed
            // problem; any other refused text gets both.
            QCOMPARE(markOf(row)->text().isEmpty(), shown.isEmpty());
            QCOMPARE(row->typedProblem().isEmpty(), shown.isEmpty());
            if (!shown.isEmpty())
                QVERIFY2(markOf(row)->toolTip().contains(shown), qPrintable(markOf(row)->toolTip()));
        }

        const FormControl::SaveResult saved = page.save();
        const QString name = m_device->paramMetas().value("G15.01").getName();
        if (value) {
            // The value is split into two words with the high word first. -1000 is 0xFFFFFC18 as
            // 32 bits, so 0xFFFF goes to 0x0011 and 0xFC18 goes to 0x0012.
            QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{0x0011, quint16(quint32(written) >> 16)},
                                                                  {0x0012, quint16(written & 0xFFFF)}}));
            QCOMPARE(saved.written, 1);
            QCOMPARE(m_sim.reg32(0x0011), written);
        } else {
            QCOMPARE(m_sim.requestCount(), 0);
            QCOMPARE(m_sim.reg32(0x0011), 300);
            // The save keeps the two cases apart: a refused text is listed in invalid, and an
            // emptied box is listed in skipped.
            QCOMPARE(saved.invalid, shown.isEmpty() ? QStringList() : QStringList{name});
            QCOMPARE(saved.skipped, shown.isEmpty() ? QStringList{name} : QStringList());
        }
    }

    // What a typed text is, is one rule: TypedValue's reading, the table's
    // editor, the segment cell and the pages' rows take the same texts as
    // the same values and refuse the same ones; and each shows a value in
    // plain digits that read back as it (also -2147483648).
    void oneRuleForTypedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("kind");    // TypedValue::Kind
        QTest::addColumn<int>("value");   // for a value
        const int lo = std::numeric_limits<int>::min();
        const int hi = std::numeric_limits<int>::max();
        const QString minus(QChar(0x2212));
        const QString wideMinus(QChar(0xFF0D));
        // Both 32-bit limits are accepted with any of the three minus signs. Anything past them is
        // below or above the limit, never wrapped, even with 20 digits.
        QTest::newRow("32-bit Min") << "-2147483648" << lo << hi << int(TypedValue::Value) << lo;
        QTest::newRow("32-bit Min, U+2212") << minus + "2147483648" << lo << hi << int(TypedValue::Value) << lo;
        QTest::newRow("32-bit Min, full-width minus") << wideMinus + "2147483648" << lo << hi
                                                      << int(TypedValue::Value) << lo;
        QTest::newRow("32-bit Max") << "2147483647" << lo << hi << int(TypedValue::Value) << hi;
        QTest::newRow("below 32-bit Min") << "-2147483649" << lo << hi << int(TypedValue::BelowMin) << 0;
        QTest::newRow("above 32-bit Max") << "2147483648" << lo << hi << int(TypedValue::AboveMax) << 0;
        QTest::newRow("more digits than a register") << "99999999999999999999" << lo << hi
                                                     << int(TypedValue::AboveMax) << 0;
        // Separators and blanks inside the number make it not whole, but blanks around it are
        // trimmed: " 12 " reads as 12.
        QTest::newRow("group separators of Min") << "-2,147,483,648" << lo << hi << int(TypedValue::NotWhole) << 0;
        QTest::newRow("plus") << "+5" << 0 << 3000 << int(TypedValue::Value) << 5;
        QTest::newRow("blanks around") << " 12 " << 0 << 3000 << int(TypedValue::Value) << 12;
        QTest::newRow("at Max") << "3000" << 0 << 3000 << int(TypedValue::Value) << 3000;
        QTest::newRow("above Max") << "3001" << 0 << 3000 << int(TypedValue::AboveMax) << 0;
        QTest::newRow("below Min") << "-1" << 0 << 3000 << int(TypedValue::BelowMin) << 0;
        QTest::newRow("16-bit signed Min, U+2212") << minus + "32768" << -32768 << 32767
                                                   << int(TypedValue::Value) << -32768;
        QTest::newRow("decimal point") << "1.5" << 0 << 3000 << int(TypedValue::NotWhole) << 0;
        QTest::newRow("decimal comma") << "1,5" << 0 << 3000 << int(TypedValue::NotWhole) << 0;
        QTest::newRow("blank inside") << "12 000" << 0 << 65535 << int(TypedValue::NotWhole) << 0;
        QTest::newRow("minus alone") << "-" << -10 << 10 << int(TypedValue::NotWhole) << 0;
        // A digit from another script is refused, so only ASCII digits count.
        QTest::newRow("other script's digit") << QString(QChar(0x0663)) << 0 << 10 << int(TypedValue::NotWhole) << 0;
        QTest::newRow("empty") << "" << 0 << 10 << int(TypedValue::Empty) << 0;
    }

    void oneRuleForTypedText()
    {
        QFETCH(QString, text);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, kind);
        QFETCH(int, value);
        // Four readers are compared on the same text and limits, and all of them must agree on
        // whether it is a value and which one.
        const TypedValue typed = TypedValue::read(text, min, max);
        QCOMPARE(int(typed.kind()), kind);
        const bool isValue = kind == TypedValue::Value;
        if (isValue)
            QCOMPARE(typed.value(), value);
        int tableValue = 0;
        // ParamSpinBox::problem returns an empty text exactly when the text is a value, and then
        // stores that value through the pointer.
        QCOMPARE(ParamSpinBox::problem(text, min, max, &tableValue).isEmpty(), isValue);
        if (isValue)
            QCOMPARE(tableValue, value);
        const SegmentSpinBox::Reading cell = SegmentSpinBox::read(text, min, max);
        QCOMPARE(cell.kind == SegmentSpinBox::Text::Value, isValue);
        // Only the segment reader's Empty kind is compared with TypedValue's, since the other
        // readers only say whether the text is a value.
        QCOMPARE(cell.kind == SegmentSpinBox::Text::Empty, kind == TypedValue::Empty);
        if (isValue)
            QCOMPARE(int(cell.value), value);

        ParamSpinBox table;
        SegmentSpinBox segment;
        InputSpinBoxWidget row;
        row.setRange(min, max);
        // The row's inner box is a SpinBoxEx, so it is tested in the same loop as the table and
        // segment boxes.
        SpinBoxEx *rowBox = row.findChild<SpinBoxEx *>();
        QVERIFY(rowBox);
        for (SpinBoxEx *box : {static_cast<SpinBoxEx *>(&table), static_cast<SpinBoxEx *>(&segment), rowBox}) {
            box->setRange(min, max);
            // A value shows as plain digits that read back.
            box->setValue(min);
            // The minimum shows in plain digits; for the 32-bit rows that is "-2147483648", with
            // an ASCII minus and no separators, so it reads back as the same value.
            QCOMPARE(box->text(), QString::number(min));
            QVERIFY(box->isKnown());
            // The text is set directly on the line edit, so no key handling or validator runs
            // before isKnown is checked.
            box->findChild<QLineEdit *>()->setText(text);
            QCOMPARE(box->isKnown(), isValue);
            if (isValue) {
                // Committing the text turns " 12 " into "12", "+5" into "5", and U+2212 followed
                // by "2147483648" into "-2147483648".
                box->interpretText();
                QCOMPARE(box->value(), value);
                QCOMPARE(box->text(), QString::number(value));
            }
        }
    }

    void cleanupTestCase()
    {
        // The simulator started in initTestCase is stopped once every test has run.
        m_sim.stop();
    }
};

DRIVE_TEST_MAIN(tst_InputWidgets)
#include "tst_InputWidgets.moc"

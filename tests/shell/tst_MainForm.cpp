// The serial test form: opens its port at 115200 8N1, tells the outcome, and
// releases the port when it goes.

#include "MainForm.h"
#include "TestGuard.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QSerialPort>
#include <QVBoxLayout>
#include <QtTest/QtTest>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The controlling side of a pseudo-terminal; the form opens the other side.
class Pty
{
public:
    Pty()
    {
        m_fd = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_fd >= 0 && (grantpt(m_fd) != 0 || unlockpt(m_fd) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Pty()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0; }
    QString portPath() const { return QString::fromLocal8Bit(ptsname(m_fd)); }
    // The line settings of the port side (a pty's two ends share them).
    bool lineSettings(termios *t) const { return tcgetattr(m_fd, t) == 0; }

private:
    int m_fd = -1;
};

} // namespace

class tst_MainForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestGuard::install(); }

    void fixedPortMissing()
    {
        QCOMPARE(QString::fromLatin1(MainForm::PortName), QStringLiteral("COM2"));
        // QSerialPort takes a bare name as a device under /dev; never touch a
        // real device from a test.
        const QString location = QStringLiteral("/dev/COM2");
        if (QFileInfo::exists(location) || QFileInfo(location).isSymLink())
            QSKIP("/dev/COM2 exists on this machine");

        MainForm form;
        QVERIFY(!form.portOpen());
        QCOMPARE(form.portError(), int(QSerialPort::DeviceNotFoundError));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Form"));
        auto *grid = form.findChild<QGridLayout *>("gridLayout");
        QVERIFY(grid);
        QCOMPARE(grid->columnStretch(0), 1);
        QCOMPARE(grid->columnStretch(1), 3);
        QCOMPARE(grid->itemAtPosition(0, 0)->widget()->objectName(), QStringLiteral("verticalWidget"));
        QCOMPARE(grid->itemAtPosition(0, 1)->widget()->objectName(), QStringLiteral("widget"));
        QCOMPARE(form.findChild<QVBoxLayout *>("verticalLayout")->spacing(), 3);
    }

    void opensAndReleases()
    {
        Pty pty;
        QVERIFY(pty.isValid());
        const QString path = pty.portPath();

        auto *form = new MainForm(path);
        QVERIFY(form->portOpen());
        QCOMPARE(form->portError(), int(QSerialPort::NoError));

        termios t;
        QVERIFY(pty.lineSettings(&t));
        QCOMPARE(cfgetospeed(&t), speed_t(B115200));
        QCOMPARE(cfgetispeed(&t), speed_t(B115200));
        QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));

        {
            QSerialPort other(path);
            QVERIFY2(!other.open(QIODevice::ReadWrite), "the form holds its port");
        }
        delete form;
        QSerialPort other(path);
        QVERIFY2(other.open(QIODevice::ReadWrite), qPrintable(other.errorString()));
    }
};

DRIVE_TEST_MAIN(tst_MainForm)
#include "tst_MainForm.moc"

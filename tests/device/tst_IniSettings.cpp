// Settings file accessor and the device object's language choice.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include "DeviceBase.h"
#include "IniSettings.h"
#include "PublicInfo.h"
#include "StatusThread.h"
#include "TestGuard.h"

namespace {

// Every DeviceBase test goes through this path: the device's settings file sits beside the test
// executable, which is where firstStartWritesChinese finds the file the device wrote.
QString setupPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/setup.ini");
}

void removeSetup()
{
    QFileInfo info(setupPath());
    // setup.ini may be a directory left by unusableSettingsFileFallsBackToChinese, which
    // QFile::remove cannot delete, so the next test's device would not see a first start.
    if (info.isDir())
        QDir(setupPath()).removeRecursively();
    else
        QFile::remove(setupPath());
}

// The poller is not under test here; keep it off the link.
void quietPoller(DeviceBase *dev)
{
    // Stop the thread, then wait at most 10 s for it to finish, so that no polling runs while the
    // test checks the device's fields.
    if (dev->m_statusThread) {
        dev->m_statusThread->stop();
        dev->m_statusThread->wait(10000);
    }
}

class LanguageChangeCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Counts only LanguageChange events aimed at the application object. The QTRY in
        // switchStoresAndReloadsInstalledTranslator spins the event loop, so posted events reach
        // this filter.
        if (watched == qApp && event->type() == QEvent::LanguageChange)
            ++count;
        // Returning false passes the event on, so the counter only watches.
        return false;
    }
};

} // namespace

class tst_IniSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestGuard::install(); }
    // Runs after every test function and every data row, so each DeviceBase starts with no stored
    // language unless the test writes one first.
    void cleanup() { removeSetup(); }

    void writeIsVisibleToOtherAccessors();
    void missingFileAndKeyReadEmpty();
    void unusablePathIsSilent();

    void firstStartWritesChinese();
    void storedLanguageChoosesFile_data();
    void storedLanguageChoosesFile();
    void unusableSettingsFileFallsBackToChinese();
    void switchStoresAndReloadsInstalledTranslator();
};

void tst_IniSettings::writeIsVisibleToOtherAccessors()
{
    QTemporaryDir dir;
    // The doubled separator must still name the same file that the QFile check below opens.
    const QString path = QString("%1//%2").arg(dir.path(), "setup.ini");
    IniSettings(path).write("SerialPort/PortName", "/dev/pts/9");
    IniSettings(path).write("SerialPort/Baudrate", "115200");
    // A second accessor, as another part of the program would hold it.
    IniSettings other(path);
    QCOMPARE(other.read("SerialPort/PortName"), QString("/dev/pts/9"));
    QCOMPARE(other.read("SerialPort/Baudrate"), QString("115200"));
    IniSettings(path).write("SerialPort/Baudrate", "9600");
    // `other` existed before this write and still sees 9600, so a read must not answer from what
    // the accessor held when it was built.
    QCOMPARE(other.read("SerialPort/Baudrate"), QString("9600"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("[SerialPort]"));
    QVERIFY(text.contains("Baudrate=9600"));
}

void tst_IniSettings::missingFileAndKeyReadEmpty()
{
    QTemporaryDir dir;
    IniSettings missing(dir.filePath("none.ini"));
    QVERIFY(missing.read("Language/Text").isEmpty());
    // A read of an absent file gives an empty string and must not create the file.
    QVERIFY(!QFile::exists(dir.filePath("none.ini")));

    // Junk lines do not disturb the keys that are there.
    QFile junk(dir.filePath("junk.ini"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // Control bytes, an unclosed section header and a line with no key come before a valid
    // [SerialPort] section. SlaveId must still read as "abc", and the absent PortName must read as
    // empty.
    junk.write("\x01\x02garbage\n[Language\nText=en\n=\n[SerialPort]\nSlaveId=abc\n");
    junk.close();
    IniSettings settings(junk.fileName());
    QVERIFY(settings.read("SerialPort/PortName").isEmpty());
    QCOMPARE(settings.read("SerialPort/SlaveId"), QString("abc"));
}

void tst_IniSettings::unusablePathIsSilent()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A parent that is a plain file: nothing can be created below it.
    IniSettings settings(dir.filePath("file/setup.ini"));
    QString why;
    // The failure shows up only in the return value and the reason text. The read after it is
    // empty.
    QVERIFY(!settings.write("Language/Text", "en", &why));
    QVERIFY(!why.isEmpty());
    QVERIFY(settings.read("Language/Text").isEmpty());
}

void tst_IniSettings::firstStartWritesChinese()
{
    removeSetup();
    DeviceBase dev;
    quietPoller(&dev);
    QCOMPARE(dev.languageText, QString("cn"));
    QCOMPARE(dev.translateFile, QString(":/tr_zh.qm"));
    // A null translator pointer means the constructor chose a file but installed nothing.
    QVERIFY(!dev.m_translator);

    QFile file(setupPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("[Language]") && text.contains("Text=cn"), text.constData());
}

void tst_IniSettings::storedLanguageChoosesFile_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("file");
    QTest::newRow("en") << "en" << ":/tr_en.qm";
    QTest::newRow("cn") << "cn" << ":/tr_zh.qm";
    // Only the exact lower-case "cn" selects the Chinese file. Any other code, whatever its case,
    // gets the English one.
    QTest::newRow("upper CN is not Chinese") << "CN" << ":/tr_en.qm";
    QTest::newRow("unknown code") << "de" << ":/tr_en.qm";
}

void tst_IniSettings::storedLanguageChoosesFile()
{
    QFETCH(QString, stored);
    QFETCH(QString, file);
    IniSettings(setupPath()).write("Language/Text", stored);
    DeviceBase dev;
    quietPoller(&dev);
    QCOMPARE(dev.languageText, stored);
    QCOMPARE(dev.translateFile, file);
    // A stored code is left as it is.
    QCOMPARE(IniSettings(setupPath()).read("Language/Text"), stored);
}

void tst_IniSettings::unusableSettingsFileFallsBackToChinese()
{
    // setup.ini as a directory: neither readable nor writable as a file.
    removeSetup();
    // mkpath makes setup.ini a directory, so reads find nothing and writes fail.
    QVERIFY(QDir().mkpath(setupPath()));
    DeviceBase dev;
    quietPoller(&dev);
    QCOMPARE(dev.languageText, QString("cn"));
    QCOMPARE(dev.translateFile, QString(":/tr_zh.qm"));
    dev.languageText = "en";
    dev.saveLanguage();   // lost silently
    // The failed save still switches translateFile, so the device's choice and the file on disk
    // disagree from here on.
    QCOMPARE(dev.translateFile, QString(":/tr_en.qm"));
    QVERIFY(QFileInfo(setupPath()).isDir());
}

void tst_IniSettings::switchStoresAndReloadsInstalledTranslator()
{
    IniSettings(setupPath()).write("Language/Text", "en");
    DeviceBase dev;
    quietPoller(&dev);
    QCOMPARE(dev.translateFile, QString(":/tr_en.qm"));

    // As start-up does it: load the device's choice, then install.
    QTranslator translator;
    QVERIFY(translator.load(dev.translateFile));
    dev.m_translator = &translator;
    qApp->installTranslator(&translator);

    LanguageChangeCounter counter;
    qApp->installEventFilter(&counter);

    dev.languageText = "cn";
    dev.saveLanguage();
    QCOMPARE(IniSettings(setupPath()).read("Language/Text"), QString("cn"));
    QCOMPARE(dev.translateFile, QString(":/tr_zh.qm"));
    // The same QTranslator object now reports the Chinese file: saveLanguage reloads the
    // translator that m_translator points to, in place.
    QCOMPARE(translator.filePath(), QString(":/tr_zh.qm"));
    QTRY_VERIFY_WITH_TIMEOUT(counter.count > 0, 5000);

    dev.languageText = "en";
    dev.saveLanguage();
    QCOMPARE(IniSettings(setupPath()).read("Language/Text"), QString("en"));
    QCOMPARE(translator.filePath(), QString(":/tr_en.qm"));

    qApp->removeEventFilter(&counter);
    qApp->removeTranslator(&translator);
    // dev was declared before translator, so it is destroyed after it. Clearing the pointer leaves
    // dev with no pointer to a destroyed translator.
    dev.m_translator = nullptr;
}

DRIVE_TEST_MAIN(tst_IniSettings)
#include "tst_IniSettings.moc"

// The drive information page: identity labels, version texts, drive types,
// and the model table built from the option list of G20.01 in the language
// of the moment.

#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "DriverForm.h"
#include "PublicInfo.h"
#include "TestGuard.h"

#include <QLabel>
#include <QTranslator>
#include <QtTest/QtTest>

#include <memory>

namespace {

// The labels are in the same order as the six values setIdentity writes, which
// retranslateKeepsValues relies on.
const char *const kValueLabels[] = {"lbl_version", "lbl_drivertype", "lbl_driverno",
                                    "lbl_hardver", "lbl_softver", "lbl_nstdver"};

QString label(DriverForm &f, const char *name)
{
    return f.findChild<QLabel *>(name)->text();
}

} // namespace

class tst_DriverForm : public QObject
{
    Q_OBJECT

private:
    DeviceBase *m_device = nullptr;
    QString m_g20Options;

    // The values are written to m_deviceInfo in the order version, type, model, hardware,
    // software, custom, and the info is then marked known; retranslateKeepsValues overrides that
    // flag afterwards.
    void setIdentity(int version, int type, int model, int hard, int soft, int custom)
    {
        const int values[6] = {version, type, model, hard, soft, custom};
        for (int i = 0; i < 6; ++i)
            m_device->m_deviceInfo[i] = values[i];
        m_device->m_deviceInfoKnown = true;
    }

    // Installs a catalogue for the current test; removed by cleanup().
    std::unique_ptr<QTranslator> m_translator;
    void useCatalogue(const QString &file)
    {
        // The previous translator is removed before it is replaced, so at most one catalogue of
        // this test is installed at a time.
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset(new QTranslator);
        QVERIFY(m_translator->load(file));
        QCoreApplication::installTranslator(m_translator.get());
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        // The same device is stored here and in PublicInfo::m_device; each test below changes its
        // fields in place.
        m_device = new Device_VQ1();
        PublicInfo::m_device = m_device;
        // The original G20.01 option list is kept so that init() can restore it after
        // optionItemsCutByPosition replaces it.
        m_g20Options = m_device->m_paramMetas["G20.01"].m_columns.value("Options");
        QVERIFY(!m_g20Options.isEmpty());
    }

    void init()
    {
        // Every test starts in Chinese with no drive info known, which is why the expected texts
        // default to Chinese.
        m_device->languageText = "cn";
        m_device->m_deviceInfoKnown = false;
        m_device->m_paramMetas["G20.01"].m_columns["Options"] = m_g20Options;
    }

    void cleanup()
    {
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }

    void formBeforeRefresh()
    {
        DriverForm form;
        // No catalogue is installed yet, so the title and captions appear in the form's own
        // Chinese.
        QCOMPARE(form.windowTitle(), QStringLiteral("驱动器信息"));
        // No drive has answered yet: no value, not the form's placeholder.
        for (const char *name : kValueLabels)
            QCOMPARE(label(form, name), QString());
        QCOMPARE(label(form, "label_9"), QStringLiteral("驱动器型号"));
        QCOMPARE(form.maximumWidth(), 500);
    }

    void versionText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        // The high twelve bits give the major number and the low four the minor: 0x0123 splits
        // into 0x012 = 18 and 3, and 0xFFFF into 4095 and 15.
        QTest::newRow("0x0012") << 0x0012 << "V1.2";
        QTest::newRow("0x0123") << 0x0123 << "V18.3";
        QTest::newRow("0xFFFF") << 0xFFFF << "V4095.15";
        QTest::newRow("0") << 0 << "V0.0";
    }

    void versionText()
    {
        QFETCH(int, value);
        QFETCH(QString, text);
        DriverForm form;
        QString result;
        // showVersion is reached through the meta-object, so it has to stay invokable with a
        // ushort argument and a QString result.
        QVERIFY(QMetaObject::invokeMethod(&form, "showVersion", Q_RETURN_ARG(QString, result),
                                          Q_ARG(ushort, ushort(value))));
        QCOMPARE(result, text);
    }

    void showDeviceInfo()
    {
        DriverForm form;
        // Type 1 shows as a stepper, and model 0x0304 is looked up in the G20.01 list of the
        // current language.
        setIdentity(18, 1, 0x0304, 0x0012, 0x0123, 0xFFFF);
        form.showDeviceInfo();
        // The version number is a plain number, the three versions are not.
        QCOMPARE(label(form, "lbl_version"), QStringLiteral("18"));
        QCOMPARE(label(form, "lbl_drivertype"), QStringLiteral("步进驱动器"));
        QCOMPARE(label(form, "lbl_driverno"), QStringLiteral("T638L-N"));
        QCOMPARE(label(form, "lbl_hardver"), QStringLiteral("V1.2"));
        QCOMPARE(label(form, "lbl_softver"), QStringLiteral("V18.3"));
        QCOMPARE(label(form, "lbl_nstdver"), QStringLiteral("V4095.15"));
    }

    void typeAndModel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QString>("modelText");
        QTest::newRow("stepper T614") << 1 << 0x0101 << "步进驱动器" << "T614";
        QTest::newRow("brushless P73-N") << 2 << 0x0403 << "无刷驱动器" << "P73-N";
        QTest::newRow("servo, table from construction") << 3 << 0x0305 << "伺服驱动器" << "T73-N";
        QTest::newRow("undefined type") << 0 << 0x0202 << "未定义驱动器" << "P46";
        // Type 0 and any type above 3 both fall to the undefined text, while the model is still
        // looked up.
        QTest::newRow("type beyond 3") << 0xFFFF << 0x0202 << "未定义驱动器" << "P46";
        // A model that has no entry in the list, including 0, shows the undefined-model text and
        // not an empty label.
        QTest::newRow("unknown model") << 1 << 0x0999 << "步进驱动器" << "未定义型号";
        QTest::newRow("model 0") << 1 << 0 << "步进驱动器" << "未定义型号";
    }

    void typeAndModel()
    {
        QFETCH(int, type);
        QFETCH(int, model);
        QFETCH(QString, typeText);
        QFETCH(QString, modelText);
        DriverForm form;
        setIdentity(1, type, model, 0, 0, 0);
        form.showDeviceInfo();
        QCOMPARE(label(form, "lbl_drivertype"), typeText);
        QCOMPARE(label(form, "lbl_driverno"), modelText);
    }

    void modelTableKeepsItsLanguage()
    {
        useCatalogue(":/tr_en.qm");
        // Built in English: the catalogue has no English list for G20.01, so
        // its Chinese list names the models (the drive's own names).
        m_device->languageText = "en";
        // The form's model table is built in the language in effect when it first shows device
        // info, here English.
        DriverForm english;
        setIdentity(1, 1, 0x0101, 0, 0, 0);
        english.showDeviceInfo();
        QCOMPARE(label(english, "lbl_drivertype"), QStringLiteral("Stepper Drive"));
        QCOMPARE(label(english, "lbl_driverno"), QStringLiteral("T614"));

        // Back in Chinese, type 3 does not rebuild the table, types 1 and 2 do.
        m_device->languageText = "cn";
        // Language changes after that first call do not rebuild the table: types 3 and 2 still
        // give T614.
        setIdentity(1, 3, 0x0101, 0, 0, 0);
        english.showDeviceInfo();
        QCOMPARE(label(english, "lbl_driverno"), QStringLiteral("T614"));
        setIdentity(1, 2, 0x0101, 0, 0, 0);
        english.showDeviceInfo();
        QCOMPARE(label(english, "lbl_driverno"), QStringLiteral("T614"));

        // Built in Chinese: the Chinese models stay after a switch to English.
        DriverForm chinese;
        m_device->languageText = "en";
        setIdentity(1, 1, 0x0302, 0, 0, 0);
        chinese.showDeviceInfo();
        QCOMPARE(label(chinese, "lbl_driverno"), QStringLiteral("T638-N"));
    }

    void optionItemsCutByPosition()
    {
        // Seven characters: a number, a minus sign and no model. A later item
        // with the same number replaces an earlier one.
        m_device->m_paramMetas["G20.01"].m_columns["Options"] =
                "0x0105-|0x0106-X|0106-Y|0x0107-A|0x0107-B|junk";
        DriverForm form;
        setIdentity(1, 3, 0x0105, 0, 0, 0);
        form.showDeviceInfo();
        QCOMPARE(label(form, "lbl_driverno"), QStringLiteral("未定义型号"));
        setIdentity(1, 3, 0x0106, 0, 0, 0);
        form.showDeviceInfo();
        QCOMPARE(label(form, "lbl_driverno"), QStringLiteral("X"));
        setIdentity(1, 3, 0x0107, 0, 0, 0);
        form.showDeviceInfo();
        QCOMPARE(label(form, "lbl_driverno"), QStringLiteral("B"));
    }

    // A language switch shows the captions and what is known in the new
    // language, and leaves the labels empty while nothing is known.
    void retranslateKeepsValues_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("values");
        // The rows where nothing is known expect all six value labels to be empty.
        const QStringList none{"", "", "", "", "", ""};
        QTest::newRow("en") << ":/tr_en.qm" << true << "Driver Information" << "Hardware Ver"
                            << QStringList{"18", "Stepper Drive", "T614", "V1.2", "V1.2", "V1.2"};
        QTest::newRow("zh") << ":/tr_zh.qm" << true << "驱动器信息" << "硬件版本"
                            << QStringList{"18", "步进驱动器", "T614", "V1.2", "V1.2", "V1.2"};
        QTest::newRow("en, nothing known") << ":/tr_en.qm" << false << "Driver Information"
                                           << "Hardware Ver" << none;
        QTest::newRow("zh, nothing known") << ":/tr_zh.qm" << false << "驱动器信息" << "硬件版本"
                                           << none;
    }

    void retranslateKeepsValues()
    {
        QFETCH(QString, catalogue);
        QFETCH(bool, known);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QFETCH(QStringList, values);
        DriverForm form;
        // Hardware, software and custom versions are all 0x12, so each shows as V1.2.
        setIdentity(18, 1, 0x0101, 0x12, 0x12, 0x12);
        // This overrides the known flag that setIdentity just set, for the "nothing known" rows.
        m_device->m_deviceInfoKnown = known;
        form.showDeviceInfo();
        // The catalogue is installed only after showDeviceInfo, so retranslateUi has to render
        // both the captions and the values again in the new language.
        useCatalogue(catalogue);
        form.retranslateUi();
        QCOMPARE(form.windowTitle(), title);
        QCOMPARE(label(form, "label_5"), caption);
        QStringList shown;
        for (const char *name : kValueLabels)
            shown << label(form, name);
        QCOMPARE(shown, values);
    }
};

DRIVE_TEST_MAIN(tst_DriverForm)
#include "tst_DriverForm.moc"

#include "DeviceBase.h"
#include "PerfCounter.h"
#include "PublicInfo.h"

#include <QApplication>
#include <QDebug>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QTextCodec>
#include <QThread>
#include <QTranslator>

// The drive family is fixed when the program is built.
#if defined(DRIVE_FAMILY_VQR)
#include "Device_VQR.h"
#include "MainWindow_VQR.h"
typedef Device_VQR FamilyDevice;
typedef MainWindow_VQR FamilyWindow;
#elif defined(DRIVE_FAMILY_WHD)
#include "Device_WHD.h"
#include "MainWindow_WHD.h"
typedef Device_WHD FamilyDevice;
typedef MainWindow_WHD FamilyWindow;
#else
#include "Device_VQ1.h"
#include "MainWindow_VQ1.h"
typedef Device_VQ1 FamilyDevice;
typedef MainWindow_VQ1 FamilyWindow;
#endif

int main(int argc, char *argv[])
{
    // The diagnostics would bury what a user started from a terminal needs
    // to read: off unless asked for with QT_LOGGING_RULES="*.debug=true",
    // which Qt applies over these rules. Warnings stay on.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    QApplication a(argc, argv);

    // The catalogues and the user's CSV files are read and written in the
    // system code page, where the platform has one by that name.
    if (QTextCodec *codec = QTextCodec::codecForName("System"))
        QTextCodec::setCodecForLocale(codec);

    const QMetaEnum types = QMetaEnum::fromType<DeviceBase::DevicType>();
    for (int i = 0; i < types.keyCount(); ++i)
        qDebug() << types.valueToKey(i);

    PublicInfo::m_headerList = PublicInfo::columnNames();

    DeviceBase *device = new FamilyDevice();
    PublicInfo::m_device = device;

    // Built before the translator is installed: the window retranslates
    // itself when it is first shown.
    FamilyWindow *w = new FamilyWindow(nullptr);

    qDebug() << "PublicInfo::m_device->translateFile" << device->translateFile;
    QTranslator translator;
    translator.load(device->translateFile);
    device->m_translator = &translator;
    a.installTranslator(&translator);
    device->loadQtCatalogue();

    PerfCounter *counter = new PerfCounter();
    counter->start();
    QThread::msleep(1000);
    qDebug() << "定时精度测试" << double(counter->elapsedSeconds());

    w->show();
    return a.exec();
}

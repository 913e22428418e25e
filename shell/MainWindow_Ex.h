#ifndef MAINWINDOW_EX_H
#define MAINWINDOW_EX_H

#include <QList>
#include <QMainWindow>
#include <QString>

#include "Node.h"

class DriverForm;
class LeftMenuWidget;
class ParamsView;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class SegmentsForm;
class SerialSetting;

// Base of every family main window: the serial settings read from setup.ini,
// the tool-bar commands and the drive sequences behind them, the connection
// and communication labels, the page sub-windows, and the Modbus monitor and
// About windows. The families fill in the five hooks.
class MainWindow_Ex : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow_Ex(QWidget *parent = nullptr);

    QAction *m_actionConnect = nullptr;
    QAction *m_actionDisconnect = nullptr;
    QAction *m_actionReadflash = nullptr;
    QAction *m_actionSaveflash = nullptr;
    QAction *m_actionResetflash = nullptr;
    QString m_portName;
    qint32 m_baudrate = 0;
    quint16 m_slaveId = 0;
    QLabel *m_connectLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    // Index = page kind (Node::m_type).
    QList<QMdiSubWindow *> m_subWindows;
    SerialSetting *m_serialSetting = nullptr;
    ParamsView *m_paramsView = nullptr;
    DriverForm *m_driverForm = nullptr;
    SegmentsForm *m_segmentsForm = nullptr;
    LeftMenuWidget *m_leftMenu = nullptr;

    // The drive's command register for the power-down commands.
    static const quint16 CommandRegister = 0x0006;

protected slots:
    virtual QToolBar *initToolBar();
    virtual void initSubWindow();
    virtual void initLeftWidget();
    virtual void accepted(Node node);
    virtual void updateStatus();

    void recv_status(bool connected);
    void threadfinished();
    void triggered_Connect(bool checked);
    void triggered_Disconnect(bool checked);
    void triggered_readflash(bool checked);
    void triggered_saveflash(bool checked);
    void triggered_resetflash(bool checked);
    void triggered_clearpos(bool checked);
    void triggered_clearalm(bool checked);
    void recv_finished(QString portName);
    void on_actionModbus_triggered();
    void on_actionAbout_triggered();

protected:
    // The three "SerialPort" keys of setup.ini into m_portName, m_baudrate, m_slaveId.
    void readSerialSettings();
    // Every command result: an information box with one OK button.
    void showResult(const QString &text);
    // Adds a page to the document area as a sub-window and appends it to
    // m_subWindows. Closing the sub-window (its tab, Ctrl+F4) only hides it:
    // the window keeps using its pages.
    QMdiSubWindow *addPage(QMdiArea *area, QWidget *page);
    // Brings the sub-window of a page kind to the front, showing it again
    // when it was closed. A kind without a sub-window is ignored.
    void activatePage(QMdiArea *area, int kind);
};

#endif // MAINWINDOW_EX_H

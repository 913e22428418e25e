/*
 * Opens a serial port by itself at construction, at 115200 baud 8N1 with no flow control, logs
 * whether the open worked, and closes it at destruction; portOpen and portError read back the
 * outcome.
 */
#include "MainForm.h"
#include "ui_MainForm.h"

#include <QDebug>
#include <QSerialPort>

const char *const MainForm::PortName = "COM2";

MainForm::MainForm(QWidget *parent)
    : MainForm(QString::fromLatin1(PortName), parent)
{
}

MainForm::MainForm(const QString &portName, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MainForm)
    , m_serialPort(new QSerialPort)
{
    ui->setupUi(this);

    m_serialPort->setPortName(portName);
    m_serialPort->setBaudRate(QSerialPort::Baud115200, QSerialPort::AllDirections);
    m_serialPort->setDataBits(QSerialPort::Data8);
    m_serialPort->setFlowControl(QSerialPort::NoFlowControl);
    m_serialPort->setStopBits(QSerialPort::OneStop);
    m_serialPort->setParity(QSerialPort::NoParity);

    // A failed open is neither thrown nor retried: the form stays up with the port closed, and the
    // error stays on the port for portError.
    const bool opened = m_serialPort->open(QIODevice::ReadWrite);
    qDebug() << "连接状态：" << opened;
    qDebug() << "连接错误：" << m_serialPort->error();
}

bool MainForm::portOpen() const
{
    return m_serialPort->isOpen();
}

int MainForm::portError() const
{
    return m_serialPort->error();
}

MainForm::~MainForm()
{
    // Release the port so that another program (or the drive link) can take it.
    if (m_serialPort->isOpen())
        m_serialPort->close();
    delete m_serialPort;
    delete ui;
}

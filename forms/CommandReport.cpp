#include "CommandReport.h"

#include <QMessageBox>

#include "PublicInfo.h"

QString CommandReport::failureText(const QString &command, DeviceBase::WriteOutcome outcome)
{
    switch (outcome) {
    case DeviceBase::WriteAcknowledged:
        return QString();
    case DeviceBase::WriteRefused:
        return tr("“%1”失败：驱动器拒绝了该命令").arg(command);
    case DeviceBase::WriteUnanswered:
        return tr("“%1”失败：驱动器没有应答，命令可能已经执行").arg(command);
    case DeviceBase::WriteBusy:
        return tr("“%1”未发送：通讯正在被示波器使用").arg(command);
    case DeviceBase::WriteNotConnected:
        return tr("“%1”未发送：未连接驱动器").arg(command);
    case DeviceBase::WriteUnavailable:
        return tr("“%1”不适用于此驱动器，未发送").arg(command);
    }
    return QString();
}

DeviceBase::WriteOutcome CommandReport::linkOutcome()
{
    const DeviceBase *device = PublicInfo::m_device;
    if (!device || !device->m_connected)
        return DeviceBase::WriteNotConnected;
    if (device->m_modbusBusy)
        return DeviceBase::WriteBusy;
    return DeviceBase::WriteAcknowledged;
}

bool CommandReport::linkFree()
{
    return linkOutcome() == DeviceBase::WriteAcknowledged;
}

QString CommandReport::linkProblem()
{
    switch (linkOutcome()) {
    case DeviceBase::WriteNotConnected:
        return tr("未连接驱动器");
    case DeviceBase::WriteBusy:
        return tr("通讯正在被示波器使用");
    default:
        return QString();
    }
}

QString CommandReport::linkBlocked(const QString &command)
{
    return failureText(command, linkOutcome());
}

bool CommandReport::linkReady(QWidget *parent, const QString &title, const QString &command)
{
    const QString why = linkBlocked(command);
    if (why.isEmpty())
        return true;
    show(parent, title, why);
    return false;
}

bool CommandReport::check(QWidget *parent, const QString &title, const QString &command,
                          DeviceBase::WriteOutcome outcome)
{
    if (outcome == DeviceBase::WriteAcknowledged)
        return true;
    show(parent, title, failureText(command, outcome));
    return false;
}

void CommandReport::show(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

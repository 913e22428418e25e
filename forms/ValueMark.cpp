#include "ValueMark.h"

#include <QVariant>
#include <QWidget>

namespace {
const char kProperty[] = "valueMark";
const char kYellow[] = "background-color: rgb(255, 255, 0);";
} // namespace

void ValueMark::set(QWidget *editor, const QString &reason)
{
    editor->setProperty(kProperty, true);
    editor->setStyleSheet(QLatin1String(kYellow));
    editor->setToolTip(reason);
}

void ValueMark::clear(QWidget *editor)
{
    if (!isSet(editor))
        return;
    editor->setProperty(kProperty, false);
    editor->setStyleSheet(QString());
    editor->setToolTip(QString());
}

bool ValueMark::isSet(const QWidget *editor)
{
    return editor->property(kProperty).toBool();
}

QString ValueMark::readFailed()
{
    return tr("读取失败");
}

QString ValueMark::notConnected()
{
    return tr("未连接驱动器");
}

QString ValueMark::notSent()
{
    return tr("未发送");
}

QString ValueMark::outOfRange(qint64 value, int min, int max)
{
    return tr("驱动器的值 %1 超出范围 %2..%3").arg(value).arg(min).arg(max);
}

QString ValueMark::notInList(int value)
{
    return tr("驱动器的值 %1 不在列表中").arg(value);
}

#include "CommandReport.h"

#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QSpacerItem>
#include <QStringList>
#include <QVariant>

#include "PublicInfo.h"

#include <algorithm>

namespace {

// Beside its title a window's title bar holds the window's icon and buttons,
// which Qt's own sizing of a message box does not allow for: a short text
// ("操作完成") would leave the title elided.
const int kTitleBarRoom = 150;

void fitTitle(QMessageBox *box)
{
    auto *layout = qobject_cast<QGridLayout *>(box->layout());
    if (!layout)
        return;
    // Title bars commonly show the title bold and a little larger.
    QFont bold = box->font();
    bold.setBold(true);
    const int width = int(QFontMetrics(bold).horizontalAdvance(box->windowTitle()) * 1.2) + kTitleBarRoom;
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

} // namespace

QString CommandReport::failureText(const QString &command, DeviceBase::WriteOutcome outcome)
{
    // Quoted as a name: without the blanks a button's text may carry.
    const QString name = command.trimmed();
    switch (outcome) {
    case DeviceBase::WriteAcknowledged:
        return QString();
    case DeviceBase::WriteRefused:
        return tr("“%1”失败：驱动器拒绝了该命令").arg(name);
    case DeviceBase::WriteUnanswered:
        return tr("“%1”失败：驱动器没有应答，命令可能已经执行").arg(name);
    case DeviceBase::WriteBusy:
        return tr("“%1”未发送：通讯正在被示波器使用").arg(name);
    case DeviceBase::WriteNotConnected:
        return tr("“%1”未发送：未连接驱动器").arg(name);
    case DeviceBase::WriteUnavailable:
        return tr("“%1”不适用于此驱动器，未发送").arg(name);
    case DeviceBase::WriteNotSent:
        return tr("“%1”未发送：驱动器没有应答之前的请求，或连接正在断开").arg(name);
    case DeviceBase::WriteCutByStop:
        return tr("“%1”未发送：停止命令优先发送").arg(name);
    }
    return QString();
}

bool CommandReport::notSent(DeviceBase::WriteOutcome outcome)
{
    switch (outcome) {
    case DeviceBase::WriteBusy:
    case DeviceBase::WriteNotConnected:
    case DeviceBase::WriteUnavailable:
    case DeviceBase::WriteNotSent:
    case DeviceBase::WriteCutByStop:
        return true;
    case DeviceBase::WriteAcknowledged:
    case DeviceBase::WriteRefused:
    case DeviceBase::WriteUnanswered:
        break;
    }
    return false;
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

QString CommandReport::fileNotSaved(const QString &fileName, const QString &reason, bool earlierKept)
{
    QStringList lines;
    lines << tr("文件未保存：%1").arg(QDir::toNativeSeparators(QDir::cleanPath(fileName)));
    lines << tr("原因：%1").arg(reason.isEmpty() ? tr("原因不明") : reason);
    if (earlierKept)
        lines << tr("原有的文件未改变");
    return lines.join(QLatin1Char('\n'));
}

namespace {

const char kOpenedAt[] = "resultBoxOpenedAt";

// A result box blocks nothing (a stop must take its click at once with any
// box open), stays above its window, and goes when it is closed. It opens
// centred on the window, or in the window's upper half; where it would
// cover a box of the same window that is still open, one title bar lower
// and further right, until the other shows: boxes that open together do
// not hide one another.
void openBox(QWidget *parent, const QString &title, const QString &text, bool upperHalf)
{
    QWidget *window = parent ? parent->window() : nullptr;
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, window);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    fitTitle(box);
    if (!window) {
        box->show();
        return;
    }
    const QRect frame = window->frameGeometry();
    const QSize size = box->sizeHint();
    const int top = upperHalf ? frame.top() + qMax(0, (frame.height() / 2 - size.height()) / 2)
                              : frame.center().y() - size.height() / 2;
    QRect place(QPoint(frame.center().x() - size.width() / 2, top), size);
    const int step = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
    const QList<QMessageBox *> open = window->findChildren<QMessageBox *>(QString(), Qt::FindDirectChildrenOnly);
    // Covered: wholly, or all but a strip narrower than a title bar.
    const auto covers = [&open, box, step](const QRect &rect) {
        return std::any_of(open.cbegin(), open.cend(), [&](const QMessageBox *other) {
            const QRect at = other->property(kOpenedAt).toRect();
            return other != box && other->isVisible() && at.isValid()
                   && (rect.contains(at)
                       || (qAbs(rect.left() - at.left()) < step && qAbs(rect.top() - at.top()) < step));
        });
    };
    // Bounded: a box far larger than the others need not walk off the screen.
    for (int steps = 0; steps < 20 && covers(place); ++steps)
        place.translate(step, step);
    if (QScreen *screen = window->screen()) {
        const QRect room = screen->availableGeometry();
        place.moveLeft(qBound(room.left(), place.left(), qMax(room.left(), room.right() - size.width())));
        place.moveTop(qBound(room.top(), place.top(), qMax(room.top(), room.bottom() - size.height())));
    }
    box->setProperty(kOpenedAt, place);
    box->move(place.topLeft());
    box->show();
}

} // namespace

void CommandReport::show(QWidget *parent, const QString &title, const QString &text)
{
    openBox(parent, title, text, false);
}

void CommandReport::showAbove(QWidget *parent, const QString &title, const QString &text)
{
    // Clear of a box centred on the window meanwhile.
    openBox(parent, title, text, true);
}

#include "CommandReport.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QVariant>

#include "BoxPlacement.h"
#include "PublicInfo.h"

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

bool CommandReport::linkReady(QWidget *parent, const Text &title, const Text &command)
{
    if (linkFree())
        return true;
    const DeviceBase::WriteOutcome outcome = linkOutcome();
    show(parent, title, [command, outcome] { return failureText(command(), outcome); });
    return false;
}


bool CommandReport::check(QWidget *parent, const Text &title, const Text &command, DeviceBase::WriteOutcome outcome)
{
    if (outcome == DeviceBase::WriteAcknowledged)
        return true;
    show(parent, title, [command, outcome] { return failureText(command(), outcome); });
    return false;
}


QString CommandReport::shortList(const QStringList &names)
{
    // Name the first few; the box's details name them all.
    const int shown = 5;
    const QString first = QStringList(names.mid(0, shown)).join(QStringLiteral(", "));
    if (names.size() <= shown)
        return first;
    return tr("%1 等 %2 项（全部见详细信息）").arg(first).arg(names.size());
}

QString CommandReport::fullList(const QString &heading, const QStringList &names)
{
    return heading + QLatin1Char('\n') + names.join(QStringLiteral(", "));
}

QString CommandReport::keptText(const QStringList &names, const QString &write)
{
    return tr("%1 个尚未写入的设置值保留，未被读取值替换，%3时写入（%2）")
        .arg(names.size())
        .arg(shortList(names), write);
}

QString CommandReport::replacedText(const QStringList &names)
{
    return tr("%1 个尚未写入的设置值被读取值替换（%2）").arg(names.size()).arg(shortList(names));
}

QString CommandReport::title(const QString &page, const QString &command)
{
    return tr("%1：%2").arg(page, command);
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

const char kKeepClear[] = "resultBoxKeepsClear";

// The part of rect (in w's coordinates) that shows on the screen, in global
// coordinates.
QRect shownPart(const QWidget *w, const QRect &rect)
{
    const QRect shown = w->visibleRegion().intersected(rect).boundingRect();
    return shown.isEmpty() ? QRect() : QRect(w->mapToGlobal(shown.topLeft()), shown.size());
}

// The frame a window manager will give the box, before it has: as the
// window's own, and at least a title bar where the window shows none (no
// frame known yet, or maximised without one) on a platform that draws them.
QMargins frameMargins(const QWidget *window, const QWidget *box)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
    const QString platform = QGuiApplication::platformName();
    if (margins.top() <= 0 && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        const int bar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        margins = QMargins(4, bar + 4, 4, 4);
    }
    return margins;
}

// A box's frame on the screen: the window manager's, once it has framed the
// box; until then (a box shown a moment ago) the frame it will give it, the
// box's top left corner staying where it was put.
QRect frameOf(const QWidget *window, const QWidget *box)
{
    const QRect frame = box->frameGeometry();
    if (frame != box->geometry())
        return frame;
    return QRect(frame.topLeft(), frame.size().grownBy(frameMargins(window, box)));
}

// What a box must not cover: every button, tab and menu of the window as it
// shows now (the part of it that shows), the window's title bar, and the
// window's other open boxes.
BoxPlacement placementIn(QWidget *window, const ResultBox *box)
{
    const QRect frame = window->frameGeometry();
    QScreen *screen = window->screen();
    QRect area = screen ? screen->availableGeometry() : frame;
    // A window larger than that area (the screen has changed under it, or a
    // test platform's screen is smaller than the one the window was opened
    // for) shows where it lies all the same.
    if (frame.width() > area.width() || frame.height() > area.height())
        area = area.united(frame);
    BoxPlacement placement(frame, area);
    // The title bar's buttons are the window manager's, but commands all the same.
    placement.addCommand(QRect(frame.topLeft(), QPoint(frame.right(), window->geometry().top() - 1)));
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->window() != window || !w->isVisible())
            continue;
        if (qobject_cast<QAbstractButton *>(w)) {
            placement.addCommand(shownPart(w, w->rect()), w->property(kKeepClear).toBool());
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            // The tabs, not the empty rest of the bar.
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    placement.addCommand(shownPart(tabs, tabs->tabRect(i)));
        } else if (auto *menus = qobject_cast<QMenuBar *>(w)) {
            for (QAction *action : menus->actions())
                if (action->isVisible())
                    placement.addCommand(shownPart(menus, menus->actionGeometry(action)));
        }
    }
    for (const ResultBox *other : window->findChildren<ResultBox *>(QString(), Qt::FindDirectChildrenOnly))
        if (other != box && other->isVisible())
            placement.addOpenBox(frameOf(window, other));
    return placement;
}

} // namespace

void CommandReport::keepClear(QWidget *button)
{
    button->setProperty(kKeepClear, true);
}

void CommandReport::show(QWidget *parent, const Text &title, const Text &text, const Text &details,
                         const QString &command)
{
    open(parent, title, text, details, command, {});
}

ResultBox *CommandReport::ask(QWidget *parent, const Text &title, const Text &text,
                              const QList<ResultBox::Choice> &choices, const QString &command)
{
    return open(parent, title, text, Text(), command, choices);
}

ResultBox *CommandReport::open(QWidget *parent, const Text &title, const Text &text, const Text &details,
                               const QString &command, const QList<ResultBox::Choice> &choices)
{
    QWidget *window = parent ? parent->window() : nullptr;
    // The source's box before: its new result replaces it.
    if (window) {
        for (ResultBox *old : window->findChildren<ResultBox *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (old->reports(parent, command))
                old->close();
        }
    }
    auto *box = new ResultBox(window, parent, command, title, text, details, choices);
    if (window) {
        // Its size is known once it is being shown, before the window system
        // maps it: it goes where it belongs before it is ever drawn.
        // Near the reporting page, where it is now (or was, once it is gone).
        const QPointer<QWidget> owner(window);
        const QPointer<QWidget> source(parent);
        QPoint near = parent->mapToGlobal(parent->rect().center());
        box->placeOnShow([owner, source, near](ResultBox *shown, bool again) mutable {
            if (!owner)
                return;
            if (source && source->isVisible())
                near = source->mapToGlobal(source->rect().center());
            const BoxPlacement placement = placementIn(owner, shown);
            // A box the user has read where it is stays there while it covers nothing.
            const QRect frame = frameOf(owner, shown);
            if (again && placement.isClear(frame))
                return;
            shown->move(placement.place(frame.size(), near));
        });
        // A page switched shows other commands where the box is.
        for (QMdiArea *area : window->findChildren<QMdiArea *>())
            QObject::connect(area, &QMdiArea::subWindowActivated, box, &ResultBox::placeAgain);
        for (QStackedWidget *stack : window->findChildren<QStackedWidget *>())
            QObject::connect(stack, &QStackedWidget::currentChanged, box, &ResultBox::placeAgain);
    }
    box->show();
    return box;
}



#include "CloseQuestion.h"

#include "CommandReport.h"
#include "ResultBox.h"

#include <QAbstractButton>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// The window's box of this question, apart from the boxes of its commands.
const char kCommand[] = "close";

} // namespace

CloseQuestion::CloseQuestion(QWidget *window, Running running)
    : QObject(window)
    , m_window(window)
    , m_running(std::move(running))
{
}

bool CloseQuestion::mayClose()
{
    if (m_state == State::Quitting)
        return true;
    const QStringList running = m_running();
    if (running.isEmpty())
        return true;
    if (m_state == State::Asking && m_box) {
        m_box->raise();
        m_box->activateWindow();
        return false;
    }
    // A close while waiting asks again: the user may want to quit now.
    ask(running);
    return false;
}

void CloseQuestion::closed()
{
    m_state = State::Idle;
    m_closePosted = false;
    if (m_box)
        m_box->close();
}

void CloseQuestion::ask(const QStringList &running)
{
    if (ResultBox *old = m_box) {
        m_box = nullptr;
        old->close();
    }
    m_state = State::Asking;
    m_named = std::make_shared<QStringList>(running);
    // Renders from what the question names now, never from the window.
    const std::shared_ptr<const QStringList> named = m_named;
    ResultBox *box = CommandReport::ask(
        m_window, [] { return tr("关闭窗口"); },
        [named] {
            if (named->isEmpty())
                return tr("窗口的任务已全部结束，可以关闭窗口。");
            return tr("以下任务仍在进行：\n%1\n\n立即退出会中断它们，驱动器可能只收到其中一部分写入；"
                      "等待结束后关闭，任务结束后窗口自动关闭。")
                .arg(named->join(QLatin1Char('\n')));
        },
        {{[] { return tr("等待结束后关闭"); }, QMessageBox::AcceptRole},
         {[] { return tr("立即退出"); }, QMessageBox::DestructiveRole},
         {[] { return tr("取消"); }, QMessageBox::RejectRole}},
        QLatin1String(kCommand));
    m_box = box;
    box->installEventFilter(this);
    // Any way the box goes is an answer: a button, Escape, its close button.
    connect(box, &QDialog::finished, this, [this, box] {
        if (box == m_box)
            answered(box->clickedButton());
    });
}

void CloseQuestion::answered(QAbstractButton *button)
{
    const QList<QAbstractButton *> buttons = m_box ? m_box->choiceButtons() : QList<QAbstractButton *>();
    m_box = nullptr;
    if (m_state != State::Asking)
        return;
    if (buttons.size() == 3 && button == buttons.at(0)) {
        m_state = State::Waiting;
        recheck();
    } else if (buttons.size() == 3 && button == buttons.at(1)) {
        m_state = State::Quitting;
        m_window->close();
    } else {
        m_state = State::Idle;
    }
}

void CloseQuestion::recheck()
{
    if (m_state == State::Asking && m_box) {
        *m_named = m_running();
        m_box->refresh();
    } else if (m_state == State::Waiting && !m_closePosted && m_running().isEmpty()) {
        // From the next turn: the work that has just ended finishes first.
        m_closePosted = true;
        QTimer::singleShot(0, m_window, [this] {
            m_closePosted = false;
            m_window->close();
        });
    }
}

bool CloseQuestion::eventFilter(QObject *watched, QEvent *event)
{
    // The names come from the pages and commands, which retranslate after
    // the box has: named anew once they have.
    if (watched == m_box && event->type() == QEvent::LanguageChange)
        QTimer::singleShot(0, this, &CloseQuestion::recheck);
    return QObject::eventFilter(watched, event);
}

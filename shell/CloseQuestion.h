#ifndef CLOSEQUESTION_H
#define CLOSEQUESTION_H

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractButton;
class QEvent;
class QWidget;
class ResultBox;

// What closing a main window does while work of the window still runs on
// the link (a transfer, a page's save, a tool-bar command): the window stays
// and asks, in a box that blocks nothing (a stop still takes its click, and
// the work goes on), whether to wait for the end of that work, after which
// the window closes by itself, or to quit now; or not to close after all.
// The box names what still runs, and follows it as it ends.
class CloseQuestion : public QObject
{
    Q_OBJECT
public:
    // What of the window still runs, each named in the language shown;
    // empty when nothing does.
    using Running = std::function<QStringList()>;

    CloseQuestion(QWidget *window, Running running);

    // Asked by the window's close: true when it may close now (nothing
    // runs, or the user chose to quit now). Otherwise the window stays and
    // the question is shown; a question already open is only brought to
    // the front.
    bool mayClose();
    // The window has closed: an open question goes with it.
    void closed();

    // Whether the question is open, and whether the user chose to wait.
    bool asking() const { return m_state == State::Asking; }
    bool waiting() const { return m_state == State::Waiting; }

public slots:
    // Something of what ran may have ended (or the language changed): the
    // question names what runs now; once everything the user chose to wait
    // for has ended, the window closes.
    void recheck();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State { Idle, Asking, Waiting, Quitting };

    void ask(const QStringList &running);
    void answered(QAbstractButton *button);

    QWidget *m_window;
    Running m_running;
    State m_state = State::Idle;
    bool m_closePosted = false;
    QPointer<ResultBox> m_box;
    // What the open question names: the box renders from it, and it is
    // renewed as the work ends and after a language switch.
    std::shared_ptr<QStringList> m_named;
};

#endif // CLOSEQUESTION_H

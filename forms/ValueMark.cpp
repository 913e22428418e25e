/*
 * Marks an editor with three things: a boolean dynamic property, a yellow style sheet and a
 * MarkReason child that owns the reason callable and writes its text into the editor's tool tip.
 * set() reuses an existing MarkReason child, so repeated marks never stack children. clear()
 * undoes all three and empties the tool tip. The static reason functions return translated
 * sentences for the pages to wrap as Text.
 */
#include "ValueMark.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {
const char kProperty[] = "valueMark";
const char kYellow[] = "background-color: rgb(255, 255, 0);";

// The reason of a marked editor, its child: a language switch reaches every
// child of a widget, and the tooltip follows it.
class MarkReason : public QObject
{
public:
    MarkReason(QWidget *editor, ValueMark::Text reason)
        : QObject(editor)
        , m_editor(editor)
        , m_reason(std::move(reason))
    {
        show();
    }

    void setReason(ValueMark::Text reason)
    {
        m_reason = std::move(reason);
        show();
    }

    // Returns the first MarkReason child; set() creates at most one per editor.
    static MarkReason *of(const QWidget *editor)
    {
        for (QObject *child : editor->children())
            if (auto *reason = dynamic_cast<MarkReason *>(child))
                return reason;
        return nullptr;
    }

protected:
    // Each LanguageChange event this object receives renders the reason again in the new language.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            show();
        return QObject::event(event);
    }

private:
    // An empty Text gives an empty tool tip rather than a call.
    void show() { m_editor->setToolTip(m_reason ? m_reason() : QString()); }

    QWidget *m_editor;
    ValueMark::Text m_reason;
};

} // namespace

void ValueMark::set(QWidget *editor, const Text &reason)
{
    editor->setProperty(kProperty, true);
    // The whole style sheet is replaced, and clear() empties it, so a style sheet the editor had
    // before the mark does not survive.
    editor->setStyleSheet(QLatin1String(kYellow));
    if (MarkReason *shown = MarkReason::of(editor))
        shown->setReason(reason);
    else
        new MarkReason(editor, reason);
}

void ValueMark::clear(QWidget *editor)
{
    // An unmarked editor returns at once, so a tool tip set by other code stays.
    if (!isSet(editor))
        return;
    editor->setProperty(kProperty, false);
    editor->setStyleSheet(QString());
    // The child is deleted before the tool tip is emptied; when of() finds none, deleting the null
    // pointer does nothing.
    delete MarkReason::of(editor);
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

/*
 * Watches every Show event in the application through a filter installed on qApp, records each
 * top-level message box once with its title and text, and can close it through a queued call.
 * Tests then compare the recorded texts, count the boxes still visible, or close them all.
 */
#include "BoxCatcher.h"

#include <QApplication>
#include <QEvent>

BoxCatcher::BoxCatcher(bool closeBoxes)
    : m_closeBoxes(closeBoxes)
{
    qApp->installEventFilter(this);
}

bool BoxCatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto *box = qobject_cast<QMessageBox *>(watched);
    // A box shown again (restored, re-exposed) is the same box.
    if (!box || !box->isWindow() || boxes.contains(box))
        return false;
    boxes << box;
    titles << box->windowTitle();
    texts << box->text();
    // Not inside its own show: once the event loop runs again.
    if (m_closeBoxes)
        QMetaObject::invokeMethod(box, [box] { box->close(); }, Qt::QueuedConnection);
    return false;
}

bool BoxCatcher::showedInAnyOrder(QStringList expected, int from) const
{
    // Both lists are sorted, so order does not matter but duplicates do: two boxes with equal text
    // must both appear in expected.
    QStringList shown = texts.mid(from);
    shown.sort();
    expected.sort();
    return shown == expected;
}

int BoxCatcher::openCount() const
{
    int open = 0;
    for (const QPointer<QMessageBox> &box : boxes)
        if (box && box->isVisible())
            ++open;
    return open;
}

void BoxCatcher::closeAll()
{
    for (const QPointer<QMessageBox> &box : qAsConst(boxes))
        if (box)
            box->close();
}

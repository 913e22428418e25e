#include "BoxCatcher.h"

#include <QApplication>
#include <QMessageBox>

BoxCatcher::BoxCatcher()
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            titles << box->windowTitle();
            texts << box->text();
            box->close();
        }
    });
    m_timer.start(20);
}

bool BoxCatcher::showedInAnyOrder(QStringList expected, int from) const
{
    QStringList shown = texts.mid(from);
    shown.sort();
    expected.sort();
    return shown == expected;
}

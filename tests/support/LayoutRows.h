#ifndef LAYOUTROWS_H
#define LAYOUTROWS_H

#include <QLayout>
#include <QList>
#include <QWidget>

// The rows of type T in a container's layout, in layout order: as the user sees them.
template <typename T>
QList<T *> layoutRows(QWidget *container)
{
    QList<T *> rows;
    QLayout *layout = container->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto *row = qobject_cast<T *>(layout->itemAt(i)->widget()))
            rows << row;
    return rows;
}

#endif // LAYOUTROWS_H

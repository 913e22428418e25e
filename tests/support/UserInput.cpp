/*
 * Drives editors with synthetic key and input-method events rather than setters, so signals that
 * only user input raises fire as they do in use.
 */
#include "UserInput.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest/QtTest>

namespace UserInput {

void choose(QComboBox *box, int index)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    // The index is taken in the box's model column, the one the popup view shows.
    view->setCurrentIndex(box->model()->index(index, box->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
}

void type(QSpinBox *box, const QString &text)
{
    box->setFocus();
    // Selecting all first makes the typed text replace the current value instead of joining it.
    box->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void typeText(QSpinBox *box, const QString &text, bool enter)
{
    box->setFocus();
    QLineEdit *edit = box->findChild<QLineEdit *>();
    edit->selectAll();
    for (const QChar c : text) {
        // ASCII goes as key clicks; any other character is committed to the line edit as an input
        // method would commit it.
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, char(c.unicode()));
            continue;
        }
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(edit, &commit);
    }
    if (enter)
        QTest::keyClick(box, Qt::Key_Return);
}

} // namespace UserInput

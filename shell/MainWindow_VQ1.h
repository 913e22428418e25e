#ifndef MAINWINDOW_VQ1_H
#define MAINWINDOW_VQ1_H

#include <QList>
#include <QPointer>

#include "MainWindow_Ex.h"

class QShowEvent;

namespace Ui {
class MainWindow_VQ1;
}

// Main window of the built family: tool bar with five commands, three pages
// in a tabbed document area, the navigation column, a status bar refreshed
// every second, and the language and tool menus. It retranslates itself, and
// rebuilds its tool bar, status bar and navigation tree, on every show and
// language switch.
class MainWindow_VQ1 : public MainWindow_Ex
{
    Q_OBJECT

public:
    explicit MainWindow_VQ1(QWidget *parent = nullptr);
    ~MainWindow_VQ1() override;

    QToolBar *m_toolBar = nullptr;

protected slots:
    QToolBar *initToolBar() override;
    void initSubWindow() override;
    void initLeftWidget() override;
    void accepted(Node node) override;
    void updateStatus() override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_action_triggered();
    void on_actionChinese_triggered();
    void on_actionEnglish_triggered();
    void retranslateUi();

private:
    void retire(QObject *object);
    void releaseRetired();

    Ui::MainWindow_VQ1 *ui;
    // Tool bar, actions and status-bar widgets replaced by a retranslation,
    // waiting to be released.
    QList<QPointer<QObject>> m_retired;
};

#endif // MAINWINDOW_VQ1_H

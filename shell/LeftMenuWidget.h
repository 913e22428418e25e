#ifndef LEFTMENUWIDGET_H
#define LEFTMENUWIDGET_H

#include <QWidget>

#include "Node.h"

class FaultWidget;
class MotionWidget;
class StatusWidget;
class TreeView;

namespace Ui {
class LeftMenuWidget;
}

// The navigation column of the main windows: the device's navigation tree and,
// below it, the family's panels (jog panel, fault or state lamps).
class LeftMenuWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LeftMenuWidget(QWidget *parent = nullptr);
    ~LeftMenuWidget() override;

    // Build the column for one drive family.
    void initMenuVQ1();
    void initMenuVQR();
    void initMenuWHD();

    // Rebuilds the tree in the current language and re-labels the panels.
    void retranslateMenu();

    // Hands the drive's status word to the lamp panels.
    void updateStatus(int status);

    Ui::LeftMenuWidget *ui;
    FaultWidget *m_faultWidget = nullptr;
    TreeView *m_treeView = nullptr;
    StatusWidget *m_statusWidget = nullptr;
    MotionWidget *m_motionWidget = nullptr;

signals:
    void send(Node node);

private slots:
    void accepted(Node node);

private:
    void initTree();
    void addSpacer();
};

#endif // LEFTMENUWIDGET_H

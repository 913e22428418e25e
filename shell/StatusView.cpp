#include "StatusView.h"
#include "ui_StatusView.h"

#include <QTimer>

StatusView::StatusView(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::StatusView)
{
    ui->setupUi(this);
    m_styleSheets << QStringLiteral("background-color: rgb(170, 255, 127);")
                  << QStringLiteral("background-color: rgb(255, 255, 0);");

    // Owned by the view so that it stops with it instead of ticking on after
    // the view is gone.
    QTimer *repaint = new QTimer(this);
    connect(repaint, SIGNAL(timeout()), this, SLOT(update()));
    repaint->start(1000);
}

StatusView::~StatusView()
{
    delete ui;
}

void StatusView::showStatus(int flags)
{
    QPushButton *const lamps[] = {ui->btnbit_0, ui->btnbit_1, ui->btnbit_2, ui->btnbit_3,
                                  ui->btnbit_4, ui->btnbit_5, ui->btnbit_6, ui->btnbit_7};
    for (int k = 0; k < 8; ++k)
        lamps[k]->setStyleSheet(m_styleSheets.at((flags >> k) & 1));
}

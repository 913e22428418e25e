#include "AboutForm.h"
#include "ui_AboutForm.h"

#include "WebLink.h"

#include <QDesktopServices>
#include <QEvent>
#include <QPixmap>
#include <QUrl>

AboutForm::AboutForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::AboutForm)
{
    ui->setupUi(this);
    ui->label_6->setWordWrap(true);
    // The address keeps every line it wraps to: its row does not shrink below it.
    QSizePolicy wrapped = ui->label_6->sizePolicy();
    wrapped.setVerticalPolicy(QSizePolicy::Minimum);
    wrapped.setHeightForWidth(true);
    ui->label_6->setSizePolicy(wrapped);
    // The logo in its own proportions, within the label's largest size.
    const QPixmap logo(QStringLiteral(":/logo.png"));
    if (!logo.isNull()) {
        const QPixmap scaled = logo.scaled(ui->label_3->maximumSize(), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
        ui->label_3->setScaledContents(false);
        ui->label_3->setPixmap(scaled);
        ui->label_3->setFixedSize(scaled.size());
    }

    // The same address as the status bar's link, kept in setup.ini.
    const QString address = WebLink::address();
    if (address.isEmpty())
        ui->labelURL->clear();
    else
        ui->labelURL->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
    ui->labelURL->setTextInteractionFlags(Qt::TextBrowserInteraction);
    ui->labelURL->setOpenExternalLinks(true);

    fitRows();
}

void AboutForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The link is no translated text: the form's retranslation keeps it.
        // The title becomes the form's own rendering of "About".
        ui->retranslateUi(this);
        fitRows();
    }
    QWidget::changeEvent(event);
}

void AboutForm::fitRows()
{
    const int width = qMax(this->width(), minimumSizeHint().width());
    resize(width, qMax(height(), ui->gridLayout_2->minimumHeightForWidth(width)));
}

AboutForm::~AboutForm()
{
    delete ui;
}

void AboutForm::openUrl()
{
    const QString address = WebLink::address();
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

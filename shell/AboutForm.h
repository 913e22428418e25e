#ifndef ABOUTFORM_H
#define ABOUTFORM_H

#include <QWidget>

namespace Ui {
class AboutForm;
}

// The About window: the vendor's logo beside its company name, address,
// telephone number, web address (a link) and e-mail address.
class AboutForm : public QWidget
{
    Q_OBJECT

public:
    explicit AboutForm(QWidget *parent = nullptr);
    ~AboutForm() override;

public slots:
    void openUrl();

private:
    Ui::AboutForm *ui;
};

#endif // ABOUTFORM_H

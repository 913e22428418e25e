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

protected:
    // An open About window follows a language switch.
    void changeEvent(QEvent *event) override;

private:
    Ui::AboutForm *ui;
    // A window does not grow for a wrapped text by itself: gives the form
    // the height its rows need (the address may wrap, more so in English).
    void fitRows();
};

#endif // ABOUTFORM_H

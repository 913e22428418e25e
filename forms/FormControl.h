#ifndef FORMCONTROL_H
#define FORMCONTROL_H

#include <QMap>
#include <QString>
#include <QWidget>

class QBoxLayout;
class InputWidgetEx;
class ParamMeta;

// Common base of the pages shown as sub-windows of a main window: a refresh
// hook that its own timer runs once a second, an activation hook, and the
// editor rows of the page by parameter id.
//
// The row rules (build a row from a catalogue record, read all rows, save all
// rows) live here so that every page that shows catalogue parameters as
// labelled editors handles them the same way.
class FormControl : public QWidget
{
    Q_OBJECT
public:
    explicit FormControl(QWidget *parent = nullptr);

    // A labelled editor for one catalogue record, without parent: a choice row
    // when the record's Chinese "Options" cell is not empty, else a numeric row.
    static InputWidgetEx *createParamRow(const ParamMeta &meta);

public slots:
    // Runs once a second, shown or hidden, connected or not.
    virtual void updateStatus();
    // Runs when the page's sub-window is about to be brought to the front.
    virtual void updateActivated();

protected:
    // Builds the record's row, adds it to layout (which gives it its owner)
    // and files it in m_widgets under the record's id.
    InputWidgetEx *addParamRow(QBoxLayout *layout, const ParamMeta &meta);
    // One readParam per row in id order; each row shows the value returned.
    void readRows();
    // One writeParam per row in id order with the row's value; results dropped.
    void saveRows();

    // Parameter id -> the row showing it on this page (not owned: the rows
    // belong to the page through their layouts).
    QMap<QString, InputWidgetEx *> m_widgets;
};

#endif // FORMCONTROL_H

#ifndef INPUTWIDGETEX_H
#define INPUTWIDGETEX_H

#include <QString>
#include <QStringList>
#include <QWidget>

// One labelled editor row for one catalogue parameter. The base does nothing:
// setters ignore their argument, getters give 0 or an empty text; each kind
// overrides what it shows.
class InputWidgetEx : public QWidget
{
    Q_OBJECT
public:
    explicit InputWidgetEx(QWidget *parent = nullptr);

    virtual void setAddress(quint16 address);
    virtual void setLabelText(QString text);
    // Appends the entries to the row's choice list.
    virtual void setOptions(QStringList options);
    virtual void setRange(int min, int max);
    // A choice index or a number.
    virtual void setValue(int value);
    virtual quint16 address();
    virtual int value();

    // Digital input/output rows.
    virtual void setFunctionId(QString id);
    virtual QString functionId();
    virtual void setPolarityId(QString id);
    virtual QString polarityId();
    virtual void setStateId(QString id);
    virtual QString stateId();
    virtual void setBit(int bit);
    virtual void setPolarity(int word);
    virtual void setStateColor(uint word);
};

#endif // INPUTWIDGETEX_H

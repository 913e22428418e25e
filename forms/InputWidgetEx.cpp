#include "InputWidgetEx.h"

#include <QLabel>

InputWidgetEx::InputWidgetEx(QWidget *parent)
    : QWidget(parent)
{
}

void InputWidgetEx::setAddress(quint16) {}
void InputWidgetEx::setLabelText(QString) {}
void InputWidgetEx::setOptions(QStringList) {}
void InputWidgetEx::setRange(int, int) {}
void InputWidgetEx::setValue(int) {}
quint16 InputWidgetEx::address() { return 0; }
int InputWidgetEx::value() { return 0; }
void InputWidgetEx::setUnknown(const QString &, const QString &) {}
bool InputWidgetEx::isKnown() { return false; }
void InputWidgetEx::setOptionTexts(QStringList) {}
void InputWidgetEx::setMark(const QString &, const QString &) {}
QString InputWidgetEx::typedProblem() { return QString(); }
void InputWidgetEx::setFunctionId(QString) {}
QString InputWidgetEx::functionId() { return QString(); }
void InputWidgetEx::setPolarityId(QString) {}
QString InputWidgetEx::polarityId() { return QString(); }
void InputWidgetEx::setStateId(QString) {}
QString InputWidgetEx::stateId() { return QString(); }
void InputWidgetEx::setBit(int) {}
void InputWidgetEx::setPolarity(int) {}
void InputWidgetEx::setStateColor(uint) {}

void InputWidgetEx::showMark(QLabel *marker, QWidget *editor, const QString &mark,
                             const QString &detail)
{
    marker->setText(mark);
    marker->setToolTip(detail);
    editor->setToolTip(detail);
}

/*
 * Gives every kind of row do-nothing defaults and one shared mark slot. showMark remembers the
 * label and editor that carry the mark and its two text callables. retranslateMark renders them
 * after each showMark and again on every language change. Only the last showMark's pair is kept.
 */
#include "InputWidgetEx.h"

#include <QEvent>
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
void InputWidgetEx::setUnknown(const Text &, const Text &) {}
bool InputWidgetEx::isKnown() { return false; }
void InputWidgetEx::setOptionTexts(QStringList) {}
void InputWidgetEx::setMark(const Text &, const Text &) {}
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

void InputWidgetEx::showMark(QLabel *marker, QWidget *editor, const Text &mark, const Text &detail)
{
    m_marker = marker;
    m_markedEditor = editor;
    m_mark = mark;
    m_detail = detail;
    retranslateMark();
}

void InputWidgetEx::retranslateMark()
{
    // Before any showMark there is nothing to render.
    if (!m_marker)
        return;
    // An empty Text gives empty text, so an empty mark clears the label and both tooltips.
    const QString detail = m_detail ? m_detail() : QString();
    m_marker->setText(m_mark ? m_mark() : QString());
    m_marker->setToolTip(detail);
    // The detail also goes on the editor, so hovering the editor tells why it is empty.
    m_markedEditor->setToolTip(detail);
}

void InputWidgetEx::changeEvent(QEvent *event)
{
    // The stored callables are run again, giving the mark in the new language.
    if (event->type() == QEvent::LanguageChange)
        retranslateMark();
    QWidget::changeEvent(event);
}

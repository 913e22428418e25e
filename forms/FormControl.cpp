#include "FormControl.h"

#include <QBoxLayout>
#include <QTimer>

#include "DeviceBase.h"
#include "InputComboBoxWidget.h"
#include "InputSpinBoxWidget.h"
#include "ParamMeta.h"
#include "PublicInfo.h"

FormControl::FormControl(QWidget *parent)
    : QWidget(parent)
{
    QTimer *timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(updateStatus()));
    timer->start(1000);
}

void FormControl::updateStatus()
{
}

void FormControl::updateActivated()
{
}

InputWidgetEx *FormControl::createParamRow(const ParamMeta &meta)
{
    // The Chinese option texts whatever the language: a row's value is the
    // position of its entry, which both lists share.
    const QString options = meta.cell(QStringLiteral("Options"));
    InputWidgetEx *row = nullptr;
    if (!options.isEmpty()) {
        row = new InputComboBoxWidget();
        row->setLabelText(meta.getName());
        row->setOptions(options.split(QLatin1Char('|')));
        row->setAddress(quint16(meta.getAddress()));
    } else {
        row = new InputSpinBoxWidget();
        row->setLabelText(meta.getName());
        row->setAddress(quint16(meta.getAddress()));
        row->setRange(meta.getMin(), meta.getMax());
    }
    return row;
}

InputWidgetEx *FormControl::addParamRow(QBoxLayout *layout, const ParamMeta &meta)
{
    InputWidgetEx *row = createParamRow(meta);
    layout->addWidget(row);
    m_widgets.insert(meta.getId(), row);
    return row;
}

void FormControl::readRows()
{
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        const ParamMeta meta = PublicInfo::m_device->readParam(it.key());
        // A failed read carries no drive value; 0 shown here would be saved later.
        if (meta.m_message.isEmpty())
            it.value()->setValue(meta.getValue());
    }
}

void FormControl::saveRows()
{
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        PublicInfo::m_device->writeParam(it.key(), it.value()->value());
}

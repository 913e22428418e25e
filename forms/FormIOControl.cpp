#include "FormIOControl.h"
#include "ui_FormIOControl.h"

#include "CommandReport.h"
#include "DeviceBase.h"
#include "InputIOCustomWidget.h"
#include "ParamMeta.h"
#include "PublicInfo.h"

#include <QDebug>
#include <QMutexLocker>

const char *const FormIOControl::InputPolarityId = "G10.00";
const char *const FormIOControl::OutputPolarityId = "G10.01";
const char *const FormIOControl::InputStateId = "G15.12";
const char *const FormIOControl::OutputStateId = "G15.13";

FormIOControl::FormIOControl(QWidget *parent)
    : FormControl(parent)
    , ui(new Ui::FormIOControl)
{
    ui->setupUi(this);
    setWindowTitle(tr("DIDO配置"));

    DeviceBase *device = PublicInfo::m_device;
    const QList<ParamMeta> inputs = device->getParamMetas(QStringLiteral("G10.1"));
    const QList<ParamMeta> outputs = device->getParamMetas(QStringLiteral("G10.2"));
    qDebug() << "FormIOControl inputParams" << inputs.size();
    qDebug() << "FormIOControl outputParams" << outputs.size();
    addRows(inputs, InputPolarityId, InputStateId, ui->verticalLayout);
    qDebug() << "FormIOControl" << 1;
    addRows(outputs, OutputPolarityId, OutputStateId, ui->verticalLayout_2);
    qDebug() << "FormIOControl" << 2;
    // What the rows show of a drive stands only while the device knows it.
    connect(device, &DeviceBase::valuesForgotten, this, &FormIOControl::showValuesForgotten);
}

void FormIOControl::showValuesForgotten()
{
    for (InputWidgetEx *row : qAsConst(m_widgets))
        if (auto *io = qobject_cast<InputIOCustomWidget *>(row))
            io->showValuesForgotten();
}

FormIOControl::~FormIOControl()
{
    delete ui;
}

void FormIOControl::addRows(const QList<ParamMeta> &params, const char *polarityId,
                            const char *stateId, QVBoxLayout *layout)
{
    for (int i = 0; i < params.size(); ++i) {
        const ParamMeta &meta = params.at(i);
        auto *row = new InputIOCustomWidget();
        row->setFunctionId(meta.getId());
        row->setPolarityId(QLatin1String(polarityId));
        row->setStateId(QLatin1String(stateId));
        // The bit is the row's position, whatever digits its id ends in.
        row->setBit(i);
        row->setPageName(pageNameText());
        row->setLabelText(meta.shownName());
        // The Chinese option texts give the values; the entries read in the
        // current language.
        row->setOptions(meta.cell(QStringLiteral("Options")).split(QLatin1Char('|')));
        row->setOptionTexts(meta.shownOptions().split(QLatin1Char('|')));
        layout->addWidget(row);
        m_widgets.insert(meta.getId(), row);
    }
}

void FormIOControl::retranslateUi()
{
    ui->retranslateUi(this);
    setWindowTitle(tr("DIDO配置"));
    const QMap<QString, ParamMeta> metas = PublicInfo::m_device->paramMetas();
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        // The rows are built before start-up installs the catalogue.
        if (auto *row = qobject_cast<InputIOCustomWidget *>(it.value())) {
            row->retranslateUi();
            row->setOptionTexts(metas.value(it.key()).shownOptions().split(QLatin1Char('|')));
        }
        it.value()->setLabelText(metas.value(it.key()).shownName());
    }
}

void FormIOControl::updateStatus()
{
    DeviceBase *device = PublicInfo::m_device;
    if (!device)
        return;
    ParamMeta inputs;
    ParamMeta outputs;
    {
        QMutexLocker lock(&device->m_statusMutex);
        inputs = device->m_diStateMeta;
        outputs = device->m_doStateMeta;
    }
    // A poll that failed (or was refused while the link was busy) carries no
    // state: the lamps keep what the last good poll showed.
    const bool inputsValid = inputs.m_message.isEmpty();
    const bool outputsValid = outputs.m_message.isEmpty();
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        InputWidgetEx *row = it.value();
        const QString state = row->stateId();
        if (state == QLatin1String(InputStateId)) {
            if (inputsValid)
                row->setStateColor(uint(inputs.getValue()));
        } else if (state == QLatin1String(OutputStateId)) {
            if (outputsValid)
                row->setStateColor(uint(outputs.getValue()));
        }
    }
}

void FormIOControl::updateActivated()
{
    // Quietly: the page is shown whether or not a drive can be read.
    if (CommandReport::linkFree())
        readRows();
}

void FormIOControl::on_btnRead_clicked()
{
    // Nothing can be read: the rows keep what they show, and the box says why.
    if (linkReady([] { return tr("读取"); }))
        readRows();
}

FormControl::Text FormIOControl::pageNameText() const
{
    return [] { return tr("DIDO配置"); };
}

QStringList FormIOControl::givenNotWritten() const
{
    // The rows write a choice as the user settles on it: only an entry
    // stepped to and not settled waits.
    QStringList names;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        if (auto *row = qobject_cast<InputIOCustomWidget *>(it.value()))
            if (row->hasStepNotWritten())
                names << rowName(it.key());
    return names;
}

QString FormIOControl::writeCommand() const
{
    return tr("确认选择");
}

void FormIOControl::readRows()
{
    const QStringList ids = m_widgets.keys();
    struct Reads
    {
        ParamMeta inputPolarity;
        ParamMeta outputPolarity;
        QList<ParamMeta> functions;   // in the order of ids
    };
    runOnLink(
        [ids] {
            DeviceBase *device = PublicInfo::m_device;
            // Reads only: showing a value writes nothing.
            Reads reads;
            reads.inputPolarity = device->readParam(QLatin1String(InputPolarityId));
            reads.outputPolarity = device->readParam(QLatin1String(OutputPolarityId));
            for (const QString &id : ids)
                reads.functions.append(device->readParam(id));
            return reads;
        },
        [this, ids](const Reads &reads) {
            for (int i = 0; i < ids.size() && i < reads.functions.size(); ++i) {
                auto *row = qobject_cast<InputIOCustomWidget *>(m_widgets.value(ids.at(i)));
                if (!row)
                    continue;
                row->showFunction(reads.functions.at(i));
                const QString polarity = row->polarityId();
                if (polarity == QLatin1String(InputPolarityId))
                    row->showPolarity(reads.inputPolarity);
                else if (polarity == QLatin1String(OutputPolarityId))
                    row->showPolarity(reads.outputPolarity);
            }
        });
}

/*
 * Runs the oscilloscope page. A start button checks the link, sets up the two curves from the
 * chosen names and colours, and posts a single or multi-sample start to the device's link thread.
 * The device's sendData signal feeds recvData, which adds each sample's two values to the plot.
 * Its captureEnded signal feeds recvEnded, which reports every ending except a complete one.
 * m_starting is set before a post and cleared by its reply, so that readyToStart refuses a second
 * start meanwhile.
 */
#include "ScopeForm.h"
#include "ui_ScopeForm.h"

#include "CommandReport.h"
#include "CurveInfo.h"
#include "DeviceBase.h"
#include "PublicInfo.h"
#include "Waveform.h"

#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QPixmap>

namespace {
// Channel codes of the two sampled quantities, as the drive defines them.
const int kChannel1Code = 4;
const int kChannel2Code = 6;
}

ScopeForm::ScopeForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ScopeForm)
{
    ui->setupUi(this);

    const QList<CurveInfo> curves{
        CurveInfo(QStringLiteral("通道1"), QColor::fromRgb(255, 0, 0, 255)),
        CurveInfo(QStringLiteral("通道2"), QColor::fromRgb(0, 255, 255, 255))};
    // Created without a parent: adding it to the layout below makes this form its parent, so it is
    // deleted with the form.
    m_waveform = new Waveform(nullptr);
    m_waveform->InitCurveInfo(curves);
    ui->gridLayout_2->addWidget(m_waveform, 0, 0, 1, 1);

    fillColors(ui->ChannelColor1);
    fillColors(ui->ChannelColor2);

    // The samples come queued from the acquisition thread.
    registerChannelDataTypes();
    if (PublicInfo::m_device) {
        connect(PublicInfo::m_device, SIGNAL(sendData(QList<ChannelData>)), this,
                SLOT(recvData(QList<ChannelData>)));
        connect(PublicInfo::m_device, SIGNAL(captureEnded(int)), this, SLOT(recvEnded(int)));
    }

    connect(ui->pushButton, SIGNAL(clicked()), m_waveform, SLOT(rezoom()));
}

ScopeForm::~ScopeForm()
{
    delete ui;
}

void ScopeForm::fillColors(QComboBox *box)
{
    box->setIconSize(QSize(20, 20));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Eighteen fully saturated hues, 0 to 340 in steps of 20. Each item's text is the colour's
    // #rrggbb name (hue 0 gives "#ff0000"), which initWaveForm turns back into a colour with
    // setNamedColor.
    for (int hue = 0; hue < 360; hue += 20) {
        const QColor color = QColor::fromHsv(hue, 255, 255, 255);
        QPixmap swatch(20, 20);
        swatch.fill(color);
        box->addItem(QIcon(swatch), color.name());
    }
    box->setCurrentIndex(0);
}

void ScopeForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void ScopeForm::initWaveForm()
{
    QColor color1;
    color1.setNamedColor(ui->ChannelColor1->currentText());
    QColor color2;
    color2.setNamedColor(ui->ChannelColor2->currentText());
    // Run before every start, so a capture is drawn with the names and colours selected at that
    // moment.
    m_waveform->InitCurveInfo({CurveInfo(ui->ChannelName1->currentText(), color1),
                               CurveInfo(ui->ChannelName2->currentText(), color2)});
}

bool ScopeForm::readyToStart()
{
    DeviceBase *device = PublicInfo::m_device;
    // Without a connected drive the start is refused silently, with no box.
    if (!device || !device->m_connected)
        return false;
    // A start still on its way to the drive counts as running.
    if (!device->m_modbusBusy && !m_starting)
        return true;
    showCaptureRunning();
    return false;
}

void ScopeForm::report(const char *text)
{
    // Every box of the window is about a capture its start buttons began.
    CommandReport::show(this, [] { return CommandReport::title(tr("示波器"), tr("开始")); },
                        [text] { return tr(text); });
}

void ScopeForm::showCaptureRunning()
{
    report(QT_TR_NOOP("正在采样，请等本次采样结束后再开始"));
}

void ScopeForm::on_btnSingle_clicked()
{
    if (!readyToStart())
        return;
    initWaveForm();
    const int interval = ui->numInterval->value();
    // The spin box value is copied here on the GUI thread, so the lambda that runs on the link
    // thread never touches the widget.
    startCapture([interval](DeviceBase *device) {
        return device->singleSample(kChannel1Code, kChannel2Code, interval);
    });
}

void ScopeForm::on_btnMulti_clicked()
{
    if (!readyToStart())
        return;
    initWaveForm();
    const int count = ui->numSample->value();
    startCapture([count](DeviceBase *device) {
        return device->multiSample(kChannel1Code, kChannel2Code, count);
    });
}

void ScopeForm::startCapture(std::function<bool(DeviceBase *)> start)
{
    // The set-up writes are exchanges with the drive: on the link's thread.
    DeviceBase *device = PublicInfo::m_device;
    // Set before the post, so a click that lands before the reply is refused by readyToStart. The
    // reply clears it whatever the result.
    m_starting = true;
    device->post(this, [device, start]() { return start(device); }, [this](bool started) {
        m_starting = false;
        // When start returns false, nothing started, and the user is told a capture is still
        // running.
        if (!started)
            showCaptureRunning();
    });
}

void ScopeForm::recvEnded(int reason)
{
    // A capture that gave up delivers nothing (or, from a stream, less than
    // asked): the plot alone would not tell the user.
    switch (reason) {
    case DeviceBase::CaptureComplete:
        break;
    case DeviceBase::CaptureNotSent:
        report(QT_TR_NOOP("采样已中止：请求无法发送（串口已关闭或通讯中断）"));
        break;
    case DeviceBase::CaptureEndedByDisconnect:
        report(QT_TR_NOOP("采样已中止：已断开连接"));
        break;
    case DeviceBase::CaptureEndedByConnect:
        report(QT_TR_NOOP("采样已中止：已重新连接驱动器"));
        break;
    // Any reason not listed above, including unknown codes, is reported as an incomplete capture.
    default:
        report(QT_TR_NOOP("采样失败，未收到驱动器的完整数据"));
        break;
    }
}

void ScopeForm::recvData(QList<ChannelData> data)
{
    for (const ChannelData &sample : data) {
        // Only the first two values of each sample are plotted, one per curve, in the order the
        // curves were set up.
        double values[2] = {sample.values[0], sample.values[1]};
        m_waveform->AddPoint(values);
    }
}

/*
 * Drives five lamps from bits 0..4 of a status word. Each lamp's text is the half of a "clear|set"
 * pair chosen by its bit and translated at display time. Its colour comes from changedColor. The
 * last word is kept so that retranslateUi can redraw the lamps in the new language. Before any
 * word arrives, only the form's own texts change.
 */
#include "StatusWidget.h"
#include "ui_StatusWidget.h"

namespace {
// The halves of the state texts, for the translation tools.
[[maybe_unused]] const char *const kStateTexts[] = {
    QT_TRANSLATE_NOOP("StatusWidget", "未到位"),       QT_TRANSLATE_NOOP("StatusWidget", "到位"),
    QT_TRANSLATE_NOOP("StatusWidget", "回原点未完成"), QT_TRANSLATE_NOOP("StatusWidget", "回原点完成"),
    QT_TRANSLATE_NOOP("StatusWidget", "静止"),         QT_TRANSLATE_NOOP("StatusWidget", "运行中"),
    QT_TRANSLATE_NOOP("StatusWidget", "正常"),         QT_TRANSLATE_NOOP("StatusWidget", "报警"),
    QT_TRANSLATE_NOOP("StatusWidget", "使能"),         QT_TRANSLATE_NOOP("StatusWidget", "释放"),
};
} // namespace

StatusWidget::StatusWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::StatusWidget)
{
    ui->setupUi(this);
    // Shown in the current language (the English catalogue has each half).
    m_stateTexts << QStringLiteral("未到位|到位")
                 << QStringLiteral("回原点未完成|回原点完成")
                 << QStringLiteral("静止|运行中")
                 << QStringLiteral("正常|报警")
                 << QStringLiteral("使能|释放");
}

StatusWidget::~StatusWidget()
{
    delete ui;
}

void StatusWidget::retranslateUi()
{
    ui->retranslateUi(this);
    // m_shownWord is -1 until the first word, so a language switch before any status arrives
    // leaves the lamps as the form drew them.
    if (m_shownWord >= 0)
        updateStatus(m_shownWord);
}

void StatusWidget::updateStatus(int value)
{
    m_shownWord = value;
    QPushButton *const lamps[] = {ui->btnBit_0, ui->btnBit_1, ui->btnBit_2, ui->btnBit_3,
                                  ui->btnBit_4};
    for (int k = 0; k < 5; ++k) {
        const int b = (value >> k) & 1;
        // For value 9 (binary 01001), bits 0 and 3 are set, so lamp 0 shows "到位" and lamp 3 shows
        // "报警", while lamps 1, 2 and 4 show their first halves.
        const QString text = m_stateTexts.at(k).split(QLatin1Char('|')).value(b);
        // tr looks up the Chinese half at display time, and kStateTexts registers each half so
        // that the translation tools extract it.
        lamps[k]->setText(tr(text.toUtf8().constData()));
        // Position, homing and motion are good news (green); alarm and
        // release are warnings (yellow).
        changedColor(lamps[k], b, k < 3 ? 0 : 1);
    }
}

void StatusWidget::changedColor(QPushButton *button, int state, int color)
{
    // A clear bit removes any colour, so only set bits are coloured: yellow for a nonzero color,
    // green for zero.
    if (state != 1)
        button->setStyleSheet(QString());
    else if (color != 0)
        button->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 0);"));
    else
        button->setStyleSheet(QStringLiteral("background-color: rgb(170, 255, 127);"));
}

void StatusWidget::changedColor(QPushButton *button, int state)
{
    changedColor(button, state, 0);
}

/*
 * Builds a modal box that shows a long text and remembers whether to show it again. The
 * constructor does all the loading: it lays out the controls, then applies the fallback font,
 * plays a sound and fills in the localized texts, so the language must be chosen before. The
 * button stores the tick as a setting and accepts the dialog; the start-up sequence reads that
 * setting on the next run.
 */
#include "settings/LegalWarning.h"

#include "controls/GraphicButton.h"
#include "platform/core/RegistryStore.h"
#include "shared/BoxParts.h"
#include "shared/FallbackFont.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace settings {

namespace txt = shared::txt;

LegalWarning::LegalWarning(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("LegalWarning"));
    setModal(true);
    // The title bar keeps a close button; closing by it goes through QDialog's reject(), so
    // nothing is stored.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *image = shared::box::picture(this, shared::box::warningPicture());

    m_titre = new QLabel(this);
    m_titre->setObjectName(QStringLiteral("Titre"));
    QFont bold = m_titre->font();
    bold.setBold(true);
    m_titre->setFont(bold);

    m_messageBox = new QPlainTextEdit(this);
    m_messageBox->setObjectName(QStringLiteral("Message"));
    m_messageBox->setReadOnly(true);
    m_messageBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_messageBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_tjsAfficher = new QCheckBox(this);
    m_tjsAfficher->setObjectName(QStringLiteral("TjsAfficher"));
    // Starts ticked, so pressing Ok without touching it stores "0" and the box comes back at the
    // next start.
    m_tjsAfficher->setChecked(true);

    m_ok = shared::box::okButton(this);
    m_ok->setFixedSize(88, 30);
    connect(m_ok, &controls::GraphicButton::Click, this, &LegalWarning::Ok_Click);

    auto *head = new QHBoxLayout;
    head->addWidget(image);
    head->addWidget(m_titre, 1);
    auto *foot = new QHBoxLayout;
    foot->addWidget(m_tjsAfficher, 1);
    foot->addWidget(m_ok);
    auto *all = new QVBoxLayout(this);
    all->addLayout(head);
    all->addWidget(m_messageBox, 1);
    all->addLayout(foot);
    resize(500, 420);

    // The load, in its order.
    shared::ApplyFallbackFont(this);
    shared::PlaySystemSound(shared::SystemAsterisk);
    setWindowTitle(QStringLiteral(" ") + shared::GetLocalString(txt::Warning));
    m_titre->setText(shared::GetLocalString(txt::LegalWarning));
    // The text box shows no caption: the title above names it.
    m_messageBox->setAccessibleName(m_titre->text());
    const QString paragraphBreak = QStringLiteral("\r\n\r\n");
    // The break goes before each text but the first, so seven texts get six breaks and none
    // trails.
    for (int n = txt::LegalTextFirst; n <= txt::LegalTextLast; ++n)
        m_message += (n > txt::LegalTextFirst ? paragraphBreak : QString()) + shared::GetLocalString(n);
    // m_message keeps its CR LF pairs for messageText(); the text box gets what shownText() makes
    // of it.
    m_messageBox->setPlainText(shared::box::shownText(m_message));
    m_tjsAfficher->setText(shared::GetLocalString(txt::AlwaysShowWarning));
}

void LegalWarning::Ok_Click()
{
    // No click sound here.
    platform::RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("HideWarning"),
                                         m_tjsAfficher->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    accept();
}

void LegalWarning::keyPressEvent(QKeyEvent *event)
{
    // The box has no Cancel: Escape does not close it.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Escape with reject(), so the key is taken here and not passed on.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace settings

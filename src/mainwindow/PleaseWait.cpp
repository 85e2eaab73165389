#include "mainwindow/PleaseWait.h"

#include "platform/core/Twips.h"
#include "shared/FallbackFont.h"
#include "shared/WindowTexts.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <algorithm>
#include <cmath>

namespace mainwindow {

namespace {

QPointer<PleaseWait> &openBox()
{
    static QPointer<PleaseWait> box;
    return box;
}

} // namespace

PleaseWait::PleaseWait(QWidget *owner)
    : QDialog(owner)
{
    using platform::twipsRectToPixels;
    setObjectName(QStringLiteral("PleaseWait"));
    setModal(false);
    // The message has two lines: the French one does not fit on one.
    setFixedSize(platform::twipsSizeToPixels(4695, 1290));
    shared::setTextTag(this, 323);

    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setGeometry(twipsRectToPixels(120, 0, 4455, 1215));

    m_msg = new QLabel(m_frame);
    m_msg->setObjectName(QStringLiteral("Msg"));
    m_msg->setTextFormat(Qt::PlainText);
    m_msg->setWordWrap(true);
    m_msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_msg->setGeometry(twipsRectToPixels(120, 240, 4215, 510));
    shared::setTextTag(m_msg, 322);

    m_bar = new QProgressBar(m_frame);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setGeometry(twipsRectToPixels(120, 840, 4215, 255));
    // A screen reader labels the bar with the message above it.
    m_msg->setBuddy(m_bar);

    shared::ApplyFallbackFont(this);
    shared::ApplyWindowTexts(this);
}

void PleaseWait::load(QWidget *owner)
{
    if (openBox())
        return;
    auto *box = new PleaseWait(owner);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    openBox() = box;
    box->show();
}

void PleaseWait::unload()
{
    PleaseWait *box = openBox();
    if (!box)
        return;
    // Forgotten first: a load from here on builds a fresh box.
    openBox() = nullptr;
    box->hide();
    // Deferred, as the box may be inside one of its own events when a nested
    // update ends.
    box->deleteLater();
}

bool PleaseWait::isLoaded()
{
    return !openBox().isNull();
}

PleaseWait *PleaseWait::current()
{
    return openBox();
}

void PleaseWait::setProgress(double percent)
{
    if (PleaseWait *box = openBox()) {
        const double clamped = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 0.0;
        box->m_bar->setValue(int(std::nearbyint(clamped)));
    }
}

void PleaseWait::setBarVisible(bool visible)
{
    if (PleaseWait *box = openBox())
        box->m_bar->setVisible(visible);
}

void PleaseWait::moveMessageDown()
{
    if (PleaseWait *box = openBox())
        box->m_msg->move(box->m_msg->pos() + QPoint(0, platform::twipsToPixels(180)));
}

} // namespace mainwindow

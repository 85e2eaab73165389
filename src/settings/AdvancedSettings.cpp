/*
 * Builds the advanced settings dialog, fills it from the running settings and copies its controls
 * back into them on OK. The constructor first makes the controls at fixed places, then puts in the
 * font and the texts, and measures captions only after that, since their width depends on both. It
 * then switches the owner's controls off through the function it was given. enableOwner() undoes
 * that from done() and again from the destructor, and a flag makes the second call do nothing.
 */
#include "settings/AdvancedSettings.h"

#include "controls/GraphicButton.h"
#include "platform/core/Twips.h"
#include "settings/DialogDesign.h"
#include "shared/DesignControls.h"
#include "shared/FallbackFont.h"
#include "shared/TextRoom.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace settings {

using shared::GetLocalString;

namespace {

// Puts a frame's picture at the same place in each of the three frames. It ends at 240 + 480 = 720
// twips, clear of the frame's label, which starts at 1080.
QLabel *makeDecoration(QGroupBox *frame, const char *name, const QString &icon)
{
    auto *picture = shared::makeControl<QLabel>(frame, name);
    picture->setPixmap(frameIcon(icon));
    shared::placeTwips(picture, 240, 360, 480, 480);
    return picture;
}

// The conventions keep these captions in every language.
constexpr std::array<const char *, 3> kConventions = {"XXX_YRN.wav", "_YRN_XXX.wav", "YRN_XXX.wav"};

} // namespace

Advanced_Cfg::Advanced_Cfg(QWidget *owner, std::function<void(bool)> setOwnerControlsEnabled)
    : QDialog(owner)
    , m_setOwnerControlsEnabled(std::move(setOwnerControlsEnabled))
{
    setObjectName(QStringLiteral("Advanced_Cfg"));
    setModal(true);
    // CustomizeWindowHint drops the default title bar hints, so just the title and the close
    // button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsSizeToPixels(6435, 6465));
    applyDesignFont(this);
    buildControls();
    connect(m_ui.SaveParam, &controls::GraphicButton::Click, this, &Advanced_Cfg::SaveParam_Click);
    connect(m_ui.Cancel, &controls::GraphicButton::Click, this, &Advanced_Cfg::Cancel_Click);

    // The load, in its order.
    shared::ApplyFallbackFont(this);
    // Needs the text numbers set in buildControls(), and must come before the captions are
    // measured below.
    shared::ApplyWindowTexts(this);
    // A longer translation takes the lines it needs; a tick box widens
    // across its frame before it takes a second line.
    for (QLabel *label : {m_ui.InfoFilterLabel, m_ui.HQLabel})
        shared::growLabelToText(label);
    for (QCheckBox *box : {m_ui.HideBadFormat, m_ui.HQ})
        shared::giveCaptionRoom(box, box->parentWidget()->contentsRect().right() - 2, box->height());
    fitButtonsToCaptions(this);
    const auto &d = shared::declare();
    // NamingOption counts from 1 and the array from 0, so 2 checks FileNameFmt[1]. A number
    // outside 1 to 3 checks nothing, and SaveParam_Click() then keeps that number unless the user
    // picks an option.
    if (d.NamingOption >= 1 && d.NamingOption <= 3)
        m_ui.FileNameFmt[d.NamingOption - 1]->setChecked(true);
    m_ui.HideBadFormat->setChecked(d.HideNonSupported);
    m_ui.HQ->setChecked(d.HighQuality);
    // The flag is set only once the function has run, so enableOwner() never switches on controls
    // that this dialog did not switch off.
    if (m_setOwnerControlsEnabled) {
        m_setOwnerControlsEnabled(false);
        m_ownerDisabled = true;
    }
    // This sentence joins two language texts around a fixed file name, so the label has no text
    // number and is filled here.
    m_ui.InfoNamingLabel->setText(GetLocalString(shared::txt::IfInputIs) + QStringLiteral(" XXX.wav")
                                  + QStringLiteral(", ") + GetLocalString(shared::txt::OutputWillBe));
    // The frame titles serve as the pictures' names for screen readers, so these lines must follow
    // ApplyWindowTexts().
    m_ui.Picture1->setAccessibleName(m_ui.OutFileNamesFrame->title());
    m_ui.Picture2->setAccessibleName(m_ui.FileFilterFrame->title());
    m_ui.Picture3->setAccessibleName(m_ui.HQFrame->title());
}

Advanced_Cfg::~Advanced_Cfg()
{
    // Covers a dialog destroyed without passing through done(); after done() the flag is already
    // clear and this does nothing.
    enableOwner();
}

void Advanced_Cfg::buildControls()
{
    auto &ui = m_ui;
    shared::setTextTag(this, 203);

    ui.OutFileNamesFrame = shared::makeControl<QGroupBox>(this, "OutFileNamesFrame", 206);
    shared::placeTwips(ui.OutFileNamesFrame, 360, 240, 5655, 1575);
    ui.InfoNamingLabel = shared::makeControl<QLabel>(ui.OutFileNamesFrame, "InfoNamingLabel");
    ui.InfoNamingLabel->setWordWrap(true);
    shared::placeTwips(ui.InfoNamingLabel, 1080, 360, 4215, 615);
    // The options stand 1800 twips apart and are 1575 wide; the last ends at 3840 + 1575 = 5415,
    // inside the frame's 5655.
    const std::array<int, 3> lefts = {240, 2040, 3840};
    for (size_t i = 0; i < ui.FileNameFmt.size(); ++i) {
        auto *option = shared::makeControl<QRadioButton>(ui.OutFileNamesFrame, "FileNameFmt");
        option->setObjectName(QStringLiteral("FileNameFmt%1").arg(i + 1));
        option->setText(QString::fromLatin1(kConventions[i]));
        shared::placeTwips(option, lefts[i], 1080, 1575, 255);
        ui.FileNameFmt[i] = option;
    }
    ui.Picture1 = makeDecoration(ui.OutFileNamesFrame, "Picture1", QStringLiteral("naming"));

    ui.FileFilterFrame = shared::makeControl<QGroupBox>(this, "FileFilterFrame", 207);
    shared::placeTwips(ui.FileFilterFrame, 360, 1920, 5655, 2295);
    ui.InfoFilterLabel = shared::makeControl<QLabel>(ui.FileFilterFrame, "InfoFilterLabel", 211);
    ui.InfoFilterLabel->setWordWrap(true);
    shared::placeTwips(ui.InfoFilterLabel, 1080, 360, 4215, 1335);
    ui.HideBadFormat = shared::makeControl<QCheckBox>(ui.FileFilterFrame, "HideBadFormat", 208);
    shared::placeTwips(ui.HideBadFormat, 1320, 1800, 3615, 255);
    ui.Picture2 = makeDecoration(ui.FileFilterFrame, "Picture2", QStringLiteral("filter"));

    ui.HQFrame = shared::makeControl<QGroupBox>(this, "HQFrame", 202);
    shared::placeTwips(ui.HQFrame, 360, 4320, 5655, 1335);
    ui.HQLabel = shared::makeControl<QLabel>(ui.HQFrame, "HQLabel", 177);
    ui.HQLabel->setWordWrap(true);
    shared::placeTwips(ui.HQLabel, 1080, 360, 4215, 375);
    ui.HQ = shared::makeControl<QCheckBox>(ui.HQFrame, "HQ", 108);
    shared::placeTwips(ui.HQ, 1320, 840, 3615, 255);
    ui.Picture3 = makeDecoration(ui.HQFrame, "Picture3", QStringLiteral("quality"));

    ui.Cancel = shared::makeControl<controls::GraphicButton>(this, "Cancel", 136);
    shared::placeTwips(ui.Cancel, 2880, 5880, 1455, 375);
    setButtonFaces(ui.Cancel, QStringLiteral("cancel"), 1455);
    ui.SaveParam = shared::makeControl<controls::GraphicButton>(this, "SaveParam", 137);
    shared::placeTwips(ui.SaveParam, 4560, 5880, 1455, 375);
    setButtonFaces(ui.SaveParam, QStringLiteral("ok"), 1455);
}

void Advanced_Cfg::SaveParam_Click()
{
    shared::PlaySoundFile();
    // These values go into the running settings, not into a file:
    // Configuration::SaveSettings_Click() reads them from there when it writes the settings file.
    auto &d = shared::declare();
    for (size_t i = 0; i < m_ui.FileNameFmt.size(); ++i)
        if (m_ui.FileNameFmt[i]->isChecked())
            d.NamingOption = uint8_t(i + 1);
    d.HideNonSupported = m_ui.HideBadFormat->isChecked();
    d.HighQuality = m_ui.HQ->isChecked();
    // accept() leads to done(), which gives the owner its controls back.
    accept();
}

void Advanced_Cfg::Cancel_Click()
{
    shared::PlaySoundFile();
    reject();
}

void Advanced_Cfg::done(int result)
{
    // The owner's controls come back before the dialog hides, so they can already take the focus
    // when the owner is active again.
    enableOwner();
    QDialog::done(result);
}

void Advanced_Cfg::enableOwner()
{
    if (m_ownerDisabled && m_setOwnerControlsEnabled)
        m_setOwnerControlsEnabled(true);
    m_ownerDisabled = false;
}

} // namespace settings

#include "settings/Custom.h"

#include "controls/GraphicButton.h"
#include "platform/Modal.h"
#include "platform/WindowPlacement.h"
#include "platform/core/FolderList.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "settings/DialogDesign.h"
#include "shared/DesignControls.h"
#include "shared/FallbackFont.h"
#include "shared/TextRoom.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace settings {

namespace txt = shared::txt;
using shared::GetLocalString;

namespace {

// The client area, twips.
constexpr int kClientWidth = 5640;
constexpr int kClientHeight = 3480;

const QString WindowsPos = QStringLiteral("WindowsPos");

QLabel *makePicture(QWidget *parent, const char *name, const QString &icon, int left, int top)
{
    auto *picture = shared::makeControl<QLabel>(parent, name);
    picture->setPixmap(frameIcon(icon));
    shared::placeTwips(picture, left, top, 480, 480);
    return picture;
}

// (screen − frame) × 15 / 2 from the screen's own origin, halves to even.
int32_t centredTwips(int screenOrigin, int screenSize, int frameSize)
{
    const double twips =
        (double(screenOrigin) * 2 + double(screenSize) - double(frameSize)) * platform::TwipsPerPixel / 2;
    return int32_t(platform::roundHalfEven(twips));
}

} // namespace

bool ShowCustom(shared::MainWindowHost &main)
{
    Custom dialog(main);
    return platform::execDialog(dialog) == QDialog::Accepted;
}

QString comparedFolder(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')) && folder != QLatin1String("/"))
        return folder.chopped(1);
    return folder;
}

// ---------------------------------------------------------------- load

Custom::Custom(shared::MainWindowHost &main)
    : QDialog(main.widget())
    , m_main(main)
{
    setObjectName(QStringLiteral("Custom"));
    setModal(true);
    // No close box: only the two buttons leave the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(platform::twipsSizeToPixels(kClientWidth, kClientHeight));
    applyDesignFont(this);
    buildControls();
    connect(m_ui.Cancel, &controls::GraphicButton::Click, this, &Custom::Cancel_Click);
    connect(m_ui.CloseConfig, &controls::GraphicButton::Click, this, &Custom::CloseConfig_Click);

    // The load, in its order.
    shared::ApplyFallbackFont(this);
    const shared::Declare &d = shared::declare();
    m_placedAtSaved =
        platform::placeWindow(*this, platform::isPositionSet(d.CustomLeft, d.CustomTop), d.CustomLeft, d.CustomTop);
    setStartFolderBox();
    // The captions, and the picture buttons' tool tips from their Tags.
    shared::ApplyWindowTexts(this);
    const QString size =
        GetLocalString(txt::RecentListSize) + QString::number(d.MRUSize) + GetLocalString(txt::FileNames);
    for (QWidget *control : std::initializer_list<QWidget *>{m_ui.Label1, m_ui.Label2, m_ui.Combo1})
        control->setToolTip(size);
    m_ui.Check1->setToolTip(GetLocalString(txt::ResetWindowPositions));
    m_ui.Combo1->setCurrentIndex(std::min<int>(d.MaxMRUSize, m_ui.Combo1->count() - 1));
    // A longer translation widens a tick box across its frame, then takes
    // a second line.
    for (QCheckBox *box : {m_ui.Check1, m_ui.Check2})
        shared::giveCaptionRoom(box, m_ui.Frame2->contentsRect().right() - 2, box->height());
    for (QLabel *label : {m_ui.Label1, m_ui.Label2})
        shared::growLabelToText(label);
    fitButtonsToCaptions(this);

    // A screen reader names the list by the label before it, and the
    // pictures by their frame or window.
    m_ui.Combo1->setAccessibleName(m_ui.Label1->text());
    m_ui.Picture1->setAccessibleName(m_ui.Frame1->title());
    m_ui.Picture2->setAccessibleName(m_ui.Frame2->title());
    m_ui.Picture3->setAccessibleName(windowTitle().trimmed());
}

Custom::~Custom() = default;

void Custom::buildControls()
{
    auto &ui = m_ui;
    shared::setTextTag(this, 289);

    ui.Frame1 = shared::makeControl<QGroupBox>(this, "Frame1", 193);
    shared::placeTwips(ui.Frame1, 120, 60, 5400, 1155);
    ui.Picture1 = makePicture(ui.Frame1, "Picture1", QStringLiteral("advanced"), 240, 420);
    ui.Label1 = shared::makeControl<QLabel>(ui.Frame1, "Label1", 279);
    shared::placeTwips(ui.Label1, 960, 300, 4320, 255);
    ui.Combo1 = shared::makeControl<QComboBox>(ui.Frame1, "Combo1");
    ui.Combo1->setEditable(false);
    for (int n = 0; n <= 10; ++n)
        ui.Combo1->addItem(QString::number(n));
    shared::placeTwips(ui.Combo1, 960, 660, 855, 315);
    ui.Label1->setBuddy(ui.Combo1);
    ui.Label2 = shared::makeControl<QLabel>(ui.Frame1, "Label2", 280);
    shared::placeTwips(ui.Label2, 1920, 690, 3360, 255);

    ui.Frame2 = shared::makeControl<QGroupBox>(this, "Frame2", 281);
    shared::placeTwips(ui.Frame2, 120, 1320, 5400, 1275);
    ui.Picture2 = makePicture(ui.Frame2, "Picture2", QStringLiteral("folder"), 240, 420);
    ui.Check1 = shared::makeControl<QCheckBox>(ui.Frame2, "Check1", 282);
    shared::placeTwips(ui.Check1, 960, 360, 4320, 255);
    // Check2 takes its text from the comparison of the two folders, not
    // from its Tag.
    ui.Check2 = shared::makeControl<QCheckBox>(ui.Frame2, "Check2");
    shared::placeTwips(ui.Check2, 960, 780, 4320, 255);

    ui.Picture3 = makePicture(this, "Picture3", QStringLiteral("ticks"), 240, 2820);
    ui.Cancel = shared::makeControl<controls::GraphicButton>(this, "Cancel", 216);
    shared::placeTwips(ui.Cancel, 2400, 2880, 1455, 375);
    setButtonFaces(ui.Cancel, QStringLiteral("cancel"), 1455);
    ui.CloseConfig = shared::makeControl<controls::GraphicButton>(this, "CloseConfig", 284);
    shared::placeTwips(ui.CloseConfig, 3960, 2880, 1455, 375);
    setButtonFaces(ui.CloseConfig, QStringLiteral("apply"), 1455);
}

void Custom::setStartFolderBox()
{
    const QString saved = comparedFolder(shared::declare().InitialPath);
    const QString current = comparedFolder(m_main.browserFolder());
    // Exact comparison: folders that differ in letter case are two folders.
    if (saved != current) {
        m_ui.Check2->setText(GetLocalString(txt::StartInCurrentFolder));
        QString tip = GetLocalString(txt::StartFolderWillBe) + current;
        if (!saved.isEmpty())
            tip += GetLocalString(txt::InsteadOf) + saved;
        m_ui.Check2->setToolTip(tip);
        m_ui.Check2->setEnabled(true);
    } else {
        m_ui.Check2->setText(GetLocalString(txt::AlreadyDefaultFolder));
        m_ui.Check2->setToolTip(QString());
        m_ui.Check2->setEnabled(false);
    }
}

void Custom::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The frame is known only once shown: centre again with it.
    if (!m_shownOnce && !m_placedAtSaved)
        platform::centreOnPrimaryScreen(*this);
    m_shownOnce = true;
}

void Custom::closeEvent(QCloseEvent *event)
{
    // The title bar, Alt+F4 and close() ask in vain; the buttons end the
    // dialog with done(), which sends no close request.
    event->ignore();
}

void Custom::reject()
{
    // Escape: the dialog is left only by its two buttons.
}

// ---------------------------------------------------------------- buttons

void Custom::keepOwnPosition()
{
    shared::Declare &d = shared::declare();
    const QPoint frame = frameGeometry().topLeft();
    d.CustomTop = platform::pixelsToTwips(frame.y());
    d.CustomLeft = platform::pixelsToTwips(frame.x());
}

void Custom::storeOwnPosition()
{
    const shared::Declare &d = shared::declare();
    platform::RegistryStore::SaveNumber(WindowsPos, QStringLiteral("CustomTop"), d.CustomTop);
    platform::RegistryStore::SaveNumber(WindowsPos, QStringLiteral("CustomLeft"), d.CustomLeft);
}

void Custom::Cancel_Click()
{
    shared::PlaySoundFile();
    keepOwnPosition();
    storeOwnPosition();
    done(QDialog::Rejected);
}

void Custom::resetPositions()
{
    shared::Declare &d = shared::declare();
    for (const shared::WindowPosition &p : shared::WindowPositions)
        platform::RegistryStore::DeleteSetting(WindowsPos, QString::fromLatin1(p.name));
    platform::RegistryStore::DeleteSetting(QStringLiteral("Custom"), QStringLiteral("HideWarning"));
    // The main window keeps its four values: its unload writes them again.
    for (size_t i = shared::MainPositionCount; i < shared::WindowPositions.size(); ++i)
        d.*shared::WindowPositions[i].value = 0;

    m_main.centreWindow();

    // Where the dialog would be centred on the main window's screen; the
    // dialog itself does not move, since it closes.
    const QWidget *mainWindow = m_main.widget();
    const QScreen *screen =
        mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        keepOwnPosition();
        return;
    }
    const QRect area = screen->geometry();
    const QSize frame = frameGeometry().size();
    d.CustomTop = centredTwips(area.y(), area.height(), frame.height());
    d.CustomLeft = centredTwips(area.x(), area.width(), frame.width());
}

void Custom::CloseConfig_Click()
{
    shared::PlaySoundFile();
    m_main.saveRecentCapacity(m_ui.Combo1->currentIndex());
    if (m_ui.Check1->isChecked())
        resetPositions();
    else
        keepOwnPosition();
    storeOwnPosition();
    if (m_ui.Check2->isChecked()) {
        shared::Declare &d = shared::declare();
        d.InitialPath = platform::withTrailingSeparator(m_main.browserFolder());
        platform::RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("InitialPath"), d.InitialPath);
    }
    done(QDialog::Accepted);
}

} // namespace settings

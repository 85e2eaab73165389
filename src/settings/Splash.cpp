#include "settings/Splash.h"

#include "settings/LegalWarning.h"

#include "platform/Fade.h"
#include "platform/Modal.h"
#include "platform/WindowPlacement.h"
#include "platform/core/AtomicSave.h"
#include "platform/core/Clock.h"
#include "platform/core/FileSystem.h"
#include "platform/core/FolderList.h"
#include "platform/core/HeldTemporaryFile.h"
#include "platform/core/PartialOutput.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/TimedWait.h"
#include "platform/core/Twips.h"
#include "shared/FallbackFont.h"
#include "shared/Resources.h"
#include "shared/core/Declare.h"
#include "shared/core/FileUtils.h"
#include "shared/core/Language.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/Startup.h"
#include "shared/core/TextNumbers.h"

#include "Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace settings {

namespace txt = shared::txt;

namespace {
constexpr int Width = 400; // 6000 twips

// The pauses of the sequence only pace what a person sees: a program told
// to end skips them.
bool endRequested()
{
    return shared::declare().EndRequested;
}
constexpr int Height = 300; // 4500 twips

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &place, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    return label;
}

// Where the fifteen decorative notes sit on the picture (pixels), and which of
// the three note pictures each shows.
struct Decoration {
    int x, y, picture;
};
constexpr Decoration Decorations[15] = {
    {20, 14, 1},   {176, 18, 2},  {214, 22, 3},  {252, 10, 1},  {362, 14, 2},
    {226, 68, 2},  {336, 76, 3},  {272, 138, 1}, {316, 150, 2}, {356, 128, 3},
    {204, 160, 3}, {376, 206, 1}, {16, 222, 2},  {62, 230, 3},  {150, 232, 1},
};

const QString Custom = QStringLiteral("Custom");
const QString WindowsPos = QStringLiteral("WindowsPos");
} // namespace

QString extractResourceToTemp(const QString &resource, const QString &folder)
{
    QString path;
    platform::HeldTemporaryFile hold;
    if (!platform::createTemporaryFile(folder, QStringLiteral("YRN_"), path, &hold))
        return {};
    shared::declare().TemporaryFileHolds.push_back(std::make_shared<platform::HeldTemporaryFile>(std::move(hold)));
    QFile in(resource);
    QFile out(path);
    if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(in.readAll());
    return path;
}

Splash::Splash(shared::MainWindowHost &mainWindow, Options options)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_main(mainWindow)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(Width, Height);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setGeometry(0, 0, Width, Height);
    picture->setPixmap(QPixmap(QStringLiteral(":/splash/splash.png")));

    const QPixmap notes[3] = {QPixmap(QStringLiteral(":/splash/note1.png")),
                              QPixmap(QStringLiteral(":/splash/note2.png")),
                              QPixmap(QStringLiteral(":/splash/note3.png"))};
    for (int i = 0; i < 15; ++i) {
        const Decoration &d = Decorations[i];
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        image->setPixmap(notes[d.picture - 1]);
        image->setGeometry(d.x, d.y, 24, 24);
    }

    m_etape = makeLabel(this, "Etape", platform::twipsRectToPixels(840, 4080, 4335, 255), Qt::black);
    m_version = makeLabel(this, "Version", platform::twipsRectToPixels(4440, 720, 1335, 255), Qt::white);
    m_comment = makeLabel(this, "Comment", platform::twipsRectToPixels(3000, 1560, 2775, 255), Qt::white);
    // The comments text may be longer than its place: it wraps onto the
    // picture below rather than being cut.
    m_comment->setWordWrap(true);
    m_comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    platform::centreOnPrimaryScreen(*this);
}

Splash::~Splash()
{
    shared::setStartupStepWriter({});
}

void Splash::trace(const QString &step)
{
    if (m_options.trace)
        m_options.trace(step);
}

void Splash::setStep(const QString &text)
{
    m_etape->setText(text);
    m_etape->repaint();
}

bool Splash::run()
{
    auto &d = shared::declare();

    d.FirstScanPending = false;
    // Every window of the program, its task-bar entry included, shows the
    // program's icon.
    QApplication::setWindowIcon(shared::programIcon());

    // The store's language; without one, the user's locale. A language
    // found from the locale is not stored (only the Language menu does that).
    d.Language = platform::RegistryStore::GetSetting(Custom, QStringLiteral("Language"));
    if (d.Language.isEmpty())
        shared::DetectLanguage();
    else
        shared::SetLanguage(d.Language);
    trace(QStringLiteral("language"));

    CheckTahomaFont();
    trace(QStringLiteral("font"));

    // A blank window with the first step shown.
    setWindowTitle(QStringLiteral(" "));
    m_version->setText(QString());
    m_comment->setText(QString());
    setStep(shared::GetLocalString(txt::LoadingMainModule));
    shared::setStartupStepWriter([this](const QString &text) { setStep(text); });
    trace(QStringLiteral("caption"));

    d.TempFolder = shared::GetTempFolder();
    // What a killed instance could not delete; the files of one that runs
    // are held and stay.
    platform::removeLeftoverTemporaryFiles(d.TempFolder, QStringLiteral("YRN_"));
    // So are the outputs it was writing, an audio test's result it showed
    // and a save it made (by its records of them).
    platform::removeLeftoverPartialOutputs();
    // A save of the settings file by an earlier version, which kept no
    // record: its temporary file has a name of its own.
    platform::removeLeftoverSaveTemporaries(platform::programFolder(), QStringLiteral("YRN.ini"));

    platform::fadeIn(*this, endRequested);
    trace(QStringLiteral("fade-in"));

    // The program's names, version and comment.
    d.AppTitle = QString::fromUtf8(version::ProductName);
    d.AppShortName = QStringLiteral("YRN");
    d.AppLegalNotice = QString::fromUtf8(version::LegalNotice);
    setWindowTitle(QStringLiteral(" ") + d.AppTitle + QStringLiteral(" - ") + d.AppLegalNotice);
    d.AppVersion =
        QStringLiteral("Version %1.%2.%3")
            .arg(QString::number(version::Major), QString::number(version::Minor), QString::number(version::Revision));
    m_version->setText(d.AppVersion);
    // The description in the language just chosen (the build's own comment
    // is its English text).
    d.AppComments = shared::GetLocalString(shared::txt::ProductDescription);
    m_comment->setText(d.AppComments);
    m_comment->resize(m_comment->width(), std::max(m_comment->height(), m_comment->heightForWidth(m_comment->width())));
    trace(QStringLiteral("texts"));

    // The about tune and the click sound, as files the sound devices can play.
    ExtractMidiResource();
    ExtractWaveResource();
    trace(QStringLiteral("files"));

    // Each step stays on screen long enough to be read.
    platform::timedWait(1.0, endRequested);
    trace(QStringLiteral("wait"));

    setStep(shared::GetLocalString(txt::WorkspaceInit));
    trace(QStringLiteral("step"));

    // The next step ends on a whole second of the clock.
    platform::waitUntil(platform::secondAlignedEnd(platform::Clock::now()), endRequested);
    trace(QStringLiteral("aligned-wait"));

    readStore();
    trace(QStringLiteral("store"));

    m_main.load();

    // One instance at a time: a second one says so and ends.
    if (m_options.anotherInstanceRunning) {
        platform::MessageBox(this, d.AppTitle + shared::GetLocalString(txt::AlreadyRunning), platform::mb::Information,
                             shared::GetLocalString(txt::Information));
        trace(QStringLiteral("already-running"));
        m_main.unload();
        unload();
        trace(QStringLiteral("closed"));
        return false;
    }

    unload();
    trace(QStringLiteral("closed"));

    // Told to end meanwhile: the main window, loaded whole, is not shown;
    // the caller ends the program.
    if (shared::declare().EndRequested)
        return true;

    // The main window's first resize reads the start folder.
    d.FirstScanPending = true;
    trace(QStringLiteral("first-scan"));
    m_main.showWindow();

    if (!d.HideWarning) {
        LegalWarning warning(m_main.widget());
        platform::execDialog(warning);
    }
    m_main.tellSettingsRepairs();

    m_main.hideFileListWhenEmpty();

    // FolderExists also holds for a file; a start folder must be a folder.
    if (!d.InitialPath.isEmpty() && shared::FolderExists(d.InitialPath) && platform::pathInfo(d.InitialPath).isFolder)
        m_main.setDriveAndFolder(d.InitialPath);
    else
        m_main.setDriveAndFolder(platform::programFolder() + QLatin1Char('/'));
    return true;
}

void Splash::CheckTahomaFont()
{
    auto &d = shared::declare();
    const QStringList families = m_options.fontFamilies ? m_options.fontFamilies() : QFontDatabase::families();
    d.TahomaInstalled = families.contains(QStringLiteral("Tahoma"), Qt::CaseSensitive);
    if (d.TahomaInstalled)
        return;
    for (QWidget *control : findChildren<QWidget *>()) {
        QFont f = control->font();
        f.setFamily(QString::fromLatin1(shared::FallbackFontFamily));
        control->setFont(f);
    }
}

void Splash::ExtractMidiResource()
{
    auto &d = shared::declare();
    d.AboutMidiFile = extractResourceToTemp(shared::resourcePath(shared::ResourceKind::Midi, 101), d.TempFolder);
}

void Splash::ExtractWaveResource()
{
    auto &d = shared::declare();
    d.ClickSoundFile = extractResourceToTemp(shared::resourcePath(shared::ResourceKind::Wave, 101), d.TempFolder);
}

void Splash::readStore()
{
    using platform::RegistryStore;
    auto &d = shared::declare();
    // Every position is read at 32 bits, so a window right of 2184 pixels
    // (WizardLeft 40000) keeps its place; each window checks its own
    // position against the screens when it places itself.
    for (const shared::WindowPosition &p : shared::WindowPositions)
        d.*p.value = RegistryStore::GetNumber(WindowsPos, QString::fromLatin1(p.name));
    // A start folder keeps one trailing "/" however the store holds it.
    d.InitialPath = platform::withTrailingSeparator(RegistryStore::GetSetting(Custom, QStringLiteral("InitialPath")));
    d.HideWarning = RegistryStore::GetNumber(Custom, QStringLiteral("HideWarning")) == 1;
}

void Splash::unload()
{
    m_unloading = true;
    close();
}

void Splash::closeEvent(QCloseEvent *event)
{
    if (!m_unloading) {
        event->ignore();
        return;
    }
    // The query-unload: fade out, then let the window close.
    platform::fadeOut(*this, endRequested);
    shared::setStartupStepWriter({});
    event->accept();
}

void Splash::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace settings

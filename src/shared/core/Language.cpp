#include "shared/core/Language.h"

#include "platform/core/Locale.h"
#include "platform/core/PluginLibrary.h"
#include "platform/core/ProgramFolder.h"
#include "shared/core/Declare.h"
#include "shared/core/TextServerAbi.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <vector>

namespace shared {

namespace {

const QString kMissing = QStringLiteral("[X]");

const QHash<int, QString> &englishTable()
{
    static const QHash<int, QString> table = [] {
        QHash<int, QString> t;
        QFile f(QStringLiteral(":/strings/en.tsv"));
        if (!f.open(QIODevice::ReadOnly))
            return t;
        const QByteArray all = f.readAll();
        for (const QByteArray &line : all.split('\n')) {
            const int tab = line.indexOf('\t');
            if (tab <= 0)
                continue;
            bool ok = false;
            const int n = line.left(tab).toInt(&ok);
            if (ok)
                t.insert(n, QString::fromUtf8(line.mid(tab + 1)));
        }
        return t;
    }();
    return table;
}

// The connected server; declare().ResServer points at it.
std::unique_ptr<TextServer> &connectedServer()
{
    static std::unique_ptr<TextServer> server;
    return server;
}

void releaseServer()
{
    declare().ResServer = nullptr;
    connectedServer().reset();
}

bool connectServer(const QString &code)
{
    auto server = TextServer::create(code);
    if (!server)
        return false;
    connectedServer() = std::move(server);
    declare().ResServer = connectedServer().get();
    declare().Language = code;
    return true;
}

// Qt's own texts (the buttons of question boxes, the choosers' captions)
// in the language of the program's texts, so that a French window never
// offers "Yes" and "Cancel". Replaced at every language change.
std::unique_ptr<QTranslator> &toolkitTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void followLanguageInToolkit()
{
    // Without an application object there is no window to translate, and
    // Qt would only warn.
    if (QCoreApplication::instance() == nullptr)
        return;
    auto &installed = toolkitTranslator();
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QString file = toolkitTranslationFile(declare().Language);
    if (file.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
}

#if defined(_WIN32)
constexpr auto kLibrarySuffix = ".dll";
#else
constexpr auto kLibrarySuffix = ".so";
#endif

// No interface text comes near this; a longer answer is taken for a fault.
constexpr int kMaxTextBytes = 1 << 20;

} // namespace

bool isLanguageCode(const QString &code)
{
    return code.size() == 2
        && std::all_of(code.begin(), code.end(), [](QChar c) { return c.unicode() >= u'A' && c.unicode() <= u'Z'; });
}

QString textServerFileName(const QString &code)
{
    return QStringLiteral("YRN_") + code + QStringLiteral(".clsResources") + QLatin1String(kLibrarySuffix);
}

TextServer::TextServer(QString code, std::unique_ptr<platform::PluginLibrary> library, void *function)
    : m_code(std::move(code))
    , m_library(std::move(library))
    , m_function(function)
{}

TextServer::~TextServer() = default;

std::unique_ptr<TextServer> TextServer::create(const QString &code)
{
    // The code comes from the user's store; checking it before any name is
    // formed keeps it from ever naming a file outside the program folder.
    if (!isLanguageCode(code))
        return nullptr;
    const QString path = platform::programFolder() + QLatin1Char('/') + textServerFileName(code);
    auto library = platform::PluginLibrary::load(path);
    if (!library)
        return nullptr;
    void *function = library->resolve(SONVARIK_TEXTSERVER_SYMBOL);
    if (!function)
        return nullptr;
    return std::unique_ptr<TextServer>(new TextServer(code, std::move(library), function));
}

std::optional<QString> TextServer::text(int number) const
{
    const auto get = reinterpret_cast<GetResourceStringFunction>(m_function);
    std::array<char, 512> small{};
    int length = get(number, small.data(), int(small.size()));
    if (length < 0 || length > kMaxTextBytes)
        return std::nullopt;
    if (length <= int(small.size()))
        return QString::fromUtf8(small.data(), length);
    std::vector<char> large(size_t(length), '\0');
    const int again = get(number, large.data(), length);
    if (again != length)
        return std::nullopt;
    return QString::fromUtf8(large.data(), length);
}

QString builtInString(int number)
{
    const auto &t = englishTable();
    const auto it = t.constFind(number);
    return it == t.constEnd() ? kMissing : *it;
}

QLocale numberLocale()
{
    QLocale locale = declare().Language == QLatin1String("FR") ? QLocale(QLocale::French, QLocale::France)
                                                               : QLocale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString GetLocalString(int number)
{
    const TextServer *server = connectedServer().get();
    // A test may have reset the shared state; only the server we connected
    // and still own may answer.
    if (server == nullptr || declare().ResServer != server)
        return builtInString(number);
    return server->text(number).value_or(kMissing);
}

void DetectLanguage()
{
    releaseServer();
    QString hex = QString::number(platform::userDefaultLcid(), 16).toUpper();
    if (hex.size() < 4)
        hex.prepend(QLatin1Char('0'));
    static const std::array<QString, 6> french{QStringLiteral("040C"), QStringLiteral("080C"), QStringLiteral("0C0C"),
                                               QStringLiteral("100C"), QStringLiteral("140C"), QStringLiteral("180C")};
    const bool isFrench = std::find(french.begin(), french.end(), hex) != french.end();
    if (!isFrench || !connectServer(QStringLiteral("FR")))
        declare().Language = QStringLiteral("US");
    followLanguageInToolkit();
}

void SetLanguage(const QString &code)
{
    releaseServer();
    if (!connectServer(code))
        declare().Language = QStringLiteral("US");
    followLanguageInToolkit();
}

QString toolkitTranslationFile(const QString &code)
{
    // Qt's texts are English already; other codes name their language.
    if (!isLanguageCode(code) || code == QLatin1String("US"))
        return {};
    return QStringLiteral("qtbase_") + code.toLower();
}

} // namespace shared

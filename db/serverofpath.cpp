#include "db/serverofpath.h"

#include "platform/texttrim.h"

#include <array>
#include <optional>

namespace {

const QString configAlias = QStringLiteral("CONFIGTLN");
const QString uncStart = QStringLiteral("\\\\");

struct UrlProtocol
{
    QLatin1StringView prefix;
    // Shared memory reaches this machine only: whatever follows its prefix is the path.
    bool namesHost;
};

constexpr std::array<UrlProtocol, 5> urlProtocols { {
    { QLatin1StringView("inet://"), true },
    { QLatin1StringView("inet4://"), true },
    { QLatin1StringView("inet6://"), true },
    { QLatin1StringView("wnet://"), true },
    { QLatin1StringView("xnet://"), false },
} };

// The URL protocol the text begins with, matched without regard to case as the client does.
std::optional<UrlProtocol> urlProtocolOf(const QString &text)
{
    for (const UrlProtocol &protocol : urlProtocols) {
        if (text.startsWith(protocol.prefix, Qt::CaseInsensitive))
            return protocol;
    }
    return std::nullopt;
}

// The protocol and the host (with its port) of a path in the URL form. The host ends at the
// first slash; a path without one, or with one right after the protocol, names no host and
// reaches this machine (inet://board, inet:///srv/board.fdb).
std::optional<QString> serverOfUrl(const QString &path)
{
    const std::optional<UrlProtocol> protocol = urlProtocolOf(path);
    if (!protocol)
        return std::nullopt;
    const qsizetype prefixSize = protocol->prefix.size();
    const qsizetype hostEnd = path.indexOf(QLatin1Char('/'), prefixSize);
    if (!protocol->namesHost || hostEnd <= prefixSize)
        return path.left(prefixSize);
    return path.left(hostEnd);
}

// \\server\path or \\server@port\path: the server as written, up to the separator after it.
std::optional<QString> serverOfUncPath(const QString &path)
{
    if (!path.startsWith(uncStart))
        return std::nullopt;
    qsizetype separator = uncStart.size();
    while (separator < path.size() && path[separator] != u'\\' && path[separator] != u'/')
        ++separator;
    if (separator == uncStart.size() || separator == path.size())
        return std::nullopt;
    return path.left(separator);
}

// A, B, ... Z in either case: the drive letters of Windows paths.
bool isDriveLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// server:path read by its colons, as the classic form has always been read here.
QString serverOfClassicPath(const QString &path)
{
    const QString localhost = QStringLiteral("localhost");
    // An IPv6 address stands in brackets, and its own colons are no separators.
    const qsizetype bracketEnd
        = path.startsWith(QLatin1Char('[')) ? path.indexOf(QLatin1Char(']')) : qsizetype(-1);
    const qsizetype nameEnd = bracketEnd + 1;
    const qsizetype colons = QStringView(path).mid(nameEnd).count(QLatin1Char(':'));
    if (colons != 1 && colons != 2)
        return localhost;
    const QString beforeColon = path.left(path.indexOf(QLatin1Char(':'), nameEnd));
    if (colons == 1 && beforeColon.size() == 1 && isDriveLetter(beforeColon.front()))
        return localhost;
    return beforeColon;
}

// A path or an alias on a server given as ServerOfPath gives it, in the server's form: after a
// slash in a URL, a backslash in a UNC path, a colon otherwise.
QString pathOnServer(const QString &server, const QString &path)
{
    const auto joined = [&](QChar separator) {
        return server + (server.endsWith(separator) ? QString() : QString(separator)) + path;
    };
    if (urlProtocolOf(server))
        return joined(QLatin1Char('/'));
    if (server.startsWith(uncStart))
        return joined(QLatin1Char('\\'));
    return server + QLatin1Char(':') + path;
}

// Where the host stands in a server given as ServerOfPath gives it: after the protocol of a URL
// or the backslashes of a UNC path, up to its port (after a colon in a URL, "@" in a UNC path,
// a slash otherwise); an IPv6 address in brackets whole. A URL without a host (this machine) has
// an empty one at its end.
struct HostSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
};

HostSpan hostSpanOf(const QString &server)
{
    HostSpan span;
    QChar portMark = QLatin1Char('/');
    if (const std::optional<UrlProtocol> protocol = urlProtocolOf(server)) {
        span.start = protocol->prefix.size();
        portMark = QLatin1Char(':');
    } else if (server.startsWith(uncStart)) {
        span.start = uncStart.size();
        portMark = QLatin1Char('@');
    }
    qsizetype searchFrom = span.start;
    if (server.mid(span.start).startsWith(QLatin1Char('['))) {
        const qsizetype bracketEnd = server.indexOf(QLatin1Char(']'), span.start);
        if (bracketEnd >= 0)
            searchFrom = bracketEnd + 1;
    }
    const qsizetype port = server.indexOf(portMark, searchFrom);
    span.end = port < 0 ? server.size() : port;
    return span;
}

} // namespace

QString ServerOfPath(const QString &path)
{
    if (const std::optional<QString> server = serverOfUrl(path))
        return *server;
    if (const std::optional<QString> server = serverOfUncPath(path))
        return *server;
    return serverOfClassicPath(path);
}

QString configPathOfDatabase(const QString &businessPath)
{
    return pathOnServer(ServerOfPath(businessPath), configAlias);
}

QString configPathOfServer(const QString &typedServer)
{
    if (trimBlanksAndControls(typedServer) == QStringLiteral("local"))
        return pathOnServer(QStringLiteral("localhost"), configAlias);
    return pathOnServer(typedServer, configAlias);
}

QString hostOfServer(const QString &server)
{
    const HostSpan host = hostSpanOf(server);
    return server.mid(host.start, host.end - host.start);
}

bool namesItsServer(const QString &listedPath)
{
    // Every URL holds a colon after its protocol; a UNC path names its server without one.
    return listedPath.contains(QLatin1Char(':')) || serverOfUncPath(listedPath).has_value();
}

QString businessPathOf(const QString &listedPath, const QString &configServer,
                       const QString &siteName)
{
    if (namesItsServer(listedPath))
        return listedPath;
    const HostSpan host = hostSpanOf(configServer);
    // Through a URL without a host the configuration database is on this machine: so is the
    // listed one.
    QString server = configServer;
    if (host.end > host.start || !urlProtocolOf(configServer))
        server.replace(host.start, host.end - host.start, siteName);
    return pathOnServer(server, listedPath);
}

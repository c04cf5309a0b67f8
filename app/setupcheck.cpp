/*
 * Walks through what the board needs at its start and hands the outcome of each step to a callback
 * as one line. A failed step does not end the run, but the order is fixed, because later steps use
 * what earlier ones left in members: the settings step supplies the database path and the planner
 * ids, the password step a flag, and the attached business database serves the firm and schedule
 * steps. A step whose precondition is missing reports itself as not tried. Each failed or untried
 * step clears one common flag, which becomes the result.
 */
#include "setupcheck.h"

#include "board/boardcycle.h"
#include "db/boardconnections.h"
#include "db/fberror.h"
#include "db/password.h"
#include "db/schedule.h"
#include "db/serverofpath.h"
#include "platform/boardfont.h"
#include "platform/boardsettings.h"
#include "platform/colour.h"
#include "platform/regfilestore.h"
#include "platform/texttrim.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <exception>
#include <utility>

namespace {

// The kinds differ in the test usable() applies. Colour and Hours are stored as text that must
// also parse.
enum class ValueKind { Text, Number, Font, Colour, Hours };

struct SettingValue
{
    const char *name;
    ValueKind kind;
};

// The board's settings and how the board reads each.
constexpr SettingValue boardValues[] = {
    { "DBPath", ValueKind::Text },
    { "AktivniPlaneri", ValueKind::Text },
    { "HideMouse", ValueKind::Number },
    { "HideTime", ValueKind::Number },
    { "DefFont", ValueKind::Font },
    { "HeaderFont", ValueKind::Font },
    { "BackColor", ValueKind::Colour },
    { "AltBackColor", ValueKind::Colour },
    { "HeaderColor", ValueKind::Colour },
    { "RefreshInterval", ValueKind::Number },
    { "PageRefInterval", ValueKind::Number },
    { "SecondMonitor", ValueKind::Number },
    { "ShowMessages", ValueKind::Number },
    { "Msgs", ValueKind::Text },
    { "MsgsShowPeriod", ValueKind::Number },
    { "ScreenOffOutsideHours", ValueKind::Number },
    { "OpeningHours", ValueKind::Hours },
    { "ScreenOffCommand", ValueKind::Text },
    { "ScreenOnCommand", ValueKind::Text },
};

// Whether the board can use the stored value or falls back on the default. The typed reads give
// their default back for a value they cannot use, so a value that gives back each of two
// different defaults is one they could not use.
bool usable(const SettingsStore &store, const QString &name, ValueKind kind)
{
    switch (kind) {
    // A stored "0" equals the first default but gives "0" again for the second, which is not "1",
    // so it counts as usable. A value that cannot be read as text gives "0" and then "1", and both
    // comparisons fail.
    case ValueKind::Text:
        return readText(store, name, QStringLiteral("0")) != QStringLiteral("0")
            || readText(store, name, QStringLiteral("1")) != QStringLiteral("1");
    case ValueKind::Number:
        // The same test with numbers: a stored 1 differs from the first default 0, and a stored 0
        // differs from the second default 1. One default alone could not tell a stored value equal
        // to it from an unreadable one.
        return readInteger(store, name, 0) != 0 || readInteger(store, name, 1) != 1;
    case ValueKind::Font: {
        // Only a binary record of exactly 64 bytes is a font.
        const std::optional<RegistryValue> value = store.value(name);
        return value && value->type == RegistryValue::Type::Binary
            && BoardFont::fromRecord(value->data).has_value();
    }
    case ValueKind::Colour:
        // The text test comes first, since the read below would turn a value of the wrong type
        // into an empty string and hide the reason.
        return usable(store, name, ValueKind::Text)
            && colourFromText(readText(store, name, QString())).has_value();
    case ValueKind::Hours:
        return usable(store, name, ValueKind::Text)
            && WeekHours::fromText(readText(store, name, QString())).has_value();
    }
    // Not reached for the listed kinds, each of which returns from the switch; a kind added
    // without a case would count as unusable.
    return false;
}

// The message of the database layer holds one line per entry of the client's status vector; a
// check line holds them one after another, each ended by a full stop or a semicolon.
QString oneLine(const std::exception &error)
{
    // A database error carries its own message text; what() of other exceptions is taken as UTF-8.
    const auto *fbError = dynamic_cast<const FbError *>(&error);
    const QString text = fbError ? fbError->message() : QString::fromUtf8(error.what());
    QStringList parts;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The separator goes onto the previous part only when another line follows, so the last
        // one keeps its own ending. The lines "a", "b." and "c" become "a; b. c".
        if (!parts.isEmpty() && !parts.last().endsWith(QLatin1Char('.')))
            parts.last().append(QLatin1Char(';'));
        parts.append(line.trimmed());
    }
    return parts.join(QLatin1Char(' '));
}

// Why a database at path could not be attached. A server name that is not found is said as the
// board's log says it, so that a mistyped name is told apart from a server that is away.
QString attachFailure(const std::exception &error, const QString &path)
{
    // The cast gives null for exceptions of other types, which then take the general path below.
    const auto *fbError = dynamic_cast<const FbError *>(&error);
    if (fbError && fbError->serverNameNotFound())
        return serverNameNotFoundText(hostOfServer(ServerOfPath(path)));
    return oneLine(error);
}

QString elapsed(const QElapsedTimer &timer)
{
    return QStringLiteral("%1 ms").arg(timer.elapsed());
}

// The file's mode as chmod writes it, for example 0600.
QString modeText(QFile::Permissions permissions)
{
    // Adds up one octal digit from three permission bits: read counts 4, write 2 and execute 1, so
    // read and write make 6.
    const auto digit = [permissions](QFile::Permission read, QFile::Permission write,
                                     QFile::Permission execute) {
        return (permissions & read ? 4 : 0) + (permissions & write ? 2 : 0)
            + (permissions & execute ? 1 : 0);
    };
    // Each arg() call fills the lowest marker still left, so the order owner, group, others
    // matters. A file that only its owner may read and write gives 6, 0 and 0, shown as 0600.
    return QStringLiteral("0%1%2%3")
        .arg(digit(QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner))
        .arg(digit(QFile::ReadGroup, QFile::WriteGroup, QFile::ExeGroup))
        .arg(digit(QFile::ReadOther, QFile::WriteOther, QFile::ExeOther));
}

// Holds the state of a single run: m_allPassed is never set back to true, so a second check needs
// a new object.
class SetupCheck
{
public:
    // The callback is kept by reference and has to outlive this object. The loader is given the
    // business connection, its transaction and query, and the configuration connection, so it
    // works on the same attachments that the steps open.
    explicit SetupCheck(const std::function<void(const CheckLine &)> &report)
        : m_report(report)
        , m_loader(m_connections.DBFirma, m_connections.TRFirma, m_connections.qryFirmaData,
                   m_connections.DBConfig, m_connections.TRConfig)
    { }

    // Settings and password come before the database steps, which look at m_dbPath and
    // m_passwordReady. The business database comes before the firm and the schedule, which need it
    // open.
    bool run()
    {
        checkSettingsFile();
        checkPassword();
        checkDbPath();
        checkBusinessDatabase();
        checkFirm();
        checkConfigurationDatabase();
        checkSchedule();
        reportOpeningHours();
        return m_allPassed;
    }

private:
    void ok(const QString &text) { m_report({ CheckLine::Result::Ok, text }); }
    void fail(const QString &text)
    {
        m_allPassed = false;
        m_report({ CheckLine::Result::Failed, text });
    }
    // An untried step also spoils the result: a run passes only when each step could be carried
    // out.
    void notTried(const QString &text)
    {
        m_allPassed = false;
        m_report({ CheckLine::Result::NotTried, text });
    }

    void checkSettingsFile()
    {
        const QString path = userSettingsPath();
        const QString shown
            = QStringLiteral("settings file %1").arg(QDir::toNativeSeparators(path));
        QFile file(path);
        if (!file.exists()) {
            // Returning here leaves m_dbPath empty, so the DBPath step fails as well and the
            // database steps are reported as not tried.
            fail(shown
                 + QStringLiteral(": missing (every setting takes its default and the board asks "
                                  "for the database)"));
            return;
        }
        // Opened only to learn whether it can be read and to have the system's reason for the
        // message; the store reads the file by itself below.
        if (!file.open(QIODevice::ReadOnly)) {
            fail(shown + QStringLiteral(": cannot be read: %1").arg(file.errorString()));
            return;
        }
        file.close();
        const RegFileStore store(path);
        // The file can be readable and still lack the board's key, which is told apart from a
        // missing file.
        if (!store.keyExists()) {
            fail(shown
                 + QStringLiteral(": holds no settings of the board (a registry editor export "
                                  "with the key [HKEY_CURRENT_USER\\%1] is expected)")
                       .arg(settingsKeyPath().chopped(1)));
            // The last character of the key path is dropped, so that the closing bracket follows
            // the name directly.
            return;
        }
        QStringList missing;
        QStringList unusable;
        // A value is listed once at most: as missing when the store has none, otherwise as
        // unreadable when its kind's test fails.
        for (const SettingValue &value : boardValues) {
            const QString name = QString::fromLatin1(value.name);
            if (!store.value(name))
                missing.append(name);
            else if (!usable(store, name, value.kind))
                unusable.append(name);
        }
        // The board counts a path of blanks and control characters as none.
        const QString dbPath = readText(store, QStringLiteral("DBPath"), QString());
        // Only the test for emptiness uses the trimmed text; a path with real content is kept
        // exactly as stored, blanks included.
        m_dbPath = trimBlanksAndControls(dbPath).isEmpty() ? QString() : dbPath;
        m_plannerIds = readText(store, QStringLiteral("AktivniPlaneri"), QString());

        // With Msgs missing and DefFont unusable the text becomes "defaults for the missing Msgs;
        // defaults for the unreadable DefFont". Either list alone appears without the semicolon.
        QString defaults;
        if (missing.isEmpty() && unusable.isEmpty())
            defaults = QStringLiteral("every value set");
        if (!missing.isEmpty())
            defaults = QStringLiteral("defaults for the missing %1")
                           .arg(missing.join(QStringLiteral(", ")));
        if (!unusable.isEmpty()) {
            if (!defaults.isEmpty())
                defaults += QStringLiteral("; ");
            defaults += QStringLiteral("defaults for the unreadable %1")
                            .arg(unusable.join(QStringLiteral(", ")));
        }
        // Missing or unreadable values do not fail the step, because the board runs on their
        // defaults; the line only names them.
        ok(shown + QStringLiteral(": read; ") + defaults);
    }

    void checkPassword()
    {
        const QString path = passwordFilePath();
        const QString shown
            = QStringLiteral("password file %1").arg(QDir::toNativeSeparators(path));
        // A non-empty variable takes the place of the file, which is then neither read nor
        // required to exist.
        if (!qEnvironmentVariableIsEmpty("ISC_PASSWORD")) {
            ok(shown + QStringLiteral(": not used, ISC_PASSWORD is set"));
            m_passwordReady = true;
            return;
        }
        const QFileInfo info(path);
        try {
            // Called for its exception alone: the step needs to know whether the password can be
            // read, not what it is.
            readPasswordFile(path);
        } catch (const std::exception &error) {
            // The mode is added only when there is a file to have one, so that a refusal over
            // permissions can be understood from the line.
            const QString mode = info.exists()
                ? QStringLiteral(" (mode %1)").arg(modeText(info.permissions()))
                : QString();
            fail(QStringLiteral("password: ") + oneLine(error) + mode);
            return;
        }
        ok(shown + QStringLiteral(": present, mode %1").arg(modeText(info.permissions())));
        // Set only on the two successful ways out; missingForDatabases() relies on it.
        m_passwordReady = true;
    }

    void checkDbPath()
    {
        if (m_dbPath.isEmpty()) {
            fail(QStringLiteral("DBPath: not set (the board asks for the server and the database "
                                "at its start)"));
            return;
        }
        // Derived here once and used by the configuration step, which is not tried while m_dbPath
        // is empty.
        m_configPath = configPathOfDatabase(m_dbPath);
        ok(QStringLiteral("DBPath %1 (configuration database %2)").arg(m_dbPath, m_configPath));
    }

    // The database steps need DBPath and the password; the reason a step was not tried.
    QString missingForDatabases() const
    {
        // The path is asked about first, so when both are missing the line names DBPath. An empty
        // result means that the step can go ahead.
        if (m_dbPath.isEmpty())
            return QStringLiteral("not tried without DBPath");
        if (!m_passwordReady)
            return QStringLiteral("not tried without the password");
        return {};
    }

    void checkBusinessDatabase()
    {
        const QString shown = QStringLiteral("business database");
        if (const QString missing = missingForDatabases(); !missing.isEmpty()) {
            notTried(shown + QStringLiteral(": ") + missing);
            return;
        }
        m_connections.DBFirma.setPath(m_dbPath);
        QElapsedTimer timer;
        // Started just before the attach, so that the time is also known on failure: a quick
        // refusal and a long wait for a server look different in the line.
        timer.start();
        try {
            m_connections.DBFirma.open();
        } catch (const std::exception &error) {
            fail(shown
                 + QStringLiteral(" %1: cannot attach (%2): %3")
                       .arg(m_dbPath, elapsed(timer), attachFailure(error, m_dbPath)));
            return;
        }
        ok(shown + QStringLiteral(" %1: attached in %2").arg(m_dbPath, elapsed(timer)));
    }

    void checkFirm()
    {
        const QString shown = QStringLiteral("site and firm");
        // Asks the connection itself rather than a flag, which covers both a failed attach and one
        // that was not tried.
        if (!m_connections.DBFirma.isOpen()) {
            notTried(shown + QStringLiteral(": not tried without the business database"));
            return;
        }
        try {
            const QString site = m_connections.DBFirma.siteName();
            const QString firm
                = m_connections.DBFirma.singleValue(QStringLiteral("select naziv from firma"));
            // Both texts go into a single arg() call, so a percent marker inside a firm's name is
            // left as it stands.
            ok(shown
               + QStringLiteral(": %1, %2")
                     .arg(site,
                          firm.isEmpty() ? QStringLiteral("no firm name (the heading stays empty)")
                                         : QLatin1Char('"') + firm + QLatin1Char('"')));
        } catch (const std::exception &error) {
            fail(shown + QStringLiteral(": ") + oneLine(error));
        }
    }

    void checkConfigurationDatabase()
    {
        const QString shown = QStringLiteral("configuration database");
        // Depends on the path and the password only, so this database is still tried when the
        // business database could not be attached.
        if (const QString missing = missingForDatabases(); !missing.isEmpty()) {
            notTried(shown + QStringLiteral(": ") + missing);
            return;
        }
        m_connections.DBConfig.setPath(m_configPath);
        QElapsedTimer timer;
        timer.start();
        try {
            m_connections.DBConfig.open();
        } catch (const std::exception &error) {
            fail(shown
                 + QStringLiteral(" %1: cannot attach (%2): %3")
                       .arg(m_configPath, elapsed(timer), attachFailure(error, m_configPath)));
            return;
        }
        // Taken before the query, so that the reported time covers the attach alone.
        const QString attached = elapsed(timer);
        // A separate try block, so that a database which attaches but refuses the names is
        // reported differently from one that cannot be attached.
        try {
            // The count leaves out rows whose NAZIV is null, and it fails when the table or the
            // column cannot be read, which is what the step wants to find out.
            const QString names = m_connections.DBConfig.singleValue(
                QStringLiteral("select count(NAZIV) from ZAPOSLENI"));
            ok(shown
               + QStringLiteral(" %1: attached in %2, %3 advisor names readable")
                     .arg(m_configPath, attached, names));
        } catch (const std::exception &error) {
            fail(shown
                 + QStringLiteral(" %1: attached in %2, advisor names not readable: %3")
                       .arg(m_configPath, attached, oneLine(error)));
        }
    }

    void checkSchedule()
    {
        const QString shown = QStringLiteral("today's schedule");
        if (!m_connections.DBFirma.isOpen()) {
            notTried(shown + QStringLiteral(": not tried without the business database"));
            return;
        }
        // Read once, so that the start and the end of the day belong to the same date even when
        // the check runs across midnight.
        const QDateTime now = QDateTime::currentDateTime();
        QList<ScheduleRow> rows;
        QElapsedTimer timer;
        timer.start();
        try {
            // The transaction is started inside the try block and after the timer, so a failure to
            // start is reported by the handler below, with its time.
            m_connections.TRFirma.start();
            // The loader reports two kinds of failure by its result, and exceptions reach the
            // handler below; each way out gives one line. An empty day still passes, with 0 rows.
            switch (m_loader.load(m_plannerIds, dayStartOf(now), dayEndOf(now), rows)) {
            case LoadResult::Loaded:
                ok(shown + QStringLiteral(": %1 rows in %2").arg(rows.size()).arg(elapsed(timer)));
                return;
            case LoadResult::NotLive:
                fail(shown
                     + QStringLiteral(": the business database does not answer (%1)")
                           .arg(elapsed(timer)));
                return;
            case LoadResult::QueryFailed:
                fail(shown
                     + QStringLiteral(": the query failed (%1); the board shows \"Greška u "
                                      "radu sa podacima!\"")
                           .arg(elapsed(timer)));
                return;
            }
        } catch (const std::exception &error) {
            fail(shown
                 + QStringLiteral(": failed after %1: %2").arg(elapsed(timer), oneLine(error)));
        }
    }

    // What the board does with its screen by the hours it reads (the defaults for hours that
    // cannot be read, which the settings line names): lit at all hours, or dark outside them.
    void reportOpeningHours()
    {
        // Loads the settings anew instead of using what the first step kept, so this line appears
        // whatever the earlier steps found. No way through this method fails the check.
        const BoardSettings settings = loadSettings(RegFileStore(userSettingsPath()), 96);
        if (!settings.ScreenOffOutsideHours) {
            ok(QStringLiteral("opening hours: not used, the screen is lit at all hours "
                              "(ScreenOffOutsideHours is off)"));
            return;
        }
        const WeekHours &hours = settings.OpeningHours;
        const QDateTime now = QDateTime::currentDateTime();
        QString text = QStringLiteral("opening hours: %1; the screen is dark outside them; %2")
                           .arg(hours.describe(),
                                hours.isOpenAt(now) ? QStringLiteral("open now")
                                                    : QStringLiteral("closed now"));
        // Without a next change the text stops at "open now" or "closed now". The C locale keeps
        // the weekday in English on each system, as in "until Mon" followed by the date and time.
        if (const std::optional<QDateTime> next = hours.nextChangeAfter(now))
            text += QStringLiteral(" until ")
                + QLocale::c().toString(*next, QStringLiteral("ddd yyyy-MM-dd HH:mm"));
        for (const auto &[name, command] :
             { std::pair(QStringLiteral("ScreenOffCommand"), settings.ScreenOffCommand),
               std::pair(QStringLiteral("ScreenOnCommand"), settings.ScreenOnCommand) }) {
            // A command of blanks counts as none and is left out; any other is shown as stored,
            // not run.
            if (!command.trimmed().isEmpty())
                text += QStringLiteral("; %1 %2").arg(name, command);
        }
        ok(text);
    }

    const std::function<void(const CheckLine &)> &m_report;
    // Declared before the loader, whose constructor is handed its members: members are built in
    // the order of declaration and destroyed in reverse, so the loader goes first.
    BoardConnections m_connections;
    ScheduleLoader m_loader;
    QString m_dbPath;
    QString m_configPath;
    QString m_plannerIds;
    // Becomes true when ISC_PASSWORD is set or the password file could be read; it says nothing
    // about whether a server accepts the password.
    bool m_passwordReady = false;
    bool m_allPassed = true;
};

} // namespace

QString formatCheckLine(const CheckLine &line)
{
    // The three marks are padded to the same width of six characters, so that the texts line up
    // below each other.
    switch (line.result) {
    case CheckLine::Result::Ok:
        return QStringLiteral("ok    ") + line.text;
    case CheckLine::Result::Failed:
        return QStringLiteral("FAIL  ") + line.text;
    case CheckLine::Result::NotTried:
        return QStringLiteral("skip  ") + line.text;
    }
    return line.text;
}

bool runSetupCheck(const std::function<void(const CheckLine &)> &report)
{
    // The object lives for this one expression, so its connections are gone by the time the caller
    // has the result.
    return SetupCheck(report).run();
}

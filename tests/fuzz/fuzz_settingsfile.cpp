// The settings file comes from the registry editor, from other programs and from people's
// hands. Whatever its bytes, reading it must not fault, and a file that the board read and saved
// again must read back to the same values: the board's own settings as it loaded them, and every
// other value as it stood. All formats are read through RegFile::parse, so this covers each of
// them.
#include "fuzzing.h"
#include "platform/boardsettings.h"
#include "platform/regfile.h"
#include "platform/regfilestore.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

namespace {

// The resolution only scales the default fonts; any value does.
constexpr int dpi = 96;

std::optional<RegistryValue> valueIn(const RegFile::Content &content, const QString &name)
{
    const RegFile::Entry *entry = content.find(name);
    return entry ? entry->value : std::nullopt;
}

// The content saved with every entry kept as it stands, as a save keeps the values the board
// does not write. A second save of what that reads writes the same file.
void keptEntriesReadTheSame(const RegFile::Content &content)
{
    const QByteArray file = RegFile::format(content);
    const RegFile::Content again = RegFile::parse(file);
    FUZZ_CHECK(again.keyFound);
    FUZZ_CHECK(again.entries.size() == content.entries.size());
    for (qsizetype i = 0; i < content.entries.size(); ++i) {
        FUZZ_CHECK(again.entries[i].name == content.entries[i].name);
        FUZZ_CHECK(again.entries[i].value == content.entries[i].value);
    }
    FUZZ_CHECK(RegFile::format(again) == file);
}

// Every value written anew in the board's own form reads back as the same value. Only values
// of a type the registry layer does not know have no form.
void valuesWrittenAnewReadTheSame(const RegFile::Content &content)
{
    RegFile::Content rewritten = content;
    for (const RegFile::Entry &entry : content.entries) {
        if (!entry.value)
            continue;
        const std::optional<QString> text = RegFile::formatEntry(entry.name, *entry.value);
        FUZZ_CHECK(text.has_value() == (entry.value->type != RegistryValue::Type::Other));
        if (text)
            rewritten.put({ entry.name, *text, entry.value });
    }
    const RegFile::Content again = RegFile::parse(RegFile::format(rewritten));
    for (const RegFile::Entry &entry : content.entries)
        FUZZ_CHECK(valueIn(again, entry.name) == entry.value);
}

// A save syncs the file to disk; a folder in memory makes that free where there is one.
QString scratchFile()
{
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        const QString shm = QStringLiteral("/dev/shm");
        return QFileInfo(shm).isWritable()
            ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/tavix-fuzz-XXXXXX"))
            : std::make_unique<QTemporaryDir>();
    }();
    FUZZ_CHECK(folder->isValid());
    return folder->filePath(QStringLiteral("Tavix.reg"));
}

// The board's round through the real store: load the settings from the file, save them into
// it, load them again.
void settingsSurviveASave(QByteArrayView bytes, const RegFile::Content &content)
{
    const QString path = scratchFile();
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes.data(), bytes.size()) == bytes.size());
    }
    RegFileStore store(path);
    const BoardSettings loaded = loadSettings(store, dpi);
    saveSettings(store, loaded);
    FUZZ_CHECK(store.keyExists());
    FUZZ_CHECK(loadSettings(store, dpi) == loaded);

    static const QSet<QString> boardNames = [] {
        QSet<QString> names;
        for (const char *name :
             { "DBPath", "AktivniPlaneri", "HideMouse", "HideTime", "DefFont", "HeaderFont",
               "BackColor", "AltBackColor", "HeaderColor", "RefreshInterval", "PageRefInterval",
               "SecondMonitor", "ShowMessages", "Msgs", "MsgsShowPeriod" })
            names.insert(QString::fromLatin1(name).toLower());
        return names;
    }();
    QFile saved(path);
    FUZZ_CHECK(saved.open(QIODevice::ReadOnly));
    const RegFile::Content after = RegFile::parse(saved.readAll());
    for (const RegFile::Entry &entry : content.entries) {
        if (!boardNames.contains(entry.name.toLower()))
            FUZZ_CHECK(valueIn(after, entry.name) == entry.value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const RegFile::Content content = RegFile::parse(bytes);
    keptEntriesReadTheSame(content);
    valuesWrittenAnewReadTheSame(content);
    settingsSurviveASave(bytes, content);
    return 0;
}

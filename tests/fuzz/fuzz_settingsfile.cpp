// The settings file comes from the registry editor, from other programs and from people's
// hands. Whatever its bytes, reading it must not fault, and a file that the board read and saved
// again must read back to the same values: the board's own settings as it loaded them, and every
// other value as it stood. All formats are read through RegFile::parse, so this covers each of
// them.
#include "fuzzing.h"
#include "platform/boardsettings.h"
#include "platform/regfile.h"

#include <QSet>

namespace {

// The resolution only scales the default fonts; any value does.
constexpr int dpi = 96;

std::optional<RegistryValue> valueIn(const RegFile::Content &content, const QString &name)
{
    const RegFile::Entry *entry = content.find(name);
    return entry ? entry->value : std::nullopt;
}

// The file store without its file: it reads and writes the content as RegFileStore does
// between loading the file and saving it. The file handling itself (atomic saves, size limits,
// unreadable files) has its own suite; here the file store's 4 MiB read buffer for every value
// read made a run some fifteen times slower under the sanitizers.
class ContentStore final : public SettingsStore
{
public:
    explicit ContentStore(RegFile::Content content)
        : m_content(std::move(content))
    { }

    bool keyExists() const override { return m_content.keyFound; }
    std::optional<RegistryValue> value(const QString &name) const override
    {
        return valueIn(m_content, name);
    }
    void write(const QList<QPair<QString, RegistryValue>> &values) override
    {
        for (const auto &[name, value] : values) {
            const std::optional<QString> text = RegFile::formatEntry(name, value);
            FUZZ_CHECK(text.has_value());
            m_content.put({ name, *text, value });
        }
    }

    // The file a save writes, read again.
    RegFile::Content savedAndRead() const { return RegFile::parse(RegFile::format(m_content)); }

private:
    RegFile::Content m_content;
};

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

// Every value written anew in the store's own form reads back as the same value. Only values
// of a type that the registry layer does not know have no form.
void valuesWrittenAnewReadTheSame(const RegFile::Content &content)
{
    QList<QPair<QString, RegistryValue>> values;
    for (const RegFile::Entry &entry : content.entries) {
        if (entry.value && entry.value->type != RegistryValue::Type::Other)
            values.append({ entry.name, *entry.value });
        else if (entry.value)
            FUZZ_CHECK(!RegFile::formatEntry(entry.name, *entry.value));
    }
    ContentStore store(content);
    store.write(values);
    const RegFile::Content again = store.savedAndRead();
    for (const RegFile::Entry &entry : content.entries)
        FUZZ_CHECK(valueIn(again, entry.name) == entry.value);
}

bool isBoardValue(const QString &name)
{
    static const QSet<QString> names = [] {
        QSet<QString> lowerCase;
        for (const char *name :
             { "DBPath", "AktivniPlaneri", "HideMouse", "HideTime", "DefFont", "HeaderFont",
               "BackColor", "AltBackColor", "HeaderColor", "RefreshInterval", "PageRefInterval",
               "SecondMonitor", "ShowMessages", "Msgs", "MsgsShowPeriod", "ScreenOffOutsideHours",
               "OpeningHours", "ScreenOffCommand", "ScreenOnCommand" })
            lowerCase.insert(QString::fromLatin1(name).toLower());
        return lowerCase;
    }();
    return names.contains(name.toLower());
}

// The board's round: its settings loaded from the file and saved into it read back as they were
// loaded, and the values it does not write as they stood.
void settingsSurviveASave(const RegFile::Content &content)
{
    ContentStore store(content);
    const BoardSettings loaded = loadSettings(store, dpi);
    saveSettings(store, loaded);
    const RegFile::Content saved = store.savedAndRead();
    FUZZ_CHECK(saved.keyFound);
    FUZZ_CHECK(loadSettings(ContentStore(saved), dpi) == loaded);
    for (const RegFile::Entry &entry : content.entries) {
        if (!isBoardValue(entry.name))
            FUZZ_CHECK(valueIn(saved, entry.name) == entry.value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const RegFile::Content content = RegFile::parse(QByteArrayView(data, qsizetype(size)));
    keptEntriesReadTheSame(content);
    valuesWrittenAnewReadTheSame(content);
    settingsSurviveASave(content);
    return 0;
}

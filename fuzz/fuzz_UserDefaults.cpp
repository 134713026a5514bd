// The settings file is read at every start, whatever an editor, a sync tool or a crash left in it.
// Each typed read must answer by the value's own type, the settings must come out inside their
// limits, and what was read must write out and read back the same.
#include "Features/Launcher/Data/AppDisplayNameStore.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool isStringArray(const QJsonValue& value) {
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(), [](const QJsonValue& item) { return item.isString(); });
}

// Every typed read of every key answers only for a value of its own type.
void checkTypedReads(const UserDefaults& defaults) {
    const QJsonObject values = defaults.snapshot();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString& key = it.key();
        const QJsonValue value = it.value();
        check(defaults.boolValue(key).has_value() == value.isBool());
        check(defaults.stringValue(key).has_value() == value.isString());
        check(defaults.doubleValue(key).has_value() == value.isDouble());
        if (const std::optional<qint64> integer = defaults.integerValue(key))
            check(value.isDouble() && double(*integer) == value.toDouble());
        check(defaults.stringListValue(key).has_value() == isStringArray(value));
        if (defaults.dictionaryValue(key))
            check(value.isObject());
        if (defaults.dataValue(key))
            check(value.isObject() && !defaults.dictionaryValue(key));
        if (defaults.dataListValue(key))
            check(value.isArray());
    }
}

template <typename T> void checkWithin(T value, T lower, T upper) {
    check(value >= lower && value <= upper);
}

void checkPreferences(UserDefaults& defaults) {
    const LauncherPreferences preferences(std::make_unique<LauncherPreferencesStore>(defaults));
    checkWithin<qint64>(preferences.popColumns(), 2, 10);
    checkWithin<qint64>(preferences.popRows(), 2, 10);
    checkWithin<qint64>(preferences.gridColumns(), 4, 10);
    checkWithin<qint64>(preferences.gridRows(), 4, 10);
    checkWithin<qint64>(preferences.appLibraryColumns(), 2, 6);
    const AppDisplayNameStore names(defaults);
    for (const QString& name : names.overrides())
        check(!name.isEmpty() && name == name.trimmed());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("settings.json"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    UserDefaults defaults(path);
    checkTypedReads(defaults);
    checkPreferences(defaults);
    // Written back and read again: the same values.
    const QJsonObject read = defaults.snapshot();
    if (!read.isEmpty()) {
        const QString key = read.begin().key();
        check(defaults.setValue(key, read.value(key)));
        check(UserDefaults(path).snapshot() == read);
    }
    // A damaged file is moved aside under a new name each time: start every input from an empty folder.
    QDir(root.path()).removeRecursively();
    QDir().mkpath(root.path());
    return 0;
}

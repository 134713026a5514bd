#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

// A bundle folder: an application bundle (<X>.app/Contents/{Info.plist, MacOS/, Resources/}) or a
// flat folder (Info.plist and resources at its top, an .lproj folder for instance). Opened on any
// path; what cannot be read is simply absent. The folder is looked at and Info.plist read when the
// bundle is opened; the list of resources and strings tables when first asked, then kept (open a
// new Bundle to see changes on disk). Copies share one state; thread-safe.
class Bundle {
public:
    explicit Bundle(const QString& path);
    // Keeps only these keys of Info.plist, converted alone: for reading a handful of keys of many
    // bundles.
    Bundle(const QString& path, const QStringList& infoKeys);

    // The bundle the running executable sits in (<X>.app/Contents/MacOS/<exe>), else the
    // executable's folder; setMainBundlePath replaces it (tests point it at a built bundle).
    static Bundle main();
    static void setMainBundlePath(const QString& path);
    // The bundle folder for an executable path: <X>.app for <X>.app/Contents/MacOS/<exe>, else the
    // executable's folder.
    static QString bundlePathForExecutable(const QString& executablePath);

    // The user's preferred languages, best first, as BCP 47 tags ("zh-Hans-CN", "en-US"), from
    // LANGUAGE, else LC_ALL, LC_MESSAGES or LANG; the C and POSIX locales give none.
    static QStringList preferredLanguages();
    // The localizations of `available` that serve `preferred`, best first: for each preferred tag the
    // first available name equal to it, to it with its script, or to a shorter form (zh-Hans-CN ->
    // zh-Hans -> zh), ignoring case and "_"/"-"; the development localization comes last.
    static QStringList preferredLocalizations(const QStringList& available, const QStringList& preferred,
                                              const std::optional<QString>& development);

    // True when the path was an existing folder when the bundle was opened.
    bool isValid() const;
    QString bundlePath() const;
    // Contents/ of an application bundle, the bundle folder itself for a flat one.
    QString contentsPath() const;
    QString resourcePath() const;

    // The Info.plist dictionary; empty when missing or not a dictionary.
    QVariantMap infoDictionary() const;
    // True when the Info.plist was read and holds a dictionary (an empty one included).
    bool hasInfoDictionary() const;
    // The Info.plist dictionary overlaid by the InfoPlist.strings of the first preferred localization
    // that has one.
    QVariantMap localizedInfoDictionary() const;
    QVariant infoValue(const QString& key) const;
    // The value only when it is a string.
    std::optional<QString> infoString(const QString& key) const;
    std::optional<QString> bundleIdentifier() const;
    // Contents/MacOS/<CFBundleExecutable> when the key is a non-empty string.
    std::optional<QString> executablePath() const;
    // CFBundleDevelopmentRegion when it is a non-empty string.
    std::optional<QString> developmentLocalization() const;

    // Names (without ".lproj") of the visible localization folders in the resources, sorted.
    QStringList localizations() const;
    // True when <resources>/<fileName> is a file (links followed).
    bool hasResourceFile(const QString& fileName) const;
    // preferredLocalizations(localizations(), preferredLanguages(), developmentLocalization()).
    QStringList preferredLocalizations() const;

    // <resources>/[<localization>.lproj/]<name>[.<type>] when it exists.
    std::optional<QString> pathForResource(const QString& name, const QString& type,
                                           const QString& localization = {}) const;

    // The strings table <table>.strings of a localization ("" for the unlocalized resources);
    // none when missing or unreadable. Read once and kept.
    std::optional<QVariantMap> stringsTable(const QString& table, const QString& localization = {}) const;

    // The text of `key` in `table`: first from the chosen-language folder and the fallback folder
    // when a chosen language is set (see setChosenLanguageFolder), then from the first preferred
    // localization that has the table, then the unlocalized table; else `value`, or `key` when
    // `value` is empty.
    QString localizedString(const QString& key, const QString& value = {},
                            const QString& table = QStringLiteral("Localizable")) const;

    // Folders consulted before the standard lookup: the chosen language's .lproj folder (none when
    // following the system) and the development language's. The fallback counts only while a chosen
    // folder is set.
    void setChosenLanguageFolder(const std::optional<QString>& chosenFolder);
    void setFallbackLanguageFolder(const std::optional<QString>& fallbackFolder);
    std::optional<QString> chosenLanguageFolder() const;
    std::optional<QString> fallbackLanguageFolder() const;

    bool operator==(const Bundle& other) const { return m_state == other.m_state; }

private:
    struct State;
    // All of Info.plist without `infoKeys`.
    Bundle(const QString& path, const QStringList* infoKeys);
    // Keeps the Info.plist dictionary of `bytes`, only `keys` of it when there are some.
    void takeInfo(const QByteArray& bytes, const QStringList* keys);
    std::optional<QString> lookupInFolder(const QString& folder, const QString& key,
                                          const QString& table) const;
    std::optional<QString> standardLookup(const QString& key, const QString& table) const;
    std::optional<QVariantMap> stringsFile(const QString& path) const;
    std::shared_ptr<State> m_state;
};

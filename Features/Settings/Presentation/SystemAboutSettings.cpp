#include "Features/Settings/Presentation/SystemAboutSettings.h"

#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/VerbatimControls.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// Makes a centred label whose text colour is given as a function of the palette, so that
// followPalette can work it out from a palette rather than from one fixed colour. Plain text
// format shows markup characters in a text as they are. The label has no parent until a layout
// takes it.
QLabel* coloured(const QString& text, const QFont& font, QColor (*colour)(const QPalette&)) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    followPalette(label, QPalette::WindowText, colour);
    return label;
}

} // namespace

// Builds a mailto link whose subject is the product and version. The body starts with two line
// breaks, which leave room to write above a "---" line, followed by the product again and the name
// of the Linux system. Without a support address, or if the URL comes out invalid, there is no
// link.
std::optional<QUrl> SystemAboutSettings::feedbackURL(const AppConfig& config) {
    if (!config.supportEmail)
        return std::nullopt;
    const QString product = QStringLiteral("Korvel ") + config.displayVersion();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(*config.supportEmail);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), product);
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("\n\n---\n") + product +
                                                   QStringLiteral("\nLinux ") +
                                                   QSysInfo::prettyProductName());
    url.setQuery(query);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QList<SystemAboutSettings::AboutLink> SystemAboutSettings::primaryLinks(const AppConfig& config) {
    QList<AboutLink> links;
    // Without a feedback URL the list stays empty, and the page then shows no section for it.
    if (const auto feedback = feedbackURL(config))
        links.append({QStringLiteral("feedback"), settingsText(QStringLiteral("AboutFeedback")),
                      QStringLiteral("mail-send-symbolic"), *feedback});
    return links;
}

QList<SystemAboutSettings::AboutLink> SystemAboutSettings::legalLinks(const AppConfig& config) {
    QList<AboutLink> links;
    // The optional is tested before it is read; a URL with a scheme that may not be opened gets no
    // button at all.
    if (config.privacyURL && mayOpen(*config.privacyURL))
        links.append({QStringLiteral("privacy"), settingsText(QStringLiteral("AboutPrivacy")),
                      QStringLiteral("security-high-symbolic"), *config.privacyURL});
    if (config.termsURL && mayOpen(*config.termsURL))
        links.append({QStringLiteral("terms"), settingsText(QStringLiteral("AboutTerms")),
                      QStringLiteral("text-x-generic-symbolic"), *config.termsURL});
    return links;
}

bool SystemAboutSettings::mayOpen(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http") ||
                             scheme == QLatin1String("mailto"));
}

QString SystemAboutSettings::versionText(const AppConfig& config) {
    const QString version = config.displayVersion();
    // "1.4.0" shows as "v1.4.0", and an empty or blank version as "v—". The trimmed copy serves
    // the test alone; the version itself is shown untrimmed.
    return QStringLiteral("v") + (version.trimmed().isEmpty() ? QStringLiteral("—") : version);
}

// An empty opener is replaced by one that hands the URL to the desktop, so m_open can be called
// without a check.
SystemAboutSettings::SystemAboutSettings(const AppConfig& config, Opener open, QWidget* parent)
    : QWidget(parent)
    , m_open(open ? std::move(open) : Opener([](const QUrl& url) { QDesktopServices::openUrl(url); })) {
    setObjectName(QStringLiteral("SettingsPage.about"));
    auto* layout = new QVBoxLayout(this);
    // The form inside brings its own margins of 20, so the page adds none.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);

    auto* identity = new QWidget;
    auto* stack = new QVBoxLayout(identity);
    stack->setContentsMargins(0, 8, 0, 8);
    stack->setSpacing(10);
    stack->setAlignment(Qt::AlignHCenter);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setPixmap(QApplication::windowIcon().pixmap(88, 88));
    // The fixed size keeps the icon's place even when the application has no window icon and the
    // pixmap is null.
    icon->setFixedSize(88, 88);
    stack->addWidget(icon, 0, Qt::AlignHCenter);
    stack->addWidget(coloured(QStringLiteral("Korvel"), AppTypography::label(20, QFont::DemiBold),
                              &AppColor::textPrimary));
    QLabel* version = coloured(versionText(config), AppTypography::label(12), &AppColor::textSecondary);
    version->setObjectName(QStringLiteral("aboutVersion"));
    version->setContentsMargins(8, 2, 8, 2);
    version->setAutoFillBackground(false);
    version->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 9px; }")
                               .arg(AppColor::subtleFill(version->palette()).name(QColor::HexArgb)));
    // The alignment lets the label shrink to its text, so the rounded background hugs the version
    // instead of stretching across the column.
    stack->addWidget(version, 0, Qt::AlignHCenter);
    QLabel* description = coloured(settingsText(QStringLiteral("AboutDescription")), AppTypography::body(),
                                   &AppColor::textSecondary);
    description->setWordWrap(true);
    stack->addWidget(description);
    form->addWidget(identity);

    const auto addLinks = [this, form](const QList<AboutLink>& links, const QString& name) {
        // A section without rows would still cost the form one more gap of 18.
        if (links.isEmpty())
            return;
        SettingsFormSection* section = form->addSection();
        section->setObjectName(name);
        for (const AboutLink& link : links) {
            auto* button = new QPushButton(QIcon::fromTheme(link.iconName),
                                           VerbatimControls::escapingMnemonics(link.title));
            button->setFont(AppTypography::body());
            button->setObjectName(link.id);
            button->setFlat(true);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 2px; }"));
            // The handler keeps its own copy, because the list of links is gone by the time the
            // button is clicked.
            const QUrl url = link.url;
            connect(button, &QPushButton::clicked, this, [this, url] {
                if (mayOpen(url))
                    m_open(url);
            });
            section->addRow(button);
        }
    };
    // The order of these calls is the order on the page, since the form puts each new widget below
    // the earlier ones.
    addLinks(primaryLinks(config), QStringLiteral("primaryLinks"));
    addLinks(legalLinks(config), QStringLiteral("legalLinks"));

    QLabel* copyright = coloured(settingsText(QStringLiteral("Copyright")), AppTypography::caption(),
                                 &AppColor::textTertiary);
    copyright->setObjectName(QStringLiteral("copyright"));
    form->addWidget(copyright);
}

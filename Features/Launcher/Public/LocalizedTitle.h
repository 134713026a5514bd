#pragma once

#include <QString>

// The text of `key` in the main bundle's "Localizable" table, for the titles of the model's
// enumerations and default names.
QString localizedTitle(const QString& key);

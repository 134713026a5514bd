#pragma once

#include <QFlags>

// The application's presentation options, with the raw values the rules and log lines use.
enum class PresentationOption : unsigned {
    hideDock = 1u << 1,
    hideMenuBar = 1u << 3,
};
Q_DECLARE_FLAGS(PresentationOptions, PresentationOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(PresentationOptions)

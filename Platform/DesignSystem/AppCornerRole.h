#pragma once

// What a rounded shape is, which decides its corner radius rule.
enum class AppCornerRole { icon, card, panel, control };

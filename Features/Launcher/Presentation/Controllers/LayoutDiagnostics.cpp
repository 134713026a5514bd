/*
 * Provides the one shared recorder, created on first use.
 */
#include "Features/Launcher/Presentation/Controllers/LayoutDiagnostics.h"

LayoutDiagnostics& LayoutDiagnostics::shared() {
    static LayoutDiagnostics instance;
    return instance;
}

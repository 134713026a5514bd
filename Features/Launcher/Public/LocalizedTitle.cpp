#include "Features/Launcher/Public/LocalizedTitle.h"

// Until the bundle lookup is available the key stands for its own text.
QString localizedTitle(const QString& key) {
    return key;
}

/*
 * Acts as a picture library with nothing stored, refusing each import.
 */
#include "Features/Settings/Data/NoBackgroundImageLibrary.h"

NoBackgroundImageLibrary& NoBackgroundImageLibrary::shared() {
    static NoBackgroundImageLibrary library;
    return library;
}

QString NoBackgroundImageLibrary::didChangeNotification() const {
    return QStringLiteral("KorvelBackgroundImageUnavailable");
}

// The completion runs before this call returns, so callers must be ready for that.
void NoBackgroundImageLibrary::importImage(const QString&, ImportCompletion completion) {
    if (completion)
        completion(false);
}

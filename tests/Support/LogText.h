#pragma once

#include <QString>
#include <QStringList>

// The process log's file as tests read it, once every line queued before the call is written.
QString logText();
// The lines of the log that contain `text`.
QStringList logLines(const QString& text);
